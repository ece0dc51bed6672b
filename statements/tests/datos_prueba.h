/*
 * Fills a new database with a small fixed ledger whose statement figures can be worked out by
 * hand. The opening function at the end runs the seeding steps in order and then points the global
 * session at the head company. Vouchers go through one helper that numbers them, puts them under
 * the head company and turns whole units into cents. The statement tests rely on these exact
 * amounts, so changing a line here changes their expected tables.
 */
#pragma once
// The golden data set of the statement tests: a chart with codes of every
// level, a head company J-1 closing in December and its branch S-1 closing
// in June, and their vouchers over two fiscal years with opening ('999')
// and closing ('099') vouchers. Amounts are whole units (cents x 100).
//
// J-1 (calendar year)                         S-1 (July to June)
// 2023-01-01 999 opening                      2023-07-01 999 opening
// 2023-03-15 016 sale 500                     2023-09-15 016 sale 200
// 2023-06-20 030 salaries 100                 2024-02-15 030 salaries 50
// 2023-12-31 099 closing: profit 400          2024-06-30 099 closing: profit 150
// 2024-01-01 999 opening                      2024-07-01 999 opening
// 2024-01-20 016 sale 300                     2024-07-10 016 sale 70
// 2024-02-10 010 bank loan 250
// 2024-02-29 017 cost of sales 120 (leap day)
// 2024-03-01 999 late opening line 10
// 2024-03-05 030 salaries 80
// 2024-03-08 005 petty cash 20 (a 6-character account)
// 2024-03-12 005 dividend 50 (a sibling of the profit account)
// 2024-03-20 007 ordinary line on the profit account 30
// 2024-12-31 099 closing: profit 100

#include <QDate>
#include <QStringList>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/reinicio.h"
#include "testkit/prueba.h"

namespace prueba {

inline const QString kMatriz = QStringLiteral("J-1");
inline const QString kSucursal = QStringLiteral("S-1");
// The profit and loss accounts share 33 and 3301 and part only at the sixth character, so at four
// characters or fewer the result of the year falls on the same code for both.
inline const QString kUtilidad = QStringLiteral("33010201");
inline const QString kPerdida = QStringLiteral("33010301");

inline void sembrarCatalogo(lib::Conexion& c)
{
    const struct {
        const char* codigo;
        const char* nombre;
    } cuentas[] = {
        {"1", "ACTIVO"}, {"11", "ACTIVO CIRCULANTE"}, {"1101", "DISPONIBLE"}, {"110101", "BANCOS"},
        {"11010101", "BANCO UNO"}, {"11010102", "BANCO DOS"}, {"110103", "CAJA CHICA"}, {"1102", "EXIGIBLE"},
        {"110201", "CLIENTES"}, {"11020101", "CLIENTES NACIONALES"},
        {"2", "PASIVO"}, {"21", "PASIVO CIRCULANTE"}, {"2101", "CUENTAS POR PAGAR"}, {"210101", "PROVEEDORES"},
        {"21010101", "PROVEEDORES NACIONALES"},
        {"3", "PATRIMONIO"}, {"31", "CAPITAL"}, {"3101", "CAPITAL SOCIAL"}, {"310101", "CAPITAL SUSCRITO"},
        {"31010101", "CAPITAL PAGADO"}, {"33", "RESULTADOS"}, {"3301", "RESULTADOS"},
        {"330101", "UTILIDADES NO DISTRIBUIDAS"}, {"33010101", "UTILIDADES NO DISTRIBUIDAS"},
        {"330102", "UTILIDAD DEL EJERCICIO"}, {"33010201", "UTILIDAD DEL EJERCICIO"},
        {"330103", "PERDIDA DEL EJERCICIO"}, {"33010301", "PERDIDA DEL EJERCICIO"},
        {"4", "INGRESOS"}, {"41", "INGRESOS OPERACIONALES"}, {"4101", "VENTAS"}, {"410101", "VENTAS NACIONALES"},
        {"41010101", "VENTAS DE MERCANCIA"},
        {"5", "COSTOS"}, {"51", "COSTO DE VENTAS"}, {"5101", "COSTO DE MERCANCIA"}, {"510101", "COSTO NACIONAL"},
        {"51010101", "COSTO DE MERCANCIA VENDIDA"},
        {"6", "GASTOS"}, {"61", "GASTOS OPERACIONALES"}, {"6101", "GASTOS DE PERSONAL"}, {"610101", "SUELDOS"},
        {"61010101", "SUELDOS Y SALARIOS"},
    };
    for (const auto& k : cuentas) {
        const QString codigo = QLatin1String(k.codigo);
        const int n = int(codigo.size());
        // Detail accounts take vouchers. They are the 8-character codes plus 110103, which ends at
        // six characters and so exercises the roll-up of an account shorter than the finest level.
        const bool detalle = n == 8 || codigo == QLatin1String("110103");
        // Code lengths 1, 2, 4, 6 and 8 give levels 1 to 5. The petty cash account is therefore
        // level 4 although it is a detail account.
        const int nivel = n == 1 ? 1 : n == 2 ? 2 : n == 4 ? 3 : n == 6 ? 4 : 5;
        // The parent is the code less its last step: 11010101 gives 110101, 1101 gives 11, 11
        // gives 1, and a class gets "0".
        QString padre = n == 1 ? QStringLiteral("0") : codigo.left(n == 2 ? 1 : n - 2);
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status) "
                                  "VALUES (?, ?, ?, ?, ?, 1)"),
                   {codigo, QString::fromUtf8(k.nombre), padre, nivel, detalle ? 0 : 1});
    }
}

// One line of a voucher; in this data set one of the two amounts is zero.
struct LineaPrueba {
    const char* cuenta;
    int debe, haber;   // whole units
};

inline void comprobante(lib::Conexion& c, const QString& empresa, const QDate& fecha, const char* tipo,
                        std::initializer_list<LineaPrueba> lineas)
{
    // The counter lives as long as the process and is not reset when a new database is opened, so
    // voucher numbers differ from one test to the next. Tests must not expect a given number.
    static int numero = 0;
    // The number is taken once per call, so the lines of one voucher share it and are told apart
    // by `linea`, which starts at 1. The helper does not check that debits equal credits; the
    // caller's list has to balance.
    ++numero;
    int linea = 0;
    for (const LineaPrueba& l : lineas)
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha, ValorDebito, ValorCredito) VALUES (?, ?, ?, ?, 'ADMIN', ?, ?, ?, ?, ?)"),
                   {empresa, kMatriz, QLatin1String(tipo), QString::number(numero), ++linea, QLatin1String(l.cuenta), fecha,
                    qlonglong(l.debe) * 100, qlonglong(l.haber) * 100});
}

inline void sembrarMovimientos(lib::Conexion& c)
{
    // Both companies' vouchers go in as one transaction, so a new voucher must be added before the
    // confirmar call at the end.
    lib::Transaccion t(c);
    const QString& J = kMatriz;
    const QString& S = kSucursal;
    auto d = [](int a, int m, int dia) { return QDate(a, m, dia); };
    comprobante(c, J, d(2023, 1, 1), "999", {{"11010101", 1000, 0}, {"31010101", 0, 800}, {"33010101", 0, 200}});
    comprobante(c, J, d(2023, 3, 15), "016", {{"11020101", 500, 0}, {"41010101", 0, 500}});
    comprobante(c, J, d(2023, 6, 20), "030", {{"61010101", 100, 0}, {"11010101", 0, 100}});
    // The closing turns back the year's income and costs: 500 of sales less 100 of salaries leaves
    // 400 credited to the profit account.
    comprobante(c, J, d(2023, 12, 31), "099", {{"41010101", 500, 0}, {"61010101", 0, 100}, {"33010201", 0, 400}});
    // Carries the balances of 2023 forward: bank 1000 - 100 = 900 and customers 500 against
    // capital 800, earlier profits 200 and the year's profit 400, so 1400 on each side.
    comprobante(c, J, d(2024, 1, 1), "999",
                {{"11010101", 900, 0}, {"11020101", 500, 0}, {"31010101", 0, 800}, {"33010101", 0, 200}, {"33010201", 0, 400}});
    comprobante(c, J, d(2024, 1, 20), "016", {{"11020101", 300, 0}, {"41010101", 0, 300}});
    comprobante(c, J, d(2024, 2, 10), "010", {{"11010102", 250, 0}, {"21010101", 0, 250}});
    // Dated on the last day of a leap February: a month end taken as the 28th would lose this 120
    // from the February statements.
    comprobante(c, J, d(2024, 2, 29), "017", {{"51010101", 120, 0}, {"11010101", 0, 120}});
    // An opening line outside the first month. The March figures leave it out of both opening and
    // movement, while December counts it in its opening, which raises capital from 800 to 810.
    comprobante(c, J, d(2024, 3, 1), "999", {{"11010102", 10, 0}, {"31010101", 0, 10}});
    comprobante(c, J, d(2024, 3, 5), "030", {{"61010101", 80, 0}, {"11010101", 0, 80}});
    comprobante(c, J, d(2024, 3, 8), "005", {{"110103", 20, 0}, {"11010101", 0, 20}});
    // Moves 33010101, which shares group 33 and code 3301 with the profit account, in a month when
    // the result of the year is also placed on those codes.
    comprobante(c, J, d(2024, 3, 12), "005", {{"33010101", 50, 0}, {"11010101", 0, 50}});
    // Credits the profit account without a closing voucher. This is the correction of the result:
    // debit less credit is -30, so March's result of 100 becomes 130.
    comprobante(c, J, d(2024, 3, 20), "007", {{"11010101", 30, 0}, {"33010201", 0, 30}});
    // The year's sales of 300 less cost 120 and salaries 80 leave a profit of 100.
    comprobante(c, J, d(2024, 12, 31), "099",
                {{"41010101", 300, 0}, {"51010101", 0, 120}, {"61010101", 0, 80}, {"33010201", 0, 100}});

    comprobante(c, S, d(2023, 7, 1), "999", {{"11010101", 600, 0}, {"31010101", 0, 600}});
    comprobante(c, S, d(2023, 9, 15), "016", {{"11020101", 200, 0}, {"41010101", 0, 200}});
    comprobante(c, S, d(2024, 2, 15), "030", {{"61010101", 50, 0}, {"11010101", 0, 50}});
    comprobante(c, S, d(2024, 6, 30), "099", {{"41010101", 200, 0}, {"61010101", 0, 50}, {"33010201", 0, 150}});
    // The branch's new year opens the day after its June closing: bank 600 - 50 = 550 and
    // customers 200 against capital 600 and profit 150.
    comprobante(c, S, d(2024, 7, 1), "999",
                {{"11010101", 550, 0}, {"11020101", 200, 0}, {"31010101", 0, 600}, {"33010201", 0, 150}});
    comprobante(c, S, d(2024, 7, 10), "016", {{"11020101", 70, 0}, {"41010101", 0, 70}});
    t.confirmar();
}

inline void sembrarEmpresas(lib::Conexion& c)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, Direccion, Telefono1) "
                              "VALUES (?, 'COMERCIAL LIBRANTA', 1, ?, 12, 2023, 'AV. URDANETA', '0212-5550000')"),
               {kMatriz, kMatriz});
    // `Mes` is the closing month. With 6 the branch's fiscal year starts in July, so March 2024
    // belongs to the year begun in July 2023.
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, Direccion, Telefono1) "
                              "VALUES (?, 'LIBRANTA VALENCIA', 0, ?, 6, 2024, 'AV. BOLIVAR', '0241-5550000')"),
               {kSucursal, kMatriz});
}

inline void sembrarParametro(lib::Conexion& c, bool conCuentasDeResultado = true)
{
    // Clearing first lets a test call this again over the seeded database to swap the row, as the
    // test without result accounts does.
    c.ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa, UtilidadEjercicio, PerdidaEjercicio) "
                              "VALUES (8, 'RIF', ?, ?)"),
               {conCuentasDeResultado ? kUtilidad : QString(), conCuentasDeResultado ? kPerdida : QString()});
}

// The session of a user working in `empresa`.
inline void sesionEn(const QString& empresa, int mes = 3, int ano = 2024)
{
    // The session is global and keeps these values until the next call. A company other than the
    // head gets the branch's name, even a code with no row in EMPRESA; the telephone and address
    // stay those of the head company.
    lib::Sesion& s = lib::sesion();
    s.UsuarioActual = QStringLiteral("ADMIN");
    s.NombreUsuarioActual = QStringLiteral("ADMINISTRADOR");
    s.EmpresaActual = empresa;
    s.MatrizActual = kMatriz;
    s.NombreEmpresaActual = empresa == kMatriz ? QStringLiteral("COMERCIAL LIBRANTA") : QStringLiteral("LIBRANTA VALENCIA");
    s.CodigoEmpresaEncabezado = empresa;
    s.TelefonoEmpresaActual = QStringLiteral("0212-5550000");
    s.DireccionEmpresaActual = QStringLiteral("AV. URDANETA");
    s.NombreMatrizActual = QStringLiteral("COMERCIAL LIBRANTA");
    s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    s.MesProceso = mes;
    s.AnoProceso = ano;
}

// A fresh database with the whole data set, messages recorded, a clean
// session in the head company.
inline void abrirBaseDeEstados(lib::Conexion& c)
{
    abrirBaseNueva(c);
    sembrarCatalogo(c);
    sembrarEmpresas(c);
    sembrarParametro(c);
    sembrarMovimientos(c);
    // The session is set after the restart, so the test begins with the head company in March
    // 2024.
    reiniciarPrueba();
    sesionEn(kMatriz);
}

} // namespace prueba
