-- Security administration: the menu nodes, toolbar options and
-- administrator rights of the system record, the user groups, the users,
-- the companies per user and the voucher-author lookup, all under
-- "Seguridad". The menu-tree editor opens from the main window's fixed item
-- "Estructura del Menú" and needs no node.
--
-- The seeded tree is renumbered once: under every parent the children take
-- Orden 1..n in (Orden, NumNodo) order, as the menu-tree editor keeps it
-- with every write.

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) VALUES
    (2, 1000, 'mnu_seguridad', 'mnu_datossistema', 'Datos del Sistema', 5, 'FrmSistema', 1, 'N'),
    (2, 1001, 'mnu_seguridad', 'mnu_gruposusuarios', 'Grupos de Usuarios', 3, 'FrmGrupoUsuario', 2, 'N'),
    (2, 1002, 'mnu_seguridad', 'mnu_usuarios', 'Usuarios', 4, 'FrmUsuario', 3, 'N'),
    (2, 1003, 'mnu_seguridad', 'mnu_empresasusuario', 'Empresas por Usuario', 8, 'frmEmpresaUsuario', 4, 'N'),
    (2, 1004, 'mnu_seguridad', 'mnu_movusuarios', 'Comprobantes en Registro', 13, 'frmVizualizarMovUsuarios', 5, 'N');

-- Options: the system record is a generic record (no lookup); groups and
-- users are kept through all of the record keys but printing; the
-- companies per user are looked up, saved or cancelled; the voucher-author
-- lookup has no toolbar.
INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_datossistema', 1),
    ('mnu_datossistema', 2),
    ('mnu_datossistema', 3),
    ('mnu_datossistema', 6),
    ('mnu_datossistema', 7),
    ('mnu_datossistema', 10),
    ('mnu_gruposusuarios', 1),
    ('mnu_gruposusuarios', 2),
    ('mnu_gruposusuarios', 3),
    ('mnu_gruposusuarios', 4),
    ('mnu_gruposusuarios', 6),
    ('mnu_gruposusuarios', 7),
    ('mnu_gruposusuarios', 10),
    ('mnu_usuarios', 1),
    ('mnu_usuarios', 2),
    ('mnu_usuarios', 3),
    ('mnu_usuarios', 4),
    ('mnu_usuarios', 6),
    ('mnu_usuarios', 7),
    ('mnu_usuarios', 10),
    ('mnu_empresasusuario', 4),
    ('mnu_empresasusuario', 6),
    ('mnu_empresasusuario', 7),
    ('mnu_empresasusuario', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_datossistema', 'S'),
    ('SISTEMAS', 'mnu_gruposusuarios', 'S'),
    ('SISTEMAS', 'mnu_usuarios', 'S'),
    ('SISTEMAS', 'mnu_empresasusuario', 'S'),
    ('SISTEMAS', 'mnu_movusuarios', 'S'),
    ('SUPERGRUPO', 'mnu_datossistema', 'S'),
    ('SUPERGRUPO', 'mnu_gruposusuarios', 'S'),
    ('SUPERGRUPO', 'mnu_usuarios', 'S'),
    ('SUPERGRUPO', 'mnu_empresasusuario', 'S'),
    ('SUPERGRUPO', 'mnu_movusuarios', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion)
    SELECT G.CodGrupo, M.CodNodo, M.Opcion
    FROM OPCIONESMENU M, GRUPOS G
    WHERE M.CodNodo IN ('mnu_datossistema', 'mnu_gruposusuarios', 'mnu_usuarios', 'mnu_empresasusuario')
      AND G.CodGrupo IN ('SISTEMAS', 'SUPERGRUPO');

-- Orden 1..n under every parent. A work table holds the new numbers, so the
-- update never reads rows it has already changed.
CREATE TABLE SEG_ORDEN_NUEVO (
    CodNodo     VARCHAR(50)  NOT NULL,
    Orden       INTEGER      NOT NULL
);

INSERT INTO SEG_ORDEN_NUEVO (CodNodo, Orden)
    SELECT S.CodNodo,
           (SELECT COUNT(*) FROM SEG X
            WHERE X.NodoPadre = S.NodoPadre
              AND (X.Orden < S.Orden
                   OR (X.Orden = S.Orden AND (X.NumNodo < S.NumNodo
                                              OR (X.NumNodo = S.NumNodo AND X.CodNodo <= S.CodNodo)))))
    FROM SEG S;

UPDATE SEG SET Orden = (SELECT N.Orden FROM SEG_ORDEN_NUEVO N WHERE N.CodNodo = SEG.CodNodo);

DROP TABLE SEG_ORDEN_NUEVO;
