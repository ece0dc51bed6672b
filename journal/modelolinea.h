#pragma once
// The line editor that the journal entry (ModeloRegistro) and the
// intercompany counterpart editor (ModeloConsolidacion) share: the line's
// fields (text and enabled flag each), the flags of the account, third
// party and concept in the editor, the voucher type's flags, the tax
// parameters of the working month, the line's own values (serial, asset
// movement, foreign currency), the template of the last line, the focus to
// move to, and the operations the two editors do alike: the change rules
// of the fields, the amount boxes, the third party, document type and ISLR
// concept checks, the tax parameters and the fixed-asset dialog's state.
//
// Each editor derives from it and keeps only what its window makes
// different: the header, the account check and its lookup, the tab order,
// which frames gate which field, the toolbar, the grid's lines and the
// save. The hooks are the virtual functions below; none is called from the
// constructor. No window header is included: what needs the user goes
// through the injected InteraccionLinea.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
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

// Who works where: the session's values both editors read.
struct ContextoLinea {
    QString EmpresaActual, MatrizActual, UsuarioActual;
    int MesProceso = 0;
    int AnoProceso = 0;
};

// What a line editor needs from the user.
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

// The flags of the account in the editor, as its lookup row gives them.
struct CuentaElegida {
    int CentroCosto = 0, ActivoFijo = 0, AjustDifCambio = 0, Consolidacion = 0, ControlPago = 0, ManejaRetIVA = 0,
        ManejaReteFuente = 0, ManejaDocAnexos = 0;
    QString CuentaRetencionIVA;
};

// The withholding flags of the third party in the editor.
struct TerceroElegido {
    int SujetoAReteIVA = 0, SujetoAReteFuente = 0, TipoPersona = 0, TipoRegimen = 0;
};

// The flags of the voucher type in the editor.
struct ComprobanteElegido {
    int ActivoFijo = 0, RetencionIVA = 0;
};

// What the next new line proposes: the last line saved (or loaded).
struct PlantillaLinea {
    QString Descripcion, Tercero, NombreTercero, TipoDocumento, NumeroDocumento, Documento2, Documento3;
};

class ModeloLinea {
public:
    explicit ModeloLinea(Conexion& c);
    virtual ~ModeloLinea();
    ModeloLinea(const ModeloLinea&) = delete;
    ModeloLinea& operator=(const ModeloLinea&) = delete;

    Conexion& conexion() const { return c_; }
    // The session's values and the user's side (the derived editor's own).
    virtual const ContextoLinea& contextoLinea() const = 0;
    virtual const InteraccionLinea& interaccionLinea() const = 0;
    Separadores separadores = Separadores::delSistema();

    // ---------------------------------------------------------------- fields
    const QString& texto(Campo c) const { return campos_[int(c)].texto; }
    // The control's own enabled flag (a frame may still gate it).
    bool habilitado(Campo c) const { return campos_[int(c)].habilitado; }
    void habilitar(Campo c, bool si) { campos_[int(c)].habilitado = si; }
    // Enabled, with every frame around it, and shown.
    virtual bool disponible(Campo c) const = 0;
    // The text of a field changed (typed, or written by a step): the
    // field's change rule runs. Nothing happens when the text is the same.
    void fijarTexto(Campo c, const QString& t);

    // ---------------------------------------------------------------- the line's state
    int AccionRegistro = 0;
    QString TxtNumero;                    // voucher number label
    int ColumnaBusqueda = 1;
    QDate FechaLinea;                     // date of the voucher's lines (null: none)
    int NumeroLinea = 0;
    int GrupoLineaModificada = 0;         // the group of the line being changed
    int GrupoLineaActual = 0;             // the group of the line just saved

    CuentaElegida cuenta;
    TerceroElegido tercero;
    ConceptoElegido concepto;
    ComprobanteElegido comprobante;
    ParametrosImpuesto impuesto;
    PlantillaLinea plantilla;

    QDate FechaDocumento;                 // date of the document the line creates (null: none)
    QString SerialLinea;
    int TipoMovActivoLinea = 0;
    Monto DebitoUSLinea, CreditoUSLinea, ValorUSLinea;
    Decimal TRMLinea;
    Monto DebitoFaltante, CreditoFaltante;

    // The totals of the voucher's lines and what each side lacks.
    const Totales& totales() const { return totales_; }
    QString Label12() const { return totales_.textoFalta(separadores); }
    QString lblTotalDebito() const { return textoMonto(totales_.debito, separadores); }
    QString lblTotalCredito() const { return textoMonto(totales_.credito, separadores); }

    bool frameConciliadoVisible = false;
    bool grillaEnEdicion = false;         // the grid's editing mode (0) or browsing (2)
    int filaActual = 1;                   // the grid's current line

    // ---------------------------------------------------------------- operations both editors share
    // A grid line (1-based) into the editor; -1 (or a row without a line)
    // empties it.
    virtual void CargarLineaEditor(int fila) = 0;
    // The save of the line in the editor, after its checks.
    virtual Resultado Guardar() = 0;
    // Enter in a field, by the editor's key map.
    virtual Resultado Enter(Campo c) = 0;
    // "Modificar": the grid's current line opened for a change.
    virtual void Modificar() = 0;
    // "Cancelar": the line abandoned, the editor browsing the grid again.
    virtual void Cancelar() = 0;

    // Enter in the account: the lookup list, then an active detail
    // account's flags and the fields they open, the fixed-asset dialog of
    // an asset line, the template's third party; the focus moves on.
    Resultado ValidarCuenta();
    // The account of the line read again (Modificar, the template of a new
    // line): its flags and the fields they open.
    void BuscarCuenta();
    // An amount box gains or loses the focus. Entering shows the amount in
    // the editor's entry form, selected; leaving puts zero in an empty
    // box, shows the amount in the display form and zeroes the other side
    // of a line with an amount.
    void entrarMonto(Campo c);
    void salirMonto(Campo c);

    Resultado ValidarTercero();
    // The third party of the line read again (Modificar, and the template
    // of a new line); the concept field follows its flags.
    void RecargarTercero();
    Resultado ValidarTipoDocumento();
    // The open documents of the line's account and third party: the one
    // chosen takes its type, number and balance; a number typed that is
    // none of them is a document this line creates, dated on its day.
    Resultado SaldosDocumento();
    // Enter in the concept: the account's concepts, the chosen one checked.
    Resultado BuscarConceptoCuenta();
    // The concept of the line read again, or emptied and locked when the
    // account and third party do not call for one.
    void CargarConceptoRetencion();
    void CargarParametrosImpuesto();

    // The control to give the focus to after the last step, and whether to
    // select its whole text; taken once.
    struct Foco {
        Campo campo;
        bool seleccionar = true;
    };
    std::optional<Foco> tomarFoco();
    std::optional<Foco> focoPendiente() const { return foco_; }
    // The field after `c` in the tab order that can take the focus.
    virtual std::optional<Campo> siguiente(Campo c) const = 0;

    // The fixed-asset dialog's state of the line (created on first use,
    // discarded by Cancelar).
    ModeloActivoFijo& activoFijo();
    bool activoFijoCargado() const { return bool(activo_); }

protected:
    // The extra clearing of a changed field that only one editor does,
    // after the shared rule.
    virtual void cambioPropio(Campo c) = 0;
    // The form an amount takes while its box has the focus.
    virtual QString textoEnEntrada(const Monto& m) const { return textoMonto(m, separadores); }
    // The company (code, head company) whose asset register the line's
    // fixed asset belongs to.
    virtual std::pair<QString, QString> empresaDelActivo() const = 0;
    // The account lookup of Enter in the account.
    virtual Consulta consultaCuenta() const = 0;
    // Whether a confirmed account without foreign currency keeps the line's
    // rate and foreign value (they are emptied when it is read again).
    virtual bool conservaMonedaAlValidar() const { return false; }
    // The amount field that takes a chosen open document's balance.
    virtual Campo ladoDelSaldo() const { return Campo::Credito; }

    // The flags of the account's lookup row; the foreign-currency rule
    // (`exacta`: the account read again); the third party by the account's
    // flag (`conPlantilla`: the template's third party proposed, else
    // the focus to the description when the account has none); the
    // document fields and the concept by the account's flags.
    void aplicarCuenta(const QStringList& r);
    void reglaMonedaExtranjera(bool exacta);
    void reglaTercero(const QStringList& r, bool conPlantilla);
    void reglaDocumentos(const QStringList& r, bool exacta);
    // A fixed-asset account on a fixed-asset voucher type asks the asset.
    void reglaActivoFijo();
    // Enter in an amount: the debit moves on, the credit saves the line
    // (both only with a known decimal separator).
    Resultado enterMonto(Campo c);
    // A new line with nothing but the template's description and what
    // balances the voucher (`conLineas`: the voucher has lines).
    void lineaEnBlanco(int numero, bool conLineas);

    // The fields a grid line shares with the editor: the account, third
    // party, description, document and amounts, and the line's serial,
    // rate, foreign values and document date.
    template <class Linea>
    void cargarCampos(const Linea& l)
    {
        fijarTexto(Campo::Cuenta, l.Cuenta);
        fijarTexto(Campo::NombreCuenta, l.NombreCuenta);
        habilitar(Campo::Tercero, true);
        fijarTexto(Campo::Tercero, l.Tercero);
        habilitar(Campo::NombreTercero, true);
        fijarTexto(Campo::NombreTercero, l.NombreTercero);
        fijarTexto(Campo::Descripcion, l.Descripcion);
        fijarTexto(Campo::TipoDocumento, l.TipoDocumento);
        fijarTexto(Campo::NombreDocumento, l.NombreDocumento);
        fijarTexto(Campo::NumeroDocumento, l.Documento);
        fijarTexto(Campo::Debito, textoMonto(l.ValorDebito, separadores));
        fijarTexto(Campo::Credito, textoMonto(l.ValorCredito, separadores));
        SerialLinea = l.Serial;
        TRMLinea = l.TRM;
        DebitoUSLinea = l.DebitoUS;
        CreditoUSLinea = l.CreditoUS;
        ValorUSLinea = l.DebitoUS + l.CreditoUS;
        FechaDocumento = l.FechaCreacion.isValid() ? l.FechaCreacion.date() : QDate();
    }
    // A split row stands for its whole line: the editor takes the sum of
    // the rows of its group and account, which the save spreads again.
    template <class Linea>
    void montosDelGrupo(const QVector<Linea>& lineas, const Linea& fila)
    {
        Monto debito, credito;
        for (const Linea& x : lineas)
            if (x.GrupoLinea == fila.GrupoLinea && x.Cuenta == fila.Cuenta && !x.CentroCosto.isEmpty()) {
                debito += x.ValorDebito;
                credito += x.ValorCredito;
            }
        fijarTexto(Campo::Debito, textoMonto(debito, separadores));
        fijarTexto(Campo::Credito, textoMonto(credito, separadores));
    }

    // The text of a field without its change rule.
    void ponerTexto(Campo c, const QString& t) { campos_[int(c)].texto = t; }
    QStringList elegir(const Consulta& q);
    static bool elegido(const QStringList& r) { return !r.isEmpty() && !r.first().isEmpty(); }
    void enfocar(Campo c, bool seleccionar = true) { foco_ = Foco{c, seleccionar}; }
    void enfocarSiguiente(Campo c);
    Campo otroMonto(Campo c) const { return c == Campo::Debito ? Campo::Credito : Campo::Debito; }
    Resultado aviso(const QString& mensaje, Campo c) const;
    // The third party's flags from its lookup row, then the concept's lock.
    void aplicarTercero(const QStringList& r);
    void aplicarConcepto(const QStringList& r);
    // The concept only when both the account and the third party call for
    // ISLR withholding; it then takes Doc. 2 (the concept's alias).
    void reglaConcepto();
    // The fixed-asset dialog on the line's asset.
    void mostrarActivoFijo(const QString& tipoActivo);
    Totales totales_;
    void descartarActivo() { activo_.reset(); }
    bool activoCompleto() const { return activo_ && activo_->completo(); }
    QDate fechaDeLaLinea() const;
    int diasDelMes() const;
    QDate hoy() const;

private:
    struct EstadoCampo {
        QString texto;
        bool habilitado = true;
    };
    void cambio(Campo c);
    void cambioMonto(Campo c);

    Conexion& c_;
    std::array<EstadoCampo, kCampos> campos_;
    std::optional<Foco> foco_;
    std::unique_ptr<ModeloActivoFijo> activo_;
};

} // namespace lib
