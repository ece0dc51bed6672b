-- The interfaces with the sibling systems: the run log, the run lock of
-- each interface and group, and the record of the source rows each run
-- posted; the menu node, toolbar option and administrator rights of the
-- payroll interface window.

-- One row per completed run (written inside the run's transaction).
CREATE TABLE PROCESOINTERFAZ (
    Empresa            VARCHAR(15)  NOT NULL,
    Matriz             VARCHAR(15)  NOT NULL,
    FechaDesde         DATE         NOT NULL,
    FechaHasta         DATE         NOT NULL,
    FechaRegistro      TIMESTAMP    NOT NULL,
    Usuario            VARCHAR(20)  NOT NULL,
    DireccionIp        VARCHAR(50)  NOT NULL DEFAULT '',
    NombreEquipo       VARCHAR(100) NOT NULL DEFAULT '',
    FormularioProceso  VARCHAR(50)  NOT NULL
);
CREATE INDEX IX_PROCESOINTERFAZ_Empresa ON PROCESOINTERFAZ (Empresa, Matriz, FechaRegistro);

-- Who runs an interface for a group right now: one row while a run lasts.
-- Proceso is the holder's process id on its workstation (a row whose
-- holder is gone is taken over).
CREATE TABLE BLOQUEOINTERFAZ (
    Interfaz      VARCHAR(20)  NOT NULL,
    Empresa       VARCHAR(15)  NOT NULL,
    Matriz        VARCHAR(15)  NOT NULL,
    Usuario       VARCHAR(20)  NOT NULL,
    NombreEquipo  VARCHAR(100) NOT NULL DEFAULT '',
    DireccionIp   VARCHAR(50)  NOT NULL DEFAULT '',
    Proceso       BIGINT       NOT NULL DEFAULT 0,
    Inicio        TIMESTAMP    NOT NULL,
    CONSTRAINT PK_BLOQUEOINTERFAZ PRIMARY KEY (Interfaz, Empresa, Matriz)
);

-- The source rows each run posted, by their key in the sibling database,
-- written in the same transaction as the vouchers: a rerun after a failed
-- mark in the sibling skips them.
CREATE TABLE ORIGENINTERFAZ (
    Interfaz           VARCHAR(20)  NOT NULL,
    Tabla              VARCHAR(30)  NOT NULL,
    Clave              VARCHAR(120) NOT NULL,
    Fecha              DATE         NOT NULL,
    Empresa            VARCHAR(15)  NOT NULL,
    Matriz             VARCHAR(15)  NOT NULL,
    TipoComprobante    VARCHAR(3)   NOT NULL,
    NumeroComprobante  VARCHAR(10)  NOT NULL,
    FechaRegistro      TIMESTAMP    NOT NULL,
    CONSTRAINT PK_ORIGENINTERFAZ PRIMARY KEY (Interfaz, Tabla, Clave)
);
CREATE INDEX IX_ORIGENINTERFAZ_Fecha ON ORIGENINTERFAZ (Interfaz, Tabla, Fecha);

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1600, 'mnu_procesos', 'mnu_intercontable', 'Interfaz contable', 0, 'frmInterContable', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_intercontable', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_intercontable', 'S'),
    ('SUPERGRUPO', 'mnu_intercontable', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_intercontable', 10),
    ('SUPERGRUPO', 'mnu_intercontable', 10);
