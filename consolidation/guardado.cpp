// The save and the deletion of a counterpart line: each one transaction on
// the model's connection, its numbers read inside it just before each
// insert, no dialog inside it; the grid is reloaded and the editor
// returned to browsing after the commit. The rows a line produces follow
// the journal's line rules (journal/reglas/reglaslinea.h).

#include "consolidation/consolidacion.h"
#include "consolidation/modeloconsolidacion.h"
#include "database/columnas.h"
#include "database/conexion.h"
#include "journal/camposlinea.h"
#include "journal/diario.h"
#include "journal/reglas/reglaslinea.h"
#include "services/sesion.h"

namespace lib {

namespace {

const QString kNinguno = reglas::Ninguno;

// One row of CONSOLIDACION as the editor writes it (Tipo, Conciliado and
// Fechadoc take their defaults).
struct FilaConsolidacion {
    QString EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, NumeroComprobante;
    int Linea = 0;
    QString Cuenta;
    QDate Fecha;
    QString TipoDocumento, Documento, Documento2, Documento3, CentroCosto;
    Monto ValorDebito, ValorCredito;
    QString Tercero, Descripcion, Usuario;
    int GrupoLinea = 0;
    QString Serial;
    int TipoMovActivo = 0;
    Decimal TRM;
    Monto DebitoUS, CreditoUS;
    std::optional<QDateTime> FechaCreacion;   // none: NULL
    Decimal PorcentajeImpuesto, PorcentajeImpuesto2;
    int LineaPertenece = 0;
    QString ConceptoRetencion;
};

const ListaColumnas<FilaConsolidacion>& columnasConsolidacion()
{
    using F = FilaConsolidacion;
    using L = ListaColumnas<F>;
    static const L l(QStringLiteral("CONSOLIDACION"),
                     {L::clave("EmpresaC", &F::EmpresaC),
                      L::clave("MatrizC", &F::MatrizC),
                      L::clave("Empresa", &F::Empresa),
                      L::clave("Matriz", &F::Matriz),
                      L::campo("TipoComprobante", &F::TipoComprobante),
                      L::campo("NumeroComprobante", &F::NumeroComprobante),
                      L::clave("Linea", &F::Linea),
                      L::campo("Cuenta", &F::Cuenta),
                      L::campo("Fecha", &F::Fecha),
                      L::campo("TipoDocumento", &F::TipoDocumento),
                      L::campo("Documento", &F::Documento),
                      L::campo("Documento2", &F::Documento2),
                      L::campo("Documento3", &F::Documento3),
                      L::campo("CentroCosto", &F::CentroCosto),
                      L::campo("ValorDebito", &F::ValorDebito),
                      L::campo("ValorCredito", &F::ValorCredito),
                      L::campo("Tercero", &F::Tercero),
                      L::campo("Descripcion", &F::Descripcion),
                      L::clave("Usuario", &F::Usuario),
                      L::campo("GrupoLinea", &F::GrupoLinea),
                      L::campo("Serial", &F::Serial),
                      L::campo("TipoMovActivo", &F::TipoMovActivo),
                      L::campo("TRM", &F::TRM),
                      L::campo("DebitoUS", &F::DebitoUS),
                      L::campo("CreditoUS", &F::CreditoUS),
                      L::campo("FechaCreacion", &F::FechaCreacion),
                      L::campo("PorcentajeImpuesto", &F::PorcentajeImpuesto),
                      L::campo("PorcentajeImpuesto2", &F::PorcentajeImpuesto2),
                      L::campo("LineaPertenece", &F::LineaPertenece),
                      L::campo("ConceptoRetencion", &F::ConceptoRetencion)});
    return l;
}

// The asset row of a purchase.
struct FilaActivo {
    QString Empresa, Matriz, Serial, TipoActivo, Marca, Modelo;
    QDate FechaAdq, FechaDep;
    int MesDepreciacion = 0;
    QString Descripcion;
    int Status = reglas::ActivoVigente;
};

const ListaColumnas<FilaActivo>& columnasActivo()
{
    using F = FilaActivo;
    using L = ListaColumnas<F>;
    static const L l(QStringLiteral("ACTIVOFIJO"),
                     {L::clave("Empresa", &F::Empresa), L::clave("Matriz", &F::Matriz), L::clave("Serial", &F::Serial),
                      L::campo("TipoActivo", &F::TipoActivo), L::campo("Marca", &F::Marca),
                      L::campo("Modelo", &F::Modelo), L::campo("FechaAdq", &F::FechaAdq),
                      L::campo("FechaDep", &F::FechaDep), L::campo("MesDepreciacion", &F::MesDepreciacion),
                      L::campo("Descripcion", &F::Descripcion), L::campo("Status", &F::Status)});
    return l;
}

QString oNinguno(const QString& t) { return t.trimmed().isEmpty() ? kNinguno : t; }
// The text columns are NOT NULL: an empty field is the empty text.
QString texto(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

} // namespace

// ---------------------------------------------------------------- the save

namespace {

// What one save needs of the model, read once before the transaction.
struct Guardado {
    ModeloConsolidacion& m;
    Conexion& c;
    ClaveConsolidacion k;
    reglas::MontosLinea montos;
    QDate fecha;
    QString serial = kNinguno;   // the line's serial

    FilaConsolidacion base() const
    {
        FilaConsolidacion f;
        f.EmpresaC = normalizarCodigo(k.EmpresaC);
        f.MatrizC = normalizarCodigo(k.MatrizC);
        f.Empresa = normalizarCodigo(k.Empresa);
        f.Matriz = normalizarCodigo(k.Matriz);
        f.Usuario = normalizarCodigo(k.Usuario);
        f.TipoComprobante = m.texto(Campo::CodigoComprobante);
        f.NumeroComprobante = texto(m.TxtNumero);
        f.Cuenta = m.texto(Campo::Cuenta);
        f.Fecha = fecha;
        f.TipoDocumento = oNinguno(m.texto(Campo::TipoDocumento));
        f.Documento = texto(m.texto(Campo::NumeroDocumento));
        f.Documento2 = texto(m.texto(Campo::Documento2));
        f.Documento3 = texto(m.texto(Campo::Documento3));
        f.CentroCosto = kNinguno;
        f.ValorDebito = montos.debito;
        f.ValorCredito = montos.credito;
        f.Tercero = oNinguno(m.texto(Campo::Tercero));
        f.Descripcion = texto(m.texto(Campo::Descripcion));
        f.Serial = serial;
        f.TipoMovActivo = m.TipoMovActivoLinea;
        f.TRM = m.TRMLinea;
        f.DebitoUS = montos.debito.esCero() ? Monto() : m.ValorUSLinea;
        f.CreditoUS = montos.credito.esCero() ? Monto() : m.ValorUSLinea;
        if (m.FechaDocumento.isValid())
            f.FechaCreacion = QDateTime(m.FechaDocumento, QTime(0, 0));
        f.PorcentajeImpuesto = m.TasaImpuesto;
        f.PorcentajeImpuesto2 = m.TasaImpuesto2;
        f.LineaPertenece = m.LineaRegistro;
        f.ConceptoRetencion = texto(m.texto(Campo::Concepto));
        return f;
    }

    QVector<reglas::CentroReparto> centros() const
    {
        const Recordset r = c.consultar(QStringLiteral("SELECT CodigoCentroCosto, Porcentaje FROM CUENTACENTROCOSTO "
                                                       "WHERE CodigoCuenta = ? ORDER BY CodigoCentroCosto"),
                                        {normalizarCodigo(m.texto(Campo::Cuenta))});
        QVector<reglas::CentroReparto> v;
        for (int i = 0; i < r.cantidad(); ++i)
            v.push_back({r.valor(i, 0).toString().trimmed(), Decimal::desdeVariant(r.valor(i, 1)).value_or(Decimal())});
        return v;
    }

    reglas::CondicionesISLR condicionesISLR() const
    {
        reglas::CondicionesISLR x;
        x.cuentaManeja = m.CuentaReteFuente != 0;
        x.terceroSujeto = m.TerceroReteFuente != 0;
        x.tipoPersona = m.TerceroTipoPersona;
        x.PJ = {m.ConceptoBasePJ, m.ConceptoDeduccionPJ, m.ConceptoPorcentajePJ};
        x.PN = {m.ConceptoBasePN, m.ConceptoDeduccionPN, m.ConceptoPorcentajePN};
        x.cuentaRetencion = m.ConceptoCuentaRetencion;
        x.aplicaRetencionBase = m.ParamAplicaRetBase == 1;
        x.activoFijoCuenta = m.CuentaActivoFijo == 1;
        x.activoFijoComprobante = m.ComprobanteActivoFijo == 1;
        x.tipoMovActivo = m.TipoMovActivoLinea;
        x.tasaIVA = m.TasaImpuesto;   // the month's rate
        return x;
    }

    reglas::CondicionesIVA condicionesIVA() const
    {
        reglas::CondicionesIVA x;
        x.cuentaManeja = m.CuentaManejaRetIVA == 1;
        x.empresaAgente = m.contexto().AgenteRetencionEmpresa == 1;
        x.cuentaRetIVA = m.CuentaRetIVALinea;
        x.comprobanteRetiene = m.ComprobanteRetIVA == 1;
        return x;   // no third-party condition here
    }

    FilaConsolidacion filaISLR(const reglas::FilaISLR& i) const
    {
        FilaConsolidacion f = base();
        f.Cuenta = i.cuenta;
        f.TipoDocumento = i.tipoDocumento;
        f.Documento2 = texto(QString());
        f.Documento3 = texto(QString());
        f.ValorDebito = i.montos.debito;
        f.ValorCredito = i.montos.credito;
        f.ConceptoRetencion = texto(QString());
        return f;
    }

    FilaConsolidacion filaIVA(const reglas::Lados& l) const
    {
        FilaConsolidacion f = base();
        f.Cuenta = m.CuentaRetIVALinea;
        f.ValorDebito = l.debito;
        f.ValorCredito = l.credito;
        f.Serial = kNinguno;
        f.TipoMovActivo = reglas::MovNinguno;
        return f;
    }

    FilaActivo activo(bool nueva) const
    {
        const ModeloActivoFijo& a = m.activoFijo();
        FilaActivo f;
        f.Empresa = normalizarCodigo(k.Empresa);
        f.Matriz = normalizarCodigo(k.Matriz);
        f.Serial = serial;
        // The asset's type stays the line's account, as its purchase wrote
        // it (the dialog shows the account's name there).
        f.TipoActivo = texto(m.texto(Campo::Cuenta));
        f.Marca = texto(a.TxtMarca);
        f.Modelo = texto(a.TxtModelo);
        f.FechaAdq = nueva ? fecha : a.dtpFecha;
        f.FechaDep = a.dtpFechaDep;
        f.MesDepreciacion = a.TxtMesDep.trimmed().toInt();
        f.Descripcion = texto(a.txtDescripcion);
        return f;
    }

    int insertar(FilaConsolidacion f, const QString& paso)
    {
        f.Linea = Consolidaciones(c).siguienteLinea(k);
        m.NumeroLinea = f.Linea;
        m.fijarTexto(Campo::Linea, QString::number(f.Linea));
        escribir(paso);
        columnasConsolidacion().insertar(c, f);
        return f.Linea;
    }

    void escribir(const QString& paso)
    {
        if (m.interaccion().antesDeEscribir)
            m.interaccion().antesDeEscribir(paso);
    }

    int ejecutar(const QString& paso, const QString& sql, const QVariantList& v)
    {
        escribir(paso);
        return c.ejecutar(sql, v);
    }

    // Rows of the voucher: the condition and its values, then more.
    QString donde(const QString& mas) const { return QStringLiteral(" WHERE ") + ClaveConsolidacion::condicion() + mas; }
    QVariantList valores(const QVariantList& mas) const { return k.valores() + mas; }

    // No other pending line of the target company (any user, any origin)
    // and no posted one carries the serial.
    bool serialLibre(const QString& s) const
    {
        const QVariantList v{normalizarCodigo(k.Empresa), normalizarCodigo(k.Matriz), s};
        return c.valor(QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Empresa = ? AND Matriz = ? AND Serial = ?"),
                       v).toLongLong() == 0
               && c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND Serial = ?"),
                          v).toLongLong() == 0;
    }

    void eliminarActivoSiLibre(const QString& s)
    {
        if (s.trimmed().isEmpty() || s == kNinguno || !serialLibre(s))
            return;
        ejecutar(QStringLiteral("activo"),
                 QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Serial = ?"),
                 {normalizarCodigo(k.Empresa), normalizarCodigo(k.Matriz), s});
    }

    QVector<reglas::FilaGrupo> grupo(int g) const
    {
        const Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta FROM CONSOLIDACION") + donde(QStringLiteral(" AND GrupoLinea = ? ORDER BY Linea")),
                                        valores({g}));
        QVector<reglas::FilaGrupo> v;
        for (int i = 0; i < r.cantidad(); ++i)
            v.push_back({r.valor(i, 0).toInt(), r.valor(i, 1).toString().trimmed()});
        return v;
    }
};

reglas::EleccionActivo eleccion(const ModeloActivoFijo& a)
{
    reglas::EleccionActivo e;
    e.compra = a.opcion == ModeloActivoFijo::OptCompra;
    e.adicion = a.opcion == ModeloActivoFijo::OptAdicion;
    e.serial = a.TxtCodigoSerial;
    return e;
}

} // namespace

Resultado ModeloConsolidacion::Guardar()
{
    if (auto r = camposlinea::revisarAntesDeGuardar(
            *this, ValidarLinea(), [this] { return ValidarMonto(); }, [this](Campo c) { enfocar(c); }))
        return *r;
    try {
        // A split account without a distribution would write no row of
        // the line: refused before anything is written.
        if ((AccionRegistro == AccNuevo || AccionRegistro == AccModificar) && CuentaCentroCosto == 1
            && c_.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO WHERE CodigoCuenta = ?"),
                        {normalizarCodigo(texto(Campo::Cuenta))})
                       .toLongLong()
                   == 0)
            return Resultado::rechazo(diario::MsgSinDistribucion, nombreControl(Campo::Cuenta),
                                      diario::TituloInformacion);
    } catch (const std::exception& e) {
        return Resultado::rechazo(mensajeDeError(e).texto, QString(), consolidacion::TituloErrorGuardar)
                   .conDetalle(mensajeDeError(e).detalle);
    }
    // Foreign currency, before the transaction.
    DebitoUSLinea = CreditoUSLinea = Monto();
    if (CuentaDifCambio != 0) {
        if (io_.ajusteDifCambio)
            io_.ajusteDifCambio(ValorUSLinea, TRMLinea);
        if (montoDe(Campo::Credito).esCero())
            DebitoUSLinea = ValorUSLinea;
        else
            CreditoUSLinea = ValorUSLinea;
    }
    const int accion = AccionRegistro;
    Resultado r = Resultado::exito();
    try {
        Transaccion t(c_);
        if (accion == AccNuevo)
            guardarNueva();
        else if (accion == AccModificar)
            r = guardarModificada();
        if (r.ok())
            t.confirmar();
    } catch (const std::exception& e) {
        // Nothing of the save remains; the line action stays open.
        return Resultado::rechazo(mensajeDeError(e).texto, QString(), consolidacion::TituloErrorGuardar)
                   .conDetalle(mensajeDeError(e).detalle);
    }
    CargarConsolidacion();
    MostrarTotales();
    Cancelar();
    return r;
}

void ModeloConsolidacion::guardarNueva()
{
    Guardado g{*this, c_, clave(), {montoDe(Campo::Debito), montoDe(Campo::Credito)},
               QDate(ctx_.AnoProceso, ctx_.MesProceso, texto(Campo::Dia).trimmed().toInt())};
    // The fixed asset: the line's serial and movement; a purchase inserts
    // its asset row (an addition or a retirement only marks the line).
    if (esLineaActivo()) {
        const reglas::ActivoDeLinea a = reglas::activoDeLinea(true, eleccion(activoFijo()), true);
        g.serial = a.serial;
        TipoMovActivoLinea = a.tipoMovActivo;
        if (a.sentencia == reglas::SentenciaActivo::Insertar) {
            g.escribir(QStringLiteral("activo"));
            columnasActivo().insertar(c_, g.activo(true));
        }
    }
    // The keyed row, or one row per cost centre, under one group.
    if (CuentaCentroCosto == 1) {
        const QVector<reglas::ParteReparto> partes = reglas::repartir(g.montos, g.centros());
        GrupoLineaNueva = Consolidaciones(c_).siguienteGrupo(g.k);
        for (const reglas::ParteReparto& p : partes) {
            FilaConsolidacion f = g.base();
            f.GrupoLinea = GrupoLineaNueva;
            f.CentroCosto = oNinguno(p.centro);
            f.ValorDebito = p.montos.debito;
            f.ValorCredito = p.montos.credito;
            g.insertar(f, QStringLiteral("linea"));
        }
    } else {
        FilaConsolidacion f = g.base();
        GrupoLineaNueva = Consolidaciones(c_).siguienteGrupo(g.k);
        f.GrupoLinea = GrupoLineaNueva;
        g.insertar(f, QStringLiteral("linea"));
    }
    // The ISLR row, then the IVA row, on the opposite side.
    if (CuentaReteFuente != 0 && TerceroReteFuente != 0) {
        const reglas::FilaISLR i = reglas::calcularISLR(g.montos, g.condicionesISLR(), texto(Campo::TipoDocumento));
        if (i.hayFila()) {
            FilaConsolidacion f = g.filaISLR(i);
            f.GrupoLinea = GrupoLineaNueva;
            g.insertar(f, QStringLiteral("islr"));
        }
    }
    if (g.condicionesIVA().aplica()) {
        FilaConsolidacion f = g.filaIVA(reglas::montoIVA(g.montos, ParamPorcRetIva));
        f.GrupoLinea = GrupoLineaNueva;
        g.insertar(f, QStringLiteral("iva"));
    }
    DescripcionAnterior = texto(Campo::Descripcion);
    TerceroAnterior = texto(Campo::Tercero);
    NombreTerceroAnterior = texto(Campo::NombreTercero);
}

Resultado ModeloConsolidacion::guardarModificada()
{
    Guardado g{*this, c_, clave(), {montoDe(Campo::Debito), montoDe(Campo::Credito)},
               QDate(ctx_.AnoProceso, ctx_.MesProceso, texto(Campo::Dia).trimmed().toInt())};
    const int grupo = GrupoLineaEditada;
    const QString serialAnterior = SerialLinea;
    const int movimientoAnterior = TipoMovActivoLinea;
    // The line's serial: the dialog's, whether or not it is an asset line.
    if (activo_)
        g.serial = oNinguno(activo_->TxtCodigoSerial);
    // 1. A purchase updates its asset row, or inserts it when there is none.
    if (esLineaActivo()) {
        const reglas::ActivoDeLinea a = reglas::activoDeLinea(true, eleccion(activoFijo()), false);
        g.serial = a.serial;
        TipoMovActivoLinea = a.tipoMovActivo;
        if (a.sentencia == reglas::SentenciaActivo::ActualizarOInsertar) {
            g.escribir(QStringLiteral("activo"));
            if (columnasActivo().actualizar(c_, g.activo(false)) == 0) {
                g.escribir(QStringLiteral("activo"));
                columnasActivo().insertar(c_, g.activo(true));
            }
        }
    }
    const int movimiento = g.serial == kNinguno ? int(reglas::MovNinguno) : TipoMovActivoLinea;
    const FilaConsolidacion b = g.base();
    const QVariantList comunes{b.Tercero,       b.Descripcion,         b.TipoDocumento, b.Documento, b.Documento2,
                               b.Documento3};
    const QVariantList resto{movimiento,   b.TRM.toString(),        QVariant::fromValue(b.DebitoUS),
                             QVariant::fromValue(b.CreditoUS), b.PorcentajeImpuesto.toString(),
                             b.PorcentajeImpuesto2.toString(),  b.ConceptoRetencion};
    if (CuentaCentroCosto == 1) {
        // 2. The split rows, spread again over the account's centres.
        const QVector<reglas::CentroReparto> centros = g.centros();
        const Recordset filas = c_.consultar(
            QStringLiteral("SELECT Linea FROM CONSOLIDACION")
                + g.donde(QStringLiteral(" AND GrupoLinea = ? AND CentroCosto <> '*' ORDER BY Linea")),
            g.valores({grupo}));
        if (filas.cantidad() != centros.size())
            return Resultado::aviso(diario::MsgCentrosCambiaron, QString(), diario::TituloInformacion);
        const QVector<reglas::ParteReparto> partes = reglas::repartir(g.montos, centros);
        for (int i = 0; i < partes.size(); ++i) {
            QVariantList v = comunes;
            v.insert(1, oNinguno(partes[i].centro));
            v << QVariant::fromValue(partes[i].montos.debito) << QVariant::fromValue(partes[i].montos.credito);
            v += resto;
            g.ejecutar(QStringLiteral("linea"),
                       QStringLiteral("UPDATE CONSOLIDACION SET Tercero = ?, CentroCosto = ?, Descripcion = ?, "
                                      "TipoDocumento = ?, Documento = ?, Documento2 = ?, Documento3 = ?, "
                                      "ValorDebito = ?, ValorCredito = ?, TipoMovActivo = ?, TRM = ?, DebitoUS = ?, "
                                      "CreditoUS = ?, PorcentajeImpuesto = ?, PorcentajeImpuesto2 = ?, "
                                      "ConceptoRetencion = ?")
                           + g.donde(QStringLiteral(" AND Linea = ?")),
                       v + g.valores({filas.valor(i, 0)}));
        }
    } else {
        // 3. The keyed row.
        QVariantList v = comunes;
        v << QVariant::fromValue(b.ValorDebito) << QVariant::fromValue(b.ValorCredito) << g.serial;
        v += resto;
        g.ejecutar(QStringLiteral("linea"),
                   QStringLiteral("UPDATE CONSOLIDACION SET Tercero = ?, Descripcion = ?, TipoDocumento = ?, "
                                  "Documento = ?, Documento2 = ?, Documento3 = ?, ValorDebito = ?, ValorCredito = ?, "
                                  "Serial = ?, TipoMovActivo = ?, TRM = ?, DebitoUS = ?, CreditoUS = ?, "
                                  "PorcentajeImpuesto = ?, PorcentajeImpuesto2 = ?, ConceptoRetencion = ?")
                       + g.donde(QStringLiteral(" AND Linea = ?")),
                   v + g.valores({texto(Campo::Linea).trimmed().toInt()}));
    }
    // 4. A line that no longer moves its asset lets go of it: the user's
    // rows of this voucher lose the serial, and the asset row goes only
    // when no other pending or posted line of the target company uses it.
    // A purchase whose serial was changed lets go of the old one the same
    // way.
    const bool soltar = reglas::limpiarActivo(esLineaActivo(), serialAnterior, movimientoAnterior);
    const bool cambioSerial = esLineaActivo() && movimientoAnterior == reglas::MovCompra
                              && !serialAnterior.isEmpty() && serialAnterior != kNinguno
                              && serialAnterior != g.serial;
    if (soltar) {
        g.ejecutar(QStringLiteral("activo"),
                   QStringLiteral("UPDATE CONSOLIDACION SET Serial = '*', TipoMovActivo = 0")
                       + g.donde(QStringLiteral(" AND Serial = ?")),
                   g.valores({serialAnterior}));
    }
    if (soltar || cambioSerial)
        g.eliminarActivoSiLibre(serialAnterior);
    // 5. The ISLR row: inserted, updated or deleted.
    QVector<reglas::FilaGrupo> filas = g.grupo(grupo);
    const QString cuenta = texto(Campo::Cuenta);
    reglas::FilasRetencion ret = reglas::filasRetencion(filas, cuenta, CuentaRetIVALinea);
    if (CuentaReteFuente != 0) {
        const reglas::FilaISLR i = TerceroReteFuente != 0
                                       ? reglas::calcularISLR(g.montos, g.condicionesISLR(), texto(Campo::TipoDocumento))
                                       : reglas::FilaISLR{};
        const bool conMontos = i.hayFila() || i.estado == reglas::EstadoISLR::ExcluidaPorActivo;
        if (!conMontos) {
            if (ret.islr)
                g.ejecutar(QStringLiteral("islr"), QStringLiteral("DELETE FROM CONSOLIDACION") + g.donde(QStringLiteral(" AND Linea = ?")),
                           g.valores({*ret.islr}));
        } else if (ret.islr) {
            const FilaConsolidacion f = g.filaISLR(i);
            g.ejecutar(QStringLiteral("islr"),
                       QStringLiteral("UPDATE CONSOLIDACION SET Cuenta = ?, ValorDebito = ?, ValorCredito = ?, "
                                      "TipoMovActivo = ?, TipoDocumento = ?, Documento = ?, Documento2 = '', "
                                      "Documento3 = '', Tercero = ?, Descripcion = ?, PorcentajeImpuesto = ?, "
                                      "PorcentajeImpuesto2 = ?, ConceptoRetencion = ''")
                           + g.donde(QStringLiteral(" AND Linea = ?")),
                       QVariantList{f.Cuenta, QVariant::fromValue(f.ValorDebito), QVariant::fromValue(f.ValorCredito),
                                    movimiento, f.TipoDocumento, f.Documento, f.Tercero, f.Descripcion,
                                    f.PorcentajeImpuesto.toString(), f.PorcentajeImpuesto2.toString()}
                           + g.valores({*ret.islr}));
        } else if (i.hayFila()) {
            FilaConsolidacion f = g.filaISLR(i);
            f.GrupoLinea = grupo;
            g.insertar(f, QStringLiteral("islr"));
        }
        filas = g.grupo(grupo);
        ret = reglas::filasRetencion(filas, cuenta, CuentaRetIVALinea);
    }
    // 6. The IVA row: only updated.
    if (g.condicionesIVA().aplica() && ret.iva) {
        const reglas::Lados l = reglas::montoIVA(g.montos, ParamPorcRetIva);
        NumeroLinea = *ret.iva;
        fijarTexto(Campo::Linea, QString::number(NumeroLinea));
        g.ejecutar(QStringLiteral("iva"),
                   QStringLiteral("UPDATE CONSOLIDACION SET ValorDebito = ?, ValorCredito = ?, TipoDocumento = ?, "
                                  "Documento = ?, Documento2 = ?, Documento3 = ?, Tercero = ?, Descripcion = ?, "
                                  "PorcentajeImpuesto = ?, PorcentajeImpuesto2 = ?, ConceptoRetencion = ?")
                       + g.donde(QStringLiteral(" AND Linea = ?")),
                   QVariantList{QVariant::fromValue(l.debito), QVariant::fromValue(l.credito), b.TipoDocumento,
                                b.Documento, b.Documento2, b.Documento3, b.Tercero, b.Descripcion,
                                b.PorcentajeImpuesto.toString(), b.PorcentajeImpuesto2.toString(), b.ConceptoRetencion}
                       + g.valores({*ret.iva}));
    }
    return Resultado::exito();
}

// ---------------------------------------------------------------- the deletion

Resultado ModeloConsolidacion::EliminarLinea()
{
    AccionRegistro = AccEliminar;
    const bool hay = filaActual >= 1 && filaActual <= lineas_.size();
    const int grupo = hay ? lineas_[filaActual - 1].GrupoLinea : 0;
    auto fin = [this](Resultado r) {
        AccionRegistro = AccNinguna;
        return r;
    };
    if (!hay || grupo == 0 || !io_.preguntar(diario::MsgEliminarLinea))
        return fin(Resultado::exito());
    Guardado g{*this, c_, clave(), {}, {}};
    try {
        Transaccion t(c_);
        g.ejecutar(QStringLiteral("linea"), QStringLiteral("DELETE FROM CONSOLIDACION") + g.donde(QStringLiteral(" AND GrupoLinea = ?")),
                   g.valores({grupo}));
        const QVariantList activo{normalizarCodigo(EmpresaDestino), normalizarCodigo(MatrizDestino), SerialLinea};
        bool descartar = false;
        switch (reglas::activoAlEliminar(SerialLinea, TipoMovActivoLinea)) {
        case reglas::SentenciaActivo::Reactivar:
            g.ejecutar(QStringLiteral("activo"),
                       QStringLiteral("UPDATE ACTIVOFIJO SET Status = 1 WHERE Empresa = ? AND Matriz = ? AND Serial = ?"),
                       activo);
            break;
        case reglas::SentenciaActivo::Eliminar: {
            // Other movements of the serial, pending or posted in the target
            // company, keep the purchase; a missing asset row does not.
            const qlonglong otros =
                c_.valor(QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Empresa = ? AND Matriz = ? "
                                        "AND Serial = ? AND TipoMovActivo <> 1"),
                         activo)
                    .toLongLong()
                + c_.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? "
                                          "AND Serial = ? AND TipoMovActivo <> 1"),
                           activo)
                      .toLongLong();
            if (otros > 0)
                return fin(Resultado::rechazo(diario::MsgEliminarVariacionPrimero, QString(), diario::TituloInformacion));
            g.ejecutar(QStringLiteral("activo"),
                       QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Serial = ?"), activo);
            descartar = true;
            break;
        }
        default:
            break;
        }
        t.confirmar();
        if (descartar)
            activo_.reset();
    } catch (const std::exception& e) {
        return fin(Resultado::rechazo(mensajeDeError(e).texto, QString(), diario::TituloInformacion)
                       .conDetalle(mensajeDeError(e).detalle));
    }
    CargarConsolidacion();
    MostrarTotales();
    Cancelar();
    return fin(Resultado::exito());
}

} // namespace lib
