// The two category store windows from "&Aceptar": the back office's
// categories checked in memory, the missing-accounts dialog that comes
// back until none is left or the user cancels, a run of each variant, and
// the one run row of each run.
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QtTest>

#include "datos_categoriastienda.h"
#include "grid/spread.h"
#include "interfaces/pos/basetienda.h"
#include "interfaces/pos/categoriasdemo.h"
#include "interfaces/pos/frmcategoriacuentacontable.h"
#include "interfaces/pos/frmcategoriastienda.h"
#include "interfaces/pos/frmeditarcuentacontablelinea.h"
#include "interfaces/pos/reglastienda.h"
#include "testkit/ventanas.h"

using namespace lib;

namespace {

// The window and, beside it, the message its last attempt gave, as one
// picture.
void capturaConMensaje(VentanaTienda* v, const char* nombre)
{
    QWidget marco;
    auto* l = new QHBoxLayout(&marco);
    v->setParent(&marco);
    l->addWidget(v);
    QMessageBox caja(QMessageBox::Information, v->ultimaSalida().resultado.titulo(), v->ultimaSalida().resultado.mensaje(),
                     QMessageBox::Ok, &marco);
    caja.setWindowFlags(Qt::Widget);
    l->addWidget(&caja);
    marco.show();
    prueba::captura(&marco, QLatin1String(nombre));
    l->removeWidget(v);
    v->setParent(nullptr);
}

} // namespace

class PruebaVentanasCategoriasTienda : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    Conexion t{QStringLiteral("tienda-ventana-categorias")};
    ParametrosConexion contable_;
    QList<QStringList> pedidos_;   // the categories each dialog listed

    // The store database of `empresa` under its catalog name, with the
    // fixture's day and the back office's categories (the same database
    // serves as the head office's back office here).
    void crearTienda(const QString& empresa, bool demostracion = false)
    {
        const QString catalogo = catalogoTienda(empresa, QStringLiteral("J-1"));
        prueba::abrirBaseTiendaNueva(c, t, contable_, catalogo);
        if (demostracion) {
            crearEsquemaTienda(t);
            cargarDemoTienda(t, prueba::kDia1);
        } else {
            prueba::cargarTiendaCategorias(t);
        }
        Sesion& s = sesion();
        s.ServidorOzmarActual.clear();
        s.BaseDatosOzmarActual = catalogo;
        s.UsuarioOzmarActual = contable_.motor == Motor::SQLite ? QString() : contable_.usuario;
        s.PasswordOzmarActual = contable_.clave.isEmpty() ? QString() : Encriptar(contable_.clave);
        if (demostracion) {
            c.ejecutar(QStringLiteral("UPDATE EMPRESA SET ServidorOzmar = '', BaseDatosOzmar = ?, UsuarioOzmar = ?, PasswordOzmar = ? "
                                      "WHERE Codigo = 'J-1'"),
                       {catalogo, s.UsuarioOzmarActual, s.PasswordOzmarActual});
            return;
        }
        t.ejecutar(QStringLiteral("CREATE TABLE CATEGORIAS (Codigo VARCHAR(20) NOT NULL PRIMARY KEY, Nombre VARCHAR(60) NOT NULL)"));
        for (const auto& [codigo, nombre] : QList<QPair<const char*, const char*>>{
                 {"PERF01", "PERFUMES"}, {"COSM01", "COSMETICOS"}, {"HOGA01", "HOGAR"}, {"LUJO01", "LUJO"}, {"CORTA", "CORTA"}})
            t.ejecutar(QStringLiteral("INSERT INTO CATEGORIAS (Codigo, Nombre) VALUES (?, ?)"),
                       {QLatin1String(codigo), QLatin1String(nombre)});
    }
    qlonglong contar(const QString& sql) { return prueba::contar(c, sql); }

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirContableCategorias(c);
        contable_ = prueba::ultimosParametros();
        prueba::fijarServidorTienda(c, contable_);
        pedidos_.clear();
        // The lookup list chooses the first account it lists.
        Protocolo::principal().catalogo = [this](const QString& sql, const QVariantList& v) {
            const Recordset r = c.consultar(sql, v);
            QStringList l;
            if (!r.vacio())
                for (int i = 0; i < r.columnas(); ++i)
                    l << r.valor(0, i).toString();
            return l;
        };
    }
    void cleanup()
    {
        VentanaCategoriasTienda::dialogoPrueba() = {};
        Protocolo::principal().catalogo = {};
        if (t.abierta()) {
            const QString catalogo = t.baseDatos();
            t.cerrar();
            if (contable_.motor == Motor::PostgreSQL)
                c.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(QFileInfo(catalogo).fileName()));
        }
        c.cerrar();
        Mensajes::modoNormal();
    }

    // Perfumeria: HOGA01 and LUJO01 (six characters) lack an account,
    // CORTA is not asked for. The user gives HOGA01 one and accepts: the
    // dialog comes back with LUJO01; a cancel posts nothing (the account
    // given stays). The next click completes LUJO01 and posts.
    void perfumeria_con_el_dialogo()
    {
        crearTienda(QStringLiteral("J-1"));
        int vuelta = 0;
        VentanaCategoriasTienda::dialogoPrueba() = [&](const QVector<Categoria>& faltan) {
            QStringList l;
            for (const Categoria& x : faltan)
                l << x.Codigo;
            pedidos_ << l;
            frmEditarCuentaContableLinea d(faltan);
            d.show();
            ++vuelta;
            if (vuelta == 2) {
                d.btnCancelar_Click();
                return d.Respuesta();
            }
            d.elegirCuenta(1);
            if (vuelta == 1)
                prueba::captura(&d, QStringLiteral("frmEditarCuentaContableLinea_tienda"));
            prueba::ctl<QPushButton>(&d, "btnAceptar")->click();
            return d.Respuesta();
        };
        auto v = abrir<frmInterfazContablePuntoDeVentaPerfumeria>("mnu_interfazpuntodeventaperfumeria");
        QCOMPARE(v->windowTitle(), QStringLiteral("Interfaz Contable del Punto de Venta (Perfumeria)"));
        v->btnAceptar_Click();
        QCOMPARE(pedidos_, (QList<QStringList>{{"HOGA01", "LUJO01"}, {"LUJO01"}}));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 0);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA WHERE CodigoLinea = 'HOGA01' AND "
                                       "CodigoContable = '413501001'")),
                 1);

        v->btnAceptar_Click();
        QCOMPARE(pedidos_.size(), 3);
        QCOMPARE(pedidos_.last(), QStringList{"LUJO01"});
        QCOMPARE(v->ultimaSalida().estado, SalidaTienda::Contabilizado);
        // HOGA01 now shares 413501001 with PERF01 and COSM01 (rates 16, 12 and its exempt sales apart).
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '009' AND Cuenta = '413501001'")), 3);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Cuenta = '413524001'")), 0);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE FormularioProceso = "
                                       "'frmInterfazContablePuntoDeVentaPerfumeria'")),
                 1);
        capturaConMensaje(v.get(), "frmInterfazContablePuntoDeVentaPerfumeria");
    }

    // The store is reached first: without it the back office's categories
    // are not read and no dialog is shown.
    void perfumeria_sin_tienda()
    {
        crearTienda(QStringLiteral("J-1"));
        const QString catalogo = t.baseDatos();
        t.cerrar();
        if (contable_.motor == Motor::PostgreSQL)
            c.ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(QFileInfo(catalogo).fileName()));
        else
            QFile::remove(catalogo);
        VentanaCategoriasTienda::dialogoPrueba() = [&](const QVector<Categoria>&) {
            pedidos_ << QStringList{};
            return 0;
        };
        Mensajes::limpiarRegistro();
        auto v = abrir<frmInterfazContablePuntoDeVentaPerfumeria>("mnu_interfazpuntodeventaperfumeria");
        v->btnAceptar_Click();
        QVERIFY(pedidos_.isEmpty());
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("No se pudo conectar con la base de datos de la tienda seleccionada...!"));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA WHERE CodigoLinea = 'HOGA01'")), 0);
    }

    // The demonstration store of the head office, its categories written
    // into the back office as the demonstration tool writes them: the
    // Perfumeria window asks for the two of six characters, the user
    // picks their accounts, and the store's days are posted.
    void demostracion_perfumeria()
    {
        crearTienda(QStringLiteral("J-1"), true);
        QVERIFY2(cargarCategoriasDemo(c).startsWith(QStringLiteral("5 categorías")), "categorías de demostración");
        VentanaCategoriasTienda::dialogoPrueba() = [&](const QVector<Categoria>& faltan) {
            QStringList l;
            for (const Categoria& x : faltan)
                l << x.Codigo;
            pedidos_ << l;
            frmEditarCuentaContableLinea d(faltan);
            d.show();
            for (int i = 1; i <= faltan.size(); ++i)
                d.elegirCuenta(i);
            prueba::captura(&d, QStringLiteral("tienda-categorias-01-dialogo"));
            prueba::ctl<QPushButton>(&d, "btnAceptar")->click();
            return d.Respuesta();
        };
        auto v = abrir<frmInterfazContablePuntoDeVentaPerfumeria>("mnu_interfazpuntodeventaperfumeria");
        v->btnAceptar_Click();
        QCOMPARE(pedidos_, (QList<QStringList>{{"FRAG01", "MAQU01"}}));
        QCOMPARE(v->ultimaSalida().estado, SalidaTienda::Contabilizado);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA WHERE CodigoLinea IN ('FRAG01', 'MAQU01')")), 2);
        // Three days, three vouchers, each balanced with its balance line.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(DISTINCT NumeroComprobante) FROM MOVIMIENTO WHERE TipoComprobante = '009'")), 3);
        QCOMPARE(contar(QStringLiteral("SELECT SUM(ValorDebito) - SUM(ValorCredito) FROM MOVIMIENTO")), 0);
        capturaConMensaje(v.get(), "tienda-categorias-02-perfumeria");
    }

    // A returns account picked in the category map window is the one the
    // posting with returns uses: COSM01's returns leave the fixed account.
    void devoluciones_desde_la_ventana_del_mapa()
    {
        crearTienda(QStringLiteral("S-1"));
        prueba::comoSucursalTienda();
        {
            auto m = abrir<frmCategoriaCuentaContable>("mnu_categoriacuentacontable");
            pulsar("Buscar");   // the first by name: COSM01, without a returns account
            QCOMPARE(prueba::ctl<QLineEdit>(m.get(), "txtCodigo")->text(), QStringLiteral("COSM01"));
            pulsar("Modificar");
            prueba::ctl<QPushButton>(m.get(), "btnCatalogoDevoluciones")->click();
            QCOMPARE(prueba::ctl<QLineEdit>(m.get(), "txtCuentaDevoluciones")->text(), QStringLiteral("417501001"));
            pulsar("Guardar");
            QCOMPARE(Mensajes::ultimoTexto(), QString());
            activa_ = nullptr;
        }
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA WHERE CodigoLinea = 'COSM01' AND "
                                       "CodigoContableDevoluciones = '417501001'")),
                 1);
        auto v = abrir<frmInterfazContablePuntoDeVentaClasificacion>("mnu_interfazpuntodeventaclasificacion");
        v->btnAceptar_Click();
        QCOMPARE(v->ultimaSalida().estado, SalidaTienda::Contabilizado);
        // The returns of PERF01 (100.00) and COSM01 (50.00), both on 417501001.
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Cuenta = '417501'")), 0);
        QCOMPARE(contar(QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE Cuenta = '417501001'")), 15000);
    }

    // Clasificacion: no dialog, the categories without an account on the
    // fixed accounts; one run row for the run, none for a click the check
    // stops.
    void clasificacion_sin_dialogo()
    {
        crearTienda(QStringLiteral("S-1"));
        prueba::comoSucursalTienda();
        VentanaCategoriasTienda::dialogoPrueba() = [&](const QVector<Categoria>&) {
            pedidos_ << QStringList{};
            return 0;
        };
        auto v = abrir<frmInterfazContablePuntoDeVentaClasificacion>("mnu_interfazpuntodeventaclasificacion");
        QCOMPARE(v->windowTitle(), QStringLiteral("Interfaz de Punto de Venta (Categorias)"));
        v->btnAceptar_Click();
        QVERIFY(pedidos_.isEmpty());
        QCOMPARE(v->ultimaSalida().estado, SalidaTienda::Contabilizado);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '021'")), 4);
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ WHERE FormularioProceso = "
                                       "'frmInterfazContablePuntoDeVentaClasificacion'")),
                 1);
        capturaConMensaje(v.get(), "frmInterfazContablePuntoDeVentaClasificacion");
        // No back-office database named: the attempt stops and leaves no row.
        sesion().BaseDatosOzmarActual.clear();
        Mensajes::limpiarRegistro();
        v->btnAceptar_Click();
        QVERIFY2(Mensajes::ultimoTexto().startsWith(QStringLiteral("No es posible realizar conexión a la Base de Datos Ozmar")),
                 qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(contar(QStringLiteral("SELECT COUNT(*) FROM PROCESOINTERFAZ")), 1);
    }
};

LIBRANTA_DB_TEST(PruebaVentanasCategoriasTienda)
#include "ventanacategorias_test.moc"
