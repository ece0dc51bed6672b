/*
 * Holds the state and rules of the VAT withholding voucher form: filling it, saving, approving,
 * deleting, and taking data over from an accounting voucher. Form texts live in f and are turned
 * into a typed record by datosTecleados; Guardar checks and asks, then escribir does the writing
 * in one transaction. Generado, TipoComprobante and NumeroComprobante link the form to its
 * accounting voucher and decide whether a save posts one. CargarTasas has to run before Nuevo,
 * which copies its rates, and AccionRegistro must be set before the option methods, which change
 * figures only while editing.
 */
#include "withholding/modeloretencion.h"

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/movimiento.h"
#include "database/numeracion.h"
#include "database/recordset.h"
#include "services/derechos.h"
#include "services/equipo.h"
#include "services/sesion.h"
#include "shell/periodo.h"
#include "withholding/causacion.h"
#include "withholding/codigos.h"
#include "withholding/numeros.h"
#include "withholding/vistaretencion.h"

namespace lib {

namespace retencion {
QString preguntaRecausar(const QString& numero)
{
    return QStringLiteral("La causación Nº %1 no coincide con el comprobante modificado: se anulará y se generará una "
                          "nueva causación.\nDesea continuar el proceso...?")
        .arg(numero);
}
QString msgRetencionFueraDelLibro(const QString& tipo, const QString& numero, const QString& documento)
{
    return QStringLiteral("El comprobante %1 Nº %2 no registró la retención de IVA del documento %3 (su tipo de "
                          "comprobante no tiene \"Control de Retencón de IVA\"): la retención no está en la contabilidad.\n"
                          "Al guardar se generará la causación de la retención, como en un comprobante registrado a mano.")
        .arg(tipo.trimmed(), numero.trimmed(), documento.trimmed());
}
} // namespace retencion

namespace {

using namespace retencion;

// The database-wide lock under which a save reads the company's highest
// Secuencia: two workstations saving at once number one after the other.
constexpr qint64 kClaveNumeracionRetencion = 0x52657449564131;   // "RetIVA1"

QString recortado(const QString& s) { return s.trimmed(); }

// `foco` is the name of the box that holds the unreadable number.
Resultado noNumerico(const QString& foco) { return Resultado::rechazo(MsgCampoNumerico, foco, QStringLiteral("Error")); }

} // namespace

// Takes the values as they are now; a later change of the session does not reach a model already
// built.
ContextoRetencion ContextoRetencion::deSesion(const Sesion& s)
{
    ContextoRetencion x;
    x.Empresa = s.EmpresaActual;
    x.Matriz = s.MatrizActual;
    x.Usuario = s.UsuarioActual;
    x.MesProceso = s.MesProceso;
    x.AnoProceso = s.AnoProceso;
    return x;
}

ModeloRetencion::ModeloRetencion(Conexion& c, ContextoRetencion contexto, InteraccionRetencion io)
    : c_(c), x_(std::move(contexto)), io_(std::move(io))
{
    x_.Empresa = normalizarCodigo(x_.Empresa.trimmed());
    x_.Matriz = normalizarCodigo(x_.Matriz.trimmed());
    x_.Usuario = normalizarCodigo(x_.Usuario.trimmed());
    if (!io_.hoy)
        io_.hoy = [] { return QDate::currentDate(); };
    if (!io_.preguntar)
        io_.preguntar = [](const QString&, bool) { return false; };
    if (!io_.avisar)
        io_.avisar = [](const Resultado&) {};
    if (!io_.catalogo)
        io_.catalogo = [](const QString&, const QVariantList&) { return QStringList(); };
}

QDate ModeloRetencion::hoy() const { return io_.hoy(); }

// A working period that makes no valid date, such as month 0, falls back to the computer's current
// month.
QDate ModeloRetencion::mesDeTrabajo() const
{
    const QDate d(x_.AnoProceso, x_.MesProceso, 1);
    return d.isValid() ? d : QDate(hoy().year(), hoy().month(), 1);
}

// Guards the option methods: outside these two actions they record the choice but leave rates, tax
// and box states alone.
bool ModeloRetencion::editando() const { return AccionRegistro == AccNuevo || AccionRegistro == AccModificar; }

// ---------------------------------------------------------------- rules

void ModeloRetencion::CargarTasas()
{
    // A missing or unreadable parameter counts as 0 percent.
    const QVariant p = c_.valor(QStringLiteral("SELECT PorcRetIVA FROM PARAMETRO"));
    PorcentajeRetencionIva = Decimal::desdeVariant(p).value_or(Decimal());
    // The rate period that covers the whole working month; none (also in a
    // month a new period splits) gives 0 and 0.
    const auto t = TasasImpuesto(c_).delMes(x_.MesProceso, x_.AnoProceso);
    // These two rates also go into the accounting lines, in causar and in recausacionNecesaria,
    // not just into the form.
    TasaGeneral = t ? t->general : Decimal();
    TasaReducida = t ? t->especial : Decimal();
    f.Alicuota = t ? textoTasa(TasaGeneral) : QStringLiteral("0");
}

// Starts from an empty form, with today in all three dates. Rate and percentage are set directly
// as well as through the option methods, because those return early when AccionRegistro is not an
// editing action. Clearing Generado and the voucher link makes the new voucher one that posts its
// own accounting on saving.
void ModeloRetencion::Nuevo()
{
    const QDate d = hoy();
    const FormularioRetencion vacio;
    f = vacio;
    f.FechaEmision = f.FechaFactura = f.FechaRecibido = d;
    f.Transaccion = 0;   // "Factura"
    f.Operacion = 0;     // "C"
    f.Alicuota = textoTasa(TasaGeneral);
    f.PorcentajeRetencion = textoTasa(PorcentajeRetencionIva);
    elegirImpuesto(ImpuestoGeneral);
    elegirPorcentaje(PorcentajeEstandar);
    f.Expediente = QStringLiteral("0");
    Aprobado = false;
    EtiquetaAprobacion.clear();
    Generado = 0;
    TipoComprobante.clear();
    NumeroComprobante.clear();
}

void ModeloRetencion::PreguntarCarga()
{
    if (CargaPreguntada)
        return;
    // Raised before the question is shown, so a second call made while it is open returns at once.
    CargaPreguntada = true;
    if (io_.preguntar(PreguntaCarga, false)) {
        SeleccionarComprobanteContable();
        return;
    }
    // Without a take-over the voucher counts as keyed by hand, and Guardar will post it.
    Generado = 0;
    TipoComprobante.clear();
    NumeroComprobante.clear();
}

// Choosing general or reduced loads that rate, locks the rate box and recomputes the tax. The
// other option sets rate and tax to zero and opens the box for typing.
void ModeloRetencion::elegirImpuesto(int opcion)
{
    f.OpcionImpuesto = opcion;
    if (!editando())
        return;
    if (opcion == OtroImpuesto) {
        f.Alicuota = textoMonto(Monto());
        f.AlicuotaHabilitada = true;
        f.Impuesto = textoMonto(Monto());
        return;
    }
    const Decimal tasa = opcion == ImpuestoReducido ? TasaReducida : TasaGeneral;
    f.Alicuota = textoTasa(tasa);
    f.AlicuotaHabilitada = false;
    recalcularImpuesto();
}

// The standard option restores the configured percentage and locks the box. The other one only
// unlocks it, so the current percentage stays as the starting value.
void ModeloRetencion::elegirPorcentaje(int opcion)
{
    f.OpcionPorcentaje = opcion;
    if (!editando())
        return;
    if (opcion == PorcentajeEstandar) {
        f.PorcentajeRetencion = textoTasa(PorcentajeRetencionIva);
        f.PorcentajeHabilitado = false;
    } else {
        f.PorcentajeHabilitado = true;
    }
}

// Text that is no amount stays as typed; datosTecleados refuses it on saving.
void ModeloRetencion::formatearBase()
{
    if (f.BaseImponible.trimmed().isEmpty())
        return;
    if (const auto b = leerMonto(f.BaseImponible))
        f.BaseImponible = textoMonto(*b);
}

// Tax is the base times the rate in percent: a base of 1000 at 16 gives 160. With an empty base
// the method returns early and the tax already shown stays.
void ModeloRetencion::recalcularImpuesto()
{
    formatearBase();
    if (f.BaseImponible.trimmed().isEmpty())
        return;
    const auto b = leerMonto(f.BaseImponible);
    const auto t = leerTasa(f.Alicuota);
    // A base or a rate that is no number shows a tax of 0.
    f.Impuesto = textoMonto(b && t ? b->porcentaje(*t) : Monto());
}

// Rewrites a readable amount in the standard format and leaves other text for the save to refuse.
void ModeloRetencion::salirDeExenta()
{
    if (f.CompraExenta.trimmed().isEmpty())
        return;
    if (const auto m = leerMonto(f.CompraExenta))
        f.CompraExenta = textoMonto(*m);
}

// Corrects the date and warns while the user is still typing; datosTecleados refuses the same
// condition on saving. An invalid date on either side skips the comparison.
Resultado ModeloRetencion::cambioFechaRecibido()
{
    if (f.FechaRecibido.isValid() && f.FechaFactura.isValid() && f.FechaRecibido < f.FechaFactura) {
        f.FechaRecibido = f.FechaFactura;
        return Resultado::aviso(MsgFechaRecibido, QStringLiteral("txtFechaRecibido"), QStringLiteral("Libranta"));
    }
    return Resultado::exito();
}

// Derives the stored kind from the chosen option, and for the other option also from the typed
// rate.
int ModeloRetencion::tipoImpuesto() const
{
    if (f.OpcionImpuesto == ImpuestoGeneral)
        return TipoGeneral;
    if (f.OpcionImpuesto == ImpuestoReducido)
        return TipoReducido;
    // "Otro Impuesto" at 9 or 7 is stored as the general kind (the exchange
    // file reads it so).
    const auto t = leerTasa(f.Alicuota);
    // Compared as decimals rather than as text. Each entry of the list has to parse, since the
    // result is dereferenced unchecked.
    for (const QString& x : tasasOtroComoGeneral())
        if (t && *t == *Decimal::parse(x))
            return TipoGeneral;
    return TipoOtro;
}

// ---------------------------------------------------------------- records

bool ModeloRetencion::CargarDatos(qlonglong secuencia)
{
    // Read before any field changes, so a voucher that is not found leaves the form as it was.
    const auto v = leerComprobanteRetencion(c_, x_.Empresa, x_.Matriz, secuencia);
    if (!v)
        return false;
    if (ConAprobacion) {
        Aprobado = v->Aprobado;
        EtiquetaAprobacion = Aprobado ? TextoAprobado : TextoSinAprobar;
    } else {
        EtiquetaAprobacion.clear();
    }
    f.Ano = QString::number(v->Ano);
    // Two digits: month 3 shows as 03.
    f.Mes = QStringLiteral("%1").arg(v->Mes, 2, 10, QLatin1Char('0'));
    f.Secuencia = QString::number(v->Secuencia);
    f.Proveedor = v->Tercero;
    f.NombreProveedor = v->NombreTercero;
    f.Telefono = v->Telefono;
    f.NumeroFactura = v->NumeroFactura;
    f.ControlFactura = v->ControlFactura;
    f.NotaDebito = v->NotaDebito;
    f.NotaCredito = v->NotaCredito;
    f.FacturaAfectada = v->FacturaAfectada;
    f.FechaEmision = v->FechaEmision;
    f.FechaFactura = v->FechaFactura;
    f.FechaRecibido = v->FechaRecibido;
    // The record counts transaction kinds from 1 and the list from 0, so kind 1 selects entry 0.
    // Values outside the list are pulled to its nearest end instead of giving an invalid index.
    f.Transaccion = qBound(0, v->TipoTransaccion - 1, int(nombresTransaccion().size()) - 1);
    f.CompraExenta = textoMonto(v->CompraExenta);
    f.BaseImponible = textoMonto(v->BaseImponible);
    f.Impuesto = textoMonto(v->Impuesto);
    f.PorcentajeRetencion = textoTasa(v->PorcentajeRetencion);
    f.Alicuota = textoTasa(v->Alicuota);
    f.Operacion = qBound(0, v->TipoOperacion, 1);
    f.Expediente = QString::number(v->NumeroExpediente);
    // Options are assigned directly and not through elegirImpuesto or elegirPorcentaje, which
    // while editing would replace the stored rate, tax or percentage with the current ones.
    f.OpcionImpuesto = qBound(0, v->TipoImpuesto, 2);
    f.AlicuotaHabilitada = v->TipoImpuesto == TipoOtro;
    f.OpcionPorcentaje = v->TipoPorRetencion == 0 ? PorcentajeEstandar : OtroPorcentaje;
    f.PorcentajeHabilitado = f.OpcionPorcentaje == OtroPorcentaje;
    Generado = v->GeneradoAutomatico;
    TipoComprobante = v->TipoComprobante;
    NumeroComprobante = v->NumeroComprobante;
    return true;
}

qlonglong ModeloRetencion::ultimaSecuencia() { return lib::ultimaSecuencia(c_, x_.Empresa, x_.Matriz); }

QString ModeloRetencion::sqlBusqueda() const { return sqlBusquedaComprobanteRetencion(c_.dialecto(), ConAprobacion); }
QVariantList ModeloRetencion::valoresBusqueda() const { return {x_.Empresa, x_.Matriz}; }

// Fills `v` from the form and stops at the first refusal, naming the box to return to; `v` is then
// only partly filled and must not be used. Secuencia, Ano and Mes are not set here: escribir gives
// them to a new voucher, and Guardar sets the Secuencia of an existing one.
Resultado ModeloRetencion::datosTecleados(DatosComprobanteRetencion& v)
{
    // The tax as the rule computes it from the base and the rate, whether
    // or not the rate box was left before saving.
    recalcularImpuesto();
    v.Empresa = x_.Empresa;
    v.Matriz = x_.Matriz;
    v.Tercero = normalizarCodigo(f.Proveedor.trimmed().toUpper());
    v.FechaEmision = f.FechaEmision;
    v.FechaFactura = f.FechaFactura;
    v.FechaRecibido = f.FechaRecibido;
    // An invoice dated today is accepted, a later one is not.
    if (v.FechaFactura > hoy())
        return Resultado::rechazo(MsgFechaFactura, QStringLiteral("txtFecha"));
    if (v.FechaRecibido < v.FechaFactura)
        return Resultado::rechazo(MsgFechaRecibido, QStringLiteral("txtFechaRecibido"));
    v.NumeroFactura = recortado(f.NumeroFactura);
    v.ControlFactura = recortado(f.ControlFactura);
    v.NotaDebito = recortado(f.NotaDebito);
    v.NotaCredito = recortado(f.NotaCredito);
    // Back from the list index to the kind counted from 1, the reverse of CargarDatos.
    v.TipoTransaccion = f.Transaccion + 1;
    // A blank affected invoice is stored as "0".
    v.FacturaAfectada = recortado(f.FacturaAfectada).isEmpty() ? QStringLiteral("0") : recortado(f.FacturaAfectada);
    const auto exenta = leerMonto(f.CompraExenta);
    if (!exenta)
        return noNumerico(QStringLiteral("txtCompraExenta"));
    const auto base = leerMonto(f.BaseImponible);
    if (!base)
        return noNumerico(QStringLiteral("txtBaseImponible"));
    const auto alicuota = leerTasa(f.Alicuota);
    if (!alicuota)
        return noNumerico(QStringLiteral("txtAlicuota"));
    const auto impuesto = leerMonto(f.Impuesto);
    if (!impuesto)
        return noNumerico(QStringLiteral("txtImpuesto"));
    const auto porcentaje = leerTasa(f.PorcentajeRetencion);
    if (!porcentaje)
        return noNumerico(QStringLiteral("txtPorcentajeRetencion"));
    v.CompraExenta = *exenta;
    v.BaseImponible = *base;
    v.Alicuota = *alicuota;
    v.Impuesto = *impuesto;
    v.TipoOperacion = f.Operacion;
    const QString exp = f.Expediente.trimmed();
    bool ok = true;
    // An empty file number means 0. Text that does not fit a 64-bit integer and negative numbers
    // are both refused as not numeric.
    v.NumeroExpediente = exp.isEmpty() ? 0 : exp.toLongLong(&ok);
    if (!ok || v.NumeroExpediente < 0)
        return noNumerico(QStringLiteral("txtExpediente"));
    v.TipoImpuesto = tipoImpuesto();
    v.TipoPorRetencion = f.OpcionPorcentaje == PorcentajeEstandar ? 0 : 1;
    // Passed through its text with two decimals, so the record carries the percentage at that
    // precision whatever was typed.
    v.PorcentajeRetencion = Decimal::parse(porcentaje->toString(2)).value_or(Decimal());
    // For a new voucher these carry the take-over's result; for an existing one Guardar replaces
    // them with the stored values.
    v.TipoComprobante = TipoComprobante;
    v.NumeroComprobante = NumeroComprobante;
    v.GeneradoAutomatico = Generado;
    return Resultado::exito();
}

// Tells whether an edit changes what was posted. It builds the lines the edited voucher would post
// and compares them with those in the ledger, so an edit that does not touch the accounting needs
// no new posting. Vouchers taken over, or linked to another voucher type, are excluded because
// their accounting was not made here.
bool ModeloRetencion::recausacionNecesaria(const DatosComprobanteRetencion& v, const DatosComprobanteRetencion& guardado)
{
    if (guardado.GeneradoAutomatico != 0 || guardado.TipoComprobante != tipoCausacion())
        return false;
    const QVector<LineaMovimiento> publicadas =
        lineasPublicadas(c_, x_.Empresa, x_.Matriz, guardado.NumeroComprobante, guardado.FechaEmision);
    // The rebuilt lines borrow the stored emission date, number and posting date. Otherwise a
    // changed emission date alone would make them differ from the published ones.
    DatosComprobanteRetencion nuevo = v;
    nuevo.FechaEmision = guardado.FechaEmision;
    const QDate fecha = publicadas.isEmpty() ? guardado.FechaEmision : publicadas.first().Fecha;
    const QVector<LineaMovimiento> lineas =
        lineasCausacion(nuevo, {TasaGeneral, TasaReducida, x_.Usuario, guardado.NumeroComprobante, fecha});
    return !mismaCausacion(publicadas, lineas);
}

// Draws the next number of the posting type for today's month, writes the lines dated `fecha`, and
// leaves type and number in `v` for the voucher row that follows. It opens no transaction, so the
// caller must hold one for number, lines and voucher to stand or fall together.
void ModeloRetencion::causar(DatosComprobanteRetencion& v, const QDate& fecha)
{
    const QDate dia = hoy();
    Paso paso(QStringLiteral("numerando la causación %1").arg(tipoCausacion()));
    const qint32 n = InicializarComprobante(c_, tipoCausacion(), x_.Empresa, x_.Matriz, dia.year(), dia.month());
    v.TipoComprobante = tipoCausacion();
    v.NumeroComprobante = QString::number(n);
    GenerarCausacion(c_, v, {TasaGeneral, TasaReducida, x_.Usuario, v.NumeroComprobante, fecha});
    // Runs after the posting and before the caller confirms its transaction.
    if (despuesDeCausar)
        despuesDeCausar();
}

// The posted '006' voucher leaves the books as the voiding does it: its
// lines kept at zero with the voiding user, one row in the modification
// log. Inside the caller's transaction.
void ModeloRetencion::anularCausacion(const DatosComprobanteRetencion& v)
{
    // The voucher is looked up by the year and month of the emission date, so pass the stored
    // record, not the edited one.
    const QDate publicado = v.FechaEmision;
    Paso paso(QStringLiteral("anulando la causación %1").arg(v.NumeroComprobante));
    anularMovimientos(c_, {x_.Empresa, x_.Matriz, tipoCausacion(), v.NumeroComprobante, publicado.year(), publicado.month()},
                      Anulacion{x_.Usuario});
    // direccion_ and equipo_ must already be filled; Guardar and Eliminar do so before their
    // transaction opens.
    registrarModificacion(c_, {x_.Empresa, x_.Matriz, publicado.year(), publicado.month(), tipoCausacion(),
                               v.NumeroComprobante, x_.Usuario, QDateTime::currentDateTime(), direccion_, equipo_});
}

// Writes everything a save changes in one transaction; each early return leaves before confirmar.
// `guardado` must not be null when `recausa` is true. On success `v` holds the numbers drawn,
// which Guardar copies to the form.
Resultado ModeloRetencion::escribir(DatosComprobanteRetencion& v, bool nuevo, bool causa, bool recausa,
                                    const DatosComprobanteRetencion* guardado)
{
    Transaccion t(c_);
    // Taken before any number is read, since a lock after the read would let two saves see the
    // same highest value. A dialect that returns no lock statement goes on without one.
    if (const QString sql = c_.dialecto().bloqueoTransaccion(); !sql.isEmpty())
        c_.ejecutar(sql, {kClaveNumeracionRetencion});
    if (nuevo) {
        if (causa) {
            // Checked before causar, so no number is drawn for a posting the closed month would
            // refuse.
            if (MesBloqueado(c_, x_.Empresa, x_.Matriz, v.FechaEmision.year(), v.FechaEmision.month()))
                return Resultado::rechazo(mensajePeriodoBloqueado());
            causar(v, v.FechaEmision);
        }
        Paso paso(QStringLiteral("numerando el comprobante de retención"));
        v.Secuencia = siguienteSecuencia(c_, x_.Empresa, x_.Matriz);
        // The voucher's period follows the received date, not the emission date: emitted on 31
        // March and received on 2 April, it belongs to month 4.
        v.Ano = v.FechaRecibido.year();
        v.Mes = v.FechaRecibido.month();
        paso.fijar(QStringLiteral("insertando el comprobante de retención %1").arg(v.Secuencia));
        columnasComprobanteRetencion().insertar(c_, v);
    } else {
        if (recausa) {
            // The posted voucher leaves the books (its lines kept at zero,
            // logged as the voiding logs it); the new one is dated today,
            // in the month its number is drawn for.
            const QDate dia = hoy();
            // Both months must be open: the old posting is changed in its own month and the new
            // one is written in today's.
            const QDate publicado = guardado->FechaEmision;
            if (MesBloqueado(c_, x_.Empresa, x_.Matriz, publicado.year(), publicado.month())
                || MesBloqueado(c_, x_.Empresa, x_.Matriz, dia.year(), dia.month()))
                return Resultado::rechazo(mensajePeriodoBloqueado());
            anularCausacion(*guardado);
            causar(v, dia);
        }
        Paso paso(QStringLiteral("modificando el comprobante de retención %1").arg(v.Secuencia));
        // No row updated means the voucher is no longer there. Returning before confirmar also
        // keeps the voiding and the new posting from being confirmed.
        if (actualizarDocumento(c_, v, recausa) == 0)
            return Resultado::noGuardado();
    }
    t.confirmar();
    return Resultado::exito();
}

// Checks the form, settles whether accounting must be posted or posted again, asks the user, and
// only then calls escribir. Questions come before the transaction, so no lock is held while a box
// waits for an answer. Declining gives sinEfecto with nothing written. Any action other than
// AccNuevo is treated as a change to an existing voucher.
Resultado ModeloRetencion::Guardar()
{
    Causado = false;
    const bool nuevo = AccionRegistro == AccNuevo;
    DatosComprobanteRetencion v;
    if (Resultado r = datosTecleados(v); !r)
        return r;
    // A voucher taken over has Generado at 1 and already stands in the ledger, so it is not posted
    // a second time.
    const bool causa = nuevo && Generado == 0;
    bool recausa = false;
    // The ledger keeps 15 characters of a document; the voucher 20.
    const auto cabeEnElLibro = [&v]() -> Resultado {
        // Only a credit note is measured by its own number; the other kinds, debit notes included,
        // by the invoice number. The check runs just when lines will be posted, so a longer number
        // is accepted otherwise.
        const bool nota = v.TipoTransaccion == NotaCredito;
        if ((nota ? v.NotaCredito : v.NumeroFactura).size() > LargoDocumentoLibro)
            return Resultado::rechazo(MsgDocumentoLargo, nota ? QStringLiteral("txtNotaCredito")
                                                              : QStringLiteral("txtNumeroFactura"));
        return Resultado::exito();
    };
    if (causa)
        if (Resultado r = cabeEnElLibro(); !r)
            return r;
    std::optional<DatosComprobanteRetencion> guardado;
    try {
        if (causa) {
            // Accounts are checked before asking, so the user is not asked to confirm a posting
            // that cannot be made.
            if (Resultado r = ValidarCuentasCausacion(c_); !r)
                return r;
            if (!io_.preguntar(PreguntaCausacion, true))
                return Resultado::sinEfecto();
        }
        if (!nuevo) {
            bool ok = false;
            v.Secuencia = f.Secuencia.trimmed().toLongLong(&ok);
            // Read afresh because the link to the accounting voucher must come from the stored
            // row, not from what the form happens to hold. The same record serves as the old side
            // of the comparison and of the voiding.
            guardado = ok ? leerComprobanteRetencion(c_, x_.Empresa, x_.Matriz, v.Secuencia) : std::nullopt;
            if (!guardado)
                return Resultado::noGuardado();
            v.TipoComprobante = guardado->TipoComprobante;
            v.NumeroComprobante = guardado->NumeroComprobante;
            v.GeneradoAutomatico = guardado->GeneradoAutomatico;
            recausa = recausacionNecesaria(v, *guardado);
            if (recausa) {
                // The same checks as for a first posting, needed only now because an edit that
                // leaves the accounting alone writes no ledger lines.
                if (Resultado r = cabeEnElLibro(); !r)
                    return r;
                if (Resultado r = ValidarCuentasCausacion(c_); !r)
                    return r;
                if (!io_.preguntar(preguntaRecausar(guardado->NumeroComprobante), true))
                    return Resultado::sinEfecto();
                // The workstation for the log row: reading it may show a
                // box, never inside the transaction.
                direccion_ = ObtenerDireccionIP();
                equipo_ = ObtenerNombreHost();
            }
        }
        if (Resultado r = escribir(v, nuevo, causa, recausa, guardado ? &*guardado : nullptr); !r)
            return r;
    } catch (const ErrorBD& e) {
        // Database errors have their own handler because they carry a detail text beside the
        // message.
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    } catch (const std::exception& e) {
        return Resultado::rechazo(QString::fromUtf8(e.what()));
    }
    // Number and link reach the form only after escribir has succeeded, so a refused save does not
    // show a number that was never stored.
    f.Secuencia = QString::number(v.Secuencia);
    // Only escribir's new branch fills Ano and Mes in `v`; for an edited voucher the form keeps
    // the period it was loaded with.
    if (nuevo) {
        f.Ano = QString::number(v.Ano);
        f.Mes = QStringLiteral("%1").arg(v.Mes, 2, 10, QLatin1Char('0'));
    }
    TipoComprobante = v.TipoComprobante;
    NumeroComprobante = v.NumeroComprobante;
    // Tells the caller that this save posted accounting, whether for the first time or again.
    Causado = causa || recausa;
    return Resultado::exito();
}

// ---------------------------------------------------------------- approval and deletion

qlonglong ModeloRetencion::secuenciaMostrada() const
{
    // An empty or unreadable number gives 0, which Eliminar rejects as no voucher.
    bool ok = false;
    const qlonglong n = f.Secuencia.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Approves or withdraws approval of the voucher shown, after a question. The change and its log
// row share one transaction, so one is not confirmed without the other.
Resultado ModeloRetencion::cambiarAprobacion(bool aprobar)
{
    if (!io_.preguntar(aprobar ? PreguntaAprobar : PreguntaReprobar, false))
        return Resultado::sinEfecto();
    // The workstation first: reading it may show a box, never inside the
    // transaction.
    const QString direccion = ObtenerDireccionIP();
    const QString equipo = ObtenerNombreHost();
    const qlonglong secuencia = secuenciaMostrada();
    try {
        Transaccion t(c_);
        Paso paso(aprobar ? QStringLiteral("aprobando el comprobante de retención %1").arg(secuencia)
                          : QStringLiteral("reprobando el comprobante de retención %1").arg(secuencia));
        const int n = fijarAprobacion(c_, x_.Empresa, x_.Matriz, secuencia, aprobar, x_.Usuario);
        // Anything but exactly one changed row ends the operation before the log row is written.
        if (n != 1)
            return Resultado::noGuardado();
        paso.fijar(QStringLiteral("registrando la bitácora del comprobante de retención %1").arg(secuencia));
        registrarBitacoraRetencion(c_, x_.Empresa, x_.Matriz, secuencia, x_.Usuario, direccion, equipo,
                                   aprobar ? OperacionAprobacion : OperacionReprobacion);
        t.confirmar();
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
    // What the database now holds, not what was asked for.
    Aprobado = aprobar;
    EtiquetaAprobacion = aprobar ? TextoAprobado : TextoSinAprobar;
    return Resultado::exito();
}

// Deletes the voucher shown and voids the accounting it posted, in one transaction. The
// workstation data is read first, as anularCausacion needs it for the log.
Resultado ModeloRetencion::Eliminar()
{
    const qlonglong secuencia = secuenciaMostrada();
    direccion_ = ObtenerDireccionIP();
    equipo_ = ObtenerNombreHost();
    try {
        Transaccion t(c_);
        // The same lock as a save, so no new voucher can be numbered between the test for the last
        // one and the deletion.
        if (const QString sql = c_.dialecto().bloqueoTransaccion(); !sql.isEmpty())
            c_.ejecutar(sql, {kClaveNumeracionRetencion});
        // Only the company's last voucher.
        if (secuencia <= 0 || secuencia != lib::ultimaSecuencia(c_, x_.Empresa, x_.Matriz))
            return Resultado::sinEfecto();
        const auto v = leerComprobanteRetencion(c_, x_.Empresa, x_.Matriz, secuencia);
        if (!v)
            return Resultado::sinEfecto();
        // A voucher in an exchange file has reached the supplier.
        if (comprobanteExportado(c_, x_.Empresa, x_.Matriz, secuencia))
            return Resultado::rechazo(MsgExportadoNoSeElimina);
        // Only accounting posted by this voucher itself is voided; one taken over leaves the
        // accounting voucher it came from untouched. The month needs to be open only when there is
        // something to void.
        if (v->GeneradoAutomatico == 0 && v->TipoComprobante == tipoCausacion() && !v->NumeroComprobante.isEmpty()) {
            if (MesBloqueado(c_, x_.Empresa, x_.Matriz, v->FechaEmision.year(), v->FechaEmision.month()))
                return Resultado::rechazo(mensajePeriodoBloqueado());
            anularCausacion(*v);
        }
        Paso paso(QStringLiteral("eliminando el comprobante de retención %1").arg(secuencia));
        // If the row is gone, the voiding above is not confirmed either.
        if (borrarComprobanteRetencion(c_, x_.Empresa, x_.Matriz, secuencia) != 1)
            return Resultado::sinEfecto();
        t.confirmar();
    } catch (const ErrorBD& e) {
        return Resultado::error(e);
    }
    return Resultado::exito();
}

// ---------------------------------------------------------------- take-over

void ModeloRetencion::SeleccionarComprobanteContable()
{
    // The working period's vouchers, not the computer's month.
    const ConsultaRetencion q = VW_COMPROBANTERETENCION(c_.dialecto(), x_.Empresa, x_.Matriz, mesDeTrabajo());
    QStringList fila;
    try {
        // The chosen row is read by position: 0 is the voucher type, 1 its number and 6 the
        // document. A database error here returns before the current link is cleared.
        fila = io_.catalogo(q.sql, q.valores);
    } catch (const ErrorBD& e) {
        io_.avisar(Resultado::rechazo(mensajeError(e), QString(), QStringLiteral("Libranta")).conDetalle(detalleError(e)));
        return;
    }
    Generado = 0;
    TipoComprobante.clear();
    NumeroComprobante.clear();
    // A cancelled choice, or a row too short to hold the document, ends here with the link
    // cleared, so the voucher counts as keyed by hand.
    if (fila.size() < 7 || fila.first().trimmed().isEmpty())
        return;
    bool lleno = false, retenido = false;
    const Resultado r = CargarDesdeComprobante(fila[0], fila[1], fila[6], &lleno, &retenido);
    // Marked as taken over only when a row filled the voucher and the
    // voucher holds the withholding: otherwise it stays a keyed voucher,
    // posted on saving, so that the ledger and the purchase book carry
    // what the voucher and the declaration say.
    if (lleno && retenido) {
        Generado = 1;
        TipoComprobante = fila[0].trimmed();
        NumeroComprobante = fila[1].trimmed();
    }
    // At most one notice is given, the most basic first: a failed load, then no VAT line, then a
    // withholding that is not in the books.
    if (!r)
        io_.avisar(r);
    else if (!lleno)
        io_.avisar(Resultado::aviso(MsgSinLineaIva));
    else if (!retenido)
        io_.avisar(Resultado::aviso(msgRetencionFueraDelLibro(fila[0], fila[1], fila[6])));
}

// Fills the form from the VAT line of an accounting voucher and document. Both pointers may be
// null; they are set to false first, so a database error or an empty result leaves them so.
Resultado ModeloRetencion::CargarDesdeComprobante(const QString& tipo, const QString& numero, const QString& documento,
                                                  bool* lleno, bool* retenido)
{
    if (lleno)
        *lleno = false;
    if (retenido)
        *retenido = false;
    Recordset r;
    try {
        const ConsultaRetencion q = lineaIvaDelComprobante(c_.dialecto(), x_.Empresa, x_.Matriz, normalizarCodigo(tipo.trimmed()),
                                                           numero.trimmed(), documento, mesDeTrabajo());
        r = c_.consultar(q.sql, q.valores);
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
    // Finding no line is not an error; the caller learns it from `lleno`.
    if (r.vacio())
        return Resultado::exito();
    // Both flags are set before the rate is examined, so they also hold when the zero-rate refusal
    // follows.
    if (lleno)
        *lleno = true;
    if (retenido)
        *retenido = !r.monto(QStringLiteral("ValorRetenido")).esCero();
    f.Proveedor = r.texto(QStringLiteral("Tercero"));
    f.NombreProveedor = r.texto(QStringLiteral("Nombre"));
    f.Telefono = r.texto(QStringLiteral("Telefono1"));
    f.ControlFactura = r.texto(QStringLiteral("Documento3"));
    // The invoice's date: the line's document date, its accounting date
    // when it has none; the received date never before it.
    const QDate fechaDoc = r.fecha(QStringLiteral("FechaDoc"));
    f.FechaFactura = fechaDoc.isValid() ? fechaDoc : r.fecha(QStringLiteral("Fecha"));
    if (f.FechaRecibido < f.FechaFactura)
        f.FechaRecibido = f.FechaFactura;
    f.CompraExenta = textoMonto(r.monto(QStringLiteral("ValorExento")));

    // The start of the VAT account tells the reduced rate from the general one, and with it which
    // percentage column of the row applies.
    const QString cuenta = r.texto(QStringLiteral("Cuenta")).left(LargoPrefijoIva);
    const bool reducida = cuenta == PrefijoIvaReducido;
    if (f.OpcionImpuesto != (reducida ? ImpuestoReducido : ImpuestoGeneral))
        elegirImpuesto(reducida ? ImpuestoReducido : ImpuestoGeneral);
    const Decimal tasa = Decimal::desdeVariant(r.valor(reducida ? QStringLiteral("PorcentajeImpuesto2")
                                                                : QStringLiteral("PorcentajeImpuesto")))
                             .value_or(Decimal());
    // The row's own rate replaces the one elegirImpuesto just loaded, since the line may have been
    // posted at a different rate.
    f.Alicuota = textoTasa(tasa);
    // Must stay ahead of the division below, where the rate is the divisor.
    if (tasa.esCero())
        return Resultado::rechazo(MsgTasaCero);
    // base = IVA / (rate / 100), rounded to the cent.
    std::int64_t escala = 1;
    // Ten to the number of decimals in the rate, so the division can work on whole numbers.
    for (int i = 0; i < tasa.escala(); ++i)
        escala *= 10;
    const Monto valor = r.monto(QStringLiteral("Valor"));
    // A rate of 8.5 has mantissa 85 and scale 1, so the tax is multiplied by 1000 and divided by
    // 85: a tax of 85 gives a base of 1000. At 16 the fraction is 100/16, and 160 gives 1000.
    f.BaseImponible = textoMonto(valor.fraccion(100 * escala, tasa.mantisa()));

    // Before the recalculation, because an exempt invoice resets the rate to 0 and the tax has to
    // follow it.
    fijarDocumento(r);
    recalcularImpuesto();
    f.PorcentajeRetencion = textoTasa(PorcentajeRetencionIva);
    return Resultado::exito();
}

// The kind of the line's document (invoice, debit or credit note) and its
// numbers, as the certificate's row holds them.
void ModeloRetencion::fijarDocumento(const Recordset& r)
{
    // A document type that matches no branch leaves number, notes and transaction as they were.
    const QString td = r.texto(QStringLiteral("TipoDocumento")).trimmed().toUpper();
    const QString doc = r.texto(QStringLiteral("Documento"));
    // A plain invoice clears both note numbers and the affected invoice, so nothing remains from
    // an earlier load.
    const auto comoFactura = [&] {
        f.NumeroFactura = doc;
        f.NotaDebito.clear();
        f.NotaCredito.clear();
        f.Transaccion = Factura - 1;
        f.FacturaAfectada.clear();
        f.Operacion = 0;
    };
    if (td == tipo_documento::factura() || td == tipo_documento::recibo()) {
        comoFactura();
    } else if (td == tipo_documento::facturaExenta()) {
        comoFactura();
        // Set here as well because elegirImpuesto touches the rate only while editing.
        f.Alicuota = QStringLiteral("0");
        elegirImpuesto(OtroImpuesto);
    } else if (td == tipo_documento::facturaVenta() || td == tipo_documento::facturaRetencion()) {
        comoFactura();
    } else if (td == DocumentoNotaDebito) {
        // A debit note puts its own number in both boxes, and the invoice it changes goes to
        // FacturaAfectada.
        f.NumeroFactura = doc;
        f.NotaDebito = doc;
        f.NotaCredito.clear();
        f.Transaccion = NotaDebito - 1;
        f.FacturaAfectada = r.texto(QStringLiteral("Documento2"));
        f.Operacion = 0;
    } else if (td == tipo_documento::notaCredito() || td == tipo_documento::notaCreditoCompras()) {
        // A credit note leaves the invoice number empty, which is why Guardar measures the note's
        // number for this kind.
        f.NumeroFactura.clear();
        f.NotaDebito.clear();
        f.NotaCredito = doc;
        f.Transaccion = NotaCredito - 1;
        f.FacturaAfectada = r.texto(QStringLiteral("Documento2"));
        f.Operacion = 0;
    }
}

void ModeloRetencion::llenarTercero(const QString& codigo, const QString& nombre, const QString& telefono)
{
    f.Proveedor = codigo;
    f.NombreProveedor = nombre;
    f.Telefono = telefono;
}

// Resolves the typed supplier code and returns where the focus goes next. A prefix with matches,
// or an empty box, opens the catalogue; a prefix without any offers to create the supplier if the
// user has the right to. The supplier's fields are filled only by a choice or a creation.
FocoTercero ModeloRetencion::BuscarTercero()
{
    if (AccionRegistro == AccNinguna)
        return FocoTercero::Quieto;
    const QString tecleado = normalizarCodigo(f.Proveedor.trimmed());
    // Only third parties subject to VAT withholding are listed, so an existing one that is not
    // subject counts as not found. The code "*" is left out.
    const QString sql = QStringLiteral("SELECT Codigo, Nombre, Telefono1 AS Telefono FROM TERCERO WHERE Codigo LIKE ? "
                                       "AND Codigo <> '*' AND SujetoAReteIVA = 1 ORDER BY Nombre");
    // An empty box gives the pattern "%", which lists them all. The second value has no
    // placeholder in the statement and goes to the catalogue alone.
    const QVariantList valores{tecleado + QLatin1Char('%'), QStringLiteral("SinMsj")};
    try {
        if (!tecleado.isEmpty()) {
            const qlonglong n = c_.valor(QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo LIKE ? AND Codigo <> '*' "
                                                        "AND SujetoAReteIVA = 1"),
                                         {tecleado + QLatin1Char('%')})
                                    .toLongLong();
            if (n == 0) {
                // Without the right to add third parties the user gets a message instead of the
                // offer, and the form stays as it is.
                if (!PuedeIncluirTercero(c_, x_.Usuario)) {
                    io_.avisar(Resultado::rechazo(MsgTerceroNoExiste));
                    return FocoTercero::Quieto;
                }
                // Declining, having no creation callback and an abandoned creation end alike: the
                // name is cleared and the typed code stays.
                if (!io_.preguntar(PreguntaCrearTercero, true) || !io_.incluirTercero) {
                    f.NombreProveedor.clear();
                    return FocoTercero::ProveedorSeleccionado;
                }
                const TerceroCreado t = io_.incluirTercero(tecleado);
                if (!t.creado()) {
                    f.NombreProveedor.clear();
                    return FocoTercero::ProveedorSeleccionado;
                }
                llenarTercero(t.Codigo, t.Nombre, t.Telefono1);
                return FocoTercero::Siguiente;
            }
        }
        const QStringList fila = io_.catalogo(sql, valores);
        // Even a single match goes through the catalogue; a row with fewer than three columns or a
        // blank code counts as no choice.
        if (fila.size() >= 3 && !fila.first().trimmed().isEmpty()) {
            llenarTercero(fila[0], fila[1], fila[2]);
            return FocoTercero::Siguiente;
        }
    } catch (const ErrorBD& e) {
        io_.avisar(Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e)));
        return FocoTercero::Quieto;
    }
    // Reached when the catalogue closes without a choice; the old name is removed so it does not
    // stand beside a code it may not belong to.
    f.NombreProveedor.clear();
    return FocoTercero::Proveedor;
}

} // namespace lib
