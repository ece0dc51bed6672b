/*
 * Turns the summary rows of sales days into journal vouchers without touching a database. The
 * entry function sorts the rows by day and kind and feeds them one at a time to a local builder,
 * which picks accounts, side, document fields and texts by kind and passes the lines on to
 * ArmadorDias. Vouchers collect in a vector handed down by reference and returned at the end. Each
 * row announces its day before its lines, and the last day has to be closed explicitly after the
 * last row.
 */
#include "interfaces/backoffice/comprobantesdiarios.h"

#include <algorithm>

#include "interfaces/diasventa.h"
#include "interfaces/lineas.h"

namespace lib {

namespace {

// " 5": the register with a blank reserved for its sign.
QString caja(qint64 n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

// Works on a copy, since QString::replace changes its object in place. The swap is one character
// for one, so "D'ANA" becomes "D^ANA" and a later cut to a maximum length is unaffected.
QString sinComillas(const QString& t) { return QString(t).replace(QLatin1Char('\''), QLatin1Char('^')); }

// The back office's lines of each kind on the day-voucher builder.
class Armador {
public:
    // The map and the parameters are kept as references, so both must outlive this object.
    Armador(const MapaCuentasOficina& m, const ParametrosDiarios& p, int ano, int mes, QVector<ComprobanteInterfaz>& v)
        : m_(m), p_(p), c_(cabecera(m, p)), a_(c_, ano, mes, v)
    {
    }

    void fila(const FilaResumenVentas& f)
    {
        // Comes before the fields are overwritten: at this point campos still holds the previous
        // row's values, and a balance line carries those of its day's last line.
        a_.dia(f.fecha);
        const QString rango = f.docInicial.trimmed() + QLatin1Char('-') + f.docFinal.trimmed();
        const QString n = caja(f.numeroCaja);
        // A reference to fields that persist from row to row, so every kind must set or clear the
        // ones it does not want. The values set here suit kinds 1 to 4; the later cases override
        // them.
        CamposFila& k = a_.campos;
        k.documento2 = f.serie.left(10).trimmed();
        k.documento3 = f.reporteZ.trimmed();
        k.tasa = f.porcentajeImpuesto;
        const Monto neto = f.totalA - f.totalB;
        switch (f.tipoRegistro) {
        case 1:
            k.tipoDocumento = QStringLiteral("FV");
            k.documento = rango;
            // The fourth argument is true for a credit. Merchandise 100.00, discount 10.00 and tax
            // 14.40 give credits of 90.00 here and 14.40 on the tax line, 104.40 in all.
            a_.linea(m_.CtaVentaGravada, m_.TerceroVentaTienda, neto, true, QStringLiteral("VENTAS GRAVADAS CAJA ") + n);
            a_.linea(m_.CtaImpuestoVenta, m_.TerceroTributario, f.totalC, true, QStringLiteral("VENTAS GRAVADAS CAJA ") + n);
            break;
        case 2:
            k.tipoDocumento = QStringLiteral("FV");
            k.documento = rango;
            a_.linea(m_.CtaDevolucionVenta, m_.TerceroVentaTienda, neto, false,
                     QStringLiteral("DEVOLUCIONES DE VENTA GRAVADAS CAJA ") + n);
            a_.linea(m_.CtaImpuestoDevVenta, m_.TerceroTributario, f.totalC, false,
                     QStringLiteral("DEVOLUCIONES DE VENTA GRAVADAS CAJA ") + n + QStringLiteral(" SEGUN FACTURAS : ") + rango);
            break;
        case 3:
            k.tipoDocumento = QStringLiteral("FV");
            k.documento = rango;
            a_.linea(m_.CtaVentaExenta, m_.TerceroVentaTienda, neto, true, QStringLiteral("VENTAS EXENTAS CAJA ") + n);
            break;
        case 4:
            k.tipoDocumento = QStringLiteral("FV");
            k.documento = rango;
            a_.linea(m_.CtaDevolucionVentaExenta, m_.TerceroVentaTienda, neto, false,
                     QStringLiteral("DEVOLUCIONES DE VENTA EXENTA CAJA ") + n + QStringLiteral(" SEGUN FACTURAS : ") + rango);
            break;
        case 5: {
            k.tipoDocumento = QStringLiteral("DB");
            k.documento = f.docFinal.trimmed();
            k.documento2.clear();
            k.documento3.clear();
            k.tasa = Decimal::entero(0);
            const QString texto = QStringLiteral("DEPOSITO CAJA ") + n + QLatin1Char(' ') + p_.nombreEmpresa;
            // With the mirror, a branch "S-1" depositing 50.00 in cash and 20.00 in cheques debits
            // 70.00 to the account "S-1" in its own voucher. The bank account then appears only in
            // the mirror, tied to the line that linea returns.
            if (p_.espejo)
                a_.espejo(a_.linea(p_.empresa, QStringLiteral("*"), f.totalA + f.totalB, false, texto), f.cuenta,
                          QStringLiteral("*"));
            else
                a_.linea(f.cuenta, QStringLiteral("*"), f.totalA + f.totalB, false, texto);
            break;
        }
        case 6: {
            k.tipoDocumento = QStringLiteral("TD");
            k.documento = f.docFinal.trimmed();
            k.documento3 = QStringLiteral("0");
            k.tasa = Decimal::entero(0);
            // QHash::value gives an empty string for an account that is absent, so absent and
            // blank entries both end up as "*".
            const QString banco = p_.tercerosBanco.value(f.cuenta).trimmed();
            const QString tercero = banco.isEmpty() ? QStringLiteral("*") : banco;
            k.documento2 = f.cuenta.left(10).trimmed();
            if (p_.espejo)
                a_.espejo(a_.linea(p_.empresa, tercero, f.totalA, false, QStringLiteral("TARJETAS DEBITO-CREDITO  ") + p_.nombreEmpresa),
                          f.cuenta, QStringLiteral("*"));
            else
                a_.linea(f.cuenta, tercero, f.totalA, false, QStringLiteral("TARJETAS DEBITO-CREDITO ") + sinComillas(f.descripcion));
            break;
        }
        case 7:
            k.tipoDocumento = QStringLiteral("RC");
            k.documento = f.serie.trimmed().isEmpty() ? QStringLiteral("N/A") : f.serie.trimmed();
            k.documento2.clear();
            k.documento3.clear();
            k.tasa = Decimal::entero(0);
            a_.linea(f.cuenta, f.tercero, f.totalA, false, sinComillas(f.descripcion).left(interfaz::kLargoDescripcion));
            break;
        // The side follows the kind: a credit sale debits the receivable, a return credits it. A
        // credit sale of 104.40 thus offsets the 104.40 that its merchandise and tax credit under
        // kind 1.
        case 8:
        case 9:
            k.tipoDocumento = f.tipoRegistro == 8 ? QStringLiteral("FV") : QStringLiteral("NC");
            k.documento = f.docFinal.trimmed();
            k.documento2.clear();
            k.documento3.clear();
            k.tasa = Decimal::entero(0);
            a_.linea(m_.CtaPorCobrar, f.tercero, f.totalA, f.tipoRegistro == 9,
                     sinComillas(f.descripcion).left(interfaz::kLargoDescripcion));
            break;
        default:
            break;
        }
    }

    void cerrarDia() { a_.cerrar(); }

private:
    // The back office's differences: its mirror voucher only on a day with
    // bank rows, no second rate, the balance line on
    // CtaPorCobrarDiferenciaCierre with TerceroVentaTienda.
    static CabeceraDias cabecera(const MapaCuentasOficina& m, const ParametrosDiarios& p)
    {
        CabeceraDias c;
        c.empresa = p.empresa;
        c.matriz = p.matriz;
        c.usuario = p.usuario;
        c.tipo = p.tipo;
        c.espejo = p.espejo;
        c.tipoEspejo = p.tipoEspejo;
        c.impuesto2 = Decimal::entero(0);
        // The account and third party are captured by value, so the function stays valid on its
        // own wherever the header is copied.
        c.cuadre = [cuenta = m.CtaPorCobrarDiferenciaCierre, tercero = m.TerceroVentaTienda](Monto debitos,
                                                                                            Monto creditos) -> std::optional<LineaCuadre> {
            // The day's debits minus its credits, exact in cents, so that
            // the voucher always balances.
            const Monto diferencia = debitos - creditos;
            if (diferencia.esCero())
                return std::nullopt;
            LineaCuadre l{cuenta, tercero, QString(), Monto(), Monto()};
            // Debits of 70.00 against credits of 104.40 differ by -34.40: a shortage, debited as
            // 34.40 after the sign change. Debits of 110.00 would leave a surplus of 5.60,
            // credited.
            if (diferencia.esNegativo()) {
                l.descripcion = ventas::kFaltante;
                l.debito = -diferencia;
            } else {
                l.descripcion = ventas::kSobrante;
                l.credito = diferencia;
            }
            return l;
        };
        return c;
    }

    const MapaCuentasOficina& m_;
    const ParametrosDiarios& p_;
    // Must stay declared before a_: members are initialised in declaration order, and a_ is
    // constructed from this one.
    const CabeceraDias c_;
    ArmadorDias a_;
};

} // namespace

QVector<ComprobanteInterfaz> comprobantesDiarios(const QVector<FilaResumenVentas>& filas, const MapaCuentasOficina& mapa,
                                                 const ParametrosDiarios& p)
{
    QVector<ComprobanteInterfaz> v;
    // An empty input has no first row to take the year and month from, so it ends here with no
    // vouchers.
    if (filas.isEmpty())
        return v;
    QVector<int> orden(filas.size());
    for (int i = 0; i < filas.size(); ++i)
        orden[i] = i;
    // Sorts indexes, leaving the caller's rows in place. Rows (day 3, kind 5), (day 2, kind 8),
    // (day 3, kind 1) are taken as day 2 kind 8, day 3 kind 1, day 3 kind 5; equal pairs keep
    // their input order.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return std::pair(filas[a].fecha, filas[a].tipoRegistro) < std::pair(filas[b].fecha, filas[b].tipoRegistro);
    });
    const QDate primero = filas[orden.first()].fecha;
    Armador a(mapa, p, primero.year(), primero.month(), v);
    for (int i : orden)
        a.fila(filas[i]);
    // No later row follows to end the last day, so it is closed here, before the vector is
    // returned.
    a.cerrarDia();
    return v;
}

} // namespace lib
