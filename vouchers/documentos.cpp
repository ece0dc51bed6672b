/*
 * Saves, deletes, looks up and lists document types. The methods that take a code trim and
 * normalise it in the same way, so a type saved under one spelling is found again by status and
 * eliminar. guardar and eliminar turn database errors into a Resultado, while status has no
 * handler and lets them pass to its caller.
 */
#include "vouchers/documentos.h"

#include "database/conexion.h"
#include "services/sesion.h"
#include "vouchers/codigos.h"
#include "reports/listadocatalogo.h"

namespace lib {

namespace {
const QString kDuplicado = QStringLiteral("Registro duplicado!.");
} // namespace

const ListaColumnas<DatosDocumento>& columnasDocumento()
{
    using L = ListaColumnas<DatosDocumento>;
    // Built once, on the first call, and shared afterwards. Codigo is the only key column, so an
    // update finds its row by it and cannot rename it.
    static const L l(QStringLiteral("DOCUMENTO"), {
                                                      L::clave("Codigo", &DatosDocumento::Codigo),
                                                      L::campo("Nombre", &DatosDocumento::Nombre),
                                                      L::campo("Observacion", &DatosDocumento::Observacion),
                                                      L::campo("CompraExcenta", &DatosDocumento::CompraExcenta),
                                                      L::campo("Status", &DatosDocumento::Status),
                                                  });
    return l;
}

Resultado Documentos::guardar(const DatosDocumento& datos, bool nuevo)
{
    DatosDocumento d = datos;
    d.Codigo = normalizarCodigo(datos.Codigo.trimmed());
    // The cut comes last because toUpper can lengthen a text: "ß" becomes "SS".
    d.Nombre = datos.Nombre.trimmed().toUpper().left(kLargoNombre);
    d.Observacion = datos.Observacion.trimmed().toUpper().left(kLargoObservacion);
    // Any nonzero flag is stored as 1.
    d.CompraExcenta = datos.CompraExcenta ? 1 : 0;
    d.Status = datos.Status ? 1 : 0;
    // A code that is too long is refused, not cut: a shortened code could name another type.
    if (d.Codigo.isEmpty() || d.Codigo.size() > kLargoCodigo)
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtCodigo"),
                                  QStringLiteral("Error"));
    try {
        if (nuevo)
            columnasDocumento().insertar(c_, d);
        else if (columnasDocumento().actualizar(c_, d) != 1)
            return Resultado::noGuardado();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // This window's own wording of a duplicate, told as every save
        // failure is: information icon, title "Información".
        return e.esDuplicado() ? Resultado::aviso(kDuplicado) : Resultado::errorGuardar(e);
    }
}

Resultado Documentos::eliminar(const QString& codigo)
{
    try {
        // No matching row is told apart from a database refusal, which arrives as an exception.
        return c_.ejecutar(QStringLiteral("DELETE FROM DOCUMENTO WHERE Codigo = ?"), {normalizarCodigo(codigo.trimmed())}) > 0
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
}

std::optional<int> Documentos::status(const QString& codigo)
{
    const QVariant v =
        c_.valor(QStringLiteral("SELECT Status FROM DOCUMENTO WHERE Codigo = ?"), {normalizarCodigo(codigo.trimmed())});
    // An invalid value means that no row has the code.
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

QString Documentos::sqlBusqueda()
{
    return QStringLiteral("SELECT Codigo,Nombre,Observacion,CompraExcenta,Status FROM DOCUMENTO WHERE Codigo <> '%1' "
                          "ORDER BY Codigo")
        .arg(tipo_documento::ninguno());
}

// The limit goes after ORDER BY, so the one row kept is the lowest code.
QString Documentos::sqlPrimero(const Dialecto& d) { return sqlBusqueda() + d.limite(1); }

SentenciaReporte Documentos::reporte(const Sesion& s)
{
    // Each pair is a printed heading and its column. The filter matches that of sqlBusqueda, so
    // list and report show the same types.
    return reporteCatalogo(s, QStringLiteral("DOCUMENTOS"), QStringLiteral("Codigo"),
                           {{QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                            {QStringLiteral("Observación"), QStringLiteral("Observacion")}},
                           QStringLiteral("FROM DOCUMENTO WHERE Codigo <> '%1' ORDER BY Codigo").arg(tipo_documento::ninguno()));
}

} // namespace lib
