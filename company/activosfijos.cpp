/*
 * Writes and deletes fixed assets, each function with a single SQL statement on the connection it
 * receives. Inserts go through the column list, while the deletions and the edit of descriptive
 * data use their own SQL with the conditions in the WHERE. A refused operation is therefore not an
 * error: it returns 0 rows, just as a missing asset does.
 */
#include "company/activosfijos.h"

#include "database/conexion.h"

namespace lib {

namespace {
const QString kNinguno = QStringLiteral("*");
const QString kPorDefecto = QStringLiteral("DEFECTO");
} // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. A
// field added to DatosActivoFijo is stored by insertar only once it is listed here; campoNulo
// serves the optional ones.
const ListaColumnas<DatosActivoFijo>& columnasActivoFijo()
{
    using L = ListaColumnas<DatosActivoFijo>;
    using D = DatosActivoFijo;
    static const L l(QStringLiteral("ACTIVOFIJO"), {
        L::clave("Empresa", &D::Empresa),
        L::clave("Matriz", &D::Matriz),
        L::clave("Serial", &D::Serial),
        L::campo("TipoActivo", &D::TipoActivo),
        L::campoNulo("CodigoCategoria", &D::CodigoCategoria),
        L::campo("Marca", &D::Marca),
        L::campo("Modelo", &D::Modelo),
        L::campoNulo("FechaAdq", &D::FechaAdq),
        L::campoNulo("FechaDep", &D::FechaDep),
        L::campo("MesDepreciacion", &D::MesDepreciacion),
        L::campo("Descripcion", &D::Descripcion),
        L::campo("Status", &D::Status),
    });
    return l;
}

void crearActivoNinguno(Conexion& c, const QString& empresa, const QString& matriz, const QDate& fecha)
{
    DatosActivoFijo a;
    a.Empresa = empresa;
    a.Matriz = matriz;
    a.Serial = kNinguno;
    a.TipoActivo = kNinguno;
    a.CodigoCategoria = QStringLiteral("0");
    a.Marca = a.Modelo = a.Descripcion = kPorDefecto;
    a.FechaAdq = a.FechaDep = fecha;
    a.MesDepreciacion = 0;
    a.Status = reglas::ActivoRetirado;
    columnasActivoFijo().insertar(c, a);
}

int borrarActivosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz)
{
    return c.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ?"), {empresa, matriz});
}

int borrarActivo(Conexion& c, const QString& empresa, const QString& matriz, const QString& serial)
{
    return c.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Serial = ?"),
                      {empresa, matriz, serial});
}

// Check and deletion are one statement. The key is bound three times, serial first, unlike the
// order of the parameters.
int borrarActivoSinUso(Conexion& c, const QString& empresa, const QString& matriz, const QString& serial)
{
    return c.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Serial = ? AND Empresa = ? AND Matriz = ? AND "
                                     "Serial <> '*' AND "
                                     "NOT EXISTS (SELECT 1 FROM REGISTRO WHERE Serial = ? AND Empresa = ? AND Matriz = ?) AND "
                                     "NOT EXISTS (SELECT 1 FROM MOVIMIENTO WHERE Serial = ? AND Empresa = ? AND Matriz = ?)"),
                      {serial, empresa, matriz, serial, empresa, matriz, serial, empresa, matriz});
}

// An asset named only by purchase lines (type 1) leaves the subquery empty and is deleted; one
// line of another type returns its serial and keeps it. Because the subquery filters on Serial =
// ?, it cannot return NULL, which would make NOT IN match nothing.
int borrarActivoSinVariaciones(Conexion& c, const QString& empresa, const QString& matriz, const QString& serial)
{
    return c.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Serial = ? AND Empresa = ? AND Matriz = ? AND Serial <> '*' "
                                     "AND Serial NOT IN (SELECT Serial FROM REGISTRO WHERE Serial = ? AND TipoMovActivo <> 1 AND "
                                     "Empresa = ? AND Matriz = ? UNION SELECT Serial FROM MOVIMIENTO WHERE Serial = ? AND "
                                     "TipoMovActivo <> 1 AND Empresa = ? AND Matriz = ?)"),
                      {serial, empresa, matriz, serial, empresa, matriz, serial, empresa, matriz});
}

int modificarDatosActivo(Conexion& c, const DatosActivoFijo& d)
{
    return c.ejecutar(
        QStringLiteral("UPDATE ACTIVOFIJO SET CodigoCategoria = ?, Marca = ?, Modelo = ?, MesDepreciacion = ?, "
                       "Descripcion = ? WHERE Serial = ? AND Empresa = ? AND Matriz = ? AND Status = 1 AND Serial <> '*'"),
        {d.CodigoCategoria ? QVariant(*d.CodigoCategoria) : QVariant(), d.Marca, d.Modelo, d.MesDepreciacion, d.Descripcion,
         d.Serial, d.Empresa, d.Matriz});
}

} // namespace lib
