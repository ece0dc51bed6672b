/*
 * Saves, deletes and lists the rows of CATEGORIAACTIVO. One column list keyed by Codigo serves
 * both the insert and the update, so the two cannot drift apart. Saving and deleting pass the code
 * through the same trimming and normalising, which makes both reach the same row. A database error
 * while saving comes back as a Resultado, whereas deleting answers with a bool and lets errors
 * other than an integrity refusal go on to the caller.
 */
#include "assets/categorias.h"

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"
#include "reports/listadocatalogo.h"
#include "services/sesion.h"

namespace lib {

const ListaColumnas<DatosCategoria>& columnasCategoria()
{
    using L = ListaColumnas<DatosCategoria>;
    // Built at the first call and shared by the later ones.
    static const L l(QStringLiteral("CATEGORIAACTIVO"), {
                                                            L::clave("Codigo", &DatosCategoria::Codigo),
                                                            L::campo("Nombre", &DatosCategoria::Nombre),
                                                        });
    return l;
}

Resultado Categorias::guardar(const DatosCategoria& datos, bool nuevo)
{
    DatosCategoria d;
    d.Codigo = normalizarCodigo(datos.Codigo.trimmed());
    d.Nombre = datos.Nombre.trimmed().toUpper().left(kLargoNombre);
    // Tested after normalising, on the code that would be stored. A code longer than kLargoCodigo
    // is refused, not cut, because its first characters could be another category's code; a long
    // name is simply cut.
    if (d.Codigo.isEmpty() || d.Codigo.size() > kLargoCodigo)
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtCodigo"),
                                  QStringLiteral("Error"));
    if (d.Nombre.isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtNombre"),
                                  QStringLiteral("Error"));
    try {
        if (nuevo)
            columnasCategoria().insertar(c_, d);
        else if (columnasCategoria().actualizar(c_, d) != 1)
            return Resultado::noGuardado();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // This window's own wording of a duplicate, told as every save
        // failure is: information icon, title "Información".
        return e.esDuplicado() ? Resultado::aviso(QStringLiteral("Registro duplicado!.")) : Resultado::errorGuardar(e);
    }
}

bool Categorias::eliminar(const QString& codigo)
{
    const QString k = normalizarCodigo(codigo.trimmed());
    try {
        // The register keeps the code without a foreign key: a category
        // in use stays, or its assets would lose it.
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE CodigoCategoria = ?"), {k}).toLongLong() > 0)
            return false;
        return c_.ejecutar(QStringLiteral("DELETE FROM CATEGORIAACTIVO WHERE Codigo = ?"), {k}) > 0;
    } catch (const ErrorBD& e) {
        // A constraint of the database that refuses the delete gives the same answer as the count
        // above.
        if (e.tipo() == TipoErrorBD::Integridad)
            return false;
        throw;
    }
}

QString Categorias::sqlBusqueda() { return QStringLiteral("SELECT Codigo, Nombre FROM CATEGORIAACTIVO ORDER BY Codigo"); }

// The limit goes after the ORDER BY, so the single row is the one with the lowest code.
QString Categorias::sqlPrimero(const Dialecto& d) { return sqlBusqueda() + d.limite(1); }

SentenciaReporte Categorias::reporte(const Sesion& s)
{
    return reporteCatalogo(s, QStringLiteral("CATEGORIAS"), QStringLiteral("Codigo"),
                           {{QStringLiteral("Nombre"), QStringLiteral("Nombre")}},
                           QStringLiteral("FROM CATEGORIAACTIVO ORDER BY Codigo"),
                           QStringLiteral("'' AS Etiqueta2, '' AS Valor2"));
}

} // namespace lib
