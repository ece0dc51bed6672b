// The store interface window: its pickers bounded to the working month,
// the store's catalog, a posting attempt from "&Aceptar" to its message
// on a store database found by its catalog name, and the connection
// failure.
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QDeadlineTimer>
#include <QTimer>
#include <QtTest/QtTest>

#include "datos_tienda.h"
#include "interfaces/pos/frminterfazcontablepuntodeventa.h"
#include "interfaces/pos/reglastienda.h"
#include "testkit/ventanas.h"

using namespace lib;

// Opens the real window against an accounting database and, where a case needs it, a store
// database created under the name the window works out, then presses its buttons and checks
// messages, result and rows. The accounting side uses the main connection, which init prepares
// anew before each slot; the store side uses t, which stays closed until crearTienda opens it. The
// company comes from the session, so a slot sets that before it opens the window. Messages are
// either recorded, for checks on their text, or really shown, for the captures. cleanup drops the
// store database again.
class PruebaVentanaTienda : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    Conexion t{QStringLiteral("tienda-prueba")};
    // Parameters of the accounting database last opened by init; they place the store database on
    // the same server and tell cleanup which engine it has to clear up.
    ParametrosConexion contable_;

    // The store database of company `empresa` under the name the window
    // looks it up by, filled with the fixture's days.
    void crearTienda(const QString& empresa, bool demo = false)
    {
        // Uses the same function and head office as the window's own lookup, so S-1 gives J1_S1
        // and J-1 gives J1_1. A name made any other way would not be found.
        const QString catalogo = catalogoTienda(empresa, QStringLiteral("J-1"));
        prueba::abrirBaseTiendaNueva(c, t, contable_, catalogo);
        if (demo) {
            crearEsquemaTienda(t);
            cargarDemoTienda(t, QDate(2026, 12, 1));
        } else {
            prueba::cargarTiendaPrueba(t);
        }
    }
    // The message box the next click shows, saved and closed: looked for
    // until it appears, however long the run before it takes (a minute at
    // the most).
    static void capturarMensaje(const QString& nombre)
    {
        // Created on the heap without a parent because it has to outlive this function: it ticks
        // later, inside the event loop of the modal message box.
        auto* reloj = new QTimer;
        reloj->setInterval(50);
        const QDeadlineTimer limite(60000);
        // Everything is captured by value, since the locals are gone by the time the first tick
        // comes.
        QObject::connect(reloj, &QTimer::timeout, [reloj, nombre, limite] {
            QWidget* w = QApplication::activeModalWidget();
            // Keeps polling while there is no box and time is left. Once the minute is over it
            // falls through and the timer is removed without a capture, which fails nothing by
            // itself.
            if (!w && !limite.hasExpired())
                return;
            // Stopped before the capture, so no further tick can enter here if events are
            // processed meanwhile. The timer is running its own signal at this point, hence
            // deleteLater and not delete.
            reloj->stop();
            reloj->deleteLater();
            if (w) {
                prueba::captura(w, nombre);
                // Closing the box lets the click that opened it return; without this the test
                // would hang there.
                w->close();
            }
        });
        reloj->start();
    }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirContableTienda(c);
        // Read right after the accounting database is opened, since these are the parameters of
        // the last opening; the next call then records them as the store's server.
        contable_ = prueba::ultimosParametros();
        prueba::fijarServidorTienda(c, contable_);
    }
    void cleanup()
    {
        // Slots that create no store leave t closed and skip all this. It also makes a second call
        // harmless, as happens after demostracion, which calls cleanup itself.
        if (t.abierta()) {
            // The name is taken while the connection is still open, because it is needed after
            // closing.
            const QString catalogo = t.baseDatos();
            t.cerrar();
            // PostgreSQL refuses to drop a database that has connections, so t is closed first and
            // the order goes through c. With the other engine the database is a file and is
            // deleted.
            if (contable_.motor == Motor::PostgreSQL)
                c.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(QFileInfo(catalogo).fileName()));
            else
                QFile::remove(catalogo);
        }
    }

    void selectores_data()
    {
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDate>("ultimo");
        // The last day follows the year: 2028 gives 29 February, 2027 gives 28.
        QTest::newRow("febrero bisiesto") << 2 << 2028 << QDate(2028, 2, 29);
        QTest::newRow("febrero") << 2 << 2027 << QDate(2027, 2, 28);
        QTest::newRow("diciembre") << 12 << 2026 << QDate(2026, 12, 31);
        QTest::newRow("abril") << 4 << 2026 << QDate(2026, 4, 30);
    }
    void selectores()
    {
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QDate, ultimo);
        // Set before the window is opened, which takes its dates from the working month.
        sesion().MesProceso = mes;
        sesion().AnoProceso = ano;
        auto v = abrir<frmInterfazContablePuntoDeVenta>("mnu_interpuntoventa");
        auto* desde = prueba::ctl<QDateEdit>(v.get(), "dtpDesde");
        auto* hasta = prueba::ctl<QDateEdit>(v.get(), "dtpHasta");
        QCOMPARE(desde->date(), QDate(ano, mes, 1));
        QCOMPARE(hasta->date(), ultimo);
        for (QDateEdit* d : {desde, hasta}) {
            QCOMPARE(d->minimumDate(), QDate(ano, mes, 1));
            QCOMPARE(d->maximumDate(), ultimo);
        }
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "lblEmpresaSeleccionada")->text(), QStringLiteral("EMPRESA J-1"));
        // J-1 is its own head office here, so the suffix is its number, 1.
        QCOMPARE(v->ajustesTienda().baseDatos, QStringLiteral("J1_1"));
        QVERIFY(!sesion().ManejoGenerico);
    }

    // A long pass text wraps under the dates: both show a whole date and
    // the caption fits the title bar.
    void textos_enteros()
    {
        // Declared before the window so that it is destroyed after it; an area going first would
        // delete a window that had become its child.
        QMdiArea area;
        auto v = abrir<frmInterfazContablePuntoDeVenta>("mnu_interpuntoventa");
        prueba::mostrarEnArea(area, v.get());
        prueba::ctl<QLabel>(v.get(), "lblMensaje")->setText(QStringLiteral("Generando el comprobante de ventas del punto de venta "
                                                                            "de la sucursal, día por día, con las devoluciones de cada caja"));
        // Applies the new layout at once; otherwise the sizes checked next could still be those of
        // the shorter text.
        v->layout()->activate();
        // Empty when nothing is cut; otherwise the text found serves as the failure message.
        const QString cortado = prueba::textoCortado(v.get());
        QVERIFY2(cortado.isEmpty(), qPrintable(cortado));
        captura(v.get(), "interfaz_tienda-textos");
    }

    void sucursalDesdeLaVentana()
    {
        sesion().EmpresaActual = QStringLiteral("S-1");
        sesion().NombreEmpresaActual = QStringLiteral("EMPRESA S-1");
        crearTienda(QStringLiteral("S-1"));
        auto v = abrir<frmInterfazContablePuntoDeVenta>("mnu_interpuntoventa");
        QCOMPARE(v->ajustesTienda().baseDatos, QStringLiteral("J1_S1"));
        // Only the end date is moved; the start stays on the first day of the month.
        prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(prueba::kDia4);
        v->resize(400, 170);
        captura(v.get(), "interfaz_tienda");
        Mensajes::limpiarRegistro();
        // The click returns when the whole run is over, so message and result can be checked
        // straight after it.
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Proceso finalizado con exito...!"));
        QCOMPARE(v->ultimaSalida().comprobantes, 8);
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'S-1' AND TipoComprobante = '009'")),
                 12 + 4 + 4 + 3);
        // Both buttons must be usable again after a run, and the second click below depends on it.
        QVERIFY(prueba::ctl<QPushButton>(v.get(), "btnAceptar")->isEnabled());
        QVERIFY(prueba::ctl<QPushButton>(v.get(), "btnCancelar")->isEnabled());
        // The same range again: what was posted is not taken a second time, so the run finds no
        // information and warns with an exclamation icon.
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No existe información para la interfaz en el periodo seleccionado...!"));
        QCOMPARE(Mensajes::registrados().last().icono, Icono::Exclamacion);
    }

    // The demonstration store of a branch and of the head office, posted
    // as a user posts them, the messages as the user sees them.
    void demostracion()
    {
        struct Caso {
            const char* empresa;
            const char* ventana;
            const char* mensaje;
            int comprobantes;
        };
        // Both cases run over 1 to 3 December; the branch ends with 6 vouchers and the head office
        // with 3.
        for (const Caso& k : {Caso{"S-1", "tienda-01-sucursal", "tienda-02-sucursal-exito", 6},
                              Caso{"J-1", "tienda-03-casa-matriz", "tienda-04-casa-matriz-exito", 3}}) {
            sesion().EmpresaActual = QLatin1String(k.empresa);
            sesion().NombreEmpresaActual = QStringLiteral("EMPRESA ") + QLatin1String(k.empresa);
            crearTienda(QLatin1String(k.empresa), true);
            auto v = abrir<frmInterfazContablePuntoDeVenta>("mnu_interpuntoventa");
            prueba::ctl<QDateEdit>(v.get(), "dtpHasta")->setDate(QDate(2026, 12, 3));
            v->resize(400, 170);
            captura(v.get(), QLatin1String(k.ventana));
            // From here the message box is really shown and blocks the click, so the capture has
            // to be armed before clicking.
            Mensajes::modoNormal();
            capturarMensaje(QLatin1String(k.mensaje));
            prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
            // Back to recording, so that a later message does not wait for a user.
            Mensajes::modoPrueba();
            QCOMPARE(v->ultimaSalida().estado, SalidaTienda::Contabilizado);
            QCOMPARE(v->ultimaSalida().comprobantes, k.comprobantes);
            // The demonstration days balance in cents, as every voucher does.
            QCOMPARE(prueba::contar(c, QStringLiteral("SELECT SUM(ValorDebito) - SUM(ValorCredito) FROM MOVIMIENTO WHERE Empresa = ?"),
                                    {QLatin1String(k.empresa)}),
                     0);
            // The repeated click is made for the last case alone, which is enough to capture the
            // message of an empty run.
            if (QLatin1String(k.empresa) == QLatin1String("J-1")) {
                Mensajes::modoNormal();
                capturarMensaje(QStringLiteral("tienda-05-sin-informacion"));
                prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
                Mensajes::modoPrueba();
                QCOMPARE(v->ultimaSalida().estado, SalidaTienda::SinInformacion);
            }
            // The next case opens another store on t, so this one is closed and dropped now. The
            // accounting database stays, with the vouchers of the first case in it, which is why
            // the balance above is summed per company.
            cleanup();
        }
    }

    // No store database under the catalog name: both messages, nothing begun.
    void sinTienda()
    {
        // No store is created in this slot, so the lookup by catalog name has nothing to find.
        auto v = abrir<frmInterfazContablePuntoDeVenta>("mnu_interpuntoventa");
        Mensajes::limpiarRegistro();
        prueba::ctl<QPushButton>(v.get(), "btnAceptar")->click();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se pudo conectar con la base de datos de la tienda seleccionada...!"));
        QCOMPARE(Mensajes::registrados().size(), 2);
        // The title falls back to Libranta when the application has no name, as may be the case in
        // a test program.
        QCOMPARE(Mensajes::registrados().first().titulo, QCoreApplication::applicationName().isEmpty()
                                                              ? QStringLiteral("Libranta")
                                                              : QCoreApplication::applicationName());
        QCOMPARE(prueba::contar(c, QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        // Esc closes the window.
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QVERIFY(v->descargada());
        v.release(); // the window deletes itself once closed
    }
};

LIBRANTA_DB_TEST(PruebaVentanaTienda)
#include "ventana_test.moc"
