/*
 * Keeps a beneficiary's stored bank code in agreement with the account number. The proposal and
 * the check both rest on bancos::deCuenta, and guardar applies them in that order before it passes
 * the data on.
 */
#include "payments/beneficiarios.h"

#include "payments/bancos.h"

namespace lib {

QString Beneficiarios::bancoPropuesto(const QString& cuenta)
{
    const bancos::Banco* b = bancos::deCuenta(cuenta);
    return b ? QString::fromLatin1(b->codigo) : QString();
}

Resultado Beneficiarios::verificarBanco(const QString& cuenta, const QString& codigoBanco)
{
    const bancos::Banco* b = bancos::deCuenta(cuenta);
    const QString elegido = codigoBanco.trimmed();
    // An account whose prefix is not in the list, or an empty code, cannot be contradicted and
    // passes. With an account of 0102, "bschveca" passes and "UNIOVECA" is refused.
    if (!b || elegido.isEmpty() || elegido.compare(QLatin1String(b->codigo), Qt::CaseInsensitive) == 0)
        return Resultado::exito();
    return Resultado::rechazo(QStringLiteral("El banco elegido (%1) no corresponde al número de cuenta: "
                                             "una cuenta que empieza por %2 es del banco %3.")
                                  .arg(bancos::nombreDe(elegido).isEmpty() ? elegido : bancos::nombreDe(elegido),
                                       QLatin1String(b->prefijo), QLatin1String(b->nombre)),
                              QStringLiteral("cmbBancos"));
}

Resultado Beneficiarios::guardar(DatosTercero d, bool nuevo)
{
    // A flag that was never set counts as false and skips the bank rules.
    if (d.TransferenciaElectronica.value_or(false)) {
        const QString cuenta = d.CuentaBanco.value_or(QString());
        if (d.CodigoBanco.value_or(QString()).trimmed().isEmpty())
            d.CodigoBanco = bancoPropuesto(cuenta);
        if (const Resultado r = verificarBanco(cuenta, d.CodigoBanco.value_or(QString())); !r)
            return r;
    }
    return Terceros(c_).guardar(d, nuevo);
}

} // namespace lib
