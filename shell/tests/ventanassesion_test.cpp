/*
 * Runs the company, period and open-session windows against a fresh database before each test,
 * with the program's own session and company-selection singletons. init() fills the tables and
 * points SeleccionEmpresa at this object's connection and callbacks, so a choice made in a window
 * shows up in sesion(), in the tables and in the nodos list. Messages are recorded rather than
 * shown, and the tests read them back. Windows are built by hand, so each one needs its conexion
 * set before cargar() is called.
 */
#include <QLineEdit>
#include <QTreeWidget>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/frmcambiarperiodo.h"
#include "shell/frmcerrarsesiones.h"
#include "shell/frmseleccionarempresa.h"
#include "shell/principal.h"
#include "shell/sesionusuario.h"
#include "testkit/prueba.h"

using namespace lib;

// The company, period and open-session windows over a small installation.
class PruebaVentanasSesion : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-ventanas-sesion")};
    // Menu nodes the code asked to open, in order. The abrirNodo callback only notes them here, so
    // no window comes up.
    QStringList nodos;
    // Counts the lookups that found more than one row, the case in which a user would have to
    // choose.
    int listasMostradas = 0;

    // The lookup list as the program's: nothing or one row is answered at
    // once; with more, the row `elegir` is "chosen" in the list.
    int elegir = 0;
    // Always answers with one text per column. With no rows every text is empty, so a caller
    // recognises "nothing chosen" by an empty first cell and not by an empty list.
    QStringList catalogo(const QString& sql, const QVariantList& valores)
    {
        // "SinMsj" travels among the values but has no placeholder in the SQL, so it is dropped
        // before binding.
        QVariantList p;
        for (const QVariant& v : valores)
            if (v.toString() != QLatin1String("SinMsj"))
                p << v;
        Recordset r = c.consultar(sql, p);
        if (r.cantidad() > 1)
            ++listasMostradas;
        QStringList fila;
        for (int i = 0; i < r.columnas(); ++i)
            fila << (r.cantidad() ? r.valor(r.cantidad() == 1 ? 0 : elegir, i).toString() : QString());
        return fila;
    }

private slots:
    // Set once, before any window can raise a message that would wait for a user.
    void initTestCase() { Mensajes::modoPrueba(); }
    void init()
    {
        // Qt Test calls init() before each test function, so rows and session values left by one
        // test cannot reach the next.
        prueba::abrirBaseNueva(c);
        reiniciarSesion();
        Mensajes::limpiarRegistro();
        nodos.clear();
        listasMostradas = 0;
        // J1 and J2 are their own head companies; S1 is a branch whose head is J1.
        c.ejecutar(QStringLiteral(
            "INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Ano) VALUES "
            "('J1', 'CASA MATRIZ', 1, 'J1', 2020), ('S1', 'SUCURSAL ESTE', 0, 'J1', 2020), ('J2', 'OTRA MATRIZ', 1, 'J2', 2020)"));
        // The 1 under Mayo is what makes May 2025 locked for S1; the period test relies on it.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Mayo) VALUES ('S1', 'J1', 2025, 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES "
                                  "('ANA', 'Ana', 1), ('LUIS', 'Luis', 1), ('ADMIN', 'Administrador', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        // ANA is granted one branch and one head company but not J1, LUIS a single branch. ADMIN
        // gets no row here, only the SISTEMAS group above.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES "
                                  "('ANA', 'S1', 'J1'), ('ANA', 'J2', 'J2'), ('LUIS', 'S1', 'J1')"));
        Sesion& s = sesion();
        s.NombreDelSistema = QStringLiteral("Libranta");
        s.DescripcionSistema = QStringLiteral("Libranta");
        SeleccionEmpresa& sel = SeleccionEmpresa::principal();
        // Assigning a new object clears every callback first, so only those set below are in
        // force.
        sel = SeleccionEmpresa();
        sel.conexion = &c;
        sel.nombreEquipo = [] { return QStringLiteral("pc-1"); };
        sel.abrirNodo = [this](const QString& n) { nodos << n; };
        sel.catalogo = [this](const QString& sql, const QVariantList& v) { return catalogo(sql, v); };
    }
    void cleanup()
    {
        // The singleton outlives the test and holds a pointer to c and lambdas over this object,
        // so it is emptied before the connection closes.
        SeleccionEmpresa::principal() = SeleccionEmpresa();
        c.cerrar();
    }

    void una_empresa_va_directo_al_periodo()
    {
        frmPrincipal principal;
        sesion().UsuarioActual = QStringLiteral("LUIS");
        sesion().NombreUsuarioActual = QStringLiteral("Luis");
        SeleccionEmpresa::principal().ponerEstado = nullptr;
        // LUIS has one grant, so the lookup returns one row, catalogo() answers it at once and the
        // list counter stays at 0.
        SeleccionEmpresa::principal().SeleccionarEmpresa(2);
        QCOMPARE(listasMostradas, 0);
        QCOMPARE(sesion().EmpresaActual, QStringLiteral("S1"));
        QCOMPARE(nodos, QStringList{QStringLiteral("mnu_cambiarperiodo")});
        // No period has been chosen yet, so month and year are both still 0.
        QCOMPARE(principal.panelUsuario(), QStringLiteral("USUARIO: Luis PROCESA: 0/0"));
        QVERIFY(principal.windowTitle().endsWith(QStringLiteral("Sucursal : SUCURSAL ESTE - CASA MATRIZ")));

        // the period window: today's month proposed, a locked month refused,
        // an open one taken and shown in the status bar
        auto* w = new frmCambiarPeriodo;
        w->conexion = &c;
        QVERIFY(w->cargar());
        QCOMPARE(w->TxtMesNuevo->text(), QString::number(QDate::currentDate().month()));
        // May 2025 is the month locked in init(), so the window must refuse it, leave MesProceso
        // at 0 and stay open.
        w->TxtMesNuevo->setText(QStringLiteral("5"));
        w->TxtAnoNuevo->setText(QStringLiteral("2025"));
        w->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡Periodo bloqueado!"));
        QCOMPARE(sesion().MesProceso, 0);
        QVERIFY(!w->descargada());
        // Only the month changes; the year box still holds 2025 from the refused attempt. June has
        // no lock in the PERIODO row.
        w->TxtMesNuevo->setText(QStringLiteral("6"));
        w->aceptar();
        QVERIFY(w->descargada());
        QCOMPARE(sesion().MesProceso, 6);
        QCOMPARE(sesion().AnoProceso, 2025);
        QCOMPARE(principal.panelUsuario(), QStringLiteral("USUARIO: Luis        PROCESA: Junio/2025"));
        // opened again, it proposes the chosen period
        auto* otra = new frmCambiarPeriodo;
        otra->cargar();
        QCOMPARE(otra->TxtMesNuevo->text(), QStringLiteral("6"));
        QCOMPARE(otra->TxtAnoNuevo->text(), QStringLiteral("2025"));
        otra->descargar();
        // letters never reach the boxes
        QTest::keyClicks(otra->TxtAnoNuevo, QStringLiteral("2a"));
    }

    void arbol_solo_con_empresas_concedidas()
    {
        sesion().UsuarioActual = QStringLiteral("ANA");
        auto* w = new frmSeleccionarEmpresa;
        w->conexion = &c;
        QVERIFY(w->cargar());
        QCOMPARE(w->TreeView1->topLevelItemCount(), 1);
        QTreeWidgetItem* raiz = w->TreeView1->topLevelItem(0);
        QCOMPARE(raiz->text(0), QStringLiteral("Libranta"));
        // The iterator visits each parent before its children, so the list checks nesting order as
        // well as which companies appear.
        QStringList vistos;
        for (QTreeWidgetItemIterator it(w->TreeView1); *it; ++it)
            vistos << (*it)->text(0);
        // J2 and the branch S1 are granted; the head company J1 is not: it
        // shows only as the branch's heading
        QCOMPARE(vistos, (QStringList{"Libranta", "OTRA MATRIZ", "CASA MATRIZ", "SUCURSAL ESTE"}));
        // accepting the root, or the heading, does nothing
        w->aceptar();
        QVERIFY(!w->descargada());
        // Node keys are a letter and the company code: "M-" for a head company, "S-" for a branch.
        w->TreeView1->setCurrentItem(w->nodo(QStringLiteral("M-J1")));
        w->aceptar();
        QVERIFY(!w->descargada());
        QVERIFY(sesion().EmpresaActual.isEmpty());
        w->TreeView1->setCurrentItem(w->nodo(QStringLiteral("M-J2")));
        w->aceptar();
        QVERIFY(w->descargada());
        QCOMPARE(sesion().EmpresaActual, QStringLiteral("J2"));
        QCOMPARE(sesion().MatrizActual, QStringLiteral("J2"));
        QCOMPARE(sesion().NombreEmpresaActual, QStringLiteral("OTRA MATRIZ"));
        // The chosen company is also stored as an open session under the machine name that the
        // nombreEquipo callback gives.
        QCOMPARE(c.valor(QStringLiteral("SELECT Empresa FROM SESIONUSUARIO WHERE NombreEquipo = 'pc-1'")).toString(),
                 QStringLiteral("J2"));
        // One entry only: the two accepts that did nothing must not have opened the period window
        // either.
        QCOMPARE(nodos, QStringList{QStringLiteral("mnu_cambiarperiodo")});
    }

    void arbol_de_administrador_y_sesion_ocupada()
    {
        // ADMIN has no USUARIOEMPRESA rows, yet both head companies and the branch must be in the
        // tree.
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        // A session dated today on pc-7, while this test runs as pc-1.
        c.ejecutar(QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, Fecha, NombreEquipo) VALUES "
                                  "('S1', 'J1', 'ADMIN', ?, 'pc-7')"), {QDate::currentDate()});
        auto* w = new frmSeleccionarEmpresa;
        w->conexion = &c;
        QVERIFY(w->cargar());
        QTreeWidgetItem* sucursal = w->nodo(QStringLiteral("S-S1"));
        QVERIFY(sucursal);
        QCOMPARE(sucursal->parent(), w->nodo(QStringLiteral("M-J1")));
        QVERIFY(w->nodo(QStringLiteral("M-J2")));
        // the branch is held by the same user elsewhere: refused, window stays
        w->TreeView1->setCurrentItem(sucursal);
        w->aceptar();
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El usuario ya inicio sesión en la empresa seleccionada!"));
        QVERIFY(!w->descargada());
        QVERIFY(sesion().EmpresaActual.isEmpty());
        // The refused window is still open, so the test closes it itself.
        w->descargar();
    }

    void cerrar_sesiones()
    {
        const QDate hoy = QDate::currentDate();
        // ANA holds two sessions: J1 on pc-1, which plays the current machine, and S1 on pc-2.
        c.ejecutar(QStringLiteral("INSERT INTO SESIONUSUARIO (Empresa, Matriz, Usuario, Fecha, NombreEquipo) VALUES "
                                  "('J1', 'J1', 'ANA', ?, 'pc-1'), ('S1', 'J1', 'ANA', ?, 'pc-2')"), {hoy, hoy});
        Catalogo lista = [this](const QString& sql, const QVariantList& v) { return catalogo(sql, v); };
        // only the own row elsewhere is listed (one row: taken at once)
        Mensajes::responderCon({BtnNo});
        // User and machine are passed in the other letter case on purpose: the pc-1 row must still
        // be recognised as the own one and left out.
        QVERIFY(!CerrarSesionElegida(c, lista, QStringLiteral("ana"), QStringLiteral("PC-1")));
        QCOMPARE(Mensajes::registrados().size(), 1);
        QCOMPARE(Mensajes::registrados().first().titulo, QStringLiteral("Eliminar Sesión de : Ana (pc-2)"));
        QCOMPARE(Mensajes::registrados().first().porDefecto, int(BtnNo));
        // Answering No deletes nothing, so both rows remain; after Yes below only the pc-1 row is
        // left.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO")).toInt(), 2);
        Mensajes::responderCon({BtnSi});
        QVERIFY(CerrarSesionElegida(c, lista, QStringLiteral("ANA"), QStringLiteral("pc-1")));
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM SESIONUSUARIO")).toInt(), 1);
        // nothing else open: nothing asked
        Mensajes::limpiarRegistro();
        // The remaining row is the own session, so the lookup is empty and no question may be
        // recorded. The log was cleared just before so that it covers this call alone.
        QVERIFY(!CerrarSesionElegida(c, lista, QStringLiteral("ANA"), QStringLiteral("pc-1")));
        QVERIFY(Mensajes::registrados().isEmpty());
    }
};
LIBRANTA_DB_TEST(PruebaVentanasSesion)

#include "ventanassesion_test.moc"
