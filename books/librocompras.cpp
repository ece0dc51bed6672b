#include "books/librocompras.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "books/comun.h"
#include "database/conexion.h"
#include "database/fila.h"
#include "reports/imprimir.h"
#include "services/codigos.h"

namespace lib {

// ---------------------------------------------------------------- entries

namespace {

// The purchase-book classes of CuentaLibroCompras.
enum ClaseCompras : int {
    NoAplica = 0,
    ImpuestoExterior = 1,
    ImpuestoGeneral = 2,
    ImpuestoReducido = 3,
    RetencionGeneral = 4,
    RetencionReducida = 5
};

bool esRetencion(int clase) { return clase == RetencionGeneral || clase == RetencionReducida; }

// The lines of the book, one plain query over the ledger's lines of the
// group in the range: the accounts of a purchase-book class, and the
// credits of the documents marked exempt.
QString sqlLineasCompras(int tipoFecha)
{
    const QString fecha = tipoFecha == PorFechaDocumento ? QStringLiteral("COALESCE(M.Fechadoc, M.Fecha)")
                                                         : QStringLiteral("M.Fecha");
    return QStringLiteral(
               "SELECT M.Empresa, %1 AS FechaLibro, T.Nombre, M.Tercero, M.Documento, M.Documento2, M.Documento3, "
               "M.TipoDocumento, M.NumeroComprobante, COALESCE(C.CuentaLibroCompras, 0) AS Clase, "
               "M.ValorDebito, M.ValorCredito, "
               "CASE WHEN COALESCE(C.CuentaLibroCompras, 0) = 3 AND COALESCE(M.PorcentajeImpuesto2, 0) <> 0 "
               "THEN M.PorcentajeImpuesto2 ELSE M.PorcentajeImpuesto END AS Tasa "
               "FROM MOVIMIENTO M "
               "JOIN CUENTACONTABLE C ON C.Codigo = M.Cuenta "
               "JOIN TERCERO T ON T.Codigo = M.Tercero "
               "JOIN DOCUMENTO D ON D.Codigo = M.TipoDocumento "
               "WHERE M.Matriz = ? AND %1 BETWEEN ? AND ? "
               "AND M.TipoComprobante NOT IN (?, ?) "
               "AND (COALESCE(C.CuentaLibroCompras, 0) BETWEEN 1 AND 5 "
               "OR (D.CompraExcenta = 1 AND M.ValorCredito <> 0)) "
               "AND M.ValorDebito + M.ValorCredito <> 0 "
               "ORDER BY %1, M.Tercero, M.Empresa, M.TipoComprobante, M.NumeroComprobante, M.Linea")
        .arg(fecha);
}

EntradaLibroCompras entradaDeLinea(const FilaLeida& r)
{
    EntradaLibroCompras e;
    e.Empresa = textoDe(r, 0);
    e.Fecha = r.valor(1).toDate();
    e.Nombre = textoDe(r, 2);
    e.Tercero = textoDe(r, 3);
    e.Documento = textoDe(r, 4);
    e.Documento2 = textoDe(r, 5);
    e.Documento3 = textoDe(r, 6);
    e.TipoDocumento = textoDe(r, 7);
    const int clase = enteroDe(r, 9);
    const Monto debito = montoDe(r, 10);
    const Monto credito = montoDe(r, 11);
    // The line's rate; for the reduced class its second rate when it has one.
    const Decimal tasa = tasaDe(r, 12);
    const Monto neto = debito - credito;
    switch (clase) {
    case ImpuestoExterior:
        e.ImpuestoComprasExterior = neto;
        e.BaseExterior = baseDeImpuesto(neto, tasa);
        e.PorcentajeImpuesto = tasa;
        break;
    case ImpuestoGeneral:
        e.ImpuestoInterno = neto;
        e.BaseInterna = baseDeImpuesto(neto, tasa);
        e.AliuotaInterna = tasa;
        e.PorcentajeDocumento = tasa;
        break;
    case ImpuestoReducido: {
        e.ImpuestoReducido = neto;
        e.BaseReducida = baseDeImpuesto(neto, tasa);
        e.AiliuotaReducida = tasa;
        break;
    }
    case RetencionGeneral:
    case RetencionReducida:
        e.IvaRetenido = credito - debito;
        e.TipoDocumentoRet = textoDe(r, 8);
        break;
    default:  // a credit of an exempt document (the query keeps no other line without a class)
        e.ComprasExentas = credito;
        break;
    }
    if (!esRetencion(clase))
        e.TipoDocumentoRet.clear();
    return e;
}

// A document of the book: company, supplier, number, as an entry of it
// holds them (no text copied to look a document up; the joining below
// never changes these three).
struct ClaveDocumento {
    const EntradaLibroCompras* e;
    bool operator==(const ClaveDocumento& o) const
    {
        return e->Documento == o.e->Documento && e->Tercero == o.e->Tercero && e->Empresa == o.e->Empresa;
    }
};
size_t qHash(const ClaveDocumento& k, size_t semilla = 0) { return qHashMulti(semilla, k.e->Empresa, k.e->Tercero, k.e->Documento); }
ClaveDocumento claveDe(const EntradaLibroCompras& e) { return {&e}; }

// A withholding joins the line of its document when the document is in
// the book; otherwise it stands alone (Criterio 2).
void unirRetenciones(QVector<EntradaLibroCompras>& entradas)
{
    // The documents that withholdings name (a tenth of the book or so),
    // each with its first entry that is no withholding, once found.
    QHash<ClaveDocumento, int> documentos;
    for (const EntradaLibroCompras& e : entradas)
        if (!e.TipoDocumentoRet.isEmpty())
            documentos.insert(claveDe(e), -1);
    if (documentos.isEmpty())
        return;
    for (int i = 0; i < entradas.size(); ++i)
        if (entradas[i].TipoDocumentoRet.isEmpty())
            if (const auto d = documentos.find(claveDe(entradas[i])); d != documentos.end() && d.value() < 0)
                d.value() = i;
    QHash<ClaveDocumento, QString> comprobantes;
    for (EntradaLibroCompras& e : entradas) {
        if (e.TipoDocumentoRet.isEmpty())
            continue;
        const auto d = documentos.constFind(claveDe(e));
        if (d.value() < 0) {
            e.Criterio = 2;
            continue;
        }
        const EntradaLibroCompras& doc = entradas[d.value()];
        e.Fecha = doc.Fecha;
        e.TipoDocumento = doc.TipoDocumento;
        e.Documento2 = doc.Documento2;
        e.Documento3 = doc.Documento3;
        e.Nombre = doc.Nombre;
        ClaveDocumento k = claveDe(e);
        if (!comprobantes.contains(k))
            comprobantes.insert(std::move(k), e.TipoDocumentoRet);
    }
    if (comprobantes.isEmpty())
        return;
    for (EntradaLibroCompras& e : entradas) {
        if (!e.TipoDocumentoRet.isEmpty())
            continue;
        const auto v = comprobantes.constFind(claveDe(e));
        if (v != comprobantes.constEnd())
            e.TipoDocumentoRet = v.value();
    }
}

} // namespace

Monto baseDeImpuesto(Monto impuesto, const Decimal& tasa)
{
    if (tasa.esCero())
        return Monto();
    // impuesto / (tasa / 100) = impuesto * 100 * 10^escala / mantisa
    std::int64_t escala = 100;
    for (int k = 0; k < tasa.escala(); ++k)
        escala *= 10;
    return impuesto.fraccion(escala, tasa.mantisa());
}

QVector<EntradaLibroCompras> VW_LIBROCOMPRAS_NEW(Conexion& c, const QString& matriz, int tipoFecha,
                                                 const QString& desde, const QString& hasta)
{
    const QDate d1 = diaDeTexto(desde), d2 = diaDeTexto(hasta);
    // Read row by row: the lines are held once, as entries.
    QVector<EntradaLibroCompras> entradas;
    c.recorrer(sqlLineasCompras(tipoFecha),
               {matriz, d1, d2, tipo_comprobante::saldosIniciales(), tipo_comprobante::cierre()},
               [&entradas](const FilaLeida& f) { entradas.push_back(entradaDeLinea(f)); }, Plan::PorValores);
    unirRetenciones(entradas);
    return entradas;
}

bool ExisteCuentaImportacion(Conexion& c)
{
    return c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE CuentaLibroCompras = ? ") +
                       c.dialecto().limite(1),
                   {int(ImpuestoExterior)})
        .isValid();
}

// ---------------------------------------------------------------- the run

QVariantList ConsultaLibroCompras::argumentos() const
{
    return {matriz, empresa, consolidado ? 1 : 0, tipoFecha, desde, hasta, nombreMatriz};
}

ConsultaLibroCompras ConsultaLibroCompras::desdeArgumentos(const QVariantList& a)
{
    if (a.size() != 7)
        throw std::invalid_argument("Los argumentos del libro de compras no son los esperados.");
    ConsultaLibroCompras q;
    q.matriz = a[0].toString();
    q.empresa = a[1].toString();
    q.consolidado = a[2].toInt() != 0;
    q.tipoFecha = a[3].toInt();
    q.desde = a[4].toDate();
    q.hasta = a[5].toDate();
    q.nombreMatriz = a[6].toString();
    return q;
}

// ---------------------------------------------------------------- the lines

namespace {

const QStringList& columnasDeLibro()
{
    static const QStringList c = [] {
        QStringList l;
        for (int i = 0; i < 8; ++i)
            l << QString(QLatin1String(""));
        l << QStringLiteral("Fecha") << QStringLiteral("Cliente") << QStringLiteral("Rif") << QStringLiteral("NumFactura")
          << QStringLiteral("NumPlanilla") << QStringLiteral("NumExpediente") << QStringLiteral("ComprasIVA")
          << QStringLiteral("Base") << QStringLiteral("Alicuota") << QStringLiteral("Impuesto")
          << QStringLiteral("ComIntBase") << QStringLiteral("ComIntAlicuota") << QStringLiteral("ComIntImpuesto")
          << QStringLiteral("AliRedBase") << QStringLiteral("AliReducida") << QStringLiteral("AliImpuesto")
          << QStringLiteral("IvaRetenido") << QStringLiteral("ComprasExentas") << QStringLiteral("NotaDebito")
          << QStringLiteral("NotasCredito") << QStringLiteral("ComprobanteRet") << QStringLiteral("Consolidado")
          << QStringLiteral("Ano") << QStringLiteral("Mes");
        for (const char* t : {"9", "7", "12", "16"})
            l << QStringLiteral("ComIntBase%1").arg(QLatin1String(t)) << QStringLiteral("ComIntAlicuota%1").arg(QLatin1String(t))
              << QStringLiteral("ComIntImpuesto%1").arg(QLatin1String(t));
        return l;
    }();
    return c;
}

TipoColumna tipoColumnaCompras(int i, const QString& n)
{
    if (i < 8)
        return TipoColumna::Texto;
    if (n == QLatin1String("Fecha"))
        return TipoColumna::Fecha;
    if (n == QLatin1String("Consolidado") || n == QLatin1String("Ano") || n == QLatin1String("Mes"))
        return TipoColumna::Entero32;
    if (n.contains(QLatin1String("Alicuota")) || n == QLatin1String("AliReducida"))
        return TipoColumna::Numerico;
    if (i >= 14 && i <= 25)
        return TipoColumna::Entero64;
    if (i >= 32)
        return TipoColumna::Entero64;
    return TipoColumna::Texto;
}

// One line of the book: the entries of one document and withholding
// voucher. Its texts stay where its entries hold them: the key's in the
// group's first entry, the largest of each other text in the entry that
// has it (no text is copied for a line of a year's book).
struct LineaCompras {
    const EntradaLibroCompras* clave = nullptr;  // date, supplier, document, withholding voucher, criterion
    const QString* nombre = nullptr;
    const QString* documento2 = nullptr;  // the largest of the group
    const QString* documento3 = nullptr;
    const QString* tipoDocumento = nullptr;
    Monto baseExt, impExt, baseInt, impInt, baseRed, impRed, retenido, exentas;
    Decimal tasaExt, tasaInt, tasaRed, tasaDocumento;

    explicit LineaCompras(const EntradaLibroCompras& e)
        // The function's Documento3 is the table's Documento2 and the other
        // way round (the planilla number prints from the function's
        // Documento2).
        : clave(&e), nombre(&e.Nombre), documento2(&e.Documento3), documento3(&e.Documento2), tipoDocumento(&e.TipoDocumento)
    {
    }
};

void mayor(const QString*& l, const QString& e)
{
    if (*l < e)
        l = &e;
}

void sumar(LineaCompras& l, const EntradaLibroCompras& e)
{
    mayor(l.nombre, e.Nombre);
    mayor(l.documento2, e.Documento3);
    mayor(l.documento3, e.Documento2);
    mayor(l.tipoDocumento, e.TipoDocumento);
    l.baseExt += e.BaseExterior;
    l.impExt += e.ImpuestoComprasExterior;
    l.baseInt += e.BaseInterna;
    l.impInt += e.ImpuestoInterno;
    l.baseRed += e.BaseReducida;
    l.impRed += e.ImpuestoReducido;
    l.retenido += e.IvaRetenido;
    l.exentas += e.ComprasExentas;
    l.tasaExt = std::max(l.tasaExt, e.PorcentajeImpuesto);
    l.tasaInt = std::max(l.tasaInt, e.AliuotaInterna);
    l.tasaRed = std::max(l.tasaRed, e.AiliuotaReducida);
    l.tasaDocumento = std::max(l.tasaDocumento, e.PorcentajeDocumento);
}

bool esTasa(const Decimal& d, int t) { return d == Decimal::entero(t); }

void escribirFila(FilasLibro& f, const LineaCompras& l, const QVector<QByteArray>& cabeza, const ConsultaLibroCompras& q,
                  bool vacia = false)
{
    const QString blanco = vacia ? QString() : QStringLiteral(" ");
    const EntradaLibroCompras& k = *l.clave;
    const QString& tipoDocumento = *l.tipoDocumento;
    const bool notaDebito = tipoDocumento == tipo_documento::notaDebitoCompras();
    const bool notaCredito =
        tipoDocumento == tipo_documento::notaCreditoCompras() || tipoDocumento == tipo_documento::notaCredito();
    const bool general = esTasa(l.tasaDocumento, 12) || esTasa(l.tasaDocumento, 16) || l.tasaDocumento.esCero();
    const Monto cero;
    for (const QByteArray& c : cabeza)
        f.fijo(c);
    f.fecha(k.Fecha).texto(*l.nombre).texto(k.Tercero).texto(notaDebito || notaCredito ? blanco : k.Documento)
        .texto(*l.documento3).texto(*l.documento2)
        .monto(l.baseExt + l.impExt + l.baseInt + l.impInt + l.baseRed + l.impRed)
        .monto(l.baseExt).tasa(l.tasaExt).monto(l.impExt)
        .monto(general ? l.baseInt : cero).tasa(general ? l.tasaInt : Decimal()).monto(general ? l.impInt : cero)
        .monto(l.baseRed).tasa(l.tasaRed).monto(l.impRed).monto(l.retenido).monto(l.exentas)
        .texto(notaDebito ? k.Documento : blanco).texto(notaCredito ? k.Documento : blanco).texto(k.TipoDocumentoRet)
        .entero(q.consolidado ? 1 : 0).entero(q.desde.year()).entero(q.desde.month());
    for (int t : {9, 7, 12, 16}) {
        const bool en = esTasa(l.tasaDocumento, t);
        f.monto(en ? l.baseInt : cero).tasa(en ? l.tasaInt : Decimal()).monto(en ? l.impInt : cero);
    }
    f.terminarFila();
}

QVector<Columna> definicionCompras()
{
    QVector<Columna> d;
    const QStringList& n = columnasDeLibro();
    for (int i = 0; i < n.size(); ++i)
        d.push_back({n[i], tipoColumnaCompras(i, n[i]), tipoColumnaCompras(i, n[i]) == TipoColumna::Numerico ? 2 : 0});
    return d;
}

QVector<QByteArray> cabezaDe(const ConsultaLibroCompras& q, const EmpresaLibro& e)
{
    return {e.nombre.toUtf8(), e.codigo.toUtf8(), diaImpreso(q.desde).toUtf8(), e.telefono.toUtf8(),
            diaImpreso(q.hasta).toUtf8(),
            e.direccion.toUtf8(), q.matriz.toUtf8(), q.nombreMatriz.toUtf8()};
}

// A line of the book: date, supplier, document, withholding voucher,
// criterion, as an entry of the line holds them.
struct ClaveLinea {
    const EntradaLibroCompras* e;
    bool operator==(const ClaveLinea& o) const
    {
        return e->Documento == o.e->Documento && e->Tercero == o.e->Tercero && e->Fecha == o.e->Fecha &&
               e->Criterio == o.e->Criterio && e->TipoDocumentoRet == o.e->TipoDocumentoRet;
    }
};
size_t qHash(const ClaveLinea& k, size_t semilla = 0)
{
    return qHashMulti(semilla, k.e->Fecha, k.e->Tercero, k.e->Documento, k.e->TipoDocumentoRet, k.e->Criterio);
}

// Each line's text by `texto` replaced by its rank among the distinct
// texts of the lines (equal texts, equal ranks; in QString's order).
template <class F>
std::vector<int> rangos(const std::vector<LineaCompras>& lineas, F texto)
{
    QHash<QString, int> numeros;
    std::vector<int> r(lineas.size());
    for (size_t i = 0; i < lineas.size(); ++i) {
        const QString& t = texto(lineas[i]);
        auto it = numeros.constFind(t);
        if (it == numeros.constEnd())
            it = numeros.insert(t, int(numeros.size()));
        r[i] = *it;
    }
    std::vector<std::pair<const QString*, int>> distintos;
    distintos.reserve(size_t(numeros.size()));
    for (auto it = numeros.constBegin(); it != numeros.constEnd(); ++it)
        distintos.emplace_back(&it.key(), it.value());
    std::sort(distintos.begin(), distintos.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    std::vector<int> rango(distintos.size());
    for (size_t k = 0; k < distintos.size(); ++k)
        rango[size_t(distintos[k].second)] = int(k);
    for (int& x : r)
        x = rango[size_t(x)];
    return r;
}

// The lines in the book's order: date, withholding voucher, supplier
// name, criterion, supplier, document. The sort compares numbers held
// side by side (the day, the texts' ranks) and reads a document's number
// only between lines equal in all the rest: a year's lines are sorted
// without chasing each line's texts through memory at every comparison.
std::vector<const LineaCompras*> ordenDelLibro(const std::vector<LineaCompras>& lineas)
{
    struct Clave {
        qint64 dia;
        int comprobante, nombre, criterio, rif;
        const LineaCompras* l;
    };
    const std::vector<int> comprobantes = rangos(lineas, [](const LineaCompras& l) -> const QString& { return l.clave->TipoDocumentoRet; });
    const std::vector<int> nombres = rangos(lineas, [](const LineaCompras& l) -> const QString& { return *l.nombre; });
    const std::vector<int> rifs = rangos(lineas, [](const LineaCompras& l) -> const QString& { return l.clave->Tercero; });
    std::vector<Clave> claves;
    claves.reserve(lineas.size());
    for (size_t i = 0; i < lineas.size(); ++i)
        claves.push_back({lineas[i].clave->Fecha.toJulianDay(), comprobantes[i], nombres[i], lineas[i].clave->Criterio, rifs[i],
                          &lineas[i]});
    std::sort(claves.begin(), claves.end(), [](const Clave& a, const Clave& b) {
        if (std::tie(a.dia, a.comprobante, a.nombre, a.criterio, a.rif) != std::tie(b.dia, b.comprobante, b.nombre, b.criterio, b.rif))
            return std::tie(a.dia, a.comprobante, a.nombre, a.criterio, a.rif) < std::tie(b.dia, b.comprobante, b.nombre, b.criterio, b.rif);
        return a.l->clave->Documento < b.l->clave->Documento;
    });
    std::vector<const LineaCompras*> orden;
    orden.reserve(claves.size());
    for (const Clave& k : claves)
        orden.push_back(k.l);
    return orden;
}

} // namespace

const QStringList& columnasLibroCompras() { return columnasDeLibro(); }

Recordset filasLibroCompras(const QVector<EntradaLibroCompras>& entradas, const ConsultaLibroCompras& q,
                            const EmpresaLibro& empresa)
{
    // The lines of the book, grouped by date, supplier, document,
    // withholding voucher and criterion, ordered by date, voucher, name,
    // criterion, supplier and document.
    std::vector<LineaCompras> lineas;
    QHash<ClaveLinea, int> indice;
    for (const EntradaLibroCompras& e : entradas) {
        if (!q.consolidado && e.Empresa != q.empresa)
            continue;
        auto it = indice.find(ClaveLinea{&e});
        if (it == indice.end()) {
            it = indice.insert(ClaveLinea{&e}, int(lineas.size()));
            lineas.emplace_back(e);
        }
        sumar(lineas[size_t(it.value())], e);
    }
    std::vector<const LineaCompras*> orden = ordenDelLibro(lineas);
    const QVector<QByteArray> cabeza = cabezaDe(q, empresa);
    FilasLibro f(definicionCompras(), std::max<qsizetype>(1, qsizetype(orden.size())));
    for (const LineaCompras* l : orden)
        escribirFila(f, *l, cabeza, q);
    if (orden.empty()) {
        // The empty book: the header, the first day in the date's place,
        // empty texts and zero amounts, the period.
        EntradaLibroCompras ninguna;
        ninguna.Fecha = q.desde;
        escribirFila(f, LineaCompras(ninguna), cabeza, q, true);
    }
    return f.terminar();
}

Recordset filasLibroCompras(Conexion& c, const ConsultaLibroCompras& q)
{
    if (!existeEmpresa(c, q.empresa, q.matriz)) {
        Recordset r;
        r.cargar(definicionCompras(), QVector<QVector<QVariant>>());
        return r;
    }
    return filasLibroCompras(VW_LIBROCOMPRAS_NEW(c, q.matriz, q.tipoFecha, diaATexto(q.desde), diaATexto(q.hasta)), q,
                             empresaDelLibro(c, q.empresa, q.matriz));
}

// ---------------------------------------------------------------- layouts

ReporteLibroCompras elegirReporteLibroCompras(const QDate& desde, bool casaMatriz, bool agente, bool importacion)
{
    const int periodo = desde.year() * 100 + desde.month();
    const bool de1297 = periodo >= 201709 && periodo <= 201802;
    const bool de1612 = periodo >= 201809 && periodo <= 201812;
    const QString carta3 = de1612 ? QStringLiteral("crpLibroCompras3_16_12.rpt") : QStringLiteral("crpLibroCompras3.rpt");
    if (!casaMatriz)
        return {carta3, 1};
    if (de1297) {
        if (!agente)
            return {QStringLiteral("crpLibroComprasSuc1297.rpt"), 5};
        return {importacion ? QStringLiteral("crpLibroCompras1297.rpt")
                            : QStringLiteral("crpLibroCompras1297_SINIMPORTACION.rpt"),
                5};
    }
    const QString sufijo = de1612 ? QStringLiteral("_16_12") : QString();
    if (agente)
        return {(importacion ? QStringLiteral("crpLibroCompras") : QStringLiteral("crpLibroCompras4")) + sufijo +
                    QStringLiteral(".rpt"),
                5};
    if (importacion)
        return {QStringLiteral("crpLibroCompras2") + sufijo + QStringLiteral(".rpt"), 5};
    return {carta3, 1};
}

void registrarRutinaLibroCompras()
{
    static bool hecho = false;
    if (hecho)
        return;
    hecho = true;
    RutinasReporte::registrar(RutinaLibroCompras, [](Conexion& c, const QVariantList& a) {
        return filasLibroCompras(c, ConsultaLibroCompras::desdeArgumentos(a));
    });
}

namespace {
const int g_rutina = (registrarRutinaLibroCompras(), 0);
} // namespace

} // namespace lib
