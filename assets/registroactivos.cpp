#include "assets/registroactivos.h"

#include "company/controlajuste.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"

namespace lib {

namespace {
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
        if (cambio.MesDepreciacion < mesesDepreciados(serial))
            return Resultado::rechazo(
                QStringLiteral("¡Meses a depreciar debe ser mayor o igual a los meses depreciados!"), QStringLiteral("TxtMesDep"));
        // Only the descriptive data and the term; the account, the dates and
        // the status belong to the journal's lines.
        const int n = c_.ejecutar(
            QStringLiteral("UPDATE ACTIVOFIJO SET CodigoCategoria = ?, Marca = ?, Modelo = ?, MesDepreciacion = ?, "
                           "Descripcion = ? WHERE Serial = ? AND Empresa = ? AND Matriz = ? AND Status = 1 AND Serial <> '*'"),
            {normalizarCodigo(cambio.CodigoCategoria), cambio.Marca.left(kLargoMarca), cambio.Modelo.left(kLargoMarca),
             cambio.MesDepreciacion, cambio.Descripcion.left(kLargoDescripcion), serial, empresa_, matriz_});
        if (n != 1)
            return Resultado::noGuardado();
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

} // namespace lib
