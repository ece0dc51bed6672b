#pragma once
// The state of the chart-of-accounts window (frmCuentaContable), without a
// screen.
//
// The model holds what the window shows and how each control stands: the
// level and name of the account on display, the five code segments, the
// name, the detail switch, the fifteen flags, the book roles and status,
// the eight linked boxes with their names and colours, the bank account
// number, both grids (cells, open cells, active cell), the buttons, the
// frames, the tree lock and the toolbar's "Nuevo", "Modificar" and
// "Eliminar". Each event of the window is one member that applies the
// whole cascade of rules in order (a flag that changes runs its own rule,
// a flag set to the value it holds runs nothing); the window copies the
// model into its controls after every event and forwards what the user
// does. Questions and refusals go through lib::Mensajes; the database and
// the lookup list are reached through ConsultasEditor.
//
//   EditorCuenta m(consultasDeBase(Conexion::principal(), catalogo));
//   m.fijarEstructura(Cuentas(c).estructura());
//   m.clicNodo({"C11", false, false});   // shows account 11
//   m.Nuevo();                            // a level-3 account under it
//   m.teclearSegmento(3, "05");
//   m.teclearNombre("CAJA Y BANCOS - BANCOS");
//   Cuentas(c).guardar(m.entrada());

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "accounts/cuentas.h"

namespace lib {

class Conexion;

// What the model reads: the account on display and its lists, the lookups
// of the linked boxes and grids, and the lookup list (the statement, its
// values with "SinMsj" as an option; the chosen row's texts, empty when
// nothing was chosen).
struct ConsultasEditor {
    std::function<std::optional<DatosCuenta>(const QString& codigo)> leerCuenta;
    std::function<QVector<FilaCentroCosto>(const QString& cuenta)> centrosDe;
    std::function<QVector<FilaConcepto>(const QString& cuenta)> conceptosDe;
    std::function<std::optional<CuentaHallada>(const QString& codigo)> buscarCuenta;
    std::function<std::optional<QString>(const QString& codigo)> buscarTercero;
    std::function<std::optional<FilaCentroCosto>(const QString& codigo)> buscarCentro;
    std::function<std::optional<FilaConcepto>(const QString& codigo)> buscarConcepto;
    std::function<QStringList(const QString& sql, const QVariantList& valores)> catalogo;
    QString sqlConceptos; // the concept pick list (its amounts depend on the engine)
};
// The queries on a connection, and the given lookup list.
ConsultasEditor consultasDeBase(Conexion& c, std::function<QStringList(const QString&, const QVariantList&)> catalogo);

// The selected node of the tree.
struct NodoElegido {
    QString clave;              // "CUENTAS CONTABLES", or "C" followed by the code
    bool conHijos = false;
    bool imagenDetalle = false; // the node shows "Detalle"

    static const QString ClaveRaiz; // "CUENTAS CONTABLES"
    static NodoElegido raiz() { return {ClaveRaiz, false, false}; }
    static NodoElegido cuenta(const QString& codigo, bool conHijos = false, bool imagenDetalle = false)
    {
        return {QStringLiteral("C") + codigo, conHijos, imagenDetalle};
    }
    bool esRaiz() const { return clave == ClaveRaiz; }
    QString codigo() const { return esRaiz() ? QString() : clave.mid(1); }
};

struct EstadoCaja {
    QString texto;
    bool habilitada = false;
    bool amarilla = false;  // light yellow: its flag is checked
};
struct EstadoCasilla {
    bool marcada = false;
    bool habilitada = false;
};

// The frames the rules open and close (Frame3 holds the tree).
enum class Marco : int { Arbol, Ajuste, Depreciacion, RetIVA, CuentaBanco, LibroC, LibroV };
inline constexpr int kMarcos = 7;
// The buttons of both grids.
enum class BotonGrilla : int { Agregar, Modificar, Quitar, AgregarC, QuitarC };
inline constexpr int kBotones = 5;
// The toolbar buttons the window decides.
enum class OpcionBarra : int { Nuevo, Modificar, Eliminar };

// One grid: cells of the data rows (row 1 first), the cells that may be
// typed (every other cell is locked), the active cell, and whether the
// grid is to be put into edit mode.
class GrillaEditor {
public:
    explicit GrillaEditor(int columnas) : columnas_(columnas) {}
    int columnas() const { return columnas_; }
    // The last row that holds data (0 when none).
    int filasConDatos() const;
    QString texto(int col, int fila) const;
    void fijar(int col, int fila, const QString& t);
    bool abierta(int col, int fila) const { return abiertas_.contains(clave(col, fila)); }
    void abrir(int col, int fila) { abiertas_.insert(clave(col, fila)); }
    void cerrar(int col, int fila) { abiertas_.remove(clave(col, fila)); }
    void bloquearTodo() { abiertas_.clear(); }
    // Every cell emptied and locked; the rows stay (no data in them).
    void vaciar();
    // Deletes a row; the rows below move up.
    void quitarFila(int fila);
    void activar(int col, int fila) { col_ = col, fila_ = fila; }
    int columnaActiva() const { return col_; }
    int filaActiva() const { return fila_; }
    // The column-1 codes of the rows but `excepto`, normalised.
    bool contieneCodigo(const QString& codigo, int excepto) const;

    bool editar = false;    // put the grid into edit mode after the event
    bool editando = false;  // a cell is being edited

private:
    static quint32 clave(int col, int fila) { return (quint32(fila) << 8) | quint32(col); }
    int columnas_;
    QVector<QStringList> filas_;
    QSet<quint32> abiertas_;
    int col_ = 1, fila_ = 1;
};

// Where the focus goes after an event.
struct Foco {
    QString control;          // object name; empty: leave it
    bool seleccionar = false; // select the box's whole text
    bool siguiente = false;   // move on to the control after it
};

namespace cuenta {
inline const QString MsgSoloDetalle = QStringLiteral("Seleccione solo cuentas de detalle...");
inline const QString MsgConceptoIncluido = QStringLiteral("Ya el concepto esta incluido...!");
inline const QString MsgCentroIncluido = QStringLiteral("Ya el centro de costo esta incluido...!");
inline const QString TituloQuitar = QStringLiteral("Quitar Centro de Costo");
inline const QString MsgQuitarCentros = QStringLiteral("La cuenta tiene centro de costos!, desea quitarlos?");
inline const QString MsgQuitarConceptos = QStringLiteral("La cuenta tiene conceptos de retencion!, desea quitarlos?");
} // namespace cuenta

class EditorCuenta {
public:
    explicit EditorCuenta(ConsultasEditor consultas);

    // --- events
    // LeerDigitosCuenta: the fifth box's width.
    void fijarEstructura(const EstructuraCodigo& e) { estructura_ = e; }
    // The window comes to the front.
    void activar();
    // A click on a node (the root or an account).
    void clicNodo(const NodoElegido& n);
    // A search found this node.
    void buscado(const NodoElegido& n);
    void Nuevo();
    void Modificar();
    void fijarDetalle(bool marcada);
    void fijarBandera(Bandera b, bool marcada);
    void elegirLibroCompras(int indice);
    void elegirLibroVentas(int indice);
    void elegirStatus(int indice);
    void teclearSegmento(int segmento, const QString& texto); // 1-5
    void salirQuintoSegmento();                               // zero fill
    void teclearNombre(const QString& texto);
    void teclearCodigo(Vinculada v, const QString& texto);    // empties its name
    void teclearNumeroCuenta(const QString& texto);
    // Enter in a linked box (and the display's lookups).
    void BuscarCuentaDetalle(Vinculada v);
    void BuscarTerceroBanco();
    // Cost-centre grid.
    void agregarCentro();
    void modificarCentro();
    void quitarCentro();
    void celdaCentro(int col, int fila, const QString& texto);  // a value the user typed
    void enterCentro(int col, int fila, const QString& texto);  // Enter while the cell is edited
    void edicionCentro(int col, int fila, bool entrando);       // a cell edit starts or ends
    void activarCeldaCentro(int col, int fila);
    // Concept grid.
    void agregarConcepto();
    void quitarConcepto();
    void celdaConcepto(int col, int fila, const QString& texto);
    void enterConcepto(int col, int fila, const QString& texto);
    void edicionConcepto(int col, int fila, bool entrando);
    void activarCeldaConcepto(int col, int fila);
    // The save refused the input (vaciarCaja: the typed segment is emptied).
    void rechazado(bool vaciarCaja);
    // The save was committed; `mostrar` is the node now selected (the new
    // account's parent, or the modified account).
    void guardado(const NodoElegido& mostrar);
    void cancelar();
    // The displayed account was deleted; `nuevo` is the node now selected.
    void eliminado(const NodoElegido& nuevo);

    // --- the save's input
    EntradaCuenta entrada() const;

    // --- state
    int nivel() const { return nivel_; }                          // NivelCuentaActual
    const QString& nombreCuentaActual() const { return nombreActual_; }
    int accion() const { return accion_; }                         // 0, 1 new, 2 modify
    bool editando() const { return accion_ == 1 || accion_ == 2; }
    const NodoElegido& nodo() const { return nodo_; }
    const EstructuraCodigo& estructura() const { return estructura_; }
    const EstadoCaja& segmento(int s) const { return segmentos_[size_t(s - 1)]; }
    const EstadoCaja& nombre() const { return nombre_; }
    const EstadoCasilla& detalle() const { return detalle_; }
    const EstadoCasilla& bandera(Bandera b) const { return banderas_[size_t(b)]; }
    const EstadoCaja& codigo(Vinculada v) const { return codigos_[size_t(v)]; }
    const QString& nombreVinculada(Vinculada v) const { return nombres_[size_t(v)]; }
    // The name box of the bank's third party shares its code box's colour.
    bool nombreTerceroAmarillo() const { return terceroAmarillo_; }
    const EstadoCaja& numeroCuenta() const { return numero_; }
    bool marco(Marco m) const { return marcos_[size_t(m)]; }
    int libroCompras() const { return libroCompras_; }  // LibroComprasElegido
    int libroVentas() const { return libroVentas_; }    // LibroVentasElegido
    int status() const { return status_; }
    bool statusHabilitado() const { return statusHabilitado_; }
    const GrillaEditor& centros() const { return centros_; }
    const GrillaEditor& conceptos() const { return conceptos_; }
    // The exact total of the percentages, and as lblCantidad shows it.
    Decimal totalCentros() const;
    QString textoTotalCentros() const;
    bool boton(BotonGrilla b) const { return botones_[size_t(b)]; }
    bool barra(OpcionBarra o) const { return barra_[size_t(o)]; }
    // "Guardar" is off while a grid cell is being edited.
    bool guardarHabilitado() const { return !centros_.editando && !conceptos_.editando; }
    // Requests the window carries out once (then cleared).
    Foco tomarFoco();
    int tomarPestana(); // the tab to bring to the front, -1 none
    // The grid is to be put into edit mode on its active cell.
    bool tomarEdicionCentros() { return std::exchange(centros_.editar, false); }
    bool tomarEdicionConceptos() { return std::exchange(conceptos_.editar, false); }

private:
    void LimpiarCuenta();
    void MostrarCuenta();
    void cargarListas();
    void mostrarNodo(const NodoElegido& n);
    void estadoRaiz();
    void decidirNuevo(bool filaHallada);
    void reglaBandera(Bandera b);
    void habilitarBanderas(bool si);
    void habilitarVinculadas(std::initializer_list<Vinculada> v, bool si);
    void pintarAmarillo(std::initializer_list<Vinculada> v, bool si);
    void vaciarVinculadas(std::initializer_list<Vinculada> v);
    bool cajaHabilitada(Vinculada v) const;
    bool quitarLista(Bandera b, const GrillaEditor& g, const QString& pregunta);
    void BuscarCentroCosto(int fila, const QString& codigo);
    void SeleccionarCentroCosto(int fila);
    void aceptarCentro(int fila, const QString& codigo, const QString& nombre);
    void BuscarConcepto(int fila, const QString& codigo);
    void SeleccionarConcepto(int fila);
    void pedirFoco(const QString& control, bool seleccionar = false, bool siguiente = false);
    EstadoCaja& caja(Vinculada v) { return codigos_[size_t(v)]; }
    EstadoCasilla& casilla(Bandera b) { return banderas_[size_t(b)]; }
    void fijarBoton(BotonGrilla b, bool si) { botones_[size_t(b)] = si; }
    void fijarMarco(Marco m, bool si) { marcos_[size_t(m)] = si; }

    ConsultasEditor q_;
    EstructuraCodigo estructura_;
    int nivel_ = 0;
    QString nombreActual_;
    int accion_ = 0;
    NodoElegido nodo_ = NodoElegido::raiz();
    std::array<EstadoCaja, cuenta::NivelMaximo> segmentos_;
    EstadoCaja nombre_;
    EstadoCasilla detalle_;
    std::array<EstadoCasilla, kBanderas> banderas_;
    std::array<EstadoCaja, kVinculadas> codigos_;
    std::array<QString, kVinculadas> nombres_;
    bool terceroAmarillo_ = false;
    EstadoCaja numero_;
    std::array<bool, kMarcos> marcos_{};
    int libroCompras_ = 0;
    int libroVentas_ = 0;
    int status_ = 1;
    bool statusHabilitado_ = false;
    GrillaEditor centros_{3};
    GrillaEditor conceptos_{2};
    std::array<bool, kBotones> botones_{};
    std::array<bool, 3> barra_{};
    Foco foco_;
    int pestana_ = -1;
};

} // namespace lib
