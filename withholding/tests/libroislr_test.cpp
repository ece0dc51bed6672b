/*
 * Checks the monthly ISLR withholding workbook from ledger lines to finished file. Before each
 * test a small ledger is laid down: third parties and concepts first, then the lines of March 2026
 * with several that must be left out. The tests then follow the data in three stages: the list
 * drawn from the ledger, the workbook written from that list and read back, and the window that
 * joins both behind a save dialog. The last one replaces the dialog and the opening of the file
 * with its own functions, and works on the main connection and the global session.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "database/monto.h"
#include "shell/barra.h"
#include "testkit/libroxlsx.h"
#include "testkit/ventanas.h"
#include "withholding/frmreparchivoretencionisrl.h"
#include "withholding/libroislr.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;

namespace {

// The three third parties differ in person type, which decides the percentage, the withholding
// account and how invoices are grouped.
const QString kJuridica = QStringLiteral("J-50000001");
const QString kNatural = QStringLiteral("V-10000001");
const QString kExtranjero = QStringLiteral("E-80000001");
const QString kGasto = QStringLiteral("220501");
// Withholding account for legal persons, with the one for natural persons next to it. A line on
// one of them holds an amount withheld; a line on kGasto holds the purchase.
const QString kRetPJ = QStringLiteral("240810");
const QString kRetPN = QStringLiteral("240811");

// One ledger line as the tests write it. The concept appears twice: concepto is the code kept in
// Documento2 and conceptoRet the one in ConceptoRetencion, and lines that lack either must stay
// out of the list.
struct Linea {
    QString empresa;
    QString tercero;
    QString cuenta;
    QDate fecha;
    QString documento;
    QString concepto;    // Documento2
    QString control;     // Documento3
    QString conceptoRet; // ConceptoRetencion
    // In cents, as is the credit: 100000 is 1.000,00.
    qlonglong debito;
    qlonglong credito;
};

void linea(Conexion& c, const Linea& l)
{
    // Runs on through the whole program and is not reset between tests. Every line goes into
    // voucher '0000001', so this number is what tells the lines of a company apart.
    static int n = 0;
    ++n;
    // The head company is J-1 for all lines, the branch's included. The bound values follow the
    // columns and not the struct, which is why conceptoRet comes last.
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, TipoDocumento, Documento, Documento2, Documento3, Tercero, ValorDebito, "
                              "ValorCredito, ConceptoRetencion) "
                              "VALUES (?, 'J-1', '001', '0000001', 'ANA', ?, ?, ?, 'ND', ?, ?, ?, ?, ?, ?, ?)"),
               {l.empresa, n, l.cuenta, l.fecha, l.documento, l.concepto, l.control, l.tercero, l.debito, l.credito,
                l.conceptoRet});
}

void personas(Conexion& c)
{
    // The number is TipoPersona: 0 legal person, 1 natural person, 2 foreigner.
    const QList<QPair<QString, int>> p{{kJuridica, 0}, {kNatural, 1}, {kExtranjero, 2}};
    // The apostrophe in the name would end an SQL literal early if the name were pasted into a
    // statement.
    for (const auto& [codigo, tipo] : p)
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoPersona, TipoRegimen) VALUES (?, ?, ?, '1')"),
                   {codigo, QStringLiteral("O'HIGGINS ") + codigo, tipo});
    // The percentages differ by person as well as by concept, so a wrong pick shows: a legal
    // person pays 2 % on '002' where a natural one would pay 1 %, and a natural person 3 % on
    // '003' where a legal one would pay 5 %.
    c.ejecutar(QStringLiteral("INSERT INTO CONCEPTORET (Codigo, Descripcion, PorcentajePJ, PorcentajePN, CuentaRetencionPJ, "
                              "CuentaRetencionPN) VALUES ('002', 'HONORARIOS', 2.00, 1.00, ?, ?), "
                              "('003', 'FLETES', 5.00, 3.00, ?, ?)"),
               {kRetPJ, kRetPN, kRetPJ, kRetPN});
}

// March 2026 of J-1: a legal person with three invoices of one concept
// (one withheld, one withheld on another document only, one netting to a
// credit), a natural person with two invoices and a withholding line of
// its own document, and what must not count.
void lineasDeMarzo(Conexion& c)
{
    const QString j = QStringLiteral("J-1");
    const QDate d5(2026, 3, 5), d10(2026, 3, 10), d20(2026, 3, 20);
    // F-3 is debited 100,00 and credited 300,00, so it nets to -200,00. The natural person's
    // 200,00 and 300,00 add up to 500,00, with 9,00 withheld under the document OTRO.
    const QList<Linea> ls{
        {j, kJuridica, kGasto, d5, "F-1", "002", "C-1", "002", 100000, 0},
        {j, kJuridica, kRetPJ, d5, "F-1", "", "", "", 0, 2000},
        {j, kJuridica, kGasto, d10, "F-2", "002", "C-2", "002", 50000, 0},
        {j, kJuridica, kRetPJ, d10, "F-9", "", "", "", 0, 1000},
        {j, kJuridica, kGasto, d10, "F-3", "002", "", "002", 10000, 0},
        {j, kJuridica, kGasto, d10, "F-3", "002", "", "002", 0, 30000},
        {j, kNatural, kGasto, QDate(2026, 3, 2), "0000010", "003", "N-10", "003", 20000, 0},
        {j, kNatural, kGasto, d20, "0000012", "003", "N-12", "003", 30000, 0},
        {j, kNatural, kRetPN, d20, "OTRO", "", "", "", 0, 900},
        // Never counted: a foreigner, no concept code, a "999" code, no
        // ISLR concept, another month, another company.
        {j, kExtranjero, kGasto, d5, "X-1", "002", "", "002", 70000, 0},
        {j, kJuridica, kGasto, d5, "F-4", "", "", "002", 70000, 0},
        {j, kJuridica, kGasto, d5, "F-5", "99901", "", "002", 70000, 0},
        {j, kJuridica, kGasto, d5, "F-6", "002", "", "", 70000, 0},
        {j, kJuridica, kGasto, QDate(2026, 4, 1), "F-7", "002", "", "002", 70000, 0},
        {QStringLiteral("S-1"), kJuridica, kGasto, d5, "F-8", "002", "C-8", "002", 40000, 0},
    };
    for (const Linea& l : ls)
        linea(c, l);
}

// A missing amount counts as zero, so a row without a withholding compares equal to 0 whether the
// column is null or zero.
qint64 centimos(const QVariant& v) { return Monto::desdeCentimosVariant(v).value_or(Monto()).centimos(); }
// Null becomes an empty string, which lets an absent control number be compared like any other
// text.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Spreadsheets keep a date as a count of days; counted from 30 December 1899, 5 March 2026 is
// 46086.
double serial(const QDate& d) { return double(QDate(1899, 12, 30).daysTo(d)); }

} // namespace

// The monthly ISLR workbook: its list over the ledger, the file written
// and read back cell by cell, and the window driven as a user does.
class PruebaLibroIslr : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        // The order matters: a ledger line refers to its third party, so people and concepts go in
        // before the lines.
        prueba::abrirBaseDeRetencion(c());
        personas(c());
        lineasDeMarzo(c());
    }

    void lista()
    {
        // Month, year and company; the last decides whose lines are listed, even under one head
        // company.
        const Recordset r = LibroRetencionIslr(c()).lista(3, 2026, QStringLiteral("J-1"));
        // The fields stand in the order of the list's columns, 0 to 7, with the amounts in cents.
        struct Esperada {
            QString tercero, factura, control, fecha, concepto;
            qint64 valor;
            double porcentaje;
            qint64 retenida;
        };
        // Legal person: one row per invoice; the amount withheld only from
        // the line of the same invoice (F-2's withholding is on F-9). Natural
        // person: one row, the greater invoice and date, both invoices'
        // amount, the withholding line of any document of the month.
        const QList<Esperada> e{
            {kJuridica, "F-1", "C-1", "2026-03-05", "002", 100000, 2.0, 2000},
            {kJuridica, "F-2", "C-2", "2026-03-10", "002", 50000, 2.0, 0},
            {kJuridica, "F-3", "", "2026-03-10", "002", -20000, 2.0, 0},
            {kNatural, "0000012", "N-12", "2026-03-20", "003", 50000, 3.0, 900},
        };
        QCOMPARE(r.cantidad(), int(e.size()));
        // Rows are compared by position, so their order is checked too: the legal person's
        // invoices first, then the natural person.
        for (int i = 0; i < e.size(); ++i) {
            QCOMPARE(texto(r.valor(i, 0)), e[i].tercero);
            QCOMPARE(texto(r.valor(i, 1)), e[i].factura);
            QCOMPARE(texto(r.valor(i, 2)), e[i].control);
            // The first ten characters are the day in ISO form; a time part, if there is one, is
            // cut off.
            QCOMPARE(texto(r.valor(i, 3)).left(10), e[i].fecha);
            QCOMPARE(texto(r.valor(i, 4)), e[i].concepto);
            QCOMPARE(centimos(r.valor(i, 5)), e[i].valor);
            QCOMPARE(Decimal::desdeVariant(r.valor(i, 6))->toString().toDouble(), e[i].porcentaje);
            QCOMPARE(centimos(r.valor(i, 7)), e[i].retenida);
        }
        // Each company has its own withholdings: the branch's line is in
        // its list only; a month without lines gives none.
        const Recordset s = LibroRetencionIslr(c()).lista(3, 2026, QStringLiteral("S-1"));
        // The branch has a single line in the seed, F-8, although its third party also has
        // invoices in J-1.
        QCOMPARE(s.cantidad(), 1);
        QCOMPARE(texto(s.valor(0, 1)), QStringLiteral("F-8"));
        QCOMPARE(LibroRetencionIslr(c()).lista(2, 2026, QStringLiteral("J-1")).cantidad(), 0);
    }

    void libro()
    {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("islr.xlsx"));
        const Recordset r = LibroRetencionIslr(c()).lista(3, 2026, QStringLiteral("J-1"));
        QVERIFY(LibroRetencionIslr::escribir(r, ruta));
        const prueba::LibroLeido h(ruta);
        QVERIFY(h.abierto());
        // Three rows above the data, of which the first stays empty, plus the four rows of the
        // list.
        QCOMPARE(h.filas(), 7);
        const QStringList cols{"B", "C", "D", "E", "F", "G", "H", "I"};
        // The eight headings start at column B, so index 0 is B and index 7 is I.
        for (int k = 0; k < cols.size(); ++k) {
            const QString r2 = cols[k] + QStringLiteral("2"), r3 = cols[k] + QStringLiteral("3");
            QCOMPARE(h.texto(r2), LibroRetencionIslr::encabezado1()[k]);
            QCOMPARE(h.texto(r3), LibroRetencionIslr::encabezado2()[k]);
            QVERIFY(h.celda(r3).negrita);
            QVERIFY(!h.existe(cols[k] + QStringLiteral("1")));
        }
        // The cell must be absent, not just blank: comparing texts alone would not tell the two
        // apart.
        QVERIFY(!h.existe(QStringLiteral("E2")));
        QVERIFY(h.celda(QStringLiteral("B2")).negrita);
        QCOMPARE(h.texto(QStringLiteral("E3")), QStringLiteral("Fecha"));
        QCOMPARE(h.texto(QStringLiteral("G3")), QStringLiteral("Operación"));
        for (int f = 1; f <= 7; ++f)
            QVERIFY(!h.existe(QStringLiteral("A%1").arg(f)));
        // Row 4: texts as texts, the date a date, amounts and percentage
        // numbers in units whatever the workstation's locale.
        QCOMPARE(h.texto(QStringLiteral("B4")), kJuridica);
        QCOMPARE(h.texto(QStringLiteral("C4")), QStringLiteral("F-1"));
        QCOMPARE(h.texto(QStringLiteral("D4")), QStringLiteral("C-1"));
        // A cell of type n holds a number. The date is one as well, and its format is what makes
        // it show as a day.
        QCOMPARE(h.celda(QStringLiteral("E4")).tipo, QStringLiteral("n"));
        QCOMPARE(h.texto(QStringLiteral("E4")).toDouble(), serial(QDate(2026, 3, 5)));
        QCOMPARE(h.celda(QStringLiteral("E4")).formato, QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(h.texto(QStringLiteral("F4")), QStringLiteral("002"));
        for (const char* n : {"G4", "H4", "I4", "G6", "I7"})
            QCOMPARE(h.celda(QLatin1String(n)).tipo, QStringLiteral("n"));
        // Cents become units in the file: 100000 is written as 1000, 2000 as 20 and -20000 as
        // -200.
        QCOMPARE(h.texto(QStringLiteral("G4")).toDouble(), 1000.0);
        QCOMPARE(h.texto(QStringLiteral("H4")).toDouble(), 2.0);
        QCOMPARE(h.texto(QStringLiteral("I4")).toDouble(), 20.0);
        QCOMPARE(h.texto(QStringLiteral("G6")).toDouble(), -200.0);
        QVERIFY(!h.existe(QStringLiteral("D6")));  // no control number
        // Written as text, since a number would lose the leading zeros of the invoice.
        QCOMPARE(h.texto(QStringLiteral("C7")), QStringLiteral("0000012"));
        QCOMPARE(h.texto(QStringLiteral("H7")).toDouble(), 3.0);
        QCOMPARE(h.texto(QStringLiteral("I7")).toDouble(), 9.0);
        // Hidden files are listed too, so a leftover working file beside the workbook would fail
        // this.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"islr.xlsx"});

        // An existing file is never replaced; a folder that cannot be
        // written leaves nothing and says so.
        QFile otro(carpeta.filePath(QStringLiteral("otro.xlsx")));
        QVERIFY(otro.open(QIODevice::WriteOnly));
        otro.write("NO TOCAR");
        otro.close();
        // The refusal must come without touching the file, hence the comparison of its bytes
        // afterwards.
        QVERIFY(!LibroRetencionIslr::escribir(r, otro.fileName()));
        QVERIFY(otro.open(QIODevice::ReadOnly));
        QCOMPARE(otro.readAll(), QByteArray("NO TOCAR"));
        // The parent folder does not exist, so the file cannot be created; the result has to fail
        // with a text the user can be shown.
        const Resultado sin = LibroRetencionIslr::escribir(r, carpeta.filePath(QStringLiteral("no/existe/islr.xlsx")));
        QVERIFY(!sin);
        QVERIFY(!sin.mensaje().isEmpty());
    }

    void ventana()
    {
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ANA"), QStringLiteral("mnu_reparchivoretencionisrl")),
                 (QStringList{"Imprimir", "Salir"}));
        // elegido is the path the replaced dialog will answer, abierto the last file the window
        // asked to open. Both are captured by reference, so changing elegido between clicks
        // changes the next answer.
        QString elegido, abierto;
        int dialogos = 0;
        frmRepArchivoRetencionISRL::dialogoGuardar() = [&](QWidget*, const QString&, const QString& filtro) {
            ++dialogos;
            // QCOMPARE leaves its function with a bare return on failure, which a function that
            // returns a QString cannot contain. The inner lambda returns nothing and so can hold
            // it.
            [&] { QCOMPARE(filtro, QStringLiteral("Excel (*.xlsx)")); }();
            return elegido;
        };
        // Answers true, as if the file had been opened, without starting another program.
        frmRepArchivoRetencionISRL::abrirArchivo() = [&](const QString& r) {
            abierto = r;
            return true;
        };
        QTemporaryDir carpeta;
        auto v = abrir<frmRepArchivoRetencionISRL>("mnu_reparchivoretencionisrl");
        QCOMPARE(v->windowTitle(), QStringLiteral("Archivo de Retención ISRL"));
        // The working month and year.
        QCOMPARE(v->cmbMes->currentIndex(), 2);
        // The list counts from 0, so March is index 2.
        QCOMPARE(v->cmbMes->currentText(), QStringLiteral("MARZO"));
        QCOMPARE(v->txtAno->text(), QStringLiteral("2026"));
        QVERIFY(v->optTipo->isChecked());
        v->resize(420, 220);
        captura(v.get(), "archivo-retencion-islr");

        // Typed without an extension: the window has to add .xlsx, as the path checked below
        // shows.
        elegido = carpeta.filePath(QStringLiteral("marzo"));
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        const QString ruta = carpeta.filePath(QStringLiteral("marzo.xlsx"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Desea abrir el archivo generado...?"));
        QCOMPARE(abierto, ruta);
        QCOMPARE(prueba::LibroLeido(ruta).filas(), 7);

        // The same name again: refused, the file kept, nothing opened.
        abierto.clear();
        // The whole content is kept, to prove that the refused second save left the file byte for
        // byte as it was.
        const QByteArray antes = [&] { QFile f(ruta); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        pulsar("Imprimir");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El archivo ya existe...!"));
        QVERIFY(abierto.isEmpty());
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), antes);

        // A cancelled dialog: no file, no message.
        elegido.clear();
        // The records are cleared first, because the refusal message of the previous click would
        // otherwise still be there.
        Mensajes::limpiarRegistro();
        pulsar("Imprimir");
        QVERIFY(Mensajes::registrados().isEmpty());

        // A month without lines: no dialog, no message.
        const int n = dialogos;
        // February has no lines in the seed. The dialog count taken just before shows that the
        // user is not asked for a name when there is nothing to write.
        v->cmbMes->setCurrentIndex(1);
        pulsar("Imprimir");
        QCOMPARE(dialogos, n);
        QVERIFY(Mensajes::registrados().isEmpty());

        // An empty year is refused before anything is read.
        v->cmbMes->setCurrentIndex(2);
        // The month went back to March, which has lines, so the blank year is the one thing left
        // that can stop the click.
        v->txtAno->clear();
        pulsar("Imprimir");
        QCOMPARE(dialogos, n);
        QVERIFY(!Mensajes::registrados().isEmpty());

        // The branch writes its own withholdings only.
        sesion().EmpresaActual = QStringLiteral("S-1");
        sesion().NombreEmpresaActual = QStringLiteral("SUCURSAL S-1");
        // A second window is opened after the session has changed company, and its month and year
        // are set by hand.
        auto s = abrir<frmRepArchivoRetencionISRL>("mnu_reparchivoretencionisrl");
        s->cmbMes->setCurrentIndex(2);
        s->txtAno->setText(QStringLiteral("2026"));
        elegido = carpeta.filePath(QStringLiteral("sucursal.xlsx"));
        // With No as the answer the workbook is still written, but nothing is opened.
        Mensajes::responderCon({BtnNo});
        abierto.clear();
        pulsar("Imprimir");
        QVERIFY(abierto.isEmpty());
        const prueba::LibroLeido h(elegido);
        // Three rows above the data and the branch's single line.
        QCOMPARE(h.filas(), 4);
        QCOMPARE(h.texto(QStringLiteral("C4")), QStringLiteral("F-8"));
    }
};

LIBRANTA_DB_TEST(PruebaLibroIslr)
#include "libroislr_test.moc"
