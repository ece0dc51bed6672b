-- The generator window of the bank Exterior's payment files, under the
-- transfers' sub-menu, with the administrator rights; no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1455, 'mnu_transferencias', 'mnu_generartxtexterior', 'Generar Archivo TXT (Exterior)', 0,
           'frmGenerarTXTTransferenciaEExterior', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtexterior', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtexterior', 'S');
