/*
 * Turns ledger lines on sales-book accounts into the rows of a sales book and writes them in the
 * column order its layouts bind. One query feeds a single reader, which maps each line by its
 * class to zero, one or two rows and pushes them into whatever destination it is given. That
 * destination is either a list, which can then be used to choose the layout or be formed into a
 * record source, or a writer that forms the record source while the query is still being read.
 * Both ways end in the same row writer, so they give the same columns. The report routine is
 * registered at program start and uses the direct way.
 */
#include "books/libroventasnofiscal.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "books/comun.h"
#include "books/librocompras.h"
#include "database/conexion.h"
#include "database/fila.h"
#include "reports/imprimir.h"
#include "services/codigos.h"

namespace lib {

namespace {

// The sales-book classes of CuentaLibroVentas.
enum ClaseVentas : int {
    VentasGeneral = 1,
    VentasReducida = 2,
    DevolucionesGeneral = 3,
    DevolucionesReducida = 4,
    VentasNoGravadas = 6,
    Retencion = 8,
    DevolucionesNoGravadas = 9
};

// The placeholders are bound by position: head company, the company when there is one, first day,
// last day, excluded voucher type. The company condition exists only when the book is not
// consolidated, so the caller must bind its value under the same condition, or the later values
// shift by one. The selected columns are read by index too. Sorting down to voucher and line keeps
// lines of one day and name in a repeatable order.
QString sqlLineasVentas(bool consolidado)
{
    return QStringLiteral(
               "SELECT M.Fecha, M.Tercero, T.Nombre, M.Documento, M.Documento2, M.Documento3, "
               "C.CuentaLibroVentas, M.ValorDebito, M.ValorCredito, "
               "CASE WHEN C.CuentaLibroVentas IN (2, 4) THEN M.PorcentajeImpuesto2 ELSE M.PorcentajeImpuesto END "
               "FROM MOVIMIENTO M "
               "JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta "
               "JOIN TERCERO T ON T.Codigo = M.Tercero "
               "JOIN EMPRESA E ON E.Codigo = M.Empresa AND E.CodigoMatriz = M.Matriz "
               "WHERE M.Matriz = ? %1AND M.Fecha BETWEEN ? AND ? AND M.TipoComprobante <> ? "
               "AND C.CuentaLibroVentas IN (1, 2, 3, 4, 6, 8, 9) "
               "AND (C.CuentaLibroVentas NOT IN (6, 9) OR E.ExcentaDeImpuesto = 1) "
               "ORDER BY M.Fecha, T.Nombre, M.Empresa, M.TipoComprobante, M.NumeroComprobante, M.Linea")
        .arg(consolidado ? QString() : QStringLiteral("AND M.Empresa = ? "));
}

// One ledger line as read. The same object is refilled for every record, so each field must be
// assigned on every read or it would keep the previous line's value.
struct LineaVentas {
    QDate fecha;
    QString tercero, nombre, documento, documento2, documento3;
    int clase = 0;
    Monto debito, credito;
    Decimal tasa;  // the line's rate of its class: the second rate for the reduced classes (2, 4)
};

// The fields common to every kind of row. Amounts and document numbers stay at their defaults, so
// each caller fills only what its kind carries.
FilaVentaContable filaBase(const LineaVentas& l, const QString& tipo)
{
    FilaVentaContable f;
    f.Fecha = l.fecha;
    f.Rif = l.tercero;
    f.NombreTercero = l.nombre;
    f.Serie = l.documento2;
    f.ReporteZ = l.documento3;
    f.Tipo = tipo;
    return f;
}

// A tax of 160 at 16 gives a base of 1000 and a total of 1160. The total is added up from the base
// already worked back, so the three printed amounts always agree.
FilaVentaContable venta(const LineaVentas& l, Monto impuesto, const Decimal& tasa)
{
    FilaVentaContable f = filaBase(l, QStringLiteral("V"));
    f.FacturaInicialFinal = l.documento;
    f.TotalImpuesto = impuesto;
    f.TotalMercancia = baseDeImpuesto(impuesto, tasa);
    f.TotalVentaNotaCredito = f.TotalMercancia + impuesto;
    f.PorcentajeImpuesto = tasa;
    return f;
}

// The mirror of a sale with every amount negated: a tax of 160 at 16 gives -160, a base of -1000
// and a total of -1160, so returns subtract when the book is summed.
FilaVentaContable devolucion(const LineaVentas& l, Monto impuesto, const Decimal& tasa)
{
    FilaVentaContable f = filaBase(l, QStringLiteral("D"));
    f.NotaCreditoInicialFinal = l.documento;
    f.DocumentoAfectado = l.documento3;
    f.TotalImpuesto = -impuesto;
    f.TotalMercancia = -baseDeImpuesto(impuesto, tasa);
    f.TotalVentaNotaCredito = f.TotalMercancia + f.TotalImpuesto;
    f.PorcentajeImpuesto = tasa;
    return f;
}

// The rows a line gives, each handed to `filas.push_back` as it is made
// (a list, or the writer of the layout's rows).
template <class Destino>
void filasDeLinea(const LineaVentas& l, Destino& filas)
{
    const Monto total = l.debito + l.credito;
    switch (l.clase) {
    case VentasGeneral:
    case VentasReducida: {
        // The two sides are tested separately: a line with both a credit and a debit gives two
        // rows, the sale first, and a side at 0 gives none.
        if (!l.credito.esCero())
            filas.push_back(venta(l, l.credito, l.tasa));
        if (!l.debito.esCero())
            filas.push_back(devolucion(l, l.debito, l.tasa));
        break;
    }
    case DevolucionesGeneral:
    case DevolucionesReducida:
        // Only the debit counts on the return classes; a credit there gives no row.
        if (!l.debito.esCero())
            filas.push_back(devolucion(l, l.debito, l.tasa));
        break;
    case VentasNoGravadas:
        if (!total.esCero()) {  // the query keeps only the exempt companies' lines
            FilaVentaContable f = filaBase(l, QStringLiteral("V"));
            f.FacturaInicialFinal = l.documento;
            // The amount goes to VExenta alone, whichever side it was posted on. A value other
            // than 0 there is also what later keeps the row out of the per-rate columns.
            f.VExenta = total;
            filas.push_back(std::move(f));
        }
        break;
    case DevolucionesNoGravadas:
        if (!total.esCero()) {
            FilaVentaContable f = filaBase(l, QStringLiteral("D"));
            f.NotaCreditoInicialFinal = l.documento;
            f.DocumentoAfectado = l.documento2;
            f.VExenta = -total;
            filas.push_back(std::move(f));
        }
        break;
    case Retencion:
        if (!total.esCero()) {
            FilaVentaContable f = filaBase(l, QStringLiteral("R"));
            // On a withholding the second document is the affected invoice, so the Serie and
            // ReporteZ copied by filaBase are emptied.
            f.Serie.clear();
            f.ReporteZ.clear();
            f.ComprobanteRetencion = l.documento;
            f.DocumentoAfectado = l.documento2;
            // The side gives the sign: a debit of 120 prints as 120, a credit of 120, such as a
            // reversal, as -120.
            f.MontoRetenido = l.debito - l.credito;
            filas.push_back(std::move(f));
        }
        break;
    default:
        break;
    }
}

} // namespace

// The order here is the one desdeArgumentos reads back by position; change both together.
QVariantList ConsultaLibroVentasNoFiscal::argumentos() const
{
    return {matriz, empresa, consolidado ? 1 : 0, desde, hasta};
}

ConsultaLibroVentasNoFiscal ConsultaLibroVentasNoFiscal::desdeArgumentos(const QVariantList& a)
{
    if (a.size() != 5)
        throw std::invalid_argument("Los argumentos del libro de ventas no son los esperados.");
    ConsultaLibroVentasNoFiscal q;
    q.matriz = a[0].toString();
    q.empresa = a[1].toString();
    q.consolidado = a[2].toInt() != 0;
    q.desde = a[3].toDate();
    q.hasta = a[4].toDate();
    return q;
}

namespace {

// Reads the book's lines row by row, each line's rows handed to `filas`
// as they are made: nothing of a line is kept once its rows are out.
template <class Destino>
void leerLineasVentas(Conexion& c, const ConsultaLibroVentasNoFiscal& q, Destino& filas)
{
    QVariantList v{q.matriz};
    if (!q.consolidado)
        v << q.empresa;
    v << q.desde << q.hasta << tipo_comprobante::ventasNoFiscales();
    LineaVentas l;
    c.recorrer(sqlLineasVentas(q.consolidado), v, [&filas, &l](const FilaLeida& r) {
        l.fecha = r.valor(0).toDate();
        l.tercero = textoDe(r, 1);
        l.nombre = textoDe(r, 2);
        l.documento = textoDe(r, 3);
        l.documento2 = textoDe(r, 4);
        l.documento3 = textoDe(r, 5);
        l.clase = enteroDe(r, 6);
        l.debito = montoDe(r, 7);
        l.credito = montoDe(r, 8);
        l.tasa = tasaDe(r, 9);
        filasDeLinea(l, filas);
    }, Plan::PorValores);
}

} // namespace

QVector<FilaVentaContable> lineasLibroVentasNoFiscal(Conexion& c, const ConsultaLibroVentasNoFiscal& q)
{
    QVector<FilaVentaContable> filas;
    leerLineasVentas(c, q, filas);
    return filas;
}

// ---------------------------------------------------------------- record source

namespace {

// The order of these rates is both the order of the column names and the order in which
// escribirFila writes the amounts, so the two stay in step. 12 is left out because its columns
// come earlier in the row.
constexpr int kTasasPropias[] = {10, 9, 7, 16};

const QStringList& nombresColumnas()
{
    static const QStringList c = columnasLibroVentasComunes(QVector<int>(std::begin(kTasasPropias), std::end(kTasasPropias)));
    return c;
}

QVector<Columna> definicionVentas()
{
    return definicionLibroVentas(nombresColumnas());
}

// The four amount columns of one rate: base, tax, total, rate (the rate
// only when the base is not 0).
void columnasDeTasa(FilasLibro& f, bool en, const FilaVentaContable& v, const Decimal& tasa)
{
    // A group whose rate is not the row's still writes its four cells, as zeros, so the columns
    // after it keep their place.
    const Monto cero;
    f.monto(en ? v.TotalMercancia : cero).monto(en ? v.TotalImpuesto : cero).monto(en ? v.TotalVentaNotaCredito : cero)
        .tasa(en && !v.TotalMercancia.esCero() ? tasa : Decimal());
}

// Cells are written strictly by position, so each call must match the column names in number and
// order. A taxed row fills exactly one rate group: at 16 the group of 16, at 8 the last one.
// Exempt rows and withholdings leave all of them at 0.
void escribirFila(FilasLibro& f, const FilaVentaContable& v, const QVector<QByteArray>& cabeza, bool consolidado)
{
    const bool retencion = v.Tipo == QLatin1String("R");
    // Without this test an exempt row or a withholding, whose rate is left at its default, would
    // count as a row of another rate.
    const bool gravada = !retencion && v.VExenta.esCero();
    auto es = [&](int t) { return gravada && v.PorcentajeImpuesto == Decimal::entero(t); };
    bool propia = es(12);
    for (int t : kTasasPropias)
        propia = propia || es(t);
    for (const QByteArray& c : cabeza)
        f.fijo(c);
    f.fecha(v.Fecha).texto(v.Rif).texto(v.NombreTercero).texto(v.FacturaInicialFinal).texto(v.NotaCreditoInicialFinal)
        .texto(v.Serie).texto(v.ReporteZ);
    // 17-20: the rate 12 (its rate column reads 12 only when there is a base)
    columnasDeTasa(f, es(12), v, Decimal::entero(12));
    // The first whole number is 1 only for a withholding in a consolidated book.
    f.texto(v.ComprobanteRetencion).texto(v.DocumentoAfectado).monto(v.MontoRetenido).entero(retencion && consolidado ? 1 : 0)
        .entero(0).monto(retencion ? Monto() : v.VExenta);
    for (int t : kTasasPropias)
        columnasDeTasa(f, es(t), v, Decimal::entero(t));
    f.texto(retencion ? QStringLiteral("R") : v.Tipo);
    // after Tipo: any other rate
    columnasDeTasa(f, gravada && !propia, v, v.PorcentajeImpuesto);
    f.terminarFila();
}

} // namespace

const QStringList& columnasLibroVentasNoFiscal() { return nombresColumnas(); }

namespace {

// The nine header texts, encoded once because every row repeats them. The empty entries hold the
// place of columns this book leaves blank; dropping one would shift all the cells after it.
QVector<QByteArray> cabezaVentas(const ConsultaLibroVentasNoFiscal& q, const EmpresaLibro& empresa)
{
    return {empresa.nombre.toUtf8(), empresa.direccion.toUtf8(), empresa.telefono.toUtf8(),
            QByteArray(), empresa.codigo.toUtf8(), QByteArray(), QByteArray(), diaImpreso(q.desde).toUtf8(),
            diaImpreso(q.hasta).toUtf8()};
}

// The layout's rows written as the book's rows come.
struct EscritorVentas {
    FilasLibro& f;
    const QVector<QByteArray>& cabeza;
    bool consolidado;
    void push_back(const FilaVentaContable& v) { escribirFila(f, v, cabeza, consolidado); }
};

} // namespace

Recordset filasLibroVentasNoFiscal(const QVector<FilaVentaContable>& filas, const ConsultaLibroVentasNoFiscal& q,
                                   const EmpresaLibro& empresa)
{
    const QVector<QByteArray> cabeza = cabezaVentas(q, empresa);
    FilasLibro f(definicionVentas(), filas.size());
    for (const FilaVentaContable& v : filas)
        escribirFila(f, v, cabeza, q.consolidado);
    return f.terminar();
}

Recordset filasLibroVentasNoFiscal(Conexion& c, const ConsultaLibroVentasNoFiscal& q)
{
    // A year's book is written as its lines are read, with no list of its
    // rows between the two (a list of a million lines' rows is most of
    // the work's memory and of its time).
    const QVector<QByteArray> cabeza = cabezaVentas(q, empresaDelLibro(c, q.empresa, q.matriz));
    // The number of rows is not known before the read, hence the 0.
    FilasLibro f(definicionVentas(), 0);
    EscritorVentas escritor{f, cabeza, q.consolidado};
    leerLineasVentas(c, q, escritor);
    return f.terminar();
}

std::optional<QString> reporteLibroVentasNoFiscal(const QVector<FilaVentaContable>& filas)
{
    if (filas.isEmpty())
        return std::nullopt;
    // Withholdings and exempt rows do not raise the highest rate, so a book with only those takes
    // the 1297 layout. Rates 16 and 8 together give the 16 layout; a highest rate above 16 gives
    // the 1297 one.
    Decimal mayor;
    for (const FilaVentaContable& f : filas)
        mayor = std::max(mayor, f.PorcentajeImpuesto);
    return mayor == Decimal::entero(16) ? QStringLiteral("crpLibroVentasNoFiscal16.rpt")
                                        : QStringLiteral("crpLibroVentasNoFiscal1297.rpt");
}

void registrarRutinaLibroVentasNoFiscal()
{
    // Makes later calls do nothing, so an explicit call after the one at program start does not
    // register the routine twice.
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    RutinasReporte::registrar(RutinaLibroVentasNoFiscal, [](Conexion& c, const QVariantList& a) {
        return filasLibroVentasNoFiscal(c, ConsultaLibroVentasNoFiscal::desdeArgumentos(a));
    });
}

namespace {
// Its initialisation runs the registration before main uses the routines; the 0 only gives the
// constant a value.
const int g_rutina = (registrarRutinaLibroVentasNoFiscal(), 0);
} // namespace

} // namespace lib
