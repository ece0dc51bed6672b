-- Period-end work: the menu nodes, toolbar options and administrator
-- rights of the inflation adjustment with depreciation, the exchange
-- difference adjustment and the year-end closing (under Procesos, each
-- offering "Aprobar"), and of the adjustment and the fixed-asset reports
-- (under Reportes, "Imprimir"). Their tables exist already.

-- Each node goes last under its parent: the order of a parent's nodes
-- runs 1, 2, 3 ... without gaps.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1310, 'mnu_procesos', 'mnu_ajusteydepreciacion', 'Ajuste x Inflación y Cálc. de Depreciación', 0, 'frmAjusteYDepreciacion', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1311, 'mnu_procesos', 'mnu_ajustetrm', 'Ajuste por Diferencia en Cambio', 0, 'frmAjusteTRM', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1312, 'mnu_procesos', 'mnu_cierre', 'Cierre del Ejercicio', 0, 'frmCierre', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1313, 'mnu_reportes', 'mnu_repmovajudepactivofijo', 'Ajuste x Inflación y Cálc. de Depreciación', 0, 'frmRepMovAjuDepActivoFijo', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1314, 'mnu_reportes', 'mnu_repactivofijo', 'Activo Fijo', 0, 'frmRepActivoFijo', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_ajusteydepreciacion', 8),
    ('mnu_ajusteydepreciacion', 10),
    ('mnu_ajustetrm', 8),
    ('mnu_ajustetrm', 10),
    ('mnu_cierre', 8),
    ('mnu_cierre', 10),
    ('mnu_repmovajudepactivofijo', 5),
    ('mnu_repmovajudepactivofijo', 10),
    ('mnu_repactivofijo', 5),
    ('mnu_repactivofijo', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_ajusteydepreciacion', 'S'),
    ('SISTEMAS', 'mnu_ajustetrm', 'S'),
    ('SISTEMAS', 'mnu_cierre', 'S'),
    ('SISTEMAS', 'mnu_repmovajudepactivofijo', 'S'),
    ('SISTEMAS', 'mnu_repactivofijo', 'S'),
    ('SUPERGRUPO', 'mnu_ajusteydepreciacion', 'S'),
    ('SUPERGRUPO', 'mnu_ajustetrm', 'S'),
    ('SUPERGRUPO', 'mnu_cierre', 'S'),
    ('SUPERGRUPO', 'mnu_repmovajudepactivofijo', 'S'),
    ('SUPERGRUPO', 'mnu_repactivofijo', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_ajusteydepreciacion', 8),
    ('SISTEMAS', 'mnu_ajusteydepreciacion', 10),
    ('SISTEMAS', 'mnu_ajustetrm', 8),
    ('SISTEMAS', 'mnu_ajustetrm', 10),
    ('SISTEMAS', 'mnu_cierre', 8),
    ('SISTEMAS', 'mnu_cierre', 10),
    ('SISTEMAS', 'mnu_repmovajudepactivofijo', 5),
    ('SISTEMAS', 'mnu_repmovajudepactivofijo', 10),
    ('SISTEMAS', 'mnu_repactivofijo', 5),
    ('SISTEMAS', 'mnu_repactivofijo', 10),
    ('SUPERGRUPO', 'mnu_ajusteydepreciacion', 8),
    ('SUPERGRUPO', 'mnu_ajusteydepreciacion', 10),
    ('SUPERGRUPO', 'mnu_ajustetrm', 8),
    ('SUPERGRUPO', 'mnu_ajustetrm', 10),
    ('SUPERGRUPO', 'mnu_cierre', 8),
    ('SUPERGRUPO', 'mnu_cierre', 10),
    ('SUPERGRUPO', 'mnu_repmovajudepactivofijo', 5),
    ('SUPERGRUPO', 'mnu_repmovajudepactivofijo', 10),
    ('SUPERGRUPO', 'mnu_repactivofijo', 5),
    ('SUPERGRUPO', 'mnu_repactivofijo', 10);
