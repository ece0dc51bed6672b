-- IVA withholding vouchers: the table of the vouchers a head company
-- issues to its suppliers, and the menu node, toolbar options and
-- administrator rights of the window "Comprobante de Retención (IVA)".
--
-- One row per voucher, numbered per company without restarting by year
-- or month (Secuencia). Amounts are BIGINT cents; the rates and the
-- withholding percentage exact decimals. TipoComprobante and
-- NumeroComprobante name the accounting voucher of the withholding: the
-- '006' voucher that posted it, or the accounting voucher it was taken
-- over from (GeneradoAutomatico 1). IndAprobado NULL or 1 counts as
-- approved. The withheld amount is not stored: Impuesto x
-- PorcentajeRetencion / 100, rounded to the cent.
CREATE TABLE COMPROBANTERETENCION (
    Empresa             VARCHAR(15)   NOT NULL,
    Matriz              VARCHAR(15)   NOT NULL,
    Secuencia           BIGINT        NOT NULL,
    Ano                 INTEGER       NOT NULL,
    Mes                 INTEGER       NOT NULL,
    Tercero             VARCHAR(15)   NOT NULL,
    FechaEmision        DATE          NOT NULL,
    FechaFactura        DATE          NOT NULL,
    FechaRecibido       DATE          NOT NULL,
    NumeroFactura       VARCHAR(20)   NOT NULL DEFAULT '',
    ControlFactura      VARCHAR(20)   NOT NULL DEFAULT '',
    NotaDebito          VARCHAR(20)   NOT NULL DEFAULT '',
    NotaCredito         VARCHAR(20)   NOT NULL DEFAULT '',
    TipoTransaccion     {TINYINT}     NOT NULL,
    FacturaAfectada     VARCHAR(20)   NOT NULL DEFAULT '0',
    CompraExenta        BIGINT        NOT NULL DEFAULT 0,
    BaseImponible       BIGINT        NOT NULL DEFAULT 0,
    Alicuota            NUMERIC(18,2) NOT NULL DEFAULT 0,
    Impuesto            BIGINT        NOT NULL DEFAULT 0,
    TipoOperacion       {TINYINT}     NOT NULL DEFAULT 0,
    NumeroExpediente    BIGINT        NOT NULL DEFAULT 0,
    TipoImpuesto        {TINYINT}     NOT NULL DEFAULT 0,
    TipoPorRetencion    {TINYINT}     NOT NULL DEFAULT 0,
    PorcentajeRetencion NUMERIC(18,2) NOT NULL DEFAULT 0,
    TipoComprobante     VARCHAR(3)    NOT NULL,
    NumeroComprobante   VARCHAR(20)   NOT NULL DEFAULT '',
    GeneradoAutomatico  {TINYINT}     NOT NULL DEFAULT 0,
    IndAprobado         SMALLINT,
    FechaAprobacion     TIMESTAMP,
    UsuarioAprobacion   VARCHAR(15),
    CONSTRAINT PK_COMPROBANTERETENCION PRIMARY KEY (Empresa, Matriz, Secuencia),
    CONSTRAINT FK_COMPROBANTERETENCION_Tercero FOREIGN KEY (Tercero) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_COMPROBANTERETENCION_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo)
);
CREATE INDEX IX_COMPROBANTERETENCION_Tercero ON COMPROBANTERETENCION (Tercero);
CREATE INDEX IX_COMPROBANTERETENCION_TipoComprobante ON COMPROBANTERETENCION (TipoComprobante);

-- The window goes last under Comprobantes. Eliminar, Aprobar, Reprobar
-- and Imprimir come with the approval and the print of the vouchers.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1100, 'mnu_comprobantes', 'mnu_comprobanteretencion', 'Comprobante de Retención (IVA)', 0,
           'frmComprobanteRetencion', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_comprobantes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_comprobanteretencion', 1),
    ('mnu_comprobanteretencion', 2),
    ('mnu_comprobanteretencion', 4),
    ('mnu_comprobanteretencion', 6),
    ('mnu_comprobanteretencion', 7),
    ('mnu_comprobanteretencion', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_comprobanteretencion', 'S'),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_comprobanteretencion', 1),
    ('SISTEMAS', 'mnu_comprobanteretencion', 2),
    ('SISTEMAS', 'mnu_comprobanteretencion', 4),
    ('SISTEMAS', 'mnu_comprobanteretencion', 6),
    ('SISTEMAS', 'mnu_comprobanteretencion', 7),
    ('SISTEMAS', 'mnu_comprobanteretencion', 10),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 1),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 2),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 4),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 6),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 7),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 10);
