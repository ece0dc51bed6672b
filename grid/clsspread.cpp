/*
 * Loads a Recordset into a Spread and formats its columns by data type. The grid has to be set
 * first; setOrigenDeLosDatosSpread then writes headers, sets formats and loads rows, or on a
 * reload replaces only the rows. The remaining methods adjust columns picked by an array with one
 * mark per field, so they need the result set in place. Grid rows and columns count from 1, with
 * row 0 as the header, while the Recordset counts from 0.
 */
#include "grid/clsspread.h"

#include <stdexcept>

#include "grid/mdlspread.h"

namespace lib {

namespace {

bool esUno(const QVariant& v)
{
    bool ok = false;
    // The mark is compared as a number: 1, "1" and " 1.0 " count, while a boolean true becomes the
    // text "true" and does not.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == 1.0;
}

TipoCelda tipoCeldaSpread(TipoColumna t)
{
    switch (t) {
    case TipoColumna::Entero8:
    case TipoColumna::Entero16:
    case TipoColumna::Entero32:
    case TipoColumna::Entero64:
        return TipoCelda::Entero;
    case TipoColumna::Real:
    case TipoColumna::Numerico:
        return TipoCelda::Flotante;
    case TipoColumna::Booleano:
        return TipoCelda::Casilla;
    // Types not listed, texts and dates among them, become plain edit cells.
    default:
        return TipoCelda::Edicion;
    }
}

} // namespace

QColor clsSpread::colorStatus(int status)
{
    if (status == 1)
        return QColor(237, 255, 225);
    if (status == 2)
        return QColor(236, 248, 255);
    return {};
}

Spread& clsSpread::grilla() const
{
    if (!grilla_)
        throw std::logic_error("clsSpread: no grid set");
    return *grilla_;
}

int clsSpread::campos() const
{
    if (!rs_)
        throw std::logic_error("clsSpread: no result set");
    return rs_->columnas();
}

void clsSpread::setOrigenDeLosDatosSpread(Recordset* rs)
{
    // Fetched before rs_ changes, so a missing grid throws and leaves the earlier result set in
    // place.
    Spread& g = grilla();
    rs_ = rs;
    // The flag serves one load only. Columns and cell types are kept, so formats applied after the
    // first load still hold.
    if (recargar_) {
        g.limpiarDatos(1, 1, g.maxColumnas(), g.maxFilas());
        cargarFilas();
        recargar_ = false;
    } else {
        // From here the order matters: the headers set the column count, the formats depend on
        // that count, and loading looks at the cell types.
        g.setMaxColumnas(0);
        encabezados();
        FormatoColSpread7();
        cargarFilas();
    }
    emit AlDarFormatoSpread();
}

void clsSpread::encabezados()
{
    Spread& g = grilla();
    const int n = campos();
    g.setMaxColumnas(n);
    for (int c = 1; c <= n; ++c) {
        g.setTexto(c, 0, rs_->columna(c - 1).nombre);
        g.setNegrita(c, 0, c, 0, true);
        g.setAlineacion(c, 0, c, 0, Alineacion::Izquierda);
    }
}

void clsSpread::FormatoColSpread7()
{
    Spread& g = grilla();
    const int n = std::min(g.maxColumnas(), campos());
    // Only the first character of each separator is used, so neither text may be empty.
    const QChar dec = SeparadorDecimal().at(0), miles = SeparadorMiles().at(0);
    for (int c = 1; c <= n; ++c) {
        const TipoCelda t = tipoCeldaSpread(rs_->columna(c - 1).tipo);
        DefinicionCelda d;
        switch (t) {
        case TipoCelda::Entero:
            d.tipo = TipoCelda::Entero;
            g.setTipoCelda(c, -1, c, -1, d);
            g.setAlineacion(c, -1, c, -1, Alineacion::Derecha);
            break;
        case TipoCelda::Flotante: {
            const DefinicionCelda actual = g.tipoColumna(c);
            d.tipo = TipoCelda::Flotante;
            // A column that is already floating with 3 decimals keeps 3; one with 0 decimals, or
            // of another type, gets 2.
            d.decimales = actual.tipo == TipoCelda::Flotante && actual.decimales > 0 ? actual.decimales : 2;
            d.minimo = -99999999999999.0L;
            d.maximo = 99999999999999.0L;
            d.separadorMiles = true;
            d.caracterDecimal = dec;
            d.caracterMiles = miles;
            g.setTipoCelda(c, -1, c, -1, d);
            g.setAlineacion(c, -1, c, -1, Alineacion::Derecha);
            break;
        }
        // Only the alignment is set here; the check box type itself is applied by MostrarCheckBox.
        case TipoCelda::Casilla:
            g.setAlineacion(c, -1, c, -1, Alineacion::Centro);
            break;
        default:
            g.setTipoCelda(c, -1, c, -1, d);
            g.setAlineacion(c, -1, c, -1, Alineacion::Izquierda);
            break;
        }
    }
}

void clsSpread::cargarFilas()
{
    Spread& g = grilla();
    Recordset& rs = *rs_;
    const int n = rs.cantidad();
    const int cols = g.maxColumnas();
    const int campos = std::min(cols, rs.columnas());
    const int status = rs.indiceColumna(QStringLiteral("Status"));
    // With 10 records, a grid of 10 rows grows to 11 and one of 20 stays at 20: rows are added but
    // never removed.
    if (g.maxFilas() <= n)
        g.setMaxFilas(n + 1); // one empty locked row follows the data
    // Paired with terminarCarga() below. Errors within a row are caught inside the loop so that
    // they do not skip that closing call.
    g.iniciarCarga();
    // With no records the block would run from row 1 to row 0, so it is left out.
    if (n > 0) {
        g.setNegrita(1, 1, cols, n, false);
        g.setBloqueada(1, 1, cols, n, true);
    }
    g.setBloqueada(1, n + 1, cols, n + 1, true);
    QVector<bool> montos(campos);
    for (int c = 1; c <= campos; ++c)
        montos[c - 1] = g.tipoCelda(c, 1).tipo == TipoCelda::Moneda;
    // The type in row 1 stands for the whole column and is read once before the loop. On a reload
    // it finds the columns MostrarComoMonto had set.
    for (int f = 1; f <= n; ++f) {
        try {
            QVector<QVariant> fila = rs.fila(f - 1);
            if (fila.size() > campos)
                fila.resize(campos);
            if (status >= 0 && status < campos) {
                // The status becomes the colour of the entire row, and its own cell is then
                // blanked.
                const QColor c = colorStatus(fila[status].toInt());
                // A reload must not leave the colour of an earlier row behind.
                if (c.isValid() || g.colorFondo(1, f).isValid())
                    g.setColorFondo(1, f, cols, f, c);
                fila[status] = QVariant();
            }
            for (int c = 0; c < fila.size(); ++c) {
                // Empty texts become empty cells. In a money column, a value that is not yet a
                // Monto is converted, and one that cannot be converted becomes a default Monto.
                QVariant& v = fila[c];
                if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
                    v = QVariant();
                else if (montos[c] && !v.isNull() && v.metaType() != QMetaType::fromType<Monto>())
                    v = QVariant::fromValue(Monto::desdeCentimosVariant(v).value_or(Monto()));
            }
            g.setFila(f, fila);
        } catch (const std::exception&) {
            // error ignored: a row whose values cannot be converted is skipped; loading goes on
        }
    }
    g.terminarCarga();
    // Puts the cursor on the first record for whoever reads the result set next; an empty set has
    // none to move to.
    if (n > 0)
        rs.moverPrimero();
    for (int c = 1; c <= campos; ++c)
        g.setAnchoColumna(c, g.anchoTextoMaximo(c) + 2);
}

QVector<int> clsSpread::columnasMarcadas(const QVariantList& marcas) const
{
    const int n = campos();
    // A longer array is accepted and its surplus ignored; a shorter one is refused before any
    // column changes.
    if (marcas.size() < n)
        throw std::invalid_argument("clsSpread: the array does not cover every field");
    QVector<int> r;
    for (int c = 1; c <= n; ++c)
        if (esUno(marcas[c - 1]))
            r << c;
    return r;
}

// Takes row before column, whereas the Spread methods take column before row, so the arguments are
// swapped in each call.
void clsSpread::Accion_Spread7(Spread& g, int fila, int col, int fila2, int col2, int accion)
{
    switch (accion) {
    case AccionLimpiarDatos: g.limpiarDatos(col, fila, col2, fila2); break;
    case AccionBloquear: g.setBloqueada(col, fila, col2, fila2, true); break;
    case AccionDesbloquear: g.setBloqueada(col, fila, col2, fila2, false); break;
    case AccionMostrarFilas:
    case AccionOcultarFilas: {
        // A negative row means every row. Otherwise the ends may come in either order: 5 and 2
        // cover rows 2 to 5.
        const int a = fila < 0 ? 1 : std::min(fila, fila2), b = fila < 0 ? g.maxFilas() : std::max(fila, fila2);
        for (int f = a; f <= b; ++f)
            g.setFilaOculta(f, accion == AccionOcultarFilas);
        break;
    }
    case AccionMostrarColumnas:
    case AccionOcultarColumnas: {
        // Only the columns count here; the row arguments are ignored, and a negative column means
        // all of them.
        const int a = col < 0 ? 1 : std::min(col, col2), b = col < 0 ? g.maxColumnas() : std::max(col, col2);
        for (int c = a; c <= b; ++c)
            g.setColumnaOculta(c, accion == AccionOcultarColumnas);
        break;
    }
    case AccionSeleccionar: g.seleccionarBloque(col, fila, col2, fila2); break;
    case AccionLimpiarTodo: g.limpiarTodo(col, fila, col2, fila2); break;
    default: break;
    }
}

void clsSpread::CambiarAnchoSpread(const QVariantList& anchos)
{
    const int n = campos();
    if (anchos.size() < n)
        throw std::invalid_argument("clsSpread: the width array does not cover every field");
    for (int c = 1; c <= n; ++c) {
        // A text that is no number reads as 0, and 0 leaves that column's width as it was.
        const double w = anchos[c - 1].toString().trimmed().toDouble();
        if (w != 0)
            grilla().setAnchoColumna(c, w);
    }
}

void clsSpread::OcultarColumnaSpread(const QVariantList& marcas)
{
    for (int c : columnasMarcadas(marcas))
        grilla().setColumnaOculta(c, true);
}

void clsSpread::MostrarListaDesplegable(const QString& lista, const QVariantList& marcas)
{
    DefinicionCelda d;
    d.tipo = TipoCelda::Combo;
    // The items are separated by tabs, so "A\tB" offers two choices.
    d.lista = lista.split(QLatin1Char('\t'));
    // Covers the rows the grid has at this moment, so call it after loading; rows added later are
    // not included.
    for (int c : columnasMarcadas(marcas))
        grilla().setTipoCelda(c, 1, c, grilla().maxFilas(), d);
}

void clsSpread::MostrarCheckBox(const QVariantList& marcas)
{
    DefinicionCelda d;
    d.tipo = TipoCelda::Casilla;
    for (int c : columnasMarcadas(marcas)) {
        // Type and alignment are set on data rows only, from row 1, so the header keeps its own
        // alignment.
        grilla().setTipoCelda(c, 1, c, grilla().maxFilas(), d);
        grilla().setAlineacion(c, 1, c, grilla().maxFilas(), Alineacion::Centro);
    }
}

void clsSpread::CambiarColAFecha(const QVariantList& marcas)
{
    DefinicionCelda d;
    d.tipo = TipoCelda::Fecha;
    // The date type is set on the cells only; unlike MostrarComoMonto, the stored values are not
    // converted.
    d.anos4 = true;
    d.separadorFecha = QLatin1Char('/');
    for (int c : columnasMarcadas(marcas))
        grilla().setTipoCelda(c, 1, c, grilla().maxFilas(), d);
}

void clsSpread::MostrarComoMonto(const QVariantList& marcas)
{
    DefinicionCelda d;
    d.tipo = TipoCelda::Moneda;
    d.decimales = 2;
    d.separadorMiles = true;
    d.caracterDecimal = SeparadorDecimal().at(0);
    d.caracterMiles = SeparadorMiles().at(0);
    Spread& g = grilla();
    for (int c : columnasMarcadas(marcas)) {
        // Besides formatting the present rows, this type makes cargarFilas convert the column's
        // values on later reloads.
        g.setTipoCelda(c, 1, c, g.maxFilas(), d);
        g.setAlineacion(c, 1, c, g.maxFilas(), Alineacion::Derecha);
        g.iniciarCarga();
        for (int f = 1; f <= g.maxFilas(); ++f) {
            const QVariant v = g.valor(c, f);
            // Values that are already Monto are skipped, so calling this twice does not convert an
            // amount a second time. Empty cells stay empty.
            if (v.isValid() && !v.isNull() && v.metaType() != QMetaType::fromType<Monto>())
                g.setValor(c, f, QVariant::fromValue(Monto::desdeCentimosVariant(v).value_or(Monto())));
        }
        g.terminarCarga();
    }
}

} // namespace lib
