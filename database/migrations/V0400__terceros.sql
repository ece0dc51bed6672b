-- Third parties, taxpayer regimes and ISLR withholding concepts, with the
-- menu nodes, toolbar options and administrator rights of their windows.
--
-- Column orders are fixed: the company data transfer copies these tables
-- by position. Add new columns only at the end.
--
-- References to catalogues are foreign keys without cascade, each
-- referencing column indexed: a regime that third parties name, or an
-- account a concept posts to, cannot be deleted.

-- Taxpayer regimes. Codes are whole numbers 0-255 in digits (the journal
-- carries a third party's regime as a small number).
CREATE TABLE REGIMEN (
    Codigo      VARCHAR(10)  NOT NULL,
    Nombre      VARCHAR(50)  NOT NULL,
    CONSTRAINT PK_REGIMEN PRIMARY KEY (Codigo)
);

-- Third parties, keyed by their tax identifier. The row '*' stands for no
-- third party. TipoPersona 0 legal person, 1 natural person, 2 foreigner.
-- At most one row carries Tributario = 1 (the tax authority): the partial
-- unique index below holds that on both engines, also when two
-- workstations save at the same moment. FRegistroCreacion and the bank
-- columns after it are left out by the third-party windows.
CREATE TABLE TERCERO (
    Codigo                   VARCHAR(15)  NOT NULL,
    Nombre                   VARCHAR(150) NOT NULL,
    Direccion                VARCHAR(200) NOT NULL DEFAULT '',
    TipoPersona              SMALLINT     NOT NULL DEFAULT 0,
    TipoRegimen              VARCHAR(10)  NOT NULL,
    Telefono1                VARCHAR(15)  DEFAULT '',
    Telefono2                VARCHAR(50)  DEFAULT '',
    SujetoAReteFuente        SMALLINT     NOT NULL DEFAULT 0,
    SujetoAReteIVA           SMALLINT     NOT NULL DEFAULT 0,
    Tributario               SMALLINT     NOT NULL DEFAULT 0,
    FRegistroCreacion        TIMESTAMP    DEFAULT ({NOW}),
    TransferenciaElectronica SMALLINT     NOT NULL DEFAULT 0,
    CuentaBanco              VARCHAR(20)  DEFAULT '',
    CodigoBanco              VARCHAR(15)  DEFAULT '',
    Email                    VARCHAR(200) DEFAULT '',
    Contacto                 VARCHAR(200) DEFAULT '',
    TipoCuentaBanco          SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_TERCERO PRIMARY KEY (Codigo),
    CONSTRAINT FK_TERCERO_REGIMEN FOREIGN KEY (TipoRegimen) REFERENCES REGIMEN (Codigo)
);
CREATE INDEX IX_TERCERO_TipoRegimen ON TERCERO (TipoRegimen);
CREATE UNIQUE INDEX UX_TERCERO_Tributario ON TERCERO (Tributario) WHERE Tributario = 1;

-- ISLR withholding concepts, for legal (PJ) and natural (PN) persons:
-- bases and deductions in BIGINT cents, percentages with two decimals,
-- the detail accounts the withheld amounts are posted to. The row '*'
-- stands for no concept (zeros, no accounts).
CREATE TABLE CONCEPTORET (
    Codigo              VARCHAR(3)    NOT NULL,
    Descripcion         VARCHAR(200)  NOT NULL,
    BasePJ              BIGINT        NOT NULL DEFAULT 0,
    BasePN              BIGINT        NOT NULL DEFAULT 0,
    DeduccionPJ         BIGINT        NOT NULL DEFAULT 0,
    DeduccionPN         BIGINT        NOT NULL DEFAULT 0,
    PorcentajePJ        NUMERIC(5,2)  NOT NULL DEFAULT 0,
    PorcentajePN        NUMERIC(5,2)  NOT NULL DEFAULT 0,
    AliasCodigoPJ       VARCHAR(10)   DEFAULT '',
    AliasCodigoPN       VARCHAR(10)   DEFAULT '',
    CuentaRetencionPJ   VARCHAR(12),
    CuentaRetencionPN   VARCHAR(12),
    CONSTRAINT PK_CONCEPTORET PRIMARY KEY (Codigo),
    CONSTRAINT FK_CONCEPTORET_CuentaPJ FOREIGN KEY (CuentaRetencionPJ) REFERENCES CUENTACONTABLE (Codigo),
    CONSTRAINT FK_CONCEPTORET_CuentaPN FOREIGN KEY (CuentaRetencionPN) REFERENCES CUENTACONTABLE (Codigo)
);
CREATE INDEX IX_CONCEPTORET_CuentaRetencionPJ ON CONCEPTORET (CuentaRetencionPJ);
CREATE INDEX IX_CONCEPTORET_CuentaRetencionPN ON CONCEPTORET (CuentaRetencionPN);

-- Regime '1' (the payroll interfaces create the workers with it), the
-- none markers.
INSERT INTO REGIMEN (Codigo, Nombre) VALUES ('1', 'ORDINARIO');
INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES ('*', 'NINGUNO', '', 0, '1');
INSERT INTO CONCEPTORET (Codigo, Descripcion, BasePJ, BasePN, DeduccionPJ, DeduccionPN, PorcentajePJ, PorcentajePN,
                         AliasCodigoPJ, AliasCodigoPN, CuentaRetencionPJ, CuentaRetencionPN)
    VALUES ('*', 'NINGUNO', 0, 0, 0, 0, 0, 0, '', '', NULL, NULL);

-- Menu nodes of the three windows.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 400, 'mnu_mantenimiento', 'mnu_terceros', 'Terceros', 0, 'frmTercero', 4, 'N'),
    (2, 401, 'mnu_mantenimiento', 'mnu_regimen', 'Regimen', 0, 'frmContribuyente', 5, 'N'),
    (2, 402, 'mnu_mantenimiento', 'mnu_conceptoret', 'Conceptos de Retención', 0, 'frmConcepto', 6, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_terceros', 1),
    ('mnu_terceros', 2),
    ('mnu_terceros', 3),
    ('mnu_terceros', 4),
    ('mnu_terceros', 5),
    ('mnu_terceros', 6),
    ('mnu_terceros', 7),
    ('mnu_terceros', 10),
    ('mnu_regimen', 1),
    ('mnu_regimen', 2),
    ('mnu_regimen', 3),
    ('mnu_regimen', 4),
    ('mnu_regimen', 5),
    ('mnu_regimen', 6),
    ('mnu_regimen', 7),
    ('mnu_regimen', 10),
    ('mnu_conceptoret', 1),
    ('mnu_conceptoret', 2),
    ('mnu_conceptoret', 3),
    ('mnu_conceptoret', 4),
    ('mnu_conceptoret', 5),
    ('mnu_conceptoret', 6),
    ('mnu_conceptoret', 7),
    ('mnu_conceptoret', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_terceros', 'S'),
    ('SISTEMAS', 'mnu_regimen', 'S'),
    ('SISTEMAS', 'mnu_conceptoret', 'S'),
    ('SUPERGRUPO', 'mnu_terceros', 'S'),
    ('SUPERGRUPO', 'mnu_regimen', 'S'),
    ('SUPERGRUPO', 'mnu_conceptoret', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_terceros', 1),
    ('SISTEMAS', 'mnu_terceros', 2),
    ('SISTEMAS', 'mnu_terceros', 3),
    ('SISTEMAS', 'mnu_terceros', 4),
    ('SISTEMAS', 'mnu_terceros', 5),
    ('SISTEMAS', 'mnu_terceros', 6),
    ('SISTEMAS', 'mnu_terceros', 7),
    ('SISTEMAS', 'mnu_terceros', 10),
    ('SISTEMAS', 'mnu_regimen', 1),
    ('SISTEMAS', 'mnu_regimen', 2),
    ('SISTEMAS', 'mnu_regimen', 3),
    ('SISTEMAS', 'mnu_regimen', 4),
    ('SISTEMAS', 'mnu_regimen', 5),
    ('SISTEMAS', 'mnu_regimen', 6),
    ('SISTEMAS', 'mnu_regimen', 7),
    ('SISTEMAS', 'mnu_regimen', 10),
    ('SISTEMAS', 'mnu_conceptoret', 1),
    ('SISTEMAS', 'mnu_conceptoret', 2),
    ('SISTEMAS', 'mnu_conceptoret', 3),
    ('SISTEMAS', 'mnu_conceptoret', 4),
    ('SISTEMAS', 'mnu_conceptoret', 5),
    ('SISTEMAS', 'mnu_conceptoret', 6),
    ('SISTEMAS', 'mnu_conceptoret', 7),
    ('SISTEMAS', 'mnu_conceptoret', 10),
    ('SUPERGRUPO', 'mnu_terceros', 1),
    ('SUPERGRUPO', 'mnu_terceros', 2),
    ('SUPERGRUPO', 'mnu_terceros', 3),
    ('SUPERGRUPO', 'mnu_terceros', 4),
    ('SUPERGRUPO', 'mnu_terceros', 5),
    ('SUPERGRUPO', 'mnu_terceros', 6),
    ('SUPERGRUPO', 'mnu_terceros', 7),
    ('SUPERGRUPO', 'mnu_terceros', 10),
    ('SUPERGRUPO', 'mnu_regimen', 1),
    ('SUPERGRUPO', 'mnu_regimen', 2),
    ('SUPERGRUPO', 'mnu_regimen', 3),
    ('SUPERGRUPO', 'mnu_regimen', 4),
    ('SUPERGRUPO', 'mnu_regimen', 5),
    ('SUPERGRUPO', 'mnu_regimen', 6),
    ('SUPERGRUPO', 'mnu_regimen', 7),
    ('SUPERGRUPO', 'mnu_regimen', 10),
    ('SUPERGRUPO', 'mnu_conceptoret', 1),
    ('SUPERGRUPO', 'mnu_conceptoret', 2),
    ('SUPERGRUPO', 'mnu_conceptoret', 3),
    ('SUPERGRUPO', 'mnu_conceptoret', 4),
    ('SUPERGRUPO', 'mnu_conceptoret', 5),
    ('SUPERGRUPO', 'mnu_conceptoret', 6),
    ('SUPERGRUPO', 'mnu_conceptoret', 7),
    ('SUPERGRUPO', 'mnu_conceptoret', 10);
