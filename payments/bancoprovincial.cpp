// The payment file of Provincial: one line of 88 characters per transfer,
// beginning with the lot number; no header, no trailer, no date.
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
constexpr int kLargo = 88;

const QVector<F>& linea()
{
    static const QVector<F> c = {
        {8, Alinear::Derecha, QLatin1Char('0'), Exceso::Rechazar, QStringLiteral("lote"),
         [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }},
        // The letter and nine digits, as the BOD layout builds them.
        {10, Alinear::Izquierda, QLatin1Char(' '), Exceso::Exacto, QStringLiteral("RIF o cédula del beneficiario"),
         [](const LotePago&, const FilaPago& f) { return banco::identificacionBod(f.Tercero); }},
        {20, Alinear::Izquierda, QLatin1Char(' '), Exceso::Exacto, QStringLiteral("cuenta del beneficiario"),
         [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }},
        {15, Alinear::Derecha, QLatin1Char('0'), Exceso::Rechazar, QStringLiteral("monto"),
         [](const LotePago&, const FilaPago& f) { return formato::centimos(f.Monto, 0); }},
        {35, Alinear::Izquierda, QLatin1Char(' '), Exceso::Cortar, QStringLiteral("nombre del beneficiario"),
         [](const LotePago&, const FilaPago& f) { return f.NombreTercero; }},
    };
    return c;
}

} // namespace

DescripcionBanco banco::provincial()
{
    DescripcionBanco b;
    b.nombre = QStringLiteral("Provincial");
    b.ventana = QStringLiteral("frmGenerarTXTTransEProvincial");
    b.filtroCuenta = QStringLiteral("0108%");
    b.prefijoArchivo = QStringLiteral("PRO ");
    b.usaFechaValor = true;
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        QStringList v;
        for (const FilaPago& f : filas)
            v << armarRegistro(linea(), l, f, kLargo, QStringLiteral("de pago"));
        return v;
    };
    return b;
}

} // namespace lib
