// The payment file of the bank BOD: a header record "01" per company
// account number of the rows written (its count and total), then a detail
// record "02" per transfer; 250 characters each. The beneficiary's name and
// the remark keep only ASCII letters, space, "/" (and "." in the name).
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
using namespace campo;
using Fuente = FuenteCampo;
// Headers and details share this length, so a width changed in either table must be offset in the
// same table, usually in its filler.
constexpr int kLargo = 250;


using formato::solo;
// Lower case is enough because `solo` ignores case. Digits are not in the set, so a remark "Pago
// 123" keeps only "Pago ".
constexpr QLatin1StringView kLetras("/abcdefghijklmnopqrstuvwxyz ");
constexpr QLatin1StringView kLetrasYPunto("/abcdefghijklmnopqrstuvwxyz .");
constexpr QLatin1StringView kDigitos("0123456789");

// The header writes this number twice, and both fields go through the same nine-digit check.
QString digitosEmpresa(const LotePago& l) { return formato::nueveDigitosEmpresa(l.empresa); }

const QVector<F>& encabezado()
{
    // The group's count and total travel in the lot passed for the group.
    static const QVector<F> c = {
        fijo(QStringLiteral("01")),
        fijo(QStringLiteral("PROVEEDORES         ")),
        exacto(1, QStringLiteral("letra del RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return l.empresa.left(1).toUpper(); }),
        exacto(9, QStringLiteral("RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return digitosEmpresa(l); }),
        fijo(QStringLiteral("90000")),
        exacto(9, QStringLiteral("RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return digitosEmpresa(l); }),
        fijo(QStringLiteral("001")),
        ceros(9, QStringLiteral("lote"), [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }),
        exacto(8, QStringLiteral("fecha valor"), [](const LotePago& l, const FilaPago&) { return formato::fecha(l.fechaValor); }),
        ceros(6, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        ceros(17, QStringLiteral("total"), [](const LotePago& l, const FilaPago&) { return formato::centimos(l.total, 0); }),
        fijo(QStringLiteral("VEB")),
        relleno(158, QLatin1Char(' ')),
    };
    return c;
}

const QVector<F>& detalle()
{
    // Widths add up to 250. Names and remarks are filtered before the field cuts them, so dropped
    // characters do not use up the 60 or 30 places. The phone loses its punctuation the same way:
    // "0414-1234567" gives the 11 digits "04141234567".
    static const QVector<F> c = {
        fijo(QStringLiteral("02")),
        exacto(10, QStringLiteral("RIF o cédula del beneficiario"),
               [](const LotePago&, const FilaPago& f) { return banco::identificacionBod(f.Tercero); }),
        texto(60, QStringLiteral("nombre del beneficiario"),
              [](const LotePago&, const FilaPago& f) { return solo(f.NombreTercero, kLetrasYPunto); }),
        exacto(9, QStringLiteral("número del comprobante"),
               [](const LotePago&, const FilaPago& f) { return banco::referenciaBod(f.NumeroComprobante); }),
        texto(30, QStringLiteral("observación"), [](const LotePago&, const FilaPago& f) { return solo(f.Observacion, kLetras); }),
        exacto(3, QStringLiteral("mismo banco"), [](const LotePago&, const FilaPago& f) {
            // "0116" is the prefix this bank's own account filter uses. The test reads the
            // beneficiary's account, where Banesco and Mercantil compare the bank code. Both
            // answers have the three characters the field demands.
            return f.NumeroCuentaTercero.startsWith(QLatin1String("0116")) ? QStringLiteral("CTA") : QStringLiteral("BAN");
        }),
        exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        exacto(4, QStringLiteral("banco del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero.left(4); }),
        exacto(8, QStringLiteral("fecha valor"), [](const LotePago& l, const FilaPago&) { return formato::fecha(l.fechaValor); }),
        ceros(15, QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::centimos(f.Monto, 0); }),
        fijo(QStringLiteral("VEB")),
        relleno(15, QLatin1Char('0')),
        texto(40, QStringLiteral("correo"), [](const LotePago&, const FilaPago& f) { return f.Email; }),
        texto(11, QStringLiteral("teléfono"), [](const LotePago&, const FilaPago& f) { return solo(f.TelefonoTercero, kDigitos); }),
        relleno(20, QLatin1Char(' ')),
    };
    return c;
}

} // namespace

// Gives ten characters, the upper-case letter and nine digits: "V-12345678" becomes "V012345678"
// and "J-12345678-9" becomes "J123456789". The Banesco and Exterior layouts call it too, so a
// change of form reaches three files.
QString banco::identificacionBod(const QString& tercero)
{
    const QString d = identificacionMercantil(tercero);
    // Only ids starting with V or E can get here with more than nine digits, since the other
    // branch of identificacionMercantil takes nine at most. rightJustified would not cut them, so
    // they are refused here.
    if (d.size() > 9)
        throw ErrorArchivoPago(
            QStringLiteral("El RIF o cédula \"%1\" no da los nueve dígitos del campo \"RIF o cédula del beneficiario\".").arg(tercero));
    return tercero.left(1).toUpper() + d.rightJustified(9, QLatin1Char('0'));
}

QString banco::referenciaBod(const QString& numeroComprobante)
{
    // Blanks at the ends are forgiven, anything else that is not a digit is not. The empty test is
    // separate because an empty text equals its own `digitos`.
    const QString n = numeroComprobante.trimmed();
    if (n.isEmpty() || formato::digitos(n) != n)
        throw ErrorArchivoPago(
            QStringLiteral("El número de comprobante \"%1\" no es un número para el campo \"número del comprobante\".").arg(numeroComprobante));
    // The last nine digits are kept and shorter numbers are zero-filled: "12345678901" gives
    // "345678901" and "42" gives "000000042".
    return n.right(9).rightJustified(9, QLatin1Char('0'));
}

DescripcionBanco banco::bod()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("BOD");
    b.ventana = QStringLiteral("frmGenerarTXTTransEBOD");
    b.filtroCuenta = QStringLiteral("0116%");
    b.prefijoArchivo = QStringLiteral("BOD ");
    b.usaFechaValor = true;
    b.unaCuentaEmpresa = false;
    // All the headers come first, one per account in account order, and then the details in the
    // order of `filas`; details are not grouped under their header. Without rows the list is
    // empty.
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        QStringList v;
        for (const LotePago& g : lotesPorCuentaEmpresa(l, filas))
            v << armarRegistro(encabezado(), g, FilaPago(), kLargo, QStringLiteral("01"));
        // The details take only the value date from the lot, so the whole lot serves for every
        // row.
        for (const FilaPago& f : filas)
            v << armarRegistro(detalle(), l, f, kLargo, QStringLiteral("02"));
        return v;
    };
    return b;
}

} // namespace lib
