// The payment file of the bank Exterior: a header per company account
// number of the rows written (its count, total and the value date), then a
// detail of 274 characters per transfer. Names and remarks keep only ASCII
// letters, digits, space and "/". The review report lists the reviewed
// rows of every value date.
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
using namespace campo;
using formato::solo;
// Applies to the detail only; the header's length changes with the account number.
constexpr int kDetalle = 274;
// Digits are kept here, unlike in the BOD sets, and the full stop is dropped.
constexpr QLatin1StringView kLetrasYDigitos("/abcdefghijklmnopqrstuvwxyz 0123456789");

// The company's account number without its leading zeros (at least four
// digits), taken as text: no digit of the 20 is lost.
QString cuentaSinCeros(const QString& cuenta)
{
    // The header field accepts shorter values, so a wrong account has to be caught here, before
    // the zeros go. Once they are gone its length proves nothing.
    if (cuenta.size() != 20 || formato::digitos(cuenta) != cuenta)
        throw ErrorArchivoPago(
            QStringLiteral("La cuenta de la empresa \"%1\" no tiene los 20 dígitos del registro de encabezado.").arg(cuenta));
    QString t = cuenta;
    // "01150012345678901234" loses one zero and goes out with 19 digits. The limit of four keeps
    // an account of zeros from becoming empty, which the SinRelleno field would refuse.
    while (t.size() > 4 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

const QVector<F>& encabezado()
{
    // The account is the one field without fill. The others add up to 56, so a 19-digit account
    // gives a header of 75 characters and a 20-digit one gives 76. Account, count and total come
    // from the lot, which must be the one for a single account.
    static const QVector<F> c = {
        exacto(1, QStringLiteral("letra del RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return l.empresa.left(1).toUpper(); }),
        exacto(9, QStringLiteral("RIF de la empresa"),
               [](const LotePago& l, const FilaPago&) { return formato::nueveDigitosEmpresa(l.empresa); }),
        {20, Alinear::SinRelleno, QLatin1Char(' '), Exceso::Rechazar, QStringLiteral("cuenta de la empresa"),
         [](const LotePago& l, const FilaPago&) { return cuentaSinCeros(l.numeroCuentaEmpresa); }},
        ceros(5, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        ceros(12, QStringLiteral("total"), [](const LotePago& l, const FilaPago&) { return formato::centimos(l.total, 0); }),
        exacto(8, QStringLiteral("fecha valor"), [](const LotePago& l, const FilaPago&) { return formato::fecha(l.fechaValor); }),
        fijo(QStringLiteral("01")),
        relleno(19, QLatin1Char(' ')),
    };
    return c;
}

const QVector<F>& detalle()
{
    static const QVector<F> c = {
        texto(50, QStringLiteral("nombre del beneficiario"),
              [](const LotePago&, const FilaPago& f) { return solo(f.NombreTercero, kLetrasYDigitos); }),
        exacto(12, QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) {
            // Nine whole digits, the comma and two decimals make the 12 the field demands:
            // 1.234,50 gives "000001234,50". A whole part of ten digits makes 13 and stops the
            // record. The header's total is in cents without a separator.
            return formato::montoConSeparador(f.Monto, 9, formato::SeparadorDecimal);
        }),
        texto(120, QStringLiteral("observación"), [](const LotePago&, const FilaPago& f) { return solo(f.Observacion, kLetrasYDigitos); }),
        exacto(3, QStringLiteral("banco del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero.left(3); }),
        exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        texto(50, QStringLiteral("correo"), [](const LotePago&, const FilaPago& f) { return f.Email; }),
        ceros(8, QStringLiteral("número de registro"), [](const LotePago&, const FilaPago& f) { return QString::number(f.secuencia); }),
        exacto(11, QStringLiteral("RIF o cédula del beneficiario"),
               [](const LotePago&, const FilaPago& f) { return banco::identificacionExterior(f.Tercero); }),
    };
    return c;
}

} // namespace

// Both branches aim at the 11 characters of the detail field. "V-12345678" gives "N" and
// "V012345678"; "J-12345678-9" gives "J" and "J123456789", so the id's own letter follows the
// added one. The second branch does not check its digits or pad them; a wrong length is stopped by
// the Exacto field.
QString banco::identificacionExterior(const QString& tercero)
{
    const QString letra = tercero.left(1).toUpper();
    if (letra == QLatin1String("V") || letra == QLatin1String("E"))
        return QLatin1Char('N') + identificacionBod(tercero);
    return QLatin1Char('J') + formato::sinGuiones(tercero);
}

DescripcionBanco banco::exterior()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("Exterior");
    b.ventana = QStringLiteral("frmGenerarTXTTransferenciaEExterior");
    b.filtroCuenta = QStringLiteral("0115%");
    b.prefijoArchivo = QStringLiteral("EXT ");
    b.usaFechaValor = true;
    b.unaCuentaEmpresa = false;
    b.revisionDeTodasLasFechas = true;
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        QStringList v;
        // SinLargoFijo turns off the check of the line's length, so only the fields' own limits
        // guard the header.
        for (const LotePago& g : lotesPorCuentaEmpresa(l, filas))
            v << armarRegistro(encabezado(), g, FilaPago(), SinLargoFijo, QStringLiteral("de encabezado"));
        // Details follow the order of `filas`, after the headers of all accounts.
        for (const FilaPago& f : filas)
            v << armarRegistro(detalle(), l, f, kDetalle, QStringLiteral("de detalle"));
        return v;
    };
    return b;
}

} // namespace lib
