#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>

#include "consolidation/consolidacion.h"
#include "consolidation/frmconsolidacion.h"
#include "consolidation/tests/datos_consolidacion.h"
#include "grid/catalogo.h"
#include "grid/spread.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

using namespace lib;
using prueba::contar;

// The window as the journal opens it: by name, with its two properties,
// modal over the journal; its toolbar by the user's rights on the journal
// entry's node; its keys and fields. With LIBRANTA_CAPTURAS set to a
// folder, the window is saved there as pictures.
class PruebaVentanaConsolidacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    std::unique_ptr<frmPrincipal> principal;
    prueba::DialogosConsolidacion dialogos;

    void captura(QWidget* w, const QString& nombre)
    {
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        if (carpeta.isEmpty() || !w)
            return;
        QDir().mkpath(carpeta);
        QTest::qWait(50);
        w->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
    }
    frmConsolidacion* crear()
    {
        Ventana* v = RegistroVentanas::instancia().crear(consolidacion::NombreVentana);
        auto* f = qobject_cast<frmConsolidacion*>(v);
        if (!f)
            return nullptr;
        f->setProperty("EmpresaDestino", QStringLiteral("S-1"));
        f->setProperty("LineaRegistro", 7);
        return f;
    }
    template <class T>
    T* control(QWidget* v, const char* nombre)
    {
        return v->findChild<T*>(QLatin1String(nombre));
    }
    void teclear(QWidget* w, const QString& texto)
    {
        w->setFocus();
        QTest::keyClicks(w, texto);
    }
    void enter(QWidget* w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeConsolidacion(c);
        prueba::sesionDe(prueba::contexto());
        sesion().AgenteRetencionEmpresa = 1;
        sesion().NombreDelSistema = QStringLiteral("Libranta");
        prueba::espejo(c);
        dialogos = {};
        frmConsolidacion::setAjustePrueba([this](InteraccionConsolidacion& io) {
            io.preguntar = [this](const QString& t) {
                dialogos.preguntas << t;
                return dialogos.respuesta;
            };
        });
        principal = std::make_unique<frmPrincipal>();
        principal->cargar(false);
        principal->show();
    }
    void cleanup()
    {
        frmConsolidacion::setAjustePrueba({});
        frmCatalogo::setGanchoPrueba({});
        principal.reset();
        prueba::cerrarBaseDelDiario(c);
    }

    void abrePorNombreYDejaElEstadoDelDiario()
    {
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'SISTEMAS')"));
        sesion().AccionRegistro = AccNuevo; // the journal's, under the window
        frmConsolidacion* v = crear();
        QVERIFY(v);
        QVERIFY(v->cargar());
        QCOMPARE(v->windowTitle(), QStringLiteral("Movimientos de Consolidación"));
        QCOMPARE(v->tlbregistro()->cantidadBotones(), 6);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));
        QVERIFY(!v->tlbregistro()->visibleYHabilitado(QStringLiteral("Modificar"))); // the mirror line
        QCOMPARE(control<QLineEdit>(v, "txtCodigo")->text(), QStringLiteral("S-1"));
        QCOMPARE(control<QLineEdit>(v, "txtCuenta")->text(), QStringLiteral("1105002"));
        QCOMPARE(v->grilla()->filasConDatos(), 1);
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
        v->show();
        v->activar();
        QVERIFY(!principal->barra() || principal->barra()->isVisibleTo(principal.get()));
        captura(v, QStringLiteral("consolidacion-apertura"));

        // Alt+N, then a line keyed in the fields; "," in the debit is the
        // separator, in Doc. 2 it stays a comma.
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNuevo));
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
        QLineEdit* cuenta = control<QLineEdit>(v, "txtCuenta");
        cuenta->selectAll();
        teclear(cuenta, QStringLiteral("11x01001"));
        QCOMPARE(cuenta->text(), QStringLiteral("1101001"));
        enter(cuenta);
        QCOMPARE(control<QLineEdit>(v, "txtNombreCuenta")->text(), QStringLiteral("CAJA PRINCIPAL"));
        QLineEdit* debito = control<QLineEdit>(v, "txtDebito");
        debito->setFocus();
        debito->selectAll();
        QTest::keyClicks(debito, QStringLiteral("1000,5"));
        QCOMPARE(debito->text(), QStringLiteral("1000.5"));
        QTest::keyClicks(debito, QStringLiteral("-."));
        QCOMPARE(debito->text(), QStringLiteral("1000.5"));
        captura(v, QStringLiteral("consolidacion-nueva-linea"));
        enter(control<QLineEdit>(v, "txtCredito"));
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNinguna));
        QCOMPARE(v->grilla()->filasConDatos(), 2);
        QCOMPARE(control<QLabel>(v, "lblTotalDebito")->text(), QStringLiteral("1,000.50"));
        captura(v, QStringLiteral("consolidacion-guardada"));

        // Esc while editing does nothing; browsing, it closes the window
        // and the journal's state is as it was.
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->descargada());
        QTest::keyClick(v, Qt::Key_C, Qt::AltModifier);
        QPointer<frmConsolidacion> vivo(v);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!vivo || vivo->descargada());
        QCOMPARE(sesion().AccionRegistro, int(AccNuevo));
    }

    void botonesPorDerechos()
    {
        // ANA's own group holds nothing on the journal's node: only "Salir".
        frmConsolidacion* v = crear();
        QVERIFY(v && v->cargar());
        QCOMPARE(v->tlbregistro()->cantidadBotones(), 1);
        QVERIFY(v->tlbregistro()->visibleYHabilitado(QStringLiteral("Salir")));
        QTest::keyClick(v, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(v->modelo()->AccionRegistro, int(AccNinguna));
        v->descargar();
    }

    void sinComprobanteDeConsolidacion()
    {
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION"));
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTE SET Consolidacion = 0"));
        frmConsolidacion* v = crear();
        QVERIFY(v);
        QVERIFY(!v->cargar());
        QCOMPARE(Mensajes::ultimoTexto(), consolidacion::MsgSinComprobante);
    }
};

LIBRANTA_DB_TEST(PruebaVentanaConsolidacion)
#include "ventana_test.moc"
