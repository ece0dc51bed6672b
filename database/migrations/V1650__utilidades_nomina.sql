-- The fixed third parties of the profit-sharing vouchers of the payroll
-- interface: the two public bodies that receive the INCE and FAOV
-- contributions, by their tax identifiers. Left as they are where an installation already has them.
INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen)
    SELECT 'G-20009922-4', 'INSTITUTO NACIONAL DE CAPACITACION Y EDUCACION SOCIALISTA (INCES)', '', 0, '1' FROM REGIMEN
    WHERE Codigo = '1' AND NOT EXISTS (SELECT 1 FROM TERCERO WHERE Codigo = 'G-20009922-4');
INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen)
    SELECT 'G-20000085-6', 'BANCO NACIONAL DE VIVIENDA Y HABITAT (FAOV)', '', 0, '1' FROM REGIMEN
    WHERE Codigo = '1' AND NOT EXISTS (SELECT 1 FROM TERCERO WHERE Codigo = 'G-20000085-6');
