/*
 * Checks, stores, deletes and lists withholding concepts. Saving first cleans a copy of the data,
 * then checks it in memory, then checks the accounts in the database, and then writes through the
 * column map that reading uses as well. The list statements are built as SQL text for the caller
 * to run, with amounts turned from cents into decimal text inside the query. The row with code "*"
 * stands for no concept and is kept out of the lists and protected from deletion.
 */
#include "accounts/conceptos.h"

#include "database/columnas.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "reports/listadocatalogo.h"

namespace lib {

namespace {

// One map of columns to members serves insert, update and read, so a new field of the table has to
// be added here to be both stored and loaded.
const ListaColumnas<DatosConcepto>& columnasConcepto()
{
    using L = ListaColumnas<DatosConcepto>;
    static const L l(QStringLiteral("CONCEPTORET"), {
        L::clave("Codigo", &DatosConcepto::Codigo),
        L::campo("Descripcion", &DatosConcepto::Descripcion),
        L::campo("BasePJ", &DatosConcepto::BasePJ),
        L::campo("BasePN", &DatosConcepto::BasePN),
        L::campo("DeduccionPJ", &DatosConcepto::DeduccionPJ),
        L::campo("DeduccionPN", &DatosConcepto::DeduccionPN),
        L::campo("PorcentajePJ", &DatosConcepto::PorcentajePJ),
        L::campo("PorcentajePN", &DatosConcepto::PorcentajePN),
        L::campo("AliasCodigoPJ", &DatosConcepto::AliasCodigoPJ),
        L::campo("AliasCodigoPN", &DatosConcepto::AliasCodigoPN),
        L::campo("CuentaRetencionPJ", &DatosConcepto::CuentaRetencionPJ),
        L::campo("CuentaRetencionPN", &DatosConcepto::CuentaRetencionPN),
    });
    return l;
}

const QString MsgNegativo = QStringLiteral("¡El campo debe ser mayor a cero!");

// The first amount or percentage out of range, with its box.
Resultado fueraDeRango(const DatosConcepto& d)
{
    // The entries refer to the members of d without copying them. Their order decides which box is
    // reported when several are wrong; zero is accepted.
    const struct {
        const Monto& m;
        const char* caja;
    } montos[] = {{d.BasePJ, "TxtBasePJ"}, {d.BasePN, "TxtBasePN"}, {d.DeduccionPJ, "TxtDeduccionPJ"},
                  {d.DeduccionPN, "TxtDeduccionPN"}};
    for (const auto& x : montos)
        if (x.m.esNegativo())
            return Resultado::rechazo(MsgNegativo, QLatin1String(x.caja), QStringLiteral("Error"));
    const Decimal cien = Decimal::entero(100);
    const struct {
        const Decimal& p;
        const char* caja;
    } porcentajes[] = {{d.PorcentajePJ, "TxtPorcentajePJ"}, {d.PorcentajePN, "TxtPorcentajePN"}};
    for (const auto& x : porcentajes) {
        if (x.p < Decimal())
            return Resultado::rechazo(MsgNegativo, QLatin1String(x.caja), QStringLiteral("Error"));
        // Exactly 100 passes, 100.01 is refused.
        if (cien < x.p)
            return Resultado::rechazo(concepto::MsgPorcentaje, QLatin1String(x.caja));
    }
    return Resultado::exito();
}

// Passes through text to drop the digits beyond the second decimal; a text that cannot be parsed
// back becomes zero.
Decimal dosDecimales(const Decimal& p) { return Decimal::parse(p.toString(2)).value_or(Decimal()); }

// A cents column as "0.00" text (exact, on both engines).
QString montoComoTexto(const Dialecto& d, const QString& col)
{
    // Relies on integer division, and writes the sign apart because -5 / 100 is 0 and would lose
    // it. For -1205 the pieces are "-", 12, ".", "0" and 5, giving "-12.05"; without the padding
    // piece it would read "-12.5".
    return d.concatenar({QStringLiteral("CASE WHEN %1 < 0 THEN '-' ELSE '' END").arg(col),
                         QStringLiteral("ABS(%1) / 100").arg(col), QStringLiteral("'.'"),
                         QStringLiteral("CASE WHEN ABS(%1) % 100 < 10 THEN '0' ELSE '' END").arg(col),
                         QStringLiteral("ABS(%1) % 100").arg(col)})
           + QStringLiteral(" AS ") + col;
}

} // namespace

bool Conceptos::esCuentaDeDetalle(const QString& cuenta)
{
    // An unknown code and a master account both count 0 rows, so callers cannot tell them apart.
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = ? AND EsPadre = 0"),
                    {cuenta.trimmed()})
               .toLongLong()
           > 0;
}

Resultado Conceptos::validarCuentasRetencion(const QString& cuentaPJ, const QString& cuentaPN)
{
    if (!esCuentaDeDetalle(cuentaPJ))
        return Resultado::rechazo(concepto::MsgCuentaDetalle, QStringLiteral("txtCuentaRetencionPJ"));
    if (!esCuentaDeDetalle(cuentaPN))
        return Resultado::rechazo(concepto::MsgCuentaDetalle, QStringLiteral("txtCuentaRetencionPN"));
    return Resultado::exito();
}

Resultado Conceptos::guardar(const DatosConcepto& datos, bool nuevo)
{
    // Works on a copy, so the caller's data stays as typed. The cleaned values are the ones
    // checked below and written, so what passes the checks is what gets stored.
    DatosConcepto d = datos;
    d.Codigo = normalizarCodigo(datos.Codigo);
    d.AliasCodigoPJ = datos.AliasCodigoPJ.trimmed();
    d.AliasCodigoPN = datos.AliasCodigoPN.trimmed();
    d.CuentaRetencionPJ = datos.CuentaRetencionPJ.trimmed();
    d.CuentaRetencionPN = datos.CuentaRetencionPN.trimmed();
    // Cut to two decimals before the range check: 100.004 becomes 100.00 and is accepted.
    d.PorcentajePJ = dosDecimales(datos.PorcentajePJ);
    d.PorcentajePN = dosDecimales(datos.PorcentajePN);
    const QString vacio = QStringLiteral("¡El campo no debe estar vacío!");
    if (d.Codigo.trimmed().isEmpty())
        return Resultado::rechazo(vacio, QStringLiteral("txtCodigo"), QStringLiteral("Error"));
    if (d.Descripcion.trimmed().isEmpty())
        return Resultado::rechazo(vacio, QStringLiteral("txtDescripcion"), QStringLiteral("Error"));
    // The checks that need no database come first, so a simple typing mistake is reported without
    // a query.
    if (Resultado r = fueraDeRango(d); !r)
        return r;
    try {
        // Inside the try because it queries the chart of accounts, and a database error there must
        // also come back as a Resultado.
        if (Resultado r = validarCuentasRetencion(d.CuentaRetencionPJ, d.CuentaRetencionPN); !r)
            return r;
        // An insert reports failure by throwing, whereas an update that matches no row does not
        // throw, so its row count is tested. For "*" the test stops before the update is run.
        if (nuevo)
            columnasConcepto().insertar(c_, d);
        else if (d.Codigo == concepto::Ninguno || columnasConcepto().actualizar(c_, d) != 1)
            return Resultado::error(QStringLiteral("Registros no se guardaron!"), QStringLiteral("Información"));
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::error(mensajeGuardar(e), QStringLiteral("Información"));
    }
}

Resultado Conceptos::eliminar(const QString& codigo)
{
    try {
        // The second condition makes "*" match no row, so asking to delete it ends as sinEfecto,
        // just like an unknown code.
        return c_.ejecutar(QStringLiteral("DELETE FROM CONCEPTORET WHERE Codigo = ? AND Codigo <> '*'"),
                           {normalizarCodigo(codigo)}) > 0
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e); // an integrity refusal: accounts still list it
    }
}

std::optional<DatosConcepto> Conceptos::leer(const QString& codigo)
{
    // No catch here: an ErrorBD raised while reading goes on to the caller.
    return columnasConcepto().leer(c_, {normalizarCodigo(codigo)});
}

QString Conceptos::sqlListado(const Dialecto& d)
{
    QStringList cols{QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
    // These four names go into the SQL text itself, which is possible because they are constants
    // and not input.
    for (const char* m : {"BasePJ", "BasePN", "DeduccionPJ", "DeduccionPN"})
        cols << montoComoTexto(d, QLatin1String(m));
    cols << QStringLiteral("PorcentajePJ") << QStringLiteral("PorcentajePN") << QStringLiteral("AliasCodigoPJ")
         << QStringLiteral("AliasCodigoPN") << QStringLiteral("CuentaRetencionPJ") << QStringLiteral("CuentaRetencionPN");
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
           + QStringLiteral(" FROM CONCEPTORET WHERE Codigo <> '*' ORDER BY Codigo");
}

QString Conceptos::sqlSeleccion(const Dialecto& d)
{
    const auto monto = [&d](const char* col, const char* como) {
        QString t = montoComoTexto(d, QLatin1String(col));
        // Swaps the alias that montoComoTexto appended for the heading wanted here. The last " AS
        // " is the one to cut at, since the expression before it may contain another, as a CAST
        // does.
        return t.left(t.lastIndexOf(QStringLiteral(" AS "))) + QStringLiteral(" AS ") + QLatin1String(como);
    };
    return QStringLiteral("SELECT Codigo, Descripcion, ") + monto("BasePJ", "Base_Persona_Juridica") + QStringLiteral(", ")
           + monto("BasePN", "Base_Persona_Natural") + QStringLiteral(", ") + monto("DeduccionPJ", "Deduccion_Persona_Juridica")
           + QStringLiteral(", ") + monto("DeduccionPN", "Deduccion_Persona_Natural")
           + QStringLiteral(", PorcentajePJ AS Porcentaje_Persona_Juridica, PorcentajePN AS Porcentaje_Persona_Natural "
                            "FROM CONCEPTORET WHERE Codigo <> '*' ORDER BY Codigo");
}

QString Conceptos::sqlBuscarCuenta(bool conPrefijo)
{
    // conPrefijo decides whether the statement has a placeholder, so it must agree with
    // valoresBuscarCuenta: true exactly when the trimmed search text is not empty.
    return QStringLiteral("SELECT Codigo, Nombre, CASE WHEN EsPadre = 0 THEN 1 ELSE 0 END AS Status FROM CUENTACONTABLE ")
           + (conPrefijo ? QStringLiteral("WHERE Codigo LIKE ? ") : QString()) + QStringLiteral("ORDER BY Codigo");
}

QVariantList Conceptos::valoresBuscarCuenta(const QString& texto)
{
    const QString t = texto.trimmed();
    // Without a prefix the list holds just the marker, and there is no pattern to bind. For " 11 "
    // the result is "11%" followed by the marker.
    if (t.isEmpty())
        return {QStringLiteral("SinMsj")};
    return {t + QLatin1Char('%'), QStringLiteral("SinMsj")};
}

SentenciaReporte Conceptos::reporte(const Sesion& s)
{
    return reporteTablas(s, QStringLiteral("CONCEPTOS DE RETENCIÓN"), QStringLiteral("Codigo"),
                         {QStringLiteral("Descripción"), QStringLiteral("Descripcion AS Valor1")},
                         QStringLiteral("FROM CONCEPTORET WHERE Codigo <> '*' ORDER BY Codigo"));
}

} // namespace lib
