/*
 * Builds the queries behind the certificate window and hands the printing to ImpresionRegistro.
 * The two list methods return SQL with its bound values and run nothing themselves; verificar
 * checks the chosen type and number, and filas and llamada then both go through impresion, so the
 * record and the printed report rest on the same key. The session is held by reference and read at
 * each call, so a changed company or working period takes effect at the next one.
 */
#include "withholding/certificadoislr.h"

#include <QDate>

#include "database/conexion.h"
#include "journal/diario.h"
#include "services/sesion.h"

namespace lib {

ConsultaCertificado CertificadoISLR::listaTipos()
{
    return {QStringLiteral("SELECT Codigo, Nombre FROM COMPROBANTE WHERE Codigo <> ? ORDER BY Codigo"),
            {QStringLiteral("999")}};
}

ConsultaCertificado CertificadoISLR::listaNumeros(const QString& tipo) const
{
    // The month is a half-open range: for February 2024 it runs from 1 February up to but
    // excluding 1 March, and addMonths carries December into the next year. The cast in the ORDER
    // BY puts number 9 before 10, which text order would reverse.
    const QDate desde(s_.AnoProceso, s_.MesProceso, 1);
    return {QStringLiteral("SELECT M.TipoComprobante, M.NumeroComprobante, SUM(M.ValorDebito) AS TotalDebito, "
                           "SUM(M.ValorCredito) AS TotalCredito FROM MOVIMIENTO M "
                           "WHERE M.TipoComprobante = ? AND M.Fecha >= ? AND M.Fecha < ? AND M.Empresa = ? AND M.Matriz = ? "
                           "GROUP BY M.TipoComprobante, M.NumeroComprobante "
                           "HAVING SUM(M.ValorDebito) > 0 AND SUM(M.ValorCredito) > 0 ORDER BY ") +
                c_.dialecto().textoAEntero(QStringLiteral("M.NumeroComprobante")),
            {tipo, desde, desde.addMonths(1), s_.EmpresaActual, s_.MatrizActual}};
}

Resultado CertificadoISLR::verificar(const QString& tipo, const QString& numero)
{
    // The type is tested first, so with both boxes empty the focus goes to btnComprobante. Blanks
    // alone count as empty, in line with the trimming in impresion.
    if (tipo.trimmed().isEmpty())
        return Resultado::rechazo(certificado_islr::MsgSinTipo, QStringLiteral("btnComprobante"), certificado_islr::TituloAviso);
    if (numero.trimmed().isEmpty())
        return Resultado::rechazo(certificado_islr::MsgSinNumero, QStringLiteral("TxtComprobante"), certificado_islr::TituloAviso);
    return Resultado::exito();
}

ImpresionRegistro CertificadoISLR::impresion(const QString& tipo, const QString& numero) const
{
    // The voucher of the current company in the working period; the author
    // only filters the journal's voucher record, which is not printed here.
    return ImpresionRegistro(c_, s_, {s_.EmpresaActual, s_.MatrizActual, tipo.trimmed(), numero.trimmed(), QString(),
                                      s_.AnoProceso, s_.MesProceso});
}

Recordset CertificadoISLR::filas(const QString& tipo, const QString& numero) const
{
    return ImpresionRegistro::filasRetencion(c_, impresion(tipo, numero).argumentosRetencion());
}

LlamadaReporte CertificadoISLR::llamada(const QString& tipo, const QString& numero) const
{
    return impresion(tipo, numero).llamadaRetencion(certificado_islr::Archivo);
}

} // namespace lib
