/*
 * Runs the approval of pending vouchers, and the annulment used when one is reopened, against a
 * test base filled row by row. The helpers lay down the three kinds of lines: pendiente the work
 * lines, contrapartida the branches' counterpart lines, publicado lines already in the ledger. A
 * test then calls aprobar and reads the outcome back through libro, contador and contar. The
 * failure tests compare escrito before and after the call to show that the transaction left no
 * rows behind. init and cleanup open and close the base around each test.
 */
#include <QThread>

#include "database/anularcomprobante.h"
#include "database/errores.h"
#include "journal/aprobacion.h"
#include "journal/reapertura.h"
#include "journal/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

namespace {

// A counterpart line of ANA's pending voucher in J-1 for a branch.
void contrapartida(Conexion& c, const QString& empresa, const QString& tipo, int linea, const QString& cuenta,
                   qlonglong debito, qlonglong credito, const QVariantMap& extra = {})
{
    // EmpresaC is the company that owns the voucher and Empresa the branch the line will be posted
    // to. The document date, 1 March, differs from the 20 March that aprobar passes, so the ledger
    // shows which of the two was used.
    QVariantMap v{{QStringLiteral("EmpresaC"), QStringLiteral("J-1")},     {QStringLiteral("MatrizC"), QStringLiteral("J-1")},
                  {QStringLiteral("Empresa"), empresa},                     {QStringLiteral("Matriz"), QStringLiteral("J-1")},
                  {QStringLiteral("TipoComprobante"), tipo},                {QStringLiteral("Usuario"), QStringLiteral("ANA")},
                  {QStringLiteral("Linea"), linea},                         {QStringLiteral("Cuenta"), cuenta},
                  {QStringLiteral("Fecha"), QDate(2026, 3, 10)},            {QStringLiteral("ValorDebito"), debito},
                  {QStringLiteral("ValorCredito"), credito},                {QStringLiteral("GrupoLinea"), linea},
                  {QStringLiteral("Fechadoc"), QDate(2026, 3, 1)}};
    prueba::insertarFila(c, QStringLiteral("CONSOLIDACION"), v, extra);
}

// A posted line with its consolidation link.
void publicado(Conexion& c, const QString& empresa, const QString& tipo, const QString& numero, int linea,
               const QString& cuenta, qlonglong debito, qlonglong credito, const QStringList& enlace = {},
               const QString& usuario = QStringLiteral("ANA"), const QDate& fecha = QDate(2026, 3, 5))
{
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, ValorDebito, ValorCredito, EmpresaConsolidacion, TipoComprobanteConsolidacion, "
                              "NumeroComprobanteConsolidacion, GrupoLinea, Serial, Conciliado, TipoMovActivo) "
                              "VALUES (?, 'J-1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {empresa, tipo, numero, usuario, linea, cuenta, fecha, debito, credito, enlace.value(0, QStringLiteral("0")),
                enlace.value(1, QStringLiteral("0")), enlace.value(2, QStringLiteral("0")), linea,
                linea == 1 ? QStringLiteral("PC-1") : QStringLiteral("*"), linea == 1 ? 1 : 0, linea == 1 ? 1 : 0});
}

// Reads the March 2026 counter, the month in which the tests approve. It holds the last number
// given: seeded with 6, the next voucher is 7 and the counter then reads 7.
qlonglong contador(Conexion& c, const QString& tipo, const QString& empresa)
{
    return c.valor(QStringLiteral("SELECT Marzo FROM CORRCOMPROBANTE WHERE CodigoComprobante = ? AND Empresa = ? AND Ano = 2026"),
                   {tipo, empresa})
        .toLongLong();
}

// "Cuenta:Numero:Usuario:Debito:Credito:Tasa:Enlace" of the ledger rows of a company, in line order.
QStringList libro(Conexion& c, const QString& empresa)
{
    // The tests compare whole lists, so the sort by type, number and line is part of what they
    // expect.
    const Recordset r = c.consultar(
        QStringLiteral("SELECT Cuenta, TipoComprobante, NumeroComprobante, Usuario, ValorDebito, ValorCredito, "
                       "PorcentajeImpuesto, EmpresaConsolidacion, TipoComprobanteConsolidacion, "
                       "NumeroComprobanteConsolidacion, LineaPertenece, Tipo, Fechadoc FROM MOVIMIENTO WHERE Empresa = ? "
                       "ORDER BY TipoComprobante, NumeroComprobante, Linea"),
        {empresa});
    QStringList l;
    // arg takes at most nine strings in one call, so the last four columns go in a second one. A
    // row reads like "210815:001/1:ANA:300:0:16:J-1/001/1:1:1:20260301", ending in LineaPertenece,
    // Tipo and document date; without a date it ends in a colon.
    for (int i = 0; i < r.cantidad(); ++i)
        l << QStringLiteral("%1:%2/%3:%4:%5:%6:%7:%8/%9/%10:%11:%12:%13")
                 .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(), r.valor(i, 3).toString(),
                      r.valor(i, 4).toString(), r.valor(i, 5).toString(),
                      Decimal::desdeVariant(r.valor(i, 6)).value_or(Decimal()).toString(0), r.valor(i, 7).toString(),
                      r.valor(i, 8).toString())
                 .arg(r.valor(i, 9).toString(), r.valor(i, 10).toString(), r.valor(i, 11).toString(),
                      r.valor(i, 12).toDate().toString(QStringLiteral("yyyyMMdd")));
    return l;
}

} // namespace

// The approval service: the checks before the question, the four kinds of
// voucher (new or reopened, with or without child vouchers), the
// numbering inside the transaction and its failures.
class PruebaAprobacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    // Builds a new service for each call. A test that needs to set despuesDeInsertar must keep its
    // own object, as the hook would be lost here.
    AprobacionComprobante servicio() { return AprobacionComprobante(c, prueba::contexto()); }
    // An empty number approves a new voucher, a filled one posts a reopened voucher again under
    // that number. The result is copied to hecho whether or not the approval succeeded, so check
    // the Resultado first.
    Resultado aprobar(const QString& numero = QString(), ComprobanteAprobado* hecho = nullptr,
                      const QString& tipo = QStringLiteral("001"))
    {
        ComprobanteAprobado h;
        const Resultado r = servicio().aprobar({tipo, numero, QStringLiteral("ANA"), QDate(2026, 3, 20)}, h);
        if (hecho)
            *hecho = h;
        return r;
    }
    // The pending voucher: a debit on the fixed-rate account, a credit.
    void pendiente(const QString& numero = QStringLiteral(""))
    {
        // Both lines carry rate 16, but just the first is on an account with a forced rate: after
        // an approval without child vouchers it reads 10 and the other still 16.
        prueba::linea(c, 1, QStringLiteral("210815"), 10000, 0,
                      {{QStringLiteral("PorcentajeImpuesto"), 16}, {QStringLiteral("NumeroComprobante"), numero}});
        prueba::linea(c, 2, QStringLiteral("1101001"), 0, 10000,
                      {{QStringLiteral("PorcentajeImpuesto"), 16}, {QStringLiteral("NumeroComprobante"), numero}});
    }
    qlonglong escrito()
    {
        // Sums the rows of the three tables an approval adds to. The failure tests seed no
        // counter, so a number that was not given back would show up as an extra CORRCOMPROBANTE
        // row.
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")) +
               contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_USUARIOS")) +
               contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE"));
    }

private slots:
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        // These two accounts are the ones whose rate the tests expect to be forced to 10; the
        // tests that check rates need them on file.
        prueba::cuenta(c, QStringLiteral("210815"), QStringLiteral("IVA RETENIDO POR PAGAR"));
        prueba::cuenta(c, QStringLiteral("240816"), QStringLiteral("IVA POR PAGAR"));
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void revision_antes_de_la_pregunta()
    {
        AprobacionComprobante a = servicio();
        // A voucher without lines is refused with an empty message, so a caller must test the
        // result itself and not whether there is text to show.
        QVERIFY(!a.revisar(0, Monto(), Monto()));
        QVERIFY(a.revisar(0, Monto(), Monto()).mensaje().isEmpty());
        // One céntimo of difference is enough to refuse; there is no tolerance.
        QCOMPARE(a.revisar(2, Monto::centimos(10000), Monto::centimos(9999)).mensaje(), aprobacion::MsgDifieren);
        QVERIFY(a.revisar(2, Monto::centimos(10000), Monto::centimos(10000)));

        // S-1 balances over its two types together but not type by type:
        // refused, named by company.
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 1, QStringLiteral("1105001"), 500, 0);
        // Type 001 now has 500 against 0 and type 002 has 0 against 500. Added up over the branch
        // both sides are 500, so a check by company alone would let it pass.
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("002"), 2, QStringLiteral("1101001"), 0, 500);
        CuadreConsolidacion k = a.ValidarCuadreConsolidacion();
        QVERIFY(k.hayLineas);
        QVERIFY(!k.cuadra);
        QCOMPARE(k.empresa, QStringLiteral("S-1"));
        // The totals passed in are equal, so this message can come only from the counterpart
        // lines.
        QCOMPARE(a.revisar(2, Monto::centimos(1), Monto::centimos(1)).mensaje(),
                 QStringLiteral("¡Debitós y creditós de consolidación de empresa : S-1 difieren!"));
        // Two companies out of balance: the first by code.
        contrapartida(c, QStringLiteral("S-2"), QStringLiteral("001"), 3, QStringLiteral("1105001"), 100, 0);
        QCOMPARE(a.ValidarCuadreConsolidacion().empresa, QStringLiteral("S-1"));
        // Balanced per type.
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION"));
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 1, QStringLiteral("1105001"), 500, 0);
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 2, QStringLiteral("1101001"), 0, 500);
        k = a.ValidarCuadreConsolidacion();
        // hayLineas is checked along with cuadra, because having no counterpart lines is a
        // separate answer from having balanced ones.
        QVERIFY(k.hayLineas && k.cuadra);
        // Another user's counterpart lines are not his.
        c.ejecutar(QStringLiteral("UPDATE CONSOLIDACION SET Usuario = 'LUIS'"));
        QVERIFY(!a.ValidarCuadreConsolidacion().hayLineas);
    }

    // New voucher without child vouchers: the number drawn, the ledger's
    // columns, the forced rate, the work lines gone, the log row; the work
    // line of another type stays.
    void nuevo_sin_hijos()
    {
        pendiente();
        prueba::linea(c, 3, QStringLiteral("1101001"), 700, 0, {{QStringLiteral("TipoComprobante"), QStringLiteral("002")}});
        // The creator differs from the approving user: the ledger row below carries LUIS, while
        // the approval log names ANA. Its rate of 8 is replaced by 10, so the forcing does not
        // depend on the rate that was stored.
        prueba::linea(c, 4, QStringLiteral("240816"), 100, 0,
                      {{QStringLiteral("UsuarioCreador"), QStringLiteral("LUIS")}, {QStringLiteral("PorcentajeImpuesto"), 8}});
        prueba::linea(c, 5, QStringLiteral("1101001"), 0, 100);
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Ano, Marzo) "
                                  "VALUES ('001', 'J-1', 'J-1', 2026, 6)"));
        ComprobanteAprobado h;
        QVERIFY(aprobar(QString(), &h));
        QCOMPARE(h.numero, QStringLiteral("7"));
        QVERIFY(h.nuevo);
        QCOMPARE(contador(c, QStringLiteral("001"), QStringLiteral("J-1")), 7);
        QCOMPARE(libro(c, QStringLiteral("J-1")),
                 (QStringList{"210815:001/7:ANA:10000:0:10:0/0/0:0:0:", "1101001:001/7:ANA:0:10000:16:0/0/0:0:0:",
                              "240816:001/7:LUIS:100:0:10:0/0/0:0:0:", "1101001:001/7:ANA:0:100:0:0/0/0:0:0:"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE TipoComprobante = '002'")), 1);
        const Recordset log = c.consultar(QStringLiteral("SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                                         "FechaAprobacion FROM MOVIMIENTO_USUARIOS"));
        // One log row for the voucher, although four ledger lines were posted.
        QCOMPARE(log.cantidad(), 1);
        QCOMPARE(log.valor(0, 3).toString(), QStringLiteral("7"));
        QCOMPARE(log.valor(0, 4).toString(), QStringLiteral("ANA"));
        QVERIFY(log.valor(0, 5).toDateTime().isValid());
    }

    // New voucher with child vouchers in two branches: each branch's own
    // numbering, the link back, rates as stored, counterpart lines gone.
    void nuevo_con_hijos()
    {
        pendiente();
        // Tipo and LineaPertenece are set on this line alone, to see them arrive in the ledger as
        // the ":1:1:" before the date.
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 1, QStringLiteral("210815"), 300, 0,
                      {{QStringLiteral("PorcentajeImpuesto"), 16}, {QStringLiteral("Tipo"), 1}, {QStringLiteral("LineaPertenece"), 1}});
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 2, QStringLiteral("1105001"), 0, 300);
        contrapartida(c, QStringLiteral("S-2"), QStringLiteral("002"), 1, QStringLiteral("1101001"), 50, 0);
        contrapartida(c, QStringLiteral("S-2"), QStringLiteral("002"), 2, QStringLiteral("1105001"), 0, 50);
        // Just S-2 has a counter, at 40, so its voucher becomes 41. The parent and the S-1 voucher
        // start at 1, each in its own company's numbering.
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Ano, Marzo) "
                                  "VALUES ('002', 'S-2', 'J-1', 2026, 40)"));
        ComprobanteAprobado h;
        QVERIFY(aprobar(QString(), &h));
        QCOMPARE(h.numero, QStringLiteral("1"));
        // Counted per child voucher: four counterpart lines in two branches make two.
        QCOMPARE(h.hijos.size(), 2);
        // The parent's rate is not forced when it has intercompany lines.
        QCOMPARE(libro(c, QStringLiteral("J-1")).first(), QStringLiteral("210815:001/1:ANA:10000:0:16:0/0/0:0:0:"));
        // The 210815 line keeps 16 here, where a reopened voucher would post it at 10. Both lines
        // point back to the parent as J-1/001/1 and keep their own document date.
        QCOMPARE(libro(c, QStringLiteral("S-1")),
                 (QStringList{"210815:001/1:ANA:300:0:16:J-1/001/1:1:1:20260301", "1105001:001/1:ANA:0:300:0:J-1/001/1:0:0:20260301"}));
        QCOMPARE(libro(c, QStringLiteral("S-2")),
                 (QStringList{"1101001:002/41:ANA:50:0:0:J-1/001/1:0:0:20260301", "1105001:002/41:ANA:0:50:0:J-1/001/1:0:0:20260301"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 0);
        // The child vouchers add no approval rows of their own.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_USUARIOS")), 1);
    }

    // Reopened voucher: its earlier lines and child vouchers deleted
    // (also without intercompany lines now), posted again under its number
    // with the forced rate; no number drawn.
    void reabierto_sin_hijos()
    {
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 1, QStringLiteral("1101001"), 0, 0);
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 9, QStringLiteral("1101001"), 0, 0);
        // Linked to J-1/001/5, but the pending voucher has no counterpart line for S-1, so this
        // child has to disappear and not be posted again.
        publicado(c, QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("1101001"), 0, 0,
                  {QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5")});
        // Another voucher with the same number in another month stays.
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 1, QStringLiteral("1101001"), 9, 9, {},
                  QStringLiteral("ANA"), QDate(2026, 2, 5));
        pendiente(QStringLiteral("5"));
        ComprobanteAprobado h;
        QVERIFY(aprobar(QStringLiteral("5"), &h));
        QCOMPARE(h.numero, QStringLiteral("5"));
        QVERIFY(!h.nuevo);
        // No counter row exists even after the approval: number 5 was kept without touching the
        // numbering.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 0);
        // The 9:9 row is the February voucher. The deletion must go by month as well as by type
        // and number, or it would be lost.
        QCOMPARE(libro(c, QStringLiteral("J-1")),
                 (QStringList{"1101001:001/5:ANA:9:9:0:0/0/0:0:0:", "210815:001/5:ANA:10000:0:10:0/0/0:0:0:",
                              "1101001:001/5:ANA:0:10000:16:0/0/0:0:0:"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'S-1'")), 0);
        QCOMPARE(c.valor(QStringLiteral("SELECT NumeroComprobante FROM MOVIMIENTO_USUARIOS")).toString(), QStringLiteral("5"));
    }

    // Reopened voucher with child vouchers: the old child keeps number 12
    // with a line added, a new branch draws one, rates forced, the window's
    // document date on every child line.
    void reabierto_con_hijos()
    {
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 1, QStringLiteral("1101001"), 0, 0);
        publicado(c, QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("1101001"), 0, 0,
                  {QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5")});
        pendiente(QStringLiteral("5"));
        // Of the two S-1 lines just this one carries number 12; the line added below has none and
        // must still be posted under 12 with it.
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 1, QStringLiteral("240816"), 300, 0,
                      {{QStringLiteral("NumeroComprobante"), QStringLiteral("12")}, {QStringLiteral("PorcentajeImpuesto"), 16}});
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 2, QStringLiteral("1105001"), 0, 300);
        contrapartida(c, QStringLiteral("S-2"), QStringLiteral("001"), 1, QStringLiteral("1101001"), 50, 0);
        contrapartida(c, QStringLiteral("S-2"), QStringLiteral("001"), 2, QStringLiteral("1105001"), 0, 50);
        ComprobanteAprobado h;
        QVERIFY(aprobar(QStringLiteral("5"), &h));
        // Unlike in a new voucher with children, the 240816 line drops from 16 to 10, and the date
        // is the 20 March passed to aprobar, not the 1 March stored on the lines.
        QCOMPARE(libro(c, QStringLiteral("S-1")),
                 (QStringList{"240816:001/12:ANA:300:0:10:J-1/001/5:0:0:20260320", "1105001:001/12:ANA:0:300:0:J-1/001/5:0:0:20260320"}));
        QCOMPARE(libro(c, QStringLiteral("S-2")),
                 (QStringList{"1101001:001/1:ANA:50:0:0:J-1/001/5:0:0:20260320", "1105001:001/1:ANA:0:50:0:J-1/001/5:0:0:20260320"}));
        QCOMPARE(contador(c, QStringLiteral("001"), QStringLiteral("S-2")), 1);
        // The single counter row is that of S-2; the parent kept 5 and the S-1 voucher kept 12
        // without drawing.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 1);
        // The old parent line was replaced by the two pending ones, not added to them.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'J-1'")), 2);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 0);
    }

    // Failures write nothing and give every number back.
    void fallos_devuelven_los_numeros()
    {
        pendiente();
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 1, QStringLiteral("1105001"), 300, 0);
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 2, QStringLiteral("1101001"), 0, 300);
        const qlonglong antes = escrito();

        // A failure after the numbers were drawn and the lines inserted.
        AprobacionComprobante a = servicio();
        // The hook belongs to this object, so the call below goes to a.aprobar and not to the
        // helper, which would build another service. It throws once the lines are in, when there
        // are numbers and rows to roll back.
        a.despuesDeInsertar = [] { throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("disco lleno")); };
        ComprobanteAprobado h;
        Resultado r = a.aprobar({QStringLiteral("001"), QString(), QStringLiteral("ANA"), QDate(2026, 3, 20)}, h);
        QVERIFY(!r);
        QCOMPARE(r.titulo(), QStringLiteral("Error"));
        QVERIFY(r.mensaje().contains(QStringLiteral("disco lleno")));
        QCOMPARE(escrito(), antes);
        // The work and counterpart lines survive the failure, so the user can approve again
        // without retyping them.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 2);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 2);

        // No work line of the type: the insert message, nothing drawn.
        r = aprobar(QString(), nullptr, QStringLiteral("002"));
        // Type 002 has no work lines here, so the approval has nothing to insert. It ends as an
        // information message, not as the "Error" of the thrown failure above.
        QCOMPARE(r.mensaje(), aprobacion::MsgErrorInsercion);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(escrito(), antes);

        // The month locked since the login: refused for a user who is not
        // an administrator, also inside the transaction.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Marzo) VALUES ('J-1', 'J-1', 2026, 1)"));
        r = aprobar();
        QCOMPARE(r.mensaje(), QStringLiteral("¡Periodo bloqueado!"));
        QCOMPARE(escrito(), antes);
        // Membership of SISTEMAS makes ANA an administrator. The same voucher then passes in the
        // locked month, which also shows that the failed attempts left it fit to approve.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        QVERIFY(aprobar());
        // Two lines of the parent and two of the S-1 child.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 4);
    }

    // A failure at each write of the approval: the message names the step,
    // says nothing was saved, keeps the engine's words as detail, and
    // nothing was written.
    void fallo_en_cada_paso_data()
    {
        // tabla, evento and cuando say which write is made to fail: the condition looks at NEW for
        // inserts and updates and at OLD for deletes, and "1 = 1" matches whatever row is written.
        // paso is the step the message has to name.
        QTest::addColumn<bool>("reabierto");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("cuando");
        QTest::addColumn<QString>("paso");
        // The base starts without a counter row, yet the failure is set on UPDATE, so drawing a
        // number has to reach an update of the counter even in a year that had none.
        QTest::newRow("numerar el comprobante") << false << "CORRCOMPROBANTE" << "UPDATE" << "NEW.Empresa = 'J-1'"
                                                << "numerando el comprobante 001 de la empresa J-1";
        QTest::newRow("numerar el hijo") << false << "CORRCOMPROBANTE" << "UPDATE" << "NEW.Empresa = 'S-1'"
                                         << "numerando el comprobante 001 de la empresa S-1";
        // Needs a reopened voucher, since a new one has no posted lines to delete.
        QTest::newRow("borrar el publicado") << true << "MOVIMIENTO" << "DELETE" << "OLD.Empresa = 'J-1'"
                                             << "borrando el comprobante publicado 001 5";
        QTest::newRow("insertar las líneas") << false << "MOVIMIENTO" << "INSERT" << "NEW.Empresa = 'J-1'"
                                             << "insertando las líneas del comprobante";
        QTest::newRow("borrar el trabajo") << false << "REGISTRO" << "DELETE" << "1 = 1"
                                           << "borrando las líneas de trabajo del comprobante";
        // The condition on S-1 lets the parent's own inserts through, so the failure falls on the
        // child, with the parent's lines already written and due to be undone.
        QTest::newRow("insertar el hijo") << true << "MOVIMIENTO" << "INSERT" << "NEW.Empresa = 'S-1'"
                                          << "insertando el comprobante 001 de la empresa S-1";
        QTest::newRow("borrar la consolidación") << false << "CONSOLIDACION" << "DELETE" << "1 = 1"
                                                 << "borrando las líneas de consolidación de la empresa S-1";
        QTest::newRow("registrar la aprobación") << false << "MOVIMIENTO_USUARIOS" << "INSERT" << "1 = 1"
                                                 << "registrando la aprobación";
    }
    void fallo_en_cada_paso()
    {
        QFETCH(bool, reabierto);
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(QString, cuando);
        QFETCH(QString, paso);
        const QString numero = reabierto ? QStringLiteral("5") : QString();
        // The posted line gives the reopened cases something to delete.
        if (reabierto)
            publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), numero, 1, QStringLiteral("1101001"), 0, 0);
        pendiente(numero);
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 1, QStringLiteral("1105001"), 300, 0);
        contrapartida(c, QStringLiteral("S-1"), QStringLiteral("001"), 2, QStringLiteral("1101001"), 0, 300);
        // Read after the setup, because the posted line of a reopened case counts too: the value
        // is 1 there and 0 for a new voucher.
        const qlonglong antes = escrito();
        prueba::fallarEscritura(c, tabla, evento, cuando);

        const Resultado r = aprobar(numero);
        QVERIFY(!r);
        QCOMPARE(r.titulo(), aprobacion::TituloError);
        // The step must come first in the message, right after "Error " and closed by a full stop;
        // qPrintable prints the actual text when the check fails.
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("Error ") + paso + QLatin1Char('.')), qPrintable(r.mensaje()));
        QVERIFY2(r.mensaje().contains(QStringLiteral("No se guardó nada.")), qPrintable(r.mensaje()));
        QVERIFY2(r.detalle().contains(QStringLiteral("falla inyectada")), qPrintable(r.detalle()));
        QCOMPARE(escrito(), antes);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 2);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONSOLIDACION")), 2);
        // The box shows the step and, behind it, the engine's words.
        Mensajes::modoPrueba();
        // Test mode is switched on beforehand, so the box is recorded and can be read back below.
        r.mostrar();
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados().front().detalle, r.detalle());
    }

    // The server routine of the reopening.
    void anular_comprobante()
    {
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 1, QStringLiteral("1101001"), 100, 0);
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 2, QStringLiteral("1101001"), 0, 100);
        publicado(c, QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("3"), 1, QStringLiteral("1101001"), 40, 0,
                  {QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5")});
        // The link to S-1 makes this voucher a child of another one. It can be annulled only
        // through its parent, hence the refusal further down.
        publicado(c, QStringLiteral("J-1"), QStringLiteral("002"), QStringLiteral("8"), 1, QStringLiteral("1101001"), 70, 0,
                  {QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("2")});
        // Called with no transaction open, the routine throws instead of returning its error code,
        // so a caller must open one first.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, AnularComprobante(c, "J-1", "J-1", 3, 2026, "001", "5"));
        {
            // The refusals are return values and leave the transaction usable: the annulment that
            // follows them succeeds and is committed at the end of the block.
            Transaccion t(c);
            // Generated by the consolidation, or not in that month: refused.
            QCOMPARE(AnularComprobante(c, "J-1", "J-1", 3, 2026, "002", "8"), kAnularComprobanteError);
            // The voucher was posted in March, so asking for month 4 finds nothing to annul.
            QCOMPARE(AnularComprobante(c, "J-1", "J-1", 4, 2026, "001", "5"), kAnularComprobanteError);
            QCOMPARE(AnularComprobante(c, "J-1", "J-1", 3, 2026, "001", "5"), kAnularComprobanteHecho);
            // Already out of the books.
            QCOMPARE(AnularComprobante(c, "J-1", "J-1", 3, 2026, "001", "5"), kAnularComprobanteError);
            t.confirmar();
        }
        // Annulling sets the amounts to zero, also in the linked S-1 voucher 3, and deletes no
        // line: the count below is still the four inserted above.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito + ValorCredito) FROM MOVIMIENTO WHERE NumeroComprobante <> '8'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 4);
        // The refused voucher keeps its 70.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE NumeroComprobante = '8'")), 70);
    }

    // Two workstations reopening one voucher at the same time: one
    // succeeds, the other is refused and writes nothing.
    void dos_reaperturas_a_la_vez()
    {
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 1, QStringLiteral("1101001"), 100, 0);
        publicado(c, QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("5"), 2, QStringLiteral("1101001"), 0, 100);
        prueba::usuario(c, QStringLiteral("LUIS"), false, false);
        // Copied into the thread, which opens a second connection of its own with them, as another
        // workstation would.
        const ParametrosConexion p = prueba::ultimosParametros();
        ComprobanteListado v;
        v.tipo = QStringLiteral("001");
        v.numero = QStringLiteral("5");

        // Written by the thread and read after wait() has returned, so the two threads never use
        // it at the same time.
        Resultado otro;
        Transaccion t(c);
        // ANA's half of the reopening is written out by hand instead of through the service, so
        // that its transaction can be held open while LUIS tries.
        c.ejecutar(QStringLiteral("INSERT INTO BITACORAMODIFICACIONMOVIMIENTO (Empresa, Matriz, Ano, Mes, TipoComprobante, "
                                  "NumeroComprobante, Usuario, FechaModificacion) VALUES ('J-1', 'J-1', 2026, 3, '001', '5', "
                                  "'ANA', ?)"),
                   {QDateTime(QDate(2026, 3, 20), QTime(10, 0))});
        QCOMPARE(AnularComprobante(c, "J-1", "J-1", 3, 2026, "001", "5"), kAnularComprobanteHecho);
        // p and v are captured by value, otro by reference because it carries the result out. The
        // connection is opened and closed inside the thread that uses it.
        std::unique_ptr<QThread> hilo(QThread::create([&otro, p, v] {
            Conexion b(QStringLiteral("segunda"));
            b.abrir(p);
            ContextoRegistro x = prueba::contexto();
            x.UsuarioActual = QStringLiteral("LUIS");
            otro = ReaperturaComprobante(b, x).modificar(v, {QDateTime::currentDateTime(), QStringLiteral("10.0.0.2"),
                                                             QStringLiteral("PC2")});
            b.cerrar();
        }));
        hilo->start();
        QTest::qWait(300);   // the second waits on the first's locks
        // Had the second workstation not been blocked, it would have finished within the 300 ms
        // and this check would fail.
        QVERIFY(hilo->isRunning());
        // The commit releases the locks. LUIS's attempt then goes on and meets a voucher that is
        // already annulled.
        t.confirmar();
        // The limit of 20 seconds makes a deadlock fail the test instead of hanging it.
        QVERIFY(hilo->wait(20000));
        QCOMPARE(otro.mensaje(), reapertura::MsgNoSePuedeModificar);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Usuario = 'LUIS'")), 0);
        // The one row is ANA's; the refused attempt left no entry in the log and, as checked
        // above, no work lines.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO")), 1);
    }
};

LIBRANTA_DB_TEST(PruebaAprobacion)
#include "aprobacion_test.moc"
