// The category account map: the record window's save and delete, the
// accounts its lookup and the dialog's offer, the check of the back
// office's categories in memory, and the dialog's one-transaction insert.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>

#include "datos_categorias.h"
#include "grid/spread.h"
#include "interfaces/pos/categorias.h"
#include "interfaces/pos/frmcategoriacuentacontable.h"
#include "interfaces/pos/frmeditarcuentacontablelinea.h"
#include "interfaces/pos/verificacioncategorias.h"
#include "shell/barra.h"
#include "testkit/ventanas.h"

using namespace lib;

namespace {

qlonglong contar(Conexion& c, const QString& sql, const QVariantList& v = {}) { return c.valor(sql, v).toLongLong(); }

// "code|name|sales|returns" of the row of the code ("" when none).
QString fila(Conexion& c, const QString& codigo)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT CodigoLinea, Nombre, CodigoContable, CodigoContableDevoluciones "
                                                   "FROM CUENTACONTABLELINEA WHERE CodigoLinea = ?"),
                                    {codigo});
    if (r.vacio())
        return QString();
    auto t = [&](int i) { return r.valor(0, i).isNull() ? QStringLiteral("NULL") : r.valor(0, i).toString(); };
    return QStringList{t(0), t(1), t(2), t(3)}.join(QLatin1Char('|'));
}

QStringList codigos(Conexion& c, const CuentasCategorias::ConsultaCuentas& q)
{
    QVariantList v;
    for (const QString& x : q.valores)
        v << x;
    const Recordset r = c.consultar(q.sql, v);
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << r.valor(i, 0).toString();
    return l;
}

} // namespace

class PruebaCuentasCategorias : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

private slots:
    void init() { prueba::abrirBaseCategorias(c); }
    void cleanup()
    {
        c.cerrar();
        Mensajes::modoNormal();
    }

    void guardar_actualiza_o_inserta()
    {
        CuentasCategorias m(c);
        // New: trimmed, in capitals, no returns account.
        QVERIFY(m.guardar({QStringLiteral(" perf01 "), QStringLiteral(" perfumes "), QStringLiteral("413501001"), {}}));
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|PERFUMES|413501001|NULL"));
        // Existing: name and sales account change, the returns account
        // shown stays; a blank one is none.
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLELINEA SET CodigoContableDevoluciones = '417501001'"));
        QVERIFY(m.guardar({QStringLiteral("PERF01"), QStringLiteral("fragancias"), QStringLiteral("413502001"), {},
                           QStringLiteral("417501001"), {}}));
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|FRAGANCIAS|413502001|417501001"));
        QVERIFY(m.guardar({QStringLiteral("PERF02"), QStringLiteral("aguas"), QStringLiteral("413502001"), {},
                           QStringLiteral(" 417501001 "), {}}));
        QCOMPARE(fila(c, QStringLiteral("PERF02")), QStringLiteral("PERF02|AGUAS|413502001|417501001"));
        QVERIFY(m.guardar({QStringLiteral("PERF02"), QStringLiteral("aguas"), QStringLiteral("413502001"), {}, QStringLiteral(" "), {}}));
        QCOMPARE(fila(c, QStringLiteral("PERF02")), QStringLiteral("PERF02|AGUAS|413502001|NULL"));
        QVERIFY(m.eliminar(QStringLiteral("PERF02")));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA")), 1);
        // An account the chart does not have is refused, nothing written.
        const Resultado r = m.guardar({QStringLiteral("HOGA01"), QStringLiteral("HOGAR"), QStringLiteral("999999"), {}});
        QVERIFY(!r);
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!")), qPrintable(r.mensaje()));
        QCOMPARE(fila(c, QStringLiteral("HOGA01")), QString());
        // Delete: true once, false for a code without a row.
        QVERIFY(m.eliminar(QStringLiteral("perf01")));
        QVERIFY(!m.eliminar(QStringLiteral("PERF01")));
    }

    // The accounts a category may take: nine characters beginning 4135,
    // not of consolidation, plus intercompany accounts: every active
    // company's for the record window and a head company's dialog, the
    // branch's own one for a branch's dialog.
    void cuentas_ofrecidas()
    {
        QCOMPARE(codigos(c, CuentasCategorias::sqlCuentasVenta()),
                 (QStringList{"413501001", "413502001", "413599001", "413599002"}));
        QCOMPARE(codigos(c, CuentasCategorias::sqlCuentasVenta(true, QStringLiteral("413599002"))),
                 (QStringList{"413501001", "413502001", "413599002"}));
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Status = 0 WHERE Codigo = 'S-1'"));
        QCOMPARE(codigos(c, CuentasCategorias::sqlCuentasVenta(false, QString())),
                 (QStringList{"413501001", "413502001", "413599001"}));
        // The returns accounts: nine characters beginning 4175.
        QCOMPARE(codigos(c, CuentasCategorias::sqlCuentasDevolucion()), QStringList{"417501001"});
    }

    // The categories the back office lists that still lack an account.
    void faltantes_en_memoria()
    {
        MapaCategorias m;
        m.insert(QStringLiteral("PERF01"), {QStringLiteral("PERF01"), QString(), QStringLiteral("413501001"), {}});
        m.insert(QStringLiteral("NULA01"), {QStringLiteral("NULA01"), QString(), std::nullopt, {}});
        m.insert(QStringLiteral("VACI01"), {QStringLiteral("VACI01"), QString(), QStringLiteral("  "), {}});
        const QVector<Categoria> oficina{{QStringLiteral("perf01"), QStringLiteral("PERFUMES")},
                                         {QStringLiteral("NULA01"), QStringLiteral("SIN CUENTA")},
                                         {QStringLiteral("VACI01"), QStringLiteral("EN BLANCO")},
                                         {QStringLiteral("HOGA01"), QStringLiteral("HOGAR")},
                                         {QStringLiteral("COSM"), QStringLiteral("CORTA")}};
        auto nombres = [](const QVector<Categoria>& v) {
            QStringList l;
            for (const Categoria& x : v)
                l << x.Codigo;
            return l;
        };
        // NULL is a row without an account the check does not ask for.
        QCOMPARE(nombres(categoriasSinCuenta(oficina, m, true)), (QStringList{"VACI01", "HOGA01"}));
        QCOMPARE(nombres(categoriasSinCuenta(oficina, m, false)), (QStringList{"VACI01", "HOGA01", "COSM"}));
    }

    // The check before a posting stops, telling why, when the back office
    // gives no category or cannot be read.
    void verificacion_detiene_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin categorías") << 0 << "No es posible obtener información sobre la Categorización del Inventario";
        QTest::newRow("falla de la casa matriz") << 1 << "sin conexión";
    }
    void verificacion_detiene()
    {
        QFETCH(int, caso);
        QFETCH(QString, mensaje);
        sesion().BaseDatosOzmarActual = QStringLiteral("oficina");
        for (const VarianteCategorias var : {VarianteCategorias::Perfumeria, VarianteCategorias::Clasificacion}) {
            VerificacionCategorias v(c, sesion(), var);
            v.leerCategorias = [caso]() -> QVector<Categoria> {
                if (caso == 1)
                    throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("sin conexión"));
                return {};
            };
            const Resultado r = v.FaltanCuentasCategorias();
            QVERIFY(!r);
            QVERIFY2((r.mensaje() + r.detalle()).contains(mensaje), qPrintable(r.mensaje()));
        }
    }

    // The dialog's accept: the rows given an account, in one transaction;
    // a failure at the second writes none and names it.
    void insertar_en_una_transaccion()
    {
        CuentasCategorias m(c);
        int n = -1;
        QVERIFY(m.insertarCuentas({{QStringLiteral("PERF01"), QStringLiteral("PERFUMES"), QStringLiteral("413501001"), {}},
                                   {QStringLiteral("HOGA01"), QStringLiteral("HOGAR"), QStringLiteral(""), {}}},
                                  &n));
        QCOMPARE(n, 1);
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|PERFUMES|413501001|NULL"));
        const Resultado r =
            m.insertarCuentas({{QStringLiteral("COSM01"), QStringLiteral("COSMETICOS"), QStringLiteral("413501001"), {}},
                               {QStringLiteral("PERF01"), QStringLiteral("OTRA VEZ"), QStringLiteral("413502001"), {}},
                               {QStringLiteral("HOGA01"), QStringLiteral("HOGAR"), QStringLiteral("413502001"), {}}},
                              &n);
        QVERIFY(!r);
        QCOMPARE(n, 0);
        QVERIFY2(r.mensaje().contains(QStringLiteral("la categoría PERF01")), qPrintable(r.mensaje()));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA")), 1);
        QCOMPARE(m.leerMapa().value(QStringLiteral("PERF01")).CodigoContable.value_or(QString()), QStringLiteral("413501001"));
    }
};

// The record window and the dialog, driven as the user drives them.
class PruebaVentanasCategorias : public QObject, prueba::AbreVentanas {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    QStringList sqlPedidas_;

private slots:
    void initTestCase() { seguirVentanaActiva(); }
    void init()
    {
        prueba::abrirBaseCategorias(c);
        sqlPedidas_.clear();
        // The lookup list chooses the first account it lists.
        Protocolo::principal().catalogo = [this](const QString& sql, const QVariantList& v) {
            sqlPedidas_ << sql;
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
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        c.cerrar();
        Mensajes::modoNormal();
    }

    void menu_y_derechos()
    {
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ADMIN"), QStringLiteral("mnu_categoriacuentacontable")),
                 (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Cancelar", "Guardar", "Salir"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE Forma IN ('frmCategoriaCuentaContable', "
                                          "'frmInterfazContablePuntoDeVentaPerfumeria', "
                                          "'frmInterfazContablePuntoDeVentaClasificacion')")),
                 3);
    }

    void alta_por_la_ventana()
    {
        auto v = abrir<frmCategoriaCuentaContable>("mnu_categoriacuentacontable");
        QCOMPARE(v->windowTitle(), QStringLiteral("Cuenta Contable por Categorias"));
        auto* codigo = prueba::ctl<QLineEdit>(v.get(), "txtCodigo");
        auto* nombre = prueba::ctl<QLineEdit>(v.get(), "txtDescripcion");
        auto* cuenta = prueba::ctl<QLineEdit>(v.get(), "txtCuentaContable");
        auto* nombreCuenta = prueba::ctl<QLineEdit>(v.get(), "txtDescripcionCuenta");
        auto* buscar = prueba::ctl<QPushButton>(v.get(), "btnCatalogo");
        pulsar("Nuevo");
        QVERIFY(buscar->isEnabled());
        QVERIFY(cuenta->isReadOnly());
        codigo->setText(QStringLiteral("PERF01"));
        nombre->setText(QStringLiteral("perfumes"));
        buscar->click();
        QCOMPARE(cuenta->text(), QStringLiteral("413501001"));
        QCOMPARE(nombreCuenta->text(), QStringLiteral("VENTAS PERFUMES"));
        captura(v.get(), "frmCategoriaCuentaContable");
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QString());
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|PERFUMES|413501001|NULL"));
        QVERIFY(!buscar->isEnabled());
        // Modificar keeps the code locked.
        pulsar("Modificar");
        QVERIFY(!codigo->isEnabled());
        QVERIFY(buscar->isEnabled());
        pulsar("Cancelar");
        // Buscar lists the categories by name and shows the one chosen; a
        // row whose account the chart lacks is neither listed nor shown.
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLELINEA (CodigoLinea, Nombre, CodigoContable) "
                                  "VALUES ('AGUA01', 'AGUAS', '413502001')"));
        pulsar("Buscar");
        QCOMPARE(codigo->text(), QStringLiteral("AGUA01"));
        QCOMPARE(nombreCuenta->text(), QStringLiteral("VENTAS HOGAR"));
        v->MostrarCategoria(QStringLiteral("PERF01"));
        QCOMPARE(nombre->text(), QStringLiteral("PERFUMES"));
        // Eliminar, answered yes: the row goes, the first category by name is shown.
        Mensajes::responderCon({BtnSi});
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QString());
        QCOMPARE(codigo->text(), QStringLiteral("AGUA01"));
    }

    // The returns account beside the sales account: taken from its own
    // lookup, saved with the row, shown again when the row is read back.
    void cuenta_de_devoluciones()
    {
        auto v = abrir<frmCategoriaCuentaContable>("mnu_categoriacuentacontable");
        auto* devoluciones = prueba::ctl<QLineEdit>(v.get(), "txtCuentaDevoluciones");
        auto* nombreDevoluciones = prueba::ctl<QLineEdit>(v.get(), "txtDescripcionCuentaDevoluciones");
        auto* buscar = prueba::ctl<QPushButton>(v.get(), "btnCatalogoDevoluciones");
        QVERIFY(!buscar->isEnabled());
        pulsar("Nuevo");
        QVERIFY(buscar->isEnabled());
        QVERIFY(devoluciones->isReadOnly());
        prueba::ctl<QLineEdit>(v.get(), "txtCodigo")->setText(QStringLiteral("PERF01"));
        prueba::ctl<QLineEdit>(v.get(), "txtDescripcion")->setText(QStringLiteral("PERFUMES"));
        prueba::ctl<QPushButton>(v.get(), "btnCatalogo")->click();
        buscar->click();
        QVERIFY(sqlPedidas_.last().contains(QStringLiteral("'4175%'")));
        QCOMPARE(devoluciones->text(), QStringLiteral("417501001"));
        QCOMPARE(nombreDevoluciones->text(), QStringLiteral("DEVOLUCIONES PERFUMES"));
        captura(v.get(), "frmCategoriaCuentaContable-devoluciones");
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QString());
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|PERFUMES|413501001|417501001"));
        devoluciones->clear();
        v->MostrarCategoria(QStringLiteral("PERF01"));
        QCOMPARE(devoluciones->text(), QStringLiteral("417501001"));
        QCOMPARE(nombreDevoluciones->text(), QStringLiteral("DEVOLUCIONES PERFUMES"));
        // Modificar and Guardar without a new pick keep it.
        pulsar("Modificar");
        prueba::ctl<QLineEdit>(v.get(), "txtDescripcion")->setText(QStringLiteral("FRAGANCIAS"));
        pulsar("Guardar");
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|FRAGANCIAS|413501001|417501001"));
    }

    // The dialog: two of three categories given an account; accepting
    // writes them at once; cancelling writes nothing.
    void dialogo_de_faltantes()
    {
        const QVector<Categoria> faltan{{QStringLiteral("PERF01"), QStringLiteral("PERFUMES")},
                                        {QStringLiteral("HOGA01"), QStringLiteral("HOGAR")},
                                        {QStringLiteral("COSM01"), QStringLiteral("COSMETICOS")}};
        {
            frmEditarCuentaContableLinea d(faltan);
            d.show();
            auto* g = prueba::ctl<Spread>(&d, "sprContable");
            QCOMPARE(g->maxFilas(), 3);
            QCOMPARE(g->texto(3, 0), QStringLiteral("Cuenta Contable"));
            QCOMPARE(g->texto(4, 2), QStringLiteral("..."));
            QVERIFY(g->bloqueada(3, 1));
            d.elegirCuenta(1);
            d.elegirCuenta(3);
            QCOMPARE(g->texto(3, 1), QStringLiteral("413501001"));
            prueba::captura(&d, QStringLiteral("frmEditarCuentaContableLinea"));
            d.btnCancelar_Click();
            QCOMPARE(d.Respuesta(), 0);
        }
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLELINEA")), 0);
        {
            // A branch is offered its own intercompany account only.
            prueba::comoSucursal();
            frmEditarCuentaContableLinea d(faltan);
            d.elegirCuenta(1);
            QVERIFY(sqlPedidas_.last().contains(QStringLiteral("CC.Codigo = ?")));
            d.elegirCuenta(3);
            prueba::ctl<QPushButton>(&d, "btnAceptar")->click();
            QCOMPARE(d.Respuesta(), 1);
        }
        QCOMPARE(fila(c, QStringLiteral("PERF01")), QStringLiteral("PERF01|PERFUMES|413501001|NULL"));
        QCOMPARE(fila(c, QStringLiteral("COSM01")), QStringLiteral("COSM01|COSMETICOS|413501001|NULL"));
        QCOMPARE(fila(c, QStringLiteral("HOGA01")), QString());
    }
};

LIBRANTA_DB_TEST(PruebaCuentasCategorias)
LIBRANTA_DB_TEST(PruebaVentanasCategorias)
#include "categorias_test.moc"
