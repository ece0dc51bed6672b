/*
 * Builds the two-line accounting entry of a withholding voucher, writes it, and can read a posted
 * entry back to compare it with a newly built one. lineasCausacion is the centre: it touches no
 * database, and its result is what GenerarCausacion writes and what mismaCausacion can set against
 * the lines from lineasPublicadas. The Validar functions check the accounts and document types
 * beforehand; GenerarCausacion does not call them.
 */
#include "withholding/causacion.h"

#include "database/conexion.h"
#include "database/recordset.h"
#include "withholding/codigos.h"
#include "withholding/numeros.h"

namespace lib {

namespace {

Resultado rechazoCausacion(const QString& texto) { return Resultado::rechazo(texto, QString(), QStringLiteral("Información")); }

bool esNotaCredito(const DatosComprobanteRetencion& v) { return v.TipoTransaccion == retencion::NotaCredito; }

// Relies on the numeric order of the codes: everything from Factura to FormaExportacion posts,
// both included. Any other type yields no lines.
bool postea(const DatosComprobanteRetencion& v)
{
    return v.TipoTransaccion >= retencion::Factura && v.TipoTransaccion <= retencion::FormaExportacion;
}

} // namespace

// A missing account is told apart first, because the two flags can only be read from a row.
// Database errors are not caught here, so a direct caller must expect ErrorBD.
Resultado ValidarCuentaCausacion(Conexion& c, const QString& cuenta)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT EsPadre, ManejaDoc FROM CUENTACONTABLE WHERE Codigo = ?"), {cuenta});
    if (r.vacio())
        return rechazoCausacion(QStringLiteral("Debe crear la cuenta de detalle %1...! ").arg(cuenta));
    if (r.entero(QStringLiteral("EsPadre")) != 0)
        return rechazoCausacion(QStringLiteral("La cuenta %1 debe ser de detalle...!").arg(cuenta));
    if (r.entero(QStringLiteral("ManejaDoc")) != 1)
        return rechazoCausacion(QStringLiteral("La cuenta %1 debe manejar documento...!").arg(cuenta));
    return Resultado::exito();
}

Resultado ValidarDocumentosCausacion(Conexion& c)
{
    // COUNT gives a row even when nothing matches, so a missing document shows as 0. The first one
    // missing ends the check.
    for (const QString& documento : retencion::documentosCausacion())
        if (c.valor(QStringLiteral("SELECT COUNT(*) FROM DOCUMENTO WHERE Codigo = ?"), {documento}).toLongLong() == 0)
            return rechazoCausacion(QStringLiteral("Debe crear el documento %1...! ").arg(documento));
    return Resultado::exito();
}

Resultado ValidarCuentasCausacion(Conexion& c)
{
    // Accounts go before documents and the first refusal is returned. An ErrorBD from either check
    // becomes a refusal with its detail, so callers handle one kind of result.
    try {
        for (const QString& cuenta : retencion::cuentasCausacion())
            if (Resultado r = ValidarCuentaCausacion(c, cuenta); !r)
                return r;
        return ValidarDocumentosCausacion(c);
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
    return Resultado::exito();
}

// Only TipoReducido has its own account; every other TipoImpuesto falls to the general one.
QString cuentaRetencion(const DatosComprobanteRetencion& v)
{
    return v.TipoImpuesto == retencion::TipoReducido ? retencion::CuentaRetencionReducida
                                                      : retencion::CuentaRetencionGeneral;
}

// mismaCausacion compares this text, so a change in its wording or number format makes entries
// already posted look different.
QString descripcionCausacion(const DatosComprobanteRetencion& v)
{
    // The percentage applied, not a fixed 75 %; then the IVA amount as the
    // window shows it.
    return QStringLiteral("RETENCIÓN DEL %1% SOBRE BS %2")
        .arg(retencion::textoPorcentaje(v.PorcentajeRetencion), retencion::textoMonto(v.Impuesto));
}

QVector<LineaMovimiento> lineasCausacion(const DatosComprobanteRetencion& v, const DatosCausacion& d)
{
    if (!postea(v))
        return {};
    const bool nota = esNotaCredito(v);
    // Computed once and used on both lines, which keeps debit and credit equal.
    const Monto retenido = v.retenido();
    LineaMovimiento base;
    base.Empresa = v.Empresa;
    base.Matriz = v.Matriz;
    base.TipoComprobante = retencion::tipoCausacion();
    base.NumeroComprobante = d.Numero;
    base.Usuario = d.Usuario;
    // Without a valid posting date the entry takes the voucher's issue date.
    base.Fecha = d.Fecha.isValid() ? d.Fecha : v.FechaEmision;
    base.TipoDocumento = nota ? retencion::documentoNotaCredito() : retencion::documentoFactura();
    base.Documento = nota ? v.NotaCredito : v.NumeroFactura;
    base.Tercero = v.Tercero;
    base.Descripcion = descripcionCausacion(v);
    base.PorcentajeImpuesto = d.TasaGeneral;
    base.PorcentajeImpuesto2 = d.TasaReducida;
    base.Fechadoc = v.FechaFactura;

    LineaMovimiento retencion = base;
    retencion.Linea = retencion.GrupoLinea = 1;
    retencion.Cuenta = cuentaRetencion(v);
    LineaMovimiento proveedores = base;
    proveedores.Linea = proveedores.GrupoLinea = 2;
    // The local variable `retencion` does not hide the namespace here: before "::" only namespaces
    // and types are looked up.
    proveedores.Cuenta = retencion::CuentaProveedores;
    // The credit note reverses the sides. For 120.00 withheld, an invoice credits the withholding
    // account and debits suppliers by 120.00; a note debits the first, credits the second and
    // names the affected invoice on the withholding line.
    if (nota) {
        retencion.ValorDebito = retenido;
        retencion.Documento2 = v.FacturaAfectada;
        proveedores.ValorCredito = retenido;
    } else {
        retencion.ValorCredito = retenido;
        proveedores.ValorDebito = retenido;
    }
    return {retencion, proveedores};
}

void GenerarCausacion(Conexion& c, const DatosComprobanteRetencion& v, const DatosCausacion& d)
{
    const QVector<LineaMovimiento> l = lineasCausacion(v, d);
    // A voucher that does not post is not an error: nothing is written and the caller gets no
    // signal.
    if (l.isEmpty())
        return;
    Paso paso(QStringLiteral("insertando las líneas de la causación %1").arg(d.Numero));
    escribirMovimientos(c, l);
}

// Searches the whole month of `fecha`, which must be valid. 15 March 2026 gives from 1 March up to
// but excluding 1 April, so an entry is found whatever its day. The order by Linea matters because
// mismaCausacion compares by position.
QVector<LineaMovimiento> lineasPublicadas(Conexion& c, const QString& empresa, const QString& matriz,
                                          const QString& numero, const QDate& fecha)
{
    const auto& l = columnasMovimiento();
    const QDate primero(fecha.year(), fecha.month(), 1);
    const Recordset r = c.consultar(QStringLiteral("SELECT %1 FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                                                   "TipoComprobante = ? AND NumeroComprobante = ? AND Fecha >= ? AND "
                                                   "Fecha < ? ORDER BY Linea")
                                        .arg(l.listaSelect()),
                                    {empresa, matriz, retencion::tipoCausacion(), numero, primero, primero.addMonths(1)});
    QVector<LineaMovimiento> v;
    Recordset f = r;
    for (f.moverPrimero(); !f.eof(); f.moverSiguiente()) {
        LineaMovimiento m;
        l.leerFila(f, m);
        v << m;
    }
    return v;
}

// Both lists must be in the same order; two empty ones count as equal. Fecha, Usuario and the tax
// percentages are left out, so an entry that differs only in those is still the same.
bool mismaCausacion(const QVector<LineaMovimiento>& publicadas, const QVector<LineaMovimiento>& nuevas)
{
    if (publicadas.size() != nuevas.size())
        return false;
    for (int i = 0; i < nuevas.size(); ++i) {
        const LineaMovimiento& a = publicadas[i];
        const LineaMovimiento& b = nuevas[i];
        if (a.Linea != b.Linea || a.Cuenta != b.Cuenta || a.ValorDebito != b.ValorDebito || a.ValorCredito != b.ValorCredito
            || a.Tercero != b.Tercero || a.TipoDocumento != b.TipoDocumento || a.Documento != b.Documento
            || a.Documento2 != b.Documento2 || a.Descripcion != b.Descripcion || a.Fechadoc != b.Fechadoc)
            return false;
    }
    return true;
}

} // namespace lib
