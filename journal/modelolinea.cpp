/*
 * Turns lookup rows and typed texts into the state of one journal line. A step such as
 * ValidarCuenta or ValidarTercero fetches a row with elegir(), tests it with elegido(), copies it
 * into the fields and flags, then lets the regla methods open or lock what depends on it. Texts
 * written through fijarTexto run a change rule that clears dependent fields and flags, so a code
 * has to be written before its name and flags. The concept's lock reads the flags of both account
 * and third party, so those come first. Steps do not move the focus themselves: they leave a
 * request in foco_ that tomarFoco hands out.
 */
#include "journal/modelolinea.h"

#include "database/conexion.h"
#include "journal/camposlinea.h"
#include "journal/diario.h"
#include "services/derechos.h"
#include "services/sesion.h"
#include "services/utilidades.h"

namespace lib {

namespace {

struct NombreCampo {
    Campo campo;
    const char* nombre;
};
// Holds one row for each Campo and serves both directions of the lookup. A new Campo needs a row
// here, or nombreControl gives an empty name for it and campoDeControl cannot find it.
const NombreCampo kNombres[] = {
    {Campo::CodigoComprobante, "txtCodigoComprobante"}, {Campo::NombreComprobante, "txtNombreComprobante"},
    {Campo::Dia, "txtDia"},                             {Campo::Linea, "txtLinea"},
    {Campo::Cuenta, "txtCuenta"},                       {Campo::NombreCuenta, "txtNombreCuenta"},
    {Campo::Tercero, "txtTercero"},                     {Campo::NombreTercero, "txtNombreTercero"},
    {Campo::Concepto, "txtConcepto"},                   {Campo::NombreConcepto, "txtNombreConcepto"},
    {Campo::TipoDocumento, "txtTipoDocumento"},         {Campo::NombreDocumento, "txtNombreDocumento"},
    {Campo::NumeroDocumento, "txtNumeroDocumento"},     {Campo::Documento2, "txtDocumento2"},
    {Campo::Documento3, "txtDocumento3"},               {Campo::FechaDoc, "DTPFechaDoc"},
    {Campo::Descripcion, "txtDescripcion"},             {Campo::Debito, "txtDebito"},
    {Campo::Credito, "txtCredito"},                     {Campo::Tipo, "dtTipo"},
    {Campo::Destino, "dtDestino"},
};

using camposlinea::entero;

} // namespace

QString nombreControl(Campo c)
{
    for (const NombreCampo& n : kNombres)
        if (n.campo == c)
            return QLatin1String(n.nombre);
    return {};
}

// The comparison is case-sensitive, so "txtCuenta" gives Campo::Cuenta while "TXTCUENTA" gives
// nullopt, as does a control that is no field of the line.
std::optional<Campo> campoDeControl(const QString& nombre)
{
    for (const NombreCampo& n : kNombres)
        if (nombre == QLatin1String(n.nombre))
            return n.campo;
    return std::nullopt;
}

// Only a reference is kept, so the connection must outlive the editor.
ModeloLinea::ModeloLinea(Conexion& c) : c_(c) {}

ModeloLinea::~ModeloLinea() = default;

// The row comes back as a list of texts, to be tested with elegido() before use: an empty list or
// an empty first column means nothing was chosen. The catalogo function must be set, since calling
// an empty std::function throws.
QStringList ModeloLinea::elegir(const Consulta& q) { return interaccionLinea().catalogo(q.sql, q.valores); }

// The rejection carries the control's object name beside the message, which ties it to the field
// concerned without this class knowing the window.
Resultado ModeloLinea::aviso(const QString& mensaje, Campo c) const
{
    return Resultado::rechazo(mensaje, nombreControl(c), diario::TituloInformacion);
}

QDate ModeloLinea::hoy() const { return interaccionLinea().hoy(); }

int ModeloLinea::diasDelMes() const
{
    return DiasDelMes(contextoLinea().MesProceso, contextoLinea().AnoProceso);
}

// The field holds only the day; month and year come from the working period. Day 15 with
// MesProceso 3 and AnoProceso 2024 gives 15 March 2024.
QDate ModeloLinea::fechaDeLaLinea() const
{
    return camposlinea::fechaDelDia(texto(Campo::Dia), contextoLinea().MesProceso, contextoLinea().AnoProceso);
}

// ---------------------------------------------------------------- fields

void ModeloLinea::fijarTexto(Campo c, const QString& t)
{
    EstadoCampo& e = campos_[int(c)];
    // This test also ends the recursion: change rules write other fields through this same method,
    // and a field that already has its value triggers nothing more.
    if (e.texto == t)
        return;
    // Stored before the rule runs, because cambioMonto reads the new text back through texto().
    e.texto = t;
    cambio(c);
}

// The clearing of the fields that depend on a changed one: the account,
// third party and concept only while a line is edited; the document type
// and the amounts always.
void ModeloLinea::cambio(Campo c)
{
    // Outside an edit the account, third party and concept can be written without wiping the
    // fields that belong to them.
    const bool editando = AccionRegistro != AccNinguna;
    switch (c) {
    case Campo::Cuenta:
        if (!editando)
            break;
        fijarTexto(Campo::NombreCuenta, QString());
        // When the third party had a text, this runs its own rule at once, which empties its name
        // and resets its flags before the account's flags are reset below.
        fijarTexto(Campo::Tercero, QString());
        habilitar(Campo::Tercero, false);
        fijarTexto(Campo::Concepto, QString());
        habilitar(Campo::Concepto, false);
        // The split flag stays: the account's cost centres are read again
        // only when it is confirmed.
        cuenta = CuentaElegida{cuenta.CentroCosto, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("0")};
        break;
    case Campo::Tercero:
        if (!editando)
            break;
        fijarTexto(Campo::NombreTercero, QString());
        habilitar(Campo::Concepto, false);
        fijarTexto(Campo::Concepto, QString());
        tercero = TerceroElegido{};
        break;
    case Campo::Concepto:
        if (!editando)
            break;
        fijarTexto(Campo::NombreConcepto, QString());
        // Only the figures and the withholding account are dropped; the other members of concepto
        // stay until aplicarConcepto replaces the whole.
        concepto.basePJ = concepto.basePN = concepto.deduccionPJ = concepto.deduccionPN = Monto();
        concepto.porcentajePJ = concepto.porcentajePN = Decimal();
        concepto.cuentaRetencion.clear();
        break;
    case Campo::TipoDocumento:
        fijarTexto(Campo::NombreDocumento, QString());
        break;
    case Campo::Debito:
    case Campo::Credito:
        cambioMonto(c);
        break;
    default:
        break;
    }
    // Runs for fields outside the switch too, and also when a case left early because no line is
    // being edited. Nested changes reach it first: clearing the third party from the account's
    // rule calls it for Tercero before Cuenta.
    cambioPropio(c);
}

// An amount field keeps a number: empty shows zero (selected), a text that
// is no amount loses its last character, a positive amount zeroes the
// other side.
void ModeloLinea::cambioMonto(Campo c)
{
    const CambioMonto r = reglaCambioMonto(texto(c), separadores);
    // Writing the corrected text runs this rule again on the new text. With "12x" the shortened
    // "12" is stored, and the nested call is the one that sees an amount and zeroes the other
    // side.
    if (r.texto)
        fijarTexto(c, *r.texto);
    if (r.seleccionar)
        enfocar(c, true);
    if (r.ceroEnElOtro)
        fijarTexto(otroMonto(c), textoMonto(Monto(), separadores));
}

// A text that cannot be read as an amount is left as it is, but the box still asks for the focus
// with its text selected.
void ModeloLinea::entrarMonto(Campo c)
{
    if (const auto m = leerMonto(texto(c), separadores))
        fijarTexto(c, textoEnEntrada(*m));
    enfocar(c, true);
}

void ModeloLinea::salirMonto(Campo c)
{
    if (texto(c).trimmed().isEmpty())
        fijarTexto(c, textoMonto(Monto(), separadores));
    // Read again after the line above, so an emptied box is handled as the zero just written and
    // leaves the other side alone.
    const auto m = leerMonto(texto(c), separadores);
    if (m)
        fijarTexto(c, textoMonto(*m, separadores));
    // With 100 in the debit and 50 in the credit, leaving the debit turns the credit into zero.
    // The test is for any amount other than zero.
    if (m && !m->esCero())
        fijarTexto(otroMonto(c), textoMonto(Monto(), separadores));
}

// Copies the request before clearing it, so a second call without a new step in between returns
// nullopt. focoPendiente reads it without consuming it.
std::optional<ModeloLinea::Foco> ModeloLinea::tomarFoco()
{
    auto f = foco_;
    foco_.reset();
    return f;
}

// When no later field can take the focus, a request made earlier in the step stays pending.
void ModeloLinea::enfocarSiguiente(Campo c)
{
    if (const auto s = siguiente(c))
        enfocar(*s, true);
}

// ---------------------------------------------------------------- account

void ModeloLinea::aplicarCuenta(const QStringList& r)
{
    using namespace consulta;
    // The Cta constants count columns from 1, while r.value() counts from 0, hence the - 1 where a
    // text is read. Any nonzero cost-centre flag is stored as 1; the flags below keep their raw
    // value, and several rules test them for exactly 1.
    cuenta.CentroCosto = entero(r, CtaCentroCosto) != 0 ? 1 : 0;
    fijarTexto(Campo::NombreCuenta, r.value(CtaNombre - 1));
    cuenta.ActivoFijo = entero(r, CtaActivoFijo);
    cuenta.AjustDifCambio = entero(r, CtaAjustDifCambio);
    cuenta.ControlPago = entero(r, CtaControlPago);
    cuenta.ManejaRetIVA = entero(r, CtaManejaRetIVA);
    cuenta.CuentaRetencionIVA = r.value(CtaCuentaRetIVA - 1).trimmed();
    cuenta.Consolidacion = entero(r, CtaConsolidacion);
    cuenta.ManejaDocAnexos = entero(r, CtaManejaDocAnexos);
    cuenta.ManejaReteFuente = entero(r, CtaManejaReteFuente);
}

// A foreign-currency account dates its document on the line's day (none
// while the day is not valid); any other account has no document date,
// nor rate and foreign value.
void ModeloLinea::reglaMonedaExtranjera(bool exacta)
{
    if (cuenta.AjustDifCambio == 1) {
        FechaDocumento = fechaDeLaLinea();
        return;
    }
    FechaDocumento = QDate();
    // An account read again always loses the rate and foreign value. On confirmation they survive
    // only if the derived editor's conservaMonedaAlValidar() says so.
    if (exacta || !conservaMonedaAlValidar()) {
        TRMLinea = Decimal();
        ValorUSLinea = Monto();
    }
}

void ModeloLinea::reglaActivoFijo()
{
    if (comprobante.ActivoFijo == 1 && cuenta.ActivoFijo == 1)
        mostrarActivoFijo(texto(Campo::NombreCuenta));
}

void ModeloLinea::reglaTercero(const QStringList& r, bool conPlantilla)
{
    if (entero(r, consulta::CtaManejaTerc) != 0) {
        habilitar(Campo::Tercero, true);
        // The template's third party is proposed only when the account is confirmed by the user;
        // on a re-read the line keeps its own.
        if (conPlantilla) {
            habilitar(Campo::NombreTercero, true);
            if (!plantilla.Tercero.isEmpty()) {
                // The code goes first because its change rule empties the name. A changed code
                // also resets the third party's flags, so the concept stays locked until the third
                // party is validated or read again.
                fijarTexto(Campo::Tercero, plantilla.Tercero);
                fijarTexto(Campo::NombreTercero, plantilla.NombreTercero);
            }
        }
        return;
    }
    habilitar(Campo::Tercero, false);
    habilitar(Campo::NombreTercero, false);
    fijarTexto(Campo::Tercero, QString());
    fijarTexto(Campo::NombreTercero, QString());
    if (!conPlantilla)
        enfocar(Campo::Descripcion);
}

// The document type and number only on accounts with documents (read
// again: flagged exactly 1); Doc. 2 and Doc. 3 only on accounts with
// further documents; then the concept.
void ModeloLinea::reglaDocumentos(const QStringList& r, bool exacta)
{
    const int doc = entero(r, consulta::CtaManejaDoc);
    // A flag of 2 opens the document fields when the account is confirmed, but closes and empties
    // them when it is read again.
    const bool documentos = exacta ? doc == 1 : doc != 0;
    habilitar(Campo::TipoDocumento, documentos);
    habilitar(Campo::NumeroDocumento, documentos);
    if (!documentos) {
        fijarTexto(Campo::TipoDocumento, QString());
        fijarTexto(Campo::NombreDocumento, QString());
        fijarTexto(Campo::NumeroDocumento, QString());
    }
    const bool anexos = cuenta.ManejaDocAnexos == 1;
    habilitar(Campo::Documento2, anexos);
    habilitar(Campo::Documento3, anexos);
    if (!anexos) {
        fijarTexto(Campo::Documento2, QString());
        fijarTexto(Campo::Documento3, QString());
    }
    // Must follow the Doc. 2 setting above: when withholding applies, reglaConcepto locks Doc. 2
    // again, and in the reverse order that lock would be overwritten.
    reglaConcepto();
}

// Choosing nothing counts as success and just returns the focus to the account; only an inactive
// or a parent account gives a rejection with a message.
Resultado ModeloLinea::ValidarCuenta()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QStringList r = elegir(consultaCuenta());
    if (!elegido(r)) {
        enfocar(Campo::Cuenta);
        return Resultado::exito();
    }
    if (entero(r, consulta::CtaStatus) == 0) {
        enfocar(Campo::Cuenta);
        return aviso(diario::MsgCuentaInactiva, Campo::Cuenta);
    }
    // Written before aplicarCuenta because a changed code resets the account's flags. If the user
    // types part of a code and picks a full one, the reset happens here and the flags are filled
    // in afterwards.
    fijarTexto(Campo::Cuenta, r.value(consulta::CtaCodigo - 1));
    if (entero(r, consulta::CtaEsPadre) != 0) {
        enfocar(Campo::Cuenta);
        return aviso(diario::MsgCuentaDetalle, Campo::Cuenta);
    }
    aplicarCuenta(r);
    reglaMonedaExtranjera(false);
    reglaActivoFijo();
    reglaTercero(r, true);
    reglaDocumentos(r, false);
    enfocarSiguiente(Campo::Cuenta);
    return Resultado::exito();
}

// Does nothing when the account is not found, leaving fields and flags as they were. Unlike
// ValidarCuenta it does not check the active or parent flags, nor advance to the next field.
void ModeloLinea::BuscarCuenta()
{
    const QStringList r = elegir(consulta::cuentaExacta(texto(Campo::Cuenta)));
    if (!elegido(r))
        return;
    aplicarCuenta(r);
    reglaMonedaExtranjera(true);
    reglaTercero(r, false);
    reglaActivoFijo();
    reglaDocumentos(r, true);
}

// ---------------------------------------------------------------- new line and amounts

void ModeloLinea::lineaEnBlanco(int numero, bool conLineas)
{
    // Comes first because it empties the editor; the number and proposals below would otherwise be
    // lost. Third party and concept then stay locked until an account opens them.
    CargarLineaEditor(-1);
    habilitar(Campo::Tercero, false);
    habilitar(Campo::Concepto, false);
    NumeroLinea = numero;
    fijarTexto(Campo::Linea, QString::number(NumeroLinea));
    if (conLineas) {
        fijarTexto(Campo::Descripcion, plantilla.Descripcion);
        // The change rule lets at most one side stay positive. With 0 lacking in the debit and 100
        // in the credit, the credit is written last and the debit remains zero.
        fijarTexto(Campo::Debito, textoMonto(DebitoFaltante, separadores));
        fijarTexto(Campo::Credito, textoMonto(CreditoFaltante, separadores));
    }
}

// When the decimal separator is neither comma nor point, Enter does nothing, so the line is not
// saved from here.
Resultado ModeloLinea::enterMonto(Campo c)
{
    if (separadores.decimal != QLatin1Char(',') && separadores.decimal != QLatin1Char('.'))
        return Resultado::exito();
    if (c == Campo::Credito)
        return Guardar();
    enfocarSiguiente(c);
    return Resultado::exito();
}

// ---------------------------------------------------------------- third party

void ModeloLinea::aplicarTercero(const QStringList& r)
{
    // Code, name, flags, in that order: a new code empties the name and resets tercero.
    // reglaConcepto comes last because it reads the flags just stored.
    fijarTexto(Campo::Tercero, r.value(0));
    fijarTexto(Campo::NombreTercero, r.value(1));
    tercero = TerceroElegido{entero(r, 3), entero(r, 4), entero(r, 5), entero(r, 6)};
    reglaConcepto();
}

Resultado ModeloLinea::ValidarTercero()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const InteraccionLinea& io = interaccionLinea();
    // Kept from before the lookup, since the same text decides whether the box was empty and is
    // passed to the creation dialog.
    const QString tecleado = texto(Campo::Tercero);
    const QStringList r = elegir(consulta::tercero(tecleado));
    if (elegido(r)) {
        aplicarTercero(r);
        enfocarSiguiente(Campo::Tercero);
        return Resultado::exito();
    }
    auto olvidar = [this] {
        fijarTexto(Campo::NombreTercero, QString());
        tercero = TerceroElegido{};
    };
    if (tecleado.trimmed().isEmpty()) {
        olvidar();
        enfocar(Campo::Tercero, false);
        return Resultado::exito();
    }
    // Reached only with a typed code that gave no choice. A user who may not add third parties
    // gets a rejection, while one who may is asked first and can decline without a message.
    if (!PuedeIncluirTercero(c_, contextoLinea().UsuarioActual)) {
        enfocar(Campo::Tercero);
        return aviso(diario::MsgTerceroNoExiste, Campo::Tercero);
    }
    if (!io.preguntar(diario::MsgCrearTercero)) {
        olvidar();
        enfocar(Campo::Tercero);
        return Resultado::exito();
    }
    const TerceroCreado t = io.incluirTercero(tecleado);
    if (t.creado()) {
        fijarTexto(Campo::Tercero, t.Codigo);
        fijarTexto(Campo::NombreTercero, t.Nombre);
        tercero = TerceroElegido{t.SujetoAReteIVA, t.SujetoAReteFuente, t.TipoPersona, t.TipoRegimen};
        reglaConcepto();
        enfocarSiguiente(Campo::Tercero);
    } else {
        // The person type of the typed code stays as it was.
        fijarTexto(Campo::NombreTercero, QString());
        tercero.SujetoAReteIVA = tercero.SujetoAReteFuente = 0;
        enfocar(Campo::Tercero);
    }
    return Resultado::exito();
}

// If the code is no longer found, the texts and flags of the line stay untouched.
void ModeloLinea::RecargarTercero()
{
    if (AccionRegistro == AccNinguna || texto(Campo::Tercero).trimmed().isEmpty())
        return;
    const QStringList r = elegir(consulta::terceroExacto(texto(Campo::Tercero)));
    if (elegido(r))
        aplicarTercero(r);
}

// ---------------------------------------------------------------- document type

Resultado ModeloLinea::ValidarTipoDocumento()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QStringList r = elegir(consulta::documento(texto(Campo::TipoDocumento)));
    if (!elegido(r)) {
        enfocar(Campo::TipoDocumento);
        return Resultado::exito();
    }
    if (entero(r, 3) == 0) {
        enfocar(Campo::TipoDocumento);
        return aviso(diario::MsgDocumentoInactivo, Campo::TipoDocumento);
    }
    // The name has to follow the type, whose change rule empties it even when no line is being
    // edited.
    fijarTexto(Campo::TipoDocumento, r.value(0));
    fijarTexto(Campo::NombreDocumento, r.value(1));
    enfocar(Campo::NumeroDocumento);
    return Resultado::exito();
}

Resultado ModeloLinea::SaldosDocumento()
{
    const QString numero = texto(Campo::NumeroDocumento);
    const QStringList r = camposlinea::elegirSaldoDocumento(*this);
    if (elegido(r)) {
        fijarTexto(Campo::TipoDocumento, r.value(0));
        // A rejected type does not stop this step: the message is shown through avisar and the
        // number and balance are still taken from the chosen row.
        if (const Resultado t = ValidarTipoDocumento(); !t)
            interaccionLinea().avisar(t);
        fijarTexto(Campo::NumeroDocumento, r.value(1));
        FechaDocumento = QDate(); // an earlier line created the document
        // A balance that cannot be parsed counts as zero. The side it lands on is ladoDelSaldo(),
        // the credit unless the derived editor overrides it.
        const Monto saldo = Monto::parse(r.value(4).trimmed()).value_or(Monto());
        fijarTexto(ladoDelSaldo(), textoMonto(saldo, separadores));
    } else if (!numero.trimmed().isEmpty()) {
        // A number not among the open documents: this line creates it.
        FechaDocumento = fechaDeLaLinea();
    }
    return Resultado::exito();
}

// ---------------------------------------------------------------- ISLR concept

void ModeloLinea::reglaConcepto()
{
    // One zero flag is enough to lock the concept. Only the lock changes here; the concept's text
    // is left for CargarConceptoRetencion or the change rules to clear.
    if (tercero.SujetoAReteFuente == 0 || cuenta.ManejaReteFuente == 0) {
        habilitar(Campo::Concepto, false);
    } else {
        habilitar(Campo::Concepto, true);
        habilitar(Campo::Documento2, false);
    }
}

void ModeloLinea::aplicarConcepto(const QStringList& r)
{
    const ConceptoElegido e = leerConcepto(r, tercero.TipoPersona);
    fijarTexto(Campo::Concepto, e.codigo);
    fijarTexto(Campo::NombreConcepto, e.descripcion);
    // Taken after the code was written: during an edit a changed code has already emptied this
    // account, while an unchanged code keeps it. For a known person type the row's own account
    // replaces it below.
    const QString cuentaAnterior = concepto.cuentaRetencion;
    concepto = e;
    concepto.cuentaRetencion = cuentaAnterior;
    if (e.tipoConocido) {
        fijarTexto(Campo::Documento2, e.alias);
        concepto.cuentaRetencion = e.cuentaRetencion;
    }
}

Resultado ModeloLinea::BuscarConceptoCuenta()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    if (texto(Campo::Cuenta).trimmed().isEmpty() || texto(Campo::Tercero).trimmed().isEmpty())
        return Resultado::exito();
    const QStringList r =
        elegir(consulta::conceptoCuenta(c_.dialecto(), texto(Campo::Cuenta), texto(Campo::Concepto)));
    if (!elegido(r)) {
        enfocar(Campo::Concepto);
        return Resultado::exito();
    }
    aplicarConcepto(r);
    // The alias is checked before the account, so if both are missing only the alias message
    // appears. With an unknown person type and a newly chosen code, the withholding account is
    // empty and the concept is refused even if Doc. 2 has a text.
    const QString falta = texto(Campo::Documento2).isEmpty()        ? diario::MsgDefinaAlias
                          : concepto.cuentaRetencion.isEmpty() ? diario::MsgDefinaCuenta
                                                                 : QString();
    if (!falta.isEmpty()) {
        // Emptying the code also clears the name, figures and withholding account through the
        // change rule, so the refused concept leaves none of them behind.
        fijarTexto(Campo::Concepto, QString());
        enfocar(Campo::Concepto);
        return aviso(falta, Campo::Concepto);
    }
    enfocarSiguiente(Campo::Concepto);
    return Resultado::exito();
}

// Reads the flags of the account and third party, including the person type used by
// aplicarConcepto, so both must be loaded first. It never unlocks the concept; that is left to
// reglaConcepto.
void ModeloLinea::CargarConceptoRetencion()
{
    if (tercero.SujetoAReteFuente == 0 || cuenta.ManejaReteFuente == 0) {
        fijarTexto(Campo::Concepto, QString());
        habilitar(Campo::Concepto, false);
        return;
    }
    if (texto(Campo::Concepto).trimmed().isEmpty())
        return;
    const QStringList r = elegir(consulta::concepto(c_.dialecto(), texto(Campo::Concepto)));
    if (elegido(r))
        aplicarConcepto(r);
}

// ---------------------------------------------------------------- tax parameters

void ModeloLinea::CargarParametrosImpuesto()
{
    const ContextoLinea& x = contextoLinea();
    const ParametrosImpuesto p = ConsultasDiario(c_).parametrosImpuesto(x.MesProceso, x.AnoProceso);
    impuesto.hayParametro = p.hayParametro;
    impuesto.aplicaRetencionBase = p.hayParametro ? p.aplicaRetencionBase : 0;
    // Without a parameter for the month the previous percentage stays in place, so hayParametro
    // has to be consulted with it. The two tax rates are copied in either case.
    if (p.hayParametro)
        impuesto.porcentajeRetIVA = p.porcentajeRetIVA;
    impuesto.tasaImpuesto = p.tasaImpuesto;
    impuesto.tasaImpuesto2 = p.tasaImpuesto2;
}

// ---------------------------------------------------------------- fixed asset

void ModeloLinea::mostrarActivoFijo(const QString& tipoActivo)
{
    ModeloActivoFijo& a = activoFijo();
    if (!SerialLinea.isEmpty())
        a.fijarSerial(SerialLinea);
    a.MovimientoActivo = TipoMovActivoLinea;
    a.TxtTipoActivo = tipoActivo;
    // Refreshed at each showing because the dialog's state is kept between calls and the action
    // may have changed since it was created.
    a.accionRegistro = AccionRegistro;
    if (interaccionLinea().mostrarActivoFijo)
        interaccionLinea().mostrarActivoFijo(a);
}

// Built on first use with the company from empresaDelActivo() and loaded with today's date. The
// returned reference is valid only until descartarActivo() discards the state, after which the
// next call builds a new one.
ModeloActivoFijo& ModeloLinea::activoFijo()
{
    if (!activo_) {
        const auto [empresa, matriz] = empresaDelActivo();
        activo_ = std::make_unique<ModeloActivoFijo>(interaccionLinea().catalogo, empresa, matriz);
        activo_->accionRegistro = AccionRegistro;
        activo_->cargar(hoy());
    }
    return *activo_;
}

} // namespace lib
