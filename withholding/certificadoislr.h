#pragma once
// The ISLR withholding certificate of a posted voucher of the working
// period (the window "Imprimir Retencion de ISLR"): the voucher-type and
// voucher-number lists, the checks of the two boxes, and the call on the
// report runner. Its rows are those of the journal's ISLR receipt
// (ImpresionRegistro::filasRetencion, one builder for both): one per
// account subject to ISLR, third party and concept of the voucher's own
// lines and, apart, of the lines of the vouchers it generated in other
// companies of the group; each row takes its own deduction, percentage and
// withheld amount. Printed full page on crpFormatoRetencionF.rpt.

#include <QString>
#include <QVariantList>

#include "database/recordset.h"
#include "journal/impresionregistro.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

namespace certificado_islr {
inline const QString Titulo = QStringLiteral("Imprimir Retencion de ISLR");
inline const QString Archivo = QStringLiteral("crpFormatoRetencionF.rpt");
inline const QString MsgSinTipo = QStringLiteral("Seleccione un tipo de comprobante!");
inline const QString MsgSinNumero = QStringLiteral("Seleccione un numero de comprobante!");
inline const QString TituloAviso = QStringLiteral("Información");
} // namespace certificado_islr

struct ConsultaCertificado {
    QString sql;
    QVariantList valores;
};

class CertificadoISLR {
public:
    CertificadoISLR(Conexion& c, const Sesion& s) : c_(c), s_(s) {}

    // Code and name of every voucher type but the none type, by code.
    static ConsultaCertificado listaTipos();
    // The vouchers of that type posted by the current company in the
    // working period, with their debit and credit totals; a voided voucher
    // (zero totals) is not offered. By number, read as an integer.
    ConsultaCertificado listaNumeros(const QString& tipo) const;

    // The refusal of an empty type or number (the control to focus in
    // Resultado::foco).
    static Resultado verificar(const QString& tipo, const QString& numero);

    // The certificate's 15-column record and its call on the runner
    // (preview, portrait, letter).
    Recordset filas(const QString& tipo, const QString& numero) const;
    LlamadaReporte llamada(const QString& tipo, const QString& numero) const;

private:
    ImpresionRegistro impresion(const QString& tipo, const QString& numero) const;

    Conexion& c_;
    const Sesion& s_;
};

} // namespace lib
