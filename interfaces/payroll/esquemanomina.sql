-- The payroll database as the payroll interface reads it: the tables and
-- columns it uses. The payroll system owns it; the accounting program
-- creates one only for tests and demonstrations.
CREATE TABLE Empresa (
    IdEmpresa   INTEGER      NOT NULL,
    Nombre      VARCHAR(100) NOT NULL,
    Sucursal    VARCHAR(15)  NOT NULL,
    Matriz      VARCHAR(15)  NOT NULL,
    Tipo        SMALLINT     NOT NULL DEFAULT 0,
    Status      SMALLINT     NOT NULL DEFAULT 1,
    CONSTRAINT PK_Empresa PRIMARY KEY (IdEmpresa)
);
CREATE TABLE Concepto (
    Codigo             VARCHAR(10)  NOT NULL,
    Descripcion        VARCHAR(100) NOT NULL DEFAULT '',
    EsCuentaPorCobrar  SMALLINT     NOT NULL DEFAULT 0,
    CodigoContable     VARCHAR(12),
    CodigoContableSuc  VARCHAR(12),
    CodigoTercero      VARCHAR(15),
    CONSTRAINT PK_Concepto PRIMARY KEY (Codigo)
);
CREATE TABLE Trabajador (
    Cedula         VARCHAR(15)  NOT NULL,
    CodigoEmpresa  INTEGER      NOT NULL,
    Nombre         VARCHAR(60)  NOT NULL DEFAULT '',
    Apellido       VARCHAR(60)  NOT NULL DEFAULT '',
    Direccion      VARCHAR(200) NOT NULL DEFAULT '',
    Nacionalidad   VARCHAR(1)   NOT NULL DEFAULT 'V',
    DigitoControl  VARCHAR(2),
    TipoCobro      VARCHAR(20)  NOT NULL DEFAULT '',
    Condicion      VARCHAR(20)  NOT NULL DEFAULT 'ACTIVO',
    FechaIngreso   DATE,
    FechaRetiro    DATE,
    CONSTRAINT PK_Trabajador PRIMARY KEY (Cedula, CodigoEmpresa)
);
CREATE TABLE Nomina (
    Cedula         VARCHAR(15)   NOT NULL,
    CodigoEmpresa  INTEGER       NOT NULL,
    TipoDocumento  VARCHAR(2)    NOT NULL,
    FechaInicio    DATE          NOT NULL,
    FechaFin       DATE          NOT NULL,
    Monto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    CodigoBanco    VARCHAR(12)   NOT NULL DEFAULT '',
    InterContable  SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_Nomina PRIMARY KEY (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin)
);
CREATE INDEX IX_Nomina_Pendiente ON Nomina (TipoDocumento, InterContable, FechaInicio);
CREATE TABLE MovNomina (
    Cedula          VARCHAR(15)   NOT NULL,
    CodigoEmpresa   INTEGER       NOT NULL,
    TipoDocumento   VARCHAR(2)    NOT NULL,
    FechaInicio     DATE          NOT NULL,
    FechaFin        DATE          NOT NULL,
    CodigoConcepto  VARCHAR(10)   NOT NULL,
    Monto           NUMERIC(18,2) NOT NULL DEFAULT 0,
    Signo           VARCHAR(1)    NOT NULL DEFAULT '+'
);
CREATE INDEX IX_MovNomina_Documento ON MovNomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin);
CREATE TABLE Liquidacion (
    Cedula         VARCHAR(15)  NOT NULL,
    CodigoEmpresa  INTEGER      NOT NULL,
    Ingreso        DATE         NOT NULL,
    Egreso         DATE         NOT NULL,
    Registro       DATE         NOT NULL,
    InterContable  SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_Liquidacion PRIMARY KEY (Cedula, CodigoEmpresa, Egreso)
);
CREATE TABLE MovLiquidacion (
    Cedula          VARCHAR(15)   NOT NULL,
    CodigoEmpresa   INTEGER       NOT NULL,
    Egreso          DATE          NOT NULL,
    CodigoConcepto  VARCHAR(10)   NOT NULL,
    Monto           NUMERIC(18,2) NOT NULL DEFAULT 0,
    Signo           VARCHAR(1)    NOT NULL DEFAULT '+'
);
CREATE INDEX IX_MovLiquidacion_Liquidacion ON MovLiquidacion (Cedula, CodigoEmpresa, Egreso);
CREATE TABLE Utilidad (
    Cedula            VARCHAR(15)   NOT NULL,
    CodigoEmpresa     INTEGER       NOT NULL,
    Desde             DATE          NOT NULL,
    Hasta             DATE          NOT NULL,
    DiasUtilidad      NUMERIC(10,2) NOT NULL DEFAULT 0,
    NumeroDias        NUMERIC(10,2) NOT NULL DEFAULT 0,
    Monto             NUMERIC(18,2) NOT NULL DEFAULT 0,
    MontoInce         NUMERIC(18,2) NOT NULL DEFAULT 0,
    MontoFAOV         NUMERIC(18,2) NOT NULL DEFAULT 0,
    Ince              NUMERIC(6,2)  NOT NULL DEFAULT 0,
    Faov              NUMERIC(6,2)  NOT NULL DEFAULT 0,
    AnticipoUtilidad  NUMERIC(18,2) NOT NULL DEFAULT 0,
    ISLR              NUMERIC(18,2) NOT NULL DEFAULT 0,
    InterContable     SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_Utilidad PRIMARY KEY (Cedula, CodigoEmpresa, Desde, Hasta)
);
CREATE TABLE UtilidadComplemento (
    Cedula              VARCHAR(15)   NOT NULL,
    CodigoEmpresa       INTEGER       NOT NULL,
    Desde               DATE          NOT NULL,
    Hasta               DATE          NOT NULL,
    DiferenciaUtilidad  NUMERIC(18,2) NOT NULL DEFAULT 0,
    Ince                NUMERIC(6,2)  NOT NULL DEFAULT 0,
    Faov                NUMERIC(6,2)  NOT NULL DEFAULT 0,
    AnticipoUtilidad    NUMERIC(18,2) NOT NULL DEFAULT 0,
    ISLR                NUMERIC(18,2) NOT NULL DEFAULT 0,
    InterContable       SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_UtilidadComplemento PRIMARY KEY (Cedula, CodigoEmpresa, Desde, Hasta)
);
CREATE TABLE BONOTIPO (
    Id           INTEGER      NOT NULL,
    Descripcion  VARCHAR(60)  NOT NULL DEFAULT '',
    CONSTRAINT PK_BONOTIPO PRIMARY KEY (Id)
);
CREATE TABLE BONO (
    Cedula         VARCHAR(15)   NOT NULL,
    CodigoEmpresa  INTEGER       NOT NULL,
    TipoBono       INTEGER       NOT NULL,
    Desde          DATE          NOT NULL,
    Hasta          DATE          NOT NULL,
    FechaPago      DATE          NOT NULL,
    Dias           INTEGER       NOT NULL DEFAULT 0,
    Monto          NUMERIC(18,4) NOT NULL DEFAULT 0,
    InterContable  SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_BONO PRIMARY KEY (Cedula, CodigoEmpresa, TipoBono, Desde, Hasta)
);
CREATE TABLE PRESTACION (
    CodigoEmpresa  INTEGER      NOT NULL,
    Cedula         VARCHAR(15)  NOT NULL,
    desde          DATE         NOT NULL,
    CONSTRAINT PK_PRESTACION PRIMARY KEY (CodigoEmpresa, Cedula, desde)
);
CREATE TABLE MOVPRESTACION (
    Ano            INTEGER       NOT NULL,
    Mes            INTEGER       NOT NULL,
    CodigoEmpresa  INTEGER       NOT NULL,
    Cedula         VARCHAR(15)   NOT NULL,
    desde          DATE          NOT NULL,
    Abonocuenta    NUMERIC(18,2) NOT NULL DEFAULT 0,
    interes        NUMERIC(18,2) NOT NULL DEFAULT 0,
    generadapor    VARCHAR(2)    NOT NULL DEFAULT 'IT',
    InterContable  SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_MOVPRESTACION PRIMARY KEY (CodigoEmpresa, Cedula, desde, Ano, Mes, generadapor)
);
