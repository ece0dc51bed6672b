/*
 * Connects to the store's database, fills the account map from its PARAMETROS row and finds which
 * codes the accounting database lacks. One table of column names and member pointers drives both
 * the SELECT and the assignments, so the two cannot drift apart. The map has to be loaded before
 * cuentasVerificadasVentas is called, because that function copies the codes it finds there.
 * VerificacionCodigos remembers its answers for as long as the object lives, and the message
 * functions only word what it reports.
 */
#include "interfaces/backoffice/parametrosoficina.h"

#include <QVector>

#include "database/conexion.h"
#include "interfaces/conexionhermana.h"

namespace lib {

namespace {

// The columns of PARAMETROS, each with the field of the map it fills: one
// list for the read and for its column names.
struct ColumnaParametro {
    const char* columna;
    // A pointer to member, so that one loop can write to a different QString of the map on each
    // turn.
    QString MapaCuentasOficina::*campo;
};
const QVector<ColumnaParametro>& listaParametros()
{
    // A new parameter needs an entry here and a field in the map, and PARAMETROS must have the
    // column, because the SELECT names it.
    static const QVector<ColumnaParametro> l{
        {"CtaVentaGravada", &MapaCuentasOficina::CtaVentaGravada},
        {"CtaVentaExenta", &MapaCuentasOficina::CtaVentaExenta},
        {"CtaImpuestoVenta", &MapaCuentasOficina::CtaImpuestoVenta},
        {"CtaPorCobrarDiferenciaCierre", &MapaCuentasOficina::CtaPorCobrarDiferenciaCierre},
        {"CtaCostoVenta", &MapaCuentasOficina::CtaCostoVenta},
        {"CtaInventarioGravado", &MapaCuentasOficina::CtaInventarioGravado},
        {"CtaInventarioExento", &MapaCuentasOficina::CtaInventarioExento},
        {"CtaPorPagarProveedorNac", &MapaCuentasOficina::CtaPorPagarProveedorNac},
        {"CtaPorPagarProveedorInt", &MapaCuentasOficina::CtaPorPagarProveedorInt},
        {"CtaAcreedores", &MapaCuentasOficina::CtaAcreedores},
        {"CtaImpuestoCompraNac", &MapaCuentasOficina::CtaImpuestoCompraNac},
        {"CtaImpuestoCompraInt", &MapaCuentasOficina::CtaImpuestoCompraInt},
        {"TerceroVentaTienda", &MapaCuentasOficina::TerceroVentaTienda},
        {"TerceroTributario", &MapaCuentasOficina::TerceroTributario},
        {"TerceroAgenteAduana", &MapaCuentasOficina::TerceroAgenteAduana},
        {"CtaDevolucionVenta", &MapaCuentasOficina::CtaDevolucionVenta},
        {"CtaImpuestoDevVenta", &MapaCuentasOficina::CtaImpuestoDevVenta},
        {"CtaDevolucionVentaExenta", &MapaCuentasOficina::CtaDevolucionVentaExenta},
        {"CtaPorCobrar", &MapaCuentasOficina::CtaPorCobrar},
    };
    return l;
}

} // namespace

const QStringList& columnasParametrosInterfaz()
{
    // The lambda runs once, on the first call; later calls return the same list by reference.
    static const QStringList c = [] {
        QStringList n;
        for (const ColumnaParametro& p : listaParametros())
            n << QLatin1String(p.columna);
        return n;
    }();
    return c;
}

bool ConectaInterfaz(Conexion& contable, Conexion& oficina, const QString& matriz)
{
    try {
        // The settings are read through the accounting connection first, since they say which
        // database to open. An exception in either step skips the return true.
        const AjustesHermana a = leerAjustesHermana(contable, SistemaHermano::Ozmar, matriz);
        abrirHermana(oficina, a, contable);
        return true;
    } catch (const ErrorBD&) {
        // error ignored: the caller tells the user the store's database could not be reached
    } catch (const std::exception&) {
        // error ignored: an unreadable stored password is told the same way
    }
    return false;
}

bool CargarParametrosInterfaz(Conexion& oficina, MapaCuentasOficina& m)
{
    const QStringList& cols = columnasParametrosInterfaz();
    const Recordset r = oficina.consultar(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
                                          + QStringLiteral(" FROM PARAMETROS") + oficina.dialecto().limite(1));
    if (r.vacio())
        return false;
    // The codes go into a copy first: if the tenth column is NULL, the throw leaves m with none of
    // the first nine replaced.
    MapaCuentasOficina nuevo = m;
    for (const ColumnaParametro& p : listaParametros()) {
        const QVariant v = r.valor(QString::fromLatin1(p.columna));
        if (v.isNull())
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("El parámetro %1 de la tabla PARAMETROS de la tienda no tiene valor.")
                              .arg(QLatin1String(p.columna)));
        // Only NULL is refused. A blank text passes as an empty code, which falta later counts as
        // missing.
        nuevo.*p.campo = v.toString().trimmed();
    }
    m = nuevo;
    return true;
}

bool VerificacionCodigos::falta(ClaseCodigo clase, const QString& codigo)
{
    // The prefix keeps the two classes apart: code 10 is remembered as T|10 for a third party and
    // as C|10 for an account.
    const QString clave = (clase == ClaseCodigo::Tercero ? QStringLiteral("T|") : QStringLiteral("C|")) + codigo;
    // A code created after its first lookup stays missing for this object, so a check after a
    // correction needs a new VerificacionCodigos.
    if (const auto it = vistos_.constFind(clave); it != vistos_.constEnd())
        return it.value();
    const QString sql = clase == ClaseCodigo::Tercero ? QStringLiteral("SELECT 1 FROM TERCERO WHERE Codigo = ?")
                                                      : QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?");
    const QString buscado = clase == ClaseCodigo::Tercero ? normalizarCodigo(codigo.trimmed()) : codigo.trimmed();
    // A blank code is missing without any query, because || stops at its first true operand.
    const bool f = codigo.trimmed().isEmpty() || !c_.valor(sql, {buscado}).isValid();
    vistos_.insert(clave, f);
    return f;
}

Resultado VerificacionCodigos::unCodigo(ClaseCodigo clase, const QString& codigo, const QString& mensaje)
{
    return falta(clase, codigo) ? Resultado::aviso(mensaje) : Resultado::exito();
}

QVector<CodigoNombre> VerificacionCodigos::faltantes(ClaseCodigo clase, const QVector<CodigoNombre>& codigos)
{
    // A code given twice is listed twice if missing; the second time falta answers from vistos_
    // without a query.
    QVector<CodigoNombre> f;
    for (const CodigoNombre& c : codigos)
        if (falta(clase, c.codigo))
            f.push_back(c);
    return f;
}

QString mensajeTerceroFaltante(const CodigoNombre& f)
{
    return QStringLiteral("El Tercero: ") + f.codigo + QStringLiteral(" / ") + f.nombre
           + QStringLiteral(" No existe... Proceda a crearlo...!");
}

QString mensajeSucursalFaltante(const CodigoNombre& f, bool devolucion)
{
    return QStringLiteral("La Sucursal: ") + f.codigo + QStringLiteral(" / ") + f.nombre
           + (devolucion ? QStringLiteral(" No existe... Proceda a crearla...!")
                         : QStringLiteral(" No existe... Proceda a crearla ...!"));
}

// The codes are copied as they stand at the call: a map not yet loaded gives twelve empty codes,
// each of them missing for falta.
QVector<CuentaVerificada> cuentasVerificadasVentas(const MapaCuentasOficina& m)
{
    // The exempt returns account is posted by the sales passes: it is
    // probed with the others, last.
    return {{m.CtaVentaGravada, QStringLiteral("venta gravada")},
            {m.CtaVentaExenta, QStringLiteral("venta exenta")},
            {m.CtaImpuestoVenta, QStringLiteral("impuesto de venta")},
            {m.CtaPorCobrarDiferenciaCierre, QStringLiteral("diferencia en cierre")},
            {m.CtaCostoVenta, QStringLiteral("costo de venta")},
            {m.CtaInventarioGravado, QStringLiteral("inventario gravado")},
            {m.CtaInventarioExento, QStringLiteral("inventario exento")},
            {m.CtaAcreedores, QStringLiteral("Acreedores")},
            {m.CtaDevolucionVenta, QStringLiteral("devolución en ventas")},
            {m.CtaImpuestoDevVenta, QStringLiteral("impuesto devolución en ventas")},
            {m.CtaPorCobrar, QStringLiteral("cuentas por cobrar")},
            {m.CtaDevolucionVentaExenta, QStringLiteral("devolución en ventas exentas")}};
}

} // namespace lib
