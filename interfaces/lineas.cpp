/*
 * Builds ledger lines and employee codes for the interfaces. Both line forms go through
 * lineaOficina(), which fills the fixed columns and lets fijarImporte() choose the side;
 * lineaNomina() is the same with the mirror columns at 0. A caller may overwrite the result, as
 * ArmadorDias does with the two tax rates.
 */
#include "interfaces/lineas.h"

namespace lib {

void fijarImporte(LineaMovimiento& l, Monto monto, bool credito)
{
    if (monto.esNegativo()) {
        monto = -monto;
        credito = !credito;
    }
    // Sets both sides, so an earlier amount never remains: a credit of -12.50 arrives here as
    // 12.50 with credito false, giving debit 12.50 and credit 0.
    l.ValorDebito = credito ? Monto() : monto;
    l.ValorCredito = credito ? monto : Monto();
}

LineaMovimiento lineaOficina(const CabeceraLinea& c, int linea, const QString& cuenta, const QString& tercero,
                             Monto monto, bool credito, const QString& descripcion, int lineaPertenece, int tipo)
{
    LineaMovimiento l;
    l.Empresa = normalizarCodigo(c.empresa.trimmed());
    l.Matriz = normalizarCodigo(c.matriz.trimmed());
    l.TipoComprobante = c.tipoComprobante;
    l.Usuario = c.usuario;
    l.Linea = linea;
    l.GrupoLinea = linea;
    l.Cuenta = cuenta.trimmed();
    l.Fecha = c.fecha;
    l.TipoDocumento = c.tipoDocumento;
    l.Tercero = tercero.trimmed().isEmpty() ? QStringLiteral("*") : normalizarCodigo(tercero.trimmed());
    l.CentroCosto = QStringLiteral("*");
    fijarImporte(l, monto, credito);
    l.Descripcion = descripcion.left(interfaz::kLargoDescripcion);
    l.Serial = QStringLiteral("*");
    l.TipoMovActivo = 0;
    l.TRM = Decimal::entero(0);
    l.FechaCreacion = QDateTime(c.creacion, QTime(0, 0));
    l.PorcentajeImpuesto = Decimal::entero(12);
    l.PorcentajeImpuesto2 = Decimal::entero(8);
    l.Conciliado = 0;
    l.LineaPertenece = lineaPertenece;
    l.Tipo = tipo;
    return l;
}

LineaMovimiento lineaNomina(const CabeceraLinea& c, int linea, const QString& cuenta, const QString& tercero,
                            Monto monto, bool credito, const QString& descripcion)
{
    return lineaOficina(c, linea, cuenta, tercero, monto, credito, descripcion);
}

QString claveCedula(const QString& cedula)
{
    QString t = cedula.trimmed();
    bool digitos = !t.isEmpty();
    for (QChar ch : t)
        digitos = digitos && ch.isDigit();
    // One character that is no digit keeps the zeros: "00A1" stays as it is.
    if (!digitos)
        return t;
    // Stops at one character, so "000" gives "0" and not an empty key.
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

QString codigoTrabajador(const QString& nacionalidad, const QString& cedula, const QString& digitoControl)
{
    // Zeros are dropped before padding, so "0001234567" and "1234567" both give 01234567.
    QString c = nacionalidad.trimmed() + QLatin1Char('-') + claveCedula(cedula).rightJustified(8, QLatin1Char('0'));
    if (!digitoControl.trimmed().isEmpty())
        c += QLatin1Char('-') + digitoControl.trimmed();
    return c;
}

} // namespace lib
