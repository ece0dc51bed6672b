#pragma once
// The journal-entry window's state as one plain object: the pending
// voucher and its totals, the voucher header, over the line editor that
// the counterpart editor shares (ModeloLinea, journal/modelolinea.h: the
// fields, the flags of the account, third party and concept, the tax
// parameters, the template of the last line), the toolbar's enabled
// buttons, and the operations of the window over them (opening, loading a
// line, Nuevo, Modificar, Cancelar, the checks of every field, the line
// validation).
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
#include "journal/modelolinea.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class ModeloRegistro;

// The frames that gate fields: the whole line, the account, the day, the
// voucher type.
enum class Marco : int { Linea, Cuenta, Dia, Comprobante };

// Who works where: the session's values the window reads.
struct ContextoRegistro : ContextoLinea {
    QString CuentaPorCobrarEmpresa;
    static ContextoRegistro deSesion();
    // A branch: its code differs from its head company's.
    bool esSucursal() const;
};

struct InteraccionRegistro : InteraccionLinea {
    // The day picker of the working month: the day, or "" (default SeleccionarDia).
    std::function<QString(int mes, int ano)> seleccionarDia;
    // The save of a line that passed the checks.
    std::function<Resultado(ModeloRegistro&)> guardarLinea;
};

class ModeloRegistro : public ModeloLinea {
public:
    ModeloRegistro(Conexion& c, ContextoRegistro contexto, InteraccionRegistro interaccion = {});
    ~ModeloRegistro() override;

    const ContextoRegistro& contexto() const { return ctx_; }
    InteraccionRegistro& interaccion() { return io_; }

    // ---------------------------------------------------------------- fields
    bool marcoHabilitado(Marco m) const { return marcos_[int(m)]; }
    bool disponible(Campo c) const override;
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
    QString lblProcesa;                   // "Marzo/2026"
    QString UsuarioCreador;
    int ComprobanteConLineas = 0;
    bool ManejaTipoDestino = false;
    // Set by the save of a line.
    int StatusActivo = 1;
    QString CentroCostoLinea, EmpresaDestino, MatrizDestino;

    // The plain texts of what each side lacks ("600", "0.00").
    QString textoDebitoFaltante() const { return textoFaltante(DebitoFaltante, separadores); }
    QString textoCreditoFaltante() const { return textoFaltante(CreditoFaltante, separadores); }

    // ---------------------------------------------------------------- the voucher
    const QVector<LineaRegistro>& lineas() const { return lineas_; }
    int versionLineas() const { return versionLineas_; }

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
    void CargarLineaEditor(int fila) override;
    void Nuevo();
    void Modificar() override;
    void Cancelar() override;

    Resultado ValidarComprobante();
    void CargarTipoComprobante();
    Resultado EnterDia();
    Resultado ValidarDocumentoDuplicado(bool& encontrado);
    Resultado EnterNumeroDocumento();
    Resultado ValidarLinea() const;
    Resultado ValidarMontoLinea() const;
    // A bank line whose Tipo and Destino lists stand in place of Doc. 2
    // and Doc. 3 needs an entry chosen in each.
    Resultado ValidarLineaBanco() const;
    Resultado Guardar() override;

    void ConfigurarTipoDestino();
    bool EmpresaDeCuenta(QString& empresa);
    bool GrupoConVariasEmpresas();

    // Enter in a field, by the editor's key map.
    Resultado Enter(Campo c) override;
    std::optional<Campo> siguiente(Campo c) const override;

    const ContextoLinea& contextoLinea() const override { return ctx_; }
    const InteraccionLinea& interaccionLinea() const override { return io_; }

protected:
    Consulta consultaCuenta() const override;
    Campo ladoDelSaldo() const override;
    void cambioPropio(Campo c) override;
    std::pair<QString, QString> empresaDelActivo() const override { return {ctx_.EmpresaActual, ctx_.MatrizActual}; }

private:
    bool esLineaBanco() const;
    void cargarListas();

    ContextoRegistro ctx_;
    InteraccionRegistro io_;
    std::array<bool, 4> marcos_{false, true, false, false};
    QHash<QString, bool> botones_;
    QVector<LineaRegistro> lineas_;
    int versionLineas_ = 0;
    int versionListas_ = 0;
};

} // namespace lib
