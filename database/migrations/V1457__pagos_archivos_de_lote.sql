-- The file of each payment lot a generation committed: the full path its
-- file takes (Ruta, on the workstation that generated it) and, until the
-- file stands under that name (Nombrado 1), the file's whole bytes. A
-- generation stopped between its commit and the naming of its file leaves
-- the row unnamed; the generator completes the file from it when its
-- window opens again. Written by the payment files' generator only; the
-- rows stay with the installation that wrote them.
CREATE TABLE ARCHIVOTRANSFERENCIA (
    Empresa          VARCHAR(15)   NOT NULL,
    Matriz           VARCHAR(15)   NOT NULL,
    Secuencia        INTEGER       NOT NULL,
    Ruta             VARCHAR(1000) NOT NULL,
    Contenido        {BLOB},
    Nombrado         SMALLINT      NOT NULL DEFAULT 0,
    Usuario          VARCHAR(15)   NOT NULL,
    FechaGeneracion  TIMESTAMP     NOT NULL,
    CONSTRAINT PK_ARCHIVOTRANSFERENCIA PRIMARY KEY (Empresa, Matriz, Secuencia),
    CONSTRAINT CK_ARCHIVOTRANSFERENCIA_Nombrado CHECK (Nombrado IN (0, 1))
);
CREATE INDEX IX_ARCHIVOTRANSFERENCIA_Nombrado ON ARCHIVOTRANSFERENCIA (Nombrado);
