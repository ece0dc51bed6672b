-- Voucher types, document types and voucher numbering: the document
-- type table, the one-holder rule of four voucher-type flags, the fixed
-- codes the rest of the system relies on, and the menu nodes, toolbar
-- options and administrator rights of the three windows.
--
-- COMPROBANTE and CORRCOMPROBANTE come complete from the base schema (the
-- company transfer copies them by column position).

-- Document types, shared by every company. Status 1 active, 0 inactive;
-- CompraExcenta 1 marks the document of a tax-exempt invoice for the
-- purchase and sales books.
CREATE TABLE DOCUMENTO (
    Codigo          VARCHAR(3)    NOT NULL,
    Nombre          VARCHAR(30)   NOT NULL,
    Observacion     VARCHAR(200),
    CompraExcenta   SMALLINT      NOT NULL DEFAULT 0,
    Status          SMALLINT      NOT NULL DEFAULT 1,
    CONSTRAINT PK_DOCUMENTO PRIMARY KEY (Codigo)
);

-- One voucher type at most carries each of these flags: the database keeps
-- the rule also when two workstations save types at the same moment.
CREATE UNIQUE INDEX UQ_COMPROBANTE_AjustePorInflacion ON COMPROBANTE (AjustePorInflacion) WHERE AjustePorInflacion = 1;
CREATE UNIQUE INDEX UQ_COMPROBANTE_Depreciacion ON COMPROBANTE (Depreciacion) WHERE Depreciacion = 1;
CREATE UNIQUE INDEX UQ_COMPROBANTE_AjusteDifCambio ON COMPROBANTE (AjusteDifCambio) WHERE AjusteDifCambio = 1;
CREATE UNIQUE INDEX UQ_COMPROBANTE_Consolidacion ON COMPROBANTE (Consolidacion) WHERE Consolidacion = 1;

-- The voucher types other subsystems use as fixed codes ('*' = none).
-- None carries a one-holder flag: the users choose those types.
INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, AjustePorInflacion, Depreciacion, AjusteDifCambio, RetencionIVA, Consolidacion, Egreso, Status) VALUES
    ('999', 'SALDOS INICIALES', 0, 0, 0, 0, 0, 0, 0, 1),
    ('099', 'CIERRE DEL EJERCICIO', 0, 0, 0, 0, 0, 0, 0, 1),
    ('006', 'RETENCIONES DE IVA', 0, 0, 0, 0, 1, 0, 0, 1),
    ('009', 'VENTAS DIARIAS', 0, 0, 0, 0, 0, 0, 0, 1),
    ('021', 'VENTAS DE SUCURSALES', 0, 0, 0, 0, 0, 0, 0, 1),
    ('005', 'TRASPASOS DE MERCANCIA', 0, 0, 0, 0, 0, 0, 0, 1),
    ('010', 'COMPRAS DE MERCANCIA', 0, 0, 0, 0, 0, 0, 0, 1),
    ('016', 'VENTAS DE MERCANCIA', 0, 0, 0, 0, 0, 0, 0, 1),
    ('017', 'COSTO DE VENTAS', 0, 0, 0, 0, 0, 0, 0, 1),
    ('030', 'NOMINA', 0, 0, 0, 0, 0, 0, 0, 1),
    ('032', 'PROVISIONES DE NOMINA', 0, 0, 0, 0, 0, 0, 0, 1),
    ('007', 'VENTAS NO FISCALES', 0, 0, 0, 0, 0, 0, 0, 1),
    ('*', 'NINGUNO', 0, 0, 0, 0, 0, 0, 0, 1);

-- The document types other subsystems write or test ('*' = none).
INSERT INTO DOCUMENTO (Codigo, Nombre, Observacion, CompraExcenta, Status) VALUES
    ('FC', 'FACTURA', 'FACTURA DE COMPRA', 0, 1),
    ('FR', 'FACTURA RETENCION IVA', 'FACTURA CON RETENCION DE IVA', 0, 1),
    ('NC', 'NOTA DE CREDITO', 'NOTA DE CREDITO', 0, 1),
    ('CN', 'NOTA DE CREDITO COMPRAS', 'NOTA DE CREDITO DEL LIBRO DE COMPRAS', 0, 1),
    ('DN', 'NOTA DE DEBITO COMPRAS', 'NOTA DE DEBITO DEL LIBRO DE COMPRAS', 0, 1),
    ('FE', 'FACTURA EXENTA', 'FACTURA EXENTA DE IVA', 1, 1),
    ('LP', 'LIQUIDACION DE PAGO', 'LIQUIDACION DE PAGO', 0, 1),
    ('RC', 'RECIBO', 'RECIBO DE PAGO', 0, 1),
    ('CH', 'CHEQUE', 'CHEQUE', 0, 1),
    ('EF', 'EFECTIVO', 'PAGO EN EFECTIVO', 0, 1),
    ('TE', 'TRANSFERENCIA ELECTRONICA', 'TRANSFERENCIA ELECTRONICA', 0, 1),
    ('AJ', 'AJUSTE POR INFLACION', 'AJUSTE POR INFLACION', 0, 1),
    ('DP', 'DEPRECIACION', 'DEPRECIACION DE ACTIVOS FIJOS', 0, 1),
    ('NM', 'NOMINA', 'PROVISIONES DE NOMINA', 0, 1),
    ('FV', 'FACTURA DE VENTA', 'FACTURA DE VENTA', 0, 1),
    ('DB', 'DEBITO BANCARIO', 'DEBITO BANCARIO', 0, 1),
    ('TD', 'TARJETA DE DEBITO', 'TARJETA DE DEBITO', 0, 1),
    ('TC', 'TARJETA DE CREDITO', 'TARJETA DE CREDITO', 0, 1),
    ('TR', 'TRASPASO', 'TRASPASO', 0, 1),
    ('CV', 'COSTO DE VENTA', 'COSTO DE VENTA', 0, 1),
    ('*', 'NINGUNO', 'SIN DOCUMENTO', 0, 1);

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 500, 'mnu_mantenimiento', 'mnu_comprobante', 'Tipos de Comprobantes', 0, 'frmComprobante', 20, 'N'),
    (2, 501, 'mnu_mantenimiento', 'mnu_documento', 'Tipos de Documentos', 0, 'frmDocumento', 21, 'N'),
    (2, 502, 'mnu_mantenimiento', 'mnu_corrcomprobante', 'Correlativos de Comprobantes', 0, 'frmCorrComprobante', 22, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_comprobante', 1),
    ('mnu_comprobante', 2),
    ('mnu_comprobante', 3),
    ('mnu_comprobante', 4),
    ('mnu_comprobante', 5),
    ('mnu_comprobante', 6),
    ('mnu_comprobante', 7),
    ('mnu_comprobante', 10),
    ('mnu_documento', 1),
    ('mnu_documento', 2),
    ('mnu_documento', 3),
    ('mnu_documento', 4),
    ('mnu_documento', 5),
    ('mnu_documento', 6),
    ('mnu_documento', 7),
    ('mnu_documento', 10),
    ('mnu_corrcomprobante', 2),
    ('mnu_corrcomprobante', 6),
    ('mnu_corrcomprobante', 7),
    ('mnu_corrcomprobante', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_comprobante', 'S'),
    ('SISTEMAS', 'mnu_documento', 'S'),
    ('SISTEMAS', 'mnu_corrcomprobante', 'S'),
    ('SUPERGRUPO', 'mnu_comprobante', 'S'),
    ('SUPERGRUPO', 'mnu_documento', 'S'),
    ('SUPERGRUPO', 'mnu_corrcomprobante', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_comprobante', 1),
    ('SISTEMAS', 'mnu_comprobante', 2),
    ('SISTEMAS', 'mnu_comprobante', 3),
    ('SISTEMAS', 'mnu_comprobante', 4),
    ('SISTEMAS', 'mnu_comprobante', 5),
    ('SISTEMAS', 'mnu_comprobante', 6),
    ('SISTEMAS', 'mnu_comprobante', 7),
    ('SISTEMAS', 'mnu_comprobante', 10),
    ('SISTEMAS', 'mnu_documento', 1),
    ('SISTEMAS', 'mnu_documento', 2),
    ('SISTEMAS', 'mnu_documento', 3),
    ('SISTEMAS', 'mnu_documento', 4),
    ('SISTEMAS', 'mnu_documento', 5),
    ('SISTEMAS', 'mnu_documento', 6),
    ('SISTEMAS', 'mnu_documento', 7),
    ('SISTEMAS', 'mnu_documento', 10),
    ('SISTEMAS', 'mnu_corrcomprobante', 2),
    ('SISTEMAS', 'mnu_corrcomprobante', 6),
    ('SISTEMAS', 'mnu_corrcomprobante', 7),
    ('SISTEMAS', 'mnu_corrcomprobante', 10),
    ('SUPERGRUPO', 'mnu_comprobante', 1),
    ('SUPERGRUPO', 'mnu_comprobante', 2),
    ('SUPERGRUPO', 'mnu_comprobante', 3),
    ('SUPERGRUPO', 'mnu_comprobante', 4),
    ('SUPERGRUPO', 'mnu_comprobante', 5),
    ('SUPERGRUPO', 'mnu_comprobante', 6),
    ('SUPERGRUPO', 'mnu_comprobante', 7),
    ('SUPERGRUPO', 'mnu_comprobante', 10),
    ('SUPERGRUPO', 'mnu_documento', 1),
    ('SUPERGRUPO', 'mnu_documento', 2),
    ('SUPERGRUPO', 'mnu_documento', 3),
    ('SUPERGRUPO', 'mnu_documento', 4),
    ('SUPERGRUPO', 'mnu_documento', 5),
    ('SUPERGRUPO', 'mnu_documento', 6),
    ('SUPERGRUPO', 'mnu_documento', 7),
    ('SUPERGRUPO', 'mnu_documento', 10),
    ('SUPERGRUPO', 'mnu_corrcomprobante', 2),
    ('SUPERGRUPO', 'mnu_corrcomprobante', 6),
    ('SUPERGRUPO', 'mnu_corrcomprobante', 7),
    ('SUPERGRUPO', 'mnu_corrcomprobante', 10);
