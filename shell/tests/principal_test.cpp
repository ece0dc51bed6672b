/*
 * Runs the main window and the server connection code against real databases and checks what they
 * do to the session, the child windows, the SESIONUSUARIO table and the saved server file. Both
 * test classes work on the shared principal connection and session, so init prepares the database
 * again before each test, even after one that closed the connection. Answers to message boxes are
 * queued with Mensajes::responderCon before the call that asks. Checks on a database the principal
 * connection has left go through a separate Conexion.
 */
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "database/migraciones.h"
#include "shell/abrirforma.h"
#include "shell/ajustes.h"
#include "shell/arranque.h"
#include "shell/frmconfrutareporte.h"
#include "shell/frmconfservidor.h"
#include "shell/frmverificarclave.h"
#include "shell/ganchos.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"
#include "shell/tests/fixture.h"

using namespace lib;

namespace {

class frmAbierta : public Ventana {
protected:
    void Cargar() override
    {
        // The question asked when closing during an edit quotes this title, so
        // cierre_con_registro_en_edicion depends on it.
        setWindowTitle(QStringLiteral("Empresas"));
        resize(200, 100);
    }
};

// Stands in for the login window: accepts ADMIN without showing anything.
class LoginAutomatico : public Ventana {
protected:
    void Cargar() override
    {
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().AccesoConcedido = true;
        // Unloading from inside Cargar ends the login at once, with the user and the granted
        // access already in the session.
        descargar();
    }
};

// The child is opened by its registered name, without passing p; the count confirms that it landed
// in the area of p. Callers load p first.
void abrirHija(frmPrincipal& p)
{
    MostrarVentana(QStringLiteral("frmAbierta"));
    QCOMPARE(p.area()->subWindowList().size(), 1);
}

// Reads through the principal connection, so it only works while that is open;
// cierre_respondiendo_si has to count through its own connection.
int filasSesion()
{
    return Conexion::principal().valor(QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO")).toInt();
}

// The connection values of the database the principal connection is on.
DatosServidor datosDe(const ParametrosConexion& p)
{
    DatosServidor d;
    d.motor = p.motor;
    d.baseDatos = p.baseDatos;
    // Only PostgreSQL needs a server and a login here. The port is joined to the host, so host
    // "db" with port 5433 gives "db:5433", and port 0 leaves just "db".
    if (p.motor == Motor::PostgreSQL) {
        d.servidor = p.servidor + (p.puerto ? QStringLiteral(":%1").arg(p.puerto) : QString());
        d.autenticacion = 1;
        d.usuario = p.usuario;
        d.clave = p.clave;
    }
    return d;
}

// A second fresh database (not on the principal connection).
DatosServidor otraBase()
{
    Conexion c;
    prueba::abrirBaseNueva(c, false);
    // These parameters describe the last database opened by the test kit, so they are read right
    // after opening it. The connection is closed before returning: callers get only the values to
    // connect with.
    const ParametrosConexion p = prueba::ultimosParametros();
    c.cerrar();
    return datosDe(p);
}

// Well-formed PostgreSQL values that pass the checks for missing data but point at a local port
// where no server is expected, so it is the connection attempt that fails.
DatosServidor servidorInaccesible()
{
    DatosServidor d;
    d.motor = Motor::PostgreSQL;
    d.servidor = QStringLiteral("127.0.0.1:1");
    d.baseDatos = QStringLiteral("nada");
    d.autenticacion = 1;
    d.usuario = QStringLiteral("nadie");
    return d;
}

} // namespace

class PruebaPrincipal : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { lib::Conexion::principal().cerrar(); }
    void initTestCase()
    {
        RegistroVentanas::instancia().registrar(QStringLiteral("frmAbierta"), TipoVentana::Hija, [] { return new frmAbierta; });
    }
    void init()
    {
        fixture::baseConUsuarios();
        // One session row for the same user and company as the session set below. The closing
        // tests count it: still 1 after answering No, 0 after answering Yes.
        Conexion::principal().ejecutar(
            QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, NombreEquipo) VALUES ('J123', 'J123', 'ADMIN', 'pc1')"));
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ADMIN");
        s.EmpresaActual = QStringLiteral("J123");
        s.MatrizActual = QStringLiteral("J123");
    }

    void carga()
    {
        frmPrincipal p;
        p.cargar(false);
        QCOMPARE(sesion().DescripcionSistema, QStringLiteral("Libranta - Sistema de Contabilidad"));
        QCOMPARE(p.windowTitle(), sesion().DescripcionSistema);
        QVERIFY(p.panelServidor().startsWith(QLatin1String("Servidor SQL:")));
        // Right after loading, the menu holds as many entries as MenuFijo() lists; the user's own
        // nodes come with ArmarMenuPadre.
        QCOMPARE(p.itemsMenu().size(), MenuFijo().size());
        QVERIFY(!p.timerClave()->isActive());
        QCOMPARE(sesion().VentanaPrincipal, &p);
    }

    void cierre_con_registro_en_edicion()
    {
        frmPrincipal p;
        p.cargar(false);
        abrirHija(p);
        // A record being added makes the close ask about that record first. Answering No stops
        // there: the child stays open and the single registered message shows that the question
        // about leaving the system was never reached.
        sesion().AccionRegistro = AccNuevo;
        Mensajes::responderCon({BtnNo});
        QVERIFY(!p.close());
        const Mensaje m = Mensajes::registrados().last();
        QCOMPARE(m.texto, QStringLiteral("Esta incluyendo un nuevo registro en Empresas ¿Desea cancelar la operación?"));
        QCOMPARE(m.porDefecto, int(BtnNo));
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QCOMPARE(Mensajes::registrados().size(), 1);
    }

    void cierre_respondiendo_no()
    {
        frmPrincipal p;
        p.cargar(false);
        abrirHija(p);
        // With no edit under way the children close before the question is asked, so answering No
        // keeps the program, its connection and its session row, but not the open windows.
        Mensajes::responderCon({BtnNo});
        QVERIFY(!p.close());
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¿Desea abandonar el sistema?"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Salir Libranta"));
        QVERIFY(p.area()->subWindowList().isEmpty()); // the children closed first
        QCOMPARE(filasSesion(), 1);
        QVERIFY(Conexion::principal().abierta());
    }

    void cierre_respondiendo_si()
    {
        frmPrincipal p;
        p.cargar(false);
        bool grilla = false;
        // The hook captures a local variable by reference, so it is emptied again before the test
        // ends.
        ganchos().descargarHerramientasGrilla = [&] { grilla = true; };
        Mensajes::responderCon({BtnSi});
        QVERIFY(p.close());
        ganchos().descargarHerramientasGrilla = {};
        QVERIFY(grilla);
        QVERIFY(!Conexion::principal().abierta());
        Conexion c;
        // Closing has shut the principal connection, so the same database is opened again to see
        // that the session row was deleted.
        c.abrir(prueba::ultimosParametros());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO")).toInt(), 0);
    }

    void nueva_sesion_cierra_las_ventanas()
    {
        RegistroVentanas& r = RegistroVentanas::instancia();
        // Swaps the login for the automatic one, because the real window would wait for input
        // inside clicMenu.
        r.registrar(QStringLiteral("VerificarClave"), TipoVentana::Modal, [] { return new LoginAutomatico; });
        frmPrincipal p;
        p.cargar(false);
        abrirHija(p);
        // A user other than ADMIN, so the administrator's menu found at the end has to come from
        // the new login.
        sesion().UsuarioActual = QStringLiteral("OTRO");
        p.clicMenu(QStringLiteral("A1"), ComandoFijo::NuevaSesion);
        // The real login goes back before the checks, since a failed QVERIFY returns at once and
        // would leave the replacement registered for later tests.
        r.registrar(QStringLiteral("VerificarClave"), TipoVentana::Modal, [] { return new VerificarClave; });
        QVERIFY(p.area()->subWindowList().isEmpty());
        QVERIFY(p.accionMenu(QStringLiteral("mnu_cambiarclave"))); // the administrator's menu
    }

    void fuente_del_menu()
    {
        // Empty settings stand for a first run and must give the defaults: MS Sans Serif, 8
        // points, neither bold nor italic.
        guardarAjuste(QStringLiteral("TamañoFuente"), QString());
        guardarAjuste(QStringLiteral("NombreFuente"), QString());
        guardarAjuste(QStringLiteral("BoldFuente"), QString());
        guardarAjuste(QStringLiteral("ItalicFuente"), QString());
        QFont f = fuenteMenu();
        QCOMPARE(f.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(f.pointSize(), 8);
        QVERIFY(!f.bold() && !f.italic());
        // Sizes are capped when read: 36 comes back as 20.
        guardarAjuste(QStringLiteral("TamañoFuente"), QStringLiteral("36"));
        guardarAjuste(QStringLiteral("BoldFuente"), QStringLiteral("True"));
        f = fuenteMenu();
        QCOMPARE(f.pointSize(), 20);
        QVERIFY(f.bold());
        f.setPointSize(12);
        // Saved as text: the size becomes "12" and the italic flag "False".
        guardarFuenteMenu(f);
        QCOMPARE(leerAjuste(QStringLiteral("TamañoFuente")).toString(), QStringLiteral("12"));
        QCOMPARE(leerAjuste(QStringLiteral("ItalicFuente")).toString(), QStringLiteral("False"));
    }

    void ayuda()
    {
        // The help folder is the parent of the reports folder, and the result keeps its final
        // slash.
        QCOMPARE(frmPrincipal::carpetaAyuda(QStringLiteral("/srv/conta/Reportes/")), QStringLiteral("/srv/conta/"));
        const QString dir = prueba::carpetaTemporal();
        for (const QString& n : {QStringLiteral("/a.pdf"), QStringLiteral("/a.sh"), QStringLiteral("/a.htm")}) {
            QFile f(dir + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Both the extension and the file's existence count: a.sh exists but is refused, and
        // no.pdf has an accepted extension but does not exist.
        QVERIFY(frmPrincipal::esDocumentoAyuda(dir + QStringLiteral("/a.pdf")));
        QVERIFY(frmPrincipal::esDocumentoAyuda(dir + QStringLiteral("/a.htm")));
        QVERIFY(!frmPrincipal::esDocumentoAyuda(dir + QStringLiteral("/a.sh")));
        QVERIFY(!frmPrincipal::esDocumentoAyuda(dir + QStringLiteral("/no.pdf")));
        // Neither file: the question; No does nothing.
        frmPrincipal p;
        // The folder "vacia" is never created, so no help file can be found near this path.
        sesion().RutaReporteActual = dir + QStringLiteral("/vacia/REPORTES");
        Mensajes::responderCon({BtnNo});
        p.abrirAyuda();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El arhivo de ayuda no existe! Desea ubicarlo usted mismo?"));
    }

    void ruta_de_reportes()
    {
        QFile::remove(rutaArchivoRutaReporte());
        GuardarRutaReporte(QStringLiteral("  /srv/reportes  "), carpetaDatos());
        QCOMPARE(sesion().RutaReporteActual, QStringLiteral("/srv/reportes"));
        QCOMPARE(leerLineas(rutaArchivoRutaReporte(), 1), QStringList{QStringLiteral("/srv/reportes")});
        // A blank path deletes the saved file but leaves the session's path as it was.
        GuardarRutaReporte(QStringLiteral("   "), carpetaDatos());
        QVERIFY(!QFile::exists(rutaArchivoRutaReporte()));
        QCOMPARE(sesion().RutaReporteActual, QStringLiteral("/srv/reportes")); // until the next start
    }
};

class PruebaConexionServidor : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { lib::Conexion::principal().cerrar(); }
    void init()
    {
        fixture::baseConUsuarios();
        // Without a saved server file each test starts as if no connection had ever been
        // configured.
        QFile::remove(rutaArchivoServidor());
    }

    void conectar_sin_archivo_muestra_la_ventana()
    {
        Conexion::principal().cerrar();
        int ventanas = 0;
        const DatosServidor d = otraBase();
        // The callback plays the part of the server window: it connects with the values of the
        // second database, and ConectarInicio also writes the server file.
        QVERIFY(Conectar(rutaArchivoServidor(), carpetaDatos(), [&] {
            ++ventanas;
            QVERIFY(ConectarInicio(Conexion::principal(), d, carpetaDatos(), rutaArchivoServidor()));
        }));
        QCOMPARE(ventanas, 1);
        QVERIFY(Conexion::principal().existeTabla(QStringLiteral("USUARIOS"))); // schema brought up
        const QStringList l = leerLineas(rutaArchivoServidor(), 7);
        // Seven lines are requested and six come back; the sixth, at index 5, names the engine.
        QCOMPARE(l.size(), 6);
        QCOMPARE(l.value(5), prueba::nombreMotor());
        QCOMPARE(sesion().VersionSQL, prueba::nombreMotor());
        // The saved file connects by itself the next time.
        Conexion::principal().cerrar();
        // The count staying at 1 shows that the file was enough and the callback was not called.
        QVERIFY(Conectar(rutaArchivoServidor(), carpetaDatos(), [&] { ++ventanas; }));
        QCOMPARE(ventanas, 1);
    }

    void archivo_que_no_conecta()
    {
        Conexion::principal().cerrar();
        sesion().ConfigServidor.clear();
        lineasServidor(servidorInaccesible()); // enciphers nothing
        escribirLineas(rutaArchivoServidor(), lineasServidor(servidorInaccesible()));
        int ventanas = 0;
        // The file exists but its server cannot be reached, so the callback runs once. It connects
        // nothing, and Conectar therefore returns false.
        QVERIFY(!Conectar(rutaArchivoServidor(), carpetaDatos(), [&] { ++ventanas; }));
        QCOMPARE(ventanas, 1);
        QVERIFY(Mensajes::ultimoTexto().endsWith(QLatin1String("\rPor Favor intente de nuevo...!")));
    }

    void ventana_al_inicio_preselecciona_sqlite()
    {
        Conexion::principal().cerrar();
        // With the connection closed and no server name or engine in the session, the window takes
        // itself to be at program start and proposes SQLite with the initial database.
        sesion().NombreServidor.clear();
        sesion().VersionSQL.clear();
        auto* v = new frmConfServidor;
        QVERIFY(v->cargar());
        QVERIFY(v->enInicio());
        QCOMPARE(v->datos().motor, Motor::SQLite);
        QCOMPARE(v->datos().baseDatos, BaseDatosInicial);
        // Removed first, so that finding the file afterwards proves that aceptar created it.
        QFile::remove(carpetaDatos() + QLatin1Char('/') + BaseDatosInicial);
        v->aceptar(); // the new user only presses the button
        QVERIFY(v->conectado());
        QVERIFY(v->descargada());
        QVERIFY(QFile::exists(carpetaDatos() + QLatin1Char('/') + BaseDatosInicial));
        QVERIFY(Conexion::principal().abierta());
        QVERIFY(!hayUsuarios(Conexion::principal())); // the first administrator comes next
        QCOMPARE(leerLineas(rutaArchivoServidor(), 7).value(5), QStringLiteral("SQLITE"));
    }

    void ventana_pide_los_datos()
    {
        auto* v = new frmConfServidor;
        QVERIFY(v->cargar());
        // Here the principal connection is open, so the window is not in its start mode.
        QVERIFY(!v->enInicio());
        DatosServidor d;
        d.motor = Motor::PostgreSQL;
        d.baseDatos = QStringLiteral("conta");
        v->fijarDatos(d);
        // The server is still empty, so the first check stops it. Once the server is filled in,
        // authentication 1 without a user stops at the next one.
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe escribir un nombre de servidor y de base de datos!"));
        d.servidor = QStringLiteral("srv");
        d.autenticacion = 1;
        v->fijarDatos(d);
        v->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Ingrese el usuario de SQL Server...!"));
        // The server name is written in capitals: "srv" becomes "SRV".
        QCOMPARE(lineasServidor(d).value(1), QStringLiteral("SRV"));
        d.autenticacion = 0;
        d.usuario = QStringLiteral("x");
        // With authentication 0 the user is not written, even though "x" is set: the third line is
        // "0" and the fourth is empty.
        QCOMPARE(lineasServidor(d).mid(2, 2), (QStringList{QStringLiteral("0"), QString()}));
        v->descargar();
    }

    void cambio_que_falla_conserva_la_conexion()
    {
        Conexion& c = Conexion::principal();
        // The target is tried out before the current connection is touched, so a failure leaves
        // the connection open, its five users readable and no server file written.
        QCOMPARE(CambiarServidor(c, servidorInaccesible(), carpetaDatos(), rutaArchivoServidor()), ResultadoCambio::FalloPrueba);
        QVERIFY(c.abierta());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 5);
        QVERIFY(!QFile::exists(rutaArchivoServidor()));
        // A good target but the answer No: nothing changes either.
        Mensajes::responderCon({BtnNo});
        const DatosServidor otra = otraBase();
        QCOMPARE(CambiarServidor(c, otra, carpetaDatos(), rutaArchivoServidor()), ResultadoCambio::Cancelado);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea cambiar la conexión de la base de datos...?"));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 5);
    }

    void cambio_de_base_en_marcha()
    {
        Conexion& c = Conexion::principal();
        // Taken before otraBase(), which replaces the last parameters with those of the new
        // database.
        const ParametrosConexion vieja = prueba::ultimosParametros();
        c.ejecutar(QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, NombreEquipo) VALUES ('J123', 'J123', 'ADMIN', 'pc1')"));
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ADMIN");
        s.EmpresaActual = QStringLiteral("J123");
        s.MatrizActual = QStringLiteral("J123");
        const DatosServidor otra = otraBase();
        Mensajes::responderCon({BtnSi});
        QCOMPARE(CambiarServidor(c, otra, carpetaDatos(), rutaArchivoServidor()), ResultadoCambio::Cambiado);
        QVERIFY(c.abierta());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 0); // the new, migrated database
        // The first line of the server file is the database name, which now points at the new
        // database.
        QCOMPARE(leerLineas(rutaArchivoServidor(), 7).value(0), otra.baseDatos.trimmed());
        Conexion antigua;
        antigua.abrir(vieja);
        // Changing databases also removes the user's session row from the old one, which only a
        // separate connection can still see.
        QCOMPARE(antigua.valor(QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO")).toInt(), 0);
    }
};

LIBRANTA_DB_TEST(PruebaPrincipal)
LIBRANTA_DB_TEST(PruebaConexionServidor)
#include "principal_test.moc"
