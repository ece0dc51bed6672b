/*
 * Builds a store database from an SQL resource and fills it with three days of trade on two
 * registers. The schema has to be created first, since the loader only inserts rows. Amounts are
 * worked out in whole cents and become decimal text at the moment of each insert, so no floating
 * point enters the totals. Document numbers start from fixed values, so loading twice into one
 * store repeats its keys. The account and category lists are only returned, not written to the
 * store, and their codes must agree with those in the loader.
 */
#include "interfaces/pos/basetienda.h"

#include <QDateTime>
#include <QVariantList>

#include "database/conexion.h"
#include "interfaces/esquemahermano.h"

namespace lib {

void crearEsquemaTienda(Conexion& tienda)
{
    // The path is a Qt resource, so the SQL has to be built into the program and no file is read
    // from disk at run time.
    aplicarEsquemaHermano(tienda, QStringLiteral(":/interfaces/pos/esquematienda.sql"));
}

// In the data below the first account receives the deposits, the second belongs to the card
// terminal, and the last two classify the withdrawals of registers 1 and 2. The loader repeats
// these codes as literals, so a change here has to be made there too.
QList<QPair<QString, QString>> cuentasDemoTienda()
{
    return {{QStringLiteral("111205001"), QStringLiteral("BANCO DEMO CTA. CORRIENTE")},
            {QStringLiteral("111205002"), QStringLiteral("BANCO DEMO PUNTO DE VENTA")},
            {QStringLiteral("520535001"), QStringLiteral("GASTOS DE TRANSPORTE")},
            {QStringLiteral("132015000"), QStringLiteral("ANTICIPOS A EMPLEADOS")}};
}

// These codes are the Linea values of the sale lines, so a category added to the sales needs its
// entry here.
QList<QPair<QString, QString>> categoriasDemoTienda()
{
    return {{QStringLiteral("PERF"), QStringLiteral("PERFUMES")},
            {QStringLiteral("COSM"), QStringLiteral("COSMETICOS")},
            {QStringLiteral("HOGAR"), QStringLiteral("HOGAR")}};
}

namespace {

// Cents as the store's NUMERIC text.
QString dinero(qint64 centimos)
{
    // The remainder is padded to two digits: 150000 gives "1500.00" and 5 gives "0.05". The amount
    // must not be negative, because quotient and remainder would each carry the sign.
    return QString::number(centimos / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// Longer than a step should be: it is the data set itself, day after day,
// read best in one piece.
void cargarDemoTienda(Conexion& tienda, const QDate& mes)
{
    // Any day of the month will do as the argument; the data set starts on the first.
    const QDate primero(mes.year(), mes.month(), 1);
    Transaccion t(tienda);
    // The series built here, "Z1A0000001" for register 1, is built again for each sale and written
    // out in the returns, so the three places must stay equal.
    for (int caja : {1, 2})
        tienda.ejecutar(QStringLiteral("INSERT INTO CAJA (Numero, Serie, Descripcion) VALUES (?, ?, ?)"),
                        {caja, QStringLiteral("Z1A000000%1").arg(caja), QStringLiteral("CAJA %1").arg(caja)});
    // The doubled quote is SQL escaping: the stored name has a single apostrophe, which makes the
    // demonstration cover such names as well.
    tienda.ejecutar(QStringLiteral("INSERT INTO CTABANCO (CodigoCuenta, Nombre) VALUES ('111205002', 'BANCO DEMO''S PUNTO')"));
    // Amounts are in cents, so 42500 is 425.00, and the rate is a whole percentage.
    struct Linea {
        const char* categoria;
        qint64 subtotal, descuento;
        int tasa;
    };
    // The lines of each sale: three categories at 16 %, one exempt.
    const QVector<QVector<Linea>> ventas = {
        {{"PERF", 150000, 0, 16}, {"COSM", 42500, 2500, 16}},
        {{"HOGAR", 89990, 0, 16}, {"HOGAR", 12000, 0, 0}},
        {{"PERF", 310000, 10000, 16}},
    };
    // Apart from the line number, these counters run on across days and registers. Two registers
    // with three sales each over three days make 18 sales, so receipts go from 1 to 18 and
    // invoices from 1001 to 1018.
    int remision = 1, factura = 1001, renglon = 0, devolucion = 1, deposito = 1, salida = 1;
    for (int d = 0; d < 3; ++d) {
        const QDateTime dia(primero.addDays(d), QTime(0, 0));
        for (int caja : {1, 2}) {
            // The control range depends on day and register: on the second day (d = 1) register 2
            // runs from 102 to 112.
            tienda.ejecutar(QStringLiteral("INSERT INTO DIARIOCAJA (Fecha, CajaNumero, ControlInicial, ControlFinal, Status) "
                                           "VALUES (?, ?, ?, ?, 2)"),
                            {dia, caja, 100 * d + caja, 100 * d + caja + 10});
            // Cash is gathered per register and day, because each of them makes its own deposit.
            qint64 efectivo = 0;
            for (const QVector<Linea>& v : ventas) {
                qint64 mercancia = 0, descuento = 0, impuesto = 0;
                renglon = 0;
                for (const Linea& l : v) {
                    const qint64 neto = l.subtotal - l.descuento;
                    // Adding 50 before the division rounds to the nearest cent: 89990 at 16 % is
                    // 14398.4 cents and gives 14398. An exempt line gives 50 / 100, which is 0.
                    const qint64 iva = (neto * l.tasa + 50) / 100;
                    tienda.ejecutar(QStringLiteral("INSERT INTO DETALLEVENTA (NumeroRemision, Renglon, Producto, Linea, SubTotal, "
                                                   "Descuento, MontoImpuesto, PorcentajeImpuesto) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {remision, ++renglon, QStringLiteral("P%1").arg(renglon), QLatin1String(l.categoria),
                                     dinero(l.subtotal), dinero(l.descuento), dinero(iva), l.tasa});
                    mercancia += l.subtotal;
                    descuento += l.descuento;
                    impuesto += iva;
                }
                // A sale has one rate: the exempt line of the second sale
                // makes it a sale of its own.
                tienda.ejecutar(QStringLiteral("INSERT INTO VENTA (NumeroRemision, NumeroFactura, Fecha, NumeroCaja, Serie, "
                                               "TotalMercancia, TotalDescuento, TotalImpuesto, PorcentajeImpuesto) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {remision, factura++, dia, caja, QStringLiteral("Z1A000000%1").arg(caja), dinero(mercancia),
                                 dinero(descuento), dinero(impuesto), impuesto == 0 ? 0 : 16});
                // The first sale comes to 192500 - 2500 + 30400 = 220400 cents, half of it by
                // card. An odd cent would stay in cash, which takes the total less the card part.
                const qint64 total = mercancia - descuento + impuesto;
                // Half by card (debit on register 1, credit on 2), half in cash.
                const qint64 tarjeta = total / 2;
                // Only the card half gets a payment row; the cash half shows up in the day's
                // deposit.
                tienda.ejecutar(QStringLiteral("INSERT INTO PAGOSVENTA (NumeroRemision, Renglon, TipoPago, PuntoVenta, "
                                               "MontoCancelado) VALUES (?, 1, ?, '111205002', ?)"),
                                {remision, caja == 1 ? 3 : 4, dinero(tarjeta)});
                efectivo += total - tarjeta;
                ++remision;
            }
            // The 5000 cents held back are the 50.00 withdrawn just below, so both figures must
            // change together. A day's cash of 342394 cents gives a deposit of "3373.94".
            tienda.ejecutar(QStringLiteral("INSERT INTO DEPOSITO (Numero, Fecha, CajaNumero, CodigoCuenta, TotalEfectivo, "
                                           "TotalCheques) VALUES (?, ?, ?, '111205001', ?, 0)"),
                            {deposito++, dia, caja, dinero(efectivo - 5000)});
            tienda.ejecutar(QStringLiteral("INSERT INTO SALIDACAJA (Numero, Fecha, CajaNumero, Tipo, Tercero, Documento, "
                                           "Descripcion, Monto) VALUES (?, ?, ?, ?, NULL, ?, ?, ?)"),
                            {salida, dia, caja, caja == 1 ? QStringLiteral("520535001") : QStringLiteral("132015000"),
                             caja == 1 ? QStringLiteral("REC-%1").arg(salida) : QString(),
                             caja == 1 ? QStringLiteral("TAXI AL BANCO") : QStringLiteral("ANTICIPO DE SUELDO"), dinero(5000)});
            // Advanced only after the insert, because the number is used twice there, as the key
            // and in the receipt text "REC-1".
            ++salida;
        }
        // One return a day, on register 1: the first line of the first sale.
        tienda.ejecutar(QStringLiteral("INSERT INTO DEVOLUCION (NumeroDev, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                                       "TotalDescuento, TotalImpuesto, PorcentajeImpuesto) VALUES (?, ?, ?, 1, 'Z1A0000001', "
                                       "'1500.00', '0', '240.00', 16)"),
                        {devolucion, 1001 + 6 * d, dia});
        // The return's line repeats its header's amounts, fixed copies of the first PERF line:
        // 1500.00 and its 16 %, 240.00. The header finds that sale by counting six invoices a day,
        // hence 1001, 1007 and 1013. Changing the sales above means changing both inserts.
        tienda.ejecutar(QStringLiteral("INSERT INTO DETALLEDEVOLUCION (NumeroDev, Renglon, Producto, Linea, SubTotal, Descuento, "
                                       "MontoImpuesto, PorcentajeImpuesto) VALUES (?, 1, 'P1', 'PERF', '1500.00', '0', '240.00', 16)"),
                        {devolucion});
        ++devolucion;
    }
    // A sale printed on the contingency series.
    tienda.ejecutar(QStringLiteral("INSERT INTO VENTA (NumeroRemision, NumeroFactura, Fecha, NumeroCaja, Serie, TotalMercancia, "
                                   "TotalDescuento, TotalImpuesto, PorcentajeImpuesto) VALUES (?, ?, ?, 1, 'CONTINGENCIA', "
                                   "'100.00', '0', '16.00', 16)"),
                    {remision, 9001, QDateTime(primero, QTime(0, 0))});
    // The receipt number is the one the loop left free, 19, and invoice 9001 lies outside the
    // regular run. This sale gets no payment row.
    tienda.ejecutar(QStringLiteral("INSERT INTO DETALLEVENTA (NumeroRemision, Renglon, Producto, Linea, SubTotal, Descuento, "
                                   "MontoImpuesto, PorcentajeImpuesto) VALUES (?, 1, 'P9', 'COSM', '100.00', '0', '16.00', 16)"),
                    {remision});
    t.confirmar();
}

} // namespace lib
