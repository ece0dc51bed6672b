/*
 * Turns a store's summary rows into journal vouchers by sorting them and feeding them one at a
 * time to a single ArmadorDias. For each row dia sets the date, campos receives the fields its
 * lines share, linea and espejo add the lines, and origen attaches the source rows. The header
 * from cabecera carries what is particular to stores. The builder works on the result vector
 * itself, so cerrar must run before that vector is returned.
 */
#include "interfaces/pos/comprobantestienda.h"

#include <algorithm>
#include <tuple>

#include "interfaces/diasventa.h"
#include "interfaces/pos/reglastienda.h"
#include "services/codigos.h"

namespace lib {

namespace {

// A register number by value, an account code of a withdrawal likewise; a
// text that is no number after every number.
std::tuple<int, qint64, QString> ordenCaja(const QString& caja)
{
    bool ok = false;
    const qint64 n = caja.trimmed().toLongLong(&ok);
    // "9" gives (0, 9, "") and "10" gives (0, 10, ""), so 9 comes first, which a text comparison
    // would reverse; "A1" gives (1, 0, "A1") and follows both.
    return ok ? std::tuple(0, n, QString()) : std::tuple(1, qint64(0), caja);
}

// Works on its own copy and swaps character for character, so the length stays the same: "D'ORO"
// becomes "D^ORO".
QString sinApostrofe(QString t)
{
    t.replace(QLatin1Char('\''), QLatin1Char('^'));
    return t;
}

// The store's differences on the day-voucher builder: a branch's mirror
// voucher every day, the range's second rate on every line, the store's
// balance-line rule.
CabeceraDias cabecera(const ParametrosDiaTienda& p)
{
    CabeceraDias c;
    c.empresa = p.empresa;
    c.matriz = p.matriz;
    c.usuario = p.usuario;
    c.tipo = tipo_comprobante::ventasDiarias();
    c.espejo = p.sucursal;
    c.tipoEspejo = tipo_comprobante::ventasSucursal();
    c.espejoCadaDia = true;
    c.impuesto2 = p.impuesto2;
    // The third party is copied into the lambda, so the rule does not depend on p still existing
    // when a voucher is closed.
    c.cuadre = [tercero = p.terceroCasaMatriz](Monto debitos, Monto creditos) { return lineaCuadre(debitos, creditos, tercero); };
    return c;
}

// The amount line and the IVA line of a sales or returns row; the category
// postings may give their accounts and write only one of the two.
void importeEIva(ArmadorDias& a, const FilaDiaTienda& f, const QString& cuenta, const QString& cuentaIva, bool credito,
                 const QString& texto)
{
    using L = FilaDiaTienda::Lineas;
    // Each test excludes only the opposite choice, so ImporteEIva passes both and writes the
    // amount before the IVA. An account given by the row wins over the fixed one.
    if (f.lineas != L::Iva)
        a.linea(f.cuenta.isEmpty() ? cuenta : f.cuenta, tienda::kTerceroNoContribuyente, f.totalA - f.totalB, credito, texto);
    if (f.lineas != L::Importe)
        a.linea(f.cuentaIva.isEmpty() ? cuentaIva : f.cuentaIva, tienda::kTerceroNoContribuyente, f.totalC, credito, texto);
}

// The lines of one store row.
void lineasDe(ArmadorDias& a, const FilaDiaTienda& f, const ParametrosDiaTienda& p)
{
    const QString caja = f.numeroCaja.trimmed();
    const QString rango = f.docInicial.trimmed() + QLatin1Char('-') + f.docFinal.trimmed();
    // Deposits and withdrawals use serie and reporteZ for other data, such as the deposit's bank
    // account, so these must not reach the document fields.
    const bool conDocumentos = f.tipoRegistro != 3 && f.tipoRegistro != 5;
    // A reference to the builder's own fields, which outlive the row: set them before adding
    // lines, and have every kind set its document type and number, or the previous row's could
    // remain.
    CamposFila& k = a.campos;
    k.documento2 = conDocumentos ? f.serie.left(10).trimmed() : QString();
    k.documento3 = conDocumentos ? f.reporteZ.trimmed() : QString();
    k.tasa = f.porcentajeImpuesto;
    const QString ninguno = QStringLiteral("*");
    switch (f.tipoRegistro) {
    case 1: {
        k.tipoDocumento = QStringLiteral("FV");
        k.documento = rango;
        const QString texto = QStringLiteral("VENTAS CAJA ") + caja + QStringLiteral(" SEGUN FACTURAS : ") + rango;
        importeEIva(a, f, tienda::kCuentaVentas, tienda::kCuentaIvaVentas, true, texto);
        break;
    }
    case 2: {
        k.tipoDocumento = QStringLiteral("FV");
        k.documento = rango;
        const QString texto = QStringLiteral("DEVOLUCIONES DE VENTA CAJA ") + caja + QStringLiteral(" SEGUN FACTURAS : ") + rango;
        importeEIva(a, f, tienda::kCuentaDevoluciones, tienda::kCuentaIvaDevoluciones, false, texto);
        break;
    }
    case 3: {
        k.tipoDocumento = QStringLiteral("DB");
        k.documento = f.docFinal;
        const QString texto = QStringLiteral("DEPOSITO CAJA ") + caja;
        const QString banco = f.reporteZ.trimmed();
        // The inner linea call runs first and its result tells espejo which line to mirror. With
        // 300 in cash and 200 in cheques, the branch code is debited 500.
        if (p.sucursal)
            a.espejo(a.linea(p.empresa, ninguno, f.totalA + f.totalB, false, texto), banco, ninguno);
        else
            a.linea(banco, ninguno, f.totalA + f.totalB, false, texto);
        break;
    }
    case 4: {
        // For card rows numeroCaja holds the card type, not a register; anything other than "3" is
        // treated as credit.
        const bool debito = caja == QLatin1String("3");
        k.tipoDocumento = debito ? QStringLiteral("TD") : QStringLiteral("TC");
        k.documento = ninguno;
        const QString texto = (debito ? QStringLiteral("TARJETAS DE DEBITO ") : QStringLiteral("TARJETAS DE CREDITO "))
                              + sinApostrofe(f.descripcion);
        // A terminal account missing from tercerosBanco falls back to the non-taxpayer third
        // party.
        if (p.sucursal)
            a.espejo(a.linea(p.empresa, ninguno, f.totalA, false, texto), tienda::kCuentaTarjetas,
                     p.tercerosBanco.value(f.serie.trimmed(), tienda::kTerceroNoContribuyente));
        else
            a.linea(tienda::kCuentaTarjetas, ninguno, f.totalA, false, texto);
        break;
    }
    case 5: {
        const CuentaSalida s = cuentaSalida(caja);
        k.tipoDocumento = QStringLiteral("RC");
        k.documento = documentoSalida(f.serie);
        a.linea(s.cuenta, s.tercero, f.totalA, false, textoSalida(f.descripcion));
        break;
    }
    // An unknown kind aborts the whole build, so no voucher is returned with an amount silently
    // left out.
    default:
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Registro de la tienda de tipo desconocido: %1").arg(f.tipoRegistro));
    }
    for (const OrigenInterfaz& o : f.origen)
        a.origen(o);
}

} // namespace

QVector<ComprobanteInterfaz> comprobantesTienda(QVector<FilaDiaTienda> filas, const ParametrosDiaTienda& p)
{
    QVector<ComprobanteInterfaz> v;
    // Also protects the constFirst calls below, which need at least one row.
    if (filas.isEmpty())
        return v;
    // Days must come in ascending order for the builder. The sort is stable, so rows with equal
    // keys keep the caller's order and their lines are numbered in it.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaDiaTienda& a, const FilaDiaTienda& b) {
        return std::tuple(a.fecha, ordenCaja(a.numeroCaja), a.tipoRegistro, a.serie, a.orden, a.porcentajeImpuesto.toString(2))
               < std::tuple(b.fecha, ordenCaja(b.numeroCaja), b.tipoRegistro, b.serie, b.orden, b.porcentajeImpuesto.toString(2));
    });
    // The numbering month is the first day's for every voucher.
    const CabeceraDias c = cabecera(p);
    // Must follow the sort, since the first row then holds the earliest day: rows from 30 January
    // to 2 February are all numbered in January.
    ArmadorDias a(c, filas.constFirst().fecha.year(), filas.constFirst().fecha.month(), v);
    for (const FilaDiaTienda& f : filas) {
        a.dia(f.fecha);
        lineasDe(a, f, p);
    }
    // No further dia call follows the last row, so the last day's voucher is finished here.
    a.cerrar();
    return v;
}

} // namespace lib
