-- The menu node, toolbar option and administrator rights of the store
-- interface window (the point-of-sale days of a store posted into the
-- journal). The fixed accounts and third parties its runs post to are the
-- chart's and the third parties' own: a run that misses one refuses,
-- naming it.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1800, 'mnu_procesos', 'mnu_interpuntoventa', 'Interfaz Contable del Punto de Venta', 0,
           'frmInterfazContablePuntoDeVenta', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_interpuntoventa', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_interpuntoventa', 'S'),
    ('SUPERGRUPO', 'mnu_interpuntoventa', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_interpuntoventa', 10),
    ('SUPERGRUPO', 'mnu_interpuntoventa', 10);
