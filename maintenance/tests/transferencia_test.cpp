#include <QFile>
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
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(t.columnasTransferidas().join(QStringLiteral(", ")), t.tabla);
    QVariantList v;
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
            f << (x.isNull() ? QStringLiteral("<nulo>") : x.toString());
        }
        l << f.join(QLatin1Char('|'));
    }
    l.sort();
    return l;
}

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
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QStringList& x = it.value();
        const QStringList y = b.value(it.key());
        if (x != y) {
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
    Conexion& destino() { return Conexion::principal(); }
    QTemporaryDir dir_;
    int creadas_ = 0, reemplazadas_ = 0;

    QString archivo(const QString& matriz = QStringLiteral("J-1"), const QString& empresa = QStringLiteral("J-1"))
    {
        return dir_.filePath(TransferenciaDatos::nombreArchivo(matriz, empresa));
    }
    TransferenciaDatos importador(bool si = true)
    {
        TransferenciaDatos t(destino());
        t.preguntas.crear = [this, si] { ++creadas_; return si; };
        t.preguntas.reemplazar = [this, si] { ++reemplazadas_; return si; };
        return t;
    }
    void exportar(const QString& empresa = QStringLiteral("J-1"))
    {
        const Resultado r = TransferenciaDatos(origen_).exportar(empresa, QStringLiteral("J-1"), archivo(QStringLiteral("J-1"), empresa));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
    }
    // The archive with its manifest changed (and, unless `conHash`, its
    // hash left as it was).
    void reescribirManifiesto(const std::function<void(QJsonObject&)>& cambio)
    {
        QTemporaryDir t;
        const QString base = t.filePath(QStringLiteral("Libranta.db")), man = t.filePath(QStringLiteral("manifiesto.json"));
        extraerDeZip(archivo(), QStringLiteral("Libranta.db"), base, qint64(1) << 30);
        extraerDeZip(archivo(), QStringLiteral("manifiesto.json"), man, 1 << 20);
        QFile f(man);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        cambio(o);
        f.resize(0);
        f.write(QJsonDocument(o).toJson());
        f.close();
        escribirZip(archivo(), {{QStringLiteral("Libranta.db"), base}, {QStringLiteral("manifiesto.json"), man}});
    }

private slots:
    void init()
    {
        prueba::abrirBaseNueva(origen_);
        prueba::abrirBaseDeMantenimiento(destino());
        destino().ejecutar(QStringLiteral("DELETE FROM USUARIOGRUPO"));
        destino().ejecutar(QStringLiteral("DELETE FROM USUARIOS"));
        destino().ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
        destino().ejecutar(QStringLiteral("INSERT INTO PARAMETRO (ExportarConsolidado) VALUES (0)"));
        creadas_ = reemplazadas_ = 0;
        // The seeded third party carries its database's creation moment:
        // the same in both, so that a kept row compares equal.
        for (Conexion* c : {&origen_, &destino()})
            c->ejecutar(QStringLiteral("UPDATE TERCERO SET FRegistroCreacion = ?"), {QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
        if (QByteArray(QTest::currentTestFunction()) != "consolidado")
            cuentasMayores(destino());
    }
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
        t.progreso = [&](int, int, const QString& e) { estados << e; };
        Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(creadas_, 1);
        QVERIFY(estados.contains(QStringLiteral("Importando 'MOVIMIENTO'...")));
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QStringLiteral("J-1")), foto(origen_, QStringLiteral("J-1"), QStringLiteral("J-1"))));
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 24LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1LL);   // the branch stays home
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE Paswod IS NOT NULL")), 0LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE PasswordOzmar IS NOT NULL")), 0LL);
        // The accounts came in level by level, under the seeded levels 1 and 2.
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = '11010101'")), 1LL);
        // Again: the company exists, its rows are replaced, not doubled.
        r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(reemplazadas_, 1);
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QStringLiteral("J-1")), foto(origen_, QStringLiteral("J-1"), QStringLiteral("J-1"))));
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
        destino().ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Descripcion = 'VIEJO'"));
        exportar();
        TransferenciaDatos t = importador();
        const Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY2(r.ok(), qPrintable(r.mensaje()));
        QCOMPARE(reemplazadas_, 1);
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), foto(origen_, QStringLiteral("J-1"), QString())));
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Matriz = 'J-1' AND Descripcion = 'VIEJO'")), 0LL);
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Matriz = 'K-1' AND Descripcion = 'VIEJO'")), 24LL);
    }

    // Each refusal names its cause, asks nothing and writes nothing.
    void rechazos_data()
    {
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
            f.seek(n / 2);
            f.write(QByteArray(64, 'x'));
        } else if (caso == QLatin1String("hash")) {
            reescribirManifiesto([](QJsonObject& o) { o.insert(QStringLiteral("sha256"), QString(64, QLatin1Char('0'))); });
        } else if (caso == QLatin1String("version")) {
            reescribirManifiesto([](QJsonObject& o) { o.insert(QStringLiteral("versionEsquema"), o.value(QStringLiteral("versionEsquema")).toInt() + 1); });
        } else if (caso == QLatin1String("consolidado")) {
            destino().ejecutar(QStringLiteral("UPDATE PARAMETRO SET ExportarConsolidado = 1"));
        } else if (caso == QLatin1String("empresa")) {
            reescribirManifiesto([](QJsonObject& o) { o.insert(QStringLiteral("empresa"), QStringLiteral("X-9")); });
        } else if (caso == QLatin1String("falta")) {
            QFile::remove(archivo());
        }
        const auto antes = foto(destino(), QStringLiteral("J-1"), QString());
        const qlonglong empresas = contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA"));
        const Resultado r = importador().importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(mensaje), qPrintable(r.mensaje()));
        QCOMPARE(creadas_ + reemplazadas_, 0);
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
        QCOMPARE(contar(destino(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), empresas);
        QVERIFY(!destino().enTransaccion());
    }

    // A failure in the middle (after the deletions and the first tables)
    // leaves the target as it was; so does a "No".
    void fallo_a_mitad()
    {
        poblar(origen_, 0);
        exportar();
        TransferenciaDatos t = importador();
        QVERIFY(t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1")).ok());
        destino().ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Descripcion = 'AQUI'"));
        const auto antes = foto(destino(), QStringLiteral("J-1"), QString());
        t.despuesDeTabla = [](const QString& tabla) {
            if (tabla == QLatin1String("MOVIMIENTO"))
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("disco lleno"));
        };
        const Resultado r = t.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r.ok());
        QVERIFY2(r.mensaje().startsWith(QStringLiteral("Error en el proceso...")), qPrintable(r.mensaje()));
        QVERIFY(r.mensaje().contains(QStringLiteral("disco lleno")));
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
        QVERIFY(!destino().enTransaccion());
        t.despuesDeTabla = {};
        TransferenciaDatos no = importador(false);
        QVERIFY(!no.importar(archivo(), QStringLiteral("J-1"), QStringLiteral("J-1")).ok());
        QVERIFY(iguales(foto(destino(), QStringLiteral("J-1"), QString()), antes));
    }
};
LIBRANTA_DB_TEST(PruebaTransferencia)

#include "transferencia_test.moc"
