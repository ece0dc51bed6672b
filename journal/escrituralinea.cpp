/*
 * Prepares what a save needs to write an accounting line, without writing anything itself. Two
 * functions copy flags, rates and accounts from the line's model into the condition structs of the
 * line rules, which do the deciding; `centros` reads an account's split from the database. The
 * column lists name what an update of an existing row touches, one list for each kind of row.
 */
#include "journal/escrituralinea.h"

#include "database/conexion.h"
#include "database/recordset.h"

namespace lib::escrituralinea {

// The flags are not tested alike: the account's and third party's withholding flags count with any
// value but 0, the others just with 1. A 2 would therefore switch on the first two and none of the
// rest.
reglas::CondicionesISLR condicionesISLR(const ModeloLinea& m, int tipoMovActivo, const Decimal& tasaIVA)
{
    reglas::CondicionesISLR c;
    c.cuentaManeja = m.cuenta.ManejaReteFuente != 0;
    c.terceroSujeto = m.tercero.SujetoAReteFuente != 0;
    c.tipoPersona = m.tercero.TipoPersona;
    // Both rate sets go along with `tipoPersona`; no choice between them is made here.
    c.PJ = {m.concepto.basePJ, m.concepto.deduccionPJ, m.concepto.porcentajePJ};
    c.PN = {m.concepto.basePN, m.concepto.deduccionPN, m.concepto.porcentajePN};
    c.cuentaRetencion = m.concepto.cuentaRetencion;
    c.aplicaRetencionBase = m.impuesto.aplicaRetencionBase == 1;
    c.activoFijoCuenta = m.cuenta.ActivoFijo == 1;
    c.activoFijoComprobante = m.comprobante.ActivoFijo == 1;
    c.tipoMovActivo = tipoMovActivo;
    c.tasaIVA = tasaIVA;
    return c;
}

reglas::CondicionesIVA condicionesIVA(const ModeloLinea& m, bool empresaAgente, std::optional<bool> terceroSujeto)
{
    reglas::CondicionesIVA c;
    c.cuentaManeja = m.cuenta.ManejaRetIVA == 1;
    c.empresaAgente = empresaAgente;
    // Trimmed so that an account stored as blanks counts as empty.
    c.cuentaRetIVA = m.cuenta.CuentaRetencionIVA.trimmed();
    c.comprobanteRetiene = m.comprobante.RetencionIVA == 1;
    c.terceroSujeto = terceroSujeto;
    return c;
}

QVector<reglas::CentroReparto> centros(Conexion& c, const QString& cuenta)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT CodigoCentroCosto, Porcentaje FROM CUENTACENTROCOSTO "
                                                   "WHERE CodigoCuenta = ? ORDER BY CodigoCentroCosto"),
                                    {normalizarCodigo(cuenta)});
    QVector<reglas::CentroReparto> v;
    // A percentage that cannot be read becomes a default Decimal instead of failing the save. An
    // account without centres gives an empty list.
    for (int i = 0; i < r.cantidad(); ++i)
        v.push_back({r.valor(i, 0).toString().trimmed(), Decimal::desdeVariant(r.valor(i, 1)).value_or(Decimal())});
    return v;
}

// The one list with CentroCosto, as the rows of a split differ by centre.
const QStringList& columnasReparto()
{
    static const QStringList l{"Tercero",        "CentroCosto",  "Descripcion", "TipoDocumento", "Documento",
                               "Documento2",     "Documento3",   "ValorDebito", "ValorCredito",  "TipoMovActivo",
                               "TRM",            "DebitoUS",     "CreditoUS",   "PorcentajeImpuesto",
                               "PorcentajeImpuesto2"};
    return l;
}

// The one list with Serial.
const QStringList& columnasFila()
{
    static const QStringList l{"Tercero",      "Descripcion",   "TipoDocumento", "Documento",
                               "Documento2",   "Documento3",    "ValorDebito",   "ValorCredito",
                               "Serial",       "TipoMovActivo", "TRM",           "DebitoUS",
                               "CreditoUS",    "PorcentajeImpuesto", "PorcentajeImpuesto2", "ConceptoRetencion"};
    return l;
}

// The one list with Cuenta. Documento2, Documento3 and ConceptoRetencion are included so that the
// blanks set by `filaISLR` reach the stored row.
const QStringList& columnasISLR()
{
    static const QStringList l{"Cuenta",     "ValorDebito", "ValorCredito", "TipoMovActivo",     "TipoDocumento",
                               "Documento",  "Documento2",  "Documento3",   "Tercero",           "Descripcion",
                               "PorcentajeImpuesto",        "PorcentajeImpuesto2",               "ConceptoRetencion"};
    return l;
}

// `filaIVA` also sets Cuenta, Serial and TipoMovActivo, but they are not in this list.
const QStringList& columnasIVA()
{
    static const QStringList l{"ValorDebito", "ValorCredito", "TipoDocumento", "Documento",          "Documento2",
                               "Documento3",  "Tercero",      "Descripcion",   "PorcentajeImpuesto", "PorcentajeImpuesto2"};
    return l;
}

} // namespace lib::escrituralinea
