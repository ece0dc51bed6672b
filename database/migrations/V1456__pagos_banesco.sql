-- The generator window of Banesco's payment files, under the
-- transfers' sub-menu, with the administrator rights; no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1456, 'mnu_transferencias', 'mnu_generartxtbanesco', 'Generar Archivo TXT (Banesco)', 0,
           'frmGenerarTXTTransEBanesco', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtbanesco', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtbanesco', 'S');
