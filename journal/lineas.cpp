/*
 * Carries the lines of a pending voucher from the database to the grid and to their balance. One
 * SELECT fixes the column order, and a single row reader consumes it cell by cell, whether the row
 * comes from a held result or from a streamed query. The resulting lines are summed in 128 bits,
 * and the totals say which side is short and by how much. The text functions turn amounts and
 * rates into editor text and back, taking the separators as a parameter, so writing and reading
 * agree only when both get the same pair.
 */
#include "journal/lineas.h"

#include "database/conexion.h"
#include "database/fila.h"
#include "database/recordset.h"
#include "journal/diario.h"
#include "services/compat.h"

namespace lib {

Separadores Separadores::delSistema()
{
    Separadores s;
    s.decimal = compat::separadorDecimal();
    s.miles = compat::separadorMiles();
    // The two separators must differ, because leerTasa strips the grouping one before it looks for
    // the decimal one. With a decimal comma and no grouping character, the point becomes the
    // grouping; with any other decimal it is the comma.
    if (s.miles.isNull() || s.miles == s.decimal)
        s.miles = s.decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    return s;
}

QString textoMonto(const Monto& m, const Separadores& s) { return m.formatear(s.miles, s.decimal); }

std::optional<Monto> leerMonto(const QString& texto, const Separadores& s)
{
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return std::nullopt; // an amount field holds no sign
    // "5," while the decimals are being typed and ",5" before the units
    // are amounts already.
    return Monto::leerTexto(t, s.decimal, s.miles);
}

QString textoFaltante(const Monto& m, const Separadores& s)
{
    // Zero leaves early because the trimming below would cut "0.00" down to "0".
    if (m.esCero())
        return QStringLiteral("0.00");
    QString t = m.toString(); // "600.50"
    // The point stops this loop, so zeros of the whole part survive: "600.00" becomes "600." here
    // and "600" after the next step.
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char('.'), s.decimal);
    return t;
}

QString textoTasa(const Decimal& d, const Separadores& s)
{
    QString t = d.toString(std::max(2, d.escala()));
    const int punto = int(t.indexOf(QLatin1Char('.')));
    // Zeros go only while more than two decimals remain: "4.123400" ends as "4.1234" and
    // "4.100000" as "4.10". The point is replaced afterwards, since its position is what the count
    // starts from.
    while (punto >= 0 && t.size() - punto - 1 > 2 && t.endsWith(QLatin1Char('0')))
        t.chop(1);
    t.replace(QLatin1Char('.'), s.decimal);
    return t;
}

// Grouping characters are dropped wherever they stand, then only digits and one decimal separator
// may remain, so a signed rate is refused. With a decimal comma, "1.234,5" is parsed as "1234.5".
std::optional<Decimal> leerTasa(const QString& texto, const Separadores& s)
{
    QString t = texto.trimmed();
    t.remove(s.miles);
    if (t.isEmpty())
        return std::nullopt;
    for (const QChar ch : t)
        if (!ch.isDigit() && ch != s.decimal)
            return std::nullopt;
    // A lone separator has to be refused here, or the two paddings below would turn it into a zero
    // rate.
    if (t.count(s.decimal) > 1 || t == QString(s.decimal))
        return std::nullopt;
    if (t.endsWith(s.decimal))
        t += QLatin1Char('0');
    if (t.startsWith(s.decimal))
        t.prepend(QLatin1Char('0'));
    t.replace(s.decimal, QLatin1Char('.'));
    return Decimal::parse(t);
}

QVector<QVariant> LineaRegistro::celdas() const
{
    QVector<QVariant> c = lectura::celdasComunes(*this);
    // Cells 19 to 25, following the 18 common ones in the order of the SELECT. The creation cell
    // shows the date alone, while the line keeps the time as well.
    c << Documento2 << Documento3 << (FechaCreacion.isValid() ? QVariant(FechaCreacion.date()) : QVariant())
      << QVariant::fromValue<qlonglong>(Conciliado) << ConceptoRetencion << NombreConcepto
      << (Fechadoc.isValid() ? QVariant(Fechadoc) : QVariant());
    return c;
}

// The order of the columns is a contract with lineaDe, which reads by position. Third party and
// document type are inner joined even for the '*' marker, so a line appears only if its codes, the
// marker included, have a row in those tables. The concept is left joined, so a line without one
// stays; an empty concept or '999' gets an empty name.
QString Registros::sql(const Dialecto&)
{
    // The 25 grid columns in grid order, then the header values.
    return QStringLiteral(
        "SELECT R.Linea, R.Cuenta, "
        "CASE WHEN R.Tercero = '*' THEN '' ELSE R.Tercero END AS Tercero, "
        "CASE WHEN R.TipoDocumento = '*' THEN '' ELSE R.TipoDocumento END AS TipoDocumento, "
        "CASE WHEN R.TipoDocumento = '*' THEN '' ELSE R.Documento END AS Documento, "
        "CASE WHEN R.CentroCosto = '*' THEN '' ELSE R.CentroCosto END AS CentroCosto, "
        "R.ValorDebito, R.ValorCredito, R.Descripcion, CC.Nombre AS NombreCuenta, "
        "CASE WHEN R.Tercero = '*' THEN '' ELSE T.Nombre END AS NombreTercero, "
        "CASE WHEN R.TipoDocumento = '*' THEN '' ELSE D.Nombre END AS NombreDocumento, "
        "R.GrupoLinea, R.Serial, R.TipoMovActivo, R.TRM, R.DebitoUS, R.CreditoUS, R.Documento2, R.Documento3, "
        "R.FechaCreacion, R.Conciliado, COALESCE(R.ConceptoRetencion, '') AS ConceptoRetencion, "
        "CASE WHEN COALESCE(R.ConceptoRetencion, '') IN ('', '999') THEN '' ELSE COALESCE(CR.Descripcion, '') END "
        "AS NombreConcepto, R.Fechadoc, "
        "R.NumeroComprobante, R.TipoComprobante, C.Nombre AS NombreComprobante, C.ActivoFijo, C.RetencionIVA, "
        "R.UsuarioCreador, R.Fecha "
        "FROM REGISTRO R INNER JOIN CUENTACONTABLE CC ON R.Cuenta = CC.Codigo "
        "INNER JOIN TERCERO T ON R.Tercero = T.Codigo "
        "INNER JOIN DOCUMENTO D ON R.TipoDocumento = D.Codigo "
        "INNER JOIN COMPROBANTE C ON R.TipoComprobante = C.Codigo "
        "LEFT JOIN CONCEPTORET CR ON R.ConceptoRetencion = CR.Codigo "
        "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Usuario = ? ORDER BY R.Linea");
}

QVariantList Registros::valores(const QString& empresa, const QString& matriz, const QString& usuario)
{
    // Same order as the three placeholders of sql(): company, head company, user.
    return {normalizarCodigo(empresa), normalizarCodigo(matriz), normalizarCodigo(usuario)};
}

namespace lectura {

QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
int entero(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
Monto monto(const QVariant& v)
{
    try {
        return Monto::desdeCentimosVariant(v).value_or(Monto());
    } catch (const ErrorMonto&) {
        return Monto(); // a value that is no amount leaves its cell empty
    }
}

// A cell of a result read in place: texts without a QVariant.
struct Celda {
    // Holds a reference, so it must not outlive the result. It has to stay in this namespace:
    // leerComunes is a template defined before these overloads, and finds them through the
    // namespace of its argument.
    const Recordset& r;
    int fila, columna;
};
QString texto(const Celda& c) { return c.r.texto(c.fila, c.columna); }
QVariant valor(const Celda& c) { return c.r.valor(c.fila, c.columna); }
int entero(const Celda& c) { return entero(valor(c)); }
Monto monto(const Celda& c) { return monto(valor(c)); }
// A cell of a row being read (Conexion::recorrer).
struct CeldaLeida {
    const FilaLeida& f;
    int columna;
};
QString texto(const CeldaLeida& c) { return c.f.texto(c.columna); }
QVariant valor(const CeldaLeida& c) { return c.f.valor(c.columna); }
int entero(const CeldaLeida& c)
{
    // The value is taken directly only if it survives the trip through int. 3000000000 does not,
    // and goes through the QVariant reading instead.
    if (const std::optional<qint64> v = c.f.entero(c.columna); v && *v == qint64(int(*v)))
        return int(*v);
    return entero(valor(c));
}
Monto monto(const CeldaLeida& c)
{
    if (const std::optional<qint64> v = c.f.entero(c.columna))
        return *v == INT64_MIN ? Monto() : Monto::centimos(*v); // as desdeCentimosVariant reads it
    return monto(valor(c));
}

} // namespace lectura

namespace {

using lectura::entero;
using lectura::monto;
using lectura::texto;
using lectura::valor;

// A line from the cells `v` hands over in the statement's order.
template <class Valor>
LineaRegistro lineaDe(Valor&& v)
{
    // Each call of v() moves on one column, so these statements must keep the order of the SELECT;
    // one added or swapped shifts the fields after it. Passing false leaves the blanks of the
    // description, account name and serial as stored.
    LineaRegistro l;
    lectura::leerComunes(l, v, false);
    l.Documento2 = texto(v());
    l.Documento3 = texto(v());
    l.FechaCreacion = valor(v()).toDateTime();
    l.Conciliado = entero(v());
    l.ConceptoRetencion = texto(v());
    l.NombreConcepto = texto(v());
    l.Fechadoc = valor(v()).toDate();
    l.NumeroComprobante = texto(v()).trimmed();
    l.TipoComprobante = texto(v()).trimmed();
    l.NombreComprobante = texto(v());
    l.ActivoFijoComprobante = entero(v());
    l.RetencionIVAComprobante = entero(v());
    l.UsuarioCreador = texto(v()).trimmed();
    l.Fecha = valor(v()).toDate();
    return l;
}

} // namespace

LineaRegistro Registros::desdeFila(const Recordset& r, int f)
{
    int i = 0;
    // The counter is captured by reference, so leerComunes and the reads after it continue the
    // same count.
    return lineaDe([&]() { return lectura::Celda{r, f, i++}; });
}

QVector<LineaRegistro> Registros::leer(const QString& empresa, const QString& matriz, const QString& usuario)
{
    // Read row by row into the lines: they are held once, not also as a
    // result.
    QVector<LineaRegistro> lineas;
    c_.recorrer(sql(c_.dialecto()), valores(empresa, matriz, usuario), [&lineas](const FilaLeida& f) {
        int i = 0;
        lineas.push_back(lineaDe([&]() { return lectura::CeldaLeida{f, i++}; }));
    });
    return lineas;
}

int Registros::siguienteLinea(const QString& empresa, const QString& matriz, const QString& usuario)
{
    const QVariant v = c_.valor(
        QStringLiteral("SELECT MAX(Linea) FROM REGISTRO WHERE Usuario = ? AND Empresa = ? AND Matriz = ?"),
        {normalizarCodigo(usuario), normalizarCodigo(empresa), normalizarCodigo(matriz)});
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

QString Totales::textoFalta(const Separadores& s) const
{
    // Tested first because an out-of-range total also sets diferencia with both missing amounts at
    // zero, which would read as a debit lacking 0.00.
    if (fueraDeRango)
        return diario::MsgTotalesFueraDeRango;
    if (!diferencia)
        return {};
    if (!creditoFaltante.esCero())
        return QStringLiteral("Falta: ") + textoMonto(creditoFaltante, s) + QStringLiteral(" en Crédito");
    return QStringLiteral("Falta: ") + textoMonto(debitoFaltante, s) + QStringLiteral(" en Débito");
}

Totales calcularTotales(const QVector<LineaRegistro>& lineas)
{
    SumaMontos s;
    for (const LineaRegistro& l : lineas)
        s.agregar(l.ValorDebito, l.ValorCredito);
    return s.totales();
}

Totales SumaMontos::totales() const
{
    const auto cabe = [](Entero128 v) { return v >= -Monto::kMaximoCentimos && v <= Monto::kMaximoCentimos; };
    const Entero128 falta = debito - credito;
    // The difference needs its own check: a debit at the maximum and a credit of -1 cent are each
    // in range, but their difference is not. Only after these checks can the sums be narrowed to
    // 64 bits.
    if (!cabe(debito) || !cabe(credito) || !cabe(falta)) {
        Totales t;
        t.fueraDeRango = t.diferencia = true;
        return t;
    }
    return calcularTotales(Monto::centimos(static_cast<std::int64_t>(debito)),
                           Monto::centimos(static_cast<std::int64_t>(credito)));
}

Totales calcularTotales(const Monto& debito, const Monto& credito)
{
    Totales t;
    t.debito = debito;
    t.credito = credito;
    t.diferencia = (!t.debito.esCero() || !t.credito.esCero()) && t.debito != t.credito;
    // Only the smaller side gets a missing amount: debit 1000.00 against credit 400.00 sets
    // creditoFaltante to 600.00 and leaves debitoFaltante at zero. textoFalta relies on this to
    // choose the side.
    if (t.diferencia) {
        if (t.credito < t.debito)
            t.creditoFaltante = t.debito - t.credito;
        else
            t.debitoFaltante = t.credito - t.debito;
    }
    return t;
}

CambioMonto reglaCambioMonto(const QString& texto, const Separadores& s)
{
    CambioMonto r;
    if (texto.trimmed().isEmpty()) {
        r.texto = textoMonto(Monto(), s);
        r.seleccionar = true;
        return r;
    }
    // A text that is no amount stays as it is, for the user to mend: the
    // save of the line refuses it with its message.
    const auto m = leerMonto(texto, s);
    // A typed zero or an unreadable text leaves the other field alone; only an amount above zero
    // clears it.
    r.ceroEnElOtro = m && Monto() < *m;
    return r;
}

} // namespace lib
