-- Electronic transfers: the register of posted payment vouchers to be paid
-- by transfer, with the menu nodes, toolbar options and administrator
-- rights of the register window and of the beneficiaries' bank data. The
-- bank columns of TERCERO exist already (V0400).
--
-- A row is one payment voucher of a head company (Empresa, Matriz, type,
-- number as the ledger writes it, the voucher's date). Monto is BIGINT
-- cents. Status 0 registered, 1 under review, 2 written to a payment file
-- under lot Secuencia; only rows of status 0 may be changed or deleted.
-- The beneficiary, the paying account and the voucher type are foreign
-- keys without cascade: a third party or an account that a transfer names
-- cannot be deleted.
CREATE TABLE TRANSFERENCIAELECTRONICA (
    Empresa              VARCHAR(15)  NOT NULL,
    Matriz               VARCHAR(15)  NOT NULL,
    TipoComprobante      VARCHAR(3)   NOT NULL,
    NumeroComprobante    VARCHAR(10)  NOT NULL,
    Fecha                DATE         NOT NULL,
    FechaCreacion        TIMESTAMP    NOT NULL,
    FechaModificacion    TIMESTAMP    NOT NULL,
    FechaTransferencia   TIMESTAMP    NOT NULL,
    Usuario              VARCHAR(15)  NOT NULL,
    UsuarioModificador   VARCHAR(15)  NOT NULL,
    UsuarioTransferencia VARCHAR(15)  NOT NULL,
    Tercero              VARCHAR(15)  NOT NULL,
    Cuenta               VARCHAR(12)  NOT NULL,
    NumeroCuentaEmpresa  VARCHAR(20)  NOT NULL DEFAULT '',
    NumeroCuentaTercero  VARCHAR(20)  NOT NULL DEFAULT '',
    CodigoBancoTercero   VARCHAR(15)  NOT NULL DEFAULT '',
    Email                VARCHAR(200) NOT NULL DEFAULT '',
    Contacto             VARCHAR(200) NOT NULL DEFAULT '',
    Monto                BIGINT       NOT NULL DEFAULT 0,
    FechaValor           DATE         NOT NULL,
    Secuencia            INTEGER      NOT NULL DEFAULT 0,
    Observacion          VARCHAR(200) NOT NULL DEFAULT '',
    Status               SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_TRANSFERENCIAELECTRONICA PRIMARY KEY (Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha),
    CONSTRAINT CK_TRANSFERENCIAELECTRONICA_Status CHECK (Status IN (0, 1, 2)),
    CONSTRAINT FK_TRANSFERENCIAELECTRONICA_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo),
    CONSTRAINT FK_TRANSFERENCIAELECTRONICA_Tercero FOREIGN KEY (Tercero) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_TRANSFERENCIAELECTRONICA_Cuenta FOREIGN KEY (Cuenta) REFERENCES CUENTACONTABLE (Codigo)
);
CREATE INDEX IX_TRANSFERENCIAELECTRONICA_TipoComprobante ON TRANSFERENCIAELECTRONICA (TipoComprobante);
CREATE INDEX IX_TRANSFERENCIAELECTRONICA_Tercero ON TRANSFERENCIAELECTRONICA (Tercero);
CREATE INDEX IX_TRANSFERENCIAELECTRONICA_Cuenta ON TRANSFERENCIAELECTRONICA (Cuenta);

-- A sub-menu of Procesos for the treasury's transfers, last among its
-- siblings, and its two windows.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1400, 'mnu_procesos', 'mnu_transferencias', 'Transferencias Electrónicas', 0, '', COALESCE(MAX(Orden), 0) + 1, 'S' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (3, 1401, 'mnu_transferencias', 'mnu_tercerotransferencia', 'Datos Bancarios de Beneficiarios', 0, 'frmTerceroTransferenciaE', 1, 'N'),
    (3, 1402, 'mnu_transferencias', 'mnu_transferenciaelectronica', 'Transferencia Electronica', 0, 'frmTransferenciaElectronica', 2, 'N');

-- The register prints nothing: no "Imprimir".
INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_tercerotransferencia', 1),
    ('mnu_tercerotransferencia', 2),
    ('mnu_tercerotransferencia', 3),
    ('mnu_tercerotransferencia', 4),
    ('mnu_tercerotransferencia', 5),
    ('mnu_tercerotransferencia', 6),
    ('mnu_tercerotransferencia', 7),
    ('mnu_tercerotransferencia', 10),
    ('mnu_transferenciaelectronica', 1),
    ('mnu_transferenciaelectronica', 2),
    ('mnu_transferenciaelectronica', 3),
    ('mnu_transferenciaelectronica', 4),
    ('mnu_transferenciaelectronica', 6),
    ('mnu_transferenciaelectronica', 7),
    ('mnu_transferenciaelectronica', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_transferencias', 'S'),
    ('SISTEMAS', 'mnu_tercerotransferencia', 'S'),
    ('SISTEMAS', 'mnu_transferenciaelectronica', 'S'),
    ('SUPERGRUPO', 'mnu_transferencias', 'S'),
    ('SUPERGRUPO', 'mnu_tercerotransferencia', 'S'),
    ('SUPERGRUPO', 'mnu_transferenciaelectronica', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion)
    SELECT G.CodGrupo, M.CodNodo, M.Opcion FROM OPCIONESMENU M, GRUPOS G
    WHERE M.CodNodo IN ('mnu_tercerotransferencia', 'mnu_transferenciaelectronica')
      AND G.CodGrupo IN ('SISTEMAS', 'SUPERGRUPO');
