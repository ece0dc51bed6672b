/*
 * Fills a fresh database with one company group's year 2020 so that a closing can be run on it and
 * its result counted row by row. The main setup builds on the asset fixture, which opens the
 * database and creates the companies, then adds chart, settings, monthly rates and vouchers
 * through two small insert helpers. An optional bulk load adds expense accounts afterwards and
 * uses the cash account of that chart. Amounts are whole cents throughout, and every voucher
 * balances by the way its lines are written, since nothing here checks it.
 */
#pragma once
// Fixture of the period-end tests: company J-1 (closing month December,
// last closed 2019) with a small chart, its voucher types and settings,
// the tax-authority third party, the price index and exchange rate of
// 2020, and a year's opening vouchers: capital, an asset bought on 15
// January (EQ-1, 1.200,00 over 12 months), 100,00 dollars bought at 10 and
// a sale in February; in December a cost of sales (class 6), a production
// cost (class 7) and goods held in custody on the memorandum accounts
// (classes 8 and 9), so that the chart holds every class. Branch S-1 has
// its own 2020 locks.

#include <QDate>

#include "assets/tests/datos_prueba.h"
#include "database/conexion.h"
#include "database/monto.h"

namespace prueba {

// The extra columns are appended to names, placeholders and values in the same loop pass, so the
// three stay aligned whatever order the map yields. Keys go into the SQL text itself, while values
// are bound. A key that repeats one of the six base columns would name that column twice and make
// the INSERT fail.
inline void cuentaCierre(lib::Conexion& c, const QString& codigo, const QString& nombre,
                         const QVariantMap& extra = {})
{
    QString cols = QStringLiteral("Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status");
    QString marcas = QStringLiteral("?, ?, '0', 4, 0, 1");
    QVariantList v{codigo, nombre};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        cols += QStringLiteral(", ") + it.key();   // fixed column names of this fixture
        marcas += QStringLiteral(", ?");
        v << it.value();
    }
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (%1) VALUES (%2)").arg(cols, marcas), v);
}

// Filled by position, so giving `debeUS` means writing the serial and the movement type first, as
// voucher 3 does with "*" and 0. The default serial "*" is that of the placeholder asset row which
// abrirBaseDeActivos inserts for each company.
struct LineaCierre {
    const char* cuenta;
    qint64 debe, haber;          // cents
    const char* serial = "*";
    int tipoMovActivo = 0;
    qint64 debeUS = 0;           // cents of dollars
};

// Writes one row per line, numbered from 1 in the order given, under voucher type 001 and group
// J-1. Debits and credits are stored as passed, so the caller must make them balance.
inline void asiento(lib::Conexion& c, const char* numero, const QDate& fecha, std::initializer_list<LineaCierre> lineas,
                    const char* empresa = "J-1")
{
    int n = 0;
    // The rate follows from the dollars: a line with `debeUS` gets 10, any other 0. In voucher 3,
    // 10000 cents of dollars at 10 give the 100000 cents of its debit, so a purchase at another
    // rate would need this changed.
    for (const LineaCierre& l : lineas)
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Linea, "
                                  "Cuenta, Fecha, ValorDebito, ValorCredito, Serial, TipoMovActivo, DebitoUS, TRM, "
                                  "Usuario) VALUES (?, 'J-1', '001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN')"),
                   {QLatin1String(empresa), QLatin1String(numero), ++n, QLatin1String(l.cuenta), fecha, l.debe, l.haber,
                    QLatin1String(l.serial), l.tipoMovActivo, l.debeUS, l.debeUS ? QStringLiteral("10") : QStringLiteral("0")});
}

// A year with some weight: `n` expense accounts with one line each on
// one voucher of 30 June, against the cash.
inline void gastosDelAno(lib::Conexion& c, int n)
{
    // Account k is "5" plus k padded to five digits: 0 gives 500000, 299 gives 500299. At k =
    // 16005 the code would be 516005, already in the chart. Each expense takes an odd line and its
    // cash credit the next even one, both for 1000 + k cents, so the voucher balances for any n. A
    // second call on the same database would repeat codes and line numbers.
    QVector<QVariantList> cuentas, lineas;
    for (int k = 0; k < n; ++k) {
        const QString cuenta = QStringLiteral("5%1").arg(k, 5, 10, QLatin1Char('0'));
        cuentas.push_back({cuenta, QStringLiteral("GASTO %1").arg(k)});
        lineas.push_back({QStringLiteral("9"), 2 * k + 1, cuenta, QDate(2020, 6, 30), 1000 + k, 0});
        lineas.push_back({QStringLiteral("9"), 2 * k + 2, QStringLiteral("110505"), QDate(2020, 6, 30), 0, 1000 + k});
    }
    // With n = 300 the expenses add up to 344850 cents. Against the sale of 50000 and costs of
    // 15000, the year goes from a profit of 35000 to a loss of 309850 before adjustments; the
    // interrupted-closing test counts on a loss being carried.
    c.escribirLote(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status) "
                                  "VALUES (?, ?, '0', 4, 0, 1)"),
                   cuentas);
    c.escribirLote(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Linea, "
                                  "Cuenta, Fecha, ValorDebito, ValorCredito, Usuario) VALUES ('J-1', 'J-1', '001', ?, "
                                  "?, ?, ?, ?, ?, 'ADMIN')"),
                   lineas);
}

// Needs a connection that abrirBaseDeActivos can open anew, and must run before gastosDelAno.
inline void abrirBaseDeCierre(lib::Conexion& c)
{
    abrirBaseDeActivos(c);
    // Without a WHERE it sets both J-1 and S-1. The interrupted-closing test reads 2019 here as
    // untouched and 2020 as closed.
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Ano = 2019"));
    // The accounts named in these settings are themselves inserted below, some after the row that
    // refers to them; renaming one means changing both places.
    const QVariantMap activo{{QStringLiteral("ActivoFijo"), 1},
                             {QStringLiteral("AjusteInflacion"), 1},
                             {QStringLiteral("CuentaAjuste"), QStringLiteral("152499")},
                             {QStringLiteral("CuentaCorrMonetAjust"), QStringLiteral("470505")},
                             {QStringLiteral("CuentaGastos"), QStringLiteral("516005")},
                             {QStringLiteral("CuentaDepAcumulada"), QStringLiteral("159205")},
                             {QStringLiteral("CuentaDepAcumuladaAjus"), QStringLiteral("159299")},
                             {QStringLiteral("CuentaCorrMonetAjustDep"), QStringLiteral("470505")}};
    cuentaCierre(c, QStringLiteral("110505"), QStringLiteral("CAJA"));
    cuentaCierre(c, QStringLiteral("111010"), QStringLiteral("BANCO EN DOLARES"), {{QStringLiteral("AjustDifCambio"), 1}});
    cuentaCierre(c, QStringLiteral("143505"), QStringLiteral("INVENTARIO"),
                 {{QStringLiteral("AjusteInflacion"), 1},
                  {QStringLiteral("CuentaAjuste"), QStringLiteral("143599")},
                  {QStringLiteral("CuentaCorrMonetAjust"), QStringLiteral("470505")}});
    cuentaCierre(c, QStringLiteral("143599"), QStringLiteral("AJUSTE INVENTARIO"));
    cuentaCierre(c, QStringLiteral("152405"), QStringLiteral("EQUIPO DE OFICINA"), activo);
    cuentaCierre(c, QStringLiteral("152499"), QStringLiteral("AJUSTE EQUIPO DE OFICINA"));
    cuentaCierre(c, QStringLiteral("159205"), QStringLiteral("DEPRECIACION ACUMULADA"));
    cuentaCierre(c, QStringLiteral("159299"), QStringLiteral("AJUSTE DEPRECIACION ACUMULADA"));
    cuentaCierre(c, QStringLiteral("310505"), QStringLiteral("CAPITAL"));
    cuentaCierre(c, QStringLiteral("360505"), QStringLiteral("UTILIDAD DEL EJERCICIO"));
    cuentaCierre(c, QStringLiteral("361005"), QStringLiteral("PERDIDA DEL EJERCICIO"));
    cuentaCierre(c, QStringLiteral("413505"), QStringLiteral("VENTAS"));
    cuentaCierre(c, QStringLiteral("421005"), QStringLiteral("DIFERENCIA EN CAMBIO"));
    cuentaCierre(c, QStringLiteral("470505"), QStringLiteral("CORRECCION MONETARIA"));
    cuentaCierre(c, QStringLiteral("516005"), QStringLiteral("DEPRECIACION"));
    cuentaCierre(c, QStringLiteral("531005"), QStringLiteral("PERDIDA EN CAMBIO"));
    cuentaCierre(c, QStringLiteral("613505"), QStringLiteral("COSTO DE VENTAS"));
    cuentaCierre(c, QStringLiteral("720505"), QStringLiteral("COSTO DE PRODUCCION"));
    cuentaCierre(c, QStringLiteral("810505"), QStringLiteral("BIENES RECIBIDOS EN CUSTODIA"));
    cuentaCierre(c, QStringLiteral("910505"), QStringLiteral("RESPONSABILIDAD POR BIENES EN CUSTODIA"));

    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, AjustePorInflacion, Depreciacion, AjusteDifCambio) "
                              "VALUES ('001', 'DIARIO', 0, 0, 0), ('AJI', 'AJUSTE POR INFLACION', 1, 0, 0), "
                              "('DEP', 'DEPRECIACION', 0, 1, 0), ('ADC', 'DIFERENCIA EN CAMBIO', 0, 0, 1)"));
    // The four accounts named here must exist in the chart above: profit, loss, exchange income
    // and exchange expense.
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (UtilidadEjercicio, PerdidaEjercicio, IngresoDiferenciaCambio, "
                              "GastoDiferenciaCambio, CierreAjusteInflacion, CierreAjusteDifCambio) VALUES "
                              "('360505', '361005', '421005', '531005', 1, 1)"));
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, Tributario) "
                              "VALUES ('G200000031', 'SENIAT', '', 0, '1', 1)"));
    // Only 2020 gets a row, so one for 2021 shows that a closing has opened the next year.
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES (?, 'J-1', 2020)"), {QLatin1String(e)});
    c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, Ano, "
                              "NumeroContinuo) VALUES ('001', 'J-1', 'J-1', 1, 2020, 4), ('001', 'S-1', 'J-1', 0, 2020, 0)"));
    // Price index: 2 %, 1,5 % and 1 % in the first quarter, none after;
    // the dollar at 10, 10,50, then 11.
    const char* ipc[] = {"2.00", "1.50", "1.00", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    // Passed as text, so the decimals reach the database as written. The 100,00 dollars bought for
    // 1.000,00 are worth 1.100,00 at December's 11, a difference of 100,00.
    const char* trm[] = {"10.00", "10.50", "11.00", "11.00", "11.00", "11.00",
                         "11.00", "11.00", "11.00", "11.00", "11.00", "11.00"};
    // Months run from 1 and the arrays from 0, so both arrays must keep twelve entries.
    for (int m = 1; m <= 12; ++m) {
        c.ejecutar(QStringLiteral("INSERT INTO IPC (Ano, Mes, Porcentaje) VALUES (2020, ?, ?)"), {m, QLatin1String(ipc[m - 1])});
        c.ejecutar(QStringLiteral("INSERT INTO TRM (Ano, Mes, Valor) VALUES (2020, ?, ?)"), {m, QLatin1String(trm[m - 1])});
    }
    // The serial ties this row to the debit of voucher 2, which carries the cost: 1.200,00 over 12
    // months is 100,00 a month.
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, Marca, Modelo, FechaAdq, "
                              "MesDepreciacion, Descripcion, Status) VALUES ('J-1', 'J-1', 'EQ-1', '152405', 'HP', "
                              "'X1', ?, 12, 'COMPUTADORA', 1)"),
               {QDate(2020, 1, 15)});
    asiento(c, "1", QDate(2020, 1, 2), {{"110505", 1000000, 0}, {"143505", 200000, 0}, {"310505", 0, 1200000}});
    asiento(c, "2", QDate(2020, 1, 15), {{"152405", 120000, 0, "EQ-1", 1}, {"110505", 0, 120000}});
    asiento(c, "3", QDate(2020, 1, 20), {{"111010", 100000, 0, "*", 0, 10000}, {"110505", 0, 100000}});
    asiento(c, "4", QDate(2020, 2, 10), {{"110505", 50000, 0}, {"413505", 0, 50000}});
    // These are result accounts, so the closing count of 304 in the interrupted-closing test
    // includes both; another result account with movement here would change it.
    asiento(c, "10", QDate(2020, 12, 15), {{"613505", 10000, 0}, {"720505", 5000, 0}, {"110505", 0, 15000}});
    // The two memorandum accounts offset each other and leave cash and the year's result alone.
    asiento(c, "11", QDate(2020, 12, 15), {{"810505", 40000, 0}, {"910505", 0, 40000}});
}

} // namespace prueba
