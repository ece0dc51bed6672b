-- The chart-of-accounts window "Plan de Cuentas" (frmCuentaContable): its
-- menu node under "Mantenimiento", its toolbar options and the rights of
-- the administrator groups. The tables are those of V0001 and V0410.

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 410, 'mnu_mantenimiento', 'mnu_plancuentas', 'Plan de Cuentas', 0, 'frmCuentaContable', 3, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_plancuentas', 1),
    ('mnu_plancuentas', 2),
    ('mnu_plancuentas', 3),
    ('mnu_plancuentas', 4),
    ('mnu_plancuentas', 5),
    ('mnu_plancuentas', 6),
    ('mnu_plancuentas', 7),
    ('mnu_plancuentas', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_plancuentas', 'S'),
    ('SUPERGRUPO', 'mnu_plancuentas', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_plancuentas', 1),
    ('SISTEMAS', 'mnu_plancuentas', 2),
    ('SISTEMAS', 'mnu_plancuentas', 3),
    ('SISTEMAS', 'mnu_plancuentas', 4),
    ('SISTEMAS', 'mnu_plancuentas', 5),
    ('SISTEMAS', 'mnu_plancuentas', 6),
    ('SISTEMAS', 'mnu_plancuentas', 7),
    ('SISTEMAS', 'mnu_plancuentas', 10),
    ('SUPERGRUPO', 'mnu_plancuentas', 1),
    ('SUPERGRUPO', 'mnu_plancuentas', 2),
    ('SUPERGRUPO', 'mnu_plancuentas', 3),
    ('SUPERGRUPO', 'mnu_plancuentas', 4),
    ('SUPERGRUPO', 'mnu_plancuentas', 5),
    ('SUPERGRUPO', 'mnu_plancuentas', 6),
    ('SUPERGRUPO', 'mnu_plancuentas', 7),
    ('SUPERGRUPO', 'mnu_plancuentas', 10);
