#pragma once
// The record protocol between a record window's toolbar and the main
// window.
//
// A record window derives from VentanaRegistro and says which operations it
// offers. Its toolbar buttons and shortcut keys go to the dispatcher
// (Protocolo::principal().OpcionMenu / Tecla_Abajo), which keeps the edit
// state, switches the toolbar, asks the delete question and either calls the
// window's operation or, for a plain catalogue window, does the work itself
// on the window's data controls and its record set.
//
// A plain catalogue window (manejoGenerico() true):
//
//   class frmBancos : public VentanaRegistro {
//   protected:
//       void Cargar() override {
//           setManejoGenerico(true);
//           asignarEtiqueta(txtCodigo, "C_OB_Codigo");
//           asignarEtiqueta(txtNombre, "C_OB_Nombre");
//           declararControles({txtCodigo, txtNombre});   // first = the key
//           abrirConsulta("SELECT Codigo, Nombre FROM BANCO ORDER BY Codigo");
//           setSqlBusqueda("SELECT Codigo, Nombre FROM BANCO ORDER BY Codigo");
//           CargarBarra(sesion().NodoActual, *this);
//       }
//   public:
//       Operaciones operaciones() const override { return OpGuardar | OpEliminar; }
//       bool Guardar() override { ... accionRegistro() == AccNuevo ? INSERT : UPDATE ... }
//       bool Eliminar() override { ... }
//   };
//   LIBRANTA_VENTANA(frmBancos, "frmBancos", lib::TipoVentana::Hija)
//
// The toolbar tlbregistro() is a child of the window: put it at the top of
// the window's layout (layout->setMenuBar(tlbregistro())). A window that
// overrides Activar() calls VentanaRegistro::Activar() first.
//
// The toolbar's keys (Esc, Alt+N/M/E/B/I/C/G/A) are shortcuts of the
// window, whatever control has the focus (none, the frame, a disabled
// field): each is live only while its button is visible and enabled. An
// Alt combination that is no shortcut types nothing into a field.
//
// Closing the window (its frame's close box, Alt+F4) while a record is
// being added or modified asks whether to cancel the operation, the same
// question as the main window's closing sequence (PreguntarCancelarEdicion).
//
// Edit state, generic flag and lookup statement belong to each window; the
// session's AccionRegistro, ManejoGenerico and SqlBusqueda mirror the window
// in front (the close question of the main window reads them there).

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "database/recordset.h"
#include "shell/mapacontroles.h"
#include "shell/opciones.h"
#include "shell/ventana.h"


class QShortcut;

namespace lib {

class BarraRegistro;
class Conexion;

// How the generic lookup reads the chosen row back: a condition added to the
// window's lookup statement, and its values.
struct CondicionBusqueda {
    QString condicion;    // "E.Codigo = ?"
    QVariantList valores;
};

// The toolbar options reached with Alt and a letter, in the toolbar's order.
struct AtajoBarra {
    int tecla;          // Qt::Key_N ...
    QString clave;      // opcion::Nuevo ...
};
const QList<AtajoBarra>& atajosBarra();

// The question asked before a record being added (AccNuevo) or modified
// (AccModificar) in the window titled `titulo` is thrown away; true when
// the user answers "Sí". Any other action asks nothing and gives true.
bool PreguntarCancelarEdicion(int accionRegistro, const QString& titulo);

class VentanaRegistro : public Ventana {
    Q_OBJECT
public:
    // The operations a window may offer.
    enum Operacion : int {
        OpNuevo = 0x1, OpModificar = 0x2, OpEliminar = 0x4, OpBuscar = 0x8, OpImprimir = 0x10,
        OpCancelar = 0x20, OpGuardar = 0x40, OpAprobar = 0x80, OpReprobar = 0x100
    };
    Q_DECLARE_FLAGS(Operaciones, Operacion)

    explicit VentanaRegistro(QWidget* padre = nullptr);
    ~VentanaRegistro() override;

    // --- what the window offers (an operation not offered is not called)
    virtual Operaciones operaciones() const { return {}; }
    bool ofrece(Operacion op) const { return operaciones().testFlag(op); }

    virtual void Nuevo() {}
    virtual void Modificar() {}
    virtual bool Eliminar() { return false; }
    virtual void Buscar() {}
    virtual void Imprimir() {}
    virtual void Cancelar() {}
    virtual bool Guardar() { return false; }
    virtual void Aprobar() {}
    virtual void Reprobar() {}
    // After every dispatched key but "Salir": the action code, and whether
    // the action went through (false after a save or a delete that did not
    // happen: the window keeps what the user typed).
    virtual void DespuesDeNavegar(int codigo, bool exito) { Q_UNUSED(codigo); Q_UNUSED(exito); }

    // A window that dispatches its own toolbar and keys (the journal entry):
    // the dispatcher hands it the option's name, or the key, and does
    // nothing else for it: no edit state is written, no delete question is
    // asked and DespuesDeNavegar is not called.
    virtual bool despachoPropio() const { return false; }
    virtual void DespacharOpcion(const QString& clave) { Q_UNUSED(clave); }
    // True when the key was acted upon.
    virtual bool AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores)
    {
        Q_UNUSED(tecla);
        Q_UNUSED(modificadores);
        return false;
    }

    // A window whose single record is created by its first save (the
    // settings row) keeps "Modificar" while its table is empty.
    virtual bool modificableSinRegistros() const { return false; }

    // --- state kept per window
    int accionRegistro() const { return accion_; }
    void setAccionRegistro(int codigo);  // also the session's mirror
    bool manejoGenerico() const { return generico_; }
    void setManejoGenerico(bool si);
    QString sqlBusqueda() const { return sqlBusqueda_; }
    void setSqlBusqueda(const QString& sql);
    // The generic lookup lists sqlBusqueda() and reads the chosen row back
    // through condicionBusqueda(). The column that keys the rows
    // ("E.Codigo" where the statement joins); unset, the column of the first
    // data control's tag.
    QString columnaClave() const;
    void setColumnaClave(const QString& columna) { columnaClave_ = columna; }
    // The condition for the chosen row's texts (first column first): by
    // default "<columnaClave()> = ?" bound to the first text, as a whole
    // number when the window's record set keys by one. A window keyed by
    // more than one column states its own.
    virtual CondicionBusqueda condicionBusqueda(const QStringList& elegida);

    // The record set of a plain catalogue window (null when it has none).
    Recordset* rcsConsulta() { return consulta_ ? &*consulta_ : nullptr; }
    void abrirConsulta(const QString& sql, const QVariantList& params = {});
    void abrirConsulta(Conexion& c, const QString& sql, const QVariantList& params = {});
    // The load of a plain catalogue window: browse state, generic handling,
    // the record set on `sqlPrimero`, the lookup statement, the toolbar of
    // the window's node and the data controls disabled. The one-argument
    // form reads the listing statement's first row for the record set.
    void cargarCatalogo(const QString& sqlPrimero, const QString& sqlBusqueda);
    void cargarCatalogo(const QString& sqlListado);

    // The data controls in the window's order; the first one is the key.
    void declararControles(const QList<QWidget*>& controles);
    const QList<QWidget*>& controlesDatos() const { return controles_; }

    // The same, and the window's control map (shell/mapacontroles.h) binds
    // every tagged one to its field of the table's column list, so the
    // window reads the typed record, and shows one, in one walk:
    //
    //   declararControles({txtCodigo, txtNombre, optStatus}, columnasDocumento());
    //   mapaControles<DatosDocumento>().ligar(columnasDocumento(), optStatus, "Status", conversionMarcoStatus());
    //   DatosDocumento d = datosControles<DatosDocumento>();   // Guardar
    //   mostrarDatos(d);                                        // a record read
    //
    // A window has one map, of one record type.
    template <class T>
    void declararControles(const QList<QWidget*>& controles, const ListaColumnas<T>& columnas)
    {
        declararControles(controles);
        mapaControles<T>().ligar(columnas, controles);
    }
    template <class T>
    MapaControles<T>& mapaControles()
    {
        if (!mapa_.has_value())
            mapa_.emplace<MapaControles<T>>();
        return std::any_cast<MapaControles<T>&>(mapa_);   // another record type throws std::bad_any_cast
    }
    template <class T>
    const MapaControles<T>& mapaControles() const
    {
        static const MapaControles<T> ninguno;
        return mapa_.has_value() ? std::any_cast<const MapaControles<T>&>(mapa_) : ninguno;
    }
    // The record as typed: every bound field of `base` from its control.
    template <class T>
    T datosControles(T base = T()) const
    {
        return mapaControles<T>().datos(std::move(base));
    }
    // Every bound control shows its field of `d`.
    template <class T>
    void mostrarDatos(const T& d) const
    {
        mapaControles<T>().mostrar(d);
    }

    BarraRegistro* tlbregistro() const { return barra_; }

    // Copies this window's state into the session (on activation).
    void sincronizarSesion() const;
    // Closes the window ("Salir", Esc).
    virtual void cerrarVentana();
    // The record being added or modified may be thrown away without a
    // further question (the main window has just asked it); a new "Nuevo"
    // or "Modificar" asks again.
    void descartarEdicion() { edicionDescartada_ = true; }

protected:
    // Coming to the front: the session mirrors this window and the main
    // window's menu bar and toolbar are hidden.
    void Activar() override;
    bool ConsultarDescarga() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void vigilarTeclas(QWidget* w);
    void crearAtajos();
    void actualizarAtajos();
    void tomarFocoSiNadieLoTiene();

    int accion_ = 0;
    bool generico_ = false;
    QString sqlBusqueda_;
    QString columnaClave_;
    std::optional<Recordset> consulta_;
    QList<QWidget*> controles_;
    std::any mapa_;  // MapaControles<T> of the window's record
    BarraRegistro* barra_ = nullptr;
    QHash<QString, QShortcut*> atajos_;  // option name -> its key ("Salir": Esc)
    bool edicionDescartada_ = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(VentanaRegistro::Operaciones)

// Checks the window's tagged controls in its declared order.
bool ValidarControles(VentanaRegistro& ventana);

class Protocolo {
public:
    // The dispatcher of the main window.
    static Protocolo& principal();

    // The record window in front: by default the active child window of
    // the main window's work area (else the record window with the focus).
    std::function<VentanaRegistro*()> ventanaActiva;
    // The lookup list: runs the statement (with the values), lets the user
    // choose and returns the chosen row's texts (empty texts = nothing).
    // Unset: the program's lookup list (MostrarCatalogo) on conexion.
    std::function<QStringList(const QString& sql, const QVariantList& valores)> catalogo;
    QStringList mostrarCatalogo(const QString& sql, const QVariantList& valores);
    // The connection the generic lookup reads (default: the shared one).
    Conexion* conexion = nullptr;

    // On the record window in front. A toolbar option runs only while the
    // window's button of it is visible and enabled (a window with its own
    // dispatch included); a key that names no option leads only to the
    // after-call with code 0.
    void OpcionMenu(const QString& clave);
    // True when the key was acted upon.
    bool Tecla_Abajo(int tecla, Qt::KeyboardModifiers modificadores);
    // The same on a given record window (its own shortcuts).
    void OpcionMenu(VentanaRegistro& v, const QString& clave);
    bool Tecla_Abajo(VentanaRegistro& v, int tecla, Qt::KeyboardModifiers modificadores);

    // Generic operations on a plain catalogue window.
    static void NuevoGenerico(VentanaRegistro& v);
    static void ModificarGenerico(VentanaRegistro& v);
    static void CancelarGenerico(VentanaRegistro& v);
    static void DeshabilitarGenerico(VentanaRegistro& v);
    static void RefrescarGenerico(VentanaRegistro& v);
    void BuscarGenerico(VentanaRegistro& v);

private:
    struct Despacho;
    VentanaRegistro* activa() const;
    Conexion& con() const;
    Despacho ejecutarOpcion(VentanaRegistro& v, const QString& clave);
    bool procedimientoEliminar(VentanaRegistro& v, Despacho& d);
    bool procedimientoGuardar(VentanaRegistro& v, Despacho& d);
};

} // namespace lib
