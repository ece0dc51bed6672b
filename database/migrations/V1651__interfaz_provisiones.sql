-- The menu node, toolbar option and administrator rights of the seniority
-- provisions interface window.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1651, 'mnu_procesos', 'mnu_interprovisiones', 'Interfaz contable (provisiones)', 0, 'frmInterfazContableProvisiones',
           COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_interprovisiones', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_interprovisiones', 'S'),
    ('SUPERGRUPO', 'mnu_interprovisiones', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_interprovisiones', 10),
    ('SUPERGRUPO', 'mnu_interprovisiones', 10);
