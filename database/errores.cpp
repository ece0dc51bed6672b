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

QString mensajeNoGuardado(const QString& motivo)
{
    const QString m = QStringLiteral("Registros no se guardaron!");
    return motivo.isEmpty() ? m : m + QLatin1Char('\n') + motivo;
}

QString mensajeGuardar(const ErrorBD& e, bool conTexto)
{
    if (e.esDuplicado())
        return conTexto ? QStringLiteral("Registro duplicado! ") + e.texto() : QStringLiteral("Registro duplicado!");
    return conTexto ? mensajeNoGuardado(e.texto()) : mensajeNoGuardado();
}

} // namespace lib
