#pragma once
// The amounts of the fiscal sales book's rows (rate set 16), one text per
// row: "kind range | rate base IVA | other rate, base, IVA | exempt", for
// the tests that hold the book against the documents the interfaces post.

#include <QStringList>

#include "database/monto.h"
#include "database/recordset.h"

namespace prueba {

inline QStringList montosLibroVentas(const lib::Recordset& r)
{
    QStringList l;
    auto monto = [&](int i, const char* columna) {
        return lib::Monto::centimos(r.valor(i, r.indiceColumna(QLatin1String(columna))).toLongLong()).toString();
    };
    auto tasa = [&](int i, const char* columna) {
        return lib::Decimal::desdeVariant(r.valor(i, r.indiceColumna(QLatin1String(columna)))).value_or(lib::Decimal()).toString(2);
    };
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString tipo = r.texto(i, r.indiceColumna(QStringLiteral("Tipo")));
        const char* rango = tipo == QLatin1String("V") ? "FacturaInicialFinal" : "NotaCreditoInicialFinal";
        l << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7 %8 | %9")
                 .arg(tipo, r.texto(i, r.indiceColumna(QLatin1String(rango))), tasa(i, "PorcentajeImpuesto"),
                      monto(i, "TotalMercancia"), monto(i, "TotalImpuesto"), tasa(i, "PorcentajeImpuestoOtra"),
                      monto(i, "TotalMercanciaOtra"), monto(i, "TotalImpuestoOtra"), monto(i, "VExenta"));
    }
    return l;
}

} // namespace prueba
