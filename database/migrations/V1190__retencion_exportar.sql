-- The window "Exportar archivos (Comprobante de retención IVA)": the
-- export of a supplier's withholding vouchers into the exchange file. Its
-- menu node goes last under Comprobantes; it has no toolbar, so no
-- toolbar options; the administrator groups may open it.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1190, 'mnu_comprobantes', 'mnu_exportarretencion', 'Exportar archivos (Comprobante de retención IVA)', 0,
           'frmExportarArchivos', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_comprobantes';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_exportarretencion', 'S'),
    ('SUPERGRUPO', 'mnu_exportarretencion', 'S');
