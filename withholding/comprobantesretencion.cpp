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

qlonglong siguienteSecuencia(Conexion& c, const QString& empresa, const QString& matriz)
{
    const QVariant v = c.valor(QStringLiteral("SELECT MAX(Secuencia) FROM COMPROBANTERETENCION WHERE Empresa = ? AND Matriz = ?"),
                               {empresa, matriz});
    return v.isNull() || !v.isValid() ? 1 : v.toLongLong() + 1;
}

std::optional<DatosComprobanteRetencion> leerComprobanteRetencion(Conexion& c, const QString& empresa,
                                                                  const QString& matriz, qlonglong secuencia)
{
    const auto& l = columnasComprobanteRetencion();
    QStringList columnas;
    for (const QString& k : l.listaSelect().split(QStringLiteral(", ")))
        columnas << QStringLiteral("R.") + k;
    const Recordset r = c.consultar(QStringLiteral("SELECT %1, T.Nombre AS NombreTercero, T.Telefono1 AS Telefono, "
                                                   "CASE WHEN R.IndAprobado IS NULL OR R.IndAprobado = 1 THEN 1 ELSE 0 END "
                                                   "AS Aprobado FROM COMPROBANTERETENCION R JOIN TERCERO T ON T.Codigo = R.Tercero "
                                                   "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Secuencia = ?")
                                        .arg(columnas.join(QStringLiteral(", "))),
                                    {empresa, matriz, secuencia});
    if (r.vacio())
        return std::nullopt;
    DatosComprobanteRetencion d;
    l.leerFila(r, d);
    d.NombreTercero = r.texto(QStringLiteral("NombreTercero"));
    d.Telefono = r.texto(QStringLiteral("Telefono"));
    d.Aprobado = r.entero(QStringLiteral("Aprobado")) == 1;
    return d;
}

int actualizarDocumento(Conexion& c, const DatosComprobanteRetencion& d, bool numero)
{
    QStringList columnas{QStringLiteral("Tercero"),         QStringLiteral("NumeroFactura"),
                         QStringLiteral("ControlFactura"),  QStringLiteral("NotaDebito"),
                         QStringLiteral("NotaCredito"),     QStringLiteral("TipoTransaccion"),
                         QStringLiteral("FacturaAfectada"), QStringLiteral("FechaFactura"),
                         QStringLiteral("FechaRecibido"),   QStringLiteral("CompraExenta"),
                         QStringLiteral("BaseImponible"),   QStringLiteral("Alicuota"),
                         QStringLiteral("Impuesto"),        QStringLiteral("TipoOperacion"),
                         QStringLiteral("NumeroExpediente"), QStringLiteral("TipoImpuesto"),
                         QStringLiteral("TipoPorRetencion"), QStringLiteral("PorcentajeRetencion")};
    if (numero)
        columnas << QStringLiteral("NumeroComprobante");
    return columnasComprobanteRetencion().actualizarCampos(c, d, columnas);
}

namespace {
// The month in two digits, as the window shows it.
QString columnasVentana(const Dialecto& d, bool aprobacion)
{
    const QString mes = d.concatenar({QStringLiteral("CASE WHEN R.Mes < 10 THEN '0' ELSE '' END"), d.aTexto(QStringLiteral("R.Mes"))});
    QString s = QStringLiteral("R.Secuencia, R.Ano, %1 AS Mes, ").arg(mes) + QStringLiteral(
        "R.Tercero, T.Nombre AS NombreTercero, T.Telefono1 AS Telefono, R.FechaEmision, "
        "R.FechaFactura, R.FechaRecibido, R.NumeroFactura, R.ControlFactura, R.NotaDebito, R.NotaCredito, "
        "R.TipoTransaccion, R.FacturaAfectada, R.CompraExenta, R.BaseImponible, R.Alicuota, R.Impuesto, "
        "R.TipoOperacion, R.NumeroExpediente, R.TipoImpuesto, R.TipoPorRetencion, R.PorcentajeRetencion");
    if (aprobacion)
        s += QStringLiteral(", CASE WHEN R.IndAprobado IS NULL OR R.IndAprobado = 1 THEN '%1' ELSE '%2' END AS Aprobacion")
                 .arg(retencion::TextoAprobado, retencion::TextoSinAprobar);
    return s;
}
} // namespace

QString sqlUltimoComprobanteRetencion(const Dialecto& d, bool aprobacion)
{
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
    return QStringLiteral("SELECT %1 FROM COMPROBANTERETENCION R JOIN TERCERO T ON T.Codigo = R.Tercero "
                          "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Secuencia = ?")
        .arg(columnasVentana(d, aprobacion));
}

} // namespace lib
