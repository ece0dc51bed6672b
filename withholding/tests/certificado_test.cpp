#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "database/monto.h"
#include "reports/imprimir.h"
#include "reports/reporte.h"
#include "reports/vistaprevia.h"
#include "shell/barra.h"
#include "testkit/ventanas.h"
#include "withholding/certificadoislr.h"
#include "withholding/frmimpretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

namespace {

const QString kBase = QStringLiteral("510101");       // subject to ISLR
const QString kSinIslr = QStringLiteral("510102");    // not subject
const QString kRetencion = QStringLiteral("240820");  // the concept's withholding account
const QString kPago = QStringLiteral("220501");       // a payment account (2205)
const QString kNatural = QStringLiteral("V-10000001");
const QString kExtranjero = QStringLiteral("E-80000001");

// A line of voucher 001/`numero` of `empresa` (a company other than J-1
// holds a voucher generated from J-1's 001/7).
void linea(Conexion& c, const QString& empresa, const QString& numero, int n, const QString& cuenta, qlonglong debito,
           qlonglong credito, const QString& tercero, const QString& concepto, int grupo,
           const QDate& fecha = QDate(2026, 3, 10))
{
    QVariantMap v{{QStringLiteral("Empresa"), empresa},        {QStringLiteral("Matriz"), QStringLiteral("J-1")},
                  {QStringLiteral("TipoComprobante"), QStringLiteral("001")}, {QStringLiteral("NumeroComprobante"), numero},
                  {QStringLiteral("Usuario"), QStringLiteral("ANA")}, {QStringLiteral("Linea"), n},
                  {QStringLiteral("GrupoLinea"), grupo},       {QStringLiteral("Cuenta"), cuenta},
                  {QStringLiteral("Fecha"), fecha},            {QStringLiteral("ValorDebito"), debito},
                  {QStringLiteral("ValorCredito"), credito},   {QStringLiteral("Tercero"), tercero},
                  {QStringLiteral("TipoDocumento"), QStringLiteral("ND")},
                  {QStringLiteral("Documento"), QStringLiteral("F-%1").arg(n)},
                  {QStringLiteral("ConceptoRetencion"), concepto}};
    if (empresa != QLatin1String("J-1")) {
        v[QStringLiteral("EmpresaConsolidacion")] = QStringLiteral("J-1");
        v[QStringLiteral("TipoComprobanteConsolidacion")] = QStringLiteral("001");
        v[QStringLiteral("NumeroComprobanteConsolidacion")] = QStringLiteral("7");
    }
    prueba::insertarFila(c, QStringLiteral("MOVIMIENTO"), v);
}

} // namespace

// The ISLR withholding certificate of a posted voucher: its rows (the
// journal's receipt builder), the voucher lists, the window and the
// layout rendered to PDF.
class PruebaCertificadoISLR : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    QString buscado;   // what the user picks in the lookup list

    CertificadoISLR certificado() { return CertificadoISLR(c, sesion()); }

    // Per row: third party, concept, MontoPagado, CantidadObjetoRetencion,
    // CantidadRetenida (cents, NULL empty), PorcentajeRetencion.
    static QStringList vistas(const Recordset& r)
    {
        auto t = [&](int i, int k) { return r.valor(i, k).isNull() ? QStringLiteral("NULL") : r.valor(i, k).toString(); };
        QStringList v;
        for (int i = 0; i < r.cantidad(); ++i)
            v << QStringList{t(i, 3), t(i, 7), t(i, 8), t(i, 9),
                             r.valor(i, 10).isNull() ? QStringLiteral("NULL")
                                                     : Decimal::desdeVariant(r.valor(i, 10)).value_or(Decimal()).toString(0)}
                     .join(QLatin1Char(':'));
        return v;
    }

    // Voucher 001/7 of J-1 in March 2026 and the voucher S-1 generated from it.
    void comprobante()
    {
        // A legal person: base, its withholding and the payment.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 1, kBase, 1000000, 0, prueba::kProveedor, QStringLiteral("001"), 1);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 2, kRetencion, 0, 50000, prueba::kProveedor, QString(), 1);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 3, kPago, 0, 950000, prueba::kProveedor, QString(), 1);
        // A foreign person: the natural-person deduction and rate, no
        // withholding line, no payment line.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 4, kBase, 300000, 0, kExtranjero, QStringLiteral("001"), 4);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 5, kPago, 0, 300000, QStringLiteral("*"), QString(), 4);
        // A natural person on the voucher and on the generated voucher:
        // the same account, third party and concept, each its own row.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 6, kBase, 200000, 0, kNatural, QStringLiteral("001"), 6);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 7, kRetencion, 0, 6000, kNatural, QString(), 6);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 8, kPago, 0, 194000, kNatural, QString(), 6);
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 1, kBase, 400000, 0, kNatural, QStringLiteral("001"), 1);
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 2, kRetencion, 0, 12000, kNatural, QString(), 1);
        linea(c, QStringLiteral("S-1"), QStringLiteral("3"), 3, kPago, 0, 388000, kNatural, QString(), 1);
        // Never on the certificate: an account not subject to ISLR, the
        // none concept.
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 9, kSinIslr, 70000, 0, prueba::kProveedor, QStringLiteral("001"), 9);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 10, kBase, 80000, 0, prueba::kProveedor, QStringLiteral("999"), 10);
        linea(c, QStringLiteral("J-1"), QStringLiteral("7"), 11, kPago, 0, 150000, QStringLiteral("*"), QString(), 10);
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeRetencion(c);
        for (const char* k : {"5", "51", "5101"})
            prueba::cuenta(c, QLatin1String(k), {}, true);
        prueba::cuenta(c, kBase, {QStringLiteral("ManejaReteFuente"), QStringLiteral("ManejaTerc")});
        prueba::cuenta(c, kSinIslr, {QStringLiteral("ManejaTerc")});
        prueba::cuenta(c, kRetencion, {QStringLiteral("ManejaTerc")});
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, Telefono1, TipoPersona, TipoRegimen) VALUES "
                                  "(?, 'PEDRO D''AMICO', 'CALLE 1', '0414', 1, '1'), (?, 'JOHN SMITH', 'MAIN ST', '555', 2, '1')"),
                   {kNatural, kExtranjero});
        c.ejecutar(QStringLiteral("INSERT INTO CONCEPTORET (Codigo, Descripcion, DeduccionPJ, DeduccionPN, PorcentajePJ, "
                                  "PorcentajePN, CuentaRetencionPJ, CuentaRetencionPN) "
                                  "VALUES ('001', 'HONORARIOS', 0, 8333, 5.00, 3.00, ?, ?)"),
                   {kRetencion, kRetencion});
        Sesion& s = sesion();
        s.NombreMatrizActual = QStringLiteral("O'HIGGINS C.A.");
        s.DireccionMatrizActual = QStringLiteral("AV. URDANETA");
        s.NombreEmpresaActual = s.NombreMatrizActual;
        comprobante();
        Protocolo::principal().catalogo = [this](const QString& sql, const QVariantList& valores) {
            // The row that shows `buscado` in its first or second column.
            const Recordset r = c.consultar(sql, valores);
            QStringList fila;
            for (int i = 0; i < r.cantidad() && fila.isEmpty(); ++i)
                if (r.valor(i, 0).toString() == buscado || r.valor(i, 1).toString() == buscado)
                    for (int k = 0; k < r.columnas(); ++k)
                        fila << r.valor(i, k).toString();
            return fila;
        };
    }
    void cleanup()
    {
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
    }

    // Each row computed on its own: legal, foreign and natural persons, the
    // deduction, and the voucher's and its generated voucher's rows of one
    // account, third party and concept (each its deduction once and its own
    // withheld amount; the paid amount is the printed voucher's).
    void filas()
    {
        const Recordset r = certificado().filas(QStringLiteral("001"), QStringLiteral("7"));
        QCOMPARE(r.columnas(), 15);
        QCOMPARE(vistas(r), (QStringList{QStringLiteral("E-80000001:NULL:291667:NULL:3"),
                                         QStringLiteral("J-30000001:950000:1000000:50000:5"),
                                         QStringLiteral("V-10000001:194000:191667:6000:3"),
                                         QStringLiteral("V-10000001:194000:391667:12000:3")}));
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("J-1"));
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("O'HIGGINS C.A."));
        QCOMPARE(r.valor(2, 5).toString(), QStringLiteral("CALLE 1 .   0414"));
        QCOMPARE(r.valor(2, 11).toString(), QStringLiteral("F-6"));

        // The journal's receipt of the same voucher has the same rows.
        const ImpresionRegistro diario(c, sesion(), {QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("001"),
                                                     QStringLiteral("7"), QStringLiteral("ANA"), 2026, 3});
        QCOMPARE(vistas(ImpresionRegistro::filasRetencion(c, diario.argumentosRetencion())), vistas(r));

        // Another month's voucher is not found, even by its typed number.
        linea(c, QStringLiteral("J-1"), QStringLiteral("8"), 1, kBase, 10000, 0, prueba::kProveedor, QStringLiteral("001"), 1,
              QDate(2026, 2, 10));
        QVERIFY(certificado().filas(QStringLiteral("001"), QStringLiteral("8")).vacio());
    }

    // Both layouts of the receipt (the full sheet and the half page the
    // journal prints) print every column heading whole, each apart from
    // the next on the one heading line (pdftotext puts words that overlap
    // on lines of their own).
    void encabezados_enteros_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("hoja completa") << QStringLiteral("crpFormatoRetencionF.rpt");
        QTest::newRow("media hoja") << QStringLiteral("crpFormatoRetencionF_MEDIA.rpt");
    }
    void encabezados_enteros()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        QFETCH(QString, layout);
        const Recordset r = certificado().filas(QStringLiteral("001"), QStringLiteral("7"));
        QVERIFY(!r.vacio());
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + layout + QStringLiteral(".pdf");
        ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + layout, r, pdf, 1);
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral(
                     "Fecha {2,}Tipo {2,}Documento {2,}Monto pagado {2,}Monto objeto de retención {2,}% {2,}Monto retenido"))),
                 qPrintable(t));
    }

    // The lists and the checks of the two boxes.
    void listas_y_verificacion()
    {
        linea(c, QStringLiteral("J-1"), QStringLiteral("10"), 1, kBase, 100, 0, prueba::kProveedor, QString(), 1);
        linea(c, QStringLiteral("J-1"), QStringLiteral("10"), 2, kPago, 0, 100, prueba::kProveedor, QString(), 1);
        linea(c, QStringLiteral("J-1"), QStringLiteral("9"), 1, kBase, 0, 0, prueba::kProveedor, QString(), 1);   // voided
        linea(c, QStringLiteral("J-1"), QStringLiteral("8"), 1, kBase, 100, 0, prueba::kProveedor, QString(), 1,
              QDate(2026, 2, 1));
        const ConsultaCertificado q = certificado().listaNumeros(QStringLiteral("001"));
        const Recordset r = c.consultar(q.sql, q.valores);
        QStringList numeros;
        for (int i = 0; i < r.cantidad(); ++i)
            numeros << r.valor(i, 1).toString() + QLatin1Char(':') + r.valor(i, 2).toString();
        QCOMPARE(numeros, (QStringList{QStringLiteral("7:1650000"), QStringLiteral("10:100")}));

        const ConsultaCertificado t = CertificadoISLR::listaTipos();
        const Recordset tipos = c.consultar(t.sql, t.valores);
        QStringList codigos;
        for (int i = 0; i < tipos.cantidad(); ++i)
            codigos << tipos.valor(i, 0).toString();
        QVERIFY2(codigos.contains(QStringLiteral("001")) && !codigos.contains(QStringLiteral("999")), qPrintable(codigos.join(',')));

        struct Caso {
            const char *tipo, *numero, *mensaje, *foco;
        };
        for (const Caso& k : {Caso{"", "7", "Seleccione un tipo de comprobante!", "btnComprobante"},
                              Caso{"001", " ", "Seleccione un numero de comprobante!", "TxtComprobante"}}) {
            const Resultado v = CertificadoISLR::verificar(QLatin1String(k.tipo), QLatin1String(k.numero));
            QVERIFY(!v);
            QCOMPARE(v.mensaje(), QLatin1String(k.mensaje));
            QCOMPARE(v.foco(), QLatin1String(k.foco));
            QCOMPARE(v.titulo(), QStringLiteral("Información"));
        }
        QVERIFY(CertificadoISLR::verificar(QStringLiteral("001"), QStringLiteral("7")));
    }

    // The window from its node: the lists fill the boxes, the print runs
    // the layout, the PDF shows the amounts and the names with apostrophes;
    // a voucher without ISLR lines prints nothing and says nothing.
    void ventana()
    {
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ANA"), QStringLiteral("mnu_impretencion")),
                 (QStringList{"Imprimir", "Salir"}));
        auto v = abrir<frmImpRetencion>("mnu_impretencion");
        QCOMPARE(v->windowTitle(), QStringLiteral("Imprimir Retencion de ISLR"));
        QCOMPARE(v->txtAno->text(), QStringLiteral("2026"));
        QCOMPARE(v->TxtMes->text(), QStringLiteral("marzo"));
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Seleccione un tipo de comprobante!"));
        buscado = QStringLiteral("001");
        v->btnComprobante->click();
        QCOMPARE(v->txtCodigo->text(), QStringLiteral("001"));
        QCOMPARE(v->txtNombre->text(), QStringLiteral("DIARIO"));
        buscado = QStringLiteral("7");
        v->btnNumero->click();
        QCOMPARE(v->TxtComprobante->text(), QStringLiteral("7"));
        captura(v.get(), "certificado-islr");
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(QStringLiteral("/crpFormatoRetencionF.rpt")));
        const Recordset filas = MotorReportes::instancia().ultimo()->filas();
        QCOMPARE(filas.cantidad(), 4);
        VistaPreviaReporte* vista = MotorReportes::instancia().vistas().first();
        vista->resize(900, 700);
        vista->fijarZoom(75);
        captura(vista, "certificado-islr-reporte");
        MotorReportes::instancia().cerrarVistas();

        const QString pdf = prueba::carpetaTemporal() + QStringLiteral("/certificado-islr.pdf");
        ReporteAPdf(MotorReportes::instancia().ultimaRuta(), filas, pdf, 1);
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = prueba::textoPdf(pdf);
        for (const char* e : {"O'HIGGINS C.A.", "PEDRO D'AMICO", "JOHN SMITH", "10.000,00", "500,00", "9.500,00",
                              "2.916,67", "1.916,67", "3.916,67", "120,00"})
            QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + QStringLiteral("\n") + t));

        // A voucher with no line subject to ISLR.
        const qlonglong antes = contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE"));
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET ConceptoRetencion = '999'"));
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")), antes);
    }
};

LIBRANTA_DB_TEST(PruebaCertificadoISLR)
#include "certificado_test.moc"
