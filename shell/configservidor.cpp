/*
 * Converts connection settings between three forms: the lines of the settings file, the values of
 * the settings window (DatosServidor) and the parameters a connection opens with. Lines are read
 * with value(), which gives an empty text for a missing one, so a short file is read as if its
 * last lines were blank. The password is enciphered only in the file form, through a replaceable
 * pair of functions.
 */
#include "shell/configservidor.h"

#include "services/cifrado.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <stdexcept>

namespace lib {

QString rutaArchivoServidor() { return carpetaDatos() + QStringLiteral("/srvsql.txt"); }

Motor motorDeConfig(const QStringList& config)
{
    const QString etiqueta = config.value(5).trimmed().toUpper();
    if (etiqueta == QLatin1String("SQLITE"))
        return Motor::SQLite;
    if (etiqueta == QLatin1String("POSTGRESQL") || etiqueta.startsWith(QLatin1String("SQL20")))
        return Motor::PostgreSQL;
    // Reached by an unknown label as well as by an empty one: the server line then decides.
    return config.value(1).trimmed().isEmpty() ? Motor::SQLite : Motor::PostgreSQL;
}

QString etiquetaMotor(Motor m) { return nombreMotor(m); }

ParametrosConexion parametrosDeConfig(const QStringList& config, const QString& clave, const QString& datos)
{
    ParametrosConexion p;
    p.motor = motorDeConfig(config);
    const QString base = config.value(0).trimmed();
    if (p.motor == Motor::SQLite) {
        // A relative name such as "libranta.db" lands inside `datos`. Server, port and login keep
        // their defaults, since SQLite uses none of them.
        p.baseDatos = QFileInfo(base).isAbsolute() ? base : QDir(datos).filePath(base);
        return p;
    }
    p.baseDatos = base;
    QString servidor = config.value(1).trimmed();
    // "host:port" or "host,port"; a socket folder starts with "/" and may
    // name its port the same way ("/run/postgresql:5433"). Host names
    // compare in small letters; a folder keeps its own.
    const bool carpeta = servidor.startsWith(QLatin1Char('/'));
    const int sep = std::max(servidor.lastIndexOf(QLatin1Char(':')), servidor.lastIndexOf(QLatin1Char(',')));
    // "/run/postgresql:5433" has its separator at position 15, which gives port 5433 and the
    // folder "/run/postgresql". When the text after the separator is no number, the whole line
    // stays as the server name.
    if (sep > 0) {
        bool ok = false;
        const int puerto = servidor.mid(sep + 1).toInt(&ok);
        if (ok) {
            p.puerto = puerto;
            servidor = servidor.left(sep);
        }
    }
    p.servidor = carpeta ? servidor : servidor.toLower();
    // The leading number of line 3; an empty or non-numeric line is 0.
    const QString linea3 = config.value(2).trimmed();
    // "1x" gives 1, so login and password are sent; "x1" has no leading digits, and toInt of the
    // empty text gives 0.
    int digitos = 0;
    while (digitos < linea3.size() && linea3[digitos].isDigit())
        ++digitos;
    const int autenticacion = linea3.left(digitos).toInt();
    if (autenticacion != 0) {
        p.usuario = config.value(3).trimmed();
        p.clave = clave;
    }
    return p;
}

namespace {
Descifrador& descifrador()
{
    // Created on first use, so fijarDescifrador can replace it at any moment. The default sets up
    // the cipher table before each use.
    static Descifrador d = [](const QString& s) {
        InicializarTablaCifrado();
        return DesencriptarTexto(s);
    };
    return d;
}
} // namespace

void fijarDescifrador(Descifrador d) { descifrador() = std::move(d); }
QString descifrarLineaClave(const QString& linea) { return descifrador()(linea); }

namespace {
Cifrador& cifrador()
{
    static Cifrador c = [](const QString& s) {
        InicializarTablaCifrado();
        return Encriptar(s);
    };
    return c;
}
} // namespace

void fijarCifrador(Cifrador c) { cifrador() = std::move(c); }
QString cifrarLineaClave(const QString& clave) { return cifrador()(clave); }

QString validarDatosServidor(const DatosServidor& d, int* campo)
{
    // The checks stop at the first missing value; `campo` is left untouched when the values are
    // complete.
    auto fijar = [&](int c) {
        if (campo)
            *campo = c;
    };
    if (d.motor == Motor::PostgreSQL && d.servidor.trimmed().isEmpty()) {
        fijar(0);
        return QStringLiteral("Debe escribir un nombre de servidor y de base de datos!");
    }
    if (d.baseDatos.trimmed().isEmpty()) {
        fijar(1);
        return QStringLiteral("Debe escribir un nombre de servidor y de base de datos!");
    }
    if (d.motor == Motor::PostgreSQL && d.autenticacion == 1 && d.usuario.trimmed().isEmpty()) {
        fijar(2);
        return QStringLiteral("Ingrese el usuario de SQL Server...!");
    }
    return {};
}

QStringList lineasServidor(const DatosServidor& d)
{
    const bool sqlite = d.motor == Motor::SQLite;
    // Host names are stored in capitals and parametrosDeConfig lowers them again: "Db1:5433" is
    // written as "DB1:5433" and read as host "db1", port 5433. A socket folder keeps its case,
    // because paths can depend on it.
    return {d.baseDatos.trimmed(),
            sqlite ? QString() : (d.servidor.trimmed().startsWith(QLatin1Char('/')) ? d.servidor.trimmed() : d.servidor.trimmed().toUpper()),
            d.autenticacion == 0 || sqlite ? QStringLiteral("0") : QStringLiteral("1"),
            sqlite || d.autenticacion == 0 ? QString() : d.usuario.trimmed(),
            sqlite || d.autenticacion == 0 ? QString() : cifrarLineaClave(d.clave.trimmed()),
            etiquetaMotor(d.motor)};
}

ParametrosConexion parametrosDeDatos(const DatosServidor& d, const QString& datos)
{
    // Goes through the file form so that the values connect by the same rules as when they are
    // read back from the file. The password travels apart, in the clear, so its enciphered line is
    // dropped.
    QStringList l = lineasServidor(d);
    l[4] = QString();
    return parametrosDeConfig(l, d.clave.trimmed(), datos);
}

DatosServidor datosDeConfig(const QStringList& config)
{
    DatosServidor d;
    d.motor = motorDeConfig(config);
    d.baseDatos = config.value(0).trimmed();
    d.servidor = config.value(1).trimmed();
    d.autenticacion = config.value(2).trimmed() == QLatin1String("0") ? 0 : 1;
    d.usuario = config.value(3).trimmed();
    // An exception from the decipherer goes on to the caller, so no partly filled values are
    // returned.
    d.clave = descifrarLineaClave(config.value(4));
    return d;
}

} // namespace lib
