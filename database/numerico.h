#pragma once
// NUMERIC values as exact decimal text.
//
// Rates and percentages (NUMERIC(p,s) columns) travel between the program
// and the engines as decimal text, never through a double: PostgreSQL hands
// them over as text, and SQLite, which has no exact decimals, keeps them as
// text in columns of the declared type NUMERIC_TEXT(p,s) with the collation
// NUMERICO (see Dialecto::traducirEsquema). Every NUMERIC value read comes
// back in one form on both engines: "-2345678.905000" for a NUMERIC(18,6).

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>

namespace lib {

// The name of the SQLite collation that orders decimal texts by their value.
inline constexpr const char* kColacionNumerica = "NUMERICO";

// The exact text of a decimal number at `escala` decimals: a "-" for a
// value below zero, the whole digits without leading zeros (at least "0"),
// and, when escala > 0, a point and exactly `escala` decimals rounded half
// away from zero. With escala < 0 the number keeps its own decimals.
// Accepts what engines store: "12.5", " -0.375 ", "+3.", ".5", "1.0e-05".
// nullopt for a text that is no number.
std::optional<QByteArray> textoDecimalExacto(std::string_view texto, int escala);
// The same for a floating value some engine kept: the shortest text that
// reads back as that double, then rounded as above. nullopt for NaN and
// infinities.
std::optional<QByteArray> textoDecimalDeReal(double v, int escala);

// Total order of texts by their decimal value: numbers by value (so "5",
// "5.00" and "5e0" are equal), then every other text after all numbers, in
// byte order. The SQLite collation NUMERICO.
int compararTextoDecimal(std::string_view a, std::string_view b);
// The same over two QStrings (values of NUMERIC columns in a Recordset).
int compararTextoDecimal(const QString& a, const QString& b);

} // namespace lib
