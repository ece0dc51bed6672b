#pragma once
// The owner of COMPROBANTERETENCION, the IVA withholding vouchers a head
// company issues: its column list, the reads of the voucher window and
// every write of its rows.
//
//   DatosComprobanteRetencion d = ...;                 // the voucher as keyed
//   d.Secuencia = siguienteSecuencia(c, empresa, matriz);
//   columnasComprobanteRetencion().insertar(c, d);
//   actualizarDocumento(c, d);                         // a later save
//   auto v = leerComprobanteRetencion(c, empresa, matriz, secuencia);
//
// Every function runs inside the caller's transaction when there is one
// and throws the engine's ErrorBD.

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"

namespace lib {

class Conexion;
class Dialecto;

// One COMPROBANTERETENCION row, with the supplier's name and phone the
// window's reads join to it.
struct DatosComprobanteRetencion {
    QString Empresa, Matriz;
    qlonglong Secuencia = 0;
    int Ano = 0, Mes = 0;                 // of FechaRecibido at insertion, kept after
    QString Tercero;
    QDate FechaEmision, FechaFactura, FechaRecibido;
    QString NumeroFactura, ControlFactura, NotaDebito, NotaCredito;
    int TipoTransaccion = 1;
    QString FacturaAfectada = QStringLiteral("0");
    Monto CompraExenta, BaseImponible;
    Decimal Alicuota;
    Monto Impuesto;
    int TipoOperacion = 0;
    qlonglong NumeroExpediente = 0;
    int TipoImpuesto = 0, TipoPorRetencion = 0;
    Decimal PorcentajeRetencion;
    QString TipoComprobante, NumeroComprobante;
    int GeneradoAutomatico = 0;
    // The approval state (IndAprobado NULL or 1), as the reads give it;
    // the approval columns are written by the approval only.
    bool Aprobado = true;
    // Joined from TERCERO on reading.
    QString NombreTercero, Telefono;

    // The withheld amount: Impuesto x PorcentajeRetencion / 100, rounded
    // half away from zero to the cent.
    Monto retenido() const { return Impuesto.porcentaje(PorcentajeRetencion); }
};

// Keyed by company, head company and Secuencia. Ano, Mes, FechaEmision,
// TipoComprobante and GeneradoAutomatico are written once, by the insert;
// NumeroComprobante changes only when a modification posts the voucher
// again.
const ListaColumnas<DatosComprobanteRetencion>& columnasComprobanteRetencion();

// The next Secuencia of the company: above its highest voucher and above
// every number it ever gave (a deleted last voucher's number is not given
// again, CORRRETENCION); 1 for its first voucher. The numbering never
// restarts by year or month.
qlonglong siguienteSecuencia(Conexion& c, const QString& empresa, const QString& matriz);

// The voucher with its supplier's name and phone; nullopt when there is
// no such voucher.
std::optional<DatosComprobanteRetencion> leerComprobanteRetencion(Conexion& c, const QString& empresa,
                                                                  const QString& matriz, qlonglong secuencia);

// The highest Secuencia among the company's vouchers; 0 when it has none.
qlonglong ultimaSecuencia(Conexion& c, const QString& empresa, const QString& matriz);

// The document data of a later save: supplier, documents, kind, dates of
// the document, amounts, rates and options; with `numero` also the number
// of the posting voucher. Returns the rows changed (0: no such voucher).
int actualizarDocumento(Conexion& c, const DatosComprobanteRetencion& d, bool numero = false);

// The approval state of a voucher: approved (IndAprobado 1, the server's
// time, the user) or rejected (0, NULL, ''). Returns the rows changed.
int fijarAprobacion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia, bool aprobado,
                    const QString& usuario);

// One row of the log of approvals and rejections
// (COMPROBANTERETENCION_BITACORA), in its column order.
struct BitacoraRetencion {
    QString Empresa, Matriz;
    qlonglong Secuencia = 0;
    int Ano = 0, Mes = 0;
    QString Tercero;
    QDateTime FechaOperacion;
    QString Usuario, DireccionIP, NombreEquipo, Operacion;
};
const ListaColumnas<BitacoraRetencion>& columnasBitacoraRetencion();
namespace retencion {
inline const QString OperacionAprobacion = QStringLiteral("APROBACION");
inline const QString OperacionReprobacion = QStringLiteral("REPROBACION");
} // namespace retencion
// The log row of the voucher as it stands, at the server's time; none when
// the voucher is gone. Returns the rows written.
int registrarBitacoraRetencion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia,
                               const QString& usuario, const QString& direccionIP, const QString& equipo,
                               const QString& operacion);

// The vouchers written into an exchange file, marked in the caller's
// transaction; returns the rows marked. A marked voucher has left the
// company and is never deleted.
int marcarExportados(Conexion& c, const QVector<DatosComprobanteRetencion>& comprobantes);
bool comprobanteExportado(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia);

// Deletes the voucher and keeps its number as given (CORRRETENCION).
// Returns the rows deleted.
int borrarComprobanteRetencion(Conexion& c, const QString& empresa, const QString& matriz, qlonglong secuencia);

// The window's statements over the company's vouchers joined to their
// supplier, columns in the window's order, the computed approval state
// as Aprobacion last when `aprobacion`: the latest voucher (two bound
// values, company and head company), and every voucher, latest first.
QString sqlUltimoComprobanteRetencion(const Dialecto& d, bool aprobacion);
QString sqlBusquedaComprobanteRetencion(const Dialecto& d, bool aprobacion);
// One voucher (company, head company and Secuencia bound).
QString sqlUnComprobanteRetencion(const Dialecto& d, bool aprobacion);

} // namespace lib
