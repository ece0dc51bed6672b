-- The generator window of Provincial's payment files, under the
-- transfers' sub-menu, with the administrator rights; no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1454, 'mnu_transferencias', 'mnu_generartxtprovincial', 'Generar Archivo TXT (Provincial)', 0,
           'frmGenerarTXTTransEProvincial', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtprovincial', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtprovincial', 'S');
