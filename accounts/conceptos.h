#pragma once
// ISLR withholding concepts (CONCEPTORET): for legal persons (PJ) and
// natural persons (PN) the base from which ISLR is withheld, the
// deductible amount, the percentage, an alias code and the detail account
// the withheld amount is posted to. Shared by all companies.

#include <QString>
#include <QVariantList>
#include <optional>

#include "reports/encabezado.h"
#include "database/monto.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

namespace concepto {
inline const QString Ninguno = QStringLiteral("*");
inline constexpr int LargoCodigo = 3;
inline constexpr int LargoDescripcion = 200;
inline constexpr int LargoAlias = 10;
inline constexpr int LargoCuenta = 12;
inline const QString MsgCuentaDetalle = QStringLiteral("Ingrese solo cuentas de detalle validas...!");
inline const QString MsgPorcentaje = QStringLiteral("¡El porcentaje no debe ser mayor a 100!");
} // namespace concepto

struct DatosConcepto {
    QString Codigo;
    QString Descripcion;      // stored as typed
    Monto BasePJ, BasePN;
    Monto DeduccionPJ, DeduccionPN;
    Decimal PorcentajePJ, PorcentajePN;  // two decimals
    QString AliasCodigoPJ, AliasCodigoPN;
    QString CuentaRetencionPJ, CuentaRetencionPN;
};

class Conceptos {
public:
    explicit Conceptos(Conexion& c) : c_(c) {}

    // Both withholding accounts must be detail accounts of the chart, the
    // PJ account checked first (focus on the failing box).
    Resultado validarCuentasRetencion(const QString& cuentaPJ, const QString& cuentaPN);

    // Inserts (nuevo) or updates a concept: code normalised, description as
    // typed, aliases and accounts trimmed, percentages at two decimals.
    // Amounts and percentages may not be negative, percentages not above
    // 100. "Registro duplicado!" for a code that exists; an update that
    // finds no row and any other failure give "Registros no se guardaron!".
    Resultado guardar(const DatosConcepto& d, bool nuevo);
    // True when the concept was deleted; false when there is no such row,
    // for the none marker, and when accounts still list it.
    Resultado eliminar(const QString& codigo);

    std::optional<DatosConcepto> leer(const QString& codigo);

    // The window's list; the amounts come as text in the "0.00" form.
    static QString sqlListado(const Dialecto& d);
    // The account lookup: every account, or those whose code begins with a
    // prefix; Status 1 marks the detail accounts. Values for the lookup
    // list (the prefix followed by "%", and "SinMsj").
    static QString sqlBuscarCuenta(bool conPrefijo);
    static QVariantList valoresBuscarCuenta(const QString& texto);
    // The pick list of concepts of the account window: code, description,
    // then the bases and deductions ("0.00" text) and the rates for legal
    // and natural persons; the none row left out.
    static QString sqlSeleccion(const Dialecto& d);
    // The concept list on crpTablas.
    static SentenciaReporte reporte(const Sesion& s);

private:
    bool esCuentaDeDetalle(const QString& cuenta);
    Conexion& c_;
};

} // namespace lib
