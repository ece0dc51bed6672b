/*
 * Tests the sign-in from the inside out: the password check and its traces in the session and in
 * INICIOSESION, the group memberships, the change of password, and the two windows on top of them.
 * Each test starts from the users that init sets up, and the expected row counts are absolute, so
 * they rely on that fresh start. The longest test builds its own database in two migration steps,
 * to have password hashes that predate the case-sensitive rule.
 */
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "database/migraciones.h"
#include "shell/ajustes.h"
#include "shell/frmcambiarclave.h"
#include "shell/frmverificarclave.h"
#include "shell/tests/fixture.h"

using namespace lib;

class PruebaAcceso : public QObject {
    Q_OBJECT

    // The password-change window the sign-in opens (modal) is answered by
    // `f` once it shows.
    static void responderCambio(std::function<void(frmCambiarClave*)> f)
    {
        // Must be called before aceptar(), which blocks in the modal window's event loop: the
        // timer fires inside that loop. The callers' lambdas may therefore hold their locals by
        // reference. QFAIL leaves only this lambda, though it still marks the test as failed.
        QTimer::singleShot(0, [f] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<frmCambiarClave*>(w); v && v->isVisible() && !v->descargada()) {
                    // The answer may unload the window, so the search ends right after it and
                    // never reaches QFAIL.
                    f(v);
                    return;
                }
            QFAIL("no se abrió el cambio de clave");
        });
    }

private slots:
    void cleanupTestCase() { lib::Conexion::principal().cerrar(); }
    // Qt Test calls this before each test function and before each data row of verificar, so one
    // row's INICIOSESION entry is not counted in the next.
    void init() { fixture::baseConUsuarios(); }

    void verificar_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("usuario"); // UsuarioActual afterwards
        QTest::addColumn<int>("filas");       // INICIOSESION rows written
        // The login is typed in lower case, yet the session gets the code in capitals. Mode 1 is
        // the one that lists every company.
        QTest::newRow("administrador") << "admin" << "Clave1" << int(ResultadoAcceso::ConEmpresas) << 1 << "ADMIN" << 1;
        QTest::newRow("blancos y login en minusculas") << "  admin " << " Clave1  " << int(ResultadoAcceso::ConEmpresas) << 1 << "ADMIN"
                                                       << 1;
        // The password keeps its case.
        QTest::newRow("clave en mayusculas") << "ADMIN" << "CLAVE1" << int(ResultadoAcceso::ClaveInvalida) << 0 << "" << 0;
        QTest::newRow("clave en minusculas") << "admin" << "clave1" << int(ResultadoAcceso::ClaveInvalida) << 0 << "" << 0;
        // SUPER has no company granted (membresias checks that) but is an administrator, which is
        // enough for mode 1.
        QTest::newRow("supergrupo sin empresas") << "SUPER" << "super" << int(ResultadoAcceso::ConEmpresas) << 1 << "SUPER" << 1;
        // Not an administrator, but with companies of his own: mode 2, the granted ones.
        QTest::newRow("con empresas") << "pedro" << "pedro" << int(ResultadoAcceso::ConEmpresas) << 2 << "PEDRO" << 1;
        // The password is right, so the user is set and the row written; access is still refused
        // for lack of companies.
        QTest::newRow("grupo inexistente") << "luis" << "luis" << int(ResultadoAcceso::SinEmpresas) << 0 << "LUIS" << 1;
        QTest::newRow("clave errada") << "admin" << "otra" << int(ResultadoAcceso::ClaveInvalida) << 0 << "" << 0;
        // An unknown login gets the same outcome as a wrong password, so the two cannot be told
        // apart.
        QTest::newRow("usuario inexistente") << "nadie" << "x" << int(ResultadoAcceso::ClaveInvalida) << 0 << "" << 0;
        // The password is correct here, so the refusal comes from the user's state; no row is
        // written.
        QTest::newRow("inactivo") << "juan" << "juan" << int(ResultadoAcceso::Inactivo) << 0 << "" << 0;
        // Blanks alone count as an empty field, since the password is trimmed before the test for
        // emptiness.
        QTest::newRow("sin clave") << "admin" << "   " << int(ResultadoAcceso::CamposVacios) << 0 << "" << 0;
        QTest::newRow("sin login") << "" << "Clave1" << int(ResultadoAcceso::CamposVacios) << 0 << "" << 0;
    }
    void verificar()
    {
        QFETCH(QString, login);
        QFETCH(QString, clave);
        QFETCH(int, resultado);
        QFETCH(int, modo);
        QFETCH(QString, usuario);
        QFETCH(int, filas);
        // A company left from before; without it the emptiness check below would pass even if
        // verificar cleared nothing.
        sesion().EmpresaActual = QStringLiteral("VIEJA");
        const Acceso a = VerificacionClave(Conexion::principal()).verificar(login, clave);
        QCOMPARE(int(a.resultado), resultado);
        QCOMPARE(a.modo, modo);
        QCOMPARE(sesion().UsuarioActual, usuario);
        QCOMPARE(Conexion::principal().valor(QStringLiteral("SELECT COUNT(*) FROM INICIOSESION")).toInt(), filas);
        QCOMPARE(sesion().AccesoConcedido, a.resultado == ResultadoAcceso::ConEmpresas);
        // Only a login that goes on to the company choice empties the company.
        QCOMPARE(sesion().EmpresaActual.isEmpty(), a.resultado == ResultadoAcceso::ConEmpresas);
        // Refused logins write no row, so there is no date to look at.
        if (filas)
            QVERIFY(!Conexion::principal().valor(QStringLiteral("SELECT FechaRegistro FROM INICIOSESION")).isNull());
    }

    void membresias()
    {
        Conexion& c = Conexion::principal();
        // The trailing blank and the lower case are deliberate: the membership functions must
        // accept a code as typed.
        QVERIFY(EsAdministrador(c, QStringLiteral("admin ")));
        QVERIFY(EsGrupoSistemas(c, QStringLiteral("ADMIN")));
        // SUPER separates the two questions: an administrator need not belong to the systems
        // group, while ADMIN passes both.
        QVERIFY(EsAdministrador(c, QStringLiteral("SUPER")));
        QVERIFY(!EsGrupoSistemas(c, QStringLiteral("SUPER")));
        QVERIFY(!EsAdministrador(c, QStringLiteral("LUIS")));
        QVERIFY(!EsAdministrador(c, QStringLiteral("PEDRO")));
        QVERIFY(UsuarioTieneEmpresas(c, QStringLiteral("pedro")));
        QVERIFY(!UsuarioTieneEmpresas(c, QStringLiteral("SUPER")));
        // A membership of a user row that does not exist does not count.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('FANTASMA', 'SISTEMAS')"));
        QVERIFY(!EsAdministrador(c, QStringLiteral("FANTASMA")));
    }

    void pausa_tras_clave_errada()
    {
        VerificacionClave::fijarPausaFallo(300);
        QElapsedTimer t;
        t.start();
        VerificacionClave(Conexion::principal()).verificar(QStringLiteral("admin"), QStringLiteral("mala"));
        const qint64 fallo = t.elapsed();
        // The pause is a static setting shared by the tests. It goes back to 0 before the check,
        // because a failing QVERIFY2 returns at once and would leave the later tests slow.
        VerificacionClave::fijarPausaFallo(0);
        QVERIFY2(fallo >= 300, qPrintable(QString::number(fallo)));
    }

    void ventana_de_login()
    {
        // Stored before the window is built, so that loading it has a login to fill in and a
        // reason to tick the box.
        recordarLogin(QStringLiteral("admin"));
        auto* v = new VerificarClave;
        QVERIFY(v->cargar());
        QCOMPARE(v->txtUsuario()->text(), QStringLiteral("admin"));
        QVERIFY(v->check1()->isChecked());

        // Empty password: the message with a blank title, nothing cleared.
        v->txtClaveUsuario()->setText(QStringLiteral("  "));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Introduzca el usuario y su clave de acceso"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral(" "));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QCOMPARE(v->txtClaveUsuario()->text(), QStringLiteral("  "));

        // Wrong password: box emptied; the remembered login is kept.
        v->check1()->setChecked(false);
        v->txtClaveUsuario()->setText(QStringLiteral("mala"));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Usuario ó clave inválida"));
        QVERIFY(v->txtClaveUsuario()->text().isEmpty());
        // The box was unticked before this attempt, so the login surviving shows that a refused
        // sign-in does not touch it. The accepted one further down clears it.
        QCOMPARE(loginRecordado(), QStringLiteral("admin"));

        // Inactive user.
        v->txtUsuario()->setText(QStringLiteral("juan"));
        v->txtClaveUsuario()->setText(QStringLiteral("juan"));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Usuario inactivo!"));
        // Wrong, inactive or without companies, the window stays loaded, so the same object serves
        // the next attempt.
        QVERIFY(!v->descargada());

        // Without companies: the window stays, the row is written.
        v->txtUsuario()->setText(QStringLiteral("luis"));
        v->txtClaveUsuario()->setText(QStringLiteral("luis"));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Usuario sin empresas asignadas!  "));
        QVERIFY(!v->descargada());
        QCOMPARE(fixture::filasInicioSesion(QStringLiteral("LUIS")), 1);

        // Accepted, unticked: the remembered login is cleared, the company
        // choice is called with mode 1.
        int modo = 0;
        VerificarClave::fijarAlAceptar([&](int m) { modo = m; });
        // Blanks and mixed case again, this time through the window: the code must still resolve
        // to ADMIN.
        v->txtUsuario()->setText(QStringLiteral(" Admin "));
        v->txtClaveUsuario()->setText(QStringLiteral("Clave1"));
        v->aceptar();
        // The window is still read after it unloads, so unloading must not delete it at once.
        QVERIFY(v->descargada());
        QCOMPARE(modo, 1);
        QVERIFY(sesion().AccesoConcedido);
        QCOMPARE(sesion().NombreUsuarioActual, QStringLiteral("Usuario ADMIN"));
        QCOMPARE(loginRecordado(), QString());
        // The callback is static and refers to the local modo, so it is emptied here before that
        // variable goes away.
        VerificarClave::fijarAlAceptar({});
    }

    void cambio_de_clave()
    {
        Conexion& c = Conexion::principal();
        const QString u = QStringLiteral("ADMIN");
        QCOMPARE(CambiarClave(c, u, QStringLiteral("mala"), QStringLiteral("n"), QStringLiteral("n")), ResultadoCambioClave::ClaveActualInvalida);
        // Differs from Clave1 in the first letter only: the current password is compared with its
        // case.
        QCOMPARE(CambiarClave(c, u, QStringLiteral("clave1"), QStringLiteral("Nueva"), QStringLiteral("Nueva")),
                 ResultadoCambioClave::ClaveActualInvalida);
        // The confirmation is compared with its case too: Nueva and nueva do not match.
        QCOMPARE(CambiarClave(c, u, QStringLiteral("Clave1"), QStringLiteral("Nueva"), QStringLiteral("nueva")),
                 ResultadoCambioClave::ConfirmacionInvalida);
        // An empty confirmation also differs from the new password, so this outcome shows that
        // emptiness is tested before the comparison.
        QCOMPARE(CambiarClave(c, u, QStringLiteral("Clave1"), QStringLiteral("Nueva"), QString()), ResultadoCambioClave::Vacia);
        QCOMPARE(CambiarClave(c, QStringLiteral("NADIE"), QStringLiteral("x"), QStringLiteral("n"), QStringLiteral("n")),
                 ResultadoCambioClave::ClaveActualInvalida);
        // Blanks around the current password are dropped. That Clave1 is still accepted here also
        // shows that the refused calls above changed nothing.
        QCOMPARE(CambiarClave(c, u, QStringLiteral(" Clave1 "), QStringLiteral("Nueva"), QStringLiteral("Nueva")), ResultadoCambioClave::Cambiada);
        VerificacionClave v(c);
        QCOMPARE(v.verificar(QStringLiteral("admin"), QStringLiteral("Nueva")).resultado, ResultadoAcceso::ConEmpresas);
        QCOMPARE(v.verificar(QStringLiteral("admin"), QStringLiteral("NUEVA")).resultado, ResultadoAcceso::ClaveInvalida);
        QCOMPARE(v.verificar(QStringLiteral("admin"), QStringLiteral("Clave1")).resultado, ResultadoAcceso::ClaveInvalida);
    }

    // A database whose hashes were made of the capitalised password (as
    // they were before passwords kept their case): the migration marks
    // them. Such a password is accepted in any case, but it does not sign
    // in: the user sets a new one first (the password-change window, the
    // new one typed twice). A cancel leaves no session and the old hash;
    // the change stores the new one exactly, and signs in with it.
    void clave_guardada_en_mayusculas()
    {
        Conexion& c = Conexion::principal();
        // Replaces the database that init prepared, so that the migrations can be applied here in
        // two steps with users added in between.
        prueba::abrirBaseNueva(c, false);
        QVector<Migracion> antes, despues;
        for (const Migracion& m : migracionesDisponibles())
            (m.version < 1001 ? antes : despues) << m;
        aplicarMigraciones(c, antes);
        // The fixture is given the password in capitals, which yields the kind of hash an older
        // database holds. JOSE differs in being inactive (0), for the check further down.
        fixture::agregarUsuario(c, QStringLiteral("ANA"), QStringLiteral("VALENCIA2026"), 1, {QStringLiteral("SISTEMAS")});
        fixture::agregarUsuario(c, QStringLiteral("JOSE"), QStringLiteral("JOSE"), 0, {QStringLiteral("SISTEMAS")});
        aplicarMigraciones(c, despues);
        auto paswod = [&](const char* u) {
            return c.valor(QStringLiteral("SELECT Paswod FROM USUARIOS WHERE CodUsuario = ?"), {QLatin1String(u)}).toString();
        };
        const QString marcada = paswod("ANA");
        QVERIFY(esClaveMayusculas(marcada));
        // The stored text was made from VALENCIA2026, so a match with the lower-case form shows
        // that the mark turns off case for this hash.
        QVERIFY(verificarHashClave(marcada, QStringLiteral("valencia2026")));
        VerificacionClave v(c);
        // The mark loosens only the case: another password is still plainly invalid, with no offer
        // to change it.
        QCOMPARE(v.verificar(QStringLiteral("ana"), QStringLiteral("otra")).resultado, ResultadoAcceso::ClaveInvalida);
        // An inactive user's hash stays as it is.
        QCOMPARE(v.verificar(QStringLiteral("jose"), QStringLiteral("Jose")).resultado, ResultadoAcceso::Inactivo);
        QVERIFY(esClaveMayusculas(paswod("JOSE")));
        // Accepted in any case, yet no sign-in and nothing rewritten.
        for (const char* tecleada : {"VALENCIA2026", " valencia2026 "}) {
            QCOMPARE(v.verificar(QStringLiteral("ana"), QLatin1String(tecleada)).resultado, ResultadoAcceso::ClaveAntigua);
            QVERIFY(sesion().UsuarioActual.isEmpty());
            QVERIFY(!sesion().AccesoConcedido);
            QCOMPARE(fixture::filasInicioSesion(QStringLiteral("ANA")), 0);
            // The stored text is compared whole, so even a new hash of the same password would
            // show if its salt differed.
            QCOMPARE(paswod("ANA"), marcada);
        }

        // The login window asks for the change; cancelled: no session.
        int modo = 0;
        VerificarClave::fijarAlAceptar([&](int m) { modo = m; });
        auto* login = new VerificarClave;
        QVERIFY(login->cargar());
        login->txtUsuario()->setText(QStringLiteral("ana"));
        login->txtClaveUsuario()->setText(QStringLiteral("VALENCIA2026"));
        bool pedida = false;
        // Queued before aceptar() for the reason given at responderCambio. The flag proves that
        // the lambda ran; otherwise the checks inside it could be skipped unnoticed.
        responderCambio([&](frmCambiarClave* f) {
            pedida = true;
            QCOMPARE(f->TxtClave->text(), QStringLiteral("VALENCIA2026")); // the one just typed
            QVERIFY(!f->TxtClave->isEnabled());
            f->descargar();
        });
        login->aceptar();
        QVERIFY(pedida);
        // Looked up as the first message recorded, so nothing earlier in this test may show one.
        QCOMPARE(Mensajes::registrados().first().texto, MsgClaveAntigua);
        QVERIFY(!login->descargada());
        // Still 0: the callback that leads to the company choice was not called.
        QCOMPARE(modo, 0);
        QVERIFY(sesion().UsuarioActual.isEmpty());
        QVERIFY(!sesion().AccesoConcedido);
        QCOMPARE(fixture::filasInicioSesion(QStringLiteral("ANA")), 0);
        QCOMPARE(paswod("ANA"), marcada);
        QVERIFY(login->txtClaveUsuario()->text().isEmpty());

        // Changed: stored exactly as typed, and the sign-in goes on.
        login->txtClaveUsuario()->setText(QStringLiteral("valencia2026"));
        responderCambio([&](frmCambiarClave* f) {
            f->TxtClaveNueva->setText(QStringLiteral("Valencia-2027"));
            f->TxtConfirmarClave->setText(QStringLiteral("Valencia-2027"));
            f->aceptar();
        });
        login->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Cambio de clave realizada con exito.. !"));
        // One aceptar() call covers the change and the sign-in after it, so the user does not have
        // to type the new password in the login window.
        QVERIFY(login->descargada());
        QCOMPARE(modo, 1);
        QCOMPARE(sesion().UsuarioActual, QStringLiteral("ANA"));
        // Exactly one row: the refused and cancelled attempts before it added none.
        QCOMPARE(fixture::filasInicioSesion(QStringLiteral("ANA")), 1);
        QVERIFY(!esClaveMayusculas(paswod("ANA")));
        QVERIFY(paswod("ANA").startsWith(QLatin1String("$argon2id$")));
        VerificarClave::fijarAlAceptar({});
        QCOMPARE(v.verificar(QStringLiteral("ANA"), QStringLiteral("Valencia-2027")).resultado, ResultadoAcceso::ConEmpresas);
        // With the mark gone the case counts again: two spellings of the new password fail, and so
        // does the old one in capitals, lower or mixed case.
        for (const char* otra : {"VALENCIA-2027", "valencia-2027", "VALENCIA2026", "valencia2026", "Valencia2026"})
            QCOMPARE(v.verificar(QStringLiteral("ana"), QLatin1String(otra)).resultado, ResultadoAcceso::ClaveInvalida);
    }

    void ventana_cambiar_clave()
    {
        // The window takes its user from the session, so this is set directly, without a sign-in.
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        auto* v = new frmCambiarClave;
        QVERIFY(v->cargar());
        v->TxtClave->setText(QStringLiteral("Clave1"));
        v->TxtClaveNueva->setText(QStringLiteral("otra"));
        // The confirmation is still empty here, and that is reported although the current password
        // is right.
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        v->TxtConfirmarClave->setText(QStringLiteral("OTRA"));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Confirmación de clave invalida... !"));
        // The new pair now matches, so the refusal can only come from the current password.
        v->TxtClave->setText(QStringLiteral("mala"));
        v->TxtConfirmarClave->setText(QStringLiteral("otra"));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Clave invalida.... !"));
        QVERIFY(!v->descargada());
        // Only the current password is typed again; success shows that the refusal left the new
        // password and its confirmation in their boxes.
        v->TxtClave->setText(QStringLiteral("Clave1"));
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Cambio de clave realizada con exito.. !"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Informacion);
        QVERIFY(v->descargada());
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
LIBRANTA_DB_TEST(PruebaAcceso)
#include "acceso_test.moc"
