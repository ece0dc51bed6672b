-- The window "Archivo de Retención ISRL": the ISLR withholdings of the
-- company in one month written as a workbook. Its menu node goes last
-- under Reportes, with "Imprimir" and "Salir" and the rights of the
-- administrator groups.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1170, 'mnu_reportes', 'mnu_reparchivoretencionisrl', 'Archivo de Retención ISRL', 0, 'frmRepArchivoRetencionISRL',
           COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_reparchivoretencionisrl', 5),
    ('mnu_reparchivoretencionisrl', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_reparchivoretencionisrl', 'S'),
    ('SUPERGRUPO', 'mnu_reparchivoretencionisrl', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_reparchivoretencionisrl', 5),
    ('SISTEMAS', 'mnu_reparchivoretencionisrl', 10),
    ('SUPERGRUPO', 'mnu_reparchivoretencionisrl', 5),
    ('SUPERGRUPO', 'mnu_reparchivoretencionisrl', 10);
