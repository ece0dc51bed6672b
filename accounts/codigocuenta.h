#pragma once
// The rules of the account code, in one place for every subsystem.
//
// An account code is digit text of up to five segments of fixed width: 1,
// 1, 2, 2 and CantDigCuenta - 6 digits (CantDigCuenta of the settings row;
// 9 or 10 in use, so the fifth segment has 3 or 4 digits; no row, NULL or
// 0 means a fifth segment of 4). An account of level n carries segments 1
// to n; its parent is its code without the last segment, and a level-1
// account stores "0" as its parent (the root of the tree, never stored).
// Levels 1 to 3 are master accounts, level 5 detail accounts, level 4
// either. Codes are stored, compared and sorted as text with their leading
// zeros, so an account sorts right before its sub-accounts ("110499" <
// "1105" < "110501").
//
//   const EstructuraCodigo e = EstructuraCodigo::desdeAjuste(CantidadDigitosCuenta());
//   e.ancho(5)                         // 4 (CantDigCuenta 10)
//   e.nivelDe("110501")                // 4
//   e.padreDe("1105010007")            // "110501"
//   e.dividir("1105010007", 5)         // {"1", "1", "05", "01", "0007"}
//   EstructuraCodigo::unir({"1", "1", "05", "01", "7"})   // "1105017"
//   e.rellenarQuinto("7")              // "0007"
//   cuenta::soloDigitos("05")          // true ("-1", "1.", "+5", "" are not)
//
// Subsystems that select or treat accounts by the digits of their code use
// the named conventions of namespace cuenta below (esCuentaBancaria,
// esBaseRetencionISLR, codigoBanco, ...) and their prefixes, never the
// literals. In SQL a prefix is bound: "Codigo LIKE ?" with
// cuenta::patron(cuenta::PrefijoBancos).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "services/codigos.h"

namespace lib {

namespace cuenta {

inline constexpr int NivelMaximo = 5;
// The fifth segment when the settings give no digit count.
inline constexpr int AnchoQuintoPorDefecto = 4;
// The longest code the account columns hold.
inline constexpr int LargoMaximoCodigo = 12;
inline constexpr int LargoNombre = 60;
// CodigoPadre of a level-1 account: the root, which is not stored.
inline const QString CodigoPadreRaiz = QStringLiteral("0");
// TerceroBanco of an account without a bank third party.
inline const QString SinTercero = QStringLiteral("*");

// Digit text only: at least one character, each of 0-9.
bool soloDigitos(const QString& texto);

// ---- conventions that other subsystems rely on

// Income and costs and expenses (level-1 codes; CodigoIngresos and the
// prefixes below are in services/codigos.h): the profit of the period is
// the income total less the totals of the other three.
const QStringList& codigosCostosYGastos(); // "5", "6", "7"
bool esCuentaDeIngresos(const QString& codigo);       // under "4"
bool esCuentaDeCostosYGastos(const QString& codigo);  // under "5", "6" or "7"

// Cash and banks (PrefijoCajaYBancos), bank accounts (PrefijoBancos), the
// transfer account (PrefijoTransferencia), fixed assets (PrefijoActivoFijo).
bool esCuentaDeCajaYBancos(const QString& codigo);
bool esCuentaBancaria(const QString& codigo);
bool esCuentaDeTransferencia(const QString& codigo);
bool esCuentaDeActivoFijo(const QString& codigo);
// Lines on these accounts, when the account has ManejaReteFuente = 1, make
// the amount subject to ISLR withholding on the withholding certificates.
const QStringList& prefijosBaseRetencionISLR(); // "2335", "1330", "2205"
bool esBaseRetencionISLR(const QString& codigo, bool manejaReteFuente);
// The accounts of the voucher's ISLR receipt whose lines make the amount
// paid to the third party: the same prefixes.
inline const QStringList& prefijosMontoPagadoISLR() { return prefijosBaseRetencionISLR(); }
// Accounts whose lines an approval posts with the fixed tax rate below
// (the rate the line carries is replaced).
const QStringList& cuentasTasaImpuestoFija(); // "210815", "240816"
inline constexpr int TasaImpuestoFija = 10;
bool tieneTasaImpuestoFija(const QString& codigo);
// The sales accounts of the product categories (PrefijoVentasPorCategoria,
// LargoVentasPorCategoria digits).
bool esCuentaDeVentasPorCategoria(const QString& codigo, bool consolidacion);
// The accounts of the 2408 group whose lines carry a VAT rate of their
// own are the line rules' (journal/reglas/reglaslinea.h, TasaIVA).
// The bank account number (NumeroCuenta) has 20 characters; its first four
// digits are the bank's code, by which each bank's payment file offers the
// accounts with TransferenciaElectronica = 1.
inline constexpr int LargoNumeroCuenta = 20;
inline constexpr int LargoCodigoBanco = 4;
QString codigoBanco(const QString& numeroCuenta); // "" when it does not begin with four digits

} // namespace cuenta

// The segment widths for the settings' digit count, and the code rules
// that depend on them.
class EstructuraCodigo {
public:
    // cantDigCuenta: the digits of a level-5 code (9 or 10 in use). Above 6
    // the fifth segment has cantDigCuenta - 6 digits (at most 6, the
    // columns hold 12); 6 or less lies outside the design and gives the
    // default of 4.
    explicit EstructuraCodigo(int cantDigCuenta = 0);
    // From the settings value: no row (invalid), NULL or 0 give the default.
    static EstructuraCodigo desdeAjuste(const QVariant& cantDigCuenta);

    // Width of segment 1..5 (0 outside).
    int ancho(int segmento) const;
    // Length of a code of level 1..5 (0 outside).
    int largo(int nivel) const;
    int digitosCuenta() const { return largo(cuenta::NivelMaximo); }

    // The level whose length the code has, when it is digit text; 0 otherwise.
    int nivelDe(const QString& codigo) const;
    // True when the code is digit text of the length of its level.
    bool esCodigoDeNivel(const QString& codigo, int nivel) const;
    // The parent's code: "0" at level 1, "" for a code of no level.
    QString padreDe(const QString& codigo) const;

    // The five segment texts of a stored code of the given level: level 1
    // the whole code; level 5 the fifth segment is what follows position 6
    // (4 digits for a 10-digit code, 3 for a 9-digit one). Boxes past the
    // level are empty; a level outside 1-5 gives five empty texts.
    QStringList dividir(const QString& codigo, int nivel) const;
    // The segments, each trimmed, joined in order.
    static QString unir(const QStringList& segmentos);
    // A typed fifth segment padded on the left with "0" to its width; a
    // text of that width or longer stays as it is; empty gives zeros.
    QString rellenarQuinto(const QString& texto) const;

private:
    int quinto_;
};

} // namespace lib
