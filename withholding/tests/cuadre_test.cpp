#include "books/librocompras.h"
#include "database/conexion.h"
#include "database/recordset.h"
#include "withholding/declaracion.h"
#include "withholding/impresionretencion.h"
#include "withholding/modeloretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// A purchase taken over into an IVA withholding voucher: whatever the
// purchase's voucher type, the voucher handed to the supplier, the
// declaration, the ledger and the purchase book tell the same withheld
// amount.
class PruebaCuadreRetencion : public QObject {
    Q_OBJECT

    Conexion c;
    prueba::UsuarioPrueba u;
    // Everything happens in March 2026, the working month.
    inline static const QDate kDia = QDate(2026, 3, 28);
    inline static const QDate kCompra = QDate(2026, 3, 12);

    // A purchase of 10.000,00 + IVA 1.600,00 = 11.600,00, as the journal
    // posts it: with the voucher type's IVA withholding control, the
    // withholding line (75 %: 1.200,00) comes out of what the supplier is
    // owed; without it the supplier is owed the whole 11.600,00.
    void compra(bool control)
    {
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTE SET RetencionIVA = ? WHERE Codigo = '001'"), {control ? 1 : 0});
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("610101"), 1000000, 0, kCompra,
                           QStringLiteral("FC"), QStringLiteral("D-1"), prueba::kProveedor, QString(),
                           QStringLiteral("CTRL-1"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 2, QStringLiteral("24080201"), 160000, 0, kCompra,
                           QStringLiteral("FC"), QStringLiteral("D-1"), prueba::kProveedor, QString(),
                           QStringLiteral("CTRL-1"));
        if (control)
            prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 3, QStringLiteral("240810"), 0, 120000,
                               kCompra, QStringLiteral("FC"), QStringLiteral("D-1"), prueba::kProveedor, QString(),
                               QStringLiteral("CTRL-1"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 4, QStringLiteral("220501"), 0,
                           control ? 1040000 : 1160000, kCompra, QStringLiteral("FC"), QStringLiteral("D-1"),
                           prueba::kProveedor, QString(), QStringLiteral("CTRL-1"));
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeRetencion(c);
        u = prueba::UsuarioPrueba();
        prueba::cuenta(c, QStringLiteral("610101"));
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroCompras = 2 WHERE Codigo = '24080201'"));
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroCompras = 4 WHERE Codigo = '240810'"));
    }
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    void cuatro_iguales_data()
    {
        QTest::addColumn<bool>("control");
        QTest::newRow("tipo con control de retencion") << true;
        QTest::newRow("tipo sin control de retencion") << false;
    }
    void cuatro_iguales()
    {
        QFETCH(bool, control);
        compra(control);
        u.c = &c;
        InteraccionRetencion io = u.interaccion();
        io.hoy = [] { return kDia; };
        ModeloRetencion m(c, prueba::contexto(), io);
        m.CargarTasas();
        m.AccionRegistro = AccNuevo;
        m.Nuevo();
        m.PreguntarCarga();
        QCOMPARE(m.f.Impuesto, QStringLiteral("1.600,00"));
        // Told before saving when the withholding is not in the ledger,
        // and how it gets there.
        if (control) {
            QVERIFY2(u.avisos.isEmpty(), qPrintable(u.avisos.value(0).mensaje()));
            QCOMPARE(m.Generado, 1);
        } else {
            QCOMPARE(u.avisos.size(), 1);
            QCOMPARE(u.avisos[0].mensaje(),
                     retencion::msgRetencionFueraDelLibro(QStringLiteral("001"), QStringLiteral("12"), QStringLiteral("D-1")));
            QCOMPARE(m.Generado, 0);
        }
        u.preguntas.clear();
        QVERIFY(m.Guardar());
        QCOMPARE(u.preguntas.contains(retencion::PreguntaCausacion), !control);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '006'")),
                 control ? 0LL : 2LL);

        // The voucher the supplier receives.
        const SentenciaReporte impreso = registroRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1, false);
        const Recordset r = c.consultar(impreso.sql, impreso.parametros);
        QCOMPARE(r.valor(0, 27).toLongLong(), 120000LL);
        // The declaration.
        const SentenciaReporte d =
            registroDeclaracion(c.dialecto(), QStringLiteral("J-1"), QStringLiteral("J-1"), QDate(2026, 3, 1), QDate(2026, 3, 31));
        const Recordset dr = c.consultar(d.sql, d.parametros);
        QCOMPARE(dr.cantidad(), 1);
        QCOMPARE(dr.valor(0, 11).toLongLong(), 120000LL);
        // The ledger: the supplier is owed the purchase less the withholding.
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorCredito - ValorDebito) FROM MOVIMIENTO WHERE Cuenta = '220501' "
                                          "AND Tercero = ?"),
                        {prueba::kProveedor}),
                 1040000LL);
        // The purchase book: the document's line carries the withholding.
        Monto retenido;
        for (const EntradaLibroCompras& e :
             VW_LIBROCOMPRAS_NEW(c, QStringLiteral("J-1"), PorFechaContabilizacion, QStringLiteral("20260301"),
                                 QStringLiteral("20260331")))
            if (e.Documento == QLatin1String("D-1") && e.Tercero == prueba::kProveedor)
                retenido += e.IvaRetenido;
        QCOMPARE(retenido, Monto::centimos(120000));
    }
};

LIBRANTA_DB_TEST(PruebaCuadreRetencion)
#include "cuadre_test.moc"
