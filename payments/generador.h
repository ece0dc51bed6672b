#pragma once
// The generator of bank payment files: the reviewed transfers of one bank
// account (and value date, where the bank's layout uses it) become one
// file in the bank's layout under the company's next lot number, and
// "PROCESADO" (status 2), in one transaction. One class for every bank,
// told by a bank description (account filter, file prefix, value-date use,
// the records it writes).
//
//   GeneradorPagos g(c, banco::mercantil(), empresa, matriz, usuario);
//   Recordset filas = c.consultar(g.sqlFilas(), g.valoresFilas(cuenta, fecha));   // the grid
//   g.revisar(cuenta, fecha, {{clave, true}, ...});       // status 1 ticked, 0 cleared
//   QStringList hechos;
//   g.completarPendientes(carpeta, hechos);                 // when the window opens
//   ArchivoGenerado a;
//   Resultado r = g.generar(cuenta, fecha, carpeta, a);     // a.ruta, a.lote, a.filas
//
// Every statement is limited to the company: another company's rows on the
// same account are neither shown, nor written, nor marked. The lot number
// is drawn inside the generation's transaction under the register's lock
// (SQLite's BEGIN IMMEDIATE, PostgreSQL's advisory lock), so two
// workstations never get one lot. A reviewed row whose amount is not above
// zero stops the file (the layouts have no sign). The file is written
// whole, synced to disk, under a temporary owner-only name beside its
// target before anything is marked; the transaction that marks the rows
// records the lot's file and its bytes (payments/archivolote.h), and the
// temporary takes its name after the commit. A failure before the commit
// leaves neither the file nor a mark; a crash after it leaves the lot's
// file to be completed when the window opens again (or the next
// generation starts), so that processed rows always end with their whole
// file under its name. An existing file is never replaced (the new one
// takes the next free name).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "payments/archivopago.h"
#include "reports/encabezado.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

// What a bank's layout needs.
struct DescripcionBanco {
    QString nombre;           // "Mercantil"
    QString ventana;          // the window's registered name
    QString filtroCuenta;     // LIKE pattern on CUENTACONTABLE.NumeroCuenta: "0105%"
    QString prefijoArchivo;   // "MER "
    bool usaFechaValor = true;
    // Whether the layout has one company account number per file (rows of
    // two are then refused) or groups the rows by it.
    bool unaCuentaEmpresa = true;
    // Whether the review report lists the reviewed rows of every value date
    // (the grid, the file and the marks still take the chosen one).
    bool revisionDeTodasLasFechas = false;
    // The file's lines for the rows written (in writing order, numbered
    // from 1): header, details, trailer. Throws ErrorArchivoPago.
    std::function<QStringList(const LotePago&, const QVector<FilaPago>&)> lineas;
};

namespace generador {
inline const QString MsgSoloMatriz =
    QStringLiteral("Debe generar el archivo de transferencia electronica solo en casa matriz..! ");
inline const QString MsgSinInformacion = QStringLiteral("No existe información para generar el archivo...!");
inline const QString MsgRifInvalido = QStringLiteral("Rif de empresa no valido...!");
// A reviewed transfer whose amount is not above zero: its name
// ("002-15") and its amount ("-123,45").
inline const QString MsgMontoNoPositivo =
    QStringLiteral("La transferencia %1 tiene un monto de %2: el monto de un pago debe ser mayor que cero.");
// A lot's file completed after an interrupted generation: its path.
inline const QString MsgCompletado =
    QStringLiteral("Una generación interrumpida dejó procesado un lote sin su archivo; el archivo quedó completo en:\n%1");
inline const QString MsgGenerado = QStringLiteral("Archivo TXT generado con exito...!");
inline const QString PreguntaRevision =
    QStringLiteral("Desea imprimir el reporte de los documentos en estado de revisión...?");
inline const QString PreguntaGenerar =
    QStringLiteral("Desea generar el archivo de transferencia con la información seleccionada...?");
} // namespace generador

// A grid row's identity and its mark.
struct MarcaRevision {
    QString TipoComprobante, NumeroComprobante;
    QDate Fecha;
    bool marcada = false;
};

struct ArchivoGenerado {
    QString ruta;
    int lote = 0;
    int filas = 0;
    // The files of earlier lots that an interrupted generation left
    // unnamed, completed before this one.
    QStringList completados;
};

class GeneradorPagos {
public:
    GeneradorPagos(Conexion& c, DescripcionBanco banco, QString empresa, QString matriz, QString usuario);

    const DescripcionBanco& banco() const { return banco_; }
    void fijarReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }
    // Test hook: runs after the file is written and the rows are marked,
    // before the commit (a failure thrown there rolls everything back).
    std::function<void()> antesDeConfirmar;
    // Test hook: runs after the commit, before the file takes its name.
    std::function<void()> antesDeNombrar;
    // Test hook: the write(2) of the file's bytes (a test simulates a full
    // disk); the system's write when empty.
    std::function<qint64(int, const char*, qint64)> escritura;

    // The bank's accounts enabled for transfers (Codigo, Nombre; by name).
    QString sqlCuentas() const;
    QVariantList valoresCuentas() const;
    // The grid: the company's rows of the account (and value date) not yet
    // written, with Tercero, Nombre, FechaValor, Monto, TipoComprobante,
    // NumeroComprobante, Fecha, Status.
    QString sqlFilas() const;
    QVariantList valoresFilas(const QString& cuenta, const QDate& fechaValor) const;

    // Stores each mark: status 1 ticked, 0 clear, for rows not yet written.
    // Returns the rows changed.
    int revisar(const QString& cuenta, const QDate& fechaValor, const QVector<MarcaRevision>& marcas);
    // The review report's record source (crpRevisionTransferencia): the
    // long company header and the tax-id label, then the reviewed rows.
    SentenciaReporte revision(const QString& cuenta, const QDate& fechaValor, const Sesion& s) const;

    // The checks before the question: rows reviewed (status 1), and the
    // company's tax id of ten characters without dashes.
    Resultado validar(const QString& cuenta, const QDate& fechaValor);
    // The generation (see above). On success `hecho` names the file.
    Resultado generar(const QString& cuenta, const QDate& fechaValor, const QString& carpeta, ArchivoGenerado& hecho);

    // The files of the company's lots that a crash left without their name
    // (see payments/archivolote.h), completed; the temporaries of this
    // bank's generations that never committed, removed from `carpeta`.
    // The window runs it when it opens; generar() before it draws its lot.
    Resultado completarPendientes(const QString& carpeta, QStringList& hechos);

    // The lot a generation now would take (largest of the company + 1).
    int siguienteLote();

private:
    QString condicion(const QString& alias, bool conFecha = true) const;
    QVariantList valores(const QString& cuenta, const QDate& fechaValor, bool conFecha = true) const;
    QVector<FilaPago> leerRevisadas(const QString& cuenta, const QDate& fechaValor);
    // The lot of the reviewed rows (number, company, totals) and the rows;
    // a refusal for none, for an amount not above zero, or for two company
    // accounts where the bank takes one.
    Resultado armarLote(const QString& cuenta, const QDate& fechaValor, const QDateTime& momento, LotePago& lote,
                        QVector<FilaPago>& filas);
    QDateTime ahora() const;

    Conexion& c_;
    DescripcionBanco banco_;
    QString empresa_, matriz_, usuario_;
    std::function<QDateTime()> reloj_;
};

// The banks' descriptions.
namespace banco {
DescripcionBanco mercantil();
// The identification digits of a beneficiary's tax id in the Mercantil
// layout (before the zero-padding to 15).
QString identificacionMercantil(const QString& tercero);
// Banco de Venezuela: no value date; a header, a debit and a credit
// record per transfer, a totals record.
DescripcionBanco venezuela();
// The beneficiary's id of its credit record: V and E with nine digits,
// other codes without their dashes.
QString identificacionVenezuela(const QString& tercero);
// Caribe: one line of three "/"-separated fields per transfer.
DescripcionBanco caribe();
// BOD: a header record per company account number, a detail record per
// transfer, 250 characters each.
DescripcionBanco bod();
// The beneficiary's id of the BOD detail record: the letter and nine digits.
QString identificacionBod(const QString& tercero);
// The voucher number's reference in the BOD detail record: its last nine
// digits (a ten-digit number keeps its last digit).
QString referenciaBod(const QString& numeroComprobante);
// Provincial: one line of 88 characters per transfer, the lot first.
DescripcionBanco provincial();
// Exterior: a header per company account number, a detail of 274
// characters per transfer; the review report of every value date.
DescripcionBanco exterior();
// Banesco: a flat multiple-payment message (HDR, 01, 02 and 03 per
// transfer, 06 per company account number).
DescripcionBanco banesco();
// The beneficiary's id of the Exterior detail: "N" and the letter and nine
// digits for a person, "J" and the code without dashes otherwise.
QString identificacionExterior(const QString& tercero);
} // namespace banco

} // namespace lib
