/*
 * Checks the printing of a voucher, from small text rules up to the real window. The first class
 * works without a database: padding of amounts, page orientation, the checks before a cheque and
 * the choice of its printer. The second rebuilds the same vouchers before each test and follows a
 * print through its stages: records as SQL with parameters, a plan of report calls split into
 * those before and after the window closes, then PDFs and previews. It uses the main connection,
 * the global session and simulated printers, so init and cleanup must run around each test.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "reports/imprimir.h"
#include "reports/plantilla.h"
#include "reports/vistaprevia.h"
#include "services/nroenletras.h"
#include "shell/etiquetas.h"
#include "shell/protocolo.h"
#include "vouchers/frmimprimircomp.h"
#include "vouchers/impresioncomprobante.h"
#include "vouchers/impresoracheque.h"
#include "vouchers/tests/diario_prueba.h"

using namespace lib;
using prueba::contar;
using prueba::Linea;

namespace {

// The words of a cheque amount as the print pads them.
QString letras(qint64 centimos)
{
    // Expected texts are built with the same two functions as the print. A comparison with
    // letras() therefore proves which amount was chosen, not how it is worded.
    return RellenarAsteriscos(NroEnLetras(Monto::centimos(centimos), true), impresion_comprobante::AnchoLetras);
}

} // namespace

// The print's small rules, without a database.
class PruebaReglasImpresion : public QObject {
    Q_OBJECT
private slots:
    void asteriscos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        // Each missing character adds the two characters " *". MIL fills 3 of 5, so two are
        // missing and the result is 3 + 2 * 2 = 7 characters long.
        QTest::newRow("corto") << "MIL" << 5 << "MIL * *";
        QTest::newRow("justo") << "MIL" << 3 << "MIL";
        // Text over the width comes back whole, because cutting it would change the amount on a
        // cheque.
        QTest::newRow("largo") << "CIEN MIL" << 4 << "CIEN MIL";
        QTest::newRow("vacio") << "" << 2 << " * *";
    }
    void asteriscos()
    {
        QFETCH(QString, texto);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(RellenarAsteriscos(texto, ancho), esperado);
        // At the cheque's width, words of length L come out 240 - L long.
        const QString palabras = NroEnLetras(Monto::centimos(125050), true);
        QVERIFY(palabras.endsWith(QStringLiteral(" CON 50/100")));
        // The filling counts double: L + 2 * (120 - L) = 240 - L.
        QCOMPARE(RellenarAsteriscos(palabras, 120).size(), 240 - palabras.size());
        QCOMPARE(RellenarAsteriscos(QString(130, QLatin1Char('X')), 120), QString(130, QLatin1Char('X')));
    }

    void orientacion_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("orientacion");
        // The type is compared as a number, so "002" and "2" are the same. Text that is no number
        // falls back to 1, like the other types. 2 means landscape, and 1 leads to the layouts
        // whose names end in _MEDIA.
        QTest::newRow("002") << "002" << 2;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("045") << "045" << 1;
        QTest::newRow("no numerico") << "02A" << 1;
        QTest::newRow("vacio") << "" << 1;
    }
    void orientacion()
    {
        QFETCH(QString, tipo);
        QFETCH(int, orientacion);
        QCOMPARE(ImpresionComprobante::orientacionComprobante(tipo), orientacion);
    }

    void validacion_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("beneficiario");
        QTest::addColumn<QString>("chequera");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        // Mode 3 is the cheque and has two required fields, while a transfer passes with both
        // empty. foco is the object name of the control to go to, the same name the window test
        // looks up.
        QTest::newRow("cheque sin beneficiario") << 3 << "" << "B1" << "Selecione un beneficiario!" << "txtNombreTercero";
        QTest::newRow("cheque sin chequera") << 3 << "ANA" << "" << "Selecione un formato de cheque de banco!" << "cmbCheque";
        QTest::newRow("cheque completo") << 3 << "ANA" << "B1" << "" << "";
        QTest::newRow("transferencia sin nada") << 2 << "" << "" << "" << "";
        QTest::newRow("comprobante") << 1 << "" << "" << "" << "";
    }
    void validacion()
    {
        QFETCH(int, modo);
        QFETCH(QString, beneficiario);
        QFETCH(QString, chequera);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        const Resultado r = ImpresionComprobante::validarImpresion(ModoImpresion(modo), beneficiario, chequera);
        // An empty message in the data row means that the print may go on.
        QCOMPARE(r.ok(), mensaje.isEmpty());
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        if (!r) {
            QCOMPARE(r.titulo(), QStringLiteral("Informacion"));
            QCOMPARE(r.icono(), Icono::Exclamacion);
        }
    }

    // "PREDETERMINADA" in any case, and an empty setting, mean the default
    // printer; any other name goes to the runner, which falls back to the
    // default printer for one that is not installed.
    void impresora_de_cheques()
    {
        // The setting outlives the test, so the value found here is kept and written back at the
        // end.
        const QString previa = ImpresoraChequeGuardada();
        // Blanks alone count as an empty setting.
        GuardarImpresoraCheque(QStringLiteral("  "));
        QCOMPARE(LeerImpresoraCheque(), QStringLiteral("PREDETERMINADA"));
        QCOMPARE(ImpresoraParaCheque(LeerImpresoraCheque()), QString());
        GuardarImpresoraCheque(QStringLiteral("predeterminada"));
        // The text is kept as it was typed, and only the comparison with the default name ignores
        // case.
        QCOMPARE(LeerImpresoraCheque(), QStringLiteral("predeterminada"));
        QCOMPARE(ImpresoraParaCheque(LeerImpresoraCheque()), QString());
        GuardarImpresoraCheque(QStringLiteral(" Cheques Epson "));
        QCOMPARE(ImpresoraParaCheque(LeerImpresoraCheque()), QStringLiteral("Cheques Epson"));
        Impresoras::simular({QStringLiteral("HP LaserJet"), QStringLiteral("Cheques Epson")}, QStringLiteral("HP LaserJet"),
                            prueba::carpetaTemporal());
        // A name in other letters finds the installed spelling. A printer that is not there and
        // the word for the default both lead to the system's default printer.
        QCOMPARE(BuscarImpresora(ImpresoraParaCheque(QStringLiteral("cheques epson"))), QStringLiteral("Cheques Epson"));
        QCOMPARE(BuscarImpresora(ImpresoraParaCheque(QStringLiteral("Retirada"))), QStringLiteral("HP LaserJet"));
        QCOMPARE(BuscarImpresora(ImpresoraParaCheque(QStringLiteral("PREDETERMINADA"))), QStringLiteral("HP LaserJet"));
        Impresoras::real();
        GuardarImpresoraCheque(previa);
    }
};

// The records, the beneficiary, the cheque's figures and the calls of a
// print, on a payment voucher of J-1 with copies in two branches.
class PruebaImpresionComprobante : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    // The folder where the simulated printers leave their PDFs, made once for the whole class.
    QString impresos;

    // Year 2026 and month 3 have to stay in step with the default date in Linea, 10 March 2026.
    EntradasComprobante entradas(const QString& numero = QStringLiteral("7"), const QString& tipo = QStringLiteral("045"))
    {
        return {QStringLiteral("ANA"), 2026, 3, tipo, numero};
    }
    // Built anew on each call from the current session, so init has to fill the session first.
    ImpresionComprobante impresion(const QString& numero = QStringLiteral("7"), const QString& tipo = QStringLiteral("045"))
    {
        return ImpresionComprobante(c, sesion(), entradas(numero, tipo));
    }
    // Inserts one line of a voucher. For a company other than J-1 the line becomes a copy: tipo is
    // then ignored, the copy has type 001 in its own company, and its consolidation fields point
    // back to voucher 045 of J-1 with the same number.
    void linea(const QString& empresa, const QString& numero, int n, const QString& cuenta, qint64 debito, qint64 credito,
               const QString& documento, const QString& tercero, const QString& tipo = QStringLiteral("045"))
    {
        Linea l;
        l.empresa = empresa;
        l.tipo = tipo;
        l.numero = numero;
        l.linea = n;
        l.cuenta = cuenta;
        l.debito = debito;
        l.credito = credito;
        l.documento = documento;
        l.tercero = tercero;
        if (empresa != QLatin1String("J-1")) {
            l.tipo = QStringLiteral("001");
            l.empresaConsolidacion = QStringLiteral("J-1");
            l.tipoConsolidacion = QStringLiteral("045");
            l.numeroConsolidacion = numero;
        }
        prueba::insertar(c, l);
    }
    // Runs a statement with its own parameters, so the tests look at the rows a layout would
    // receive.
    Recordset filas(const SentenciaReporte& s) { return c.consultar(s.sql, s.parametros); }

private slots:
    void initTestCase()
    {
        impresos = prueba::carpetaTemporal() + QStringLiteral("/cheques");
        QDir().mkpath(impresos);
    }
    void init()
    {
        prueba::abrirBaseDeComprobantes(c);
        prueba::sembrarDiario(c);
        // The session is filled after the database is opened, because abrirBaseDeComprobantes also
        // resets the test state. The records take their heading from it, such as the telephone,
        // the city and the RIF label.
        Sesion& s = sesion();
        s.EmpresaActual = QStringLiteral("J-1");
        s.MatrizActual = QStringLiteral("J-1");
        s.NombreEmpresaActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.TelefonoEmpresaActual = QStringLiteral("0212-5550000");
        s.DireccionEmpresaActual = QStringLiteral("AV. URDANETA");
        s.NombreMatrizActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.CiudadEmpresaActual = QStringLiteral("CARACAS");
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
        s.UsuarioActual = QStringLiteral("ANA");
        const QString prov = QStringLiteral("J-30000001");
        // Voucher 7: the supplier's invoice paid 250.00 from the till and
        // 1,000.50 by cheque; a line without amounts.
        linea(QStringLiteral("J-1"), QStringLiteral("7"), 1, QStringLiteral("2101001"), 125050, 0, QStringLiteral("FC"), prov);
        // The credits balance the debit: 250.00 + 1,000.50 = 1,250.50. Both credit accounts start
        // with 11, so it is the document type CH that tells the cheque line from the till's.
        linea(QStringLiteral("J-1"), QStringLiteral("7"), 2, QStringLiteral("1105001"), 0, 25000, QStringLiteral("EF"), prov);
        linea(QStringLiteral("J-1"), QStringLiteral("7"), 3, QStringLiteral("1110101"), 0, 100050, QStringLiteral("CH"), prov);
        // This line tells the two kinds of records apart: the voucher leaves it out and the
        // payment keeps it.
        linea(QStringLiteral("J-1"), QStringLiteral("7"), 4, QStringLiteral("1505001"), 0, 0, QStringLiteral("*"), QStringLiteral("*"));
        // Its copies: two rows of one line in S-1 (grouped), two lines in S-2.
        const QString ana = QStringLiteral("V-12345678");
        linea(QStringLiteral("S-1"), QStringLiteral("7"), 1, QStringLiteral("2101001"), 125050, 0, QStringLiteral("FC"), ana);
        // The same line number a second time. Grouping has to make one row of the two, so S-1 ends
        // with two rows and not three.
        linea(QStringLiteral("S-1"), QStringLiteral("7"), 1, QStringLiteral("2101001"), 125050, 0, QStringLiteral("FC"), ana);
        linea(QStringLiteral("S-1"), QStringLiteral("7"), 2, QStringLiteral("1105001"), 0, 125050, QStringLiteral("*"), ana);
        linea(QStringLiteral("S-2"), QStringLiteral("7"), 1, QStringLiteral("2101001"), 500, 0, QStringLiteral("*"), ana);
        linea(QStringLiteral("S-2"), QStringLiteral("7"), 2, QStringLiteral("1105001"), 0, 500, QStringLiteral("*"), ana);
        // Voucher 8: paid by transfer from a national bank account.
        linea(QStringLiteral("J-1"), QStringLiteral("8"), 1, QStringLiteral("2101001"), 50000, 0, QStringLiteral("TE"), ana);
        // TE on both lines leaves this voucher without a cheque line.
        linea(QStringLiteral("J-1"), QStringLiteral("8"), 2, QStringLiteral("111005001"), 0, 50000, QStringLiteral("TE"), ana);
        // Bank B1 uses format 1, which gives the window one cheque format to choose. Ruta is empty
        // and Nombre is the layout's name.
        c.ejecutar(QStringLiteral("INSERT INTO FORMATOCHEQUE (Numero, Nombre, Ruta, Orientacion) VALUES (1, 'crpChequeMuestra', '', 2)"));
        c.ejecutar(QStringLiteral("INSERT INTO CHEQUESBANCO (Codigo, Nombre, NumeroFormato) VALUES ('B1', 'BANCO UNO', 1)"));
        Impresoras::simular({QStringLiteral("HP LaserJet"), QStringLiteral("Cheques Epson")}, QStringLiteral("HP LaserJet"), impresos);
    }
    void cleanup()
    {
        // The previews are closed and their pending events handled while the database is still
        // open. The real printers and an empty chooser are then put back, so that the next test
        // inherits neither.
        MotorReportes::instancia().cerrarVistas();
        QCoreApplication::processEvents();
        Impresoras::real();
        Protocolo::principal().catalogo = {};
        prueba::cerrarBaseDeComprobantes(c);
    }

    void beneficiario()
    {
        // The payee is looked for on the voucher's own lines, then on the copies, and is empty if
        // neither has one. Each UPDATE below takes away one of these steps by writing "*", which
        // means no third party.
        QCOMPARE(impresion().BeneficiarioComprobante(), QStringLiteral("PROVEEDOR O'HARA"));
        // Without a payee on its own lines, the copies' payee.
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Tercero = '*' WHERE Empresa = 'J-1'"));
        QCOMPARE(impresion().BeneficiarioComprobante(), QStringLiteral("ANA PEREZ"));
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Tercero = '*'"));
        QCOMPARE(impresion().BeneficiarioComprobante(), QString());
    }

    // Own lines with amounts, then the copies grouped per line, by company
    // name; 32 columns.
    void registro_del_comprobante()
    {
        // The first flag asks for the voucher's own lines, the second for its copies.
        Recordset r = filas(impresion().registroComprobante(true, true));
        QCOMPARE(r.columnas(), 32);
        // Three own lines, as the one without amounts is left out, then two of S-2 and two of S-1
        // after grouping.
        QCOMPARE(r.cantidad(), 3 + 2 + 2);
        QStringList orden;
        for (int i = 0; i < r.cantidad(); ++i)
            orden << r.valor(i, 31).toString() + QLatin1Char(':') + r.valor(i, 1).toString() + QLatin1Char(':') +
                         r.valor(i, 11).toString();
        // Column 31 is 1 for own lines and 2 for copies, and it sorts first. S-2 comes before S-1
        // because MARACAY sorts before VALENCIA; sorting by code would turn them around.
        QCOMPARE(orden, (QStringList{"1:J-1:1", "1:J-1:2", "1:J-1:3", "2:S-2:1", "2:S-2:2", "2:S-1:1", "2:S-1:2"}));
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral(" 0212-5550000"));
        QCOMPARE(r.valor(0, 9).toString(), QStringLiteral("EGRESOS"));
        QCOMPARE(r.valor(0, 13).toString(), QStringLiteral("PROVEEDORES"));
        QCOMPARE(r.valor(0, 21).toString(), QStringLiteral("PROVEEDOR O'HARA"));
        QCOMPARE(r.valor(0, 23).toString(), QStringLiteral("ANA"));
        QCOMPARE(Monto::desdeCentimosVariant(r.valor(0, 24)).value(), Monto::centimos(125050));
        QCOMPARE(r.valor(0, 26).toString(), QStringLiteral("RIF"));
        QCOMPARE(r.valor(0, 28).toString(), QStringLiteral("NINGUNO"));       // the cost centre
        // This key joins company, head company, type and number: J-1, J-1, 045 and 7 give
        // J-1J-10457. For the copy checked below the parts are S-1, J-1, 001 and 7, so it carries
        // the copy's own type.
        QCOMPARE(r.valor(0, 29).toString(), QStringLiteral("J-1J-10457"));
        // Row 5 is the first line of S-1, after three own lines and two of S-2.
        QCOMPARE(r.valor(5, 0).toString(), QStringLiteral("LIBRANTA VALENCIA")); // the copy's own company
        QCOMPARE(r.valor(5, 7).toString(), QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(r.valor(5, 28).toString(), QStringLiteral("PROVEEDORES"));     // copies: the account name
        QCOMPARE(r.valor(5, 29).toString(), QStringLiteral("S-1J-10017"));
        r = filas(impresion().registroComprobante(false, true));
        QCOMPARE(r.cantidad(), 4);
        for (int i = 0; i < r.cantidad(); ++i)
            QCOMPARE(r.valor(i, 31).toInt(), 2);
    }

    // The cheque's figures and words come from the cheque line, not from
    // the till's line before it.
    void registros_de_pago_y_cheque()
    {
        ImpresionComprobante imp = impresion();
        QCOMPARE(imp.lineaPago()->Linea, 3);
        OpcionesImpresion o;
        o.modo = ModoImpresion::Cheque;
        o.beneficiario = QStringLiteral("OTRO NOMBRE");
        o.observacion = QStringLiteral("FACTURA 123");
        Recordset p = filas(imp.registroPago(o, QStringLiteral("PROVEEDOR O'HARA"), true));
        QCOMPARE(p.columnas(), 28);
        QCOMPARE(p.cantidad(), 4); // every own line, the one without amounts too
        QCOMPARE(p.valor(0, 8).toString(), QStringLiteral("7"));
        // Column 16 is the payee shown: the voucher's own until mostrarBeneficiario is set, then
        // the name that was typed. Column 24 keeps the voucher's payee in both cases.
        QCOMPARE(p.valor(0, 16).toString(), QStringLiteral("PROVEEDOR O'HARA")); // box not to be shown
        QCOMPARE(p.valor(0, 17).toString(), letras(100050));
        QCOMPARE((QStringList{p.valor(0, 18).toString(), p.valor(0, 19).toString(), p.valor(0, 20).toString()}),
                 (QStringList{"10", "3", "2026"}));
        QCOMPARE(p.valor(0, 21).toString(), QStringLiteral("FACTURA 123"));
        QCOMPARE(p.valor(0, 24).toString(), QStringLiteral("PROVEEDOR O'HARA"));
        // Column 25 is empty for this bank account and holds the code for the national account of
        // voucher 8, further down.
        QVERIFY(p.valor(0, 25).isNull());
        QCOMPARE(p.valor(0, 26).toString(), QStringLiteral("BANCO UNO CORRIENTE"));
        // The figure travels as text with a decimal point; the layouts print it as 1.000,50.
        QCOMPARE(p.valor(0, 27).toString(), QStringLiteral("1000.50"));
        o.mostrarBeneficiario = true;
        p = filas(imp.registroPago(o, QStringLiteral("PROVEEDOR O'HARA"), true));
        QCOMPARE(p.valor(0, 16).toString(), QStringLiteral("OTRO NOMBRE"));
        QCOMPARE(p.valor(0, 24).toString(), QStringLiteral("PROVEEDOR O'HARA"));

        Recordset k = filas(imp.registroCheque(o));
        QCOMPARE(k.columnas(), 8);
        QCOMPARE(k.cantidad(), 1);
        // registroCheque is not given the voucher's payee, so the typed name is what goes on the
        // cheque.
        QCOMPARE(k.valor(0, 0).toString(), QStringLiteral("OTRO NOMBRE"));
        QCOMPARE(Monto::desdeCentimosVariant(k.valor(0, 1)).value(), Monto::centimos(100050));
        QCOMPARE(k.valor(0, 2).toString(), letras(100050));
        // Here the words are spelled out, which checks the wording and the start of the filling
        // without letras().
        QVERIFY(k.valor(0, 2).toString().startsWith(QStringLiteral("UN MIL CON 50/100 * *")));
        QCOMPARE(k.valor(0, 6).toString(), QStringLiteral("FACTURA 123"));
        QCOMPARE(k.valor(0, 7).toString(), QStringLiteral("CARACAS"));

        // The transfer: no words, "0.00", the national account shown; no cheque line.
        ImpresionComprobante t = impresion(QStringLiteral("8"));
        // The last argument asks for the cheque's figures. With false the words stay empty and the
        // amount is "0.00", although the voucher pays 500.00.
        p = filas(t.registroPago(o, QString(), false));
        QCOMPARE(p.valor(0, 17).toString(), QString());
        QCOMPARE(p.valor(0, 27).toString(), QStringLiteral("0.00"));
        QCOMPARE(p.valor(0, 25).toString(), QStringLiteral("111005001"));
        QCOMPARE(p.valor(0, 26).toString(), QStringLiteral("BANCO DOS NACIONAL"));
        // A voucher without a cheque line gives an empty record set and not an error.
        QCOMPARE(filas(t.registroCheque(o)).cantidad(), 0);
        // Without a cheque line the payment comes from the first "11" line.
        p = filas(t.registroPago(o, QString(), true));
        QCOMPARE(p.valor(0, 27).toString(), QStringLiteral("500.00"));
        // Without any "11" line: no words, "0.00".
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Cuenta = '1505001' WHERE NumeroComprobante = '8' AND Linea = 2"));
        // The same object is used after the UPDATE, so the payment line has to be looked up on
        // each call and not kept from an earlier one.
        p = filas(t.registroPago(o, QString(), true));
        QCOMPARE(p.valor(0, 17).toString(), QString());
        QCOMPARE(p.valor(0, 27).toString(), QStringLiteral("0.00"));
    }

    // The runner's calls of each mode, in order, with their arguments.
    void llamadas_de_cada_modo()
    {
        OpcionesImpresion o;
        o.formatoCheque = QStringLiteral("crpChequeMuestra");
        o.orientacionCheque = 2;
        o.impresoraCheque = QStringLiteral("predeterminada");
        // Writes each call as path|title|mode|orientation|printer|message, so order and arguments
        // are compared together. Mode 0 opens a preview and mode 1 prints at once. Path and title
        // go into one arg() call, so a % in the path cannot be taken for the title's placeholder.
        auto resumen = [](const QVector<LlamadaReporte>& v) {
            QStringList l;
            for (const LlamadaReporte& x : v)
                l << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(x.ruta, x.titulo).arg(x.modo).arg(x.orientacion).arg(x.impresora).arg(
                         x.mostrarMensaje);
            return l;
        };
        o.modo = ModoImpresion::Comprobante;
        PlanImpresion p = impresion().planificar(o, QString(), QStringLiteral("/r"));
        // Without a cheque there is nothing to run while the window is still open.
        QVERIFY(p.antesDeCerrar.isEmpty());
        QCOMPARE(resumen(p.despuesDeCerrar), (QStringList{"/r/crpComprobante.rpt|Comprobante|0|1||1"}));
        o.modo = ModoImpresion::Documento;
        p = impresion(QStringLiteral("7"), QStringLiteral("002")).planificar(o, QString(), QStringLiteral("/r"));
        // The message flag is set on the last call alone, so two previews do not ask for it twice.
        // Orientation 2 comes from type 002 and applies to the payment voucher, while the plain
        // voucher before it stays at 1.
        QCOMPARE(resumen(p.despuesDeCerrar), (QStringList{"/r/crpComprobante.rpt|Comprobante|0|1||0",
                                                           "/r/crpComprobanteTransferencia.rpt|Comprobante de Egreso|0|2||1"}));
        o.modo = ModoImpresion::Cheque;
        p = impresion().planificar(o, QString(), QStringLiteral("/r"));
        // The cheque takes its orientation from the options and not from the voucher type. Its
        // printer is empty here because "predeterminada" means the default one.
        QCOMPARE(resumen(p.antesDeCerrar), (QStringList{"/r/crpChequeMuestra.rpt||1|2||0"}));
        QCOMPARE(resumen(p.despuesDeCerrar), (QStringList{"/r/crpComprobante.rpt|Comprobante|0|1||0",
                                                           "/r/crpComprobanteCheque.rpt|Comprobante de Egreso|0|1||1"}));
        o.impresoraCheque = QStringLiteral("Cheques Epson");
        QCOMPARE(impresion().planificar(o, QString(), QStringLiteral("/r")).antesDeCerrar.first().impresora,
                 QStringLiteral("Cheques Epson"));
        // A layout name that leaves the report folder is refused.
        o.formatoCheque = QStringLiteral("../../etc/cheque");
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, impresion().planificar(o, QString(), QStringLiteral("/r")));
    }

    // The delivered layouts render the records; the cheque and the payment
    // voucher show the payee and the words with their " *" filling. One row
    // per layout.
    void formatos_a_pdf_data()
    {
        QTest::addColumn<int>("caso");
        // Qt Test runs a _data slot before init(), when the database is not yet filled, so a row
        // carries just an index. The order has to match the table casos in the test.
        const char* const archivos[] = {"crpComprobante.rpt", "crpComprobante_MEDIA.rpt", "crpComprobanteCheque.rpt",
                                        "crpComprobanteCheque_MEDIA.rpt", "crpComprobanteTransferencia.rpt",
                                        "crpComprobanteTransferencia_MEDIA.rpt", "crpChequeMuestra.rpt"};
        for (int i = 0; i < int(std::size(archivos)); ++i)
            QTest::newRow(archivos[i]) << i;
    }
    void formatos_a_pdf()
    {
        PRUEBA_REQUIERE_PDFTOTEXT();
        QFETCH(int, caso);
        ImpresionComprobante imp = impresion();
        OpcionesImpresion o;
        o.beneficiario = QStringLiteral("PROVEEDOR O'HARA");
        o.observacion = QStringLiteral("FACTURA 123");
        const QString carpeta = CarpetaReportesPredeterminada() + QLatin1Char('/');
        const QString palabras = NroEnLetras(Monto::centimos(100050), true);
        // Both layouts of a pair get the same kind of record: orientation 2 goes with the plain
        // name and 1 with the name ending in _MEDIA. The seven statements are built for each data
        // row, and the index picks one.
        const struct {
            const char* archivo;
            SentenciaReporte s;
            int orientacion;
            QStringList esperados;
        } casos[] = {
            {"crpComprobante.rpt", imp.registroComprobante(true, true), 2, {"COMPROBANTE 045 EGRESOS", "LIBRANTA VALENCIA", "1.250,50"}},
            {"crpComprobante_MEDIA.rpt", imp.registroComprobante(true, true), 1, {"COMERCIAL LIBRANTA", "1.000,50"}},
            {"crpComprobanteCheque.rpt", imp.registroPago(o, o.beneficiario, true), 2, {"PROVEEDOR O'HARA", palabras + " * *", "1.000,50"}},
            {"crpComprobanteCheque_MEDIA.rpt", imp.registroPago(o, o.beneficiario, true), 1, {"PROVEEDOR O'HARA", palabras}},
            {"crpComprobanteTransferencia.rpt", impresion(QStringLiteral("8")).registroPago(o, o.beneficiario, false), 2, {"PROVEEDOR O'HARA", "111005001"}},
            {"crpComprobanteTransferencia_MEDIA.rpt", impresion(QStringLiteral("8")).registroPago(o, o.beneficiario, false), 1, {"BANCO DOS NACIONAL"}},
            {"crpChequeMuestra.rpt", imp.registroCheque(o), 2, {"PROVEEDOR O'HARA", palabras + " * * *", "1.000,50", "CARACAS, 10 de Marzo de 2026"}},
        };
        const auto& k = casos[caso];
        // Fails when the two lists no longer have the same order; otherwise one layout would be
        // tested under the name of another.
        QCOMPARE(QLatin1String(k.archivo), QLatin1String(QTest::currentDataTag()));
        const Recordset r = filas(k.s);
        // Rules out an empty record set first, so that a text missing further down points to the
        // layout.
        QVERIFY2(r.cantidad() > 0, k.archivo);
        const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + QLatin1String(k.archivo) + QStringLiteral(".pdf");
        ReporteAPdf(carpeta + QLatin1String(k.archivo), r, pdf, k.orientacion);
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(!t.isEmpty(), k.archivo);
        // A failure prints the layout, the text that was missed and the whole text of the PDF.
        for (const QString& e : k.esperados)
            QVERIFY2(t.contains(e), qPrintable(QLatin1String(k.archivo) + QStringLiteral(": ") + e + QStringLiteral("\n") + t));
    }

    // The window: the mode table, the two checks, and a cheque print in
    // its order: the cheque on the cheque printer at once, the window
    // closed, then the copies' and the voucher's previews; one audit row per call.
    void ventana_de_impresion()
    {
        // The test never deletes the window, because unloading can do that. The QPointer becomes
        // null if the window is destroyed, so it can still be asked about at the end.
        auto* v = new frmImprimirComp;
        QPointer<frmImprimirComp> vivo(v);
        // The voucher is passed in through properties, which have to be set before cargar() looks
        // for it.
        v->setProperty("UsuarioComp", QStringLiteral("ANA"));
        v->setProperty("AnoComp", 2026);
        v->setProperty("MesComp", 3);
        v->setProperty("TipoComp", QStringLiteral("045"));
        v->setProperty("NumeroComp", QStringLiteral("7"));
        QVERIFY(v->cargar());
        v->show();
        auto* beneficiario = v->findChild<QLineEdit*>(QStringLiteral("txtNombreTercero"));
        auto* observacion = v->findChild<QPlainTextEdit*>(QStringLiteral("txtObservacion"));
        auto* cheque = v->findChild<ComboDatos*>(QStringLiteral("cmbCheque"));
        auto* mostrar = v->findChild<QCheckBox*>(QStringLiteral("chkMostrarBeneficiario"));
        auto* tercero = v->findChild<QPushButton*>(QStringLiteral("btnTercero"));
        QVERIFY(v->findChild<QRadioButton*>(QStringLiteral("optComprobante"))->isChecked());
        QCOMPARE(v->NombreBeneficiario(), QStringLiteral("PROVEEDOR O'HARA"));
        // The window starts in the mode that prints just the voucher, where none of the payment
        // fields can be used. The payee is already known but not yet put into its field.
        QVERIFY(!beneficiario->isEnabled() && !observacion->isEnabled() && !mostrar->isEnabled() && !cheque->isEnabled());
        QCOMPARE(cheque->count(), 1);

        // The second mode opens the observation but not the payee. The cheque mode below opens the
        // payee, its chooser and the cheque format, and fills in the payee that was found.
        v->findChild<QRadioButton*>(QStringLiteral("optComprobanteyDocumento"))->click();
        QVERIFY(!beneficiario->isEnabled() && observacion->isEnabled() && !tercero->isEnabled());
        v->findChild<QRadioButton*>(QStringLiteral("optChequeyComprobante"))->click();
        QCOMPARE(beneficiario->text(), QStringLiteral("PROVEEDOR O'HARA"));
        QVERIFY(beneficiario->isEnabled() && cheque->isEnabled() && tercero->isEnabled() && mostrar->isEnabled());
        // The chooser replaces the name; typed letters become capitals.
        Protocolo::principal().catalogo = [](const QString&, const QVariantList&) {
            return QStringList{QStringLiteral("V-12345678"), QStringLiteral("ANA PEREZ")};
        };
        tercero->click();
        QCOMPARE(beneficiario->text(), QStringLiteral("ANA PEREZ"));
        beneficiario->clear();
        QTest::keyClicks(beneficiario, QStringLiteral("otro"));
        QCOMPARE(beneficiario->text(), QStringLiteral("OTRO"));
        // The two checks of the cheque mode.
        beneficiario->clear();
        // Payee and cheque format are both missing at this point, and the payee is reported first.
        QVERIFY(!v->ValidarImpresion());
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Selecione un beneficiario!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Informacion"));
        // Clicking the option again fills in the voucher's payee, which leaves only the cheque
        // format to complain about.
        v->findChild<QRadioButton*>(QStringLiteral("optChequeyComprobante"))->click();
        QVERIFY(!v->ValidarImpresion());
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Selecione un formato de cheque de banco!"));
        // The cheque format is chosen by the code B1 and not by the bank's name.
        cheque->setTextoLigado(QStringLiteral("B1"));
        observacion->setPlainText(QStringLiteral("FACTURA 123"));
        prueba::captura(v, "frmImprimirComp");

        // Both counts start at -1, so the comparisons below fail if the window never unloads.
        int impresosAlCerrar = -1, vistasAlCerrar = -1;
        // The counts are taken at the moment of unloading, because the end state cannot show what
        // came before the window closed and what came after.
        connect(v, &Ventana::descargadaSenal, this, [&] {
            impresosAlCerrar = int(Impresoras::impresos().size());
            vistasAlCerrar = int(MotorReportes::instancia().vistas().size());
        });
        // The earlier messages are removed, so any message found after the print was raised by it.
        Mensajes::limpiarRegistro();
        v->findChild<QAction*>(QStringLiteral("Imprimir"))->trigger();
        QVERIFY2(Mensajes::registrados().isEmpty(), qPrintable(Mensajes::ultimoTexto()));
        // When the window unloaded, the cheque was already printed and no preview was open; the
        // two previews followed.
        QCOMPARE(impresosAlCerrar, 1);
        QCOMPARE(vistasAlCerrar, 0);
        QCOMPARE(MotorReportes::instancia().vistas().size(), 2);
        // The plan names crpComprobanteCheque.rpt, and orientation 1 leads to its _MEDIA layout
        // when the call is run.
        QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(QStringLiteral("crpComprobanteCheque_MEDIA.rpt")));
        // One cheque and two previews make three rows. The audit keeps the planned name in
        // capitals, so CRPCOMPROBANTECHEQUE.RPT appears without _MEDIA although that layout was
        // used.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE")), 3);
        for (const char* r : {"CRPCHEQUEMUESTRA.RPT", "CRPCOMPROBANTE.RPT", "CRPCOMPROBANTECHEQUE.RPT"})
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM AUDITORIAREPORTE WHERE Reporte = ?"), {QLatin1String(r)}), 1);
        QCoreApplication::processEvents();
        // After the pending events the window may be deleted or merely unloaded, and both count as
        // closed.
        QVERIFY(!vivo || vivo->descargada());
        // This stands here and not at the top because only the checks below read the text of a
        // PDF.
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = prueba::textoPdf(Impresoras::impresos().first());
        QVERIFY2(!t.isEmpty(), "pdftotext could not read the PDF");
        QVERIFY2(t.contains(QStringLiteral("PROVEEDOR O'HARA")), qPrintable(t));
        // The words for 1,000.50 must reach the paper together with their filling, so the space
        // after the amount is not left blank.
        QVERIFY2(t.contains(NroEnLetras(Monto::centimos(100050), true) + QStringLiteral(" * * *")), qPrintable(t));
    }

    // A voucher of type 002 prints its cheque voucher across a full page.
    void tipo_002_a_pagina_completa()
    {
        // Both sides have to change: the voucher becomes type 002, and the copies must name 002 as
        // their source or they would no longer belong to it. The seven rows at the end, 3 own and
        // 4 copied, show that they still do.
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET TipoComprobante = '002' WHERE Empresa = 'J-1'"));
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET TipoComprobanteConsolidacion = '002'"));
        OpcionesImpresion o;
        o.modo = ModoImpresion::Comprobante;
        for (const LlamadaReporte& l : impresion(QStringLiteral("7"), QStringLiteral("002")).planificar(o, QString(), QString()).despuesDeCerrar)
            ejecutarLlamada(l);
        // Type 002 gives orientation 2, so the layout without _MEDIA is used and the page lies in
        // landscape.
        QVERIFY(MotorReportes::instancia().ultimaRuta().endsWith(QStringLiteral("/crpComprobante.rpt")));
        QCOMPARE(MotorReportes::instancia().ultimo()->orientacion(), Orientacion::Horizontal);
        QCOMPARE(MotorReportes::instancia().ultimo()->filas().cantidad(), 7);
    }
};

// The rules are registered as a plain test and the print as a database test, since only the second
// class opens one.
LIBRANTA_TEST(PruebaReglasImpresion)
LIBRANTA_DB_TEST(PruebaImpresionComprobante)
#include "impresion_test.moc"
