// The payment file of Provincial: one line of 88 characters per transfer,
// beginning with the lot number; no header, no trailer, no date.
#include "payments/generador.h"

namespace lib {

namespace {

using F = CampoArchivo;
using namespace campo;
constexpr int kLargo = 88;

const QVector<F>& linea()
{
    static const QVector<F> c = {
        ceros(8, QStringLiteral("lote"), [](const LotePago& l, const FilaPago&) { return QString::number(l.lote); }),
        // The letter and nine digits, as the BOD layout builds them.
        exacto(10, QStringLiteral("RIF o cédula del beneficiario"),
               [](const LotePago&, const FilaPago& f) { return banco::identificacionBod(f.Tercero); }),
        exacto(20, QStringLiteral("cuenta del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NumeroCuentaTercero; }),
        ceros(15, QStringLiteral("monto"), [](const LotePago&, const FilaPago& f) { return formato::centimos(f.Monto, 0); }),
        texto(35, QStringLiteral("nombre del beneficiario"), [](const LotePago&, const FilaPago& f) { return f.NombreTercero; }),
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
    b.unaCuentaEmpresa = false;   // no header names the company's account
    b.lineas = [](const LotePago& l, const QVector<FilaPago>& filas) {
        QStringList v;
        for (const FilaPago& f : filas)
            v << armarRegistro(linea(), l, f, kLargo, QStringLiteral("de pago"));
        return v;
    };
    return b;
}

} // namespace lib
