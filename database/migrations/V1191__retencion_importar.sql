-- The received IVA withholding vouchers a supplier posts from the
-- exchange file, and the window "Importar comprobante de Retención (IVA)".
--
-- One row per received voucher once posted: the sender (the withholding
-- agent, a third party of the importing company) and the voucher's number
-- on the supplier's side (year, month to two digits, sequence to eight),
-- with the '006' voucher that posted it. The key makes a second posting of
-- the same voucher impossible, whichever workstation or company tries it.
CREATE TABLE RETENCIONRECIBIDA (
    Envia             VARCHAR(15)  NOT NULL,
    NumeroRetencion   VARCHAR(20)  NOT NULL,
    Empresa           VARCHAR(15)  NOT NULL,
    Matriz            VARCHAR(15)  NOT NULL,
    TipoComprobante   VARCHAR(3)   NOT NULL,
    NumeroComprobante VARCHAR(20)  NOT NULL,
    Fecha             DATE         NOT NULL,
    Usuario           VARCHAR(15)  NOT NULL,
    CONSTRAINT PK_RETENCIONRECIBIDA PRIMARY KEY (Envia, NumeroRetencion),
    CONSTRAINT FK_RETENCIONRECIBIDA_Tercero FOREIGN KEY (Envia) REFERENCES TERCERO (Codigo),
    CONSTRAINT FK_RETENCIONRECIBIDA_Comprobante FOREIGN KEY (TipoComprobante) REFERENCES COMPROBANTE (Codigo)
);
CREATE INDEX IX_RETENCIONRECIBIDA_TipoComprobante ON RETENCIONRECIBIDA (TipoComprobante);

-- The window goes last under Comprobantes, without toolbar options.
INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre)
    SELECT 2, 1191, 'mnu_comprobantes', 'mnu_importarretencion', 'Importar comprobante de Retención (IVA)', 0,
           'frmImpCompRetIVA', COALESCE(MAX(Orden), 0) + 1, 'N' FROM SEG
    WHERE NodoPadre = 'mnu_comprobantes';

INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES
    ('SISTEMAS', 'mnu_importarretencion', 'S'),
    ('SUPERGRUPO', 'mnu_importarretencion', 'S');
