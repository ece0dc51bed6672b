/*
 * Chooses and builds the fiscal sales book of a single branch. The rates found by tasasSucursal
 * and the exempt mark from sucursalExenta decide the procedure and layout in elegirLibroSucursal.
 * argumentosSucursal then packs that procedure's parameters as a positional list, which
 * libroSucursal unpacks by index when the registered routine runs. The procedure name also fixes
 * the date format, so the name and the list must be built for the same choice.
 */
#include "books/libroventassucursal.h"

#include <stdexcept>

#include "books/comun.h"
#include "books/libroventas.h"
#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/codigos.h"

namespace lib {

bool sucursalExenta(Conexion& c, const QString& matriz, const QString& sucursal)
{
    const QVariant v = c.valor(QStringLiteral("SELECT ExcentaDeImpuesto FROM EMPRESA WHERE CodigoMatriz = ? AND Codigo = ?"),
                               {matriz, sucursal});
    // An invalid value means no row matched both codes, so a branch of another group stops here
    // instead of passing as not exempt.
    if (!v.isValid())
        throw std::runtime_error(QStringLiteral("La empresa %1 no pertenece al grupo %2.").arg(sucursal, matriz).toStdString());
    return v.toInt() == 1;
}

QVector<Decimal> tasasSucursal(Conexion& c, const QString& matriz, const QString& sucursal, const QDate& desde,
                               const QDate& hasta)
{
    // Both joins are inner, so a line whose account or third party has no row contributes no rate.
    const Recordset r = c.consultar(
        QStringLiteral("SELECT DISTINCT M.PorcentajeImpuesto FROM MOVIMIENTO M "
                       "JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta JOIN TERCERO T ON T.Codigo = M.Tercero "
                       "WHERE M.Fecha BETWEEN ? AND ? AND M.Matriz = ? AND M.Empresa = ? AND M.TipoComprobante = ? "
                       "AND M.PorcentajeImpuesto <> 0"),
        {desde, hasta, matriz, sucursal, tipo_comprobante::ventasDiarias()}, Plan::PorValores);
    QVector<Decimal> tasas;
    for (int i = 0; i < r.cantidad(); ++i)
        tasas.push_back(tasaDe(r.valor(i, 0)));
    // std::unique drops only adjacent equals, so the sort must come first. It also puts the lowest
    // rate in front, where elegirLibroSucursal reads it.
    std::sort(tasas.begin(), tasas.end());
    tasas.erase(std::unique(tasas.begin(), tasas.end()), tasas.end());
    return tasas;
}

LibroSucursal elegirLibroSucursal(const QVector<Decimal>& tasas, bool exenta)
{
    LibroSucursal l;
    // A single line at 16 % decides, whatever lower rates accompany it: 8 and 16 still give the 16
    // procedure.
    const bool de16 = tasas.contains(Decimal::entero(16));
    l.procedimiento = de16 ? ProcedimientoSucursal16 : ProcedimientoSucursal121097;
    // The exempt layout replaces the choice by rate, but the procedure set above stays.
    if (exenta) {
        l.archivo = QStringLiteral("crpLibroVentasFiscalSuc_Excenta.rpt");
        l.papel = 1;
        return l;
    }
    // Relies on ascending order. Rates 10 and 12 give 10 and the 1210 layout; 9, 10 and 12 give 9
    // and the 1297 one. With no rates the value is zero, which matches no branch and leaves
    // archivo empty.
    const Decimal menor = tasas.isEmpty() ? Decimal() : tasas.first();
    if (de16)
        l.archivo = QStringLiteral("crpLibroVentasFiscalSuc1612.rpt");
    else if (menor == Decimal::entero(12))
        l.archivo = QStringLiteral("crpLibroVentasFiscalSuc12.rpt");
    else if (menor == Decimal::entero(10))
        l.archivo = QStringLiteral("crpLibroVentasFiscalSuc1210.rpt");
    else if (menor == Decimal::entero(9) || menor == Decimal::entero(7))
        l.archivo = QStringLiteral("crpLibroVentasFiscalSuc1297.rpt");
    return l;
}

QVariantList argumentosSucursal(const QString& procedimiento, const QString& matriz, const QString& sucursal,
                                const QString& nombreSucursal, const QDate& desde, const QDate& hasta)
{
    const bool de16 = procedimiento == ProcedimientoSucursal16;
    // Positions are the contract with libroSucursal: 2 and 3 are parsed back into dates, while 4
    // to 6 go to the header as they are.
    return {matriz,
            sucursal,
            de16 ? diaATexto(desde) : diaImpreso(desde),
            de16 ? diaATexto(hasta) : diaImpreso(hasta),
            QStringLiteral("SUCURSAL :") + nombreSucursal,
            diaImpreso(desde),
            diaImpreso(hasta)};
}

namespace {

QDate diaDeArgumento(const QVariant& v, bool de16)
{
    if (de16)
        return diaDeTexto(v.toString());
    // The pattern must stay in step with what diaImpreso writes, as in 01/03/2025.
    const QDate d = QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument("El día del libro no es una fecha (dd/mm/aaaa).");
    return d;
}

Recordset libroSucursal(Conexion& c, const QVariantList& a, bool de16)
{
    if (a.size() != 7)
        throw std::invalid_argument("Los argumentos del libro de ventas de la sucursal no son los esperados.");
    const QVector<LineaLibroVentas> lineas =
        lineasVentasSucursal(c, a[0].toString(), a[1].toString(), diaDeArgumento(a[2], de16), diaDeArgumento(a[3], de16));
    const EmpresaLibro e = empresaDelLibro(c, a[1].toString(), a[0].toString());
    // The order is that of the header columns, not of the arguments: first day (5), label (4),
    // last day (6).
    const QVector<QVariant> cabeza{e.nombre, e.direccion, e.telefono, e.codigo, a[5], a[4], a[6]};
    QVector<QVector<QVariant>> filas;
    filas.reserve(lineas.size());
    for (const LineaLibroVentas& l : lineas) {
        QVector<QVariant> f = cabeza;
        // These 16 values follow the 7 of the header, and the 23 columns declared below must keep
        // the same order and count.
        f << l.Fecha << l.NombreTercero << l.Rif << l.Tipo << l.Serie << l.ReporteZ << l.FacturaInicialFinal
          << l.NotaCreditoInicialFinal << l.TotalMercancia.aVariant() << l.TotalImpuesto.aVariant()
          << l.TotalVentaNotaCredito.aVariant() << tasaVariant(l.PorcentajeImpuesto) << l.VExenta.aVariant()
          << l.ComprobanteRetencion << l.DocumentoAfectado << l.MontoRetenido.aVariant();
        filas.push_back(f);
    }
    QVector<Columna> d;
    for (int i = 0; i < 7; ++i)
        d.push_back({QString(QLatin1String("")), TipoColumna::Texto, 0});
    d.push_back({QStringLiteral("Fecha"), TipoColumna::Fecha, 0});
    for (const char* n : {"Nombre", "Rif", "Tipo", "Serie", "ReporteZ", "FacturaInicialFinal", "NotaCreditoInicialFinal"})
        d.push_back({QLatin1String(n), TipoColumna::Texto, 0});
    // Amounts are declared as 64-bit integers; only the rate is a numeric with two decimals.
    for (const char* n : {"TotalMercancia", "TotalImpuesto", "TotalVentaNotaCredito"})
        d.push_back({QLatin1String(n), TipoColumna::Entero64, 0});
    d.push_back({QStringLiteral("PorcentajeImpuesto"), TipoColumna::Numerico, 2});
    d.push_back({QStringLiteral("VExenta"), TipoColumna::Entero64, 0});
    d.push_back({QStringLiteral("ComprobanteRetencion"), TipoColumna::Texto, 0});
    d.push_back({QStringLiteral("DocumentoAfectado"), TipoColumna::Texto, 0});
    d.push_back({QStringLiteral("MontoRetenido"), TipoColumna::Entero64, 0});
    Recordset r;
    r.cargar(d, std::move(filas));
    return r;
}

} // namespace

void registrarProcedimientosSucursal()
{
    // Makes a repeated call harmless, since the initializer below already registers both routines
    // at load.
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    // The flag bound here tells the shared routine how to read its dates, and must agree with the
    // test in argumentosSucursal.
    RutinasReporte::registrar(ProcedimientoSucursal16,
                              [](Conexion& c, const QVariantList& a) { return libroSucursal(c, a, true); });
    RutinasReporte::registrar(ProcedimientoSucursal121097,
                              [](Conexion& c, const QVariantList& a) { return libroSucursal(c, a, false); });
}

namespace {
// Evaluated for its side effect during static initialization. The procedure names are inline
// variables defined earlier through the header, so they are constructed before this runs.
const int g_rutinas = (registrarProcedimientosSucursal(), 0);
} // namespace

} // namespace lib
