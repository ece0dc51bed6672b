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

namespace lib {

namespace {

// The tab order of the editor; the day of the header comes first.
const Campo kOrden[] = {Campo::Dia,           Campo::Cuenta,          Campo::Tercero,    Campo::Concepto,
                        Campo::TipoDocumento, Campo::NumeroDocumento, Campo::Documento2, Campo::Documento3,
                        Campo::Descripcion,   Campo::Debito,          Campo::Credito};

using camposlinea::entero;
using camposlinea::valorInicial;

const QString kInfo = diario::TituloInformacion;

Resultado aviso(const QString& m, Campo c) { return Resultado::rechazo(m, nombreControl(c), kInfo); }

} // namespace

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
    : c_(c), ctx_(std::move(contexto)), io_(std::move(interaccion))
{
    camposlinea::completarInteraccion(io_, c_);
    ofrecerBotones(consolidacion::clavesBarra());
    EstadoBotones(2);
}

ModeloConsolidacion::~ModeloConsolidacion() = default;

ClaveConsolidacion ModeloConsolidacion::clave() const
{
    return {EmpresaOrigen, ctx_.MatrizActual, EmpresaDestino, MatrizDestino, ctx_.UsuarioActual};
}

int ModeloConsolidacion::diasDelMes() const { return DiasDelMes(ctx_.MesProceso, ctx_.AnoProceso); }

QDate ModeloConsolidacion::fechaDeLaLinea() const
{
    return camposlinea::fechaDelDia(texto(Campo::Dia), ctx_.MesProceso, ctx_.AnoProceso);
}

Monto ModeloConsolidacion::montoDe(Campo c) const { return leerMonto(texto(c), separadores).value_or(Monto()); }

QStringList ModeloConsolidacion::elegir(const Consulta& q) { return io_.catalogo(q.sql, q.valores); }

void ModeloConsolidacion::escribir(const QString& paso)
{
    if (io_.antesDeEscribir)
        io_.antesDeEscribir(paso);
}

// ---------------------------------------------------------------- fields

bool ModeloConsolidacion::disponible(Campo c) const
{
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

void ModeloConsolidacion::fijarTexto(Campo c, const QString& t)
{
    EstadoCampo& e = campos_[int(c)];
    if (e.texto == t)
        return;
    e.texto = t;
    cambio(c);
}

void ModeloConsolidacion::cambio(Campo c)
{
    const bool editando = AccionRegistro != AccNinguna;
    switch (c) {
    case Campo::Cuenta:
        if (!editando)
            break;
        fijarTexto(Campo::NombreCuenta, QString());
        for (Campo x : {Campo::Tercero, Campo::Concepto, Campo::Documento2, Campo::Documento3}) {
            fijarTexto(x, QString());
            habilitar(x, false);
        }
        CuentaActivoFijo = CuentaDifCambio = CuentaControlPago = CuentaManejaRetIVA = CuentaDocAnexos =
            CuentaReteFuente = 0;
        CuentaRetIVALinea = QStringLiteral("0");
        break;
    case Campo::Tercero:
        if (!editando)
            break;
        fijarTexto(Campo::NombreTercero, QString());
        habilitar(Campo::Concepto, false);
        fijarTexto(Campo::Concepto, QString());
        if (CuentaDocAnexos != 0) {
            fijarTexto(Campo::Documento2, QString());
            habilitar(Campo::Documento2, true);
        }
        TerceroReteIVA = TerceroReteFuente = TerceroTipoPersona = 0;
        break;
    case Campo::Concepto:
        if (!editando)
            break;
        fijarTexto(Campo::NombreConcepto, QString());
        ConceptoBasePJ = ConceptoBasePN = ConceptoDeduccionPJ = ConceptoDeduccionPN = Monto();
        ConceptoPorcentajePJ = ConceptoPorcentajePN = Decimal();
        ConceptoCuentaRetencion.clear();
        fijarTexto(Campo::Documento2, QString());
        break;
    case Campo::TipoDocumento:
        fijarTexto(Campo::NombreDocumento, QString());
        fijarTexto(Campo::NumeroDocumento, QString());
        break;
    case Campo::Debito:
    case Campo::Credito: {
        const CambioMonto r = reglaCambioMonto(texto(c), separadores);
        if (r.texto)
            fijarTexto(c, *r.texto);
        if (r.seleccionar)
            enfocar(c, true);
        if (r.ceroEnElOtro)
            fijarTexto(c == Campo::Debito ? Campo::Credito : Campo::Debito, textoMonto(Monto(), separadores));
        break;
    }
    default:
        break;
    }
}

void ModeloConsolidacion::entrarMonto(Campo c)
{
    // Digits without grouping and two decimals, selected.
    if (const auto m = leerMonto(texto(c), separadores)) {
        QString t = m->toString();
        t.replace(QLatin1Char('.'), separadores.decimal);
        fijarTexto(c, t);
    }
    enfocar(c, true);
}

std::optional<ModeloConsolidacion::Foco> ModeloConsolidacion::tomarFoco()
{
    auto f = foco_;
    foco_.reset();
    return f;
}

std::optional<Campo> ModeloConsolidacion::siguiente(Campo c) const
{
    return camposlinea::siguiente(
        kOrden, int(std::size(kOrden)), c, [](Campo x) { return x; }, [this](Campo x) { return disponible(x); });
}

void ModeloConsolidacion::enfocarSiguiente(Campo c)
{
    if (const auto s = siguiente(c))
        enfocar(*s, true);
}

// ---------------------------------------------------------------- toolbar

void ModeloConsolidacion::ofrecerBotones(const QStringList& claves)
{
    ofrecidos_ = QSet<QString>(claves.cbegin(), claves.cend());
    ofrecidos_.insert(consolidacion::Salir);
}

void ModeloConsolidacion::EstadoBotones(int estado)
{
    if (estado != 1 && estado != 2)
        return;
    const bool editando = estado == 1;
    for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Salir"})
        botones_[QLatin1String(k)] = !editando;
    for (const char* k : {"Cancelar", "Guardar"})
        botones_[QLatin1String(k)] = editando;
}

void ModeloConsolidacion::EstadoBarra(int estado) { EstadoBotones(estado); }

// ---------------------------------------------------------------- opening and loading

bool ModeloConsolidacion::CargarDatosPrincipales(Resultado& r)
{
    Consolidaciones q(c_);
    ClaveConsolidacion k{ctx_.EmpresaActual, ctx_.MatrizActual, EmpresaDestino, ctx_.MatrizActual, ctx_.UsuarioActual};
    if (const auto e = q.encabezado(k, LineaRegistro)) {
        TxtNumero = e->NumeroComprobante;
        fijarTexto(Campo::CodigoComprobante, e->TipoComprobante);
        fijarTexto(Campo::NombreComprobante, e->NombreComprobante);
        txtCodigo = e->Empresa;
        txtNombre = e->NombreEmpresa;
    } else {
        const auto t = q.tipoConsolidacion();
        if (!t) {
            r = Resultado::rechazo(consolidacion::MsgSinComprobante, QString(), kInfo);
            return false;
        }
        fijarTexto(Campo::CodigoComprobante, t->first);
        fijarTexto(Campo::NombreComprobante, t->second);
        if (const auto n = q.nombreEmpresa(EmpresaDestino, ctx_.MatrizActual)) {
            txtCodigo = EmpresaDestino;
            txtNombre = *n;
        }
    }
    EmpresaOrigen = ctx_.EmpresaActual;
    MatrizDestino = ctx_.MatrizActual;
    return true;
}

bool ModeloConsolidacion::abrir(Resultado& r)
{
    AccionRegistro = AccNinguna;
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
    if (!lineas_.isEmpty()) {
        const LineaConsolidacion& u = lineas_.last();
        DescripcionAnterior = u.Descripcion;
        TerceroAnterior = u.Tercero;
        NombreTerceroAnterior = u.NombreTercero;
    }
    return true;
}

void ModeloConsolidacion::CargarConsolidacion()
{
    lineas_ = Consolidaciones(c_).leer(clave());
    ++versionLineas_;
    TxtNumero.clear();
    HayLineas = lineas_.isEmpty() ? 0 : 1;
    FechaLinea = QDate();
    for (const LineaConsolidacion& l : lineas_) {
        TxtNumero = l.NumeroComprobante;
        fijarTexto(Campo::CodigoComprobante, l.TipoComprobante);
        fijarTexto(Campo::NombreComprobante, l.NombreComprobante);
        ComprobanteActivoFijo = l.ActivoFijoComprobante;
        ComprobanteRetIVA = l.RetencionIVAComprobante;
        FechaLinea = l.Fecha;
    }
    filaActual = 1;
    if (HayLineas) {
        botones_[QStringLiteral("Modificar")] = false;
        botones_[QStringLiteral("Eliminar")] = false;
    }
}

void ModeloConsolidacion::MostrarTotales()
{
    SumaMontos s;
    for (const LineaConsolidacion& l : lineas_)
        s.agregar(l.ValorDebito, l.ValorCredito);
    totales_ = s.totales();
    FaltaDebito = totales_.debitoFaltante;
    FaltaCredito = totales_.creditoFaltante;
}

void ModeloConsolidacion::CargarLineaEditor(int fila)
{
    const bool hay = fila >= 1 && fila <= lineas_.size();
    const LineaConsolidacion vacia;
    const LineaConsolidacion& l = hay ? lineas_[fila - 1] : vacia;
    fijarTexto(Campo::Linea, hay ? QString::number(l.Linea) : QString());
    if (FechaLinea.isValid())
        fijarTexto(Campo::Dia, RellenarCeros(QString::number(FechaLinea.day()), 2));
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
    Documento2Linea = l.Documento2;
    fijarTexto(Campo::Documento2, l.Documento2);
    Documento3Linea = l.Documento3;
    fijarTexto(Campo::Documento3, l.Documento3);
    const bool bloqueada = l.Tipo == consolidacion::TipoEspejo || l.Conciliado == 1;
    const bool modificable = !bloqueada && !texto(Campo::Linea).isEmpty();
    botones_[QStringLiteral("Modificar")] = modificable;
    botones_[QStringLiteral("Eliminar")] = modificable;
    frameConciliadoVisible = l.Conciliado == 1;
    fijarTexto(Campo::Concepto, l.ConceptoRetencion);
    fijarTexto(Campo::NombreConcepto, l.NombreConcepto);
    TipoMovActivoLinea = (AccionRegistro != AccNuevo && HayLineas != 0) ? l.TipoMovActivo : 0;
}

// ---------------------------------------------------------------- Nuevo, Modificar, Cancelar

Resultado ModeloConsolidacion::Nuevo()
{
    int numero = 0;
    try {
        numero = Consolidaciones(c_).siguienteLinea(clave());
    } catch (const std::exception& e) {
        // The next line cannot be read: the window stays as it was.
        return Resultado::rechazo(QString::fromUtf8(e.what()), QString(), kInfo);
    }
    AccionRegistro = AccNuevo;
    EstadoBarra(1);
    grillaEnEdicion = true;
    FrameLinea = true;
    FrameCuenta = true;
    CargarLineaEditor(-1);
    habilitar(Campo::Tercero, false);
    habilitar(Campo::Concepto, false);
    NumeroLinea = numero;
    fijarTexto(Campo::Linea, QString::number(NumeroLinea));
    if (!lineas_.isEmpty()) {
        fijarTexto(Campo::Descripcion, DescripcionAnterior);
        fijarTexto(Campo::Debito, textoMonto(FaltaDebito, separadores));
        fijarTexto(Campo::Credito, textoMonto(FaltaCredito, separadores));
        ValorUSLinea = CreditoUSLinea;
    }
    EstadoBotones(1);
    if (HayLineas == 1)
        enfocar(Campo::Cuenta);
    return Resultado::exito();
}

void ModeloConsolidacion::Modificar()
{
    AccionRegistro = AccModificar;
    const bool hay = filaActual >= 1 && filaActual <= lineas_.size();
    GrupoLineaEditada = hay ? lineas_[filaActual - 1].GrupoLinea : 0;
    EstadoBarra(1);
    grillaEnEdicion = true;
    FrameLinea = true;
    FrameCuenta = false;
    const bool conDocumento = !texto(Campo::TipoDocumento).trimmed().isEmpty();
    habilitar(Campo::TipoDocumento, conDocumento);
    habilitar(Campo::NumeroDocumento, conDocumento);
    BuscarCuenta();
    CargarTercero();
    CargarConcepto();
    if (hay && CuentaCentroCosto == 1) {
        // A split line is changed as a whole: the editor takes the sum of
        // its split rows, which the save spreads again.
        Monto d, c;
        const QString cuenta = texto(Campo::Cuenta);
        for (const LineaConsolidacion& l : lineas_)
            if (l.GrupoLinea == GrupoLineaEditada && l.Cuenta == cuenta && !l.CentroCosto.isEmpty()) {
                d += l.ValorDebito;
                c += l.ValorCredito;
            }
        if (!d.esCero() || !c.esCero()) {
            fijarTexto(Campo::Debito, textoMonto(d, separadores));
            fijarTexto(Campo::Credito, textoMonto(c, separadores));
        }
    }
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
    AccionRegistro = AccNinguna;
    FrameCuenta = true;
    for (Campo x : {Campo::Tercero, Campo::NombreTercero, Campo::TipoDocumento, Campo::NumeroDocumento,
                    Campo::Concepto, Campo::Documento2, Campo::Documento3})
        habilitar(x, true);
    grillaEnEdicion = false;
    EstadoBotones(2);
    CargarLineaEditor(filaActual);
    FrameLinea = false;
    if (lineas_.isEmpty()) {
        DescripcionAnterior.clear();
        TerceroAnterior.clear();
        NombreTerceroAnterior.clear();
        fijarTexto(Campo::CodigoComprobante, QString());
        fijarTexto(Campo::NombreComprobante, QString());
    }
    CuentaActivoFijo = 0;
    activo_.reset();
}

// ---------------------------------------------------------------- account

void ModeloConsolidacion::copiarCuenta(const QStringList& r, bool exacta)
{
    using namespace consulta;
    CuentaCentroCosto = entero(r, CtaCentroCosto) != 0 ? 1 : 0;
    fijarTexto(Campo::NombreCuenta, r.value(CtaNombre - 1));
    CuentaActivoFijo = entero(r, CtaActivoFijo);
    CuentaDifCambio = entero(r, CtaAjustDifCambio);
    CuentaControlPago = entero(r, CtaControlPago);
    CuentaManejaRetIVA = entero(r, CtaManejaRetIVA);
    CuentaRetIVALinea = r.value(CtaCuentaRetIVA - 1).trimmed();
    CuentaDocAnexos = entero(r, CtaManejaDocAnexos);
    CuentaReteFuente = entero(r, CtaManejaReteFuente);
    if (CuentaDifCambio == 1) {
        FechaDocumento = fechaDeLaLinea();
    } else {
        FechaDocumento = QDate();
        if (exacta) {
            TRMLinea = Decimal();
            ValorUSLinea = Monto();
        }
    }
}

void ModeloConsolidacion::dialogoActivoFijo()
{
    if (!esLineaActivo())
        return;
    ModeloActivoFijo& a = activoFijo();
    if (!SerialLinea.isEmpty())
        a.fijarSerial(SerialLinea);
    a.MovimientoActivo = TipoMovActivoLinea;
    a.TxtTipoActivo = texto(Campo::NombreCuenta);
    a.accionRegistro = AccionRegistro;
    if (io_.mostrarActivoFijo)
        io_.mostrarActivoFijo(a);
}

ModeloActivoFijo& ModeloConsolidacion::activoFijo()
{
    if (!activo_) {
        // The asset register is the target company's.
        activo_ = std::make_unique<ModeloActivoFijo>(io_.catalogo, EmpresaDestino, MatrizDestino);
        activo_->accionRegistro = AccionRegistro;
        activo_->cargar(io_.hoy());
    }
    return *activo_;
}

void ModeloConsolidacion::estadoTercero(const QStringList& r, bool validar)
{
    if (entero(r, consulta::CtaManejaTerc) != 0) {
        habilitar(Campo::Tercero, true);
        if (validar) {
            habilitar(Campo::NombreTercero, true);
            if (!TerceroAnterior.isEmpty()) {
                fijarTexto(Campo::Tercero, TerceroAnterior);
                fijarTexto(Campo::NombreTercero, NombreTerceroAnterior);
            }
        }
    } else {
        habilitar(Campo::Tercero, false);
        habilitar(Campo::NombreTercero, false);
        fijarTexto(Campo::Tercero, QString());
        fijarTexto(Campo::NombreTercero, QString());
        if (!validar)
            enfocar(Campo::Descripcion);
    }
}

void ModeloConsolidacion::estadoDocumentos(const QStringList& r, bool exacta)
{
    const int doc = entero(r, consulta::CtaManejaDoc);
    if (exacta ? doc == 1 : doc != 0) {
        habilitar(Campo::TipoDocumento, true);
        habilitar(Campo::NumeroDocumento, true);
    } else {
        habilitar(Campo::TipoDocumento, false);
        habilitar(Campo::NumeroDocumento, false);
        fijarTexto(Campo::TipoDocumento, QString());
        fijarTexto(Campo::NombreDocumento, QString());
        fijarTexto(Campo::NumeroDocumento, QString());
    }
    const bool anexos = CuentaDocAnexos == 1;
    habilitar(Campo::Documento2, anexos);
    habilitar(Campo::Documento3, anexos);
    if (!anexos) {
        fijarTexto(Campo::Documento2, QString());
        fijarTexto(Campo::Documento3, QString());
    }
    estadoConcepto();
}

void ModeloConsolidacion::estadoConcepto()
{
    if (CuentaReteFuente != 0 && TerceroReteFuente != 0) {
        habilitar(Campo::Concepto, true);
        habilitar(Campo::Documento2, false);
    } else {
        habilitar(Campo::Concepto, false);
    }
}

Resultado ModeloConsolidacion::ValidarCuenta()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QString cxc = Consolidaciones(c_).cuentaPorCobrar(txtCodigo, ctx_.MatrizActual);
    const QStringList r = elegir(consulta::cuenta(texto(Campo::Cuenta), true, cxc, ctx_.MatrizActual));
    if (!elegido(r)) {
        enfocar(Campo::Cuenta);
        return Resultado::exito();
    }
    if (entero(r, consulta::CtaStatus) == 0) {
        enfocar(Campo::Cuenta);
        return aviso(diario::MsgCuentaInactiva, Campo::Cuenta);
    }
    fijarTexto(Campo::Cuenta, r.value(consulta::CtaCodigo - 1));
    if (entero(r, consulta::CtaEsPadre) != 0) {
        enfocar(Campo::Cuenta);
        return aviso(diario::MsgCuentaDetalle, Campo::Cuenta);
    }
    copiarCuenta(r, false);
    dialogoActivoFijo();
    estadoTercero(r, true);
    estadoDocumentos(r, false);
    enfocarSiguiente(Campo::Cuenta);
    return Resultado::exito();
}

void ModeloConsolidacion::BuscarCuenta()
{
    const QStringList r = elegir(consulta::cuentaExacta(texto(Campo::Cuenta)));
    if (!elegido(r))
        return;
    copiarCuenta(r, true);
    estadoTercero(r, false);
    dialogoActivoFijo();
    estadoDocumentos(r, true);
}

// ---------------------------------------------------------------- third party

void ModeloConsolidacion::copiarTercero(const QStringList& r)
{
    fijarTexto(Campo::Tercero, r.value(0));
    fijarTexto(Campo::NombreTercero, r.value(1));
    TerceroReteIVA = entero(r, 3);
    TerceroReteFuente = entero(r, 4);
    TerceroTipoPersona = entero(r, 5);
    estadoConcepto();
}

void ModeloConsolidacion::olvidarTercero(bool tipoPersona)
{
    fijarTexto(Campo::NombreTercero, QString());
    TerceroReteIVA = TerceroReteFuente = 0;
    if (tipoPersona)
        TerceroTipoPersona = 0;
}

Resultado ModeloConsolidacion::ValidarTercero()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QString tecleado = texto(Campo::Tercero);
    const QStringList r = elegir(consulta::tercero(tecleado));
    if (elegido(r)) {
        copiarTercero(r);
        enfocarSiguiente(Campo::Tercero);
        return Resultado::exito();
    }
    if (tecleado.trimmed().isEmpty()) {
        olvidarTercero();
        enfocar(Campo::Tercero, false);
        return Resultado::exito();
    }
    if (!PuedeIncluirTercero(c_, ctx_.UsuarioActual))
        return aviso(diario::MsgTerceroNoExiste, Campo::Tercero);
    if (!io_.preguntar(diario::MsgCrearTercero)) {
        olvidarTercero();
        enfocar(Campo::Tercero);
        return Resultado::exito();
    }
    const TerceroCreado t = io_.incluirTercero(tecleado);
    if (t.creado()) {
        fijarTexto(Campo::Tercero, t.Codigo);
        fijarTexto(Campo::NombreTercero, t.Nombre);
        TerceroReteIVA = t.SujetoAReteIVA;
        TerceroReteFuente = t.SujetoAReteFuente;
        TerceroTipoPersona = t.TipoPersona;
        estadoConcepto();
        enfocarSiguiente(Campo::Tercero);
    } else {
        olvidarTercero(false);
        enfocar(Campo::Tercero);
    }
    return Resultado::exito();
}

void ModeloConsolidacion::CargarTercero()
{
    if (AccionRegistro == AccNinguna || texto(Campo::Tercero).trimmed().isEmpty())
        return;
    const QStringList r = elegir(consulta::terceroExacto(texto(Campo::Tercero)));
    if (elegido(r))
        copiarTercero(r);
}

// ---------------------------------------------------------------- documents

Resultado ModeloConsolidacion::ValidarDocumento()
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
    fijarTexto(Campo::TipoDocumento, r.value(0));
    fijarTexto(Campo::NombreDocumento, r.value(1));
    enfocar(Campo::NumeroDocumento);
    return Resultado::exito();
}

Resultado ModeloConsolidacion::SaldosDocumento()
{
    const QString numero = texto(Campo::NumeroDocumento);
    const QStringList r = camposlinea::elegirSaldoDocumento(*this);
    if (elegido(r)) {
        fijarTexto(Campo::TipoDocumento, r.value(0));
        if (const Resultado t = ValidarDocumento(); !t)
            io_.avisar(t);
        fijarTexto(Campo::NumeroDocumento, r.value(1));
        FechaDocumento = QDate();
        const Monto saldo = Monto::parse(r.value(4).trimmed()).value_or(Monto());
        fijarTexto(Campo::Credito, textoMonto(saldo, separadores));
    } else if (!numero.trimmed().isEmpty()) {
        FechaDocumento = fechaDeLaLinea();
    }
    return Resultado::exito();
}

// ---------------------------------------------------------------- ISLR concept and tax parameters

void ModeloConsolidacion::copiarConcepto(const QStringList& r)
{
    const ConceptoElegido e = leerConcepto(r, TerceroTipoPersona);
    fijarTexto(Campo::Concepto, e.codigo);
    fijarTexto(Campo::NombreConcepto, e.descripcion);
    ConceptoBasePJ = e.basePJ;
    ConceptoBasePN = e.basePN;
    ConceptoDeduccionPJ = e.deduccionPJ;
    ConceptoDeduccionPN = e.deduccionPN;
    ConceptoPorcentajePJ = e.porcentajePJ;
    ConceptoPorcentajePN = e.porcentajePN;
    if (e.tipoConocido) {
        fijarTexto(Campo::Documento2, e.alias);
        ConceptoCuentaRetencion = e.cuentaRetencion;
    }
}

Resultado ModeloConsolidacion::ValidarConcepto()
{
    if (AccionRegistro == AccNinguna || texto(Campo::Cuenta).trimmed().isEmpty()
        || texto(Campo::Tercero).trimmed().isEmpty())
        return Resultado::exito();
    const QStringList r =
        elegir(consulta::conceptoCuenta(c_.dialecto(), texto(Campo::Cuenta), texto(Campo::Concepto)));
    if (!elegido(r)) {
        enfocar(Campo::Concepto);
        return Resultado::exito();
    }
    copiarConcepto(r);
    if (texto(Campo::Documento2).isEmpty()) {
        fijarTexto(Campo::Concepto, QString());
        return aviso(diario::MsgDefinaAlias, Campo::Concepto);
    }
    if (ConceptoCuentaRetencion.isEmpty()) {
        fijarTexto(Campo::Concepto, QString());
        return aviso(diario::MsgDefinaCuenta, Campo::Concepto);
    }
    enfocarSiguiente(Campo::Concepto);
    return Resultado::exito();
}

void ModeloConsolidacion::CargarConcepto()
{
    if (TerceroReteFuente != 0 && CuentaReteFuente != 0) {
        if (texto(Campo::Concepto).trimmed().isEmpty())
            return;
        const QStringList r = elegir(consulta::concepto(c_.dialecto(), texto(Campo::Concepto)));
        if (elegido(r))
            copiarConcepto(r);
        return;
    }
    fijarTexto(Campo::Concepto, QString());
    habilitar(Campo::Concepto, false);
}

void ModeloConsolidacion::CargarParametrosImpuesto()
{
    ParamAplicaRetBase = 0;
    const ParametrosImpuesto p = ConsultasDiario(c_).parametrosImpuesto(ctx_.MesProceso, ctx_.AnoProceso);
    if (p.hayParametro) {
        ParamAplicaRetBase = p.aplicaRetencionBase;
        ParamPorcRetIva = p.porcentajeRetIVA;
    }
    TasaImpuesto = p.tasaImpuesto;
    TasaImpuesto2 = p.tasaImpuesto2;
}

// ---------------------------------------------------------------- line checks

Resultado ModeloConsolidacion::ValidarLinea() const
{
    return camposlinea::validarLinea(*this, diasDelMes(),
                                     Resultado::rechazo(consolidacion::MsgNoExisteComprobante, QString(), kInfo),
                                     esLineaActivo() && !(activo_ && activo_->completo()));
}

Resultado ModeloConsolidacion::ValidarMonto() const { return camposlinea::validarMonto(*this); }

// ---------------------------------------------------------------- keys

Resultado ModeloConsolidacion::Enter(Campo c)
{
    const bool separadorConocido =
        separadores.decimal == QLatin1Char(',') || separadores.decimal == QLatin1Char('.');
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
        if (CuentaControlPago == 1)
            r = SaldosDocumento();
        else
            FechaDocumento = QDate();
        enfocarSiguiente(c);
        return r;
    }
    case Campo::Debito:
        if (separadorConocido)
            enfocarSiguiente(c);
        return Resultado::exito();
    case Campo::Credito:
        if (separadorConocido)
            return Guardar();
        return Resultado::exito();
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
