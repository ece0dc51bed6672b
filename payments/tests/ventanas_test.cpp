#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "grid/catalogo.h"
#include "journal/aprobacion.h"
#include "payments/frmtercerotransferenciae.h"
#include "payments/frmtransferenciaelectronica.h"
#include "payments/tests/datos_prueba.h"
#include "services/cifrado.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;
using prueba::ctl;

// The two windows driven through the record protocol's dispatcher, as the
// toolbar drives them, the way a treasurer tries them: bank data for two
// suppliers, two payment vouchers approved through the journal, both
// registered, one corrected, looked up with their status. With
// LIBRANTA_CAPTURAS set to a folder, the windows are saved there.
class PruebaVentanasTransferencias : public QObject, prueba::AbreVentanas {
    Q_OBJECT

    Conexion& c() { return Conexion::principal(); }
    // The lookup list as the user answers it: the statement runs with its
    // values, the rows are kept as the list's texts, and the row whose
    // first two texts are `elegir` is chosen (none: nothing chosen).
    QVector<QStringList> filas_;
    QStringList elegir_;

    void responderListas()
    {
        Protocolo::principal().catalogo = [this](const QString& sql, const QVariantList& valores) {
            QVariantList v;
            for (const QVariant& x : valores)
                if (x.toString() != QLatin1String("SinMsj"))
                    v << x;
            const Recordset r = c().consultar(sql, v);
            filas_.clear();
            for (int i = 0; i < r.cantidad(); ++i) {
                QStringList t;
                for (int k = 0; k < r.columnas(); ++k) {
                    const QVariant x = r.valor(i, k);
                    t << (x.metaType().id() == QMetaType::QDate ? x.toDate().toString(QStringLiteral("dd/MM/yyyy")) : x.toString());
                }
                filas_ << t;
            }
            for (const QStringList& t : filas_)
                if (!elegir_.isEmpty() && t.value(0) == elegir_.value(0) && t.value(1) == elegir_.value(1))
                    return t;
            return QStringList(r.columnas(), QString());
        };
    }

    // A payment voucher keyed in the journal and approved: the invoice
    // paid to `proveedor`, the transfer from the bank.
    QString aprobarPago(const QString& proveedor, qlonglong centimos, const QString& factura)
    {
        const auto fila = [&](int n, const QString& cuenta, const QString& tercero, const QString& doc, qlonglong d,
                              qlonglong k) {
            prueba::insertarFila(c(), QStringLiteral("REGISTRO"),
                                 {{"Empresa", "J-1"}, {"Matriz", "J-1"}, {"TipoComprobante", "002"}, {"Usuario", "ADMIN"},
                                  {"UsuarioCreador", "ADMIN"}, {"Linea", n}, {"GrupoLinea", n}, {"Cuenta", cuenta},
                                  {"Fecha", QDate(2026, 12, 3)}, {"TipoDocumento", doc}, {"Documento", factura},
                                  {"Tercero", tercero}, {"ValorDebito", d}, {"ValorCredito", k},
                                  {"Descripcion", QStringLiteral("PAGO FACTURA ") + factura}});
        };
        fila(1, prueba::Gastos, proveedor, QStringLiteral("FC"), centimos, 0);
        fila(2, prueba::BancoTE, proveedor, QStringLiteral("TE"), 0, centimos);
        ContextoRegistro x;
        x.EmpresaActual = x.MatrizActual = QStringLiteral("J-1");
        x.UsuarioActual = QStringLiteral("ADMIN");
        x.MesProceso = 12;
        x.AnoProceso = 2026;
        ComprobanteAprobado hecho;
        const Resultado r = AprobacionComprobante(c(), x).aprobar(
            {QStringLiteral("002"), QString(), QStringLiteral("ADMIN"), QDate(2026, 12, 3)}, hecho);
        if (!r)
            qFatal("no se aprobó: %s", qPrintable(r.mensaje()));
        return hecho.numero;
    }

    static bool habilitado(VentanaRegistro* v, const QString& clave) { return v->tlbregistro()->visibleYHabilitado(clave); }

private slots:
    void initTestCase()
    {
        seguirVentanaActiva();
        InicializarTablaCifrado();
    }
    void init()
    {
        prueba::abrirBaseDeTransferencias(c());
        responderListas();
        elegir_.clear();
    }
    void cleanup()
    {
        activa_ = nullptr;
        Protocolo::principal().catalogo = {};
        prueba::cerrarBaseDeTransferencias(c());
    }

    void menu_y_derechos()
    {
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_transferenciaelectronica")),
                 (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Cancelar", "Guardar", "Salir"}));
        QCOMPARE(opcionesConcedidas(c(), QStringLiteral("ADMIN"), QStringLiteral("mnu_tercerotransferencia")).size(), 8);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM SEG WHERE NodoPadre = 'mnu_transferencias'")), 9);
        // Every node of the sub-menu opens a window of its own name.
        const Recordset formas = c().consultar(QStringLiteral("SELECT Forma FROM SEG WHERE NodoPadre = 'mnu_transferencias'"));
        for (int i = 0; i < formas.cantidad(); ++i) {
            const QString forma = formas.valor(i, 0).toString();
            std::unique_ptr<Ventana> v(RegistroVentanas::instancia().crear(forma));
            QVERIFY2(v && v->objectName() == forma, qPrintable(forma));
        }
    }

    // The beneficiary window: the flag rules the five bank fields; the
    // account must be 20 digits; a beneficiary a transfer names is not
    // deleted.
    void datos_bancarios()
    {
        auto v = abrir<frmTerceroTransferenciaE>("mnu_tercerotransferencia");
        auto* chk = ctl<QCheckBox>(v.get(), "chkTransferencia");
        auto* cuenta = ctl<QLineEdit>(v.get(), "txtCuenta");
        auto* email = ctl<QLineEdit>(v.get(), "txtEmail");
        auto* bancos = ctl<ComboDatos>(v.get(), "cmbBancos");
        auto* tipo = ctl<ComboDatos>(v.get(), "cmbTipoCuenta");
        pulsar("Nuevo");
        QVERIFY(!chk->isChecked());
        QVERIFY(!cuenta->isEnabled());
        ctl<QLineEdit>(v.get(), "txtCodigo")->setText(QStringLiteral("J-40000004-4"));
        ctl<QLineEdit>(v.get(), "txtNombre")->setText(QStringLiteral("  suministros caracas "));
        ctl<QLineEdit>(v.get(), "txtDireccion")->setText(QStringLiteral("la candelaria"));
        ctl<ComboDatos>(v.get(), "cmbContribuyente")->setTextoLigado(QStringLiteral("1"));
        chk->click();
        QVERIFY(cuenta->isEnabled());
        QCOMPARE(etiquetaDe(cuenta), QStringLiteral("C_OB_CuentaBanco"));
        // Required once ticked: the protocol stops at the empty account.
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("¡El campo no debe estar vacío!"));
        // Letters never reach the box; 19 digits are refused.
        QTest::keyClicks(cuenta, QStringLiteral("0105abc"));
        QCOMPARE(cuenta->text(), QStringLiteral("0105"));
        // The number proposes its bank; another bank is refused.
        cuenta->setText(QStringLiteral("0105000000000000001"));
        QCOMPARE(bancos->currentText(), QStringLiteral("MERCANTIL"));
        bancos->setTextoLigado(QStringLiteral("CETLVECA"));
        QCOMPARE(bancos->currentText(), QStringLiteral("BANCO BICENTENARIO"));
        tipo->setTextoLigado(QStringLiteral("2"));
        email->setText(QStringLiteral("compras@suministros.com"));
        ctl<QLineEdit>(v.get(), "txtContacto")->setText(QStringLiteral("MARIA"));
        pulsar("Guardar");
        QVERIFY2(Mensajes::ultimoTexto().contains(QStringLiteral("no corresponde al número de cuenta")),
                 qPrintable(Mensajes::ultimoTexto()));
        bancos->setTextoLigado(QStringLiteral("BAMRVECA"));
        pulsar("Guardar");
        QCOMPARE(Mensajes::ultimoTexto(), tercero::MsgLargoCuenta);
        QCOMPARE(v->accionRegistro(), int(AccNuevo));
        cuenta->setText(QStringLiteral("01050000000000000004"));
        captura(v.get(), "datos_bancarios");
        pulsar("Guardar");
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        Recordset r = c().consultar(QStringLiteral("SELECT * FROM TERCERO WHERE Codigo = 'J-40000004-4'"));
        QCOMPARE(r.texto(QStringLiteral("Nombre")), QStringLiteral("SUMINISTROS CARACAS"));
        QCOMPARE(r.texto(QStringLiteral("CuentaBanco")), QStringLiteral("01050000000000000004"));
        QCOMPARE(r.texto(QStringLiteral("CodigoBanco")), QStringLiteral("BAMRVECA"));
        QCOMPARE(r.entero(QStringLiteral("TipoCuentaBanco")), 2);
        QCOMPARE(r.entero(QStringLiteral("TransferenciaElectronica")), 1);

        // Modifying: clearing the flag empties the bank data.
        pulsar("Modificar");
        QVERIFY(cuenta->isEnabled());
        chk->click();
        QVERIFY(!cuenta->isEnabled());
        QVERIFY(cuenta->text().isEmpty());
        QCOMPARE(etiquetaDe(email), QStringLiteral("C_NO_Email"));
        pulsar("Guardar");
        r = c().consultar(QStringLiteral("SELECT * FROM TERCERO WHERE Codigo = 'J-40000004-4'"));
        QCOMPARE(r.texto(QStringLiteral("CuentaBanco")), QString());
        QCOMPARE(r.entero(QStringLiteral("TipoCuentaBanco")), 0);

        // A beneficiary that a transfer names stays.
        prueba::registrada(c(), QStringLiteral("J-1"), QStringLiteral("002"), QStringLiteral("1"), QDate(2026, 12, 1));
        ctl<QLineEdit>(v.get(), "txtCodigo")->setText(prueba::ProveedorA);
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), MsgNoSePuedeEliminar);
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo = ?"), {prueba::ProveedorA}), 1);
    }

    void solo_casa_matriz()
    {
        sesion().EmpresaActual = QStringLiteral("S-1");
        sesion().NodoActual = QStringLiteral("mnu_transferenciaelectronica");
        QPointer<frmTransferenciaElectronica> v = new frmTransferenciaElectronica;   // deletes itself once closed
        QVERIFY(!v->cargar());
        QCOMPARE(Mensajes::ultimoTexto(), transferencia::MsgSoloMatriz);
        QCoreApplication::processEvents();
        QVERIFY(!v || v->descargada());
    }

    // The walk-through: two approved payment vouchers registered, one
    // corrected, both looked up; one under review can no longer be
    // changed.
    void registrar_corregir_buscar()
    {
        const QString n1 = aprobarPago(prueba::ProveedorA, 125050, QStringLiteral("F-100"));
        const QString n2 = aprobarPago(prueba::ProveedorB, 300000, QStringLiteral("F-200"));
        auto v = abrir<frmTransferenciaElectronica>("mnu_transferenciaelectronica");
        v->registro()->fijarReloj([] { return QDateTime(QDate(2026, 12, 4), QTime(10, 0)); });
        auto* monto = ctl<QLineEdit>(v.get(), "txtMonto");
        auto* valor = ctl<QDateEdit>(v.get(), "txtFechaValor");
        auto* status = ctl<QLabel>(v.get(), "lblStatus");
        QVERIFY(!habilitado(v.get(), opcion::Buscar));   // nothing registered yet

        // Nothing chosen: the new row is abandoned.
        pulsar("Nuevo");
        QCOMPARE(filas_.size(), 2);
        QCOMPARE(v->accionRegistro(), int(AccCancelar));
        QVERIFY(!monto->isEnabled());

        for (const QString& n : {n1, n2}) {
            elegir_ = QStringList{QStringLiteral("002"), n};
            pulsar("Nuevo");
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtNumeroComprobante")->text(), n);
            QVERIFY(!ctl<QLineEdit>(v.get(), "txtProveedor")->isEnabled());
            QVERIFY(monto->isEnabled());
            QCOMPARE(ctl<QLineEdit>(v.get(), "txtCuenta")->text(), prueba::BancoTE);
            if (n == n1) {
                QCOMPARE(ctl<QLineEdit>(v.get(), "txtNombreProveedor")->text(), QStringLiteral("PROVEEDOR A"));
                QCOMPARE(ctl<QLineEdit>(v.get(), "txtObservacion")->text(), QStringLiteral("PAGO FACTURA F-100"));
                QCOMPARE(ctl<ComboDatos>(v.get(), "cmbBancos")->currentText(), QStringLiteral("BANESCO"));
                captura(v.get(), "transferencia_nueva");
            }
            pulsar("Guardar");
            QCOMPARE(v->accionRegistro(), int(AccGuardado));
        }
        QCOMPARE(contar(c(), QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Status = 0")), 2);
        QCOMPARE(contar(c(), QStringLiteral("SELECT Monto FROM TRANSFERENCIAELECTRONICA WHERE NumeroComprobante = ?"), {n1}),
                 125050);

        // Corrected: a value date before the voucher's is put back, with the message.
        elegir_ = QStringList{QStringLiteral("002"), n1};
        pulsar("Buscar");
        QCOMPARE(status->text(), QString());
        QVERIFY(habilitado(v.get(), opcion::Modificar));
        pulsar("Modificar");
        valor->setDate(QDate(2026, 12, 1));
        QCOMPARE(Mensajes::ultimoTexto(), transferencia::MsgFechaValor);
        QCOMPARE(valor->date(), QDate(2026, 12, 3));
        valor->setDate(QDate(2026, 12, 15));
        monto->setText(QStringLiteral("1,200.00"));
        ctl<QLineEdit>(v.get(), "txtObservacion")->setText(QStringLiteral("ABONO ACORDADO"));
        pulsar("Guardar");
        QCOMPARE(v->accionRegistro(), int(AccGuardado));
        Recordset r = c().consultar(QStringLiteral("SELECT * FROM TRANSFERENCIAELECTRONICA WHERE NumeroComprobante = ?"), {n1});
        QCOMPARE(r.entero(QStringLiteral("Monto")), 120000);
        QCOMPARE(r.fecha(QStringLiteral("FechaValor")), QDate(2026, 12, 15));
        QCOMPARE(r.texto(QStringLiteral("Observacion")), QStringLiteral("ABONO ACORDADO"));

        // A generator marks the other for review: the window shows it and
        // offers neither modification nor deletion.
        c().ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Status = 1 WHERE NumeroComprobante = ?"), {n2});
        elegir_ = QStringList{QStringLiteral("002"), n2};
        pulsar("Buscar");
        QCOMPARE(filas_.size(), 2);
        QCOMPARE(filas_[1].last(), QStringLiteral("1"));   // the list's Status column
        QCOMPARE(status->text(), QStringLiteral("EN REVISION"));
        QVERIFY(!habilitado(v.get(), opcion::Modificar));
        QVERIFY(!habilitado(v.get(), opcion::Eliminar));
        captura(v.get(), "transferencia_en_revision");

        // The program's own lookup list: the row under review in its
        // colour; the first row chosen.
        Protocolo::principal().catalogo = {};
        int mostradas = 0;
        frmCatalogo::setGanchoPrueba([&](frmCatalogo& f) {
            ++mostradas;
            f.resize(1100, 160);
            captura(&f, "transferencias_por_status");
            f.elegir();
        });
        pulsar("Buscar");
        QCOMPARE(mostradas, 1);
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtNumeroComprobante")->text(), n1);
        QCOMPARE(status->text(), QString());

        // The corrected one is deleted; its voucher is a candidate again,
        // the only one: the list gives it without showing itself.
        pulsar("Eliminar");
        QCOMPARE(Mensajes::ultimoTexto(), QStringLiteral("Registro eliminado con exito!"));
        pulsar("Nuevo");
        QCOMPARE(mostradas, 1);
        QCOMPARE(ctl<QLineEdit>(v.get(), "txtNumeroComprobante")->text(), n1);
        QCOMPARE(monto->text(), QStringLiteral("1,250.50"));
        frmCatalogo::setGanchoPrueba({});
    }
};

LIBRANTA_DB_TEST(PruebaVentanasTransferencias)
#include "ventanas_test.moc"
