-- A store's database as the store interfaces read it: the tables, columns
-- and views they use. The store system owns its databases (one per
-- store); the accounting program creates one only for tests and
-- demonstrations.
CREATE TABLE CAJA (
    Numero       INTEGER      NOT NULL,
    Serie        VARCHAR(15)  NOT NULL DEFAULT '',
    Descripcion  VARCHAR(60)  NOT NULL DEFAULT '',
    CONSTRAINT PK_CAJA PRIMARY KEY (Numero)
);
CREATE TABLE DIARIOCAJA (
    Fecha           TIMESTAMP    NOT NULL,
    CajaNumero      INTEGER      NOT NULL,
    ControlInicial  INTEGER      NOT NULL DEFAULT 0,
    ControlFinal    INTEGER      NOT NULL DEFAULT 0,
    Status          SMALLINT     NOT NULL DEFAULT 2,
    CONSTRAINT PK_DIARIOCAJA PRIMARY KEY (Fecha, CajaNumero)
);
CREATE TABLE VENTA (
    NumeroRemision      INTEGER       NOT NULL,
    NumeroFactura       INTEGER       NOT NULL,
    Fecha               TIMESTAMP     NOT NULL,
    NumeroCaja          INTEGER       NOT NULL,
    Serie               VARCHAR(15),
    Cliente             VARCHAR(15)   NOT NULL DEFAULT '*',
    TotalMercancia      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalDescuento      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalImpuesto       NUMERIC(18,2) NOT NULL DEFAULT 0,
    PorcentajeImpuesto  NUMERIC(5,2)  NOT NULL DEFAULT 0,
    InterContable       SMALLINT,
    CONSTRAINT PK_VENTA PRIMARY KEY (NumeroRemision)
);
CREATE INDEX IX_VENTA_Fecha ON VENTA (Fecha);
CREATE TABLE DETALLEVENTA (
    NumeroRemision      INTEGER       NOT NULL,
    Renglon             INTEGER       NOT NULL,
    Producto            VARCHAR(20)   NOT NULL DEFAULT '',
    Linea               VARCHAR(20)   NOT NULL DEFAULT '',
    SubTotal            NUMERIC(18,2) NOT NULL DEFAULT 0,
    Descuento           NUMERIC(18,2) NOT NULL DEFAULT 0,
    MontoImpuesto       NUMERIC(18,2) NOT NULL DEFAULT 0,
    PorcentajeImpuesto  NUMERIC(5,2)  NOT NULL DEFAULT 0,
    CONSTRAINT PK_DETALLEVENTA PRIMARY KEY (NumeroRemision, Renglon)
);
CREATE TABLE DEVOLUCION (
    NumeroDev           INTEGER       NOT NULL,
    NumeroFactura       INTEGER       NOT NULL DEFAULT 0,
    Fecha               TIMESTAMP     NOT NULL,
    NumeroCaja          INTEGER       NOT NULL,
    Serie               VARCHAR(15),
    TotalMercancia      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalDescuento      NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalImpuesto       NUMERIC(18,2) NOT NULL DEFAULT 0,
    PorcentajeImpuesto  NUMERIC(5,2)  NOT NULL DEFAULT 0,
    InterContable       SMALLINT,
    CONSTRAINT PK_DEVOLUCION PRIMARY KEY (NumeroDev)
);
CREATE INDEX IX_DEVOLUCION_Fecha ON DEVOLUCION (Fecha);
CREATE TABLE DETALLEDEVOLUCION (
    NumeroDev           INTEGER       NOT NULL,
    Renglon             INTEGER       NOT NULL,
    Producto            VARCHAR(20)   NOT NULL DEFAULT '',
    Linea               VARCHAR(20)   NOT NULL DEFAULT '',
    SubTotal            NUMERIC(18,2) NOT NULL DEFAULT 0,
    Descuento           NUMERIC(18,2) NOT NULL DEFAULT 0,
    MontoImpuesto       NUMERIC(18,2) NOT NULL DEFAULT 0,
    PorcentajeImpuesto  NUMERIC(5,2)  NOT NULL DEFAULT 0,
    CONSTRAINT PK_DETALLEDEVOLUCION PRIMARY KEY (NumeroDev, Renglon)
);
CREATE TABLE CTABANCO (
    CodigoCuenta  VARCHAR(20)  NOT NULL,
    Nombre        VARCHAR(60)  NOT NULL DEFAULT '',
    CONSTRAINT PK_CTABANCO PRIMARY KEY (CodigoCuenta)
);
CREATE TABLE PAGOSVENTA (
    NumeroRemision  INTEGER       NOT NULL,
    Renglon         INTEGER       NOT NULL,
    TipoPago        SMALLINT      NOT NULL,
    PuntoVenta      VARCHAR(25)   NOT NULL DEFAULT '',
    MontoCancelado  NUMERIC(18,2) NOT NULL DEFAULT 0,
    CONSTRAINT PK_PAGOSVENTA PRIMARY KEY (NumeroRemision, Renglon)
);
CREATE TABLE DEPOSITO (
    Numero         INTEGER       NOT NULL,
    Fecha          TIMESTAMP     NOT NULL,
    CajaNumero     INTEGER       NOT NULL,
    CodigoCuenta   VARCHAR(20)   NOT NULL,
    TotalEfectivo  NUMERIC(18,2) NOT NULL DEFAULT 0,
    TotalCheques   NUMERIC(18,2) NOT NULL DEFAULT 0,
    InterContable  SMALLINT,
    CONSTRAINT PK_DEPOSITO PRIMARY KEY (Numero)
);
CREATE TABLE SALIDACAJA (
    Numero         INTEGER       NOT NULL,
    Fecha          TIMESTAMP     NOT NULL,
    CajaNumero     INTEGER       NOT NULL DEFAULT 0,
    Tipo           VARCHAR(20)   NOT NULL,
    Tercero        VARCHAR(15),
    Documento      VARCHAR(20),
    Descripcion    VARCHAR(200),
    Monto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    InterContable  SMALLINT,
    CONSTRAINT PK_SALIDACAJA PRIMARY KEY (Numero)
);
CREATE VIEW VW_VENTAS AS
    SELECT V.NumeroRemision, V.NumeroFactura, V.NumeroCaja, V.Fecha, V.Serie, D.Renglon, D.Linea,
           D.SubTotal, D.Descuento AS TotalB, D.MontoImpuesto, D.PorcentajeImpuesto, DC.ControlFinal, V.InterContable
    FROM VENTA V
    INNER JOIN DETALLEVENTA D ON D.NumeroRemision = V.NumeroRemision
    INNER JOIN DIARIOCAJA DC ON DC.Fecha = V.Fecha AND DC.CajaNumero = V.NumeroCaja;
CREATE VIEW VW_DEVOLUCIONES AS
    SELECT V.NumeroDev, V.NumeroCaja, V.Fecha, V.Serie, D.Renglon, D.Linea,
           D.SubTotal, D.Descuento AS TotalB, D.MontoImpuesto AS TotalC, D.PorcentajeImpuesto, DC.ControlFinal, V.InterContable
    FROM DEVOLUCION V
    INNER JOIN DETALLEDEVOLUCION D ON D.NumeroDev = V.NumeroDev
    INNER JOIN DIARIOCAJA DC ON DC.Fecha = V.Fecha AND DC.CajaNumero = V.NumeroCaja;
