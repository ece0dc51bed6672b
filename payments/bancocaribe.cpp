// The payment file of the bank Caribe: one line per transfer, three fields
// separated by "/": the beneficiary's account, the amount with thousands
// grouped ("1.234.567,50", the layouts' fixed separators) and the
// beneficiary's name up to 30 characters; no header, no totals, no fill.
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
const QLatin1Char kSeparador('/');

// A value of variable width that a "/" would split into two fields.
QString sinSeparador(const QString& v, const QString& campo, const FilaPago& f)
{
    if (v.contains(kSeparador))
        throw ErrorArchivoPago(QStringLiteral("El registro de la transferencia %1: el campo \"%2\" (%3) lleva \"/\", que el "
                                              "banco toma por separador de campos.")
                                   .arg(f.nombre(), campo, v));
    return v;
}

const QVector<F>& linea()
{
    static const QVector<F> c = {
        campo::exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        fijo(QString(kSeparador)),
        {24, Alinear::SinRelleno, QLatin1Char(' '), Exceso::Rechazar, QStringLiteral("monto"),
         [](const LotePago&, const FilaPago& f) { return f.Monto.abs().formatear(formato::SeparadorMiles, formato::SeparadorDecimal); }},
        fijo(QString(kSeparador)),
        {30, Alinear::SinRelleno, QLatin1Char(' '), Exceso::Cortar, QStringLiteral("nombre del beneficiario"),
         [](const LotePago&, const FilaPago& f) {
             return sinSeparador(f.NombreTercero.left(30), QStringLiteral("nombre del beneficiario"), f);
         }},
    };
    return c;
}

} // namespace

DescripcionBanco banco::caribe()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("Caribe");
    b.ventana = QStringLiteral("frmGenerarTXTTransECaribe");
    b.filtroCuenta = QStringLiteral("0114%");
    b.prefijoArchivo = QStringLiteral("CAR ");
    b.usaFechaValor = true;
    b.unaCuentaEmpresa = false;   // no header names the company's account
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        QStringList v;
        for (const FilaPago& f : filas)
            v << armarRegistro(linea(), l, f, SinLargoFijo, QStringLiteral("de pago"));
        return v;
    };
    return b;
}

} // namespace lib
