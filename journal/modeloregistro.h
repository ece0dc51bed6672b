#pragma once
// The journal-entry window's state as one plain object: the pending
// voucher and its totals, the voucher header, the line editor's fields
// (text and enabled flag each), the flags of the account, third party and
// concept in the editor, the tax parameters of the working month, the
// template of the last line, the toolbar's enabled buttons, and the
// operations of the window over them (opening, loading a line, Nuevo,
// Modificar, Cancelar, the checks of every field, the line validation).
//
// The window (frmRegistro) only copies this state into its widgets and
// hands its events over; everything a check needs from the user goes
// through the injected InteraccionRegistro (the lookup list, the day
// picker, questions, the quick-add of a third party, the fixed-asset
// dialog), so tests drive the whole editor without a screen.
//
// A field written by a step runs the field's change rule, as typing does:
// while a line is being edited, a retyped account empties its name, the
// third party and the concept and zeroes the account's flags (the quiet
// re-reads of Nuevo and Modificar restore them); an amount field keeps a
// number and clears the other side. Steps that fail return a Resultado
// with the message; the control to focus next is left in tomarFoco().
//
// "Guardar" checks a bank line's two lists (ValidarLineaBanco), validates
// the line (ValidarLinea, ValidarMontoLinea) and then hands the model to
// InteraccionRegistro::guardarLinea, the save of the line (GuardarLinea,
// journal/guardarlinea.h); without one nothing is written.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "accounts/terceros.h"
#include "database/monto.h"
#include "journal/activofijo.h"
#include "journal/consultas.h"
#include "journal/lineas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class ModeloRegistro;

// The editor's controls, in no particular order.
enum class Campo : int {
    CodigoComprobante, NombreComprobante, Dia, Linea, Cuenta, NombreCuenta, Tercero, NombreTercero, Concepto,
    NombreConcepto, TipoDocumento, NombreDocumento, NumeroDocumento, Documento2, Documento3, FechaDoc, Descripcion,
    Debito, Credito, Tipo, Destino
};
inline constexpr int kCampos = int(Campo::Destino) + 1;
// The control's object name ("txtCuenta", "dtTipo", "DTPFechaDoc").
QString nombreControl(Campo c);
std::optional<Campo> campoDeControl(const QString& nombre);

// The frames that gate fields: the whole line, the account, the day, the
// voucher type.
enum class Marco : int { Linea, Cuenta, Dia, Comprobante };

// Who works where: the session's values the window reads.
struct ContextoRegistro {
    QString EmpresaActual, MatrizActual, UsuarioActual, CuentaPorCobrarEmpresa;
    int MesProceso = 0;
    int AnoProceso = 0;
    static ContextoRegistro deSesion();
    // A branch: its code differs from its head company's.
    bool esSucursal() const;
};

// What a line editor (this one, and the counterpart editor of
// intercompany lines) needs from the user.
struct InteraccionLinea {
    // The lookup list (default: MostrarCatalogo on the model's connection).
    std::function<QStringList(const QString& sql, const QStringList& valores)> catalogo;
    // A message that does not end the step (default: the message service).
    std::function<void(const Resultado&)> avisar;
    // A Yes/No question titled "Información"; true on Yes.
    std::function<bool(const QString&)> preguntar;
    // The quick-add dialog of a third party for the typed code.
    std::function<TerceroCreado(const QString& codigo)> incluirTercero;
    // Shows the fixed-asset dialog modally on the line's asset.
    std::function<void(ModeloActivoFijo&)> mostrarActivoFijo;
    std::function<QDate()> hoy;
};

struct InteraccionRegistro : InteraccionLinea {
    // The day picker of the working month: the day, or "" (default SeleccionarDia).
    std::function<QString(int mes, int ano)> seleccionarDia;
    // The save of a line that passed the checks.
    std::function<Resultado(ModeloRegistro&)> guardarLinea;
};

class ModeloRegistro {
public:
    ModeloRegistro(Conexion& c, ContextoRegistro contexto, InteraccionRegistro interaccion = {});
    ~ModeloRegistro();

    Conexion& conexion() const { return c_; }
    const ContextoRegistro& contexto() const { return ctx_; }
    InteraccionRegistro& interaccion() { return io_; }
    Separadores separadores = Separadores::delSistema();

    // ---------------------------------------------------------------- fields
    const QString& texto(Campo c) const { return campos_[int(c)].texto; }
    // The control's own enabled flag (a frame may still gate it).
    bool habilitado(Campo c) const { return campos_[int(c)].habilitado; }
    bool marcoHabilitado(Marco m) const { return marcos_[int(m)]; }
    // Enabled, with every frame around it, and shown.
    bool disponible(Campo c) const;
    // The text of a field changed (typed, or written by a step): the
    // field's change rule runs. Nothing happens when the text is the same.
    void fijarTexto(Campo c, const QString& t);
    void habilitar(Campo c, bool si) { campos_[int(c)].habilitado = si; }
    void habilitarMarco(Marco m, bool si) { marcos_[int(m)] = si; }

    QDate FechaDoc;                       // DTPFechaDoc
    // Bank lines: the Tipo/Destino lists replace Doc. 2 and Doc. 3.
    bool listasVisibles = false;
    QVector<EntradaLista> entradasTipo, entradasDestino;
    int tipoElegido = -1, destinoElegido = -1;   // bound codes, -1 none
    int versionListas() const { return versionListas_; }
    void elegirTipo(int codigo) { tipoElegido = codigo; }
    void elegirDestino(int codigo) { destinoElegido = codigo; }

    // ---------------------------------------------------------------- window state
    int AccionRegistro = 0;
    QString TxtNumero;                    // voucher number label
    QString lblProcesa;                   // "Marzo/2026"
    int ColumnaBusqueda = 1;
    QString UsuarioCreador;
    QDate FechaLinea;                     // date of the voucher's lines (null: none)
    QString FechaCreacionDocumento;       // "YYYYMMDD" or empty
    int ComprobanteConLineas = 0;
    int ActivoFijoComprobante = 0, RetencionIVAComprobante = 0;

    int CentroCostoCuenta = 0, ActivoFijoCuenta = 0, AjustDifCambioCuenta = 0, ConsolidacionCuenta = 0,
        ControlPagoCuenta = 0, ManejaRetIVACuenta = 0, ManejaReteFuenteCuenta = 0, ManejaDocAnexosCuenta = 0;
    QString CuentaRetencionIVA;

    int SujetoAReteIVATercero = 0, SujetoAReteFuenteTercero = 0, TipoPersonaTercero = 0, TipoRegimenTercero = 0;
    Monto BasePJConcepto, BasePNConcepto, DeduccionPJConcepto, DeduccionPNConcepto;
    Decimal PorcentajePJConcepto, PorcentajePNConcepto;
    QString CuentaRetencionConcepto;

    Decimal PorcentajeRetIVA, TasaImpuesto, TasaImpuesto2;
    int AplicaRetencionBase = 0;
    bool ManejaTipoDestino = false;

    int NumeroLinea = 0;
    int GrupoLineaModificada = 0;
    QString SerialLinea;
    int TipoMovActivoLinea = 0;
    Monto DebitoUSLinea, CreditoUSLinea, ValorUSLinea;
    Decimal TRMLinea;
    Monto DebitoFaltante, CreditoFaltante;
    QString UltimoTipoDocumento, UltimoNumeroDocumento, UltimoDocumento2, UltimoDocumento3, UltimaDescripcion,
        UltimoTercero, UltimoNombreTercero;
    // Set by the save of a line.
    int StatusActivo = 1;
    int GrupoLineaActual = 0;
    QString CentroCostoLinea, EmpresaDestino, MatrizDestino;

    bool frameConciliadoVisible = false;
    bool grillaEnEdicion = false;         // the grid's editing mode (0) or browsing (2)
    int filaActual = 1;                   // the grid's current line

    // The plain texts of what each side lacks ("600", "0.00").
    QString textoDebitoFaltante() const { return textoFaltante(DebitoFaltante, separadores); }
    QString textoCreditoFaltante() const { return textoFaltante(CreditoFaltante, separadores); }

    // ---------------------------------------------------------------- the voucher
    const QVector<LineaRegistro>& lineas() const { return lineas_; }
    int versionLineas() const { return versionLineas_; }
    const Totales& totales() const { return totales_; }
    QString Label12() const { return totales_.textoFalta(separadores); }
    QString lblTotalDebito() const { return textoMonto(totales_.debito, separadores); }
    QString lblTotalCredito() const { return textoMonto(totales_.credito, separadores); }

    // The toolbar's buttons by option name: enabled or not (whether shown is
    // the window's).
    bool boton(const QString& clave) const { return botones_.value(clave, false); }
    void habilitarBoton(const QString& clave, bool si) { botones_[clave] = si; }
    // 1 editing: Nuevo .. Salir off, Cancelar, Guardar, Aprobar on; 2 browsing: the reverse.
    void EstadoBarra(int estado);

    // ---------------------------------------------------------------- operations
    // The opening: tax parameters, the pending voucher, its totals, the
    // first line in the editor, the bank-line lists, the period label; then
    // the two refusals (inactive company or branch; pending voucher of
    // another period), after which the window closes.
    Resultado abrir();
    void CargarRegistro();
    void MostrarTotales();
    // A grid line (1-based) into the editor; -1 (or a row without a line)
    // empties it.
    void CargarLineaEditor(int fila);
    void Nuevo();
    void Modificar();
    void Cancelar();

    Resultado ValidarComprobante();
    void CargarTipoComprobante();
    Resultado EnterDia();
    Resultado ValidarCuenta();
    void BuscarCuenta();
    Resultado ValidarTercero();
    void RecargarTercero();
    Resultado ValidarTipoDocumento();
    Resultado ValidarDocumentoDuplicado(bool& encontrado);
    Resultado SaldosDocumento();
    Resultado EnterNumeroDocumento();
    Resultado BuscarConceptoCuenta();
    void CargarConceptoRetencion();
    Resultado ValidarLinea() const;
    Resultado ValidarMontoLinea() const;
    // A bank line whose Tipo and Destino lists stand in place of Doc. 2
    // and Doc. 3 needs an entry chosen in each.
    Resultado ValidarLineaBanco() const;
    Resultado Guardar();

    void CargarParametrosImpuesto();
    void ConfigurarTipoDestino();
    bool EmpresaDeCuenta(QString& empresa);
    bool GrupoConVariasEmpresas();

    // Enter in a field, by the editor's key map.
    Resultado Enter(Campo c);
    // An amount field gains or loses the focus.
    void entrarMonto(Campo c);
    void salirMonto(Campo c);

    // The control to give the focus to after the last step, and whether to
    // select its whole text; taken once.
    struct Foco {
        Campo campo;
        bool seleccionar = true;
    };
    std::optional<Foco> tomarFoco();
    std::optional<Foco> focoPendiente() const { return foco_; }
    // The field after `c` in the tab order that can take the focus.
    std::optional<Campo> siguiente(Campo c) const;

    // The fixed-asset dialog's state of the line (created on first use,
    // discarded by Cancelar).
    ModeloActivoFijo& activoFijo();
    bool activoFijoCargado() const { return bool(activo_); }

private:
    struct EstadoCampo {
        QString texto;
        bool habilitado = true;
    };
    QStringList elegir(const Consulta& q);
    static bool elegido(const QStringList& r) { return !r.isEmpty() && !r.first().isEmpty(); }
    void cambio(Campo c, const QString& anterior);
    void cambioMonto(Campo c);
    Campo otroMonto(Campo c) const { return c == Campo::Debito ? Campo::Credito : Campo::Debito; }
    void enfocar(Campo c, bool seleccionar = true) { foco_ = Foco{c, seleccionar}; }
    void enfocarSiguiente(Campo c);
    void aplicarCuenta(const QStringList& r);
    void reglaMonedaExtranjera();
    void reglaActivoFijo(const QString& tipoActivo);
    void reglaDocumentosAnexos();
    void reglaConcepto();
    void aplicarConcepto(const QStringList& r);
    void mostrarActivoFijo(const QString& tipoActivo);
    bool esLineaBanco() const;
    void cargarListas();
    QDate fechaDeLaLinea() const;
    int diasDelMes() const;
    QDate hoy() const;

    Conexion& c_;
    ContextoRegistro ctx_;
    InteraccionRegistro io_;
    std::array<EstadoCampo, kCampos> campos_;
    std::array<bool, 4> marcos_{false, true, false, false};
    QHash<QString, bool> botones_;
    QVector<LineaRegistro> lineas_;
    int versionLineas_ = 0;
    int versionListas_ = 0;
    Totales totales_;
    std::optional<Foco> foco_;
    std::unique_ptr<ModeloActivoFijo> activo_;
};

} // namespace lib
