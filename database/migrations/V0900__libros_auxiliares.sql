-- Ledgers: the menu nodes, toolbar options and administrator rights of
-- the auxiliary-ledger windows. The monthly ledger and the balances by
-- third party are two nodes of one window: the node's caption ("Auxiliar",
-- "Saldos por Terceros") sets the window's mode. The report windows offer
-- "Imprimir" and "Salir", the workbook export "Aprobar" and "Salir".
--
-- The ledgers read MOVIMIENTO through its index on company, head company
-- and date; they add no table.

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 900, 'mnu_reportes', 'mnu_libroauxiliar', 'Auxiliar', 0, 'frmRepLibroAuxiliar', 10, 'N'),
    (2, 901, 'mnu_reportes', 'mnu_saldosterceros', 'Saldos por Terceros', 0, 'frmRepLibroAuxiliar', 11, 'N'),
    (2, 902, 'mnu_reportes', 'mnu_libroauxiliaranual', 'Libro Auxiliar Anual', 0, 'frmRepLibroAuxiliarAnalitico', 12, 'N'),
    (2, 903, 'mnu_reportes', 'mnu_libroauxiliardetallado', 'Libro Auxiliar Anual Detallado', 0, 'frmRepLibroAuxiliarDetallado', 13, 'N'),
    (2, 904, 'mnu_reportes', 'mnu_explibroauxiliar', 'Exportar Libro Auxiliar Detallado', 0, 'frmExpLibroAuxiliarDetallado', 14, 'N'),
    (2, 905, 'mnu_reportes', 'mnu_libroauxiliariva', 'Libro Auxiliar por Empresa', 0, 'frmRepLibroAuxiliarIva', 15, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_libroauxiliar', 5),
    ('mnu_libroauxiliar', 10),
    ('mnu_saldosterceros', 5),
    ('mnu_saldosterceros', 10),
    ('mnu_libroauxiliaranual', 5),
    ('mnu_libroauxiliaranual', 10),
    ('mnu_libroauxiliardetallado', 5),
    ('mnu_libroauxiliardetallado', 10),
    ('mnu_explibroauxiliar', 8),
    ('mnu_explibroauxiliar', 10),
    ('mnu_libroauxiliariva', 5),
    ('mnu_libroauxiliariva', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_libroauxiliar', 'S'),
    ('SISTEMAS', 'mnu_saldosterceros', 'S'),
    ('SISTEMAS', 'mnu_libroauxiliaranual', 'S'),
    ('SISTEMAS', 'mnu_libroauxiliardetallado', 'S'),
    ('SISTEMAS', 'mnu_explibroauxiliar', 'S'),
    ('SISTEMAS', 'mnu_libroauxiliariva', 'S'),
    ('SUPERGRUPO', 'mnu_libroauxiliar', 'S'),
    ('SUPERGRUPO', 'mnu_saldosterceros', 'S'),
    ('SUPERGRUPO', 'mnu_libroauxiliaranual', 'S'),
    ('SUPERGRUPO', 'mnu_libroauxiliardetallado', 'S'),
    ('SUPERGRUPO', 'mnu_explibroauxiliar', 'S'),
    ('SUPERGRUPO', 'mnu_libroauxiliariva', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_libroauxiliar', 5),
    ('SISTEMAS', 'mnu_libroauxiliar', 10),
    ('SISTEMAS', 'mnu_saldosterceros', 5),
    ('SISTEMAS', 'mnu_saldosterceros', 10),
    ('SISTEMAS', 'mnu_libroauxiliaranual', 5),
    ('SISTEMAS', 'mnu_libroauxiliaranual', 10),
    ('SISTEMAS', 'mnu_libroauxiliardetallado', 5),
    ('SISTEMAS', 'mnu_libroauxiliardetallado', 10),
    ('SISTEMAS', 'mnu_explibroauxiliar', 8),
    ('SISTEMAS', 'mnu_explibroauxiliar', 10),
    ('SISTEMAS', 'mnu_libroauxiliariva', 5),
    ('SISTEMAS', 'mnu_libroauxiliariva', 10),
    ('SUPERGRUPO', 'mnu_libroauxiliar', 5),
    ('SUPERGRUPO', 'mnu_libroauxiliar', 10),
    ('SUPERGRUPO', 'mnu_saldosterceros', 5),
    ('SUPERGRUPO', 'mnu_saldosterceros', 10),
    ('SUPERGRUPO', 'mnu_libroauxiliaranual', 5),
    ('SUPERGRUPO', 'mnu_libroauxiliaranual', 10),
    ('SUPERGRUPO', 'mnu_libroauxiliardetallado', 5),
    ('SUPERGRUPO', 'mnu_libroauxiliardetallado', 10),
    ('SUPERGRUPO', 'mnu_explibroauxiliar', 8),
    ('SUPERGRUPO', 'mnu_explibroauxiliar', 10),
    ('SUPERGRUPO', 'mnu_libroauxiliariva', 5),
    ('SUPERGRUPO', 'mnu_libroauxiliariva', 10);
