-- The print of IVA withholding vouchers: the option "Imprimir" of the
-- window "Comprobante de Retención (IVA)", granted where its other
-- options are.
INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_comprobanteretencion', 5);

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_comprobanteretencion', 5),
    ('SUPERGRUPO', 'mnu_comprobanteretencion', 5);
