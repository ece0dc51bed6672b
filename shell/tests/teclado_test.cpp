#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "reports/imprimir.h"
#include "services/archivos.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/protocolo.h"
#include "shell/tests/fixture.h"

using namespace lib;

namespace {

// A record window over the cost-centre node (the administrator's group is
// granted every option there): a code box and a name box, disabled while
// browsing as in any catalogue window.
class frmTeclas : public VentanaRegistro {
public:
    QLineEdit* txtCodigo = new QLineEdit(this);
    QLineEdit* txtNombre = new QLineEdit(this);
    QStringList llamadas;
    bool falla = false;

    frmTeclas()
    {
        setObjectName(QStringLiteral("frmTeclas"));
        setWindowTitle(QStringLiteral("Centros de Costos"));
        auto* l = new QVBoxLayout(this);
        l->setMenuBar(tlbregistro());
        l->addWidget(txtCodigo);
        l->addWidget(txtNombre);
        declararControles({txtCodigo, txtNombre});
        CargarBarra(QStringLiteral("mnu_centrocosto"), *this);
        navegar();
    }
    void navegar()
    {
        txtCodigo->setEnabled(false);
        txtNombre->setEnabled(false);
    }
    Operaciones operaciones() const override { return OpNuevo | OpModificar | OpCancelar | OpGuardar | OpEliminar; }
    void Nuevo() override
    {
        llamadas << QStringLiteral("Nuevo");
        if (falla)
            throw ErrorBD(TipoErrorBD::ConexionPerdida, QStringLiteral("08006"), QStringLiteral("se perdió la conexión"));
        txtCodigo->setEnabled(true);
        txtNombre->setEnabled(true);
        txtCodigo->setFocus();
    }
    void Modificar() override { Nuevo(); }
    void Cancelar() override { navegar(); }
    bool Guardar() override
    {
        llamadas << QStringLiteral("Guardar");
        if (falla)
            throw ErrorBD(TipoErrorBD::Otro, QStringLiteral("23000"), QStringLiteral("violación de restricción"));
        navegar();
        return true;
    }
    bool Eliminar() override
    {
        throw ErrorBD(TipoErrorBD::Integridad, QStringLiteral("23503"), QStringLiteral("el centro tiene movimientos"));
    }
    void DespuesDeNavegar(int codigo, bool) override { llamadas << QStringLiteral("despues %1").arg(codigo); }
};

// The key goes where the keyboard would send it: the focus widget, else the
// active window.
void pulsar(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(destino);
    QTest::keyClick(destino, Qt::Key(tecla), m);
}

} // namespace

// The keyboard of the record windows and of the main window.
class PruebaTeclado : public QObject {
    Q_OBJECT
    std::unique_ptr<frmPrincipal> p;
    QPointer<frmTeclas> v;

    // The main window, shown and active, with the record window in front
    // in its work area, browsing.
    void abrir()
    {
        p = std::make_unique<frmPrincipal>();
        p->cargar(false);
        p->ArmarMenuPadre();
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        v = new frmTeclas;
        v->cargar();
        QMdiSubWindow* marco = p->area()->addSubWindow(v);
        marco->show();
        p->area()->setActiveSubWindow(marco);
        QTRY_COMPARE(p->area()->activeSubWindow(), marco);
        QVERIFY(!p->menuBar()->isVisible()); // a record window in front hides the menu
        QVERIFY(!v->txtCodigo->hasFocus() && !v->txtNombre->hasFocus());
    }

private slots:
    void cleanupTestCase() { Conexion::principal().cerrar(); }
    void init()
    {
        fixture::baseConUsuarios();
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().NombreDelSistema = QStringLiteral("Libranta");
    }
    void cleanup()
    {
        if (v)
            v->setAccionRegistro(AccNinguna);
        p.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A stand-alone record window (as the counterpart editor opened over the
    // journal) closing leaves the main menu and toolbar hidden while the
    // child window is still in front.
    void ventana_modal_no_muestra_el_menu()
    {
        abrir();
        QPointer<frmTeclas> m = new frmTeclas;
        m->fijarHija(false);
        QVERIFY(m->cargar());
        QVERIFY(m->descargar());
        QVERIFY(!p->menuBar()->isVisible());
        QVERIFY(v && !v->descargada());
        QVERIFY(v->descargar());
        QVERIFY(!p->menuBar()->isHidden()); // the child's unload shows it again
    }

    // Shown modally and closed: the main window gets the keyboard back.
    void ventana_modal_devuelve_el_teclado()
    {
        abrir();
        QPointer<frmTeclas> m = new frmTeclas;
        m->fijarHija(false);
        QVERIFY(m->cargar());
        QTimer::singleShot(0, m, [m] {
            QTRY_VERIFY(m->isActiveWindow());
            m->descargar();
        });
        m->mostrarModal();
        QTRY_VERIFY(p->isActiveWindow());
    }

    // Browsing, no field has the focus: the window's keys still act.
    void atajos_sin_foco_en_un_campo()
    {
        abrir();
        pulsar(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->llamadas, (QStringList{QStringLiteral("Nuevo"), QStringLiteral("despues 1")}));
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        pulsar(Qt::Key_C, Qt::AltModifier);
        QCOMPARE(v->accionRegistro(), int(AccCancelar));
        QVERIFY(!v->txtCodigo->isEnabled());
        pulsar(Qt::Key_Escape);
        QVERIFY(!v || v->descargada());
    }

    // A key acts only on a visible, enabled button; an Alt combination that
    // is no key types nothing into the field.
    void atajos_solo_con_boton_visible_y_habilitado()
    {
        abrir();
        pulsar(Qt::Key_G, Qt::AltModifier); // "Guardar" is disabled while browsing
        QVERIFY(v->llamadas.isEmpty());
        v->tlbregistro()->boton(QStringLiteral("Nuevo"))->setVisible(false);
        pulsar(Qt::Key_N, Qt::AltModifier);
        QVERIFY(v->llamadas.isEmpty());
        v->tlbregistro()->boton(QStringLiteral("Nuevo"))->setVisible(true);
        pulsar(Qt::Key_N, Qt::AltModifier);
        QVERIFY(v->txtCodigo->hasFocus());
        pulsar(Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier);
        pulsar(Qt::Key_X, Qt::AltModifier);
        QCOMPARE(v->txtCodigo->text(), QString());
        pulsar(Qt::Key_Escape); // "Salir" is disabled while editing
        QVERIFY(v && !v->descargada());
        QTest::keyClicks(v->txtCodigo, QStringLiteral("a1"));
        QCOMPARE(v->txtCodigo->text(), QStringLiteral("a1")); // plain typing is untouched
    }

    // The main window's own keys live on while the menu bar is hidden.
    void atajos_del_principal_con_el_menu_oculto()
    {
        abrir();
        sesion().RutaReporteActual = prueba::carpetaTemporal() + QStringLiteral("/sin-ayuda/REPORTES");
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnNo});
        pulsar(Qt::Key_F1);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El arhivo de ayuda no existe! Desea ubicarlo usted mismo?"));
        Mensajes::responderCon({BtnNo});
        pulsar(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¿Desea abandonar el sistema?"));
        QVERIFY(p->isVisible());
    }

    // F1 opens the help delivered beside the delivered layouts, with no
    // report folder set or with the delivered one set; every picture the
    // page shows and every place it links to is there. With no program for
    // the page's type, the user is told where the file is.
    void f1_abre_la_ayuda_entregada_data()
    {
        QTest::addColumn<QString>("carpetaReportes");
        QTest::newRow("sin carpeta de reportes") << QString();
        QTest::newRow("los reportes entregados") << CarpetaReportesPredeterminada();
    }
    void f1_abre_la_ayuda_entregada()
    {
        QFETCH(QString, carpetaReportes);
        abrir();
        sesion().RutaReporteActual = carpetaReportes;
        const frmPrincipal::AbrirDocumento antes = frmPrincipal::abrirDocumento();
        QStringList abiertos;
        frmPrincipal::abrirDocumento() = [&](const QString& r) {
            abiertos << r;
            return true;
        };
        Mensajes::limpiarRegistro();
        pulsar(Qt::Key_F1);
        frmPrincipal::abrirDocumento() = [](const QString&) { return false; };
        pulsar(Qt::Key_F1);
        frmPrincipal::abrirDocumento() = antes;
        const QString entregada =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/libranta/Ayuda.htm"));
        QCOMPARE(abiertos, QStringList{entregada});
        QCOMPARE(Mensajes::ultimoTexto(), MensajeSinPrograma(entregada));

        QFile abierta(entregada), fuente(QStringLiteral(LIBRANTA_AYUDA_FUENTE));
        QVERIFY(abierta.open(QIODevice::ReadOnly) && fuente.open(QIODevice::ReadOnly));
        const QByteArray pagina = abierta.readAll();
        QCOMPARE(pagina, fuente.readAll()); // the build copied the help as it is
        const QString html = QString::fromUtf8(pagina);
        const QDir carpeta = QFileInfo(entregada).dir();
        int imagenes = 0;
        for (const auto& m : QRegularExpression(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\"")).globalMatch(html)) {
            ++imagenes;
            QVERIFY2(QFileInfo(carpeta.filePath(m.captured(1))).isFile(), qPrintable(m.captured(1)));
        }
        QVERIFY(imagenes > 20);
        for (const auto& m : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html))
            QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(m.captured(1))), qPrintable(m.captured(1)));
    }

    // The frame's close box while a record is being added or modified asks
    // first; "No" keeps the window and what was typed.
    void cerrar_con_registro_en_edicion()
    {
        abrir();
        QMdiSubWindow* marco = v->marco();
        pulsar(Qt::Key_M, Qt::AltModifier);
        v->txtNombre->setText(QStringLiteral("VENTAS"));
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnNo});
        QVERIFY(!marco->close());
        QCOMPARE(Mensajes::ultimoTexto(),
                 QStringLiteral("Esta modificando un registro en Centros de Costos ¿Desea cancelar la operación?"));
        QCOMPARE(Mensajes::registrados().last().porDefecto, int(BtnNo));
        QVERIFY(v && !v->descargada());
        QCOMPARE(v->txtNombre->text(), QStringLiteral("VENTAS"));
        // The main window's closing sequence asks once for the window in front.
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi, BtnNo});
        QVERIFY(!p->close());
        QCOMPARE(Mensajes::registrados().size(), 2);
        QCOMPARE(Mensajes::registrados().first().texto,
                 QStringLiteral("Esta modificando un registro en Centros de Costos ¿Desea cancelar la operación?"));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¿Desea abandonar el sistema?"));
        QVERIFY(!v || v->descargada());
    }

    void cerrar_sin_edicion_no_pregunta()
    {
        abrir();
        Mensajes::limpiarRegistro();
        QVERIFY(v->marco()->close());
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    // A failing operation of the window is shown ("Error", its text) and the
    // record and its edit state stay as they were.
    void error_de_la_operacion_se_muestra()
    {
        abrir();
        v->falla = true;
        Mensajes::limpiarRegistro();
        pulsar(Qt::Key_N, Qt::AltModifier);
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados().first().titulo, QStringLiteral("Error"));
        QCOMPARE(Mensajes::registrados().first().icono, Icono::Critico);
        // What happened and what to do, in Spanish; the engine's words behind.
        QVERIFY2(Mensajes::ultimoTexto().startsWith(QStringLiteral("Se perdió la conexión con la base de datos")),
                 qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(Mensajes::registrados().first().detalle, QStringLiteral("Código 08006: se perdió la conexión"));
        QCOMPARE(v->accionRegistro(), int(AccNinguna));
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        QCOMPARE(v->llamadas, QStringList{QStringLiteral("Nuevo")}); // no after-call

        v->falla = false;
        pulsar(Qt::Key_N, Qt::AltModifier);
        v->falla = true;
        Mensajes::limpiarRegistro();
        pulsar(Qt::Key_G, Qt::AltModifier);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("La base de datos rechazó la operación. No se guardó nada."));
        QVERIFY2(Mensajes::registrados().last().detalle.endsWith(QStringLiteral("violación de restricción")),
                 qPrintable(Mensajes::registrados().last().detalle));
        QCOMPARE(v->accionRegistro(), int(AccNuevo)); // still adding
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Guardar")));
        QVERIFY(v->txtCodigo->isEnabled());

        v->falla = false;
        pulsar(Qt::Key_C, Qt::AltModifier);
        Mensajes::limpiarRegistro();
        Mensajes::responderCon({BtnSi});
        pulsar(Qt::Key_E, Qt::AltModifier);
        QCOMPARE(Mensajes::registrados().size(), 2); // the question, then the error alone
        QVERIFY(Mensajes::ultimoTexto().startsWith(QStringLiteral("La base de datos rechazó el cambio")));
        QCOMPARE(Mensajes::registrados().last().detalle, QStringLiteral("Código 23503: el centro tiene movimientos"));
        QCOMPARE(v->accionRegistro(), int(AccCancelar));
    }
};
LIBRANTA_DB_TEST(PruebaTeclado)

// The generic check shows the field it refuses: its tab comes to the front
// and the field takes the focus.
class PruebaValidarFoco : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Mensajes::modoPrueba(); }
    void campo_en_otra_pestana()
    {
        QWidget w;
        auto* lay = new QVBoxLayout(&w);
        auto* pestanas = new QTabWidget;
        lay->addWidget(pestanas);
        auto* uno = new QWidget;
        auto* dos = new QWidget;
        auto* txtNombre = new QLineEdit(uno);
        auto* txtRuta = new QLineEdit(dos);
        pestanas->addTab(uno, QStringLiteral("Generales"));
        pestanas->addTab(dos, QStringLiteral("Conectividad"));
        txtNombre->setText(QStringLiteral("lleno"));
        asignarEtiqueta(txtNombre, QStringLiteral("C_OB_Nombre"));
        asignarEtiqueta(txtRuta, QStringLiteral("C_OB_Ruta"));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Mensajes::limpiarRegistro();
        QVERIFY(!ValidarControles({txtNombre, txtRuta}));
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        QCOMPARE(pestanas->currentIndex(), 1);
        QTRY_VERIFY(txtRuta->hasFocus());
    }
};
LIBRANTA_TEST(PruebaValidarFoco)

#include "teclado_test.moc"
