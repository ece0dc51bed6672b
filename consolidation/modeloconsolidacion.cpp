#include "consolidation/modeloconsolidacion.h"

#include "accounts/frmterceros.h"
#include "consolidation/consolidacion.h"
#include "database/conexion.h"
#include "grid/catalogo.h"
#include "journal/camposlinea.h"
#include "journal/diario.h"
#include "services/derechos.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "shell/opciones.h"

namespace lib {

namespace {

// The tab order of the editor; the day of the header comes first.
const Campo kOrden[] = {Campo::Dia,           Campo::Cuenta,          Campo::Tercero,    Campo::Concepto,
                        Campo::TipoDocumento, Campo::NumeroDocumento, Campo::Documento2, Campo::Documento3,
                        Campo::Descripcion,   Campo::Debito,          Campo::Credito};

using camposlinea::entero;
using camposlinea::valorInicial;

const QString kInfo = diario::TituloInformacion;

} // namespace

// The session values are copied once, so a later change of month or company in the session does
// not reach a model that already exists.
ContextoConsolidacion ContextoConsolidacion::deSesion()
{
    const Sesion& s = sesion();
    ContextoConsolidacion c;
    c.EmpresaActual = s.EmpresaActual;
    c.MatrizActual = s.MatrizActual;
    c.UsuarioActual = s.UsuarioActual;
    c.MesProceso = s.MesProceso;
    c.AnoProceso = s.AnoProceso;
    c.AgenteRetencionEmpresa = s.AgenteRetencionEmpresa;
    return c;
}

ModeloConsolidacion::ModeloConsolidacion(Conexion& c, ContextoConsolidacion contexto,
                                         InteraccionConsolidacion interaccion)
    : ModeloLinea(c), ctx_(std::move(contexto)), io_(std::move(interaccion))
{
    camposlinea::completarInteraccion(io_, c);
    // Every toolbar key is offered at first; a later call of ofrecerBotones() can narrow the set.
    ofrecerBotones(consolidacion::clavesBarra());
    EstadoBotones(2);
}

ModeloConsolidacion::~ModeloConsolidacion() = default;

// EmpresaOrigen and MatrizDestino are filled by CargarDatosPrincipales(); before that has
// succeeded, this key is incomplete and must not be used to select rows.
ClaveConsolidacion ModeloConsolidacion::clave() const
{
    return {EmpresaOrigen, ctx_.MatrizActual, EmpresaDestino, MatrizDestino, ctx_.UsuarioActual};
}

// Text that leerMonto() cannot read counts as Monto(), so the caller cannot tell a typing error
// from that amount.
Monto ModeloConsolidacion::montoDe(Campo c) const { return leerMonto(texto(c), separadores).value_or(Monto()); }

void ModeloConsolidacion::escribir(const QString& paso)
{
    // Without a hook this does nothing. An exception from the hook is not caught here and reaches
    // the step that was about to write.
    if (io_.antesDeEscribir)
        io_.antesDeEscribir(paso);
}

// ---------------------------------------------------------------- fields

bool ModeloConsolidacion::disponible(Campo c) const
{
    // The field's own flag is tested first, then the fields that are display only, then the
    // frames. During Modificar() FrameLinea is true and FrameCuenta false, so Descripcion can be
    // entered while Cuenta cannot. With FrameLinea false no field is available.
    if (!habilitado(c))
        return false;
    switch (c) {
    case Campo::Linea:
    case Campo::NombreCuenta:
    case Campo::NombreTercero:
    case Campo::NombreConcepto:
    case Campo::NombreDocumento:
    case Campo::CodigoComprobante:
    case Campo::NombreComprobante:
    case Campo::FechaDoc:
    case Campo::Tipo:
    case Campo::Destino:
        return false;
    case Campo::Cuenta:
        return FrameLinea && FrameCuenta;
    default:
        return FrameLinea;
    }
}

// What only the counterpart editor clears besides the shared rules: a
// retyped account also locks Doc. 2 and Doc. 3; a retyped third party
// frees Doc. 2 on an account with further documents; a retyped concept
// empties Doc. 2 (its alias); a retyped document type empties the number.
void ModeloConsolidacion::cambioPropio(Campo c)
{
    // Most clearing is tied to an edit in progress, so that setting a field outside one does not
    // wipe its neighbours. The document type is the exception and empties the number in any state.
    const bool editando = AccionRegistro != AccNinguna;
    switch (c) {
    case Campo::Cuenta:
        if (!editando)
            break;
        for (Campo x : {Campo::Documento2, Campo::Documento3}) {
            fijarTexto(x, QString());
            habilitar(x, false);
        }
        break;
    case Campo::Tercero:
        if (editando && cuenta.ManejaDocAnexos != 0) {
            fijarTexto(Campo::Documento2, QString());
            habilitar(Campo::Documento2, true);
        }
        break;
    case Campo::Concepto:
        if (editando)
            fijarTexto(Campo::Documento2, QString());
        break;
    case Campo::TipoDocumento:
        fijarTexto(Campo::NumeroDocumento, QString());
        break;
    default:
        break;
    }
}

QString ModeloConsolidacion::textoEnEntrada(const Monto& m) const
{
    QString t = m.toString();
    // Monto writes a point as its decimal mark. With a comma as the user's separator, 1234.50
    // becomes 1234,50, which leerMonto() can read back with the same separators.
    t.replace(QLatin1Char('.'), separadores.decimal);
    return t;
}

std::optional<Campo> ModeloConsolidacion::siguiente(Campo c) const
{
    // kOrden already holds plain fields, so the first function returns its argument unchanged. The
    // second leaves out fields that cannot be entered: with Documento2 and Documento3 locked,
    // Descripcion follows NumeroDocumento.
    return camposlinea::siguiente(
        kOrden, int(std::size(kOrden)), c, [](Campo x) { return x; }, [this](Campo x) { return disponible(x); });
}

// ---------------------------------------------------------------- toolbar

void ModeloConsolidacion::ofrecerBotones(const QStringList& claves)
{
    // The previous set is replaced, not extended. Salir is added whatever the caller passes, so
    // the window can still be left.
    ofrecidos_ = QSet<QString>(claves.cbegin(), claves.cend());
    ofrecidos_.insert(consolidacion::Salir);
}

// State 1 is editing and 2 is idle; any other value leaves the buttons as they are. Salir is off
// during an edit, which therefore has to end through Guardar or Cancelar. These flags alone do not
// show a button as usable, since boton() also requires it to be offered.
void ModeloConsolidacion::EstadoBotones(int estado)
{
    if (estado != 1 && estado != 2)
        return;
    const bool editando = estado == 1;
    for (const QString& k : {opcion::Nuevo, opcion::Modificar, opcion::Eliminar, opcion::Salir})
        botones_[k] = !editando;
    for (const QString& k : {opcion::Cancelar, opcion::Guardar})
        botones_[k] = editando;
}

void ModeloConsolidacion::EstadoBarra(int estado) { EstadoBotones(estado); }

// ---------------------------------------------------------------- opening and loading

bool ModeloConsolidacion::CargarDatosPrincipales(Resultado& r)
{
    Consolidaciones q(conexion());
    // clave() cannot be used yet, because EmpresaOrigen and MatrizDestino are set only at the end.
    // The values are those that clave() will give from then on.
    ClaveConsolidacion k{ctx_.EmpresaActual, ctx_.MatrizActual, EmpresaDestino, ctx_.MatrizActual, ctx_.UsuarioActual};
    if (const auto e = q.encabezado(k, LineaRegistro)) {
        TxtNumero = e->NumeroComprobante;
        fijarTexto(Campo::CodigoComprobante, e->TipoComprobante);
        fijarTexto(Campo::NombreComprobante, e->NombreComprobante);
        txtCodigo = e->Empresa;
        txtNombre = e->NombreEmpresa;
    } else {
        // The journal line has no counterpart yet, so a new voucher takes the first flagged type.
        // Without such a type there is nothing to file the lines under, and the opening is
        // refused.
        const auto t = q.tipoConsolidacion();
        if (!t) {
            r = Resultado::rechazo(consolidacion::MsgSinComprobante, QString(), kInfo);
            return false;
        }
        fijarTexto(Campo::CodigoComprobante, t->first);
        fijarTexto(Campo::NombreComprobante, t->second);
        // If the target company is not found, txtCodigo and txtNombre keep their earlier values
        // and the opening goes on.
        if (const auto n = q.nombreEmpresa(EmpresaDestino, ctx_.MatrizActual)) {
            txtCodigo = EmpresaDestino;
            txtNombre = *n;
        }
    }
    // These complete the key that CargarConsolidacion() selects by. A refusal above returns before
    // them.
    EmpresaOrigen = ctx_.EmpresaActual;
    MatrizDestino = ctx_.MatrizActual;
    return true;
}

bool ModeloConsolidacion::abrir(Resultado& r)
{
    AccionRegistro = AccNinguna;
    // The idle state comes before the loading, which afterwards switches off single buttons that
    // EstadoBotones() has switched on.
    EstadoBotones(2);
    if (!CargarDatosPrincipales(r))
        return false;
    CargarParametrosImpuesto();
    CargarConsolidacion();
    MostrarTotales();
    if (totales_.fueraDeRango && io_.avisar) // the lines open, to be mended
        io_.avisar(Resultado::rechazo(diario::MsgTotalesFueraDeRango, QString(), diario::TituloInformacion));
    if (HayLineas) {
        CargarLineaEditor(1);
    } else {
        for (Campo m : {Campo::Debito, Campo::Credito})
            fijarTexto(m, textoMonto(Monto(), separadores));
    }
    // The description and third party of the last line are kept as the pattern for the next one.
    // An empty voucher leaves the pattern untouched.
    if (!lineas_.isEmpty()) {
        const LineaConsolidacion& u = lineas_.last();
        plantilla.Descripcion = u.Descripcion;
        plantilla.Tercero = u.Tercero;
        plantilla.NombreTercero = u.NombreTercero;
    }
    return true;
}

void ModeloConsolidacion::CargarConsolidacion()
{
    lineas_ = Consolidaciones(conexion()).leer(clave());
    // The counter rises with each reload, so whoever remembers the old value can tell that the
    // lines were replaced.
    ++versionLineas_;
    // The number found by CargarDatosPrincipales() is dropped and taken again from the rows. With
    // no rows it stays blank, while the voucher type set there remains.
    TxtNumero.clear();
    HayLineas = lineas_.isEmpty() ? 0 : 1;
    FechaLinea = QDate();
    // The header values are repeated on each row, and the last row decides what is shown.
    for (const LineaConsolidacion& l : lineas_) {
        TxtNumero = l.NumeroComprobante;
        fijarTexto(Campo::CodigoComprobante, l.TipoComprobante);
        fijarTexto(Campo::NombreComprobante, l.NombreComprobante);
        comprobante.ActivoFijo = l.ActivoFijoComprobante;
        comprobante.RetencionIVA = l.RetencionIVAComprobante;
        FechaLinea = l.Fecha;
    }
    filaActual = 1;
    // Both buttons stay off until CargarLineaEditor() has looked at the line and decided whether
    // it may be changed.
    if (HayLineas) {
        botones_[opcion::Modificar] = false;
        botones_[opcion::Eliminar] = false;
    }
}

// Sums the lines in memory, so it has to run again after each CargarConsolidacion(). A sum beyond
// the range is reported in totales_.fueraDeRango, which abrir() turns into a warning instead of a
// refusal.
void ModeloConsolidacion::MostrarTotales()
{
    SumaMontos s;
    for (const LineaConsolidacion& l : lineas_)
        s.agregar(l.ValorDebito, l.ValorCredito);
    totales_ = s.totales();
    DebitoFaltante = totales_.debitoFaltante;
    CreditoFaltante = totales_.creditoFaltante;
}

// Rows count from 1, so fila 3 reads lineas_[2]. A row outside the list, including any row of an
// empty voucher, loads a blank line and empties the fields.
void ModeloConsolidacion::CargarLineaEditor(int fila)
{
    const bool hay = fila >= 1 && fila <= lineas_.size();
    const LineaConsolidacion vacia;
    const LineaConsolidacion& l = hay ? lineas_[fila - 1] : vacia;
    fijarTexto(Campo::Linea, hay ? QString::number(l.Linea) : QString());
    // The day comes from the voucher's date, not from the single line, and is padded to two
    // digits: day 5 shows as 05. Without a valid date the field keeps its text.
    if (FechaLinea.isValid())
        fijarTexto(Campo::Dia, RellenarCeros(QString::number(FechaLinea.day()), 2));
    cargarCampos(l);
    Documento2Linea = l.Documento2;
    fijarTexto(Campo::Documento2, l.Documento2);
    Documento3Linea = l.Documento3;
    fijarTexto(Campo::Documento3, l.Documento3);
    // A mirror row follows its journal line and a reconciled row is settled, so neither may be
    // changed or deleted here. The test below also rules out the blank line, whose number is
    // empty.
    const bool bloqueada = l.Tipo == consolidacion::TipoEspejo || l.Conciliado == 1;
    const bool modificable = !bloqueada && !texto(Campo::Linea).isEmpty();
    botones_[opcion::Modificar] = modificable;
    botones_[opcion::Eliminar] = modificable;
    frameConciliadoVisible = l.Conciliado == 1;
    fijarTexto(Campo::Concepto, l.ConceptoRetencion);
    fijarTexto(Campo::NombreConcepto, l.NombreConcepto);
    // A new line starts without an asset movement, whatever row was shown before.
    TipoMovActivoLinea = (AccionRegistro != AccNuevo && HayLineas != 0) ? l.TipoMovActivo : 0;
}

// ---------------------------------------------------------------- Nuevo, Modificar, Cancelar

Resultado ModeloConsolidacion::Nuevo()
{
    int numero = 0;
    try {
        numero = Consolidaciones(conexion()).siguienteLinea(clave());
    } catch (const std::exception& e) {
        // The next line cannot be read: the window stays as it was.
        return Resultado::rechazo(mensajeDeError(e).texto, QString(), kInfo).conDetalle(mensajeDeError(e).detalle);
    }
    AccionRegistro = AccNuevo;
    EstadoBarra(1);
    grillaEnEdicion = true;
    // Both frames open, because a new line may have its account typed; Modificar() keeps that
    // frame closed.
    FrameLinea = true;
    FrameCuenta = true;
    lineaEnBlanco(numero, !lineas_.isEmpty());
    if (!lineas_.isEmpty())
        ValorUSLinea = CreditoUSLinea;
    EstadoBotones(1);
    // On the first line of a voucher the focus is not sent to the account, as the day, first in
    // the tab order, may still have to be entered.
    if (HayLineas == 1)
        enfocar(Campo::Cuenta);
    return Resultado::exito();
}

void ModeloConsolidacion::Modificar()
{
    AccionRegistro = AccModificar;
    const bool hay = filaActual >= 1 && filaActual <= lineas_.size();
    // The group is remembered when the edit starts; 0 means that no row was selected.
    GrupoLineaModificada = hay ? lineas_[filaActual - 1].GrupoLinea : 0;
    EstadoBarra(1);
    grillaEnEdicion = true;
    FrameLinea = true;
    FrameCuenta = false;
    // The document fields follow the stored line: without a document type both start locked.
    const bool conDocumento = !texto(Campo::TipoDocumento).trimmed().isEmpty();
    habilitar(Campo::TipoDocumento, conDocumento);
    habilitar(Campo::NumeroDocumento, conDocumento);
    // The account comes first, since the test of cuenta.CentroCosto below depends on the flags of
    // this line's account.
    BuscarCuenta();
    CargarTercero();
    CargarConcepto();
    // An account kept by cost centre may have its amount spread over the rows of one group, so the
    // whole list is passed along with the selected row.
    if (hay && cuenta.CentroCosto == 1 && !lineas_[filaActual - 1].CentroCosto.isEmpty())
        montosDelGrupo(lineas_, lineas_[filaActual - 1]);
    // Descripcion is the fallback. The first available field of the list takes the focus instead:
    // with Tercero and Concepto locked but TipoDocumento enabled, the focus goes to TipoDocumento.
    enfocar(Campo::Descripcion);
    for (Campo x : {Campo::Tercero, Campo::Concepto, Campo::TipoDocumento, Campo::Documento2, Campo::Documento3})
        if (disponible(x)) {
            enfocar(x);
            break;
        }
    EstadoBotones(1);
}

void ModeloConsolidacion::Cancelar()
{
    // The edit has to end before the line is reloaded: CargarLineaEditor() would still treat it as
    // new and set its asset movement to 0, and cambioPropio() would still clear fields.
    AccionRegistro = AccNinguna;
    FrameCuenta = true;
    for (Campo x : {Campo::Tercero, Campo::NombreTercero, Campo::TipoDocumento, Campo::NumeroDocumento,
                    Campo::Concepto, Campo::Documento2, Campo::Documento3})
        habilitar(x, true);
    grillaEnEdicion = false;
    // This must precede the reload. It switches Modificar and Eliminar on, and CargarLineaEditor()
    // then switches them off again for a mirror row, a reconciled row or no row at all.
    EstadoBotones(2);
    CargarLineaEditor(filaActual);
    FrameLinea = false;
    // No line was ever stored, so neither the pattern nor the voucher type is carried over to the
    // next attempt.
    if (lineas_.isEmpty()) {
        plantilla.Descripcion.clear();
        plantilla.Tercero.clear();
        plantilla.NombreTercero.clear();
        fijarTexto(Campo::CodigoComprobante, QString());
        fijarTexto(Campo::NombreComprobante, QString());
    }
    cuenta.ActivoFijo = 0;
    descartarActivo();
}

// ---------------------------------------------------------------- account

// The accounts of the lookup: besides the company's own, the receivable
// account of the target company.
Consulta ModeloConsolidacion::consultaCuenta() const
{
    const QString cxc = Consolidaciones(conexion()).cuentaPorCobrar(txtCodigo, ctx_.MatrizActual);
    return consulta::cuenta(texto(Campo::Cuenta), true, cxc, ctx_.MatrizActual);
}

// ---------------------------------------------------------------- line checks

Resultado ModeloConsolidacion::ValidarLinea() const
{
    // The last argument is true when both the voucher type and the account are for fixed assets
    // but the asset's data is not complete yet.
    return camposlinea::validarLinea(*this, diasDelMes(),
                                     Resultado::rechazo(consolidacion::MsgNoExisteComprobante, QString(), kInfo),
                                     esLineaActivo() && !activoCompleto());
}

Resultado ModeloConsolidacion::ValidarMonto() const { return camposlinea::validarMonto(*this); }

// ---------------------------------------------------------------- keys

Resultado ModeloConsolidacion::Enter(Campo c)
{
    switch (c) {
    case Campo::Cuenta:
        return ValidarCuenta();
    case Campo::Tercero:
        return ValidarTercero();
    case Campo::Concepto:
        return ValidarConcepto();
    case Campo::TipoDocumento:
        return ValidarDocumento();
    case Campo::NumeroDocumento: {
        Resultado r = Resultado::exito();
        // Only an account with ControlPago 1 has its document balances looked up. For the others
        // the date is cleared, so that one left from an earlier document does not stay with this
        // line.
        if (cuenta.ControlPago == 1)
            r = SaldosDocumento();
        else
            FechaDocumento = QDate();
        enfocarSiguiente(c);
        return r;
    }
    case Campo::Debito:
    case Campo::Credito:
        return enterMonto(c);
    case Campo::Dia:
    case Campo::Documento2:
    case Campo::Documento3:
    case Campo::Descripcion:
        enfocarSiguiente(c);
        return Resultado::exito();
    default:
        return Resultado::exito();
    }
}

} // namespace lib
