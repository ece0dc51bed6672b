#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "maintenance/frmrespaldarbd.h"
#include "maintenance/frmtransferenciadatos.h"
#include "maintenance/respaldo.h"
#include "maintenance/tests/datos_prueba.h"
#include "maintenance/transferencia.h"
#include "shell/barra.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

// The transfer and backup windows as a user drives them. With
// LIBRANTA_CAPTURAS set to a folder, each window is saved there.
class PruebaVentanasMantenimiento : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeMantenimiento(c());
        c().ejecutar(QStringLiteral("DELETE FROM USUARIOS WHERE CodUsuario = 'ADMIN'"));
        prueba::poblar(c(), 0);
        c().ejecutar(QStringLiteral("UPDATE USUARIOS SET Paswod = NULL"));
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ADMIN");
        s.EmpresaActual = s.MatrizActual = QStringLiteral("J-1");
        s.NombreEmpresaActual = QStringLiteral("EMPRESA D'J-1");
    }
    void cleanup()
    {
        activa_ = nullptr;
        prueba::cerrarBaseDeMantenimiento(c());
    }

    void menu_y_derechos()
    {
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_ejecutarconsulta")),
                 (QStringList{"Nuevo", "Buscar", "Imprimir", "Cancelar", "Guardar", "Aprobar", "Salir"}));
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_exportardatos")),
                 (QStringList{"Aprobar", "Salir"}));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_ejecutarconsulta', "
                                            "'mnu_exportardatos', 'mnu_importardatos', 'mnu_respaldarbd') AND Ver = 'S'")),
                 8LL);
    }

    // Export mode: the archive named after the company lands in the
    // folder; the window closes after its message.
    void exportar_e_importar()
    {
        QTemporaryDir dir;
        sesion().ModoReporte = 2;
        auto v = abrir<frmTransferenciaDatos>("mnu_exportardatos");
        QCOMPARE(v->windowTitle(), QStringLiteral("Exportar Datos de EMPRESA D'J-1"));
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "Label4")->text(), QStringLiteral("En : "));
        prueba::ctl<QLineEdit>(v.get(), "txtRuta")->setText(dir.path() + QLatin1Char('/'));
        captura(v.get(), "frmTransferenciaDatos-exportar");
        Mensajes::responderCon({BtnSi});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El proceso Finalizo satisfactoriamente\n") + dir.filePath(QStringLiteral("Data_J-1_J-1.zip")));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data_J-1_J-1.zip"))));
        v.release();   // it closes itself after its success

        // Import mode, on the same database: the company exists; "No" to
        // replacing it changes nothing and keeps the window open.
        sesion().ModoReporte = 1;
        auto w = abrir<frmTransferenciaDatos>("mnu_importardatos");
        QCOMPARE(prueba::ctl<QLabel>(w.get(), "Label4")->text(), QStringLiteral("Desde : "));
        prueba::ctl<QLineEdit>(w.get(), "txtRuta")->setText(dir.path());
        Mensajes::responderCon({BtnSi, BtnNo});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("La empresa existe...! Desea borrar sus movimientos e importar los datos...?"));
        QVERIFY(!w->descargada());
        QVERIFY(w->tlbregistro()->visibleYHabilitado(opcion::Aprobar));
        captura(w.get(), "frmTransferenciaDatos-importar");
        Mensajes::responderCon({BtnSi, BtnSi});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El proceso Finalizo satisfactoriamente...!"));
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'J-1'")), 24LL);
        w.release();
    }

    // A consolidated transfer is refused to a branch when the window comes
    // to the front.
    void sucursal_rechazada()
    {
        c().ejecutar(QStringLiteral("UPDATE PARAMETRO SET ExportarConsolidado = 1"));
        sesion().EmpresaActual = QStringLiteral("S-1");
        sesion().ModoReporte = 2;
        auto v = abrir<frmTransferenciaDatos>("mnu_exportardatos");
        v->activar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar una empresa matriz para exportar los datos...!"));
        v.release();   // it closes itself
    }

    void respaldo()
    {
        if (prueba::motor() == Motor::PostgreSQL && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            QSKIP("pg_dump is not installed");
        QTemporaryDir dir;
        auto v = abrir<frmRespaldarBD>("mnu_respaldarbd");
        auto* nombre = prueba::ctl<QLineEdit>(v.get(), "TxtNombreRespaldo");
        QVERIFY(nombre->text().startsWith(QStringLiteral("Respaldo")));
        prueba::ctl<QLineEdit>(v.get(), "txtRuta")->setText(dir.path());
        prueba::ctl<QCheckBox>(v.get(), "chkComprimir")->setChecked(true);
        captura(v.get(), "frmRespaldarBD");
        nombre->setText(QStringLiteral("Copia"));
        Mensajes::responderCon({BtnSi});
        v->Aprobar();
        QVERIFY2(Mensajes::ultimoTexto().startsWith(QStringLiteral("Respaldo realizado con exito...!")), qPrintable(Mensajes::ultimoTexto()));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Copia.zip"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Copia.BAK"))));
        v.release();   // closed by its success
    }
};
LIBRANTA_DB_TEST(PruebaVentanasMantenimiento)

#include "ventanas_test.moc"
