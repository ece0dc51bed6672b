#pragma once
// The payroll database's employees (Trabajador) as third parties of the
// accounting database.
//
//   const auto fichas = leerTrabajadores(nomina, cedulas);      // one read
//   ... an employee without a row is refused by the run (faltantes) ...
//   corrida.agregarTerceros(tercerosDeTrabajadores(fichas));    // created if missing
//
// When an employee has rows in several payroll companies, the row with the
// highest DigitoControl wins (a NULL one loses to any value).

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include "accounts/terceros.h"

namespace lib {

class Conexion;

struct FichaTrabajador {
    QString cedula, nombre, apellido, direccion, nacionalidad, digitoControl;
    bool conDigito = false; // DigitoControl not NULL
    QString codigo() const;  // the employee code (lineas.h codigoTrabajador)
};

// The employees of the given cédulas (claveCedula keys), one read of the
// payroll connection.
QHash<QString, FichaTrabajador> leerTrabajadores(Conexion& nomina, const QSet<QString>& cedulas);

// The third party of an employee: code, "Apellido Nombre", address,
// natural person of regime 1, no phones, no withholding, not the tax
// authority.
DatosTercero terceroDeTrabajador(const FichaTrabajador& f);

} // namespace lib
