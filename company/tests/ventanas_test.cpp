/*
 * Drives the company windows (companies, cost centres, value lists, parameters, period generation
 * and locking) by pressing toolbar keys, then checks the controls, the recorded messages and the
 * stored rows. A test opens a window with the menu node it belongs to, fills controls found by
 * object name, presses keys, and reads the result back from the screen or with SQL. Each test gets
 * a new, freshly seeded database and a reset session, so no test may count on rows left by
 * another. Answers to questions are queued before the key that asks them, because the question
 * comes up while the key is being handled.
 */
#include <QDir>

#include "company/frmcatalogos.h"
#include "company/frmempresa.h"
#include "company/frmparametro.h"
#include "company/frmperiodos.h"
#include "company/tests/datos_prueba.h"
#include "services/cifrado.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "testkit/prueba.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;
using prueba::ctl;

namespace {
// Each entry is the common ending of two object names, so CtaUtilidad stands for the boxes
// TxtCtaUtilidad and TxtNombreCtaUtilidad. The parameters test loops over indexes 0 to 5 with a
// literal 6, so a change in the size of this array must be made there too.
const char* const kCuentas[6] = {"CtaUtilidad", "CtaPerdida", "CtaUtilidadA", "CtaPerdidaA", "CtaIngDifCambio",
                                 "CtaGasDifCambio"};
// The index is not checked and must lie in 0 to 5. Index 1, for example, looks up the box
// TxtCtaPerdida.
QLineEdit* codigoCuenta(QWidget* v, int i) { return ctl<QLineEdit>(v, QStringLiteral("Txt") + QLatin1String(kCuentas[i])); }
// Gives the name box that pairs with codigoCuenta for the same index: index 1 looks up
// TxtNombreCtaPerdida.
QLineEdit* nombreCuenta(QWidget* v, int i)
{
    return ctl<QLineEdit>(v, QStringLiteral("TxtNombre") + QLatin1String(kCuentas[i]));
}
} // namespace

// The windows driven through the record protocol's dispatcher, as the
// toolbar drives them. With LIBRANTA_CAPTURAS set to a folder, each window
// is saved there as a picture.
class PruebaVentanas : public QObject, prueba::AbreVentanas {
    Q_OBJECT


private slots:
    // Qt Test runs this once, before the first init(), so the window tracking and the cipher table
    // are set up for the whole run and not again for each test.
    void initTestCase()
    {
        seguirVentanaActiva();
        InicializarTablaCifrado();
    }
    // Qt Test runs this before each test function, so the rows and session values set here are the
    // starting point that the expected counts below rely on.
    void init()
    {
        prueba::abrirBaseNueva(Conexion::principal());
        prueba::sembrarCatalogos(Conexion::principal());
        Conexion& c = Conexion::principal();
        // Rights are looked up by user code, and ADMIN gets them through its group, so both the
        // user and the membership must be stored before a window is opened.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMINISTRADOR', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        // The reset has to come before the two assignments, or it would undo them. The label
        // starts as RIF so that the parameters test can see it change to C.I. after a save.
        reiniciarSesion();
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().EtiquetaIDEmpresa = QStringLiteral("RIF");
        Mensajes::modoPrueba();
        // Without this, ultimoTexto could return a message recorded by an earlier test.
        Mensajes::limpiarRegistro();
    }
    // Runs after each test, also after a failed one. The lookup test installs a function that
    // refers to one of its own local variables, so that function must be dropped here before
    // another test can call it.
    void cleanup()
    {
        activa_ = nullptr;
        Protocolo::principal().catalogo = nullptr;
        Mensajes::modoNormal();
        Conexion::principal().cerrar();
    }

    // The node name is also passed as the failure text of QVERIFY2, so a failing run tells which
    // of the six nodes lacks Salir.
    void menu_y_derechos_de_las_ventanas()
    {
        Conexion& c = Conexion::principal();
        for (const char* n : {"mnu_empresas", "mnu_parametros", "mnu_centrocosto", "mnu_tablavalores", "mnu_generarperiodo",
                              "mnu_bloquearperiodos"})
            QVERIFY2(opcionesConcedidas(c, QStringLiteral("ADMIN"), QLatin1String(n)).contains(QStringLiteral("Salir")), n);
        // Compares the whole list, so an extra right or another order fails too, unlike the
        // contains check above.
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ADMIN"), QStringLiteral("mnu_generarperiodo")),
                 (QStringList{"Aprobar", "Salir"}));
        // The count covers both nodes together: 4 says nothing about how the rows are divided
        // between them.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_empresas', "
                                          "'mnu_bloquearperiodos') AND Ver = 'S'")),
                 4);
    }

    // Follows one window through a head company, then its branch, then a refused deletion. The
    // later steps use the rows and values of the earlier ones, so their order cannot be changed.
    void empresa_matriz_y_sucursal_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir<frmCrearEmpresa>("mnu_empresas");
        frmCrearEmpresa* f = v.get();
        QVERIFY(f->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));

        pulsar("Nuevo");
        QVERIFY(ctl<QRadioButton>(f, "optMatriz")->isChecked());
        // Index -1 means no month is chosen. The first save below counts on it, since the missing
        // month is what it must be refused for.
        QCOMPARE(ctl<QComboBox>(f, "cmbMesCierre")->currentIndex(), -1);
        for (const char* b : {"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Salir"})
            QVERIFY2(!f->tlbregistro()->boton(QLatin1String(b))->isEnabled(), b);
        ctl<QLineEdit>(f, "txtCodigo")->setText(QStringLiteral("J-30000000-1"));
        ctl<QLineEdit>(f, "txtNombre")->setText(QStringLiteral("COMERCIAL LIBRANTA"));
        ctl<QLineEdit>(f, "txtDireccion")->setText(QStringLiteral("AV. URDANETA"));
        ctl<QLineEdit>(f, "TxtCiudad")->setText(QStringLiteral("Caracas"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Seleccione el mes de cierre de la empresa...!"));
        // The list counts from 0 and the table from 1: index 11 is stored as month 12, which the
        // branch check further down reads back.
        ctl<QComboBox>(f, "cmbMesCierre")->setCurrentIndex(11);
        ctl<QCheckBox>(f, "ChkAgenteRetencion")->setChecked(true);
        ctl<QLineEdit>(f, "txtPasswordOzmar")->setText(QStringLiteral("secreta"));
        pulsar("Guardar");
        QCOMPARE(f->accionRegistro(), int(AccGuardado));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
        // The stored value must be neither empty nor the typed word. After the save the box is
        // blank and its placeholder is filled, so the window still shows that a password exists
        // without showing it.
        const QString guardada = c.valor(QStringLiteral("SELECT PasswordOzmar FROM EMPRESA")).toString();
        QVERIFY(!guardada.isEmpty() && guardada != QLatin1String("secreta"));
        QVERIFY(ctl<QLineEdit>(f, "txtPasswordOzmar")->text().isEmpty());
        QVERIFY(!ctl<QLineEdit>(f, "txtPasswordOzmar")->placeholderText().isEmpty());
        captura(v.get(), "frmCrearEmpresa");

        pulsar("Nuevo");
        ctl<QRadioButton>(f, "optSucursal")->setChecked(true);
        ctl<QLineEdit>(f, "txtCodigo")->setText(QStringLiteral("J-30000000-2"));
        ctl<QLineEdit>(f, "txtNombre")->setText(QStringLiteral("Sucursal Valencia"));
        ctl<QLineEdit>(f, "txtDireccion")->setText(QStringLiteral("AV. BOLIVAR"));
        ctl<QLineEdit>(f, "TxtCiudad")->setText(QStringLiteral("Valencia"));
        ctl<ComboDatos>(f, "cmbEmpresa")->setTextoLigado(QStringLiteral("J-30000000-1"));
        // Qt sends activated only when the user picks an entry, not when code sets it, so the
        // signal is sent by hand for the window to react to the chosen head company.
        emit ctl<ComboDatos>(f, "cmbEmpresa")->activated(ctl<ComboDatos>(f, "cmbEmpresa")->currentIndex());
        // This account is refused and the window stays in AccNuevo with its data, so correcting
        // this one box is enough for the next save to succeed.
        ctl<QLineEdit>(f, "txtCuentaXCobrar")->setText(QStringLiteral("3101001"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Seleccione una cuenta por cobrar valida para la sucursal...!"));
        QVERIFY(f->accionRegistro() == AccNuevo);
        ctl<QLineEdit>(f, "txtCuentaXCobrar")->setText(QStringLiteral("1101001"));
        pulsar("Guardar");
        Recordset s = c.consultar(QStringLiteral("SELECT * FROM EMPRESA WHERE Tipo = 0"));
        QCOMPARE(s.cantidad(), 1);
        // The test never sets a month or ticks the retention box for the branch. The expected 12
        // and 1 are the values saved with its head company.
        QCOMPARE(s.entero(QStringLiteral("Mes")), 12);
        QCOMPARE(s.entero(QStringLiteral("AgenteRetencion")), 1);
        // The name was typed as "Sucursal Valencia" and is stored in capitals. The city is treated
        // differently: "Caracas" is read back below just as it was typed.
        QCOMPARE(s.texto(QStringLiteral("Nombre")), QStringLiteral("SUCURSAL VALENCIA"));
        captura(v.get(), "frmCrearEmpresa_sucursal");

        // The head company cannot go while its branch exists.
        f->MostrarEmpresa(QStringLiteral("J-30000000-1"), QStringLiteral("J-30000000-1"));
        // The branch was on screen until now, so these checks show that the controls were really
        // loaded again, down to the option button, which goes from branch back to head company.
        QCOMPARE(ctl<QLineEdit>(f, "txtNombre")->text(), QStringLiteral("COMERCIAL LIBRANTA"));
        QCOMPARE(ctl<QLineEdit>(f, "TxtCiudad")->text(), QStringLiteral("Caracas"));
        QCOMPARE(ctl<QComboBox>(f, "cmbMesCierre")->currentIndex(), 11);
        QVERIFY(ctl<QCheckBox>(f, "ChkAgenteRetencion")->isChecked());
        QVERIFY(ctl<QRadioButton>(f, "optMatriz")->isChecked());
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        // At least two messages are expected, the question answered with BtnSi and then the
        // refusal. Both companies must still be there afterwards.
        QVERIFY(Mensajes::registrados().size() >= 2);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 2);
    }

    // Each block holds its window in a local variable, so one window is destroyed before the next
    // is opened.
    void catalogos_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        {
            auto v = abrir<frmCentroCosto>("mnu_centrocosto");
            pulsar("Nuevo");
            ctl<QLineEdit>(v.get(), "txtCodigo")->setText(QStringLiteral("ADM"));
            ctl<QLineEdit>(v.get(), "txtNombre")->setText(QStringLiteral("administración"));
            pulsar("Guardar");
            // The accented letter matters here: "ó" must become "Ó", which a conversion limited to
            // ASCII letters would leave as it is.
            QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CENTROCOSTO WHERE Codigo = 'ADM'")).toString(),
                     QStringLiteral("ADMINISTRACIÓN"));
            // Uses the code ADM a second time, so the save must be turned down as a duplicate
            // although the name is different.
            pulsar("Nuevo");
            ctl<QLineEdit>(v.get(), "txtCodigo")->setText(QStringLiteral("ADM"));
            ctl<QLineEdit>(v.get(), "txtNombre")->setText(QStringLiteral("otra"));
            pulsar("Guardar");
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!"));
            captura(v.get(), "frmCentroCosto");
        }
        {
            // On an empty table the first list is typed in: leaving the box
            // proposes its first code.
            auto v = abrir<frmTablaValores>("mnu_tablavalores");
            pulsar("Nuevo");
            QCOMPARE(ctl<ComboDatos>(v.get(), "cmbTipoTabla")->count(), 0);
            ctl<ComboDatos>(v.get(), "cmbTipoTabla")->setFocus();
            QTest::keyClicks(ctl<ComboDatos>(v.get(), "cmbTipoTabla")->lineEdit(), QStringLiteral("DESTINO"));
            // Typing with keyClicks neither presses Enter nor leaves the box, so the end of the
            // editing is signalled by hand. A list with no entries starts at code 1.
            emit ctl<ComboDatos>(v.get(), "cmbTipoTabla")->lineEdit()->editingFinished();
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtCodigo")->text(), QStringLiteral("1"));
            ctl<QLineEdit>(v.get(), "txtDescripcion")->setText(QStringLiteral("local"));
            pulsar("Guardar");
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TABLA_VALORES WHERE IdTabla = 'DESTINO' AND Codigo = '1'")), 1);
        }
        {
            // Removes the entry of the block above, so that TIPO is the only list and is the one
            // shown after Nuevo.
            c.ejecutar(QStringLiteral("DELETE FROM TABLA_VALORES"));
            c.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES ('TIPO', '1', 'A'), "
                                      "('TIPO', '10', 'B')"));
            auto v = abrir<frmTablaValores>("mnu_tablavalores");
            pulsar("Nuevo");
            QCOMPARE(ctl<ComboDatos>(v.get(), "cmbTipoTabla")->currentText(), QStringLiteral("TIPO"));
            // The next code follows the highest one, 10 + 1 = 11. Counting the rows would give 3
            // instead.
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtCodigo")->text(), QStringLiteral("11"));
            QVERIFY(!ctl<QLineEdit>(v.get(), "txtCodigo")->isEnabled());
            ctl<QLineEdit>(v.get(), "txtDescripcion")->setText(QStringLiteral(" nacional "));
            pulsar("Guardar");
            QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM TABLA_VALORES WHERE Codigo = '11'")).toString(),
                     QStringLiteral("NACIONAL"));
            captura(v.get(), "frmTablaValores");
        }
    }

    // After a save the value-list window shows the entry as stored: the
    // list name as a code, the description trimmed and in capitals.
    void tabla_de_valores_muestra_lo_guardado()
    {
        auto v = abrir<frmTablaValores>("mnu_tablavalores");
        pulsar("Nuevo");
        ComboDatos* lista = ctl<ComboDatos>(v.get(), "cmbTipoTabla");
        // Setting the text by code does not finish an edit either, so the signal follows by hand.
        // The lower case and the trailing blank are there on purpose, to show that the window
        // displays the stored form.
        lista->setEditText(QStringLiteral("destino "));
        emit lista->lineEdit()->editingFinished();
        ctl<QLineEdit>(v.get(), "txtDescripcion")->setText(QStringLiteral(" lejos "));
        pulsar("Guardar");
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        QCOMPARE(lista->currentText(), QStringLiteral("DESTINO"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtCodigo")->text(), QStringLiteral("1"));
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtDescripcion")->text(), QStringLiteral("LEJOS"));
    }

    // The lookup reads the chosen row back by the key its window states:
    // list and code for the value lists, the company code of the join for
    // the companies.
    void busqueda_por_la_clave_de_la_ventana()
    {
        Conexion& c = Conexion::principal();
        c.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES ('TIPO', '1', 'A'), "
                                  "('TIPO', '2', 'B')"));
        Empresas e(c);
        QVERIFY(e.guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("PRIMERA")), true));
        QVERIFY(e.guardar(prueba::matriz(QStringLiteral("J-2"), QStringLiteral("SEGUNDA")), true));
        QStringList elegida;
        // Stands in for the selection list. It holds elegida by reference and returns its value at
        // the time of the call, so each block only has to assign the wanted row before pressing
        // Buscar.
        Protocolo::principal().catalogo = [&](const QString&, const QVariantList&) { return elegida; };
        {
            auto v = abrir<frmTablaValores>("mnu_tablavalores");
            elegida = {QStringLiteral("TIPO"), QStringLiteral("2"), QStringLiteral("B")};
            pulsar("Buscar");
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtCodigo")->text(), QStringLiteral("2"));
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtDescripcion")->text(), QStringLiteral("B"));
        }
        {
            auto v = abrir<frmCrearEmpresa>("mnu_empresas");
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtNombre")->text(), QStringLiteral("PRIMERA"));
            // The companies window opens on the first company, so the second one is chosen here: a
            // search that did nothing would leave PRIMERA on screen and fail.
            elegida = {QStringLiteral("J-2"), QStringLiteral("SEGUNDA")};
            pulsar("Buscar");
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtCodigo")->text(), QStringLiteral("J-2"));
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtNombre")->text(), QStringLiteral("SEGUNDA"));
        }
    }

    void parametros_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir<frmParametro>("mnu_parametros");
        frmParametro* f = v.get();
        // Opened from the menu on a fresh database: the generic refresh finds
        // no row, and the first row can still be typed in.
        Protocolo::RefrescarGenerico(*f);
        // With no row stored yet, Modificar is how the first row is entered, and there is nothing
        // that Eliminar could remove.
        QVERIFY(f->tlbregistro()->visibleYHabilitado(QStringLiteral("Modificar")));
        QVERIFY(!f->tlbregistro()->visibleYHabilitado(QStringLiteral("Eliminar")));
        pulsar("Modificar");
        QVERIFY(ctl<QLineEdit>(f, "TxtCantDigitos")->isEnabled());
        ctl<QLineEdit>(f, "TxtCantDigitos")->setText(QStringLiteral("10"));
        ctl<QLineEdit>(f, "TxtPorcRetIVA")->setText(QStringLiteral("75"));
        ctl<QLineEdit>(f, "TxtNombreID")->setText(QStringLiteral("C.I."));
        // Setting the text does not look the account up, so its name box stays empty and the save
        // is refused.
        codigoCuenta(f, 0)->setText(QStringLiteral("3101001"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!")); // names not found yet
        for (int i = 0; i < 6; ++i) {
            // Even indexes get 3101001 and odd ones 3101002. The lookup is called directly because
            // setText does not start it, and it has to fill the name box before the save can pass.
            codigoCuenta(f, i)->setText(i % 2 ? QStringLiteral("3101002") : QStringLiteral("3101001"));
            f->BuscarCuentaDetalle(codigoCuenta(f, i), nombreCuenta(f, i));
            QVERIFY(!nombreCuenta(f, i)->text().isEmpty());
        }
        ctl<QLineEdit>(f, "txtPasswordDasmir")->setText(QStringLiteral("clave"));
        pulsar("Guardar");
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETRO WHERE CantDigCuenta = 10 AND PorcRetIVA = 75")), 1);
        QVERIFY(!c.valor(QStringLiteral("SELECT PasswordDasmir FROM PARAMETRO")).toString().isEmpty());
        QVERIFY(ctl<QLineEdit>(f, "txtPasswordDasmir")->text().isEmpty());
        QCOMPARE(sesion().EtiquetaIDEmpresa, QStringLiteral("C.I.")); // the window reflects the saved row
        pulsar("Modificar");
        // The number of digits could be typed before the first save. Now that a row exists the box
        // stays locked, even while modifying.
        QVERIFY(!ctl<QLineEdit>(f, "TxtCantDigitos")->isEnabled());
        captura(v.get(), "frmParametro");
        pulsar("Cancelar");
    }

    void generar_y_bloquear()
    {
        Conexion& c = Conexion::principal();
        Empresas e(c);
        // The head company is saved first because the branch refers to it by its code J-1.
        QVERIFY(e.guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA")), true));
        QVERIFY(e.guardar(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), true));
        // The expected values move with the clock: in 2030 the window must propose 2031, and the
        // periods generated are those of 2031.
        const int y = QDate::currentDate().year();
        {
            auto v = abrir<frmGenerarPeriodo>("mnu_generarperiodo");
            QCOMPARE(v.get()->txtAno->text(), QString::number(y + 1));
            captura(v.get(), "frmGenerarPeriodo");
            Mensajes::responderCon({BtnSi});
            pulsar("Aprobar");
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Periodo generado con exito.. !"));
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = ?"), {y + 1}), 2);
        }
        {
            auto v = abrir<frmGenerarPeriodo>("mnu_generarperiodo");
            // Sets the year that was just generated, so that approving it again shows that the
            // existing rows are kept and not doubled: still 2 periods for the two companies.
            v.get()->txtAno->setText(QString::number(y + 1));
            Mensajes::responderCon({BtnSi});
            pulsar("Aprobar");
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = ?"), {y + 1}), 2);
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Ano = ?"), {y + 1}), 6);
        }
        {
            auto v = abrir<frmBloquearPeriodos>("mnu_bloquearperiodos");
            frmBloquearPeriodos* f = v.get();
            pulsar("Modificar");
            f->cmbEmpresa->setTextoLigado(QStringLiteral("J-1"));
            // Spread takes the column first and counts from 1, while its model takes the row first
            // and counts from 0. So texto(1, 2) is the code in the second row, and m->index(1, 2)
            // below is the third column of that same row, the January cell of S-1.
            QCOMPARE(f->SpreadBloquear->texto(1, 1), QStringLiteral("J-1"));
            QCOMPARE(f->SpreadBloquear->texto(1, 2), QStringLiteral("S-1"));
            // A click on a month cell of a filled row toggles it; the code
            // column and the empty rows below stay locked.
            QAbstractItemModel* m = f->SpreadBloquear->model();
            QVERIFY(m->setData(m->index(1, 2), Qt::Checked, Qt::CheckStateRole));
            QVERIFY(!m->setData(m->index(2, 2), Qt::Checked, Qt::CheckStateRole));
            QVERIFY(!m->setData(m->index(1, 0), QStringLiteral("X"), Qt::EditRole));
            captura(v.get(), "frmBloquearPeriodos");
            pulsar("Guardar");
            // Here contar reads the column itself and not a number of rows: 1 is the lock mark of
            // January. The year is the current one, not the y + 1 generated above.
            QCOMPARE(contar(c, QStringLiteral("SELECT Enero FROM PERIODO WHERE Empresa = 'S-1' AND Ano = ?"), {y}), 1);
            // A save empties the grid but does not end the editing, which is why Cancelar is still
            // pressed and checked after it.
            QCOMPARE(f->SpreadBloquear->filasConDatos(), 0);
            pulsar("Cancelar");
            QVERIFY(f->accionRegistro() != AccModificar);
            QVERIFY(!f->Frame1->isEnabled());
        }
    }
};

LIBRANTA_DB_TEST(PruebaVentanas)
#include "ventanas_test.moc"
