-- Purchase and sales books: the menu nodes, toolbar options and
-- administrator rights of the purchase book, the fiscal sales book and the
-- sales book from accounting lines, under "Reportes". The book windows
-- offer "Imprimir" and "Salir". The books read the ledger, the chart's
-- book classes and the document types; they add no table.
--
-- EMPRESA.LibroVentasFiscal: how the fiscal sales book ("Libro de Ventas
-- (Impresora Fiscal)") treats a head company:
--   0  the book is printed (every head company by default);
--   1  no book: the window says so and prints nothing;
--   2  no book, and the window's list offers the third parties named like
--      "NO CONTRIBUYENTE" and "TODOS" in place of the companies.
-- The two head companies that had this treatment keep it.

ALTER TABLE EMPRESA ADD COLUMN LibroVentasFiscal SMALLINT NOT NULL DEFAULT 0;
UPDATE EMPRESA SET LibroVentasFiscal = 2 WHERE Codigo = 'J-12121212-5' AND CodigoMatriz = 'J-12121212-5';
UPDATE EMPRESA SET LibroVentasFiscal = 1 WHERE Codigo = 'J-34343434-7' AND CodigoMatriz = 'J-34343434-7';

-- Each node goes last under Reportes: the order of a parent's nodes runs
-- 1, 2, 3 ... without gaps.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1200, 'mnu_reportes', 'mnu_librocompras', 'Libro de Compras', 0, 'frmLibroCompras', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1201, 'mnu_reportes', 'mnu_libroventas', 'Libro de Ventas (Impresora Fiscal)', 0, 'frmLibroVentas', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1202, 'mnu_reportes', 'mnu_libroventasnofiscal', 'Libro de Ventas', 0, 'frmLibroVentasNoFiscal', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_reportes';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_librocompras', 5),
    ('mnu_librocompras', 10),
    ('mnu_libroventas', 5),
    ('mnu_libroventas', 10),
    ('mnu_libroventasnofiscal', 5),
    ('mnu_libroventasnofiscal', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_librocompras', 'S'),
    ('SISTEMAS', 'mnu_libroventas', 'S'),
    ('SISTEMAS', 'mnu_libroventasnofiscal', 'S'),
    ('SUPERGRUPO', 'mnu_librocompras', 'S'),
    ('SUPERGRUPO', 'mnu_libroventas', 'S'),
    ('SUPERGRUPO', 'mnu_libroventasnofiscal', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_librocompras', 5),
    ('SISTEMAS', 'mnu_librocompras', 10),
    ('SISTEMAS', 'mnu_libroventas', 5),
    ('SISTEMAS', 'mnu_libroventas', 10),
    ('SISTEMAS', 'mnu_libroventasnofiscal', 5),
    ('SISTEMAS', 'mnu_libroventasnofiscal', 10),
    ('SUPERGRUPO', 'mnu_librocompras', 5),
    ('SUPERGRUPO', 'mnu_librocompras', 10),
    ('SUPERGRUPO', 'mnu_libroventas', 5),
    ('SUPERGRUPO', 'mnu_libroventas', 10),
    ('SUPERGRUPO', 'mnu_libroventasnofiscal', 5),
    ('SUPERGRUPO', 'mnu_libroventasnofiscal', 10);
