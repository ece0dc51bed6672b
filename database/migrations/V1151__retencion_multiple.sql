-- The window "Comprobante de Retención (IVA) Multiple": browsing and
-- searching of the withholding vouchers' headers. Its menu node goes last
-- under Comprobantes, with the toolbar options the window answers and the
-- rights of the administrator groups.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1151, 'mnu_comprobantes', 'mnu_comprobanteretencionmultiple', 'Comprobante de Retención (IVA) Multiple', 0,
           'frmComprobanteRetencionMultiple', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_comprobantes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_comprobanteretencionmultiple', 1),
    ('mnu_comprobanteretencionmultiple', 2),
    ('mnu_comprobanteretencionmultiple', 4),
    ('mnu_comprobanteretencionmultiple', 6),
    ('mnu_comprobanteretencionmultiple', 7),
    ('mnu_comprobanteretencionmultiple', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 'S'),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 1),
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 2),
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 4),
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 6),
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 7),
    ('SISTEMAS', 'mnu_comprobanteretencionmultiple', 10),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 1),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 2),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 4),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 6),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 7),
    ('SUPERGRUPO', 'mnu_comprobanteretencionmultiple', 10);
