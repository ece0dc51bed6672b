-- The company tree and the open-sessions window, under "Sistema". The
-- open-sessions window deletes other users' session rows: only the
-- administrator groups see it. Neither window has a record toolbar.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 150, 'mnu_sistema', 'mnu_seleccionarempresa', 'Empresas', 0, 'frmSeleccionarEmpresa', 2, 'N'),
    (2, 151, 'mnu_sistema', 'mnu_cerrarsesiones', 'Cerrar Sesiones', 0, 'frmCerrarSesiones', 3, 'N');

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_seleccionarempresa', 'S'),
    ('SISTEMAS', 'mnu_cerrarsesiones', 'S'),
    ('SUPERGRUPO', 'mnu_seleccionarempresa', 'S'),
    ('SUPERGRUPO', 'mnu_cerrarsesiones', 'S');
