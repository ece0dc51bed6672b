-- Approval, rejection and deletion of IVA withholding vouchers: the log of
-- every approval and rejection, the highest voucher number ever given per
-- company (a deleted last voucher's number is never given again), and the
-- toolbar options "Eliminar", "Aprobar" and "Reprobar" of the voucher
-- window for the administrator groups.
--
-- The log's column order is its contract (one row per approval or
-- rejection, never changed). Its supplier is the voucher's at the moment
-- of the log, kept as it was: no foreign key, as in the other logs.
CREATE TABLE COMPROBANTERETENCION_BITACORA (
    Empresa        VARCHAR(15)  NOT NULL,
    Matriz         VARCHAR(15)  NOT NULL,
    Secuencia      BIGINT       NOT NULL,
    Ano            INTEGER      NOT NULL,
    Mes            INTEGER      NOT NULL,
    Tercero        VARCHAR(15)  NOT NULL,
    FechaOperacion TIMESTAMP    NOT NULL,
    Usuario        VARCHAR(15)  NOT NULL,
    DireccionIP    VARCHAR(15)  NOT NULL DEFAULT '',
    NombreEquipo   VARCHAR(100) NOT NULL DEFAULT '',
    Operacion      VARCHAR(11)  NOT NULL
);
CREATE INDEX IX_COMPROBANTERETENCION_BITACORA ON COMPROBANTERETENCION_BITACORA (Empresa, Matriz, Secuencia);

-- The highest Secuencia a company's vouchers have had, raised when the
-- last voucher is deleted; the next voucher is numbered above both it and
-- the vouchers that remain.
CREATE TABLE CORRRETENCION (
    Empresa         VARCHAR(15) NOT NULL,
    Matriz          VARCHAR(15) NOT NULL,
    UltimaSecuencia BIGINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_CORRRETENCION PRIMARY KEY (Empresa, Matriz)
);

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_comprobanteretencion', 3),
    ('mnu_comprobanteretencion', 8),
    ('mnu_comprobanteretencion', 9);

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_comprobanteretencion', 3),
    ('SISTEMAS', 'mnu_comprobanteretencion', 8),
    ('SISTEMAS', 'mnu_comprobanteretencion', 9),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 3),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 8),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 9);
