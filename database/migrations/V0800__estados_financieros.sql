-- Financial statements: the menu nodes of the four statement windows under
-- "Reportes" (the balance-sheet window serves two nodes: plain and
-- comparative, told apart by the node's caption), their toolbar options
-- "Imprimir" and "Salir", and the administrator rights.
--
-- The covering index of the statements' ledger read: the company columns
-- by equality, then the account and voucher type the read groups by, then
-- the date it tests and the two amounts it sums, so that the read walks
-- the index in its grouping order without sorting and without visiting the
-- table.

CREATE INDEX IX_MOVIMIENTO_Estados ON MOVIMIENTO (Matriz, Empresa, Cuenta, TipoComprobante, Fecha, ValorDebito, ValorCredito);

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 800, 'mnu_reportes', 'mnu_balancegeneral', 'Balance General', 0, 'frmRepBalanceGeneral', 1, 'N'),
    (2, 801, 'mnu_reportes', 'mnu_balancecomparativo', 'Balance General Comparativo', 0, 'frmRepBalanceGeneral', 2, 'N'),
    (2, 802, 'mnu_reportes', 'mnu_perdidasyganancias', 'Perdidas y Ganancias', 0, 'frmRepPerdidasyGanancias', 3, 'N'),
    (2, 803, 'mnu_reportes', 'mnu_balancedeprueba', 'Balance de Prueba', 0, 'frmRepBalancedePrueba', 4, 'N'),
    (2, 804, 'mnu_reportes', 'mnu_mayoranalitico', 'Mayor Analitico', 0, 'frmRepMayorAnalitico', 5, 'N');

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_balancegeneral', 5),
    ('mnu_balancegeneral', 10),
    ('mnu_balancecomparativo', 5),
    ('mnu_balancecomparativo', 10),
    ('mnu_perdidasyganancias', 5),
    ('mnu_perdidasyganancias', 10),
    ('mnu_balancedeprueba', 5),
    ('mnu_balancedeprueba', 10),
    ('mnu_mayoranalitico', 5),
    ('mnu_mayoranalitico', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_balancegeneral', 'S'),
    ('SISTEMAS', 'mnu_balancecomparativo', 'S'),
    ('SISTEMAS', 'mnu_perdidasyganancias', 'S'),
    ('SISTEMAS', 'mnu_balancedeprueba', 'S'),
    ('SISTEMAS', 'mnu_mayoranalitico', 'S'),
    ('SUPERGRUPO', 'mnu_balancegeneral', 'S'),
    ('SUPERGRUPO', 'mnu_balancecomparativo', 'S'),
    ('SUPERGRUPO', 'mnu_perdidasyganancias', 'S'),
    ('SUPERGRUPO', 'mnu_balancedeprueba', 'S'),
    ('SUPERGRUPO', 'mnu_mayoranalitico', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_balancegeneral', 5),
    ('SISTEMAS', 'mnu_balancegeneral', 10),
    ('SISTEMAS', 'mnu_balancecomparativo', 5),
    ('SISTEMAS', 'mnu_balancecomparativo', 10),
    ('SISTEMAS', 'mnu_perdidasyganancias', 5),
    ('SISTEMAS', 'mnu_perdidasyganancias', 10),
    ('SISTEMAS', 'mnu_balancedeprueba', 5),
    ('SISTEMAS', 'mnu_balancedeprueba', 10),
    ('SISTEMAS', 'mnu_mayoranalitico', 5),
    ('SISTEMAS', 'mnu_mayoranalitico', 10),
    ('SUPERGRUPO', 'mnu_balancegeneral', 5),
    ('SUPERGRUPO', 'mnu_balancegeneral', 10),
    ('SUPERGRUPO', 'mnu_balancecomparativo', 5),
    ('SUPERGRUPO', 'mnu_balancecomparativo', 10),
    ('SUPERGRUPO', 'mnu_perdidasyganancias', 5),
    ('SUPERGRUPO', 'mnu_perdidasyganancias', 10),
    ('SUPERGRUPO', 'mnu_balancedeprueba', 5),
    ('SUPERGRUPO', 'mnu_balancedeprueba', 10),
    ('SUPERGRUPO', 'mnu_mayoranalitico', 5),
    ('SUPERGRUPO', 'mnu_mayoranalitico', 10);
