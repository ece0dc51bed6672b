-- Intercompany consolidation: the counterpart voucher editor
-- (frmConsolidacion) opens modally from the journal entry and has no menu
-- node of its own; its toolbar follows the rights of the journal entry's
-- node. The table CONSOLIDACION comes with the journal (V0600).
--
-- The asset serial of the target company's pending lines: the deletion of
-- a purchase line and the clean-up of a changed line look up the other
-- movements of the serial there.
CREATE INDEX IX_CONSOLIDACION_Serial ON CONSOLIDACION (Empresa, Matriz, Serial);
