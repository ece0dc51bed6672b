-- The window "Retención de I.V.A": the declaration of the IVA withheld by
-- the company over a range of dates received. Its menu node goes last
-- under Reportes, with "Imprimir" and "Salir" and the rights of the
-- administrator groups.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1153, 'mnu_reportes', 'mnu_reporteretiva', 'Retención de I.V.A', 0, 'frmReporteRetIva',
           COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_reporteretiva', 5),
    ('mnu_reporteretiva', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_reporteretiva', 'S'),
    ('SUPERGRUPO', 'mnu_reporteretiva', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_reporteretiva', 5),
    ('SISTEMAS', 'mnu_reporteretiva', 10),
    ('SUPERGRUPO', 'mnu_reporteretiva', 5),
    ('SUPERGRUPO', 'mnu_reporteretiva', 10);
