/*
 * Runs the statements over the seeded ledger and compares chosen rows with figures worked by hand.
 * Each table function adds one line per case in the common column order; the matching test reads
 * the case into the statement's parameters, calls the statement and passes the record set to one
 * comparison helper. Qt Test calls init and cleanup around each case, so a case starts from a new
 * database and may change it freely. The session has to be set before the parameters are built,
 * which the parameter helper takes care of.
 */
#include <QtTest/QtTest>

#include "statements/estados.h"
#include "statements/tests/datos_prueba.h"

using namespace lib;
using prueba::kMatriz;
using prueba::kSucursal;

namespace {

// Columns (0-based) of each statement's record set.
enum : int {
    // These positions are the ones the checks read by number. The code is at 7 in all the
    // statements, but the same number can mean different figures in two of them, such as 12, so
    // use the constants of the statement under test.
    kColCodigo = 7,
    kColBgAcumulado = 12, kColBgSaldo = 21,
    kColCmpActual = 12, kColCmpAnterior = 18,
    kColPygMesFI = 9, kColPygAnoFI = 11, kColPygActual = 14, kColPygAcumulado = 15, kColPygVista = 20,
    kColBpInicial = 12, kColBpDebito = 13, kColBpCredito = 14, kColBpNuevo = 15, kColBpDigitos = 18,
    kColMaDebitosApertura = 21, kColMaCreditosApertura = 22,
};

// A value that cannot be read as an amount counts as 0. The division drops cents, which loses
// nothing while the data set holds whole units only.
qlonglong unidades(const Recordset& r, int fila, int col)
{
    return Monto::desdeCentimosVariant(r.valor(fila, col)).value_or(Monto()).centimos() / 100;
}

// "code=a,b,c code=a,b" -> expected figures per code, in whole units.
QMap<QString, QVector<qlonglong>> esperadas(const QString& texto)
{
    // The text "41=0,300 51=0,-120" becomes 41 with {0, 300} and 51 with {0, -120}. Each part
    // needs its "=", and the figures must come in the order of the columns given to comparar.
    QMap<QString, QVector<qlonglong>> m;
    for (const QString& par : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList kv = par.split(QLatin1Char('='));
        QVector<qlonglong> v;
        for (const QString& n : kv[1].split(QLatin1Char(',')))
            v << n.toLongLong();
        m.insert(kv[0], v);
    }
    return m;
}

// Compares the rows of the codes named in `texto` (figures in `columnas`),
// the row count, the order by code and the codes that must be absent.
void comparar(const Recordset& r, const QVector<int>& columnas, const QString& texto, int cantidad,
              const QStringList& ausentes = {})
{
    // The check macros return from this helper only, so after a failure here the calling test goes
    // on with its own later checks.
    QMap<QString, int> fila;
    QStringList orden;
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString codigo = r.valor(i, kColCodigo).toString();
        // Checked before the insert, since the map would otherwise keep just the last of two rows
        // with the same code.
        QVERIFY2(!fila.contains(codigo), qPrintable(QStringLiteral("código repetido ") + codigo));
        fila.insert(codigo, i);
        orden << codigo;
    }
    QStringList ordenado = orden;
    // Plain text order puts a code directly before its own subaccounts: 1, 11, 1101, 110101,
    // 11010101, then 110103.
    ordenado.sort();
    QCOMPARE(orden, ordenado);
    const auto e = esperadas(texto);
    // Only the codes named in the case have their figures compared. A row that is neither named
    // nor expected is caught by the count at the end.
    for (auto it = e.constBegin(); it != e.constEnd(); ++it) {
        QVERIFY2(fila.contains(it.key()), qPrintable(QStringLiteral("falta ") + it.key()));
        QVector<qlonglong> obtenido;
        for (int c : columnas)
            obtenido << unidades(r, fila[it.key()], c);
        QVERIFY2(obtenido == *it, qPrintable(it.key() + QStringLiteral(": ")
                                              + [&] {
                                                    QStringList s;
                                                    for (qlonglong x : obtenido)
                                                        s << QString::number(x);
                                                    return s.join(QLatin1Char(','));
                                                }()));
    }
    for (const QString& a : ausentes)
        QVERIFY2(!fila.contains(a), qPrintable(QStringLiteral("sobra ") + a));
    QCOMPARE(r.cantidad(), cantidad);
}

} // namespace

// Every statement over the golden data set, on both engines: the rows
// against hand-computed figures (one table per statement).
class PruebaEstados : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-estados")};

    ParametrosEstado parametros(const QString& empresa, int mes, int ano, int nivel)
    {
        // Must come first, because desdeSesion takes the company, month and year from the session
        // set here.
        prueba::sesionEn(empresa, mes, ano);
        ParametrosEstado p = ParametrosEstado::desdeSesion();
        p.nivel = nivel;
        // Matches the longest code of the seeded chart and the digits stored in PARAMETRO.
        p.digitosCuenta = 8;
        return p;
    }

    void columnasComunes()
    {
        // The values streamed into each newRow must follow this order and these types. Tests that
        // need more add their columns after the call, so their values come last in the row.
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("consolidado");
        QTest::addColumn<bool>("mostrar");
        QTest::addColumn<bool>("opcion");      // P&L: antes del cierre; trial balance: sin cierre
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("filas");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QStringList>("ausentes");
    }
    ParametrosEstado leerCaso()
    {
        QFETCH(QString, empresa);
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(int, nivel);
        QFETCH(bool, consolidado);
        QFETCH(bool, mostrar);
        QFETCH(bool, opcion);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        // The remaining fields are set on top of what the session gave, so this call has to come
        // before the assignments below.
        ParametrosEstado p = parametros(empresa, mes, ano, nivel);
        p.consolidado = consolidado;
        p.mostrarCeros = mostrar;
        // One column feeds both options, so a case can set the one its statement reads without a
        // column for each.
        p.antesDelCierre = opcion;
        p.sinCierre = opcion;
        p.desde = desde;
        p.hasta = hasta;
        return p;
    }

private slots:
    void init() { prueba::abrirBaseDeEstados(c); }
    void cleanup()
    {
        Mensajes::modoNormal();
        // Closes the connection so that the next init can open a new database on the same object.
        c.cerrar();
    }

    void balance_de_prueba_data()
    {
        // Levels here are steps, not lengths: 1 lists codes up to 2 characters, 3 up to 6 and 4 up
        // to 8. The figures are opening, debits, credits and new balance. In March the first bank
        // opens at 900 - 120 = 780, takes 30 and pays 80 + 20 + 50 = 150, which leaves 660. The 41
        // rows are the chart's 43 codes less the two of the loss account, which have no amounts.
        columnasComunes();
        QTest::newRow("marzo, mes posterior") << kMatriz << 3 << 2024 << 4 << false << false << false << "" << ""
            << "11010101=780,30,150,660 11010102=250,0,0,250 110103=0,20,0,20 1101=1030,50,150,930 1=1830,50,150,1730 "
               "3=-1400,50,30,-1380 330101=-200,50,0,-150 33010201=-400,0,30,-430 61010101=0,80,0,80 "
               "31010101=-800,0,0,-800"
            << 41 << QStringList{"330103", "33010301"};
        // In the first month the opening comes from the month's own '999' voucher, so the bank
        // shows 900 as opening and not as a debit.
        QTest::newRow("enero, primer mes") << kMatriz << 1 << 2024 << 4 << false << false << false << "" << ""
            << "11010101=900,0,0,900 1102=500,300,0,800 41010101=0,0,300,-300 3=-1400,0,0,-1400"
            << 24 << QStringList{"11010102", "2", "61"};
        // The 120 paid on 29 February must be in the month: 900 - 120 = 780.
        QTest::newRow("febrero bisiesto") << kMatriz << 2 << 2024 << 4 << false << false << false << "" << ""
            << "11010101=900,0,120,780 51010101=0,120,0,120 21=0,0,250,-250 11020101=800,0,0,800"
            << 35 << QStringList{"110103", "6"};
        // Sales end at zero yet stay listed, because they have an opening and a movement. Class 3
        // opens at -1390: -1400 at the start of the year, 50 of dividend, 30 credited to profit
        // and the late opening line of 10.
        QTest::newRow("diciembre con cierre") << kMatriz << 12 << 2024 << 4 << false << false << false << "" << ""
            << "41010101=-300,300,0,0 33010201=-430,0,100,-530 3=-1390,0,100,-1490 61010101=80,0,80,0" << 41
            << QStringList{};
        // Same month with the closing voucher left out: openings stay as they are and the
        // movements drop to zero, December having no other voucher.
        QTest::newRow("diciembre sin cierre") << kMatriz << 12 << 2024 << 4 << false << false << true << "" << ""
            << "41010101=-300,0,0,-300 33010201=-430,0,0,-430 3=-1390,0,0,-1390" << 41 << QStringList{};
        // July starts the branch's year, so the sales of the year before are gone and only the 70
        // sold in July shows.
        QTest::newRow("sucursal, julio primer mes") << kSucursal << 7 << 2024 << 4 << false << false << false << "" << ""
            << "11010101=550,0,0,550 11020101=200,70,0,270 41010101=0,0,70,-70 1=750,70,0,820" << 22
            << QStringList{"61", "21"};
        QTest::newRow("sucursal, junio con cierre") << kSucursal << 6 << 2024 << 4 << false << false << false << "" << ""
            << "41010101=-200,200,0,0 61010101=50,0,50,0 33010201=0,0,150,-150" << 27 << QStringList{};
        // The opening reaches back to July 2023: 600 less the 50 of February's salaries. A
        // calendar-year start would miss the opening voucher.
        QTest::newRow("sucursal, marzo") << kSucursal << 3 << 2024 << 4 << false << false << false << "" << ""
            << "11010101=550,0,0,550 61010101=50,0,0,50 41=-200,0,0,-200" << 23 << QStringList{"33"};
        // The head company's fiscal year applies to the branch too. From January to March 2024 the
        // branch has only its 50 of salaries, so the bank opens at 780 - 50 = 730; its opening
        // voucher of July 2023 lies outside.
        QTest::newRow("consolidado marzo") << kMatriz << 3 << 2024 << 4 << true << false << false << "" << ""
            << "11010101=730,30,150,610 61010101=50,80,0,130 1=1780,50,150,1680" << 41 << QStringList{};
        // Bounds compare as text, so 11 falls between "1" and "2", but 21 comes after "2" and is
        // left out.
        QTest::newRow("grupo, rango 1 a 2") << kMatriz << 3 << 2024 << 1 << false << false << false << "1" << "2"
            << "1=1830,50,150,1730 11=1830,50,150,1730 2=-250,0,0,-250" << 3 << QStringList{"21"};
        QTest::newRow("un solo límite: sin rango") << kMatriz << 3 << 2024 << 1 << false << false << false << "1" << ""
            << "21=-250,0,0,-250" << 13 << QStringList{};
        // Six characters at most: the ten detail codes of eight characters drop out of the 41
        // rows, and 110101 joins both banks, 780 + 250 = 1030.
        QTest::newRow("subcuenta") << kMatriz << 3 << 2024 << 3 << false << false << false << "" << ""
            << "110101=1030,30,150,910 110103=0,20,0,20" << 31 << QStringList{"11010101"};
        // Showing zero accounts adds the two loss codes, which makes the whole chart of 43.
        QTest::newRow("mostrar todas") << kMatriz << 3 << 2024 << 4 << false << true << false << "" << ""
            << "330103=0,0,0,0 33010301=0,0,0,0" << 43 << QStringList{};
    }
    void balance_de_prueba()
    {
        const ParametrosEstado p = leerCaso();
        QFETCH(QString, filas);
        QFETCH(int, cantidad);
        QFETCH(QStringList, ausentes);
        const Recordset r = balanceDePrueba(c, p);
        QCOMPARE(r.columnas(), 21 + 4);
        comparar(r, {kColBpInicial, kColBpDebito, kColBpCredito, kColBpNuevo}, filas, cantidad, ausentes);
        if (r.cantidad()) {
            QCOMPARE(r.valor(0, 11).toString(), QStringLiteral("ADMINISTRADOR"));  // the user's name
            QCOMPARE(r.valor(0, kColBpDigitos).toInt(), 8);
            QCOMPARE(r.definicion()[16].nombre, QStringLiteral("NombreIDEmpresa"));
            QCOMPARE(r.definicion()[19].nombre, QStringLiteral("EsPadre"));
            QVERIFY(r.definicion()[9].nombre.isEmpty());
        }
    }

    void mayor_analitico_data()
    {
        columnasComunes();
        // Expected debit and credit totals of the opening. For March they add the vouchers from
        // January to February: 1400 + 300 + 250 + 120 = 2070 on each side.
        QTest::addColumn<int>("debitosApertura");
        QTest::addColumn<int>("creditosApertura");
        QTest::newRow("marzo") << kMatriz << 3 << 2024 << 4 << false << false << false << "" << ""
            << "11010101=780,30,150,660 3=-1400,50,30,-1380" << 41 << QStringList{} << 2070 << 2070;
        // The range cuts the rows to one, but the opening totals stay at 2070: they cover the
        // whole ledger, not the listed accounts.
        QTest::newRow("rango de una cuenta") << kMatriz << 3 << 2024 << 4 << false << false << false << "11010101"
            << "11010101" << "11010101=780,30,150,660" << 1 << QStringList{} << 2070 << 2070;
        QTest::newRow("sucursal, julio primer mes") << kSucursal << 7 << 2024 << 4 << false << false << false << "" << ""
            << "11020101=200,70,0,270" << 22 << QStringList{} << 750 << 750;
        // The closing voucher always counts in the month, whatever is asked.
        QTest::newRow("diciembre con cierre") << kMatriz << 12 << 2024 << 4 << false << false << true << "" << ""
            << "41010101=-300,300,0,0 33010201=-430,0,100,-530" << 41 << QStringList{} << 2260 << 2260;
        // The branch's February salaries raise the totals from 2070 to 2120.
        QTest::newRow("consolidado marzo") << kMatriz << 3 << 2024 << 2 << true << false << false << "" << ""
            << "1101=980,50,150,880" << 21 << QStringList{} << 2120 << 2120;
    }
    void mayor_analitico()
    {
        const ParametrosEstado p = leerCaso();
        QFETCH(QString, filas);
        QFETCH(int, cantidad);
        QFETCH(QStringList, ausentes);
        QFETCH(int, debitosApertura);
        QFETCH(int, creditosApertura);
        const Recordset r = mayorAnalitico(c, p);
        QCOMPARE(r.columnas(), 23 + 4);
        comparar(r, {kColBpInicial, kColBpDebito, kColBpCredito, kColBpNuevo}, filas, cantidad, ausentes);
        // The opening totals are repeated on each row, so the loop checks them in all the rows,
        // not just the first.
        for (int i = 0; i < r.cantidad(); ++i) {
            QCOMPARE(unidades(r, i, kColMaDebitosApertura), qlonglong(debitosApertura));
            QCOMPARE(unidades(r, i, kColMaCreditosApertura), qlonglong(creditosApertura));
        }
    }

    void perdidas_y_ganancias_data()
    {
        columnasComunes();
        // Level is a code length in this statement: 6 lists groups down to 6 characters, and the
        // class codes themselves do not appear. The figures are the month and the accumulated
        // amount, with income positive and costs negative.
        QTest::addColumn<QVector<int>>("fiscal");   // FI month, FI year, view flag
        QTest::newRow("marzo") << kMatriz << 3 << 2024 << 6 << false << false << true << "" << ""
            << "41=0,300 4101=0,300 410101=0,300 51=0,-120 61=-80,-80 610101=-80,-80" << 9 << QStringList{"4", "5901"}
            << QVector<int>{1, 2024, 1};
        // December's only voucher is the closing. With it included, the 300 of sales shows in the
        // month column and the accumulated amount is 0; the next case, before the closing, shows 0
        // and 300.
        QTest::newRow("diciembre, año completo") << kMatriz << 12 << 2024 << 6 << false << false << false << "" << ""
            << "41=300,0 51=-120,0 61=-80,0" << 9 << QStringList{} << QVector<int>{1, 2024, 0};
        QTest::newRow("diciembre, antes del cierre") << kMatriz << 12 << 2024 << 6 << false << false << true << "" << ""
            << "41=0,300 51=0,-120 61=0,-80" << 9 << QStringList{} << QVector<int>{1, 2024, 1};
        QTest::newRow("sucursal, julio primer mes") << kSucursal << 7 << 2024 << 6 << false << false << true << "" << ""
            << "41=70,70 410101=70,70" << 3 << QStringList{"51", "61"} << QVector<int>{7, 2024, 1};
        // The fiscal year of June 2024 begins in July 2023, so the start year differs from the
        // year asked for.
        QTest::newRow("sucursal, junio año completo") << kSucursal << 6 << 2024 << 4 << false << false << false << ""
            << "" << "41=200,0 4101=200,0 61=-50,0" << 4 << QStringList{"410101"} << QVector<int>{7, 2023, 0};
        // Salaries accumulate 80 of the head company and 50 of the branch. The branch's sale of
        // September 2023 lies before the head's fiscal year, so sales stay at 300.
        QTest::newRow("grupo consolidado") << kMatriz << 3 << 2024 << 2 << true << false << true << "" << ""
            << "41=0,300 51=0,-120 61=-80,-130" << 3 << QStringList{"4101"} << QVector<int>{1, 2024, 1};
        // With zero accounts shown, the three groups are listed even though January 2023 holds
        // nothing but the opening voucher.
        QTest::newRow("enero 2023 sin movimiento de gastos") << kMatriz << 1 << 2023 << 2 << false << true << true
            << "" << "" << "41=0,0 51=0,0 61=0,0" << 3 << QStringList{} << QVector<int>{1, 2023, 1};
    }
    void perdidas_y_ganancias()
    {
        const ParametrosEstado p = leerCaso();
        QFETCH(QString, filas);
        QFETCH(int, cantidad);
        QFETCH(QStringList, ausentes);
        QFETCH(QVector<int>, fiscal);
        const Recordset r = perdidasYGanancias(c, p);
        QCOMPARE(r.columnas(), 21 + 4);
        comparar(r, {kColPygActual, kColPygAcumulado}, filas, cantidad, ausentes);
        for (int i = 0; i < r.cantidad(); ++i) {
            QCOMPARE(r.valor(i, kColPygMesFI).toInt(), fiscal[0]);
            QCOMPARE(r.valor(i, kColPygAnoFI).toInt(), fiscal[1]);
            QCOMPARE(r.valor(i, kColPygVista).toInt(), fiscal[2]);
            QCOMPARE(r.valor(i, 10).toInt(), p.mes);
            QCOMPARE(r.valor(i, 19).toInt(), int(p.consolidado));
        }
    }

    void balance_general_data()
    {
        // In March the result is 300 - 120 - 80 = 100, plus the 30 credited straight to the profit
        // account: 130. On 330102 that joins an opening of -400, which gives -270 in Acumulado and
        // 530 printed. Group 33 opens at -600 and gets the same 130, hence -470; its printed 680
        // is 530 plus 150 of earlier profits.
        columnasComunes();
        // Figures: Acumulado (the statement's column), then the figure
        // printed (credit side positive for liabilities and equity).
        QTest::newRow("marzo") << kMatriz << 3 << 2024 << 6 << false << false << false << "" << ""
            << "11=1730,1730 1101=930,930 110103=20,20 21=-250,250 31=-800,800 33=-470,680 3301=-470,680 "
               "330101=-150,150 330102=-270,530"
            << 16 << QStringList{"330103", "1", "3", "11010101", "41"};
        // The result is now the closing's 100: -430 + 100 = -330 on 330102. Assets and capital
        // each include the 10 of the late opening line, 1740 and 810.
        QTest::newRow("diciembre, mes de cierre") << kMatriz << 12 << 2024 << 6 << false << false << false << "" << ""
            << "11=1740,1740 21=-250,250 31=-810,810 33=-480,680 3301=-480,680 330101=-150,150 330102=-330,530"
            << 16 << QStringList{"330103"};
        // January's sale of 300 and the 400 brought forward on the profit account print as 700;
        // with the earlier profits of 200, group 33 prints 900.
        QTest::newRow("enero, primer mes") << kMatriz << 1 << 2024 << 6 << false << false << false << "" << ""
            << "11=1700,1700 1101=900,900 1102=800,800 31=-800,800 33=100,900 3301=100,900 330101=-200,200 "
               "330102=300,700"
            << 12 << QStringList{"21"};
        QTest::newRow("grupo consolidado") << kMatriz << 3 << 2024 << 2 << true << false << false << "" << ""
            << "11=1680,1680 21=-250,250 31=-800,800 33=-520,630" << 4 << QStringList{"1101"};
        // Group 33 has no opening here, so the closing profit of 150 is the whole figure in both
        // columns.
        QTest::newRow("sucursal, junio con cierre") << kSucursal << 6 << 2024 << 4 << false << false << false << "" << ""
            << "11=750,750 1101=550,550 1102=200,200 31=-600,600 3101=-600,600 33=150,150 3301=150,150" << 7
            << QStringList{"21"};
        QTest::newRow("mostrar todas") << kMatriz << 3 << 2024 << 4 << false << true << false << "" << ""
            << "21=-250,250 2101=-250,250 1102=800,800" << 9 << QStringList{};
    }
    void balance_general()
    {
        const ParametrosEstado p = leerCaso();
        QFETCH(QString, filas);
        QFETCH(int, cantidad);
        QFETCH(QStringList, ausentes);
        const Recordset r = balanceGeneral(c, p);
        QCOMPARE(r.columnas(), 21 + 5);
        comparar(r, {kColBgAcumulado, kColBgSaldo}, filas, cantidad, ausentes);
        // The printed sheet balances when the month moves no other account
        // of the result's group (the statement's own rule replaces it).
        if (r.cantidad()) {
            QCOMPARE(r.valor(0, 13).toString(), QStringLiteral("RIF"));
            QCOMPARE(r.valor(0, 14).toString(), prueba::kUtilidad);
            QCOMPARE(r.valor(0, 16).toInt(), p.nivel);
            QCOMPARE(r.definicion()[12].nombre, QStringLiteral("Acumulado"));
        }
    }

    // The sheet's printed totals: assets = liabilities + equity in a month
    // whose result group has no other movement, and in the closing month.
    void balance_general_cuadra_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::newRow("enero") << kMatriz << 1 << 2024;
        QTest::newRow("febrero") << kMatriz << 2 << 2024;
        QTest::newRow("diciembre") << kMatriz << 12 << 2024;
        QTest::newRow("sucursal, noviembre") << kSucursal << 11 << 2023;
        QTest::newRow("sucursal, julio") << kSucursal << 7 << 2024;
    }
    void balance_general_cuadra()
    {
        QFETCH(QString, empresa);
        QFETCH(int, mes);
        QFETCH(int, ano);
        // The totals must agree whether the sheet stops at groups or goes down to 6 characters.
        for (int nivel : {2, 4, 6}) {
            const Recordset r = balanceGeneral(c, parametros(empresa, mes, ano, nivel));
            Monto activo, pasivoPatrimonio;
            // The loop adds this column over all the rows, so it has to carry each amount once.
            // Adding the printed balance of both 11 and 1101 would count the same money twice.
            const int colRaiz = r.indiceColumna(QStringLiteral("SaldoRaiz"));
            for (int i = 0; i < r.cantidad(); ++i) {
                const Monto m = *Monto::desdeCentimosVariant(r.valor(i, colRaiz));
                (r.valor(i, kColCodigo).toString().startsWith(QLatin1Char('1')) ? activo : pasivoPatrimonio) += m;
            }
            // Without this an empty sheet would pass with zero on both sides.
            QVERIFY(!activo.esCero());
            QCOMPARE(activo, pasivoPatrimonio);
        }
    }

    void sin_cuentas_de_resultado()
    {
        // With no profit or loss account there is no code to place the result on, so group 33
        // keeps its ledger movement: -600 + 50 - 30 = -580, and 330102 shows -400 - 30 = -430.
        prueba::sembrarParametro(c, false);
        const Recordset r = balanceGeneral(c, parametros(kMatriz, 3, 2024, 6));
        comparar(r, {kColBgAcumulado, kColBgSaldo}, QStringLiteral("33=-580,580 3301=-580,580 330102=-430,430"), 16);
        // A missing parameter row must still give the same 16 rows instead of failing.
        c.ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
        QCOMPARE(balanceGeneral(c, parametros(kMatriz, 3, 2024, 6)).cantidad(), 16);
    }

    void comparativo_data()
    {
        // The second figure is the same month a year earlier. March 2023 has a bank of 1000 and
        // customers of 500, so assets are 1500; group 33 opens at -200 and gets the 500 of that
        // month's sale, which makes 300.
        columnasComunes();
        QTest::newRow("marzo contra marzo") << kMatriz << 3 << 2024 << 4 << false << false << false << "" << ""
            << "11=1730,1500 1101=930,1000 1102=800,500 21=-250,0 2101=-250,0 31=-800,-800 3101=-800,-800 "
               "33=-470,300 3301=-470,300"
            << 9 << QStringList{};
        QTest::newRow("grupo, todas") << kMatriz << 3 << 2024 << 2 << false << true << false << "" << ""
            << "11=1730,1500 21=-250,0 31=-800,-800 33=-470,300" << 4 << QStringList{};
        // January 2023 has no income or costs, so group 33 keeps its opening of -200. Group 21 is
        // zero in both years and is not listed.
        QTest::newRow("enero contra enero, primer mes") << kMatriz << 1 << 2024 << 2 << false << false << false << ""
            << "" << "11=1700,1000 31=-800,-800 33=100,-200" << 3 << QStringList{"21"};
    }
    void comparativo()
    {
        const ParametrosEstado p = leerCaso();
        QFETCH(QString, filas);
        QFETCH(int, cantidad);
        QFETCH(QStringList, ausentes);
        const Recordset r = balanceComparativo(c, p);
        QCOMPARE(r.columnas(), 21 + 6);
        QCOMPARE(r.definicion()[18].nombre, QStringLiteral("MontoAnterior"));
        QCOMPARE(r.definicion()[7].nombre, QStringLiteral("Cuenta"));
        comparar(r, {kColCmpActual, kColCmpAnterior}, filas, cantidad, ausentes);
    }

    // A year that gives no date fails with a description; the routine's
    // arguments go and come back whole.
    void fallas_y_argumentos()
    {
        ParametrosEstado p = parametros(kMatriz, 3, 2024, 6);
        p.ano = QStringLiteral("0");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, balanceGeneral(c, p));
        // Year 1 is a valid date by itself; only the comparison needs the year before.
        p.ano = QStringLiteral("1");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, balanceComparativo(c, p));   // no year 0 to compare with
        // Different bounds and a changed option make a lost or swapped argument show up when the
        // two lists are compared.
        p = parametros(kMatriz, 12, 2024, 3);
        p.sinCierre = true;
        p.desde = QStringLiteral("1");
        p.hasta = QStringLiteral("2");
        const ParametrosEstado q = ParametrosEstado::desdeArgumentos(p.argumentos());
        QCOMPARE(q.argumentos(), p.argumentos());
        QCOMPARE(q.nombreUsuario, QStringLiteral("ADMINISTRADOR"));
        // A list that is too short must be refused, not filled up with defaults.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ParametrosEstado::desdeArgumentos({1, 2}));
    }
    void empresa_sin_registro()
    {
        // The seeding gives X-9 no row in EMPRESA, so its closing month cannot be read and the
        // statement must throw.
        ParametrosEstado p = parametros(QStringLiteral("X-9"), 3, 2024, 6);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, balanceDePrueba(c, p));
    }
};

// The moc include has to follow, because the class with Q_OBJECT is declared in this source file
// and not in a header.
LIBRANTA_DB_TEST(PruebaEstados)
#include "estados_test.moc"
