/*
 * Tests the workstation settings files and the session procedures that read the database. The
 * first class needs no database: it writes files with exact bytes, reads them through the service
 * and compares the lists held in the session. The second opens a new database for each test,
 * inserts the few rows a case needs, and checks the returned values, the session fields and the
 * recorded messages. Both share the global session and the program folder, so each init() resets
 * the session and points the folder at a temporary directory before anything is read.
 */
#include "database/conexion.h"
#include "database/migraciones.h"
#include "services/archivosdatos.h"
#include "services/cifrado.h"
#include "services/derechos.h"
#include "services/mensajes.h"
#include "services/parametros.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "testkit/prueba.h"

#include <QMainWindow>

using namespace lib;

namespace {
// Creates the folder when needed and replaces any earlier content. It returns void because QVERIFY
// leaves the function with a plain return.
void escribir(const QString& ruta, const QByteArray& datos)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}
// A file that cannot be opened gives a marker text instead of empty bytes, so a comparison with an
// empty QByteArray also proves that the file exists.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}
} // namespace

// Workstation settings files (no database).
class PruebaArchivosDatos : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Every data row starts from a reset session, so lines loaded by the previous row cannot
    // satisfy the next one.
    void init()
    {
        reiniciarSesion();
        fijarCarpetaPrograma(dir.path());
    }
    // The folder setting is global and would otherwise go on pointing at dir, which is deleted
    // along with this object.
    void cleanupTestCase() { fijarCarpetaPrograma(QString()); }

    void leer_lineas_data()
    {
        // The returned number is the count of lines read plus one: three lines give 4, and a file
        // of zero bytes gives 1.
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("devuelto");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("vacio") << QByteArray() << 1 << QStringList{};
        QTest::newRow("tres") << QByteArray("a\r\nb\r\nc\r\n") << 4 << QStringList{"a", "b", "c"};
        // A last line without its line ending still counts, so "a\r\nb" gives two lines and
        // returns 3.
        QTest::newRow("sin fin de linea") << QByteArray("a\r\nb") << 3 << QStringList{"a", "b"};
        // A lone line ending is one empty line and returns 2, unlike the file of zero bytes, which
        // returns 1. The list looks the same in both cases; only the returned number tells them
        // apart.
        QTest::newRow("una vacia") << QByteArray("\r\n") << 2 << QStringList{""};
        QTest::newRow("siete") << QByteArray("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n") << 8
                               << QStringList{"1", "2", "3", "4", "5", "6", "7"};
    }
    void leer_lineas()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(int, devuelto);
        QFETCH(QStringList, lineas);
        const QString ruta = carpetaDatos() + QStringLiteral("/srvsql.txt");
        escribir(ruta, contenido);
        QCOMPARE(LeerArchivoServidor(ruta), devuelto);
        // The server list keeps seven entries however short the file is. For the row with three
        // lines, entries 0 to 2 hold a, b and c, and entries 3 to 6 must be empty.
        QCOMPARE(sesion().ConfigServidor.size(), 7);
        QCOMPARE(sesion().ConfigServidor.mid(0, lineas.size()), lineas);
        for (int i = int(lineas.size()); i < 7; ++i)
            QCOMPARE(sesion().ConfigServidor[i], QString());
    }

    void fallos_de_lectura()
    {
        const QString ruta = carpetaDatos() + QStringLiteral("/srvsql.txt");
        // Eight lines are one more than the seven entries of the server list, and reading them
        // throws instead of dropping the last one. The report path file has room for a single
        // line, so two are already too many there.
        escribir(ruta, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LeerArchivoServidor(ruta));
        const QString ruta2 = rutaArchivoRutaReporte();
        escribir(ruta2, "/a\r\n/b\r\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LeerArchivoRutaReporte(ruta2));
        // A missing file is an error for the reader, not the same as an empty one.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LeerArchivoServidor(dir.path() + QStringLiteral("/no-existe")));
    }

    void escribir_lineas()
    {
        const QString ruta = carpetaDatos() + QStringLiteral("/srvsql.txt");
        sesion().ConfigServidor = {"base", "SERVIDOR", "1", "usuario", "HqT?", "POSTGRESQL", ""};
        // The second argument is how many entries to write. Six entries return 7, the same count
        // plus one that reading gives, and the seventh entry does not reach the file.
        QCOMPARE(EscribirArchivoServidor(ruta, 6), 7);
        QCOMPARE(leer(ruta), QByteArray("base\r\nSERVIDOR\r\n1\r\nusuario\r\nHqT?\r\nPOSTGRESQL\r\n"));
        // This file holds the connection data, so neither the group nor other users may have read
        // permission on it.
        QCOMPARE(QFile::permissions(ruta) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        // Writing zero entries is valid: it leaves an existing but empty file and returns 1.
        // Asking for 8 is beyond the seven entries and throws.
        QCOMPARE(EscribirArchivoServidor(ruta, 0), 1);
        QCOMPARE(leer(ruta), QByteArray());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, EscribirArchivoServidor(ruta, 8));

        sesion().ConfigRutaReporte = {"/srv/reportes ñ"};
        QCOMPARE(EscribirArchivoRutaReporte(rutaArchivoRutaReporte(), 1), 2);
        // The list is emptied between writing and reading so that the value can only come from the
        // file. The ñ checks that both directions use the same text encoding.
        sesion().ConfigRutaReporte.clear();
        QCOMPARE(LeerArchivoRutaReporte(rutaArchivoRutaReporte()), 2);
        QCOMPARE(sesion().ConfigRutaReporte, QStringList{"/srv/reportes ñ"});
    }

    void crear_archivo_datos()
    {
        // With the whole folder removed, the first call has to create the folder as well as the
        // file.
        QDir(carpetaDatos()).removeRecursively();
        const QString ruta = carpetaDatos() + QStringLiteral("/rutareporte.txt");
        CrearArchivoDatos(ruta);
        QVERIFY(QFileInfo(ruta).isFile());
        // Calling it on an existing file empties that file, so it must not be used merely to make
        // sure that one is there.
        escribir(ruta, "algo");
        CrearArchivoDatos(ruta);
        QCOMPARE(leer(ruta), QByteArray());
        CrearArchivoDatos(dir.path() + QStringLiteral("/no/existe/x.txt")); // errors are ignored
    }
};

// Loading of the system parameters and the procedures that read tables.
class PruebaSesionBD : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-sesion")};
    QTemporaryDir dir;
    // Counts the requests to end the program; configuracion does the same for opening the server
    // settings. Together they show which way out a failed load took.
    int terminado = 0;
    int configuracion = 0;

    // Inserts one company with a fixed name and type. Month and year are QVariant so that a test
    // can store NULL by passing an empty one, and status defaults to 1, the value the tests treat
    // as active.
    void empresa(const char* codigo, const char* matriz, QVariant mes, QVariant ano, int status = 1)
    {
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, Status) "
                                  "VALUES (?, ?, 1, ?, ?, ?, ?)"),
                   {QString::fromLatin1(codigo), QStringLiteral("Empresa"), QString::fromLatin1(matriz), mes, ano, status});
    }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(c);
        reiniciarSesion();
        fijarCarpetaPrograma(dir.path());
        // Files written by the previous test or row must go, or the rows that expect no report
        // path file would still find one.
        QDir(carpetaDatos()).removeRecursively();
        Mensajes::modoPrueba();
        Mensajes::limpiarRegistro();
        terminado = configuracion = 0;
        // The real actions are replaced by counters, so a failed load neither ends the test
        // process nor opens a window.
        fijarTerminarPrograma([this] { ++terminado; });
        fijarAbrirConfiguracionServidor([this] { ++configuracion; });
    }
    // Closed after every row because init() opens a new database on the same connection object.
    void cleanup() { c.cerrar(); }
    void cleanupTestCase()
    {
        fijarCarpetaPrograma(QString());
        Mensajes::modoNormal();
    }

    void cargar_parametros_data()
    {
        // Each row combines what PARAMETRO stores with what the path file holds, and gives the
        // path and label expected in the session. A false conFila means that no row is inserted,
        // so its stored values are not used.
        QTest::addColumn<bool>("conFila");
        QTest::addColumn<QVariant>("rutaFila");
        QTest::addColumn<QByteArray>("archivo"); // "-" = no file
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QVariant>("etiquetaFila");
        QTest::addColumn<QString>("etiqueta");
        const QVariant rif(QStringLiteral("RIF"));
        QTest::newRow("sin archivo") << true << QVariant(QStringLiteral("/r/fila")) << QByteArray("-") << "/r/fila" << rif << "RIF";
        QTest::newRow("sin archivo, nulo") << true << QVariant() << QByteArray("-") << "" << rif << "RIF";
        // When both exist, the line in the file wins over the path in the row.
        QTest::newRow("archivo manda") << true << QVariant(QStringLiteral("/r/fila")) << QByteArray("/r/puesto\r\n")
                                       << "/r/puesto" << rif << "RIF";
        // An empty line in the file does not blank the path: the stored one is used, as if there
        // were no file.
        QTest::newRow("archivo con linea vacia") << true << QVariant(QStringLiteral("/r/fila")) << QByteArray("\r\n")
                                                 << "/r/fila" << rif << "RIF";
        QTest::newRow("etiqueta propia") << true << QVariant() << QByteArray("-") << "" << QVariant(QStringLiteral("NIT")) << "NIT";
        // Without a stored label the report headers still name the identifier.
        QTest::newRow("etiqueta nula") << true << QVariant() << QByteArray("-") << "" << QVariant() << "RIF";
        QTest::newRow("etiqueta en blanco") << true << QVariant() << QByteArray("-") << "" << QVariant(QStringLiteral("  ")) << "RIF";
        // With no row in PARAMETRO the path stays empty even though the file names one, while the
        // label still gets its default.
        QTest::newRow("PARAMETRO vacio") << false << QVariant() << QByteArray("/r/puesto\r\n") << "" << rif << "RIF";
    }
    void cargar_parametros()
    {
        QFETCH(bool, conFila);
        QFETCH(QVariant, rutaFila);
        QFETCH(QByteArray, archivo);
        QFETCH(QString, ruta);
        QFETCH(QVariant, etiquetaFila);
        QFETCH(QString, etiqueta);
        if (conFila)
            c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (RutaReporte, NombreIDEmpresa) VALUES (?, ?)"),
                       {rutaFila, etiquetaFila});
        if (archivo != "-")
            escribir(rutaArchivoRutaReporte(), archivo);
        QMainWindow ventana;
        // The session holds a bare pointer to a window on this stack frame, which is why it is set
        // back to null at the end.
        sesion().VentanaPrincipal = &ventana;
        CargarParametros(c);
        QCOMPARE(sesion().NombreDelSistema, QStringLiteral("Libranta"));
        QCOMPARE(sesion().DescripcionSistema, QStringLiteral("Libranta - Sistema de Contabilidad"));
        QCOMPARE(ventana.windowTitle(), sesion().DescripcionSistema);
        QCOMPARE(sesion().RutaReporteActual, ruta);
        QCOMPARE(sesion().EtiquetaIDEmpresa, etiqueta);
        // The trailing space is part of the expected text, since the comparison is exact.
        QCOMPARE(sesion().SqlTexto, QStringLiteral("SELECT * FROM PARAMETRO "));
        QCOMPARE(Mensajes::registrados().size(), 0);
        // A load without problems calls neither action; both counters start at zero in init(), so
        // the sum is enough.
        QCOMPARE(terminado + configuracion, 0);
        sesion().VentanaPrincipal = nullptr;
    }

    // A settings row saved without a label gets the country's one.
    void etiqueta_de_una_fila_guardada_sin_ella_data()
    {
        // The stored label before the migration and the one expected after it. NULL, empty and
        // blank all become RIF, while NIT is kept.
        QTest::addColumn<QVariant>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("nula") << QVariant() << "RIF";
        QTest::newRow("vacia") << QVariant(QStringLiteral("")) << "RIF";
        QTest::newRow("en blanco") << QVariant(QStringLiteral("   ")) << "RIF";
        QTest::newRow("propia") << QVariant(QStringLiteral("NIT")) << "NIT";
    }
    void etiqueta_de_una_fila_guardada_sin_ella()
    {
        QFETCH(QVariant, antes);
        QFETCH(QString, despues);
        // init() has already opened a database, so it is closed and a new one opened. The
        // migrations are then applied here in two steps, with the row inserted between them as old
        // data.
        c.cerrar();
        prueba::abrirBaseNueva(c, false);
        QVector<Migracion> previas, resto;
        // Versions up to 300 go in before the row and those from 301 on after it. A label repair
        // in the second group therefore meets a row that already exists.
        for (const Migracion& m : migracionesDisponibles())
            (m.version < 301 ? previas : resto) << m;
        // With nothing left for the second step, the row would not pass through any migration and
        // the test would prove nothing.
        QVERIFY(!resto.isEmpty());
        aplicarMigraciones(c, previas);
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa) VALUES (9, ?)"), {antes});
        aplicarMigraciones(c, resto);
        QCOMPARE(c.valor(QStringLiteral("SELECT NombreIDEmpresa FROM PARAMETRO")).toString(), despues);
        // The other value of the row must come through unchanged, so the repair may touch the
        // label but not replace the row.
        QCOMPARE(c.valor(QStringLiteral("SELECT CantDigCuenta FROM PARAMETRO")).toInt(), 9);
    }

    void base_de_datos_no_valida()
    {
        // A missing Sistemas table is treated as a wrong database: one warning, then the server
        // settings are opened and the program is not ended.
        c.ejecutar(QStringLiteral("DROP TABLE Sistemas"));
        CargarParametros(c);
        QCOMPARE(Mensajes::registrados().size(), 1);
        QVERIFY(Mensajes::ultimoTexto().endsWith(QStringLiteral("! Base de datos no valida.!")));
        QCOMPARE(Mensajes::registrados().first().icono, Icono::Exclamacion);
        QCOMPARE(Mensajes::registrados().first().titulo, QStringLiteral("Información"));
        QCOMPARE(configuracion, 1);
        QCOMPARE(terminado, 0);
    }

    void otro_error_termina()
    {
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (RutaReporte) VALUES (?)"), {QStringLiteral("/r")});
        // Two lines in the path file make its reader throw. The message ends with the same words
        // as for a missing table, but here the program is ended and the settings are not opened,
        // so only the counters tell the two cases apart.
        escribir(rutaArchivoRutaReporte(), "/a\r\n/b\r\n");
        CargarParametros(c);
        QCOMPARE(Mensajes::registrados().size(), 1);
        QVERIFY(Mensajes::ultimoTexto().endsWith(QStringLiteral("! Base de datos no valida.!")));
        QCOMPARE(terminado, 1);
        QCOMPARE(configuracion, 0);
    }

    void cierre_del_ejercicio()
    {
        // A closing month, the date asked about, and the last closing before that date.
        struct Caso { int mes; QDate fecha, cierre; };
        // The result is the last day of the closing month, in the same year only once that month
        // is over. With month 6, 1 July 2020 gives 30 June 2020, but 30 June 2020 still gives 30
        // June 2019. Month 2 also checks leap years: 29 February in 2020 and 28 in 2021.
        const Caso casos[] = {
            {12, QDate(2020, 7, 15), QDate(2019, 12, 31)},
            {6, QDate(2020, 7, 1), QDate(2020, 6, 30)},
            {6, QDate(2020, 6, 30), QDate(2019, 6, 30)}, // the closing month itself
            {6, QDate(2020, 1, 10), QDate(2019, 6, 30)},
            {2, QDate(2021, 1, 5), QDate(2020, 2, 29)},
            {2, QDate(2021, 3, 5), QDate(2021, 2, 28)},
        };
        empresa("E1", "M1", 12, 2020);
        // The code differs from the stored E1 in case and has a trailing space, yet the company
        // must be found.
        sesion().EmpresaActual = QStringLiteral("e1 ");
        sesion().MatrizActual = QStringLiteral("M1");
        for (const Caso& k : casos) {
            // No WHERE is needed, as this is the only company inserted in the new database.
            c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = ?"), {k.mes});
            QCOMPARE(FechaCierreEjercicioAnterior(c, k.fecha), k.cierre);
        }
    }

    void cierre_de_la_empresa()
    {
        sesion().EmpresaActual = QStringLiteral("E1");
        sesion().MatrizActual = QStringLiteral("M1");
        // Without a company row the two functions differ: this one returns an empty string, the
        // other throws.
        QCOMPARE(FechaCierreEmpresa(c), QString());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FechaCierreEjercicioAnterior(c, QDate(2020, 1, 1)));
        empresa("E1", "M1", 2, 2020);
        // The date comes as text in year, month, day order. The day is worked out from the month
        // and year, so month 2 of 2020 ends on the 29th.
        QCOMPARE(FechaCierreEmpresa(c), QStringLiteral("20200229"));
        // With the row present but month and year NULL, the roles are reversed: the previous
        // closing is a null date and the company closing throws.
        empresa("E2", "M1", QVariant(), QVariant());
        sesion().EmpresaActual = QStringLiteral("E2");
        QVERIFY(FechaCierreEjercicioAnterior(c, QDate(2020, 1, 1)).isNull());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FechaCierreEmpresa(c));
    }

    void siguiente_codigo_y_valores()
    {
        const QList<Filtro> deM1 = {{QStringLiteral("CodigoMatriz"), QStringLiteral("M1")}};
        // Before any company exists the next code is 1. ValorConsulta also adds one to what it
        // finds, so it gives 1 as well, while ValorConsultaEntero returns the plain value, 0.
        QCOMPARE(SiguienteCodigo(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"), deM1), 1);
        QCOMPARE(ValorConsulta(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"), deM1), 1);
        QCOMPARE(ValorConsultaEntero(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"), deM1), 0);
        empresa("E1", "M1", 12, 2020);
        empresa("E2", "M1", 12, 2023);
        empresa("E3", "M2", 12, 2030);
        // The highest year within M1 is 2023, so the next is 2024. Without the filter the 2030 of
        // M2 counts too and gives 2031; the lower-case names there must be accepted.
        QCOMPARE(SiguienteCodigo(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"), deM1), 2024);
        QCOMPARE(SiguienteCodigo(c, QStringLiteral("empresa"), QStringLiteral("ano")), 2031);
        QCOMPARE(ValorConsultaEntero(c, QStringLiteral("EMPRESA"), QStringLiteral("Codigo"), deM1, Agregado::Cuenta), 2);
        // The filter can carry its own operator. Only 2020 is below 2023, so the sum is 2020, and
        // neither 2023 nor 2030 takes part.
        QCOMPARE(ValorConsultaEntero(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"),
                                     {{QStringLiteral("Ano"), 2023, QStringLiteral("<")}}, Agregado::Suma),
                 2020);
        // With no aggregate the value of the single matching row is read, and one is still added:
        // 2030 becomes 2031.
        QCOMPARE(ValorConsulta(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"),
                               {{QStringLiteral("Codigo"), QStringLiteral("E3")}}, Agregado::Ninguno),
                 2031);
        // A value never becomes SQL text.
        QCOMPARE(SiguienteCodigo(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"),
                                 {{QStringLiteral("Codigo"), QStringLiteral("x' OR '1'='1")}}),
                 1);
        // No row at all is a failure.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ValorConsulta(c, QStringLiteral("EMPRESA"), QStringLiteral("Ano"),
                                               {{QStringLiteral("Codigo"), QStringLiteral("NO")}}, Agregado::Ninguno));
        // A maximum that is not a number.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SiguienteCodigo(c, QStringLiteral("EMPRESA"), QStringLiteral("Codigo")));
    }

    void lista_ampliable()
    {
        // This has to come before the registration, as it shows that the column is refused until
        // someone adds it to the list.
        QVERIFY(!columnaPermitida(QStringLiteral("TRANSFERENCIA"), QStringLiteral("Secuencia")));
        registrarColumnasConsulta(QStringLiteral("TRANSFERENCIA"), {QStringLiteral("Secuencia"), QStringLiteral("Empresa")});
        // Table and column are both looked up without regard to case.
        QVERIFY(columnaPermitida(QStringLiteral("transferencia"), QStringLiteral("SECUENCIA")));
        // Names are checked when they are registered: a space in the table or a semicolon in the
        // column is rejected. Names cannot be bound as parameters in SQL, so this check matters
        // for them in a way it does not for values.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 registrarColumnasConsulta(QStringLiteral("T X"), {QStringLiteral("A")}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 registrarColumnasConsulta(QStringLiteral("T"), {QStringLiteral("A;B")}));
    }

    void digitos_de_cuenta()
    {
        // With no settings row the result is an invalid QVariant rather than 0, so a caller can
        // tell "not set" from a number.
        QVERIFY(!CantidadDigitosCuenta(c).isValid());
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta) VALUES (?)"), {8});
        QCOMPARE(CantidadDigitosCuenta(c).toInt(), 8);
    }

    void derechos_por_grupo()
    {
        // G1 has the flag for the last movement and G2 leaves it unset. LUIS belongs to both,
        // PEDRO only to G2, and ANA to SISTEMAS.
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo, MostrarUltMov) VALUES ('G1', 'Uno', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES ('G2', 'Dos')"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('LUIS', 'G1')"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('LUIS', 'G2')"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('PEDRO', 'G2')"));
        // The expected answer of each function for one user. The last field is an int because
        // ModificaTodosLosMovimientos returns 1 or 0 instead of a bool.
        struct Caso { const char* usuario; bool tercero, ultimo, modificar; int todos; };
        // Membership of SISTEMAS grants three of the rights, but not the last movement, which
        // depends on the group flag; one flagged group is enough for LUIS. The user name is
        // matched without regard to case or trailing spaces, and one containing quotes is just an
        // unknown user.
        const Caso casos[] = {
            {"ANA", true, false, true, 1},
            {"ana ", true, false, true, 1},
            {"LUIS", false, true, false, 0},  // one group with the flag, one without
            {"PEDRO", false, false, false, 0},
            {"NADIE", false, false, false, 0}, // no group at all
            {"' OR '1'='1", false, false, false, 0},
        };
        for (const Caso& k : casos) {
            const QString u = QString::fromLatin1(k.usuario);
            QCOMPARE(PuedeIncluirTercero(c, u), k.tercero);
            QCOMPARE(PuedeVerUltimoMovimiento(c, u), k.ultimo);
            QCOMPARE(PuedeModificarMovimiento(c, u), k.modificar);
            QCOMPARE(ModificaTodosLosMovimientos(c, u), k.todos);
        }
    }

    void comprobante_de_egreso()
    {
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Egreso) VALUES ('EG', 'Egreso', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Egreso) VALUES ('DI', 'Diario', 0)"));
        // NULL is stored on purpose: an unknown code simply answers false, but a known one whose
        // Egreso is NULL throws.
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Egreso) VALUES ('NU', 'Nulo', NULL)"));
        QCOMPARE(EsComprobanteEgreso(c, QStringLiteral("EG")), true);
        QCOMPARE(EsComprobanteEgreso(c, QStringLiteral("eg")), true);
        QCOMPARE(EsComprobanteEgreso(c, QStringLiteral("DI")), false);
        QCOMPARE(EsComprobanteEgreso(c, QStringLiteral("XX")), false);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, EsComprobanteEgreso(c, QStringLiteral("NU")));
    }

    void empresa_inactiva()
    {
        sesion().EmpresaActual = QStringLiteral("E1");
        sesion().MatrizActual = QStringLiteral("M1");
        QCOMPARE(EmpresaInactiva(c), false); // missing row
        empresa("E1", "M1", 12, 2020, 1);
        QCOMPARE(EmpresaInactiva(c), false);
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Status = 0"));
        QCOMPARE(EmpresaInactiva(c), true);
        // The company is identified by its own code and its parent together. Under M2 the inactive
        // row no longer matches, and a company that is not found counts as not inactive.
        sesion().MatrizActual = QStringLiteral("M2");
        QCOMPARE(EmpresaInactiva(c), false);
    }

    void servidor_de_tiendas()
    {
        // The starting values are not empty, so the check after the call proves that all three
        // outputs are cleared when there is no settings row, and without any message.
        QString s = QStringLiteral("x"), u = QStringLiteral("y"), k = QStringLiteral("z");
        LeerServidorDasmir(c, s, u, k);
        QVERIFY(s.isEmpty() && u.isEmpty() && k.isEmpty());
        QCOMPARE(Mensajes::registrados().size(), 0);
        // The password is stored encrypted and must come back as the original text, including the
        // space and the ñ.
        c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ServidorDasmir, UsuarioDasmir, PasswordDasmir) VALUES (?, ?, ?)"),
                   {QStringLiteral("tiendas.local"), QStringLiteral("lector"), Encriptar(QStringLiteral("Clave ñ1"))});
        LeerServidorDasmir(c, s, u, k);
        QCOMPARE(s, QStringLiteral("tiendas.local"));
        QCOMPARE(u, QStringLiteral("lector"));
        QCOMPARE(k, QStringLiteral("Clave ñ1"));
        // The stored password has three special cases: an empty one is returned as empty without
        // being decrypted, text that is not a valid cipher throws ErrorCifrado, and NULL throws.
        c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET PasswordDasmir = ''"));
        LeerServidorDasmir(c, s, u, k);
        QCOMPARE(k, QString());
        c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET PasswordDasmir = 'en claro'"));
        QVERIFY_THROWS_EXCEPTION(ErrorCifrado, LeerServidorDasmir(c, s, u, k));
        c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET PasswordDasmir = NULL"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, LeerServidorDasmir(c, s, u, k));
    }
};

// The two classes are registered with different macros, since only the second needs a database to
// run.
LIBRANTA_TEST(PruebaArchivosDatos)
LIBRANTA_DB_TEST(PruebaSesionBD)
#include "sesion_test.moc"
