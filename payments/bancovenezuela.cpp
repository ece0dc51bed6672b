// The payment file of Banco de Venezuela: a header record, a debit and a
// credit record per transfer, a totals record; no value date is chosen
// (every reviewed row of the account goes, each debit with its own date).
// Amounts and dates take the layout's own form, not the workstation's:
// fifteen integer digits, a comma and two decimals; "DD/MM/YYYY".
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
using namespace campo;
using Fuente = FuenteCampo;
// The code the bank list (bancos.cpp) gives VENEZUELA; a beneficiary's stored code is compared
// with it to tell a payment within the bank.
const QString kCodigoMismoBanco = QStringLiteral("BSCHVECA");
constexpr QChar kDecimal = formato::SeparadorDecimal;
// Each length is the sum of its record's field widths, so a field added or resized below needs its
// constant changed too. The header, for instance, is 8 + 8 + 8 + 10 + 10 + 10 = 54, and the totals
// record 8 + 5 + 5 + 18 = 36.
constexpr int kEncabezado = 54, kDebito = 117, kCredito = 167, kTotales = 36;

// Fifteen integer digits, the comma and two decimals make the 18 characters; the sources below
// must therefore ask montoConSeparador for 15 digits.
F monto(const QString& nombre, Fuente fuente)
{
    return exacto(18, nombre, std::move(fuente));
}
// It fills a field of exactly ten characters in the header and in each debit, so the company's
// code must come to ten once its hyphens are gone.
QString rif(const LotePago& l) { return formato::sinGuiones(l.empresa); }

// Every source here reads the lot alone, which is why the caller can pass an empty FilaPago. Both
// dates come from the lot's one moment, so they are the same day.
const QVector<F>& encabezado()
{
    static const QVector<F> c = {
        fijo(QStringLiteral("HEADER  ")),
        ceros(8, QStringLiteral("lote"), [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }),
        fijo(QStringLiteral("00071930")),
        exacto(10, QStringLiteral("RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return rif(l); }),
        exacto(10, QStringLiteral("fecha"), [](const LotePago& l, const FilaPago&) { return formato::fechaDia(l.momento.date()); }),
        exacto(10, QStringLiteral("fecha"), [](const LotePago& l, const FilaPago&) { return formato::fechaDia(l.momento.date()); }),
    };
    return c;
}

// The company's account and the value date come from the row, not from the lot, so one file can
// hold debits with different dates or accounts. The sequence number is the one its credit record
// carries, which ties the two together.
const QVector<F>& debito()
{
    static const QVector<F> c = {
        fijo(QStringLiteral("DEBITO  ")),
        ceros(8, QStringLiteral("número de transferencia"), [](const LotePago&, const FilaPago& f) { return QString::number(f.secuencia); }),
        exacto(10, QStringLiteral("RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return rif(l); }),
        texto(35, QStringLiteral("nombre de la empresa"), [](const LotePago& l, const FilaPago&) { return l.nombreEmpresa; }),
        exacto(10, QStringLiteral("fecha valor"), [](const LotePago&, const FilaPago& f) { return formato::fechaDia(f.FechaValor); }),
        fijo(QStringLiteral("00")),
        exacto(20, QStringLiteral("cuenta de la empresa"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaEmpresa; }),
        monto(QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::montoConSeparador(f.Monto, 15, kDecimal); }),
        fijo(QStringLiteral("VEB")),
        fijo(QStringLiteral("40 ")),
    };
    return c;
}

const QVector<F>& credito()
{
    static const QVector<F> c = {
        fijo(QStringLiteral("CREDITO ")),
        ceros(8, QStringLiteral("número de transferencia"), [](const LotePago&, const FilaPago& f) { return QString::number(f.secuencia); }),
        exacto(10, QStringLiteral("RIF o cédula del beneficiario"),
               [](const LotePago&, const FilaPago& f) { return banco::identificacionVenezuela(f.Tercero); }),
        texto(30, QStringLiteral("nombre del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NombreTercero; }),
        // Only the two listed types: any other would drop the field and
        // shift the record, so the row is refused.
        exacto(2, QStringLiteral("tipo de cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) {
            // Type 1 (AHORRO) is written "01" and type 2 (CORRIENTE) "00". The empty string of the
            // default case cannot fill the two characters, and that is how the row gets refused.
            switch (f.TipoCuentaTercero) {
            case 1: return QStringLiteral("01");
            case 2: return QStringLiteral("00");
            default: return QString();
            }
        }),
        exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        monto(QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::montoConSeparador(f.Monto, 15, kDecimal); }),
        exacto(2, QStringLiteral("mismo banco"), [](const LotePago&, const FilaPago& f) {
            // "10" marks a beneficiary whose account is at this same bank; any other stored code,
            // an empty one included, gives "00".
            return f.CodigoBancoTercero == kCodigoMismoBanco ? QStringLiteral("10") : QStringLiteral("00");
        }),
        ajustado(12, QStringLiteral("código del banco del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.CodigoBancoTercero; }),
        relleno(7, QLatin1Char(' ')),
        texto(50, QStringLiteral("correo"), [](const LotePago&, const FilaPago& f) { return f.Email; }),
    };
    return c;
}

// The count and the total are taken from the lot and not added up here, so whoever fills the
// LotePago must have counted the very rows passed to `lineas`. The count is written twice, in five
// digits each time, which hold at most 99999.
const QVector<F>& totales()
{
    static const QVector<F> c = {
        fijo(QStringLiteral("TOTAL   ")),
        ceros(5, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        ceros(5, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        monto(QStringLiteral("total"), [](const LotePago& l, const FilaPago&) { return formato::montoConSeparador(l.total, 15, kDecimal); }),
    };
    return c;
}

} // namespace

// Builds the letter and nine digits for persons (V and E) and leaves any other code as it is but
// for its hyphens. "V-12345678" gives "V012345678", and "V-12345678-9" gives the same, because the
// digit after the last hyphen is dropped. The code is expected as a letter, one separator and the
// digits.
QString banco::identificacionVenezuela(const QString& tercero)
{
    const QString letra = tercero.left(1).toUpper();
    if (letra != QLatin1String("V") && letra != QLatin1String("E"))
        return formato::sinGuiones(tercero);
    // The size test keeps at(n - 2) within the string. For "V-5" the hyphen found is the one after
    // the letter; the length then becomes -1, which mid() takes as "to the end", and the result is
    // "V000000005".
    const qsizetype n = tercero.size();
    const QString d = n >= 2 && tercero.at(n - 2) == QLatin1Char('-') ? tercero.mid(2, n - 4) : tercero.mid(2);
    // No digits, a character that is not a digit, or more than nine digits stops the file with an
    // error, since cutting the number to fit would name another person.
    if (d.isEmpty() || formato::digitos(d) != d || d.size() > 9)
        throw ErrorArchivoPago(
            QStringLiteral("La cédula \"%1\" no da los nueve dígitos del campo \"RIF o cédula del beneficiario\".").arg(tercero));
    return letra + d.rightJustified(9, QLatin1Char('0'));
}

DescripcionBanco banco::venezuela()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("Venezuela");
    b.ventana = QStringLiteral("frmGenerarTXTTransferenciaE");
    // The pattern is the bank's own four-digit prefix, so that only the company's accounts held
    // here are offered.
    b.filtroCuenta = QStringLiteral("0102%");
    b.prefijoArchivo = QStringLiteral("VEN ");
    // The window hides its date selector for this bank.
    b.usaFechaValor = false;
    b.unaCuentaEmpresa = false;   // no header names the company's account
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        // The list begins with the header and ends with the totals, with each debit directly
        // before its credit: three transfers give 1 + 3 × 2 + 1 = 8 lines.
        QStringList v{armarRegistro(encabezado(), l, FilaPago(), kEncabezado, QStringLiteral("HEADER"))};
        for (const FilaPago& f : filas) {
            v << armarRegistro(debito(), l, f, kDebito, QStringLiteral("DEBITO"));
            v << armarRegistro(credito(), l, f, kCredito, QStringLiteral("CREDITO"));
        }
        v << armarRegistro(totales(), l, FilaPago(), kTotales, QStringLiteral("TOTAL"));
        return v;
    };
    return b;
}

} // namespace lib
