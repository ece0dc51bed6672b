#pragma once
// The bank data rules of the beneficiaries' window (frmTerceroTransferenciaE)
// over the third parties' own rules (accounts/terceros.h): the bank of an
// account is named by the account number's first four digits, so the
// window proposes it from the number and a bank that contradicts the
// number is refused. A payment file then tells a payment within the
// paying bank from one to another bank by the stored bank code.
//
//   Beneficiarios b(c);
//   cmbBancos->setTextoLigado(Beneficiarios::bancoPropuesto(txtCuenta->text()));
//   if (const Resultado r = b.guardar(datos, nuevo); !r) r.mostrar(this);

#include <QString>

#include "accounts/terceros.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

class Beneficiarios {
public:
    explicit Beneficiarios(Conexion& c) : c_(c) {}

    // The code of the bank an account number is held at (bancos::deCuenta);
    // "" when its first four digits name none of the list.
    static QString bancoPropuesto(const QString& cuenta);
    // Refused, with the focus on "cmbBancos", when the account number names
    // a bank and the code chosen is another one's.
    static Resultado verificarBanco(const QString& cuenta, const QString& codigoBanco);

    // Saves through Terceros::guardar. With the transfer flag set, a bank
    // left empty takes the account's, and one that contradicts the
    // account is refused before anything is written.
    Resultado guardar(DatosTercero d, bool nuevo);

private:
    Conexion& c_;
};

} // namespace lib
