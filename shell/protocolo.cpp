/*
 * Carries toolbar clicks and key presses on a record window through to edit-state changes, toolbar
 * switches and record operations. The dispatcher checks that the option's button is usable,
 * snapshots the state, runs either a generic routine over the declared controls or the window's
 * own override, and then restores the snapshot after an error or makes the after-call. Each window
 * owns its edit state; the setters and Activar() copy it into the session, which therefore
 * describes the window in front. Generic handling needs the controls declared and the record set
 * open before RefrescarGenerico can show a row.
 */
#include "shell/protocolo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/resultado.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/cajanumero.h"
#include "grid/catalogo.h"
#include "shell/abrirforma.h"
#include "shell/etiquetas.h"
#include "shell/ganchos.h"
#include "shell/principal.h"

namespace lib {

// ---------------------------------------------------------------- window

VentanaRegistro::VentanaRegistro(QWidget* padre) : Ventana(padre)
{
    fijarHija(true);
    // Only a child window hid the main menu and toolbar; a stand-alone one
    // (the counterpart editor over the journal) leaves them as they are.
    connect(this, &Ventana::descargadaSenal, this, [this] {
        if (frmPrincipal* p = frmPrincipal::instancia(); p && esHija())
            p->mostrarMenuYBarra(true);
    });
    barra_ = new BarraRegistro(this);
    // A click goes to whichever window activa() finds, while the shortcuts and the key filter name
    // their own window directly.
    connect(barra_, &BarraRegistro::opcionElegida, this, [](const QString& clave) {
        Protocolo::principal().OpcionMenu(clave);
    });
    // The shortcuts are created disabled; botonesCambiados, connected next, is what brings them
    // into line with the bar.
    crearAtajos();
    connect(barra_, &BarraRegistro::botonesCambiados, this, &VentanaRegistro::actualizarAtajos);
    // The window itself holds the focus while none of its fields can.
    setFocusPolicy(Qt::ClickFocus);
    setAccionRegistro(AccNinguna);
    // generico_ already starts false, so only the session's copy, which may still hold another
    // window's value, has to be reset.
    sesion().ManejoGenerico = false;
}

void VentanaRegistro::crearAtajos()
{
    auto agregar = [this](const QString& clave, int tecla, Qt::KeyboardModifiers modificadores) {
        auto* a = new QShortcut(QKeySequence(tecla | int(modificadores)), this);
        a->setContext(Qt::WindowShortcut);
        // Holding the key down must not run the option again and again.
        a->setAutoRepeat(false);
        a->setEnabled(false);
        connect(a, &QShortcut::activated, this,
                [this, tecla, modificadores] { Protocolo::principal().Tecla_Abajo(*this, tecla, modificadores); });
        atajos_.insert(clave, a);
    };
    agregar(opcion::Salir, Qt::Key_Escape, Qt::NoModifier);
    for (const AtajoBarra& a : atajosBarra())
        agregar(a.clave, a.tecla, Qt::AltModifier);
}

void VentanaRegistro::actualizarAtajos()
{
    // A key whose button is hidden or disabled goes on to the field.
    for (auto it = atajos_.cbegin(); it != atajos_.cend(); ++it)
        it.value()->setEnabled(barra_->visibleYHabilitado(it.key()));
}

void VentanaRegistro::tomarFocoSiNadieLoTiene()
{
    const QWidget* f = QApplication::focusWidget();
    // Focus already inside the window stays put, so reactivating it does not pull the cursor out
    // of the field being typed in.
    if (f && (f == this || isAncestorOf(f)))
        return;
    setFocus(Qt::OtherFocusReason);
}

bool VentanaRegistro::ConsultarDescarga()
{
    // Asks nothing once descartarEdicion() has been called. Otherwise the question appears only in
    // the states AccNuevo and AccModificar; any other state answers true by itself.
    return edicionDescartada_ || PreguntarCancelarEdicion(accion_, windowTitle());
}

VentanaRegistro::~VentanaRegistro() = default;

void VentanaRegistro::setAccionRegistro(int codigo)
{
    accion_ = codigo;
    // Permission to discard holds for one edit only: any change of state withdraws it, so the next
    // edit is asked about again.
    edicionDescartada_ = false;
    sesion().AccionRegistro = codigo;
}

void VentanaRegistro::setManejoGenerico(bool si)
{
    generico_ = si;
    sesion().ManejoGenerico = si;
}

void VentanaRegistro::setSqlBusqueda(const QString& sql)
{
    sqlBusqueda_ = sql;
    sesion().SqlBusqueda = sql;
}

void VentanaRegistro::abrirConsulta(const QString& sql, const QVariantList& params)
{
    abrirConsulta(Conexion::principal(), sql, params);
}

void VentanaRegistro::abrirConsulta(Conexion& c, const QString& sql, const QVariantList& params)
{
    // If consultar() throws, the assignment never takes place and the previous record set stays in
    // use.
    consulta_ = c.consultar(sql, params);
}

void VentanaRegistro::declararControles(const QList<QWidget*>& controles)
{
    controles_ = controles;
}

void VentanaRegistro::sincronizarSesion() const
{
    // The fields are written straight to the session. Going through setAccionRegistro() would
    // clear edicionDescartada_ each time the window comes to the front.
    Sesion& s = sesion();
    s.AccionRegistro = accion_;
    s.ManejoGenerico = generico_;
    s.SqlBusqueda = sqlBusqueda_;
}

void VentanaRegistro::cerrarVentana()
{
    descargar();
}

void VentanaRegistro::Activar()
{
    sincronizarSesion();
    if (frmPrincipal* p = frmPrincipal::instancia(); p && esHija())
        p->mostrarMenuYBarra(false);
    tomarFocoSiNadieLoTiene();
}

void VentanaRegistro::vigilarTeclas(QWidget* w)
{
    // The dynamic property marks a widget that already has the filter, because event() scans the
    // whole tree repeatedly. Null is accepted, since marco() is passed in unchecked.
    if (!w || w->property("libranta_teclas").toBool())
        return;
    w->setProperty("libranta_teclas", true);
    w->installEventFilter(this);
}

bool VentanaRegistro::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
    // ChildPolished covers controls added after the window was first shown; with Show alone their
    // keys would bypass the filter.
    case QEvent::ChildPolished:
        vigilarTeclas(this);
        vigilarTeclas(marco()); // a key the frame holds is the window's too
        for (QWidget* w : findChildren<QWidget*>())
            vigilarTeclas(w);
        break;
    default:
        break;
    }
    return Ventana::event(e);
}

namespace {

// An Alt combination that is no toolbar key: a field must not take it as
// typed text ("N" for Alt+Shift+N). Ctrl+Alt is AltGr on some keyboards and
// types characters; on macOS Option types letters (ñ, é) on its own.
bool esAltSinAtajo(const QKeyEvent& k)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(k);
    return false;
#else
    const Qt::KeyboardModifiers m = k.modifiers();
    // A key without printable text, such as Alt+F4, is let through; only text a field would insert
    // is held back.
    return (m & Qt::AltModifier) && !(m & (Qt::ControlModifier | Qt::MetaModifier)) && !k.text().isEmpty()
           && k.text().at(0).isPrint();
#endif
}

} // namespace

bool VentanaRegistro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Returning true keeps the key from the control. When Tecla_Abajo acts, the short circuit
        // leaves without touching this window again, which matters because the option may have
        // closed it.
        if (Protocolo::principal().Tecla_Abajo(*this, k->key(), k->modifiers()) || esAltSinAtajo(*k))
            return true;
    }
    return Ventana::eventFilter(o, e);
}

bool ValidarControles(VentanaRegistro& v) { return ValidarControles(v.controlesDatos()); }

const QList<AtajoBarra>& atajosBarra()
{
    // Salir is absent because crearAtajos() binds it to Escape without Alt, and Reprobar has no
    // key at all.
    static const QList<AtajoBarra> l = {
        {Qt::Key_N, opcion::Nuevo},    {Qt::Key_M, opcion::Modificar}, {Qt::Key_E, opcion::Eliminar},
        {Qt::Key_B, opcion::Buscar},   {Qt::Key_I, opcion::Imprimir},  {Qt::Key_C, opcion::Cancelar},
        {Qt::Key_G, opcion::Guardar},  {Qt::Key_A, opcion::Aprobar},
    };
    return l;
}

bool PreguntarCancelarEdicion(int accion, const QString& titulo)
{
    if (accion != AccNuevo && accion != AccModificar)
        return true;
    const QString inicio = accion == AccNuevo ? QStringLiteral("Esta incluyendo un nuevo registro en ")
                                              : QStringLiteral("Esta modificando un registro en ");
    return Mensajes::mostrar({inicio + titulo + QStringLiteral(" ¿Desea cancelar la operación?"),
                              QStringLiteral("Información"), Icono::Pregunta, BtnSi | BtnNo, BtnNo})
           == BtnSi;
}

// ---------------------------------------------------------------- helpers

namespace {

// Runs one step of a window's operation. A failure is shown to the user
// (the error's own text, a database error's included) and gives false.
template <class F>
bool intentar(F&& f)
{
    // The error ends here, so callers must look at the result to learn of it. Something thrown
    // that is none of these three types still propagates.
    try {
        f();
        return true;
    } catch (const FalloResultado& e) {
        e.resultado().mostrar();
        return false;
    } catch (const ErrorBD& e) {
        msgError(e);
        return false;
    } catch (const std::exception& e) {
        msgError(QString::fromUtf8(e.what()));
        return false;
    }
}

// The window's state before a key: put back when the operation fails, so
// the record and its edit state stay as they were.
class EstadoPrevio {
public:
    // Records the action code and each button's enabled flag, nothing about the data controls. It
    // must be built before the operation starts switching the bar.
    explicit EstadoPrevio(VentanaRegistro& v) : accion_(v.accionRegistro())
    {
        for (QAction* a : v.tlbregistro()->botones())
            botones_.push_back({a, a->isEnabled()});
    }
    void restaurar(VentanaRegistro& v) const
    {
        v.setAccionRegistro(accion_);
        // An action deleted during the operation leaves a null QPointer and is skipped.
        for (const auto& [a, habilitado] : botones_)
            if (a)
                a->setEnabled(habilitado);
    }

private:
    int accion_;
    QVector<std::pair<QPointer<QAction>, bool>> botones_;
};

bool esTexto(QWidget* w) { return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w); }

void ponerTexto(QWidget* w, const QString& t)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(t);
}

QString comoTexto(const QVariant& v)
{
    // Null becomes empty text. A date of 5 March 2024 gives "05/03/2024", and with a time of half
    // past two in the afternoon "05/03/2024 14:30:00".
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.toString();
}

void marcar(QAbstractButton* b, bool si)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive set, so exclusivity is
    // suspended meanwhile. Checking a button this way does not clear its siblings either: each one
    // has to be filled from its own value.
    const bool excl = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(si);
    b->setAutoExclusive(excl);
}

bool verdadero(const QVariant& v)
{
    if (v.isNull())
        return false;
    // Text is judged by content: "", " 0 " and "FALSE" are false, "1" is true. Other types go by
    // number, so -1 is as true as 1.
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed() != QLatin1String("0") && !v.toString().trimmed().isEmpty()
               && v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    return v.toLongLong() != 0;
}

// Fills one control from a value, by kind; a box shows the exact figure of
// a NUMERIC column (`decimal`, its scale `escala`) in the program's form
// ("16,00", "1.100,50").
void llenar(QWidget* w, const QVariant& v, bool decimal = false, int escala = 0)
{
    if (esTexto(w)) {
        // When the value cannot be read as a Decimal, the optional stays empty and the box shows
        // the plain text instead.
        const std::optional<Decimal> d = decimal && !v.isNull() ? Decimal::desdeVariant(v) : std::nullopt;
        ponerTexto(w, d ? textoDecimal(*d, escala) : comoTexto(v));
    } else if (auto* d = qobject_cast<ComboDatos*>(w)) {
        d->setTextoLigado(v);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The column holds a zero-based list position: 2 selects the third entry, and null selects
        // none.
        c->setCurrentIndex(v.isNull() ? -1 : v.toInt());
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        marcar(r, verdadero(v));
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        k->setChecked(verdadero(v));
    } else if (auto* f = qobject_cast<QDateEdit*>(w)) {
        // A date picker cannot be empty, so a null or unreadable value leaves the date it already
        // shows. Text that is not in ISO form gets a second chance through leerFecha().
        if (!v.isNull()) {
            QDate d = v.toDate();
            if (!d.isValid())
                d = leerFecha(v.toString());
            if (d.isValid())
                f->setDate(d);
        }
    }
}

// Fills every tagged control from the current row of `r` and disables it.
// `marcarFaltante`: a control whose column the row lacks shows "#¿Campo?".
void llenarDesde(VentanaRegistro& v, const Recordset& r, bool marcarFaltante, bool deshabilitarMarcos)
{
    for (QWidget* w : v.controlesDatos()) {
        const QString tag = etiquetaDe(w).trimmed();
        // An untagged control is bound to no column, so its content is left alone; only group
        // boxes may be disabled here.
        if (tag.isEmpty()) {
            if (deshabilitarMarcos && qobject_cast<QGroupBox*>(w))
                w->setEnabled(false);
            continue;
        }
        const QString columna = Etiqueta::leer(tag).columna;
        if (!columna.isEmpty()) {
            if (r.indiceColumna(columna) < 0) {
                if (marcarFaltante) {
                    if (esTexto(w))
                        ponerTexto(w, QStringLiteral("#¿Campo?"));
                    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
                        c->setEditText(QStringLiteral("#¿Campo?"));
                }
            } else {
                const Columna& col = r.columna(r.indiceColumna(columna));
                // Each control is filled in its own attempt: a value that fails shows its error
                // and the remaining controls are still filled.
                intentar([&] { llenar(w, r.valor(columna), col.tipo == TipoColumna::Numerico, col.escala); });
            }
        }
        // Reached for every tagged control, even one whose column is missing or whose value
        // failed, so the form never ends up half editable.
        w->setEnabled(false);
    }
}

} // namespace

// ---------------------------------------------------------------- generic operations

void Protocolo::NuevoGenerico(VentanaRegistro& v)
{
    const QList<QWidget*>& cs = v.controlesDatos();
    for (int i = 0; i < cs.size(); ++i) {
        QWidget* w = cs[i];
        bool enfocable = true;
        if (esTexto(w)) {
            ponerTexto(w, QString());
        } else if (auto* d = qobject_cast<ComboDatos*>(w)) {
            d->setTextoLigado(QVariant());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A plain list starts on its first entry, or on none when it is empty.
            // vaciarControles() differs: it always leaves no selection, as no record is being
            // entered there.
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        } else if (auto* f = qobject_cast<QDateEdit*>(w)) {
            f->setDate(QDate::currentDate());
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            k->setChecked(false);
            enfocable = false;
        } else if (qobject_cast<QGroupBox*>(w)) {
            enfocable = false;
        } else {
            continue;
        }
        // Enabling has to precede setFocus(), because a disabled widget cannot take the focus.
        w->setEnabled(true);
        if (i == 0 && enfocable)
            w->setFocus();
    }
}

void Protocolo::ModificarGenerico(VentanaRegistro& v)
{
    const QList<QWidget*>& cs = v.controlesDatos();
    for (int i = 0; i < cs.size(); ++i) {
        QWidget* w = cs[i];
        if (!(esTexto(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QCheckBox*>(w)
              || qobject_cast<QGroupBox*>(w)))
            continue;
        // The key at index 0 stays disabled, so the identity of an existing record cannot be
        // edited. With {txtCodigo, txtNombre}, txtCodigo is locked while txtNombre is enabled and
        // gets the focus.
        w->setEnabled(i != 0);
        if (i == 1)
            w->setFocus();
    }
}

namespace {

// Empties the window's data controls and disables them.
void vaciarControles(VentanaRegistro& v)
{
    for (QWidget* w : v.controlesDatos()) {
        if (esTexto(w))
            ponerTexto(w, QString());
        else if (auto* d = qobject_cast<ComboDatos*>(w))
            d->setTextoLigado(QVariant());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(-1);
        else if (auto* k = qobject_cast<QCheckBox*>(w))
            k->setChecked(false);
        else if (!qobject_cast<QDateEdit*>(w) && !qobject_cast<QGroupBox*>(w))
            continue; // a date picker holds no empty value: it keeps its date
        w->setEnabled(false);
    }
}

} // namespace

// Only empties the form. The current record returns through the RefrescarGenerico() call that
// ejecutarOpcion() makes afterwards.
void Protocolo::CancelarGenerico(VentanaRegistro& v) { vaciarControles(v); }

void Protocolo::DeshabilitarGenerico(VentanaRegistro& v)
{
    // Contents are kept and tags are not consulted, so after a save the form still shows what was
    // typed, now read-only.
    for (QWidget* w : v.controlesDatos())
        if (esTexto(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) || qobject_cast<QCheckBox*>(w)
            || qobject_cast<QGroupBox*>(w))
            w->setEnabled(false);
}

void Protocolo::RefrescarGenerico(VentanaRegistro& v)
{
    if (!v.manejoGenerico())
        return;
    Recordset* r = v.rcsConsulta();
    if (!r)
        return;
    // A failed requery is shown to the user, and the method goes on with whatever rows the record
    // set reports.
    intentar([&] { r->requery(); });
    if (r->cantidad() > 0) {
        // A cursor still on a row is left there, so refreshing keeps the user's place; only one
        // past either end is moved to the first row.
        if (r->eof() || r->bof())
            r->moverPrimero();
        llenarDesde(v, *r, true, true);
        return;
    }
    // No rows remain, for instance after the last record was deleted: the form is emptied so that
    // the old record does not linger on screen.
    DeshabilitarSinRegistros(v);
    vaciarControles(v);
}

void VentanaRegistro::cargarCatalogo(const QString& sqlPrimero, const QString& sqlBusqueda)
{
    // No row is put into the controls here. RefrescarGenerico() does that later, and it returns at
    // once unless the generic flag is set and the record set is open, both of which happen in this
    // method.
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    abrirConsulta(sqlPrimero);
    setSqlBusqueda(sqlBusqueda);
    CargarBarra(sesion().NodoActual, *this);
    Protocolo::DeshabilitarGenerico(*this);
}

void VentanaRegistro::cargarCatalogo(const QString& sqlListado)
{
    // The limit is appended to the text as it stands, so the listing must end where such a clause
    // may follow. The unlimited statement is kept for the lookup.
    cargarCatalogo(sqlListado + Conexion::principal().dialecto().limite(1), sqlListado);
}

QString VentanaRegistro::columnaClave() const
{
    // A column set explicitly wins over the tag. With neither that nor any control, the result is
    // empty, and condicionBusqueda() then yields no condition.
    if (!columnaClave_.isEmpty() || controles_.isEmpty())
        return columnaClave_;
    return Etiqueta::leer(etiquetaDe(controles_.first()).trimmed()).columna;
}

CondicionBusqueda VentanaRegistro::condicionBusqueda(const QStringList& elegida)
{
    const QString clave = columnaClave();
    if (clave.isEmpty())
        return {};
    bool entera = false;
    if (Recordset* r = rcsConsulta(); r && r->columnas() > 0) {
        // The type comes from column 0 of the record set, not from a search by name, so the key
        // has to be selected first. With an integer key the text "12" is bound as the number 12;
        // with any other type "0012" stays text and keeps its zeros.
        const TipoColumna t = r->columna(0).tipo;
        entera = t == TipoColumna::Entero8 || t == TipoColumna::Entero16 || t == TipoColumna::Entero32
                 || t == TipoColumna::Entero64;
    }
    const QString k = elegida.value(0);
    return {clave + QStringLiteral(" = ?"), {entera ? QVariant(k.trimmed().toLongLong()) : QVariant(k)}};
}

void Protocolo::BuscarGenerico(VentanaRegistro& v)
{
    const QString sql = v.sqlBusqueda();
    const QStringList elegida = mostrarCatalogo(sql, {});
    // Nothing was chosen: the form keeps the record it was showing.
    if (elegida.isEmpty() || elegida.first().isEmpty())
        return;
    const CondicionBusqueda c = v.condicionBusqueda(elegida);
    if (c.condicion.trimmed().isEmpty())
        return;
    QString consulta = sql;
    AgregarCondicionWhere(consulta);
    consulta += QLatin1Char(' ') + c.condicion;
    // The row is read into a local record set, so the window's own keeps its cursor. The values
    // travel as parameters and must match the placeholders of the condition in number and order.
    Recordset r = con().consultar(consulta, c.valores);
    if (r.cantidad() > 0)
        llenarDesde(v, r, false, false);
}

// ---------------------------------------------------------------- dispatcher

namespace {
// A plain catalogue window opened from its node shows its first record.
[[maybe_unused]] const bool enganchado = [] {
    // Runs during static initialisation, for its side effect alone. The hook may be handed any
    // Ventana; those that are not record windows are ignored.
    ganchos().refrescoGenerico = [](Ventana* v) {
        if (auto* r = qobject_cast<VentanaRegistro*>(v))
            Protocolo::RefrescarGenerico(*r);
    };
    return true;
}();
} // namespace

Protocolo& Protocolo::principal()
{
    // One shared instance, created on first use: setting its hooks or its connection affects every
    // record window.
    static Protocolo p;
    return p;
}

QStringList Protocolo::mostrarCatalogo(const QString& sql, const QVariantList& valores)
{
    if (catalogo)
        return catalogo(sql, valores);
    // The replacement hook receives the values with their types, whereas the built-in list takes
    // them as text.
    QStringList textos;
    for (const QVariant& v : valores)
        textos << v.toString();
    return MostrarCatalogo(con(), sql, textos).textos();
}

Conexion& Protocolo::con() const { return conexion ? *conexion : Conexion::principal(); }

VentanaRegistro* Protocolo::activa() const
{
    // A hook that is set has the last word, even when it returns null. Without it the search goes
    // from the active subwindow to the ancestors of the focused widget, then to the active
    // top-level window.
    if (ventanaActiva)
        return ventanaActiva();
    if (QMdiArea* area = areaTrabajo()) {
        if (QMdiSubWindow* sub = area->activeSubWindow())
            if (auto* v = qobject_cast<VentanaRegistro*>(sub->widget()))
                return v;
    }
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* v = qobject_cast<VentanaRegistro*>(w))
            return v;
    return qobject_cast<VentanaRegistro*>(QApplication::activeWindow());
}

// What a key did: the action code for the window's after-call, whether it
// went through, and whether the window's operation failed.
struct Protocolo::Despacho {
    int codigo = 0;
    bool exito = true;
    // Distinct from exito: fallo means an error was thrown and shown, so the state is restored and
    // no after-call is made. A mere refusal leaves fallo false, and the after-call receives exito
    // false.
    bool fallo = false;

    template <class F>
    void correr(F&& f)
    {
        if (!intentar(std::forward<F>(f)))
            fallo = true;
    }
};

bool Protocolo::procedimientoEliminar(VentanaRegistro& v, Despacho& d)
{
    // Answering no is a refusal, not an error: the action stays AccEliminar and the after-call
    // still runs with exito false.
    if (!msgPregunta(QStringLiteral("¿Desea eliminar el registro?"),
                     QStringLiteral("Eliminar ") + sesion().NombreDelSistema))
        return false;
    bool eliminado = false;
    // A window that does not offer the operation leaves eliminado false and ends in the "no se
    // puede eliminar" message.
    if (v.ofrece(VentanaRegistro::OpEliminar))
        d.correr([&] { eliminado = v.Eliminar(); });
    if (d.fallo)
        return false; // the error was shown
    if (eliminado) {
        msgInformacion(QStringLiteral("Registro eliminado con exito!"));
        RefrescarGenerico(v);
    } else {
        msgInformacion(QStringLiteral("Registro no se puede eliminar!"));
    }
    return eliminado;
}

bool Protocolo::procedimientoGuardar(VentanaRegistro& v, Despacho& d)
{
    // Only generic windows are checked here; for others this method calls Guardar() with no prior
    // validation.
    if (v.manejoGenerico() && !ValidarControles(v))
        return false;
    bool guardado = false;
    if (v.ofrece(VentanaRegistro::OpGuardar))
        d.correr([&] { guardado = v.Guardar(); });
    if (!guardado)
        return false; // a record being added or modified stays so
    // Must come after Guardar(), which may read accionRegistro() to choose between inserting and
    // updating.
    v.setAccionRegistro(AccGuardado);
    if (v.manejoGenerico())
        DeshabilitarGenerico(v);
    EstadoBarra(EstadoNavegando, v);
    return true;
}

void Protocolo::OpcionMenu(const QString& clave)
{
    if (VentanaRegistro* v = activa())
        OpcionMenu(*v, clave);
}

namespace {

bool esOpcionDeBarra(const QString& clave)
{
    // A name missing from this list skips the button check in OpcionMenu(), so a new toolbar
    // option has to be added here too.
    static const QStringList opciones = {opcion::Nuevo,    opcion::Modificar, opcion::Eliminar, opcion::Buscar,
                                         opcion::Imprimir, opcion::Cancelar,  opcion::Guardar,  opcion::Aprobar,
                                         opcion::Reprobar, opcion::Salir};
    return opciones.contains(clave);
}

} // namespace

void Protocolo::OpcionMenu(VentanaRegistro& v, const QString& clave)
{
    // An option acts only while the window's button of it is visible and
    // enabled, whoever asks for it: a window disables what must not run
    // now (an approval already made), and no other way around it runs it.
    if (esOpcionDeBarra(clave) && !v.tlbregistro()->visibleYHabilitado(clave))
        return;
    if (v.despachoPropio()) {
        v.DespacharOpcion(clave);
        return;
    }
    if (clave == opcion::Salir) {
        // With AccSalir set, ConsultarDescarga() finds no edit in progress and asks nothing.
        v.setAccionRegistro(AccSalir);
        v.cerrarVentana(); // no after-call
        return;
    }
    // The operation may destroy its own window. The pointer then turns null, and neither the
    // restore nor the after-call may use v.
    QPointer<VentanaRegistro> vivo(&v);
    const EstadoPrevio previo(v);
    const Despacho d = ejecutarOpcion(v, clave);
    if (!vivo)
        return;
    if (d.fallo) {
        // Example: Modificar switches a browsing window to AccModificar and the bar to editing,
        // then the window's override throws. The earlier code and button states come back as if
        // the key had not been pressed.
        previo.restaurar(v);
        return;
    }
    // An error in the after-call is shown but not rolled back, since the operation itself has
    // already gone through.
    intentar([&] { v.DespuesDeNavegar(d.codigo, d.exito); });
}

Protocolo::Despacho Protocolo::ejecutarOpcion(VentanaRegistro& ventana, const QString& clave)
{
    VentanaRegistro* v = &ventana;
    QPointer<VentanaRegistro> vivo(v);
    // Read once up front, so the branch taken does not depend on what the operation does to the
    // window.
    const bool generico = v->manejoGenerico();
    Despacho d;
    if (clave == opcion::Nuevo) {
        // State and bar are switched before the operation, so an override of Nuevo() already sees
        // AccNuevo.
        v->setAccionRegistro(AccNuevo);
        EstadoBarra(EstadoEditando, *v);
        if (generico)
            NuevoGenerico(*v);
        else if (v->ofrece(VentanaRegistro::OpNuevo))
            d.correr([&] { v->Nuevo(); });
        d.codigo = AccNuevo;
    } else if (clave == opcion::Modificar) {
        v->setAccionRegistro(AccModificar);
        EstadoBarra(EstadoEditando, *v);
        if (generico)
            ModificarGenerico(*v);
        else if (v->ofrece(VentanaRegistro::OpModificar))
            d.correr([&] { v->Modificar(); });
        d.codigo = AccModificar;
    } else if (clave == opcion::Eliminar) {
        v->setAccionRegistro(AccEliminar);
        d.exito = procedimientoEliminar(*v, d);
        d.codigo = AccEliminar;
    } else if (clave == opcion::Buscar) {
        // A generic window without a lookup statement falls back to its own Buscar(), if it offers
        // one.
        if (generico && !v->sqlBusqueda().trimmed().isEmpty())
            d.correr([&] { BuscarGenerico(*v); });
        else if (v->ofrece(VentanaRegistro::OpBuscar))
            d.correr([&] { v->Buscar(); });
        // Here the code is written after the operation, so the window has to be checked for
        // survival first.
        if (vivo)
            v->setAccionRegistro(AccBuscar);
        d.codigo = AccBuscar;
    } else if (clave == opcion::Imprimir) {
        if (v->ofrece(VentanaRegistro::OpImprimir))
            d.correr([&] { v->Imprimir(); });
        if (vivo)
            v->setAccionRegistro(AccImprimir);
        d.codigo = AccImprimir;
    } else if (clave == opcion::Cancelar) {
        EstadoBarra(EstadoNavegando, *v);
        v->setAccionRegistro(AccCancelar);
        if (generico)
            CancelarGenerico(*v);
        else if (v->ofrece(VentanaRegistro::OpCancelar))
            d.correr([&] { v->Cancelar(); });
        // After an error the refresh is skipped, so the typed data is not overwritten. For a
        // window that is not generic the call returns at once.
        if (vivo && !d.fallo)
            RefrescarGenerico(*v);
        d.codigo = AccCancelar;
    } else if (clave == opcion::Guardar) {
        d.exito = procedimientoGuardar(*v, d);
        d.codigo = AccGuardado;
    } else if (clave == opcion::Aprobar) {
        if (generico)
            EstadoBarra(EstadoNavegando, *v);
        v->setAccionRegistro(AccAprobar);
        if (v->ofrece(VentanaRegistro::OpAprobar))
            d.correr([&] { v->Aprobar(); });
        d.codigo = AccAprobar;
    } else if (clave == opcion::Reprobar) {
        if (v->ofrece(VentanaRegistro::OpReprobar))
            d.correr([&] { v->Reprobar(); });
        // This branch never writes the window's action code; only the after-call sees the 10.
        d.codigo = 10;
    }
    return d;
}

bool Protocolo::Tecla_Abajo(int tecla, Qt::KeyboardModifiers modificadores)
{
    VentanaRegistro* v = activa();
    return v && Tecla_Abajo(*v, tecla, modificadores);
}

bool Protocolo::Tecla_Abajo(VentanaRegistro& v, int tecla, Qt::KeyboardModifiers modificadores)
{
    if (v.despachoPropio())
        return v.AtajosTeclado(tecla, modificadores);
    BarraRegistro* b = v.tlbregistro();
    if (tecla == Qt::Key_Escape) {
        // With the button unusable the key is reported as not handled and goes on to the control.
        if (!b->visibleYHabilitado(opcion::Salir))
            return false;
        v.setAccionRegistro(AccSalir);
        v.cerrarVentana();
        return true;
    }
    // Alt must be the only modifier, apart from the keypad flag. Alt+Shift+N therefore fails here,
    // and eventFilter() then swallows it through esAltSinAtajo() where that applies.
    if ((modificadores & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    for (const AtajoBarra& a : atajosBarra()) {
        if (a.tecla != tecla)
            continue;
        const QString clave = a.clave;
        if (!b->visibleYHabilitado(clave))
            return false;
        OpcionMenu(v, clave);
        // The key counts as used even if the option achieved nothing, such as a deletion the user
        // declined, so its letter does not reach the field.
        return true;
    }
    return false;
}

} // namespace lib
