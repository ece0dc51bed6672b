/*
 * Checks the monthly IPC and TRM figures, the asset categories and the asset register by calling
 * their classes directly, with no window open. init() runs before each test and each data row and
 * prepares the base on the connection c, which the helpers, the classes under test and the checks
 * share. A test writes through the class or through an insert helper, calls the rule, and then
 * mostly reads the table back with plain SQL, so a wrong answer from the class cannot hide a wrong
 * row. A slot ending in _data supplies the rows that the slot of the same name fetches by column
 * name.
 */
#include "assets/categorias.h"
#include "assets/indices.h"
#include "assets/registroactivos.h"
#include "assets/tests/datos_prueba.h"
#include "reports/imprimir.h"
#include "services/codigos.h"

using namespace lib;
using prueba::contar;

// The rules of the rate tables, the categories and the asset register, on
// their classes.
class PruebaReglasActivos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-reglas-activos")};

    // One figure repeated for the twelve months of a year, January at index 0. The parsed value is
    // dereferenced at once, so the text has to be one that Decimal::parse accepts.
    static QVector<Decimal> doce(const char* valor)
    {
        return QVector<Decimal>(12, *Decimal::parse(QLatin1String(valor)));
    }
    // Writes the control row that marks a month as adjusted, without running an adjustment. Matriz
    // is fixed at J-1, so passing another empresa gives a second company of the same group, and
    // tipo decides which of the two index tables the row concerns.
    void ajustado(const char* empresa, int ano, int mes, const QString& tipo)
    {
        c.ejecutar(QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES (?, 'J-1', ?, ?, ?)"),
                   {QLatin1String(empresa), ano, mes, tipo});
    }
    // Reads one stored figure as text with two decimals. The table and column names go in through
    // arg() because SQL placeholders can carry values only; year and month are bound. When no
    // Decimal comes out of the query, -1 takes its place, a figure no test expects, so the
    // comparison fails instead of the program stopping.
    QString valorGuardado(const QString& tabla, const QString& columna, int ano, int mes)
    {
        return Decimal::desdeVariant(c.valor(QStringLiteral("SELECT %1 FROM %2 WHERE Ano = ? AND Mes = ?").arg(columna, tabla),
                                             {ano, mes}))
            .value_or(Decimal(-1, 0))
            .toString(2);
    }
    // Inserts an asset of category 01 with a term of 36 months. The defaults make it visible to
    // the register: status 1, and the account that init() puts in the chart. Change either one and
    // the asset drops out of the register's list.
    void activo(const char* serial, int status = 1, const char* cuenta = "1520101")
    {
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, CodigoCategoria, Marca, Modelo, "
                                  "FechaAdq, FechaDep, MesDepreciacion, Descripcion, Status) "
                                  "VALUES ('J-1', 'J-1', ?, ?, '01', 'Dell', 'x1', ?, ?, 36, 'Equipo', ?)"),
                   {QLatin1String(serial), QLatin1String(cuenta), QDate(2024, 1, 10), QDate(2024, 2, 1), status});
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeActivos(c);
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES ('1520101', 'EQUIPOS DE COMPUTACION', '0', 5, 0)"));
        // Category 01 is the one activo() gives its assets, while 02 stays unused and can
        // therefore be deleted. The tests that count categories start from these 2 rows.
        c.ejecutar(QStringLiteral("INSERT INTO CATEGORIAACTIVO (Codigo, Nombre) VALUES ('01', 'COMPUTACION'), ('02', 'MUEBLES')"));
    }
    void cleanup() { prueba::cerrarBaseDeActivos(c); }

    // ------------------------------------------------------------ IPC / TRM

    void ano_sin_filas_son_doce_ceros_y_se_guardan_los_doce()
    {
        IndicesMensuales t(c, IndicesMensuales::Ipc);
        const AnoIndices a = t.leerAno(2025);
        QVERIFY(!a.hayFilas);
        // A year without rows still yields twelve entries, so a caller can index by month without
        // looking at hayFilas first.
        QCOMPARE(a.meses.size(), 12);
        QCOMPARE(a.meses[11].valor.toString(2), QStringLiteral("0.00"));
        QVector<Decimal> v = doce("0");
        v[0] = *Decimal::parse(QStringLiteral("1.555"));   // more than two decimals: rounded
        QVERIFY(t.guardar(2025, v));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM IPC WHERE Ano = 2025")), 12);
        // 1.555 lies exactly halfway between 1.55 and 1.56 and goes up. Index 0 of the vector is
        // the row with Mes = 1.
        QCOMPARE(valorGuardado(QStringLiteral("IPC"), QStringLiteral("Porcentaje"), 2025, 1), QStringLiteral("1.56"));
        QVERIFY(t.leerAno(2025).hayFilas);
    }

    // A month adjusted by any company keeps its figure: the save compares
    // and refuses, whatever the grid let through; nothing is written.
    void mes_ajustado_no_cambia_data()
    {
        // The figure sits under a different column name in each table, Porcentaje in IPC and Valor
        // in TRM, so each row carries the names that valorGuardado() needs.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("columna");
        QTest::newRow("IPC") << int(IndicesMensuales::Ipc) << "IPC" << "Porcentaje";
        QTest::newRow("TRM") << int(IndicesMensuales::Trm) << "TRM" << "Valor";
    }
    void mes_ajustado_no_cambia()
    {
        QFETCH(int, modo);
        QFETCH(QString, tabla);
        QFETCH(QString, columna);
        IndicesMensuales t(c, IndicesMensuales::Modo(modo));
        // Saved before the control row exists, so that March already holds 2.50 as the figure to
        // compare with.
        QVERIFY(t.guardar(2025, doce("2.50")));
        ajustado("S-1", 2025, 3, t.tipoAjuste());   // another company of the group
        const AnoIndices a = t.leerAno(2025);
        // Months count from 1 in the table and from 0 in the vector: Mes 3 is meses[2].
        QVERIFY(a.meses[2].ajustado);
        QVERIFY(!a.meses[3].ajustado);
        QVector<Decimal> v = doce("2.50");
        v[2] = *Decimal::parse(QStringLiteral("9"));
        // June is open, yet it changes in the same call as the locked March. It must still read
        // 2.50 after the refusal, which shows that the save is all or nothing.
        v[5] = *Decimal::parse(QStringLiteral("7"));
        const Resultado r = t.guardar(2025, v);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("El mes de Marzo ya fue ajustado: su valor no puede cambiar!"));
        QCOMPARE(valorGuardado(tabla, columna, 2025, 6), QStringLiteral("2.50"));
        // The adjusted month as it was, the others changed: saved.
        v[2] = *Decimal::parse(QStringLiteral("2.5"));
        // 2.5 against the stored 2.50 counts as unchanged: the comparison is by value, not by text
        // or number of decimals. With March out of the way, June goes to 7.00.
        QVERIFY(t.guardar(2025, v));
        QCOMPARE(valorGuardado(tabla, columna, 2025, 6), QStringLiteral("7.00"));
        QCOMPARE(valorGuardado(tabla, columna, 2025, 3), QStringLiteral("2.50"));
    }

    // Both kinds of adjustment are recorded in the one CONTROLAJUSTE table, so the lookup has to
    // filter by TipoAjuste. A row of the exchange type locks March for TRM and leaves March free
    // for IPC.
    void el_otro_tipo_no_bloquea()
    {
        ajustado("J-1", 2025, 3, tipo_ajuste::cambio());
        QVERIFY(!IndicesMensuales(c, IndicesMensuales::Ipc).leerAno(2025).meses[2].ajustado);
        QVERIFY(IndicesMensuales(c, IndicesMensuales::Trm).leerAno(2025).meses[2].ajustado);
    }

    void promedio_data()
    {
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("promedio");
        // The divisor is the whole year and not the months filled in: 12 in January alone gives 12
        // / 12 = 1.00.
        QTest::newRow("solo enero") << QStringList{"12"} << "1.00";
        QTest::newRow("redondeo hacia arriba") << QStringList{"0.06"} << "0.01";   // 0.005
        QTest::newRow("doce iguales") << QStringList(12, "2.35") << "2.35";
        QTest::newRow("vacio") << QStringList{} << "0.00";
    }
    void promedio()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, promedio);
        // The listed values overwrite the first months of a year of zeros, so the function
        // receives twelve figures even when the row lists one value or none.
        QVector<Decimal> v = doce("0");
        for (int i = 0; i < valores.size(); ++i)
            v[i] = *Decimal::parse(valores[i]);
        QCOMPARE(IndicesMensuales::promedio(v).toString(2), promedio);
    }

    // ------------------------------------------------------------ categories

    void categoria_nueva_en_mayusculas_y_duplicada()
    {
        Categorias k(c);
        // The second argument tells a new category (true) from a change to an existing one
        // (false). A new one whose code is taken is refused, not turned into an update: the name
        // is still VEHICULOS after the second call.
        QVERIFY(k.guardar({QStringLiteral("03"), QStringLiteral("vehiculos")}, true));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CATEGORIAACTIVO WHERE Codigo = '03'")).toString(),
                 QStringLiteral("VEHICULOS"));
        const Resultado r = k.guardar({QStringLiteral("03"), QStringLiteral("otra")}, true);
        QCOMPARE(r.mensaje(), QStringLiteral("Registro duplicado!."));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CATEGORIAACTIVO WHERE Codigo = '03'")).toString(),
                 QStringLiteral("VEHICULOS"));
    }

    // A modification of a code that no category has writes nothing and
    // says so (it used to report success).
    void modificar_codigo_inexistente_no_guarda()
    {
        const Resultado r = Categorias(c).guardar({QStringLiteral("09"), QStringLiteral("nada")}, false);
        QVERIFY(!r);
        QVERIFY(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CATEGORIAACTIVO")), 2);
        // The same call with a code that exists succeeds, so the refusal above came from the code
        // 09 and not from the way of saving.
        QVERIFY(Categorias(c).guardar({QStringLiteral("02"), QStringLiteral("muebles y enseres")}, false));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CATEGORIAACTIVO WHERE Codigo = '02'")).toString(),
                 QStringLiteral("MUEBLES Y ENSERES"));
    }

    // Three deletions are tried and one succeeds. The final count of 1 (the 2 of init() less
    // category 02) shows that the refused calls removed nothing.
    void eliminar_categoria()
    {
        activo("PC-1");
        Categorias k(c);
        QVERIFY(!k.eliminar(QStringLiteral("01")));   // an asset is of it
        QVERIFY(!k.eliminar(QStringLiteral("09")));
        QVERIFY(k.eliminar(QStringLiteral("02")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CATEGORIAACTIVO")), 1);
    }

    void listado_de_categorias()
    {
        // The report's statement is run here as a plain query. Its columns are read by position (8
        // the title, 9 the code, 11 the name), so moving a column in the SELECT breaks these
        // checks.
        const SentenciaReporte s = Categorias::reporte(sesion());
        const Recordset r = c.consultar(s.sql, s.parametros);
        QCOMPARE(r.cantidad(), 2);
        QCOMPARE(r.columnas(), 15);
        QCOMPARE(r.valor(0, 8).toString(), QStringLiteral("CATEGORIAS"));
        QCOMPARE(r.valor(0, 9).toString(), QStringLiteral("01"));
        QCOMPARE(r.valor(1, 11).toString(), QStringLiteral("MUEBLES"));
        QCOMPARE(r.valor(0, 14).toString(), QStringLiteral("RIF"));
    }

    // ------------------------------------------------------------ register

    void solo_activos_en_servicio_con_cuenta()
    {
        activo("PC-1");
        activo("PC-2", 0);
        activo("PC-3", 1, "9999999");   // no account of the chart
        RegistroActivos a(c, QStringLiteral("J-1"), QStringLiteral("J-1"));
        // The statement and its parameters come from two different members and belong together:
        // valores() supplies what the placeholders of sqlActivos() expect.
        const Recordset r = c.consultar(RegistroActivos::sqlActivos(), a.valores());
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("PC-1"));
        QCOMPARE(r.texto(QStringLiteral("Nombre")), QStringLiteral("EQUIPOS DE COMPUTACION"));
    }

    void guardar_activo_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("meses");
        QTest::addColumn<QString>("mensaje");   // "" = saved
        QTest::newRow("cambia sus datos") << "PC-1" << 24 << "";
        // PC-1 has 2 months depreciated, so this is the edge of the rule: a term of 2 passes and a
        // term of 1, in the next row, is refused.
        QTest::newRow("plazo igual a los depreciados") << "PC-1" << 2 << "";
        QTest::newRow("plazo bajo los depreciados")
            << "PC-1" << 1 << "¡Meses a depreciar debe ser mayor o igual a los meses depreciados!";
        QTest::newRow("serial sin activo") << "PC-9" << 24 << "Registros no se guardaron!";
        QTest::newRow("activo fuera de servicio") << "PC-2" << 24 << "Registros no se guardaron!";
    }
    void guardar_activo()
    {
        QFETCH(QString, serial);
        QFETCH(int, meses);
        QFETCH(QString, mensaje);
        activo("PC-1");
        activo("PC-2", 0);
        // One movement per month end, hence the 2 that mesesDepreciados() must return below.
        for (const QDate& d : {QDate(2024, 2, 29), QDate(2024, 3, 31)})
            c.ejecutar(QStringLiteral("INSERT INTO MOVAJUSTEDEPRECACTIVOFIJO (Empresa, Matriz, Serial, Fecha) "
                                      "VALUES ('J-1', 'J-1', 'PC-1', ?)"),
                       {d});
        RegistroActivos a(c, QStringLiteral("J-1"), QStringLiteral("J-1"));
        QCOMPARE(a.mesesDepreciados(QStringLiteral("PC-1")), 2);
        // The braces fill the record by position: serial, category, brand, model, months,
        // description. The account is not among them, and TipoActivo is checked below to be as it
        // was.
        const Resultado r = a.guardar({serial, QStringLiteral("02"), QStringLiteral("hp"), QStringLiteral("Z2"), meses,
                                       QStringLiteral("Portátil")});
        QCOMPARE(r.ok(), mensaje.isEmpty());
        // The row holds just the start of the expected message, so any text that follows it does
        // not matter here.
        if (!mensaje.isEmpty())
            QVERIFY(r.mensaje().startsWith(mensaje));
        // PC-1 is read whichever serial was saved: a save aimed at PC-9 or PC-2 must leave it with
        // brand Dell and 36 months.
        const Recordset f = c.consultar(QStringLiteral("SELECT CodigoCategoria, Marca, MesDepreciacion, TipoActivo, Status "
                                                       "FROM ACTIVOFIJO WHERE Serial = 'PC-1'"));
        QCOMPARE(f.texto(QStringLiteral("Marca")), r.ok() && serial == QLatin1String("PC-1") ? QStringLiteral("hp")
                                                                                               : QStringLiteral("Dell"));
        QCOMPARE(f.texto(QStringLiteral("TipoActivo")), QStringLiteral("1520101"));
        if (!r.ok())
            QCOMPARE(f.entero(QStringLiteral("MesDepreciacion")), 36);
        // A refused term also names the control at fault, which is the object name of the months
        // box in the register window.
        if (mensaje.startsWith(QStringLiteral("¡Meses")))
            QCOMPARE(r.foco(), QStringLiteral("TxtMesDep"));
    }
};

LIBRANTA_DB_TEST(PruebaReglasActivos)
#include "reglas_test.moc"
