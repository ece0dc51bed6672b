#pragma once
// The payroll database as the payroll interface reads it: the tables and
// columns it uses (Empresa, Concepto, Trabajador, Nomina, MovNomina,
// Liquidacion, MovLiquidacion, Utilidad, UtilidadComplemento, BONO,
// BONOTIPO, PRESTACION, MOVPRESTACION), written once for both engines, and a small
// demonstration data set to try the interface on a fresh machine. The
// payroll system owns its database; the accounting program only creates
// one for tests and demonstrations.
//
//   Conexion nomina;  nomina.abrir(p);
//   crearEsquemaNomina(nomina);
//   cargarDemoNomina(nomina, "J-1", "J-1", "S-1", QDate(2026, 12, 1));

#include <QDate>
#include <QString>

namespace lib {

class Conexion;

// Creates the tables (in one transaction).
void crearEsquemaNomina(Conexion& nomina);

// The demonstration data: two payroll companies posting into the head
// company (one of Tipo 1) and one into the branch, their employees,
// concepts, one closed fortnight (the first of the month of `mes`), one
// vacation, two settlements, the year's profit sharing and its
// complement, a bonus of each type per employee and the month's
// seniority provisions, all pending. The accounts they name are
// listed by cuentasDemoNomina().
void cargarDemoNomina(Conexion& nomina, const QString& matriz, const QString& sucursalMatriz, const QString& sucursal,
                      const QDate& mes);
// The accounts (code, name) the demonstration concepts and banks post to.
QList<QPair<QString, QString>> cuentasDemoNomina();

} // namespace lib
