/*
 * Checks, saves, deletes and reads cheque layouts and the cheque books that point at them through
 * NumeroFormato. One column list per table drives its inserts and updates, and the layout list
 * also reads a layout back from a query. Saves and deletes turn database exceptions into a
 * Resultado, while the lookups let them reach the caller. Layout numbers arrive as text and pass
 * one strict parser before they reach a query. The remaining functions only build SQL text or
 * report definitions.
 */
#include "vouchers/cheques.h"

#include "database/conexion.h"
#include "services/sesion.h"
#include "reports/listadocatalogo.h"

namespace lib {

namespace {
const QString kDuplicado = QStringLiteral("Registro duplicado!");
const QString kNoSeGuardaron = QStringLiteral("Registros no se guardaron!");

// Gives a number only for one to four plain digits after trimming, so toInt can neither fail nor
// overflow: " 0012 " gives 12, while "", "-5", "12a" and "12345" give nothing.
std::optional<int> numeroDe(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > formato_cheque::LargoNumero)
        return std::nullopt;
    // The range test admits ASCII digits only; QChar::isDigit would also accept digits of other
    // scripts.
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    return t.toInt();
}

// Only a duplicate key gets its own text; every other database failure ends in the general one,
// without the driver's detail.
Resultado errorGuardar(const ErrorBD& e)
{
    return Resultado::aviso(e.esDuplicado() ? kDuplicado : kNoSeGuardaron);
}
} // namespace

const ListaColumnas<DatosFormatoCheque>& columnasFormatoCheque()
{
    using L = ListaColumnas<DatosFormatoCheque>;
    using D = DatosFormatoCheque;
    // Built on the first call and then shared, so it does not depend on the start-up order of
    // globals in other source files.
    static const L l(QStringLiteral("FORMATOCHEQUE"), {
                                                          L::clave("Numero", &D::Numero),
                                                          L::campo("Nombre", &D::Nombre),
                                                          L::campo("Ruta", &D::Ruta),
                                                          L::campo("Orientacion", &D::Orientacion),
                                                      });
    return l;
}

const ListaColumnas<DatosChequeBanco>& columnasChequeBanco()
{
    using L = ListaColumnas<DatosChequeBanco>;
    using D = DatosChequeBanco;
    static const L l(QStringLiteral("CHEQUESBANCO"), {
                                                         L::clave("Codigo", &D::Codigo),
                                                         L::campo("Nombre", &D::Nombre),
                                                         L::campo("NumeroFormato", &D::NumeroFormato),
                                                     });
    return l;
}

bool formato_cheque::nombreValido(const QString& nombre)
{
    // Dots are refused only when they are the whole name: "a..b" passes, while "../a" falls on its
    // slash and "C:a" on its colon.
    const QString n = nombre.trimmed();
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && !n.contains(QLatin1Char(':'))
           && n != QLatin1String(".") && n != QLatin1String("..");
}

// ---------------------------------------------------------------- layouts

Resultado FormatosCheque::guardar(const DatosFormatoCheque& datos, bool nuevo)
{
    DatosFormatoCheque d = datos;
    // The name is trimmed and cut to 100 characters before it is checked, so the check sees the
    // text that will be stored.
    d.Nombre = datos.Nombre.trimmed().left(formato_cheque::LargoNombre);
    // Anything but 2 is stored as 1, so an orientation of 0 or 7 becomes vertical and the column
    // receives no third value from here.
    d.Orientacion = datos.Orientacion == formato_cheque::Horizontal ? formato_cheque::Horizontal : formato_cheque::Vertical;
    if (!formato_cheque::nombreValido(d.Nombre))
        return Resultado::rechazo(formato_cheque::MsgNombreInvalido, QStringLiteral("txtNombre"));
    try {
        // An insert reports a number already in use by throwing; an update reports a vanished row
        // by its count, which must be exactly 1. Both outcomes therefore need their own handling.
        if (nuevo)
            columnasFormatoCheque().insertar(c_, d);
        else if (columnasFormatoCheque().actualizar(c_, d) != 1)
            return Resultado::aviso(kNoSeGuardaron);
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return errorGuardar(e);
    }
}

// Text that is not a valid number ends as "no effect" without touching the database, the same
// result as a number that matches no row.
Resultado FormatosCheque::eliminar(const QString& numero)
{
    const std::optional<int> n = numeroDe(numero);
    if (!n)
        return Resultado::sinEfecto();
    try {
        return c_.ejecutar(QStringLiteral("DELETE FROM FORMATOCHEQUE WHERE Numero = ?"), {*n}) > 0
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e); // an integrity refusal: a cheque book still prints on it
    }
}

std::optional<int> FormatosCheque::orientacion(const QString& numero)
{
    const std::optional<int> n = numeroDe(numero);
    if (!n)
        return std::nullopt;
    const QVariant v = c_.valor(QStringLiteral("SELECT Orientacion FROM FORMATOCHEQUE WHERE Numero = ?"), {*n});
    // A stored NULL counts as no orientation; without this test toInt would turn it into 0, which
    // is neither of the two orientations.
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<DatosFormatoCheque> FormatosCheque::deChequera(const QString& codigoChequera)
{
    // The inner join yields no row when either the book or its layout is missing, so one test
    // covers both. The selected columns are those of columnasFormatoCheque, which leerFila uses
    // below; keep the two in step.
    const Recordset r = c_.consultar(QStringLiteral("SELECT F.Numero, F.Nombre, F.Ruta, F.Orientacion FROM FORMATOCHEQUE F "
                                                    "INNER JOIN CHEQUESBANCO B ON F.Numero = B.NumeroFormato "
                                                    "WHERE B.Codigo = ?"),
                                     {codigoChequera});
    if (r.vacio())
        return std::nullopt;
    DatosFormatoCheque d;
    columnasFormatoCheque().leerFila(r, d);
    return d;
}

QString FormatosCheque::sqlBusqueda() { return QStringLiteral("SELECT Numero, Nombre FROM FORMATOCHEQUE ORDER BY Nombre"); }

QString FormatosCheque::sqlPrimero(const Dialecto& d)
{
    // Ordered by number, unlike the search above, so the first record is the lowest number and not
    // the first name. The dialect's limit goes after the ORDER BY.
    return QStringLiteral("SELECT Numero, Nombre FROM FORMATOCHEQUE ORDER BY Numero") + d.limite(1);
}

SentenciaReporte FormatosCheque::reporte(const Sesion& s)
{
    // The orientation is turned into words inside the SQL: 2 prints HORIZONTAL and everything
    // else, NULL included, prints VERTICAL, matching the fallback used when saving.
    return reporteCatalogo(s, QStringLiteral("FORMATOS DE CHEQUES"), QStringLiteral("Numero"),
                           {{QStringLiteral("Nombre"), QStringLiteral("Nombre")},
                            {QStringLiteral("Orientación"),
                             QStringLiteral("CASE WHEN Orientacion = %1 THEN 'HORIZONTAL' ELSE 'VERTICAL' END AS Orientacion")
                                 .arg(formato_cheque::Horizontal)}},
                           QStringLiteral("FROM FORMATOCHEQUE ORDER BY Numero"));
}

// ---------------------------------------------------------------- cheque books

Resultado ChequesBanco::guardar(const DatosChequeBanco& datos, bool nuevo)
{
    DatosChequeBanco d = datos;
    // Only blanks at the end go; leading ones are part of the code, so " 12  " is kept as " 12".
    while (d.Codigo.endsWith(QLatin1Char(' ')))
        d.Codigo.chop(1);
    d.Nombre = datos.Nombre.trimmed().toUpper();
    try {
        if (nuevo) {
            // The duplicate test asks the dialect for the code comparison instead of relying on
            // the key alone. If another workstation inserts the same code after this count, the
            // key violation still gives the same message through errorGuardar.
            if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM CHEQUESBANCO WHERE ") + c_.dialecto().codigoIgual(QStringLiteral("Codigo")),
                         {d.Codigo})
                    .toLongLong() > 0)
                return Resultado::aviso(kDuplicado);
            columnasChequeBanco().insertar(c_, d);
        } else if (columnasChequeBanco().actualizar(c_, d) != 1) {
            return Resultado::aviso(kNoSeGuardaron);
        }
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return errorGuardar(e);
    }
}

Resultado ChequesBanco::eliminar(const QString& codigo)
{
    try {
        // No deleted row means "no effect"; a refusal by the database arrives as an exception and
        // becomes an error result.
        return c_.ejecutar(QStringLiteral("DELETE FROM CHEQUESBANCO WHERE Codigo = ?"), {codigo}) > 0
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
}

QString ChequesBanco::sqlBusqueda()
{
    return QStringLiteral("SELECT B.Codigo, B.Nombre, B.NumeroFormato AS Formato FROM CHEQUESBANCO B "
                          "INNER JOIN FORMATOCHEQUE F ON B.NumeroFormato = F.Numero ORDER BY B.Codigo");
}

// The search is already ordered by code, so limiting it gives the book with the lowest code among
// those that have a layout.
QString ChequesBanco::sqlPrimero(const Dialecto& d) { return sqlBusqueda() + d.limite(1); }

QString ChequesBanco::sqlFormatos() { return QStringLiteral("SELECT Numero, Nombre FROM FORMATOCHEQUE ORDER BY Nombre"); }

// Reads the books alone, so a book whose layout is missing appears here although the joined search
// leaves it out.
QString ChequesBanco::sqlLista() { return QStringLiteral("SELECT Codigo, Nombre FROM CHEQUESBANCO ORDER BY Nombre"); }

SentenciaReporte ChequesBanco::reporte(const Sesion& s)
{
    // Both joined tables have a Nombre column, so the columns carry their table prefix and the
    // layout's name is renamed to Formato.
    return reporteCatalogo(s, QStringLiteral("FORMATOS CHEQUES"), QStringLiteral("B.Codigo"),
                           {{QStringLiteral("Nombre"), QStringLiteral("B.Nombre")},
                            {QStringLiteral("Formato"), QStringLiteral("F.Nombre AS Formato")}},
                           QStringLiteral("FROM CHEQUESBANCO B INNER JOIN FORMATOCHEQUE F ON B.NumeroFormato = F.Numero "
                                          "ORDER BY B.Codigo"));
}

} // namespace lib
