// The payment file of Banco Mercantil: one header record "1" and one
// detail record "2" per transfer, 400 characters each.
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
using namespace campo;
constexpr int kLargo = 400;
// Used twice: with four blanks it fills 12 places of the header, and it also decides whether a
// beneficiary's account is in the same bank.
const QString kCodigoBanco = QStringLiteral("BAMRVECA");


QString soloDigitos(const QString& t, const QString& campo, const QString& origen)
{
    // The empty test is separate because a text without characters equals its own `digitos`, and
    // `ceros` would then write it as zeros. `origen` is the id as stored, so the message shows
    // what the user can look up.
    if (formato::digitos(t) != t || t.isEmpty())
        throw ErrorArchivoPago(QStringLiteral("El RIF o cédula \"%1\" no da los dígitos del campo \"%2\".").arg(origen, campo));
    return t;
}

const QVector<F>& encabezado()
{
    // Widths add up to 400. The lot number appears twice, 15 and 8 wide, so the narrower field
    // sets the limit: a lot of nine digits stops the file.
    static const QVector<F> c = {
        fijo(QStringLiteral("1")),
        fijo(kCodigoBanco + QStringLiteral("    ")),
        ceros(15, QStringLiteral("lote"), [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }),
        fijo(QStringLiteral("PROVE")),
        fijo(QStringLiteral("0000000062")),
        exacto(1, QStringLiteral("letra del RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return l.empresa.left(1); }),
        ceros(15, QStringLiteral("RIF de la empresa"), [](const LotePago& l, const FilaPago&) {
            // Unlike nueveDigitosEmpresa, this does not insist on nine digits; fewer are
            // zero-filled to 15. "J-12345678-9" gives "000000123456789".
            return soloDigitos(formato::sinGuiones(l.empresa).mid(1, 9), QStringLiteral("RIF de la empresa"), l.empresa);
        }),
        ceros(8, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        ceros(17, QStringLiteral("total"), [](const LotePago& l, const FilaPago&) { return formato::centimos(l.total, 0); }),
        exacto(8, QStringLiteral("fecha valor"), [](const LotePago& l, const FilaPago&) { return formato::fecha(l.fechaValor); }),
        exacto(20, QStringLiteral("cuenta de la empresa"), [](const LotePago& l, const FilaPago&) { return l.numeroCuentaEmpresa; }),
        fijo(QStringLiteral("0000000")),
        ceros(8, QStringLiteral("lote"), [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }),
        fijo(QStringLiteral("0000")),
        fijo(QStringLiteral("00000000")),
        relleno(261, QLatin1Char('0')),
    };
    return c;
}

const QVector<F>& detalle()
{
    // Widths add up to 400. Name, email and remark go in unfiltered and cut to their widths, so a
    // character outside Windows-1252 shows up only later, in codificarArchivo.
    static const QVector<F> c = {
        fijo(QStringLiteral("2")),
        exacto(1, QStringLiteral("letra del RIF del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.Tercero.left(1); }),
        ceros(15, QStringLiteral("RIF o cédula del beneficiario"),
              [](const LotePago&, const FilaPago& f) { return banco::identificacionMercantil(f.Tercero); }),
        exacto(1, QStringLiteral("mismo banco"), [](const LotePago&, const FilaPago& f) {
            // The row's code is put in upper case first, so the case it was stored in does not
            // change the answer.
            return f.CodigoBancoTercero.toUpper() == kCodigoBanco ? QStringLiteral("1") : QStringLiteral("3");
        }),
        relleno(12, QLatin1Char('0')),
        relleno(15, QLatin1Char(' ')),
        relleno(15, QLatin1Char('0')),
        exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        ceros(17, QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::centimos(f.Monto, 0); }),
        relleno(16, QLatin1Char(' ')),
        fijo(QStringLiteral("0000000062")),
        fijo(QStringLiteral("000")),
        texto(60, QStringLiteral("nombre del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NombreTercero; }),
        fijo(QStringLiteral("0000000")),
        ceros(8, QStringLiteral("número de registro"), [](const LotePago&, const FilaPago& f) { return QString::number(f.secuencia); }),
        texto(50, QStringLiteral("correo"), [](const LotePago&, const FilaPago& f) { return f.Email; }),
        fijo(QStringLiteral("0000")),
        relleno(30, QLatin1Char(' ')),
        texto(80, QStringLiteral("observación"), [](const LotePago&, const FilaPago& f) { return f.Observacion; }),
        relleno(35, QLatin1Char('0')),
    };
    return c;
}

} // namespace

// Gives the digits of an id without its letter, for this layout and, through identificacionBod,
// for Banesco, BOD and Exterior. Ids starting with V or E may have any number of digits; the
// others are cut to nine after the letter.
QString banco::identificacionMercantil(const QString& tercero)
{
    const QString letra = tercero.left(1).toUpper();
    QString d;
    if (letra == QLatin1String("V") || letra == QLatin1String("E")) {
        const qsizetype n = tercero.size();
        // The text is expected to start with a letter and one separator, hence position 2. A dash
        // before the last character marks a check digit, which is dropped: "V-12345678-9" and
        // "V-12345678" both give "12345678". The size test keeps `at` within the text.
        d = n >= 2 && tercero.at(n - 2) == QLatin1Char('-') ? tercero.mid(2, n - 4) : tercero.mid(2);
    } else {
        // Here the check digit stays as the ninth digit: "J-12345678-9" gives "123456789".
        d = formato::sinGuiones(tercero).mid(1, 9);
    }
    // Dashes left in the middle, or no digits at all, stop the file here.
    return soloDigitos(d, QStringLiteral("RIF o cédula del beneficiario"), tercero);
}

DescripcionBanco banco::mercantil()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("Mercantil");
    b.ventana = QStringLiteral("frmGenerarTXTTransEMercantil");
    b.filtroCuenta = QStringLiteral("0105%");
    b.prefijoArchivo = QStringLiteral("MER ");
    b.usaFechaValor = true;
    // The count, total and company account of the header are read from `l` and not worked out from
    // `filas`, so the caller must have filled them for these same rows. Without rows the header
    // still goes out, alone.
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        // The header counts and sums every row written.
        QStringList v{armarRegistro(encabezado(), l, FilaPago(), kLargo, QStringLiteral("1"))};
        for (const FilaPago& f : filas)
            v << armarRegistro(detalle(), l, f, kLargo, QStringLiteral("2"));
        return v;
    };
    return b;
}

} // namespace lib
