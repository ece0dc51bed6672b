// The end of the simulated day: the workstations' journals read back (the
// count, outcomes and times of each operation), every operation whose
// outcome went unseen checked for all or nothing, and the books checked:
// every voucher balances to the cent, every counter gave each number once
// and none was skipped, every approved voucher holds all its lines, no
// keyed line was posted twice or stands both posted and pending, a voided
// voucher is voided whole, and the trial balance of each company equals a
// recomputation from the ledger lines.

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cstdio>

#include "database/monto.h"
#include "interfaces/backoffice/pasesoficina.h"
#include "interfaces/conexionhermana.h"
#include "interfaces/pos/interfaztienda.h"
#include "payments/generador.h"
#include "payments/transferencias.h"
#include "services/codigos.h"
#include "statements/estados.h"
#include "tools/carga/carga.h"

using namespace lib;

namespace carga {

// Each journal line is tab-separated: class, sequence number, operation, then free fields.
// "INT\t7\tanular\tA\t4" gives clase INT, seq 7, operacion anular and campos [A, 4]. A file that
// can't be opened returns the same empty list as an empty journal, so callers can't tell the two
// apart.
QVector<Registro> leerBitacora(const QString& archivo)
{
    QVector<Registro> v;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return v;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        const QStringList c = QString::fromUtf8(linea).split(QLatin1Char('\t'));
        // The last piece after the final newline is empty and drops out here, as does a line cut
        // short before its third field. A line cut later is kept with fewer campos, which is why
        // the readers use campos.value(i): it gives an empty string where the field is absent.
        if (c.size() < 3)
            continue;
        Registro r;
        r.clase = c[0];
        r.seq = c[1].toLongLong();
        r.operacion = c[2];
        r.campos = c.mid(3);
        v << r;
    }
    return v;
}

namespace {

int contar(Conexion& c, const QString& sql, const QVariantList& v)
{
    return c.valor(sql, v).toInt();
}

// Rows of a keyed line (its group: a split line is three rows) pending or
// posted.
int filasDeLinea(Conexion& c, const QString& marca)
{
    // A mirror row for another company carries the line's description
    // too: the line is its own company's.
    const QString e = empresaDeMarca(marca);
    // Pending and posted rows are added, so a line that moved whole from one table to the other
    // gives the same total: three rows are 3 + 0 before and 0 + 3 after. A line standing in both
    // gives 6, which the caller reports.
    return contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Empresa = ? AND Descripcion = ?"), {e, marca})
           + contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Descripcion = ?"), {e, marca});
}

} // namespace

// Tests all or nothing for one attempt and returns an empty string when it holds, or the message
// to report. What marca is depends on the operation: a line's description, the prefix of a
// voucher's line descriptions, a "company/type/number" key, an invoice number or a statement's
// description. esperado is the number of rows the whole operation covers; some branches have a
// fixed count and ignore it.
QString verificarIntento(Conexion& c, const QString& operacion, const QString& marca, int esperado)
{
    if (operacion == QStringLiteral("guardar línea") || operacion == QStringLiteral("eliminar línea")) {
        const int n = filasDeLinea(c, marca);
        // Zero and esperado are both good ends for either operation: zero is a save that did not
        // happen or a delete that did, esperado the reverse. With three rows expected, 1, 2 or 6
        // is reported.
        if (n != 0 && n != esperado)
            return QStringLiteral("la línea %1 tiene %2 filas de %3").arg(marca).arg(n).arg(esperado);
        return {};
    }
    if (operacion.startsWith(QLatin1String("aprobar"))) {
        // The dash before the L closes the prefix: a mark ending in 1 gives a pattern ending in
        // "1-L%", which does not match the lines of the mark ending in 10.
        const QString patron = marca + QStringLiteral("-L%");
        const QString e = empresaDeMarca(marca);
        const int mov = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Descripcion LIKE ?"), {e, patron});
        const int reg = contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Empresa = ? AND Descripcion LIKE ?"), {e, patron});
        // The counterpart lines keyed for another company go with it.
        const QString contrapartida = marca + QStringLiteral("-C%");
        const int movC = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Descripcion LIKE ?"), {contrapartida});
        // A pending voucher must have none of its counterparts in the ledger, and a posted one
        // none left in CONSOLIDACION. With 4 lines expected, 4 posted, 0 pending and one
        // counterpart left behind fails, although the message then shows only the 4 and the 0.
        // Neither counterpart query filters by company, since these rows belong to another one.
        const int conC = contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Descripcion LIKE ?"), {contrapartida});
        // Not yet posted (and wholly pending), or wholly posted.
        if (((mov == 0 && reg == esperado) && movC == 0) || ((mov == esperado && reg == 0) && conC == 0))
            return {};
        return QStringLiteral("el comprobante %1 tiene %2 líneas publicadas y %3 pendientes de %4").arg(marca).arg(mov).arg(reg).arg(esperado);
    }
    if (operacion == QLatin1String("modificar")) {
        // Still posted, or wholly back in the work voucher under its number.
        const QStringList k = marca.split(QLatin1Char('/'));
        const int mov = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND TipoComprobante = ? "
                                                 "AND NumeroComprobante = ? AND Usuario <> '-'"),
                               {k.value(0), kMatriz, k.value(1), k.value(2)});
        const int reg = contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Empresa = ? AND Matriz = ? AND TipoComprobante = ? "
                                                 "AND NumeroComprobante = ?"),
                               {k.value(0), kMatriz, k.value(1), k.value(2)});
        // With 4 lines expected, 4 posted and 0 in REGISTRO passes, and so does 0 and 4. A voucher
        // found in neither table is reported, unlike in the other branches, because it existed
        // before the operation began.
        if ((mov == esperado && reg == 0) || (mov == 0 && reg == esperado))
            return {};
        return QStringLiteral("el comprobante %1 tiene %2 líneas publicadas y %3 en el registro de %4").arg(marca).arg(mov).arg(reg).arg(esperado);
    }
    if (operacion == QLatin1String("anular")) {
        const QStringList k = marca.split(QLatin1Char('/'));
        // A voided line stays in the ledger with both amounts at zero, so the zero lines are
        // counted against all lines of the voucher in one query, from the same reading of the
        // table.
        const Recordset r = c.consultar(
            QStringLiteral("SELECT SUM(CASE WHEN ValorDebito = 0 AND ValorCredito = 0 THEN 1 ELSE 0 END), COUNT(*) "
                           "FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND TipoComprobante = ? AND NumeroComprobante = ? AND Usuario <> '-'"),
            {k.value(0), kMatriz, k.value(1), k.value(2)});
        const int ceros = r.valor(0, 0).toInt(), todas = r.valor(0, 1).toInt();
        // Of 4 lines, 0 zeros is a voucher not voided and 4 one voided whole; 1 to 3 is reported.
        // If no row matches, SUM gives NULL, which reads as 0, and the check passes.
        if (ceros != 0 && ceros != todas)
            return QStringLiteral("el comprobante %1 quedó anulado en %2 de %3 líneas").arg(marca).arg(ceros).arg(todas);
        return {};
    }
    if (operacion == QStringLiteral("guardar contrapartida")) {
        // A counterpart is a single row, either waiting in CONSOLIDACION or posted in MOVIMIENTO.
        // Adding both tables makes a duplicate in one of them and a row present in both fail
        // alike, with n at 2.
        const int n = contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION WHERE Descripcion = ?"), {marca})
                      + contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Descripcion = ?"), {marca});
        if (n > 1)
            return QStringLiteral("la contrapartida %1 tiene %2 filas").arg(marca).arg(n);
        return {};
    }
    if (operacion == QStringLiteral("retención IVA")) {
        const int filas = contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = ? AND NumeroFactura = ?"),
                                 {kMatriz, marca});
        const int lineas = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND TipoComprobante = ? AND Documento = ?"),
                                  {kMatriz, tipo_comprobante::retencionIva(), marca});
        // The withholding row and its two ledger lines must appear together. 1 and 0, 0 and 2 or 1
        // and 1 each mean that one part was written without the other.
        if ((filas == 0 && lineas == 0) || (filas == 1 && lineas == 2))
            return {};
        return QStringLiteral("la retención de la factura %1 tiene %2 comprobantes y %3 líneas contables").arg(marca).arg(filas).arg(lineas);
    }
    if (operacion == QStringLiteral("importar estado de cuenta")) {
        // The imported lines are found by the exact description, the mark followed by " PAGO", so
        // other text in the table does not count. The number found must be 0 or the whole
        // statement.
        const int n = contar(c, QStringLiteral("SELECT COUNT(*) FROM Conciliacion WHERE Descripcion = ?"), {marca + QStringLiteral(" PAGO")});
        if (n != 0 && n != esperado)
            return QStringLiteral("el estado de cuenta %1 se importó en %2 de %3 líneas").arg(marca).arg(n).arg(esperado);
        return {};
    }
    return {};   // a read, or a run the end checks look at whole
}

namespace {

// Figures of one operation, added up over all workstations from the FIN lines. cantidad counts
// each end whatever its outcome, and clases splits that count by outcome.
struct Cifras {
    int cantidad = 0;
    QMap<QString, int> clases;
    QVector<qint64> tiempos;   // of the operations that ended well
};

// Nearest-rank percentile. The list is taken by value, so sorting it leaves the caller's order
// alone. An empty list gives 0, since the index would otherwise be -1.
qint64 percentil(QVector<qint64> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    // The position is p times the size, cut to a whole number and held to the last element. Ten
    // times give index 5 for 0.5 and index 9 for both 0.95 and 0.99, so with few samples the high
    // percentiles are simply the maximum.
    const qsizetype i = std::min(v.size() - 1, qsizetype(p * double(v.size())));
    return v[i];
}

// Gathers the results of all the checks. The methods add to faltas and go on, so one broken book
// does not hide the next, and revisar reads the counters at the end. The connection is held by
// reference and must outlive this object; it has to remain the first member because revisar
// initialises the struct with Revision r{c}.
struct Revision {
    Conexion& c;
    QStringList faltas;        // lost or partial rows, broken books
    int errores = 0, puntosMuertos = 0, esperas = 0, interrumpidas = 0;
    QMap<QString, Cifras> porOperacion;
    // Keyed by operation and kind of refusal, so that refusals differing only in who or when fall
    // together. A message "Bloqueado por: E02 | 10:15" under anular is cut at " | " and then at
    // the first colon, giving the key "anular: Bloqueado por".
    QMap<QString, int> rechazos;
    QStringList muestrasError;

    void falta(const QString& t) { faltas << t; }

    // Reads each journal once, pairing the lines by sequence number: INT opens an attempt, FIN
    // ends it with its outcome, and VER gives the verdict of a check the workstation made itself.
    // What remains open at the end of the file is checked against the database here.
    void leerBitacoras(const QString& carpeta, int estaciones, bool reinicio, qint64 momentoReinicio)
    {
        for (int k = 1; k <= estaciones; ++k) {
            // The number is padded to two digits, so workstation 3 reads estacion-03.txt. The
            // other methods that read journals build the same name and must change with this one.
            const QString archivo = QStringLiteral("%1/estacion-%2.txt").arg(carpeta).arg(k, 2, 10, QLatin1Char('0'));
            const QVector<Registro> v = leerBitacora(archivo);
            // Attempts begun and not yet closed. The map is new for each workstation because
            // sequence numbers are matched within one journal only.
            QMap<qint64, Registro> sinFin;
            bool bienTrasReinicio = false;
            for (const Registro& r : v) {
                if (r.clase == QLatin1String("INT")) {
                    sinFin.insert(r.seq, r);
                    continue;
                }
                if (r.clase == QLatin1String("VER")) {
                    sinFin.remove(r.seq);
                    // The fields of a VER line are the verdict and, if it is not "bien", the
                    // explanation. It closes the attempt without adding to the operation's
                    // figures, which come from FIN lines alone.
                    if (r.campos.value(0) != QLatin1String("bien"))
                        falta(QStringLiteral("%1, operación %2 (%3): %4").arg(usuarioDe(k)).arg(r.seq).arg(r.operacion, r.campos.value(1)));
                    continue;
                }
                if (r.clase != QLatin1String("FIN"))
                    continue;
                // The attempt closes here even when the outcome is a lost connection, so the check
                // after the loop won't look at it; its verdict comes from a VER line.
                sinFin.remove(r.seq);
                Cifras& f = porOperacion[r.operacion];
                const QString clase = r.campos.value(0);
                ++f.cantidad;
                ++f.clases[clase];
                if (clase == kBien) {
                    // Only good ends give a time, field 1, so quick refusals and long waits that
                    // failed don't distort the percentiles.
                    f.tiempos << r.campos.value(1).toLongLong();
                    // Field 3 is compared with the moment of the restart. One good operation later
                    // than that is enough to show that the workstation came back.
                    if (r.campos.value(3).toLongLong() > momentoReinicio)
                        bienTrasReinicio = true;
                } else if (clase == kRechazo) {
                    // The kind: the message up to its particulars (who, when).
                    ++rechazos[r.operacion + QStringLiteral(": ") + r.campos.value(2).section(QLatin1String(" | "), 0, 0).section(QLatin1Char(':'), 0, 0)];
                } else if (clase == kPuntoMuerto) {
                    // Deadlocks and exhausted lock waits are counted apart from other errors, but
                    // they too leave a sample line and enter the total that revisar returns.
                    ++puntosMuertos;
                    muestrasError << usuarioDe(k) + QStringLiteral(" ") + r.operacion + QStringLiteral(": ") + r.campos.value(2);
                } else if (clase == kEsperaBloqueo) {
                    ++esperas;
                    muestrasError << usuarioDe(k) + QStringLiteral(" ") + r.operacion + QStringLiteral(": ") + r.campos.value(2);
                } else if (clase == kConexion && reinicio) {
                    // This branch is taken only in a run with a restart. Without one, a lost
                    // connection falls to the last branch and counts as an error.
                    ++interrumpidas;   // the restart's own: checked all or nothing (VER)
                } else {
                    ++errores;
                    muestrasError << usuarioDe(k) + QStringLiteral(" ") + r.operacion + QStringLiteral(" [") + clase
                                         + QStringLiteral("]: ") + r.campos.value(2);
                }
            }
            // A kill near the end, or a workstation that died: check now.
            for (const Registro& r : sinFin) {
                // An INT line carries the mark in field 0 and the expected rows in field 1, which
                // is all verificarIntento needs to decide whether the work was done whole or not
                // at all.
                const QString p = verificarIntento(c, r.operacion, r.campos.value(0), r.campos.value(1).toInt());
                if (!p.isEmpty())
                    falta(QStringLiteral("%1, operación %2 (%3): %4").arg(usuarioDe(k)).arg(r.seq).arg(r.operacion, p));
            }
            // Asked of each workstation, so one whose journal is absent or stops before the
            // restart is reported too. Without a restart the flag is not looked at.
            if (reinicio && !bienTrasReinicio)
                falta(QStringLiteral("%1 no volvió a trabajar después del reinicio del servidor").arg(usuarioDe(k)));
        }
    }

    // The vouchers the journals say were approved, each with all its rows.
    void aprobadosCompletos(const QString& carpeta, int estaciones)
    {
        for (int k = 1; k <= estaciones; ++k) {
            const QVector<Registro> v =
                leerBitacora(QStringLiteral("%1/estacion-%2.txt").arg(carpeta).arg(k, 2, 10, QLatin1Char('0')));
            // The INT line holds the expected rows and the mark, the FIN line the voucher's final
            // number; the two maps carry the first pair over to the second by sequence number.
            // This relies on the INT line standing earlier in the same file.
            QMap<qint64, int> esperado;
            QMap<qint64, QString> marca;
            for (const Registro& r : v) {
                if (!r.operacion.startsWith(QLatin1String("aprobar")))
                    continue;
                if (r.clase == QLatin1String("INT")) {
                    esperado[r.seq] = r.campos.value(1).toInt();
                    marca[r.seq] = r.campos.value(0);
                } else if (r.clase == QLatin1String("FIN") && r.campos.value(0) == kBien) {
                    // On a good approval field 2 is "company/type/number". Lines are counted by
                    // that number and by the mark together, so a line posted under a different
                    // number is missing from the count, where verificarIntento would find it by
                    // its description alone.
                    const QStringList id = r.campos.value(2).split(QLatin1Char('/'));
                    const int n = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                                                           "TipoComprobante = ? AND NumeroComprobante = ? AND Descripcion LIKE ?"),
                                         {id.value(0), kMatriz, id.value(1), id.value(2), marca[r.seq] + QStringLiteral("-L%")});
                    if (n != esperado[r.seq])
                        falta(QStringLiteral("el comprobante %1 aprobado por %2 tiene %3 de sus %4 líneas")
                                  .arg(r.campos.value(2), usuarioDe(k)).arg(n).arg(esperado[r.seq]));
                }
            }
        }
    }

    // Two checks over the whole ledger, in which the query itself keeps only the faulty vouchers,
    // so each row returned becomes one report. The sums are in whole cents and are compared
    // exactly, with no tolerance. Both group by Matriz as well, although the messages don't show
    // it.
    void comprobantesCuadrados()
    {
        const Recordset r = c.consultar(QStringLiteral(
            "SELECT Empresa, TipoComprobante, NumeroComprobante, SUM(ValorDebito), SUM(ValorCredito) FROM MOVIMIENTO "
            "GROUP BY Empresa, Matriz, TipoComprobante, NumeroComprobante HAVING SUM(ValorDebito) <> SUM(ValorCredito)"));
        for (int i = 0; i < r.cantidad(); ++i)
            falta(QStringLiteral("el comprobante %1/%2/%3 no cuadra: %4 contra %5")
                      .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                           Monto::centimos(r.valor(i, 3).toLongLong()).toString(),
                           Monto::centimos(r.valor(i, 4).toLongLong()).toString()));
        // The keyed vouchers have no line of zero: one is a voided line.
        const Recordset a = c.consultar(QStringLiteral(
            "SELECT Empresa, TipoComprobante, NumeroComprobante FROM MOVIMIENTO WHERE TipoComprobante = ? AND Usuario <> '-' "
            "GROUP BY Empresa, Matriz, "
            "TipoComprobante, NumeroComprobante HAVING SUM(CASE WHEN ValorDebito = 0 AND ValorCredito = 0 THEN 1 ELSE 0 END) "
            "NOT IN (0, COUNT(*))"),
            {kTipo});
        // Each row is a voucher whose zero lines are neither none nor all: of 4 lines, 1 to 3 at
        // zero. The query is held to kTipo because the rule that no keyed line is zero is stated
        // for those vouchers only.
        for (int i = 0; i < a.cantidad(); ++i)
            falta(QStringLiteral("el comprobante %1/%2/%3 está anulado a medias")
                      .arg(a.valor(i, 0).toString(), a.valor(i, 1).toString(), a.valor(i, 2).toString()));
    }

    // Each counter of the month gave the numbers 1 to its value, each on
    // one voucher, and no voucher stands under a number it did not give.
    void numeracion()
    {
        // The month is fixed by the column Marzo and the year by kAno. A simulation of another
        // month would need another column here.
        const Recordset k = c.consultar(QStringLiteral("SELECT CodigoComprobante, Empresa, Matriz, Marzo FROM CORRCOMPROBANTE WHERE Ano = ?"),
                                        {kAno});
        QSet<QString> contadores;
        for (int i = 0; i < k.cantidad(); ++i) {
            const QString tipo = k.valor(i, 0).toString(), empresa = k.valor(i, 1).toString(), matriz = k.valor(i, 2).toString();
            const qint64 tope = k.valor(i, 3).toLongLong();
            // Kept to find, further down, ledger vouchers whose type and company have no counter
            // at all; the loop over the counters could not see those.
            contadores << tipo + QLatin1Char('/') + empresa;
            const Recordset n = c.consultar(QStringLiteral("SELECT DISTINCT NumeroComprobante FROM MOVIMIENTO WHERE TipoComprobante = ? "
                                                           "AND Empresa = ? AND Matriz = ?"),
                                            {tipo, empresa, matriz});
            QSet<qint64> usados;
            for (int j = 0; j < n.cantidad(); ++j) {
                // The number is stored as text, so blanks are trimmed before conversion. Text that
                // is not a number converts to 0 and is reported by the range test below.
                const qint64 x = n.valor(j, 0).toString().trimmed().toLongLong();
                if (x < 1 || x > tope)
                    falta(QStringLiteral("el comprobante %1/%2/%3 lleva un número que el contador (%4) no dio")
                              .arg(empresa, tipo, n.valor(j, 0).toString()).arg(tope));
                usados << x;
            }
            // With the counter at 5 and vouchers 1, 2, 4 and 5 in the ledger, 3 is reported as
            // skipped; a voucher 6 was already reported above. A counter at 0 skips this loop, and
            // any voucher under it fails the range test.
            for (qint64 x = 1; x <= tope; ++x)
                if (!usados.contains(x))
                    falta(QStringLiteral("el número %1 del tipo %2 en %3 se saltó").arg(x).arg(tipo, empresa));
        }
        const Recordset s = c.consultar(QStringLiteral("SELECT DISTINCT TipoComprobante, Empresa FROM MOVIMIENTO"));
        for (int i = 0; i < s.cantidad(); ++i)
            if (!contadores.contains(s.valor(i, 0).toString() + QLatin1Char('/') + s.valor(i, 1).toString()))
                falta(QStringLiteral("comprobantes %1 de %2 sin contador").arg(s.valor(i, 0).toString(), s.valor(i, 1).toString()));
        // A keyed line posted under two vouchers, or posted and still pending.
        const Recordset d = c.consultar(QStringLiteral(
            "SELECT Descripcion FROM MOVIMIENTO WHERE Descripcion LIKE 'E%-L%' GROUP BY Empresa, Descripcion "
            "HAVING COUNT(DISTINCT NumeroComprobante) > 1"));
        // Counting distinct voucher numbers lets a split line pass, as its three rows share one
        // number. Grouping by company keeps the mirror row of another company from looking like a
        // second posting.
        for (int i = 0; i < d.cantidad(); ++i)
            falta(QStringLiteral("la línea %1 se publicó dos veces").arg(d.valor(i, 0).toString()));
        // The join needs the company as well as the description, for the same mirror rows.
        // DISTINCT brings the matches back to one report a line: three pending rows against three
        // posted ones would give nine.
        const Recordset p = c.consultar(QStringLiteral(
            "SELECT DISTINCT r.Descripcion FROM REGISTRO r JOIN MOVIMIENTO m ON m.Empresa = r.Empresa AND m.Descripcion = r.Descripcion"));
        for (int i = 0; i < p.cantidad(); ++i)
            falta(QStringLiteral("la línea %1 está publicada y pendiente a la vez").arg(p.valor(i, 0).toString()));
    }

    // The interface runs of a kind the journals saw post (company: the
    // vouchers and rows of each), and how many runs of it ended unseen.
    struct Corridas {
        // One pair for each run that posted something: vouchers first, rows second. The size of a
        // company's list is therefore the number of times its interface was posted.
        QMap<QString, QVector<std::pair<int, qint64>>> porEmpresa;
        // While this is above zero the journals give a lower bound of what was posted, not the
        // exact amount, and the checks in interfaces loosen accordingly.
        int sinVer = 0;
        int comprobantes() const
        {
            int n = 0;
            for (const auto& v : porEmpresa)
                for (const auto& [k, f] : v)
                    n += k;
            return n;
        }
        qint64 filas() const
        {
            qint64 n = 0;
            for (const auto& v : porEmpresa)
                for (const auto& [k, f] : v)
                    n += f;
            return n;
        }
    };
    // Collects the runs of one operation from all journals, filed under the company of the
    // workstation that ran them.
    Corridas corridas(const QString& carpeta, int estaciones, const QString& operacion)
    {
        Corridas x;
        for (int k = 1; k <= estaciones; ++k) {
            QSet<qint64> abiertas;
            for (const Registro& r : leerBitacora(QStringLiteral("%1/estacion-%2.txt").arg(carpeta).arg(k, 2, 10, QLatin1Char('0')))) {
                if (r.operacion != operacion)
                    continue;
                if (r.clase == QLatin1String("INT")) {
                    abiertas << r.seq;
                    continue;
                }
                if (r.clase != QLatin1String("FIN"))
                    continue;
                abiertas.remove(r.seq);
                if (r.campos.value(0) != kBien)
                    ++x.sinVer;   // a failure: whether it wrote is checked below, not known from the journal
                // The detail of a good run is split at blanks, with the vouchers in the first word
                // and the rows in the third: "3 x 120" gives 3 vouchers and 120 rows. A good run
                // with 0 vouchers found nothing to post and is left out, so that it does not count
                // as a second posting.
                const QStringList t = r.campos.value(2).split(QLatin1Char(' '));
                if (r.campos.value(0) == kBien && t.value(0).toInt() > 0)
                    x.porEmpresa[empresaDe(k)].push_back({t.value(0).toInt(), t.value(2).toLongLong()});
            }
            // An INT with no FIN is a run cut off midway; it joins the runs that ended in
            // something other than kBien.
            x.sinVer += int(abiertas.size());
        }
        return x;
    }

    // Counts the source rows flagged as posted, over several tables of a sister database. The
    // table names go into the SQL text because an identifier cannot be a bound parameter, so they
    // must be fixed names, as they are in the calls below.
    qint64 marcadas(Conexion& h, const QStringList& tablas)
    {
        qint64 n = 0;
        for (const QString& t : tablas)
            n += h.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE InterContable = 1").arg(t)).toLongLong();
        return n;
    }

    // Each interface posted once: the runs that posted vouchers (at most
    // one a store, the payroll and each company of the back office, the
    // demo data being fixed), the vouchers they left in the ledger, the
    // source keys each naming a voucher of the ledger, and the source rows
    // marked: exactly those of the posting run, none without it.
    void interfaces(const QString& carpeta, int estaciones)
    {
        const Corridas tienda = corridas(carpeta, estaciones, QStringLiteral("interfaz tienda"));
        const Corridas nomina = corridas(carpeta, estaciones, QStringLiteral("interfaz nómina"));
        const Corridas oficina = corridas(carpeta, estaciones, QStringLiteral("interfaz oficina"));
        // A branch's run posts into the branch and into its head company:
        // the vouchers are counted over the group.
        const int esperados = tienda.comprobantes() + nomina.comprobantes() + oficina.comprobantes();
        // Interface vouchers are recognised by exclusion: each type the other operations produce
        // is listed in the NOT IN. A new kind of voucher in the simulation must be added there, or
        // it will be counted as an interface's.
        const int comprobantes = contar(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Empresa, TipoComprobante, "
                                                          "NumeroComprobante FROM MOVIMIENTO WHERE Matriz = ? AND TipoComprobante NOT IN (?, ?, ?, ?, ?)) x"),
                                        {kMatriz, kTipo, kTipoCompra, tipo_comprobante::retencionIva(), kTipoIntercompania,
                                         kTipoConsolidacion});
        // If all runs were seen, the counts must be equal. If any ended unseen it may have posted
        // or not, so the ledger may hold more than the journals say but not fewer: with 6
        // reported, 8 passes and 5 fails.
        const bool todasVistas = tienda.sinVer + nomina.sinVer + oficina.sinVer == 0;
        if (todasVistas ? comprobantes != esperados : comprobantes < esperados)
            falta(QStringLiteral("las interfaces dejaron %1 comprobantes en el mayor; sus corridas dijeron %2").arg(comprobantes).arg(esperados));
        const Recordset h = c.consultar(QStringLiteral(
            "SELECT O.Interfaz, O.Tabla, O.Clave FROM ORIGENINTERFAZ O WHERE NOT EXISTS (SELECT 1 FROM MOVIMIENTO M WHERE "
            "M.Empresa = O.Empresa AND M.Matriz = O.Matriz AND M.TipoComprobante = O.TipoComprobante AND "
            "M.NumeroComprobante = O.NumeroComprobante)"));
        for (int i = 0; i < h.cantidad(); ++i)
            falta(QStringLiteral("la fila %1 de %2 (%3) consta como contabilizada sin su comprobante")
                      .arg(h.valor(i, 2).toString(), h.valor(i, 1).toString(), h.valor(i, 0).toString()));

        for (const QString& e : kEmpresasConTienda) {
            const QVector<std::pair<int, qint64>> v = tienda.porEmpresa.value(e);
            if (v.size() > 1)
                falta(QStringLiteral("la tienda de %1 se contabilizó %2 veces").arg(e).arg(v.size()));
            // The store has a database of its own, reached with the settings kept in the main one.
            // It is opened afresh for each company and closed at the end of the turn, before the
            // same connection name is used again.
            Conexion t(QStringLiteral("revision-tienda"));
            abrirHermana(t, leerAjustesTienda(c, e, kMatriz), c);
            const qint64 n = marcadas(t, {QStringLiteral("VENTA"), QStringLiteral("DEVOLUCION"), QStringLiteral("DEPOSITO"),
                                          QStringLiteral("SALIDACAJA")});
            // Marked rows without a posting run are a fault only if no store run ended unseen,
            // since an unseen run may be the one that marked them. For the stores the marks are
            // tested as some or none; the row counts are compared for the payroll and the back
            // office.
            if (v.isEmpty() && n && tienda.sinVer == 0)
                falta(QStringLiteral("la tienda de %1 tiene %2 filas marcadas sin contabilizar").arg(e).arg(n));
            if (!v.isEmpty() && n == 0)
                falta(QStringLiteral("la tienda de %1 se contabilizó sin marcar sus filas").arg(e));
            t.cerrar();
        }

        {
            const QVector<std::pair<int, qint64>> v = nomina.porEmpresa.value(kMatriz);
            if (v.size() > 1)
                falta(QStringLiteral("la nómina se contabilizó %1 veces").arg(v.size()));
            Conexion n(QStringLiteral("revision-nomina"));
            abrirHermana(n, leerAjustesHermana(c, SistemaHermano::Nomina, kMatriz), c);
            const qint64 m = marcadas(n, {QStringLiteral("Nomina")});
            const int asientos = contar(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Empresa, NumeroComprobante FROM "
                                                          "MOVIMIENTO WHERE Matriz = ? AND TipoComprobante = ?) x"),
                                        {kMatriz, tipo_comprobante::nomina()});
            // Applies only when the journals saw the run post, because the expected number of
            // documents comes from its own report.
            if (!v.isEmpty() && m != v.first().second)
                falta(QStringLiteral("la nómina contabilizó %1 documentos y tiene %2 marcados").arg(v.first().second).arg(m));
            // Vouchers and marks must both be there or both be absent. This holds for an unseen
            // run too, so it needs no look at sinVer: 2 vouchers with 12 marks passes, 0 with 12
            // is a posting half done.
            if ((asientos == 0) != (m == 0))
                falta(QStringLiteral("la nómina tiene %1 comprobantes en el mayor y %2 documentos marcados").arg(asientos).arg(m));
            n.cerrar();
        }

        {
            for (const QString& e : kEmpresasConOficina)
                if (oficina.porEmpresa.value(e).size() > 1)
                    falta(QStringLiteral("la oficina de %1 se contabilizó %2 veces").arg(e).arg(oficina.porEmpresa.value(e).size()));
            Conexion o(QStringLiteral("revision-oficina"));
            abrirHermana(o, leerAjustesHermana(c, SistemaHermano::Ozmar, kMatriz), c);
            const qint64 m = marcadas(o, {QStringLiteral("VENTAS"), QStringLiteral("DEVVENTAS"), QStringLiteral("DEPOSITOS"),
                                          QStringLiteral("SALIDASCAJA")});
            const int claves = contar(c, QStringLiteral("SELECT COUNT(*) FROM ORIGENINTERFAZ WHERE Interfaz = ?"), {kInterfazOficina});
            // The back office's database is opened once for all its companies, so the marks are
            // compared with the rows of all the companies' runs together. That equality needs
            // every run seen.
            if (oficina.sinVer == 0 && m != oficina.filas())
                falta(QStringLiteral("la oficina contabilizó %1 filas y tiene %2 marcadas").arg(oficina.filas()).arg(m));
            // The origin keys live in the main database and the marks in the sister one, so a run
            // cut between the two shows here as one present without the other, whether the journal
            // saw its end or not.
            if ((claves == 0) != (m == 0))
                falta(QStringLiteral("la oficina tiene %1 filas registradas como contabilizadas y %2 marcadas").arg(claves).arg(m));
            o.cerrar();
        }
    }

    // The intercompany vouchers: each counterpart voucher names its parent
    // voucher in the ledger, each parent has its counterpart vouchers, and
    // nothing is left behind in the counterpart rows of an approved one.
    void intercompania()
    {
        // From the counterpart to its parent: the three columns ending in Consolidacion name the
        // parent's company, type and number. The next query goes the other way, since a parent
        // with no counterpart would not appear in this one.
        const Recordset h = c.consultar(QStringLiteral(
            "SELECT DISTINCT H.Empresa, H.NumeroComprobante, H.EmpresaConsolidacion, H.TipoComprobanteConsolidacion, "
            "H.NumeroComprobanteConsolidacion FROM MOVIMIENTO H WHERE H.TipoComprobante = ? AND NOT EXISTS (SELECT 1 FROM "
            "MOVIMIENTO P WHERE P.Empresa = H.EmpresaConsolidacion AND P.Matriz = H.Matriz AND "
            "P.TipoComprobante = H.TipoComprobanteConsolidacion AND P.NumeroComprobante = H.NumeroComprobanteConsolidacion)"),
            {kTipoConsolidacion});
        for (int i = 0; i < h.cantidad(); ++i)
            falta(QStringLiteral("el comprobante %1/%2/%3 de consolidación nombra %4/%5/%6, que no está en el mayor")
                      .arg(h.valor(i, 0).toString(), kTipoConsolidacion, h.valor(i, 1).toString(), h.valor(i, 2).toString(),
                           h.valor(i, 3).toString(), h.valor(i, 4).toString()));
        const Recordset p = c.consultar(QStringLiteral(
            "SELECT DISTINCT P.Empresa, P.NumeroComprobante FROM MOVIMIENTO P WHERE P.TipoComprobante = ? AND P.Matriz = ? "
            "AND NOT EXISTS (SELECT 1 FROM MOVIMIENTO H WHERE H.TipoComprobante = ? AND H.EmpresaConsolidacion = P.Empresa AND "
            "H.TipoComprobanteConsolidacion = P.TipoComprobante AND H.NumeroComprobanteConsolidacion = P.NumeroComprobante)"),
            {kTipoIntercompania, kMatriz, kTipoConsolidacion});
        for (int i = 0; i < p.cantidad(); ++i)
            falta(QStringLiteral("el comprobante %1/%2/%3 se aprobó sin su comprobante de consolidación")
                      .arg(p.valor(i, 0).toString(), kTipoIntercompania, p.valor(i, 1).toString()));
        intercompania_ = contar(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Empresa, NumeroComprobante FROM MOVIMIENTO "
                                                  "WHERE TipoComprobante = ?) x"),
                                {kTipoIntercompania});
        const Recordset d = c.consultar(QStringLiteral(
            "SELECT DISTINCT C.Descripcion FROM CONSOLIDACION C JOIN MOVIMIENTO M ON M.Descripcion = C.Descripcion AND "
            "M.Empresa = C.Empresa"));
        for (int i = 0; i < d.cantidad(); ++i)
            falta(QStringLiteral("la contrapartida %1 está publicada y pendiente a la vez").arg(d.valor(i, 0).toString()));
    }
    // Distinct intercompany vouchers, for the summary. The underscore keeps the name apart from
    // the method's, which the same struct could not share.
    int intercompania_ = 0;

    // Each IVA withholding voucher keyed has its '006' posting of two
    // lines, each '006' voucher belongs to one withholding voucher, and the
    // vouchers' numbers run from 1 without a gap or a repeat.
    void retenciones()
    {
        const Recordset r = c.consultar(
            QStringLiteral("SELECT R.Secuencia, R.NumeroFactura, (SELECT COUNT(*) FROM MOVIMIENTO M WHERE M.Empresa = R.Empresa AND "
                           "M.Matriz = R.Matriz AND M.TipoComprobante = R.TipoComprobante AND M.NumeroComprobante = R.NumeroComprobante) "
                           "FROM COMPROBANTERETENCION R WHERE R.Empresa = ? AND R.Matriz = ? ORDER BY R.Secuencia"),
            {kMatriz, kMatriz});
        for (int i = 0; i < r.cantidad(); ++i) {
            // Rows come ordered by Secuencia, so the one at position i must carry i + 1. With 1,
            // 2, 4, the third place holds 4 and is reported; with 1, 2, 2 it holds 2. After a gap
            // the numbers that follow are reported as well.
            if (r.valor(i, 0).toLongLong() != i + 1)
                falta(QStringLiteral("el comprobante de retención número %1 ocupa el lugar %2").arg(r.valor(i, 0).toLongLong()).arg(i + 1));
            if (r.valor(i, 2).toInt() != 2)
                falta(QStringLiteral("el comprobante de retención %1 (factura %2) tiene %3 líneas contables de 2")
                          .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString()).arg(r.valor(i, 2).toInt()));
        }
        // The opposite direction: accounting vouchers of this type whose withholding vouchers are
        // not exactly one. It catches a posting with no withholding and one claimed by two.
        const Recordset h = c.consultar(
            QStringLiteral("SELECT DISTINCT M.NumeroComprobante FROM MOVIMIENTO M WHERE M.Empresa = ? AND M.Matriz = ? AND "
                           "M.TipoComprobante = ? AND (SELECT COUNT(*) FROM COMPROBANTERETENCION R WHERE R.Empresa = M.Empresa AND "
                           "R.Matriz = M.Matriz AND R.TipoComprobante = M.TipoComprobante AND R.NumeroComprobante = M.NumeroComprobante) <> 1"),
            {kMatriz, kMatriz, tipo_comprobante::retencionIva()});
        for (int i = 0; i < h.cantidad(); ++i)
            falta(QStringLiteral("el comprobante contable 006/%1 no pertenece a un comprobante de retención").arg(h.valor(i, 0).toString()));
    }

    // The transfers: each processed one under a lot whose file stands
    // whole under its name (a lot a kill left unnamed completed first, as
    // the window does when it opens), the lots numbered from 1 without a
    // gap, each registered transfer's voucher in the ledger.
    void transferencias(const QString& carpeta)
    {
        GeneradorPagos g(c, banco::mercantil(), kMatriz, kMatriz, QStringLiteral("E01"));
        QStringList hechos;
        // Pending lots are completed before anything is read, because the checks below require
        // each lot to be named. Without the pagos folder there is nothing to complete. This step
        // does work on the lots, so the method must not be moved ahead of a check that needs them
        // as the day left them.
        if (QDir(carpeta + QStringLiteral("/pagos")).exists())
            if (const Resultado r = g.completarPendientes(carpeta + QStringLiteral("/pagos"), hechos); !r)
                falta(QStringLiteral("los lotes pendientes no se completaron: ") + r.mensaje());
        const Recordset t = c.consultar(QStringLiteral(
            "SELECT T.TipoComprobante, T.NumeroComprobante, T.Status, T.Secuencia, (SELECT COUNT(*) FROM ARCHIVOTRANSFERENCIA A WHERE "
            "A.Empresa = T.Empresa AND A.Matriz = T.Matriz AND A.Secuencia = T.Secuencia), (SELECT COUNT(*) FROM MOVIMIENTO M WHERE "
            "M.Empresa = T.Empresa AND M.Matriz = T.Matriz AND M.TipoComprobante = T.TipoComprobante AND "
            "M.NumeroComprobante = T.NumeroComprobante) FROM TRANSFERENCIAELECTRONICA T"));
        for (int i = 0; i < t.cantidad(); ++i) {
            const QString id = t.valor(i, 0).toString() + QLatin1Char('/') + t.valor(i, 1).toString();
            const bool procesada = t.valor(i, 2).toInt() == transferencia::Procesada;
            // A processed transfer needs a positive lot number and exactly one row for that lot;
            // an unprocessed one must carry lot 0. Either mismatch means that the status and the
            // lot were not written together.
            if (procesada && (t.valor(i, 3).toInt() <= 0 || t.valor(i, 4).toInt() != 1))
                falta(QStringLiteral("la transferencia %1 está procesada sin el archivo de su lote %2").arg(id, t.valor(i, 3).toString()));
            if (!procesada && t.valor(i, 3).toInt() != 0)
                falta(QStringLiteral("la transferencia %1 sin procesar lleva el lote %2").arg(id, t.valor(i, 3).toString()));
            if (t.valor(i, 5).toInt() == 0)
                falta(QStringLiteral("la transferencia %1 no tiene su comprobante en el mayor").arg(id));
        }
        const Recordset a = c.consultar(QStringLiteral("SELECT Secuencia, Ruta, Contenido, Nombrado FROM ARCHIVOTRANSFERENCIA "
                                                       "WHERE Empresa = ? AND Matriz = ? ORDER BY Secuencia"),
                                        {kMatriz, kMatriz});
        for (int i = 0; i < a.cantidad(); ++i) {
            // Same test as for the withholding vouchers: in order of Secuencia, place i must hold
            // lot i + 1, which shows both gaps and repeats.
            if (a.valor(i, 0).toInt() != i + 1)
                falta(QStringLiteral("el lote %1 ocupa el lugar %2").arg(a.valor(i, 0).toInt()).arg(i + 1));
            // A named lot's file stands under its name (its bytes are kept
            // only until then); none is left unnamed after the completion.
            QFile f(a.valor(i, 1).toString());
            // The tests run left to right: the lot is marked as named, its file opens, and it is
            // not empty. The content is not compared with anything, as the bytes are no longer
            // kept once the file is named.
            if (a.valor(i, 3).toInt() != 1 || !f.open(QIODevice::ReadOnly) || f.size() == 0)
                falta(QStringLiteral("el archivo del lote %1 (%2) no está entero").arg(a.valor(i, 0).toInt()).arg(a.valor(i, 1).toString()));
        }
        lotes = int(a.cantidad());
    }
    int lotes = 0;

    // The reconciliation of the transfer account: each statement line
    // matched names a ledger line of the account marked as reconciled, no
    // ledger line is named twice, and as many ledger lines are marked as
    // statement lines matched.
    void conciliacion()
    {
        for (const QString& e : kEmpresas) {
            // For each matched statement line, the subquery counts the ledger lines that agree in
            // voucher, line number and account and are marked as reconciled. Exactly 1 is right; 0
            // means that the line is absent or its mark was lost.
            const Recordset r = c.consultar(
                QStringLiteral("SELECT B.Id, (SELECT COUNT(*) FROM MOVIMIENTO M WHERE M.Empresa = B.Empresa AND M.Matriz = B.Matriz AND "
                               "M.TipoComprobante = B.TipoComprobante AND M.NumeroComprobante = B.NumeroComprobante AND "
                               "M.Linea = B.LineaEnMov AND M.Cuenta = B.Cuenta AND M.Conciliado <> 0) FROM Conciliacion B "
                               "WHERE B.Empresa = ? AND B.Matriz = ? AND B.Cuenta = ? AND B.Status IN (1, 2)"),
                {e, kMatriz, kBancoTE});
            for (int i = 0; i < r.cantidad(); ++i)
                if (r.valor(i, 1).toInt() != 1)
                    falta(QStringLiteral("la línea %1 del estado de cuenta de %2 está conciliada sin su línea del mayor")
                              .arg(r.valor(i, 0).toString(), e));
            const int dobles = contar(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT TipoComprobante, NumeroComprobante, LineaEnMov "
                                                        "FROM Conciliacion WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? AND Status IN (1, 2) "
                                                        "GROUP BY TipoComprobante, NumeroComprobante, LineaEnMov HAVING COUNT(*) > 1) x"),
                                      {e, kMatriz, kBancoTE});
            if (dobles)
                falta(QStringLiteral("%1 líneas del mayor de %2 conciliadas dos veces").arg(dobles).arg(e));
            // With the two checks above, equal counts make the match one to one. If 10 statement
            // lines are matched and 11 ledger lines marked, one ledger line was marked with no
            // statement line behind it.
            const int libro = contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? "
                                                       "AND Conciliado <> 0"),
                                     {e, kMatriz, kBancoTE});
            if (libro != r.cantidad())
                falta(QStringLiteral("en %1, %2 líneas del mayor conciliadas y %3 del estado de cuenta").arg(e).arg(libro).arg(r.cantidad()));
            conciliadas += int(r.cantidad());
        }
    }
    int conciliadas = 0;

    // The trial balance of each company against the sums of its lines, and
    // its time over the day's volume.
    QVector<qint64> balanceFinal()
    {
        QVector<qint64> tiempos;
        for (const QString& e : kEmpresas) {
            ParametrosEstado p;
            p.empresa = e;
            p.matriz = kMatriz;
            p.mes = kMes;
            p.ano = QString::number(kAno);
            p.nivel = kNivelDetalle;
            p.digitosCuenta = kDigitosCuenta;
            p.usuario = QStringLiteral("E01");
            Recordset b;
            // The statement is run seven times to give the percentiles some samples, and the times
            // of all companies go into one list. The last result is the one compared below.
            for (int vez = 0; vez < 7; ++vez) {
                QElapsedTimer t;
                t.start();
                b = balanceDePrueba(c, p);
                tiempos << t.elapsed();
            }
            const Recordset m = c.consultar(QStringLiteral("SELECT Cuenta, SUM(ValorDebito), SUM(ValorCredito) FROM MOVIMIENTO "
                                                           "WHERE Empresa = ? AND Matriz = ? GROUP BY Cuenta"),
                                            {e, kMatriz});
            // Debit and credit of each account, in cents, summed straight from the lines and
            // independent of how the statement reaches its figures.
            QMap<QString, std::pair<qint64, qint64>> sumas;
            for (int i = 0; i < m.cantidad(); ++i)
                sumas[m.valor(i, 0).toString()] = {m.valor(i, 1).toLongLong(), m.valor(i, 2).toLongLong()};
            // Accounts with lines of their own that the statement lists under their exact code.
            // Being included in a parent's total does not count, so an account with amounts that
            // lacks its own row is reported at the end. One whose sums are both zero may be
            // absent.
            QSet<QString> vistas;
            for (int i = 0; i < b.cantidad(); ++i) {
                const QString codigo = b.valor(i, 7).toString().trimmed();
                const qint64 debe = Monto::desdeCentimosVariant(b.valor(i, 13)).value_or(Monto()).centimos();
                const qint64 haber = Monto::desdeCentimosVariant(b.valor(i, 14)).value_or(Monto()).centimos();
                qint64 d = 0, h = 0;
                for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
                    if (it.key().startsWith(codigo)) {
                        d += it->first;
                        h += it->second;
                        if (it.key() == codigo)
                            vistas << codigo;
                    }
                if (d != debe || h != haber)
                    falta(QStringLiteral("balance de prueba de %1, cuenta %2: %3 / %4, las líneas suman %5 / %6")
                              .arg(e, codigo, Monto::centimos(debe).toString(), Monto::centimos(haber).toString(),
                                   Monto::centimos(d).toString(), Monto::centimos(h).toString()));
            }
            // The statement lists the chart's tree; a branch's account,
            // named by its company's code, stands outside it.
            for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
                if (!vistas.contains(it.key()) && (it->first || it->second) && !kEmpresas.contains(it.key()))
                    falta(QStringLiteral("balance de prueba de %1: falta la cuenta %2").arg(e, it.key()));
        }
        return tiempos;
    }
};

} // namespace

// Runs every check, prints the report and returns the number of problems, 0 if none was found.
// Refusals and operations interrupted by the server's restart are printed but not added, being
// expected ends. muertes is only printed.
int revisar(Conexion& c, const QString& carpeta, int estaciones, int muertes, bool reinicioServidor)
{
    Revision r{c};
    qint64 momentoReinicio = 0;
    {
        // The restart is a line such as "reinicio 1700000000000"; the word and its blank take 9
        // characters, which mid(9) skips. If there are several, the last one counts. Without the
        // file or the line the moment stays 0, and any good operation with a positive time counts
        // as later.
        QFile f(carpeta + QStringLiteral("/eventos.txt"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith("reinicio "))
                    momentoReinicio = l.mid(9).trimmed().toLongLong();
    }
    r.leerBitacoras(carpeta, estaciones, reinicioServidor, momentoReinicio);
    r.aprobadosCompletos(carpeta, estaciones);
    r.comprobantesCuadrados();
    r.numeracion();
    r.interfaces(carpeta, estaciones);
    r.retenciones();
    r.intercompania();
    r.transferencias(carpeta);
    r.conciliacion();
    // Run last, so the times are those of a statement over the ledger as the whole day left it.
    const QVector<qint64> balance = r.balanceFinal();

    const int comprobantes = c.valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Empresa, TipoComprobante, "
                                                     "NumeroComprobante FROM MOVIMIENTO) x")).toInt();
    const int lineas = c.valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")).toInt();
    std::printf("\n%-22s %8s %8s %8s %8s %8s %8s\n", "operación", "cantidad", "bien", "rechazos", "p50 ms", "p95 ms", "p99 ms");
    for (auto it = r.porOperacion.cbegin(); it != r.porOperacion.cend(); ++it) {
        const Cifras& f = *it;
        // The name is padded and cut to 22 characters by Qt, because printf counts bytes and an
        // accented letter takes two in UTF-8, which would shift the columns. Ends other than good
        // or refused are in cantidad but have no column, so the three figures need not add up.
        std::printf("%-22s %8d %8d %8d %8lld %8lld %8lld\n", qPrintable(it.key().leftJustified(22, QLatin1Char(' '), true)),
                    f.cantidad, f.clases.value(kBien), f.clases.value(kRechazo), percentil(f.tiempos, 0.5),
                    percentil(f.tiempos, 0.95), percentil(f.tiempos, 0.99));
    }
    std::printf("%-22s %8lld %8s %8s %8lld %8lld %8lld\n", "balance de prueba fin", qlonglong(balance.size()), "", "",
                percentil(balance, 0.5), percentil(balance, 0.95), percentil(balance, 0.99));
    std::printf("\nrechazos por clase:\n");
    if (r.rechazos.isEmpty())
        std::printf("  ninguno\n");
    for (auto it = r.rechazos.cbegin(); it != r.rechazos.cend(); ++it)
        std::printf("  %5d  %s\n", *it, qPrintable(it.key()));
    std::printf("\ncomprobantes en el mayor: %d (%d líneas); estaciones matadas: %d; servidor reiniciado: %s; "
                "operaciones interrumpidas por el reinicio: %d\n",
                comprobantes, lineas, muertes, reinicioServidor ? "sí" : "no", r.interrumpidas);
    std::printf("comprobantes intercompañía: %d; comprobantes de retención: %d; lotes de transferencias: %d; líneas conciliadas: %d\n",
                r.intercompania_, c.valor(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION")).toInt(), r.lotes, r.conciliadas);
    std::printf("errores: %d  puntos muertos: %d  esperas de bloqueo agotadas: %d  filas perdidas o parciales: %lld\n",
                r.errores, r.puntosMuertos, r.esperas, qlonglong(r.faltas.size()));
    // The printed samples stop at 20 errors and 40 faults to keep the report readable; the totals
    // above and the return value count all of them.
    for (const QString& m : r.muestrasError.mid(0, 20))
        std::printf("  ! %s\n", qPrintable(m));
    for (const QString& f : r.faltas.mid(0, 40))
        std::printf("  X %s\n", qPrintable(f));
    std::fflush(stdout);
    return r.errores + r.puntosMuertos + r.esperas + int(r.faltas.size());
}

} // namespace carga
