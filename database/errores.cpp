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

QString mensajeGuardar(const ErrorBD& e)
{
    return e.esDuplicado() ? QStringLiteral("Registro duplicado!") : QStringLiteral("Registros no se guardaron!");
}

} // namespace lib
