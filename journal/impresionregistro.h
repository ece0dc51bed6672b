#pragma once
// The print of a voucher just approved in the journal-entry window: the
// 32-column record of crpComprobante.rpt (the voucher's own lines, then the
// lines of the child vouchers it generated in other companies of the
// group) and the ISLR withholding receipt of the same voucher
// (crpFormatoRetencionF_MEDIA.rpt), whose rows a report routine computes.
// The same routine gives the rows of the ISLR withholding certificate of a
// posted voucher (withholding/certificadoislr.h).
// Usable without a screen; the window asks the receipt's question and runs
// the report runner with the calls built here.
//
// Voucher record, by position (several columns share the name "Nombre"):
//  1-8 company header (each child voucher its own company's), 9 type,
//  10 type name, 11 number, 12 Linea, 13 Cuenta, 14 account name, 15 Fecha,
//  16 TipoDocumento, 17 its name, 18-20 Documento, Documento2, Documento3,
//  21 Tercero, 22 its name, 23 CentroCosto, 24 author's name,
//  25 ValorDebito, 26 ValorCredito (cents), 27 NombreIDEmpresa,
//  28 Descripcion, 29 account name, 30 CriterioGrupo, 31 FechaDocumento,
//  32 CriterioOrden (1 own lines, 2 child vouchers). Only lines with an
//  amount; child lines grouped per line, the other columns by MAX.
//
// Receipt record: 1 head company code, 2 its name, 3 direccionempresa,
//  4 Tercero, 5 Nombre, 6 DireccionTelefono, 7 Fecha, 8 MontoPagado,
//  9 CantidadObjetoRetencion, 10 CantidadRetenida (cents; NULL when there
//  is nothing to sum), 11 PorcentajeRetencion, 12 Documento,
//  13 TipoDocumento, 14 Sucursal, 15 Logo.

#include <QString>
#include <QVariantList>

#include "database/recordset.h"
#include "reports/encabezado.h"
#include "reports/imprimir.h"
#include "vouchers/impresioncomprobante.h"

namespace lib {

class Conexion;
struct Sesion;

namespace impresion_registro {
inline const QString ArchivoComprobante = QStringLiteral("crpComprobante.rpt");
inline const QString TituloComprobante = QStringLiteral("Comprobantes");
inline const QString ArchivoRetencion = QStringLiteral("crpFormatoRetencionF_MEDIA.rpt");
inline const QString TituloRetencion = QStringLiteral("Retencion de ISLR");
inline const QString PreguntaRetencion = QStringLiteral("Desea imprimir el comprobante de retenciòn de ISLR?");
inline const QString TituloPregunta = QStringLiteral("Imprimir");
// The report routine of the receipt's rows.
inline const QString RutinaRetencion = QStringLiteral("RetencionISLRComprobante");
inline constexpr int OrdenPropias = 1;
inline constexpr int OrdenHijos = 2;
} // namespace impresion_registro

// The voucher printed: the company, head company and period it was posted
// in, its type and number, and its author (the Usuario of its lines).
struct ComprobanteImpreso {
    QString empresa, matriz, tipo, numero, autor;
    int ano = 0, mes = 0;
};

class ImpresionRegistro {
public:
    ImpresionRegistro(Conexion& c, const Sesion& s, ComprobanteImpreso v);

    // The 32-column record, ordered by CriterioOrden, CriterioGrupo, Linea.
    SentenciaReporte registroComprobante() const;
    // 2 (landscape, crpComprobante.rpt) for the type that reads as that
    // number, else 1 (the runner opens the half-page layout). A type code
    // that is no number is a failure (std::invalid_argument).
    int orientacion() const;
    // The voucher's call on the runner (preview).
    LlamadaReporte llamadaComprobante() const;

    // The receipt routine's arguments, and its call on that layout (the
    // half-page receipt; the withholding certificate passes its own).
    QVariantList argumentosRetencion() const;
    LlamadaReporte llamadaRetencion(const QString& archivo = impresion_registro::ArchivoRetencion) const;

    // The receipt's rows (the routine's body): one per base account, third
    // party and concept of the voucher (own lines) and of its child
    // vouchers. Registered under impresion_registro::RutinaRetencion.
    static Recordset filasRetencion(Conexion& c, const QVariantList& argumentos);

private:
    Conexion& c_;
    const Sesion& s_;
    ComprobanteImpreso v_;
};

} // namespace lib
