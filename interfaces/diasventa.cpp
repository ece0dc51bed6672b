/*
 * Turns sales rows, taken in date order, into one voucher per day appended to a vector the caller
 * owns. dia() closes the previous day and opens the next, linea() adds lines and accumulates the
 * debit and credit that cerrar() hands to the balance rule, and espejo() copies a bank line as a
 * pair into the head company's voucher. Vouchers are held by index, since an append may move them.
 * The last day is balanced only when the caller calls cerrar().
 */
#include "interfaces/diasventa.h"

#include "interfaces/lineas.h"

namespace lib {

ArmadorDias::ArmadorDias(const CabeceraDias& c, int ano, int mes, QVector<ComprobanteInterfaz>& v)
    : c_(c), ano_(ano), mes_(mes), v_(v)
{
}

void ArmadorDias::dia(const QDate& fecha)
{
    // Only the open day is remembered, so rows must come sorted by date: days 3, 4, 3 make three
    // vouchers.
    if (dia_ >= 0 && fecha == fecha_)
        return;
    // Closes before anything changes because the balance line still needs the old fecha_. For the
    // same reason the caller sets campos after dia(), or that line would carry the new row's
    // documents.
    cerrar();
    fecha_ = fecha;
    ComprobanteInterfaz d;
    d.tipo = c_.tipo;
    d.empresa = c_.empresa;
    d.matriz = c_.matriz;
    d.ano = ano_;
    d.mes = mes_;
    d.documentoEsNumero = false;
    v_.push_back(d);
    dia_ = int(v_.size()) - 1;
    espejo_ = -1;
    debito_ = credito_ = Monto();
    if (c_.espejo && c_.espejoCadaDia)
        abrirEspejo();
}

void ArmadorDias::abrirEspejo()
{
    ComprobanteInterfaz e;
    e.tipo = c_.tipoEspejo;
    e.empresa = c_.matriz;
    e.matriz = c_.matriz;
    e.ano = ano_;
    e.mes = mes_;
    e.documentoEsNumero = false;
    e.espejoDe = dia_;
    v_.push_back(e);
    espejo_ = int(v_.size()) - 1;
}

LineaMovimiento ArmadorDias::base(const QString& empresa, const QString& tipo, int numero, const QString& cuenta,
                                  const QString& tercero, Monto monto, bool credito, const QString& descripcion,
                                  const QString& tipoDoc) const
{
    CabeceraLinea c;
    c.empresa = empresa;
    c.matriz = c_.matriz;
    c.tipoComprobante = tipo;
    c.usuario = c_.usuario;
    c.fecha = fecha_;
    c.tipoDocumento = tipoDoc;
    c.creacion = fecha_;
    LineaMovimiento l = lineaOficina(c, numero, cuenta, tercero, monto, credito, descripcion.trimmed());
    l.Documento = campos.documento.trimmed();
    l.Documento2 = campos.documento2.trimmed();
    l.Documento3 = campos.documento3.trimmed();
    l.PorcentajeImpuesto = campos.tasa;
    l.PorcentajeImpuesto2 = c_.impuesto2;
    return l;
}

const LineaMovimiento& ArmadorDias::linea(const QString& cuenta, const QString& tercero, Monto monto, bool credito,
                                          const QString& descripcion, const QString& tipoDocumento)
{
    ComprobanteInterfaz& d = v_[dia_];
    const LineaMovimiento l = base(c_.empresa, c_.tipo, int(d.lineas.size()) + 1, cuenta, tercero, monto, credito, descripcion,
                                   tipoDocumento.isEmpty() ? campos.tipoDocumento : tipoDocumento);
    // The totals add the line's own sides, not `monto`: a credit of -5.00 lands as a debit of 5.00
    // and must count there.
    debito_ += l.ValorDebito;
    credito_ += l.ValorCredito;
    d.lineas.push_back(l);
    return d.lineas.last();
}

void ArmadorDias::espejo(LineaMovimiento d, const QString& cuentaBanco, const QString& terceroBanco)
{
    // `d` is a copy: opening the mirror voucher may move the day's lines.
    if (espejo_ < 0)
        abrirEspejo();
    ComprobanteInterfaz& e = v_[espejo_];
    const Monto monto = d.ValorDebito.esCero() ? d.ValorCredito : d.ValorDebito;
    for (int tipo = 0; tipo < 2; ++tipo) {
        LineaMovimiento l = d;
        const LineaMovimiento b = base(c_.matriz, c_.tipoEspejo, int(e.lineas.size()) + 1, tipo == 0 ? cuentaBanco : c_.empresa,
                                       tipo == 0 ? terceroBanco : QStringLiteral("*"), monto, tipo == 1, d.Descripcion,
                                       d.TipoDocumento);
        // Overwrites only what differs in the mirror; documents, date, rates and the other columns
        // stay those of the day line.
        l.Empresa = b.Empresa;
        l.Matriz = b.Matriz;
        l.TipoComprobante = b.TipoComprobante;
        l.Linea = l.GrupoLinea = b.Linea;
        l.Cuenta = b.Cuenta;
        l.Tercero = b.Tercero;
        l.ValorDebito = b.ValorDebito;
        l.ValorCredito = b.ValorCredito;
        l.EmpresaConsolidacion = normalizarCodigo(c_.empresa.trimmed());
        l.TipoComprobanteConsolidacion = c_.tipo;
        l.LineaPertenece = d.Linea;
        l.Tipo = tipo;
        e.lineas.push_back(l);
    }
}

void ArmadorDias::origen(const OrigenInterfaz& o) { v_[dia_].origenes.push_back(o); }

void ArmadorDias::cerrar()
{
    if (dia_ < 0)
        return;
    // The side is read from the zero debit: a rule that gives debit 0 and credit 12.30 adds a
    // credit line of 12.30.
    if (c_.cuadre)
        if (const std::optional<LineaCuadre> q = c_.cuadre(debito_, credito_))
            linea(q->cuenta, q->tercero, q->debito.esCero() ? q->credito : q->debito, q->debito.esCero(), q->descripcion,
                  QStringLiteral("RC"));
    dia_ = -1;
}

} // namespace lib
