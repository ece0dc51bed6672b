#include "interfaces/pos/comprobantestienda.h"

#include <algorithm>
#include <tuple>

#include "interfaces/lineas.h"
#include "interfaces/pos/reglastienda.h"

namespace lib {

namespace {

// A register number by value, an account code of a withdrawal likewise; a
// text that is no number after every number.
std::tuple<int, qint64, QString> ordenCaja(const QString& caja)
{
    bool ok = false;
    const qint64 n = caja.trimmed().toLongLong(&ok);
    return ok ? std::tuple(0, n, QString()) : std::tuple(1, qint64(0), caja);
}

QString sinApostrofe(QString t)
{
    t.replace(QLatin1Char('\''), QLatin1Char('^'));
    return t;
}

// The day being built: its two vouchers and its counters.
class Dia {
public:
    Dia(const ParametrosDiaTienda& p, const QDate& fecha, int ano, int mes, QVector<ComprobanteInterfaz>& v)
        : p_(p), v_(v)
    {
        ComprobanteInterfaz d;
        d.tipo = tienda::kVentaDiaria;
        d.empresa = p.empresa;
        d.matriz = p.matriz;
        d.ano = ano;
        d.mes = mes;
        d.documentoEsNumero = false;
        diario_ = int(v.size());
        v.push_back(d);
        if (p.sucursal) {
            ComprobanteInterfaz m;
            m.tipo = tienda::kDepositosSucursal;
            m.empresa = p.matriz;
            m.matriz = p.matriz;
            m.ano = ano;
            m.mes = mes;
            m.documentoEsNumero = false;
            m.espejoDe = diario_;
            espejo_ = int(v.size());
            v.push_back(m);
        }
        Q_UNUSED(fecha);
    }

    void fila(const FilaDiaTienda& f)
    {
        actual_ = &f;
        const QString caja = f.numeroCaja.trimmed();
        const QString rango = f.docInicial.trimmed() + QLatin1Char('-') + f.docFinal.trimmed();
        switch (f.tipoRegistro) {
        case 1: {
            const QString texto = QStringLiteral("VENTAS CAJA ") + caja + QStringLiteral(" SEGUN FACTURAS : ") + rango;
            importeEIva(f, tienda::kCuentaVentas, tienda::kCuentaIvaVentas, rango, true, texto);
            break;
        }
        case 2: {
            const QString texto = QStringLiteral("DEVOLUCIONES DE VENTA CAJA ") + caja + QStringLiteral(" SEGUN FACTURAS : ") + rango;
            importeEIva(f, tienda::kCuentaDevoluciones, tienda::kCuentaIvaDevoluciones, rango, false, texto);
            break;
        }
        case 3: {
            const QString texto = QStringLiteral("DEPOSITO CAJA ") + caja;
            const Monto monto = f.totalA + f.totalB;
            const QString banco = f.reporteZ.trimmed();
            if (p_.sucursal) {
                diario(p_.empresa, QStringLiteral("*"), QStringLiteral("DB"), f.docFinal, monto, false, texto);
                espejo(banco, QStringLiteral("*"), QStringLiteral("DB"), f.docFinal, monto, texto);
            } else {
                diario(banco, QStringLiteral("*"), QStringLiteral("DB"), f.docFinal, monto, false, texto);
            }
            break;
        }
        case 4: {
            const bool debito = caja == QLatin1String("3");
            const QString tipoDoc = debito ? QStringLiteral("TD") : QStringLiteral("TC");
            const QString texto = (debito ? QStringLiteral("TARJETAS DE DEBITO ") : QStringLiteral("TARJETAS DE CREDITO "))
                                  + sinApostrofe(f.descripcion);
            if (p_.sucursal) {
                diario(p_.empresa, QStringLiteral("*"), tipoDoc, QStringLiteral("*"), f.totalA, false, texto);
                const QString tercero = p_.tercerosBanco.value(f.serie.trimmed(), tienda::kTerceroNoContribuyente);
                espejo(tienda::kCuentaTarjetas, tercero, tipoDoc, QStringLiteral("*"), f.totalA, texto);
            } else {
                diario(tienda::kCuentaTarjetas, QStringLiteral("*"), tipoDoc, QStringLiteral("*"), f.totalA, false, texto);
            }
            break;
        }
        case 5: {
            const CuentaSalida s = cuentaSalida(caja);
            diario(s.cuenta, s.tercero, QStringLiteral("RC"), documentoSalida(f.serie), f.totalA, false,
                   textoSalida(f.descripcion));
            break;
        }
        default:
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("Registro de la tienda de tipo desconocido: %1").arg(f.tipoRegistro));
        }
        ++linea_;
        for (const OrigenInterfaz& o : f.origen)
            v_[diario_].origenes.push_back(o);
    }

    // The balance line of the day, when its debits and credits differ.
    void cerrar()
    {
        if (!ultima_)
            return;
        const auto c = lineaCuadre(debitos_, creditos_, p_.terceroCasaMatriz);
        if (!c)
            return;
        LineaMovimiento l = *ultima_;
        l.Linea = linea_;
        l.GrupoLinea = linea_;
        l.Cuenta = c->cuenta;
        l.Tercero = c->tercero;
        l.TipoDocumento = QStringLiteral("RC");
        l.ValorDebito = c->debito;
        l.ValorCredito = c->credito;
        l.Descripcion = c->descripcion;
        v_[diario_].lineas.push_back(l);
    }

private:
    // The amount line and the IVA line of a sales or returns row (the
    // category postings may give their accounts and write one of the two).
    void importeEIva(const FilaDiaTienda& f, const QString& cuenta, const QString& cuentaIva, const QString& rango,
                     bool credito, const QString& texto)
    {
        using L = FilaDiaTienda::Lineas;
        if (f.lineas != L::Iva)
            diario(f.cuenta.isEmpty() ? cuenta : f.cuenta, tienda::kTerceroNoContribuyente, QStringLiteral("FV"), rango,
                   f.totalA - f.totalB, credito, texto);
        if (f.lineas == L::ImporteEIva)
            ++linea_;
        if (f.lineas != L::Importe)
            diario(f.cuentaIva.isEmpty() ? cuentaIva : f.cuentaIva, tienda::kTerceroNoContribuyente, QStringLiteral("FV"),
                   rango, f.totalC, credito, texto);
    }

    LineaMovimiento linea(const ComprobanteInterfaz& v, int numero, const QString& cuenta, const QString& tercero,
                          const QString& tipoDoc, const QString& documento, Monto monto, bool credito, const QString& texto)
    {
        const FilaDiaTienda& f = *actual_;
        CabeceraLinea c;
        c.empresa = v.empresa;
        c.matriz = v.matriz;
        c.tipoComprobante = v.tipo;
        c.usuario = p_.usuario;
        c.fecha = f.fecha;
        c.tipoDocumento = tipoDoc;
        c.creacion = f.fecha;
        LineaMovimiento l = lineaOficina(c, numero, cuenta, tercero, monto, credito, texto.trimmed());
        l.Tercero = tercero.trimmed(); // the store's fixed codes as they stand
        l.Documento = documento.trimmed();
        const bool conDocumentos = f.tipoRegistro != 3 && f.tipoRegistro != 5;
        l.Documento2 = conDocumentos ? f.serie.left(10).trimmed() : QString();
        l.Documento3 = conDocumentos ? f.reporteZ.trimmed() : QString();
        l.PorcentajeImpuesto = f.porcentajeImpuesto;
        l.PorcentajeImpuesto2 = p_.impuesto2;
        return l;
    }

    void diario(const QString& cuenta, const QString& tercero, const QString& tipoDoc, const QString& documento, Monto monto,
                bool credito, const QString& texto)
    {
        ComprobanteInterfaz& v = v_[diario_];
        v.lineas.push_back(linea(v, linea_, cuenta, tercero, tipoDoc, documento, monto, credito, texto));
        const LineaMovimiento& l = v.lineas.constLast();
        debitos_ += l.ValorDebito;
        creditos_ += l.ValorCredito;
        ultimaLinea_ = l;
        ultima_ = &ultimaLinea_;
    }

    // The pair of "021" lines of a deposit or card row: the bank debit and
    // the credit to the branch code, linked to the row's "009" line.
    void espejo(const QString& cuenta, const QString& tercero, const QString& tipoDoc, const QString& documento, Monto monto,
                const QString& texto)
    {
        ComprobanteInterfaz& v = v_[espejo_];
        for (const bool credito : {false, true}) {
            LineaMovimiento l = linea(v, lineaEspejo_++, credito ? p_.empresa : cuenta, credito ? QStringLiteral("*") : tercero,
                                      tipoDoc, documento, monto, credito, texto);
            l.EmpresaConsolidacion = normalizarCodigo(p_.empresa);
            l.TipoComprobanteConsolidacion = tienda::kVentaDiaria;
            l.LineaPertenece = linea_;
            l.Tipo = credito ? 1 : 0;
            v.lineas.push_back(l);
        }
    }

    const ParametrosDiaTienda& p_;
    QVector<ComprobanteInterfaz>& v_;
    int diario_ = -1, espejo_ = -1;
    int linea_ = 1, lineaEspejo_ = 1;
    Monto debitos_, creditos_;
    const FilaDiaTienda* actual_ = nullptr;
    LineaMovimiento ultimaLinea_;
    const LineaMovimiento* ultima_ = nullptr;
};

} // namespace

QVector<ComprobanteInterfaz> comprobantesTienda(QVector<FilaDiaTienda> filas, const ParametrosDiaTienda& p)
{
    QVector<ComprobanteInterfaz> v;
    if (filas.isEmpty())
        return v;
    // The numbering month is the first row's (by day) for every voucher.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaDiaTienda& a, const FilaDiaTienda& b) {
        return std::tuple(a.fecha, ordenCaja(a.numeroCaja), a.tipoRegistro, a.serie, a.orden, a.porcentajeImpuesto.toString(2))
               < std::tuple(b.fecha, ordenCaja(b.numeroCaja), b.tipoRegistro, b.serie, b.orden, b.porcentajeImpuesto.toString(2));
    });
    const int ano = filas.constFirst().fecha.year(), mes = filas.constFirst().fecha.month();
    std::optional<Dia> dia;
    QDate actual;
    for (const FilaDiaTienda& f : filas) {
        if (!dia || f.fecha != actual) {
            if (dia)
                dia->cerrar();
            actual = f.fecha;
            dia.emplace(p, f.fecha, ano, mes, v);
        }
        dia->fila(f);
    }
    dia->cerrar();
    return v;
}

} // namespace lib
