-- The generator window of Banco Mercantil's payment files, under the
-- transfers' sub-menu, with the administrator rights. It has no record
-- toolbar: no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1450, 'mnu_transferencias', 'mnu_generartxtmercantil', 'Generar Archivo TXT (Mercantil)', 0,
           'frmGenerarTXTTransEMercantil', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtmercantil', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtmercantil', 'S');
