#pragma once
// Rights granted to user groups that the voucher windows ask about, and
// single facts about vouchers, the current company and the store
// databases.

#include <QString>

namespace lib {

class Conexion;

// A user has a right when any of his groups has the flag set to 1.
bool PuedeIncluirTercero(const QString& usuario);
bool PuedeVerUltimoMovimiento(const QString& usuario);
bool PuedeModificarMovimiento(const QString& usuario);
// 1 when one of the user's groups may modify every user's vouchers, else 0.
int ModificaTodosLosMovimientos(const QString& usuario);

bool PuedeIncluirTercero(Conexion& c, const QString& usuario);
bool PuedeVerUltimoMovimiento(Conexion& c, const QString& usuario);
bool PuedeModificarMovimiento(Conexion& c, const QString& usuario);
int ModificaTodosLosMovimientos(Conexion& c, const QString& usuario);

// The payment-voucher flag of a voucher type; false when the type does not
// exist. A null flag throws std::runtime_error.
bool EsComprobanteEgreso(const QString& tipo);
bool EsComprobanteEgreso(Conexion& c, const QString& tipo);

// True when the current company's row is closed (Status 0); false when it
// is open or missing.
bool EmpresaInactiva();
bool EmpresaInactiva(Conexion& c);

// Server, login and deciphered password of the store databases; three
// empty texts when PARAMETRO has no row. Null columns throw
// std::runtime_error; a password not in the stored form throws
// ErrorCifrado.
void LeerServidorDasmir(QString& servidor, QString& usuario, QString& clave);
void LeerServidorDasmir(Conexion& c, QString& servidor, QString& usuario, QString& clave);

} // namespace lib
