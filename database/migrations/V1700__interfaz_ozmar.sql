-- The menu node, toolbar option and administrator rights of the
-- back-office interface window "Interfaz Contable Ozmar".
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1700, 'mnu_procesos', 'mnu_interozmar', 'Interfaz Contable Ozmar', 0, 'frmInterfazContableOzmar',
           COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_interozmar', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_interozmar', 'S'),
    ('SUPERGRUPO', 'mnu_interozmar', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_interozmar', 10),
    ('SUPERGRUPO', 'mnu_interozmar', 10);
