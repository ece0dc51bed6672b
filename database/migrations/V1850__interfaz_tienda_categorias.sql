-- The store interfaces per product category: the account map of the
-- product categories, and the menu nodes, toolbar options and
-- administrator rights of its record window and of the two category
-- store interface windows.

-- One row per product category (the Codigo of the store's and the head
-- office's CATEGORIAS). A catalogue shared by every company. NULL in an
-- account column means the category has none: its sales (returns) go to
-- the fixed account of the run.
CREATE TABLE CUENTACONTABLELINEA (
    CodigoLinea                 VARCHAR(20)  NOT NULL,
    Nombre                      VARCHAR(60)  NOT NULL,
    CodigoContable              VARCHAR(12),
    CodigoContableDevoluciones  VARCHAR(12),
    CONSTRAINT PK_CUENTACONTABLELINEA PRIMARY KEY (CodigoLinea),
    CONSTRAINT FK_CUENTACONTABLELINEA_Cuenta FOREIGN KEY (CodigoContable) REFERENCES CUENTACONTABLE (Codigo),
    CONSTRAINT FK_CUENTACONTABLELINEA_Devoluciones FOREIGN KEY (CodigoContableDevoluciones) REFERENCES CUENTACONTABLE (Codigo)
);
CREATE INDEX IX_CUENTACONTABLELINEA_Cuenta ON CUENTACONTABLELINEA (CodigoContable);
CREATE INDEX IX_CUENTACONTABLELINEA_Devoluciones ON CUENTACONTABLELINEA (CodigoContableDevoluciones);

INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1850, 'mnu_procesos', 'mnu_categoriacuentacontable', 'Cuenta Contable por Categorias', 0, 'frmCategoriaCuentaContable', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1851, 'mnu_procesos', 'mnu_interfazpuntodeventaperfumeria', 'Interfaz Contable del Punto de Venta (Perfumeria)', 0, 'frmInterfazContablePuntoDeVentaPerfumeria', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1852, 'mnu_procesos', 'mnu_interfazpuntodeventaclasificacion', 'Interfaz de Punto de Venta (Categorias)', 0, 'frmInterfazContablePuntoDeVentaClasificacion', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_procesos';

INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES
    ('mnu_categoriacuentacontable', 1),
    ('mnu_categoriacuentacontable', 2),
    ('mnu_categoriacuentacontable', 3),
    ('mnu_categoriacuentacontable', 4),
    ('mnu_categoriacuentacontable', 6),
    ('mnu_categoriacuentacontable', 7),
    ('mnu_categoriacuentacontable', 10),
    ('mnu_interfazpuntodeventaperfumeria', 10),
    ('mnu_interfazpuntodeventaclasificacion', 10);

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_categoriacuentacontable', 'S'),
    ('SISTEMAS', 'mnu_interfazpuntodeventaperfumeria', 'S'),
    ('SISTEMAS', 'mnu_interfazpuntodeventaclasificacion', 'S'),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 'S'),
    ('SUPERGRUPO', 'mnu_interfazpuntodeventaperfumeria', 'S'),
    ('SUPERGRUPO', 'mnu_interfazpuntodeventaclasificacion', 'S');

INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES
    ('SISTEMAS', 'mnu_categoriacuentacontable', 1),
    ('SISTEMAS', 'mnu_categoriacuentacontable', 2),
    ('SISTEMAS', 'mnu_categoriacuentacontable', 3),
    ('SISTEMAS', 'mnu_categoriacuentacontable', 4),
    ('SISTEMAS', 'mnu_categoriacuentacontable', 6),
    ('SISTEMAS', 'mnu_categoriacuentacontable', 7),
    ('SISTEMAS', 'mnu_categoriacuentacontable', 10),
    ('SISTEMAS', 'mnu_interfazpuntodeventaperfumeria', 10),
    ('SISTEMAS', 'mnu_interfazpuntodeventaclasificacion', 10),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 1),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 2),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 3),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 4),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 6),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 7),
    ('SUPERGRUPO', 'mnu_categoriacuentacontable', 10),
    ('SUPERGRUPO', 'mnu_interfazpuntodeventaperfumeria', 10),
    ('SUPERGRUPO', 'mnu_interfazpuntodeventaclasificacion', 10);
