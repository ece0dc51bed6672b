#pragma once
// Who holds each voucher still being keyed: the pending vouchers of the
// journal work table REGISTRO, with the user who keys them.

#include <QString>
#include <QStringList>

namespace lib {

class Conexion;

class AutoresComprobantes {
public:
    explicit AutoresComprobantes(Conexion& c) : c_(c) {}

    // False while the database has no journal work table.
    bool hayRegistro();

    // One row per pending voucher of every company and user (inner joins:
    // a voucher whose company or user row is gone is not listed): company,
    // company name, voucher type, number (empty until approved), user code,
    // user name, latest line date.
    static QString sql();

    // The box text for a chosen row (1-based texts in the statement's
    // column order, as the lookup returns them): seven labelled lines, each
    // ended by two carriage returns, the user's name before his code.
    static QString mensaje(const QStringList& fila);

private:
    Conexion& c_;
};

} // namespace lib
