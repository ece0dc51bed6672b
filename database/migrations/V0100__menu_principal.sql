-- The menu tree of a new database: the first-level menus of the system and
-- the shell's own windows. The administrator groups SISTEMAS and SUPERGRUPO
-- see every node.
--
-- First-level containers (NodoPadre '0', Nivel 1), for later windows to
-- hang their nodes under:
--   mnu_sistema        Sistema            (period change, fixed commands)
--   mnu_mantenimiento  Mantenimiento      master data: companies, settings,
--                                         accounts, third parties, voucher
--                                         types, cost centres, value lists
--   mnu_comprobantes   Comprobantes       voucher entry, voiding, payments
--   mnu_reportes       Reportes           statements, ledgers, books
--   mnu_procesos       Procesos           period processes, withholding,
--                                         bank files, reconciliation,
--                                         interfaces
--   mnu_seguridad      Seguridad          users, groups, menu, own password
--   mnu_herramientas   Herramientas       server, report folder, backups,
--                                         data transfer, queries
--
-- A later window adds, in its own migration: its SEG row (Nivel 2 under
-- one of these, EsPadre 'N', Forma = its registered name), GrupoSEG rows
-- for both administrator groups, and for a window with a record toolbar
-- its OPCIONESMENU and OPCIONESGRUPO rows. Sub-menus are SEG rows with
-- EsPadre 'S' and their own children one Nivel deeper; NomNodo '_' with an
-- Imagen other than 0 is a separator line.

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (1, 100, '0', 'mnu_mantenimiento', 'Mantenimiento', 0, '', 2, 'S'),
    (1, 101, '0', 'mnu_comprobantes', 'Comprobantes', 0, '', 3, 'S'),
    (1, 102, '0', 'mnu_reportes', 'Reportes', 0, '', 4, 'S'),
    (1, 103, '0', 'mnu_procesos', 'Procesos', 0, '', 5, 'S'),
    (1, 104, '0', 'mnu_seguridad', 'Seguridad', 0, '', 6, 'S'),
    (1, 105, '0', 'mnu_herramientas', 'Herramientas', 0, '', 7, 'S'),
    (2, 110, 'mnu_seguridad', 'mnu_cambiarclave', 'Cambiar Clave', 0, 'frmCambiarClave', 90, 'N'),
    (2, 111, 'mnu_herramientas', 'mnu_confservidor', 'Conectar al Servidor', 0, 'frmConfServidor', 1, 'N'),
    (2, 112, 'mnu_herramientas', 'mnu_rutareporte', 'Configurar Ruta Reportes', 0, 'frmConfRutaReporte', 2, 'N');

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_mantenimiento', 'S'),
    ('SISTEMAS', 'mnu_comprobantes', 'S'),
    ('SISTEMAS', 'mnu_reportes', 'S'),
    ('SISTEMAS', 'mnu_procesos', 'S'),
    ('SISTEMAS', 'mnu_seguridad', 'S'),
    ('SISTEMAS', 'mnu_herramientas', 'S'),
    ('SISTEMAS', 'mnu_cambiarclave', 'S'),
    ('SISTEMAS', 'mnu_confservidor', 'S'),
    ('SISTEMAS', 'mnu_rutareporte', 'S'),
    ('SUPERGRUPO', 'mnu_mantenimiento', 'S'),
    ('SUPERGRUPO', 'mnu_comprobantes', 'S'),
    ('SUPERGRUPO', 'mnu_reportes', 'S'),
    ('SUPERGRUPO', 'mnu_procesos', 'S'),
    ('SUPERGRUPO', 'mnu_seguridad', 'S'),
    ('SUPERGRUPO', 'mnu_herramientas', 'S'),
    ('SUPERGRUPO', 'mnu_cambiarclave', 'S'),
    ('SUPERGRUPO', 'mnu_confservidor', 'S'),
    ('SUPERGRUPO', 'mnu_rutareporte', 'S');
