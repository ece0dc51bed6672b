// launcher-firmar: keys and signed releases for the launcher's download
// folder.
//
//   launcher-firmar claves  <clave-secreta>
//   launcher-firmar publica <clave-secreta>
//   launcher-firmar firmar  <clave-secreta> <archivo.zip>
//   launcher-firmar publicar <clave-secreta> <ejecutable> <carpeta>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

#include "launcher/firma.h"
#include "launcher/publicacion.h"

namespace {

// Ends with exit code 2, while fallo ends with 1, so a script can tell a wrong command line from
// an operation that failed.
int uso()
{
    std::fputs("Uso:\n"
               "  launcher-firmar claves  <clave-secreta>            crea un par de claves\n"
               "  launcher-firmar publica <clave-secreta>            muestra la clave publica\n"
               "  launcher-firmar firmar  <clave-secreta> <archivo>  escribe <archivo>.sig\n"
               "  launcher-firmar publicar <clave-secreta> <ejecutable> <carpeta>\n"
               "      escribe <programa>.zip, <programa>.zip.sig y <programa>.txt en <carpeta>\n",
               stderr);
    return 2;
}

int fallo(const QString& texto)
{
    std::fprintf(stderr, "%s\n", qPrintable(texto));
    return 1;
}

// Trims the newline that `claves` writes after the key. An empty file still returns true with an
// empty key; main judges the key itself through publicaDeSecreta.
bool leerSecreta(const QString& archivo, QByteArray* secreta)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *secreta = f.readAll().trimmed();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return uso();
    const QString orden = args[0];
    const QString archivoSecreta = args[1];

    // Handled before the key is read, because here the key file must not exist yet.
    if (orden == QLatin1String("claves") && args.size() == 2) {
        // This check gives the clear message; NewOnly below also refuses a file created between
        // the check and the open.
        if (QFileInfo::exists(archivoSecreta))
            return fallo(QStringLiteral("Ya existe ") + archivoSecreta + QStringLiteral("; no se sobrescribe"));
        const lib::ParClaves par = lib::generarClaves();
        QFile f(archivoSecreta);
        // The order matters: access is narrowed to the owner before the first key byte is written.
        // The + 1 counts the newline, and flush brings out a write error that buffering would
        // hide.
        if (par.secreta.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || f.write(par.secreta + '\n') != par.secreta.size() + 1 || !f.flush())
            return fallo(QStringLiteral("No se ha podido escribir ") + archivoSecreta);
        std::printf("ClavePublica=%s\n", par.publica.constData());
        return 0;
    }

    QByteArray secreta;
    if (!leerSecreta(archivoSecreta, &secreta))
        return fallo(QStringLiteral("No se ha podido leer ") + archivoSecreta);
    // Deriving the public key doubles as the check of the secret one, before any order uses it.
    const QByteArray publica = lib::publicaDeSecreta(secreta);
    if (publica.isEmpty())
        return fallo(QStringLiteral("La clave secreta no es valida"));

    QString error;
    // Each order asks for its exact number of arguments; a surplus one falls through to the usage
    // text. The key was read first, so with a bad key even an unknown order reports the key.
    if (orden == QLatin1String("publica") && args.size() == 2) {
        std::printf("ClavePublica=%s\n", publica.constData());
        return 0;
    }
    if (orden == QLatin1String("firmar") && args.size() == 3) {
        if (!lib::firmarArchivo(args[2], secreta, &error))
            return fallo(error);
        std::printf("%s%s\n", qPrintable(args[2]), qPrintable(lib::extensionFirma()));
        return 0;
    }
    if (orden == QLatin1String("publicar") && args.size() == 4) {
        if (!lib::publicarPrograma(args[2], args[3], secreta, &error))
            return fallo(error);
        // completeBaseName drops just the last suffix, as publicarPrograma does when it names the
        // files: "app.1.exe" is reported as "app.1".
        std::printf("Publicado %s en %s (ClavePublica=%s)\n", qPrintable(QFileInfo(args[2]).completeBaseName()),
                    qPrintable(args[3]), publica.constData());
        return 0;
    }
    return uso();
}
