-- The back-office database as the back-office interface reads it: the
-- tables and columns it uses. The back-office system owns it; the
-- accounting program creates one only for tests and demonstrations.
CREATE TABLE PARAMETROS (
    CtaVentaGravada               VARCHAR(15),
    CtaVentaExenta                VARCHAR(15),
    CtaImpuestoVenta              VARCHAR(15),
    CtaPorCobrarDiferenciaCierre  VARCHAR(15),
    CtaCostoVenta                 VARCHAR(15),
    CtaInventarioGravado          VARCHAR(15),
    CtaInventarioExento           VARCHAR(15),
    CtaPorPagarProveedorNac       VARCHAR(15),
    CtaPorPagarProveedorInt       VARCHAR(15),
    CtaAcreedores                 VARCHAR(15),
    CtaImpuestoCompraNac          VARCHAR(15),
    CtaImpuestoCompraInt          VARCHAR(15),
    TerceroVentaTienda            VARCHAR(15),
    TerceroTributario             VARCHAR(15),
    TerceroAgenteAduana           VARCHAR(15),
    CtaDevolucionVenta            VARCHAR(15),
    CtaImpuestoDevVenta           VARCHAR(15),
    CtaDevolucionVentaExenta      VARCHAR(15),
    CtaPorCobrar                  VARCHAR(15)
);
CREATE TABLE CLIENTES (
    Codigo  VARCHAR(15)  NOT NULL,
    Nombre  VARCHAR(100) NOT NULL DEFAULT '',
    CONSTRAINT PK_CLIENTES PRIMARY KEY (Codigo)
);
CREATE TABLE VENTAS (
    NumeroFactura       INTEGER       NOT NULL,
    Serie               VARCHAR(15)   NOT NULL,
    Fecha               TIMESTAMP     NOT NULL,
    Cliente             VARCHAR(15)   NOT NULL DEFAULT '',
    TipoVenta           SMALLINT      NOT NULL DEFAULT 1,
    TotalMercancia      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalDescuento      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalImpuesto       NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalCosto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    PorcentajeImpuesto  NUMERIC(6,2)  NOT NULL DEFAULT 0,
    InterContable       SMALLINT,
    CONSTRAINT PK_VENTAS PRIMARY KEY (Serie, NumeroFactura)
);
CREATE INDEX IX_VENTAS_Fecha ON VENTAS (Fecha);
CREATE INDEX IX_VENTAS_Serie_Fecha ON VENTAS (Serie, Fecha);
CREATE TABLE DEVVENTAS (
    NumeroDevolucion    INTEGER       NOT NULL,
    NumeroFactura       INTEGER       NOT NULL,
    Serie               VARCHAR(15)   NOT NULL,
    Fecha               TIMESTAMP     NOT NULL,
    Cliente             VARCHAR(15)   NOT NULL DEFAULT '',
    TipoVenta           SMALLINT      NOT NULL DEFAULT 1,
    TotalMercancia      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalDescuento      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalImpuesto       NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalCosto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    PorcentajeImpuesto  NUMERIC(6,2)  NOT NULL DEFAULT 0,
    InterContable       SMALLINT,
    CONSTRAINT PK_DEVVENTAS PRIMARY KEY (Serie, NumeroDevolucion)
);
CREATE INDEX IX_DEVVENTAS_Fecha ON DEVVENTAS (Fecha);
CREATE INDEX IX_DEVVENTAS_Serie_Fecha ON DEVVENTAS (Serie, Fecha);
CREATE TABLE DIARIOCAJA (
    Fecha           DATE         NOT NULL,
    Serie           VARCHAR(15)  NOT NULL,
    Numero          INTEGER      NOT NULL,
    NumeroReporteZ  INTEGER      NOT NULL DEFAULT 0,
    Status          SMALLINT     NOT NULL DEFAULT 1,
    CONSTRAINT PK_DIARIOCAJA PRIMARY KEY (Fecha, Serie, Numero)
);
CREATE TABLE CTABANCOS (
    Codigo  VARCHAR(15)  NOT NULL,
    Nombre  VARCHAR(100) NOT NULL DEFAULT '',
    CONSTRAINT PK_CTABANCOS PRIMARY KEY (Codigo)
);
CREATE TABLE DEPOSITOS (
    NumeroDeposito  INTEGER       NOT NULL,
    Fecha           TIMESTAMP     NOT NULL,
    Serie           VARCHAR(15)   NOT NULL,
    CuentaBanco     VARCHAR(15)   NOT NULL,
    TotalEfectivo   NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalCheques    NUMERIC(18,2) NOT NULL DEFAULT 0,
    InterContable   SMALLINT,
    CONSTRAINT PK_DEPOSITOS PRIMARY KEY (NumeroDeposito)
);
CREATE INDEX IX_DEPOSITOS_Fecha ON DEPOSITOS (Fecha);
CREATE TABLE PAGOSVENTA (
    NumeroFactura  INTEGER       NOT NULL,
    Serie          VARCHAR(15)   NOT NULL,
    PuntoVenta     VARCHAR(15)   NOT NULL DEFAULT '',
    FormaPago      SMALLINT      NOT NULL,
    Monto          NUMERIC(18,2) NOT NULL DEFAULT 0
);
CREATE INDEX IX_PAGOSVENTA_Venta ON PAGOSVENTA (Serie, NumeroFactura);
CREATE TABLE SALIDASCAJA (
    Numero          INTEGER       NOT NULL,
    Fecha           TIMESTAMP     NOT NULL,
    Serie           VARCHAR(15)   NOT NULL,
    Acreedor        VARCHAR(15),
    CodigoContable  VARCHAR(15)   NOT NULL,
    Documento       VARCHAR(20),
    Descripcion     VARCHAR(200),
    Monto           NUMERIC(18,2) NOT NULL DEFAULT 0,
    InterContable   SMALLINT,
    CONSTRAINT PK_SALIDASCAJA PRIMARY KEY (Numero)
);
CREATE INDEX IX_SALIDASCAJA_Fecha ON SALIDASCAJA (Fecha);
CREATE TABLE PROVEEDORES (
    Codigo  VARCHAR(15)  NOT NULL,
    Nombre  VARCHAR(100) NOT NULL DEFAULT '',
    Tipo    SMALLINT     NOT NULL DEFAULT 1,
    CONSTRAINT PK_PROVEEDORES PRIMARY KEY (Codigo)
);
CREATE TABLE COMPRAS (
    Proveedor              VARCHAR(15)   NOT NULL,
    Documento              VARCHAR(20)   NOT NULL,
    Fecha                  TIMESTAMP     NOT NULL,
    FechaFactura           TIMESTAMP     NOT NULL,
    Observacion            VARCHAR(200),
    Status                 SMALLINT      NOT NULL DEFAULT 1,
    InterContable          SMALLINT,
    TotalMercancia         NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalDescuento         NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalImpuesto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    totalImpuestocontable  NUMERIC(18,2) NOT NULL DEFAULT 0,
    Recargos               NUMERIC(18,2) NOT NULL DEFAULT 0,
    tasaservicio           NUMERIC(18,2) NOT NULL DEFAULT 0,
    OtrosImpuestos         NUMERIC(18,2) NOT NULL DEFAULT 0,
    Expediente             VARCHAR(20)
);
CREATE INDEX IX_COMPRAS_Documento ON COMPRAS (Proveedor, Documento);
CREATE INDEX IX_COMPRAS_Fecha ON COMPRAS (Fecha);
CREATE TABLE DEVCOMPRAS (
    Numero                 INTEGER       NOT NULL,
    Proveedor              VARCHAR(15)   NOT NULL,
    Documento              VARCHAR(20)   NOT NULL,
    Fecha                  TIMESTAMP     NOT NULL,
    Observacion            VARCHAR(200),
    Status                 SMALLINT      NOT NULL DEFAULT 1,
    InterContable          SMALLINT,
    TotalMercancia         NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalDescuento         NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalImpuesto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    totalImpuestocontable  NUMERIC(18,2) NOT NULL DEFAULT 0,
    Recargos               NUMERIC(18,2) NOT NULL DEFAULT 0,
    tasaservicio           NUMERIC(18,2) NOT NULL DEFAULT 0,
    OtrosImpuestos         NUMERIC(18,2) NOT NULL DEFAULT 0,
    CONSTRAINT PK_DEVCOMPRAS PRIMARY KEY (Numero)
);
CREATE INDEX IX_DEVCOMPRAS_Fecha ON DEVCOMPRAS (Fecha);
CREATE TABLE SUCURSALES (
    Codigo  VARCHAR(15)  NOT NULL,
    Nombre  VARCHAR(100) NOT NULL DEFAULT '',
    CONSTRAINT PK_SUCURSALES PRIMARY KEY (Codigo)
);
CREATE TABLE TRANSFERENCIAS (
    Numero         INTEGER       NOT NULL,
    CodigoRecibe   VARCHAR(15)   NOT NULL,
    Fecha          TIMESTAMP     NOT NULL,
    Status         SMALLINT      NOT NULL DEFAULT 1,
    InterContable  SMALLINT,
    TotalValor     NUMERIC(18,2) NOT NULL DEFAULT 0,
    CONSTRAINT PK_TRANSFERENCIAS PRIMARY KEY (Numero)
);
CREATE INDEX IX_TRANSFERENCIAS_Fecha ON TRANSFERENCIAS (Fecha);
CREATE TABLE DEVTRANSFERENCIAS (
    Numero         INTEGER       NOT NULL,
    CodigoRecibe   VARCHAR(15)   NOT NULL,
    Fecha          TIMESTAMP     NOT NULL,
    Status         SMALLINT      NOT NULL DEFAULT 1,
    InterContable  SMALLINT,
    TotalValor     NUMERIC(18,2) NOT NULL DEFAULT 0,
    CONSTRAINT PK_DEVTRANSFERENCIAS PRIMARY KEY (Numero)
);
