#include "interfaces/backoffice/comprobantesdiarios.h"

#include <algorithm>

#include "interfaces/lineas.h"

namespace lib {

namespace {

// " 5": the register with a blank reserved for its sign.
QString caja(qint64 n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }

QString sinComillas(const QString& t) { return QString(t).replace(QLatin1Char('\''), QLatin1Char('^')); }

class Armador {
public:
    Armador(const MapaCuentasOficina& m, const ParametrosDiarios& p, int ano, int mes, QVector<ComprobanteInterfaz>& v)
        : m_(m), p_(p), ano_(ano), mes_(mes), v_(v)
    {
    }

    void fila(const FilaResumenVentas& f)
    {
        if (dia_ < 0 || fecha_ != f.fecha) {
            cerrarDia();
            abrirDia(f.fecha);
        }
        const QString rango = f.docInicial.trimmed() + QLatin1Char('-') + f.docFinal.trimmed();
        const QString n = caja(f.numeroCaja);
        doc2_ = f.serie.left(10).trimmed();
        doc3_ = f.reporteZ.trimmed();
        tasa_ = f.porcentajeImpuesto;
        const Monto neto = f.totalA - f.totalB;
        switch (f.tipoRegistro) {
        case 1:
            tipoDoc_ = QStringLiteral("FV");
            doc_ = rango;
            linea(m_.CtaVentaGravada, m_.TerceroVentaTienda, neto, true, QStringLiteral("VENTAS GRAVADAS CAJA ") + n);
            linea(m_.CtaImpuestoVenta, m_.TerceroTributario, f.totalC, true, QStringLiteral("VENTAS GRAVADAS CAJA ") + n);
            break;
        case 2:
            tipoDoc_ = QStringLiteral("FV");
            doc_ = rango;
            linea(m_.CtaDevolucionVenta, m_.TerceroVentaTienda, neto, false,
                  QStringLiteral("DEVOLUCIONES DE VENTA GRAVADAS CAJA ") + n);
            linea(m_.CtaImpuestoDevVenta, m_.TerceroTributario, f.totalC, false,
                  QStringLiteral("DEVOLUCIONES DE VENTA GRAVADAS CAJA ") + n + QStringLiteral(" SEGUN FACTURAS : ") + rango);
            break;
        case 3:
            tipoDoc_ = QStringLiteral("FV");
            doc_ = rango;
            linea(m_.CtaVentaExenta, m_.TerceroVentaTienda, neto, true, QStringLiteral("VENTAS EXENTAS CAJA ") + n);
            break;
        case 4:
            tipoDoc_ = QStringLiteral("FV");
            doc_ = rango;
            linea(m_.CtaDevolucionVentaExenta, m_.TerceroVentaTienda, neto, false,
                  QStringLiteral("DEVOLUCIONES DE VENTA EXENTA CAJA ") + n + QStringLiteral(" SEGUN FACTURAS : ") + rango);
            break;
        case 5: {
            tipoDoc_ = QStringLiteral("DB");
            doc_ = f.docFinal.trimmed();
            doc2_.clear();
            doc3_.clear();
            tasa_ = Decimal::entero(0);
            const QString texto = QStringLiteral("DEPOSITO CAJA ") + n + QLatin1Char(' ') + p_.nombreEmpresa;
            if (p_.espejo)
                espejo(f.cuenta, QStringLiteral("*"), f.totalA + f.totalB, texto);
            else
                linea(f.cuenta, QStringLiteral("*"), f.totalA + f.totalB, false, texto);
            break;
        }
        case 6: {
            tipoDoc_ = QStringLiteral("TD");
            doc_ = f.docFinal.trimmed();
            doc3_ = QStringLiteral("0");
            tasa_ = Decimal::entero(0);
            const QString banco = p_.tercerosBanco.value(f.cuenta).trimmed();
            const QString tercero = banco.isEmpty() ? QStringLiteral("*") : banco;
            doc2_ = f.cuenta.left(10).trimmed();
            if (p_.espejo)
                espejo(f.cuenta, tercero, f.totalA, QStringLiteral("TARJETAS DEBITO-CREDITO  ") + p_.nombreEmpresa);
            else
                linea(f.cuenta, tercero, f.totalA, false, QStringLiteral("TARJETAS DEBITO-CREDITO ") + sinComillas(f.descripcion));
            break;
        }
        case 7:
            tipoDoc_ = QStringLiteral("RC");
            doc_ = f.serie.trimmed().isEmpty() ? QStringLiteral("N/A") : f.serie.trimmed();
            doc2_.clear();
            doc3_.clear();
            tasa_ = Decimal::entero(0);
            linea(f.cuenta, f.tercero, f.totalA, false, sinComillas(f.descripcion).left(interfaz::kLargoDescripcion));
            break;
        case 8:
        case 9:
            tipoDoc_ = f.tipoRegistro == 8 ? QStringLiteral("FV") : QStringLiteral("NC");
            doc_ = f.docFinal.trimmed();
            doc2_.clear();
            doc3_.clear();
            tasa_ = Decimal::entero(0);
            linea(m_.CtaPorCobrar, f.tercero, f.totalA, f.tipoRegistro == 9,
                  sinComillas(f.descripcion).left(interfaz::kLargoDescripcion));
            break;
        default:
            break;
        }
    }

    void cerrarDia()
    {
        if (dia_ < 0)
            return;
        // The balance line: the day's debits minus its credits, exact in
        // cents, so that the voucher always balances.
        const Monto diferencia = debito_ - credito_;
        if (!diferencia.esCero()) {
            const bool faltante = diferencia.esNegativo();
            linea(m_.CtaPorCobrarDiferenciaCierre, m_.TerceroVentaTienda, faltante ? -diferencia : diferencia, !faltante,
                  faltante ? ventas::kFaltante : ventas::kSobrante, QStringLiteral("RC"));
        }
        dia_ = -1;
    }

private:
    void abrirDia(const QDate& fecha)
    {
        fecha_ = fecha;
        ComprobanteInterfaz c;
        c.tipo = p_.tipo;
        c.empresa = p_.empresa;
        c.matriz = p_.matriz;
        c.ano = ano_;
        c.mes = mes_;
        c.documentoEsNumero = false;
        v_.push_back(c);
        dia_ = v_.size() - 1;
        espejoDia_ = -1;
        debito_ = credito_ = Monto();
    }

    LineaMovimiento base(const QString& empresa, const QString& tipo, int numero, const QString& cuenta, const QString& tercero,
                         Monto monto, bool credito, const QString& descripcion, const QString& tipoDoc) const
    {
        CabeceraLinea c;
        c.empresa = empresa;
        c.matriz = p_.matriz;
        c.tipoComprobante = tipo;
        c.usuario = p_.usuario;
        c.fecha = fecha_;
        c.tipoDocumento = tipoDoc;
        c.creacion = fecha_;
        LineaMovimiento l = lineaOficina(c, numero, cuenta, tercero, monto, credito, descripcion.trimmed());
        l.Documento = doc_.trimmed();
        l.Documento2 = doc2_.trimmed();
        l.Documento3 = doc3_.trimmed();
        l.PorcentajeImpuesto = tasa_;
        l.PorcentajeImpuesto2 = Decimal::entero(0);
        return l;
    }

    // A line of the day voucher.
    const LineaMovimiento& linea(const QString& cuenta, const QString& tercero, Monto monto, bool credito,
                                 const QString& descripcion, const QString& tipoDoc = QString())
    {
        ComprobanteInterfaz& c = v_[dia_];
        const LineaMovimiento l = base(p_.empresa, p_.tipo, c.lineas.size() + 1, cuenta, tercero, monto, credito, descripcion,
                                       tipoDoc.isEmpty() ? tipoDoc_ : tipoDoc);
        debito_ += l.ValorDebito;
        credito_ += l.ValorCredito;
        c.lineas.push_back(l);
        return c.lineas.last();
    }

    // A bank row of a branch: its debit on the branch's own account in the
    // day voucher, the bank line and the counterpart on that account in
    // the head company's mirror voucher of the day.
    void espejo(const QString& cuentaBanco, const QString& tercero, Monto monto, const QString& descripcion)
    {
        const LineaMovimiento a = linea(p_.empresa, tercero, monto, false, descripcion);
        if (espejoDia_ < 0) {
            ComprobanteInterfaz c;
            c.tipo = p_.tipoEspejo;
            c.empresa = p_.matriz;
            c.matriz = p_.matriz;
            c.ano = ano_;
            c.mes = mes_;
            c.documentoEsNumero = false;
            c.espejoDe = dia_;
            v_.push_back(c);
            espejoDia_ = v_.size() - 1;
        }
        ComprobanteInterfaz& e = v_[espejoDia_];
        for (int tipo = 0; tipo < 2; ++tipo) {
            LineaMovimiento l = a;
            const LineaMovimiento b = base(p_.matriz, p_.tipoEspejo, e.lineas.size() + 1, tipo == 0 ? cuentaBanco : p_.empresa,
                                           QStringLiteral("*"), monto, tipo == 1, descripcion, a.TipoDocumento);
            l.Empresa = b.Empresa;
            l.Matriz = b.Matriz;
            l.TipoComprobante = b.TipoComprobante;
            l.Linea = l.GrupoLinea = b.Linea;
            l.Cuenta = b.Cuenta;
            l.Tercero = b.Tercero;
            l.ValorDebito = b.ValorDebito;
            l.ValorCredito = b.ValorCredito;
            l.EmpresaConsolidacion = normalizarCodigo(p_.empresa.trimmed());
            l.TipoComprobanteConsolidacion = p_.tipo;
            l.LineaPertenece = a.Linea;
            l.Tipo = tipo;
            e.lineas.push_back(l);
        }
    }

    const MapaCuentasOficina& m_;
    const ParametrosDiarios& p_;
    const int ano_, mes_;
    QVector<ComprobanteInterfaz>& v_;
    int dia_ = -1, espejoDia_ = -1;
    QDate fecha_;
    Monto debito_, credito_;
    QString tipoDoc_, doc_, doc2_, doc3_;
    Decimal tasa_;
};

} // namespace

QVector<ComprobanteInterfaz> comprobantesDiarios(const QVector<FilaResumenVentas>& filas, const MapaCuentasOficina& mapa,
                                                 const ParametrosDiarios& p)
{
    QVector<ComprobanteInterfaz> v;
    if (filas.isEmpty())
        return v;
    QVector<int> orden(filas.size());
    for (int i = 0; i < filas.size(); ++i)
        orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return std::pair(filas[a].fecha, filas[a].tipoRegistro) < std::pair(filas[b].fecha, filas[b].tipoRegistro);
    });
    const QDate primero = filas[orden.first()].fecha;
    Armador a(mapa, p, primero.year(), primero.month(), v);
    for (int i : orden)
        a.fila(filas[i]);
    a.cerrarDia();
    return v;
}

} // namespace lib
