#include "launcher/firma.h"

#include <sodium.h>

namespace lib {

namespace {

bool iniciarSodio()
{
    static const bool listo = sodium_init() >= 0;
    return listo;
}

QByteArray decodificar(const QByteArray& base64, qsizetype largo)
{
    auto r = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != largo)
        return {};
    return r.decoded;
}

} // namespace

ParClaves generarClaves()
{
    if (!iniciarSodio())
        return {};
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray sk(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()));
    ParClaves par{pk.toBase64(), sk.toBase64()};
    sodium_memzero(sk.data(), size_t(sk.size()));
    return par;
}

QByteArray firmarDatos(const QByteArray& datos, const QByteArray& secretaBase64)
{
    if (!iniciarSodio())
        return {};
    QByteArray sk = decodificar(secretaBase64, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        return {};
    QByteArray firma(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(firma.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(datos.constData()), quint64(datos.size()),
                         reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return firma.toBase64();
}

bool verificarFirma(const QByteArray& datos, const QByteArray& firmaBase64, const QByteArray& publicaBase64)
{
    if (!iniciarSodio())
        return false;
    const QByteArray pk = decodificar(publicaBase64, crypto_sign_PUBLICKEYBYTES);
    const QByteArray firma = decodificar(firmaBase64, crypto_sign_BYTES);
    if (pk.isEmpty() || firma.isEmpty())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(firma.constData()),
                                       reinterpret_cast<const unsigned char*>(datos.constData()), quint64(datos.size()),
                                       reinterpret_cast<const unsigned char*>(pk.constData()))
        == 0;
}

QByteArray publicaDeSecreta(const QByteArray& secretaBase64)
{
    if (!iniciarSodio())
        return {};
    QByteArray sk = decodificar(secretaBase64, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        return {};
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return pk.toBase64();
}

} // namespace lib
