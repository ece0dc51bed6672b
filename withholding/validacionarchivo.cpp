// The reader's checks that need the database are kept apart from the
// reader itself, which builds without it (tools/fuzz_archivo_retencion.sh).
#include "database/conexion.h"
#include "withholding/archivoretencion.h"

namespace lib {

Resultado ValidarEmpresaArchivo(const LecturaArchivoRetencion& archivo, const QString& empresaActual)
{
    if (archivo.detalles.isEmpty())
        return Resultado::rechazo(retencion::MsgArchivoSinMovimientos);
    // Every voucher, not only the first: a file that mixes suppliers is
    // not this company's.
    for (const DatosComprobanteRetencion& d : archivo.detalles)
        if (d.Tercero.isEmpty())
            return Resultado::rechazo(retencion::MsgArchivoNoValido);
    for (const DatosComprobanteRetencion& d : archivo.detalles)
        if (d.Tercero != empresaActual)
            return Resultado::rechazo(QStringLiteral("Archivo no pertenece a la empresa seleccionada...!"));
    return Resultado::exito();
}

Resultado ValidarRemitenteArchivo(Conexion& c, const LecturaArchivoRetencion& archivo)
{
    if (!archivo.hayEncabezado)
        return Resultado::rechazo(retencion::MsgArchivoSinMovimientos);
    const EncabezadoArchivoRetencion& e = archivo.encabezado;
    if (e.Empresa.isEmpty())
        return Resultado::rechazo(retencion::MsgArchivoNoValido);
    const QVariant n = c.valor(QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {e.Empresa});
    if (n.toLongLong() == 0)
        return Resultado::rechazo(QStringLiteral("El tercero ") + e.Empresa + QStringLiteral(" - ") + e.Nombre
                                  + QStringLiteral(" no existe ...!"));
    return Resultado::exito();
}

} // namespace lib
