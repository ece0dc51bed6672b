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

namespace lib {

namespace {

struct NombreCampo {
    Campo campo;
    const char* nombre;
};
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

// The tab order of the editor. The lists take the places of Doc. 2 and
// Doc. 3 while they are shown.
const Campo kOrden[] = {Campo::CodigoComprobante, Campo::Dia,         Campo::Linea,       Campo::Cuenta,
                        Campo::Tercero,           Campo::Concepto,    Campo::TipoDocumento, Campo::NumeroDocumento,
                        Campo::Documento2,        Campo::Documento3,  Campo::FechaDoc,    Campo::Descripcion,
                        Campo::Debito,            Campo::Credito};

const QStringList& clavesBarra()
{
    static const QStringList l = {QStringLiteral("Nuevo"),    QStringLiteral("Modificar"), QStringLiteral("Eliminar"),
                                  QStringLiteral("Buscar"),   QStringLiteral("Imprimir"),  QStringLiteral("Cancelar"),
                                  QStringLiteral("Guardar"),  QStringLiteral("Aprobar"),   QStringLiteral("Salir")};
    return l;
}

using camposlinea::entero;
using camposlinea::valorInicial;

Monto montoDe(const QString& t) { return Monto::parse(t.trimmed()).value_or(Monto()); }

} // namespace

QString nombreControl(Campo c)
{
    for (const NombreCampo& n : kNombres)
        if (n.campo == c)
            return QLatin1String(n.nombre);
    return {};
}

std::optional<Campo> campoDeControl(const QString& nombre)
{
    for (const NombreCampo& n : kNombres)
        if (nombre == QLatin1String(n.nombre))
            return n.campo;
    return std::nullopt;
}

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

bool ContextoRegistro::esSucursal() const { return EmpresaActual.trimmed() != MatrizActual.trimmed(); }

ModeloRegistro::ModeloRegistro(Conexion& c, ContextoRegistro contexto, InteraccionRegistro interaccion)
    : c_(c), ctx_(std::move(contexto)), io_(std::move(interaccion))
{
    camposlinea::completarInteraccion(io_, c_);
    if (!io_.seleccionarDia)
        io_.seleccionarDia = [](int mes, int ano) { return SeleccionarDia(mes, ano); };
    for (const QString& k : clavesBarra())
        botones_[k] = true;
    for (const char* k : {"Cancelar", "Guardar", "Aprobar"})
        botones_[QLatin1String(k)] = false;
    FechaDoc = hoy();
}

ModeloRegistro::~ModeloRegistro() = default;

QDate ModeloRegistro::hoy() const { return io_.hoy(); }

int ModeloRegistro::diasDelMes() const { return DiasDelMes(ctx_.MesProceso, ctx_.AnoProceso); }

QDate ModeloRegistro::fechaDeLaLinea() const
{
    return camposlinea::fechaDelDia(texto(Campo::Dia), ctx_.MesProceso, ctx_.AnoProceso);
}

QStringList ModeloRegistro::elegir(const Consulta& q) { return io_.catalogo(q.sql, q.valores); }

// ---------------------------------------------------------------- fields

bool ModeloRegistro::disponible(Campo c) const
{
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
        return marcoHabilitado(Marco::Linea) && marcoHabilitado(Marco::Cuenta);
    case Campo::Documento2:
    case Campo::Documento3:
        return marcoHabilitado(Marco::Linea) && !listasVisibles;
    case Campo::Tipo:
    case Campo::Destino:
        return marcoHabilitado(Marco::Linea) && listasVisibles;
    default:
        return marcoHabilitado(Marco::Linea);
    }
}

void ModeloRegistro::fijarTexto(Campo c, const QString& t)
{
    EstadoCampo& e = campos_[int(c)];
    if (e.texto == t)
        return;
    const QString anterior = e.texto;
    e.texto = t;
    cambio(c, anterior);
}

void ModeloRegistro::cambio(Campo c, const QString&)
{
    const bool editando = AccionRegistro != AccNinguna;
    switch (c) {
    case Campo::CodigoComprobante:
        fijarTexto(Campo::NombreComprobante, QString());
        break;
    case Campo::Cuenta:
        if (!editando)
            break;
        fijarTexto(Campo::NombreCuenta, QString());
        fijarTexto(Campo::Tercero, QString());
        habilitar(Campo::Tercero, false);
        fijarTexto(Campo::Concepto, QString());
        habilitar(Campo::Concepto, false);
        ActivoFijoCuenta = AjustDifCambioCuenta = ConsolidacionCuenta = ControlPagoCuenta = ManejaRetIVACuenta =
            ManejaDocAnexosCuenta = ManejaReteFuenteCuenta = 0;
        CuentaRetencionIVA = QStringLiteral("0");
        break;
    case Campo::Tercero:
        if (!editando)
            break;
        fijarTexto(Campo::NombreTercero, QString());
        habilitar(Campo::Concepto, false);
        fijarTexto(Campo::Concepto, QString());
        SujetoAReteIVATercero = SujetoAReteFuenteTercero = TipoPersonaTercero = TipoRegimenTercero = 0;
        break;
    case Campo::Concepto:
        if (!editando)
            break;
        fijarTexto(Campo::NombreConcepto, QString());
        BasePJConcepto = BasePNConcepto = DeduccionPJConcepto = DeduccionPNConcepto = Monto();
        PorcentajePJConcepto = PorcentajePNConcepto = Decimal();
        CuentaRetencionConcepto.clear();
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
}

// An amount field keeps a number: empty shows zero (selected), a text that
// is no amount loses its last character, a positive amount zeroes the
// other side.
void ModeloRegistro::cambioMonto(Campo c)
{
    const CambioMonto r = reglaCambioMonto(texto(c), separadores);
    if (r.texto)
        fijarTexto(c, *r.texto);
    if (r.seleccionar)
        enfocar(c, true);
    if (r.ceroEnElOtro)
        fijarTexto(otroMonto(c), textoMonto(Monto(), separadores));
}

void ModeloRegistro::entrarMonto(Campo c)
{
    if (const auto m = leerMonto(texto(c), separadores))
        fijarTexto(c, textoMonto(*m, separadores));
    enfocar(c, true);
}

void ModeloRegistro::salirMonto(Campo c)
{
    if (texto(c).trimmed().isEmpty())
        fijarTexto(c, textoMonto(Monto(), separadores));
    const auto m = leerMonto(texto(c), separadores);
    if (m)
        fijarTexto(c, textoMonto(*m, separadores));
    if (m && !m->esCero()) {
        const Campo o = otroMonto(c);
        fijarTexto(o, textoMonto(Monto(), separadores));
    }
}

std::optional<ModeloRegistro::Foco> ModeloRegistro::tomarFoco()
{
    auto f = foco_;
    foco_.reset();
    return f;
}

std::optional<Campo> ModeloRegistro::siguiente(Campo c) const
{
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

void ModeloRegistro::enfocarSiguiente(Campo c)
{
    if (const auto s = siguiente(c))
        enfocar(*s, true);
}

void ModeloRegistro::EstadoBarra(int estado)
{
    if (estado != 1 && estado != 2)
        return;
    const bool editando = estado == 1;
    for (const char* k : {"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Salir"})
        botones_[QLatin1String(k)] = !editando;
    for (const char* k : {"Cancelar", "Guardar", "Aprobar"})
        botones_[QLatin1String(k)] = editando;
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
    CargarRegistro();
    MostrarTotales();
    if (totales_.fueraDeRango && io_.avisar) // the voucher opens, to be mended
        io_.avisar(Resultado::rechazo(diario::MsgTotalesFueraDeRango, QString(), diario::TituloInformacion));
    if (ComprobanteConLineas != 1) {
        for (Campo m : {Campo::Debito, Campo::Credito})
            if (texto(m).isEmpty())
                campos_[int(m)].texto = textoMonto(Monto(), separadores);
    } else {
        CargarLineaEditor(1);
    }
    ConfigurarTipoDestino();
    lblProcesa = NombreMes(ctx_.MesProceso) + QLatin1Char('/') + QString::number(ctx_.AnoProceso);

    const bool inactiva =
        c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ? AND Status = 0"),
                 {normalizarCodigo(ctx_.EmpresaActual), normalizarCodigo(ctx_.MatrizActual)})
            .toLongLong()
        > 0;
    if (inactiva)
        return Resultado::rechazo(diario::MsgNoPuedeRegistrar + QLatin1Char('\n')
                                      + (ctx_.esSucursal() ? diario::MsgSucursalInactiva : diario::MsgEmpresaInactiva),
                                  QString(), diario::TituloInformacion);
    if (FechaLinea.isValid() && (FechaLinea.month() != ctx_.MesProceso || FechaLinea.year() != ctx_.AnoProceso))
        return Resultado::rechazo(diario::MsgPendienteInicio + FechaLinea.toString(QStringLiteral("MM-yyyy"))
                                      + diario::MsgPendienteFin,
                                  QString(), diario::TituloInformacion);
    return Resultado::exito();
}

void ModeloRegistro::CargarRegistro()
{
    lineas_ = Registros(c_).leer(ctx_.EmpresaActual, ctx_.MatrizActual, ctx_.UsuarioActual);
    ++versionLineas_;
    TxtNumero.clear();
    ComprobanteConLineas = lineas_.isEmpty() ? 0 : 1;
    UsuarioCreador = ctx_.UsuarioActual;
    FechaLinea = QDate();
    if (!lineas_.isEmpty()) {
        // Every row carries the header; the last one's stays.
        const LineaRegistro& l = lineas_.last();
        UsuarioCreador = l.UsuarioCreador;
        TxtNumero = l.NumeroComprobante;
        fijarTexto(Campo::CodigoComprobante, l.TipoComprobante);
        fijarTexto(Campo::NombreComprobante, l.NombreComprobante);
        ActivoFijoComprobante = l.ActivoFijoComprobante;
        RetencionIVAComprobante = l.RetencionIVAComprobante;
        FechaDoc = l.Fechadoc.isValid() ? l.Fechadoc : hoy();
        FechaLinea = l.Fecha;
    }
    filaActual = 1;
    if (!lineas_.isEmpty()) {
        botones_[QStringLiteral("Aprobar")] = true;
        const LineaRegistro& u = lineas_.last();
        UltimaDescripcion = u.Descripcion;
        UltimoTercero = u.Tercero;
        UltimoNombreTercero = u.NombreTercero;
        UltimoTipoDocumento = u.TipoDocumento;
        UltimoNumeroDocumento = u.Documento;
        UltimoDocumento2 = u.Documento2;
        UltimoDocumento3 = u.Documento3;
    } else {
        for (const char* k : {"Aprobar", "Modificar", "Eliminar"})
            botones_[QLatin1String(k)] = false;
    }
}

void ModeloRegistro::MostrarTotales()
{
    totales_ = calcularTotales(lineas_);
    DebitoFaltante = totales_.debitoFaltante;
    CreditoFaltante = totales_.creditoFaltante;
}

bool ModeloRegistro::esLineaBanco() const
{
    const int tipo = texto(Campo::CodigoComprobante).trimmed().toInt();
    return diario::esTipoComprobanteBanco(tipo) && texto(Campo::Cuenta).contains(diario::GrupoCuentaBanco)
           && ManejaTipoDestino;
}

void ModeloRegistro::cargarListas()
{
    ConsultasDiario q(c_);
    entradasTipo = q.lista(diario::ListaTipo);
    entradasDestino = q.lista(diario::ListaDestino);
    ++versionListas_;
}

void ModeloRegistro::CargarLineaEditor(int fila)
{
    const bool hay = fila >= 1 && fila <= lineas_.size();
    const LineaRegistro vacia;
    const LineaRegistro& l = hay ? lineas_[fila - 1] : vacia;

    fijarTexto(Campo::Linea, hay ? QString::number(l.Linea) : QString());
    fijarTexto(Campo::Dia, QString());
    if (FechaLinea.isValid())
        fijarTexto(Campo::Dia, RellenarCeros(QString::number(FechaLinea.day()), 2));
    if (ComprobanteConLineas == 0)
        fijarTexto(Campo::Dia, QString());
    botones_[QStringLiteral("Buscar")] = AccionRegistro == AccNinguna && ComprobanteConLineas == 0;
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
    if (fila != -1) {
        if (esLineaBanco()) {
            cargarListas();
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
    FechaCreacionDocumento = l.FechaCreacion.isValid() ? l.FechaCreacion.toString(QStringLiteral("yyyyMMdd")) : QString();
    frameConciliadoVisible = false;
    if (AccionRegistro == AccNinguna) {
        bool modificable = true;
        if (l.Conciliado == 1) {
            frameConciliadoVisible = true;
            modificable = false;
        } else if (texto(Campo::Linea).isEmpty()) {
            modificable = false;
        }
        botones_[QStringLiteral("Modificar")] = modificable;
        botones_[QStringLiteral("Eliminar")] = modificable;
    }
    fijarTexto(Campo::Concepto, l.ConceptoRetencion);
    fijarTexto(Campo::NombreConcepto, l.NombreConcepto);
    if (l.Fechadoc.isValid())
        FechaDoc = l.Fechadoc;
    TipoMovActivoLinea = (AccionRegistro == AccNuevo || ComprobanteConLineas == 0) ? 0 : l.TipoMovActivo;
}

// ---------------------------------------------------------------- Nuevo, Modificar, Cancelar

void ModeloRegistro::Nuevo()
{
    AccionRegistro = AccNuevo;
    EstadoBarra(1);
    botones_[QStringLiteral("Aprobar")] = false;
    grillaEnEdicion = true;
    habilitarMarco(Marco::Linea, true);
    habilitarMarco(Marco::Cuenta, true);
    NumeroLinea = Registros(c_).siguienteLinea(ctx_.EmpresaActual, ctx_.MatrizActual, ctx_.UsuarioActual);
    if (PuedeVerUltimoMovimiento(c_, ctx_.UsuarioActual)) {
        if (!lineas_.isEmpty()) {
            CargarLineaEditor(int(lineas_.size()));
            SerialLinea.clear();
            CargarTipoComprobante();
            BuscarCuenta();
            RecargarTercero();
            CargarConceptoRetencion();
        }
        fijarTexto(Campo::Linea, QString::number(NumeroLinea));
    } else {
        CargarLineaEditor(-1);
        habilitar(Campo::Tercero, false);
        habilitar(Campo::Concepto, false);
        fijarTexto(Campo::Linea, QString::number(NumeroLinea));
        if (!lineas_.isEmpty()) {
            fijarTexto(Campo::Descripcion, UltimaDescripcion);
            fijarTexto(Campo::Debito, textoMonto(DebitoFaltante, separadores));
            fijarTexto(Campo::Credito, textoMonto(CreditoFaltante, separadores));
        }
    }
    fijarTexto(Campo::Documento2, UltimoDocumento2);
    fijarTexto(Campo::Documento3, UltimoDocumento3);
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
    GrupoLineaModificada = hay ? lineas_[filaActual - 1].GrupoLinea : 0;
    EstadoBarra(1);
    botones_[QStringLiteral("Aprobar")] = false;
    habilitarMarco(Marco::Comprobante, false);
    grillaEnEdicion = true;
    habilitarMarco(Marco::Linea, true);
    habilitarMarco(Marco::Cuenta, false);
    const bool conDocumento = !texto(Campo::TipoDocumento).trimmed().isEmpty();
    habilitar(Campo::TipoDocumento, conDocumento);
    habilitar(Campo::NumeroDocumento, conDocumento);
    CargarTipoComprobante();
    BuscarCuenta();
    RecargarTercero();
    CargarConceptoRetencion();
    // A split row stands for its whole line: the editor takes the group's
    // amount, which the save spreads again over the centres.
    if (hay && CentroCostoCuenta != 0 && !lineas_[filaActual - 1].CentroCosto.isEmpty()) {
        const LineaRegistro& l = lineas_[filaActual - 1];
        Monto debito, credito;
        for (const LineaRegistro& x : lineas_)
            if (x.GrupoLinea == l.GrupoLinea && x.Cuenta == l.Cuenta && !x.CentroCosto.isEmpty()) {
                debito += x.ValorDebito;
                credito += x.ValorCredito;
            }
        fijarTexto(Campo::Debito, textoMonto(debito, separadores));
        fijarTexto(Campo::Credito, textoMonto(credito, separadores));
    }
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
    AccionRegistro = AccNinguna;
    habilitarMarco(Marco::Cuenta, true);
    for (Campo c : {Campo::Tercero, Campo::NombreTercero, Campo::TipoDocumento, Campo::NumeroDocumento,
                    Campo::Documento2, Campo::Documento3, Campo::Concepto})
        habilitar(c, true);
    grillaEnEdicion = false;
    EstadoBarra(2);
    botones_[QStringLiteral("Aprobar")] = true;
    CargarLineaEditor(filaActual);
    habilitarMarco(Marco::Linea, false);
    habilitarMarco(Marco::Dia, false);
    if (!lineas_.isEmpty()) {
        botones_[QStringLiteral("Aprobar")] = true;
        botones_[QStringLiteral("Buscar")] = false;
    } else {
        UltimoTercero.clear();
        UltimoNombreTercero.clear();
        UltimaDescripcion.clear();
        UltimoTipoDocumento.clear();
        UltimoNumeroDocumento.clear();
        UltimoDocumento2.clear();
        UltimoDocumento3.clear();
        for (Campo c : {Campo::CodigoComprobante, Campo::NombreComprobante, Campo::Documento2, Campo::Documento3})
            fijarTexto(c, QString());
        botones_[QStringLiteral("Aprobar")] = false;
        botones_[QStringLiteral("Buscar")] = true;
    }
    habilitarMarco(Marco::Comprobante, false);
    ActivoFijoCuenta = 0;
    // No asset data typed for the abandoned line survives.
    activo_.reset();
}

// ---------------------------------------------------------------- voucher type and day

Resultado ModeloRegistro::ValidarComprobante()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QStringList r = elegir(consulta::comprobante(texto(Campo::CodigoComprobante)));
    auto olvidar = [this] {
        fijarTexto(Campo::NombreComprobante, QString());
        ActivoFijoComprobante = RetencionIVAComprobante = 0;
        enfocar(Campo::CodigoComprobante, true);
    };
    if (!elegido(r)) {
        olvidar();
        return Resultado::exito();
    }
    if (entero(r, 6) == 0) {
        olvidar();
        return Resultado::rechazo(diario::MsgComprobanteInactivo, nombreControl(Campo::CodigoComprobante),
                                  diario::TituloInformacion);
    }
    fijarTexto(Campo::CodigoComprobante, r.value(0));
    fijarTexto(Campo::NombreComprobante, r.value(1));
    ActivoFijoComprobante = entero(r, 3);
    RetencionIVAComprobante = entero(r, 4);
    if (ActivoFijoCuenta == 1 && ActivoFijoComprobante == 1)
        mostrarActivoFijo(r.value(1));
    enfocar(Campo::Dia);
    ConfigurarTipoDestino();
    return Resultado::exito();
}

void ModeloRegistro::CargarTipoComprobante()
{
    const QStringList r = elegir(consulta::comprobante(texto(Campo::CodigoComprobante)));
    if (!elegido(r))
        return;
    fijarTexto(Campo::CodigoComprobante, r.value(0));
    fijarTexto(Campo::NombreComprobante, r.value(1));
    ActivoFijoComprobante = entero(r, 3);
    RetencionIVAComprobante = entero(r, 4);
    if (ActivoFijoCuenta == 1 && ActivoFijoComprobante == 1)
        mostrarActivoFijo(r.value(1));
}

Resultado ModeloRegistro::EnterDia()
{
    const QString t = texto(Campo::Dia);
    auto elegirDia = [this]() {
        const QString d = io_.seleccionarDia(ctx_.MesProceso, ctx_.AnoProceso);
        fijarTexto(Campo::Dia, d);
        return !d.isEmpty();
    };
    if (t.isEmpty() || valorInicial(t) == 0 || valorInicial(t) > diasDelMes()) {
        if (!elegirDia())
            return Resultado::exito(); // the focus stays in the day
    }
    fijarTexto(Campo::Dia, RellenarCeros(texto(Campo::Dia), 2));
    enfocar(Campo::Cuenta);
    return Resultado::exito();
}

// ---------------------------------------------------------------- account

void ModeloRegistro::aplicarCuenta(const QStringList& r)
{
    using namespace consulta;
    CentroCostoCuenta = entero(r, CtaCentroCosto) != 0 ? 1 : 0;
    fijarTexto(Campo::NombreCuenta, r.value(CtaNombre - 1));
    ActivoFijoCuenta = entero(r, CtaActivoFijo);
    AjustDifCambioCuenta = entero(r, CtaAjustDifCambio);
    ControlPagoCuenta = entero(r, CtaControlPago);
    ManejaRetIVACuenta = entero(r, CtaManejaRetIVA);
    CuentaRetencionIVA = r.value(CtaCuentaRetIVA - 1);
    ConsolidacionCuenta = entero(r, CtaConsolidacion);
    ManejaDocAnexosCuenta = entero(r, CtaManejaDocAnexos);
    ManejaReteFuenteCuenta = entero(r, CtaManejaReteFuente);
}

// R1: a foreign-currency account dates its document on the line's day
// (none while the day is not valid); any other account has no rate nor
// foreign value.
void ModeloRegistro::reglaMonedaExtranjera()
{
    if (AjustDifCambioCuenta == 1) {
        const QDate f = fechaDeLaLinea();
        FechaCreacionDocumento = f.isValid() ? f.toString(QStringLiteral("yyyyMMdd")) : QString();
    } else {
        TRMLinea = Decimal();
        ValorUSLinea = Monto();
        FechaCreacionDocumento.clear();
    }
}

// R2: a fixed-asset account on a fixed-asset voucher type asks the asset.
void ModeloRegistro::reglaActivoFijo(const QString& tipoActivo)
{
    if (ActivoFijoComprobante == 1 && ActivoFijoCuenta == 1)
        mostrarActivoFijo(tipoActivo);
}

// R3: Doc. 2 and Doc. 3 only on accounts with further documents.
void ModeloRegistro::reglaDocumentosAnexos()
{
    if (ManejaDocAnexosCuenta != 1) {
        habilitar(Campo::Documento2, false);
        habilitar(Campo::Documento3, false);
        fijarTexto(Campo::Documento2, QString());
        fijarTexto(Campo::Documento3, QString());
    } else {
        habilitar(Campo::Documento2, true);
        habilitar(Campo::Documento3, true);
    }
}

// R4: the concept only when both the account and the third party call for
// ISLR withholding; it then takes Doc. 2 (the concept's alias).
void ModeloRegistro::reglaConcepto()
{
    if (SujetoAReteFuenteTercero == 0 || ManejaReteFuenteCuenta == 0) {
        habilitar(Campo::Concepto, false);
    } else {
        habilitar(Campo::Concepto, true);
        habilitar(Campo::Documento2, false);
    }
}

void ModeloRegistro::mostrarActivoFijo(const QString& tipoActivo)
{
    ModeloActivoFijo& a = activoFijo();
    if (!SerialLinea.isEmpty())
        a.fijarSerial(SerialLinea);
    a.MovimientoActivo = TipoMovActivoLinea;
    a.TxtTipoActivo = tipoActivo;
    a.accionRegistro = AccionRegistro;
    if (io_.mostrarActivoFijo)
        io_.mostrarActivoFijo(a);
}

ModeloActivoFijo& ModeloRegistro::activoFijo()
{
    if (!activo_) {
        activo_ = std::make_unique<ModeloActivoFijo>(io_.catalogo, ctx_.EmpresaActual, ctx_.MatrizActual);
        activo_->accionRegistro = AccionRegistro;
        activo_->cargar(hoy());
    }
    return *activo_;
}

Resultado ModeloRegistro::ValidarCuenta()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QStringList r = elegir(consulta::cuenta(texto(Campo::Cuenta), ctx_.esSucursal(), ctx_.CuentaPorCobrarEmpresa,
                                                  ctx_.MatrizActual));
    if (!elegido(r)) {
        enfocar(Campo::Cuenta);
        return Resultado::exito();
    }
    if (entero(r, consulta::CtaStatus) == 0) {
        enfocar(Campo::Cuenta);
        return Resultado::rechazo(diario::MsgCuentaInactiva, nombreControl(Campo::Cuenta), diario::TituloInformacion);
    }
    fijarTexto(Campo::Cuenta, r.value(consulta::CtaCodigo - 1));
    if (entero(r, consulta::CtaEsPadre) != 0) {
        enfocar(Campo::Cuenta);
        return Resultado::rechazo(diario::MsgCuentaDetalle, nombreControl(Campo::Cuenta), diario::TituloInformacion);
    }
    aplicarCuenta(r);
    reglaMonedaExtranjera();
    reglaActivoFijo(texto(Campo::NombreCuenta));
    if (entero(r, consulta::CtaManejaTerc) != 0) {
        habilitar(Campo::Tercero, true);
        habilitar(Campo::NombreTercero, true);
        if (!UltimoTercero.isEmpty()) {
            fijarTexto(Campo::Tercero, UltimoTercero);
            fijarTexto(Campo::NombreTercero, UltimoNombreTercero);
        }
    } else {
        habilitar(Campo::Tercero, false);
        habilitar(Campo::NombreTercero, false);
        fijarTexto(Campo::Tercero, QString());
        fijarTexto(Campo::NombreTercero, QString());
    }
    if (entero(r, consulta::CtaManejaDoc) == 0) {
        habilitar(Campo::TipoDocumento, false);
        habilitar(Campo::NumeroDocumento, false);
        fijarTexto(Campo::TipoDocumento, QString());
        fijarTexto(Campo::NumeroDocumento, QString());
        fijarTexto(Campo::NombreDocumento, QString());
    } else {
        habilitar(Campo::TipoDocumento, true);
        habilitar(Campo::NumeroDocumento, true);
    }
    reglaDocumentosAnexos();
    reglaConcepto();
    enfocarSiguiente(Campo::Cuenta);
    return Resultado::exito();
}

void ModeloRegistro::BuscarCuenta()
{
    const QStringList r = elegir(consulta::cuentaExacta(texto(Campo::Cuenta)));
    if (!elegido(r))
        return;
    aplicarCuenta(r);
    reglaMonedaExtranjera();
    if (entero(r, consulta::CtaManejaTerc) != 0) {
        habilitar(Campo::Tercero, true);
    } else {
        habilitar(Campo::Tercero, false);
        habilitar(Campo::NombreTercero, false);
        fijarTexto(Campo::Tercero, QString());
        fijarTexto(Campo::NombreTercero, QString());
        enfocar(Campo::Descripcion);
    }
    reglaActivoFijo(texto(Campo::NombreCuenta));
    if (entero(r, consulta::CtaManejaDoc) != 1) {
        fijarTexto(Campo::NumeroDocumento, QString());
        fijarTexto(Campo::TipoDocumento, QString());
        fijarTexto(Campo::NombreDocumento, QString());
        habilitar(Campo::NumeroDocumento, false);
        habilitar(Campo::TipoDocumento, false);
    } else {
        habilitar(Campo::NumeroDocumento, true);
        habilitar(Campo::TipoDocumento, true);
    }
    reglaDocumentosAnexos();
    reglaConcepto();
}

// ---------------------------------------------------------------- third party

Resultado ModeloRegistro::ValidarTercero()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    const QString tecleado = texto(Campo::Tercero);
    const QStringList r = elegir(consulta::tercero(tecleado));
    auto olvidar = [this] {
        fijarTexto(Campo::NombreTercero, QString());
        SujetoAReteIVATercero = SujetoAReteFuenteTercero = TipoPersonaTercero = TipoRegimenTercero = 0;
    };
    if (elegido(r)) {
        fijarTexto(Campo::Tercero, r.value(0));
        fijarTexto(Campo::NombreTercero, r.value(1));
        SujetoAReteIVATercero = entero(r, 3);
        SujetoAReteFuenteTercero = entero(r, 4);
        TipoPersonaTercero = entero(r, 5);
        TipoRegimenTercero = entero(r, 6);
        reglaConcepto();
        enfocarSiguiente(Campo::Tercero);
        return Resultado::exito();
    }
    if (tecleado.trimmed().isEmpty()) {
        olvidar();
        enfocar(Campo::Tercero, false);
        return Resultado::exito();
    }
    if (!PuedeIncluirTercero(c_, ctx_.UsuarioActual)) {
        enfocar(Campo::Tercero);
        return Resultado::rechazo(diario::MsgTerceroNoExiste, nombreControl(Campo::Tercero), diario::TituloInformacion);
    }
    if (!io_.preguntar(diario::MsgCrearTercero)) {
        olvidar();
        enfocar(Campo::Tercero);
        return Resultado::exito();
    }
    const TerceroCreado t = io_.incluirTercero(tecleado);
    if (t.creado()) {
        fijarTexto(Campo::Tercero, t.Codigo);
        fijarTexto(Campo::NombreTercero, t.Nombre);
        SujetoAReteIVATercero = t.SujetoAReteIVA;
        SujetoAReteFuenteTercero = t.SujetoAReteFuente;
        TipoPersonaTercero = t.TipoPersona;
        TipoRegimenTercero = t.TipoRegimen;
        reglaConcepto();
        enfocarSiguiente(Campo::Tercero);
    } else {
        fijarTexto(Campo::NombreTercero, QString());
        SujetoAReteIVATercero = SujetoAReteFuenteTercero = 0;
        enfocar(Campo::Tercero);
    }
    return Resultado::exito();
}

void ModeloRegistro::RecargarTercero()
{
    if (AccionRegistro == AccNinguna || texto(Campo::Tercero).trimmed().isEmpty())
        return;
    const QStringList r = elegir(consulta::terceroExacto(texto(Campo::Tercero)));
    if (!elegido(r))
        return;
    fijarTexto(Campo::Tercero, r.value(0));
    fijarTexto(Campo::NombreTercero, r.value(1));
    SujetoAReteIVATercero = entero(r, 3);
    SujetoAReteFuenteTercero = entero(r, 4);
    TipoPersonaTercero = entero(r, 5);
    TipoRegimenTercero = entero(r, 6);
    if (ManejaReteFuenteCuenta != 0 && SujetoAReteFuenteTercero != 0) {
        habilitar(Campo::Concepto, true);
        habilitar(Campo::Documento2, false);
    } else {
        habilitar(Campo::Concepto, false);
    }
}

// ---------------------------------------------------------------- documents

Resultado ModeloRegistro::ValidarTipoDocumento()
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
        return Resultado::rechazo(diario::MsgDocumentoInactivo, nombreControl(Campo::TipoDocumento),
                                  diario::TituloInformacion);
    }
    fijarTexto(Campo::TipoDocumento, r.value(0));
    fijarTexto(Campo::NombreDocumento, r.value(1));
    enfocar(Campo::NumeroDocumento);
    return Resultado::exito();
}

Resultado ModeloRegistro::ValidarDocumentoDuplicado(bool& encontrado)
{
    const auto d = ConsultasDiario(c_).documentoRegistrado(ctx_.EmpresaActual, ctx_.MatrizActual,
                                                           texto(Campo::Tercero).trimmed(), texto(Campo::TipoDocumento),
                                                           texto(Campo::NumeroDocumento));
    encontrado = d.has_value();
    if (!d)
        return Resultado::exito();
    const QChar cr(u'\r');
    const QString m = diario::MsgDocumentoExiste + cr + cr + QStringLiteral("TIPO         :  ") + d->tipoComprobante + cr
                      + QStringLiteral("NUMERO   :  ") + d->numeroComprobante + cr + QStringLiteral("PERIODO  :  ")
                      + QString::number(d->mes) + QStringLiteral(" - ") + QString::number(d->ano);
    return Resultado::rechazo(m, QString(), diario::TituloInformacion);
}

Resultado ModeloRegistro::SaldosDocumento()
{
    const QString numero = texto(Campo::NumeroDocumento);
    const QStringList r = camposlinea::elegirSaldoDocumento(*this);
    if (elegido(r)) {
        fijarTexto(Campo::TipoDocumento, r.value(0));
        if (const Resultado t = ValidarTipoDocumento(); !t)
            io_.avisar(t);
        fijarTexto(Campo::NumeroDocumento, r.value(1));
        FechaCreacionDocumento.clear(); // an earlier line created the document
        const QString saldo = textoMonto(montoDe(r.value(4)), separadores);
        fijarTexto(Monto() < DebitoFaltante ? Campo::Debito : Campo::Credito, saldo);
    } else if (!numero.trimmed().isEmpty()) {
        // A number not among the open documents: this line creates it.
        const QDate f = fechaDeLaLinea();
        FechaCreacionDocumento = f.isValid() ? f.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    return Resultado::exito();
}

Resultado ModeloRegistro::EnterNumeroDocumento()
{
    if (!texto(Campo::NumeroDocumento).trimmed().isEmpty()) {
        bool encontrado = false;
        if (const Resultado d = ValidarDocumentoDuplicado(encontrado); !d)
            io_.avisar(d);
        if (ControlPagoCuenta == 1) {
            if (const Resultado s = SaldosDocumento(); !s)
                io_.avisar(s);
        } else {
            FechaCreacionDocumento.clear();
        }
    }
    enfocarSiguiente(Campo::NumeroDocumento);
    return Resultado::exito();
}

// ---------------------------------------------------------------- ISLR concept

void ModeloRegistro::aplicarConcepto(const QStringList& r)
{
    const ConceptoElegido e = leerConcepto(r, TipoPersonaTercero);
    fijarTexto(Campo::Concepto, e.codigo);
    fijarTexto(Campo::NombreConcepto, e.descripcion);
    BasePJConcepto = e.basePJ;
    BasePNConcepto = e.basePN;
    DeduccionPJConcepto = e.deduccionPJ;
    DeduccionPNConcepto = e.deduccionPN;
    PorcentajePJConcepto = e.porcentajePJ;
    PorcentajePNConcepto = e.porcentajePN;
    if (e.tipoConocido) {
        fijarTexto(Campo::Documento2, e.alias);
        CuentaRetencionConcepto = e.cuentaRetencion;
    }
}

Resultado ModeloRegistro::BuscarConceptoCuenta()
{
    if (AccionRegistro == AccNinguna)
        return Resultado::exito();
    if (texto(Campo::Cuenta).isEmpty() || texto(Campo::Tercero).trimmed().isEmpty())
        return Resultado::exito();
    const QStringList r =
        elegir(consulta::conceptoCuenta(c_.dialecto(), texto(Campo::Cuenta), texto(Campo::Concepto)));
    if (!elegido(r)) {
        enfocar(Campo::Concepto);
        return Resultado::exito();
    }
    aplicarConcepto(r);
    if (texto(Campo::Documento2).isEmpty()) {
        fijarTexto(Campo::Concepto, QString());
        enfocar(Campo::Concepto);
        return Resultado::rechazo(diario::MsgDefinaAlias, nombreControl(Campo::Concepto), diario::TituloInformacion);
    }
    if (CuentaRetencionConcepto.isEmpty()) {
        fijarTexto(Campo::Concepto, QString());
        enfocar(Campo::Concepto);
        return Resultado::rechazo(diario::MsgDefinaCuenta, nombreControl(Campo::Concepto), diario::TituloInformacion);
    }
    enfocarSiguiente(Campo::Concepto);
    return Resultado::exito();
}

void ModeloRegistro::CargarConceptoRetencion()
{
    if (SujetoAReteFuenteTercero == 0 || ManejaReteFuenteCuenta == 0) {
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

// ---------------------------------------------------------------- line checks

Resultado ModeloRegistro::ValidarLinea() const
{
    return camposlinea::validarLinea(
        *this, diasDelMes(),
        Resultado::rechazo(diario::MsgSeleccioneComprobante, nombreControl(Campo::CodigoComprobante),
                           diario::TituloInformacion),
        ActivoFijoComprobante == 1 && ActivoFijoCuenta == 1 && !(activo_ && activo_->completo()));
}

Resultado ModeloRegistro::ValidarMontoLinea() const { return camposlinea::validarMonto(*this); }

Resultado ModeloRegistro::ValidarLineaBanco() const
{
    if (!listasVisibles || !texto(Campo::Cuenta).contains(diario::GrupoCuentaBanco))
        return Resultado::exito();
    if (tipoElegido <= 0)
        return Resultado::aviso(diario::MsgSeleccioneTipoSalida, nombreControl(Campo::Tipo), diario::TituloInformacion);
    if (destinoElegido <= 0)
        return Resultado::aviso(diario::MsgSeleccioneDestino, nombreControl(Campo::Destino), diario::TituloInformacion);
    return Resultado::exito();
}

Resultado ModeloRegistro::Guardar()
{
    if (AccionRegistro != AccNuevo && AccionRegistro != AccModificar)
        return Resultado::exito();
    if (Resultado r = ValidarLineaBanco(); !r) {
        if (const auto c = campoDeControl(r.foco()))
            enfocar(*c);
        return r;
    }
    if (auto r = camposlinea::revisarAntesDeGuardar(
            *this, ValidarLinea(), [this] { return ValidarMontoLinea(); }, [this](Campo c) { enfocar(c); }))
        return *r;
    if (io_.guardarLinea)
        return io_.guardarLinea(*this);
    return Resultado::exito();
}

// ---------------------------------------------------------------- tax parameters, bank lines, companies

void ModeloRegistro::CargarParametrosImpuesto()
{
    AplicaRetencionBase = 0;
    const ParametrosImpuesto p = ConsultasDiario(c_).parametrosImpuesto(ctx_.MesProceso, ctx_.AnoProceso);
    if (p.hayParametro) {
        AplicaRetencionBase = p.aplicaRetencionBase;
        PorcentajeRetIVA = p.porcentajeRetIVA;
    }
    TasaImpuesto = p.tasaImpuesto;
    TasaImpuesto2 = p.tasaImpuesto2;
}

void ModeloRegistro::ConfigurarTipoDestino()
{
    auto plano = [this] {
        listasVisibles = false;
        habilitar(Campo::Tipo, false);
        habilitar(Campo::Destino, false);
    };
    try {
        ManejaTipoDestino = ConsultasDiario(c_).hayTablaValores();
        bool esNumero = false;
        const int tipo = texto(Campo::CodigoComprobante).trimmed().toInt(&esNumero);
        if (!esNumero) {
            // A voucher type that is not a number: no lists until the next
            // successful set-up.
            ManejaTipoDestino = false;
            plano();
            return;
        }
        if (diario::esTipoComprobanteBanco(tipo) && texto(Campo::Cuenta).contains(diario::GrupoCuentaBanco)
            && ManejaTipoDestino) {
            cargarListas();
            listasVisibles = true;
            habilitar(Campo::Tipo, true);
            habilitar(Campo::Destino, true);
        } else {
            plano();
        }
    } catch (const std::exception&) {
        ManejaTipoDestino = false;
        plano();
    }
}

bool ModeloRegistro::EmpresaDeCuenta(QString& empresa)
{
    const auto e = ConsultasDiario(c_).empresaDeCuenta(texto(Campo::Cuenta), ctx_.MatrizActual);
    if (!e)
        return false;
    empresa = *e;
    return true;
}

bool ModeloRegistro::GrupoConVariasEmpresas() { return ConsultasDiario(c_).grupoConVariasEmpresas(ctx_.MatrizActual); }

// ---------------------------------------------------------------- keys

Resultado ModeloRegistro::Enter(Campo c)
{
    const bool separadorConocido =
        separadores.decimal == QLatin1Char(',') || separadores.decimal == QLatin1Char('.');
    switch (c) {
    case Campo::CodigoComprobante:
        return ValidarComprobante();
    case Campo::Dia:
        return EnterDia();
    case Campo::Cuenta: {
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
        if (separadorConocido)
            enfocarSiguiente(c);
        return Resultado::exito();
    case Campo::Credito:
        if (separadorConocido)
            return Guardar();
        return Resultado::exito();
    case Campo::Documento2:
    case Campo::Documento3:
    case Campo::Descripcion:
    case Campo::FechaDoc:
    case Campo::Tipo:
    case Campo::Destino:
        enfocarSiguiente(c);
        return Resultado::exito();
    default:
        return Resultado::exito();
    }
}

} // namespace lib
