/*
 * Rebuilds a database as it stood just before one migration, fills it with transfer rows, runs the
 * remaining migrations and compares the table before and after. Both tests start from the rows
 * init() inserts and take two snapshots with filas(): one run must succeed, the other must fail
 * and then succeed once the row is corrected. The order matters, since the rows have to be in the
 * table before the migration under test is applied. The connection is shared by every helper and
 * is closed after each test.
 */
#include "database/migraciones.h"
#include "payments/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// The register's check of positive amounts comes by a rebuild of the
// table: a database of the earlier schema keeps every row (a processed
// one of any amount included), its key, foreign keys, checks and indexes;
// a row still to be paid without a positive amount stops the migration
// and nothing changes.
class PruebaMigracionMontoPositivo : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-migracion-monto")};
    // Migration under test: abrirAnterior() applies only lower versions, and the second test looks
    // for this number among those applied.
    static constexpr int Version = 1458;

    // A database with every migration before the check, the voucher type,
    // the beneficiary and the account the rows name.
    void abrirAnterior()
    {
        prueba::abrirBaseNueva(c, false);
        QVector<Migracion> antes;
        // Strictly lower, so 1458 itself stays out. Were it applied here, the unpaid zero amount
        // of the second test would be refused on insertion and never reach the migration.
        for (const Migracion& m : migracionesDisponibles())
            if (m.version < Version)
                antes << m;
        aplicarMigraciones(c, antes);
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Egreso) VALUES ('002', 'EGRESOS', 1)"));
        prueba::cuentaContable(c, prueba::BancoTE, QStringLiteral("BANCO MERCANTIL"), 1, prueba::NumeroBancoTE);
        prueba::proveedor(c, prueba::ProveedorA, QStringLiteral("PROVEEDOR A"), 1, QStringLiteral("01340000000000000011"),
                          QStringLiteral("UNIOVECA"));
    }
    // The amount is in hundredths, so 25050 stands for 250.50; lote goes to the Secuencia column.
    void fila(const QString& numero, qint64 monto, int status, int lote = 0)
    {
        // The three stamps and the three users all differ, so a copy that exchanged two of those
        // columns would change what filas() returns.
        c.ejecutar(QStringLiteral("INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                                  "Fecha, FechaCreacion, FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, "
                                  "UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa, NumeroCuentaTercero, "
                                  "CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Secuencia, Observacion, Status) "
                                  "VALUES ('J-1', 'J-1', '002', ?, ?, ?, ?, ?, 'ADMIN', 'ANA', 'TESORERO', ?, ?, ?, "
                                  "'01340000000000000011', 'UNIOVECA', 'a@b.c', 'ANA', ?, ?, ?, 'PAGO Nº 1', ?)"),
                   {numero, QDate(2026, 12, 10), QDateTime(QDate(2026, 12, 10), QTime(9, 0, 1)),
                    QDateTime(QDate(2026, 12, 11), QTime(10, 0, 2)), QDateTime(QDate(2026, 12, 12), QTime(11, 0, 3)),
                    prueba::ProveedorA, prueba::BancoTE, prueba::NumeroBancoTE, monto, QDate(2026, 12, 15), lote, status});
    }
    // Every row, every column, as texts.
    QStringList filas()
    {
        // The fixed order keeps the comparison independent of how the rebuilt table stores its
        // rows. Columns are named so that their order in the table does not matter either.
        const Recordset r = c.consultar(QStringLiteral(
            "SELECT Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion, FechaModificacion, "
            "FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa, "
            "NumeroCuentaTercero, CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Secuencia, Observacion, Status "
            "FROM TRANSFERENCIAELECTRONICA ORDER BY NumeroComprobante"));
        QStringList t;
        for (int i = 0; i < r.cantidad(); ++i) {
            QStringList f;
            for (const QVariant& v : r.fila(i))
                f << v.toString();
            t << f.join(QLatin1Char('|'));
        }
        return t;
    }
    // Tells only that the database refused, not which rule did, so callers change one value of a
    // valid row at a time. An admitted insert stays in the table.
    bool admite(const QString& sql)
    {
        try {
            c.ejecutar(sql);
            return true;
        } catch (const ErrorBD&) {
            return false;
        }
    }

private slots:
    void init()
    {
        abrirAnterior();
        fila(QStringLiteral("0042"), 100000, 0);
        fila(QStringLiteral("2"), 25050, 1);
        // Processed by the earlier generator with amounts it should have refused.
        fila(QStringLiteral("3"), -12345, 2, 1);
        fila(QStringLiteral("4"), 0, 2, 1);
    }
    void cleanup() { c.cerrar(); }

    void conserva_la_tabla()
    {
        const QStringList antes = filas();
        // Without this count, two empty snapshots would compare equal and prove nothing.
        QCOMPARE(antes.size(), 4);
        aplicarMigraciones(c);
        QCOMPARE(filas(), antes);
        // PostgreSQL folds unquoted names to lower case, hence the second spelling. The prefix
        // leaves out the indexes SQLite creates by itself for keys.
        const QString indices = c.motor() == Motor::SQLite
                                    ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                     "AND tbl_name = 'TRANSFERENCIAELECTRONICA' AND name LIKE 'IX_%'")
                                    : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE tablename = 'transferenciaelectronica' "
                                                     "AND indexname LIKE 'ix_%'");
        QCOMPARE(contar(c, indices), 3);
        QVERIFY(!c.existeTabla(QStringLiteral("TRANSFERENCIAELECTRONICA_COPIA")));
        const QString nueva = QStringLiteral(
            "INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion, "
            "FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta, Monto, "
            "FechaValor, Status) VALUES ('J-1', 'J-1', '%1', '%2', '2026-12-10', '2026-12-10 09:00:00', '2026-12-10 09:00:00', "
            "'2026-12-10 09:00:00', 'ADMIN', 'ADMIN', 'ADMIN', '%3', '111005001', 100, '2026-12-15', %4)");
        // The three-argument call fills %1 to %3 in one pass and the next one fills %4. Number 2
        // is already held by a row of init() with the same company, type and date.
        QVERIFY(!admite(nueva.arg("002", "2", prueba::ProveedorA).arg(0)));      // the key
        QVERIFY(!admite(nueva.arg("002", "9", QStringLiteral("J-0")).arg(0)));   // the beneficiary
        QVERIFY(!admite(nueva.arg("001", "9", prueba::ProveedorA).arg(0)));      // the voucher type
        QVERIFY(!admite(nueva.arg("002", "9", prueba::ProveedorA).arg(7)));      // the status
        // The same row with nothing wrong is accepted, which shows that each refusal above came
        // from its one changed value.
        QVERIFY(admite(nueva.arg("002", "9", prueba::ProveedorA).arg(0)));
    }

    void pendiente_sin_monto_detiene_la_migracion()
    {
        // Status 1 with amount 0 is what stops the run; rows 3 and 4, at -123.45 and 0, have
        // status 2 and pass in the other test.
        fila(QStringLiteral("5"), 0, 1);
        const QStringList antes = filas();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, aplicarMigraciones(c));
        QCOMPARE(filas(), antes);
        // The failed version must stay unrecorded, or the second call below would skip it.
        QVERIFY(!versionesAplicadas(c).contains(Version));
        QVERIFY(!c.existeTabla(QStringLiteral("TRANSFERENCIAELECTRONICA_COPIA")));
        // Corrected, the migration goes.
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Monto = 500 WHERE NumeroComprobante = '5'"));
        aplicarMigraciones(c);
        QVERIFY(versionesAplicadas(c).contains(Version));
        QCOMPARE(filas().size(), 5);
    }
};

LIBRANTA_DB_TEST(PruebaMigracionMontoPositivo)
#include "migracion_test.moc"
