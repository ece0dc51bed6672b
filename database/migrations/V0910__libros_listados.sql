-- Books and listings: the menu nodes, toolbar options and administrator
-- rights of the journal book, the open items by third party, the voucher
-- reprint, the voucher verification list, the list of third parties and
-- the foliation of a bound book. The report windows offer "Imprimir" and
-- "Salir", the foliation "Aprobar" and "Salir". They read the ledger and
-- the catalogues; they add no table.

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 910, 'mnu_reportes', 'mnu_replibrodiario', 'Libro Diario', 0, 'frmRepLibroDiario', 20, 'N'),
    (2, 911, 'mnu_reportes', 'mnu_controlpago', 'Control de Pago', 0, 'frmRepControlPago', 21, 'N'),
    (2, 912, 'mnu_reportes', 'mnu_impcomprobantes', 'Reimprimir Comprobantes', 0, 'frmRepImpComp', 22, 'N'),
    (2, 913, 'mnu_reportes', 'mnu_verificarcomp', 'Verificar Comprobantes', 0, 'frmRepVerificacionComp', 23, 'N'),
    (2, 914, 'mnu_reportes', 'mnu_reptercero', 'Listado de Terceros', 0, 'frmRepTercero', 24, 'N'),
    (2, 915, 'mnu_reportes', 'mnu_foliadolibro', 'Foliado de Libro', 0, 'frmFoliadoDeLibro', 25, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_replibrodiario', 5),
    ('mnu_replibrodiario', 10),
    ('mnu_controlpago', 5),
    ('mnu_controlpago', 10),
    ('mnu_impcomprobantes', 5),
    ('mnu_impcomprobantes', 10),
    ('mnu_verificarcomp', 5),
    ('mnu_verificarcomp', 10),
    ('mnu_reptercero', 5),
    ('mnu_reptercero', 10),
    ('mnu_foliadolibro', 8),
    ('mnu_foliadolibro', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_replibrodiario', 'S'),
    ('SISTEMAS', 'mnu_controlpago', 'S'),
    ('SISTEMAS', 'mnu_impcomprobantes', 'S'),
    ('SISTEMAS', 'mnu_verificarcomp', 'S'),
    ('SISTEMAS', 'mnu_reptercero', 'S'),
    ('SISTEMAS', 'mnu_foliadolibro', 'S'),
    ('SUPERGRUPO', 'mnu_replibrodiario', 'S'),
    ('SUPERGRUPO', 'mnu_controlpago', 'S'),
    ('SUPERGRUPO', 'mnu_impcomprobantes', 'S'),
    ('SUPERGRUPO', 'mnu_verificarcomp', 'S'),
    ('SUPERGRUPO', 'mnu_reptercero', 'S'),
    ('SUPERGRUPO', 'mnu_foliadolibro', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_replibrodiario', 5),
    ('SISTEMAS', 'mnu_replibrodiario', 10),
    ('SISTEMAS', 'mnu_controlpago', 5),
    ('SISTEMAS', 'mnu_controlpago', 10),
    ('SISTEMAS', 'mnu_impcomprobantes', 5),
    ('SISTEMAS', 'mnu_impcomprobantes', 10),
    ('SISTEMAS', 'mnu_verificarcomp', 5),
    ('SISTEMAS', 'mnu_verificarcomp', 10),
    ('SISTEMAS', 'mnu_reptercero', 5),
    ('SISTEMAS', 'mnu_reptercero', 10),
    ('SISTEMAS', 'mnu_foliadolibro', 8),
    ('SISTEMAS', 'mnu_foliadolibro', 10),
    ('SUPERGRUPO', 'mnu_replibrodiario', 5),
    ('SUPERGRUPO', 'mnu_replibrodiario', 10),
    ('SUPERGRUPO', 'mnu_controlpago', 5),
    ('SUPERGRUPO', 'mnu_controlpago', 10),
    ('SUPERGRUPO', 'mnu_impcomprobantes', 5),
    ('SUPERGRUPO', 'mnu_impcomprobantes', 10),
    ('SUPERGRUPO', 'mnu_verificarcomp', 5),
    ('SUPERGRUPO', 'mnu_verificarcomp', 10),
    ('SUPERGRUPO', 'mnu_reptercero', 5),
    ('SUPERGRUPO', 'mnu_reptercero', 10),
    ('SUPERGRUPO', 'mnu_foliadolibro', 8),
    ('SUPERGRUPO', 'mnu_foliadolibro', 10);
