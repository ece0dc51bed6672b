-- Voiding of posted vouchers, cheque layouts and the banks' cheque books,
-- the two adjustment tables the voiding clears, the audit of the
-- third-party repair tools, and the menu nodes, toolbar options and
-- administrator rights of their windows.
--
-- FORMATOCHEQUE, CHEQUESBANCO, CONTROLAJUSTE and MOVAJUSTEDEPRECACTIVOFIJO
-- are copied whole by the company data transfer: keep their column order
-- and add new columns only at the end.

-- Cheque layouts: Nombre is the layout's report file in the report folder
-- without ".rpt"; Ruta the report folder in use when the row was last
-- saved (written, never read); Orientacion 1 portrait, 2 landscape.
CREATE TABLE FORMATOCHEQUE (
    Numero      INTEGER       NOT NULL,
    Nombre      VARCHAR(100)  NOT NULL,
    Ruta        VARCHAR(200)  DEFAULT '',
    Orientacion SMALLINT      NOT NULL DEFAULT 1,
    CONSTRAINT PK_FORMATOCHEQUE PRIMARY KEY (Numero)
);

-- The banks' cheque books, each printed on one layout: a layout that a book
-- names cannot be deleted.
CREATE TABLE CHEQUESBANCO (
    Codigo        VARCHAR(10)   NOT NULL,
    Nombre        VARCHAR(100)  NOT NULL,
    NumeroFormato INTEGER       NOT NULL,
    CONSTRAINT PK_CHEQUESBANCO PRIMARY KEY (Codigo),
    CONSTRAINT FK_CHEQUESBANCO_Formato FOREIGN KEY (NumeroFormato) REFERENCES FORMATOCHEQUE (Numero)
);
CREATE INDEX IX_CHEQUESBANCO_NumeroFormato ON CHEQUESBANCO (NumeroFormato);

-- The months each company has adjusted: 'IPC' the inflation adjustment with
-- depreciation, 'TRM' the exchange-difference adjustment. Written by the
-- adjustment runs; the voiding of the month's adjustment pair deletes the
-- month's 'IPC' row.
CREATE TABLE CONTROLAJUSTE (
    Empresa     VARCHAR(15)  NOT NULL,
    Matriz      VARCHAR(15)  NOT NULL,
    Ano         INTEGER      NOT NULL,
    Mes         SMALLINT     NOT NULL CHECK (Mes BETWEEN 1 AND 12),
    TipoAjuste  VARCHAR(3)   NOT NULL,
    CONSTRAINT PK_CONTROLAJUSTE PRIMARY KEY (Empresa, Matriz, Ano, Mes, TipoAjuste)
);

-- The month's adjustment and depreciation figures of each asset: one row
-- per company, asset and processed month (Fecha lies in that month).
-- Amounts in BIGINT cents, the price index with four decimals.
CREATE TABLE MOVAJUSTEDEPRECACTIVOFIJO (
    Empresa               VARCHAR(15)   NOT NULL,
    Matriz                VARCHAR(15)   NOT NULL,
    Serial                VARCHAR(20)   NOT NULL,
    Fecha                 DATE          NOT NULL,
    ValorRealHistorico    BIGINT        NOT NULL DEFAULT 0,
    AjusteAcumulado       BIGINT        NOT NULL DEFAULT 0,
    AjustadoMesAnterior   BIGINT        NOT NULL DEFAULT 0,
    IPC                   NUMERIC(18,4) NOT NULL DEFAULT 0,
    Ajuste                BIGINT        NOT NULL DEFAULT 0,
    ValorRealAjustado     BIGINT        NOT NULL DEFAULT 0,
    Depreciacion          BIGINT        NOT NULL DEFAULT 0,
    DepreciacionAjustar   BIGINT        NOT NULL DEFAULT 0,
    AjusteDepreciacion    BIGINT        NOT NULL DEFAULT 0,
    DepreciacionAcumulada BIGINT        NOT NULL DEFAULT 0,
    CONSTRAINT PK_MOVAJUSTEDEPRECACTIVOFIJO PRIMARY KEY (Empresa, Matriz, Serial, Fecha)
);
CREATE INDEX IX_MOVAJUSTEDEPRECACTIVOFIJO_Fecha ON MOVAJUSTEDEPRECACTIVOFIJO (Empresa, Matriz, Fecha);

-- One row per repair of third-party codes (moving every line of one third
-- party to another, or changing a code): server time, the administrator,
-- the workstation, the tool, both codes and the rows changed per table
-- ("MOVIMIENTO.Tercero=3; REGISTRO.Tercero=0; ...").
CREATE TABLE BITACORACORRECCIONTERCERO (
    FechaRegistro  TIMESTAMP     NOT NULL DEFAULT ({NOW}),
    Usuario        VARCHAR(15)   NOT NULL,
    DireccionIp    VARCHAR(45)   DEFAULT '',
    NombreEquipo   VARCHAR(255)  DEFAULT '',
    Herramienta    VARCHAR(30)   NOT NULL,
    CodigoAnterior VARCHAR(15)   NOT NULL,
    CodigoNuevo    VARCHAR(15)   NOT NULL,
    Filas          TEXT
);

-- Menu nodes: voiding under "Comprobantes", the two cheque catalogues
-- under "Mantenimiento", the cheque printer and the two repair tools under
-- "Herramientas". The payment-voucher print has no node: the approval of a
-- payment voucher opens it.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 510, 'mnu_comprobantes', 'mnu_anularcomprobante', 'Anular Comprobante', 0, 'frmAnularComprobante', 20, 'N'),
    (2, 511, 'mnu_mantenimiento', 'mnu_formatoscheques', 'Formatos de Cheques', 0, 'frmFormatosCheques', 23, 'N'),
    (2, 512, 'mnu_mantenimiento', 'mnu_chequesbancos', 'Formatos Cheques Banco', 0, 'frmChequesBancos', 24, 'N'),
    (2, 513, 'mnu_herramientas', 'mnu_confimpresora', 'Configurar Impresora de Cheques', 0, 'frmConfImpresora', 3, 'N'),
    (2, 514, 'mnu_herramientas', 'mnu_corregirmovtercero', 'Corregir Movimientos de Tercero', 0, 'frmCorregirMovTercero', 20, 'N'),
    (2, 515, 'mnu_herramientas', 'mnu_corregirtercero', 'Corregir Tercero', 0, 'frmCorregirTercero', 21, 'N');

-- Toolbar options: 1 Nuevo, 2 Modificar, 3 Eliminar, 4 Buscar, 5 Imprimir,
-- 6 Cancelar, 7 Guardar, 8 Aprobar, 10 Salir. The cheque printer window
-- has no toolbar.
INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_anularcomprobante', 7),
    ('mnu_anularcomprobante', 10),
    ('mnu_formatoscheques', 1),
    ('mnu_formatoscheques', 2),
    ('mnu_formatoscheques', 3),
    ('mnu_formatoscheques', 4),
    ('mnu_formatoscheques', 5),
    ('mnu_formatoscheques', 6),
    ('mnu_formatoscheques', 7),
    ('mnu_formatoscheques', 10),
    ('mnu_chequesbancos', 1),
    ('mnu_chequesbancos', 2),
    ('mnu_chequesbancos', 3),
    ('mnu_chequesbancos', 4),
    ('mnu_chequesbancos', 5),
    ('mnu_chequesbancos', 6),
    ('mnu_chequesbancos', 7),
    ('mnu_chequesbancos', 10),
    ('mnu_corregirmovtercero', 8),
    ('mnu_corregirmovtercero', 10),
    ('mnu_corregirtercero', 4),
    ('mnu_corregirtercero', 6),
    ('mnu_corregirtercero', 7),
    ('mnu_corregirtercero', 10);

-- The repair tools change posted lines of every company: their nodes are
-- granted to the administrator groups only (the tools check the right
-- again before they write).
INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_anularcomprobante', 'S'),
    ('SISTEMAS', 'mnu_formatoscheques', 'S'),
    ('SISTEMAS', 'mnu_chequesbancos', 'S'),
    ('SISTEMAS', 'mnu_confimpresora', 'S'),
    ('SISTEMAS', 'mnu_corregirmovtercero', 'S'),
    ('SISTEMAS', 'mnu_corregirtercero', 'S'),
    ('SUPERGRUPO', 'mnu_anularcomprobante', 'S'),
    ('SUPERGRUPO', 'mnu_formatoscheques', 'S'),
    ('SUPERGRUPO', 'mnu_chequesbancos', 'S'),
    ('SUPERGRUPO', 'mnu_confimpresora', 'S'),
    ('SUPERGRUPO', 'mnu_corregirmovtercero', 'S'),
    ('SUPERGRUPO', 'mnu_corregirtercero', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_anularcomprobante', 7),
    ('SISTEMAS', 'mnu_anularcomprobante', 10),
    ('SISTEMAS', 'mnu_formatoscheques', 1),
    ('SISTEMAS', 'mnu_formatoscheques', 2),
    ('SISTEMAS', 'mnu_formatoscheques', 3),
    ('SISTEMAS', 'mnu_formatoscheques', 4),
    ('SISTEMAS', 'mnu_formatoscheques', 5),
    ('SISTEMAS', 'mnu_formatoscheques', 6),
    ('SISTEMAS', 'mnu_formatoscheques', 7),
    ('SISTEMAS', 'mnu_formatoscheques', 10),
    ('SISTEMAS', 'mnu_chequesbancos', 1),
    ('SISTEMAS', 'mnu_chequesbancos', 2),
    ('SISTEMAS', 'mnu_chequesbancos', 3),
    ('SISTEMAS', 'mnu_chequesbancos', 4),
    ('SISTEMAS', 'mnu_chequesbancos', 5),
    ('SISTEMAS', 'mnu_chequesbancos', 6),
    ('SISTEMAS', 'mnu_chequesbancos', 7),
    ('SISTEMAS', 'mnu_chequesbancos', 10),
    ('SISTEMAS', 'mnu_corregirmovtercero', 8),
    ('SISTEMAS', 'mnu_corregirmovtercero', 10),
    ('SISTEMAS', 'mnu_corregirtercero', 4),
    ('SISTEMAS', 'mnu_corregirtercero', 6),
    ('SISTEMAS', 'mnu_corregirtercero', 7),
    ('SISTEMAS', 'mnu_corregirtercero', 10),
    ('SUPERGRUPO', 'mnu_anularcomprobante', 7),
    ('SUPERGRUPO', 'mnu_anularcomprobante', 10),
    ('SUPERGRUPO', 'mnu_formatoscheques', 1),
    ('SUPERGRUPO', 'mnu_formatoscheques', 2),
    ('SUPERGRUPO', 'mnu_formatoscheques', 3),
    ('SUPERGRUPO', 'mnu_formatoscheques', 4),
    ('SUPERGRUPO', 'mnu_formatoscheques', 5),
    ('SUPERGRUPO', 'mnu_formatoscheques', 6),
    ('SUPERGRUPO', 'mnu_formatoscheques', 7),
    ('SUPERGRUPO', 'mnu_formatoscheques', 10),
    ('SUPERGRUPO', 'mnu_chequesbancos', 1),
    ('SUPERGRUPO', 'mnu_chequesbancos', 2),
    ('SUPERGRUPO', 'mnu_chequesbancos', 3),
    ('SUPERGRUPO', 'mnu_chequesbancos', 4),
    ('SUPERGRUPO', 'mnu_chequesbancos', 5),
    ('SUPERGRUPO', 'mnu_chequesbancos', 6),
    ('SUPERGRUPO', 'mnu_chequesbancos', 7),
    ('SUPERGRUPO', 'mnu_chequesbancos', 10),
    ('SUPERGRUPO', 'mnu_corregirmovtercero', 8),
    ('SUPERGRUPO', 'mnu_corregirmovtercero', 10),
    ('SUPERGRUPO', 'mnu_corregirtercero', 4),
    ('SUPERGRUPO', 'mnu_corregirtercero', 6),
    ('SUPERGRUPO', 'mnu_corregirtercero', 7),
    ('SUPERGRUPO', 'mnu_corregirtercero', 10);
