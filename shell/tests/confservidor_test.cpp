#include "fixture.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"
#include "shell/frmconfservidor.h"

using namespace lib;

namespace {

QFileDevice::Permissions ajenos()
{
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
}

// The window's values for a second fresh database of this run's engine.
DatosServidor otraBaseNueva()
{
    Conexion c;
    prueba::abrirBaseNueva(c, false);
    const ParametrosConexion p = prueba::ultimosParametros();
    c.cerrar();
    DatosServidor d;
    d.motor = p.motor;
    d.baseDatos = p.baseDatos;
    if (p.motor == Motor::PostgreSQL) {
        d.servidor = p.servidor + (p.puerto ? QStringLiteral(":%1").arg(p.puerto) : QString());
        d.autenticacion = 1;
        d.usuario = p.usuario;
        d.clave = p.clave;
    }
    return d;
}

} // namespace

// The settings window saving its file: a new SQLite database only on
// request, an owner-only data folder, and a file that cannot be written
// reported with the window left open.
class PruebaGuardarServidor : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { Conexion::principal().cerrar(); }
    void init()
    {
        fixture::baseConUsuarios();
        QFile::remove(rutaArchivoServidor());
    }
    void cleanup() { QDir(rutaArchivoServidor()).removeRecursively(); }

    void base_nueva_solo_si_se_pide()
    {
        if (prueba::motor() != Motor::SQLite)
            QSKIP("SQLite only");
        Conexion& c = Conexion::principal();
        c.cerrar();
        const QString datos = prueba::carpetaTemporal() + QStringLiteral("/datos-ventana");
        const QString ruta = datos + QStringLiteral("/srvsql.txt");
        const QString archivo = datos + QStringLiteral("/nueva.db");
        DatosServidor d;
        d.baseDatos = QStringLiteral("nueva.db");
        Mensajes::responderCon({BtnNo});
        QVERIFY(!ConectarInicio(c, d, datos, ruta));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe la base de datos %1.\rDesea crear una base de datos nueva...?")
                                               .arg(QDir::toNativeSeparators(archivo)));
        QVERIFY(!QFileInfo::exists(datos));
        QVERIFY(!c.abierta());
        Mensajes::responderCon({BtnSi});
        QVERIFY(ConectarInicio(c, d, datos, ruta));
        QVERIFY(c.existeTabla(QStringLiteral("USUARIOS")));
        for (const QString& p : {datos, archivo, ruta}) {
            QVERIFY2(QFileInfo::exists(p), qPrintable(p));
            QVERIFY2((QFile::permissions(p) & ajenos()) == QFileDevice::Permissions(), qPrintable(p));
        }
        QCOMPARE(leerLineas(ruta, LineasArchivoServidor).value(0), QStringLiteral("nueva.db"));
    }

    void archivo_que_no_se_escribe_deja_la_ventana_abierta()
    {
        // A folder stands where the settings file goes: it cannot be
        // written. The window says so and stays; nothing stays connected.
        Conexion::principal().cerrar();
        QVERIFY(QDir().mkpath(rutaArchivoServidor()));
        auto* v = new frmConfServidor;
        QVERIFY(v->cargar());
        QVERIFY(v->enInicio());
        v->fijarDatos(otraBaseNueva());
        v->aceptar();
        QVERIFY(!v->conectado());
        QVERIFY(!v->descargada());
        QVERIFY(!Conexion::principal().abierta());
        QVERIFY2(Mensajes::ultimoTexto().startsWith(QStringLiteral("No se puede escribir el archivo ") + rutaArchivoServidor()),
                 qPrintable(Mensajes::ultimoTexto()));
        // Once it can be written, the same press goes through.
        QDir(rutaArchivoServidor()).removeRecursively();
        v->aceptar();
        QVERIFY(v->conectado());
        QVERIFY(QFileInfo(rutaArchivoServidor()).isFile());
    }

    void cambio_sin_archivo_conserva_la_conexion()
    {
        Conexion& c = Conexion::principal();
        QVERIFY(QDir().mkpath(rutaArchivoServidor()));
        Mensajes::responderCon({BtnSi});
        QCOMPARE(CambiarServidor(c, otraBaseNueva(), carpetaDatos(), rutaArchivoServidor()), ResultadoCambio::FalloArchivo);
        QVERIFY(c.abierta());
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 5); // still the old database
    }
};

LIBRANTA_DB_TEST(PruebaGuardarServidor)
#include "confservidor_test.moc"
