-- The journal-entry window "Movimientos Contables" (frmRegistro): its menu
-- node under "Comprobantes", the toolbar options the node offers (Nuevo,
-- Modificar, Eliminar, Buscar, Cancelar, Guardar, Aprobar, Salir) and the
-- rights of the two administrator groups on them.

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 600, 'mnu_comprobantes', 'mnu_registro', 'Movimientos Contables', 0, 'frmRegistro', 1, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_registro', 1),
    ('mnu_registro', 2),
    ('mnu_registro', 3),
    ('mnu_registro', 4),
    ('mnu_registro', 6),
    ('mnu_registro', 7),
    ('mnu_registro', 8),
    ('mnu_registro', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_registro', 'S'),
    ('SUPERGRUPO', 'mnu_registro', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_registro', 1),
    ('SISTEMAS', 'mnu_registro', 2),
    ('SISTEMAS', 'mnu_registro', 3),
    ('SISTEMAS', 'mnu_registro', 4),
    ('SISTEMAS', 'mnu_registro', 6),
    ('SISTEMAS', 'mnu_registro', 7),
    ('SISTEMAS', 'mnu_registro', 8),
    ('SISTEMAS', 'mnu_registro', 10),
    ('SUPERGRUPO', 'mnu_registro', 1),
    ('SUPERGRUPO', 'mnu_registro', 2),
    ('SUPERGRUPO', 'mnu_registro', 3),
    ('SUPERGRUPO', 'mnu_registro', 4),
    ('SUPERGRUPO', 'mnu_registro', 6),
    ('SUPERGRUPO', 'mnu_registro', 7),
    ('SUPERGRUPO', 'mnu_registro', 8),
    ('SUPERGRUPO', 'mnu_registro', 10);
