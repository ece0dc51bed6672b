/*
 * Drives the entry of one pending voucher, line by line, through field texts, account and voucher
 * flags, enabled frames and button states, without touching a widget. The opening reads the user's
 * pending lines, totals them and puts the first one in the editor. Nuevo or Modificar then sets
 * AccionRegistro and opens the frames, Enter sends a field to its check, Guardar validates the
 * line and hands the model to the injected save, and Cancelar goes back to browsing. These steps
 * share the loaded lines and AccionRegistro, so the lines have to be read before totals or editor
 * are filled, and AccionRegistro set before a line is loaded.
 */
#include "journal/modeloregistro.h"

#include "accounts/frmterceros.h"
#include "database/conexion.h"
#include "grid/catalogo.h"
#include "journal/camposlinea.h"
#include "journal/diario.h"
#include "services/derechos.h"
#include "services/meses.h"
#include "services/seleccionardia.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "services/mensajes.h"
#include "shell/opciones.h"

namespace lib {

namespace {

// The tab order of the editor. The lists take the places of Doc. 2 and
// Doc. 3 while they are shown.
const Campo kOrden[] = {Campo::CodigoComprobante, Campo::Dia,         Campo::Linea,       Campo::Cuenta,
                        Campo::Tercero,           Campo::Concepto,    Campo::TipoDocumento, Campo::NumeroDocumento,
                        Campo::Documento2,        Campo::Documento3,  Campo::FechaDoc,    Campo::Descripcion,
                        Campo::Debito,            Campo::Credito};

// Built on the first call and then shared by reference. The constructor walks it so that these
// keys have an entry in botones_ from the start; a key without one reads as disabled.
const QStringList& clavesBarra()
{
    static const QStringList l = {opcion::Nuevo, opcion::Modificar, opcion::Eliminar,
                                  opcion::Buscar, opcion::Imprimir, opcion::Cancelar,
                                  opcion::Guardar, opcion::Aprobar, opcion::Salir};
    return l;
}

using camposlinea::entero;
using camposlinea::valorInicial;


} // namespace

// The values are copied at the moment of the call: a later change of company or period in the
// session does not reach a model already built on this context.
ContextoRegistro ContextoRegistro::deSesion()
{
    const Sesion& s = sesion();
    ContextoRegistro c;
    c.EmpresaActual = s.EmpresaActual;
    c.MatrizActual = s.MatrizActual;
    c.UsuarioActual = s.UsuarioActual;
    c.CuentaPorCobrarEmpresa = s.CuentaPorCobrarEmpresa;
    c.MesProceso = s.MesProceso;
    c.AnoProceso = s.AnoProceso;
    return c;
}

// Both codes are trimmed, so blanks that pad a code do not make a branch: "01  " and "01" are the
// same company.
bool ContextoRegistro::esSucursal() const { return EmpresaActual.trimmed() != MatrizActual.trimmed(); }

ModeloRegistro::ModeloRegistro(Conexion& c, ContextoRegistro contexto, InteraccionRegistro interaccion)
    : ModeloLinea(c), ctx_(std::move(contexto)), io_(std::move(interaccion))
{
    // Works on the member, after the move; the constructor's own parameter is moved-from by now
    // and must not be read.
    camposlinea::completarInteraccion(io_, c);
    // A picker given by the caller stays. Filling an empty one here lets EnterDia call it without
    // testing it first.
    if (!io_.seleccionarDia)
        io_.seleccionarDia = [](int mes, int ano) { return SeleccionarDia(mes, ano); };
    for (const QString& k : clavesBarra())
        botones_[k] = true;
    // Turned off again after the loop set them on. The result is the same as EstadoBarra(2), so a
    // new model starts in browsing state.
    for (const QString& k : {opcion::Cancelar, opcion::Guardar, opcion::Aprobar})
        botones_[k] = false;
    FechaDoc = hoy();
}

ModeloRegistro::~ModeloRegistro() = default;

// ---------------------------------------------------------------- fields

bool ModeloRegistro::disponible(Campo c) const
{
    // The field's own flag is tested before its frame: opening a frame does not bring back a field
    // that was switched off singly, as Modificar does with the document type and number.
    if (!habilitado(c))
        return false;
    switch (c) {
    case Campo::CodigoComprobante:
    case Campo::NombreComprobante:
        return marcoHabilitado(Marco::Comprobante);
    case Campo::Dia:
        return marcoHabilitado(Marco::Dia);
    case Campo::Linea:
    case Campo::NombreCuenta:
    case Campo::NombreTercero:
    case Campo::NombreConcepto:
    case Campo::NombreDocumento:
        return false; // display only
    case Campo::Cuenta:
        // Needs two open frames. Modificar opens the line but closes the account, so the other
        // fields can change while the account stays as it was.
        return marcoHabilitado(Marco::Linea) && marcoHabilitado(Marco::Cuenta);
    case Campo::Documento2:
    case Campo::Documento3:
        // listasVisibles decides between this pair and the two lists below, so a text field and
        // the list that replaces it are not available at the same time.
        return marcoHabilitado(Marco::Linea) && !listasVisibles;
    case Campo::Tipo:
    case Campo::Destino:
        return marcoHabilitado(Marco::Linea) && listasVisibles;
    default:
        return marcoHabilitado(Marco::Linea);
    }
}

// What only the journal clears: a retyped voucher type loses its name.
void ModeloRegistro::cambioPropio(Campo c)
{
    if (c == Campo::CodigoComprobante)
        fijarTexto(Campo::NombreComprobante, QString());
}

std::optional<Campo> ModeloRegistro::siguiente(Campo c) const
{
    // kOrden names only the text fields. With the lists shown, its place for Documento2 stands for
    // Tipo and that for Documento3 for Destino, so one table serves both layouts.
    auto enOrden = [this](Campo x) {
        if (listasVisibles && x == Campo::Documento2)
            return Campo::Tipo;
        if (listasVisibles && x == Campo::Documento3)
            return Campo::Destino;
        return x;
    };
    return camposlinea::siguiente(kOrden, int(std::size(kOrden)), c, enOrden,
                                  [this](Campo x) { return disponible(x); });
}

void ModeloRegistro::EstadoBarra(int estado)
{
    // Another value leaves the buttons as they were. Callers that want an exception, such as
    // Aprobar off while editing, have to set it after this call, which rewrites the nine keys.
    if (estado != 1 && estado != 2)
        return;
    const bool editando = estado == 1;
    for (const QString& k : {opcion::Nuevo, opcion::Modificar, opcion::Eliminar, opcion::Buscar, opcion::Imprimir, opcion::Salir})
        botones_[k] = !editando;
    for (const QString& k : {opcion::Cancelar, opcion::Guardar, opcion::Aprobar})
        botones_[k] = editando;
}

// ---------------------------------------------------------------- opening and loading

Resultado ModeloRegistro::abrir()
{
    ColumnaBusqueda = 1;
    FechaDoc = hoy();
    DebitoFaltante = CreditoFaltante = Monto();
    TRMLinea = Decimal();
    ValorUSLinea = Monto();
    AccionRegistro = AccNinguna;
    CargarParametrosImpuesto();
    // The lines come first: the totals are computed from them, and the line editor further down
    // shows one of them.
    CargarRegistro();
    MostrarTotales();
    if (totales_.fueraDeRango && io_.avisar) // the voucher opens, to be mended
        io_.avisar(Resultado::rechazo(diario::MsgTotalesFueraDeRango, QString(), diario::TituloInformacion));
    // With no pending lines the amounts still get a formatted zero, but only where the text is
    // empty.
    if (ComprobanteConLineas != 1) {
        for (Campo m : {Campo::Debito, Campo::Credito})
            if (texto(m).isEmpty())
                ponerTexto(m, textoMonto(Monto(), separadores));
    } else {
        CargarLineaEditor(1);
    }
    // Runs after the editor is filled, because it decides by the voucher type and the account now
    // in the fields. With an empty type it falls back to the plain Doc. 2 and Doc. 3.
    ConfigurarTipoDestino();
    lblProcesa = NombreMes(ctx_.MesProceso) + QLatin1Char('/') + QString::number(ctx_.AnoProceso);

    // Status 0 is the inactive state. The row has to match both codes; a company without such a
    // row counts 0 and is not refused here.
    const bool inactiva =
        conexion().valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ? AND Status = 0"),
                 {normalizarCodigo(ctx_.EmpresaActual), normalizarCodigo(ctx_.MatrizActual)})
            .toLongLong()
        > 0;
    if (inactiva)
        return Resultado::rechazo(diario::MsgNoPuedeRegistrar + QLatin1Char('\n')
                                      + (ctx_.esSucursal() ? diario::MsgSucursalInactiva : diario::MsgEmpresaInactiva),
                                  QString(), diario::TituloInformacion);
    // FechaLinea is the date of the last pending line. With period 3/2026, a line of 28 February
    // 2026 gives month 2 against 3, and the message carries "02-2026". Without lines the date is
    // invalid and the test is skipped.
    if (FechaLinea.isValid() && (FechaLinea.month() != ctx_.MesProceso || FechaLinea.year() != ctx_.AnoProceso))
        return Resultado::rechazo(diario::MsgPendienteInicio + FechaLinea.toString(QStringLiteral("MM-yyyy"))
                                      + diario::MsgPendienteFin,
                                  QString(), diario::TituloInformacion);
    return Resultado::exito();
}

void ModeloRegistro::CargarRegistro()
{
    lineas_ = Registros(conexion()).leer(ctx_.EmpresaActual, ctx_.MatrizActual, ctx_.UsuarioActual);
    // Lets a reader of lineas() notice that the rows were read again by comparing numbers instead
    // of contents.
    ++versionLineas_;
    TxtNumero.clear();
    // A 0 or 1 mark, not a count: a voucher with five lines also gives 1. Other steps test it to
    // tell whether the voucher header is already fixed.
    ComprobanteConLineas = lineas_.isEmpty() ? 0 : 1;
    // Defaults for an empty voucher. When there are lines, the block below replaces the creator
    // and the date with those of the last one.
    UsuarioCreador = ctx_.UsuarioActual;
    FechaLinea = QDate();
    if (!lineas_.isEmpty()) {
        // Every row carries the header; the last one's stays.
        const LineaRegistro& l = lineas_.last();
        UsuarioCreador = l.UsuarioCreador;
        TxtNumero = l.NumeroComprobante;
        fijarTexto(Campo::CodigoComprobante, l.TipoComprobante);
        fijarTexto(Campo::NombreComprobante, l.NombreComprobante);
        comprobante.ActivoFijo = l.ActivoFijoComprobante;
        comprobante.RetencionIVA = l.RetencionIVAComprobante;
        FechaDoc = l.Fechadoc.isValid() ? l.Fechadoc : hoy();
        FechaLinea = l.Fecha;
    }
    // The selection returns to the first row although header and template are taken from the last.
    filaActual = 1;
    if (!lineas_.isEmpty()) {
        botones_[opcion::Aprobar] = true;
        const LineaRegistro& u = lineas_.last();
        // The template keeps the last line's texts for the next one; Nuevo writes its Doc. 2 and
        // Doc. 3 into the editor.
        plantilla.Descripcion = u.Descripcion;
        plantilla.Tercero = u.Tercero;
        plantilla.NombreTercero = u.NombreTercero;
        plantilla.TipoDocumento = u.TipoDocumento;
        plantilla.NumeroDocumento = u.Documento;
        plantilla.Documento2 = u.Documento2;
        plantilla.Documento3 = u.Documento3;
    } else {
        // Modificar and Eliminar are only switched off here. With lines present, CargarLineaEditor
        // decides them row by row.
        for (const QString& k : {opcion::Aprobar, opcion::Modificar, opcion::Eliminar})
            botones_[k] = false;
    }
}

void ModeloRegistro::MostrarTotales()
{
    // Works on the rows in memory, without a query, so it has to be called again after they
    // change. ladoDelSaldo picks debit or credit by the missing debit stored here.
    totales_ = calcularTotales(lineas_);
    DebitoFaltante = totales_.debitoFaltante;
    CreditoFaltante = totales_.creditoFaltante;
}

bool ModeloRegistro::esLineaBanco() const
{
    // A type text that is not a number converts to 0. ManejaTipoDestino holds what the last
    // ConfigurarTipoDestino found, so the test needs no query of its own.
    const int tipo = texto(Campo::CodigoComprobante).trimmed().toInt();
    return diario::esTipoComprobanteBanco(tipo) && texto(Campo::Cuenta).contains(diario::GrupoCuentaBanco)
           && ManejaTipoDestino;
}

void ModeloRegistro::cargarListas()
{
    ConsultasDiario q(conexion());
    entradasTipo = q.lista(diario::ListaTipo);
    entradasDestino = q.lista(diario::ListaDestino);
    // Counts the reloads, so that a view knows when its list entries are out of date.
    ++versionListas_;
}

void ModeloRegistro::CargarLineaEditor(int fila)
{
    // Rows count from 1 and the vector from 0: row 1 is lineas_[0]. With 0, -1 or a row past the
    // end, l refers to an empty line that lives until the function returns, so the code below
    // fills or empties the fields by the same path.
    const bool hay = fila >= 1 && fila <= lineas_.size();
    const LineaRegistro vacia;
    const LineaRegistro& l = hay ? lineas_[fila - 1] : vacia;

    fijarTexto(Campo::Linea, hay ? QString::number(l.Linea) : QString());
    fijarTexto(Campo::Dia, QString());
    // The day is taken from the voucher's date, not from the row; day 5 is shown as "05".
    if (FechaLinea.isValid())
        fijarTexto(Campo::Dia, RellenarCeros(QString::number(FechaLinea.day()), 2));
    if (ComprobanteConLineas == 0)
        fijarTexto(Campo::Dia, QString());
    // Searching is offered only while browsing and with no pending lines.
    botones_[opcion::Buscar] = AccionRegistro == AccNinguna && ComprobanteConLineas == 0;
    cargarCampos(l);
    // With -1 this block is skipped and the chosen list codes stay. A row number without a line
    // behind it does enter and writes the empty line's values.
    if (fila != -1) {
        if (esLineaBanco()) {
            cargarListas();
            // The line stores the description of the list entry, not its code, so the code is
            // looked up again by text. The first equal description wins; without a match -1
            // remains, which ValidarLineaBanco refuses while the lists are shown.
            tipoElegido = -1;
            for (const EntradaLista& e : entradasTipo)
                if (e.descripcion == l.Documento2) {
                    tipoElegido = e.codigo;
                    break;
                }
            destinoElegido = -1;
            for (const EntradaLista& e : entradasDestino)
                if (e.descripcion == l.Documento3) {
                    destinoElegido = e.codigo;
                    break;
                }
        } else {
            fijarTexto(Campo::Documento2, l.Documento2);
            fijarTexto(Campo::Documento3, l.Documento3);
        }
    }
    frameConciliadoVisible = false;
    // Skipped while a line is being edited, since EstadoBarra has already switched these buttons
    // off and a reload must not turn them on.
    if (AccionRegistro == AccNinguna) {
        bool modificable = true;
        // A reconciled line can be neither modified nor deleted, and its notice is shown instead.
        // A row without a line number is just as closed, but without the notice.
        if (l.Conciliado == 1) {
            frameConciliadoVisible = true;
            modificable = false;
        } else if (texto(Campo::Linea).isEmpty()) {
            modificable = false;
        }
        botones_[opcion::Modificar] = modificable;
        botones_[opcion::Eliminar] = modificable;
    }
    fijarTexto(Campo::Concepto, l.ConceptoRetencion);
    fijarTexto(Campo::NombreConcepto, l.NombreConcepto);
    // A line without a valid date leaves FechaDoc at its former value.
    if (l.Fechadoc.isValid())
        FechaDoc = l.Fechadoc;
    // A new line starts at 0 even when the editor was filled from an earlier one, so the asset
    // movement of that line is not carried over.
    TipoMovActivoLinea = (AccionRegistro == AccNuevo || ComprobanteConLineas == 0) ? 0 : l.TipoMovActivo;
}

// ---------------------------------------------------------------- Nuevo, Modificar, Cancelar

void ModeloRegistro::Nuevo()
{
    AccionRegistro = AccNuevo;
    EstadoBarra(1);
    // Has to follow EstadoBarra(1), which turns Aprobar on.
    botones_[opcion::Aprobar] = false;
    grillaEnEdicion = true;
    habilitarMarco(Marco::Linea, true);
    habilitarMarco(Marco::Cuenta, true);
    NumeroLinea = Registros(conexion()).siguienteLinea(ctx_.EmpresaActual, ctx_.MatrizActual, ctx_.UsuarioActual);
    // A user with this right starts from a copy of the last line; another user gets a blank line
    // with the new number.
    if (PuedeVerUltimoMovimiento(conexion(), ctx_.UsuarioActual)) {
        if (!lineas_.isEmpty()) {
            CargarLineaEditor(int(lineas_.size()));
            // Cleared after the load, so the new line does not take over the serial of the line it
            // was filled from.
            SerialLinea.clear();
            CargarTipoComprobante();
            BuscarCuenta();
            RecargarTercero();
            CargarConceptoRetencion();
        }
        // Loading the last line also wrote its number. If that was 4 and siguienteLinea gave 5,
        // the field goes from 4 to 5 here.
        fijarTexto(Campo::Linea, QString::number(NumeroLinea));
    } else {
        lineaEnBlanco(NumeroLinea, !lineas_.isEmpty());
    }
    // Stands after both branches, so the template's texts replace what the copy or the blank line
    // left in these two fields.
    fijarTexto(Campo::Documento2, plantilla.Documento2);
    fijarTexto(Campo::Documento3, plantilla.Documento3);
    // Type and day belong to the voucher as a whole, so they are open only while it has no lines.
    // Later lines start at the account.
    if (ComprobanteConLineas != 1) {
        habilitarMarco(Marco::Comprobante, true);
        habilitarMarco(Marco::Dia, true);
        enfocar(Campo::CodigoComprobante);
    } else {
        habilitarMarco(Marco::Comprobante, false);
        habilitarMarco(Marco::Dia, false);
        enfocar(Campo::Cuenta);
    }
}

void ModeloRegistro::Modificar()
{
    AccionRegistro = AccModificar;
    const bool hay = filaActual >= 1 && filaActual <= lineas_.size();
    // Taken from the row before anything is edited; 0 when the selection points at no line.
    GrupoLineaModificada = hay ? lineas_[filaActual - 1].GrupoLinea : 0;
    EstadoBarra(1);
    botones_[opcion::Aprobar] = false;
    habilitarMarco(Marco::Comprobante, false);
    grillaEnEdicion = true;
    habilitarMarco(Marco::Linea, true);
    habilitarMarco(Marco::Cuenta, false);
    // A line without a document type keeps type and number closed during the change; a line with
    // one has both open.
    const bool conDocumento = !texto(Campo::TipoDocumento).trimmed().isEmpty();
    habilitar(Campo::TipoDocumento, conDocumento);
    habilitar(Campo::NumeroDocumento, conDocumento);
    CargarTipoComprobante();
    BuscarCuenta();
    RecargarTercero();
    CargarConceptoRetencion();
    // A split row stands for its whole line: the editor takes the group's
    // amount, which the save spreads again over the centres.
    if (hay && cuenta.CentroCosto != 0 && !lineas_[filaActual - 1].CentroCosto.isEmpty())
        montosDelGrupo(lineas_, lineas_[filaActual - 1]);
    // The fallback focus. The loop after it goes through its fields in order of preference and
    // moves the focus to the first one available, then stops.
    enfocar(Campo::Descripcion);
    for (Campo c : {Campo::Tercero, Campo::Concepto, Campo::TipoDocumento, Campo::Documento2, Campo::Documento3})
        if (disponible(c)) {
            enfocar(c);
            break;
        }
    ConfigurarTipoDestino();
}

void ModeloRegistro::Cancelar()
{
    // Set before the line is loaded again, because CargarLineaEditor sets Buscar, Modificar and
    // Eliminar by it.
    AccionRegistro = AccNinguna;
    habilitarMarco(Marco::Cuenta, true);
    // Modificar may have switched off the document fields; left so, they would stay closed for the
    // next line even with the frame open.
    for (Campo c : {Campo::Tercero, Campo::NombreTercero, Campo::TipoDocumento, Campo::NumeroDocumento,
                    Campo::Documento2, Campo::Documento3, Campo::Concepto})
        habilitar(c, true);
    grillaEnEdicion = false;
    // Enables Modificar and Eliminar in general, so it precedes the reload, which turns them off
    // again for a reconciled or empty row.
    EstadoBarra(2);
    botones_[opcion::Aprobar] = true;
    CargarLineaEditor(filaActual);
    habilitarMarco(Marco::Linea, false);
    habilitarMarco(Marco::Dia, false);
    if (!lineas_.isEmpty()) {
        botones_[opcion::Aprobar] = true;
        botones_[opcion::Buscar] = false;
    } else {
        // With no lines the voucher itself is abandoned: the template and the voucher type go too,
        // so the next Nuevo starts from nothing.
        plantilla.Tercero.clear();
        plantilla.NombreTercero.clear();
        plantilla.Descripcion.clear();
        plantilla.TipoDocumento.clear();
        plantilla.NumeroDocumento.clear();
        plantilla.Documento2.clear();
        plantilla.Documento3.clear();
        for (Campo c : {Campo::CodigoComprobante, Campo::NombreComprobante, Campo::Documento2, Campo::Documento3})
            fijarTexto(c, QString());
        botones_[opcion::Aprobar] = false;
        botones_[opcion::Buscar] = true;
    }
    habilitarMarco(Marco::Comprobante, false);
    cuenta.ActivoFijo = 0;
    // No asset data typed for the abandoned line survives.
    descartarActivo();
}

// ---------------------------------------------------------------- voucher type and day

Resultado ModeloRegistro::ValidarComprobante()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QStringList r = elegir(consulta::comprobante(texto(Campo::CodigoComprobante)));
    // Drops the name and both flags but leaves the typed code in its field, with the focus on it,
    // ready to be corrected.
    auto olvidar = [this] {
        fijarTexto(Campo::NombreComprobante, QString());
        comprobante.ActivoFijo = comprobante.RetencionIVA = 0;
        enfocar(Campo::CodigoComprobante, true);
    };
    // Leaving the lookup without a choice is not reported as a failure: the result is success, and
    // just the focus shows that a type is still needed.
    if (!elegido(r)) {
        olvidar();
        return Resultado::exito();
    }
    // Column 6 of the chosen row is the state of the voucher type; 0 is refused as inactive.
    if (entero(r, 6) == 0) {
        olvidar();
        return Resultado::rechazo(diario::MsgComprobanteInactivo, nombreControl(Campo::CodigoComprobante),
                                  diario::TituloInformacion);
    }
    // The code goes in before the name: where a code change runs cambioPropio the name is emptied,
    // so the other order could lose it.
    fijarTexto(Campo::CodigoComprobante, r.value(0));
    fijarTexto(Campo::NombreComprobante, r.value(1));
    comprobante.ActivoFijo = entero(r, 3);
    comprobante.RetencionIVA = entero(r, 4);
    // The asset data are asked for when both the account and the voucher type carry the flag. One
    // of them alone is not enough.
    if (cuenta.ActivoFijo == 1 && comprobante.ActivoFijo == 1)
        mostrarActivoFijo(r.value(1));
    enfocar(Campo::Dia);
    // A new type can turn the line into a bank line or back, so the lists are decided again.
    ConfigurarTipoDestino();
    return Resultado::exito();
}

void ModeloRegistro::CargarTipoComprobante()
{
    // The same lookup as ValidarComprobante, but without messages, focus changes or the test for
    // an inactive type. When nothing is chosen, the name and flags stay as they are.
    const QStringList r = elegir(consulta::comprobante(texto(Campo::CodigoComprobante)));
    if (!elegido(r))
        return;
    fijarTexto(Campo::CodigoComprobante, r.value(0));
    fijarTexto(Campo::NombreComprobante, r.value(1));
    comprobante.ActivoFijo = entero(r, 3);
    comprobante.RetencionIVA = entero(r, 4);
    if (cuenta.ActivoFijo == 1 && comprobante.ActivoFijo == 1)
        mostrarActivoFijo(r.value(1));
}

Resultado ModeloRegistro::EnterDia()
{
    const QString t = texto(Campo::Dia);
    auto elegirDia = [this]() {
        const QString d = io_.seleccionarDia(ctx_.MesProceso, ctx_.AnoProceso);
        // Written even when the picker returns nothing, so cancelling also removes the day that
        // was out of range.
        fijarTexto(Campo::Dia, d);
        return !d.isEmpty();
    };
    // In a month of 30 days, an empty text, "0" and "31" open the picker, while "5" passes and is
    // padded to "05" below.
    if (t.isEmpty() || valorInicial(t) == 0 || valorInicial(t) > diasDelMes()) {
        if (!elegirDia())
            return Resultado::exito(); // the focus stays in the day
    }
    fijarTexto(Campo::Dia, RellenarCeros(texto(Campo::Dia), 2));
    enfocar(Campo::Cuenta);
    return Resultado::exito();
}

// ---------------------------------------------------------------- account

// The accounts of the lookup: a branch's own and its head company's
// receivable account.
Consulta ModeloRegistro::consultaCuenta() const
{
    return consulta::cuenta(texto(Campo::Cuenta), ctx_.esSucursal(), ctx_.CuentaPorCobrarEmpresa, ctx_.MatrizActual);
}

// ---------------------------------------------------------------- documents

Resultado ModeloRegistro::ValidarDocumentoDuplicado(bool& encontrado)
{
    const QVector<DocumentoRegistrado> d = ConsultasDiario(conexion()).documentoRegistrado(
        ctx_.EmpresaActual, ctx_.MatrizActual, texto(Campo::Tercero).trimmed(), texto(Campo::TipoDocumento),
        texto(Campo::NumeroDocumento));
    // Tells the caller the same as the result does: a document already registered gives true
    // together with a refusal that carries the notice.
    encontrado = !d.isEmpty();
    if (d.isEmpty())
        return Resultado::exito();
    return Resultado::rechazo(avisoDocumentoExiste(d), QString(), diario::TituloInformacion);
}

// An open document's balance goes to the side the voucher lacks.
Campo ModeloRegistro::ladoDelSaldo() const { return Monto() < DebitoFaltante ? Campo::Debito : Campo::Credito; }

Resultado ModeloRegistro::EnterNumeroDocumento()
{
    if (!texto(Campo::NumeroDocumento).trimmed().isEmpty()) {
        bool encontrado = false;
        // The refusal is only shown. An existing document does not stop the entry, and the focus
        // moves on below.
        if (const Resultado d = ValidarDocumentoDuplicado(encontrado); !d)
            io_.avisar(d);
        if (cuenta.ControlPago == 1) {
            if (const Resultado s = SaldosDocumento(); !s)
                io_.avisar(s);
        } else {
            // Without payment control no balance is looked up, so the date of an earlier document
            // must not stay with this one.
            FechaDocumento = QDate();
        }
    }
    enfocarSiguiente(Campo::NumeroDocumento);
    return Resultado::exito();
}

// ---------------------------------------------------------------- line checks

Resultado ModeloRegistro::ValidarLinea() const
{
    // The shared check is given what belongs to the voucher: the refusal for a missing type, and
    // whether asset data are still due, which needs both flags at 1 and the asset incomplete.
    return camposlinea::validarLinea(
        *this, diasDelMes(),
        Resultado::rechazo(diario::MsgSeleccioneComprobante, nombreControl(Campo::CodigoComprobante),
                           diario::TituloInformacion),
        comprobante.ActivoFijo == 1 && cuenta.ActivoFijo == 1 && !activoCompleto());
}

Resultado ModeloRegistro::ValidarMontoLinea() const { return camposlinea::validarMonto(*this); }

Resultado ModeloRegistro::ValidarLineaBanco() const
{
    if (!listasVisibles || !texto(Campo::Cuenta).contains(diario::GrupoCuentaBanco))
        return Resultado::exito();
    // -1 means nothing chosen, and 0 is refused as well: only a positive code counts as a choice,
    // here and for the destination.
    if (tipoElegido <= 0)
        return Resultado::aviso(diario::MsgSeleccioneTipoSalida, nombreControl(Campo::Tipo), diario::TituloInformacion);
    if (destinoElegido <= 0)
        return Resultado::aviso(diario::MsgSeleccioneDestino, nombreControl(Campo::Destino), diario::TituloInformacion);
    return Resultado::exito();
}

Resultado ModeloRegistro::Guardar()
{
    // Outside Nuevo and Modificar there is no line in hand, so the call succeeds without doing
    // anything.
    if (AccionRegistro != AccNuevo && AccionRegistro != AccModificar)
        return Resultado::exito();
    if (Resultado r = ValidarLineaBanco(); !r) {
        // The refusal names a control; it is turned back into a field to set the focus. A name
        // that matches no field leaves the focus alone.
        if (const auto c = campoDeControl(r.foco()))
            enfocar(*c);
        return r;
    }
    // ValidarLinea has already run when the call starts, while the amount check goes in as a
    // function, so the callee decides whether to run it. A returned value ends the save.
    if (auto r = camposlinea::revisarAntesDeGuardar(
            *this, ValidarLinea(), [this] { return ValidarMontoLinea(); }, [this](Campo c) { enfocar(c); }))
        return *r;
    if (io_.guardarLinea)
        return io_.guardarLinea(*this);
    return Resultado::exito();
}

// ---------------------------------------------------------------- tax parameters, bank lines, companies

void ModeloRegistro::ConfigurarTipoDestino()
{
    // The plain layout: besides hiding the lists, both fields are switched off, so they fail the
    // first test of disponible.
    auto plano = [this] {
        listasVisibles = false;
        habilitar(Campo::Tipo, false);
        habilitar(Campo::Destino, false);
    };
    try {
        ManejaTipoDestino = ConsultasDiario(conexion()).hayTablaValores();
        bool esNumero = false;
        const int tipo = texto(Campo::CodigoComprobante).trimmed().toInt(&esNumero);
        if (!esNumero) {
            // A voucher type that is not a number: no lists until the next
            // successful set-up.
            ManejaTipoDestino = false;
            plano();
            return;
        }
        // The same three conditions as esLineaBanco, which decides how CargarLineaEditor fills
        // Doc. 2 and Doc. 3. A change in one has to be made in the other.
        if (diario::esTipoComprobanteBanco(tipo) && texto(Campo::Cuenta).contains(diario::GrupoCuentaBanco)
            && ManejaTipoDestino) {
            cargarListas();
            listasVisibles = true;
            habilitar(Campo::Tipo, true);
            habilitar(Campo::Destino, true);
        } else {
            plano();
        }
    } catch (const std::exception& e) {
        // A standard exception is shown and not passed on: the line can still be entered with the
        // plain Doc. 2 and Doc. 3.
        msgError(e);
        ManejaTipoDestino = false;
        plano();
    }
}

bool ModeloRegistro::EmpresaDeCuenta(QString& empresa)
{
    const auto e = ConsultasDiario(conexion()).empresaDeCuenta(texto(Campo::Cuenta), ctx_.MatrizActual);
    if (!e)
        return false;
    // Written only when a company was found; on false the caller's text is unchanged.
    empresa = *e;
    return true;
}

bool ModeloRegistro::GrupoConVariasEmpresas() { return ConsultasDiario(conexion()).grupoConVariasEmpresas(ctx_.MatrizActual); }

// ---------------------------------------------------------------- keys

Resultado ModeloRegistro::Enter(Campo c)
{
    switch (c) {
    case Campo::CodigoComprobante:
        return ValidarComprobante();
    case Campo::Dia:
        return EnterDia();
    case Campo::Cuenta: {
        // The result is kept while the lists are set up again, which happens after a refused
        // account too, since the check may have changed the text they depend on.
        const Resultado r = ValidarCuenta();
        ConfigurarTipoDestino();
        return r;
    }
    case Campo::Tercero:
        return ValidarTercero();
    case Campo::Concepto:
        return BuscarConceptoCuenta();
    case Campo::TipoDocumento:
        return ValidarTipoDocumento();
    case Campo::NumeroDocumento:
        return EnterNumeroDocumento();
    case Campo::Debito:
    case Campo::Credito:
        return enterMonto(c);
    case Campo::Documento2:
    case Campo::Documento3:
    case Campo::Descripcion:
    case Campo::FechaDoc:
    case Campo::Tipo:
    case Campo::Destino:
        enfocarSiguiente(c);
        return Resultado::exito();
    // Fields without a check of their own succeed and leave the focus where it is.
    default:
        return Resultado::exito();
    }
}

} // namespace lib
