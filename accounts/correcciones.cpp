/*
 * Moves the ledger and work lines of one third party to another, or gives a third party a new code
 * everywhere it is used. Both operations normalise the codes, check the administrator right, and
 * then do their updates and the log entry in one transaction. They collect the number of rows
 * changed per table as they go, and that text becomes the log's record of what happened. Database
 * errors are caught and returned as a Resultado.
 */
#include "accounts/correcciones.h"

#include <QStringList>

#include "accounts/columnastercero.h"
#include "accounts/terceros.h"
#include "database/conexion.h"
#include "services/equipo.h"
#include "shell/acceso.h"

namespace lib {

namespace {

// The tables of lines the move changes: the ledger, the work lines and the
// counterpart lines, of every company and user.
const QStringList kTablasDeLineas = {QStringLiteral("MOVIMIENTO"), QStringLiteral("REGISTRO"), QStringLiteral("CONSOLIDACION")};

// One piece of the log text, such as "MOVIMIENTO.Tercero=12".
QString fila(const QString& donde, int n) { return QStringLiteral("%1=%2").arg(donde).arg(n); }

Resultado sinTercero(const QString& codigo)
{
    return Resultado::noGuardado(QStringLiteral("El tercero %1 no existe.").arg(codigo));
}

} // namespace

// The user is normalised once here because the same value serves the administrator check and the
// log.
CorreccionTerceros::CorreccionTerceros(Conexion& c, const QString& usuario)
    : c_(c), usuario_(normalizarCodigo(usuario.trimmed()))
{
}

QString CorreccionTerceros::sqlTerceros()
{
    return QStringLiteral("SELECT Codigo, Nombre From TERCERO WHERE Codigo <> '*' ORDER BY Nombre ");
}

Resultado CorreccionTerceros::verificarDerecho()
{
    // Has to run before escribirBitacora, which logs the address and host name stored here.
    if (!EsAdministrador(c_, usuario_))
        return Resultado::rechazo(correccion_tercero::MsgSoloAdministrador);
    // The workstation first: reading it may show a box, never inside the
    // transaction.
    direccion_ = ObtenerDireccionIP();
    equipo_ = ObtenerNombreHost();
    return Resultado::exito();
}

void CorreccionTerceros::escribirBitacora(const QString& herramienta, const QString& anterior, const QString& nuevo,
                                          const QString& filas)
{
    // The time is an SQL expression of the dialect, so it is inserted into the statement text; the
    // seven other values are bound.
    c_.ejecutar(QStringLiteral("INSERT INTO BITACORACORRECCIONTERCERO (FechaRegistro, Usuario, DireccionIp, NombreEquipo, "
                               "Herramienta, CodigoAnterior, CodigoNuevo, Filas) VALUES (%1, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(c_.dialecto().ahora()),
                {usuario_, direccion_, equipo_, herramienta, anterior, nuevo, filas});
}

Resultado CorreccionTerceros::moverMovimientos(const QString& anterior, const QString& nuevo, bool eliminarAnterior)
{
    const QString viejo = normalizarCodigo(anterior.trimmed());
    const QString destino = normalizarCodigo(nuevo.trimmed());
    // "*" marks lines without a third party, so it can be neither source nor target: as source it
    // would assign all those lines to one party.
    if (viejo.isEmpty() || destino.isEmpty() || viejo == tercero::Ninguno || destino == tercero::Ninguno)
        return Resultado::noGuardado();
    try {
        if (Resultado r = verificarDerecho(); !r)
            return r;
        Transaccion t(c_);
        // Checked before any line is changed, so that lines are not pointed at a code that does
        // not exist.
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {destino}).toLongLong() == 0)
            return sinTercero(destino);
        QStringList filas;
        for (const QString& tabla : kTablasDeLineas)
            filas << fila(tabla + QStringLiteral(".Tercero"),
                          c_.ejecutar(QStringLiteral("UPDATE %1 SET Tercero = ? WHERE Tercero = ?").arg(tabla), {destino, viejo}));
        // With equal codes the deletion would remove the target itself, so it is skipped. The
        // usage check has to follow the updates above, because the line tables are among the
        // registered columns and would still name the old code. A remaining use returns before
        // confirmar, so the moved lines are not confirmed either.
        if (eliminarAnterior && viejo != destino) {
            // Rows the move leaves alone (an account's bank, a withholding
            // voucher ...) must not be left naming a third party that is gone.
            for (const ColumnaTercero& k : ColumnasTercero::presentes(c_))
                if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(k.tabla, k.columna), {viejo}).toLongLong() > 0)
                    return Resultado::noGuardado(
                        QStringLiteral("El tercero %1 sigue en uso en %2: no se elimina.").arg(viejo, k.nombre()));
            filas << fila(QStringLiteral("TERCERO"), c_.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = ?"), {viejo}));
        }
        // Written before confirmar, so the log entry and the changes it describes are confirmed
        // together. A full text looks like "MOVIMIENTO.Tercero=12; REGISTRO.Tercero=0;
        // CONSOLIDACION.Tercero=3; TERCERO=1".
        escribirBitacora(correccion_tercero::HerramientaMover, viejo, destino, filas.join(QStringLiteral("; ")));
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

Resultado CorreccionTerceros::validarNuevoCodigo(const QString& nuevo)
{
    if (nuevo.trimmed().size() <= tercero::LargoMinimoCodigo)
        return Resultado::rechazo(tercero::MsgCodigoCorto, QStringLiteral("TxtNuevoCodigo"));
    return Resultado::exito();
}

Resultado CorreccionTerceros::cambiarCodigo(const QString& anterior, const QString& nuevo)
{
    const QString viejo = normalizarCodigo(anterior.trimmed());
    // Stored as every code is: capitals, no blanks around; a '.' stays.
    const QString destino = normalizarCodigo(nuevo.trimmed());
    if (Resultado r = validarNuevoCodigo(nuevo); !r)
        return r;
    if (viejo.isEmpty() || viejo == tercero::Ninguno)
        return Resultado::noGuardado();
    try {
        if (Resultado r = verificarDerecho(); !r)
            return r;
        Transaccion t(c_);
        // Supplies both the existence check and the column names for the copy.
        const Recordset fuente = c_.consultar(QStringLiteral("SELECT * FROM TERCERO WHERE Codigo = ?"), {viejo});
        if (fuente.vacio())
            return sinTercero(viejo);
        // Remembered now because the copy is stored with 0 and the old row is deleted before the
        // flag is set again.
        const bool tributario = fuente.entero(QStringLiteral("Tributario")) == 1;
        // A copy of the whole row under the new code; the tax-authority
        // flag follows once the old row is gone (one holder at most).
        QStringList columnas, valores;
        // The two lists grow in step, so each value stays under its column. Columns Codigo,
        // Nombre, Tributario give the values ?, Nombre, 0. Taking the names from the result means
        // that a column added to the table is copied too.
        for (const Columna& k : fuente.definicion()) {
            columnas << k.nombre;
            if (k.nombre.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("?");
            else if (k.nombre.compare(QLatin1String("Tributario"), Qt::CaseInsensitive) == 0)
                valores << QStringLiteral("0");
            else
                valores << k.nombre;
        }
        // The first placeholder is the new code in the SELECT list, the second the old code in the
        // WHERE, hence the order of the bound values.
        c_.ejecutar(QStringLiteral("INSERT INTO TERCERO (%1) SELECT %2 FROM TERCERO WHERE Codigo = ?")
                        .arg(columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                    {destino, viejo});
        QStringList filas;
        // The new row must already exist and the old one must still be there: foreign keys to
        // TERCERO would refuse a reference to a missing code, and the deletion below while
        // references remain.
        for (const ColumnaTercero& k : ColumnasTercero::presentes(c_))
            filas << fila(k.nombre(),
                          c_.ejecutar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(k.tabla, k.columna), {destino, viejo}));
        filas << fila(QStringLiteral("TERCERO"), c_.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = ?"), {viejo}));
        if (tributario)
            c_.ejecutar(QStringLiteral("UPDATE TERCERO SET Tributario = 1 WHERE Codigo = ?"), {destino});
        escribirBitacora(correccion_tercero::HerramientaCodigo, viejo, destino, filas.join(QStringLiteral("; ")));
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

} // namespace lib
