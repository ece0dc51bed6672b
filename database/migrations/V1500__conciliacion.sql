-- Bank reconciliation: the statement lines of the bank accounts, the ledger
-- lines each one was matched with, and the menu node, toolbar options and
-- administrator rights of the reconciliation window.

-- One statement line of one bank account, as the bank's workbook gave it.
-- A line is known by its content: a corrected workbook imported again
-- adds only the lines it did not hold (its n-th identical line, counted in
-- Ocurrencia, is the same line as before). Linea is the line's row under
-- the workbook's header ("-" marks a row that no import wrote). The four
-- columns of the matched ledger line hold the first one; every ledger line
-- of a match is in ConciliacionEnlace.
CREATE TABLE Conciliacion (
    Id                 {AUTOID},
    Empresa            VARCHAR(15)   NOT NULL,
    Matriz             VARCHAR(15)   NOT NULL,
    Fecha              DATE          NOT NULL,
    TipoDocumento      VARCHAR(20)   NOT NULL DEFAULT '',
    Documento          VARCHAR(40)   NOT NULL DEFAULT '',
    Cuenta             VARCHAR(12)   NOT NULL,
    Descripcion        VARCHAR(250)  NOT NULL DEFAULT '',
    Valor              BIGINT        NOT NULL DEFAULT 0,
    Linea              VARCHAR(10)   NOT NULL,
    Ocurrencia         INTEGER       NOT NULL DEFAULT 1,
    Registro           TIMESTAMP,
    Status             SMALLINT      NOT NULL DEFAULT 0,
    TipoComprobante    VARCHAR(3),
    NumeroComprobante  VARCHAR(10),
    FechaMov           DATE,
    LineaEnMov         INTEGER,
    CONSTRAINT FK_Conciliacion_Cuenta FOREIGN KEY (Cuenta) REFERENCES CUENTACONTABLE (Codigo)
);
CREATE UNIQUE INDEX UX_Conciliacion_Linea ON Conciliacion (Empresa, Matriz, Cuenta, Fecha, TipoDocumento, Documento,
                                                           Valor, Descripcion, Ocurrencia);
CREATE INDEX IX_Conciliacion_Status ON Conciliacion (Empresa, Matriz, Cuenta, Status, Fecha);
-- No index on Cuenta alone: with the figures of a table just filled,
-- PostgreSQL would take it for the lookups by company and account (a scan of
-- the whole account per line); the account's foreign key is checked only
-- when an account is deleted.

-- The ledger lines (MOVIMIENTO has no key: company, head company, voucher
-- type and number, date and line) matched with a statement line; a match
-- of one statement line with two ledger lines keeps both.
CREATE TABLE ConciliacionEnlace (
    IdConciliacion     BIGINT        NOT NULL,
    Empresa            VARCHAR(15)   NOT NULL,
    Matriz             VARCHAR(15)   NOT NULL,
    TipoComprobante    VARCHAR(3)    NOT NULL,
    NumeroComprobante  VARCHAR(10)   NOT NULL,
    FechaMov           DATE          NOT NULL,
    LineaEnMov         INTEGER       NOT NULL,
    CONSTRAINT PK_ConciliacionEnlace PRIMARY KEY (IdConciliacion, TipoComprobante, NumeroComprobante, FechaMov, LineaEnMov),
    CONSTRAINT FK_ConciliacionEnlace_Linea FOREIGN KEY (IdConciliacion) REFERENCES Conciliacion (Id)
);
CREATE INDEX IX_ConciliacionEnlace_Mov ON ConciliacionEnlace (Empresa, Matriz, TipoComprobante, NumeroComprobante,
                                                              FechaMov, LineaEnMov);

-- The window goes last under Procesos.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1500, 'mnu_procesos', 'mnu_conciliacionbancaria', 'Conciliación Bancaria', 0, 'frmConciliacionBancaria',
           COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_conciliacionbancaria', 5),
    ('mnu_conciliacionbancaria', 6),
    ('mnu_conciliacionbancaria', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_conciliacionbancaria', 'S'),
    ('SUPERGRUPO', 'mnu_conciliacionbancaria', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_conciliacionbancaria', 5),
    ('SISTEMAS', 'mnu_conciliacionbancaria', 6),
    ('SISTEMAS', 'mnu_conciliacionbancaria', 10),
    ('SUPERGRUPO', 'mnu_conciliacionbancaria', 5),
    ('SUPERGRUPO', 'mnu_conciliacionbancaria', 6),
    ('SUPERGRUPO', 'mnu_conciliacionbancaria', 10);
