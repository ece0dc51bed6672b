-- Database maintenance tools: the menu nodes, toolbar options and
-- administrator rights of the query window, the company data transfer (one
-- window in two modes, chosen by the node's caption: "Exportar Datos
-- Empresa", "Importar Datos Empresa") and the database backup, which works
-- through its own buttons. They are administrator rights only: the query
-- window runs typed SQL, the transfer replaces a company's books.

-- Each node goes last under Herramientas: the order of a parent's nodes
-- runs 1, 2, 3 ... without gaps.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1900, 'mnu_herramientas', 'mnu_ejecutarconsulta', 'Ejecutar Consulta', 0, 'frmEjecutarConsulta', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_herramientas';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1901, 'mnu_herramientas', 'mnu_exportardatos', 'Exportar Datos Empresa', 0, 'frmTransferenciaDatos', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_herramientas';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1902, 'mnu_herramientas', 'mnu_importardatos', 'Importar Datos Empresa', 0, 'frmTransferenciaDatos', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_herramientas';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1903, 'mnu_herramientas', 'mnu_respaldarbd', 'Respaldar base de datos', 0, 'frmRespaldarBD', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_herramientas';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_ejecutarconsulta', 1),
    ('mnu_ejecutarconsulta', 4),
    ('mnu_ejecutarconsulta', 5),
    ('mnu_ejecutarconsulta', 6),
    ('mnu_ejecutarconsulta', 7),
    ('mnu_ejecutarconsulta', 8),
    ('mnu_ejecutarconsulta', 10),
    ('mnu_exportardatos', 8),
    ('mnu_exportardatos', 10),
    ('mnu_importardatos', 8),
    ('mnu_importardatos', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_ejecutarconsulta', 'S'),
    ('SISTEMAS', 'mnu_exportardatos', 'S'),
    ('SISTEMAS', 'mnu_importardatos', 'S'),
    ('SISTEMAS', 'mnu_respaldarbd', 'S'),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 'S'),
    ('SUPERGRUPO', 'mnu_exportardatos', 'S'),
    ('SUPERGRUPO', 'mnu_importardatos', 'S'),
    ('SUPERGRUPO', 'mnu_respaldarbd', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_ejecutarconsulta', 1),
    ('SISTEMAS', 'mnu_ejecutarconsulta', 4),
    ('SISTEMAS', 'mnu_ejecutarconsulta', 5),
    ('SISTEMAS', 'mnu_ejecutarconsulta', 6),
    ('SISTEMAS', 'mnu_ejecutarconsulta', 7),
    ('SISTEMAS', 'mnu_ejecutarconsulta', 8),
    ('SISTEMAS', 'mnu_ejecutarconsulta', 10),
    ('SISTEMAS', 'mnu_exportardatos', 8),
    ('SISTEMAS', 'mnu_exportardatos', 10),
    ('SISTEMAS', 'mnu_importardatos', 8),
    ('SISTEMAS', 'mnu_importardatos', 10),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 1),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 4),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 5),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 6),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 7),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 8),
    ('SUPERGRUPO', 'mnu_ejecutarconsulta', 10),
    ('SUPERGRUPO', 'mnu_exportardatos', 8),
    ('SUPERGRUPO', 'mnu_exportardatos', 10),
    ('SUPERGRUPO', 'mnu_importardatos', 8),
    ('SUPERGRUPO', 'mnu_importardatos', 10);
