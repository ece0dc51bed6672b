/*
 * Builds a period voucher in memory and writes it in one go, with helpers for the monthly and
 * yearly runs. Callers add lines through linea or par, which share the line counter and the
 * pending list, and then call escribir, which draws a number if there is none yet. A run may
 * resume a voucher already numbered by calling continuar before adding lines. Conditions that stop
 * a run are thrown as RechazoCorrida.
 */
#include "assets/comprobanteperiodo.h"

#include <QDateTime>

#include "database/conexion.h"
#include "database/errores.h"
#include "database/numeracion.h"
#include "services/codigos.h"
#include "shell/periodo.h"
#include "statements/periodo.h"

namespace lib {

void rechazarCorrida(const QString& texto) { throw RechazoCorrida(texto); }

// With several types flagged, the lowest code is used.
QString tipoComprobanteMarcado(Conexion& c, const QString& columna, const QString& que)
{
    // `columna` is one of the fixed flag names of the callers, never typed.
    const Recordset r =
        c.consultar(QStringLiteral("SELECT Codigo FROM COMPROBANTE WHERE %1 = 1 ORDER BY Codigo").arg(columna));
    if (r.vacio())
        rechazarCorrida(QStringLiteral("No se ha definido el tipo de comprobante de %1.").arg(que));
    return r.texto(QStringLiteral("Codigo"));
}

QDate inicioEjercicio(Conexion& c, const QString& empresa, const QString& matriz, const QDate& fecha)
{
    return cierreEjercicioAnterior(fecha, leerMesCierre(c, empresa, matriz)).addDays(1);
}

// Expects MOVIMIENTO under the alias M. Its four placeholders are filled by
// valoresSaldoDelEjercicio, so the two must change together.
QString condicionSaldoDelEjercicio()
{
    return QStringLiteral("M.Fecha >= ? AND (M.Fecha <= ? OR (M.TipoComprobante = ? AND M.Fecha <= ?))");
}

QVariantList valoresSaldoDelEjercicio(const QDate& inicio, const QDate& hasta)
{
    // The last value is the end of the fiscal year's first month. For a year starting 01/01/2024
    // and a limit of 31/12/2023, ordinary lines all fall out, but opening balances up to
    // 31/01/2024 still count.
    return {inicio, hasta, tipo_comprobante::saldosIniciales(), QDate(inicio.year(), inicio.month(), 1).addMonths(1).addDays(-1)};
}

void verificarMesAbierto(Conexion& c, const QString& empresa, const QString& matriz, const QDate& fecha)
{
    if (MesBloqueado(c, empresa, matriz, fecha.year(), fecha.month()))
        rechazarCorrida(mensajePeriodoBloqueado());
}

ComprobantePeriodo::ComprobantePeriodo(Conexion& c, QString empresa, QString matriz, QString usuario, QString tipo,
                                       QDate fecha, QString tipoDocumento)
    : c_(c)
    , empresa_(normalizarCodigo(empresa))
    , matriz_(normalizarCodigo(matriz))
    , usuario_(std::move(usuario))
    , tipo_(std::move(tipo))
    , tipoDocumento_(std::move(tipoDocumento))
    , fecha_(fecha)
{
}

void ComprobantePeriodo::continuar(const QString& numero, int linea)
{
    // "0" stands for a voucher without a number, so escribir will draw one. The next line added
    // takes linea + 1.
    numero_ = numero == QLatin1String("0") ? QString() : numero;
    linea_ = linea;
}

void ComprobantePeriodo::linea(const QString& cuenta, Monto monto, const QString& descripcion, const QString& tercero,
                               const QString& centroCosto, Monto dolares)
{
    // Skipped before the counter moves, so line numbers keep no gaps. An amount in just one
    // currency still makes a line.
    if (monto.esCero() && dolares.esCero())
        return;
    LineaMovimiento l;
    l.Empresa = empresa_;
    l.Matriz = matriz_;
    l.TipoComprobante = tipo_;
    l.Usuario = usuario_;
    l.Linea = ++linea_;
    l.Cuenta = cuenta;
    l.Fecha = fecha_;
    l.TipoDocumento = tipoDocumento_;
    l.Documento = fecha_.toString(QStringLiteral("yyyyMM"));
    l.Tercero = tercero;
    l.CentroCosto = centroCosto;
    (monto.esNegativo() ? l.ValorCredito : l.ValorDebito) = monto.abs();
    (dolares.esNegativo() ? l.CreditoUS : l.DebitoUS) = dolares.abs();
    l.Descripcion = descripcion.left(85);
    l.FechaCreacion = QDateTime::currentDateTime();
    lineas_.push_back(l);
}

// Adds a debit and a credit of the same amount, so the pair balances; a negative amount swaps the
// sides.
void ComprobantePeriodo::par(const QString& debe, const QString& haber, Monto monto, const QString& descripcion,
                             const QString& serial, int tipoMovActivo, const QString& tercero)
{
    // Needed because linea adds nothing for zero, and back() would then mark an earlier line or
    // read an empty list.
    if (monto.esCero())
        return;
    linea(debe, monto, descripcion, tercero);
    lineas_.back().Serial = serial;
    lineas_.back().TipoMovActivo = tipoMovActivo;
    linea(haber, -monto, descripcion, tercero);
    lineas_.back().Serial = serial;
    lineas_.back().TipoMovActivo = tipoMovActivo;
}

QString ComprobantePeriodo::escribir()
{
    if (lineas_.isEmpty())
        return numero();
    // Drawn as late as possible, so a voucher without lines uses up no number.
    if (numero_.isEmpty())
        numero_ = QString::number(InicializarComprobante(c_, tipo_, empresa_, matriz_, fecha_.year(), fecha_.month()));
    for (LineaMovimiento& l : lineas_)
        l.NumeroComprobante = numero_;
    escribirMovimientos(c_, lineas_);
    // Emptied so that another call does not write the same lines twice; the number and the counter
    // stay, letting later lines continue the voucher.
    lineas_.clear();
    return numero_;
}

} // namespace lib
