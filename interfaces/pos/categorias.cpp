/*
 * Maintains the table that gives each store category its sales account and, optionally, its
 * returns account. Codes are trimmed and normalized when written, when read and when looked up, so
 * all these paths agree on one form of the key. The usual path is to load the table once into a
 * map and then resolve categories in memory, with an empty string standing for no account. Writes
 * run in transactions and report database errors as results for the window. The query builders
 * only return SQL text, and the caller runs it and binds its values.
 */
#include "interfaces/pos/categorias.h"

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"
#include "database/recordset.h"
#include <QSet>

namespace lib {

// The list is built on the first call and shared afterwards. The key finds the row on an update,
// and the two accounts are nullable because a category may lack either.
const ListaColumnas<CategoriaCuenta>& columnasCuentaContableLinea()
{
    using L = ListaColumnas<CategoriaCuenta>;
    using D = CategoriaCuenta;
    static const L l(QStringLiteral("CUENTACONTABLELINEA"), {
                                                                L::clave("CodigoLinea", &D::CodigoLinea),
                                                                L::campo("Nombre", &D::Nombre),
                                                                L::campoNulo("CodigoContable", &D::CodigoContable),
                                                                L::campoNulo("CodigoContableDevoluciones",
                                                                             &D::CodigoContableDevoluciones),
                                                            });
    return l;
}

// Here Codigo is the sales account's code, while the category's own is CodigoLinea. The names must
// match the column aliases of the joined query, and the two account names are read-only because
// they come from the accounts table.
const ListaColumnas<VistaCategoriaCuenta>& columnasVistaCategoria()
{
    using L = ListaColumnas<VistaCategoriaCuenta>;
    using D = VistaCategoriaCuenta;
    // Never written: the window's record, read from the join.
    static const L l(QStringLiteral("CUENTACONTABLELINEA"), {
                                                                L::clave("CodigoLinea", &D::CodigoLinea),
                                                                L::campo("Nombre", &D::Nombre),
                                                                L::campo("Codigo", &D::Codigo),
                                                                L::soloLectura("NombreCuenta", &D::NombreCuenta),
                                                                L::campo("CodigoContableDevoluciones",
                                                                         &D::CodigoContableDevoluciones),
                                                                L::soloLectura("NombreCuentaDevoluciones",
                                                                               &D::NombreCuentaDevoluciones),
                                                            });
    return l;
}

namespace {

// Null and blank become the same empty string, so callers have a single case of no account to
// test.
QString cuentaDe(const std::optional<QString>& c) { return c ? c->trimmed() : QString(); }

// The returns account, when the row names one, beside the sales account.
const QString kColumnasVista = QStringLiteral(
    "SELECT CodigoLinea, CUENTACONTABLELINEA.Nombre, CUENTACONTABLE.Codigo, CUENTACONTABLE.Nombre AS NombreCuenta, "
    "CUENTACONTABLELINEA.CodigoContableDevoluciones, DEVOLUCIONES.Nombre AS NombreCuentaDevoluciones "
    "FROM CUENTACONTABLELINEA INNER JOIN CUENTACONTABLE ON CUENTACONTABLE.Codigo = CUENTACONTABLELINEA.CodigoContable "
    "LEFT JOIN CUENTACONTABLE DEVOLUCIONES ON DEVOLUCIONES.Codigo = CUENTACONTABLELINEA.CodigoContableDevoluciones ");

// The account columns of every account lookup: code and name shown, the
// account's flags hidden, the row coloured by its status (1 an active
// account without children, 0 one with children, 3 an inactive one);
// codes of nine characters under `grupo` (a fixed code of this file).
QString seleccionCuentas(const QString& condicion, const QString& grupo = QStringLiteral("4135"))
{
    // The marker in LIKE '%1%' becomes the group, giving '4135%', which together with the length
    // takes 413501001 but not 4135 itself. The condition is appended after arg(), so its text is
    // not searched for markers. Status is tested first in the CASE, so an inactive account gets 3
    // even when it has children.
    return QStringLiteral(
               "SELECT CC.Codigo, CC.Nombre, CC.EsPadre AS \"~HDNEsPadre\", CC.CentroDeCosto AS \"~HDNCentrodeCosto\", "
               "CC.ManejaTerc AS \"~HDNManejaTerc\", CC.ManejaDoc AS \"~HDNManejaDoc\", CC.ActivoFijo AS \"~HDNActivoFijo\", "
               "CC.AjustDifCambio AS \"~HDNAjustDifCambio\", CC.ControlPago AS \"~HDNControlPago\", "
               "CC.ManejaRetIVA AS \"~HDNManejaRetIVA\", CC.CuentaRetIVA AS \"~HDNCuentaRetIVA\", "
               "CC.Consolidacion AS \"~HDNConsolidacion\", CC.ManejaDocAnexos AS \"~HDNManejaDocAnexos\", "
               "CC.ManejaReteFuente AS \"~HDNManejaReteFuente\", CC.Status AS \"~HDNStatus\", "
               "CASE WHEN CC.Status <> 1 THEN 3 WHEN CC.EsPadre = 0 THEN 1 ELSE 0 END AS Status "
               "FROM CUENTACONTABLE CC WHERE CC.Codigo LIKE '%1%' AND LENGTH(CC.Codigo) = 9 AND ")
               .arg(grupo)
           + condicion;
}

} // namespace

// An unknown category and one without an account both give an empty string. The code may come with
// spaces or unnormalized, since it is brought to the form of the map's keys first.
QString cuentaVentas(const MapaCategorias& m, const QString& categoria)
{
    const auto i = m.constFind(normalizarCodigo(categoria.trimmed()));
    return i == m.constEnd() ? QString() : cuentaDe(i->CodigoContable);
}

// There is no fallback to the sales account: an empty result means that the category names no
// returns account, and the caller decides what follows.
QString cuentaDevoluciones(const MapaCategorias& m, const QString& categoria)
{
    const auto i = m.constFind(normalizarCodigo(categoria.trimmed()));
    return i == m.constEnd() ? QString() : cuentaDe(i->CodigoContableDevoluciones);
}

// The result keeps the input order and the first occurrence of each category, with repeats
// recognized by their normalized code.
QVector<Categoria> categoriasSinCuenta(const QVector<Categoria>& categorias, const MapaCategorias& m, bool soloSeis)
{
    QVector<Categoria> faltan;
    QSet<QString> vistas;
    for (const Categoria& c : categorias) {
        if (soloSeis && c.Codigo.size() != 6)
            continue;
        const QString k = normalizarCodigo(c.Codigo.trimmed());
        if (vistas.contains(k))
            continue;
        // Marked as seen before the lookup, so a category that fills many sale lines is reported
        // once at most.
        vistas.insert(k);
        const auto i = m.constFind(k);
        // A category is listed when the map has no row for it or when its row holds a blank
        // account.
        if (i == m.constEnd() || (i->CodigoContable && i->CodigoContable->trimmed().isEmpty()))
            faltan.push_back(c);
    }
    return faltan;
}

// Cleans the fields, validates them in order and then writes. The first failed check returns at
// once, naming the control it concerns, and nothing has reached the database by then.
Resultado CuentasCategorias::guardar(const VistaCategoriaCuenta& datos)
{
    CategoriaCuenta d;
    d.CodigoLinea = normalizarCodigo(datos.CodigoLinea.trimmed());
    d.Nombre = datos.Nombre.trimmed().toUpper();
    d.CodigoContable = normalizarCodigo(datos.Codigo.trimmed());
    // The returns account is optional. A blank one stays unset instead of becoming an empty code,
    // and as the update includes this column, clearing it in the window clears it in the row.
    if (const QString devoluciones = normalizarCodigo(datos.CodigoContableDevoluciones.trimmed()); !devoluciones.isEmpty())
        d.CodigoContableDevoluciones = devoluciones;
    // A code that is too long is refused, because cutting it would turn it into another key; a
    // long name is simply cut further down.
    if (d.CodigoLinea.isEmpty() || d.CodigoLinea.size() > kLargoCodigo)
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtCodigo"),
                                  QStringLiteral("Error"));
    if (d.Nombre.isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtDescripcion"),
                                  QStringLiteral("Error"));
    // The account was assigned above even when blank, so reading the optional here is valid.
    if (d.CodigoContable->isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("btnCatalogo"),
                                  QStringLiteral("Error"));
    d.Nombre = d.Nombre.left(kLargoNombre);
    try {
        Transaccion t(c_);
        Paso paso(QStringLiteral("guardando la cuenta contable de la categoría"));
        // The update goes first, and zero rows affected means that the category is new and has to
        // be inserted. Both statements share the transaction.
        if (columnasCuentaContableLinea().actualizarCampos(
                c_, d,
                {QStringLiteral("Nombre"), QStringLiteral("CodigoContable"), QStringLiteral("CodigoContableDevoluciones")})
            == 0)
            columnasCuentaContableLinea().insertar(c_, d);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e, true);
    }
}

// False covers two cases: no row had that code, or the database refused the deletion because other
// data refers to the row. Other database errors go on to the caller.
bool CuentasCategorias::eliminar(const QString& codigo)
{
    try {
        return c_.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLELINEA WHERE CodigoLinea = ?"),
                           {normalizarCodigo(codigo.trimmed())})
               > 0;
    } catch (const ErrorBD& e) {
        if (e.tipo() == TipoErrorBD::Integridad)
            return false;
        throw;
    }
}

// Adds many categories, all or none. Rows without an account are left out and not counted, so five
// rows of which two have none write three. An empty list succeeds with a count of zero.
Resultado CuentasCategorias::insertarCuentas(const QVector<CategoriaCuenta>& filas, int* escritas)
{
    // Zeroed before any work, so a failed call reports no rows written. The pointer may be null
    // when the caller does not want the count.
    if (escritas)
        *escritas = 0;
    QVector<CategoriaCuenta> validas;
    for (const CategoriaCuenta& f : filas) {
        const QString cuenta = f.CodigoContable ? normalizarCodigo(f.CodigoContable->trimmed()) : QString();
        if (cuenta.isEmpty())
            continue;
        // A fresh record is filled with three fields only, so the returns account stays unset even
        // if the input row carried one.
        CategoriaCuenta d;
        d.CodigoLinea = normalizarCodigo(f.CodigoLinea.trimmed());
        d.Nombre = f.Nombre.trimmed().left(kLargoNombre);
        d.CodigoContable = cuenta;
        validas.push_back(d);
    }
    // Declared outside the try block so that the error message can name the category being written
    // when the failure came.
    QString actual;
    try {
        Transaccion t(c_);
        Paso paso(QStringLiteral("guardando las cuentas contables de las categorías"));
        for (const CategoriaCuenta& d : validas) {
            actual = d.CodigoLinea;
            // Unlike guardar, this inserts without trying an update first, so it is meant for
            // categories that have no row yet.
            columnasCuentaContableLinea().insertar(c_, d);
        }
        t.confirmar();
    } catch (const ErrorBD& e) {
        return Resultado::error(QStringLiteral("No se guardó ninguna cuenta: la categoría %1 no pudo guardarse.\n%2")
                                    .arg(actual, mensajeGuardar(e, true)),
                                QStringLiteral("Información"));
    }
    // The count is set only after the commit, when the rows are really stored.
    if (escritas)
        *escritas = int(validas.size());
    return Resultado::exito();
}

// Loads the whole table, so later lookups need no query. If two stored codes become equal once
// normalized, the row read last replaces the earlier one.
MapaCategorias CuentasCategorias::leerMapa()
{
    Paso paso(QStringLiteral("leyendo las cuentas contables de las categorías"));
    const auto& l = columnasCuentaContableLinea();
    // The same column list writes the SELECT and reads each row, so a column added to it reaches
    // both without further change here.
    Recordset r = c_.consultar(QStringLiteral("SELECT ") + l.listaSelect() + QStringLiteral(" FROM CUENTACONTABLELINEA"));
    MapaCategorias m;
    m.reserve(r.cantidad());
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        CategoriaCuenta d;
        l.leerFila(r, d);
        // The key is normalized again on reading, because a stored code may carry padding that the
        // lookups would not match.
        d.CodigoLinea = normalizarCodigo(d.CodigoLinea.trimmed());
        m.insert(d.CodigoLinea, d);
    }
    return m;
}

// The inner join on the sales account leaves out categories whose account is null or absent from
// the accounts table, while the left join keeps those without a returns account.
QString CuentasCategorias::sqlBusqueda() { return kColumnasVista + QStringLiteral("ORDER BY CUENTACONTABLELINEA.Nombre"); }

// The limit comes after the ordering, so this gives the first category by name.
QString CuentasCategorias::sqlPrimero(const Dialecto& d) { return sqlBusqueda() + d.limite(1); }

// The caller binds one value, the category code, in its normalized form, since the comparison is
// made against the code as stored.
QString CuentasCategorias::sqlCategoria(const Dialecto& d)
{
    return kColumnasVista + QStringLiteral("WHERE CodigoLinea = ?") + d.limite(1);
}

CuentasCategorias::ConsultaCuentas CuentasCategorias::sqlCuentasVenta()
{
    return sqlCuentasVenta(false, QString());
}

// Joins the non-consolidation accounts with the receivable account: the given one for a branch,
// otherwise those of the companies with Status 1. UNION drops repeats, so an account that meets
// both conditions appears once.
CuentasCategorias::ConsultaCuentas CuentasCategorias::sqlCuentasVenta(bool sucursal, const QString& cuentaPorCobrar)
{
    ConsultaCuentas q;
    q.sql = seleccionCuentas(QStringLiteral("CC.Consolidacion = 0 UNION "));
    if (sucursal) {
        q.sql += seleccionCuentas(QStringLiteral("CC.Codigo = ? "));
        // The branch form has one placeholder and fills one value; the other form has none and
        // leaves the list empty. Callers can therefore bind the list as it comes.
        q.valores << normalizarCodigo(cuentaPorCobrar.trimmed());
    } else {
        q.sql += seleccionCuentas(QStringLiteral("CC.Codigo IN (SELECT CuentaPorCobrar FROM EMPRESA WHERE Status = 1) "));
    }
    // In a UNION the ordering applies to the combined result and may stand only at the end; column
    // 1 is the account code.
    q.sql += QStringLiteral("ORDER BY 1");
    return q;
}

// Returns accounts come from group 4175 instead of the default 4135. A single SELECT is enough
// here, so the ordering travels inside the condition and there is nothing to bind.
CuentasCategorias::ConsultaCuentas CuentasCategorias::sqlCuentasDevolucion()
{
    return {seleccionCuentas(QStringLiteral("CC.Consolidacion = 0 ORDER BY 1"), QStringLiteral("4175")), {}};
}

} // namespace lib
