#pragma once
// The counterpart voucher window's state as one plain object: the header,
// the counterpart voucher's lines and totals, the line editor's fields
// (text and enabled flag each, the journal's field names), the flags of
// the account, third party and concept in the editor, the tax parameters
// of the working month, the toolbar's buttons, and the window's operations
// over them: opening, loading a line, Nuevo, Modificar, Cancelar, the
// lookups and checks, the save and the deletion of a line.
//
// The window (frmConsolidacion) copies this state into its widgets and
// hands its events over; what needs the user goes through the injected
// InteraccionConsolidacion (the lookup list, questions, the quick-add of a
// third party, the fixed-asset and exchange dialogs), so tests drive the
// whole editor without a screen.
//
// The edit state (AccionRegistro) is the window's own: the journal's,
// under it, is left as it was.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "accounts/terceros.h"
#include "consolidation/lineasconsolidacion.h"
#include "database/monto.h"
#include "journal/activofijo.h"
#include "journal/consultas.h"
#include "journal/lineas.h"
#include "journal/modeloregistro.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct ContextoConsolidacion {
    QString EmpresaActual, MatrizActual, UsuarioActual;
    int MesProceso = 0;
    int AnoProceso = 0;
    int AgenteRetencionEmpresa = 0;
    static ContextoConsolidacion deSesion();
};

struct InteraccionConsolidacion : InteraccionLinea {
    // The exchange-difference dialog: the foreign amount and the rate in
    // and out.
    std::function<void(Monto& valorUS, Decimal& trm)> ajusteDifCambio;
    // Tests: called before each write of a save or a deletion with the
    // step's name; a throw there stands for a failed statement.
    std::function<void(const QString& paso)> antesDeEscribir;
};

class ModeloConsolidacion {
public:
    ModeloConsolidacion(Conexion& c, ContextoConsolidacion contexto, InteraccionConsolidacion interaccion = {});
    ~ModeloConsolidacion();

    Conexion& conexion() const { return c_; }
    const ContextoConsolidacion& contexto() const { return ctx_; }
    InteraccionConsolidacion& interaccion() { return io_; }
    Separadores separadores = Separadores::delSistema();

    // ---------------------------------------------------------------- opening contract
    QString EmpresaDestino;
    int LineaRegistro = 0;

    // ---------------------------------------------------------------- fields
    const QString& texto(Campo c) const { return campos_[int(c)].texto; }
    bool habilitado(Campo c) const { return campos_[int(c)].habilitado; }
    bool disponible(Campo c) const;
    void fijarTexto(Campo c, const QString& t);
    void habilitar(Campo c, bool si) { campos_[int(c)].habilitado = si; }
    bool FrameLinea = false;
    bool FrameCuenta = true;
    // Header: the target company.
    QString txtCodigo, txtNombre;
    QString TxtNumero;

    // ---------------------------------------------------------------- window state
    int AccionRegistro = 0;
    QString EmpresaOrigen, MatrizDestino;
    int HayLineas = 0;
    QDate FechaLinea;            // date of the last line loaded (null: none)
    int ColumnaBusqueda = 1;
    Monto FaltaDebito, FaltaCredito;
    QString DescripcionAnterior, TerceroAnterior, NombreTerceroAnterior;
    int NumeroLinea = 0;
    int GrupoLineaEditada = 0;
    int GrupoLineaNueva = 0;
    int ComprobanteActivoFijo = 0, ComprobanteRetIVA = 0;

    int CuentaCentroCosto = 0, CuentaActivoFijo = 0, CuentaDifCambio = 0, CuentaControlPago = 0,
        CuentaManejaRetIVA = 0, CuentaDocAnexos = 0, CuentaReteFuente = 0;
    QString CuentaRetIVALinea;
    int TerceroReteIVA = 0, TerceroReteFuente = 0, TerceroTipoPersona = 0;
    QDate FechaDocumento;        // null: none
    Monto ConceptoBasePJ, ConceptoBasePN, ConceptoDeduccionPJ, ConceptoDeduccionPN;
    Decimal ConceptoPorcentajePJ, ConceptoPorcentajePN;
    QString ConceptoCuentaRetencion;
    int ParamAplicaRetBase = 0;
    Decimal ParamPorcRetIva, TasaImpuesto, TasaImpuesto2;

    QString SerialLinea;
    int TipoMovActivoLinea = 0;
    Decimal TRMLinea;
    Monto DebitoUSLinea, CreditoUSLinea, ValorUSLinea;
    QString Documento2Linea, Documento3Linea;

    bool frameConciliadoVisible = false;
    bool grillaEnEdicion = false;   // the grid's mode 0 (entering) or 2 (rows)
    int filaActual = 1;

    // ---------------------------------------------------------------- lines and totals
    ClaveConsolidacion clave() const;
    const QVector<LineaConsolidacion>& lineas() const { return lineas_; }
    int versionLineas() const { return versionLineas_; }
    const Totales& totales() const { return totales_; }
    QString Label12() const { return totales_.textoFalta(separadores); }
    QString lblTotalDebito() const { return textoMonto(totales_.debito, separadores); }
    QString lblTotalCredito() const { return textoMonto(totales_.credito, separadores); }

    // ---------------------------------------------------------------- toolbar
    // The buttons the user's groups hold on the journal entry's node
    // ("Salir" always); the others are not shown.
    void ofrecerBotones(const QStringList& claves);
    bool ofrecido(const QString& clave) const { return ofrecidos_.contains(clave); }
    bool boton(const QString& clave) const { return ofrecido(clave) && botones_.value(clave, false); }
    void EstadoBotones(int estado);
    void EstadoBarra(int estado);

    // ---------------------------------------------------------------- operations
    // The loading of the window; false when it closes unshown (the refusal
    // is then in `r`).
    bool abrir(Resultado& r);
    bool CargarDatosPrincipales(Resultado& r);
    void CargarConsolidacion();
    void MostrarTotales();
    void CargarLineaEditor(int fila);
    Resultado Nuevo();
    void Modificar();
    void Cancelar();

    Resultado ValidarCuenta();
    void BuscarCuenta();
    Resultado ValidarTercero();
    void CargarTercero();
    Resultado ValidarDocumento();
    Resultado SaldosDocumento();
    Resultado ValidarConcepto();
    void CargarConcepto();
    void CargarParametrosImpuesto();
    Resultado ValidarLinea() const;
    Resultado ValidarMonto() const;
    Resultado Guardar();
    Resultado EliminarLinea();

    Resultado Enter(Campo c);
    void entrarMonto(Campo c);

    struct Foco {
        Campo campo;
        bool seleccionar = true;
    };
    std::optional<Foco> tomarFoco();
    std::optional<Campo> siguiente(Campo c) const;

    ModeloActivoFijo& activoFijo();
    bool activoFijoCargado() const { return bool(activo_); }
    void descartarActivoFijo() { activo_.reset(); }

private:
    struct EstadoCampo {
        QString texto;
        bool habilitado = true;
    };
    QStringList elegir(const Consulta& q);
    static bool elegido(const QStringList& r) { return !r.isEmpty() && !r.first().isEmpty(); }
    void cambio(Campo c);
    void enfocar(Campo c, bool seleccionar = true) { foco_ = Foco{c, seleccionar}; }
    void enfocarSiguiente(Campo c);
    void copiarCuenta(const QStringList& r, bool exacta);
    void estadoTercero(const QStringList& r, bool validar);
    void estadoDocumentos(const QStringList& r, bool exacta);
    void estadoConcepto();
    void copiarTercero(const QStringList& r);
    void olvidarTercero(bool tipoPersona = true);
    void copiarConcepto(const QStringList& r);
    void dialogoActivoFijo();
    QDate fechaDeLaLinea() const;
    int diasDelMes() const;
    bool esLineaActivo() const { return ComprobanteActivoFijo == 1 && CuentaActivoFijo == 1; }
    Monto montoDe(Campo c) const;
    void escribir(const QString& paso);

    // The save's steps (guardado.cpp).
    void guardarNueva();
    Resultado guardarModificada();

    Conexion& c_;
    ContextoConsolidacion ctx_;
    InteraccionConsolidacion io_;
    std::array<EstadoCampo, kCampos> campos_;
    QHash<QString, bool> botones_;
    QSet<QString> ofrecidos_;
    QVector<LineaConsolidacion> lineas_;
    int versionLineas_ = 0;
    Totales totales_;
    std::optional<Foco> foco_;
    std::unique_ptr<ModeloActivoFijo> activo_;
};

} // namespace lib
