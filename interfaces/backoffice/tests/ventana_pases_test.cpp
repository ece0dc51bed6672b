// The purchase and transfer options of "Interfaz Contable Ozmar" as a user
// drives them: both passes of each option in their order, a second run that
// posts nothing, a refused first pass that does not stop the second.
#include <QtTest/QtTest>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "datos_oficina.h"
#include "interfaces/backoffice/frminterfazcontableozmar.h"
#include "testkit/ventanas.h"

using namespace lib;

// The window works on the main accounting connection, so c is a reference to it and not a
// connection of its own. Each test drives the radio buttons and the accept button, then compares
// the recorded messages and the rows in both databases.
class PruebaVentanaPasesOzmar : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    Conexion o{QStringLiteral("oficina")};

    qlonglong lineas(const char* tipo, const char* empresa)
    {
        return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = ? AND Empresa = ?"),
                              {QLatin1String(tipo), QLatin1String(empresa)});
    }
    // The texts in the order they were recorded, which makes the comparisons check the order of
    // the passes too.
    QStringList textos()
    {
        QStringList t;
        for (const Mensaje& m : Mensajes::registrados())
            t << m.texto;
        return t;
    }
    // Runs the option (optTipo index) once.
    void correr(frmInterfazContableOzmar* v, const char* opcion)
    {
        // Emptied before each run, so that textos() gives the messages of this run and not those
        // of an earlier one on the same window.
        Mensajes::limpiarRegistro();
        prueba::ctl<QRadioButton>(v, opcion)->click();
        prueba::ctl<QPushButton>(v, "btnAceptar")->click();
        // click() returns when the run is over. The button must be usable again by then, because
        // the tests run options repeatedly on one window.
        QVERIFY(prueba::ctl<QPushButton>(v, "btnAceptar")->isEnabled());
    }

private slots:
    void init() { prueba::abrirBasesDeOficina(c, o); }
    void cleanup()
    {
        // Connections are closed and the message mode reset after each test; Mensajes is used
        // through static calls, so its mode would otherwise last into the next one.
        o.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    void compras_y_transferencias()
    {
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        correr(v.get(), "optTipo1");
        QCOMPARE(textos(), QStringList({QStringLiteral("Proceso finalizado con exito...!"),
                                        QStringLiteral("Proceso finalizado con exito...!")}));
        // Purchases and their returns share type 010: 7 lines come from the purchases and 3 from
        // the returns, as the refused run in the next test shows.
        QCOMPARE(lineas("010", "J-1"), 10);
        // The label keeps the caption of the pass that ran last, so the returns came second.
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "lblMensaje")->text(),
                 QStringLiteral("Generando Interfaz de Devoluciones en Compras ..."));
        captura(v.get(), "interfaz_ozmar_compras");
        correr(v.get(), "optTipo1");
        QCOMPARE(textos(), QStringList({QStringLiteral("No existen registros para subir la interfaz de compras ...!"),
                                        QStringLiteral("No existen registros para subir la interfaz devoluciones en compras ...!")}));

        correr(v.get(), "optTipo2");
        QCOMPARE(textos(), QStringList({QStringLiteral("Proceso finalizado con exito...!"),
                                        QStringLiteral("Proceso finalizado con exito...!")}));
        // One transfer and one return, each with 2 lines in the head company and 2 in the branch.
        QCOMPARE(lineas("016", "J-1"), 2);
        QCOMPARE(lineas("016", "S-1"), 2);
        QCOMPARE(lineas("017", "J-1"), 2);
        QCOMPARE(lineas("017", "S-1"), 2);
        captura(v.get(), "interfaz_ozmar_transferencias");
        correr(v.get(), "optTipo2");
        QCOMPARE(textos(),
                 QStringList({QStringLiteral("No existen registros para subir la interfaz de transferencias ...!"),
                              QStringLiteral("No existen registros para subir la interfaz de devoluciones de transferencias ...!")}));
        // Every voucher balances; no line carries a fixed user.
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT SUM(ValorDebito) - SUM(ValorCredito) FROM MOVIMIENTO")), 0);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Usuario <> 'ADMIN'")), 0);
        // descargar() unloads the window, and release() then gives up the pointer without
        // deleting, so v does not destroy the window when the test ends.
        v->descargar();
        v.release();
    }

    // The purchases pass refused: the returns pass runs and makes its own
    // checks.
    void compras_rechazadas_devoluciones_siguen()
    {
        // A third party that the purchases need and the returns do not, so the same run has one
        // pass refused and the other posted.
        c.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'E-0001'"));
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        correr(v.get(), "optTipo1");
        // First the missing third party by code and name, then the refusal that closes the
        // purchases pass, then the success of the returns.
        QCOMPARE(textos(), QStringList({QStringLiteral("El Tercero: E-0001 / IMPORT TRADING LTD No existe... Proceda a crearlo...!"),
                                        QStringLiteral("La Interfaz de compra no procede ... En Libranta no existe algún tercero...!"),
                                        QStringLiteral("Proceso finalizado con exito...!")}));
        QCOMPARE(lineas("010", "J-1"), 3);
        // The refused purchases stay unmarked, so they are still pending once the third party has
        // been created.
        QCOMPARE(prueba::contar(o, QStringLiteral("SELECT COUNT(*) FROM COMPRAS WHERE InterContable = 1")), 0);
        v->descargar();
        v.release();
    }
};

LIBRANTA_DB_TEST(PruebaVentanaPasesOzmar)
#include "ventana_pases_test.moc"
