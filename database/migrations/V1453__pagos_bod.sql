-- The generator window of the bank BOD's payment files, under the
-- transfers' sub-menu, with the administrator rights; no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1453, 'mnu_transferencias', 'mnu_generartxtbod', 'Generar Archivo TXT (BOD)', 0,
           'frmGenerarTXTTransEBOD', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtbod', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtbod', 'S');
