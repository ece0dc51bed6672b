PRAGMA foreign_keys=ON;
INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) VALUES ('J-1','EMPRESA',1,'J-1',12,2025);
INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001','DIARIO');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<199)
INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) SELECT printf('1101%03d',i), 'CUENTA NUMERO '||i, '1', 5, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<199)
INSERT INTO TERCERO (Codigo, Nombre, TipoRegimen) SELECT 'J-'||(30000000+i), 'TERCERO NUMERO '||i, '1' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000)
INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, UsuarioCreador, Linea, GrupoLinea, Cuenta, Fecha, Tercero, Documento, ValorDebito, ValorCredito, Descripcion)
SELECT 'J-1','J-1','001','','ANA','ANA',i,i,printf('1101%03d',i%200),date('2026-03-01','+'||(i%28)||' days'),'J-'||(30000000+i%200),'A-'||i,
 CASE WHEN i%2=1 THEN 1234567+i ELSE 0 END, CASE WHEN i%2=0 THEN 1234567+i ELSE 0 END,'Descripción de la línea '||i||' del comprobante' FROM n;
