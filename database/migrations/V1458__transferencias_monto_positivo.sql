-- A transfer still to be paid has an amount above zero: the payment files
-- have no sign, so a negative amount would leave as a payment of its
-- absolute value and a zero one as a line of 0,00. A processed row (status
-- 2) is the record of a file already sent and keeps the amount it was
-- written with, whatever it is.
--
-- SQLite cannot add a constraint to a table: the table is rebuilt, on both
-- engines alike. Its rows are copied aside, the table is created again with
-- every column, key, foreign key and check it had and the new check, the
-- rows are copied back and the indexes made again; no trigger or view
-- depends on it, and no table references it. A registered or reviewed row
-- without a positive amount stops this migration (nothing is changed): it
-- can never be paid as it stands, and is corrected or deleted first.
CREATE TABLE TRANSFERENCIAELECTRONICA_COPIA AS
    SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion, FechaModificacion,
           FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa,
           NumeroCuentaTercero, CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Secuencia, Observacion, Status
    FROM TRANSFERENCIAELECTRONICA;
DROP TABLE TRANSFERENCIAELECTRONICA;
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
    CONSTRAINT CK_TRANSFERENCIAELECTRONICA_Monto CHECK (Monto > 0 OR Status = 2),
    CONSTRAINT FK_TRANSFERENCIAELECTRONICA_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo),
    CONSTRAINT FK_TRANSFERENCIAELECTRONICA_Tercero FOREIGN KEY (Tercero) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_TRANSFERENCIAELECTRONICA_Cuenta FOREIGN KEY (Cuenta) REFERENCES CUENTACONTABLE (Codigo)
);
INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion,
        FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta,
        NumeroCuentaEmpresa, NumeroCuentaTercero, CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Secuencia,
        Observacion, Status)
    SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion, FechaModificacion,
           FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa,
           NumeroCuentaTercero, CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Secuencia, Observacion, Status
    FROM TRANSFERENCIAELECTRONICA_COPIA;
DROP TABLE TRANSFERENCIAELECTRONICA_COPIA;
CREATE INDEX IX_TRANSFERENCIAELECTRONICA_TipoComprobante ON TRANSFERENCIAELECTRONICA (TipoComprobante);
CREATE INDEX IX_TRANSFERENCIAELECTRONICA_Tercero ON TRANSFERENCIAELECTRONICA (Tercero);
CREATE INDEX IX_TRANSFERENCIAELECTRONICA_Cuenta ON TRANSFERENCIAELECTRONICA (Cuenta);
