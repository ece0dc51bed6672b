/*
 * Reads and extends a chain of dated tax periods in VARIACIONIMPUESTO. delDia and delMes both
 * reduce their question to a first and a last day and hand it to leer, which looks for one period
 * covering both. Typed rates pass through ValidarImpuestos before a caller builds the row for
 * guardar, and guardar tests the range again by itself. guardar relies on ultimo, inside its own
 * transaction, to keep a new period after the latest one. Refusals and database errors come back
 * as a Resultado, and a missing period as nullopt.
 */
#include "company/tasasimpuesto.h"

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"
#include "services/cifras.h"

namespace lib {

namespace {
// The trailing space matters: leer and ultimo append their WHERE or ORDER BY text directly to this
// string.
const QString kColumnas = QStringLiteral("SELECT FechaDesde, Impuesto, Impuesto2, FechaHasta FROM VARIACIONIMPUESTO ");

// Accepts 0 up to, but not including, 100: 0 and 99.99 pass, 100 and -1 do not.
bool esTasaValida(const Decimal& d) { return !(d < Decimal()) && d < Decimal::entero(100); }
} // namespace

// One list, built at the first call and shared by reference afterwards, tells reads, inserts and
// updates which column belongs to which member.
const ListaColumnas<DatosVariacionImpuesto>& columnasVariacionImpuesto()
{
    using L = ListaColumnas<DatosVariacionImpuesto>;
    using D = DatosVariacionImpuesto;
    // FechaDesde is the key, so an update finds its period by the start day and cannot move it.
    // FechaHasta takes no part in updates, which leaves a closed period's end as it was when its
    // rates are corrected.
    static const L l(QStringLiteral("VARIACIONIMPUESTO"), {
                                                              L::clave("FechaDesde", &D::FechaDesde),
                                                              L::soloInsertar("FechaHasta", &D::FechaHasta),
                                                              L::campo("Impuesto", &D::Impuesto),
                                                              L::campo("Impuesto2", &D::Impuesto2),
                                                          });
    return l;
}

std::optional<TasasVigentes> TasasImpuesto::leer(const QDate& desde, const QDate& hasta)
{
    // Both bounds inclusive; an open period has no end.
    const Recordset r = c_.consultar(kColumnas + QStringLiteral("WHERE FechaDesde <= ? AND (FechaHasta >= ? OR FechaHasta IS NULL) "
                                                                "ORDER BY FechaDesde DESC")
                                         + c_.dialecto().limite(1),
                                     {desde, hasta});
    // With different bounds a change between them leaves no row. If a period ends on 14 March and
    // the next starts on the 15th, asking for 1 to 31 March fails the first on its end and the
    // second on its start.
    if (r.vacio())
        return std::nullopt;
    TasasVigentes t;
    // A rate that cannot be read as a Decimal becomes zero, so the caller gets a period with a 0 %
    // rate and not nullopt.
    t.general = Decimal::desdeVariant(r.valor(QStringLiteral("Impuesto"))).value_or(Decimal());
    t.especial = Decimal::desdeVariant(r.valor(QStringLiteral("Impuesto2"))).value_or(Decimal());
    t.desde = r.fecha(QStringLiteral("FechaDesde"));
    if (!r.esNulo(QStringLiteral("FechaHasta")))
        t.hasta = r.fecha(QStringLiteral("FechaHasta"));
    return t;
}

std::optional<TasasVigentes> TasasImpuesto::delDia(const QDate& dia)
{
    if (!dia.isValid())
        return std::nullopt;
    return leer(dia, dia);
}

std::optional<TasasVigentes> TasasImpuesto::delMes(int mes, int ano)
{
    // An impossible month, such as 13, gives an invalid QDate; it has to be caught before
    // daysInMonth is used for the upper bound.
    const QDate primero(ano, mes, 1);
    if (!primero.isValid())
        return std::nullopt;
    return leer(primero, QDate(ano, mes, primero.daysInMonth()));
}

std::optional<DatosVariacionImpuesto> TasasImpuesto::ultimo()
{
    const Recordset r = c_.consultar(kColumnas + QStringLiteral("ORDER BY FechaDesde DESC") + c_.dialecto().limite(1));
    if (r.vacio())
        return std::nullopt;
    DatosVariacionImpuesto d;
    columnasVariacionImpuesto().leerFila(r, d);
    // Callers tell an open period by the empty optional, so a NULL end clears whatever leerFila
    // left in the member.
    if (r.esNulo(QStringLiteral("FechaHasta")))
        d.FechaHasta.reset();
    return d;
}

Resultado TasasImpuesto::ValidarImpuestos(const QString& textoGeneral, const QString& textoEspecial, Decimal& general,
                                          Decimal& especial)
{
    const auto g = cifras::leerTasa(textoGeneral);
    const auto e = cifras::leerTasa(textoEspecial);
    // Both upper limits are tested before either text is refused as unreadable. With «abc» as
    // general and «150» as second rate, the answer is therefore the 100 % message for
    // txtImpuesto2.
    if (g && !(*g < Decimal::entero(100)))
        return Resultado::rechazo(QStringLiteral("El valor del impuesto debe ser menor al 100 %!"), QStringLiteral("txtImpuesto"));
    if (e && !(*e < Decimal::entero(100)))
        return Resultado::rechazo(QStringLiteral("El valor del impuesto2 debe ser menor al 100 %!"),
                                  QStringLiteral("txtImpuesto2"));
    // A rate is read exactly, in the shown form or the point form; any other
    // text is refused with its box, never saved as another figure.
    const auto noEsTasa = [](const QString& texto, const QString& caja) {
        return Resultado::rechazo(
            QStringLiteral("El impuesto «%1» no es un número: escríbalo como 16,00 o 16.00.").arg(texto.trimmed()), caja);
    };
    if (!g)
        return noEsTasa(textoGeneral, QStringLiteral("txtImpuesto"));
    if (!e)
        return noEsTasa(textoEspecial, QStringLiteral("txtImpuesto2"));
    // The upper limit has been dealt with above, so what this still stops is a negative rate. The
    // output arguments are assigned after it, and a refusal leaves them untouched.
    if (!esTasaValida(*g) || !esTasaValida(*e))
        return Resultado::noGuardado();
    general = *g;
    especial = *e;
    return Resultado::exito();
}

Resultado TasasImpuesto::guardar(const DatosVariacionImpuesto& datos, bool nuevo)
{
    if (!datos.FechaDesde.isValid())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("dtpFecha"),
                                  QStringLiteral("Error"));
    if (!esTasaValida(datos.Impuesto) || !esTasaValida(datos.Impuesto2))
        return Resultado::noGuardado();
    // Works on a copy with no end date, so a FechaHasta filled in by the caller never reaches the
    // table.
    DatosVariacionImpuesto d = datos;
    d.FechaHasta.reset();
    try {
        Transaccion t(c_);
        if (nuevo) {
            // Checked here, under the write: a period never starts on or
            // before the latest one's first day, whatever the picker allowed.
            if (const auto u = ultimo(); u && !(u->FechaDesde < d.FechaDesde))
                return Resultado::rechazo(QStringLiteral("¡La fecha debe ser posterior al %1!")
                                              .arg(u->FechaDesde.toString(QStringLiteral("dd/MM/yyyy"))),
                                          QStringLiteral("dtpFecha"));
            // The open period must be closed before the insert, or this UPDATE would also match
            // the new row. A period starting on 10 March ends the open one on 9 March; on an empty
            // table it matches nothing.
            c_.ejecutar(QStringLiteral("UPDATE VARIACIONIMPUESTO SET FechaHasta = ? WHERE FechaHasta IS NULL"),
                        {d.FechaDesde.addDays(-1)});
            columnasVariacionImpuesto().insertar(c_, d);
        } else if (columnasVariacionImpuesto().actualizar(c_, d) != 1) {
            return Resultado::noGuardado(QStringLiteral("No hay un período que comience el %1.")
                                             .arg(d.FechaDesde.toString(QStringLiteral("dd/MM/yyyy"))),
                                         QStringLiteral("dtpFecha"));
        }
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

QString TasasImpuesto::sqlBusqueda()
{
    return QStringLiteral("SELECT FechaDesde, Impuesto AS General, Impuesto2 AS Especial FROM VARIACIONIMPUESTO");
}

// Uses the same descending order as ultimo, so both pick the latest period.
QString TasasImpuesto::sqlPrimero(const Dialecto& d)
{
    return sqlBusqueda() + QStringLiteral(" ORDER BY FechaDesde DESC") + d.limite(1);
}

} // namespace lib
