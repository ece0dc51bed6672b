/*
 * Builds the sales book of a date range from the ledger and shapes it into the record source of
 * the reports. One query per source reads the lines, LineasDeVentas turns each into at most two
 * book lines, agruparLineas merges those of one document, bloques sums them into six kinds of row,
 * and ConsolidadoVentas::filas sorts the rows and lays out the columns. One set of tax rates runs
 * through all these steps, so a range has to lie on one side of InicioTasas16. The name
 * NombreCasaMatriz, set while reading, is what later separates the head office's own lines from
 * the customers'.
 */
#include "books/libroventas.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "accounts/cuentas.h"
#include "accounts/terceros.h"
#include "books/comun.h"
#include "books/librocompras.h"
#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/codigos.h"

namespace lib {

// Looks at the last day alone: a range that starts before InicioTasas16 and ends on or after it
// would get the newer set for all its lines. rangoDeUnJuegoDeTasas is what keeps such a range out.
TasasLibroVentas tasasDelRango(const QDate& hasta)
{
    return diaATexto(hasta) < diaATexto(InicioTasas16) ? TasasLibroVentas::De12 : TasasLibroVentas::De16;
}

Resultado rangoDeUnJuegoDeTasas(const QDate& desde, const QDate& hasta)
{
    // Only a real crossing is refused. A range that ends the day before InicioTasas16 passes, and
    // so does one that starts on that very day; an invalid date also passes here, since there is
    // nothing to compare.
    if (desde.isValid() && hasta.isValid() && desde < InicioTasas16 && hasta >= InicioTasas16)
        return Resultado::rechazo(
            QStringLiteral("El rango del %1 al %2 cruza el cambio de alícuotas del %3: el libro de ventas se imprime con "
                           "las alícuotas de un solo período. Imprima aparte el libro hasta el %4 y el libro desde el %3.")
                .arg(diaImpreso(desde), diaImpreso(hasta), diaImpreso(InicioTasas16), diaImpreso(InicioTasas16.addDays(-1))),
            QStringLiteral("dtpDesde"));
    return Resultado::exito();
}

// ---------------------------------------------------------------- the functions


namespace {

// The values are the codes stored in CUENTACONTABLE.CuentaLibroVentas, so they can't be
// renumbered. The same codes are written out in the IN lists of sqlLineas and in
// rolesDelLibroVentas; a new class needs a case in agregar as well.
enum ClaseVentas : int { VentasGeneral = 1, VentasReducida = 2, DevGeneral = 3, DevReducida = 4, NoGravadas = 6,
                         Retencion = 8, DevNoGravadas = 9 };

// Picks which company's lines are read and which vouchers count. It decides both the text of the
// query and the values bound to it, so sqlLineas and leerLineas must treat each source alike.
enum class Fuente { Tiendas, Consolidado, SinInterfaz, Sucursal };

QString sqlLineas(Fuente f)
{
    // The placeholders of this condition come last in the query, after those of the class
    // condition. Sucursal has two, the company and then the voucher type; SinInterfaz has none and
    // takes the head company's vouchers of every type but the one excluded for all sources.
    QString extra;
    switch (f) {
    case Fuente::Tiendas:
        extra = QStringLiteral("AND M.Empresa <> M.Matriz AND M.TipoComprobante = ? ");
        break;
    case Fuente::Consolidado:
        extra = QStringLiteral("AND M.Empresa = M.Matriz AND (M.TipoComprobante = ? OR C.CuentaLibroVentas = 8) ");
        break;
    case Fuente::SinInterfaz:
        extra = QStringLiteral("AND M.Empresa = M.Matriz ");
        break;
    case Fuente::Sucursal:
        extra = QStringLiteral("AND M.Empresa = ? AND (M.TipoComprobante = ? OR C.CuentaLibroVentas = 8) ");
        break;
    }
    // The interfaces' functions read the day vouchers' sales lines too
    // (lineaDeBase).
    const QString clases = f == Fuente::SinInterfaz
                               ? QStringLiteral("AND C.CuentaLibroVentas IN (1, 2, 3, 4, 6, 8, 9) ")
                               : QStringLiteral("AND (C.CuentaLibroVentas IN (1, 2, 3, 4, 6, 8, 9) OR (M.TipoComprobante = ? "
                                                "AND COALESCE(C.CuentaLibroVentas, 0) = 0 AND M.TipoDocumento = ? "
                                                "AND M.Documento LIKE ?)) ");
    // The column order is that of the enum Columnas. The joins are inner, so a line whose account,
    // third party or company has no row drops out of the book. The sort order matters too: when
    // several IVA lines share one base, the first in this order receives it.
    return QStringLiteral("SELECT M.Empresa, M.Fecha, M.Tercero, T.Nombre, E.Nombre, M.Documento, M.Documento2, "
                          "M.Documento3, C.CuentaLibroVentas, M.ValorDebito, M.ValorCredito, M.PorcentajeImpuesto, "
                          "M.PorcentajeImpuesto2, M.TipoComprobante, M.NumeroComprobante "
                          "FROM MOVIMIENTO M "
                          "JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta "
                          "JOIN TERCERO T ON T.Codigo = M.Tercero "
                          "JOIN EMPRESA E ON E.Codigo = M.Empresa AND E.CodigoMatriz = M.Matriz "
                          "WHERE M.Matriz = ? AND M.Fecha BETWEEN ? AND ? AND M.TipoComprobante <> ? "
                          "AND M.ValorDebito + M.ValorCredito <> 0 ") +
           clases + extra + QStringLiteral("ORDER BY M.Fecha, M.Empresa, M.TipoComprobante, M.NumeroComprobante, M.Linea");
}

// A sales line of a daily sales voucher: on an account of no sales-book
// class, an invoice ("FV") of a range of numbers. The day vouchers post
// the day's sales of a register as one such line per rate (its rate in
// PorcentajeImpuesto; 0 the exempt sales) beside the IVA line of the rate,
// with the same documents on the same side: the book takes the base from
// them as posted, and the exempt sales from the lines at 0.
enum Columnas : int { cEmpresa, cFecha, cTercero, cNombreTercero, cNombreEmpresa, cDocumento, cDocumento2, cDocumento3,
                      cClase, cDebito, cCredito, cTasa, cTasa2, cTipoComprobante, cNumeroComprobante };

// The voucher, documents, side and rate a base line and its IVA lines share.
using ClaveBase = std::tuple<QString, QString, QString, QDate, QString, QString, QString, bool, QString>;

// The account is left out of the key because a base and its IVA are posted to different accounts.
// The side keeps a sale (credit) apart from a return (debit) in the same voucher, and the rate is
// written with two decimals so that both lines give the same text for the same rate.
ClaveBase claveBase(const Recordset& r, int i, bool credito, const Decimal& tasa)
{
    return {textoDe(r.valor(i, cEmpresa)), textoDe(r.valor(i, cTipoComprobante)), textoDe(r.valor(i, cNumeroComprobante)),
            r.valor(i, cFecha).toDate(), textoDe(r.valor(i, cDocumento)), textoDe(r.valor(i, cDocumento2)),
            textoDe(r.valor(i, cDocumento3)), credito, tasa.toString(2)};
}

// Copies the totals into the column of their own rate, so it must run after the totals and the
// rate are set. With the 16 set it does nothing, and a line at 10, 9 or 7 is later counted among
// the other rates.
void fijarPorTasa(LineaLibroVentas& l, TasasLibroVentas t)
{
    if (t != TasasLibroVentas::De12)
        return;
    if (l.PorcentajeImpuesto == Decimal::entero(10)) {
        l.TotalMercanciaTasa10 = l.TotalMercancia;
        l.TotalImpuesto10 = l.TotalImpuesto;
    } else if (l.PorcentajeImpuesto == Decimal::entero(9)) {
        l.TotalMercanciaTasa9 = l.TotalMercancia;
        l.TotalImpuesto9 = l.TotalImpuesto;
    } else if (l.PorcentajeImpuesto == Decimal::entero(7)) {
        l.TotalMercanciaTasa7 = l.TotalMercancia;
        l.TotalImpuesto7 = l.TotalImpuesto;
    }
}

// The book's lines of one read: the day vouchers' bases first, then each
// row's lines.
class LineasDeVentas {
public:
    // Keeps references to the rows and to the head company's code, not copies: both must outlive
    // the object. leerLineas creates it and reads it within one statement.
    LineasDeVentas(const Recordset& r, const QString& matriz, TasasLibroVentas t) : r_(r), matriz_(matriz), t_(t) {}

    // Meant to run once per object, as a second run would add the bases again to the same map.
    QVector<LineaLibroVentas> leer()
    {
        // Needs a full pass of its own before any line is built, because an IVA line can come
        // before its base line in the voucher and would not find it yet.
        contarBases();
        QVector<LineaLibroVentas> lineas;
        lineas.reserve(r_.cantidad());
        for (int i = 0; i < r_.cantidad(); ++i)
            agregar(i, lineas);
        return lineas;
    }

private:
    // The sum of the base lines under one key, and whether an IVA line has already received it.
    struct Base {
        Monto monto;
        bool tomada = false;
    };

    int clase(int i) const { return r_.valor(i, cClase).toInt(); }
    Decimal tasa(int i) const
    {
        // The reduced classes carry their rate in PorcentajeImpuesto2, all others in
        // PorcentajeImpuesto. The result is also part of the key that ties an IVA line to its
        // base, so reading the wrong column would break that match as well as the printed rate.
        const int k = clase(i);
        return tasaDe(r_.valor(i, k == VentasReducida || k == DevReducida ? cTasa2 : cTasa));
    }

    // The day vouchers' bases by what they share with their IVA lines, and
    // the keys that have an IVA line (the bases of the others print alone).
    void contarBases()
    {
        for (int i = 0; i < r_.cantidad(); ++i) {
            const int k = clase(i);
            const Monto debito = montoDe(r_.valor(i, cDebito)), credito = montoDe(r_.valor(i, cCredito));
            if (k == 0) {
                // Base lines with the same key add up: two credits of 600 and 400 at 16 in one
                // voucher, with the same documents, become one base of 1000.
                Base& b = bases_[claveBase(r_, i, !credito.esCero(), tasaDe(r_.valor(i, cTasa)))];
                b.monto += credito.esCero() ? debito : credito;
            } else if (k >= VentasGeneral && k <= DevReducida) {
                // Follows what agregar prints: sales classes count on both sides, return classes
                // only on the debit. A key noted here silences its base lines, so noting one for a
                // line that prints nothing would lose the base from the book.
                if (!credito.esCero() && k <= VentasReducida)
                    conIva_.insert(claveBase(r_, i, true, tasa(i)));
                if (!debito.esCero())
                    conIva_.insert(claveBase(r_, i, false, tasa(i)));
            }
        }
    }

    // The base of an IVA line: its day voucher's, taken once by the first
    // IVA line of the key; without one, worked back from the IVA.
    Monto base(int i, bool credito, Monto impuesto, const Decimal& t)
    {
        // With a posted base of 1000 at 16 and two IVA lines of 100 and 60, the first line gets
        // 1000 and the second 0; once agruparLineas has merged them the document shows 1000 and
        // 160. Without a posted base, an IVA of 160 at 16 gives 160 / 0.16 = 1000.
        const auto b = bases_.find(claveBase(r_, i, credito, t));
        if (b == bases_.end())
            return baseDeImpuesto(impuesto, t);
        const Monto m = b->second.tomada ? Monto() : b->second.monto;
        // Without this mark every further IVA line of the key would bring the whole base again and
        // inflate the total.
        b->second.tomada = true;
        return m;
    }

    // What every line of the row shares: its day, third party and papers.
    LineaLibroVentas comun(int i) const
    {
        const QString empresa = textoDe(r_.valor(i, cEmpresa));
        const QString tercero = textoDe(r_.valor(i, cTercero));
        LineaLibroVentas l;
        l.Fecha = r_.valor(i, cFecha).toDate();
        // A day summary: no third party, or the store's buyers who are not
        // taxpayers.
        const bool resumen = tercero == tipo_comprobante::ninguno() || tercero == tercero::NoContribuyente;
        // An empty tax id marks the line as a day summary. ConsolidadoVentas::lineas relies on it
        // to choose the stores' lines of a consolidated book.
        l.Rif = resumen ? QString(QLatin1String("")) : tercero;
        // The head company's summaries get the fixed name NombreCasaMatriz, and a store's get the
        // store's name. Totales and grupos compare against that fixed name to tell the head
        // office's side from the customers', so a summary under another name would move to the
        // customer blocks.
        l.NombreTercero = !resumen ? textoDe(r_.valor(i, cNombreTercero))
                                   : empresa == matriz_ ? NombreCasaMatriz : textoDe(r_.valor(i, cNombreEmpresa));
        l.Serie = textoDe(r_.valor(i, cDocumento2));
        l.ReporteZ = textoDe(r_.valor(i, cDocumento3));
        return l;
    }

    // A sale ("V") or a return ("D") with its IVA and base.
    void gravada(LineaLibroVentas x, bool venta, const QString& documento, const Decimal& t, Monto impuesto, Monto base,
                 QVector<LineaLibroVentas>& lineas) const
    {
        x.Tipo = venta ? QStringLiteral("V") : QStringLiteral("D");
        (venta ? x.FacturaInicialFinal : x.NotaCreditoInicialFinal) = documento;
        // Amounts arrive here positive and a return turns them negative: a debit of 160 on a base
        // of 1000 becomes -160 and -1000, with a total of -1160. Plain sums of the column then
        // give the net sales.
        x.TotalImpuesto = venta ? impuesto : -impuesto;
        x.TotalMercancia = venta ? base : -base;
        x.TotalVentaNotaCredito = x.TotalMercancia + x.TotalImpuesto;
        x.PorcentajeImpuesto = t;
        // Comes last because it copies the signed totals and looks at the rate just set.
        fijarPorTasa(x, t_);
        lineas.push_back(x);
    }

    static void exenta(LineaLibroVentas x, bool venta, const QString& documento, Monto monto,
                       QVector<LineaLibroVentas>& lineas)
    {
        x.Tipo = venta ? QStringLiteral("V") : QStringLiteral("D");
        (venta ? x.FacturaInicialFinal : x.NotaCreditoInicialFinal) = documento;
        // The other totals and the rate stay at zero, so an exempt amount is not part of
        // TotalVentaNotaCredito and is later summed in the category of rate 0.
        x.VExenta = monto;  // an exempt return: negative
        lineas.push_back(x);
    }

    void agregar(int i, QVector<LineaLibroVentas>& lineas)
    {
        const int k = clase(i);
        const Monto debito = montoDe(r_.valor(i, cDebito)), credito = montoDe(r_.valor(i, cCredito));
        const Decimal t = tasa(i);
        const LineaLibroVentas l = comun(i);
        const QString documento = textoDe(r_.valor(i, cDocumento));
        switch (k) {
        case 0: {
            // A day voucher's base: with its IVA lines; alone, an exempt
            // sale or return at 0, else a base whose IVA is 0.
            const bool deVenta = !credito.esCero();
            // An IVA line of the same key exists and will fetch this amount through base();
            // printing it here too would count the sale twice.
            if (conIva_.count(claveBase(r_, i, deVenta, t)))
                break;
            // A rate of 0 means an exempt amount, signed by its side: a credit of 200 prints as
            // 200, a debit of 200 as -200. With a rate but no IVA line, the base still prints as
            // taxed, with a tax of 0.
            if (t.esCero())
                exenta(l, deVenta, documento, credito - debito, lineas);
            else if (deVenta)
                gravada(l, true, documento, t, Monto(), credito, lineas);
            else
                gravada(l, false, documento, t, Monto(), debito, lineas);
            break;
        }
        case VentasGeneral:
        case VentasReducida:
            // The side decides the kind, not the account: a debit on a sales account is a return.
            // The two tests are independent, so a row with both amounts gives two lines.
            if (!credito.esCero())
                gravada(l, true, documento, t, credito, base(i, true, credito, t), lineas);
            if (!debito.esCero())
                gravada(l, false, documento, t, debito, base(i, false, debito, t), lineas);
            break;
        case DevGeneral:
        case DevReducida:
            if (!debito.esCero())
                gravada(l, false, documento, t, debito, base(i, false, debito, t), lineas);
            break;
        case NoGravadas:
        case DevNoGravadas:
            // Here the class decides between sale and return, and the side gives only the sign: a
            // debit of 50 on class 6 is a "V" line of -50.
            exenta(l, k == NoGravadas, documento, credito - debito, lineas);
            break;
        // A withholding uses the papers differently: Documento is the voucher number and
        // Documento2, which comun placed in Serie, is the invoice it affects. Both printer fields
        // are therefore cleared, and the invoice is taken from l, which still has it. The withheld
        // amount is positive on the debit.
        case Retencion: {
            LineaLibroVentas x = l;
            x.Tipo = QStringLiteral("R");
            x.Serie.clear();
            x.ReporteZ.clear();
            x.ComprobanteRetencion = documento;
            x.DocumentoAfectado = l.Serie;
            x.MontoRetenido = debito - credito;
            lineas.push_back(x);
            break;
        }
        default:
            break;
        }
    }

    const Recordset& r_;
    const QString& matriz_;
    TasasLibroVentas t_;
    std::map<ClaveBase, Base> bases_;
    std::set<ClaveBase> conIva_;
};

QVector<LineaLibroVentas> leerLineas(Conexion& c, Fuente f, const QString& matriz, const QDate& desde,
                                     const QDate& hasta, TasasLibroVentas t, const QString& sucursal = QString())
{
    // The values follow the order of the placeholders in sqlLineas: the common conditions, the
    // class condition, then the condition of the source. The branches below must keep that order,
    // with the branch's code before the voucher type.
    QVariantList v{matriz, desde, hasta, tipo_comprobante::ventasNoFiscales()};
    if (f != Fuente::SinInterfaz)
        v << tipo_comprobante::ventasDiarias() << tipo_documento::facturaVenta() << QStringLiteral("%-%");
    if (f == Fuente::Sucursal)
        v << sucursal;
    if (f != Fuente::SinInterfaz)
        v << tipo_comprobante::ventasDiarias();
    const Recordset r = c.consultar(sqlLineas(f), v, Plan::PorValores);
    return LineasDeVentas(r, matriz, t).leer();
}

} // namespace

// This function and the next two return the lines as read, one or two per ledger line; merging
// those of one document is left to the caller.
QVector<LineaLibroVentas> VW_LIBROVENTAS_CONSOLIDADO_TIENDAS(Conexion& c, const QString& matriz, const QDate& desde,
                                                             const QDate& hasta, TasasLibroVentas t)
{
    return leerLineas(c, Fuente::Tiendas, matriz, desde, hasta, t);
}

QVector<LineaLibroVentas> VW_LIBROVENTAS_CONSOLIDADO(Conexion& c, const QString& matriz, const QDate& desde,
                                                     const QDate& hasta, TasasLibroVentas t)
{
    return leerLineas(c, Fuente::Consolidado, matriz, desde, hasta, t);
}

QVector<LineaLibroVentas> VW_LIBROVENTAS_CONSOLIDADO_SIN_INTERFAZ(Conexion& c, const QString& matriz,
                                                                 const QDate& desde, const QDate& hasta,
                                                                 TasasLibroVentas t)
{
    return leerLineas(c, Fuente::SinInterfaz, matriz, desde, hasta, t);
}

QVector<LineaLibroVentas> lineasVentasSucursal(Conexion& c, const QString& matriz, const QString& sucursal,
                                               const QDate& desde, const QDate& hasta)
{
    QVector<LineaLibroVentas> libro;
    // The rate set is fixed to the 16 one, so the own columns of 10, 9 and 7 stay at zero for a
    // branch whatever the dates are.
    agruparLineas(leerLineas(c, Fuente::Sucursal, matriz, desde, hasta, TasasLibroVentas::De16, sucursal), libro);
    return libro;
}

Resultado rolesDelLibroVentas(Conexion& c, const QString& matriz, const QString& empresa, bool consolidado,
                              const QDate& desde, const QDate& hasta)
{
    // One account with a role anywhere in the chart is enough to pass. This check catches a chart
    // with no roles at all, not one where only some are assigned.
    if (c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE CuentaLibroVentas <> 0 ") + c.dialecto().limite(1))
            .isValid())
        return Resultado::exito();
    // The end is the day after the last one, exclusive, so a line of the last day counts even if
    // its date carries a time.
    QString sql = QStringLiteral("SELECT 1 FROM MOVIMIENTO WHERE TipoComprobante = ? AND Fecha >= ? AND Fecha < ? "
                                 "AND Matriz = ? ");
    QVariantList valores{tipo_comprobante::ventasDiarias(), desde, hasta.addDays(1), matriz};
    if (!consolidado) {
        sql += QStringLiteral("AND Empresa = ? ");
        valores << empresa;
    }
    // Without daily sales vouchers in the period there is nothing the missing roles would hide, so
    // an empty book is accepted.
    if (!c.valor(sql + c.dialecto().limite(1), valores, Plan::PorValores).isValid())
        return Resultado::exito();
    // The roles the book reads: every one but "No Aplica", the discount
    // and the exports.
    QStringList faltan;
    // Lists all seven roles without asking which are assigned, since reaching this point means
    // that none is.
    for (int papel : {1, 2, 3, 4, 6, 8, 9})
        faltan << QStringLiteral("\"") + rolesLibroVentas().value(papel) + QStringLiteral("\"");
    return Resultado::rechazo(
        QStringLiteral("Hay comprobantes de ventas diarias ('%1') en el período, pero ninguna cuenta del Plan de Cuentas "
                       "tiene un papel en el Libro de Ventas. Asigne en el Plan de Cuentas, a las cuentas de IVA, los "
                       "papeles del Libro de Ventas que faltan: %2.")
            .arg(tipo_comprobante::ventasDiarias(), faltan.join(QStringLiteral(", "))));
}

// Only documents with a hyphen, the mark of a number range, count as a sign of daily vouchers.
// ConsolidadoVentas::lineas uses the answer to choose between the two ways of reading the head
// company.
bool ExisteMovimientoLibroVentas(Conexion& c, const QString& matriz, const QString& empresa, const QDate& desde,
                                 const QDate& hasta)
{
    // A line of a sales-book role, or a day voucher's sales line (a day of
    // exempt sales alone has no IVA line).
    return c.valor(QStringLiteral("SELECT 1 FROM MOVIMIENTO M JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta "
                                  "WHERE (C.CuentaLibroVentas <> 0 OR (M.TipoComprobante = ? "
                                  "AND COALESCE(C.CuentaLibroVentas, 0) = 0 AND M.TipoDocumento = ?)) "
                                  "AND M.Fecha BETWEEN ? AND ? AND M.Matriz = ? "
                                  "AND M.Empresa = ? AND M.ValorDebito + M.ValorCredito <> 0 AND M.Documento LIKE ? ") +
                       c.dialecto().limite(1),
                   {tipo_comprobante::ventasDiarias(), tipo_documento::facturaVenta(), desde, hasta, matriz, empresa,
                    QStringLiteral("%-%")},
                   Plan::PorValores)
        .isValid();
}

// ---------------------------------------------------------------- #LIBROVENTA

QVariantList ConsultaLibroVentas::argumentos() const
{
    // desdeArgumentos reads this list by position, so the two must change together, along with the
    // size it checks.
    return {matriz, consolidado ? 1 : 0, porFecha ? 1 : 0, desde, hasta, tasas == TasasLibroVentas::De12 ? 12 : 16};
}

ConsultaLibroVentas ConsultaLibroVentas::desdeArgumentos(const QVariantList& a)
{
    if (a.size() != 6)
        throw std::invalid_argument("Los argumentos del libro de ventas no son los esperados.");
    ConsultaLibroVentas q;
    q.matriz = a[0].toString();
    q.consolidado = a[1].toInt() != 0;
    q.porFecha = a[2].toInt() != 0;
    q.desde = a[3].toDate();
    q.hasta = a[4].toDate();
    q.tasas = a[5].toInt() == 12 ? TasasLibroVentas::De12 : TasasLibroVentas::De16;
    // The range is checked again because a report can be run from an argument list alone, and the
    // list holds both the dates and the rate set.
    if (const Resultado r = rangoDeUnJuegoDeTasas(q.desde, q.hasta); !r)
        throw std::invalid_argument(r.mensaje().toStdString());
    return q;
}

// The lines of one document, printer, Z report, kind and rate as one.
void agruparLineas(const QVector<LineaLibroVentas>& de, QVector<LineaLibroVentas>& en)
{
    using Clave = std::tuple<QDate, QString, QString, QString, QString, QString, QString, QString, qint64, int>;
    // Starts empty even when the target list already has lines, so only lines of this call are
    // merged with each other. That keeps the stores' lines apart from the head company's in a
    // consolidated book.
    std::map<Clave, int> indice;
    for (const LineaLibroVentas& l : de) {
        const Clave k{l.Fecha, l.Rif, l.NombreTercero, l.FacturaInicialFinal, l.NotaCreditoInicialFinal,
                      l.Serie, l.ReporteZ, l.Tipo, l.PorcentajeImpuesto.mantisa(), l.PorcentajeImpuesto.escala()};
        // The candidate position is the one the line will have if the key is new. For a known key
        // emplace changes nothing and returns the position of the earlier line, which then takes
        // the amounts.
        const auto [it, nuevo] = indice.emplace(k, int(en.size()));
        if (nuevo) {
            en.push_back(l);
            continue;
        }
        LineaLibroVentas& g = en[it->second];
        g.TotalMercancia += l.TotalMercancia;
        g.TotalImpuesto += l.TotalImpuesto;
        g.TotalVentaNotaCredito += l.TotalVentaNotaCredito;
        g.MontoRetenido += l.MontoRetenido;
        g.VExenta += l.VExenta;
        // Texts can't be added, so the greatest one stays; a line with an empty value doesn't
        // erase the one already found.
        g.ComprobanteRetencion = std::max(g.ComprobanteRetencion, l.ComprobanteRetencion);
        g.DocumentoAfectado = std::max(g.DocumentoAfectado, l.DocumentoAfectado);
        g.TotalMercanciaTasa10 += l.TotalMercanciaTasa10;
        g.TotalMercanciaTasa9 += l.TotalMercanciaTasa9;
        g.TotalMercanciaTasa7 += l.TotalMercanciaTasa7;
        g.TotalImpuesto10 += l.TotalImpuesto10;
        g.TotalImpuesto9 += l.TotalImpuesto9;
        g.TotalImpuesto7 += l.TotalImpuesto7;
    }
}

QVector<LineaLibroVentas> ConsolidadoVentas::lineas(const ConsultaLibroVentas& q)
{
    QVector<LineaLibroVentas> libro;
    if (q.consolidado) {
        QVector<LineaLibroVentas> tiendas;
        // Only the stores' day summaries enter the consolidated book; lines that name a taxpayer
        // are left out here.
        for (const LineaLibroVentas& l : VW_LIBROVENTAS_CONSOLIDADO_TIENDAS(c_, q.matriz, q.desde, q.hasta, q.tasas))
            if (l.Rif.isEmpty())
                tiendas.push_back(l);
        agruparLineas(tiendas, libro);
    }
    // Daily vouchers of the head company are read with their posted bases and merged by document.
    // Otherwise all its vouchers are read, the bases are worked back from the IVA, and each line
    // is added as it stands.
    if (ExisteMovimientoLibroVentas(c_, q.matriz, q.matriz, q.desde, q.hasta))
        agruparLineas(VW_LIBROVENTAS_CONSOLIDADO(c_, q.matriz, q.desde, q.hasta, q.tasas), libro);
    else
        libro += VW_LIBROVENTAS_CONSOLIDADO_SIN_INTERFAZ(c_, q.matriz, q.desde, q.hasta, q.tasas);
    return libro;
}

// ---------------------------------------------------------------- the blocks

namespace {

// Where a line's rate falls in the set: the general rate, 0, the own
// columns 10, 9, 7 (rate set 12 only), or any other.
enum Categoria { General, Cero, Tasa10, Tasa9, Tasa7, Otra, kCategorias };
// Same order as Tasa10, Tasa9 and Tasa7 in Categoria: desdeSumas pairs them by adding an index to
// Tasa10, so neither list can be reordered alone.
constexpr int kTasasPropias[] = {10, 9, 7};

// Under the 12 set a rate of 16 falls in Otra, and under the 16 set so do 12, 10, 9 and 7. No line
// is dropped for having an unexpected rate.
Categoria categoriaDe(const Decimal& p, TasasLibroVentas t)
{
    if (p.esCero())
        return Cero;
    if (p == Decimal::entero(t == TasasLibroVentas::De12 ? 12 : 16))
        return General;
    if (t == TasasLibroVentas::De12) {
        if (p == Decimal::entero(10))
            return Tasa10;
        if (p == Decimal::entero(9))
            return Tasa9;
        if (p == Decimal::entero(7))
            return Tasa7;
    }
    return Otra;
}

struct Sumas {
    Monto mercancia, impuesto, venta, exenta, retenido, mercanciaTasa, impuestoTasa;
    bool hay = false;
    Decimal tasa;  // of any one line
};
using PorCategoria = std::array<Sumas, kCategorias>;

void sumar(PorCategoria& s, const LineaLibroVentas& l, TasasLibroVentas t)
{
    const Categoria k = categoriaDe(l.PorcentajeImpuesto, t);
    Sumas& x = s[k];
    // Keeps the rate of the first line. It is the same for all lines in every category but Otra,
    // where different rates can meet.
    if (!x.hay)
        x.tasa = l.PorcentajeImpuesto;
    x.hay = true;
    x.mercancia += l.TotalMercancia;
    x.impuesto += l.TotalImpuesto;
    x.venta += l.TotalVentaNotaCredito;
    x.exenta += l.VExenta;
    x.retenido += l.MontoRetenido;
    // Categories without a column of their own fall through to the column of 7, which adds zero,
    // because fijarPorTasa fills that column only for lines at 7.
    x.mercanciaTasa += k == Tasa10 ? l.TotalMercanciaTasa10 : k == Tasa9 ? l.TotalMercanciaTasa9 : l.TotalMercanciaTasa7;
    x.impuestoTasa += k == Tasa10 ? l.TotalImpuesto10 : k == Tasa9 ? l.TotalImpuesto9 : l.TotalImpuesto7;
}

// The sums of the day and printer, and of each invoice range and
// credit-note range within them, by kind and rate, apart for the
// customers' lines and the head office's own.
struct Totales {
    using Dia = std::tuple<bool, QDate, QString, QString>;             // side, Fecha, Serie, Tipo
    using Rango = std::tuple<bool, QDate, QString, QString, QString>;  // ... and the range
    std::map<Dia, PorCategoria> dia;
    std::map<Rango, PorCategoria> factura, nota;

    Totales(const QVector<LineaLibroVentas>& lineas, TasasLibroVentas t)
    {
        for (const LineaLibroVentas& l : lineas) {
            const bool casa = l.NombreTercero == NombreCasaMatriz;
            // Every line enters the three maps, and each block later reads the one with its scope:
            // invoice range for customer sales, note range for customer returns, whole day and
            // printer for the head office.
            sumar(dia[{casa, l.Fecha, l.Serie, l.Tipo}], l, t);
            sumar(factura[{casa, l.Fecha, l.Serie, l.Tipo, l.FacturaInicialFinal}], l, t);
            sumar(nota[{casa, l.Fecha, l.Serie, l.Tipo, l.NotaCreditoInicialFinal}], l, t);
        }
    }
};

// One row of the record source, before its columns.
struct FilaBloque {
    LineaLibroVentas l;  // identity, and the amounts at the general rate and 0
    // Index 0 is the rate 10, 1 is 9 and 2 is 7, as in kTasasPropias.
    Monto mercancia[3], impuesto[3], venta[3];
    Decimal tasa[3];
    Monto otraMercancia, otraImpuesto, otraVenta;
    Decimal otraTasa;
};

// The amounts of a row from the sums of its scope: general and 0, the own
// rates, any other.
void desdeSumas(FilaBloque& f, const PorCategoria& s, const PorCategoria& tasaDe)
{
    // For an invoice range with 1000 plus 160 at 16 and an exempt 200, the row gets 1000, 160 and
    // 1160 here. The 200 is in the exempt sum, which the caller sets in VExenta.
    f.l.TotalMercancia = s[General].mercancia + s[Cero].mercancia;
    f.l.TotalImpuesto = s[General].impuesto + s[Cero].impuesto;
    f.l.TotalVentaNotaCredito = s[General].venta + s[Cero].venta;
    // The rate may come from a wider scope than the amounts, so a row without general-rate sales
    // of its own can still show the general rate of its day.
    f.l.PorcentajeImpuesto = tasaDe[General].hay ? tasaDe[General].tasa : Decimal();
    for (int i = 0; i < 3; ++i) {
        const Sumas& x = s[Tasa10 + i];
        f.mercancia[i] = x.mercanciaTasa;
        f.impuesto[i] = x.impuestoTasa;
        f.venta[i] = x.venta;
        f.tasa[i] = x.mercanciaTasa.esCero() ? Decimal() : Decimal::entero(kTasasPropias[i]);
    }
    f.otraMercancia = s[Otra].mercancia;
    f.otraImpuesto = s[Otra].impuesto;
    f.otraVenta = s[Otra].venta;
    f.otraTasa = s[Otra].hay ? s[Otra].tasa : Decimal();
}

// The groups of a block: the lines of its kind and side (customers or the
// head office) by the block's keys.
template <class Clave, class FClave>
std::map<Clave, FilaBloque> grupos(const QVector<LineaLibroVentas>& lineas, const char* tipo, bool casaMatriz, FClave clave)
{
    std::map<Clave, FilaBloque> g;
    for (const LineaLibroVentas& l : lineas) {
        if (l.Tipo != QLatin1String(tipo) || (l.NombreTercero == NombreCasaMatriz) != casaMatriz)
            continue;
        auto [it, nuevo] = g.try_emplace(clave(l));
        FilaBloque& f = it->second;
        if (nuevo) {
            f.l = l;
            // Cleared because the sum below also runs for the first line, which would otherwise
            // count its withholding twice.
            f.l.MontoRetenido = Monto();
        } else {
            // Matters when the key leaves these texts out, as for the head office: ranges "1-50"
            // and "51-90" of one day give one row that shows "51-90", the greater as text.
            f.l.FacturaInicialFinal = std::max(f.l.FacturaInicialFinal, l.FacturaInicialFinal);
            f.l.NotaCreditoInicialFinal = std::max(f.l.NotaCreditoInicialFinal, l.NotaCreditoInicialFinal);
            f.l.ComprobanteRetencion = std::max(f.l.ComprobanteRetencion, l.ComprobanteRetencion);
            f.l.DocumentoAfectado = std::max(f.l.DocumentoAfectado, l.DocumentoAfectado);
        }
        f.l.MontoRetenido += l.MontoRetenido;
    }
    return g;
}

const PorCategoria& buscar(const auto& mapa, const auto& clave)
{
    // Static, so that the reference returned for a missing key stays valid after the call. Its
    // sums are all zero, and the row prints zeros.
    static const PorCategoria vacio{};
    const auto it = mapa.find(clave);
    return it == mapa.end() ? vacio : it->second;
}

QVector<FilaBloque> bloques(const QVector<LineaLibroVentas>& lineas, TasasLibroVentas t)
{
    const Totales tot(lineas, t);
    QVector<FilaBloque> filas;
    using Cliente = std::tuple<QDate, QString, QString, QString, QString, QString, QString>;
    auto cliente = [](const LineaLibroVentas& l) {
        return Cliente{l.Fecha, l.Rif, l.NombreTercero, l.Serie, l.ReporteZ, l.FacturaInicialFinal, l.NotaCreditoInicialFinal};
    };
    using Retenida = std::tuple<Cliente, QString>;
    auto retenida = [&](const LineaLibroVentas& l) { return Retenida{cliente(l), l.ComprobanteRetencion}; };
    using Casa = std::tuple<QDate, QString, QString, QString, QString>;
    auto casa = [](const LineaLibroVentas& l) { return Casa{l.Fecha, l.Rif, l.NombreTercero, l.Serie, l.ReporteZ}; };
    auto sinMontos = [](FilaBloque f) {
        const Monto r = f.l.MontoRetenido;
        LineaLibroVentas& l = f.l;
        l.TotalMercancia = l.TotalImpuesto = l.TotalVentaNotaCredito = l.VExenta = Monto();
        l.PorcentajeImpuesto = Decimal();
        l.MontoRetenido = r;
        return f;
    };
    // 1 customer sales: the sums of the row's own invoice range
    for (auto [k, f] : grupos<Cliente>(lineas, "V", false, cliente)) {
        // The grouped line supplies only the identity of the row. Its amounts are replaced by the
        // sums of the range, which bring together the lines at every rate.
        const PorCategoria& s = buscar(tot.factura, std::tuple{false, f.l.Fecha, f.l.Serie, QStringLiteral("V"), f.l.FacturaInicialFinal});
        desdeSumas(f, s, s);
        f.l.MontoRetenido = s[General].retenido + s[Cero].retenido;
        f.l.VExenta = s[Cero].exenta;
        filas.push_back(f);
    }
    // 2 customer returns: the sums of its credit-note range, the rate of
    // any return of the day and printer
    for (auto [k, f] : grupos<Cliente>(lineas, "D", false, cliente)) {
        const PorCategoria& s = buscar(tot.nota, std::tuple{false, f.l.Fecha, f.l.Serie, QStringLiteral("D"), f.l.NotaCreditoInicialFinal});
        desdeSumas(f, s, buscar(tot.dia, std::tuple{false, f.l.Fecha, f.l.Serie, QStringLiteral("D")}));
        f.l.MontoRetenido = s[General].retenido;
        f.l.VExenta = s[Cero].exenta;
        filas.push_back(f);
    }
    // 3 customer withholdings
    for (const auto& [k, f] : grupos<Retenida>(lineas, "R", false, retenida))
        filas.push_back(sinMontos(f));
    // 4 and 5 head-office sales and returns: the sums of the day and printer
    for (const char* tipo : {"V", "D"}) {
        // The key of these rows has no invoice or note range, so all the ranges of one day,
        // printer and Z report end in one row.
        for (auto [k, f] : grupos<Casa>(lineas, tipo, true, casa)) {
            const PorCategoria& s = buscar(tot.dia, std::tuple{true, f.l.Fecha, f.l.Serie, QString::fromLatin1(tipo)});
            desdeSumas(f, s, s);
            f.l.MontoRetenido = (t == TasasLibroVentas::De12 && QLatin1String(tipo) == QLatin1String("D"))
                                    ? s[General].retenido
                                    : s[General].retenido + s[Cero].retenido;
            f.l.VExenta = s[Cero].exenta;
            filas.push_back(f);
        }
    }
    // 6 head-office withholdings
    for (const auto& [k, f] : grupos<Retenida>(lineas, "R", true, retenida))
        filas.push_back(sinMontos(f));
    return filas;
}

} // namespace

QStringList ConsolidadoVentas::columnas(TasasLibroVentas t)
{
    return columnasLibroVentasComunes(t == TasasLibroVentas::De12 ? QVector<int>(std::begin(kTasasPropias), std::end(kTasasPropias))
                                                                   : QVector<int>{});
}

Recordset ConsolidadoVentas::filas(const ConsultaLibroVentas& q)
{
    return filas(lineas(q), q, empresaDelLibro(c_, q.matriz, q.matriz));
}

Recordset ConsolidadoVentas::filas(const QVector<LineaLibroVentas>& lineas, const ConsultaLibroVentas& q,
                                   const EmpresaLibro& empresa)
{
    QVector<FilaBloque> b = bloques(lineas, q.tasas);
    // Ordered by date, customer and kind ("V", "R", "D"), or by printer first.
    std::stable_sort(b.begin(), b.end(), [&](const FilaBloque& x, const FilaBloque& y) {
        // Printer order is only a first key: within one printer the rows still follow date,
        // customer and kind.
        if (!q.porFecha && x.l.Serie != y.l.Serie)
            return x.l.Serie < y.l.Serie;
        // The kinds are swapped between the two sides to sort them downwards, which gives "V",
        // "R", "D". Rows equal in all keys keep the order of the blocks, thanks to the stable
        // sort.
        return std::tie(x.l.Fecha, x.l.NombreTercero, y.l.Tipo) < std::tie(y.l.Fecha, y.l.NombreTercero, x.l.Tipo);
    });
    const QString vacio(QLatin1String(""));
    // The nine header values are repeated on every row. A book without lines therefore has no
    // header either, as it gives no rows.
    const QVector<QVariant> cabeza{empresa.nombre, empresa.direccion, empresa.telefono, vacio, empresa.codigo, vacio, vacio,
                                   diaImpreso(q.desde), diaImpreso(q.hasta)};
    QVector<QVector<QVariant>> filas;
    filas.reserve(b.size());
    for (const FilaBloque& f : b) {
        const LineaLibroVentas& l = f.l;
        QVector<QVariant> v = cabeza;
        // Values go by position and must match columnas(q.tasas): 9 of the header, 17 here and 5
        // at the end make 31, and the 12 set inserts four for each of its three own rates, 43 in
        // all.
        v << l.Fecha << l.Rif << l.NombreTercero << l.FacturaInicialFinal << l.NotaCreditoInicialFinal << l.Serie
          << l.ReporteZ << l.TotalMercancia.aVariant() << l.TotalImpuesto.aVariant() << l.TotalVentaNotaCredito.aVariant()
          << tasaVariant(l.PorcentajeImpuesto) << l.ComprobanteRetencion << l.DocumentoAfectado
          << l.MontoRetenido.aVariant() << (q.consolidado ? 1 : 0) << 0 << l.VExenta.aVariant();
        if (q.tasas == TasasLibroVentas::De12)
            for (int i = 0; i < 3; ++i)
                v << f.mercancia[i].aVariant() << f.impuesto[i].aVariant() << f.venta[i].aVariant() << tasaVariant(f.tasa[i]);
        v << l.Tipo << f.otraMercancia.aVariant() << f.otraImpuesto.aVariant() << f.otraVenta.aVariant()
          << tasaVariant(f.otraTasa);
        filas.push_back(v);
    }
    const QVector<Columna> d = definicionLibroVentas(columnas(q.tasas));
    Recordset r;
    r.cargar(d, std::move(filas));
    return r;
}

Decimal tasaMayor(const QVector<LineaLibroVentas>& lineas)
{
    // Starts at zero, so an empty book, or one with exempt sales and withholdings alone, gives 0.
    Decimal mayor;
    for (const LineaLibroVentas& l : lineas)
        mayor = std::max(mayor, l.PorcentajeImpuesto);
    return mayor;
}

std::optional<QString> reporteLibroVentasFiscal(const QVector<LineaLibroVentas>& lineas, TasasLibroVentas t)
{
    // The 16 set has one layout whatever the lines hold. With the 12 set the highest rate present
    // decides, and an empty or wholly exempt book takes the layout of 9 and 7. Any other highest
    // rate gives no layout, which the caller has to handle.
    if (t == TasasLibroVentas::De16)
        return QStringLiteral("crpLibroVentasFiscal1612");
    const Decimal mayor = tasaMayor(lineas);
    if (mayor == Decimal::entero(12))
        return QStringLiteral("crpLibroVentasFiscal12");
    if (mayor == Decimal::entero(10))
        return QStringLiteral("crpLibroVentasFiscal1210");
    if (mayor == Decimal::entero(9) || mayor == Decimal::entero(7) || mayor.esCero())
        return QStringLiteral("crpLibroVentasFiscal1297");
    return std::nullopt;
}

void registrarRutinaLibroVentasConsolidado()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    // The routine gets only a connection and the argument list and rebuilds the query values from
    // it. A malformed list therefore throws when the report runs, not when it is registered.
    RutinasReporte::registrar(RutinaLibroVentasConsolidado, [](Conexion& c, const QVariantList& a) {
        return ConsolidadoVentas(c).filas(ConsultaLibroVentas::desdeArgumentos(a));
    });
}

namespace {
// Registers the routine while the program's static objects are initialized; the comma operator
// discards the call and leaves 0 as the value. Later explicit calls find the flag set and do
// nothing.
const int g_rutina = (registrarRutinaLibroVentasConsolidado(), 0);
} // namespace

} // namespace lib
