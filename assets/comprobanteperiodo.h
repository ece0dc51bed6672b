#pragma once
// What the period-end runs share to post their vouchers through the ledger
// writer: the voucher type a flag of COMPROBANTE names, the month lock, and
// a voucher under construction whose lines come in balanced pairs.
//
//   ComprobantePeriodo v(c, empresa, matriz, usuario, tipo, fecha, tipo_documento::depreciacion());
//   v.par(gasto, acumulada, monto, "DEPRECIACION 03/2020");   // a debit and a credit
//   v.escribir();     // draws the number on its first line, one batch

#include <QDate>
#include <QString>
#include <QVector>

#include "database/errores.h"
#include "database/movimiento.h"

namespace lib {

class Conexion;

// A refusal of a period-end run: thrown as the engine's failures are, so
// the run is rolled back and told the one way.
class RechazoCorrida : public ErrorBD {
public:
    explicit RechazoCorrida(const QString& texto) : ErrorBD(TipoErrorBD::Otro, QString(), texto) {}
};
[[noreturn]] void rechazarCorrida(const QString& texto);

// The voucher type carrying the flag (`columna` of COMPROBANTE: one type at
// most); refused with "No se ha definido el tipo de comprobante de <que>"
// when none does.
QString tipoComprobanteMarcado(Conexion& c, const QString& columna, const QString& que);

// The first day of the fiscal year that holds `fecha`, for the company's
// closing month (EMPRESA.Mes; December when it has none).
QDate inicioEjercicio(Conexion& c, const QString& empresa, const QString& matriz, const QDate& fecha);
// The condition on the ledger alias M for a balance at the end of `hasta`
// within the fiscal year that began on `inicio`, as the financial
// statements read it: the lines from `inicio` to `hasta`, and the opening
// balances ('999') of the year's first month; two values, then the
// opening type and the month's end.
QString condicionSaldoDelEjercicio();
QVariantList valoresSaldoDelEjercicio(const QDate& inicio, const QDate& hasta);

// Refuses a month that the company's PERIODO row locks.
void verificarMesAbierto(Conexion& c, const QString& empresa, const QString& matriz, const QDate& fecha);

class ComprobantePeriodo {
public:
    ComprobantePeriodo(Conexion& c, QString empresa, QString matriz, QString usuario, QString tipo, QDate fecha,
                       QString tipoDocumento);
    // Continues a voucher whose number is already drawn, after line `linea`.
    void continuar(const QString& numero, int linea);

    // A debit on `debe` and a credit on `haber` of `monto`; a negative
    // amount swaps the sides; zero writes nothing.
    void par(const QString& debe, const QString& haber, Monto monto, const QString& descripcion,
             const QString& serial = QStringLiteral("*"), int tipoMovActivo = 0,
             const QString& tercero = QStringLiteral("*"));
    // One line: debit when `monto` is positive, credit when negative.
    // `dolares`: the line's foreign-currency amount, on the same side rule.
    void linea(const QString& cuenta, Monto monto, const QString& descripcion, const QString& tercero = QStringLiteral("*"),
               const QString& centroCosto = QStringLiteral("*"), Monto dolares = Monto());
    bool vacio() const { return lineas_.isEmpty(); }
    int ultimaLinea() const { return linea_; }

    // Writes the lines (drawing the number first when none is held) and
    // returns the number, "0" when there was nothing to write.
    QString escribir();
    QString numero() const { return numero_.isEmpty() ? QStringLiteral("0") : numero_; }

private:
    Conexion& c_;
    QString empresa_, matriz_, usuario_, tipo_, tipoDocumento_;
    QDate fecha_;
    QString numero_;
    int linea_ = 0;
    QVector<LineaMovimiento> lineas_;
};

} // namespace lib
