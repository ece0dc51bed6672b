#pragma once
// The import of received IVA withholding vouchers, the rules under the
// window frmImpCompRetIVA: a supplier reads the exchange file a customer
// (the withholding agent) sent it, checks that the file is meant for the
// current company and comes from one of its third parties, sees which
// vouchers it has already posted, and posts the pending ones as one '006'
// voucher of the working month: for each voucher the withheld amount on
// 240807 (withholdings receivable) against 130505 (the customer), both
// for the sender as third party; an invoice debits 240807, a credit note
// credits it.
//
//   ImportacionRetencion im(c, ContextoImportacion::deSesion(sesion()));
//   if (Resultado r = im.CargarArchivo(bytes); !r) ...;   // refused: nothing kept
//   ... im.filas(): number, invoice, credit note, date, IVA, %, type, state
//   if (Resultado r = im.ValidarCausacionRetencion(dia); !r) ...;
//   if (!im.HayComprobantesPendientes()) ...;
//   const CausacionRecibida p = im.GenerarCausacionRetencion(dia);
//
// The posting runs in one transaction: it waits for the import's lock,
// looks again in the ledger for every pending voucher (another workstation
// may have posted it since the file was loaded), draws the number only
// when a voucher is left, writes the lines and records each voucher in
// RETENCIONRECIBIDA, whose key (sender, number) refuses a second posting.
// The table's owner is this file.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVector>

#include "database/columnas.h"
#include "database/monto.h"
#include "database/movimiento.h"
#include "journal/impresionregistro.h"
#include "services/resultado.h"
#include "withholding/archivoretencion.h"

namespace lib {

class Conexion;
struct Sesion;

namespace retencion {
inline const QString CuentaRetencionRecibida = QStringLiteral("240807");   // IVA withheld by customers
inline const QString CuentaClientesRetencion = QStringLiteral("130505");   // the customer's account
inline const QString DocumentoRetencion = QStringLiteral("RC");
inline const QString EstadoPorCargar = QStringLiteral("Por Cargar");
inline const QString EstadoCargado = QStringLiteral("Cargado");
inline const QString MsgImportarSoloMatriz =
    QStringLiteral("Solo puede cargar comprobantes de retención de iva en casa matriz...!");
inline const QString MsgSinPendientes = QStringLiteral("No hay documentos pendientes por cargar...!");
inline const QString MsgSeleccioneArchivo = QStringLiteral("Seleccione un archivo xml...!");
// "Factura" ... "Forma Exportación" for 1-6; empty for any other code.
QString nombreTipoTransaccion(int tipo);
} // namespace retencion

// One received voucher, as it was posted (RETENCIONRECIBIDA).
struct DatosRetencionRecibida {
    QString Envia, NumeroRetencion, Empresa, Matriz, TipoComprobante, NumeroComprobante;
    QDate Fecha;
    QString Usuario;
};
const ListaColumnas<DatosRetencionRecibida>& columnasRetencionRecibida();

struct ContextoImportacion {
    QString Empresa, Matriz, Usuario;
    int AnoProceso = 0, MesProceso = 0;
    static ContextoImportacion deSesion(const Sesion& s);
};

// One row of the window's grid.
struct FilaImportacion {
    DatosComprobanteRetencion v;   // as read from the file
    QString Numero;                // the 14-character voucher number
    QString Tipo;                  // the name of TipoTransaccion, or empty
    bool Cargado = false;
    QString Estado() const { return Cargado ? retencion::EstadoCargado : retencion::EstadoPorCargar; }
};

// The outcome of a posting: the number of the '006' voucher when lines
// were written.
struct CausacionRecibida {
    Resultado resultado;
    QString Numero;
    int Comprobantes = 0;
};

// The '006' voucher just posted, as the journal's voucher print takes it
// (crpComprobante.rpt, its lines by this user in the working month).
ComprobanteImpreso impresionCausacion(const ContextoImportacion& x, const QString& numero);

class ImportacionRetencion {
public:
    ImportacionRetencion(Conexion& c, ContextoImportacion x) : c_(c), x_(std::move(x)) {}

    // Reads the file's bytes, checks it (the reader's refusals, then
    // ValidarEmpresaArchivo and ValidarRemitenteArchivo) and, when it
    // passes, fills the rows and marks those already posted. A refusal
    // leaves the import empty.
    Resultado CargarArchivo(const QByteArray& bytes);
    // The same for the file of that path, read a piece at a time (a file
    // above the size cap is refused by its size); a file that cannot be
    // opened is refused naming it.
    Resultado CargarRuta(const QString& ruta);
    // Empties the import (no file, no sender, no rows).
    void Cancelar();
    // Marks "Cargado" each row whose number this company's ledger holds
    // as the document of a line of the sender, in any type or period, or
    // that was recorded as received.
    void MarcarComprobantesCargados();

    // The checks before posting: the day of the working month, the
    // accounts 240807 and 130505 (existing, detail, documents), the
    // document types 'FC' and 'FR', and that no pending voucher's invoice
    // or credit-note number is longer than a ledger line's document (15).
    // The first failure gives its message.
    Resultado ValidarCausacionRetencion(const QString& dia);
    bool HayComprobantesPendientes() const;
    // The rates in force over the whole working month (0 and 0 when no
    // period covers it all).
    std::pair<Decimal, Decimal> LeerTasasImpuestoMes();
    // The two lines of one voucher from line `linea` on; none for a type
    // that does not post.
    QVector<LineaMovimiento> lineasRetencion(const FilaImportacion& f, int linea, const QString& numero,
                                             const QDate& fecha, const std::pair<Decimal, Decimal>& tasas) const;
    // Posts the pending rows on day `dia` of the working month (checked
    // by ValidarCausacionRetencion). Nothing left to post: MsgSinPendientes,
    // no number drawn. A failure rolls everything back and leaves the rows
    // as they were. Afterwards the marks are read again.
    CausacionRecibida GenerarCausacionRetencion(int dia);

    const QVector<FilaImportacion>& filas() const { return filas_; }
    const QString& Envia() const { return envia_; }
    const QString& Origen() const { return origen_; }

private:
    Resultado cargarLectura(const LecturaArchivoRetencion& l);
    // Which of these voucher numbers are posted already.
    QSet<QString> numerosCargados(const QStringList& numeros);

    Conexion& c_;
    ContextoImportacion x_;
    QString envia_, origen_;
    QVector<FilaImportacion> filas_;
};

} // namespace lib
