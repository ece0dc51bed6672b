/*
 * Works out the rows and asset statements that a voucher line gives rise to, purely from the
 * values handed in, with no state kept between calls. The split and the ISLR row multiply cents by
 * decimal mantissas in 128-bit integers, check products and differences of amounts for overflow,
 * and leave rounding to a single division at the end. The split rounds through dividirPar, the
 * ISLR row through dividirRedondeando. calcularISLR relies on TipoDocumentoRetencion and
 * activoAdmiteISLR to complete its row.
 */
#include "journal/reglas/reglaslinea.h"

#include <optional>

namespace lib::reglas {

namespace {

// The accounts of the 2408 group whose lines carry a VAT rate of their
// own, whatever the rate in force: the whole code, compared exactly (a
// longer code that begins with one of them takes the month's rate).
std::optional<int> tasaIVAFija(const QString& codigo)
{
    struct Fija {
        const char* codigo;
        int tasa;
    };
    static const Fija kFijas[] = {
        {"240825", 16}, {"240826", 16}, {"240827", 16}, {"240815", 10}, {"240816", 10}, {"240817", 9},
        {"240819", 9},  {"240821", 9},  {"240823", 9},  {"240818", 7},  {"240820", 7},  {"240822", 7},
        {"240824", 7},
    };
    for (const Fija& f : kFijas)
        if (codigo == QLatin1String(f.codigo))
            return f.tasa;
    return std::nullopt;
}

Entero128 potencia10(int e)
{
    Entero128 p = 1;
    for (int i = 0; i < e; ++i)
        p *= 10;
    return p;
}

Entero128 multiplicar(Entero128 a, Entero128 b)
{
    Entero128 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        fueraDeRango("una retención");
    return r;
}

Entero128 restar(Entero128 a, Entero128 b)
{
    Entero128 r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        fueraDeRango("una retención");
    return r;
}

// num / den rounded to the nearest whole number, halves to the even one
// (den > 0).
Entero128 dividirPar(Entero128 num, Entero128 den)
{
    Entero128 q = num / den;
    Entero128 r = num % den;
    // C++ division truncates toward zero, so a negative numerator leaves a negative remainder.
    // Moving to the floor puts r in 0..den-1, and the tie test below then serves both signs. For
    // -5 / 10, q 0 and r -5 become q -1 and r 5, a tie with an odd q, so the result is 0.
    if (r < 0) { // floor division
        q -= 1;
        r += den;
    }
    const Entero128 dos_r = r * 2;
    if (dos_r > den || (dos_r == den && (q % 2 != 0)))
        q += 1;
    return q;
}

Monto desde128(Entero128 centimos)
{
    // The bound is tested on both signs before the cast, since narrowing to 64 bits first could
    // turn a huge value into a plausible one.
    if (centimos > Monto::kMaximoCentimos || centimos < -Monto::kMaximoCentimos)
        fueraDeRango("un monto");
    return Monto::centimos(std::int64_t(centimos));
}

// amount x percentage / 100 rounded to whole units (100 cents), halves to
// the even unit.
Monto parteEnUnidades(Monto monto, const Decimal& porcentaje)
{
    const Entero128 num = multiplicar(monto.centimos(), porcentaje.mantisa());
    // One factor 100 undoes the percentage, the other turns cents into units; the final product by
    // 100 returns to cents. 5.00 at 50 (scale 0) is 500 x 50 / 10000 = 2.5, rounded to 2, so 200
    // cents.
    const Entero128 den = potencia10(porcentaje.escala()) * 100 * 100;
    return desde128(multiplicar(dividirPar(num, den), 100));
}

} // namespace

Decimal TasaIVA(const QString& cuenta, const Decimal& tasaDelMes)
{
    // The condition tests that a fixed rate was found, not that it is non-zero.
    if (const auto t = tasaIVAFija(cuenta))
        return Decimal::entero(*t);
    return tasaDelMes;
}

QVector<ParteReparto> repartir(const MontosLinea& linea, const QVector<CentroReparto>& centros)
{
    QVector<ParteReparto> partes;
    partes.reserve(centros.size());
    const Monto total = linea.monto();
    Monto suma;
    for (int i = 0; i < centros.size(); ++i) {
        Monto parte = parteEnUnidades(total, centros[i].porcentaje);
        // The last centre's rounded part is replaced by the remainder, so its own percentage has
        // no effect on the result. suma must hold only the other parts, hence the else.
        if (i == centros.size() - 1)
            parte = total - suma;
        else
            suma += parte;
        partes.append({centros[i].centro, linea.enSuLado(parte)});
    }
    return partes;
}

QString TipoDocumentoRetencion(const QString& tipoDocumentoLinea)
{
    const QString t = tipoDocumentoLinea.trimmed().toUpper();
    if (t.isEmpty())
        return Ninguno;
    if (t == QLatin1String("NC") || t == QLatin1String("CN"))
        return QStringLiteral("NC");
    return QStringLiteral("FR");
}

bool activoAdmiteISLR(bool activoFijoComprobante, bool activoFijoCuenta, int tipoMovActivo, Monto debito)
{
    if (!(activoFijoComprobante && activoFijoCuenta))
        return true;
    return tipoMovActivo == MovCompra || (tipoMovActivo == MovAdicion && debito > Monto());
}

FilaISLR calcularISLR(const MontosLinea& linea, const CondicionesISLR& c, const QString& tipoDocumentoLinea)
{
    FilaISLR f;
    if (!c.cuentaManeja || !c.terceroSujeto || c.cuentaRetencion.trimmed().isEmpty())
        return f;
    // Set before the checks that follow, so the early returns from here on report SinRetencion and
    // not NoAplica.
    f.estado = EstadoISLR::SinRetencion;
    const ValoresConcepto* v = nullptr;
    if (c.tipoPersona == PersonaJuridica)
        v = &c.PJ;
    else if (c.tipoPersona == PersonaNatural || c.tipoPersona == PersonaExtranjera)
        v = &c.PN;
    if (!v)
        return f;
    const Monto monto = linea.monto();
    if (monto < v->base)
        return f;
    // withholding = (taxable - deduction) x p / 100, taxable = amount or
    // amount / (1 + t / 100), on one fraction rounded once.
    const Entero128 escalaP = potencia10(v->porcentaje.escala());
    Entero128 num = 0;
    Entero128 den = 0;
    if (c.aplicaRetencionBase && c.activoFijoCuenta) {
        const Entero128 escalaT = potencia10(c.tasaIVA.escala());
        const Entero128 divisor = 100 * escalaT + c.tasaIVA.mantisa(); // (100 + t) x 10^e
        // A rate of -100 or lower would make the divisor zero or negative, which would break the
        // division or flip the sign of the result.
        if (divisor <= 0)
            fueraDeRango("la tasa de una retención");
        // The deduction is scaled by the divisor so that both terms share one denominator. 1000.00
        // with t = 16, p = 2 and no deduction gives 100000 x 100 x 2 / (116 x 100) = 1724.1 cents,
        // so 17.24.
        const Entero128 neto = restar(multiplicar(monto.centimos(), 100 * escalaT),
                                      multiplicar(v->deduccion.centimos(), divisor));
        num = multiplicar(neto, v->porcentaje.mantisa());
        den = multiplicar(divisor, 100 * escalaP);
    } else {
        num = multiplicar(restar(monto.centimos(), v->deduccion.centimos()), v->porcentaje.mantisa());
        den = 100 * escalaP;
    }
    const Monto retencion = Monto::centimos(dividirRedondeando(num, den));
    if (retencion <= Monto())
        return f;
    f.montos = linea.alLadoOpuesto(retencion);
    f.cuenta = c.cuentaRetencion;
    f.tipoDocumento = TipoDocumentoRetencion(tipoDocumentoLinea);
    f.estado = activoAdmiteISLR(c.activoFijoComprobante, c.activoFijoCuenta, c.tipoMovActivo, linea.debito)
                   ? EstadoISLR::ConFila
                   : EstadoISLR::ExcluidaPorActivo;
    return f;
}

bool CondicionesIVA::aplica() const
{
    // An empty terceroSujeto counts as true, so only an explicit false blocks the row on the third
    // party's account.
    return cuentaManeja && empresaAgente && !cuentaRetIVA.trimmed().isEmpty() && comprobanteRetiene
           && terceroSujeto.value_or(true);
}

Lados montoIVA(const MontosLinea& linea, const Decimal& porcentajeRetIVA)
{
    if (linea.debito > Monto())
        return {Monto(), linea.debito.porcentaje(porcentajeRetIVA)};
    return {linea.credito.porcentaje(porcentajeRetIVA), Monto()};
}

FilasRetencion filasRetencion(const QVector<FilaGrupo>& grupo, const QString& cuentaLinea, const QString& cuentaRetIVA)
{
    FilasRetencion r;
    const QString iva = cuentaRetIVA.trimmed();
    // The IVA row is settled first because the ISLR search has to leave it out. With line account
    // 6105, IVA account 2408 and rows 7: 6105, 8: 2408, 9: 2408, the IVA row is 9 and the ISLR row
    // 8.
    if (!iva.isEmpty())
        for (const FilaGrupo& f : grupo)
            if (f.cuenta != cuentaLinea && f.cuenta == iva && (!r.iva || f.linea > *r.iva))
                r.iva = f.linea;
    for (const FilaGrupo& f : grupo)
        if (f.cuenta != cuentaLinea && (!r.iva || f.linea != *r.iva) && (!r.islr || f.linea < *r.islr))
            r.islr = f.linea;
    return r;
}

ActivoDeLinea activoDeLinea(bool esLineaDeActivo, const EleccionActivo& e, bool lineaNueva)
{
    ActivoDeLinea a;
    if (!esLineaDeActivo)
        return a;
    a.serial = e.serial.trimmed().isEmpty() ? Ninguno : e.serial;
    if (e.compra) {
        a.tipoMovActivo = MovCompra;
        a.status = ActivoVigente;
        a.sentencia = lineaNueva ? SentenciaActivo::Insertar : SentenciaActivo::ActualizarOInsertar;
    } else if (e.adicion) {
        a.tipoMovActivo = MovAdicion;
    } else {
        a.tipoMovActivo = MovRetiro;
        a.status = ActivoRetirado;
        if (lineaNueva)
            a.sentencia = SentenciaActivo::Retirar;
    }
    // Comes after the branches so that it overrides the statement they chose, and also covers a
    // serial keyed as "*". The movement and status stay as set.
    if (a.serial == Ninguno)
        a.sentencia = SentenciaActivo::Ninguna;
    return a;
}

bool limpiarActivo(bool esLineaDeActivo, const QString& serialLinea, int tipoMovLinea)
{
    const QString s = serialLinea.trimmed();
    return !esLineaDeActivo && !s.isEmpty() && s != Ninguno && (tipoMovLinea == MovNinguno || tipoMovLinea == MovCompra);
}

SentenciaActivo activoAlEliminar(const QString& serialLinea, int tipoMovLinea)
{
    const QString s = serialLinea.trimmed();
    if (s.isEmpty() || s == Ninguno)
        return SentenciaActivo::Ninguna;
    if (tipoMovLinea == MovRetiro)
        return SentenciaActivo::Reactivar;
    if (tipoMovLinea == MovCompra)
        return SentenciaActivo::Eliminar;
    return SentenciaActivo::Ninguna;
}

} // namespace lib::reglas
