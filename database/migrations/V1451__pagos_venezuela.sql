-- The generator window of Banco de Venezuela's payment files, under the
-- transfers' sub-menu, with the administrator rights; no toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 3, 1451, 'mnu_transferencias', 'mnu_generartxtvenezuela', 'Generar Archivo TXT (Venezuela)', 0,
           'frmGenerarTXTTransferenciaE', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_transferencias';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_generartxtvenezuela', 'S'),
    ('SUPERGRUPO', 'mnu_generartxtvenezuela', 'S');
