-- Journal tables: the per-user work table of the voucher being keyed
-- (REGISTRO), the ledger (MOVIMIENTO), the approval log, the modification
-- log, the counterpart work table of intercompany lines (CONSOLIDACION),
-- and the two asset and tax tables the journal reads (CATEGORIAACTIVO,
-- VARIACIONIMPUESTO). The windows that write them come with their own
-- migrations.
--
-- Conventions of the lines:
--  * Amounts (ValorDebito, ValorCredito, DebitoUS, CreditoUS) are BIGINT
--    cents; a line is a debit or a credit, the other side 0.
--  * Rates (TRM, PorcentajeImpuesto, PorcentajeImpuesto2) are NUMERIC.
--  * Empty codes are stored as '*' (third party, cost centre, document
--    type, asset serial); the catalogues hold a '*' row.
--  * Voucher numbers are decimal digit text without leading zeros;
--    '' while a voucher is pending.
--  * The consolidation columns of a line that consolidation did not
--    generate hold '0'.
--  * Catalogue references are foreign keys without cascade, each
--    referencing column indexed: a catalogue row in use cannot be
--    deleted.
--  * MOVIMIENTO has no unique key (other subsystems write it too); its
--    indexes serve the voucher identity, the child-voucher link, the
--    documents and the accounts by date.

CREATE TABLE REGISTRO (
    Empresa                        VARCHAR(15)   NOT NULL,
    Matriz                         VARCHAR(15)   NOT NULL,
    TipoComprobante                VARCHAR(3)    NOT NULL,
    NumeroComprobante              VARCHAR(10)   NOT NULL DEFAULT '',
    Usuario                        VARCHAR(15)   NOT NULL,
    Linea                          INTEGER       NOT NULL,
    Cuenta                         VARCHAR(12)   NOT NULL,
    Fecha                          DATE          NOT NULL,
    TipoDocumento                  VARCHAR(3)    NOT NULL DEFAULT '*',
    Documento                      VARCHAR(15)   NOT NULL DEFAULT '',
    Documento2                     VARCHAR(100)  NOT NULL DEFAULT '',
    Documento3                     VARCHAR(100)  NOT NULL DEFAULT '',
    Tercero                        VARCHAR(15)   NOT NULL DEFAULT '*',
    CentroCosto                    VARCHAR(4)    NOT NULL DEFAULT '*',
    ValorDebito                    BIGINT        NOT NULL DEFAULT 0,
    ValorCredito                   BIGINT        NOT NULL DEFAULT 0,
    Descripcion                    VARCHAR(85)   NOT NULL DEFAULT '',
    GrupoLinea                     INTEGER       NOT NULL DEFAULT 0,
    Serial                         VARCHAR(20)   NOT NULL DEFAULT '*',
    TipoMovActivo                  SMALLINT      NOT NULL DEFAULT 0,
    TRM                            NUMERIC(18,6) NOT NULL DEFAULT 0,
    DebitoUS                       BIGINT        NOT NULL DEFAULT 0,
    CreditoUS                      BIGINT        NOT NULL DEFAULT 0,
    FechaCreacion                  TIMESTAMP,
    PorcentajeImpuesto             NUMERIC(5,2)  NOT NULL DEFAULT 0,
    PorcentajeImpuesto2            NUMERIC(5,2)  NOT NULL DEFAULT 0,
    EmpresaConsolidacion           VARCHAR(15)   NOT NULL DEFAULT '0',
    TipoComprobanteConsolidacion   VARCHAR(3)    NOT NULL DEFAULT '0',
    NumeroComprobanteConsolidacion VARCHAR(10)   NOT NULL DEFAULT '0',
    UsuarioCreador                 VARCHAR(15)   NOT NULL DEFAULT '',
    Conciliado                     SMALLINT      NOT NULL DEFAULT 0,
    ConceptoRetencion              VARCHAR(3)    DEFAULT '',
    Fechadoc                       DATE,
    CONSTRAINT PK_REGISTRO PRIMARY KEY (Empresa, Matriz, Usuario, Linea),
    CONSTRAINT FK_REGISTRO_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo),
    CONSTRAINT FK_REGISTRO_Cuenta FOREIGN KEY (Cuenta) REFERENCES CUENTACONTABLE (Codigo),
    CONSTRAINT FK_REGISTRO_Documento FOREIGN KEY (TipoDocumento) REFERENCES DOCUMENTO (Codigo),
    CONSTRAINT FK_REGISTRO_Tercero FOREIGN KEY (Tercero) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_REGISTRO_Centro FOREIGN KEY (CentroCosto) REFERENCES CENTROCOSTO (Codigo)
);
CREATE INDEX IX_REGISTRO_TipoComprobante ON REGISTRO (TipoComprobante);
CREATE INDEX IX_REGISTRO_Cuenta ON REGISTRO (Cuenta);
CREATE INDEX IX_REGISTRO_TipoDocumento ON REGISTRO (TipoDocumento);
CREATE INDEX IX_REGISTRO_Tercero ON REGISTRO (Tercero);
CREATE INDEX IX_REGISTRO_CentroCosto ON REGISTRO (CentroCosto);

-- The ledger: one row per posted line, columns in the order of the
-- approval's insert. A voucher is Empresa, Matriz, TipoComprobante,
-- NumeroComprobante within the year and month of Fecha. Tipo 1 marks the
-- mirror line of an intercompany line. A voided voucher keeps its lines
-- with zero amounts.
CREATE TABLE MOVIMIENTO (
    Empresa                        VARCHAR(15)   NOT NULL,
    Matriz                         VARCHAR(15)   NOT NULL,
    TipoComprobante                VARCHAR(3)    NOT NULL,
    NumeroComprobante              VARCHAR(10)   NOT NULL,
    Usuario                        VARCHAR(15)   NOT NULL,
    Linea                          INTEGER       NOT NULL,
    Cuenta                         VARCHAR(12)   NOT NULL,
    Fecha                          DATE          NOT NULL,
    TipoDocumento                  VARCHAR(3)    NOT NULL DEFAULT '*',
    Documento                      VARCHAR(15)   NOT NULL DEFAULT '',
    Documento2                     VARCHAR(100)  NOT NULL DEFAULT '',
    Documento3                     VARCHAR(100)  NOT NULL DEFAULT '',
    Tercero                        VARCHAR(15)   NOT NULL DEFAULT '*',
    CentroCosto                    VARCHAR(4)    NOT NULL DEFAULT '*',
    ValorDebito                    BIGINT        NOT NULL DEFAULT 0,
    ValorCredito                   BIGINT        NOT NULL DEFAULT 0,
    Descripcion                    VARCHAR(85)   NOT NULL DEFAULT '',
    GrupoLinea                     INTEGER       NOT NULL DEFAULT 0,
    Serial                         VARCHAR(20)   NOT NULL DEFAULT '*',
    TipoMovActivo                  SMALLINT      NOT NULL DEFAULT 0,
    TRM                            NUMERIC(18,6) NOT NULL DEFAULT 0,
    DebitoUS                       BIGINT        NOT NULL DEFAULT 0,
    CreditoUS                      BIGINT        NOT NULL DEFAULT 0,
    FechaCreacion                  TIMESTAMP,
    PorcentajeImpuesto             NUMERIC(5,2)  NOT NULL DEFAULT 0,
    PorcentajeImpuesto2            NUMERIC(5,2)  NOT NULL DEFAULT 0,
    EmpresaConsolidacion           VARCHAR(15)   NOT NULL DEFAULT '0',
    TipoComprobanteConsolidacion   VARCHAR(3)    NOT NULL DEFAULT '0',
    NumeroComprobanteConsolidacion VARCHAR(10)   NOT NULL DEFAULT '0',
    LineaPertenece                 INTEGER       NOT NULL DEFAULT 0,
    Tipo                           SMALLINT      NOT NULL DEFAULT 0,
    Conciliado                     SMALLINT      NOT NULL DEFAULT 0,
    ConceptoRetencion              VARCHAR(3)    DEFAULT '',
    Fechadoc                       DATE,
    CONSTRAINT FK_MOVIMIENTO_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo),
    CONSTRAINT FK_MOVIMIENTO_Cuenta FOREIGN KEY (Cuenta) REFERENCES CUENTACONTABLE (Codigo),
    CONSTRAINT FK_MOVIMIENTO_Documento FOREIGN KEY (TipoDocumento) REFERENCES DOCUMENTO (Codigo),
    CONSTRAINT FK_MOVIMIENTO_Tercero FOREIGN KEY (Tercero) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_MOVIMIENTO_Centro FOREIGN KEY (CentroCosto) REFERENCES CENTROCOSTO (Codigo)
);
CREATE INDEX IX_MOVIMIENTO_Comprobante ON MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha);
CREATE INDEX IX_MOVIMIENTO_Fecha ON MOVIMIENTO (Empresa, Matriz, Fecha);
CREATE INDEX IX_MOVIMIENTO_Consolidacion ON MOVIMIENTO (EmpresaConsolidacion, TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion);
CREATE INDEX IX_MOVIMIENTO_EmpresaDocumento ON MOVIMIENTO (Empresa, Matriz, TipoDocumento, Documento);
CREATE INDEX IX_MOVIMIENTO_EmpresaCuenta ON MOVIMIENTO (Empresa, Matriz, Cuenta, Fecha);
CREATE INDEX IX_MOVIMIENTO_Cuenta ON MOVIMIENTO (Cuenta);
CREATE INDEX IX_MOVIMIENTO_TipoComprobante ON MOVIMIENTO (TipoComprobante);
CREATE INDEX IX_MOVIMIENTO_TipoDocumento ON MOVIMIENTO (TipoDocumento);
CREATE INDEX IX_MOVIMIENTO_Tercero ON MOVIMIENTO (Tercero);
CREATE INDEX IX_MOVIMIENTO_CentroCosto ON MOVIMIENTO (CentroCosto);

-- Approval log: one row per approval. Its insert names no columns and
-- gives the six values in this order.
CREATE TABLE MOVIMIENTO_USUARIOS (
    Empresa           VARCHAR(15)  NOT NULL,
    Matriz            VARCHAR(15)  NOT NULL,
    TipoComprobante   VARCHAR(3)   NOT NULL,
    NumeroComprobante VARCHAR(10)  NOT NULL,
    Usuario           VARCHAR(15)  NOT NULL,
    FechaAprobacion   TIMESTAMP    NOT NULL
);
CREATE INDEX IX_MOVIMIENTO_USUARIOS ON MOVIMIENTO_USUARIOS (Empresa, Matriz, TipoComprobante, NumeroComprobante);

-- Modification log: one row each time a posted voucher is reopened for
-- modification or voided.
CREATE TABLE BITACORAMODIFICACIONMOVIMIENTO (
    Empresa           VARCHAR(15)  NOT NULL,
    Matriz            VARCHAR(15)  NOT NULL,
    Ano               INTEGER      NOT NULL,
    Mes               INTEGER      NOT NULL,
    TipoComprobante   VARCHAR(3)   NOT NULL,
    NumeroComprobante VARCHAR(10)  NOT NULL,
    Usuario           VARCHAR(15)  NOT NULL,
    FechaModificacion TIMESTAMP    NOT NULL,
    DireccionIP       VARCHAR(64)  NOT NULL DEFAULT '',
    NombreEquipo      VARCHAR(255) NOT NULL DEFAULT ''
);
CREATE INDEX IX_BITACORAMODIFICACIONMOVIMIENTO ON BITACORAMODIFICACIONMOVIMIENTO (Empresa, Matriz, Ano, Mes);

-- Counterpart work table: the lines of the child vouchers that the
-- intercompany lines of a pending voucher generate for other companies of
-- the group. One counterpart voucher is (EmpresaC, MatrizC) + (Empresa,
-- Matriz) + Usuario. Columns in the order the counterpart window writes
-- them; Tipo defaults to 0 (1 marks the mirror line).
CREATE TABLE CONSOLIDACION (
    EmpresaC            VARCHAR(15)   NOT NULL,
    MatrizC             VARCHAR(15)   NOT NULL,
    Empresa             VARCHAR(15)   NOT NULL,
    Matriz              VARCHAR(15)   NOT NULL,
    TipoComprobante     VARCHAR(3)    NOT NULL,
    NumeroComprobante   VARCHAR(10)   NOT NULL DEFAULT '',
    Linea               INTEGER       NOT NULL,
    Cuenta              VARCHAR(12)   NOT NULL,
    Fecha               DATE          NOT NULL,
    TipoDocumento       VARCHAR(3)    NOT NULL DEFAULT '*',
    Documento           VARCHAR(15)   NOT NULL DEFAULT '',
    Documento2          VARCHAR(100)  NOT NULL DEFAULT '',
    Documento3          VARCHAR(100)  NOT NULL DEFAULT '',
    CentroCosto         VARCHAR(4)    NOT NULL DEFAULT '*',
    ValorDebito         BIGINT        NOT NULL DEFAULT 0,
    ValorCredito        BIGINT        NOT NULL DEFAULT 0,
    Tercero             VARCHAR(15)   NOT NULL DEFAULT '*',
    Descripcion         VARCHAR(85)   NOT NULL DEFAULT '',
    Usuario             VARCHAR(15)   NOT NULL,
    GrupoLinea          INTEGER       NOT NULL DEFAULT 0,
    Serial              VARCHAR(20)   NOT NULL DEFAULT '*',
    TipoMovActivo       SMALLINT      NOT NULL DEFAULT 0,
    TRM                 NUMERIC(18,6) NOT NULL DEFAULT 0,
    DebitoUS            BIGINT        NOT NULL DEFAULT 0,
    CreditoUS           BIGINT        NOT NULL DEFAULT 0,
    FechaCreacion       TIMESTAMP,
    PorcentajeImpuesto  NUMERIC(5,2)  NOT NULL DEFAULT 0,
    PorcentajeImpuesto2 NUMERIC(5,2)  NOT NULL DEFAULT 0,
    LineaPertenece      INTEGER       NOT NULL DEFAULT 0,
    ConceptoRetencion   VARCHAR(3),
    Tipo                SMALLINT      NOT NULL DEFAULT 0,
    Conciliado          SMALLINT      NOT NULL DEFAULT 0,
    Fechadoc            DATE,
    CONSTRAINT PK_CONSOLIDACION PRIMARY KEY (EmpresaC, MatrizC, Empresa, Matriz, Usuario, Linea),
    CONSTRAINT FK_CONSOLIDACION_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo),
    CONSTRAINT FK_CONSOLIDACION_Cuenta FOREIGN KEY (Cuenta) REFERENCES CUENTACONTABLE (Codigo),
    CONSTRAINT FK_CONSOLIDACION_Documento FOREIGN KEY (TipoDocumento) REFERENCES DOCUMENTO (Codigo),
    CONSTRAINT FK_CONSOLIDACION_Tercero FOREIGN KEY (Tercero) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_CONSOLIDACION_Centro FOREIGN KEY (CentroCosto) REFERENCES CENTROCOSTO (Codigo)
);
CREATE INDEX IX_CONSOLIDACION_Usuario ON CONSOLIDACION (EmpresaC, MatrizC, Usuario, LineaPertenece);
CREATE INDEX IX_CONSOLIDACION_TipoComprobante ON CONSOLIDACION (TipoComprobante);
CREATE INDEX IX_CONSOLIDACION_Cuenta ON CONSOLIDACION (Cuenta);
CREATE INDEX IX_CONSOLIDACION_TipoDocumento ON CONSOLIDACION (TipoDocumento);
CREATE INDEX IX_CONSOLIDACION_Tercero ON CONSOLIDACION (Tercero);
CREATE INDEX IX_CONSOLIDACION_CentroCosto ON CONSOLIDACION (CentroCosto);

-- Fixed-asset categories, shared by all companies; names in capitals.
CREATE TABLE CATEGORIAACTIVO (
    Codigo      VARCHAR(2)   NOT NULL,
    Nombre      VARCHAR(30)  NOT NULL,
    CONSTRAINT PK_CATEGORIAACTIVO PRIMARY KEY (Codigo)
);

-- History of the two IVA rates: one row per period from FechaDesde;
-- FechaHasta NULL while the period is open. Rates in percent.
CREATE TABLE VARIACIONIMPUESTO (
    FechaDesde  DATE          NOT NULL,
    FechaHasta  DATE,
    Impuesto    NUMERIC(5,2)  NOT NULL DEFAULT 0,
    Impuesto2   NUMERIC(5,2)  NOT NULL DEFAULT 0,
    CONSTRAINT PK_VARIACIONIMPUESTO PRIMARY KEY (FechaDesde)
);
