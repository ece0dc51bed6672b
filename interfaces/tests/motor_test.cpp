// The interface engine's rules that need no sibling database: the
// employee code, the side of an amount, the sibling's connection values
// (and, on PostgreSQL, a sibling reached through a socket folder).
#include <QtTest/QtTest>

#include <pwd.h>
#include <unistd.h>

#include "database/conexion.h"
#include "interfaces/conexionhermana.h"
#include "interfaces/lineas.h"
#include "services/cifrado.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// Clears an environment variable for the scope, then puts it back.
struct SinVariable {
    const char* nombre;
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for one set to nothing.
    bool habia;
    QByteArray valor;
    // The initializers save the state before the body unsets the variable. Only the pointer to the
    // name is kept, so the text must outlive the object; the callers pass literals.
    explicit SinVariable(const char* n) : nombre(n), habia(qEnvironmentVariableIsSet(n)), valor(qgetenv(n))
    {
        qunsetenv(nombre);
    }
    ~SinVariable()
    {
        if (habia)
            qputenv(nombre, valor);
    }
};

} // namespace

// The slots ending in _data fill tables for the slots of the same name, which QtTest runs once per
// row. The connection tests each open a new database of their own.
class PruebaMotorInterfaz : public QObject {
    Q_OBJECT
private slots:
    void codigo_trabajador_data()
    {
        QTest::addColumn<QString>("nacionalidad");
        QTest::addColumn<QString>("cedula");
        QTest::addColumn<QString>("digito");
        QTest::addColumn<QString>("codigo");
        // Seven figures are padded to eight and the digit follows after a hyphen: 1234567 with 8
        // gives V-01234567-8.
        QTest::newRow("con dígito") << "V" << "1234567" << "8" << "V-01234567-8";
        QTest::newRow("sin dígito") << "V" << "123456" << "" << "V-00123456";
        // A blank digit counts as none, so no trailing hyphen is left; the 0 in the next row is a
        // real digit and stays.
        QTest::newRow("dígito en blanco") << "E" << "80111222" << " " << "E-80111222";
        QTest::newRow("ocho cifras") << "V" << "12345678" << "0" << "V-12345678-0";
        // Eight is a minimum width, not a limit: ten figures come out uncut.
        QTest::newRow("más de ocho") << "E" << "1234567890" << "" << "E-1234567890";
        // Leading zeros go before the padding: 0001234567 becomes 1234567, then 01234567.
        QTest::newRow("ceros a la izquierda") << "V" << "0001234567" << "" << "V-01234567";
        // Without a nationality the code still starts with the hyphen.
        QTest::newRow("sin ficha") << "" << "7654321" << "" << "-07654321";
    }
    void codigo_trabajador()
    {
        QFETCH(QString, nacionalidad);
        QFETCH(QString, cedula);
        QFETCH(QString, digito);
        QFETCH(QString, codigo);
        QCOMPARE(codigoTrabajador(nacionalidad, cedula, digito), codigo);
    }

    // A negative amount goes to the other side, positive.
    void lado_del_importe_data()
    {
        QTest::addColumn<qlonglong>("centimos");
        QTest::addColumn<bool>("credito");
        QTest::addColumn<qlonglong>("debito");
        QTest::addColumn<qlonglong>("haber");
        QTest::newRow("crédito") << 15000LL << true << 0LL << 15000LL;
        QTest::newRow("débito") << 15000LL << false << 15000LL << 0LL;
        // A credit of -8400 is expected as a debit of 8400 with the credit side at zero.
        QTest::newRow("crédito negativo") << -8400LL << true << 8400LL << 0LL;
        QTest::newRow("débito negativo") << -1LL << false << 0LL << 1LL;
        QTest::newRow("cero") << 0LL << true << 0LL << 0LL;
    }
    void lado_del_importe()
    {
        QFETCH(qlonglong, centimos);
        QFETCH(bool, credito);
        QFETCH(qlonglong, debito);
        QFETCH(qlonglong, haber);
        // One company code comes in as " j-1 ", with blanks and in lower case, while the finished
        // line must carry J-1.
        const CabeceraLinea cab{QStringLiteral(" j-1 "), QStringLiteral("J-1"), QStringLiteral("030"), QStringLiteral("ANA"),
                                QDate(2026, 12, 15), QStringLiteral("NM"), QDate(2026, 12, 15)};
        const LineaMovimiento l = lineaNomina(cab, 3, QStringLiteral("250501"), QString(), Monto::centimos(centimos), credito,
                                              QStringLiteral("X"));
        QCOMPARE(l.ValorDebito.centimos(), debito);
        QCOMPARE(l.ValorCredito.centimos(), haber);
        QCOMPARE(l.Empresa, QStringLiteral("J-1"));
        QCOMPARE(l.Tercero, QStringLiteral("*"));
        QCOMPARE(l.GrupoLinea, 3);
        QCOMPARE(l.Usuario, QStringLiteral("ANA"));
        QCOMPARE(l.PorcentajeImpuesto.toString(), QStringLiteral("12"));
        QCOMPARE(l.PorcentajeImpuesto2.toString(), QStringLiteral("8"));
        QCOMPARE(l.FechaCreacion->date(), QDate(2026, 12, 15));
    }

    // Where the sibling database is, from the head company's settings.
    void parametros_de_la_hermana()
    {
        Conexion c;
        prueba::abrirBaseNueva(c);
        // Has to run before the Encriptar call further down.
        InicializarTablaCifrado();
        AjustesHermana a;
        a.baseDatos = QStringLiteral("nomina.db");
        // With no server in the settings, the sibling is sought next to the accounting database:
        // the same engine, and then the same folder on SQLite or the same server elsewhere.
        const ParametrosConexion junto = parametrosHermana(a, c);
        QCOMPARE(junto.motor, c.motor());
        if (c.motor() == Motor::SQLite)
            QCOMPARE(junto.baseDatos, QFileInfo(c.baseDatos()).absolutePath() + QStringLiteral("/nomina.db"));
        else
            QCOMPARE(junto.servidor, c.servidor().toLower());
        QVERIFY(junto.clave.isEmpty());

        // A named server means PostgreSQL even when the accounting database is SQLite. The text
        // splits at the colon into a lower-case host and the port 5433.
        a.servidor = QStringLiteral("NOMINAS.EJEMPLO:5433");
        a.baseDatos = QStringLiteral("nomina");
        a.usuario = QStringLiteral("lector");
        a.claveCifrada = Encriptar(QStringLiteral("s3cr'eta"));
        const ParametrosConexion otro = parametrosHermana(a, c);
        QCOMPARE(otro.motor, Motor::PostgreSQL);
        QCOMPARE(otro.servidor, QStringLiteral("nominas.ejemplo"));
        QCOMPARE(otro.puerto, 5433);
        QCOMPARE(otro.usuario, QStringLiteral("lector"));
        QCOMPARE(otro.clave, QStringLiteral("s3cr'eta"));
        QVERIFY(otro.tlsPreferido);

        // The server is still set here, so this shows that a server without a database name is
        // refused.
        a.baseDatos.clear();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, parametrosHermana(a, c));
        c.cerrar();
    }

    // A server given as a socket folder keeps its port: a folder in the
    // settings may name one ("folder:port"), and the accounting
    // database's own folder goes with its port. Nothing comes from the
    // environment of the workstation (PGHOST, PGPORT).
    void carpeta_de_socket_con_puerto()
    {
        Conexion c;
        prueba::abrirBaseNueva(c);
        AjustesHermana a{QString(), QStringLiteral("nomina"), QString(), QString()};
        struct Caso {
            const char* servidor;
            const char* carpeta;
            int puerto;
        };
        // A folder is kept as written, unlike a host name: capitals, the inner blank and the final
        // slash survive. Only the figures after the colon are split off, and port 0 stands for
        // none given.
        for (const Caso& k : {Caso{"/var/run/postgresql:5499", "/var/run/postgresql", 5499},
                              Caso{"/var/run/postgresql", "/var/run/postgresql", 0},
                              Caso{"/tmp/Sockets Nomina/:6000", "/tmp/Sockets Nomina/", 6000}}) {
            a.servidor = QString::fromUtf8(k.servidor);
            const ParametrosConexion p = parametrosHermana(a, c);
            QCOMPARE(p.motor, Motor::PostgreSQL);
            QCOMPARE(p.servidor, QString::fromUtf8(k.carpeta));
            QCOMPARE(p.puerto, k.puerto);
        }
        // The rest needs a running PostgreSQL server; on another engine the test ends with the
        // cases above.
        if (c.motor() != Motor::PostgreSQL)
            return;

        // The accounting database through its socket folder, on its port.
        // A server that takes socket logins by the system account (peer)
        // is reached with a login of this account, lent for the test.
        ParametrosConexion base = prueba::ultimosParametros();
        // The setting may list several folders separated by commas; the first is taken, so
        // "/run/a, /tmp" gives "/run/a".
        base.servidor = c.valor(QStringLiteral("SHOW unix_socket_directories")).toString().section(QLatin1Char(','), 0, 0).trimmed();
        // PostgreSQL puts the port in the socket's file name, so the folder alone does not
        // identify the server.
        base.puerto = c.valor(QStringLiteral("SHOW port")).toInt();
        // Also fails on an empty setting, which means that the server offers no socket.
        QVERIFY(base.servidor.startsWith(QLatin1Char('/')));
        // libpq fills in a missing host or port from these variables, which could hide a port lost
        // on the way.
        SinVariable sinPuerto("PGPORT"), sinServidor("PGHOST");
        struct RolPrestado {
            Conexion& c;
            QString nombre;
            ~RolPrestado()
            {
                // An empty name means that this test created no role, so one that existed before
                // is left alone.
                if (nombre.isEmpty())
                    return;
                // An exception must not leave a destructor, since that would end the whole test
                // program.
                try {
                    c.ejecutar(QStringLiteral("DROP ROLE \"%1\"").arg(nombre));
                } catch (const ErrorBD& e) {
                    qWarning("%s", qPrintable(mensajeError(e))); // the test's own outcome stands
                }
            }
        } prestado{c, QString()};
        Conexion contable(QStringLiteral("contable-carpeta"));
        // A refusal of the test's usual login is not a failure yet; the handler tries again with
        // the system account.
        try {
            contable.abrir(base);
        } catch (const ErrorBD&) {
            // Peer login compares the role with the effective user of the client process, hence
            // geteuid. An account without an entry gives an empty name, which the pattern below
            // rejects.
            const passwd* pw = getpwuid(geteuid());
            const QString cuenta = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
            // CREATE ROLE takes no bound parameters, so the name goes into the statement's text;
            // the pattern admits only lower-case letters, figures and underscores.
            if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]*$")).match(cuenta).hasMatch())
                QSKIP("the socket folder refuses the test login and the system account has no usable name");
            if (!c.valor(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {cuenta}).isValid()) {
                c.ejecutar(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(cuenta));
                // Set only after CREATE ROLE has succeeded, so the name marks a role that this
                // test made.
                prestado.nombre = cuenta;
            }
            base.usuario = cuenta;
            base.clave.clear();
            contable.abrir(base);
        }
        // Names no server, so the folder and the port can only come from the open accounting
        // connection.
        AjustesHermana junto;
        junto.baseDatos = base.baseDatos;
        junto.usuario = base.usuario;
        InicializarTablaCifrado();
        // After a peer login there is no password, and the setting stays empty instead of holding
        // an encrypted empty text.
        junto.claveCifrada = base.clave.isEmpty() ? QString() : Encriptar(base.clave);
        const ParametrosConexion pj = parametrosHermana(junto, contable);
        QCOMPARE(pj.servidor, base.servidor);
        QCOMPARE(pj.puerto, base.puerto);
        // The same sibling, now with its place spelled out as folder:port; both forms must open.
        AjustesHermana nombrado = junto;
        nombrado.servidor = base.servidor + QLatin1Char(':') + QString::number(base.puerto);
        for (const AjustesHermana& x : {junto, nombrado}) {
            Conexion h(QStringLiteral("hermana-carpeta"));
            try {
                abrirHermana(h, x, contable);
            } catch (const ErrorBD& e) {
                QFAIL(qPrintable(x.servidor + QStringLiteral(": ") + mensajeError(e)));
            }
            QCOMPARE(h.valor(QStringLiteral("SELECT 1")).toInt(), 1);
            h.cerrar();
        }
        contable.cerrar();
        c.cerrar();
    }
};

LIBRANTA_DB_TEST(PruebaMotorInterfaz)
#include "motor_test.moc"
