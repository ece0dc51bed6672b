// The window "Interfaz Contable Ozmar" as a user drives it: the working
// month's dates, the options of a head company and of a branch, a run of
// the sales option, a second run that posts nothing and says so, no
// connection.
#include <QtTest/QtTest>

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include "datos_oficina.h"
#include "interfaces/backoffice/frminterfazcontableozmar.h"
#include "testkit/ventanas.h"

using namespace lib;

// The tests go through the window's own controls and judge a run by its messages, its
// VentaProcesada flag and the voucher lines in the accounting database. The window uses the main
// connection, hence the reference c.
class PruebaVentanaInterfazOzmar : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    Conexion o{QStringLiteral("oficina")};

    // Counts per voucher type and company, because a branch's run writes to two companies under
    // different types.
    qlonglong lineas(const char* tipo, const char* empresa)
    {
        return prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = ? AND Empresa = ?"),
                              {QLatin1String(tipo), QLatin1String(empresa)});
    }

private slots:
    void init() { prueba::abrirBasesDeOficina(c, o); }
    void cleanup()
    {
        o.cerrar();
        c.cerrar();
        Mensajes::modoNormal();
    }

    // A long pass text wraps under the dates: both show a whole date and
    // the caption fits the title bar.
    void textos_enteros()
    {
        QMdiArea area;
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        // The window is measured inside an MDI area, where its caption has to fit a title bar.
        prueba::mostrarEnArea(area, v.get());
        prueba::ctl<QLabel>(v.get(), "lblMensaje")->setText(QStringLiteral("Generando la interfaz de ventas y devoluciones de venta "
                                                                            "de la sucursal, día por día, con el costo de venta de cada artículo"));
        // Makes the layout take in the new text at once; otherwise the label's old geometry could
        // still be in place when it is measured.
        v->layout()->activate();
        // Gives the text found cut, or an empty string when none is; the failure message then
        // shows which one.
        const QString cortado = prueba::textoCortado(v.get());
        QVERIFY2(cortado.isEmpty(), qPrintable(cortado));
        captura(v.get(), "interfaz_ozmar-textos");
        v->descargar();
        v.release();
    }

    void matriz_contabiliza_las_ventas_una_vez()
    {
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        auto* desde = prueba::ctl<QDateEdit>(v.get(), "dtpDesde");
        auto* hasta = prueba::ctl<QDateEdit>(v.get(), "dtpHasta");
        QCOMPARE(desde->date(), QDate(2026, 12, 1));
        QCOMPARE(hasta->date(), QDate(2026, 12, 31));
        // The limits are those of the working month, so the start cannot go before 1 December nor
        // the end past the 31st.
        QCOMPARE(desde->minimumDate(), QDate(2026, 12, 1));
        QCOMPARE(hasta->maximumDate(), QDate(2026, 12, 31));
        // In this loop o is the name of a radio button and hides the back-office connection of the
        // same name.
        for (const char* o : {"optTipo0", "optTipo1", "optTipo2"})
            QVERIFY(prueba::ctl<QRadioButton>(v.get(), o)->isEnabled());
        // TipoInterfaz is the button's index plus one: optTipo0 gives 1, optTipo1 gives 2 and
        // optTipo2 gives 3.
        QCOMPARE(v->TipoInterfaz, 1);
        prueba::ctl<QRadioButton>(v.get(), "optTipo2")->click();
        QCOMPARE(v->TipoInterfaz, 3);
        prueba::ctl<QRadioButton>(v.get(), "optTipo1")->click();
        QCOMPARE(v->TipoInterfaz, 2);
        // Back to the sales option, since the run below uses whichever option was chosen last.
        prueba::ctl<QRadioButton>(v.get(), "optTipo0")->click();
        QCOMPARE(v->TipoInterfaz, 1);
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "lblEmpresaSeleccionada")->text(), QStringLiteral("EMPRESA J-1"));

        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        // Sales finish first and cost of sales last, so the sales message is the last but one.
        // With fewer than two messages value() gives an empty one, and the comparison fails
        // without reading out of range.
        QCOMPARE(Mensajes::registrados().value(Mensajes::registrados().size() - 2).texto,
                 QStringLiteral("Proceso (Interfaz de venta) finalizado con exito...!"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso (Interfaz Costo de Venta) finalizado con exito...!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        QVERIFY(v->VentaProcesada);
        QCOMPARE(lineas("009", "J-1"), 14);
        QVERIFY(prueba::ctl<QPushButton>(v.get(), "btnAceptar")->isEnabled());
        // A finished run leaves the window loaded, so the second run can be made from it.
        QVERIFY(!v->descargada());
        captura(v.get(), "interfaz_ozmar");

        // The second run finds nothing pending and says so; cost of sales
        // does not follow.
        Mensajes::limpiarRegistro();
        // Nothing was changed since the first run, so what stops a second posting is what that run
        // left behind.
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existen registros para subir la interfaz de ventas ...!"));
        QCOMPARE(Mensajes::registrados().last().titulo, QStringLiteral("Información"));
        // The flag tells about the latest run: it was true after the first one and must go back to
        // false when nothing is posted.
        QVERIFY(!v->VentaProcesada);
        QCOMPARE(lineas("009", "J-1"), 14);
        v->descargar();
        v.release();
    }

    void sucursal_solo_ventas_con_espejo()
    {
        // The current company is set before the window is opened, because the state of the options
        // is checked right after opening, with nothing done in between.
        sesion().EmpresaActual = QStringLiteral("S-1");
        sesion().NombreEmpresaActual = QStringLiteral("EMPRESA S-1");
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        QVERIFY(prueba::ctl<QRadioButton>(v.get(), "optTipo0")->isEnabled());
        // Purchases and transfers are closed to a branch; the sales option is the one it can run.
        QVERIFY(!prueba::ctl<QRadioButton>(v.get(), "optTipo1")->isEnabled());
        QVERIFY(!prueba::ctl<QRadioButton>(v.get(), "optTipo2")->isEnabled());
        captura(v.get(), "interfaz_ozmar_sucursal");
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::registrados().value(Mensajes::registrados().size() - 2).texto,
                 QStringLiteral("Proceso (Interfaz de venta) finalizado con exito...!"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso (Interfaz Costo de Venta) finalizado con exito...!"));
        QCOMPARE(lineas("009", "S-1"), 14);
        // Besides its own 14 lines of type 009, the branch's run writes 6 lines of type 021 in the
        // head company's books.
        QCOMPARE(lineas("021", "J-1"), 6);
        Mensajes::limpiarRegistro();
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existen registros para subir la interfaz de ventas ...!"));
        // The branch's lines stay at 14: the exactly-once rule holds for its sales as it does for
        // the head company's.
        QCOMPARE(lineas("009", "S-1"), 14);
        v->descargar();
        v.release();
    }

    void sin_conexion()
    {
        // There is no WHERE, so no company keeps a setting. The member o is still open from
        // init(), which shows that the window makes its own connection from this column and does
        // not borrow an open one.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET BaseDatosOzmar = NULL"));
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se pudo conectar con la base de datos de la tienda seleccionada...!"));
        // No connection is shown with the exclamation icon, and the run ends there: no sales
        // processed and no line posted.
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
        QVERIFY(!v->VentaProcesada);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        v->descargar();
        v.release();
    }

    // The account map empty on the first run: the sales pass refuses.
    void parametros_vacios()
    {
        // With no row to read, the map keeps its empty codes, and an empty code counts as missing.
        o.ejecutar(QStringLiteral("DELETE FROM PARAMETROS"));
        auto v = abrir<frmInterfazContableOzmar>("mnu_interozmar");
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        // The two spaces after "código:" are where the empty code stands. The check of the store's
        // sales third party is the one that stops the pass.
        QCOMPARE(Mensajes::ultimoTexto(),
                 QStringLiteral("La Interfaz de venta no procede ... El tercero Venta-Tienda con el código:  no existe..."));
        QVERIFY(!v->VentaProcesada);
        v->descargar();
        v.release();
    }
};

LIBRANTA_DB_TEST(PruebaVentanaInterfazOzmar)
#include "ventana_test.moc"
