#include <QDir>
#include <QSet>
#include <QRegularExpression>

#include "reports/imprimir.h"
#include "reports/reporte.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// The longest numbers the record sets of the delivered layouts carry, by
// the field as the layouts name it (positional fields by layout: the file
// name without "_MEDIA", then the position).
//
// Document numbers are MOVIMIENTO.Documento (15 characters) wherever they
// come from: the books' invoices, notes, first and last invoice of a day,
// the affected invoice of a withholding and the planilla and file numbers
// of an import. Voucher numbers are 10 digits, accounts 12, third parties'
// codes and RIF 15. Documento2 and Documento3 hold 100 characters, but what
// they really carry is shorter: a fiscal printer's serial (the interfaces
// keep its first 10 characters), its Z report number (an integer, six
// digits), a control number ("00-00012345"). The withholding table keeps
// invoice, control, note and affected-invoice numbers of 20 characters;
// its voucher number as the supplier receives it has 14 (year, month,
// number; the declaration shows its eight-digit sequence).
const QString Documento = QStringLiteral("123456789012345");
const QString Comprobante = QStringLiteral("2026120001");
const QString Cuenta = QStringLiteral("110501010001");
const QString Tercero = QStringLiteral("J-1234567890123");
const QString Serie = QStringLiteral("Z1B1234567");
const QString ReporteZ = QStringLiteral("123456");
const QString Control = QStringLiteral("00-00012345");
const QString Retencion = QStringLiteral("20261200000001");
const QString Secuencia = QStringLiteral("12345678");
const QString FacturaRetencion = QStringLiteral("12345678901234567890");
const QString CuentaBancaria = QStringLiteral("01050000001234567890");
const QString Serial = QStringLiteral("SER-000000000012345");

const QMap<QString, QString>& numeros()
{
    static const QMap<QString, QString> m = {
        // books
        {"numfactura", Documento}, {"notadebito", Documento}, {"notascredito", Documento},
        {"numplanilla", Documento}, {"numexpediente", Documento}, {"comprobanteret", Retencion},
        {"rif", Tercero}, {"facturainicialfinal", Documento}, {"notacreditoinicialfinal", Documento},
        {"serie", Serie}, {"reportez", ReporteZ}, {"comprobanteretencion", Documento},
        {"documentoafectado", Documento},
        // ledgers, vouchers, payments
        {"numerocomprobante", Comprobante}, {"numerodocumento", Documento}, {"numerodocumento2", Control},
        {"numerodocumento3", Control}, {"documento", Documento}, {"cuenta", Cuenta}, {"tercero", Tercero},
        {"empresa", Tercero}, {"empresaconsolidacion", Tercero}, {"numerocuentatercero", CuentaBancaria},
        {"cuentatransferencia", Cuenta}, {"codigo", Cuenta},
        // positional
        {"crpComprobante:#11", Comprobante}, {"crpComprobante:#13", Cuenta}, {"crpComprobante:#18", Documento},
        {"crpControldePagos:#11", Comprobante}, {"crpControldePagos:#12", Cuenta}, {"crpControldePagos:#17", Documento},
        {"crpConciliacion:#15", Comprobante}, {"crpConciliacion:#17", Documento},
        {"crpDeclaracion:#1", Tercero}, {"crpDeclaracion:#7", Tercero}, {"crpDeclaracion:#8", FacturaRetencion},
        {"crpDeclaracion:#9", FacturaRetencion}, {"crpDeclaracion:#13", FacturaRetencion},
        {"crpDeclaracion:#14", Secuencia}, {"crpDeclaracion:#18", FacturaRetencion},
        {"crpDeclaracion:#19", FacturaRetencion},
        {"crpRetencion2:#2", Tercero}, {"crpRetencion2:#7", Tercero}, {"crpRetencion2:#10", FacturaRetencion},
        {"crpRetencion2:#11", FacturaRetencion}, {"crpRetencion2:#12", FacturaRetencion},
        {"crpRetencion2:#13", FacturaRetencion}, {"crpRetencion2:#15", FacturaRetencion},
        {"crpRetencion2:#29", Retencion},
        {"crpFormatoRetencionF:#12", Documento}, {"crpVerificarComp:#11", Comprobante},
        {"crpActivoFijoDet:#9", Serial}, {"crpActivoFijoDet:#11", Comprobante}, {"crpActivoFijoRes:#10", Serial},
        {"crpBalance:#8", Cuenta}, {"crpBalanceGeneral:#8", Cuenta}, {"crpBalanceGeneralComparativo:#8", Cuenta},
        {"crpMayorAnalitico:#8", Cuenta}, {"crpPerdidasYGanancias:#8", Cuenta}, {"crpLibroDiarioDet:#9", Cuenta},
        {"crprepTercero:#8", Tercero}, {"crpTercero:codigo", Tercero}, {"crpEmpresas:codigo", Tercero},
    };
    return m;
}

// What a layout does with a field, by the formats it shows it in.
enum class Uso { Texto, Monto, Fecha, Numero, Entero, Mes, Condicion };

struct Campos {
    QMap<int, Uso> posiciones;     // 1-based
    QMap<QString, Uso> nombres;    // as the layout writes them
    QSet<QString> impresos;        // "#n" or the name: drawn by a column or a text
    void anotar(const QString& campo, Uso u, bool largo, bool impreso = false)
    {
        QString c = campo.trimmed();
        if (c.isEmpty())
            return;
        if (c.startsWith(QLatin1String("empresa."), Qt::CaseInsensitive)) {
            static const QStringList l = {"nombre", "codigo", "vacio1", "telefono", "vacio2", "direccion", "matriz", "nombre_matriz"};
            QStringList n = l;
            if (!largo)
                n.removeAt(2);
            const int i = int(n.indexOf(c.mid(8).toLower()));
            if (i >= 0)
                c = QStringLiteral("#%1").arg(i + 1);
            else
                c = QStringLiteral("NombreIDEmpresa");
        }
        if (impreso)
            impresos.insert(c.startsWith(QLatin1Char('#')) ? c : c.toLower());
        auto poner = [&](Uso& actual) {
            if (actual == Uso::Condicion || actual == Uso::Texto)
                actual = u == Uso::Condicion ? actual : u;
        };
        if (c.startsWith(QLatin1Char('#'))) {
            const int i = c.mid(1).toInt();
            if (posiciones.contains(i))
                poner(posiciones[i]);
            else
                posiciones.insert(i, u);
        } else if (nombres.contains(c)) {
            poner(nombres[c]);
        } else {
            nombres.insert(c, u);
        }
    }
};

Uso usoDe(const Formato& f)
{
    switch (f.tipo) {
    case Formato::Monto: return Uso::Monto;
    case Formato::Fecha:
    case Formato::FechaHora: return Uso::Fecha;
    case Formato::Numero: return Uso::Numero;
    case Formato::Entero: return Uso::Entero;
    case Formato::Mes: return Uso::Mes;
    default: return Uso::Texto;
    }
}

void anotarTerminos(Campos& cs, const QString& expr, bool largo)
{
    for (const QString& t : expr.split(QRegularExpression(QStringLiteral("[+-]")), Qt::SkipEmptyParts))
        cs.anotar(t, Uso::Monto, largo);
}

void anotarCondicion(Campos& cs, const QString& si, bool largo)
{
    if (si.isEmpty())
        return;
    QString e = si.trimmed();
    if (e.startsWith(QLatin1Char('!')))
        e = e.mid(1);
    cs.anotar(e.section(QRegularExpression(QStringLiteral("<>|=")), 0, 0), Uso::Condicion, largo);
}

void anotarBanda(Campos& cs, const Banda& b, const Plantilla& pl)
{
    const bool largo = pl.empresa != EncabezadoEmpresa::Corto;
    static const QRegularExpression campo(QStringLiteral("\\{([^}]*)\\}"));
    for (const Elemento& e : b.elementos) {
        anotarCondicion(cs, e.si, largo);
        for (const QString& t : e.totales)
            cs.anotar(t, Uso::Monto, largo);
        for (const QRegularExpressionMatch& m : campo.globalMatch(e.plantilla)) {
            const QString expr = m.captured(1);
            const QString nombre = expr.section(QLatin1Char('|'), 0, 0).trimmed();
            const QString fmt = expr.section(QLatin1Char('|'), 1).trimmed();
            if (nombre.startsWith(QLatin1Char('='))) {
                const QString l = nombre.mid(1).toLower();
                if (l.startsWith(QLatin1String("suma:")) || l.startsWith(QLatin1String("valor:")))
                    anotarTerminos(cs, nombre.mid(1).section(QLatin1Char(':'), 1), largo);
                continue;
            }
            cs.anotar(nombre, fmt.isEmpty() ? Uso::Texto : usoDe(Formato::leer(fmt)), largo, true);
        }
    }
}

Campos camposDe(const Plantilla& pl)
{
    Campos cs;
    const bool largo = pl.empresa != EncabezadoEmpresa::Corto;
    if (pl.empresa != EncabezadoEmpresa::Ninguno)
        for (int i = 1; i <= (largo ? 8 : 7); ++i)
            cs.anotar(QStringLiteral("#%1").arg(i), Uso::Texto, largo);
    for (const ColumnaPlantilla& c : pl.columnas) {
        cs.anotar(c.campo, usoDe(c.formato), largo, true);
        for (const auto& t : c.acumula)
            cs.anotar(t.campo, Uso::Monto, largo);
        for (const auto& t : c.calcula)
            cs.anotar(t.campo, Uso::Monto, largo);
    }
    for (const Grupo& g : pl.grupos) {
        cs.anotar(g.campo, Uso::Texto, largo);
        anotarBanda(cs, g.encabezado, pl);
        anotarBanda(cs, g.pie, pl);
    }
    anotarCondicion(cs, pl.detalleSi, largo);
    for (const Banda* b : {&pl.encabezadoPagina, &pl.piePagina, &pl.encabezadoReporte, &pl.pieReporte, &pl.formulario, &pl.totales})
        anotarBanda(cs, *b, pl);
    return cs;
}

// A name or description as long as such columns hold: it may end in "…".
const QString Nombre = QStringLiteral("INVERSIONES Y SUMINISTROS DE PRUEBA DEL CENTRO OCCIDENTE, C.A.");

QVariant valorDe(Uso u, const QString& numero)
{
    if (!numero.isEmpty())
        return numero;
    switch (u) {
    case Uso::Monto: return qlonglong(987654321098LL);  // 9.876.543.210,98
    case Uso::Fecha: return QDate(2026, 12, 31);
    case Uso::Numero: return QStringLiteral("16.00");
    case Uso::Entero: return 123456;
    case Uso::Mes: return 12;
    case Uso::Condicion: return QString();  // false: "detalle_si = !Relleno" draws the row
    case Uso::Texto: break;
    }
    return Nombre;
}

} // namespace

// Every layout delivered in the report folder, filled with the longest
// values of its record set: each number it carries (documents, invoices,
// control and voucher numbers, accounts, RIF) prints whole and legible,
// on the page and in the PDF.
class PruebaLayoutsEntregados : public QObject {
    Q_OBJECT

private slots:
    void numeros_enteros_data()
    {
        QTest::addColumn<QString>("layout");
        const QDir d(CarpetaReportesPredeterminada());
        const QStringList l = d.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        QVERIFY(l.size() > 50);
        for (const QString& f : l)
            QTest::newRow(qPrintable(f)) << d.filePath(f);
    }
    void numeros_enteros()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        QFETCH(QString, layout);
        const Plantilla pl = Plantilla::leerArchivo(layout);
        const QString base = QFileInfo(layout).completeBaseName().remove(QStringLiteral("_MEDIA"));
        const Campos cs = camposDe(pl);
        QVector<Columna> cols;
        QVector<QVariant> fila;
        QMap<QString, QString> esperados;  // field -> its longest value
        const int posiciones = cs.posiciones.isEmpty() ? 0 : cs.posiciones.lastKey();
        // Each field its own value (the digits turned by the field's place),
        // so that one field's number is never found in another's column.
        auto propio = [](QString v, int k) {
            for (QChar& ch : v)
                if (ch.isDigit())
                    ch = QChar(u'0' + (ch.digitValue() + k) % 10);
            return v;
        };
        auto agregar = [&](const QString& nombre, const QString& clave, Uso u, bool impreso) {
            QString n = numeros().value(clave);
            if (!n.isEmpty())
                n = propio(n, int(cols.size()));
            cols.push_back({nombre, u == Uso::Monto ? TipoColumna::Entero64 : TipoColumna::Texto, 0});
            fila.push_back(valorDe(u, n));
            if (!n.isEmpty() && impreso)
                esperados.insert(clave, n);
        };
        for (int i = 1; i <= posiciones; ++i) {
            const QString p = QStringLiteral("#%1").arg(i);
            agregar(QStringLiteral("Posicion%1").arg(i), base + QLatin1Char(':') + p, cs.posiciones.value(i, Uso::Texto),
                    cs.impresos.contains(p));
        }
        for (auto it = cs.nombres.cbegin(); it != cs.nombres.cend(); ++it) {
            const QString n = it.key().toLower();
            agregar(it.key(), numeros().contains(base + QLatin1Char(':') + n) ? base + QLatin1Char(':') + n : n, it.value(),
                    cs.impresos.contains(n));
        }
        Recordset rs;
        rs.cargar(cols, {fila});

        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + QFileInfo(layout).completeBaseName() + QStringLiteral(".pdf");
        ReporteAPdf(layout, rs, pdf, pl.orientacion == Orientacion::Horizontal ? 2 : 1, pl.papel == Papel::Oficio ? 5 : 1);
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");

        Reporte r(pl, rs);
        QStringList faltas;
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it) {
            if (!t.contains(it.value()))
                faltas << QStringLiteral("%1 cortado (\"%2\")").arg(it.key(), it.value());
            // legible: drawn at no less than 80 % of the layout's size
            for (const PaginaReporte& p : r.paginas())
                for (const Trazo& tr : p.trazos)
                    if (tr.texto == it.value() && tr.tamano < 0.8 * pl.tamano - 1e-9)
                        faltas << QStringLiteral("%1 en %2 pt").arg(it.key()).arg(tr.tamano, 0, 'f', 2);
        }
        // LIBRANTA_CAPTURAS=<folder> keeps the first page of the legal prints.
        const QString capturas = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        static const QStringList legales = {"crpLibroCompras", "crpLibroCompras3", "crpLibroVentasNoFiscal16",
                                            "crpLibroVentasFiscalSuc1612", "crpRetencion2", "crpDeclaracion",
                                            "crpComprobante"};
        if (!capturas.isEmpty() && legales.contains(QFileInfo(layout).completeBaseName().remove(QStringLiteral("_MEDIA")))) {
            QDir().mkpath(capturas);
            r.imagenPagina(0, 6).save(capturas + QStringLiteral("/numeros-") + QFileInfo(layout).completeBaseName() + QStringLiteral(".png"));
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(QStringLiteral("%1 (%2 pt): %3\n%4").arg(base).arg(pl.tamano).arg(faltas.join(QStringLiteral(", ")), t)));
    }
};

LIBRANTA_TEST(PruebaLayoutsEntregados)
#include "layouts_test.moc"
