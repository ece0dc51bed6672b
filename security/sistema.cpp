/*
 * Reads and writes the Sistemas table through one column list that ties each column to a field of
 * DatosSistema, so reading, inserting and updating agree on the columns. Saving turns a database
 * error into a result; the other methods catch nothing.
 */
#include "security/sistema.h"

#include "database/conexion.h"
#include "services/sesion.h"

namespace lib {

const ListaColumnas<DatosSistema>& columnasSistema()
{
    using L = ListaColumnas<DatosSistema>;
    using D = DatosSistema;
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const L l(QStringLiteral("Sistemas"), {
        L::campo("NombreSistema", &D::NombreSistema),
        L::campo("Descripcion", &D::Descripcion),
        L::campo("Version", &D::Version),
    });
    return l;
}

QString RegistroSistema::sqlConsulta(Conexion& c)
{
    // The row limit comes from the dialect because its syntax differs between engines.
    return QStringLiteral("SELECT NombreSistema AS Nombre, Descripcion, Version FROM Sistemas") + c.dialecto().limite(1);
}

std::optional<DatosSistema> RegistroSistema::leer() { return columnasSistema().leer(c_); }

bool RegistroSistema::hayRegistro() { return c_.valor(QStringLiteral("SELECT COUNT(*) FROM Sistemas")).toLongLong() > 0; }

Resultado RegistroSistema::guardar(const DatosSistema& d, bool nuevo)
{
    try {
        if (nuevo)
            columnasSistema().insertar(c_, d);
        else
            columnasSistema().actualizar(c_, d);
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // The flag is false for a duplicate and true for any other database error.
        return Resultado::errorGuardar(e, !e.esDuplicado());
    }
}

void RegistroSistema::eliminar() { c_.ejecutar(QStringLiteral("DELETE FROM Sistemas")); }

void RegistroSistema::reflejarEnSesion(Sesion& s, const DatosSistema& d)
{
    s.DescripcionSistema = d.Descripcion.trimmed();
    s.NombreDelSistema = d.NombreSistema.trimmed();
}

} // namespace lib
