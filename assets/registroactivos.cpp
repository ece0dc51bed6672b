/*
 * Supplies the queries for the assets in service and saves changes to one asset's description and
 * term. The constructor normalizes the two company codes once, and valores and guardar both use
 * them in that form. guardar checks the term against the months already processed and updates the
 * row in one transaction, which it confirms when exactly one row changed.
 */
#include "assets/registroactivos.h"

#include "company/activosfijos.h"
#include "company/controlajuste.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"

namespace lib {

namespace {
// The text ends inside its WHERE clause, so a further AND or an ORDER BY can follow it. The
// company and head company are bound first, in the order of valores(), and the serial of sqlActivo
// comes third.
const QString kSelect = QStringLiteral(
    "SELECT A.Serial, A.CodigoCategoria, A.TipoActivo, C.Nombre, A.Marca, A.Modelo, A.FechaAdq, A.FechaDep, "
    "A.MesDepreciacion, A.Descripcion, A.Status FROM ACTIVOFIJO A INNER JOIN CUENTACONTABLE C ON A.TipoActivo = C.Codigo "
    "WHERE A.Serial <> '*' AND A.Status = 1 AND A.Empresa = ? AND A.Matriz = ?");
} // namespace

RegistroActivos::RegistroActivos(Conexion& c, QString empresa, QString matriz)
    : c_(c), empresa_(normalizarCodigo(empresa)), matriz_(normalizarCodigo(matriz))
{
}

QVariantList RegistroActivos::valores() const { return {empresa_, matriz_}; }

QString RegistroActivos::sqlActivos() { return kSelect + QStringLiteral(" ORDER BY A.Serial"); }
QString RegistroActivos::sqlPrimero(const Dialecto& d) { return sqlActivos() + d.limite(1); }
QString RegistroActivos::sqlActivo() { return kSelect + QStringLiteral(" AND A.Serial = ?"); }

int RegistroActivos::mesesDepreciados(const QString& serial)
{
    return ControlAjuste(c_).mesesDepreciados(empresa_, matriz_, normalizarCodigo(serial.trimmed()));
}

Resultado RegistroActivos::guardar(const CambioActivo& cambio)
{
    const QString serial = normalizarCodigo(cambio.Serial.trimmed());
    if (serial.isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("TxtCodigoSerial"),
                                  QStringLiteral("Error"));
    try {
        Transaccion t(c_);
        // With 5 months processed a term of 5 is accepted and 4 is refused.
        if (cambio.MesDepreciacion < mesesDepreciados(serial))
            return Resultado::rechazo(
                QStringLiteral("¡Meses a depreciar debe ser mayor o igual a los meses depreciados!"), QStringLiteral("TxtMesDep"));
        DatosActivoFijo d;
        d.Empresa = empresa_;
        d.Matriz = matriz_;
        d.Serial = serial;
        d.CodigoCategoria = normalizarCodigo(cambio.CodigoCategoria);
        // Longer texts are cut to the register's lengths without a message.
        d.Marca = cambio.Marca.left(kLargoMarca);
        d.Modelo = cambio.Modelo.left(kLargoMarca);
        d.MesDepreciacion = cambio.MesDepreciacion;
        d.Descripcion = cambio.Descripcion.left(kLargoDescripcion);
        const int n = modificarDatosActivo(c_, d);
        // Zero rows means no asset matched; leaving before confirmar keeps the transaction
        // unconfirmed.
        if (n != 1)
            return Resultado::noGuardado();
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

} // namespace lib
