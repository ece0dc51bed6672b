#pragma once
// The journal lines of the interfaces, the employee code and the employee
// as third party.
//
// Two forms of line: the payroll form (lineaNomina: the window's voucher
// date, document type "NM" or "RC", cost centre and serial "*", tax rates
// 12 and 8, creation date the voucher's "Hasta" date, every consolidation
// column 0) and the back-office form (lineaOficina: the same fixed values,
// with the mirror columns LineaPertenece and Tipo the run gives). The
// voucher number is set when the run draws it (CorridaInterfaz::escribir).
//
// An amount goes on its side as given, except that a negative one goes on
// the other side as a positive amount: a negative credit is a debit.

#include <QDate>
#include <QString>

#include "accounts/terceros.h"
#include "database/monto.h"
#include "database/movimiento.h"

namespace lib {

namespace interfaz {
// The voucher and document types are those of services/codigos.h
// (tipo_comprobante::nomina(), tipo_documento::nomina(), ...).
inline const QString kCuentaNominaPorPagar = QStringLiteral("250501");
inline const QString kTerceroEmpresaNomina = QStringLiteral("0000486");
inline constexpr int kLargoDescripcion = 85;
} // namespace interfaz

// What every line of one voucher of a payroll run shares.
struct CabeceraLinea {
    QString empresa, matriz, tipoComprobante, usuario;
    QDate fecha;                        // the voucher date
    QString tipoDocumento;              // "NM", "RC", ...
    QDate creacion;                     // FechaCreacion (a date, at midnight)
};

// Puts the amount on the debit (credito false) or credit side; a negative
// amount goes to the other side, positive.
void fijarImporte(LineaMovimiento& l, Monto monto, bool credito);

// One line of the payroll form.
LineaMovimiento lineaNomina(const CabeceraLinea& c, int linea, const QString& cuenta, const QString& tercero,
                            Monto monto, bool credito, const QString& descripcion);
// One line of the back-office form (LineaPertenece, Tipo of a mirror line).
LineaMovimiento lineaOficina(const CabeceraLinea& c, int linea, const QString& cuenta, const QString& tercero,
                             Monto monto, bool credito, const QString& descripcion, int lineaPertenece = 0,
                             int tipo = 0);

// The code under which an employee is a third party: nationality, "-",
// the cédula in eight digits (zero-padded on the left; a longer one in
// full), and "-" + the check digit when there is one: V-01234567-8.
QString codigoTrabajador(const QString& nacionalidad, const QString& cedula, const QString& digitoControl);

// A cédula as a key: trimmed, leading zeros dropped when it is all digits
// (the payroll tables hold it as a number in one place and as text in
// another).
QString claveCedula(const QString& cedula);

} // namespace lib
