-- Fixed assets and adjustments: the menu nodes, toolbar options and
-- administrator rights of the IVA rate history, the price-index and
-- exchange-rate tables (one window in two modes, chosen by the node's
-- caption), the asset categories and the fixed-asset register. Their
-- tables exist already (the journal, the voiding and the base schema
-- created them). The asset register offers no "Nuevo": assets enter it
-- from the journal entry only.

-- Each node goes last under Mantenimiento: the order of a parent's nodes
-- runs 1, 2, 3 ... without gaps.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1300, 'mnu_mantenimiento', 'mnu_variacionimpuesto', 'Variación de Impuesto', 0, 'frmVariacionImpuesto', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_mantenimiento';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1301, 'mnu_mantenimiento', 'mnu_ipc', 'IPC', 0, 'frmIPC', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_mantenimiento';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1302, 'mnu_mantenimiento', 'mnu_trm', 'Tasa Representativa del Mercado', 0, 'frmIPC', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_mantenimiento';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1303, 'mnu_mantenimiento', 'mnu_categoriaactivo', 'Categorias de Activos', 0, 'frmCategoria', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_mantenimiento';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1304, 'mnu_mantenimiento', 'mnu_modificaractivofijo', 'Modificar Activo Fijo', 0, 'frmModificarActivoFijo', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_mantenimiento';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_variacionimpuesto', 1),
    ('mnu_variacionimpuesto', 2),
    ('mnu_variacionimpuesto', 4),
    ('mnu_variacionimpuesto', 6),
    ('mnu_variacionimpuesto', 7),
    ('mnu_variacionimpuesto', 10),
    ('mnu_ipc', 2),
    ('mnu_ipc', 6),
    ('mnu_ipc', 7),
    ('mnu_ipc', 10),
    ('mnu_trm', 2),
    ('mnu_trm', 6),
    ('mnu_trm', 7),
    ('mnu_trm', 10),
    ('mnu_categoriaactivo', 1),
    ('mnu_categoriaactivo', 2),
    ('mnu_categoriaactivo', 3),
    ('mnu_categoriaactivo', 4),
    ('mnu_categoriaactivo', 5),
    ('mnu_categoriaactivo', 6),
    ('mnu_categoriaactivo', 7),
    ('mnu_categoriaactivo', 10),
    ('mnu_modificaractivofijo', 2),
    ('mnu_modificaractivofijo', 4),
    ('mnu_modificaractivofijo', 6),
    ('mnu_modificaractivofijo', 7),
    ('mnu_modificaractivofijo', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_variacionimpuesto', 'S'),
    ('SISTEMAS', 'mnu_ipc', 'S'),
    ('SISTEMAS', 'mnu_trm', 'S'),
    ('SISTEMAS', 'mnu_categoriaactivo', 'S'),
    ('SISTEMAS', 'mnu_modificaractivofijo', 'S'),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 'S'),
    ('SUPERGRUPO', 'mnu_ipc', 'S'),
    ('SUPERGRUPO', 'mnu_trm', 'S'),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 'S'),
    ('SUPERGRUPO', 'mnu_modificaractivofijo', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_variacionimpuesto', 1),
    ('SISTEMAS', 'mnu_variacionimpuesto', 2),
    ('SISTEMAS', 'mnu_variacionimpuesto', 4),
    ('SISTEMAS', 'mnu_variacionimpuesto', 6),
    ('SISTEMAS', 'mnu_variacionimpuesto', 7),
    ('SISTEMAS', 'mnu_variacionimpuesto', 10),
    ('SISTEMAS', 'mnu_ipc', 2),
    ('SISTEMAS', 'mnu_ipc', 6),
    ('SISTEMAS', 'mnu_ipc', 7),
    ('SISTEMAS', 'mnu_ipc', 10),
    ('SISTEMAS', 'mnu_trm', 2),
    ('SISTEMAS', 'mnu_trm', 6),
    ('SISTEMAS', 'mnu_trm', 7),
    ('SISTEMAS', 'mnu_trm', 10),
    ('SISTEMAS', 'mnu_categoriaactivo', 1),
    ('SISTEMAS', 'mnu_categoriaactivo', 2),
    ('SISTEMAS', 'mnu_categoriaactivo', 3),
    ('SISTEMAS', 'mnu_categoriaactivo', 4),
    ('SISTEMAS', 'mnu_categoriaactivo', 5),
    ('SISTEMAS', 'mnu_categoriaactivo', 6),
    ('SISTEMAS', 'mnu_categoriaactivo', 7),
    ('SISTEMAS', 'mnu_categoriaactivo', 10),
    ('SISTEMAS', 'mnu_modificaractivofijo', 2),
    ('SISTEMAS', 'mnu_modificaractivofijo', 4),
    ('SISTEMAS', 'mnu_modificaractivofijo', 6),
    ('SISTEMAS', 'mnu_modificaractivofijo', 7),
    ('SISTEMAS', 'mnu_modificaractivofijo', 10),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 1),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 2),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 4),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 6),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 7),
    ('SUPERGRUPO', 'mnu_variacionimpuesto', 10),
    ('SUPERGRUPO', 'mnu_ipc', 2),
    ('SUPERGRUPO', 'mnu_ipc', 6),
    ('SUPERGRUPO', 'mnu_ipc', 7),
    ('SUPERGRUPO', 'mnu_ipc', 10),
    ('SUPERGRUPO', 'mnu_trm', 2),
    ('SUPERGRUPO', 'mnu_trm', 6),
    ('SUPERGRUPO', 'mnu_trm', 7),
    ('SUPERGRUPO', 'mnu_trm', 10),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 1),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 2),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 3),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 4),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 5),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 6),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 7),
    ('SUPERGRUPO', 'mnu_categoriaactivo', 10),
    ('SUPERGRUPO', 'mnu_modificaractivofijo', 2),
    ('SUPERGRUPO', 'mnu_modificaractivofijo', 4),
    ('SUPERGRUPO', 'mnu_modificaractivofijo', 6),
    ('SUPERGRUPO', 'mnu_modificaractivofijo', 7),
    ('SUPERGRUPO', 'mnu_modificaractivofijo', 10);
