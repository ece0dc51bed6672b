-- The ledger lines of a third party with a given document, in one company:
-- the withholding import asks this for every voucher of a file.
CREATE INDEX IX_MOVIMIENTO_TerceroDocumento ON MOVIMIENTO (Tercero, Documento, Empresa, Matriz);
