-- The tax-id label of the settings row: a row saved without one prints
-- ": J-12345678-9" in every report header. The country's own label fills
-- it; a database without the row gets the same label from the program
-- until the settings window saves one.
UPDATE PARAMETRO SET NombreIDEmpresa = 'RIF' WHERE NombreIDEmpresa IS NULL OR TRIM(NombreIDEmpresa) = '';
