-- A voucher written into an exchange file has left the company: the
-- supplier may have posted it. The export marks it, and a marked voucher
-- is never deleted.
ALTER TABLE COMPROBANTERETENCION ADD COLUMN Exportado SMALLINT NOT NULL DEFAULT 0;
