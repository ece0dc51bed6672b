-- The generator window of the bank Caribe's payment files, under the
-- transfers' sub-menu, with the administrator rights; no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1452, 'mnu_transferencias', 'mnu_generartxtcaribe', 'Generar Archivo TXT (Caribe)', 0,
           'frmGenerarTXTTransECaribe', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtcaribe', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtcaribe', 'S');
