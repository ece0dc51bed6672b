#pragma once
// A stretch of statements without the connection's statement time limit
// (a report's own query, a year-end closing): the previous limit comes
// back when the guard goes. SQLite has no limit to lift.
//
//   { SinLimiteDeTiempo sinLimite(c); ... the long statements ... }

#include <QString>

#include "database/conexion.h"
#include "database/dialecto.h"

namespace lib {

class SinLimiteDeTiempo {
public:
    explicit SinLimiteDeTiempo(Conexion& c) : c_(c)
    {
        const QString leer = c.dialecto().leerLimiteTiempo();
        if (leer.isEmpty())
            return;
        previo_ = c.valor(leer).toString();
        c.valor(c.dialecto().fijarLimiteTiempo(), {QStringLiteral("0")});
        activo_ = true;
    }
    ~SinLimiteDeTiempo()
    {
        if (!activo_)
            return;
        try {
            c_.valor(c_.dialecto().fijarLimiteTiempo(), {previo_});
        } catch (...) {
            // error ignored: a destructor; the next statement reports a broken connection
        }
    }
    SinLimiteDeTiempo(const SinLimiteDeTiempo&) = delete;
    SinLimiteDeTiempo& operator=(const SinLimiteDeTiempo&) = delete;

private:
    Conexion& c_;
    QString previo_;
    bool activo_ = false;
};

} // namespace lib
