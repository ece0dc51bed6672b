/*
 * Brings the program up in a fixed order: single-instance lock, splash, hooks, connection, first
 * administrator, main window. Conectar reads the server file, opens the database and applies the
 * migrations; when that fails it leads to the settings window, and its result is simply whether
 * the shared connection is open in the end. Main then asks for an ADMIN password if USUARIOS is
 * empty. Each step relies on the one before, so a refusal or an error on the way ends the start
 * before the main window exists.
 */
#include "shell/arranque.h"
#include "shell/aplicacion.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QScreen>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "grid/frmcmddlgspr.h"
#include "services/calculadora.h"
#include "services/claves.h"
#include "services/parametros.h"
#include "services/mensajes.h"
#include "shell/configservidor.h"
#include "shell/usuariosbd.h"
#include "shell/ganchos.h"
#include "shell/frmconfservidor.h"
#include "shell/presentacion.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

namespace lib {

// Makes the lock name depend on the folder, so copies working on different folders can run side by
// side while two on the same folder meet. The canonical path makes a symbolic link and its target
// give one name. Hashing keeps slashes out of the file name and its length fixed: the program
// name, a dash and 16 hex digits.
QString claveInstancia(const QString& nombrePrograma, const QString& carpetaInstalacion)
{
    const QFileInfo fi(carpetaInstalacion);
    QString ruta = fi.canonicalFilePath();
    if (ruta.isEmpty()) // not created yet
        ruta = QDir::cleanPath(fi.absoluteFilePath());
    const QByteArray huella = QCryptographicHash::hash(ruta.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return nombrePrograma + QLatin1Char('-') + QString::fromLatin1(huella);
}

QString rutaInstanciaUnica(const QString& clave)
{
    // The user's own runtime folder (owner-only): no other user can create
    // the lock in our place, and two users of one computer do not block
    // each other.
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::homePath();
    return carpeta + QLatin1Char('/') + clave + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> tomarInstanciaUnica(const QString& clave)
{
    auto lock = std::make_unique<QLockFile>(rutaInstanciaUnica(clave));
    // With 0 a lock never expires by age, so a copy left open for days keeps it. One left by a
    // process that has died can still be taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        return nullptr; // another copy holds it
    // The lock cannot be written at all: nothing tells whether another copy
    // runs, and refusing would keep the user out for no reason.
    qWarning("No se puede crear el bloqueo %s", qPrintable(rutaInstanciaUnica(clave)));
    // This lock is not held, yet it is not null, and Main stops only on null.
    return lock;
}

// Opens the connection and brings its tables up to date, in that order, so callers can query the
// system tables straight after. Only SQLite with `crearBase` gets a new folder and file; otherwise
// crearSiFalta is left as parametrosDeConfig set it. value(4) gives an empty text when the list is
// shorter, where an index would fail.
void conectarYMigrar(Conexion& c, const QStringList& config, const QString& datos, bool crearBase)
{
    ParametrosConexion p = parametrosDeConfig(config, descifrarLineaClave(config.value(4)), datos);
    if (p.motor == Motor::SQLite && crearBase) {
        crearCarpetaPrivada(QFileInfo(p.baseDatos).absolutePath());
        p.crearSiFalta = true;
    }
    c.abrir(p);
    aplicarMigraciones(c);
}

bool hayUsuarios(Conexion& c)
{
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt() > 0;
}

void crearAdministrador(Conexion& c, const QString& clave)
{
    // One transaction covers both rows. An ADMIN stored without its SISTEMAS row would make
    // hayUsuarios true, so the next start would not ask for a password again and nobody would be
    // administrator.
    Transaccion t(c);
    columnasUsuario().insertar(c, {QStringLiteral("ADMIN"), QStringLiteral("Administrador"), hashClave(clave), 1});
    columnasMiembroGrupo().insertar(c, {QStringLiteral("ADMIN"), QStringLiteral("SISTEMAS")});
    t.confirmar();
}

namespace {

// Asks the person setting up for the administrator's password (twice).
bool pedirClaveAdministrador(QString& clave)
{
    QDialog d;
    d.setWindowTitle(QStringLiteral("Administrador del sistema"));
    auto* lay = new QVBoxLayout(&d);
    auto* texto = new QLabel(QStringLiteral("La base de datos es nueva. Escriba la clave del usuario ADMIN\n"
                                            "(grupo SISTEMAS), con la que entrará por primera vez."));
    lay->addWidget(texto);
    auto* form = new QFormLayout;
    auto* c1 = new QLineEdit;
    auto* c2 = new QLineEdit;
    c1->setEchoMode(QLineEdit::Password);
    c2->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Clave"), c1);
    form->addRow(QStringLiteral("Confirmar clave"), c2);
    lay->addLayout(form);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    lay->addWidget(botones);
    QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Aceptar runs these checks instead of going straight to accept(), so a blank or mismatched
    // password leaves the dialog open for another try. Capturing by reference works because exec()
    // returns before the locals go away.
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, [&] {
        if (c1->text().trimmed().isEmpty()) {
            msgExclamacion(QStringLiteral("Debe escribir una clave...!"));
            return;
        }
        if (c1->text() != c2->text()) {
            msgExclamacion(QStringLiteral("Las claves no coinciden...!"));
            return;
        }
        d.accept();
    });
    if (d.exec() != QDialog::Accepted)
        return false;
    // Written only after acceptance; on Cancelar the caller's text stays untouched.
    clave = c1->text();
    return true;
}

} // namespace

// A missing file, a damaged one and a database error all end in `mostrarConfiguracion`. The return
// value is read from the connection afterwards, because that window may have opened it itself.
bool Conectar(const QString& ruta, const QString& datos, const std::function<void()>& mostrarConfiguracion)
{
    Conexion& c = Conexion::principal();
    if (!QFileInfo::exists(ruta)) {
        mostrarConfiguracion();
        return c.abierta();
    }
    QStringList config;
    try {
        config = leerLineas(ruta, LineasArchivoServidor);
    } catch (const ArchivoDanado& e) {
        // Nothing of a damaged file is used: the person fixes the settings.
        msgExclamacion(e.texto());
        mostrarConfiguracion();
        return c.abierta();
    }
    // Pads a short file with empty lines so that later code can count on LineasArchivoServidor
    // entries.
    while (config.size() < LineasArchivoServidor)
        config << QString();
    try {
        conectarYMigrar(c, config, datos);
        // Applied only once the connection and the migrations have succeeded, so settings that
        // failed never take effect.
        AplicarConfiguracion(config);
    } catch (const ErrorBD& e) {
        Mensaje m = mensajeDeError(e, Icono::Informacion, QStringLiteral("Información"));
        m.texto += QStringLiteral("\rPor Favor intente de nuevo...!");
        Mensajes::mostrar(m);
        mostrarConfiguracion();
    }
    return c.abierta();
}

bool Conectar()
{
    return Conectar(rutaArchivoServidor(), carpetaDatos(), [] {
        // The window deletes itself when it closes.
        if (Ventana* v = RegistroVentanas::instancia().crear(QStringLiteral("frmConfServidor")))
            if (v->cargar())
                v->mostrarModal();
    });
}

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepararAplicacion(app);
    app.setWindowIcon(iconoPrograma());

    // The lock lives in this local until Main returns, which is what keeps a second copy out for
    // the whole run. Letting it go earlier would release it.
    auto instancia = tomarInstanciaUnica(claveInstancia(QStringLiteral("libranta"), carpetaDatos()));
    if (!instancia) {
        Mensajes::mostrar({QStringLiteral("La aplicación se esta ejecutando...!"), QStringLiteral("Ozmar-Información"),
                           Icono::Exclamacion, BtnAceptar, 0});
        return 1;
    }

    {
        // The braces destroy the splash window before the connection work begins.
        Form1 splash;
        splash.mostrarModal();
    }
    // Shared windows of other libraries that the main window opens or unloads.
    ganchos().crearCalculadora = [](QWidget* padre) -> QWidget* { return crearCalculadora(padre); };
    ganchos().descargarHerramientasGrilla = [] { DescargarFrmCmdDlgSpr(); };

    // A database without the system tables: choose another one.
    fijarAbrirConfiguracionServidor([] {
        if (Ventana* v = RegistroVentanas::instancia().crear(QStringLiteral("frmConfServidor")))
            if (v->cargar())
                v->mostrarModal();
    });

    Conexion& conexion = Conexion::principal();
    try {
        if (!Conectar())
            return 0; // the settings window was closed without a connection
        // Conectar has already run the migrations or the settings window, so USUARIOS can be
        // counted here. Cancelling the password ends the program with no user stored, and the next
        // start asks again.
        if (!hayUsuarios(conexion)) {
            QString clave;
            if (!pedirClaveAdministrador(clave))
                return 0;
            crearAdministrador(conexion, clave);
        }
    } catch (const ErrorBD& e) {
        Mensaje m = mensajeDeError(e, Icono::Ninguno, app.applicationDisplayName());
        m.texto = e.codigoNativo() + QLatin1Char('\n') + m.texto;
        Mensajes::mostrar(m);
        return 1;
    } catch (const std::exception& e) {
        Mensajes::mostrar({QStringLiteral("9\n") + QString::fromUtf8(e.what()), app.applicationDisplayName(), Icono::Ninguno, BtnAceptar, 0});
        return 1;
    }

    auto* principal = new frmPrincipal;
    // The window deletes itself on closing, so it must come from new and must not be used after
    // exec().
    principal->setAttribute(Qt::WA_DeleteOnClose);
    // Gives the window a size to return to when the user leaves the maximised state.
    if (QScreen* s = QGuiApplication::primaryScreen())
        principal->setGeometry(s->availableGeometry());
    principal->showMaximized();
    principal->cargar();
    const int r = app.exec();
    // Closed after the event loop ends, when no window can start another query, and while `app`
    // still exists.
    conexion.cerrar();
    return r;
}

} // namespace lib
