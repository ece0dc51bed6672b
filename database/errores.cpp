#include "database/errores.h"

namespace lib {

ErrorBD::ErrorBD(TipoErrorBD tipo, QString codigoNativo, QString texto, QString sql)
    : std::runtime_error(texto.toStdString())
    , tipo_(tipo)
    , codigo_(std::move(codigoNativo))
    , texto_(std::move(texto))
    , sql_(std::move(sql))
{
}

bool ErrorBD::esBloqueo() const
{
    // SQLite reports a number (primary code in the low byte), PostgreSQL a
    // five-character SQLSTATE.
    bool numerico = false;
    const int codigo = codigo_.toInt(&numerico);
    if (numerico) {
        constexpr int Ocupada = 5, Bloqueada = 6; // SQLITE_BUSY, SQLITE_LOCKED
        return (codigo & 0xff) == Ocupada || (codigo & 0xff) == Bloqueada;
    }
    return codigo_ == QLatin1String("55P03") || codigo_ == QLatin1String("40P01") || codigo_ == QLatin1String("40001");
}

QString mensajeGuardar(const ErrorBD& e)
{
    return e.esDuplicado() ? QStringLiteral("Registro duplicado!") : QStringLiteral("Registros no se guardaron!");
}

} // namespace lib
