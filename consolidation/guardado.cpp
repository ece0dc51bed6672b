// The save and the deletion of a counterpart line: each one transaction on
// the model's connection, its numbers read inside it just before each
// insert, no dialog inside it; the grid is reloaded and the editor
// returned to browsing after the commit. The rows a line produces follow
// the journal's line rules (journal/reglas/reglaslinea.h).

#include "company/activosfijos.h"
#include "consolidation/consolidacion.h"
#include "consolidation/modeloconsolidacion.h"
#include "consolidation/tabla/tablaconsolidacion.h"
#include "database/columnas.h"
#include "database/conexion.h"
#include "journal/camposlinea.h"
#include "journal/diario.h"
#include "journal/escrituralinea.h"
#include "journal/reglas/reglaslinea.h"
#include "services/sesion.h"

namespace lib {

namespace {

const QString kNinguno = reglas::Ninguno;

// The columns a modification of a purchase writes (the category stays).
const QStringList& columnasActivoModificado()
{
    static const QStringList l{QStringLiteral("TipoActivo"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                               QStringLiteral("FechaAdq"), QStringLiteral("FechaDep"), QStringLiteral("MesDepreciacion"),
                               QStringLiteral("Descripcion"), QStringLiteral("Status")};
    return l;
}

QString oNinguno(const QString& t) { return t.trimmed().isEmpty() ? kNinguno : t; }
// The text columns are NOT NULL: an empty field is the empty text.
QString texto(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

} // namespace

// ---------------------------------------------------------------- the save

namespace {

reglas::EleccionActivo eleccion(const ModeloActivoFijo& a)
{
    reglas::EleccionActivo e;
    e.compra = a.opcion == ModeloActivoFijo::OptCompra;
    e.adicion = a.opcion == ModeloActivoFijo::OptAdicion;
    e.serial = a.TxtCodigoSerial;
    return e;
}

// The steps of one save, on the model and its connection; what it needs of
// the model is read before the transaction. Every write is announced by
// its step's name ("activo", "linea", "islr", "iva").
struct Guardado {
    ModeloConsolidacion& m;
    Conexion& c;
    ClaveConsolidacion k;
    reglas::MontosLinea montos;
    QDate fecha;
    QString serial = kNinguno;   // the line's serial

    bool esLineaActivo() const { return m.comprobante.ActivoFijo == 1 && m.cuenta.ActivoFijo == 1; }

    // The columns every row of the line shares.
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
        f.PorcentajeImpuesto = m.impuesto.tasaImpuesto;
        f.PorcentajeImpuesto2 = m.impuesto.tasaImpuesto2;
        f.LineaPertenece = m.LineaRegistro;
        f.ConceptoRetencion = texto(m.texto(Campo::Concepto));
        return f;
    }

    // The ISLR base nets out the month's rate; no third-party condition
    // on the IVA row here.
    reglas::CondicionesISLR condicionesISLR() const
    {
        return escrituralinea::condicionesISLR(m, m.TipoMovActivoLinea, m.impuesto.tasaImpuesto);
    }
    reglas::CondicionesIVA condicionesIVA() const
    {
        return escrituralinea::condicionesIVA(m, m.contexto().AgenteRetencionEmpresa == 1, std::nullopt);
    }
    FilaConsolidacion filaISLR(const reglas::FilaISLR& i) const { return escrituralinea::filaISLR(base(), i); }
    FilaConsolidacion filaIVA(const reglas::Lados& l) const
    {
        return escrituralinea::filaIVA(base(), l, m.cuenta.CuentaRetencionIVA);
    }

    DatosActivoFijo activo(bool nueva) const
    {
        const ModeloActivoFijo& a = m.activoFijo();
        DatosActivoFijo f;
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

    // The named columns of the row `f.Linea` of the voucher.
    void actualizar(const FilaConsolidacion& f, const QStringList& columnas, const QString& paso)
    {
        escribir(paso);
        columnasConsolidacion().actualizarCampos(c, f, columnas);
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
        escribir(QStringLiteral("activo"));
        borrarActivo(c, normalizarCodigo(k.Empresa), normalizarCodigo(k.Matriz), s);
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
    reglas::FilasRetencion retenciones(int g) const
    {
        return reglas::filasRetencion(grupo(g), m.texto(Campo::Cuenta), m.cuenta.CuentaRetencionIVA);
    }

    // ---- a new line

    // The fixed asset: the line's serial and movement; a purchase inserts
    // its asset row (an addition or a retirement only marks the line).
    void activoNuevo()
    {
        if (!esLineaActivo())
            return;
        const reglas::ActivoDeLinea a = reglas::activoDeLinea(true, eleccion(m.activoFijo()), true);
        serial = a.serial;
        m.TipoMovActivoLinea = a.tipoMovActivo;
        if (a.sentencia == reglas::SentenciaActivo::Insertar) {
            escribir(QStringLiteral("activo"));
            columnasActivoFijo().insertar(c, activo(true));
        }
    }

    // The keyed row, or one row per cost centre, under one group.
    void filasDeLaLinea()
    {
        m.GrupoLineaActual = Consolidaciones(c).siguienteGrupo(k);
        if (m.cuenta.CentroCosto != 1) {
            FilaConsolidacion f = base();
            f.GrupoLinea = m.GrupoLineaActual;
            insertar(f, QStringLiteral("linea"));
            return;
        }
        for (const reglas::ParteReparto& p : reglas::repartir(montos, escrituralinea::centros(c, m.texto(Campo::Cuenta)))) {
            FilaConsolidacion f = base();
            f.GrupoLinea = m.GrupoLineaActual;
            f.CentroCosto = oNinguno(p.centro);
            f.ValorDebito = p.montos.debito;
            f.ValorCredito = p.montos.credito;
            insertar(f, QStringLiteral("linea"));
        }
    }

    // The ISLR row, then the IVA row, on the opposite side.
    void retencionesNuevas()
    {
        if (m.cuenta.ManejaReteFuente != 0 && m.tercero.SujetoAReteFuente != 0) {
            const reglas::FilaISLR i = reglas::calcularISLR(montos, condicionesISLR(), m.texto(Campo::TipoDocumento));
            if (i.hayFila()) {
                FilaConsolidacion f = filaISLR(i);
                f.GrupoLinea = m.GrupoLineaActual;
                insertar(f, QStringLiteral("islr"));
            }
        }
        if (condicionesIVA().aplica()) {
            FilaConsolidacion f = filaIVA(reglas::montoIVA(montos, m.impuesto.porcentajeRetIVA));
            f.GrupoLinea = m.GrupoLineaActual;
            insertar(f, QStringLiteral("iva"));
        }
    }

    // ---- a changed line

    // The line's serial is the dialog's, whether or not it is an asset
    // line; a purchase updates its asset row, or inserts it when there is
    // none.
    void activoCambiado()
    {
        if (m.activoFijoCargado())
            serial = oNinguno(m.activoFijo().TxtCodigoSerial);
        if (!esLineaActivo())
            return;
        const reglas::ActivoDeLinea a = reglas::activoDeLinea(true, eleccion(m.activoFijo()), false);
        serial = a.serial;
        m.TipoMovActivoLinea = a.tipoMovActivo;
        if (a.sentencia != reglas::SentenciaActivo::ActualizarOInsertar)
            return;
        escribir(QStringLiteral("activo"));
        if (columnasActivoFijo().actualizarCampos(c, activo(false), columnasActivoModificado()) == 0) {
            escribir(QStringLiteral("activo"));
            columnasActivoFijo().insertar(c, activo(true));
        }
    }

    // The asset movement of a changed line's rows: none once it has no
    // serial.
    int movimientoDeFila() const { return serial == kNinguno ? int(reglas::MovNinguno) : m.TipoMovActivoLinea; }

    // The changed line's values on its row `linea`.
    FilaConsolidacion filaCambiada(int linea) const
    {
        FilaConsolidacion f = base();
        f.Linea = linea;
        f.TipoMovActivo = movimientoDeFila();
        return f;
    }

    // The split rows spread again over the account's centres; false when
    // the centres no longer match the group's split rows.
    bool repartoCambiado(int g)
    {
        const QVector<reglas::CentroReparto> centros = escrituralinea::centros(c, m.texto(Campo::Cuenta));
        const Recordset filas = c.consultar(
            QStringLiteral("SELECT Linea FROM CONSOLIDACION")
                + donde(QStringLiteral(" AND GrupoLinea = ? AND CentroCosto <> '*' ORDER BY Linea")),
            valores({g}));
        if (filas.cantidad() != centros.size())
            return false;
        const QVector<reglas::ParteReparto> partes = reglas::repartir(montos, centros);
        for (int i = 0; i < partes.size(); ++i) {
            FilaConsolidacion f = filaCambiada(filas.valor(i, 0).toInt());
            f.CentroCosto = oNinguno(partes[i].centro);
            f.ValorDebito = partes[i].montos.debito;
            f.ValorCredito = partes[i].montos.credito;
            actualizar(f, escrituralinea::columnasReparto() + QStringList{"ConceptoRetencion"}, QStringLiteral("linea"));
        }
        return true;
    }

    void filaCambiada()
    {
        actualizar(filaCambiada(m.texto(Campo::Linea).trimmed().toInt()), escrituralinea::columnasFila(),
                   QStringLiteral("linea"));
    }

    // A line that no longer moves its asset lets go of it: the user's rows
    // of this voucher lose the serial, and the asset row goes only when no
    // other pending or posted line of the target company uses it. A
    // purchase whose serial was changed lets go of the old one the same
    // way.
    void limpiezaActivo(const QString& serialAnterior, int movimientoAnterior)
    {
        const bool soltar = reglas::limpiarActivo(esLineaActivo(), serialAnterior, movimientoAnterior);
        const bool cambioSerial = esLineaActivo() && movimientoAnterior == reglas::MovCompra
                                  && !serialAnterior.isEmpty() && serialAnterior != kNinguno && serialAnterior != serial;
        if (soltar)
            ejecutar(QStringLiteral("activo"),
                     QStringLiteral("UPDATE CONSOLIDACION SET Serial = '*', TipoMovActivo = 0")
                         + donde(QStringLiteral(" AND Serial = ?")),
                     valores({serialAnterior}));
        if (soltar || cambioSerial)
            eliminarActivoSiLibre(serialAnterior);
    }

    // The ISLR row of an account that withholds it: inserted, updated or
    // deleted.
    void islrCambiada(int g)
    {
        if (m.cuenta.ManejaReteFuente == 0)
            return;
        const reglas::FilasRetencion ret = retenciones(g);
        const reglas::FilaISLR i = m.tercero.SujetoAReteFuente != 0
                                       ? reglas::calcularISLR(montos, condicionesISLR(), m.texto(Campo::TipoDocumento))
                                       : reglas::FilaISLR{};
        const bool conMontos = i.hayFila() || i.estado == reglas::EstadoISLR::ExcluidaPorActivo;
        if (!conMontos) {
            if (ret.islr)
                ejecutar(QStringLiteral("islr"), QStringLiteral("DELETE FROM CONSOLIDACION") + donde(QStringLiteral(" AND Linea = ?")),
                         valores({*ret.islr}));
        } else if (ret.islr) {
            FilaConsolidacion f = filaISLR(i);
            f.Linea = *ret.islr;
            f.TipoMovActivo = movimientoDeFila();
            actualizar(f, escrituralinea::columnasISLR(), QStringLiteral("islr"));
        } else if (i.hayFila()) {
            FilaConsolidacion f = filaISLR(i);
            f.GrupoLinea = g;
            insertar(f, QStringLiteral("islr"));
        }
    }

    // The IVA row: only updated.
    void ivaCambiada(int g)
    {
        const reglas::FilasRetencion ret = retenciones(g);
        if (!condicionesIVA().aplica() || !ret.iva)
            return;
        const reglas::Lados l = reglas::montoIVA(montos, m.impuesto.porcentajeRetIVA);
        m.NumeroLinea = *ret.iva;
        m.fijarTexto(Campo::Linea, QString::number(m.NumeroLinea));
        FilaConsolidacion f = filaCambiada(*ret.iva);
        f.ValorDebito = l.debito;
        f.ValorCredito = l.credito;
        actualizar(f, escrituralinea::columnasIVA() + QStringList{"ConceptoRetencion"}, QStringLiteral("iva"));
    }
};

} // namespace

Resultado ModeloConsolidacion::Guardar()
{
    if (auto r = camposlinea::revisarAntesDeGuardar(
            *this, ValidarLinea(), [this] { return ValidarMonto(); }, [this](Campo c) { enfocar(c); }))
        return *r;
    try {
        // A split account without a distribution would write no row of
        // the line: refused before anything is written.
        if ((AccionRegistro == AccNuevo || AccionRegistro == AccModificar) && cuenta.CentroCosto == 1
            && conexion().valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO WHERE CodigoCuenta = ?"),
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
    if (cuenta.AjustDifCambio != 0) {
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
        Transaccion t(conexion());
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
    Guardado g{*this, conexion(), clave(), {montoDe(Campo::Debito), montoDe(Campo::Credito)},
               QDate(ctx_.AnoProceso, ctx_.MesProceso, texto(Campo::Dia).trimmed().toInt())};
    g.activoNuevo();
    g.filasDeLaLinea();
    g.retencionesNuevas();
    plantilla.Descripcion = texto(Campo::Descripcion);
    plantilla.Tercero = texto(Campo::Tercero);
    plantilla.NombreTercero = texto(Campo::NombreTercero);
}

Resultado ModeloConsolidacion::guardarModificada()
{
    Guardado g{*this, conexion(), clave(), {montoDe(Campo::Debito), montoDe(Campo::Credito)},
               QDate(ctx_.AnoProceso, ctx_.MesProceso, texto(Campo::Dia).trimmed().toInt())};
    const int grupo = GrupoLineaModificada;
    const QString serialAnterior = SerialLinea;
    const int movimientoAnterior = TipoMovActivoLinea;
    g.activoCambiado();
    if (cuenta.CentroCosto == 1) {
        if (!g.repartoCambiado(grupo))
            return Resultado::aviso(diario::MsgCentrosCambiaron, QString(), diario::TituloInformacion);
    } else {
        g.filaCambiada();
    }
    g.limpiezaActivo(serialAnterior, movimientoAnterior);
    g.islrCambiada(grupo);
    g.ivaCambiada(grupo);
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
    Guardado g{*this, conexion(), clave(), {}, {}};
    try {
        Transaccion t(conexion());
        g.ejecutar(QStringLiteral("linea"), QStringLiteral("DELETE FROM CONSOLIDACION") + g.donde(QStringLiteral(" AND GrupoLinea = ?")),
                   g.valores({grupo}));
        const QVariantList activo{normalizarCodigo(EmpresaDestino), normalizarCodigo(MatrizDestino), SerialLinea};
        DatosActivoFijo filaActivo;
        filaActivo.Empresa = normalizarCodigo(EmpresaDestino);
        filaActivo.Matriz = normalizarCodigo(MatrizDestino);
        filaActivo.Serial = SerialLinea;
        filaActivo.Status = reglas::ActivoVigente;
        bool descartar = false;
        switch (reglas::activoAlEliminar(SerialLinea, TipoMovActivoLinea)) {
        case reglas::SentenciaActivo::Reactivar:
            g.escribir(QStringLiteral("activo"));
            columnasActivoFijo().actualizarCampos(conexion(), filaActivo, {QStringLiteral("Status")});
            break;
        case reglas::SentenciaActivo::Eliminar: {
            // Other movements of the serial, pending or posted in the target
            // company, keep the purchase; a missing asset row does not.
            const qlonglong otros =
                conexion().valor(QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Empresa = ? AND Matriz = ? "
                                        "AND Serial = ? AND TipoMovActivo <> 1"),
                         activo)
                    .toLongLong()
                + conexion().valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? "
                                          "AND Serial = ? AND TipoMovActivo <> 1"),
                           activo)
                      .toLongLong();
            if (otros > 0)
                return fin(Resultado::rechazo(diario::MsgEliminarVariacionPrimero, QString(), diario::TituloInformacion));
            g.escribir(QStringLiteral("activo"));
            borrarActivo(conexion(), filaActivo.Empresa, filaActivo.Matriz, filaActivo.Serial);
            descartar = true;
            break;
        }
        default:
            break;
        }
        t.confirmar();
        if (descartar)
            descartarActivo();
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
