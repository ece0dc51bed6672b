#pragma once
// The ledger writer: the one place that writes MOVIMIENTO (the posted lines
// of every voucher) and BITACORAMODIFICACIONMOVIMIENTO (the log of the
// vouchers reopened or voided). The journal's approval, the reopening, the
// voiding and every later writer of the ledger (withholding postings,
// period-end runs, the interfaces, the data import) go through it.
//
// It lives in the data layer, not beside the journal that defines the
// ledger, because its writers sit on every layer: the voiding of posted
// vouchers (vouchers/) sits below the journal, the routine that takes a
// reopened voucher out of the books (AnularComprobante) in database/, and
// the interfaces and period-end runs above both. Each links this library
// and none another's, so no dependency runs in a circle.
//
//   LineaMovimiento l;                               // the table's defaults
//   l.Empresa = empresa; l.Matriz = matriz; l.TipoComprobante = "006"; ...
//   l.ValorDebito = Monto::centimos(150000);
//   Transaccion t(c);
//   ... check the month lock, draw the number (InicializarComprobante) ...
//   escribirMovimientos(c, lineas);                  // one batch: all or none
//   t.confirmar();
//
//   // The lines of a work table, in one INSERT ... SELECT:
//   copiarMovimientos(c, QStringLiteral("REGISTRO"), columnasDeLaLinea, QStringLiteral("r"),
//                     {{"NumeroComprobante", textoLibre(10), {numero}}}, QStringLiteral("r.Usuario = ?"), {usuario});
//
//   // A posted voucher of a month, and the child vouchers the
//   // consolidation generated from it in the other companies of the group:
//   const ComprobanteDelMes v{empresa, matriz, tipo, numero, ano, mes};
//   anularMovimientos(c, v, Anulacion{usuario});     // amounts to 0, rows kept
//   borrarMovimientos(c, v);  borrarGenerados(c, v);
//
// Every function runs on the caller's connection inside the caller's
// transaction (the batch opens its own when there is none) and throws the
// engine's ErrorBD. The writer keeps the ledger's own rules: a batch of
// lines writes only vouchers that balance to the cent. What the writer
// cannot know stays with the caller, in the same transaction: the month
// lock of PERIODO and the voucher number, drawn as the journal draws it.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"

namespace lib {

class Conexion;

// A MOVIMIENTO row, its fields set to the table's defaults.
struct LineaMovimiento {
    QString Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario;
    int Linea = 0;
    QString Cuenta;
    QDate Fecha;
    QString TipoDocumento = QStringLiteral("*");
    QString Documento, Documento2, Documento3;
    QString Tercero = QStringLiteral("*");
    QString CentroCosto = QStringLiteral("*");
    Monto ValorDebito, ValorCredito;
    QString Descripcion;
    int GrupoLinea = 0;
    QString Serial = QStringLiteral("*");
    int TipoMovActivo = 0;
    Decimal TRM;
    Monto DebitoUS, CreditoUS;
    std::optional<QDateTime> FechaCreacion;          // empty: NULL
    Decimal PorcentajeImpuesto, PorcentajeImpuesto2;
    // The consolidation's link to the voucher this one was generated from
    // ("0": none).
    QString EmpresaConsolidacion = QStringLiteral("0");
    QString TipoComprobanteConsolidacion = QStringLiteral("0");
    QString NumeroComprobanteConsolidacion = QStringLiteral("0");
    int LineaPertenece = 0;
    int Tipo = 0;
    int Conciliado = 0;
    QString ConceptoRetencion;
    std::optional<QDate> Fechadoc;                  // empty: NULL
};

// The 34 columns of MOVIMIENTO. The table has no key: lines are found by
// their voucher (ComprobanteDelMes).
const ListaColumnas<LineaMovimiento>& columnasMovimiento();

// Writes the lines in one batch (Conexion::escribirLote: one COPY on
// PostgreSQL, the prepared statement reused on SQLite). Refuses, writing
// nothing, a batch in which a voucher (company, head company, type and
// number) does not balance to the cent: ErrorBD of kind Otro naming it.
// Returns the lines written.
qint64 escribirMovimientos(Conexion& c, const QVector<LineaMovimiento>& lineas);

// The lines of another table copied into the ledger in one INSERT ...
// SELECT (ListaColumnas::insertarDesde): every ledger column takes the
// read table's column of the same name when `columnasOrigen` holds it,
// else its expression in `expresiones`, else its default. Returns the
// lines written.
int copiarMovimientos(Conexion& c, const QString& origen, const QStringList& columnasOrigen, const QString& alias,
                      const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                      const QVariantList& valores);

// Rows of a result set whose columns are ledger columns by name (the
// company data import reads them from its transfer file), written in one
// batch. Refuses, writing nothing, rows in which a voucher does not
// balance to the cent, or a column the ledger does not have. Returns the
// lines written.
qint64 escribirMovimientosDe(Conexion& c, const Recordset& filas);
// The lines of another table with ledger columns (`columnas`), all of
// them, in one INSERT ... SELECT; refused, writing nothing, when a voucher
// of that table does not balance to the cent. Returns the lines written.
int copiarMovimientosCuadrados(Conexion& c, const QString& origen, const QStringList& columnas);
// Deletes every line of a head company's group, or of one company of it
// (`empresa` not empty). Returns the lines deleted.
int borrarMovimientosDeEmpresa(Conexion& c, const QString& matriz, const QString& empresa);

// A posted voucher: company, head company, type and number, and the month
// its lines are dated in.
struct ComprobanteDelMes {
    QString empresa, matriz, tipo, numero;
    int ano = 0, mes = 0;
};

// How amounts are taken out of a voucher's lines.
struct Anulacion {
    std::optional<QString> usuario;  // the voiding user written on each line; empty: Usuario kept
    bool soloConMonto = false;       // count (and touch) only the lines that still carry an amount
};

// Sets debit and credit to 0 on the voucher's lines (the rows stay).
// Returns the lines changed.
int anularMovimientos(Conexion& c, const ComprobanteDelMes& v, const Anulacion& a = {});
// The same on the lines of the child vouchers generated from it.
int anularGenerados(Conexion& c, const ComprobanteDelMes& v, const Anulacion& a = {});
// The same on the company's lines of the month of one document type in
// vouchers of the given types (none: nothing changes).
int anularDocumentosDelMes(Conexion& c, const QString& empresa, const QString& matriz, int ano, int mes,
                           const QString& tipoDocumento, const QStringList& tiposComprobante, const Anulacion& a = {});

// Deletes the voucher's lines; the child vouchers' lines.
int borrarMovimientos(Conexion& c, const ComprobanteDelMes& v);
int borrarGenerados(Conexion& c, const ComprobanteDelMes& v);

// The fixed-asset serial of one line of the voucher. Returns the lines
// changed.
int fijarSerialMovimiento(Conexion& c, const ComprobanteDelMes& v, int linea, const QString& serial);

// One posted line, as the reconciliation knows it: the table has no key,
// so a line is its company, head company, voucher type and number, date
// and line number.
struct LineaDelLibro {
    QString empresa, matriz, tipo, numero;
    QDate fecha;
    int linea = 0;
};
// The reconciliation mark (Conciliado: 0 pending, 1 matched automatically,
// 2 by hand, 3 within the company, 9 for review) of one line, written only
// where the line's mark is one of `siEs` (empty: whatever it is). Returns
// the lines changed.
int fijarConciliado(Conexion& c, const LineaDelLibro& l, int marca, const QList<int>& siEs = {});
// The same for many lines in one batch (Conexion::escribirLote).
qint64 fijarConciliadoLote(Conexion& c, const QVector<LineaDelLibro>& lineas, int marca, const QList<int>& siEs = {});

// A row of the log of vouchers reopened or voided
// (BITACORAMODIFICACIONMOVIMIENTO); the moment is kept to the second.
struct ModificacionMovimiento {
    QString Empresa, Matriz;
    int Ano = 0, Mes = 0;
    QString TipoComprobante, NumeroComprobante, Usuario;
    QDateTime FechaModificacion;
    QString DireccionIP, NombreEquipo;
};
const ListaColumnas<ModificacionMovimiento>& columnasModificacionMovimiento();
void registrarModificacion(Conexion& c, ModificacionMovimiento m);

} // namespace lib
