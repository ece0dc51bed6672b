-- Base schema: session and audit tables, companies, settings row, periods,
-- cost centres and value lists, plus the catalogues and security tables
-- that the shell reads from the first start (chart of accounts, voucher
-- types and numbering, users, groups, menu tree and toolbar options,
-- fixed assets, exchange rates and price indexes).
--
-- Conventions:
--  * Company-scoped rows carry Empresa and Matriz, 15 characters each,
--    EMPRESA itself is keyed by Codigo and CodigoMatriz.
--  * Codes are stored in capitals without trailing blanks (the program
--    normalises them), so plain equality works on both engines.
--  * Flags are SMALLINT 0/1, tested with "= 1".
--  * Rates, percentages and indexes are NUMERIC, amounts (in later
--    tables) BIGINT cents.
--  * No foreign keys in this base schema: the program deletes a company,
--    a node or a group without touching the rows that name it, and the
--    company import copies whole rows in its own order. From the third
--    parties' migration (V0400) on, every reference to a catalogue
--    (REGIMEN, TERCERO, CUENTACONTABLE, COMPROBANTE, DOCUMENTO,
--    CENTROCOSTO, CONCEPTORET and later catalogues) is a foreign key
--    without cascade, with an index on the referencing column; company
--    columns (Empresa, Matriz) keep the rule above.
--  * EMPRESA, CENTROCOSTO, PERIODO, CUENTACONTABLE, COMPROBANTE,
--    CORRCOMPROBANTE, USUARIOS and ACTIVOFIJO are copied by column
--    position by the company data transfer: do not reorder their columns,
--    and add new ones only at the end (the transfer template follows).

-- ---------------------------------------------------------------------
-- Session and audit
-- ---------------------------------------------------------------------

-- One row per accepted sign-in. Only inserted, never read or deleted.
CREATE TABLE INICIOSESION (
    Usuario         VARCHAR(15)  NOT NULL,
    DireccionIp     VARCHAR(45),
    NombreEquipo    VARCHAR(255),
    FechaRegistro   TIMESTAMP    NOT NULL DEFAULT ({NOW})
);

-- One row per open session: which user works in which company on which
-- computer (NombreEquipo in lower case). The two keys make the rule "one
-- row per computer, and a user in a company on one computer only" hold in
-- the database itself, also when two computers register at the same
-- moment: the losing insert or re-pointing update fails with a duplicate
-- key and the registration is refused.
-- Fecha is the day the row was inserted and is never updated.
CREATE TABLE SESIONUSUARIO (
    Empresa         VARCHAR(15)  NOT NULL,
    Matriz          VARCHAR(15)  NOT NULL,
    Usuario         VARCHAR(15)  NOT NULL,
    Fecha           DATE         NOT NULL DEFAULT ({TODAY}),
    NombreEquipo    VARCHAR(255) NOT NULL,
    CONSTRAINT PK_SESIONUSUARIO PRIMARY KEY (NombreEquipo),
    CONSTRAINT UQ_SESIONUSUARIO_Usuario UNIQUE (Usuario, Empresa, Matriz)
);

-- One row per report request. The report runner inserts it by position:
-- exactly these six columns in this order (request time, user, workstation
-- address, workstation name, report file, record-source text with single
-- quotes turned into double quotes). Hence no key column.
CREATE TABLE AUDITORIAREPORTE (
    FechaRegistro   TIMESTAMP    NOT NULL DEFAULT ({NOW}),
    Usuario         VARCHAR(15),
    DireccionIp     VARCHAR(45),
    NombreEquipo    VARCHAR(255),
    Reporte         VARCHAR(255),
    Criterio        TEXT
);

-- ---------------------------------------------------------------------
-- Companies, settings, periods, cost centres, value lists
-- ---------------------------------------------------------------------

-- One row per company. A head company has Tipo 1 and CodigoMatriz equal
-- to its own Codigo, a branch Tipo 0 and its head company's code.
-- Mes and Ano: closing month and the fiscal year last closed.
-- The four link passwords are kept in the program's reversible cipher
-- (up to four characters per plain character).
CREATE TABLE EMPRESA (
    Codigo              VARCHAR(15)   NOT NULL,
    Nombre              VARCHAR(70)   NOT NULL,
    Tipo                SMALLINT      NOT NULL,
    CodigoMatriz        VARCHAR(15)   NOT NULL,
    Representante       VARCHAR(40),
    Direccion           VARCHAR(250),
    Ciudad              VARCHAR(30),
    Telefono1           VARCHAR(15),
    Telefono2           VARCHAR(15),
    Fax                 VARCHAR(15),
    Mes                 SMALLINT      CHECK (Mes BETWEEN 1 AND 12),
    Ano                 INTEGER,
    AgenteRetencion     SMALLINT      NOT NULL DEFAULT 0,
    CuentaPorCobrar     VARCHAR(15),
    ExcentaDeImpuesto   SMALLINT      NOT NULL DEFAULT 0,
    Status              SMALLINT      NOT NULL DEFAULT 1,
    ServidorNomina      VARCHAR(40),
    BaseDatosNomina     VARCHAR(40),
    UsuarioNomina       VARCHAR(40),
    PasswordNomina      VARCHAR(1016),
    ServidorOzmar       VARCHAR(40),
    BaseDatosOzmar      VARCHAR(40),
    UsuarioOzmar        VARCHAR(40),
    PasswordOzmar       VARCHAR(1016),
    Logo                {BLOB},
    Firma               {BLOB},
    CONSTRAINT PK_EMPRESA PRIMARY KEY (Codigo, CodigoMatriz)
);

-- The installation's settings: at most one row, no company key.
-- No row is seeded: nothing but the first save of the settings window
-- creates it, and every reader copes with an empty table (empty report
-- folder and label, empty store-server link, default digit count).
CREATE TABLE PARAMETRO (
    CantDigCuenta           SMALLINT,
    NombreIDEmpresa         VARCHAR(12),
    AplicaRetBase           SMALLINT,
    UtilidadEjercicio       VARCHAR(12),
    PerdidaEjercicio        VARCHAR(12),
    UtilidadAcumulada       VARCHAR(12),
    PerdidaAcumulada        VARCHAR(12),
    IngresoDiferenciaCambio VARCHAR(12),
    GastoDiferenciaCambio   VARCHAR(12),
    PorcRetIVA              NUMERIC(5,0),
    CierreAjusteInflacion   SMALLINT,
    CierreAjusteDifCambio   SMALLINT,
    ExportarConsolidado     SMALLINT,
    RutaReporte             VARCHAR(200),
    ServidorDasmir          VARCHAR(50),
    UsuarioDasmir           VARCHAR(40),
    PasswordDasmir          VARCHAR(1016)
);

-- Month locks: one row per company, head company and year; 0 open,
-- 1 locked (readers take anything but 1 as open). The column order is
-- the one the company data transfer copies by position.
CREATE TABLE PERIODO (
    Empresa     VARCHAR(15)  NOT NULL,
    Matriz      VARCHAR(15)  NOT NULL,
    Enero       SMALLINT     DEFAULT 0,
    Febrero     SMALLINT     DEFAULT 0,
    Marzo       SMALLINT     DEFAULT 0,
    Abril       SMALLINT     DEFAULT 0,
    Mayo        SMALLINT     DEFAULT 0,
    Junio       SMALLINT     DEFAULT 0,
    Julio       SMALLINT     DEFAULT 0,
    Agosto      SMALLINT     DEFAULT 0,
    Septiembre  SMALLINT     DEFAULT 0,
    Octubre     SMALLINT     DEFAULT 0,
    Noviembre   SMALLINT     DEFAULT 0,
    Diciembre   SMALLINT     DEFAULT 0,
    Ano         INTEGER      NOT NULL,
    CONSTRAINT PK_PERIODO PRIMARY KEY (Empresa, Matriz, Ano)
);

-- Cost centres, shared by all companies. The row "*" stands for none.
CREATE TABLE CENTROCOSTO (
    Codigo      VARCHAR(4)   NOT NULL,
    Nombre      VARCHAR(50)  NOT NULL,
    CONSTRAINT PK_CENTROCOSTO PRIMARY KEY (Codigo)
);

-- Value lists kept by the users ("TIPO", "DESTINO", ...). Codigo is a
-- whole number written in digits, unique within its list.
CREATE TABLE TABLA_VALORES (
    IdTabla     VARCHAR(30)  NOT NULL,
    Codigo      VARCHAR(15)  NOT NULL,
    Descripcion VARCHAR(70)  NOT NULL,
    CONSTRAINT PK_TABLA_VALORES PRIMARY KEY (IdTabla, Codigo)
);

-- ---------------------------------------------------------------------
-- Chart of accounts, voucher types and numbering
-- ---------------------------------------------------------------------

-- Chart of accounts, shared by all companies. Codes are digit text of up
-- to 12 characters in a five-level tree (CodigoPadre "0" at level 1).
-- EsPadre 1 master, 0 detail. The linked-account columns hold a detail
-- account code or the empty text. Columns in insert order; CuentaRetFuente
-- is written by nobody and read by the settings window's lookup.
CREATE TABLE CUENTACONTABLE (
    Codigo                   VARCHAR(12)  NOT NULL,
    Nombre                   VARCHAR(60)  NOT NULL,
    CodigoPadre              VARCHAR(12)  NOT NULL,
    Nivel                    SMALLINT     NOT NULL,
    EsPadre                  SMALLINT     NOT NULL DEFAULT 0,
    CentroDeCosto            SMALLINT     DEFAULT 0,
    AjusteInflacion          SMALLINT     DEFAULT 0,
    ManejaDoc                SMALLINT     DEFAULT 0,
    ManejaDocAnexos          SMALLINT     DEFAULT 0,
    ManejaTerc               SMALLINT     DEFAULT 0,
    ManejaReteFuente         SMALLINT     DEFAULT 0,
    ActivoFijo               SMALLINT     DEFAULT 0,
    Depreciable              SMALLINT     DEFAULT 0,
    AjustDifCambio           SMALLINT     DEFAULT 0,
    ControlPago              SMALLINT     DEFAULT 0,
    CuentaCierreTerc         SMALLINT     DEFAULT 0,
    CuentaLibroCompras       SMALLINT     DEFAULT 0,
    CuentaLibroVentas        SMALLINT     DEFAULT 0,
    ManejaRetIVA             SMALLINT     DEFAULT 0,
    Consolidacion            SMALLINT     DEFAULT 0,
    CuentaRetIVA             VARCHAR(12)  DEFAULT '',
    CuentaAjuste             VARCHAR(12)  DEFAULT '',
    CuentaCorrMonetAjust     VARCHAR(12)  DEFAULT '',
    CuentaGastos             VARCHAR(12)  DEFAULT '',
    CuentaDepAcumulada       VARCHAR(12)  DEFAULT '',
    CuentaDepAcumuladaAjus   VARCHAR(12)  DEFAULT '',
    CuentaCorrMonetAjustDep  VARCHAR(12)  DEFAULT '',
    CuentaBanco              SMALLINT     DEFAULT 0,
    TerceroBanco             VARCHAR(15)  DEFAULT '*',
    TransferenciaElectronica SMALLINT     DEFAULT 0,
    NumeroCuenta             VARCHAR(20),
    Status                   SMALLINT     NOT NULL DEFAULT 1,
    CuentaRetFuente          VARCHAR(12),
    CONSTRAINT PK_CUENTACONTABLE PRIMARY KEY (Codigo)
);

-- Voucher types, shared by all companies. Egreso marks a payment voucher.
-- AjustePorInflacion, Depreciacion, AjusteDifCambio and Consolidacion are
-- each set on one type at most.
CREATE TABLE COMPROBANTE (
    Codigo              VARCHAR(3)   NOT NULL,
    Nombre              VARCHAR(50)  NOT NULL,
    ActivoFijo          SMALLINT     DEFAULT 0,
    AjustePorInflacion  SMALLINT     DEFAULT 0,
    Depreciacion        SMALLINT     DEFAULT 0,
    AjusteDifCambio     SMALLINT     DEFAULT 0,
    RetencionIVA        SMALLINT     DEFAULT 0,
    Consolidacion       SMALLINT     DEFAULT 0,
    Egreso              SMALLINT     DEFAULT 0,
    Status              SMALLINT     NOT NULL DEFAULT 1,
    CONSTRAINT PK_COMPROBANTE PRIMARY KEY (Codigo)
);

-- Voucher numbering: per voucher type, company, head company and year,
-- the last number given in each month, or in NumeroContinuo when the
-- type is numbered in one sequence through the year (Continuo 1).
-- Counters may be NULL in rows the program did not write (read as 0).
CREATE TABLE CORRCOMPROBANTE (
    CodigoComprobante VARCHAR(3)   NOT NULL,
    Empresa           VARCHAR(15)  NOT NULL,
    Matriz            VARCHAR(15)  NOT NULL,
    Continuo          SMALLINT     DEFAULT 0,
    Enero             INTEGER      DEFAULT 0,
    Febrero           INTEGER      DEFAULT 0,
    Marzo             INTEGER      DEFAULT 0,
    Abril             INTEGER      DEFAULT 0,
    Mayo              INTEGER      DEFAULT 0,
    Junio             INTEGER      DEFAULT 0,
    Julio             INTEGER      DEFAULT 0,
    Agosto            INTEGER      DEFAULT 0,
    Septiembre        INTEGER      DEFAULT 0,
    Octubre           INTEGER      DEFAULT 0,
    Noviembre         INTEGER      DEFAULT 0,
    Diciembre         INTEGER      DEFAULT 0,
    Ano               INTEGER      NOT NULL,
    NumeroContinuo    INTEGER      DEFAULT 0,
    CONSTRAINT PK_CORRCOMPROBANTE PRIMARY KEY (CodigoComprobante, Empresa, Matriz, Ano)
);

-- ---------------------------------------------------------------------
-- Users, groups, menu tree and toolbar options
-- ---------------------------------------------------------------------

-- Paswod holds a salted one-way hash of the trimmed, capitalised
-- password, written and verified only by the program. Status 1 = active.
CREATE TABLE USUARIOS (
    CodUsuario      VARCHAR(15)  NOT NULL,
    NombreUsuario   VARCHAR(50)  NOT NULL,
    Paswod          VARCHAR(255),
    Status          SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_USUARIOS PRIMARY KEY (CodUsuario)
);

-- User groups and their behaviour flags. "SISTEMAS" and "SUPERGRUPO" are
-- the administrator groups.
CREATE TABLE GRUPOS (
    CodGrupo            VARCHAR(10)  NOT NULL,
    NombreGrupo         VARCHAR(50)  NOT NULL,
    ImprimirCheque      SMALLINT     NOT NULL DEFAULT 0,
    ModificarMovimiento SMALLINT     NOT NULL DEFAULT 0,
    MostrarUltMov       SMALLINT     NOT NULL DEFAULT 0,
    IncTerceroMov       SMALLINT     NOT NULL DEFAULT 0,
    TipoModificacion    SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_GRUPOS PRIMARY KEY (CodGrupo)
);

CREATE TABLE USUARIOGRUPO (
    CodUsuario  VARCHAR(15)  NOT NULL,
    CodGrupo    VARCHAR(10)  NOT NULL,
    CONSTRAINT PK_USUARIOGRUPO PRIMARY KEY (CodUsuario, CodGrupo)
);

-- Companies granted to a user. No unique key: the same company may be
-- granted more than once, and the company choice lists it once.
CREATE TABLE USUARIOEMPRESA (
    Usuario     VARCHAR(15)  NOT NULL,
    Empresa     VARCHAR(15)  NOT NULL,
    Matriz      VARCHAR(15)  NOT NULL
);

CREATE INDEX IX_USUARIOEMPRESA_Usuario ON USUARIOEMPRESA (Usuario, Empresa, Matriz);

-- The system record: a single row (guarded by the window, not by a key).
CREATE TABLE Sistemas (
    NombreSistema   VARCHAR(50)  NOT NULL,
    Descripcion     VARCHAR(100) NOT NULL,
    Version         VARCHAR(50)
);

-- Menu nodes. NodoPadre "0" under the root. EsPadre 'S' container,
-- 'N' function (Forma names its window) or separator (NomNodo "_").
-- Ordered by Nivel, Orden, NumNodo. Columns in insert order.
CREATE TABLE SEG (
    Nivel       INTEGER      NOT NULL,
    NumNodo     INTEGER      NOT NULL,
    NodoPadre   VARCHAR(50)  NOT NULL,
    CodNodo     VARCHAR(50)  NOT NULL,
    NomNodo     VARCHAR(100) NOT NULL,
    Imagen      INTEGER      NOT NULL DEFAULT 0,
    Forma       VARCHAR(100) DEFAULT '',
    Orden       INTEGER      NOT NULL,
    EsPadre     CHAR(1)      NOT NULL,
    CONSTRAINT PK_SEG PRIMARY KEY (CodNodo)
);

-- Menu nodes a group sees (Ver 'S').
CREATE TABLE GrupoSEG (
    CodGrupo    VARCHAR(10)  NOT NULL,
    CodNodo     VARCHAR(50)  NOT NULL,
    Ver         CHAR(1)      NOT NULL DEFAULT 'S',
    CONSTRAINT PK_GrupoSEG PRIMARY KEY (CodGrupo, CodNodo)
);

-- The catalogue of toolbar options: seed data, written by no window.
-- Nombre is the button key, picture key and tooltip. Orden places the
-- buttons on a toolbar.
CREATE TABLE OPCIONES (
    CodigoOpcion    INTEGER      NOT NULL,
    Nombre          VARCHAR(20)  NOT NULL,
    Orden           INTEGER      NOT NULL,
    CONSTRAINT PK_OPCIONES PRIMARY KEY (CodigoOpcion),
    CONSTRAINT UQ_OPCIONES_Nombre UNIQUE (Nombre)
);

-- Options that exist on a menu node.
CREATE TABLE OPCIONESMENU (
    CodNodo     VARCHAR(50)  NOT NULL,
    Opcion      INTEGER      NOT NULL,
    CONSTRAINT PK_OPCIONESMENU PRIMARY KEY (CodNodo, Opcion)
);

-- Options granted to a group on a menu node.
CREATE TABLE OPCIONESGRUPO (
    CodGrupo    VARCHAR(10)  NOT NULL,
    CodNodo     VARCHAR(50)  NOT NULL,
    Opcion      INTEGER      NOT NULL,
    CONSTRAINT PK_OPCIONESGRUPO PRIMARY KEY (CodGrupo, CodNodo, Opcion)
);

-- ---------------------------------------------------------------------
-- Fixed assets, exchange rates, price indexes
-- ---------------------------------------------------------------------

-- Fixed-asset register. Each company has a row with Serial "*" (created
-- with the company) that stands for no asset. TipoActivo is the asset's
-- account code. Status 1 = in service.
CREATE TABLE ACTIVOFIJO (
    Empresa         VARCHAR(15)  NOT NULL,
    Matriz          VARCHAR(15)  NOT NULL,
    Serial          VARCHAR(20)  NOT NULL,
    TipoActivo      VARCHAR(12),
    CodigoCategoria VARCHAR(2),
    Marca           VARCHAR(20),
    Modelo          VARCHAR(20),
    FechaAdq        DATE,
    FechaDep        DATE,
    MesDepreciacion INTEGER      DEFAULT 0,
    Descripcion     VARCHAR(200),
    Status          SMALLINT     NOT NULL DEFAULT 1,
    CONSTRAINT PK_ACTIVOFIJO PRIMARY KEY (Empresa, Matriz, Serial)
);

-- Monthly exchange rate, shared by all companies.
CREATE TABLE TRM (
    Ano     INTEGER        NOT NULL,
    Mes     INTEGER        NOT NULL CHECK (Mes BETWEEN 1 AND 12),
    Valor   NUMERIC(18,6),
    CONSTRAINT PK_TRM PRIMARY KEY (Ano, Mes)
);

-- Monthly consumer price index, shared by all companies.
CREATE TABLE IPC (
    Ano         INTEGER        NOT NULL,
    Mes         INTEGER        NOT NULL CHECK (Mes BETWEEN 1 AND 12),
    Porcentaje  NUMERIC(18,4),
    CONSTRAINT PK_IPC PRIMARY KEY (Ano, Mes)
);

-- ---------------------------------------------------------------------
-- Seed data
-- ---------------------------------------------------------------------

INSERT INTO Sistemas (NombreSistema, Descripcion, Version)
VALUES ('Libranta', 'Libranta - Sistema de Contabilidad', '1.0');

-- The toolbar options, codes and button order as the record protocol
-- lists them.
INSERT INTO OPCIONES (CodigoOpcion, Nombre, Orden) VALUES
    (1, 'Nuevo', 1),
    (2, 'Modificar', 2),
    (3, 'Eliminar', 3),
    (4, 'Buscar', 4),
    (5, 'Imprimir', 5),
    (6, 'Cancelar', 6),
    (7, 'Guardar', 7),
    (8, 'Aprobar', 8),
    (9, 'Reprobar', 9),
    (10, 'Salir', 10);

-- The two administrator groups, with every right. No user is seeded: the
-- program creates the first administrator on its first start.
INSERT INTO GRUPOS (CodGrupo, NombreGrupo, ImprimirCheque, ModificarMovimiento, MostrarUltMov, IncTerceroMov, TipoModificacion) VALUES
    ('SISTEMAS', 'ADMINISTRADORES DEL SISTEMA', 1, 1, 0, 1, 1),
    ('SUPERGRUPO', 'SUPERVISORES', 1, 1, 0, 1, 1);

-- The working-period window opens through "mnu_cambiarperiodo" after
-- every company choice, whatever the user's groups. It hangs from a
-- first-level container so that, in the menu, the fixed commands land
-- under "Sistema" beside it. The window has no toolbar, so the node
-- offers no options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (1, 1, '0', 'mnu_sistema', 'Sistema', 0, '', 1, 'S'),
    (2, 2, 'mnu_sistema', 'mnu_cambiarperiodo', 'Cambiar Periodo', 0, 'frmCambiarPeriodo', 1, 'N');

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_sistema', 'S'),
    ('SISTEMAS', 'mnu_cambiarperiodo', 'S'),
    ('SUPERGRUPO', 'mnu_sistema', 'S'),
    ('SUPERGRUPO', 'mnu_cambiarperiodo', 'S');

-- The none-marker cost centre, never listed by the windows.
INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('*', 'NINGUNO');
