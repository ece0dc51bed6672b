/*
 * Reads the whole script before opening the transaction, so a resource that cannot be opened
 * throws with nothing begun; the script then runs translated to the connection's dialect.
 */
#include "interfaces/esquemahermano.h"

#include <QFile>

#include "database/conexion.h"

namespace lib {

void aplicarEsquemaHermano(Conexion& hermana, const QString& recurso)
{
    QFile f(recurso);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("No se encontró el esquema %1.").arg(recurso));
    const QString guion = QString::fromUtf8(f.readAll());
    Transaccion t(hermana);
    hermana.ejecutarGuion(hermana.dialecto().traducirEsquema(guion));
    t.confirmar();
}

} // namespace lib
