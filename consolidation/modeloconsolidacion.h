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
#include "journal/modelolinea.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct ContextoConsolidacion : ContextoLinea {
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

class ModeloConsolidacion : public ModeloLinea {
public:
    ModeloConsolidacion(Conexion& c, ContextoConsolidacion contexto, InteraccionConsolidacion interaccion = {});
    ~ModeloConsolidacion() override;

    const ContextoConsolidacion& contexto() const { return ctx_; }
    InteraccionConsolidacion& interaccion() { return io_; }

    // ---------------------------------------------------------------- opening contract
    QString EmpresaDestino;
    int LineaRegistro = 0;

    // ---------------------------------------------------------------- fields
    bool disponible(Campo c) const override;
    bool FrameLinea = false;
    bool FrameCuenta = true;
    // Header: the target company.
    QString txtCodigo, txtNombre;

    // ---------------------------------------------------------------- window state
    QString EmpresaOrigen, MatrizDestino;
    int HayLineas = 0;
    QString Documento2Linea, Documento3Linea;

    // ---------------------------------------------------------------- lines and totals
    ClaveConsolidacion clave() const;
    const QVector<LineaConsolidacion>& lineas() const { return lineas_; }
    int versionLineas() const { return versionLineas_; }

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
    void CargarLineaEditor(int fila) override;
    Resultado Nuevo();
    void Modificar() override;
    void Cancelar() override;

    // The counterpart editor's names of the shared checks.
    void CargarTercero() { RecargarTercero(); }
    Resultado ValidarDocumento() { return ValidarTipoDocumento(); }
    Resultado ValidarConcepto() { return BuscarConceptoCuenta(); }
    void CargarConcepto() { CargarConceptoRetencion(); }
    Resultado ValidarLinea() const;
    Resultado ValidarMonto() const;
    Resultado Guardar() override;
    Resultado EliminarLinea();

    Resultado Enter(Campo c) override;

    std::optional<Campo> siguiente(Campo c) const override;
    void descartarActivoFijo() { descartarActivo(); }

    const ContextoLinea& contextoLinea() const override { return ctx_; }
    const InteraccionLinea& interaccionLinea() const override { return io_; }

protected:
    Consulta consultaCuenta() const override;
    bool conservaMonedaAlValidar() const override { return true; }
    void cambioPropio(Campo c) override;
    // The entry form: digits without grouping and two decimals.
    QString textoEnEntrada(const Monto& m) const override;
    // The asset register is the target company's.
    std::pair<QString, QString> empresaDelActivo() const override { return {EmpresaDestino, MatrizDestino}; }

private:
    bool esLineaActivo() const { return comprobante.ActivoFijo == 1 && cuenta.ActivoFijo == 1; }
    Monto montoDe(Campo c) const;
    void escribir(const QString& paso);

    // The save's steps (guardado.cpp).
    void guardarNueva();
    Resultado guardarModificada();

    ContextoConsolidacion ctx_;
    InteraccionConsolidacion io_;
    QHash<QString, bool> botones_;
    QSet<QString> ofrecidos_;
    QVector<LineaConsolidacion> lineas_;
    int versionLineas_ = 0;
};

} // namespace lib
