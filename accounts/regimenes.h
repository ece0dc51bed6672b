#pragma once
// Taxpayer regimes (REGIMEN): every third party names one. Shared by all
// companies. Codes are whole numbers 0-255 written in digits, because the
// journal and the quick-add hand-over carry a third party's regime as a
// small number.

#include <QString>
#include <optional>

#include "reports/encabezado.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

namespace regimen {
inline constexpr int CodigoMaximo = 255;
inline constexpr int LargoNombre = 50;
// The regime the payroll interfaces give the workers they create.
inline const QString Ordinario = QStringLiteral("1");
inline const QString MsgCodigo = QStringLiteral("El código del régimen debe ser un número entre 0 y 255!");
} // namespace regimen

class Regimenes {
public:
    explicit Regimenes(Conexion& c) : c_(c) {}

    // The number of a regime code: digits only (blanks around ignored),
    // 0 to 255; nullopt otherwise.
    static std::optional<int> comoNumero(const QString& codigo);

    // Inserts (nuevo) or renames a regime; the name is stored in capitals
    // (blanks around kept). A new code must be a number 0-255 (refused
    // with focus on "txtCodigo") and is stored without leading zeros.
    // "Registro duplicado!" for a code that exists; an update that finds
    // no row and any other failure give "Registros no se guardaron!".
    Resultado guardar(const QString& codigo, const QString& nombre, bool nuevo);
    // True when the regime was deleted; false when there is no such row or
    // third parties still name it.
    Resultado eliminar(const QString& codigo);

    static QString sqlListado();
    // The regime list on crpTablas.
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

} // namespace lib
