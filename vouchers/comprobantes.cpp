/*
 * Maintains the voucher types of COMPROBANTE together with their numbering rows. A save normalises
 * the data, checks that no other type holds a flag reserved for one, and then writes; a duplicate
 * error during the write repeats that check to find the precise reason. Creating or deleting a
 * type handles its numbering rows in the same transaction. Codes go through one normal form before
 * they are compared or stored, so callers may pass them as typed.
 */
#include "vouchers/comprobantes.h"

#include "database/conexion.h"
#include "database/corrcomprobante.h"
#include "database/numeracion.h"
#include "services/sesion.h"
#include "vouchers/codigos.h"
#include "reports/listadocatalogo.h"

namespace lib {

namespace {

const QString kNoSeGuardaron = QStringLiteral("Registros no se guardaron!");

// Empty text is not a number here, which is how a new type without a code is refused if its normal
// form is still empty.
bool soloDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The type as it is written: trimmed code in normal form, name in capitals,
// flags 0 or 1.
DatosComprobante normalizado(const DatosComprobante& d)
{
    DatosComprobante n = d;
    n.Codigo = normalizarCodigo(d.Codigo.trimmed());
    // Capitals come before the cut because they can lengthen the text ("ß" becomes "SS"); cutting
    // first could exceed the limit.
    n.Nombre = d.Nombre.trimmed().toUpper().left(Comprobantes::kLargoNombre);
    // Walks the eight flags through member pointers and turns any non-zero value, such as -1 or 5,
    // into 1. The single-holder check and its SQL both compare with exactly 1, so another value
    // would slip past them. A new flag must be added here too.
    for (int DatosComprobante::*f : {&DatosComprobante::ActivoFijo, &DatosComprobante::AjustePorInflacion,
                                     &DatosComprobante::Depreciacion, &DatosComprobante::AjusteDifCambio,
                                     &DatosComprobante::RetencionIVA, &DatosComprobante::Consolidacion,
                                     &DatosComprobante::Egreso, &DatosComprobante::Status})
        n.*f = n.*f == 0 ? 0 : 1;
    return n;
}

} // namespace

const ListaColumnas<DatosComprobante>& columnasComprobante()
{
    using L = ListaColumnas<DatosComprobante>;
    static const L l(QStringLiteral("COMPROBANTE"),
                     {
                         L::clave("Codigo", &DatosComprobante::Codigo),
                         L::campo("Nombre", &DatosComprobante::Nombre),
                         L::campo("ActivoFijo", &DatosComprobante::ActivoFijo),
                         L::campo("AjustePorInflacion", &DatosComprobante::AjustePorInflacion),
                         L::campo("Depreciacion", &DatosComprobante::Depreciacion),
                         L::campo("AjusteDifCambio", &DatosComprobante::AjusteDifCambio),
                         L::campo("RetencionIVA", &DatosComprobante::RetencionIVA),
                         L::campo("Consolidacion", &DatosComprobante::Consolidacion),
                         L::campo("Egreso", &DatosComprobante::Egreso),
                         L::campo("Status", &DatosComprobante::Status),
                     });
    return l;
}

const QVector<ControlUnico>& Comprobantes::controlesUnicos()
{
    // Each entry ties a column to the control to point at, the message and the matching member;
    // column and member must name the same flag. When several flags clash, the order here decides
    // which message is given. The column name is pasted into SQL text, so it has to stay a
    // constant of the code.
    static const QVector<ControlUnico> v = {
        {QStringLiteral("AjustePorInflacion"), QStringLiteral("chkAjustePorInflacion"),
         QStringLiteral("¡Existe un comprobante de control de ajuste por inflacion!"), &DatosComprobante::AjustePorInflacion},
        {QStringLiteral("Depreciacion"), QStringLiteral("chkDepreciacion"),
         QStringLiteral("¡Existe un comprobante de control de depreciacion!"), &DatosComprobante::Depreciacion},
        {QStringLiteral("AjusteDifCambio"), QStringLiteral("chkAjusteDifCambio"),
         QStringLiteral("¡Existe un comprobante de control de ajuste diferencia en cambio!"),
         &DatosComprobante::AjusteDifCambio},
        {QStringLiteral("Consolidacion"), QStringLiteral("chkConsolidacion"),
         QStringLiteral("¡Existe un comprobante de consolidación!"), &DatosComprobante::Consolidacion},
    };
    return v;
}

// Looks for another holder of each flag that is set in d. The type's own code is left out of the
// count, so saving the present holder again passes: if type A holds Depreciacion, saving A counts
// 0, while saving B with that flag counts 1 and is refused. Database errors are thrown to the
// caller.
Resultado Comprobantes::validarControlUnico(const DatosComprobante& d)
{
    const QString codigo = normalizarCodigo(d.Codigo.trimmed());
    for (const ControlUnico& k : controlesUnicos()) {
        if (d.*k.campo != 1)
            continue;
        const qlonglong otros =
            c_.valor(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo <> ? AND %1 = 1").arg(k.columna), {codigo})
                .toLongLong();
        if (otros > 0)
            return Resultado::rechazo(k.mensaje, k.control);
    }
    return Resultado::exito();
}

Resultado Comprobantes::guardar(const DatosComprobante& datos, bool nuevo)
{
    const DatosComprobante d = normalizado(datos);
    // Only a new code is checked for digits and length, and in its normal form, the one that would
    // be stored. An update needs no such test, since a code without a row changes nothing and ends
    // as not saved.
    if (nuevo && (!soloDigitos(d.Codigo) || d.Codigo.size() > kLargoCodigo))
        return Resultado::rechazo(QStringLiteral("¡El campo debe ser tipo númerico!"), QStringLiteral("txtCodigo"),
                                  QStringLiteral("Error"));
    try {
        // This first check has its own try block so that its failure is reported directly, without
        // entering the duplicate handling of the write below.
        if (Resultado r = validarControlUnico(d); !r)
            return r;
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
    try {
        // An optional hook that runs between the check and the write, the interval in which
        // another workstation can take a flag. An ErrorBD thrown by it is handled like a failed
        // write.
        if (trasValidar)
            trasValidar();
        if (nuevo) {
            // The type and its numbering rows for the current year are committed together; if
            // either step throws, confirmar is not reached and neither is kept. The update is a
            // single statement and opens no transaction here.
            Transaccion t(c_);
            columnasComprobante().insertar(c_, d);
            crearCorrelativosDeTipo(c_, d.Codigo, hoy().year()); // a row left by an older program is kept
            t.confirmar();
        } else if (columnasComprobante().actualizar(c_, d) != 1) {
            return Resultado::error(kNoSeGuardaron);
        }
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // A duplicate may be a single-holder flag that another workstation
        // took after the check: its unique index refused the row.
        if (e.esDuplicado()) {
            // Running the check again tells the two kinds of duplicate apart: if a flag is now
            // held elsewhere, its specific message is returned; if the check passes, the original
            // error is reported below.
            try {
                if (Resultado r = validarControlUnico(d); !r)
                    return r;
            } catch (const ErrorBD& otro) {
                return Resultado::errorGuardar(otro); // the check itself failed: its failure is the news
            }
        }
        return Resultado::errorGuardar(e);
    }
}

Resultado Comprobantes::eliminar(const QString& codigo)
{
    const QString k = normalizarCodigo(codigo.trimmed());
    try {
        Transaccion t(c_);
        // The numbering rows go first, but if the type itself turns out not to exist the function
        // leaves before confirmar, so their removal is not committed either.
        borrarCorrelativosDeTipo(c_, k);
        if (c_.ejecutar(QStringLiteral("DELETE FROM COMPROBANTE WHERE Codigo = ?"), {k}) == 0)
            return Resultado::sinEfecto();
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
}

std::optional<int> Comprobantes::status(const QString& codigo)
{
    const QVariant v = c_.valor(QStringLiteral("SELECT Status FROM COMPROBANTE WHERE Codigo = ?"),
                                {normalizarCodigo(codigo.trimmed())});
    // An invalid value means no such type, which callers can tell apart from a stored status of 0.
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

QString Comprobantes::sqlBusqueda()
{
    // The opening-balances type is left out, and sqlPrimero inherits this, so neither query offers
    // it for editing.
    return QStringLiteral("SELECT Codigo,Nombre,ActivoFijo,AjustePorInflacion,Depreciacion,AjusteDifCambio,RetencionIVA,"
                          "Consolidacion,Egreso,Status FROM COMPROBANTE WHERE Codigo <> '%1' ORDER BY Codigo")
        .arg(tipo_comprobante::saldosIniciales());
}

QString Comprobantes::sqlPrimero(const Dialecto& d) { return sqlBusqueda() + d.limite(1); }

SentenciaReporte Comprobantes::reporte(const Sesion& s)
{
    // Unlike the search, the report has no filter and lists the opening-balances type as well.
    return reporteTablas(s, QStringLiteral("COMPROBANTES"), QStringLiteral("Codigo"),
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre AS Valor1")}, QStringLiteral("FROM COMPROBANTE ORDER BY Codigo"));
}

} // namespace lib
