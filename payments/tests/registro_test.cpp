#include "payments/bancos.h"
#include "payments/tests/datos_prueba.h"
#include "payments/transferencias.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

namespace {
// A date as either engine hands it over (a date, or its ISO text).
QString isoDe(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString().left(10);
}
} // namespace

// The register of electronic transfers on a small ledger: which vouchers
// are candidates, what a new row proposes, the save's refusals, the status
// guard of the update and the delete, and two workstations registering
// one voucher.
class PruebaRegistroTransferencias : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-transferencias")};
    const QDateTime reloj{QDate(2026, 12, 10), QTime(8, 30, 15)};

    RegistroTransferencias registro(Conexion& con, const QString& empresa = QStringLiteral("J-1"))
    {
        RegistroTransferencias r(con, empresa, empresa, QStringLiteral("ADMIN"), 2026, 12);
        r.fijarReloj([this] { return reloj; });
        return r;
    }

    // The candidate list as (type-number -> amounts, names), in its order.
    QStringList candidatos(RegistroTransferencias& r)
    {
        const Recordset rs = c.consultar(r.sqlCandidatos(), r.valoresCandidatos());
        QStringList v;
        for (int i = 0; i < rs.cantidad(); ++i)
            v << QStringLiteral("%1-%2 %3 %4 %5")
                     .arg(rs.valor(i, 0).toString(), rs.valor(i, 1).toString(), rs.valor(i, 3).toString(),
                          rs.valor(i, 4).toString(), isoDe(rs.valor(i, 2)));
        return v;
    }

    Candidato candidato(RegistroTransferencias& r, const QString& tipo, const QString& numero, int cual = 0)
    {
        const Recordset rs = c.consultar(r.sqlCandidatos(), r.valoresCandidatos());
        for (int i = 0; i < rs.cantidad(); ++i) {
            if (rs.valor(i, 0).toString() != tipo || rs.valor(i, 1).toString() != numero || cual-- > 0)
                continue;
            QStringList t;
            for (int k = 0; k < rs.columnas(); ++k)
                t << rs.valor(i, k).toString();
            return *Candidato::desdeTextos(t);
        }
        qFatal("no es candidato: %s-%s", qPrintable(tipo), qPrintable(numero));
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeTransferencias(c);
        prueba::sembrarLibro(c);
    }
    void cleanup() { prueba::cerrarBaseDeTransferencias(c); }

    // Every edge case of the candidate query, on the ledger of the fixture.
    void candidatos_data()
    {
        QTest::addColumn<QString>("comprobante");
        QTest::addColumn<QStringList>("filas");   // "amount name date" per row, in list order
        QTest::newRow("un pago, dos beneficiarios") << "002-1" << QStringList{"1000.00 PROVEEDOR B 2026-12-05"};
        QTest::newRow("dos pagos se suman") << "002-2" << QStringList{"500.00 PROVEEDOR A 2026-12-07"};
        QTest::newRow("beneficiario sin transferencias") << "002-3" << QStringList{};
        QTest::newRow("tipo que no es egreso") << "003-1" << QStringList{};
        QTest::newRow("pagado con cheque") << "002-4" << QStringList{};
        QTest::newRow("cuenta sin transferencias") << "002-5" << QStringList{};
        QTest::newRow("saldos iniciales") << "999-1" << QStringList{};
        QTest::newRow("otro mes") << "002-6" << QStringList{};
        QTest::newRow("ya registrado") << "002-7" << QStringList{};
        QTest::newRow("ceros a la izquierda, registrado") << "002-0042" << QStringList{};
        QTest::newRow("ceros a la izquierda, sin registrar") << "002-0043" << QStringList{"43.00 PROVEEDOR A 2026-12-05"};
        QTest::newRow("otra empresa") << "002-8" << QStringList{};
        QTest::newRow("de consolidacion, una fila por pago")
            << "002-9" << QStringList{"150.00 PROVEEDOR A 2026-12-05", "250.00 PROVEEDOR A 2026-12-05"};
    }
    void candidatos()
    {
        QFETCH(QString, comprobante);
        QFETCH(QStringList, filas);
        RegistroTransferencias r = registro(c);
        QStringList deEste;
        for (const QString& f : candidatos(r))
            if (f.section(QLatin1Char(' '), 0, 0) == comprobante)
                deEste << f.section(QLatin1Char(' '), 1);
        deEste.sort();
        QCOMPARE(deEste, filas);
    }

    void orden_y_otra_empresa()
    {
        RegistroTransferencias r = registro(c);
        QStringList orden;
        for (const QString& f : candidatos(r))
            orden << f.section(QLatin1Char(' '), 0, 0);
        // By type, then the number's value.
        QCOMPARE(orden, (QStringList{"002-1", "002-2", "002-9", "002-9", "002-0043"}));
        // J-2's own 002-8 is its candidate; its registered 002-1 is not,
        // whatever J-1 holds.
        RegistroTransferencias otra = registro(c, QStringLiteral("J-2"));
        QStringList deOtra;
        for (const QString& f : candidatos(otra))
            deOtra << f.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(deOtra, QStringList{"002-8"});
    }

    // A new row: the amount the list showed (both payment lines), the
    // voucher's transfer account, the named beneficiary's bank data, the
    // line's description; saved with the clock's stamps, status 0, and the
    // voucher leaves the list; a zero-padded number is kept as the ledger
    // writes it.
    void registrar_lo_propuesto()
    {
        RegistroTransferencias r = registro(c);
        DatosTransferencia d = r.propuesta(candidato(r, QStringLiteral("002"), QStringLiteral("2")));
        QCOMPARE(d.Monto, Monto::centimos(50000));
        QCOMPARE(d.Fecha, QDate(2026, 12, 7));
        QCOMPARE(d.Cuenta, prueba::BancoTE);
        QCOMPARE(d.NombreCuenta, QStringLiteral("BANCO MERCANTIL"));
        QCOMPARE(d.NumeroCuentaEmpresa, prueba::NumeroBancoTE);
        QCOMPARE(d.Tercero, prueba::ProveedorA);
        QCOMPARE(d.NumeroCuentaTercero, QStringLiteral("01340000000000000011"));
        QCOMPARE(d.CodigoBancoTercero, QStringLiteral("UNIOVECA"));
        QCOMPARE(d.Email, QStringLiteral("pagos@J-11111111-1"));
        QCOMPARE(d.Contacto, QStringLiteral("TESORERIA"));
        QCOMPARE(d.Observacion, QStringLiteral("FACTURA 77 PROVEEDOR A"));
        QCOMPARE(d.FechaValor, reloj.date());
        QVERIFY(r.registrar(d));
        const auto g = r.leer(QStringLiteral("002"), QStringLiteral("2"), QDate(2026, 12, 7));
        QVERIFY(g);
        QCOMPARE(g->Monto, Monto::centimos(50000));
        QCOMPARE(g->Status, 0);
        QCOMPARE(g->Secuencia, 0);
        QCOMPARE(g->FechaCreacion, reloj);
        QCOMPARE(g->FechaTransferencia, reloj);
        QCOMPARE(g->UsuarioTransferencia, QStringLiteral("ADMIN"));
        QCOMPARE(g->NombreTercero, QStringLiteral("PROVEEDOR A"));
        QVERIFY(!candidatos(r).join(QLatin1Char('|')).contains(QStringLiteral("002-2 ")));

        // The beneficiary the list showed first, with its own data.
        d = r.propuesta(candidato(r, QStringLiteral("002"), QStringLiteral("1")));
        QCOMPARE(d.Tercero, prueba::ProveedorB);
        QCOMPARE(d.CodigoBancoTercero, QStringLiteral("BPROVECA"));
        // A consolidation-made voucher: its beneficiary from the branch's line.
        d = r.propuesta(candidato(r, QStringLiteral("002"), QStringLiteral("9"), 1));
        QCOMPARE(d.Monto, Monto::centimos(25000));
        QCOMPARE(d.Tercero, prueba::ProveedorA);
        QCOMPARE(d.Observacion, QStringLiteral("PAGO DESDE SUCURSAL"));
        QVERIFY(r.registrar(d));
        QVERIFY(!candidatos(r).join(QLatin1Char('|')).contains(QStringLiteral("002-9 ")));

        d = r.propuesta(candidato(r, QStringLiteral("002"), QStringLiteral("0043")));
        QVERIFY(r.registrar(d));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE NumeroComprobante = '0043'")), 1);
        QCOMPARE(candidatos(r), QStringList{QStringLiteral("002-1 1000.00 PROVEEDOR B 2026-12-05")});
    }

    // What the save refuses; nothing is written.
    void rechazos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sin cuenta") << "Cuenta" << transferencia::MsgSinCuenta << "";
        QTest::newRow("sin beneficiario") << "Tercero" << transferencia::MsgSinBeneficiario << "";
        QTest::newRow("monto cero") << "Monto" << transferencia::MsgMontoCero << "txtMonto";
        QTest::newRow("monto negativo") << "Negativo" << transferencia::MsgMontoCero << "txtMonto";
        QTest::newRow("fecha valor anterior") << "FechaValor" << transferencia::MsgFechaValor << "txtFechaValor";
        QTest::newRow("fecha valor igual") << "FechaIgual" << "" << "";
    }
    void rechazos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        RegistroTransferencias r = registro(c);
        DatosTransferencia d = r.propuesta(candidato(r, QStringLiteral("002"), QStringLiteral("1")));
        if (campo == QLatin1String("Cuenta"))
            d.Cuenta.clear();
        else if (campo == QLatin1String("Tercero"))
            d.Tercero.clear();
        else if (campo == QLatin1String("Monto"))
            d.Monto = Monto();
        else if (campo == QLatin1String("Negativo"))
            d.Monto = Monto::centimos(-1);
        else if (campo == QLatin1String("FechaValor"))
            d.FechaValor = d.Fecha.addDays(-1);
        else
            d.FechaValor = d.Fecha;
        const qlonglong antes = contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA"));
        const Resultado x = r.registrar(d);
        QCOMPARE(x.mensaje(), mensaje);
        QCOMPARE(x.foco(), foco);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA")), antes + (x.ok() ? 1 : 0));
        // The same rules when a registered row is modified.
        if (!x.ok()) {
            DatosTransferencia m = *r.leer(QStringLiteral("002"), QStringLiteral("7"), QDate(2026, 12, 5));
            m.Cuenta = d.Cuenta;
            m.Tercero = d.Tercero;
            m.Monto = d.Monto;
            m.FechaValor = campo.startsWith(QLatin1String("Fecha")) ? m.Fecha.addDays(-1) : m.FechaValor;
            QCOMPARE(r.modificar(m).mensaje(), mensaje);
            QCOMPARE(contar(c, QStringLiteral("SELECT Monto FROM TRANSFERENCIAELECTRONICA WHERE NumeroComprobante = '7'")), 100000);
        }
    }

    // Only a registered row is changed or deleted: one under review or
    // paid keeps what it holds and its voucher stays off the list.
    void guardia_de_status_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("registrada") << 0;
        QTest::newRow("en revision") << 1;
        QTest::newRow("procesada") << 2;
    }
    void guardia_de_status()
    {
        QFETCH(int, status);
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Status = ? WHERE NumeroComprobante = '7'"), {status});
        RegistroTransferencias r = registro(c);
        const QDate f(2026, 12, 5);
        DatosTransferencia d = *r.leer(QStringLiteral("002"), QStringLiteral("7"), f);
        QCOMPARE(d.Status, status);
        QCOMPARE(*r.status(QStringLiteral("002"), QStringLiteral("7"), f), status);
        d.Monto = Monto::centimos(123456);
        d.Observacion = QStringLiteral("CORREGIDA");
        const Resultado m = r.modificar(d);
        QCOMPARE(m.ok(), status == 0);
        if (status != 0)
            QVERIFY(m.mensaje().contains(transferencia::MsgNoModificable));
        const auto g = r.leer(QStringLiteral("002"), QStringLiteral("7"), f);
        QCOMPARE(g->Monto, Monto::centimos(status == 0 ? 123456 : 100000));
        QCOMPARE(g->FechaModificacion, status == 0 ? reloj : QDateTime(f, QTime(9, 0)));
        QCOMPARE(g->FechaCreacion, QDateTime(f, QTime(9, 0)));
        QCOMPARE(g->Status, status);
        const Resultado e = r.eliminar(QStringLiteral("002"), QStringLiteral("7"), f);
        QCOMPARE(e.ok(), status == 0);
        QCOMPARE(e.mensaje(), QString());   // the dispatcher says "Registro no se puede eliminar!"
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE NumeroComprobante = '7'")),
                 status == 0 ? 0 : 1);
        QCOMPARE(candidatos(r).join(QLatin1Char('|')).contains(QStringLiteral("002-7 ")), status == 0);
        // A row that is gone: nothing to delete, nothing to save.
        QVERIFY(!r.eliminar(QStringLiteral("002"), QStringLiteral("77"), f));
        d.NumeroComprobante = QStringLiteral("77");
        QCOMPARE(r.modificar(d).mensaje(), QStringLiteral("Registros no se guardaron!"));
    }

    // Two workstations with the list shown register the same voucher: the
    // second is told, and one row stands.
    void dos_estaciones_un_registro()
    {
        Conexion otra(QStringLiteral("prueba-transferencias-2"));
        otra.abrir(prueba::ultimosParametros());
        RegistroTransferencias a = registro(c);
        RegistroTransferencias b = registro(otra);
        const DatosTransferencia da = a.propuesta(candidato(a, QStringLiteral("002"), QStringLiteral("1")));
        DatosTransferencia db = b.propuesta(candidato(b, QStringLiteral("002"), QStringLiteral("1")));
        QVERIFY(a.registrar(da));
        QCOMPARE(b.registrar(db).mensaje(), transferencia::MsgYaRegistrado);
        // Another date in the month is the same voucher still.
        db.Fecha = db.Fecha.addDays(1);
        db.FechaValor = db.Fecha;
        QCOMPARE(b.registrar(db).mensaje(), transferencia::MsgYaRegistrado);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Empresa = 'J-1' "
                                          "AND NumeroComprobante = '1'")),
                 1);
        otra.cerrar();
    }

    // The lists read by the window: the company's rows only, those whose
    // account and beneficiary exist; the latest first.
    void listas()
    {
        RegistroTransferencias r = registro(c);
        Recordset t = c.consultar(r.sqlTransferencias(), r.valores());
        QCOMPARE(t.cantidad(), 2);
        QCOMPARE(t.texto(QStringLiteral("NumeroComprobante")), QStringLiteral("7"));
        QCOMPARE(t.texto(QStringLiteral("Monto")), QStringLiteral("1000.00"));
        QCOMPARE(t.columna(t.columnas() - 1).nombre.toLower(), QStringLiteral("status"));
        QVERIFY(r.registrar(r.propuesta(candidato(r, QStringLiteral("002"), QStringLiteral("2")))));
        const Recordset u = c.consultar(r.sqlUltima(), r.valores());
        QCOMPARE(u.cantidad(), 1);
        QCOMPARE(u.texto(QStringLiteral("NumeroComprobante")), QStringLiteral("2"));
        QCOMPARE(u.texto(QStringLiteral("Email")), QStringLiteral("pagos@J-11111111-1"));
        QCOMPARE(c.consultar(registro(c, QStringLiteral("S-1")).sqlUltima(), {QStringLiteral("S-1"), QStringLiteral("J-1")})
                     .cantidad(),
                 0);
    }

    // The bank list: 30 banks by name, one code under three names; the
    // transfer window's list has an empty row first.
    void lista_de_bancos()
    {
        const Recordset b = c.consultar(bancos::sqlLista(false), bancos::valoresLista(false));
        QCOMPARE(b.cantidad(), 30);
        QCOMPARE(b.valor(0, 1).toString(), QStringLiteral("BAMPRO (PROVIVIENDA)"));
        QCOMPARE(b.valor(1, 1).toString(), QStringLiteral("BANCAMIGA"));
        QCOMPARE(b.valor(29, 0).toString(), QStringLiteral("BSCHVECA"));
        QCOMPARE(bancos::nombreDe(QStringLiteral("CETLVECA")), QStringLiteral("BANCO BICENTENARIO"));
        const Recordset v = c.consultar(bancos::sqlLista(true), bancos::valoresLista(true));
        QCOMPARE(v.cantidad(), 31);
        QCOMPARE(v.valor(0, 0).toString(), QString());
        const Recordset t = c.consultar(bancos::sqlTiposCuenta(), bancos::valoresTiposCuenta());
        QCOMPARE(t.cantidad(), 2);
        QCOMPARE(t.valor(1, 1).toString(), QStringLiteral("CORRIENTE"));
    }
};

LIBRANTA_DB_TEST(PruebaRegistroTransferencias)
#include "registro_test.moc"
