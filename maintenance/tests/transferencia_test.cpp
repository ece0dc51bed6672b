/*
 * Drives TransferenciaDatos end to end: rows are exported from a source database to a zip archive,
 * then imported into the principal connection, and what arrived is compared with what left.
 * Success tests read both databases back as sorted text, table by table; refusal and failure tests
 * photograph the target before the import and demand the same picture after it. The importer's two
 * yes/no questions are answered by lambdas that count in the fixture, so a test can also prove
 * that nothing was asked. Most tests populate the source, export, possibly alter the archive or
 * the target, and only then import, and init() has to have given both databases the same baseline
 * first.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "database/movimiento.h"
#include "maintenance/tests/datos_prueba.h"
#include "maintenance/transferencia.h"
#include "maintenance/zip.h"

using namespace lib;
using prueba::contar;
using prueba::cuentasMayores;
using prueba::poblar;

namespace {

// Every transferred row of a table, as text, sorted (company rows of the
// given group or company only).
QStringList filas(Conexion& c, const TablaTransferida& t, const QString& matriz, const QString& empresa)
{
    // Only the transferred columns are read, in the order the table description gives them, so a
    // row of the source and its copy join to the same text even though the credential columns
    // differ.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(t.columnasTransferidas().join(QStringLiteral(", ")), t.tabla);
    QVariantList v;
    // A table without a company column is read whole and ignores both codes. For the others an
    // empty empresa leaves out the second condition, which widens the result from one company to
    // its whole group.
    if (!t.columnaEmpresa.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(t.columnaMatriz);
        v << matriz;
        if (!empresa.isEmpty()) {
            sql += QStringLiteral(" AND %1 = ?").arg(t.columnaEmpresa);
            v << empresa;
        }
    }
    const Recordset rs = c.consultar(sql, v);
    QStringList l;
    for (int i = 0; i < rs.cantidad(); ++i) {
        QStringList f;
        for (int j = 0; j < rs.columnas(); ++j) {
            const QVariant x = rs.valor(i, j);
            // The marker keeps a NULL apart from an empty string; toString() gives empty text for
            // both, and a NULL turned into '' by the transfer would pass unseen.
            f << (x.isNull() ? QStringLiteral("<nulo>") : x.toString());
        }
        l << f.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so the sort makes the comparison independent of insertion order.
    // Repeated rows stay in the list, which is how a row imported twice shows up.
    l.sort();
    return l;
}

// A snapshot keyed by table name. Taken of both databases it proves that a transfer is complete;
// taken twice of the target it proves that nothing was written. Tables without a company column
// enter in full, whatever codes are given.
QMap<QString, QStringList> foto(Conexion& c, const QString& matriz, const QString& empresa)
{
    QMap<QString, QStringList> m;
    for (const TablaTransferida& t : tablasTransferidas())
        m.insert(t.tabla, filas(c, t, matriz, empresa));
    return m;
}

// Equal table by table; a difference names its table and first rows.
bool iguales(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    // This walks only the tables of a, and value() gives an empty list for a table that b lacks;
    // the comparison of keys at the end catches a table present on one side alone.
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QStringList& x = it.value();
        const QStringList y = b.value(it.key());
        if (x != y) {
            // Rows are matched by content, not by number of copies: when the lists differ only in
            // how often a row occurs, the warning carries just the table name.
            QStringList solo;
            for (const QString& f : x)
                if (!y.contains(f))
                    solo << QStringLiteral("- ") + f;
            for (const QString& f : y)
                if (!x.contains(f))
                    solo << QStringLiteral("+ ") + f;
            qWarning("%s differs:\n%s", qPrintable(it.key()), qPrintable(solo.mid(0, 6).join(QLatin1Char('\n'))));
            return false;
        }
    }
    return a.keys() == b.keys();
}

} // namespace

class PruebaTransferencia : public QObject {
    Q_OBJECT

    Conexion origen_{QStringLiteral("origen")};
    // The target is the shared principal connection, while the source has a connection of its own
    // name, so both databases can be open at once.
    Conexion& destino() { return Conexion::principal(); }
    // One folder serves the whole run and goes away with the test object. The same codes give the
    // same path, so a new export takes the place of the archive an earlier test left.
    QTemporaryDir dir_;
    // They count questions asked, whatever the answer was, and add up over several imports within
    // a test; init() sets them back to zero.
    int creadas_ = 0, reemplazadas_ = 0;

    QString archivo(const QString& matriz = QStringLiteral("J-1"), const QString& empresa = QStringLiteral("J-1"))
    {
        return dir_.filePath(TransferenciaDatos::nombreArchivo(matriz, empresa));
    }
    // The lambdas hold the fixture's this, so several importers made in one test add to the same
    // two counters. The flag is the answer given to both questions.
    TransferenciaDatos importador(bool si = true)
    {
        TransferenciaDatos t(destino());
        t.preguntas.crear = [this, si] { ++creadas_; return si; };
        t.preguntas.reemplazar = [this, si] { ++reemplazadas_; return si; };
        return t;
    }
    void exportar(const QString& empresa = QStringLiteral("J-1"))
    {
        // Here the company comes before the group, while archivo() takes the group first. QVERIFY2
        // returns from this helper only: after a failed export the calling test is marked failed
        // but still runs on.
        const Resultado r = TransferenciaDatos(origen_).exportar(empresa, QStringLiteral("J-1"), archivo(QStringLiteral("J-1"), empresa));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
    }
    // The archive made again by hand: its database changed by `cambio`, the
    // manifest's counts and SHA-256 computed again, then the manifest
    // changed by `cambioManifiesto`, and `extras` added as entries.
    void rehacerArchivo(const std::function<void(Conexion&)>& cambio,
                        const std::function<void(QJsonObject&)>& cambioManifiesto = {}, const QStringList& extras = {})
    {
        // Holds the two extracted files, and has to outlive the final escribirZip(), which reads
        // them by path.
        QTemporaryDir t;
        const QString base = t.filePath(QStringLiteral("Libranta.db")), man = t.filePath(QStringLiteral("manifiesto.json"));
        extraerDeZip(archivo(), QStringLiteral("Libranta.db"), base, qint64(1) << 30);
        extraerDeZip(archivo(), QStringLiteral("manifiesto.json"), man, 1 << 20);
        QFile f(man);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        // Without a change to the database its file, its counts and its hash all stay as exported,
        // so a test can plant one false value in the manifest with everything else still true.
        if (cambio) {
            Conexion k(QStringLiteral("hecha-a-mano"));
            ParametrosConexion p;
            p.motor = Motor::SQLite;
            p.baseDatos = base;
            k.abrir(p);
            cambio(k);
            // Counted after the change, so added rows are declared in the manifest and cannot be
            // refused for a wrong count. The local name hides the function filas() inside this
            // block.
            QJsonObject filas;
            for (const TablaTransferida& tt : tablasTransferidas())
                filas.insert(tt.tabla, double(contar(k, QStringLiteral("SELECT COUNT(*) FROM ") + tt.tabla)));
            // Closed before hashing: the digest must be of the finished file, the same bytes that
            // go into the archive, and an open connection could still have writes to settle.
            k.cerrar();
            o.insert(QStringLiteral("filas"), filas);
            QFile b(base);
            QVERIFY(b.open(QIODevice::ReadOnly));
            QCryptographicHash h(QCryptographicHash::Sha256);
            QVERIFY(h.addData(&b));
            o.insert(QStringLiteral("sha256"), QString::fromLatin1(h.result().toHex()));
        }
        // Runs after the recalculation, so it has the last word and may overwrite even the fresh
        // counts or hash.
        if (cambioManifiesto)
            cambioManifiesto(o);
        // Emptied before writing, because a shorter text laid over the old one would leave the old
        // tail behind and the manifest would no longer parse.
        f.resize(0);
        f.write(QJsonDocument(o).toJson());
        // Closing flushes the buffer; escribirZip() opens the file by its path and would otherwise
        // pack an incomplete manifest.
        f.close();
        QVector<EntradaZip> entradas{{QStringLiteral("Libranta.db"), base}, {QStringLiteral("manifiesto.json"), man}};
        // Extra entries carry the manifest's content again; only their names matter to the tests.
        for (const QString& e : extras)
            entradas.append({e, man});
        escribirZip(archivo(), entradas);
    }
    // The archive with its manifest changed (its hash left as it was).
    void reescribirManifiesto(const std::function<void(QJsonObject&)>& cambio) { rehacerArchivo({}, cambio); }
    // Every row of every transferred table, whatever its company.
    QMap<QString, QStringList> todo(Conexion& c)
    {
        QMap<QString, QStringList> m;
        for (const TablaTransferida& t : tablasTransferidas()) {
            // Clearing the company column in a copy of the description makes filas() skip its
            // WHERE clause, so the two empty codes passed to it are never used as filters.
            TablaTransferida sinEmpresa = t;
            sinEmpresa.columnaEmpresa.clear();
            m.insert(t.tabla, filas(c, sinEmpresa, QString(), QString()));
        }
        return m;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no case sees
    // what another one wrote.
    void init()
    {
        prueba::abrirBaseNueva(origen_);
        prueba::abrirBaseDeMantenimiento(destino());
        destino().ejecutar(QStringLiteral("DELETE FROM USUARIOGRUPO"));
        destino().ejecutar(QStringLiteral("DELETE FROM USUARIOS"));
        // One row with ExportarConsolidado at 0 makes import by company the baseline. Tests that
        // want the other setting use an UPDATE, which needs this row to exist.
        destino().ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
        destino().ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ExportarConsolidado) VALUES (0)"));
        creadas_ = reemplazadas_ = 0;
        // The seeded third party carries its database's creation moment:
        // the same in both, so that a kept row compares equal.
        for (Conexion* c : {&origen_, &destino()})
            c->ejecutar(QStringLiteral("UPDATE TERCERO SET FRegistroCreacion = ?"), {QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
        // The target starts with just the top accounts that imported ones hang from; consolidado
        // populates its target itself. The QByteArray is needed because comparing two char
        // pointers would compare addresses, not names.
        if (QByteArray(QTest::currentTestFunction()) != "consolidado")
            cuentasMayores(destino());
    }
    // Also runs after a failed test, so both connections are closed before the next init() opens
    // them again.
    void cleanup()
    {
        origen_.cerrar();
        prueba::cerrarBaseDeMantenimiento(destino());
    }

    // A column the owners add later is transferred, or named as a
    // credential that stays home: nothing is dropped silently.
    void columnas_completas()
    {
        for (const TablaTransferida& t : tablasTransferidas()) {
            // The condition is false for every row: the query brings the column definitions of the
            // real table and no data.
            const Recordset rs = destino().consultar(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.tabla));
            QStringList faltan;
            for (const Columna& col : rs.definicion())
                if (!t.columnasTransferidas().contains(col.nombre, Qt::CaseInsensitive)
                    && !t.sinTransferir.contains(col.nombre, Qt::CaseInsensitive))
                    faltan << col.nombre;
            QVERIFY2(faltan.isEmpty(), qPrintable(t.tabla + QStringLiteral(": ") + faltan.join(QStringLiteral(", "))));
        }
    }

    // One company from one fresh database into another: created, then
    // replaced; its tables equal in both, the credentials left behind.
    void ida_y_vuelta()
    {
        poblar(origen_, 0);
        exportar();
        TransferenciaDatos t = importador();
        QStringList estados;
        // The importer reports its progress as two numbers and a text; only the texts are kept, to
        // check later that the ledger table was announced.
        t.progreso = [&](int, int, const QString& e) { estados << e; };
        Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(creadas_, 1);
        QVERIFY(estados.contains(QStringLiteral("Importando 'MOVIMIENTO'...")));
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QStringLiteral("J-1")), foto(origen_, QStringLiteral("J-1"), QStringLiteral("J-1"))));
        // Counted without a company filter, so lines of another company that slipped in would
        // raise the number above 24.
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 24LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1LL);   // the branch stays home
        // init() emptied USUARIOS in the target, so a Paswod found here could only have come in
        // with the import.
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE Paswod IS NOT NULL")), 0LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE PasswordOzmar IS NOT NULL")), 0LL);
        // The accounts came in level by level, under the seeded levels 1 and 2.
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = '11010101'")), 1LL);
        // Again: the company exists, its rows are replaced, not doubled.
        r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(reemplazadas_, 1);
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QStringLiteral("J-1")), foto(origen_, QStringLiteral("J-1"), QStringLiteral("J-1"))));
        // The target holds one company and is summed whole; the source holds more and needs the
        // filter. Lines imported twice would double the left side.
        QCOMPARE(contar(destino(), QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO")),
                 contar(origen_, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE Empresa = 'J-1'")));
    }

    // Consolidated: the whole group leaves and replaces the group's rows;
    // another group's rows stay.
    void consolidado()
    {
        poblar(origen_, 1);
        poblar(destino(), 1);
        // Third parties are kept where they exist: both fixtures' rows
        // carry one creation moment, whatever second each was seeded in.
        for (Conexion* c : {&origen_, &destino()})
            c->ejecutar(QStringLiteral("UPDATE TERCERO SET FRegistroCreacion = ?"), {QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
        // Both databases were populated alike, so an import that did nothing would pass the
        // comparison below. The mark makes the old rows recognisable: it must vanish from group
        // J-1 and survive in K-1.
        destino().ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Descripcion = 'VIEJO'"));
        // The call is the same as in the tests by company; it is the source populated with 1 that
        // makes the whole group leave.
        exportar();
        TransferenciaDatos t = importador();
        const Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(reemplazadas_, 1);
        // The empty company code compares all companies of the group, not J-1 alone.
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), foto(origen_, QStringLiteral("J-1"), QString())));
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Matriz = 'J-1' AND Descripcion = 'VIEJO'")), 0LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Matriz = 'K-1' AND Descripcion = 'VIEJO'")), 24LL);
    }

    // An export that cannot write its archive is a failure, told as one.
    void exportar_fallido()
    {
        poblar(origen_, 0);
        // Called directly because the helper exportar() demands success. The folder no-existe is
        // never created inside the temporary one, so the archive cannot be opened for writing.
        const Resultado r = TransferenciaDatos(origen_).exportar(QStringLiteral("J-1"), QStringLiteral("J-1"),
                                                                 dir_.filePath(QStringLiteral("no-existe/Data_J-1_J-1.zip")));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("Error en el proceso...")), qPrintable(r.mensaje()));
        QCOMPARE(r.icono(), Icono::Critico);
    }

    // Each refusal names its cause, asks nothing and writes nothing.
    void rechazos_data()
    {
        // The first column picks the damage done in rechazos(); the second is the beginning of the
        // expected message, as some messages go on with details.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("dañado") << "danado" << "El archivo de transferencia está dañado";
        QTest::newRow("hash") << "hash" << "El archivo de transferencia no coincide con su manifiesto";
        QTest::newRow("version") << "version" << "El archivo de transferencia es de otra versión de la base de datos";
        QTest::newRow("consolidado") << "consolidado" << "El archivo fue exportado por empresa y esta instalación importa consolidado";
        QTest::newRow("otra empresa") << "empresa" << "El archivo de transferencia es de la empresa";
        QTest::newRow("sin archivo") << "falta" << "No existe datos para importar de la empresa seleccionada...!";
    }
    void rechazos()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        poblar(origen_, 0);
        exportar();
        if (caso == QLatin1String("danado")) {
            QFile f(archivo());
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 n = f.size();
            // Overwrites 64 bytes in the middle and leaves the length as it was: in a file of
            // 10000 bytes, those from 5000 to 5063. The file object closes at the end of this
            // block, so the damage is on disk before the import.
            f.seek(n / 2);
            f.write(QByteArray(64, 'x'));
        } else if (caso == QLatin1String("hash")) {
            // The text keeps the 64 characters of a SHA-256 in hexadecimal, so it has the right
            // form and only its value disagrees with the database.
            reescribirManifiesto([](QJsonObject& o) { o.insert(QStringLiteral("sha256"), QString(64, QLatin1Char('0'))); });
        } else if (caso == QLatin1String("version")) {
            reescribirManifiesto([](QJsonObject& o) { o.insert(QStringLiteral("versionEsquema"), o.value(QStringLiteral("versionEsquema")).toInt() + 1); });
        } else if (caso == QLatin1String("consolidado")) {
            // Here the archive stays intact and the target changes its setting after the export,
            // so the two disagree on the kind of transfer.
            destino().ejecutar(QStringLiteral("UPDATE PARAMETRO SET ExportarConsolidado = 1"));
        } else if (caso == QLatin1String("empresa")) {
            reescribirManifiesto([](QJsonObject& o) { o.insert(QStringLiteral("empresa"), QStringLiteral("X-9")); });
        } else if (caso == QLatin1String("falta")) {
            QFile::remove(archivo());
        }
        // Taken after the case has been prepared, so that the preparation itself does not count as
        // a change. The companies are counted apart because the snapshot filters by group J-1 and
        // would miss one added under another group.
        const auto antes = foto(destino(), QStringLiteral("J-1"), QString());
        const qlonglong empresas = contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
        const Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(mensaje), qPrintable(r.mensaje()));
        QCOMPARE(creadas_ + reemplazadas_, 0);
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), empresas);
        // A refusal must not leave a transaction open, or later work on this shared connection
        // would silently join it.
        QVERIFY(!destino().enTransaccion());
    }

    // An archive made by hand, its counts and SHA-256 computed again: rows
    // of another company or group, a column the file should not have, a
    // text that does not fit its column, a date that is none, an entry that
    // climbs out of its folder. Each is refused before any question,
    // naming what (the same words on both engines), and nothing is written.
    void archivo_hecho_a_mano_data()
    {
        // The number serves twice: it is handed to poblar() for the source and stored as the
        // target's ExportarConsolidado, so both sides agree and the refusal comes from the
        // alteration alone.
        QTest::addColumn<int>("consolidado");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QVariantList>("valores");   // of the statements with "?"
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QStringList>("dice");
        // Two whole ledger lines of J-1 moved to K-1, a balanced voucher.
        const QStringList lineasK{
            QStringLiteral("INSERT INTO MOVIMIENTO SELECT * FROM MOVIMIENTO WHERE Empresa = 'J-1' AND NumeroComprobante = '1'"),
            QStringLiteral("UPDATE MOVIMIENTO SET Empresa = 'K-1', Matriz = 'K-1' WHERE rowid > (SELECT MAX(rowid) - 2 FROM MOVIMIENTO)")};
        const QStringList nombre{QStringLiteral("UPDATE TERCERO SET Nombre = ?")};
        // SQLite gives new rows the next rowids, so the UPDATE of lineasK finds the copies at the
        // end: with 24 lines, the two copies get 25 and 26, the maximum less 2 is 24, and only
        // rows above 24 move to K-1.
        QTest::newRow("lineas de otro grupo") << 0 << lineasK << QVariantList() << QString()
                                              << QStringList{"tabla MOVIMIENTO", "K-1"};
        // S-1 is not the company being imported, so in a transfer by company one period of it is
        // enough for a refusal.
        QTest::newRow("periodo de la sucursal")
            << 0
            << QStringList{QStringLiteral("INSERT INTO PERIODO SELECT * FROM PERIODO"),
                           QStringLiteral("UPDATE PERIODO SET Empresa = 'S-1', Ano = 2025 WHERE rowid = (SELECT MAX(rowid) FROM PERIODO)")}
            << QVariantList() << QString() << QStringList{"tabla PERIODO", "S-1"};
        QTest::newRow("empresa de otro grupo")
            << 0
            << QStringList{QStringLiteral("INSERT INTO EMPRESA SELECT * FROM EMPRESA"),
                           QStringLiteral("UPDATE EMPRESA SET Codigo = 'K-1', CodigoMatriz = 'K-1' WHERE rowid = (SELECT MAX(rowid) FROM EMPRESA)")}
            << QVariantList() << QString() << QStringList{"tabla EMPRESA", "K-1"};
        // The same two lines in a consolidated archive: accepting a whole group still does not
        // open the door to companies of another one.
        QTest::newRow("consolidado: lineas de otro grupo") << 1 << lineasK << QVariantList() << QString()
                                                           << QStringList{"tabla MOVIMIENTO", "K-1"};
        QTest::newRow("columna de mas") << 0 << QStringList{QStringLiteral("ALTER TABLE TERCERO ADD COLUMN Extra")} << QVariantList()
                                        << QString() << QStringList{"tabla TERCERO", "columna Extra"};
        // The added column is NULL in all rows; its mere presence in the file is what gets
        // refused.
        QTest::newRow("credencial") << 0 << QStringList{QStringLiteral("ALTER TABLE USUARIOS ADD COLUMN Paswod")} << QVariantList()
                                    << QString() << QStringList{"tabla USUARIOS", "columna Paswod"};
        // The UPDATE has no WHERE and changes all third parties; the message is expected to name
        // the first row.
        QTest::newRow("texto largo") << 0 << nombre << QVariantList{QString(100000, QLatin1Char('A'))} << QString()
                                     << QStringList{"fila 1 de la tabla TERCERO", "Nombre", "100000 caracteres"};
        // The NUL travels as a bound value because SQLite stops reading a statement's text at the
        // first one. Code that treats the value as a C string would see only UNO.
        QTest::newRow("NUL") << 0 << nombre << QVariantList{QStringLiteral("UNO") + QChar(0) + QStringLiteral("X")} << QString()
                             << QStringList{"fila 1 de la tabla TERCERO", "Nombre", "código 0"};
        // Well formed but impossible, as February 2024 ends on the 29th; a check of the pattern
        // alone would let it through. The rowid chosen is the row number the message must give.
        QTest::newRow("fecha") << 0 << QStringList{QStringLiteral("UPDATE MOVIMIENTO SET Fecha = '2024-02-30' WHERE rowid = 3")}
                               << QVariantList() << QString() << QStringList{"fila 3 de la tabla MOVIMIENTO", "Fecha", "2024-02-30"};
        QTest::newRow("fecha y hora") << 0 << QStringList{QStringLiteral("UPDATE TERCERO SET FRegistroCreacion = 'AYER'")} << QVariantList()
                                      << QString() << QStringList{"fila 1 de la tabla TERCERO", "FRegistroCreacion", "AYER"};
        // A climb, an absolute path, a climb with backslashes, and one hidden behind a folder:
        // datos/../../ goes down one level and up two, ending above the start. The data is
        // untouched, so only the entry's name can cause the refusal.
        for (const char* e : {"../fuera.txt", "/tmp/fuera.txt", "..\\fuera.txt", "datos/../../fuera.txt"})
            QTest::newRow(e) << 0 << QStringList() << QVariantList() << QString::fromLatin1(e) << QStringList{QString::fromLatin1(e)};
    }
    void archivo_hecho_a_mano()
    {
        QFETCH(int, consolidado);
        QFETCH(QStringList, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QString, entrada);
        QFETCH(QStringList, dice);
        poblar(origen_, consolidado);
        destino().ejecutar(QStringLiteral("UPDATE PARAMETRO SET ExportarConsolidado = ?"), {consolidado});
        exportar();
        rehacerArchivo([&](Conexion& k) {
            // The values are bound only where a placeholder waits for them; the other statements
            // get an empty list.
            for (const QString& x : sql)
                k.ejecutar(x, x.contains(QLatin1Char('?')) ? valores : QVariantList());
        },
                       {}, entrada.isEmpty() ? QStringList() : QStringList{entrada});
        // The whole database is photographed, not just group J-1, because the planted rows belong
        // to K-1 or S-1 and would escape a filtered snapshot.
        const auto antes = todo(destino());
        const Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("El archivo de transferencia")), qPrintable(r.mensaje()));
        for (const QString& d : dice)
            QVERIFY2(r.mensaje().contains(d), qPrintable(r.mensaje()));
        QCOMPARE(creadas_ + reemplazadas_, 0);
        QVERIFY(iguales(todo(destino()), antes));
        QVERIFY(!destino().enTransaccion());
    }

    // The manifest's codes compare as every code does (capitals, no
    // trailing blanks): "j-1 " is the company J-1 that is here already.
    void codigo_en_minusculas()
    {
        poblar(origen_, 0);
        exportar();
        Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        // Only the manifest changes, so the hash of the database still matches and the codes are
        // the one thing put to the test.
        reescribirManifiesto([](QJsonObject& o) {
            o.insert(QStringLiteral("empresa"), QStringLiteral("j-1 "));
            o.insert(QStringLiteral("matriz"), QStringLiteral("j-1"));
        });
        r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        // One creation from the first import and one replacement from the second: the altered
        // codes were neither refused as another company nor taken for a new one.
        QCOMPARE(creadas_, 1);
        QCOMPARE(reemplazadas_, 1);
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QStringLiteral("J-1")), foto(origen_, QStringLiteral("J-1"), QStringLiteral("J-1"))));
    }

    // Accounts of levels 3 to 5 come in only under a parent that is here or
    // comes in a level before them; levels 1 and 2 never travel.
    void cuentas_sin_padre()
    {
        poblar(origen_, 0);
        exportar();
        rehacerArchivo([](Conexion& k) {
            // Children are listed before their parents on purpose: 21020101 is stored first, yet
            // it can enter only after 2102 and then 210201, so the import cannot rely on the order
            // of the rows.
            const struct { const char* codigo; const char* padre; int nivel; } cuentas[] = {
                {"21020101", "210201", 5}, {"210201", "2102", 4}, {"2102", "21", 3},   // a new branch under 21: whole
                {"3", "0", 1}, {"31", "3", 2},                                         // levels 1 and 2
                {"1201", "12", 3}, {"120101", "1201", 4},                              // under 12, which is not here
                {"110299", "1102", 4}, {"11029901", "110299", 5}};                     // under 1102, in neither
            // Each a copy of account 1101 under its new code.
            for (const auto& a : cuentas) {
                // The copy is renamed at once by the next statement, so a single 1101 exists at
                // each turn and the SELECT adds exactly one row, the one with the highest rowid.
                k.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE SELECT * FROM CUENTACONTABLE WHERE Codigo = '1101'"));
                k.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET Codigo = ?, CodigoPadre = ?, Nivel = ? "
                                          "WHERE rowid = (SELECT MAX(rowid) FROM CUENTACONTABLE)"),
                           {QLatin1String(a.codigo), QLatin1String(a.padre), a.nivel});
            }
        });
        const Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        // Accounts without a parent are left out without failing the import, as no ledger line
        // names them.
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        const Recordset rs = destino().consultar(QStringLiteral("SELECT Codigo FROM CUENTACONTABLE"));
        QStringList codigos;
        for (int i = 0; i < rs.cantidad(); ++i)
            codigos << rs.texto(i, 0);
        codigos.sort();
        // Of the added accounts only the branch 2102 arrived. 11029901 is missing although its
        // parent 110299 is in the file, because that parent was itself left out for want of 1102.
        // The order is that of text, so 11010101 comes before 2.
        QCOMPARE(codigos, (QStringList{"1", "11", "1101", "110101", "11010101", "2", "21", "2101", "210101", "2102", "210201",
                                       "21020101"}));
    }

    // Into an installation whose chart has other top accounts: the file's
    // accounts cannot come in and its lines name them, so the import is
    // refused before any question, naming the codes and the level-2 parents
    // to create, and writes nothing; a third party the file does not bring
    // is named too. Once the parents exist, the whole company comes in.
    void plan_de_cuentas_ajeno()
    {
        poblar(origen_, 0);
        exportar();
        // The ledger lines still name T1, so the file refers to a third party that it no longer
        // brings.
        rehacerArchivo([](Conexion& k) { k.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = 'T1'")); });
        destino().ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE"));
        for (const char* a : {"5", "6"})
            destino().ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, 'OTRA', '0', 1, 1)"),
                               {QLatin1String(a)});
        const auto antes = todo(destino());
        // Each text in dice must appear in the message and each in calla must not. The QVERIFY
        // macros return from the lambda only, so the test goes on after a failed check.
        auto importar = [&](const QStringList& dice, const QStringList& calla) {
            const Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
            QVERIFY(!r.ok());
            // A refusal found while checking, as opposed to the failure reported when a write
            // breaks.
            QCOMPARE(r.tipo(), Resultado::Tipo::Rechazo);
            QVERIFY2(r.mensaje().startsWith(QStringLiteral("El archivo de transferencia no se puede importar")), qPrintable(r.mensaje()));
            for (const QString& d : dice)
                QVERIFY2(r.mensaje().contains(d), qPrintable(d + QStringLiteral(" / ") + r.mensaje()));
            for (const QString& d : calla)
                QVERIFY2(!r.mensaje().contains(d), qPrintable(d + QStringLiteral(" / ") + r.mensaje()));
            QCOMPARE(creadas_ + reemplazadas_, 0);
            QVERIFY(!destino().enTransaccion());
        };
        // The codes are listed once, however many lines use them, with the column that names them.
        // For 11010101 the parent to create is 11, since the levels in between come in the file.
        importar({"cuentas 11010101, 210101 (MOVIMIENTO.Cuenta)", "terceros T1 (MOVIMIENTO.Tercero)", "11 (nivel 2), 21 (nivel 2)"}, {});
        QVERIFY(iguales(todo(destino()), antes));
        cuentasMayores(destino());
        // With the top accounts in place the account complaints must disappear and the missing
        // third party remain, which shows that the two checks are independent.
        importar({"terceros T1"}, {"cuentas", "nivel 2"});
        // A fresh export replaces the altered archive and brings T1 back.
        exportar();
        const Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = 'J-1' AND Cuenta = '11010101'")), 12LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 24LL);
    }

    // A write of the target that fails: the message names the step, the
    // table it was deleting or copying, and the target stays as it was.
    void paso_del_fallo_data()
    {
        QTest::addColumn<QString>("evento");
        QTest::addColumn<QString>("paso");
        QTest::newRow("borrando") << "DELETE" << "borrando MOVIMIENTO";
        QTest::newRow("copiando") << "INSERT" << "copiando MOVIMIENTO";
    }
    void paso_del_fallo()
    {
        QFETCH(QString, evento);
        QFETCH(QString, paso);
        poblar(origen_, 0);
        exportar();
        TransferenciaDatos t = importador();
        // The first import must succeed with the trap not yet set: it leaves the ledger rows that
        // the second one has to delete, without which the DELETE case would have nothing to fail
        // on.
        QVERIFY(t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1")).ok());
        const auto antes = foto(destino(), QStringLiteral("J-1"), QString());
        // The condition holds for any row, so the first write of the given kind to MOVIMIENTO
        // fails.
        prueba::fallarEscritura(destino(), QStringLiteral("MOVIMIENTO"), evento, QStringLiteral("1 = 1"));
        const Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("Error en el proceso...\n") + paso + QStringLiteral(": ")),
                 qPrintable(r.mensaje()));
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
    }

    // A failure in the middle (after the deletions and the first tables)
    // leaves the target as it was; so does a "No".
    void fallo_a_mitad()
    {
        poblar(origen_, 0);
        exportar();
        TransferenciaDatos t = importador();
        QVERIFY(t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1")).ok());
        // Makes the target differ from the archive, so a replacement that was only partly undone
        // would show in the comparison; with equal rows it could pass unnoticed.
        destino().ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Descripcion = 'AQUI'"));
        const auto antes = foto(destino(), QStringLiteral("J-1"), QString());
        // The hook runs after a table has been copied, so the exception arrives with deletions and
        // inserts already made. The importer has to roll them back and turn the exception into a
        // result.
        t.despuesDeTabla = [](const QString& tabla) {
            if (tabla == QLatin1String("MOVIMIENTO"))
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("disco lleno"));
        };
        const Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("Error en el proceso...")), qPrintable(r.mensaje()));
        QVERIFY(r.mensaje().contains(QStringLiteral("disco lleno")));
        QCOMPARE(r.icono(), Icono::Critico);   // a failure, not a notice
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
        QVERIFY(!destino().enTransaccion());
        t.despuesDeTabla = {};
        // A new importer, without the hook, that answers no. The company already exists, so the
        // question is the one about replacing, and declining it must give a result that is not ok
        // and leave the rows marked AQUI in place.
        TransferenciaDatos no = importador(false);
        QVERIFY(!no.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1")).ok());
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
    }
};
LIBRANTA_DB_TEST(PruebaTransferencia)

#include "transferencia_test.moc"
