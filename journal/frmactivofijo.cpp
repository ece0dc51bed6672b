/*
 * Shows a modal dialog that edits the fixed asset of a line through its ModeloActivoFijo. Edits go
 * into the model as they are made, by the signal handlers set up in the constructor, and
 * `mostrarModelo` copies the model back to the widgets. The flag `mostrando_` separates the two
 * directions: while it is set, the handlers ignore the changes the program itself makes. The model
 * also asks for the next focus through `foco`, which `enfocar` carries out, so a model action is
 * followed by a redraw and then by `enfocar`.
 */
#include "journal/frmactivofijo.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "journal/activofijo.h"
#include "journal/diario.h"
#include "journal/teclas.h"
#include "services/mensajes.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"

namespace lib {

namespace {

// A static inside the function is created on first use, so the hook can be set at any point of the
// program's start. It is one for the whole process, not one per dialog.
std::function<void(frmActivoFijo&)>& gancho()
{
    static std::function<void(frmActivoFijo&)> g;
    return g;
}

bool esEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

// An empty function takes the hook away again, since `mostrar` tests it before use.
void frmActivoFijo::setGanchoPrueba(std::function<void(frmActivoFijo&)> g) { gancho() = std::move(g); }

frmActivoFijo::frmActivoFijo(ModeloActivoFijo& modelo, QWidget* padre) : QDialog(padre), m_(modelo)
{
    setObjectName(diario::FocoActivoFijo);
    setWindowTitle(QStringLiteral("Activo Fijo"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    tlbregistro = new BarraRegistro(this);
    for (const char* k : {"Cancelar", "Guardar", "Salir"})
        tlbregistro->agregarBoton(QLatin1String(k));
    connect(tlbregistro, &BarraRegistro::opcionElegida, this, &frmActivoFijo::opcion);
    // Set as the layout's menu bar, the toolbar sits at the top edge, outside the margins of the
    // rows below.
    l->setMenuBar(tlbregistro);

    auto* g = new QGridLayout;
    l->addLayout(g);
    TxtTipoActivo = crearCaja(this, QStringLiteral("TxtTipoActivo"), QString(), 60, CajaSoloLectura);
    TxtTipoActivo->setFocusPolicy(Qt::NoFocus);
    TxtTipoActivo->setStyleSheet(QStringLiteral("background-color: #ffffe1;"));
    TxtCodigoSerial = crearCaja(this, QStringLiteral("TxtCodigoSerial"), QString(), diario::LargoSerial);
    cmbCategoria = new ComboDatos(this);
    cmbCategoria->setObjectName(QStringLiteral("cmbCategoria"));
    TxtMarca = crearCaja(this, QStringLiteral("TxtMarca"), QString(), diario::LargoTextoActivo);
    TxtModelo = crearCaja(this, QStringLiteral("TxtModelo"), QString(), diario::LargoTextoActivo);
    dtpFecha = crearSelectorFecha(this, QStringLiteral("dtpFecha"));
    dtpFechaDep = crearSelectorFecha(this, QStringLiteral("dtpFechaDep"));
    TxtMesDep = crearCaja(this, QStringLiteral("TxtMesDep"), QString(), diario::LargoTextoActivo);
    txtDescripcion = new QPlainTextEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcion->setFixedHeight(60);
    // Otherwise Tab would be typed into the description and the keyboard could not move on to the
    // options.
    txtDescripcion->setTabChangesFocus(true);
    int r = 0;
    // Adds a label and a widget and moves `r` to the next row. The default width of 3 columns
    // lines a field up with the right edge of the rows that hold two pairs; "Meses Dep." passes 1
    // to stay as narrow as the left field.
    auto fila = [&](const char* etiqueta, QWidget* w, int ancho = 3) {
        g->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), r, 0);
        g->addWidget(w, r, 1, 1, ancho);
        ++r;
    };
    fila("Tipo Activo", TxtTipoActivo);
    fila("Codigo/Serial", TxtCodigoSerial);
    fila("Categoria", cmbCategoria);
    // Two label and field pairs share this row, so it is placed by hand and `r` goes up once,
    // after both.
    g->addWidget(new QLabel(QStringLiteral("Marca"), this), r, 0);
    g->addWidget(TxtMarca, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Modelo"), this), r, 2);
    g->addWidget(TxtModelo, r, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Fecha Adq."), this), r, 0);
    g->addWidget(dtpFecha, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Fec. dep. Inicial"), this), r, 2);
    g->addWidget(dtpFechaDep, r, 3);
    ++r;
    fila("Meses Dep.", TxtMesDep, 1);
    fila("Descripción", txtDescripcion);

    auto* marco = new QGroupBox(this);
    auto* h = new QHBoxLayout(marco);
    // The three buttons share `marco` as parent, which is what makes Qt keep them exclusive; one
    // placed in another parent would no longer be switched off by the others.
    OptCompra = new QRadioButton(QStringLiteral("Compra"), marco);
    OptCompra->setObjectName(QStringLiteral("OptCompra"));
    OptAdicion = new QRadioButton(QStringLiteral("Variación"), marco);
    OptAdicion->setObjectName(QStringLiteral("OptAdicion"));
    OptRetiro = new QRadioButton(QStringLiteral("Retiro"), marco);
    OptRetiro->setObjectName(QStringLiteral("OptRetiro"));
    for (QRadioButton* b : {OptCompra, OptAdicion, OptRetiro})
        h->addWidget(b);
    l->addWidget(marco);

    setTabOrder(TxtCodigoSerial, cmbCategoria);
    setTabOrder(cmbCategoria, TxtMarca);
    setTabOrder(TxtMarca, TxtModelo);
    setTabOrder(TxtModelo, dtpFecha);
    setTabOrder(dtpFecha, dtpFechaDep);
    setTabOrder(dtpFechaDep, TxtMesDep);
    setTabOrder(TxtMesDep, txtDescripcion);
    setTabOrder(txtDescripcion, OptCompra);

    // The filter sees the events of these fields before they do. `eventFilter` relies on it to
    // select on entry, to act on Enter and to check digits; a new field left out of this list gets
    // none of that.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtCodigoSerial, TxtMarca, TxtModelo, TxtMesDep, txtDescripcion,
                                                      dtpFecha, dtpFechaDep, cmbCategoria})
        w->installEventFilter(this);

    // Unlike the other fields, the serial goes through a model method, and the whole form is then
    // redrawn and the focus placed. The early return keeps that redraw from calling back in here.
    connect(TxtCodigoSerial, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (mostrando_)
            return;
        m_.fijarSerial(t);
        mostrarModelo();
        enfocar();
    });
    // The pointer to member lets one handler serve the plain text fields, which are stored with no
    // redraw.
    auto texto = [this](QLineEdit* e, QString ModeloActivoFijo::*campo) {
        connect(e, &QLineEdit::textChanged, this, [this, campo](const QString& t) {
            if (!mostrando_)
                m_.*campo = t;
        });
    };
    texto(TxtMarca, &ModeloActivoFijo::TxtMarca);
    texto(TxtModelo, &ModeloActivoFijo::TxtModelo);
    texto(TxtMesDep, &ModeloActivoFijo::TxtMesDep);
    // QPlainTextEdit has no length limit of its own, so the cut is made here. The box may show
    // more than the model keeps until the next `mostrarModelo`, which finds the texts different
    // and puts in the shortened one.
    connect(txtDescripcion, &QPlainTextEdit::textChanged, this, [this] {
        if (!mostrando_)
            m_.txtDescripcion = txtDescripcion->toPlainText().left(diario::LargoDescripcionActivo);
    });
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!mostrando_)
            m_.dtpFecha = d;
    });
    connect(dtpFechaDep, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!mostrando_)
            m_.dtpFechaDep = d;
    });
    // With no category chosen the bound value converts to an empty string, the same value
    // `mostrarModelo` turns back into no choice.
    connect(cmbCategoria, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!mostrando_)
            m_.CodigoCategoria = cmbCategoria->textoLigado().toString();
    });
    auto opt = [this](QRadioButton* b, ModeloActivoFijo::Opcion o) {
        // A change of option fires this twice, once for the button going off and once for the one
        // going on; `si` lets just the second write.
        connect(b, &QRadioButton::toggled, this, [this, o](bool si) {
            if (si && !mostrando_)
                m_.opcion = o;
        });
    };
    opt(OptCompra, ModeloActivoFijo::OptCompra);
    opt(OptAdicion, ModeloActivoFijo::OptAdicion);
    opt(OptRetiro, ModeloActivoFijo::OptRetiro);

    // On load: the categories by name, and both dates today the first time.
    // Filling the list is no choice of the user's.
    mostrando_ = true;
    try {
        ConfigurarControlDatos(cmbCategoria, QStringLiteral("SELECT Codigo, Nombre FROM CATEGORIAACTIVO ORDER BY Nombre"),
                               QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    } catch (const std::exception& e) {
        Mensajes::mostrar(teclas::mensajeError(e));
    }
    // Cleared after the catch, so a failed query leaves the form with its list unfilled but still
    // taking edits.
    mostrando_ = false;
    if (!m_.cargado())
        m_.cargar(QDate::currentDate());
    mostrarModelo();
}

void frmActivoFijo::mostrarModelo()
{
    mostrando_ = true;
    // Text that is already there is not set again: `setText` moves the caret to the end, and this
    // runs on each change of the serial, so correcting a character in the middle would throw the
    // caret out of place.
    auto poner = [](QLineEdit* e, const QString& t) {
        if (e->text() != t)
            e->setText(t);
    };
    poner(TxtTipoActivo, m_.TxtTipoActivo);
    poner(TxtCodigoSerial, m_.TxtCodigoSerial);
    poner(TxtMarca, m_.TxtMarca);
    poner(TxtModelo, m_.TxtModelo);
    poner(TxtMesDep, m_.TxtMesDep);
    // Compared first for the same reason: `setPlainText` also resets the caret and the undo
    // history.
    if (txtDescripcion->toPlainText() != m_.txtDescripcion)
        txtDescripcion->setPlainText(m_.txtDescripcion);
    cmbCategoria->setTextoLigado(m_.CodigoCategoria.isEmpty() ? QVariant() : QVariant(m_.CodigoCategoria));
    // An invalid date in the model leaves the box with the date it shows.
    if (m_.dtpFecha.isValid())
        dtpFecha->setDate(m_.dtpFecha);
    if (m_.dtpFechaDep.isValid())
        dtpFechaDep->setDate(m_.dtpFechaDep);
    TxtCodigoSerial->setEnabled(m_.serialHabilitado);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbCategoria, TxtMarca, TxtModelo, dtpFecha, dtpFechaDep,
                                                      TxtMesDep, txtDescripcion})
        w->setEnabled(m_.datosHabilitados);
    // Disabling a button stops the user's click but not `setChecked`, so the model's option is
    // shown below even when it cannot be chosen. A value that is neither purchase nor adjustment
    // shows as Retiro.
    OptCompra->setEnabled(m_.compraHabilitada);
    OptAdicion->setEnabled(m_.adicionHabilitada);
    OptRetiro->setEnabled(m_.retiroHabilitado);
    (m_.opcion == ModeloActivoFijo::OptCompra ? OptCompra
     : m_.opcion == ModeloActivoFijo::OptAdicion ? OptAdicion
                                                 : OptRetiro)
        ->setChecked(true);
    mostrando_ = false;
}

void frmActivoFijo::enfocar()
{
    QWidget* w = nullptr;
    switch (m_.foco) {
    case ModeloActivoFijo::FocoSerial: w = TxtCodigoSerial; break;
    case ModeloActivoFijo::FocoCategoria: w = cmbCategoria; break;
    case ModeloActivoFijo::FocoMarca: w = TxtMarca; break;
    default: break;
    }
    // The request is used up here even if its widget turns out to be disabled, so a later call
    // does not move the focus for an old reason.
    m_.foco = ModeloActivoFijo::FocoNinguno;
    if (w && w->isEnabled()) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

// Looks up the asset for the serial, called on Enter in that box. An error is told and leaves the
// form as it was; otherwise the form is redrawn before the result is shown, and the focus is
// placed last so that a message does not take it away.
void frmActivoFijo::buscar()
{
    Resultado r;
    try {
        r = m_.BuscarActivo();
    } catch (const std::exception& e) {
        Mensajes::mostrar(teclas::mensajeError(e));
        return;
    }
    mostrarModelo();
    r.mostrar();
    enfocar();
}

void frmActivoFijo::opcion(const QString& clave)
{
    // Cancelar empties the asset but leaves the dialog open. Before `::` C++ ignores functions, so
    // `opcion` here does not mean this method.
    if (clave == opcion::Cancelar) {
        m_.LimpiarActivo();
        mostrarModelo();
        enfocar();
    } else if (clave == opcion::Guardar || clave == opcion::Salir) {
        // Guardar and Salir do the same: the handlers have already put the edits in the model, so
        // closing is enough and nothing is written here.
        accept();
    }
}

// Qt sends this event whenever the dialog is shown again, so `activado_` limits the model's
// activation to the first time. If it throws, the form is still drawn, with the model as it
// stands.
void frmActivoFijo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activado_)
        return;
    activado_ = true;
    Resultado r;
    try {
        r = m_.activar();
    } catch (const std::exception& ex) {
        Mensajes::mostrar(teclas::mensajeError(ex));
    }
    mostrarModelo();
    r.mostrar();
    enfocar();
}

void frmActivoFijo::keyPressEvent(QKeyEvent* e)
{
    // The modifiers must be exactly Alt, so Alt+Shift+G is not taken. When the button is hidden or
    // disabled the shortcut does nothing, and the key still ends here.
    if (e->modifiers() == Qt::AltModifier && (e->key() == Qt::Key_G || e->key() == Qt::Key_C)) {
        const QString k = e->key() == Qt::Key_G ? opcion::Guardar : opcion::Cancelar;
        if (tlbregistro->visibleYHabilitado(k))
            opcion(k);
        return;
    }
    QDialog::keyPressEvent(e); // Esc hides
}

bool frmActivoFijo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // A click places the caret after the focus arrives.
        const bool clic = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
        // The date and category fields also come through here but match neither branch, so they
        // keep Qt's own behaviour on entry.
        if (auto* l = qobject_cast<QLineEdit*>(o)) {
            if (clic)
                QTimer::singleShot(0, l, [l] { l->selectAll(); });
            else
                l->selectAll();
        } else if (o == txtDescripcion) {
            if (clic)
                QTimer::singleShot(0, txtDescripcion, [this] { txtDescripcion->selectAll(); });
            else
                txtDescripcion->selectAll();
        }
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Alt keys are handed over at once and consumed, so a field cannot use the key before the
    // shortcut does.
    if (k->modifiers() == Qt::AltModifier) {
        keyPressEvent(k);
        return true;
    }
    // Enter walks the form: in the serial it searches, in the description it closes the dialog,
    // and elsewhere it moves on. It is consumed in each case, so the description gets no line
    // break from it.
    if (esEnter(k)) {
        if (o == TxtCodigoSerial)
            buscar();
        else if (o == txtDescripcion)
            accept();
        else if (o == dtpFecha)
            dtpFechaDep->setFocus();
        else if (o == dtpFechaDep)
            TxtMesDep->setFocus();
        else
            focusNextChild();
        return true;
    }
    // Tested after Enter has returned, so the digit check cannot swallow the key that leaves the
    // box.
    if (o == TxtMesDep && !teclas::aceptaDigito(k->text()))
        return true;
    return QDialog::eventFilter(o, e);
}

// Blocks until the dialog closes. The result of `exec` is not used, so closing by Esc or by
// Guardar looks the same to the caller.
void frmActivoFijo::mostrar(ModeloActivoFijo& modelo, QWidget* padre)
{
    frmActivoFijo d(modelo, padre);
    if (gancho()) {
        auto g = gancho();
        // Queued before `exec`, whose event loop is what runs it, so the hook finds the dialog in
        // use. It works on a copy, so the hook may replace or clear itself while running.
        QTimer::singleShot(0, &d, [&d, g] { g(d); });
    }
    d.exec();
}

} // namespace lib
