/*
 * Opens the transfer and backup windows by their menu nodes on a test database and checks their
 * texts, messages, files and table rows. Before a test runs, the database is opened and filled
 * afresh and the session is set to company J-1; afterwards it is closed. A typical test sets the
 * mode in the session, opens the window, fills its fields, queues the answers to the coming
 * questions and presses a button, in that order, then reads the last message. A window that closes
 * itself on success is released from the test's owning pointer, which would otherwise delete it a
 * second time.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "maintenance/frmrespaldarbd.h"
#include "maintenance/frmtransferenciadatos.h"
#include "maintenance/respaldo.h"
#include "maintenance/tests/datos_prueba.h"
#include "maintenance/transferencia.h"
#include "services/archivosdatos.h"
#include "shell/barra.h"
#include "shell/principal.h"
#include "shell/protocolo.h"
#include "shell/registroventanas.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

// The transfer and backup windows as a user drives them. With
// LIBRANTA_CAPTURAS set to a folder, each window is saved there.
class PruebaVentanasMantenimiento : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }

private slots:
    // This runs once for the whole class. dos_nombres clears Protocolo's ventanaActiva to work
    // with a main window of its own, so it calls this again at its end for the tests that follow.
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseDeMantenimiento(c());
        c().ejecutar(QStringLiteral("DELETE FROM USUARIOS WHERE CodUsuario = 'ADMIN'"));
        prueba::poblar(c(), 0);
        c().ejecutar(QStringLiteral("UPDATE USUARIOS SET Paswod = NULL"));
        Sesion& s = sesion();
        s.UsuarioActual = QStringLiteral("ADMIN");
        // Company and parent carry the same code, so J-1 is the head of its own group and the
        // archive name repeats it: Data_J-1_J-1.zip. sucursal_rechazada changes just the company
        // code to turn the session into a branch.
        s.EmpresaActual = s.MatrizActual = QStringLiteral("J-1");
        // The apostrophe puts a quote character into the window title that exportar_e_importar
        // compares.
        s.NombreEmpresaActual = QStringLiteral("EMPRESA D'J-1");
    }
    void cleanup()
    {
        // The remembered window belongs to the test that has just ended and may already be
        // deleted, so the pointer is dropped before the next test can follow it.
        activa_ = nullptr;
        prueba::cerrarBaseDeMantenimiento(c());
    }

    void menu_y_derechos()
    {
        // The lists are compared whole and in order, so an option granted twice, missing or moved
        // fails as well.
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_ejecutarconsulta")),
                 (QStringList{"Nuevo", "Buscar", "Imprimir", "Cancelar", "Guardar", "Aprobar", "Salir"}));
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_exportardatos")),
                 (QStringList{"Aprobar", "Salir"}));
        // A row of GrupoSEG grants one node to one group. Four nodes and 8 rows come to two groups
        // a node; a grant lost or added for any of the four changes the sum.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_ejecutarconsulta', "
                                            "'mnu_exportardatos', 'mnu_importardatos', 'mnu_respaldarbd') AND Ver = 'S'")),
                 8LL);
    }

    // Export mode: the archive named after the company lands in the
    // folder; the window closes after its message.
    void exportar_e_importar()
    {
        QTemporaryDir dir;
        // ModoReporte 2 opens the window for export and 1 for import. It is set before the window
        // is opened, because the title and labels checked next already depend on it.
        sesion().ModoReporte = 2;
        auto v = abrir<frmTransferenciaDatos>("mnu_exportardatos");
        QCOMPARE(v->windowTitle(), QStringLiteral("Exportar Datos de EMPRESA D'J-1"));
        QCOMPARE(prueba::ctl<QLabel>(v.get(), "Label4")->text(), QStringLiteral("En : "));
        // The path ends in a slash here and has none in the import half below; both forms must
        // lead to the same archive.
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
        // The first answer lets the import start and the second refuses the replacement. No
        // message follows a refusal, so the question itself is still the last text.
        Mensajes::responderCon({BtnSi, BtnNo});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("La empresa existe...! Desea borrar sus movimientos e importar los datos...?"));
        QVERIFY(!w->descargada());
        QVERIFY(w->tlbregistro()->visibleYHabilitado(opcion::Aprobar));
        captura(w.get(), "frmTransferenciaDatos-importar");
        Mensajes::responderCon({BtnSi, BtnSi});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("El proceso Finalizo satisfactoriamente...!"));
        // The archive came from this same database, so replacing must give back the same 24 lines.
        // Old lines left in place would raise the count or collide with the new ones.
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'J-1'")), 24LL);
        w.release();
    }

    // Each mode proposes a folder that exists, made owner-only in the
    // program's folder; where no folder can be made there, one in the
    // user's documents.
    void carpeta_propuesta()
    {
        QTemporaryDir programa, casa;
        // The documents folder of the fallback, in a home of the test's own.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", casa.path().toLocal8Bit());
        // A failing QCOMPARE or QVERIFY returns from the function at once. The guard restores HOME
        // on that path too, so later tests don't inherit the temporary home.
        const auto restaurar = qScopeGuard([&] { qputenv("HOME", home); });
        // A plain file serves as the second program folder. No folder can be made beneath a file,
        // whatever rights the test runs with, which forces the fallback to the documents folder.
        QFile archivo(programa.filePath(QStringLiteral("archivo")));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        // The export path ends in a slash and the import path doesn't, as carpetaPropuesta builds
        // them.
        const struct { int modo; const char* nodo; const char* sub; } casos[] = {
            {2, "mnu_exportardatos", "DataTransfer/Envia/"}, {1, "mnu_importardatos", "DataTransfer/Recibe"}};
        for (const auto& k : casos) {
            for (const QString& raiz : {programa.path(), programa.filePath(QStringLiteral("archivo"))}) {
                // The folder is proposed while the window opens, so the program folder must be in
                // place before abrir.
                fijarCarpetaPrograma(raiz);
                sesion().ModoReporte = k.modo;
                auto v = abrir<frmTransferenciaDatos>(k.nodo);
                const QString ruta = prueba::ctl<QLineEdit>(v.get(), "txtRuta")->text();
                // The override is lifted before the checks, since a failed check would return and
                // leave it set for the tests that follow.
                fijarCarpetaPrograma(QString());
                QVERIFY2(QFileInfo(ruta).isDir(), qPrintable(ruta));
                QVERIFY2(ruta.endsWith(QLatin1String(k.sub)), qPrintable(ruta));
                if (raiz == programa.path()) {
                    QCOMPARE(ruta, programa.filePath(QLatin1String(k.sub)));
                    // The mask keeps the six group and other bits and drops the owner's, so one
                    // shared right of any kind makes the comparison fail.
                    QCOMPARE(QFileInfo(ruta).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
                             QFileDevice::Permissions());
                } else {
                    QVERIFY2(ruta.startsWith(casa.path()), qPrintable(ruta));
                }
            }
        }
    }

    // On the smallest screen (1366 x 768) each mode shows its whole
    // caption (by the title bar's font, with room for its icon and
    // buttons), the whole proposed path and every label, for the longest
    // company name and a long program folder.
    void textos_enteros()
    {
        QTemporaryDir programa;
        fijarCarpetaPrograma(programa.filePath(QStringLiteral("una carpeta de programa con un nombre bastante largo/Libranta")));
        const auto restaurar = qScopeGuard([] { fijarCarpetaPrograma(QString()); });
        sesion().NombreEmpresaActual = QStringLiteral("GRUPO DE EMPRESAS MANUFACTURERAS Y DISTRIBUIDORAS DEL OCCIDENTE C.A. W");
        // A shorter name would let the width checks below pass without reaching the limit, so the
        // length of the sample is checked first.
        QCOMPARE(sesion().NombreEmpresaActual.size(), 70);   // EMPRESA.Nombre at its widest
        for (int modo : {2, 1}) {
            sesion().ModoReporte = modo;
            auto v = abrir<frmTransferenciaDatos>(modo == 2 ? "mnu_exportardatos" : "mnu_importardatos");
            v->show();
            // Widths mean nothing until the layout has placed the controls. Activating it here
            // does so at once, without waiting for the event loop.
            v->layout()->activate();
            const QString cortado = prueba::textoCortado(v.get());
            QVERIFY2(cortado.isEmpty(), qPrintable(cortado));
            // The text must stay 10 pixels narrower than the field, because the field's frame and
            // inner margins take part of its width.
            for (const QLineEdit* e : v->findChildren<QLineEdit*>())
                QVERIFY2(e->fontMetrics().horizontalAdvance(e->text()) <= e->width() - 10,
                         qPrintable(QStringLiteral("%1: %2").arg(e->objectName(), e->text())));
            for (const QLabel* l : v->findChildren<QLabel*>())
                if (l->isVisible())
                    QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(QStringLiteral("%1: %2").arg(l->objectName(), l->text())));
            captura(v.get(), modo == 2 ? "frmTransferenciaDatos-exportar-ancho" : "frmTransferenciaDatos-importar-ancho");
        }
    }

    // Import mode, the company not in this database: "No" to creating it
    // writes nothing and leaves the window open for another attempt.
    void importar_sin_crear()
    {
        QTemporaryDir dir;
        // The archive is made while the company still exists and then the company is deleted,
        // which leaves a valid file for a company this database doesn't have.
        const Resultado r = TransferenciaDatos(c()).exportar(QStringLiteral("J-1"), QStringLiteral("J-1"),
                                                             dir.filePath(QStringLiteral("Data_J-1_J-1.zip")));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        // The rows go by parent code alone, so those of the group's branches are deleted along
        // with the company's own.
        for (const TablaTransferida& t : tablasTransferidas())
            if (t.alcance == TablaTransferida::Empresa)
                c().ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = 'J-1'").arg(t.tabla, t.columnaMatriz));
        // EMPRESA is listed as a catalogue, so the loop above passes it by and its rows need a
        // statement of their own.
        c().ejecutar(QStringLiteral("DELETE FROM EMPRESA WHERE CodigoMatriz = 'J-1'"));
        const QString cuenta = QStringLiteral("SELECT (SELECT COUNT(*) FROM EMPRESA) + (SELECT COUNT(*) FROM MOVIMIENTO) "
                                              "+ (SELECT COUNT(*) FROM PERIODO) + (SELECT COUNT(*) FROM CUENTACONTABLE)");
        const qlonglong antes = contar(c(), cuenta);
        sesion().ModoReporte = 1;
        auto w = abrir<frmTransferenciaDatos>("mnu_importardatos");
        prueba::ctl<QLineEdit>(w.get(), "txtRuta")->setText(dir.path());
        Mensajes::responderCon({BtnSi, BtnNo});
        pulsar("Aprobar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("La empresa no existe...! Desea crearla...?"));
        QVERIFY(!w->descargada());
        QVERIFY(w->tlbregistro()->visibleYHabilitado(opcion::Aprobar));
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("picTerm"))->isVisible());
        QCOMPARE(contar(c(), cuenta), antes);
        // The question is asked with the transaction already begun, so the refusal has to roll it
        // back. Left open, it would take in whatever this connection writes next.
        QVERIFY(!c().enTransaccion());
    }

    // The menu nodes of older installations name the window
    // frmDataTransferEmpresa: either name opens it, and a node of the one
    // finds the window a node of the other opened.
    void dos_nombres()
    {
        // The third spelling checks that the registry looks names up without regard to case.
        for (const char* n : {"frmTransferenciaDatos", "frmDataTransferEmpresa", "FRMDATATRANSFEREMPRESA"}) {
            std::unique_ptr<Ventana> v(RegistroVentanas::instancia().crear(QLatin1String(n)));
            QVERIFY2(qobject_cast<frmTransferenciaDatos*>(v.get()), n);
            QCOMPARE(v->objectName(), QStringLiteral("frmTransferenciaDatos"));
        }
        c().ejecutar(QStringLiteral("INSERT INTO SEG (Nivel, NumNodo, NodoPadre, CodNodo, NomNodo, Imagen, Forma, Orden, EsPadre) "
                                    "VALUES (2, 9901, 'mnu_herramientas', 'mnu_datatransfer', 'Exportar Datos Empresa', 0, "
                                    "'frmDataTransferEmpresa', 99, 'N')"));
        c().ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('SISTEMAS', 'mnu_datatransfer', 'S')"));
        // The windows the tests before closed are gone first.
        QCoreApplication::processEvents();
        // processEvents doesn't carry out deletions requested with deleteLater, so these events
        // are sent explicitly. A leftover window could otherwise be taken for one opened by this
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sesion().MesProceso = 1;
        sesion().AnoProceso = 2024;
        Protocolo::principal().ventanaActiva = {};
        frmPrincipal p;
        p.cargar(false);
        p.clicMenu(QStringLiteral("mnu_datatransfer"), QStringLiteral("Exportar Datos Empresa"));
        QCOMPARE(p.area()->subWindowList().size(), 1);
        auto* v = qobject_cast<frmTransferenciaDatos*>(p.area()->activeSubWindow()->widget());
        QVERIFY(v);
        // This test sets no ModoReporte, so the export mode has to come from opening the node
        // through the menu.
        QCOMPARE(v->modo(), 2);
        p.clicMenu(QStringLiteral("mnu_exportardatos"), QStringLiteral("Exportar Datos Empresa"));
        // Still one subwindow, and the next check compares the pointer: the second node brought
        // the open window forward and made no new one.
        QCOMPARE(p.area()->subWindowList().size(), 1);
        QCOMPARE(p.area()->activeSubWindow()->widget(), v);
        seguirVentanaActiva();
    }

    // A consolidated transfer is refused to a branch when the window comes
    // to the front.
    void sucursal_rechazada()
    {
        c().ejecutar(QStringLiteral("UPDATE PARAMETRO SET ExportarConsolidado = 1"));
        sesion().EmpresaActual = QStringLiteral("S-1");
        sesion().ModoReporte = 2;
        auto v = abrir<frmTransferenciaDatos>("mnu_exportardatos");
        // The refusal belongs to activation, so the test calls activar itself and doesn't depend
        // on the desktop giving the window focus.
        v->activar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Debe seleccionar una empresa matriz para exportar los datos...!"));
        v.release();   // it closes itself
    }

    void respaldo()
    {
        // On PostgreSQL the backup needs the external pg_dump program. Without it the test is
        // skipped and not failed.
        if (prueba::motor() == Motor::PostgreSQL && QStandardPaths::findExecutable(QStringLiteral("pg_dump")).isEmpty())
            QSKIP("pg_dump is not installed");
        QTemporaryDir dir;
        auto v = abrir<frmRespaldarBD>("mnu_respaldarbd");
        auto* nombre = prueba::ctl<QLineEdit>(v.get(), "TxtNombreRespaldo");
        // "Respaldo" and the database's name (a SQLite file's without its
        // folder and extension).
        const ParametrosConexion p = prueba::ultimosParametros();
        // completeBaseName drops just the last suffix, so a file "a.b.db" would be proposed as
        // "Respaldoa.b".
        QCOMPARE(nombre->text(), QStringLiteral("Respaldo")
                                     + (p.motor == Motor::SQLite ? QFileInfo(p.baseDatos).completeBaseName() : p.baseDatos));
        prueba::ctl<QLineEdit>(v.get(), "txtRuta")->setText(dir.path());
        prueba::ctl<QCheckBox>(v.get(), "chkComprimir")->setChecked(true);
        captura(v.get(), "frmRespaldarBD");
        nombre->setText(QStringLiteral("Copia"));
        Mensajes::responderCon({BtnSi});
        v->Aprobar();
        QVERIFY2(Mensajes::ultimoTexto().startsWith(QStringLiteral("Respaldo realizado con exito...!")), qPrintable(Mensajes::ultimoTexto()));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Copia.zip"))));
        // With compression chosen the zip must be all that remains; the plain copy beside it has
        // to be gone.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Copia.BAK"))));
        v.release();   // closed by its success
    }
};
LIBRANTA_DB_TEST(PruebaVentanasMantenimiento)

#include "ventanas_test.moc"
