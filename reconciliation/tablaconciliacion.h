#pragma once
// The owner of Conciliacion (the statement lines of the bank accounts) and
// ConciliacionEnlace (the ledger lines each one was matched with). No other
// folder writes them.
//
//   insertarLineasEstado(c, lineas);                 // the import: one batch
//   enlazarLinea(c, id, libro, EstadoBanco::Manual); // a match: status, first line, link
//   fijarEstadoBanco(c, {id}, EstadoBanco::Revision, {EstadoBanco::Pendiente});
//   liberarLineas(c, {id});                          // back to pending, links gone
//
// Every function runs on the caller's connection, inside the caller's
// transaction, and throws ErrorBD. A write that names the states it
// starts from changes only the lines in one of them, so a line matched
// meanwhile by another workstation is never overwritten.

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"
#include "database/movimiento.h"

namespace lib {

class Conexion;

// Status of a statement line.
enum class EstadoBanco : int { Pendiente = 0, Automatico = 1, Manual = 2, Revision = 9 };
// Conciliado of a ledger line.
enum class EstadoLibro : int { Pendiente = 0, Automatico = 1, Manual = 2, MismaEmpresa = 3, Revision = 9 };

// A Conciliacion row.
struct LineaConciliacion {
    qint64 Id = 0;                     // filled by the database
    QString Empresa, Matriz;
    QDate Fecha;
    QString TipoDocumento, Documento, Cuenta, Descripcion;
    Monto Valor;
    QString Linea;                     // the row under the workbook's header, as text
    int Ocurrencia = 1;                // the n-th line of the workbook with this content
    std::optional<QDateTime> Registro;
    int Status = 0;                    // the table's default on insert
    std::optional<QString> TipoComprobante, NumeroComprobante;
    std::optional<QDate> FechaMov;
    std::optional<int> LineaEnMov;
};
const ListaColumnas<LineaConciliacion>& columnasConciliacion();

// Widths of the text columns the import fills.
inline constexpr int kLargoTipoDocumento = 20;
inline constexpr int kLargoDocumento = 40;
inline constexpr int kLargoDescripcion = 250;

// The content that makes a statement line the same line (the table's
// unique key without the company and the account).
QString claveContenido(const QDate& fecha, const QString& tipoDocumento, const QString& documento, const Monto& valor,
                       const QString& descripcion, int ocurrencia);

// Writes the lines in one batch; Id, Status and the matched-line columns
// are left to the table. Returns the lines written.
qint64 insertarLineasEstado(Conexion& c, const QVector<LineaConciliacion>& lineas);
// The content keys (claveContenido) of the account's lines dated desde..hasta.
QSet<QString> clavesImportadas(Conexion& c, const QString& empresa, const QString& matriz, const QString& cuenta,
                               const QDate& desde, const QDate& hasta);

// Status of the lines whose status is one of `desde` (empty: any).
// Returns the lines changed.
qint64 fijarEstadoBanco(Conexion& c, const QVector<qint64>& ids, EstadoBanco estado, const QList<EstadoBanco>& desde);
// A match: the line takes the status and, when it holds none yet, the
// ledger line as its matched line; the link is recorded (once). Returns 1
// when the line was pending, under review or already in that status (a
// further ledger line of the same match), 0 when it was not (nothing
// written).
int enlazarLinea(Conexion& c, qint64 id, const LineaDelLibro& libro, EstadoBanco estado);
// The same for many (line, ledger line) pairs of one status in one batch;
// the lines must be pending (the automatic run).
void enlazarLote(Conexion& c, const QVector<std::pair<qint64, LineaDelLibro>>& pares, EstadoBanco estado);
// The ledger lines linked to the statement lines.
QVector<LineaDelLibro> enlacesDe(Conexion& c, const QVector<qint64>& ids);
// The statement lines linked to a ledger line.
QVector<qint64> lineasEnlazadasA(Conexion& c, const LineaDelLibro& libro);
// Back to pending: Status 0, no matched line, no links.
void liberarLineas(Conexion& c, const QVector<qint64>& ids);

} // namespace lib
