/*
 * Exercises session registration and company choice against a real database that is rebuilt before
 * each case and seeded with the same companies and grants. The cases call SesionesUsuario
 * directly, read the company lists through sqlEmpresas, or drive SeleccionEmpresa with its
 * callbacks replaced by lambdas that record what they receive. The connection, the process-wide
 * session, the shared SeleccionEmpresa and the message log carry state between calls, so init()
 * sets them up and cleanup() puts the selection back. Two cases use further connections to make
 * registrations overlap, and one makes them fail.
 */
#include <latch>
#include <thread>
#include <vector>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/sesionusuario.h"
#include "testkit/prueba.h"

using namespace lib;

// Session rows, the granted-company list and the company choice.
class PruebaSesionUsuario : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-sesiones")};

    // The condition is pasted into the SQL as it stands, so variable values go in as ? and p. With
    // no arguments it counts the whole table.
    int filas(const QString& donde = QStringLiteral("1 = 1"), const QVariantList& p = {})
    {
        return c.valor(QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO WHERE ") + donde, p).toInt();
    }

private slots:
    void initTestCase() { Mensajes::modoPrueba(); }
    void init()
    {
        prueba::abrirBaseNueva(c);
        reiniciarSesion();
        Mensajes::limpiarRegistro();
        // J1 and J2 are head companies that name themselves as CodigoMatriz; S1 and S2 are
        // branches of J1, and S2 is stored with Status 0. Fields left NULL in one row are filled
        // in another, so both forms pass through the queries.
        c.ejecutar(QStringLiteral(
            "INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Direccion, Ciudad, Telefono1, AgenteRetencion, Status, "
            "CuentaPorCobrar, PasswordOzmar) VALUES "
            "('J1', 'CASA MATRIZ', 1, 'J1', 'Av. Principal', 'Caracas', '0212-1', 1, 1, NULL, 'x9'), "
            "('S1', 'SUCURSAL ESTE', 0, 'J1', 'Calle 2', 'Maracay', '0243-2', 0, 1, '1102001', NULL), "
            "('S2', 'SUCURSAL CERRADA', 0, 'J1', NULL, NULL, NULL, 0, 0, NULL, NULL), "
            "('J2', 'OTRA MATRIZ', 1, 'J2', 'Av. Sur', 'Valencia', NULL, 0, 1, NULL, NULL)"));
        // ANA has no grant for J1, yet the cases below expect RegistrarSesion to accept her there:
        // grants only shape the list offered, not the registration.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES "
                                  "('ANA', 'S1', 'J1'), ('ANA', 'S1', 'J1'), ('ANA', 'J2', 'J2'), ('LUIS', 'J1', 'J1')"));
        // The user filters the granted list, the full name goes into the status text and the
        // system name begins the window title.
        sesion().UsuarioActual = QStringLiteral("ANA");
        sesion().NombreUsuarioActual = QStringLiteral("Ana Pérez");
        sesion().DescripcionSistema = QStringLiteral("Libranta");
    }
    void cleanup()
    {
        // The shared selection outlives the case, while its lambdas and connection pointer may
        // refer to locals that are already gone. Assigning a fresh object drops them before the
        // next case.
        SeleccionEmpresa::principal() = SeleccionEmpresa();
        c.cerrar();
    }

    void registrar_reglas()
    {
        SesionesUsuario s(c);
        // Mixed case goes in on purpose: the row is then looked up as 'pc-1', and the next call,
        // with 'ANA', has to be recognised as the same user.
        QVERIFY(s.RegistrarSesion(QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("ana"), QStringLiteral("PC-1"),
                                  QDate(2026, 1, 5)));
        QCOMPARE(c.valor(QStringLiteral("SELECT Fecha FROM SESIONUSUARIO WHERE NombreEquipo = 'pc-1'")).toDate(), QDate(2026, 1, 5));
        // the same user and company on a second computer: refused, nothing written
        QVERIFY(!s.RegistrarSesion(QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("ANA"), QStringLiteral("pc-2")));
        QCOMPARE(filas(), 1);
        // another user may take it there
        QVERIFY(s.RegistrarSesion(QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("LUIS"), QStringLiteral("pc-2")));
        // pc-2 re-points its own row to ANA in J1: refused, ANA works in J1 on pc-1
        QVERIFY(!s.RegistrarSesion(QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("ANA"), QStringLiteral("pc-2")));
        QCOMPARE(c.valor(QStringLiteral("SELECT Usuario FROM SESIONUSUARIO WHERE NombreEquipo = 'pc-2'")).toString(), QStringLiteral("LUIS"));
        // re-pointing to a free company keeps the row's date
        QVERIFY(s.RegistrarSesion(QStringLiteral("S1"), QStringLiteral("J1"), QStringLiteral("ANA"), QStringLiteral("pc-1"),
                                  QDate(2026, 2, 1)));
        // Still two rows: pc-1 was moved from J1 to S1 in place, and pc-2 belongs to LUIS.
        QCOMPARE(filas(), 2);
        QCOMPARE(filas(QStringLiteral("NombreEquipo = 'pc-1' AND Empresa = 'S1' AND Fecha = ?"), {QDate(2026, 1, 5)}), 1);
        // registering again from the same computer and company is fine
        QVERIFY(s.RegistrarSesion(QStringLiteral("S1"), QStringLiteral("J1"), QStringLiteral("ANA"), QStringLiteral("pc-1")));
        // delete: every row of that user and company, any computer
        s.BorrarSesion(QStringLiteral("S1"), QStringLiteral("J1"), QStringLiteral("ANA"));
        // The row left is the one of LUIS on pc-2.
        QCOMPARE(filas(), 1);
    }

    void registros_simultaneos()
    {
        // Two computers race for the same user and company: the second one
        // registers between the first one's check and its write.
        // (On SQLite the second one waits for the first one's write lock,
        // which it holds until the second one gives up.)
        Conexion otra(QStringLiteral("prueba-sesiones-2"));
        ParametrosConexion p = prueba::ultimosParametros();
        // The second registration runs inside the first one's call, so on SQLite the first cannot
        // release its lock until the second returns. This wait is what ends the standstill, and it
        // also sets how long the case takes.
        p.segundosEspera = 1;
        otra.abrir(p);
        SesionesUsuario a(c), b(otra);
        bool segundo = false;
        a.trasVerificar = [&] {
            segundo = b.RegistrarSesion(QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("ANA"), QStringLiteral("pc-2")).ok();
        };
        const Resultado r = a.RegistrarSesion(QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("ANA"), QStringLiteral("pc-1"));
        const bool primero = r.ok();
        // Either side may win, depending on the engine. Only a refusal of the first is checked for
        // its text.
        if (!primero) // its key refused it: the other computer took the company
            QCOMPARE(r.mensaje(), MensajeSesionTomada);
        QVERIFY2(primero != segundo, "both or neither computer took the company");
        // The table has to agree with the two return values, and the first connection must not be
        // left inside a transaction whichever way it ended.
        QCOMPARE(filas(QStringLiteral("Usuario = 'ANA'")), 1);
        QVERIFY(!c.enTransaccion());
        otra.cerrar();
    }

    void sesiones_simultaneas()
    {
        // Eight computers take sessions of different users at once, over
        // and over, each on its own connection: none is refused.
        constexpr int Equipos = 8, Vueltas = 15;
        // Thread i takes entry (i + v) % 3 on lap v: thread 1 goes S1, J2, J1 and round again.
        // With eight users and three companies, several users hold the same company at once, which
        // is allowed.
        const QList<QPair<QString, QString>> empresas{{"J1", "J1"}, {"S1", "J1"}, {"J2", "J2"}};
        // Holds every thread until all eight have connected, so that the registrations really
        // overlap.
        std::latch salida(Equipos);
        // One list per thread, sized before any thread starts, so the threads write without a
        // lock. They are read only after the joins.
        std::vector<QStringList> rechazos(Equipos);
        std::vector<std::thread> hilos;
        for (int i = 0; i < Equipos; ++i)
            hilos.emplace_back([&, i] {
                Conexion propia;
                try {
                    propia.abrir(prueba::ultimosParametros());
                } catch (const ErrorBD& e) {
                    rechazos[i] << e.texto();
                    // A thread that could not connect must still count itself down, or the others
                    // would wait at the latch for ever and the joins would never return.
                    salida.count_down();
                    return;
                }
                SesionesUsuario s(propia);
                salida.arrive_and_wait();
                for (int v = 0; v < Vueltas; ++v) {
                    const auto& [empresa, matriz] = empresas[(i + v) % empresas.size()];
                    const Resultado r = s.RegistrarSesion(empresa, matriz, QStringLiteral("U%1").arg(i), QStringLiteral("pc-%1").arg(i));
                    if (!r)
                        rechazos[i] << r.mensaje();
                }
                propia.cerrar();
            });
        for (auto& h : hilos)
            h.join();
        QStringList todos;
        for (const QStringList& r : rechazos)
            todos << r;
        // value(0) yields an empty string for an empty list, where indexing would be out of range.
        QVERIFY2(todos.isEmpty(), qPrintable(QStringLiteral("%1 refused: %2").arg(todos.size()).arg(todos.value(0))));
        // 8 computers times 15 laps leave 8 rows, not 120: each computer keeps one row and
        // re-points it.
        QCOMPARE(filas(QStringLiteral("Usuario LIKE 'U%'")), Equipos);
    }

    void registro_fallido_nombra_la_causa()
    {
        // Another computer holds the table past this one's wait: the user
        // reads that the database is busy, not that someone holds the
        // company.
        QStringList j1;
        {
            // The row is copied into strings, the form in which tomarEmpresa takes a choice, and
            // the recordset goes out of scope before the table is locked.
            Recordset r = c.consultar(sqlEmpresas(true));
            QVERIFY(r.buscar(QStringLiteral("Codigo"), QStringLiteral("J1")));
            for (int i = 0; i < r.columnas(); ++i)
                j1 << r.valor(i).toString();
        }
        ParametrosConexion p = prueba::ultimosParametros();
        p.segundosEspera = 1;
        Conexion espera(QStringLiteral("prueba-sesiones-espera"));
        espera.abrir(p);
        if (prueba::motor() == Motor::PostgreSQL)
            espera.ejecutar(QStringLiteral("SET lock_timeout = '500ms'"));
        SeleccionEmpresa& sel = SeleccionEmpresa::principal();
        // The selection works on the second connection because c itself holds the lock; through c
        // it would not be kept waiting.
        sel.conexion = &espera;
        sel.nombreEquipo = [] { return QStringLiteral("pc-1"); };
        sel.abrirNodo = [](const QString&) {};
        sel.ponerEstado = [](const QString&) {};
        sel.ponerTitulo = [](const QString&) {};
        {
            // Lasts to the end of the inner block, so the failed attempt falls inside it and the
            // repeated one after it.
            Transaccion ocupada(c); // SQLite: the write lock from BEGIN
            if (prueba::motor() == Motor::PostgreSQL)
                c.ejecutar(QStringLiteral("LOCK TABLE SESIONUSUARIO IN ACCESS EXCLUSIVE MODE"));
            QVERIFY(!sel.tomarEmpresa(j1));
        }
        QVERIFY2(Mensajes::ultimoTexto().startsWith(QStringLiteral("No se pudo registrar la sesión en la empresa seleccionada: "
                                                                    "la base de datos está ocupada")),
                 qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Critico);
        // A failed registration must leave no trace, neither a company in the session nor a row in
        // the table.
        QVERIFY(sesion().EmpresaActual.isEmpty());
        QCOMPARE(filas(), 0);
        // Freed: the same choice goes through.
        QVERIFY(sel.tomarEmpresa(j1));
        QCOMPARE(sesion().EmpresaActual, QStringLiteral("J1"));
        // A lost connection says so.
        espera.cerrar();
        // On a closed connection the failure comes back as a Resultado of type Error; no exception
        // reaches the caller.
        const Resultado r = SesionesUsuario(espera).RegistrarSesion(QStringLiteral("S1"), QStringLiteral("J1"), QStringLiteral("ANA"),
                                                                     QStringLiteral("pc-1"));
        QCOMPARE(r.tipo(), Resultado::Tipo::Error);
        QVERIFY2(r.mensaje().contains(QStringLiteral("No hay conexión con la base de datos")), qPrintable(r.mensaje()));
    }

    void empresas_concedidas()
    {
        Recordset todas = c.consultar(sqlEmpresas(true));
        // A chosen row reaches tomarEmpresa as strings without column names, so adding or moving a
        // column changes what it receives.
        QCOMPARE(todas.columnas(), 17);
        QStringList codigos;
        for (int i = 0; i < todas.cantidad(); ++i)
            codigos << todas.valor(i, 0).toString();
        // The closed S2 is listed too. The selection case below picks rows by index and so depends
        // on this order.
        QCOMPARE(codigos, (QStringList{"J1", "J2", "S1", "S2"}));
        QVERIFY(todas.buscar(QStringLiteral("Codigo"), QStringLiteral("S2")));
        // The list does not return the stored Status: S2 is stored with 0 and reads 3, while S1 is
        // stored with 1 and reads 0.
        QCOMPARE(todas.entero(QStringLiteral("Status")), 3);
        QCOMPARE(todas.texto(QStringLiteral("Matriz")), QStringLiteral("CASA MATRIZ"));
        QVERIFY(todas.buscar(QStringLiteral("Codigo"), QStringLiteral("S1")));
        QCOMPARE(todas.entero(QStringLiteral("Status")), 0);
        QCOMPARE(todas.texto(QStringLiteral("DireccionMatriz")), QStringLiteral("Av. Principal"));

        // The granted list takes the user as its one bound parameter; the administrator list above
        // takes none.
        Recordset ana = c.consultar(sqlEmpresas(false), {QStringLiteral("ANA")});
        QCOMPARE(ana.cantidad(), 2); // S1 granted twice, listed once
        QCOMPARE(ana.valor(0, 0).toString(), QStringLiteral("J2"));
        QCOMPARE(ana.valor(1, 0).toString(), QStringLiteral("S1"));
        QCOMPARE(c.consultar(sqlEmpresas(false), {QStringLiteral("NADIE")}).cantidad(), 0);
    }

    void seleccionar_empresa()
    {
        SeleccionEmpresa& sel = SeleccionEmpresa::principal();
        sel.conexion = &c;
        sel.nombreEquipo = [] { return QStringLiteral("PC-1"); };
        QStringList nodos, estados, titulos;
        QVariantList valoresVistos;
        sel.abrirNodo = [&](const QString& n) { nodos << n; };
        sel.ponerEstado = [&](const QString& t) { estados << t; };
        sel.ponerTitulo = [&](const QString& t) { titulos << t; };
        // the lookup list stand-in takes a single row at once, as the real one does
        int elegir = 0;
        // "SinMsj" is an option for the lookup and not a query value, so it is taken out before
        // binding. Without any row the answer is one empty string per column, not an empty list.
        sel.catalogo = [&](const QString& sql, const QVariantList& valores) {
            valoresVistos = valores;
            QVariantList p;
            for (const QVariant& v : valores)
                if (v.toString() != QLatin1String("SinMsj"))
                    p << v;
            Recordset r = c.consultar(sql, p);
            QStringList fila;
            for (int i = 0; i < r.columnas(); ++i)
                fila << (r.cantidad() ? r.valor(r.cantidad() == 1 ? 0 : elegir, i).toString() : QString());
            return fila;
        };
        // Non-zero values, so that the zeros checked after the choice prove that taking a new
        // company clears the period.
        sesion().MesProceso = 4;
        sesion().AnoProceso = 2025;
        elegir = 1; // two granted, J2 and S1: the second
        sel.SeleccionarEmpresa(2);
        QCOMPARE(valoresVistos, (QVariantList{QStringLiteral("ANA"), QStringLiteral("SinMsj")}));
        Sesion& s = sesion();
        QCOMPARE(s.EmpresaActual, QStringLiteral("S1"));
        QCOMPARE(s.MatrizActual, QStringLiteral("J1"));
        QCOMPARE(s.NombreMatrizActual, QStringLiteral("CASA MATRIZ"));
        QCOMPARE(s.CuentaPorCobrarEmpresa, QStringLiteral("1102001"));
        QCOMPARE(s.CiudadEmpresaActual, QStringLiteral("Maracay"));
        QCOMPARE(s.DireccionMatrizActual, QStringLiteral("Av. Principal"));
        QCOMPARE(s.MesProceso, 0);
        QCOMPARE(s.AnoProceso, 0);
        QCOMPARE(titulos.last(), QStringLiteral("Libranta   Sucursal : SUCURSAL ESTE - CASA MATRIZ"));
        QCOMPARE(estados.last(), QStringLiteral("USUARIO: Ana Pérez PROCESA: 0/0"));
        // The cleared year is what opens the period window here.
        QCOMPARE(nodos, QStringList{QStringLiteral("mnu_cambiarperiodo")});
        QCOMPARE(filas(QStringLiteral("NombreEquipo = 'pc-1' AND Empresa = 'S1'")), 1);

        // the same company again: nothing re-registered, the period window
        // only while no year is chosen
        s.AnoProceso = 2025;
        s.MesProceso = 3;
        sel.tomarEmpresa(sel.catalogo(sqlEmpresas(false), {QStringLiteral("ANA")}).mid(0)); // row 1 = S1
        // An untouched month shows that the company was not taken anew, and no second node opens
        // because the year is set.
        QCOMPARE(s.MesProceso, 3);
        QCOMPARE(nodos.size(), 1);

        // a head company: the administrator list, first row J1
        elegir = 0;
        sel.SeleccionarEmpresa(1);
        QCOMPARE(valoresVistos, QVariantList{QStringLiteral("SinMsj")});
        QCOMPARE(s.EmpresaActual, QStringLiteral("J1"));
        QCOMPARE(s.MatrizActual, QStringLiteral("J1"));
        QCOMPARE(s.AgenteRetencionEmpresa, 1);
        QCOMPARE(s.PasswordOzmarActual, QStringLiteral("x9"));
        QCOMPARE(titulos.last(), QStringLiteral("Libranta   Empresa : CASA MATRIZ"));

        // the same user holds S1 on another computer: refused, J1 stays
        c.ejecutar(QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, Fecha, NombreEquipo) VALUES "
                                  "('J2', 'J2', 'ANA', ?, 'pc-9')"), {QDate::currentDate()});
        // A marker: a refused choice must not clear the period as a successful one does.
        s.MesProceso = 5;
        // Row 0 of ANA's list is J2, the company that the row just inserted for pc-9 holds.
        elegir = 0;
        sel.SeleccionarEmpresa(2); // J2
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El usuario ya inicio sesión en la empresa seleccionada!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QCOMPARE(s.EmpresaActual, QStringLiteral("J1"));
        QCOMPARE(s.MesProceso, 5);
        // The two openings come from taking S1 and then J1; the refusal adds none.
        QCOMPARE(nodos.size(), 2);

        // nothing to choose: nothing happens, no message
        Mensajes::limpiarRegistro();
        // This user has no grants, so the lookup answers with empty strings, which must count as
        // no choice.
        s.UsuarioActual = QStringLiteral("NADIE");
        sel.SeleccionarEmpresa(2);
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(s.EmpresaActual, QStringLiteral("J1"));
    }

    void texto_del_periodo()
    {
        Sesion s;
        s.NombreUsuarioActual = QStringLiteral(" Ana ");
        s.MesProceso = 12;
        s.AnoProceso = 2025;
        // The name is trimmed, and the 8 passed in is the number of spaces before PROCESA.
        QCOMPARE(textoUsuarioPeriodo(s, 8), QStringLiteral("USUARIO: Ana        PROCESA: Diciembre/2025"));
        // Month 0 has no name, so the number itself is shown.
        QCOMPARE(textoPeriodo(0, 0), QStringLiteral("0/0"));
    }
};
LIBRANTA_DB_TEST(PruebaSesionUsuario)

#include "sesionusuario_test.moc"
