/*
 * Supplies a demonstration payroll database: its tables, the accounts its postings need and a
 * small data set. crearEsquemaNomina() has to run before cargarDemoNomina(), which only inserts.
 * The loader writes companies, concepts and employees, then the documents that refer to them by
 * cédula, company number and concept code, all in one transaction. The account codes on its
 * concepts and bank columns also appear in cuentasDemoNomina(), so a code changed in one must
 * change in the other.
 */
#include "interfaces/payroll/basenomina.h"

#include <QList>
#include <QPair>

#include "database/conexion.h"
#include "interfaces/esquemahermano.h"

namespace lib {

void crearEsquemaNomina(Conexion& nomina)
{
    aplicarEsquemaHermano(nomina, QStringLiteral(":/interfaces/payroll/esquemanomina.sql"));
}

// Pairs of account code and name. Each account that begins with 510 has a branch twin that begins
// with 520 and ends in the same digits, such as 510517 and 520517; keep both when adding one.
// 250501 is the same code as interfaz::kCuentaNominaPorPagar.
QList<QPair<QString, QString>> cuentasDemoNomina()
{
    return {{QStringLiteral("610501"), QStringLiteral("SUELDOS")},
            {QStringLiteral("610502"), QStringLiteral("SUELDOS SUCURSAL")},
            {QStringLiteral("610510"), QStringLiteral("VACACIONES")},
            {QStringLiteral("610520"), QStringLiteral("PRESTACIONES SOCIALES")},
            {QStringLiteral("237005"), QStringLiteral("RETENCION SSO")},
            {QStringLiteral("136505"), QStringLiteral("PRESTAMOS A TRABAJADORES")},
            {QStringLiteral("250501"), QStringLiteral("NOMINA POR PAGAR")},
            {QStringLiteral("111005"), QStringLiteral("BANCO DEMO")},
            {QStringLiteral("510560006"), QStringLiteral("UTILIDADES")},
            {QStringLiteral("520560006"), QStringLiteral("UTILIDADES SUCURSAL")},
            {QStringLiteral("131001"), QStringLiteral("ANTICIPO DE UTILIDADES")},
            {QStringLiteral("236505001"), QStringLiteral("RETENCION ISLR")},
            {QStringLiteral("510563001"), QStringLiteral("BIENESTAR SOCIAL")},
            {QStringLiteral("520563001"), QStringLiteral("BIENESTAR SOCIAL SUCURSAL")},
            {QStringLiteral("510517"), QStringLiteral("AUXILIO DE TRANSPORTE")},
            {QStringLiteral("520517"), QStringLiteral("AUXILIO DE TRANSPORTE SUCURSAL")},
            {QStringLiteral("510560008"), QStringLiteral("CESTA TICKETS")},
            {QStringLiteral("520560008"), QStringLiteral("CESTA TICKETS SUCURSAL")},
            {QStringLiteral("510560001"), QStringLiteral("PRESTACIONES DE ANTIGUEDAD")},
            {QStringLiteral("520560001"), QStringLiteral("PRESTACIONES DE ANTIGUEDAD SUCURSAL")},
            {QStringLiteral("510560003"), QStringLiteral("INTERESES SOBRE PRESTACIONES")},
            {QStringLiteral("520560003"), QStringLiteral("INTERESES SOBRE PRESTACIONES SUCURSAL")},
            {QStringLiteral("261005"), QStringLiteral("PRESTACIONES POR PAGAR")},
            {QStringLiteral("261010"), QStringLiteral("INTERESES SOBRE PRESTACIONES POR PAGAR")}};
}

// Longer than a step should be: it is the data set itself, table after
// table, read best in one piece.
void cargarDemoNomina(Conexion& nomina, const QString& matriz, const QString& sucursalMatriz, const QString& sucursal,
                      const QDate& mes)
{
    // Only the year and month of `mes` count: any day of March gives 1 and 15 March. Nearly every
    // date below derives from these two or from the year, so the data set moves with the month
    // asked for; the hiring dates are fixed.
    const QDate d1(mes.year(), mes.month(), 1), d15(mes.year(), mes.month(), 15);
    Transaccion t(nomina);
    // Binds the values in the order of the question marks, so each list must follow its INSERT's
    // column order. Binding also lets a surname with an apostrophe go in without escaping.
    auto fila = [&](const QString& sql, const QVariantList& v) { nomina.ejecutar(sql, v); };
    const QString emp = QStringLiteral("INSERT INTO Empresa (IdEmpresa, Nombre, Sucursal, Matriz, Tipo) VALUES (?, ?, ?, ?, ?)");
    // Companies 1 and 2 share one branch code and company 3 has the other, all under the same head
    // company, so a run over this data meets both head-office and branch rows. The numbers 1 to 3
    // are what every later row uses as its company.
    fila(emp, {1, QStringLiteral("NOMINA ADMINISTRATIVA"), sucursalMatriz, matriz, 0});
    fila(emp, {2, QStringLiteral("NOMINA OBREROS"), sucursalMatriz, matriz, 1});
    fila(emp, {3, QStringLiteral("NOMINA SUCURSAL"), sucursal, matriz, 2});
    const QString con = QStringLiteral("INSERT INTO Concepto (Codigo, Descripcion, EsCuentaPorCobrar, CodigoContable, "
                                       "CodigoContableSuc, CodigoTercero) VALUES (?, ?, ?, ?, ?, ?)");
    // Only the salary concept has a different account for the branch, 610501 against 610502; the
    // others repeat one code in both columns. The loan is the one concept flagged as an account
    // receivable, and 100 the one with a CodigoTercero.
    fila(con, {QStringLiteral("001"), QStringLiteral("SUELDO"), 0, QStringLiteral("610501"), QStringLiteral("610502"), QString()});
    fila(con, {QStringLiteral("002"), QStringLiteral("VACACIONES"), 0, QStringLiteral("610510"), QStringLiteral("610510"), QString()});
    fila(con, {QStringLiteral("003"), QStringLiteral("PRESTACIONES"), 0, QStringLiteral("610520"), QStringLiteral("610520"), QString()});
    fila(con, {QStringLiteral("100"), QStringLiteral("SSO"), 0, QStringLiteral("237005"), QStringLiteral("237005"), QStringLiteral("0")});
    fila(con, {QStringLiteral("200"), QStringLiteral("PRESTAMO"), 1, QStringLiteral("136505"), QStringLiteral("136505"), QString()});
    const QString trab = QStringLiteral("INSERT INTO Trabajador (Cedula, CodigoEmpresa, Nombre, Apellido, Direccion, Nacionalidad, "
                                        "DigitoControl, TipoCobro) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The four employees cover the forms of codigoTrabajador(): a seven-digit cédula with check
    // digit gives V-01234567-8, one without gives V-07654321, an eight-digit one needs no padding,
    // and the last has nationality E, E-80111222-1. Two belong to company 1, one to each of the
    // others.
    fila(trab, {QStringLiteral("1234567"), 1, QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("CARACAS"), QStringLiteral("V"), QStringLiteral("8"), QStringLiteral("DEP. AHORRO")});
    fila(trab, {QStringLiteral("7654321"), 1, QStringLiteral("LUIS"), QStringLiteral("D'ALESSANDRO"), QStringLiteral("VALENCIA"), QStringLiteral("V"), QVariant(), QStringLiteral("DEP. CORRIENTE")});
    fila(trab, {QStringLiteral("11222333"), 2, QStringLiteral("JOSE"), QStringLiteral("GOMEZ"), QStringLiteral("MARACAY"), QStringLiteral("V"), QVariant(), QStringLiteral("EFECTIVO")});
    fila(trab, {QStringLiteral("80111222"), 3, QStringLiteral("MARIA"), QStringLiteral("RUIZ"), QStringLiteral("MERIDA"), QStringLiteral("E"), QStringLiteral("1"), QStringLiteral("DEP. AHORRO")});
    const QString doc = QStringLiteral("INSERT INTO Nomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, Monto, "
                                       "CodigoBanco) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString mov = QStringLiteral("INSERT INTO MovNomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, "
                                       "CodigoConcepto, Monto, Signo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Amounts are kept as text so that no cent passes through a floating value. A null `prestamo`
    // means no loan movement; an empty `banco` belongs to the employee paid in cash.
    struct M { const char* ced; int emp; const char* sueldo; const char* sso; const char* prestamo; const char* neto; const char* banco; };
    // Each net is salary less deductions, and must stay so when a figure changes: 1500.00 - 60.00
    // - 100.00 = 1340.00, and 1200.50 - 48.02 = 1152.48. The 100 deduction is 4% of the salary in
    // all four rows.
    const M nm[] = {{"1234567", 1, "1500.00", "60.00", "100.00", "1340.00", "111005"},
                    {"7654321", 1, "1200.50", "48.02", nullptr, "1152.48", "111005"},
                    {"11222333", 2, "900.00", "36.00", nullptr, "864.00", ""},
                    {"80111222", 3, "1100.00", "44.00", nullptr, "1056.00", "111005"}};
    for (const M& m : nm) {
        const QString ced = QLatin1String(m.ced);
        // The document and its movements carry the same cédula, company, type and dates; these are
        // the columns that tie them together, so a change to one row's period has to be made in
        // all of them.
        fila(doc, {ced, m.emp, QStringLiteral("NM"), d1, d15, QLatin1String(m.neto), QLatin1String(m.banco)});
        fila(mov, {ced, m.emp, QStringLiteral("NM"), d1, d15, QStringLiteral("001"), QLatin1String(m.sueldo), QStringLiteral("+")});
        fila(mov, {ced, m.emp, QStringLiteral("NM"), d1, d15, QStringLiteral("100"), QLatin1String(m.sso), QStringLiteral("-")});
        if (m.prestamo)
            fila(mov, {ced, m.emp, QStringLiteral("NM"), d1, d15, QStringLiteral("200"), QLatin1String(m.prestamo), QStringLiteral("-")});
    }
    // A vacation of the first employee, starting in the fortnight.
    const QDate v1 = d1.addDays(9), v2 = d1.addDays(29);
    // The net again equals the movements, 800.00 - 40.00 = 760.00. The vacation runs from the 10th
    // to 29 days after the 1st, which is the 30th in most months but 1 or 2 March when `mes` is
    // February, so its end may fall in the next month.
    fila(doc, {QStringLiteral("1234567"), 1, QStringLiteral("VC"), v1, v2, QStringLiteral("760.00"), QStringLiteral("111005")});
    fila(mov, {QStringLiteral("1234567"), 1, QStringLiteral("VC"), v1, v2, QStringLiteral("002"), QStringLiteral("800.00"), QStringLiteral("+")});
    fila(mov, {QStringLiteral("1234567"), 1, QStringLiteral("VC"), v1, v2, QStringLiteral("100"), QStringLiteral("40.00"), QStringLiteral("-")});
    // Two settlements.
    const QString liq = QStringLiteral("INSERT INTO Liquidacion (Cedula, CodigoEmpresa, Ingreso, Egreso, Registro) VALUES (?, ?, ?, ?, ?)");
    const QString movl = QStringLiteral("INSERT INTO MovLiquidacion (Cedula, CodigoEmpresa, Egreso, CodigoConcepto, Monto, Signo) "
                                        "VALUES (?, ?, ?, ?, ?, ?)");
    // The settlements fall on the 5th and the 12th, both inside the fortnight. Each leaving date
    // is also its Registro, and its movements repeat it along with the cédula and company.
    const QDate e1 = d1.addDays(4), e2 = d1.addDays(11);
    fila(liq, {QStringLiteral("7654321"), 1, QDate(2019, 3, 1), e1, e1});
    // Liquidacion has no net column here, so the net comes from the signed movements: 5000.00 +
    // 400.00 - 250.00 = 5150.00. The loan deduction brings a receivable concept into a settlement
    // too.
    fila(movl, {QStringLiteral("7654321"), 1, e1, QStringLiteral("003"), QStringLiteral("5000.00"), QStringLiteral("+")});
    fila(movl, {QStringLiteral("7654321"), 1, e1, QStringLiteral("001"), QStringLiteral("400.00"), QStringLiteral("+")});
    fila(movl, {QStringLiteral("7654321"), 1, e1, QStringLiteral("200"), QStringLiteral("250.00"), QStringLiteral("-")});
    fila(liq, {QStringLiteral("80111222"), 3, QDate(2022, 6, 15), e2, e2});
    fila(movl, {QStringLiteral("80111222"), 3, e2, QStringLiteral("003"), QStringLiteral("2100.00"), QStringLiteral("+")});
    fila(movl, {QStringLiteral("80111222"), 3, e2, QStringLiteral("100"), QStringLiteral("84.00"), QStringLiteral("-")});
    // The year's profit sharing and its complement.
    const QDate a1(mes.year(), 1, 1), a2(mes.year(), 12, 31);
    const QString uti = QStringLiteral("INSERT INTO Utilidad (Cedula, CodigoEmpresa, Desde, Hasta, DiasUtilidad, NumeroDias, Monto, "
                                       "MontoInce, MontoFAOV, Ince, Faov, AnticipoUtilidad, ISLR) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    struct U { const char* ced; int emp; const char* dias; const char* num; const char* monto; const char* ince; const char* faov;
               const char* anticipo; const char* islr; };
    // The contributions fit a base of monto x dias / 30 x num / 12, so changing one of these means
    // recomputing ince and faov. For the second row, 2401.00 x 100 / 30 x 11 / 12 = 7336.39; 0.50%
    // of it is 36.68 and 1.00% is 73.36. The third row, with num 6, gives 2250.00 and so 11.25 and
    // 22.50.
    const U ut[] = {{"1234567", 1, "90", "12", "3000.00", "45.00", "90.00", "2000.00", "100.00"},
                    {"7654321", 1, "100", "11", "2401.00", "36.68", "73.36", "0", "0"},
                    {"11222333", 2, "90", "6", "1500.00", "11.25", "22.50", "0", "0"},
                    {"80111222", 3, "90", "12", "2000.00", "30.00", "60.00", "500.00", "0"}};
    // The fixed 0.50 and 1.00 are the percentages behind the ince and faov amounts of the table
    // above.
    for (const U& u : ut)
        fila(uti, {QLatin1String(u.ced), u.emp, a1, a2, QLatin1String(u.dias), QLatin1String(u.num), QLatin1String(u.monto),
                   QLatin1String(u.ince), QLatin1String(u.faov), QStringLiteral("0.50"), QStringLiteral("1.00"),
                   QLatin1String(u.anticipo), QLatin1String(u.islr)});
    const QString com = QStringLiteral("INSERT INTO UtilidadComplemento (Cedula, CodigoEmpresa, Desde, Hasta, DiferenciaUtilidad, "
                                       "Ince, Faov, AnticipoUtilidad, ISLR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    fila(com, {QStringLiteral("1234567"), 1, a1, a2, QStringLiteral("1000.00"), QStringLiteral("0.50"), QStringLiteral("1.00"), QStringLiteral("0"), QStringLiteral("0")});
    // This table is given rates but no contribution amounts. Taken as percentages, they give
    // fractions of a cent here: 2.00% of 333.33 is 6.6666 and 1.00% is 3.3333, so the row
    // exercises rounding.
    fila(com, {QStringLiteral("7654321"), 1, a1, a2, QStringLiteral("333.33"), QStringLiteral("2.00"), QStringLiteral("1.00"), QStringLiteral("0"), QStringLiteral("10.00")});
    // A complement of zero: the row exists but has no amount to post.
    fila(com, {QStringLiteral("11222333"), 2, a1, a2, QStringLiteral("0"), QStringLiteral("0.50"), QStringLiteral("1.00"), QStringLiteral("0"), QStringLiteral("0")});
    fila(com, {QStringLiteral("80111222"), 3, a1, a2, QStringLiteral("200.00"), QStringLiteral("0.50"), QStringLiteral("1.00"), QStringLiteral("0"), QStringLiteral("0")});
    // One bonus of each of the four types per employee in the fortnight
    // (15 days for the first), paid on its last day.
    const QString tb = QStringLiteral("INSERT INTO BONOTIPO (Id, Descripcion) VALUES (?, ?)");
    // These ids are the TipoBono values of the bonus rows, and their order is that of B::montos.
    fila(tb, {1, QStringLiteral("BIENESTAR SOCIAL")});
    fila(tb, {2, QStringLiteral("AUXILIO DE TRANSPORTE")});
    fila(tb, {3, QStringLiteral("BIENESTAR SOCIAL POR LOTES")});
    fila(tb, {4, QStringLiteral("CESTA TICKETS")});
    const QString bono = QStringLiteral("INSERT INTO BONO (Cedula, CodigoEmpresa, TipoBono, Desde, Hasta, FechaPago, Dias, Monto) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    struct B { const char* ced; int emp; const char* montos[4]; };
    // 300.005 ends in half a cent on purpose of rounding: by the rule of importeHermano() each
    // becomes 300.01, so two rounded one by one make 600.02, while their exact sum is 600.01.
    const B bonos[] = {{"1234567", 1, {"300.005", "50.00", "120.00", "450.00"}},
                       {"7654321", 1, {"300.005", "50.00", "120.00", "450.00"}},
                       {"11222333", 2, {"250.00", "40.00", "100.00", "450.00"}},
                       {"80111222", 3, {"250.00", "40.00", "100.00", "450.00"}}};
    // Writes sixteen rows, four employees by four types. Types count from 1 and the array from 0,
    // so type 4 takes montos[3], 450.00.
    for (const B& b : bonos)
        for (int tipo = 1; tipo <= 4; ++tipo)
            fila(bono, {QLatin1String(b.ced), b.emp, tipo, d1, d15, d15, tipo == 1 ? 15 : 0, QLatin1String(b.montos[tipo - 1])});
    // The month's seniority deposit and interest of each employee.
    const QString pre = QStringLiteral("INSERT INTO PRESTACION (CodigoEmpresa, Cedula, desde) VALUES (?, ?, ?)");
    const QString mpre = QStringLiteral("INSERT INTO MOVPRESTACION (Ano, Mes, CodigoEmpresa, Cedula, desde, Abonocuenta, interes) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    struct P { const char* ced; int emp; const char* abono; const char* interes; };
    // The second employee has a deposit of 200.00 and interest 0, the case of a movement with only
    // one of its two amounts.
    const P prest[] = {{"1234567", 1, "250.00", "12.50"}, {"7654321", 1, "200.00", "0"},
                       {"11222333", 2, "150.00", "7.25"}, {"80111222", 3, "180.00", "9.00"}};
    const QDate ingreso(2019, 3, 1);
    for (const P& x : prest) {
        // Both rows repeat company, cédula and the same `desde`, which link the movement to its
        // deposit account; Ano and Mes then place the movement in the month asked for.
        fila(pre, {x.emp, QLatin1String(x.ced), ingreso});
        fila(mpre, {mes.year(), mes.month(), x.emp, QLatin1String(x.ced), ingreso, QLatin1String(x.abono), QLatin1String(x.interes)});
    }
    // Comes after the last insert, so the data set is confirmed whole.
    t.confirmar();
}

} // namespace lib
