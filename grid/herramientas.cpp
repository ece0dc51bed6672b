/*
 * Runs the grid tools on a Spread and, for find and sort, on the Recordset behind it. The dialog
 * tools set the mode of the shared dialog, call mostrar and then read its controls, which keep
 * their contents for a repeated search. Grid rows and columns count from 1, records and fields
 * from 0, so row n is record n - 1. Export and print hand the grid a path or a page-header
 * callback.
 */
#include "grid/herramientas.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>

#include "grid/frmcmddlgspr.h"
#include "grid/impresion.h"
#include "services/archivos.h"
#include "services/mensajes.h"

namespace lib {

namespace {

DialogoGuardar& dialogoPrueba()
{
    static DialogoGuardar d;
    return d;
}

// The number at the start of a text ("12abc" gives 12, "abc" 0).
QString numeroInicial(const QString& texto)
{
    // Each part is optional, so the pattern matches any text and may capture nothing. A comma or a
    // point starts the decimals and a second one ends the number: "12,5 kg" gives 12.5 and
    // "1.234,5" gives 1.234.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?\\d*(?:[.,]\\d*)?)"));
    const auto m = re.match(texto);
    QString n = m.hasMatch() ? m.captured(1) : QString();
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    if (n.isEmpty() || n == QLatin1String("-") || n == QLatin1String("+") || n == QLatin1String("."))
        return QStringLiteral("0");
    if (n.startsWith(QLatin1Char('+')))
        n.remove(0, 1);
    if (n.endsWith(QLatin1Char('.')))
        n.chop(1);
    return n.isEmpty() ? QStringLiteral("0") : n;
}

// Each item carries its column number as data, because hidden columns are left out: with column 2
// hidden and no blank item, the second item is column 3. If elegida is hidden or -1, the first
// item stays current.
void llenarColumnas(QComboBox* cmb, const Spread& g, int elegida, bool conVacio)
{
    cmb->clear();
    if (conVacio)
        cmb->addItem(QString(), 0);
    for (int c = 1; c <= std::min(g.maxColumnas(), 255); ++c) {
        if (g.columnaOculta(c))
            continue;
        cmb->addItem(g.textoEncabezado(c).trimmed(), c);
        if (c == elegida)
            cmb->setCurrentIndex(cmb->count() - 1);
    }
}

enum class Criterio { Numero, Texto, Ninguno };

// Chooses how a field is compared. The grid's cell type is asked first, since an amount column can
// rest on integer cents, where a typed 12.50 would not equal the stored 1250.
Criterio criterioDe(const Spread& g, const Recordset& rs, int campo)
{
    if (g.tipoColumna(campo + 1).tipo == TipoCelda::Moneda || g.tipoCelda(campo + 1, 1).tipo == TipoCelda::Moneda)
        return Criterio::Ninguno; // amounts are not searched
    switch (rs.columna(campo).tipo) {
    case TipoColumna::Entero8:
    case TipoColumna::Entero16:
    case TipoColumna::Entero32:
    case TipoColumna::Entero64:
    case TipoColumna::Numerico:
        return Criterio::Numero;
    case TipoColumna::Texto:
        return Criterio::Texto;
    case TipoColumna::Desconocido:
        // Without a declared type the first value that is not null decides for the whole column; a
        // column of nulls is not searched.
        for (int f = 0; f < rs.cantidad(); ++f) {
            const QVariant v = rs.valor(f, campo);
            if (v.isNull())
                continue;
            const int t = v.metaType().id();
            if (t == QMetaType::QString)
                return Criterio::Texto;
            if (t == QMetaType::Int || t == QMetaType::LongLong)
                return Criterio::Numero;
            return Criterio::Ninguno;
        }
        return Criterio::Ninguno;
    default:
        return Criterio::Ninguno;
    }
}

// Numbers are compared by value and ignore exacta; text ignores case. An exact match drops the
// stored trailing spaces, so "ABC  " equals "abc". In a partial match an empty search text matches
// every value that is not null.
bool coincide(const QVariant& v, Criterio c, const QString& buscado, const std::optional<Decimal>& numero, bool exacta)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (c == Criterio::Numero) {
        const auto d = Decimal::desdeVariant(v);
        return d && numero && *d == *numero;
    }
    QString t = v.toString();
    if (exacta) {
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        return QString::compare(t, buscado, Qt::CaseInsensitive) == 0;
    }
    return t.contains(buscado, Qt::CaseInsensitive);
}

bool nombreSimple(const QString& n)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_~]*$"));
    return re.match(n).hasMatch();
}

} // namespace

QString textoNoEncontrado() { return QStringLiteral("No existe ningún valor similar al\nelemento buscado."); }

void IrAFilaSpread(Spread& grilla, int ultimaFila)
{
    frmCmdDlgSpr& d = frmCmdDlgSpr::instancia();
    d.ModoDialogo = frmCmdDlgSpr::ModoIrAFila;
    if (!d.mostrar())
        return;
    // A typed row is cut to a whole number: "12,7" goes to row 12, and text without a number gives
    // 0, which the range test below keeps from mostrarCelda.
    int fila;
    if (d.optPrimeraFila->isChecked())
        fila = 1;
    else if (d.optUltimaFila->isChecked())
        fila = ultimaFila;
    else if (d.optFilaNo->isChecked())
        fila = int(numeroInicial(d.txtFilaNo->text()).toDouble());
    else
        return; // no option chosen: the active cell stays
    grilla.setCeldaActiva(1, fila);
    if (fila >= 1 && fila <= grilla.maxFilas())
        grilla.mostrarCelda(1, fila, PosicionVista::Cercana);
}

void BuscarValorSpread(Spread& grilla, Recordset& rs, int columna, bool& repetir)
{
    frmCmdDlgSpr& d = frmCmdDlgSpr::instancia();
    llenarColumnas(d.cmbBuscarEn, grilla, columna, false);
    d.ModoDialogo = frmCmdDlgSpr::ModoBuscar;
    if (!repetir)
        d.mostrar();
    // On a repeat the dialog is not shown, and Aceptado still holds the outcome of its last use; a
    // newly created dialog has false and ends the search.
    if (!d.Aceptado)
        return;
    // llenarColumnas has just rebuilt the combo, so a repeat takes the column from the caller.
    const int col = repetir ? columna : d.cmbBuscarEn->currentData().toInt();
    const int campo = col - 1;
    if (campo < 0 || campo >= rs.columnas())
        return;
    const Criterio criterio = criterioDe(grilla, rs, campo);
    if (criterio == Criterio::Ninguno)
        return;
    const QString buscado = d.txtValor->text().trimmed();
    std::optional<Decimal> numero;
    if (criterio == Criterio::Numero)
        numero = Decimal::parse(numeroInicial(d.txtValor->text()));
    const bool exacta = d.cmbCoincide->currentIndex() == 0;
    const bool arriba = d.cmbDir->currentIndex() == 0;

    // An active row below 1 counts as row 1, so an empty result set also ends here: 1 > 0.
    const int activa = std::max(1, grilla.filaActiva());
    if (activa > rs.cantidad())
        return;
    const int recordado = activa - 1; // 0-based record
    rs.moverA(recordado);
    // A repeat skips the active row so as not to find the same hit again. With row 5 active
    // (record 4), an upward search starts at record 4, or 3 on a repeat; otherwise it starts at 0,
    // or 5 on a repeat. It does not wrap around.
    int desde;
    if (arriba)
        desde = repetir ? recordado - 1 : recordado;
    else
        desde = repetir ? recordado + 1 : 0;
    int hallado = -1;
    for (int i = desde; i >= 0 && i < rs.cantidad(); i += arriba ? -1 : 1)
        if (coincide(rs.valor(i, campo), criterio, buscado, numero, exacta)) {
            hallado = i;
            break;
        }
    if (hallado < 0) {
        rs.moverA(recordado);
        Mensajes::mostrar(Mensaje{textoNoEncontrado(), QString(), Icono::Informacion, BtnAceptar, 0});
        return;
    }
    rs.moverA(hallado);
    grilla.setCeldaActiva(columna, hallado + 1);
    grilla.mostrarCelda(columna, hallado + 1, PosicionVista::CentroIzquierda);
    grilla.viewport()->update();
}

void OrdenarFilasSpread(Spread& grilla, Recordset& rs, int columna)
{
    frmCmdDlgSpr& d = frmCmdDlgSpr::instancia();
    // The first key proposes the caller's column, the other two the blank item, whose data 0 is
    // skipped below.
    for (int i = 0; i < 3; ++i)
        llenarColumnas(d.cmbOrden[i], grilla, i == 0 ? columna : -1, true);
    d.ModoDialogo = frmCmdDlgSpr::ModoOrdenar;
    if (!d.mostrar())
        return;
    struct Clave { int campo; bool desc; };
    QVector<Clave> claves;
    QStringList partes;
    bool simples = true;
    for (int i = 0; i < 3; ++i) {
        const int c = d.cmbOrden[i]->currentData().toInt();
        if (c < 1 || c > rs.columnas())
            continue;
        const bool desc = d.direccionOrden(i) != QLatin1String("0");
        claves.push_back({c - 1, desc});
        const QString nombre = rs.columna(c - 1).nombre;
        simples = simples && nombreSimple(nombre);
        partes << nombre + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    if (claves.isEmpty())
        return; // nothing chosen: the rows stay as they are
    const int n = rs.cantidad();
    std::vector<int> orden(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        orden[size_t(i)] = i;
    // orden lists old record indexes in their new order. Later keys count just where earlier ones
    // tie. Descending flips the test instead of reversing the result, so full ties keep their
    // present order there too.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        for (const Clave& k : claves) {
            const int r = compararValores(rs.valor(a, k.campo), rs.valor(b, k.campo), rs.columna(k.campo).tipo);
            if (r != 0)
                return k.desc ? r > 0 : r < 0;
        }
        return false;
    });
    // Both branches must give the order in orden, which the grid rows follow below. Simple names
    // go as text such as "Nombre ASC, Fecha DESC"; with other names the rows are copied in order
    // and loaded again under the same definition.
    if (simples) {
        rs.ordenar(partes.join(QStringLiteral(", ")));
    } else {
        QVector<QVector<QVariant>> filas;
        filas.reserve(n);
        for (int i : orden)
            filas.push_back(rs.fila(i));
        rs.cargar(rs.definicion(), std::move(filas));
    }
    if (grilla.modoVirtual()) {
        grilla.refrescarVirtual();
    } else if (grilla.maxFilas() >= n) {
        // The grid counts from 1: orden {2, 0, 1} becomes {3, 1, 2}. A grid with fewer rows than
        // records is not permuted.
        std::vector<int> filasGrilla;
        filasGrilla.reserve(size_t(n));
        for (int i : orden)
            filasGrilla.push_back(i + 1);
        grilla.permutarFilas(1, filasGrilla);
    }
}

void setDialogoGuardarPrueba(DialogoGuardar d) { dialogoPrueba() = std::move(d); }

void ExportarSpread(Spread& grilla, QWidget* ventana, QString& extension)
{
    if (extension.isEmpty())
        extension = QStringLiteral("txt");
    const QString titulo = QStringLiteral("Guardar como");
    const QString filtro = QStringLiteral("Texto delimitado por tabulación (*.%1)").arg(extension);
    QString ruta;
    if (dialogoPrueba()) {
        ruta = dialogoPrueba()(titulo, filtro, extension);
    } else {
        // In the documents folder, the window's name proposed.
        const QString propuesto = RutaPropuesta(ventana ? ventana->window()->windowTitle() : QString(), extension);
        QFileDialog dlg(ventana, titulo, QFileInfo(propuesto).absolutePath(), filtro);
        dlg.selectFile(QFileInfo(propuesto).fileName());
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(extension);
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            ruta = dlg.selectedFiles().first();
    }
    if (ruta.isEmpty())
        return; // cancelled: nothing is written
    grilla.exportarTabulado(ruta); // other failures end without a message
}

// ImprimirSpread picks these lines by index, so their order must stay.
QStringList lineasEncabezadoImpresion(const QString& titulo, const QDateTime& momento, int pagina)
{
    return {QStringLiteral("Fecha: ") + momento.date().toString(QStringLiteral("dd-MM-yyyy")),
            QStringLiteral("Hora:  ") + QLocale().toString(momento.time(), QStringLiteral("hh:mm:ss AP")),
            titulo.toUpper(),
            QStringLiteral("Pág:   ") + QString::number(pagina)};
}

void ImprimirSpread(Spread& grilla, const QString& titulo, int ultimaFila)
{
    // Taken once, before printing, so that every page shows the same time, also when the preview
    // draws the pages again.
    const QDateTime momento = QDateTime::currentDateTime();
    imprimirDocumento(titulo, [&](QPrinter& p) {
        grilla.pintarImpresion(p, ultimaFila, [&](QPainter& pintor, const QRect& area, int pagina) {
            const QStringList l = lineasEncabezadoImpresion(titulo, momento, pagina);
            QFont chica(QStringLiteral("Arial"), 9);
            QFont grande(QStringLiteral("Arial"), 16);
            grande.setBold(true);
            // Measured on the painter's device, since a printer usually has far more pixels per
            // inch than the screen.
            const int h9 = QFontMetrics(chica, pintor.device()).height();
            const int h16 = QFontMetrics(grande, pintor.device()).height();
            int y = 0;
            pintor.setPen(Qt::black);
            pintor.setFont(chica);
            pintor.drawText(QRect(0, y, area.width(), h9), Qt::AlignRight | Qt::AlignVCenter, l[0]);
            y += h9;
            pintor.drawText(QRect(0, y, area.width(), h9), Qt::AlignRight | Qt::AlignVCenter, l[1]);
            y += h9;
            pintor.setFont(grande);
            pintor.drawText(QRect(0, y, area.width(), h16), Qt::AlignHCenter | Qt::AlignVCenter, l[2]);
            pintor.setFont(chica);
            pintor.drawText(QRect(0, y, area.width(), h16), Qt::AlignRight | Qt::AlignVCenter, l[3]);
            // Title and page number share one band. With h9 = 150 and h16 = 270 the header takes
            // 300 for date and time, 270 for that band and 150 blank, 720 in all.
            y += h16 + h9; // and an empty line
            return y;
        });
    }, grilla.window());
}

} // namespace lib
