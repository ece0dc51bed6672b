#include "grid/spread.h"

#include <QApplication>
#include <algorithm>
#include <limits>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextStream>
#include <algorithm>

#include "grid/spread_modelo.h"

namespace lib {

// Editors and check boxes of the cell types.
class DelegadoSpread : public QStyledItemDelegate {
public:
    explicit DelegadoSpread(Spread* s) : QStyledItemDelegate(s), s_(s) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const DefinicionCelda d = s_->tipoCelda(i.column() + 1, i.row() + 1);
        QWidget* w = nullptr;
        switch (d.tipo) {
        case TipoCelda::Combo: {
            auto* c = new QComboBox(padre);
            c->addItems(d.lista);
            w = c;
            break;
        }
        case TipoCelda::Fecha: {
            auto* e = new QDateEdit(padre);
            const QString sep(d.separadorFecha);
            e->setDisplayFormat(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy"));
            e->setCalendarPopup(true);
            w = e;
            break;
        }
        case TipoCelda::Entero:
        case TipoCelda::Numero:
        case TipoCelda::Flotante:
        case TipoCelda::Moneda: {
            auto* e = new QLineEdit(padre);
            const QString dec = QRegularExpression::escape(QString(d.caracterDecimal));
            const int n = d.tipo == TipoCelda::Entero ? 0 : d.decimales;
            const QString patron = n > 0 ? QStringLiteral("-?\\d{0,18}(") + dec + QStringLiteral("\\d{0,%1})?").arg(n)
                                         : QStringLiteral("-?\\d{0,18}");
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
            e->setAlignment(Qt::AlignRight);
            w = e;
            break;
        }
        default: {
            auto* e = new QLineEdit(padre);
            if (d.longitudMaxima > 0)
                e->setMaxLength(d.longitudMaxima);
            w = e;
            break;
        }
        }
        Q_UNUSED(o);
        w->setFont(s_->font());
        w->installEventFilter(const_cast<DelegadoSpread*>(this));
        return w;
    }

    void setEditorData(QWidget* w, const QModelIndex& i) const override
    {
        const int col = i.column() + 1, fila = i.row() + 1;
        const DefinicionCelda d = s_->tipoCelda(col, fila);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(std::max(0, int(c->findText(s_->texto(col, fila)))));
        } else if (auto* e = qobject_cast<QDateEdit*>(w)) {
            const QVariant v = s_->valor(col, fila);
            e->setDate(v.metaType().id() == QMetaType::QDate && v.toDate().isValid() ? v.toDate() : QDate::currentDate());
        } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
            QString t = s_->textoValor(col, fila);
            if (d.tipo == TipoCelda::Numero || d.tipo == TipoCelda::Flotante || d.tipo == TipoCelda::Moneda)
                t.replace(QLatin1Char('.'), d.caracterDecimal);
            else if (d.tipo != TipoCelda::Entero)
                t = s_->texto(col, fila);
            l->setText(t);
        }
    }

    void setModelData(QWidget* w, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        QString t;
        if (auto* c = qobject_cast<QComboBox*>(w))
            t = c->currentText();
        else if (auto* e = qobject_cast<QDateEdit*>(w))
            t = e->date().toString(Qt::ISODate);
        else if (auto* l = qobject_cast<QLineEdit*>(w))
            t = l->text();
        m->setData(i, t, Qt::EditRole);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QVariant marca = i.data(Qt::CheckStateRole);
        if (!marca.isValid()) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        QStyleOptionViewItem op(o);
        initStyleOption(&op, i);
        op.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* st = op.widget ? op.widget->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &op, p, op.widget);
        QStyleOptionButton b;
        b.rect = rectCasilla(o);
        b.state = QStyle::State_Enabled | (marca.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        if (!(i.flags() & Qt::ItemIsUserCheckable))
            b.state &= ~QStyle::State_Enabled;
        st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, op.widget);
    }

    bool editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i) override
    {
        if (!i.data(Qt::CheckStateRole).isValid())
            return QStyledItemDelegate::editorEvent(e, m, o, i);
        if (!(i.flags() & Qt::ItemIsUserCheckable) || s_->modoOperacion() != ModoOperacion::Normal)
            return false;
        bool cambiar = false;
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            cambiar = me->button() == Qt::LeftButton && o.rect.contains(me->position().toPoint());
        } else if (e->type() == QEvent::KeyPress) {
            cambiar = static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space;
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            return true;
        }
        if (!cambiar)
            return false;
        const bool marcada = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return m->setData(i, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                k->ignore();
                emit s_->teclaPresionada(k);
                if (k->isAccepted())
                    return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    static QRect rectCasilla(const QStyleOptionViewItem& o)
    {
        const int lado = std::min(13, o.rect.height() - 2);
        return QRect(o.rect.center().x() - lado / 2, o.rect.center().y() - lado / 2, lado, lado);
    }
    Spread* s_;
};

namespace {

struct Bloque {
    int c1, f1, c2, f2;
    bool valido() const { return c1 <= c2 && f1 <= f2; }
};

} // namespace

static Bloque normalizar(const ModeloSpread* m, int c1, int f1, int c2, int f2)
{
    if (c1 < 0 || c2 < 0) {
        c1 = 1;
        c2 = m->columnas();
    }
    if (c1 > c2)
        std::swap(c1, c2);
    if (f1 < 0 || f2 < 0) {
        // Every row, also those added later: the formats go to the columns.
        f1 = 1;
        f2 = std::max(1, m->filas());
        return {std::max(c1, 1), f1, std::min(c2, m->columnas()), f2};
    }
    if (f1 > f2 && f2 >= 1)
        std::swap(f1, f2);
    return {std::max(c1, 1), std::max(f1, 0), std::min(c2, m->columnas()), std::min(f2, m->filas())};
}

Spread::Spread(QWidget* padre) : QTableView(padre), modelo_(new ModeloSpread(this))
{
    QFont f(QStringLiteral("Arial"), 8);
    setFont(f);
    modelo_->setFuenteBase(f);
    setModel(modelo_);
    setItemDelegate(new DelegadoSpread(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    verticalHeader()->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("000000")));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultSectionSize(pixelesDeUnidades(9));
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    connect(modelo_, &ModeloSpread::valorEditado, this, &Spread::celdaCambiada);
    connect(modelo_, &ModeloSpread::casillaEditada, this, &Spread::casillaCambiada);
}

Spread::~Spread() = default;

int Spread::pixelesDeUnidades(double u) const
{
    return int(std::lround(u * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')))) + 4;
}

double Spread::unidadesDeTexto(const QString& t, bool negrita) const
{
    QFont f = font();
    f.setBold(negrita);
    const QFontMetricsF m(f);
    return m.horizontalAdvance(t) / m.horizontalAdvance(QLatin1Char('0'));
}

// --- size

int Spread::maxColumnas() const { return modelo_->columnas(); }
int Spread::maxFilas() const { return modelo_->filas(); }

void Spread::setMaxColumnas(int n)
{
    modelo_->redimensionar(n, modelo_->filas());
    anchos_.resize(std::max(0, n));
}

void Spread::setMaxFilas(int n) { modelo_->redimensionar(modelo_->columnas(), n); }

int Spread::filasConDatos() const
{
    for (int f = modelo_->filas(); f >= 1; --f)
        if (modelo_->filaTieneDatos(f))
            return f;
    return 0;
}

int Spread::columnasConDatos() const
{
    int ultima = 0;
    const int n = filasConDatos();
    for (int f = 1; f <= n; ++f)
        for (int c = modelo_->columnas(); c > ultima; --c) {
            const QVariant v = modelo_->valor(c, f);
            if (v.isValid() && !v.isNull() && !(v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) {
                ultima = c;
                break;
            }
        }
    return ultima;
}

void Spread::insertarFilas(int antesDe, int cantidad) { modelo_->insertarFilas(antesDe, cantidad); }
void Spread::eliminarFilas(int desde, int cantidad) { modelo_->eliminarFilas(desde, cantidad); }

// --- values

QString Spread::texto(int col, int fila) const { return modelo_->textoMostrado(col, fila); }

QString Spread::textoValor(int col, int fila) const
{
    const QVariant v = modelo_->valor(col, fila);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Monto>())
        return v.value<Monto>().toString();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    const DefinicionCelda d = tipoCelda(col, fila);
    if (d.tipo == TipoCelda::Numero || d.tipo == TipoCelda::Flotante || d.tipo == TipoCelda::Moneda) {
        const QVariant c = ModeloSpread::convertir(v, DefinicionCelda{TipoCelda::Numero});
        if (c.metaType().id() == QMetaType::QString)
            if (auto x = Decimal::parse(c.toString()))
                return x->toString(std::max(d.decimales, 0));
    }
    return ModeloSpread::textoDe(v, d.tipo == TipoCelda::Casilla || d.tipo == TipoCelda::Entero ? d : DefinicionCelda{});
}

QVariant Spread::valor(int col, int fila) const { return modelo_->valor(col, fila); }

void Spread::setTexto(int col, int fila, const QString& t)
{
    if (fila == 0)
        modelo_->setValor(col, 0, t);
    else
        modelo_->setValor(col, fila, ModeloSpread::convertir(t, tipoCelda(col, fila)));
}

void Spread::setValor(int col, int fila, const QVariant& v)
{
    if (fila == 0)
        modelo_->setValor(col, 0, v.toString());
    else
        modelo_->setValor(col, fila, ModeloSpread::convertir(v, tipoCelda(col, fila)));
}

Monto Spread::monto(int col, int fila) const
{
    const QVariant v = modelo_->valor(col, fila);
    if (v.metaType() == QMetaType::fromType<Monto>())
        return v.value<Monto>();
    const QVariant c = ModeloSpread::convertir(v, DefinicionCelda{TipoCelda::Moneda});
    return c.metaType() == QMetaType::fromType<Monto>() ? c.value<Monto>() : Monto();
}

bool Spread::marcada(int col, int fila) const
{
    return ModeloSpread::convertir(modelo_->valor(col, fila), DefinicionCelda{TipoCelda::Casilla}).toInt() == 1;
}

void Spread::setMarcada(int col, int fila, bool v) { modelo_->setValor(col, fila, QVariant::fromValue<int>(v ? 1 : 0)); }

void Spread::setFila(int fila, const QVector<QVariant>& valores) { modelo_->setFila(fila, valores); }

Monto Spread::sumarColumna(int col, int desde, int hasta) const
{
    if (hasta < 0)
        hasta = modelo_->filas();
    Monto t;
    for (int f = std::max(desde, 1); f <= std::min(hasta, modelo_->filas()); ++f)
        t += monto(col, f);
    return t;
}

// --- formats

void Spread::setTipoCelda(int col, int fila, int col2, int fila2, const DefinicionCelda& d)
{
    const Bloque b = normalizar(modelo_, col, fila, col2, fila2);
    if (b.valido())
        modelo_->aplicar(b.c1, b.f1, b.c2, b.f2, ModeloSpread::Campo::Tipo, {}, &d);
}

DefinicionCelda Spread::tipoCelda(int col, int fila) const { return *modelo_->formato(col, fila).tipo; }
DefinicionCelda Spread::tipoColumna(int col) const { return modelo_->tipoColumna(col); }

#define LIBRANTA_BLOQUE(campo, valor)                                     \
    const Bloque b = normalizar(modelo_, col, fila, col2, fila2);         \
    if (b.valido())                                                       \
        modelo_->aplicar(b.c1, b.f1, b.c2, b.f2, ModeloSpread::Campo::campo, valor)

void Spread::setBloqueada(int col, int fila, int col2, int fila2, bool v) { LIBRANTA_BLOQUE(Bloqueo, v); }
void Spread::setColorFondo(int col, int fila, int col2, int fila2, const QColor& c) { LIBRANTA_BLOQUE(Fondo, c); }
void Spread::setColorTexto(int col, int fila, int col2, int fila2, const QColor& c) { LIBRANTA_BLOQUE(Texto, c); }
void Spread::setNegrita(int col, int fila, int col2, int fila2, bool v) { LIBRANTA_BLOQUE(Negrita, v); }
void Spread::setAlineacion(int col, int fila, int col2, int fila2, Alineacion a) { LIBRANTA_BLOQUE(Alineacion, int(a)); }
#undef LIBRANTA_BLOQUE

bool Spread::bloqueada(int col, int fila) const { return modelo_->formato(col, fila).bloqueada; }
QColor Spread::colorFondo(int col, int fila) const { return modelo_->formato(col, fila).fondo; }
QColor Spread::colorTexto(int col, int fila) const { return modelo_->formato(col, fila).texto; }
bool Spread::negrita(int col, int fila) const { return modelo_->formato(col, fila).negrita; }
Alineacion Spread::alineacion(int col, int fila) const { return modelo_->formato(col, fila).alineacion; }

void Spread::limpiarDatos(int col, int fila, int col2, int fila2)
{
    const Bloque b = normalizar(modelo_, col, fila, col2, fila2);
    if (b.valido())
        modelo_->limpiar(b.c1, b.f1, b.c2, b.f2);
}

void Spread::limpiarTodo(int col, int fila, int col2, int fila2)
{
    const Bloque b = normalizar(modelo_, col, fila, col2, fila2);
    if (!b.valido())
        return;
    modelo_->limpiar(b.c1, b.f1, b.c2, b.f2);
    modelo_->restablecerFormatos(b.c1, b.f1, b.c2, b.f2);
}

// --- hidden rows and columns, widths

void Spread::setFilaOculta(int fila, bool oculta)
{
    if (fila >= 1 && fila <= maxFilas())
        setRowHidden(fila - 1, oculta);
}

bool Spread::filaOculta(int fila) const { return fila >= 1 && fila <= maxFilas() && isRowHidden(fila - 1); }

void Spread::setColumnaOculta(int col, bool oculta)
{
    if (col >= 1 && col <= maxColumnas())
        setColumnHidden(col - 1, oculta);
}

bool Spread::columnaOculta(int col) const { return col >= 1 && col <= maxColumnas() && isColumnHidden(col - 1); }

void Spread::setAnchoColumna(int col, double unidades)
{
    if (col < 1 || col > maxColumnas())
        return;
    if (anchos_.size() < maxColumnas())
        anchos_.resize(maxColumnas());
    anchos_[col - 1] = unidades;
    setColumnWidth(col - 1, pixelesDeUnidades(unidades));
}

double Spread::anchoColumna(int col) const
{
    if (col < 1 || col > maxColumnas())
        return 0;
    if (col - 1 < anchos_.size() && anchos_[col - 1] > 0
        && pixelesDeUnidades(anchos_[col - 1]) == columnWidth(col - 1))
        return anchos_[col - 1];
    return (columnWidth(col - 1) - 4) / QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

double Spread::anchoTextoMaximo(int col) const
{
    // Measure only the longest texts by length: with a proportional font the
    // widest text is among them, and a long column is measured at once.
    constexpr int candidatos = 24;
    std::vector<std::pair<int, QString>> mejores;
    auto considerar = [&](const QString& t) {
        if (int(mejores.size()) < candidatos) {
            mejores.emplace_back(int(t.size()), t);
            std::push_heap(mejores.begin(), mejores.end(), [](auto& a, auto& b) { return a.first > b.first; });
        } else if (t.size() > mejores.front().first) {
            std::pop_heap(mejores.begin(), mejores.end(), [](auto& a, auto& b) { return a.first > b.first; });
            mejores.back() = {int(t.size()), t};
            std::push_heap(mejores.begin(), mejores.end(), [](auto& a, auto& b) { return a.first > b.first; });
        }
    };
    for (int f = 1; f <= maxFilas(); ++f) {
        const QVariant v = modelo_->valor(col, f);
        if (!v.isValid() || v.isNull())
            continue;
        const DefinicionCelda& d = *modelo_->formato(col, f).tipo;
        if (d.tipo == TipoCelda::Casilla)
            continue;
        if (v.metaType().id() == QMetaType::QString && d.tipo == TipoCelda::Edicion) {
            const QString t = v.toString();
            if (int(mejores.size()) < candidatos || t.size() > mejores.front().first)
                considerar(t);
            continue;
        }
        considerar(ModeloSpread::textoDe(v, d));
    }
    double ancho = unidadesDeTexto(texto(col, 0), negrita(col, 0));
    for (const auto& [n, t] : mejores)
        ancho = std::max(ancho, unidadesDeTexto(t));
    return ancho;
}

// --- active cell, scrolling, modes

int Spread::columnaActiva() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
int Spread::filaActiva() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

void Spread::setCeldaActiva(int col, int fila)
{
    if (col < 1 || fila < 1 || col > maxColumnas() || fila > maxFilas())
        return;
    const QModelIndex i = modelo_->index(fila - 1, col - 1);
    const bool filas = modo_ == ModoOperacion::Fila || selectionBehavior() == SelectRows;
    selectionModel()->setCurrentIndex(i, filas ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                               : QItemSelectionModel::ClearAndSelect);
}

void Spread::mostrarCelda(int col, int fila, PosicionVista p)
{
    col = std::clamp(col, 1, std::max(1, maxColumnas()));
    fila = std::clamp(fila, 1, std::max(1, maxFilas()));
    if (maxColumnas() == 0 || maxFilas() == 0)
        return;
    const int v = int(p) / 3;
    const QModelIndex i = modelo_->index(fila - 1, col - 1);
    if (p == PosicionVista::Cercana) {
        scrollTo(i, EnsureVisible);
        return;
    }
    scrollTo(i, v == 0 ? PositionAtTop : v == 1 ? PositionAtCenter : PositionAtBottom);
    if (int(p) % 3 == 0)
        horizontalScrollBar()->setValue(columnViewportPosition(col - 1) + horizontalOffset());
}

int Spread::filaSuperior() const { return rowAt(0) + 1; }

void Spread::seleccionarBloque(int col, int fila, int col2, int fila2)
{
    const Bloque b = normalizar(modelo_, col, fila, col2, fila2);
    if (!b.valido() || b.f1 < 1)
        return;
    selectionModel()->select(QItemSelection(modelo_->index(b.f1 - 1, b.c1 - 1), modelo_->index(b.f2 - 1, b.c2 - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void Spread::limpiarSeleccion() { selectionModel()->clearSelection(); }

void Spread::setModoOperacion(ModoOperacion m)
{
    modo_ = m;
    if (m == ModoOperacion::Fila) {
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(NoEditTriggers);
    } else {
        setSelectionBehavior(SelectItems);
        setSelectionMode(ExtendedSelection);
        setEditTriggers(m == ModoOperacion::SoloLectura ? NoEditTriggers : DoubleClicked | EditKeyPressed | AnyKeyPressed);
    }
}

void Spread::setModoEdicion(bool editar)
{
    if (editar) {
        if (!editor_ && currentIndex().isValid())
            edit(currentIndex(), AllEditTriggers, nullptr); // through Spread::edit, which keeps the editor
    } else if (editor_) {
        QWidget* e = editor_;
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

bool Spread::enEdicion() const { return editor_ != nullptr; }

QString Spread::textoEditor() const
{
    if (auto* l = qobject_cast<QLineEdit*>(editor_))
        return l->text();
    if (auto* c = qobject_cast<QComboBox*>(editor_))
        return c->currentText();
    if (auto* d = qobject_cast<QDateEdit*>(editor_))
        return d->text();
    return {};
}

bool Spread::edit(const QModelIndex& i, EditTrigger t, QEvent* e)
{
    if (modo_ != ModoOperacion::Normal && t != AllEditTriggers)
        return QTableView::edit(i, NoEditTriggers, e);
    const bool r = QTableView::edit(i, t, e);
    if (r && !editor_) {
        editor_ = indexWidget(i);
        if (!editor_)
            editor_ = focusWidget() != this ? focusWidget() : nullptr;
        textoAlEntrar_ = texto(i.column() + 1, i.row() + 1);
        emit modoEdicionCambiado(i.column() + 1, i.row() + 1, true, false);
    }
    return r;
}

void Spread::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint h)
{
    const QModelIndex i = currentIndex();
    QTableView::closeEditor(editor, h);
    if (editor_) {
        editor_ = nullptr;
        const bool cambio = i.isValid() && texto(i.column() + 1, i.row() + 1) != textoAlEntrar_;
        emit modoEdicionCambiado(i.column() + 1, i.row() + 1, false, cambio);
    }
}

// --- events

void Spread::keyPressEvent(QKeyEvent* e)
{
    e->ignore();
    emit teclaPresionada(e);
    if (e->isAccepted())
        return;
    e->accept();
    QTableView::keyPressEvent(e);
}

void Spread::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (e->button() == Qt::RightButton) {
        emit clicDerecho(i.isValid() ? i.column() + 1 : 0, i.isValid() ? i.row() + 1 : 0, e->globalPosition().toPoint());
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
    if (i.isValid() && e->button() == Qt::LeftButton)
        emit clic(i.column() + 1, i.row() + 1);
}

void Spread::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    if (i.isValid() && e->button() == Qt::LeftButton)
        emit dobleClic(i.column() + 1, i.row() + 1);
}

void Spread::contextMenuEvent(QContextMenuEvent* e)
{
    if (e->reason() == QContextMenuEvent::Mouse) {
        e->accept();
        return; // the right click was reported on press
    }
    emit menuContextual(e->globalPos());
}

void Spread::currentChanged(const QModelIndex& actual, const QModelIndex& anterior)
{
    QTableView::currentChanged(actual, anterior);
    if (anterior.isValid() || actual.isValid())
        emit dejarCelda(anterior.isValid() ? anterior.column() + 1 : 0, anterior.isValid() ? anterior.row() + 1 : 0,
                        actual.isValid() ? actual.column() + 1 : 0, actual.isValid() ? actual.row() + 1 : 0);
}

void Spread::iniciarCarga() { modelo_->suspenderAvisos(true); }

void Spread::terminarCarga()
{
    modelo_->suspenderAvisos(false);
    modelo_->avisarTodo();
}

void Spread::permutarFilas(int desde, const std::vector<int>& orden)
{
    if (desde < 1 || desde + int(orden.size()) - 1 > maxFilas())
        return;
    modelo_->materializarTodo();
    modelo_->permutar(desde, orden);
}

// --- virtual mode

void Spread::setFuenteVirtual(std::shared_ptr<FuenteVirtual> f) { modelo_->setFuente(std::move(f)); }
bool Spread::modoVirtual() const { return modelo_->fuente() != nullptr; }
void Spread::refrescarVirtual() { modelo_->refrescarFuente(); }

// --- search, sort, export

int Spread::buscarEnColumna(int col, int desde, int hasta, const QString& valor, int flags) const
{
    if (col < 1 || col > maxColumnas())
        return -1;
    if (hasta < 0 || hasta > maxFilas())
        hasta = maxFilas();
    const Qt::CaseSensitivity cs = (flags & BusquedaMayusculas) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int f = std::max(desde, 1); f <= hasta; ++f) {
        const QString t = (flags & BusquedaPorValor) ? textoValor(col, f) : texto(col, f);
        bool ok;
        if (flags & BusquedaMayorOIgual)
            ok = QString::compare(t, valor, cs) >= 0;
        else if (flags & BusquedaParcial)
            ok = t.startsWith(valor, cs);
        else
            ok = QString::compare(t, valor, cs) == 0;
        if (ok)
            return f;
    }
    return -1;
}

namespace {

// A cell reduced once to what sorting compares.
struct ClaveCelda {
    int clase = 0; // 0 empty, 1 number, 2 date, 3 date-time, 4 text
    Decimal numero;
    qint64 instante = 0;
    QString texto;
};

ClaveCelda claveDe(const Spread& s, int col, int fila)
{
    ClaveCelda k;
    const QVariant v = s.valor(col, fila);
    if (!v.isValid() || v.isNull())
        return k;
    const TipoCelda t = s.tipoCelda(col, fila).tipo;
    const int id = v.metaType().id();
    if (t == TipoCelda::Entero || t == TipoCelda::Numero || t == TipoCelda::Flotante || t == TipoCelda::Moneda || t == TipoCelda::Casilla
        || id == QMetaType::Int || id == QMetaType::LongLong || v.metaType() == QMetaType::fromType<Monto>()) {
        if (auto d = Decimal::parse(s.textoValor(col, fila))) {
            k.clase = 1;
            k.numero = *d;
            return k;
        }
    }
    if (id == QMetaType::QDate) {
        k.clase = 2;
        k.instante = v.toDate().toJulianDay();
        return k;
    }
    if (id == QMetaType::QDateTime) {
        k.clase = 3;
        k.instante = v.toDateTime().toMSecsSinceEpoch();
        return k;
    }
    k.texto = s.texto(col, fila);
    k.clase = k.texto.isEmpty() ? 0 : 4;
    return k;
}

int compararClaves(const ClaveCelda& a, const ClaveCelda& b)
{
    if (a.clase == 0 || b.clase == 0)
        return a.clase == b.clase ? 0 : (a.clase == 0 ? -1 : 1);
    if (a.clase == b.clase) {
        if (a.clase == 1)
            return a.numero < b.numero ? -1 : (b.numero < a.numero ? 1 : 0);
        if (a.clase != 4)
            return a.instante < b.instante ? -1 : (a.instante > b.instante ? 1 : 0);
    }
    return QString::compare(a.texto, b.texto, Qt::CaseInsensitive);
}

// A column whose cells are all numbers, all dates or all date-times (or
// empty) reduced to one 64-bit key a cell, ordered as compararClaves orders
// the cells: empties first (the lowest key, which no value takes), numbers
// brought to the column's largest scale. False when the column holds texts,
// mixes kinds, or a number does not fit at that scale.
bool enterosDe(const std::vector<ClaveCelda>& v, std::vector<qint64>& k)
{
    int clase = 0, escala = 0;
    for (const ClaveCelda& c : v) {
        if (c.clase == 0)
            continue;
        if (c.clase == 4 || (clase != 0 && c.clase != clase))
            return false;
        clase = c.clase;
        if (c.clase == 1)
            escala = std::max(escala, c.numero.escala());
    }
    k.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const ClaveCelda& c = v[i];
        qint64 x = 0;
        if (c.clase == 0) {
            x = std::numeric_limits<qint64>::min();
        } else if (c.clase == 1) {
            x = c.numero.mantisa();
            for (int e = c.numero.escala(); e < escala; ++e)
                if (__builtin_mul_overflow(x, qint64(10), &x))
                    return false;
        } else {
            x = c.instante;
        }
        if (c.clase != 0 && x == std::numeric_limits<qint64>::min())
            return false;
        k[i] = x;
    }
    return true;
}

// Sorts the rows by up to four columns of whole keys: the keys and the row
// number side by side in one array, ties kept in their order by the row
// number, so that a sort of a million rows walks its memory in sequence
// instead of reaching every cell's key at random. False (nothing done)
// when a column has no whole keys.
bool ordenarPorEnteros(const std::vector<std::vector<ClaveCelda>>& valores, const QVector<Spread::ClaveOrden>& claves,
                       std::vector<int>& orden)
{
    constexpr int kMaximo = 4;
    const size_t columnas = valores.size();
    if (columnas == 0 || columnas > size_t(kMaximo))
        return false;
    std::vector<std::vector<qint64>> k(columnas);
    for (size_t c = 0; c < columnas; ++c)
        if (!enterosDe(valores[c], k[c]))
            return false;
    struct Registro {
        qint64 k[kMaximo];
        int fila;
    };
    const size_t n = orden.size();
    std::vector<Registro> r(n);
    for (size_t i = 0; i < n; ++i) {
        r[i].fila = int(i);
        for (size_t c = 0; c < columnas; ++c)
            r[i].k[c] = k[c][i];
    }
    k.clear();
    bool asc[kMaximo];
    for (size_t c = 0; c < columnas; ++c)
        asc[c] = claves[int(c)].ascendente;
    std::sort(r.begin(), r.end(), [&](const Registro& a, const Registro& b) {
        for (size_t c = 0; c < columnas; ++c)
            if (a.k[c] != b.k[c])
                return asc[c] ? a.k[c] < b.k[c] : a.k[c] > b.k[c];
        return a.fila < b.fila;
    });
    for (size_t i = 0; i < n; ++i)
        orden[i] = r[i].fila;
    return true;
}

} // namespace

void Spread::ordenarFilas(const QVector<ClaveOrden>& claves, int desde, int hasta)
{
    if (hasta < 0 || hasta > maxFilas())
        hasta = maxFilas();
    desde = std::max(desde, 1);
    if (claves.isEmpty() || desde >= hasta)
        return;
    modelo_->materializarTodo();
    const int n = hasta - desde + 1;
    std::vector<std::vector<ClaveCelda>> valores;
    QVector<ClaveOrden> validas;
    for (const ClaveOrden& k : claves) {
        if (k.columna < 1 || k.columna > maxColumnas())
            continue;
        validas << k;
        std::vector<ClaveCelda> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)] = claveDe(*this, k.columna, desde + i);
        valores.push_back(std::move(v));
    }
    std::vector<int> orden(static_cast<size_t>(n));
    if (ordenarPorEnteros(valores, validas, orden)) {
        for (int& i : orden)
            i += desde;
        modelo_->permutar(desde, orden);
        return;
    }
    for (int i = 0; i < n; ++i)
        orden[size_t(i)] = i;
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        for (int k = 0; k < validas.size(); ++k) {
            const int r = compararClaves(valores[size_t(k)][size_t(a)], valores[size_t(k)][size_t(b)]);
            if (r != 0)
                return validas[k].ascendente ? r < 0 : r > 0;
        }
        return false;
    });
    for (int& i : orden)
        i += desde;
    modelo_->permutar(desde, orden);
}

QString Spread::textoTabulado() const
{
    QString r;
    QStringList linea;
    auto celda = [&](int c, int f) {
        const DefinicionCelda d = tipoCelda(c, f);
        QString t;
        if (f > 0 && (d.tipo == TipoCelda::Numero || d.tipo == TipoCelda::Flotante || d.tipo == TipoCelda::Moneda || d.tipo == TipoCelda::Entero))
            t = textoValor(c, f);
        else
            t = texto(c, f);
        t.replace(QLatin1Char('\t'), QLatin1Char(' '));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return t;
    };
    const int ultima = filasConDatos();
    for (int f = 0; f <= ultima; ++f) {
        if (f > 0 && filaOculta(f))
            continue;
        linea.clear();
        for (int c = 1; c <= maxColumnas(); ++c)
            if (!columnaOculta(c))
                linea << celda(c, f);
        r += linea.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return r;
}

bool Spread::exportarTabulado(const QString& ruta) const
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray datos = textoTabulado().toUtf8();
    return f.write(datos) == datos.size() && f.flush();
}

void Spread::pintarImpresion(QPrinter& impresora, int ultimaFila,
                             const std::function<int(QPainter&, const QRect&, int)>& encabezado) const
{
    QPainter p(&impresora);
    if (!p.isActive())
        return;
    const QRect pagina = impresora.pageLayout().paintRectPixels(impresora.resolution());
    const QRect area(0, 0, pagina.width(), pagina.height());
    QVector<int> cols;
    double anchoTotal = 0;
    for (int c = 1; c <= maxColumnas(); ++c)
        if (!columnaOculta(c)) {
            cols << c;
            anchoTotal += columnWidth(c - 1);
        }
    if (cols.isEmpty())
        return;
    const double ppp = impresora.resolution() / double(logicalDpiX() > 0 ? logicalDpiX() : 96);
    double escala = ppp;
    if (anchoTotal * escala > area.width())
        escala = area.width() / anchoTotal;
    QFont fuente = font();
    fuente.setPointSizeF(font().pointSizeF() * std::min(1.0, escala / ppp));
    p.setFont(fuente);
    const int alto = int(QFontMetrics(fuente, &impresora).height() * 1.35);
    ultimaFila = std::min(ultimaFila, maxFilas());
    int f = 1, numero = 1;
    auto pintarFila = [&](int fila, int y, bool cabecera) {
        double x = 0;
        for (int c : cols) {
            const double w = columnWidth(c - 1) * escala;
            const QRect r(int(x) + 2, y, int(w) - 4, alto);
            QFont fc = fuente;
            fc.setBold(cabecera ? true : negrita(c, fila));
            p.setFont(fc);
            const DefinicionCelda d = tipoCelda(c, fila);
            const bool num = !cabecera && (d.tipo == TipoCelda::Numero || d.tipo == TipoCelda::Flotante || d.tipo == TipoCelda::Moneda || d.tipo == TipoCelda::Entero);
            QString t = texto(c, fila);
            if (!cabecera && d.tipo == TipoCelda::Casilla)
                t = marcada(c, fila) ? QStringLiteral("X") : QString();
            const Alineacion a = cabecera ? Alineacion::Izquierda : alineacion(c, fila);
            int al = Qt::AlignVCenter;
            if (a == Alineacion::Centro || (a == Alineacion::Defecto && d.tipo == TipoCelda::Casilla))
                al |= Qt::AlignHCenter;
            else if (a == Alineacion::Derecha || (a == Alineacion::Defecto && num))
                al |= Qt::AlignRight;
            else
                al |= Qt::AlignLeft;
            p.setPen(Qt::black);
            p.drawText(r, al, t);
            x += w;
        }
    };
    do {
        if (numero > 1)
            impresora.newPage();
        p.setFont(fuente);
        int y = encabezado ? encabezado(p, area, numero) : 0;
        p.setFont(fuente);
        pintarFila(0, y, true);
        y += alto;
        for (; f <= ultimaFila && y + alto <= area.height(); ++f) {
            if (filaOculta(f))
                continue;
            pintarFila(f, y, false);
            y += alto;
        }
        ++numero;
    } while (f <= ultimaFila);
}

} // namespace lib
