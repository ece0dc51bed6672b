#pragma once
// Reversible cipher of the database passwords kept in the workstation
// settings file and in company and settings rows. Each character is written
// as its decimal code (0..255 in the Western 8-bit code page), each digit
// as a symbol of a ten-entry table, and "?" closes each character's group.
//
// The table is the installation's key: every workstation and every stored
// value of one installation must use the same one. It is read from the
// setting "Cifrado/TablaSimbolos" of <program>/libranta.ini; when absent
// the built-in default applies (TablaCifradoPredeterminada).

#include <QString>
#include <stdexcept>

namespace lib {

// A text that cannot be enciphered or a stored value that cannot be read.
class ErrorCifrado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString texto() const { return QString::fromUtf8(what()); }
};

constexpr int LargoMaximoCifrado = 254;
extern const char16_t TablaCifradoPredeterminada[11];

// The table in use (empty before InicializarTablaCifrado).
const QString& TablaCifrado();
// Fills the table from the setting (or the default) the first time; later
// calls change nothing. Throws ErrorCifrado when the setting holds an
// invalid table.
void InicializarTablaCifrado();
// Why a table is not usable; empty when it is: ten distinct characters of
// the code page, none a digit, "?", a blank or a control character.
QString validarTablaCifrado(const QString& tabla);
// Tests and set-up tools: use this table from now on (validated).
void fijarTablaCifrado(const QString& tabla);
// Tests: forget the table, so the next use reads the setting again.
void reiniciarTablaCifrado();

// Plain text -> stored form. Throws ErrorCifrado for a text longer than 254
// characters or holding a character the code page lacks (which could not
// be read back).
QString Encriptar(const QString& plano);
// Stored form -> plain text. The variable is consumed (left empty). Throws
// ErrorCifrado for a text that is not in the stored form.
QString Desencriptar(QString& almacenado);
// Same, on a copy.
QString DesencriptarTexto(QString almacenado);

// Each decimal digit to its symbol (anything else counts as 0).
QString DigitosASimbolos(const QString& digitos);
// Each symbol to its digit; characters that are not symbols are dropped.
QString SimbolosADigitos(const QString& simbolos);

} // namespace lib
