#pragma once
// The small rules of the store postings, without a database: the store's
// catalog name, the account of a cash withdrawal, the day's balance line,
// the IVA account of a rate and whether a store rate is one the rate table
// knows. The runs and their tests use them as tables.

#include <QString>
#include <optional>

#include "database/monto.h"
#include "accounts/terceros.h"
#include "interfaces/diasventa.h"

namespace lib {

namespace tienda {
inline const QString kInterfaz = QStringLiteral("TIENDA");      // lock and source-key record
inline const QString kCuentaVentas = QStringLiteral("413524001");
inline const QString kCuentaIvaVentas = QStringLiteral("240808");
inline const QString kCuentaDevoluciones = QStringLiteral("417501");
inline const QString kCuentaIvaDevoluciones = QStringLiteral("240812");
inline const QString kCuentaTarjetas = QStringLiteral("111005000");
inline const QString kCuentaCaja = QStringLiteral("110515001");
inline const QString kCuentaFaltanteMenor = QStringLiteral("539595001");
inline const QString kCuentaFaltante = QStringLiteral("133015");
inline const QString kCuentaSobrante = QStringLiteral("233595002");
inline const QString kPrefijoAnticipo = QStringLiteral("132015");
inline const QString kSalidaSinRevision = QStringLiteral("132015000");
inline const QString kTerceroNoContribuyente = tercero::NoContribuyente;
inline const QString kSerieContingencia = QStringLiteral("CONTINGENCIA");
inline constexpr int kLargoDescripcion = 85;
} // namespace tienda

// The catalog of the store database of company `empresa` (head company
// `matriz`): the head company's code without "-", "_", and the store tag.
// A branch's tag is its code without "-"; the head office's own store's
// tag is its code without "-" and "J" (upper-cased), read as a whole
// number from its first character (blanks skipped, leading zeros
// dropped, reading stops at the first other character; no leading digit
// gives "0"): J-012-7 -> "J0127_127", its branch J-309-1 -> "J0127_J3091".
QString catalogoTienda(const QString& empresa, const QString& matriz);
// A catalog name is used as a database name or, on SQLite, as a file of
// the accounting database's folder: letters, digits, "_", "-", "." and
// blanks only, never beginning with "." (no path, no other folder).
bool catalogoTiendaValido(const QString& catalogo);

// Where a cash withdrawal to account `tipo` goes: an advance (account
// beginning "132015") is taken back into the cash account 110515001 with
// third party "*"; any other account as it stands, third party 999999999.
struct CuentaSalida {
    QString cuenta, tercero;
};
CuentaSalida cuentaSalida(const QString& tipo);

// A withdrawal's text as posted: "'" as "^", cut to 85 characters; its
// document, "NA" when it has none.
QString textoSalida(const QString& descripcion);
QString documentoSalida(const QString& documento);

// The day's balance line from its debit and credit totals: none when they
// are equal; a shortage ("FALTANTE EN CAJA", debit) on 539595001 below
// 1.00 and on 133015 from 1.00, third party 999999999; an overage
// ("SOBRANTE EN CAJA", credit) on 233595002 with the head office's third
// party `terceroCasaMatriz`.
std::optional<LineaCuadre> lineaCuadre(Monto debitos, Monto creditos, const QString& terceroCasaMatriz);

// The IVA account of a rate of the category postings (12, 10, 9, 7, 16):
// on sales or on returns; none for any other rate (0 included).
std::optional<QString> cuentaIvaTasa(const Decimal& tasa, bool devolucion);

// A store rate is known when it is 0 (exempt) or one of the two rates in
// force (general, special) that the rate table gives for the day.
bool tasaConocida(const Decimal& tasa, const Decimal& general, const Decimal& especial);

// A store amount (NUMERIC text, integer or floating value) in cents,
// rounded half away from zero; a value that is not a number throws
// ErrorMonto naming `que`.
Monto montoTienda(const QVariant& v, const char* que);
// A store rate (PorcentajeImpuesto); a value that is not a number throws
// ErrorMonto.
Decimal tasaTienda(const QVariant& v);

} // namespace lib
