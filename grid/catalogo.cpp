/*
 * Runs a lookup query and turns one row of its result into texts, opening a modal list only when
 * there are several rows. The Recordset's cursor carries the choice: elegir() moves it to the
 * active row, cancelar() moves it past the end, and MostrarCatalogo reads it once exec() returns.
 * The grid draws its cells straight from that same Recordset through FuenteCatalogo, so the result
 * set must outlive the window.
 */
#include "grid/catalogo.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "database/conexion.h"
#include "grid/clsspread.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"
#include "services/mensajes.h"
#include "services/sesion.h"

namespace lib {

namespace {

const QString kSinMsj = QStringLiteral("SinMsj");

// Holds the one test hook for the whole program; while it is empty, windows open normally.
std::function<void(frmCatalogo&)>& gancho()
{
    static std::function<void(frmCatalogo&)> g;
    return g;
}

bool esOculta(const QString& nombre)
{
    const QString n = nombre.trimmed();
    // "~HDN" is matched as a prefix, but Status must be the whole name, so a column "StatusPago"
    // stays visible.
    return n.startsWith(QLatin1String("~HDN"), Qt::CaseInsensitive) || n.compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0;
}

// The list reads the result set in place: nothing is copied per cell.
class FuenteCatalogo : public FuenteVirtual {
public:
    explicit FuenteCatalogo(const Recordset* rs) : rs_(rs), status_(rs->indiceColumna(QStringLiteral("Status"))) {}
    int filas() const override { return rs_->cantidad(); }
    QVariant valor(int fila, int col) const override
    {
        // Status is shown as the row's colour, so its cells stay blank. Grid columns count from 1
        // and the result set's from 0.
        if (col - 1 == status_ || col > rs_->columnas())
            return {};
        const QVariant v = rs_->valor(fila - 1, col - 1);
        if (v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()))
            return {};
        return v;
    }
    QColor fondoFila(int fila) const override
    {
        // Without a Status column the colour is invalid, which means no background of its own.
        return status_ < 0 ? QColor() : frmCatalogo::colorStatus(rs_->valor(fila - 1, status_).toInt());
    }

private:
    const Recordset* rs_;
    int status_;
};

} // namespace

int ResultadoCatalogo::indice(int i) const
{
    if (i < 1 || i > cantidad())
        throw std::out_of_range("lookup result index out of range");
    return i - 1;
}

bool ResultadoCatalogo::elegido() const
{
    // Works on content alone: a chosen row whose fields are all null or empty also gives false.
    for (const QString& t : textos_)
        if (!t.isEmpty())
            return true;
    return false;
}

void AgregarCondicionWhere(QString& sql)
{
    // The last ORDER BY is the one cut, together with everything after it.
    const int orden = int(sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive));
    if (orden >= 0)
        sql = sql.left(orden).trimmed();
    // "SELECT A FROM T ORDER BY A" ends up as "SELECT A FROM T WHERE". Only the AND form ends in a
    // blank, so a condition added after WHERE has to bring its own.
    if (sql.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
        sql += QStringLiteral(" AND ");
    else
        sql += QStringLiteral(" WHERE");
}

ResultadoCatalogo MostrarCatalogo(const QString& sql, const QStringList& valores)
{
    return MostrarCatalogo(Conexion::principal(), sql, valores);
}

QVariantList valoresCatalogo(const QStringList& valores, bool* sinMensaje)
{
    int ultimo = -1;
    for (int i = 0; i < valores.size(); ++i) {
        if (valores[i] == kSinMsj) {
            if (sinMensaje)
                *sinMensaje = true;
        } else {
            ultimo = i;
        }
    }
    // Every marker gets a value: an option's place and the empty text are
    // bound as the empty text.
    QVariantList params;
    // Options after the last value bind nothing: {"A", "SinMsj"} gives one parameter, while
    // {"SinMsj", "A"} gives two, the first empty.
    for (int i = 0; i <= ultimo; ++i)
        params << (valores[i] == kSinMsj ? QString(QLatin1String("")) : valores[i]);
    return params;
}

ResultadoCatalogo MostrarCatalogo(Conexion& con, const QString& sql, const QStringList& valores)
{
    bool sinMensaje = false;
    Recordset rs = con.consultar(sql, valoresCatalogo(valores, &sinMensaje));
    // Sized to the columns before any early return, so r[1] can be read even when nothing was
    // found or chosen.
    ResultadoCatalogo r(rs.columnas());
    if (rs.vacio()) {
        if (!sinMensaje)
            Mensajes::mostrar(Mensaje{QStringLiteral("No hay datos registrados."), QString(), Icono::Informacion, BtnAceptar, 0});
        return r;
    }
    // Must be set before the window is built: its title shows this number and irAFila() passes it
    // on.
    sesion().RegistrosCatalogo = rs.cantidad();
    // With a single row no window opens, and the copy loop below reads whatever row the cursor is
    // on.
    rs.moverPrimero();
    if (rs.cantidad() != 1) {
        frmCatalogo ventana(&rs, QApplication::activeWindow());
        if (gancho()) {
            auto g = gancho();
            // exec() blocks, so the hook is queued to run inside its event loop. The window is the
            // timer's context, which drops the call if the window is destroyed first.
            QTimer::singleShot(0, &ventana, [&ventana, g] { g(ventana); });
        }
        ventana.exec();
        ventana.rsCatalogo = nullptr;
        // Cancelling left the cursor past the last row, so the result stays all empty.
        if (rs.eof())
            return r;
    }
    for (int i = 1; i <= rs.columnas(); ++i) {
        const QVariant v = rs.valor(i - 1);
        if (!v.isNull())
            r[i] = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                 : v.metaType() == QMetaType::fromType<Monto>() ? v.value<Monto>().toString()
                 : v.toString();
    }
    return r;
}

void frmCatalogo::setGanchoPrueba(std::function<void(frmCatalogo&)> g) { gancho() = std::move(g); }
std::function<void(frmCatalogo&)> frmCatalogo::ganchoPrueba() { return gancho(); }

QColor frmCatalogo::colorStatus(int status)
{
    // Any other code gives an invalid colour, so the row is not tinted. clsSpread::colorStatus
    // uses different shades and has none for 3.
    switch (status) {
    case 1: return QColor(210, 249, 183);
    case 2: return QColor(199, 221, 254);
    case 3: return colorOle(0x8000000Fu);
    default: return {};
    }
}

frmCatalogo::frmCatalogo(Recordset* rs, QWidget* padre) : QDialog(padre), rsCatalogo(rs)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint); // no close box
    setModal(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    dgd = new Spread(this);
    l->addWidget(dgd);
    dgd->setModoOperacion(ModoOperacion::SoloLectura);
    dgd->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgd->setSelectionMode(QAbstractItemView::SingleSelection);
    // A failure here is reported, and the code after it still connects the keys, so the window can
    // be closed.
    try {
        columna_ = 1;
        dgd->setMaxColumnas(0);
        spread_ = std::make_unique<clsSpread>();
        spread_->setNombreSpreadACargar(dgd);
        const int n = rs->columnas();
        dgd->setMaxColumnas(n);
        for (int c = 1; c <= n; ++c) {
            dgd->setTexto(c, 0, rs->columna(c - 1).nombre);
            dgd->setNegrita(c, 0, c, 0, true);
            dgd->setAlineacion(c, 0, c, 0, Alineacion::Izquierda);
        }
        dgd->setFuenteVirtual(std::make_shared<FuenteCatalogo>(rs));
        FormatoColumnasSpread(*dgd, rs);
        dgd->setBloqueada(-1, -1, -1, -1, true);
        // Header texts are read back from row 0, so this has to follow the loop that writes them.
        // Only the first 255 columns are examined.
        for (int c = 1; c <= std::min(n, 255); ++c)
            if (esOculta(dgd->textoEncabezado(c)))
                spread_->Accion_Spread7(*dgd, -1, c, -1, c, AccionOcultarColumnas);
        // Measured after the data source is attached, so that the cell texts can count towards the
        // width.
        for (int c = 1; c <= n; ++c)
            dgd->setAnchoColumna(c, dgd->anchoTextoMaximo(c) + 2);
        setWindowTitle(QStringLiteral("Catálogo (%1 Registros)").arg(sesion().RegistrosCatalogo));
    } catch (const std::exception& e) {
        msgError(e); // the window opens with what it could load
    }
    // Adds up the visible columns only, then keeps the window between 320 and 900 wide.
    // columnWidth() is Qt's and counts from 0.
    int ancho = dgd->verticalHeader()->width() + 30;
    for (int c = 1; c <= dgd->maxColumnas(); ++c)
        if (!dgd->columnaOculta(c))
            ancho += dgd->columnWidth(c - 1);
    resize(std::clamp(ancho, 320, 900), 420);
    if (dgd->maxFilas() > 0)
        dgd->setCeldaActiva(1, 1);
    connect(dgd, &Spread::teclaPresionada, this, &frmCatalogo::tecla);
    connect(dgd, &Spread::dobleClic, this, [this](int, int) { elegir(); });
    connect(dgd, &Spread::clicDerecho, this, [this](int col, int, const QPoint& p) {
        // Sorting and searching act on the column last right-clicked; a click outside the data
        // columns keeps the earlier one.
        if (col > 0)
            columna_ = col;
        abrirMenu(p);
    });
    connect(dgd, &Spread::menuContextual, this, [this](const QPoint&) {
        abrirMenu(dgd->mapToGlobal(dgd->rect().center()));
    });
    dgd->setFocus();
}

frmCatalogo::~frmCatalogo() = default;

void frmCatalogo::elegir()
{
    // Grid row 3 is record 2. With no active row the first record is taken.
    if (rsCatalogo)
        rsCatalogo->moverA(std::max(1, dgd->filaActiva()) - 1);
    done(QDialog::Accepted);
}

void frmCatalogo::cancelar()
{
    // One past the last record, with 5 rows position 5, is what MostrarCatalogo recognises as a
    // cancel.
    if (rsCatalogo)
        rsCatalogo->moverA(rsCatalogo->cantidad());
    // Calls done() and not reject(), because reject() is overridden to call this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

void frmCatalogo::ordenar()
{
    if (rsCatalogo)
        OrdenarFilasSpread(*dgd, *rsCatalogo, columna_);
}

void frmCatalogo::buscar(bool repetir)
{
    if (!rsCatalogo)
        return;
    if (repetir) {
        // A repeat needs an earlier search: the dialog must be loaded and hold a text, otherwise
        // the key does nothing.
        if (!frmCmdDlgSpr::cargado() || frmCmdDlgSpr::instancia().txtValor->text().isEmpty())
            return;
        frmCmdDlgSpr::instancia().Aceptado = true;
    }
    bool r = repetir;
    BuscarValorSpread(*dgd, *rsCatalogo, columna_, r);
}

void frmCatalogo::irAFila() { IrAFilaSpread(*dgd, sesion().RegistrosCatalogo); }

void frmCatalogo::abrirMenu(const QPoint& global)
{
    QMenu menu(this);
    menu.setTitle(QStringLiteral("Ventana"));
    menu.setObjectName(QStringLiteral("5100"));
    QAction* o = menu.addAction(QStringLiteral("&Ordenar Filas\tCtrl+O"));
    o->setObjectName(QStringLiteral("OrdenarF"));
    QAction* b = menu.addAction(QStringLiteral("&Buscar Valor\tF3"));
    b->setObjectName(QStringLiteral("BuscarV"));
    QAction* i = menu.addAction(QStringLiteral("&Ir a Fila\tF4"));
    i->setObjectName(QStringLiteral("IrAFila"));
    // Returns null when the menu is dismissed, and then no branch runs. The shortcuts in the
    // captions are display text; tecla() handles the keys.
    QAction* elegida = menu.exec(global);
    if (elegida == o)
        ordenar();
    else if (elegida == b)
        buscar(false);
    else if (elegida == i)
        irAFila();
}

// Reached from the grid's signal and from keyPressEvent(). Accepting the event marks the key as
// used, so unhandled keys must return without doing so.
void frmCatalogo::tecla(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: e->accept(); elegir(); return;
    case Qt::Key_Escape: e->accept(); cancelar(); return;
    case Qt::Key_F3: e->accept(); buscar(false); return;
    case Qt::Key_F4: e->accept(); irAFila(); return;
    case Qt::Key_O:
        if (ctrl) {
            e->accept();
            ordenar();
        }
        return;
    case Qt::Key_S:
        if (!ctrl) {
            e->accept();
            buscar(true);
        }
        return;
    default: return;
    }
}

void frmCatalogo::keyPressEvent(QKeyEvent* e)
{
    // Key events arrive already accepted, so the flag is cleared first; afterwards it tells
    // whether tecla() took the key.
    e->ignore();
    tecla(e);
    if (!e->isAccepted())
        QDialog::keyPressEvent(e);
}

} // namespace lib
