/*
 * Writes journal lines with plain SQL into a migrated database and reads back what the schema
 * itself adds or refuses. Qt Test runs init and cleanup around every data row, so the tests share
 * only the connection, not their rows. A test first calls cuenta, because the lines it inserts
 * name account '11' and the schema refuses an account that does not exist. The _data functions
 * feed the two table-driven tests, and the last test covers what deleting an account takes along.
 */
#include "database/conexion.h"
#include "database/errores.h"
#include "testkit/prueba.h"

using namespace lib;

// The journal tables on a migrated database: what an insert that names
// only the line's essentials stores, and the catalogue keys.
class PruebaTablasDiario : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-diario")};

    // Only the code varies; the account hangs from '1' at level 2 and is not itself a parent.
    void cuenta(const QString& codigo)
    {
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                  "VALUES (?, 'CAJA', '1', 2, 0)"),
                   {codigo});
    }

private slots:
    // Opened without a second argument, the base gets the program's own schema, which these tests
    // are about. Being new for every data row, it lets cuenta insert '11' again without a clash.
    void init() { prueba::abrirBaseNueva(c); }
    void cleanup() { c.cerrar(); }

    // The defaults every writer relies on: none markers, '0' in the
    // consolidation columns, Tipo 0 (never the mirror mark), zero amounts.
    void valores_por_omision_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("insercion");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QStringList>("esperados");
        // comunes and nada run in parallel: column i of one must hold value i of the other. The
        // first four hold '*', the last four 0, and each table then appends its own columns and
        // values in that same order.
        const QStringList comunes{QStringLiteral("TipoDocumento"), QStringLiteral("Tercero"),
                                  QStringLiteral("CentroCosto"), QStringLiteral("Serial"),
                                  QStringLiteral("ValorDebito"), QStringLiteral("ValorCredito"),
                                  QStringLiteral("TipoMovActivo"), QStringLiteral("Conciliado")};
        const QStringList nada{QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        // NumeroComprobante is left out of the insert and expected as QString(). QString treats
        // null and empty as equal, so either NULL or '' in the column passes.
        QTest::newRow("REGISTRO")
            << "REGISTRO"
            << "INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, Usuario, Linea, Cuenta, Fecha) "
               "VALUES ('J-1', 'J-1', '*', 'ANA', 1, '11', ?)"
            << comunes + QStringList{QStringLiteral("NumeroComprobante"), QStringLiteral("EmpresaConsolidacion"),
                                     QStringLiteral("TipoComprobanteConsolidacion"),
                                     QStringLiteral("NumeroComprobanteConsolidacion")}
            << nada + QStringList{QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        // This insert gives NumeroComprobante itself, so that column is not among the defaults
        // checked here.
        QTest::newRow("MOVIMIENTO")
            << "MOVIMIENTO"
            << "INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, Cuenta, "
               "Fecha) VALUES ('J-1', 'J-1', '*', '1', 'ANA', 1, '11', ?)"
            << comunes + QStringList{QStringLiteral("Tipo"), QStringLiteral("LineaPertenece"),
                                     QStringLiteral("EmpresaConsolidacion"),
                                     QStringLiteral("NumeroComprobanteConsolidacion")}
            << nada + QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
        // A consolidated line carries two company pairs, here J-1/J-1 in the C columns and J-2/J-1
        // for the line's own.
        QTest::newRow("CONSOLIDACION")
            << "CONSOLIDACION"
            << "INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, Linea, Cuenta, Fecha, "
               "Usuario) VALUES ('J-1', 'J-1', 'J-2', 'J-1', '*', 1, '11', ?, 'ANA')"
            << comunes + QStringList{QStringLiteral("Tipo"), QStringLiteral("NumeroComprobante")}
            << nada + QStringList{QStringLiteral("0"), QString()};
    }
    void valores_por_omision()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, insercion);
        QFETCH(QStringList, columnas);
        QFETCH(QStringList, esperados);
        // Must come before the insert, which would otherwise be refused for naming an unknown
        // account.
        cuenta(QStringLiteral("11"));
        c.ejecutar(insercion, {QDate(2026, 3, 15)});
        // The table was empty, so the one row read is the line just written. Values are fetched by
        // column name, so only the pairing of columnas with esperados matters.
        Recordset r = c.consultar(QStringLiteral("SELECT %1, Fecha FROM %2").arg(columnas.join(QStringLiteral(", ")), tabla));
        QVERIFY(!r.eof());
        // Compared as text, so a numeric 0 and a text '0' both match "0": the check is on the
        // value, not on the column's type.
        for (int i = 0; i < columnas.size(); ++i)
            QCOMPARE(r.valor(columnas[i]).toString(), esperados[i]);
        QCOMPARE(r.valor(QStringLiteral("Fecha")).toDate(), QDate(2026, 3, 15));
    }

    // A line naming an account, third party, document type, voucher type
    // or cost centre that does not exist is refused; an account with
    // postings cannot be deleted.
    void claves_de_catalogo_data()
    {
        // One wrong column per row, with the other four valid, so a refusal can only come from the
        // column named.
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("valor");
        QTest::newRow("cuenta") << "Cuenta" << "99";
        QTest::newRow("tercero") << "Tercero" << "J-999";
        QTest::newRow("tipo de documento") << "TipoDocumento" << "ZZ";
        QTest::newRow("tipo de comprobante") << "TipoComprobante" << "ZZZ";
        QTest::newRow("centro de costo") << "CentroCosto" << "ZZ";
    }
    void claves_de_catalogo()
    {
        QFETCH(QString, columna);
        QFETCH(QString, valor);
        cuenta(QStringLiteral("11"));
        // A line that would be accepted: account '11' and the '*' marker elsewhere, in the order
        // of cols.
        QVariantList v{QStringLiteral("11"), QStringLiteral("*"), QStringLiteral("*"), QStringLiteral("*"),
                       QStringLiteral("*")};
        const QStringList cols{QStringLiteral("Cuenta"), QStringLiteral("Tercero"), QStringLiteral("TipoDocumento"),
                               QStringLiteral("TipoComprobante"), QStringLiteral("CentroCosto")};
        // The names in the data rows must be spelled as in cols, since the index comes from there.
        // For CentroCosto it is 4, and v becomes 11, *, *, *, ZZ.
        v[cols.indexOf(columna)] = valor;
        for (const QString tabla : {QStringLiteral("REGISTRO"), QStringLiteral("MOVIMIENTO")}) {
            // Six placeholders: the date first, then the five values of v in the order cols gives
            // the columns.
            const QString sql =
                QStringLiteral("INSERT INTO %1 (Empresa, Matriz, NumeroComprobante, Usuario, Linea, Fecha, %2) "
                               "VALUES ('J-1', 'J-1', '', 'ANA', 1, ?, ?, ?, ?, ?, ?)")
                    .arg(tabla, cols.join(QStringLiteral(", ")));
            try {
                c.ejecutar(sql, QVariantList{QDate(2026, 3, 1)} + v);
                QFAIL(qPrintable(tabla + QStringLiteral(" aceptó ") + columna + QStringLiteral(" = ") + valor));
            } catch (const ErrorBD& e) {
                // The kind is checked too, so an insert failing for another reason, such as bad
                // SQL, does not pass as a refused key.
                QCOMPARE(e.tipo(), TipoErrorBD::Integridad);
            }
        }
        // The same account with no wrong value is accepted, and this posting is what then blocks
        // the delete.
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                                  "Usuario, Linea, Cuenta, Fecha) VALUES ('J-1', 'J-1', '*', '1', 'ANA', 1, '11', ?)"),
                   {QDate(2026, 3, 1)});
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '11'")));
    }

    // The lists of an account go with it; a centre in a split stays.
    void listas_de_la_cuenta()
    {
        cuenta(QStringLiteral("11"));
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('A1', 'ADMIN')"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) "
                                  "VALUES ('11', 'A1', 100)"));
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES ('11', '*')"));
        // Tried while the split still names A1. After the account's delete below, the split row is
        // gone and would no longer hold the centre back.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.ejecutar(QStringLiteral("DELETE FROM CENTROCOSTO WHERE Codigo = 'A1'")));
        c.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '11'"));
        // The counts take in the whole table, as the rows above are the only ones there.
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACENTROCOSTO")).toInt(), 0);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACONCEPTORET")).toInt(), 0);
    }
};

LIBRANTA_DB_TEST(PruebaTablasDiario)
#include "diario_test.moc"
