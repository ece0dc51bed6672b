// libranta-initdb: prepares the database named by data/srvsql.txt without a
// screen (scripted set-ups): creates it when it is a new SQLite file, brings
// the schema up to date and creates the first administrator ("ADMIN", group
// "SISTEMAS") with the password read from a file.
//
//   libranta-initdb --clave-archivo <file> [--datos <data folder>]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "database/conexion.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Prepara la base de datos de Libranta y su administrador."));
    p.addHelpOption();
    QCommandLineOption clave(QStringLiteral("clave-archivo"), QStringLiteral("Archivo cuya primera línea es la clave de ADMIN."),
                             QStringLiteral("archivo"));
    QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos (por omisión, data junto al programa)."),
                             QStringLiteral("carpeta"));
    p.addOption(clave);
    p.addOption(datos);
    p.process(app);

    const QString carpeta = p.isSet(datos) ? p.value(datos) : lib::carpetaDatos();
    if (!QFile::exists(carpeta + QStringLiteral("/srvsql.txt"))) {
        std::fprintf(stderr,
                     "No existe %s/srvsql.txt: escríbalo primero, un valor por línea (1 la base de datos, 2 el servidor "
                     "PostgreSQL o vacía, 3 \"0\" para la cuenta del sistema, 6 SQLITE o POSTGRESQL; el README lo muestra).\n",
                     qPrintable(carpeta));
        return 2;
    }
    try {
        const QStringList config = lib::leerLineas(carpeta + QStringLiteral("/srvsql.txt"), lib::LineasArchivoServidor);
        lib::Conexion c(QStringLiteral("initdb"));
        lib::conectarYMigrar(c, config, carpeta, true); // a set-up tool: a new SQLite file is asked for
        if (lib::hayUsuarios(c)) {
            std::fprintf(stderr, "La base de datos ya tiene usuarios; no se crea el administrador.\n");
            return 0;
        }
        if (!p.isSet(clave)) {
            std::fprintf(stderr, "Falta --clave-archivo con la clave del administrador.\n");
            return 2;
        }
        QFile f(p.value(clave));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "No se puede leer %s\n", qPrintable(p.value(clave)));
            return 2;
        }
        const QString linea = QString::fromUtf8(f.readLine()).trimmed();
        if (linea.isEmpty()) {
            std::fprintf(stderr, "La clave del administrador está vacía.\n");
            return 2;
        }
        lib::crearAdministrador(c, linea);
        std::fprintf(stderr, "Administrador ADMIN creado.\n");
        return 0;
    } catch (const lib::ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
