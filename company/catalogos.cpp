/*
 * Maintains cost centres and user-defined value lists through column descriptions shared by
 * inserts, updates and reads. The save methods normalise their keys first, then insert or update
 * according to the nuevo flag, and an update succeeds only if exactly one row matched. Deletes
 * report success when a row went away, and ErrorBD is turned into a Resultado by each save and
 * delete. The listing functions only build SQL and leave running it to the caller.
 */
#include "company/catalogos.h"

#include "database/conexion.h"
#include "services/sesion.h"
#include "reports/listadocatalogo.h"

namespace lib {

namespace {
// The cost centre that stands for "none": never renamed, never deleted.
const QString kCentroNinguno = QStringLiteral("*");
} // namespace

// ---------------------------------------------------------------- centres

const ListaColumnas<DatosCentroCosto>& columnasCentroCosto()
{
    using L = ListaColumnas<DatosCentroCosto>;
    // Built on the first call and shared afterwards, which is why a reference can be returned. The
    // clave entry identifies the row; the campo entry is the value that a rename changes.
    static const L l(QStringLiteral("CENTROCOSTO"), {
        L::clave("Codigo", &DatosCentroCosto::Codigo),
        L::campo("Nombre", &DatosCentroCosto::Nombre),
    });
    return l;
}

Resultado CentrosCosto::guardar(const QString& codigo, const QString& nombre, bool nuevo)
{
    const DatosCentroCosto fila{normalizarCodigo(codigo), nombre.toUpper()};
    try {
        if (nuevo) {
            columnasCentroCosto().insertar(c_, fila);
            return Resultado::exito();
        }
        // The marker test comes first, so renaming "*" sends no statement and ends in noGuardado,
        // as does a code that matches no centre.
        if (fila.Codigo != kCentroNinguno && columnasCentroCosto().actualizar(c_, fila) == 1)
            return Resultado::exito();
        return Resultado::noGuardado();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

Resultado CentrosCosto::eliminar(const QString& codigo)
{
    try {
        // The marker is excluded in the statement itself, so asking to delete "*" removes zero
        // rows and falls through to sinEfecto, just like an unknown code.
        if (c_.ejecutar(QStringLiteral("DELETE FROM CENTROCOSTO WHERE Codigo = ? AND Codigo <> '*'"),
                        {normalizarCodigo(codigo)}) > 0)
            return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e); // rows that name the centre refuse it
    }
    return Resultado::sinEfecto();
}

QString CentrosCosto::sqlListado()
{
    return QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO WHERE Codigo <> '*' ORDER BY Codigo");
}

SentenciaReporte CentrosCosto::reporte(const Sesion& s)
{
    // Nombre is selected twice, once under its own name and once as Valor1. The filter and order
    // repeat those of sqlListado, so change both together to keep list and report alike.
    return reporteTablas(s, QStringLiteral("CENTROS DE COSTOS"), QStringLiteral("Codigo"),
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre AS Valor1")},
                         QStringLiteral("FROM CENTROCOSTO WHERE Codigo <> '*' ORDER BY Codigo"));
}

// ------------------------------------------------------------ value lists

QStringList TablaValores::listas()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT DISTINCT IdTabla FROM TABLA_VALORES ORDER BY IdTabla"));
    QStringList v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v << r.texto(QStringLiteral("IdTabla"));
    return v;
}

int TablaValores::siguienteCodigo(const QString& lista)
{
    // Codes are stored as text, so the maximum is taken over their integer value: as text "9"
    // would beat "10", while here the codes 9 and 10 give 11.
    const QVariant v = c_.valor(QStringLiteral("SELECT MAX(%1) FROM TABLA_VALORES WHERE IdTabla = ?")
                                    .arg(c_.dialecto().textoAEntero(QStringLiteral("Codigo"))),
                                {normalizarCodigo(lista.trimmed())});
    // A list without entries gives a NULL maximum, which counts as 0, so its first code is 1.
    return (v.isValid() && !v.isNull() ? v.toInt() : 0) + 1;
}

const ListaColumnas<DatosValor>& columnasTablaValores()
{
    using L = ListaColumnas<DatosValor>;
    static const L l(QStringLiteral("TABLA_VALORES"), {
        L::clave("IdTabla", &DatosValor::IdTabla),
        L::clave("Codigo", &DatosValor::Codigo),
        L::campo("Descripcion", &DatosValor::Descripcion),
    });
    return l;
}

std::optional<DatosValor> TablaValores::leer(const QString& lista, const QString& codigo)
{
    // The values follow the order of the clave entries, IdTabla and then Codigo. The code is only
    // trimmed, not normalised, matching how guardar treats it.
    return columnasTablaValores().leer(c_, {normalizarCodigo(lista.trimmed()), codigo.trimmed()});
}

Resultado TablaValores::guardar(const QString& lista, const QString& codigo, const QString& descripcion, bool nuevo)
{
    const QString id = normalizarCodigo(lista.trimmed());
    const QString k = codigo.trimmed();
    bool esNumero = false;
    // Conversion also fails for empty text and for numbers beyond 64 bits, so both are refused
    // below as not numeric.
    const qlonglong n = k.toLongLong(&esNumero);
    if (id.isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QString(), QStringLiteral("Error"));
    // The sign characters are tested separately because the conversion accepts "+5", and "-0"
    // becomes 0 and would pass the test for negatives.
    if (!esNumero || n < 0 || k.contains(QLatin1Char('+')) || k.contains(QLatin1Char('-')))
        return Resultado::rechazo(QStringLiteral("¡El campo debe ser tipo númerico!"), QString(), QStringLiteral("Error"));
    // A new entry stores its code as written by the number; a described
    // entry is found by the code as it stands.
    const DatosValor fila{id, nuevo ? QString::number(n) : k, descripcion.trimmed().toUpper()};
    try {
        if (nuevo) {
            columnasTablaValores().insertar(c_, fila);
            return Resultado::exito();
        }
        // Typing "007" for a new entry stores "7", but an update looks for "007" as typed, so an
        // existing entry must be addressed by its exact stored code.
        if (columnasTablaValores().actualizar(c_, fila) == 1)
            return Resultado::exito();
        return Resultado::noGuardado();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

Resultado TablaValores::eliminar(const QString& lista, const QString& codigo)
{
    try {
        // The code is not checked for being numeric here: text that matches no entry deletes
        // nothing and ends in sinEfecto.
        if (c_.ejecutar(QStringLiteral("DELETE FROM TABLA_VALORES WHERE IdTabla = ? AND Codigo = ?"),
                        {normalizarCodigo(lista.trimmed()), codigo.trimmed()}) > 0)
            return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
    return Resultado::sinEfecto();
}

QString TablaValores::sqlListado(const Dialecto& d)
{
    // The dialect supplies the text-to-integer expression, so within a list code 2 sorts before
    // 10.
    return QStringLiteral("SELECT IdTabla, Codigo, Descripcion FROM TABLA_VALORES ORDER BY IdTabla DESC, %1")
        .arg(d.textoAEntero(QStringLiteral("Codigo")));
}

} // namespace lib
