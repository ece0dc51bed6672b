// The payment file of Banesco, a flat multiple-payment message: an
// interchange header "HDR", a message start "01" (the lot and the moment),
// a debit "02" and a credit "03" per transfer, a totals record "06" per
// company account number.
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
using namespace campo;
// Compared exactly as written, case included, with the beneficiary's bank code.
const QString kMismoBanco = QStringLiteral("UNIOVECA");

// The debit and the credit of a transfer both call this, so they carry the same reference:
// sequence 7 gives "00000007" in each.
QString referencia(const FilaPago& f) { return QString::number(f.secuencia).rightJustified(8, QLatin1Char('0')); }
// The letter is put back in upper case before the nine digits, so "j-12345678-9" gives
// "J123456789". A company id without nine digits throws while the debit is being built.
QString rifEmpresa(const LotePago& l) { return l.empresa.left(1).toUpper() + formato::nueveDigitosEmpresa(l.empresa); }

const QVector<F>& hdr()
{
    // Constants only, 3 + 15 + 1 + 6 + 6 + 1 = 32. The blanks inside the literals are part of the
    // widths, and trimming one makes armarRegistro refuse the record.
    static const QVector<F> c = {fijo(QStringLiteral("HDR")), fijo(QStringLiteral("BANESCO        ")), fijo(QStringLiteral("E")),
                                 fijo(QStringLiteral("D  95B")), fijo(QStringLiteral("PAYMUL")), fijo(QStringLiteral("P"))};
    return c;
}

const QVector<F>& inicio()
{
    // Widths 2 + 35 + 3 + 35 + 14 = 89. The lot number is left-aligned and blank-filled here,
    // unlike the zero-filled counts of record "06".
    static const QVector<F> c = {
        fijo(QStringLiteral("01")),
        fijo(QStringLiteral("SCV") + QString(32, QLatin1Char(' '))),
        fijo(QStringLiteral("9  ")),
        ajustado(35, QStringLiteral("lote"), [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }),
        exacto(14, QStringLiteral("momento"),
               [](const LotePago& l, const FilaPago&) { return l.momento.toString(QStringLiteral("yyyyMMddHHmmss")); }),
    };
    return c;
}

const QVector<F>& debito()
{
    // Widths add up to 156. The paying account comes from the row and not from the lot, because
    // one file may hold transfers from several company accounts. The amount arrives as bare cents
    // and `ceros` pads it: 1.234,50 becomes "000000000123450".
    static const QVector<F> c = {
        fijo(QStringLiteral("02")),
        ajustado(30, QStringLiteral("referencia"), [](const LotePago&, const FilaPago& f) { return referencia(f); }),
        ajustado(17, QStringLiteral("RIF de la empresa"), [](const LotePago& l, const FilaPago&) { return rifEmpresa(l); }),
        texto(35, QStringLiteral("nombre de la empresa"), [](const LotePago& l, const FilaPago&) { return l.nombreEmpresa; }),
        ceros(15, QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::centimos(f.Monto, 0); }),
        fijo(QStringLiteral("VES ")),
        exacto(20, QStringLiteral("cuenta de la empresa"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaEmpresa; }),
        relleno(14, QLatin1Char(' ')),
        fijo(QStringLiteral("BANESCO    ")),
        exacto(8, QStringLiteral("fecha valor"), [](const LotePago& l, const FilaPago&) { return formato::fecha(l.fechaValor); }),
    };
    return c;
}

const QVector<F>& credito()
{
    // Widths add up to 385. The beneficiary's bank is the first four digits of the account,
    // blank-filled to 11. The id uses the same form as the BOD layout, so a change in
    // identificacionBod alters this record too.
    static const QVector<F> c = {
        fijo(QStringLiteral("03")),
        ajustado(30, QStringLiteral("referencia"), [](const LotePago&, const FilaPago& f) { return referencia(f); }),
        ceros(15, QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::centimos(f.Monto, 0); }),
        fijo(QStringLiteral("VES")),
        exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        relleno(10, QLatin1Char(' ')),
        ajustado(11, QStringLiteral("banco del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero.left(4); }),
        relleno(3, QLatin1Char(' ')),
        ajustado(17, QStringLiteral("RIF o cédula del beneficiario"),
                 [](const LotePago&, const FilaPago& f) { return banco::identificacionBod(f.Tercero); }),
        texto(70, QStringLiteral("nombre del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NombreTercero; }),
        relleno(201, QLatin1Char(' ')),
        exacto(3, QStringLiteral("forma de pago"), [](const LotePago&, const FilaPago& f) {
            // The blank in "42 " is needed: the field is Exacto with width 3, and a two-character
            // value would stop the record. The choice rests on the bank code of the row, not on
            // the account's prefix.
            return f.CodigoBancoTercero == kMismoBanco ? QStringLiteral("42 ") : QStringLiteral("425");
        }),
    };
    return c;
}

const QVector<F>& totales()
{
    // The same count fills both quantity fields, and 2 + 15 + 15 + 15 = 47. Count and total are
    // read from the lot, so the caller must pass the lot of one account and not that of the whole
    // file.
    static const QVector<F> c = {
        fijo(QStringLiteral("06")),
        ceros(15, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        ceros(15, QStringLiteral("cantidad"), [](const LotePago& l, const FilaPago&) { return QString::number(l.cantidad); }),
        ceros(15, QStringLiteral("total"), [](const LotePago& l, const FilaPago&) { return formato::centimos(l.total, 0); }),
    };
    return c;
}

} // namespace

DescripcionBanco banco::banesco()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("Banesco");
    b.ventana = QStringLiteral("frmGenerarTXTTransEBanesco");
    b.filtroCuenta = QStringLiteral("0134%");
    b.prefijoArchivo = QStringLiteral("BAN ");
    b.usaFechaValor = true;
    // Several company accounts may share the file; the closing records keep their totals apart.
    b.unaCuentaEmpresa = false;
    // The order of the lines is part of the layout: the two opening records, the pairs, then the
    // totals. Two transfers from one account and one from another give 2 + 6 + 2 = 10 lines.
    // Without rows only the two opening records come out.
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        QStringList v{armarRegistro(hdr(), l, FilaPago(), 32, QStringLiteral("HDR")),
                      armarRegistro(inicio(), l, FilaPago(), 89, QStringLiteral("01"))};
        // Each debit is followed directly by its own credit, both built from the same row.
        for (const FilaPago& f : filas) {
            v << armarRegistro(debito(), l, f, 156, QStringLiteral("02"));
            v << armarRegistro(credito(), l, f, 385, QStringLiteral("03"));
        }
        // The group lot `g` replaces `l` here; with `l` each record would repeat the count and
        // total of the incoming lot.
        for (const LotePago& g : lotesPorCuentaEmpresa(l, filas))
            v << armarRegistro(totales(), g, FilaPago(), 47, QStringLiteral("06"));
        return v;
    };
    return b;
}

} // namespace lib
