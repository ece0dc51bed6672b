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

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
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
    connect(this, &Ventana::descargadaSenal, this, [] {
        if (frmPrincipal* p = frmPrincipal::instancia())
            p->mostrarMenuYBarra(true);
    });
    barra_ = new BarraRegistro(this);
    connect(barra_, &BarraRegistro::opcionElegida, this, [](const QString& clave) {
        Protocolo::principal().OpcionMenu(clave);
    });
    setAccionRegistro(AccNinguna);
    sesion().ManejoGenerico = false;
}

VentanaRegistro::~VentanaRegistro() = default;

void VentanaRegistro::setAccionRegistro(int codigo)
{
    accion_ = codigo;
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
    consulta_ = c.consultar(sql, params);
}

void VentanaRegistro::declararControles(const QList<QWidget*>& controles)
{
    controles_ = controles;
}

void VentanaRegistro::sincronizarSesion() const
{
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
}

void VentanaRegistro::vigilarTeclas(QWidget* w)
{
    if (!w || w->property("libranta_teclas").toBool())
        return;
    w->setProperty("libranta_teclas", true);
    w->installEventFilter(this);
}

bool VentanaRegistro::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::ChildPolished:
        vigilarTeclas(this);
        for (QWidget* w : findChildren<QWidget*>())
            vigilarTeclas(w);
        break;
    default:
        break;
    }
    return Ventana::event(e);
}

bool VentanaRegistro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Protocolo::principal().Tecla_Abajo(k->key(), k->modifiers()))
            return true;
    }
    return Ventana::eventFilter(o, e);
}

bool ValidarControles(VentanaRegistro& v) { return ValidarControles(v.controlesDatos()); }

// ---------------------------------------------------------------- helpers

namespace {

template <class F>
void intentar(const char* paso, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("Protocolo, %s: %s", paso, e.what());
    }
}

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
    const bool excl = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(si);
    b->setAutoExclusive(excl);
}

bool verdadero(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed() != QLatin1String("0") && !v.toString().trimmed().isEmpty()
               && v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    return v.toLongLong() != 0;
}

// Fills one control from a value, by kind.
void llenar(QWidget* w, const QVariant& v)
{
    if (esTexto(w)) {
        ponerTexto(w, comoTexto(v));
    } else if (auto* d = qobject_cast<ComboDatos*>(w)) {
        d->setTextoLigado(v);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(v.isNull() ? -1 : v.toInt());
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        marcar(r, verdadero(v));
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        k->setChecked(verdadero(v));
    } else if (auto* f = qobject_cast<QDateEdit*>(w)) {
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
                intentar("llenar", [&] { llenar(w, r.valor(columna)); });
            }
        }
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

void Protocolo::CancelarGenerico(VentanaRegistro& v) { vaciarControles(v); }

void Protocolo::DeshabilitarGenerico(VentanaRegistro& v)
{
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
    intentar("requery", [&] { r->requery(); });
    if (r->cantidad() > 0) {
        if (r->eof() || r->bof())
            r->moverPrimero();
        llenarDesde(v, *r, true, true);
        return;
    }
    DeshabilitarSinRegistros(v);
    vaciarControles(v);
}

QString VentanaRegistro::columnaClave() const
{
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
    if (elegida.isEmpty() || elegida.first().isEmpty())
        return;
    const CondicionBusqueda c = v.condicionBusqueda(elegida);
    if (c.condicion.trimmed().isEmpty())
        return;
    QString consulta = sql;
    AgregarCondicionWhere(consulta);
    consulta += QLatin1Char(' ') + c.condicion;
    Recordset r = con().consultar(consulta, c.valores);
    if (r.cantidad() > 0)
        llenarDesde(v, r, false, false);
}

// ---------------------------------------------------------------- dispatcher

namespace {
// A plain catalogue window opened from its node shows its first record.
[[maybe_unused]] const bool enganchado = [] {
    ganchos().refrescoGenerico = [](Ventana* v) {
        if (auto* r = qobject_cast<VentanaRegistro*>(v))
            Protocolo::RefrescarGenerico(*r);
    };
    return true;
}();
} // namespace

Protocolo& Protocolo::principal()
{
    static Protocolo p;
    return p;
}

QStringList Protocolo::mostrarCatalogo(const QString& sql, const QVariantList& valores)
{
    if (catalogo)
        return catalogo(sql, valores);
    QStringList textos;
    for (const QVariant& v : valores)
        textos << v.toString();
    return MostrarCatalogo(con(), sql, textos).textos();
}

Conexion& Protocolo::con() const { return conexion ? *conexion : Conexion::principal(); }

VentanaRegistro* Protocolo::activa() const
{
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

bool Protocolo::procedimientoEliminar(VentanaRegistro& v)
{
    if (!msgPregunta(QStringLiteral("¿Desea eliminar el registro?"),
                     QStringLiteral("Eliminar ") + sesion().NombreDelSistema))
        return false;
    bool eliminado = false;
    if (v.ofrece(VentanaRegistro::OpEliminar))
        intentar("Eliminar", [&] { eliminado = v.Eliminar(); });
    if (eliminado) {
        msgInformacion(QStringLiteral("Registro eliminado con exito!"));
        RefrescarGenerico(v);
    } else {
        msgInformacion(QStringLiteral("Registro no se puede eliminar!"));
    }
    return eliminado;
}

bool Protocolo::procedimientoGuardar(VentanaRegistro& v)
{
    if (v.manejoGenerico() && !ValidarControles(v))
        return false;
    bool guardado = false;
    if (v.ofrece(VentanaRegistro::OpGuardar))
        intentar("Guardar", [&] { guardado = v.Guardar(); });
    if (!guardado)
        return false; // a record being added or modified stays so
    v.setAccionRegistro(AccGuardado);
    if (v.manejoGenerico())
        DeshabilitarGenerico(v);
    EstadoBarra(EstadoNavegando, v);
    return true;
}

void Protocolo::OpcionMenu(const QString& clave)
{
    VentanaRegistro* v = activa();
    if (!v)
        return;
    QPointer<VentanaRegistro> vivo(v);
    const bool generico = v->manejoGenerico();
    int codigo = 0;
    bool exito = true;
    if (clave == QLatin1String("Nuevo")) {
        v->setAccionRegistro(AccNuevo);
        EstadoBarra(EstadoEditando, *v);
        if (generico)
            NuevoGenerico(*v);
        else if (v->ofrece(VentanaRegistro::OpNuevo))
            intentar("Nuevo", [&] { v->Nuevo(); });
        codigo = AccNuevo;
    } else if (clave == QLatin1String("Modificar")) {
        v->setAccionRegistro(AccModificar);
        EstadoBarra(EstadoEditando, *v);
        if (generico)
            ModificarGenerico(*v);
        else if (v->ofrece(VentanaRegistro::OpModificar))
            intentar("Modificar", [&] { v->Modificar(); });
        codigo = AccModificar;
    } else if (clave == QLatin1String("Eliminar")) {
        v->setAccionRegistro(AccEliminar);
        exito = procedimientoEliminar(*v);
        codigo = AccEliminar;
    } else if (clave == QLatin1String("Buscar")) {
        if (generico && !v->sqlBusqueda().trimmed().isEmpty())
            intentar("búsqueda", [&] { BuscarGenerico(*v); });
        else if (v->ofrece(VentanaRegistro::OpBuscar))
            intentar("Buscar", [&] { v->Buscar(); });
        if (vivo)
            v->setAccionRegistro(AccBuscar);
        codigo = AccBuscar;
    } else if (clave == QLatin1String("Imprimir")) {
        if (v->ofrece(VentanaRegistro::OpImprimir))
            intentar("Imprimir", [&] { v->Imprimir(); });
        if (vivo)
            v->setAccionRegistro(AccImprimir);
        codigo = AccImprimir;
    } else if (clave == QLatin1String("Cancelar")) {
        EstadoBarra(EstadoNavegando, *v);
        v->setAccionRegistro(AccCancelar);
        if (generico)
            CancelarGenerico(*v);
        else if (v->ofrece(VentanaRegistro::OpCancelar))
            intentar("Cancelar", [&] { v->Cancelar(); });
        if (vivo)
            RefrescarGenerico(*v);
        codigo = AccCancelar;
    } else if (clave == QLatin1String("Guardar")) {
        exito = procedimientoGuardar(*v);
        codigo = AccGuardado;
    } else if (clave == QLatin1String("Aprobar")) {
        if (generico)
            EstadoBarra(EstadoNavegando, *v);
        v->setAccionRegistro(AccAprobar);
        if (v->ofrece(VentanaRegistro::OpAprobar))
            intentar("Aprobar", [&] { v->Aprobar(); });
        codigo = AccAprobar;
    } else if (clave == QLatin1String("Reprobar")) {
        if (v->ofrece(VentanaRegistro::OpReprobar))
            intentar("Reprobar", [&] { v->Reprobar(); });
        codigo = 10;
    } else if (clave == QLatin1String("Salir")) {
        v->setAccionRegistro(AccSalir);
        v->cerrarVentana();
        return;
    }
    if (vivo)
        intentar("DespuesDeNavegar", [&] { vivo->DespuesDeNavegar(codigo, exito); });
}

bool Protocolo::Tecla_Abajo(int tecla, Qt::KeyboardModifiers modificadores)
{
    VentanaRegistro* v = activa();
    if (!v)
        return false;
    BarraRegistro* b = v->tlbregistro();
    if (tecla == Qt::Key_Escape) {
        if (!b->visibleYHabilitado(QStringLiteral("Salir")))
            return false;
        v->setAccionRegistro(AccSalir);
        v->cerrarVentana();
        return true;
    }
    if ((modificadores & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    static const QHash<int, QString> teclas = {
        {Qt::Key_N, QStringLiteral("Nuevo")},    {Qt::Key_M, QStringLiteral("Modificar")},
        {Qt::Key_E, QStringLiteral("Eliminar")}, {Qt::Key_B, QStringLiteral("Buscar")},
        {Qt::Key_I, QStringLiteral("Imprimir")}, {Qt::Key_C, QStringLiteral("Cancelar")},
        {Qt::Key_G, QStringLiteral("Guardar")},  {Qt::Key_A, QStringLiteral("Aprobar")},
    };
    const QString clave = teclas.value(tecla);
    if (clave.isEmpty() || !b->visibleYHabilitado(clave))
        return false;
    OpcionMenu(clave);
    return true;
}

} // namespace lib
