/*
 * Builds the statements and bound values for choosing, reviewing and reporting transfers, then
 * turns the reviewed rows of one account into a payment file. Each SQL text has a matching list of
 * values, and both come from condicion() and valores(), so the company filter stays the same
 * throughout. Status drives the flow: rows below 2 can still be marked, rows at 1 go into the next
 * file, and generar() moves them to processed. Within generar() the order is fixed: finish earlier
 * lots, validate, lock, read, write the temporary, mark, record, commit, then name the file.
 */
#include "payments/generador.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"
#include "payments/archivolote.h"
#include "payments/transferencias.h"
#include "services/sesion.h"

namespace lib {

namespace {
// Ends in an open WHERE, so condicion() has to follow it directly. The inner join means a transfer
// whose Tercero has no TERCERO row isn't listed.
const QString kFilas = QStringLiteral(
    "SELECT T.Tercero, TE.Nombre, T.FechaValor, T.Monto, T.TipoComprobante, T.NumeroComprobante, T.Fecha, T.Status "
    "FROM TRANSFERENCIAELECTRONICA T INNER JOIN TERCERO TE ON T.Tercero = TE.Codigo WHERE ");
} // namespace

// The connection is kept by reference and must outlive this object. Both company codes are
// normalized once here, so all the queries bind the same form.
GeneradorPagos::GeneradorPagos(Conexion& c, DescripcionBanco banco, QString empresa, QString matriz, QString usuario)
    : c_(c)
    , banco_(std::move(banco))
    , empresa_(normalizarCodigo(empresa))
    , matriz_(normalizarCodigo(matriz))
    , usuario_(std::move(usuario))
{
}

QDateTime GeneradorPagos::ahora() const
{
    // Milliseconds are dropped so the lot, the file name and FechaTransferencia agree on one
    // instant: 10:15:30.742 becomes 10:15:30.000.
    QDateTime t = reloj_ ? reloj_() : QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

QString GeneradorPagos::sqlCuentas() const
{
    return QStringLiteral("SELECT Codigo, Nombre FROM CUENTACONTABLE WHERE TransferenciaElectronica = 1 "
                          "AND NumeroCuenta LIKE ? ORDER BY Nombre");
}

QVariantList GeneradorPagos::valoresCuentas() const { return {banco_.filtroCuenta}; }

// The company's rows of one account (and value date): alias.Empresa = ?
// AND alias.Matriz = ? AND alias.Cuenta = ? [AND alias.FechaValor = ?].
QString GeneradorPagos::condicion(const QString& a, bool conFecha) const
{
    // arg() replaces each %1, so one alias serves the three columns. The placeholders run company,
    // head company, account, and valores() must list its values in that order.
    QString s = QStringLiteral("%1.Empresa = ? AND %1.Matriz = ? AND %1.Cuenta = ?").arg(a);
    // valores() repeats this test. Change both together, or the number of placeholders and values
    // will differ.
    if (banco_.usaFechaValor && conFecha)
        s += QStringLiteral(" AND %1.FechaValor = ?").arg(a);
    return s;
}

QVariantList GeneradorPagos::valores(const QString& cuenta, const QDate& fechaValor, bool conFecha) const
{
    QVariantList v{empresa_, matriz_, cuenta};
    if (banco_.usaFechaValor && conFecha)
        v << fechaValor;
    return v;
}

QString GeneradorPagos::sqlFilas() const
{
    // Voucher numbers are text; ordering by their integer value puts 2 before 10, where text order
    // would reverse them.
    return kFilas + condicion(QStringLiteral("T")) + QStringLiteral(" AND T.Status < 2 ORDER BY T.TipoComprobante, ")
           + c_.dialecto().textoAEntero(QStringLiteral("T.NumeroComprobante")) + QStringLiteral(", T.Fecha");
}

QVariantList GeneradorPagos::valoresFilas(const QString& cuenta, const QDate& fechaValor) const
{
    return valores(cuenta, fechaValor);
}

int GeneradorPagos::revisar(const QString& cuenta, const QDate& fechaValor, const QVector<MarcaRevision>& marcas)
{
    // All the marks or none; a row written meanwhile keeps its status.
    Paso paso(QStringLiteral("guardando las marcas de revisión"));
    Transaccion t(c_);
    int n = 0;
    for (const MarcaRevision& m : marcas) {
        // The new status goes first because its placeholder is in SET, ahead of the WHERE values;
        // the row's own three key values follow.
        QVariantList v{m.marcada ? int(transferencia::EnRevision) : int(transferencia::Registrada)};
        v << valores(cuenta, fechaValor) << m.TipoComprobante << m.NumeroComprobante << m.Fecha;
        // The table name stands in for the alias, as this UPDATE declares none. A row that has
        // reached status 2 matches nothing and adds 0, so the result can be smaller than the
        // number of marks.
        n += c_.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Status = ? WHERE ") + condicion(QStringLiteral("TRANSFERENCIAELECTRONICA"))
                             + QStringLiteral(" AND TipoComprobante = ? AND NumeroComprobante = ? AND Fecha = ? AND Status < 2"),
                         v);
    }
    t.confirmar();
    return n;
}

SentenciaReporte GeneradorPagos::revision(const QString& cuenta, const QDate& fechaValor, const Sesion& s) const
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo() + QStringLiteral(", ") + textoLibre()
            + QStringLiteral(" AS NombreIDEmpresa, T.NumeroComprobante, T.Cuenta, CU.Nombre AS NombreCuenta, "
                             "T.NumeroCuentaEmpresa, TE.Nombre AS NombreTercero, T.NumeroCuentaTercero, T.Monto, "
                             "T.FechaValor, T.Observacion FROM TRANSFERENCIAELECTRONICA T "
                             "INNER JOIN CUENTACONTABLE CU ON T.Cuenta = CU.Codigo "
                             "INNER JOIN TERCERO TE ON T.Tercero = TE.Codigo WHERE ")
            + condicion(QStringLiteral("T"), !banco_.revisionDeTodasLasFechas)
            + QStringLiteral(" AND T.Status = 1 ORDER BY T.TipoComprobante, ")
            + c_.dialecto().textoAEntero(QStringLiteral("T.NumeroComprobante"));
    // Values follow the placeholders from left to right: the header columns, the label shown as
    // NombreIDEmpresa, then the filter. The date flag passed to valores() must equal the one given
    // to condicion() above.
    r.parametros = valoresEncabezadoLargo(s);
    r.parametros << s.EtiquetaIDEmpresa << valores(cuenta, fechaValor, !banco_.revisionDeTodasLasFechas);
    return r;
}

Resultado GeneradorPagos::validar(const QString& cuenta, const QDate& fechaValor)
{
    try {
        // This count runs outside the generation's transaction, so it is only an early answer;
        // armarLote() checks again for an empty set under the lock.
        const qlonglong n = c_.valor(QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA T WHERE ")
                                         + condicion(QStringLiteral("T")) + QStringLiteral(" AND T.Status = 1"),
                                     valores(cuenta, fechaValor))
                                .toLongLong();
        if (n == 0)
            return Resultado::rechazo(generador::MsgSinInformacion);
    } catch (const ErrorBD& e) {
        return Resultado::error(e, QStringLiteral("Información"));
    }
    // Only the length is tested: J-11111111-1 becomes J111111111, ten characters, and passes,
    // while V-33333333 gives nine and is refused.
    if (formato::sinGuiones(empresa_).size() != 10)
        return Resultado::rechazo(generador::MsgRifInvalido);
    return Resultado::exito();
}

int GeneradorPagos::siguienteLote()
{
    // MAX over no rows, or over rows with no lot yet, is null, which COALESCE turns into 0, so the
    // first lot is 1. Numbers run per company across all its accounts. Called outside the lot
    // lock, the result is a forecast that another generation may take.
    return c_.valor(QStringLiteral("SELECT COALESCE(MAX(Secuencia), 0) + 1 FROM TRANSFERENCIAELECTRONICA "
                                   "WHERE Empresa = ? AND Matriz = ?"),
                    {empresa_, matriz_})
        .toInt();
}

QVector<FilaPago> GeneradorPagos::leerRevisadas(const QString& cuenta, const QDate& fechaValor)
{
    // The fields below are read by column position, so adding or moving a column here means
    // renumbering those indexes.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT T.TipoComprobante, T.NumeroComprobante, T.Fecha, T.Tercero, TE.Nombre, T.NumeroCuentaEmpresa, "
                       "T.NumeroCuentaTercero, T.CodigoBancoTercero, T.Email, T.Observacion, T.Monto, T.FechaValor, TE.TipoCuentaBanco, TE.Telefono1 "
                       "FROM TRANSFERENCIAELECTRONICA T INNER JOIN TERCERO TE ON T.Tercero = TE.Codigo WHERE ")
            + condicion(QStringLiteral("T")) + QStringLiteral(" AND T.Status = 1 ORDER BY T.FechaValor, T.TipoComprobante, ")
            + c_.dialecto().textoAEntero(QStringLiteral("T.NumeroComprobante")) + QStringLiteral(", T.Fecha"),
        valores(cuenta, fechaValor));
    QVector<FilaPago> v;
    for (int i = 0; i < r.cantidad(); ++i) {
        FilaPago f;
        const auto texto = [&](int k) { return r.valor(i, k).isNull() ? QString() : r.valor(i, k).toString(); };
        f.TipoComprobante = texto(0);
        f.NumeroComprobante = texto(1);
        f.Fecha = transferencia::fechaDeLista(texto(2));
        f.Tercero = texto(3);
        f.NombreTercero = texto(4);
        f.NumeroCuentaEmpresa = texto(5).trimmed();
        f.NumeroCuentaTercero = texto(6).trimmed();
        f.CodigoBancoTercero = texto(7).trimmed();
        f.Email = texto(8);
        f.Observacion = texto(9);
        // An amount that can't be converted becomes the default Monto, which armarLote() refuses
        // as not above zero, so it stops the file instead of being skipped.
        f.Monto = Monto::desdeCentimosVariant(r.valor(i, 10)).value_or(Monto());
        f.FechaValor = transferencia::fechaDeLista(texto(11));
        f.TipoCuentaTercero = r.valor(i, 12).toInt();
        f.TelefonoTercero = texto(13);
        // The size is taken before the row is appended, so numbering starts at 1 and follows the
        // query's order.
        f.secuencia = int(v.size()) + 1;
        v << f;
    }
    return v;
}

Resultado GeneradorPagos::completarPendientes(const QString& carpeta, QStringList& hechos)
{
    return ArchivosDeLotes(c_, empresa_, matriz_).completar(carpeta, banco_.prefijoArchivo, hechos);
}

Resultado GeneradorPagos::armarLote(const QString& cuenta, const QDate& fechaValor, const QDateTime& momento,
                                    LotePago& lote, QVector<FilaPago>& filas)
{
    // Call this with the lot lock held: the number is derived from the current maximum, and the
    // rows read next must be the ones generar() marks.
    lote.lote = siguienteLote();
    lote.fechaValor = fechaValor;
    lote.empresa = empresa_;
    lote.nombreEmpresa = c_.valor(QStringLiteral("SELECT Nombre FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                  {empresa_, matriz_})
                             .toString();
    lote.momento = momento;
    filas = leerRevisadas(cuenta, fechaValor);
    if (filas.isEmpty())
        return Resultado::rechazo(generador::MsgSinInformacion);
    for (const FilaPago& f : filas) {
        if (f.Monto <= Monto())
            return Resultado::rechazo(generador::MsgMontoNoPositivo.arg(
                f.nombre(), f.Monto.formatear(formato::SeparadorMiles, formato::SeparadorDecimal)));
        // The first row has nothing to compare with, hence the cantidad test. Comparing with the
        // previous row is enough, since a difference returns at once. For banks that allow several
        // accounts, the lot ends up holding the last row's.
        if (banco_.unaCuentaEmpresa && lote.cantidad > 0 && f.NumeroCuentaEmpresa != lote.numeroCuentaEmpresa)
            return Resultado::rechazo(QStringLiteral("Las transferencias revisadas llevan distintos números de cuenta "
                                                     "de la empresa (%1 y %2): revíselas.")
                                          .arg(lote.numeroCuentaEmpresa, f.NumeroCuentaEmpresa));
        lote.numeroCuentaEmpresa = f.NumeroCuentaEmpresa;
        lote.total = lote.total + f.Monto;
        ++lote.cantidad;
    }
    return Resultado::exito();
}

Resultado GeneradorPagos::generar(const QString& cuenta, const QDate& fechaValor, const QString& carpeta,
                                  ArchivoGenerado& hecho)
{
    // A lot an earlier generation left without its file gets it first.
    if (Resultado r = completarPendientes(carpeta, hecho.completados); !r)
        return r;
    if (Resultado r = validar(cuenta, fechaValor); !r)
        return r;
    const QDir dir(carpeta);
    // The blank test is needed as well, because an empty path makes QDir stand for the current
    // directory, which exists.
    if (carpeta.trimmed().isEmpty() || !dir.exists())
        return Resultado::rechazo(QStringLiteral("La carpeta \"%1\" no existe.").arg(carpeta));
    const QDateTime momento = ahora();
    // With the prefix "MER ", 5 December 2026 at 10:15:30 gives "MER 20261205 101530".
    const QString base = banco_.prefijoArchivo + momento.toString(QStringLiteral("yyyyMMdd HHmmss"));
    // The temporary written before the commit goes with a failure.
    QString temporal;
    // Declared outside the try block, so it runs after the transaction object is gone, on every
    // way out. It reads temporal by reference at that moment, and an empty path means nothing to
    // delete.
    const auto quitar = qScopeGuard([&temporal] {
        if (!temporal.isEmpty())
            QFile::remove(temporal);
    });
    try {
        Paso paso(QStringLiteral("generando el archivo de pagos de %1").arg(banco_.nombre));
        Transaccion t(c_);
        // The lock comes before armarLote() so that the lot number is computed and used while it
        // is held.
        archivolote::bloquear(c_);
        LotePago lote;
        QVector<FilaPago> filas;
        if (Resultado r = armarLote(cuenta, fechaValor, momento, lote, filas); !r)
            return r;
        const QByteArray bytes = codificarArchivo(banco_.lineas(lote, filas));

        // The name is chosen under the lot lock, so two generations never
        // take one; the whole file is on disk under its temporary before
        // anything is marked.
        const QString ruta = archivolote::nombreLibre(dir, base);
        paso.fijar(QStringLiteral("escribiendo el archivo de pagos %1").arg(QDir::toNativeSeparators(ruta)));
        // An empty string means success. The path is handed to the cleanup guard only after that.
        if (const QString e = archivolote::escribirNuevo(archivolote::temporalDe(ruta), bytes, ruta, escritura); !e.isEmpty())
            return Resultado::error(e, QStringLiteral("Información"));
        temporal = archivolote::temporalDe(ruta);

        paso.fijar(QStringLiteral("marcando las transferencias del lote %1").arg(lote.lote));
        QVariantList v{int(transferencia::Procesada), lote.lote, usuario_, momento};
        v << valores(cuenta, fechaValor);
        const int marcadas = c_.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Status = ?, Secuencia = ?, "
                                                        "UsuarioTransferencia = ?, FechaTransferencia = ? WHERE ")
                                             + condicion(QStringLiteral("TRANSFERENCIAELECTRONICA"))
                                             + QStringLiteral(" AND Status = 1"),
                                         v);
        // The UPDATE matches rows by condition, not by the list already encoded, so equal counts
        // are what ties the marks to the file. Returning here skips the commit, and the guard
        // deletes the temporary.
        if (marcadas != filas.size())
            return Resultado::error(QStringLiteral("Las transferencias cambiaron durante la generación: repítala."),
                                    QStringLiteral("Información"));
        paso.fijar(QStringLiteral("registrando el archivo del lote %1").arg(lote.lote));
        ArchivosDeLotes(c_, empresa_, matriz_).registrar(lote.lote, ruta, bytes, usuario_, momento);
        if (antesDeConfirmar)
            antesDeConfirmar();
        // If the commit throws, temporal still holds its path and the file is removed; it is
        // cleared only once the commit has succeeded. The result fields are filled after that too,
        // so an earlier failure leaves hecho.lote untouched.
        t.confirmar();
        temporal.clear();   // the lot's now: its file is named below, or completed later
        hecho.lote = lote.lote;
        hecho.filas = int(filas.size());
        hecho.ruta = ruta;
    } catch (const ErrorArchivoPago& e) {
        return Resultado::rechazo(e.texto());
    } catch (const ErrorBD& e) {
        return Resultado::error(e, QStringLiteral("Información"));
    } catch (const std::exception& e) {
        // C++ takes the first handler that matches, so this general one must stay last.
        return Resultado::error(QString::fromUtf8(e.what()), QStringLiteral("Información"));
    }
    // Committed: the file takes its name (never over another one).
    if (antesDeNombrar)
        antesDeNombrar();
    // Failure here does not undo the commit: the rows stay processed and hecho already names the
    // lot. The message text is inserted by the last arg(), so a %1 inside it is not replaced.
    if (const Resultado r = ArchivosDeLotes(c_, empresa_, matriz_).completarLote(hecho.lote, hecho.ruta); !r)
        return Resultado::error(QStringLiteral("Las transferencias quedaron procesadas en el lote %1, pero su archivo no "
                                               "pudo tomar su nombre: %2\nEl archivo se completará al abrir de nuevo "
                                               "esta ventana.")
                                    .arg(hecho.lote)
                                    .arg(r.mensaje()),
                                QStringLiteral("Información"));
    return Resultado::exito();
}

} // namespace lib
