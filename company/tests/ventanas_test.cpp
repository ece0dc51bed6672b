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

using namespace lib;
using prueba::contar;

// The windows driven through the record protocol's dispatcher, as the
// toolbar drives them. With LIBRANTA_CAPTURAS set to a folder, each window
// is saved there as a picture.
class PruebaVentanas : public QObject {
    Q_OBJECT
    VentanaRegistro* activa_ = nullptr;

    template <class F>
    std::unique_ptr<F> abrir(const char* nodo)
    {
        sesion().NodoActual = QLatin1String(nodo);
        auto v = std::make_unique<F>();
        v->cargar();
        v->show();
        activa_ = v.get();
        return v;
    }
    void pulsar(const char* clave) { Protocolo::principal().OpcionMenu(QLatin1String(clave)); }
    void captura(QWidget* w, const char* nombre)
    {
        const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
        if (carpeta.isEmpty())
            return;
        QDir().mkpath(carpeta);
        QTest::qWait(50);
        w->grab().save(carpeta + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
    }

private slots:
    void initTestCase()
    {
        Protocolo::principal().ventanaActiva = [this] { return activa_; };
        InicializarTablaCifrado();
    }
    void init()
    {
        prueba::abrirBaseNueva(Conexion::principal());
        prueba::sembrarCatalogos(Conexion::principal());
        Conexion& c = Conexion::principal();
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMINISTRADOR', 1)"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
        reiniciarSesion();
        sesion().UsuarioActual = QStringLiteral("ADMIN");
        sesion().EtiquetaIDEmpresa = QStringLiteral("RIF");
        Mensajes::modoPrueba();
        Mensajes::limpiarRegistro();
    }
    void cleanup()
    {
        activa_ = nullptr;
        Mensajes::modoNormal();
        Conexion::principal().cerrar();
    }

    void menu_y_derechos_de_las_ventanas()
    {
        Conexion& c = Conexion::principal();
        for (const char* n : {"mnu_empresas", "mnu_parametros", "mnu_centrocosto", "mnu_tablavalores", "mnu_generarperiodo",
                              "mnu_bloquearperiodos"})
            QVERIFY2(opcionesConcedidas(c, QStringLiteral("ADMIN"), QLatin1String(n)).contains(QStringLiteral("Salir")), n);
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ADMIN"), QStringLiteral("mnu_generarperiodo")),
                 (QStringList{"Aprobar", "Salir"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_empresas', "
                                          "'mnu_bloquearperiodos') AND Ver = 'S'")),
                 4);
    }

    void empresa_matriz_y_sucursal_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        auto v = abrir<frmCrearEmpresa>("mnu_empresas");
        frmCrearEmpresa* f = v.get();
        QVERIFY(f->tlbregistro()->visibleYHabilitado(QStringLiteral("Nuevo")));

        pulsar("Nuevo");
        QVERIFY(f->optMatriz->isChecked());
        QCOMPARE(f->cmbMesCierre->currentIndex(), -1);
        for (const char* b : {"Nuevo", "Modificar", "Eliminar", "Buscar", "Imprimir", "Salir"})
            QVERIFY2(!f->tlbregistro()->boton(QLatin1String(b))->isEnabled(), b);
        f->txtCodigo->setText(QStringLiteral("J-30000000-1"));
        f->txtNombre->setText(QStringLiteral("COMERCIAL LIBRANTA"));
        f->txtDireccion->setText(QStringLiteral("AV. URDANETA"));
        f->TxtCiudad->setText(QStringLiteral("Caracas"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Seleccione el mes de cierre de la empresa...!"));
        f->cmbMesCierre->setCurrentIndex(11);
        f->ChkAgenteRetencion->setChecked(true);
        f->txtPasswordOzmar->setText(QStringLiteral("secreta"));
        pulsar("Guardar");
        QCOMPARE(f->accionRegistro(), int(AccGuardado));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
        const QString guardada = c.valor(QStringLiteral("SELECT PasswordOzmar FROM EMPRESA")).toString();
        QVERIFY(!guardada.isEmpty() && guardada != QLatin1String("secreta"));
        QVERIFY(f->txtPasswordOzmar->text().isEmpty());
        QVERIFY(!f->txtPasswordOzmar->placeholderText().isEmpty());
        captura(v.get(), "frmCrearEmpresa");

        pulsar("Nuevo");
        f->optSucursal->setChecked(true);
        f->txtCodigo->setText(QStringLiteral("J-30000000-2"));
        f->txtNombre->setText(QStringLiteral("Sucursal Valencia"));
        f->txtDireccion->setText(QStringLiteral("AV. BOLIVAR"));
        f->TxtCiudad->setText(QStringLiteral("Valencia"));
        f->cmbEmpresa->setTextoLigado(QStringLiteral("J-30000000-1"));
        emit f->cmbEmpresa->activated(f->cmbEmpresa->currentIndex());
        f->txtCuentaXCobrar->setText(QStringLiteral("3101001"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Seleccione una cuenta por cobrar valida para la sucursal...!"));
        QVERIFY(f->accionRegistro() == AccNuevo);
        f->txtCuentaXCobrar->setText(QStringLiteral("1101001"));
        pulsar("Guardar");
        Recordset s = c.consultar(QStringLiteral("SELECT * FROM EMPRESA WHERE Tipo = 0"));
        QCOMPARE(s.cantidad(), 1);
        QCOMPARE(s.entero(QStringLiteral("Mes")), 12);
        QCOMPARE(s.entero(QStringLiteral("AgenteRetencion")), 1);
        QCOMPARE(s.texto(QStringLiteral("Nombre")), QStringLiteral("SUCURSAL VALENCIA"));
        captura(v.get(), "frmCrearEmpresa_sucursal");

        // The head company cannot go while its branch exists.
        f->MostrarEmpresa(QStringLiteral("J-30000000-1"), QStringLiteral("J-30000000-1"));
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QVERIFY(Mensajes::registrados().size() >= 2);
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro no se puede eliminar!"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 2);
    }

    void catalogos_por_la_barra()
    {
        Conexion& c = Conexion::principal();
        {
            auto v = abrir<frmCentroCosto>("mnu_centrocosto");
            pulsar("Nuevo");
            v.get()->txtCodigo->setText(QStringLiteral("ADM"));
            v.get()->txtNombre->setText(QStringLiteral("administración"));
            pulsar("Guardar");
            QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM CENTROCOSTO WHERE Codigo = 'ADM'")).toString(),
                     QStringLiteral("ADMINISTRACIÓN"));
            pulsar("Nuevo");
            v.get()->txtCodigo->setText(QStringLiteral("ADM"));
            v.get()->txtNombre->setText(QStringLiteral("otra"));
            pulsar("Guardar");
            QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro duplicado!"));
            captura(v.get(), "frmCentroCosto");
        }
        {
            // On an empty table the first list is typed in: leaving the box
            // proposes its first code.
            auto v = abrir<frmTablaValores>("mnu_tablavalores");
            pulsar("Nuevo");
            QCOMPARE(v->cmbTipoTabla->count(), 0);
            v->cmbTipoTabla->setFocus();
            QTest::keyClicks(v->cmbTipoTabla->lineEdit(), QStringLiteral("DESTINO"));
            emit v->cmbTipoTabla->lineEdit()->editingFinished();
            QCOMPARE(v->txtCodigo->text(), QStringLiteral("1"));
            v->txtDescripcion->setText(QStringLiteral("local"));
            pulsar("Guardar");
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TABLA_VALORES WHERE IdTabla = 'DESTINO' AND Codigo = '1'")), 1);
        }
        {
            c.ejecutar(QStringLiteral("DELETE FROM TABLA_VALORES"));
            c.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES ('TIPO', '1', 'A'), "
                                      "('TIPO', '10', 'B')"));
            auto v = abrir<frmTablaValores>("mnu_tablavalores");
            pulsar("Nuevo");
            QCOMPARE(v.get()->cmbTipoTabla->currentText(), QStringLiteral("TIPO"));
            QCOMPARE(v.get()->txtCodigo->text(), QStringLiteral("11"));
            QVERIFY(!v.get()->txtCodigo->isEnabled());
            v.get()->txtDescripcion->setText(QStringLiteral(" nacional "));
            pulsar("Guardar");
            QCOMPARE(c.valor(QStringLiteral("SELECT Descripcion FROM TABLA_VALORES WHERE Codigo = '11'")).toString(),
                     QStringLiteral("NACIONAL"));
            captura(v.get(), "frmTablaValores");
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
        QVERIFY(f->tlbregistro()->visibleYHabilitado(QStringLiteral("Modificar")));
        QVERIFY(!f->tlbregistro()->visibleYHabilitado(QStringLiteral("Eliminar")));
        pulsar("Modificar");
        QVERIFY(f->TxtCantDigitos->isEnabled());
        f->TxtCantDigitos->setText(QStringLiteral("10"));
        f->TxtPorcRetIVA->setText(QStringLiteral("75"));
        f->TxtNombreID->setText(QStringLiteral("RIF"));
        f->codigos[0]->setText(QStringLiteral("3101001"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!")); // names not found yet
        for (int i = 0; i < 6; ++i) {
            f->codigos[i]->setText(i % 2 ? QStringLiteral("3101002") : QStringLiteral("3101001"));
            f->BuscarCuentaDetalle(f->codigos[i], f->nombres[i]);
            QVERIFY(!f->nombres[i]->text().isEmpty());
        }
        f->txtPasswordDasmir->setText(QStringLiteral("clave"));
        pulsar("Guardar");
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PARAMETRO WHERE CantDigCuenta = 10 AND PorcRetIVA = 75")), 1);
        QVERIFY(!c.valor(QStringLiteral("SELECT PasswordDasmir FROM PARAMETRO")).toString().isEmpty());
        QVERIFY(f->txtPasswordDasmir->text().isEmpty());
        pulsar("Modificar");
        QVERIFY(!f->TxtCantDigitos->isEnabled());
        captura(v.get(), "frmParametro");
        pulsar("Cancelar");
    }

    void generar_y_bloquear()
    {
        Conexion& c = Conexion::principal();
        Empresas e(c);
        QVERIFY(e.guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA")), true));
        QVERIFY(e.guardar(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), true));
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
            QCOMPARE(contar(c, QStringLiteral("SELECT Enero FROM PERIODO WHERE Empresa = 'S-1' AND Ano = ?"), {y}), 1);
            QCOMPARE(f->SpreadBloquear->filasConDatos(), 0);
            pulsar("Cancelar");
            QVERIFY(f->accionRegistro() != AccModificar);
            QVERIFY(!f->Frame1->isEnabled());
        }
    }
};

LIBRANTA_DB_TEST(PruebaVentanas)
#include "ventanas_test.moc"
