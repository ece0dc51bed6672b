PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;
.timer on
BEGIN IMMEDIATE;
INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, Fecha, TipoDocumento, Documento, Documento2, Documento3, Tercero, CentroCosto, ValorDebito, ValorCredito, Descripcion, GrupoLinea, Serial, TipoMovActivo, TRM, DebitoUS, CreditoUS, FechaCreacion, PorcentajeImpuesto, PorcentajeImpuesto2, EmpresaConsolidacion, TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion, Conciliado, ConceptoRetencion, Fechadoc)
SELECT Empresa, Matriz, TipoComprobante, '1', UsuarioCreador, Linea, Cuenta, Fecha, TipoDocumento, Documento, Documento2, Documento3, Tercero, CentroCosto, ValorDebito, ValorCredito, Descripcion, GrupoLinea, Serial, TipoMovActivo, TRM, DebitoUS, CreditoUS, FechaCreacion, PorcentajeImpuesto, PorcentajeImpuesto2, '0', '0', '0', Conciliado, ConceptoRetencion, Fechadoc
FROM REGISTRO WHERE Empresa = 'J-1' AND Matriz = 'J-1' AND Usuario = 'ANA' AND TipoComprobante = '001';
DELETE FROM REGISTRO WHERE Empresa = 'J-1' AND Matriz = 'J-1' AND Usuario = 'ANA' AND TipoComprobante = '001';
COMMIT;
