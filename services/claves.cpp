/*
 * Hashes and checks passwords with libsodium. Both paths start the library and trim the password
 * through formaClave, so surrounding blanks never matter. The salt lies inside the stored text, so
 * equal passwords give different hashes and must be compared through verificarHashClave.
 */
#include "services/claves.h"

#include <sodium.h>
#include <stdexcept>

namespace lib {

namespace {

void iniciarSodium()
{
    // Runs once per process; a failed start is remembered and every later call throws too.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not start");
}

} // namespace

QString formaClave(const QString& clave) { return clave.trimmed(); }

QString hashClave(const QString& clave)
{
    iniciarSodium();
    const QByteArray plano = formaClave(clave).toUtf8();
    char salida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(salida, plano.constData(), quint64(plano.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(salida);
}

bool esClaveMayusculas(const QString& almacenada) { return almacenada.trimmed().startsWith(kMarcaClaveMayusculas); }

bool verificarHashClave(const QString& almacenada, const QString& clave)
{
    iniciarSodium();
    const bool mayusculas = esClaveMayusculas(almacenada);
    QString texto = almacenada.trimmed();
    // The mark must come off first, or the "$argon2" test below would reject the hash.
    if (mayusculas)
        texto = texto.mid(kMarcaClaveMayusculas.size());
    const QByteArray h = texto.toLatin1();
    if (h.isEmpty() || !h.startsWith("$argon2"))
        return false;
    const QString forma = formaClave(clave);
    const QByteArray plano = (mayusculas ? forma.toUpper() : forma).toUtf8();
    return crypto_pwhash_str_verify(h.constData(), plano.constData(), quint64(plano.size())) == 0;
}

} // namespace lib
