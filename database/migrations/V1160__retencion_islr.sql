-- The window "Imprimir Retencion de ISLR": the ISLR withholding
-- certificate of a posted voucher. Its menu node goes last under
-- Reportes, with "Imprimir" and "Salir" and the rights of the
-- administrator groups.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1160, 'mnu_reportes', 'mnu_impretencion', 'Imprimir Retencion de ISLR', 0, 'frmImpRetencion',
           COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_impretencion', 5),
    ('mnu_impretencion', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_impretencion', 'S'),
    ('SUPERGRUPO', 'mnu_impretencion', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_impretencion', 5),
    ('SISTEMAS', 'mnu_impretencion', 10),
    ('SUPERGRUPO', 'mnu_impretencion', 5),
    ('SUPERGRUPO', 'mnu_impretencion', 10);
