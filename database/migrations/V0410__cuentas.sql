-- The two lists that hang from a detail account: its split over cost
-- centres and the ISLR withholding concepts allowed on its lines. Each
-- save of the account rewrites both lists of that account as a whole;
-- journal entry and consolidation read them to split a line and to offer
-- its concepts. The menu node of the chart-of-accounts window comes with
-- the window's own migration.
--
-- Both lists go with their account (cascade); a cost centre or concept
-- still named by an account cannot be deleted.

CREATE INDEX IX_CUENTACONTABLE_CodigoPadre ON CUENTACONTABLE (CodigoPadre);

-- Porcentaje is the whole-number share (1-100) of the account's lines
-- that goes to the cost centre; the shares of one account add up to 100.
CREATE TABLE CUENTACENTROCOSTO (
    CodigoCuenta      VARCHAR(12)  NOT NULL,
    CodigoCentroCosto VARCHAR(4)   NOT NULL,
    Porcentaje        SMALLINT     NOT NULL CHECK (Porcentaje BETWEEN 0 AND 100),
    CONSTRAINT PK_CUENTACENTROCOSTO PRIMARY KEY (CodigoCuenta, CodigoCentroCosto),
    CONSTRAINT FK_CUENTACENTROCOSTO_Cuenta FOREIGN KEY (CodigoCuenta) REFERENCES CUENTACONTABLE (Codigo) ON DELETE CASCADE,
    CONSTRAINT FK_CUENTACENTROCOSTO_Centro FOREIGN KEY (CodigoCentroCosto) REFERENCES CENTROCOSTO (Codigo)
);
CREATE INDEX IX_CUENTACENTROCOSTO_Centro ON CUENTACENTROCOSTO (CodigoCentroCosto);

CREATE TABLE CUENTACONCEPTORET (
    CodigoCuenta   VARCHAR(12)  NOT NULL,
    CodigoConcepto VARCHAR(3)   NOT NULL,
    CONSTRAINT PK_CUENTACONCEPTORET PRIMARY KEY (CodigoCuenta, CodigoConcepto),
    CONSTRAINT FK_CUENTACONCEPTORET_Cuenta FOREIGN KEY (CodigoCuenta) REFERENCES CUENTACONTABLE (Codigo) ON DELETE CASCADE,
    CONSTRAINT FK_CUENTACONCEPTORET_Concepto FOREIGN KEY (CodigoConcepto) REFERENCES CONCEPTORET (Codigo)
);
CREATE INDEX IX_CUENTACONCEPTORET_Concepto ON CUENTACONCEPTORET (CodigoConcepto);
