/*
 * Creates Ed25519 keys, signs and verifies with libsodium, taking and returning base64 text. Each
 * public function first makes sure the library is initialised, then decodes its inputs to an exact
 * length, and reports failure as an empty result or false. Verification exists twice: one form
 * hands a buffer in memory to libsodium, the other hashes a device block by block and evaluates
 * the signature equation itself.
 */
#include "launcher/firma.h"

#include <QIODevice>
#include <sodium.h>

namespace lib {

namespace {

bool iniciarSodio()
{
    // Runs once, on the first call; sodium_init gives 1 when already initialised, which also
    // counts as ready. A failure is remembered too.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

QByteArray decodificar(const QByteArray& base64, qsizetype largo)
{
    // Trimming lets a key or signature file end in a newline; any other stray character aborts the
    // decoding. The callers ask for 32 or 64 bytes, so an empty result can only mean malformed
    // input.
    auto r = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.size() != largo)
        return {};
    return r.decoded;
}

using Bytes = const unsigned char*;

// The pointer is valid only while the array lives unchanged, so callers keep the decoded bytes in
// named locals.
Bytes bytes(const QByteArray& b) { return reinterpret_cast<Bytes>(b.constData()); }

// True when the 32-byte little-endian scalar is below the order of the
// group, as a well-formed signature's second half is.
bool escalarCanonico(Bytes s)
{
    static const unsigned char orden[32] = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                            0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                                            0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
    // The most significant byte is last, so the comparison starts at index 31: 0x0f there is
    // accepted at once, 0x11 refused, and 0x10 leaves the decision to the next lower byte. A
    // scalar equal to the order is refused.
    for (int i = 31; i >= 0; --i) {
        if (s[i] != orden[i])
            return s[i] < orden[i];
    }
    return false;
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
    // Wipes the raw key only; the base64 text in par still holds the secret.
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
    // The length output is null because a detached signature always has crypto_sign_BYTES bytes.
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

// Ed25519 verification written out so that the message can be hashed as
// it is read: with the signature (R, S) and the key A, the signature holds
// when S·B = R + k·A, k being SHA-512(R ‖ A ‖ message) reduced modulo the
// group order. R and A must be valid points of the prime-order subgroup and
// S below the order, which every signature made by firmarDatos satisfies.
bool verificarFirma(QIODevice& datos, const QByteArray& firmaBase64, const QByteArray& publicaBase64)
{
    if (!iniciarSodio())
        return false;
    const QByteArray pk = decodificar(publicaBase64, crypto_sign_PUBLICKEYBYTES);
    const QByteArray firma = decodificar(firmaBase64, crypto_sign_BYTES);
    if (pk.isEmpty() || firma.isEmpty())
        return false;
    const Bytes r = bytes(firma);
    const Bytes s = r + 32;
    // These checks come before any reading, so a malformed signature or key is refused without
    // consuming datos.
    if (!escalarCanonico(s) || crypto_core_ed25519_is_valid_point(r) != 1
        || crypto_core_ed25519_is_valid_point(bytes(pk)) != 1)
        return false;

    crypto_hash_sha512_state estado;
    crypto_hash_sha512_init(&estado);
    crypto_hash_sha512_update(&estado, r, 32);
    crypto_hash_sha512_update(&estado, bytes(pk), 32);
    char bloque[65536];
    for (;;) {
        const qint64 n = datos.read(bloque, sizeof bloque);
        // A read error must not pass for the end of the message, or the hash would cover only part
        // of it.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        crypto_hash_sha512_update(&estado, reinterpret_cast<Bytes>(bloque), quint64(n));
    }
    unsigned char resumen[crypto_hash_sha512_BYTES];
    crypto_hash_sha512_final(&estado, resumen);
    unsigned char k[crypto_core_ed25519_SCALARBYTES];
    // Reduces the 64-byte hash to a 32-byte scalar, the form the multiplication below takes.
    crypto_core_ed25519_scalar_reduce(k, resumen);

    unsigned char sb[crypto_core_ed25519_BYTES];
    unsigned char ka[crypto_core_ed25519_BYTES];
    unsigned char suma[crypto_core_ed25519_BYTES];
    // The noclamp variants use the scalars as they are; clamping would change bits of S and k and
    // break the equation.
    if (crypto_scalarmult_ed25519_base_noclamp(sb, s) != 0 || crypto_scalarmult_ed25519_noclamp(ka, k, bytes(pk)) != 0
        || crypto_core_ed25519_add(suma, r, ka) != 0)
        return false;
    // Both points are in their canonical encoding, so equal bytes mean equal points.
    return sodium_memcmp(suma, sb, sizeof sb) == 0;
}

QByteArray publicaDeSecreta(const QByteArray& secretaBase64)
{
    if (!iniciarSodio())
        return {};
    QByteArray sk = decodificar(secretaBase64, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        return {};
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    // A libsodium secret key carries its public key in the second half, which is copied out here,
    // not recomputed from the seed.
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<const unsigned char*>(sk.constData()));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return pk.toBase64();
}

} // namespace lib
