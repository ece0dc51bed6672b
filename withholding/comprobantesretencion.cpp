/*
 * Builds and runs the SQL over COMPROBANTERETENCION and the two tables beside it, the log and the
 * numbering. One column list ties the struct's fields to the stored columns, for the full read as
 * well as for the document update. Numbering rests on two sources, the highest stored Secuencia
 * and CORRRETENCION, which deletion raises when needed. Approval and export marks stay outside the
 * column list and have their own statements. No function here opens or confirms a transaction, so
 * steps that belong together, such as drawing a number and inserting with it, need the caller's.
 */
#include "withholding/comprobantesretencion.h"

#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/recordset.h"
#include "withholding/codigos.h"

namespace lib {

const ListaColumnas<DatosComprobanteRetencion>& columnasComprobanteRetencion()
{
    using L = ListaColumnas<DatosComprobanteRetencion>;
    using D = DatosComprobanteRetencion;
    // Built once, at the first call, and shared afterwards. IndAprobado, its date and user, and
    // Exportado are left out on purpose: a general save through this list cannot touch them. The
    // joined name and phone are absent too, because they belong to TERCERO;
    // leerComprobanteRetencion fills them separately.
    static const L l(QStringLiteral("COMPROBANTERETENCION"), {
        L::clave("Empresa", &D::Empresa),
        L::clave("Matriz", &D::Matriz),
        L::clave("Secuencia", &D::Secuencia),
        L::soloInsertar("Ano", &D::Ano),
        L::soloInsertar("Mes", &D::Mes),
        L::campo("Tercero", &D::Tercero),
        L::soloInsertar("FechaEmision", &D::FechaEmision),
        L::campo("FechaFactura", &D::FechaFactura),
        L::campo("FechaRecibido", &D::FechaRecibido),
        L::campo("NumeroFactura", &D::NumeroFactura),
        L::campo("ControlFactura", &D::ControlFactura),
        L::campo("NotaDebito", &D::NotaDebito),
        L::campo("NotaCredito", &D::NotaCredito),
        L::campo("TipoTransaccion", &D::TipoTransaccion),
        L::campo("FacturaAfectada", &D::FacturaAfectada),
        L::campo("CompraExenta", &D::CompraExenta),
        L::campo("BaseImponible", &D::BaseImponible),
        L::campo("Alicuota", &D::Alicuota),
        L::campo("Impuesto", &D::Impuesto),
        L::campo("TipoOperacion", &D::TipoOperacion),
        L::campo("NumeroExpediente", &D::NumeroExpediente),
        L::campo("TipoImpuesto", &D::TipoImpuesto),
        L::campo("TipoPorRetencion", &D::TipoPorRetencion),
        L::campo("PorcentajeRetencion", &D::PorcentajeRetencion),
        L::soloInsertar("TipoComprobante", &D::TipoComprobante),
        L::campo("NumeroComprobante", &D::NumeroComprobante),
        L::soloInsertar("GeneradoAutomatico", &D::GeneradoAutomatico),
    });
    return l;
}

qlonglong ultimaSecuencia(Conexion& c, const QString& empresa, const QString& matriz)
{
    const QVariant v = c.valor(QStringLiteral("SELECT MAX(Secuencia) FROM COMPROBANTERETENCION WHERE Empresa = ? AND Matriz = ?"),
                               {empresa, matriz});
    // MAX over no rows still returns one row holding NULL, so a company without vouchers arrives
    // here as a null value and becomes 0.
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

qlonglong siguienteSecuencia(Conexion& c, const QString& empresa, const QString& matriz)
{
    const QVariant dada = c.valor(QStringLiteral("SELECT UltimaSecuencia FROM CORRRETENCION WHERE Empresa = ? AND Matriz = ?"),
                                  {empresa, matriz});
    // Both sources are needed: the stored vouchers alone would give a deleted last number again,
    // and CORRRETENCION is raised by deletions, not by inserts. With a highest voucher of 7 and
    // UltimaSecuencia 9 the result is 10; with 12 and 9 it is 13; with neither it is 1. This only
    // reads, so the number is not taken until a voucher is inserted with it.
    return std::max(ultimaSecuencia(c, empresa, matriz), dada.isValid() && !dada.isNull() ? dada.toLongLong() : 0) + 1;
}

int fijarAprobacion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia, bool aprobado,
                    const QString& usuario)
{
    // Both statements bind four values in the same order, user first and then the key, so one
    // value list serves either branch. The server's time is an SQL expression and is therefore put
    // into the text instead of being bound.
    const QString sql = aprobado
        ? QStringLiteral("UPDATE COMPROBANTERETENCION SET IndAprobado = 1, FechaAprobacion = %1, UsuarioAprobacion = ? "
                         "WHERE Empresa = ? AND Matriz = ? AND Secuencia = ?")
              .arg(c.dialecto().ahora())
        : QStringLiteral("UPDATE COMPROBANTERETENCION SET IndAprobado = 0, FechaAprobacion = NULL, UsuarioAprobacion = ? "
                         "WHERE Empresa = ? AND Matriz = ? AND Secuencia = ?");
    return c.ejecutar(sql, {aprobado ? usuario : QString(), empresa, matriz, secuencia});
}

const ListaColumnas<BitacoraRetencion>& columnasBitacoraRetencion()
{
    using L = ListaColumnas<BitacoraRetencion>;
    using D = BitacoraRetencion;
    // No column is declared as a key: the list serves to add rows, and one voucher may be logged
    // several times as it is approved and rejected.
    static const L l(QStringLiteral("COMPROBANTERETENCION_BITACORA"), {
        L::campo("Empresa", &D::Empresa),
        L::campo("Matriz", &D::Matriz),
        L::campo("Secuencia", &D::Secuencia),
        L::campo("Ano", &D::Ano),
        L::campo("Mes", &D::Mes),
        L::campo("Tercero", &D::Tercero),
        L::campo("FechaOperacion", &D::FechaOperacion),
        L::campo("Usuario", &D::Usuario),
        L::campo("DireccionIP", &D::DireccionIP),
        L::campo("NombreEquipo", &D::NombreEquipo),
        L::campo("Operacion", &D::Operacion),
    });
    return l;
}

int registrarBitacoraRetencion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia,
                               const QString& usuario, const QString& direccionIP, const QString& equipo,
                               const QString& operacion)
{
    // The row is an insert fed by a select on the voucher itself, so year, month and supplier are
    // those stored at that moment, and a voucher that no longer exists gives no row and a result
    // of 0. Log before deleting. The address is cut to 15 characters, the longest dotted IPv4
    // form, and the computer name to 100, so longer text is shortened before it is bound.
    return columnasBitacoraRetencion().insertarDesde(
        c, QStringLiteral("COMPROBANTERETENCION"),
        {QStringLiteral("Empresa"), QStringLiteral("Matriz"), QStringLiteral("Secuencia"), QStringLiteral("Ano"),
         QStringLiteral("Mes"), QStringLiteral("Tercero")},
        QStringLiteral("R"),
        {{QStringLiteral("FechaOperacion"), c.dialecto().ahora(), {}},
         {QStringLiteral("Usuario"), QStringLiteral("?"), {usuario}},
         {QStringLiteral("DireccionIP"), QStringLiteral("?"), {direccionIP.left(15)}},
         {QStringLiteral("NombreEquipo"), QStringLiteral("?"), {equipo.left(100)}},
         {QStringLiteral("Operacion"), QStringLiteral("?"), {operacion}}},
        QStringLiteral("R.Empresa = ? AND R.Matriz = ? AND R.Secuencia = ?"), {empresa, matriz, secuencia});
}

int marcarExportados(Conexion& c, const QVector<DatosComprobanteRetencion>& comprobantes)
{
    // One statement for the whole selection (pipelined on PostgreSQL).
    return int(c.escribirLote(QStringLiteral("UPDATE COMPROBANTERETENCION SET Exportado = 1 "
                                             "WHERE Empresa = ? AND Matriz = ? AND Secuencia = ?"),
                              comprobantes.size(), [&](qint64 i, QVariantList& v) {
                                  // Called with each row index to fill that row's values, in the
                                  // order of the placeholders. Only the three key fields of the
                                  // voucher are used, so the rest of the struct need not be
                                  // filled.
                                  const DatosComprobanteRetencion& d = comprobantes[qsizetype(i)];
                                  v = {d.Empresa, d.Matriz, d.Secuencia};
                              }));
}

bool comprobanteExportado(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia)
{
    const QVariant v = c.valor(QStringLiteral("SELECT Exportado FROM COMPROBANTERETENCION "
                                                "WHERE Empresa = ? AND Matriz = ? AND Secuencia = ?"),
                                 {empresa, matriz, secuencia});
    // A null or invalid value converts to 0, so a voucher never marked and a voucher that does not
    // exist both read as not exported.
    return v.toInt() != 0;
}

int borrarComprobanteRetencion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia)
{
    // Exportado is not consulted by this delete; a caller that must keep exported vouchers asks
    // comprobanteExportado first.
    const int n = c.ejecutar(QStringLiteral("DELETE FROM COMPROBANTERETENCION WHERE Empresa = ? AND Matriz = ? AND Secuencia = ?"),
                             {empresa, matriz, secuencia});
    // With nothing deleted the numbering stays untouched; otherwise a mistaken Secuencia of 500
    // would push the next voucher to 501.
    if (n == 0)
        return 0;
    // The row must exist before the update below, which would otherwise change nothing and lose
    // the number for a company's first deletion. It starts at 0 so that the update then raises it.
    c.ejecutar(c.dialecto().insertarSiFalta(QStringLiteral("CORRRETENCION"), QStringLiteral("Empresa, Matriz, UltimaSecuencia"),
                                            QStringLiteral("?, ?, 0"), QStringLiteral("Empresa, Matriz")),
               {empresa, matriz});
    // The condition lets the counter rise but never fall. Deleting voucher 12 with the counter at
    // 9 sets it to 12, and the next number is 13 or higher; deleting voucher 5 leaves the 9 as it
    // is. Run it in one transaction with the delete, or a failure between them could free the
    // number.
    c.ejecutar(QStringLiteral("UPDATE CORRRETENCION SET UltimaSecuencia = ? WHERE Empresa = ? AND Matriz = ? "
                              "AND UltimaSecuencia < ?"),
               {secuencia, empresa, matriz, secuencia});
    return n;
}

std::optional<DatosComprobanteRetencion> leerComprobanteRetencion(Conexion& c, const QString& empresa,
                                                                  const QString& matriz, qlonglong secuencia)
{
    const auto& l = columnasComprobanteRetencion();
    QStringList columnas;
    // The prefix keeps a column name that TERCERO might also have from being ambiguous in the
    // join. The split relies on listaSelect separating names with a comma and one space.
    for (const QString& k : l.listaSelect().split(QStringLiteral(", ")))
        columnas << QStringLiteral("R.") + k;
    const Recordset r = c.consultar(QStringLiteral("SELECT %1, T.Nombre AS NombreTercero, T.Telefono1 AS Telefono, "
                                                   "CASE WHEN R.IndAprobado IS NULL OR R.IndAprobado = 1 THEN 1 ELSE 0 END "
                                                   "AS Aprobado FROM COMPROBANTERETENCION R JOIN TERCERO T ON T.Codigo = R.Tercero "
                                                   "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Secuencia = ?")
                                        .arg(columnas.join(QStringLiteral(", "))),
                                    {empresa, matriz, secuencia});
    // The join is an inner one, so a voucher whose Tercero has no row in TERCERO also ends here as
    // nullopt.
    if (r.vacio())
        return std::nullopt;
    DatosComprobanteRetencion d;
    l.leerFila(r, d);
    d.NombreTercero = r.texto(QStringLiteral("NombreTercero"));
    d.Telefono = r.texto(QStringLiteral("Telefono"));
    // The select has already turned a NULL IndAprobado into 1, so a voucher without a recorded
    // decision reads as approved.
    d.Aprobado = r.entero(QStringLiteral("Aprobado")) == 1;
    return d;
}

int actualizarDocumento(Conexion& c, const DatosComprobanteRetencion& d, bool numero)
{
    // Ano and Mes are left out although FechaRecibido is saved: a voucher entered for March and
    // later given an April date keeps Mes 3. The names must match those of the column list.
    QStringList columnas{QStringLiteral("Tercero"),         QStringLiteral("NumeroFactura"),
                         QStringLiteral("ControlFactura"),  QStringLiteral("NotaDebito"),
                         QStringLiteral("NotaCredito"),     QStringLiteral("TipoTransaccion"),
                         QStringLiteral("FacturaAfectada"), QStringLiteral("FechaFactura"),
                         QStringLiteral("FechaRecibido"),   QStringLiteral("CompraExenta"),
                         QStringLiteral("BaseImponible"),   QStringLiteral("Alicuota"),
                         QStringLiteral("Impuesto"),        QStringLiteral("TipoOperacion"),
                         QStringLiteral("NumeroExpediente"), QStringLiteral("TipoImpuesto"),
                         QStringLiteral("TipoPorRetencion"), QStringLiteral("PorcentajeRetencion")};
    // The posting number is written only on request, so an ordinary save cannot overwrite it with
    // whatever the struct happens to hold.
    if (numero)
        columnas << QStringLiteral("NumeroComprobante");
    return columnasComprobanteRetencion().actualizarCampos(c, d, columnas);
}

namespace {
// The month in two digits, as the window shows it.
QString columnasVentana(const Dialecto& d, bool aprobacion)
{
    // Month 3 becomes 03 and month 11 stays 11. The result is text, unlike the integer Mes that
    // leerComprobanteRetencion returns.
    const QString mes = d.concatenar({QStringLiteral("CASE WHEN R.Mes < 10 THEN '0' ELSE '' END"), d.aTexto(QStringLiteral("R.Mes"))});
    QString s = QStringLiteral("R.Secuencia, R.Ano, %1 AS Mes, ").arg(mes) + QStringLiteral(
        "R.Tercero, T.Nombre AS NombreTercero, T.Telefono1 AS Telefono, R.FechaEmision, "
        "R.FechaFactura, R.FechaRecibido, R.NumeroFactura, R.ControlFactura, R.NotaDebito, R.NotaCredito, "
        "R.TipoTransaccion, R.FacturaAfectada, R.CompraExenta, R.BaseImponible, R.Alicuota, R.Impuesto, "
        "R.TipoOperacion, R.NumeroExpediente, R.TipoImpuesto, R.TipoPorRetencion, R.PorcentajeRetencion");
    // Appended last, so the positions of the other columns are the same with and without it. The
    // NULL rule is that of leerComprobanteRetencion.
    if (aprobacion)
        s += QStringLiteral(", CASE WHEN R.IndAprobado IS NULL OR R.IndAprobado = 1 THEN '%1' ELSE '%2' END AS Aprobacion")
                 .arg(retencion::TextoAprobado, retencion::TextoSinAprobar);
    return s;
}
} // namespace

QString sqlUltimoComprobanteRetencion(const Dialecto& d, bool aprobacion)
{
    // The limit goes after the ORDER BY, so the row kept is the one with the highest Secuencia.
    return QStringLiteral("SELECT %1 FROM COMPROBANTERETENCION R JOIN TERCERO T ON T.Codigo = R.Tercero "
                          "WHERE R.Empresa = ? AND R.Matriz = ? ORDER BY R.Secuencia DESC")
               .arg(columnasVentana(d, aprobacion)) +
           d.limite(1);
}

QString sqlBusquedaComprobanteRetencion(const Dialecto& d, bool aprobacion)
{
    return QStringLiteral("SELECT %1 FROM COMPROBANTERETENCION R JOIN TERCERO T ON T.Codigo = R.Tercero "
                          "WHERE R.Empresa = ? AND R.Matriz = ? ORDER BY R.Secuencia DESC")
        .arg(columnasVentana(d, aprobacion));
}

QString sqlUnComprobanteRetencion(const Dialecto& d, bool aprobacion)
{
    // The key fixes a single voucher, so no order or limit is needed. It takes the same columns as
    // the two statements above, so a row reread after a save fits the window's list.
    return QStringLiteral("SELECT %1 FROM COMPROBANTERETENCION R JOIN TERCERO T ON T.Codigo = R.Tercero "
                          "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Secuencia = ?")
        .arg(columnasVentana(d, aprobacion));
}

} // namespace lib
