#include <QTimeZone>

#include "database/almacen.h"
#include "database/recordset.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

bool igual(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    if (a.metaType().id() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime() && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
    if (a.metaType().id() == QMetaType::QString)
        return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    return a == b;
}

} // namespace

// The compact rows of a Recordset give back every cell exactly as it was
// given: its type, its value, its nulls, whatever the mix in a column.
class PruebaAlmacen : public QObject {
    Q_OBJECT

private slots:
    void cada_celda_como_se_dio()
    {
        constexpr int Filas = 6000;
        const QVector<Columna> cols = {{QStringLiteral("Texto"), TipoColumna::Texto},   {QStringLiteral("Entero"), TipoColumna::Entero32},
                                       {QStringLiteral("Fecha"), TipoColumna::Fecha},   {QStringLiteral("Momento"), TipoColumna::FechaHora},
                                       {QStringLiteral("Real"), TipoColumna::Real},     {QStringLiteral("Bytes"), TipoColumna::Binario},
                                       {QStringLiteral("Mezcla"), TipoColumna::Desconocido}};
        QVector<QVector<QVariant>> filas;
        for (int i = 0; i < Filas; ++i) {
            QVector<QVariant> f;
            // Repeated texts first (kept by number), then distinct ones
            // (kept whole): the column changes its form on the way.
            if (i % 7 == 0)
                f << QVariant(QMetaType::fromType<QString>());
            else if (i == 5)
                f << QVariant(qlonglong(5)); // a number where texts are
            else if (i == 9)
                f << QVariant(QString());    // a null string, not an empty one
            else if (i == 10)
                f << QVariant(QString(70000, QLatin1Char('x'))); // longer than a compact cell
            else
                f << QVariant(i < 3000 ? QStringLiteral("cuenta %1 ñ").arg(i % 10) : QStringLiteral("única %1").arg(i));
            f << (i % 5 == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(i - 3000));
            f << (i % 11 == 0 ? QVariant(QDate()) : QVariant(QDate(2026, 1, 1).addDays(i)));
            if (i % 13 == 0)
                f << QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()));
            else
                f << QVariant(QDateTime(QDate(2026, 3, 1), QTime(0, 0)).addSecs(i * 61));
            f << QVariant(i * 0.5);
            f << QVariant(i % 3 ? QByteArray(i % 17, char(i)) : QByteArray());
            f << (i % 2 ? QVariant(qlonglong(i)) : (i % 4 ? QVariant(QStringLiteral("t%1").arg(i)) : QVariant()));
            filas.push_back(f);
        }
        Recordset r;
        r.cargar(cols, filas);
        QCOMPARE(r.cantidad(), Filas);
        for (int i = 0; i < Filas; ++i)
            for (int k = 0; k < cols.size(); ++k)
                QVERIFY2(igual(r.valor(i, k), filas[i][k]),
                         qPrintable(QStringLiteral("fila %1, columna %2: %3 en vez de %4")
                                        .arg(i).arg(k).arg(r.valor(i, k).toString().left(20), filas[i][k].toString().left(20))));

        // A copy that grows leaves the original as it was; both sort alike.
        Recordset copia = r;
        copia.agregarFila({QStringLiteral("nueva"), 1});
        QCOMPARE(copia.cantidad(), Filas + 1);
        QCOMPARE(r.cantidad(), Filas);
        QCOMPARE(copia.valor(Filas, 0).toString(), QStringLiteral("nueva"));
        QVERIFY(copia.valor(Filas, 2).isNull());
        r.ordenar(QStringLiteral("Entero DESC"));
        QCOMPARE(r.valor(0, 1).toInt(), Filas - 1 - 3000);
        QVERIFY(igual(r.fila(0)[3], filas[Filas - 1][3]));
    }

    // A cell copied within its column (a value repeated down a ledger's
    // rows, a text met before) reads back as the cell it copies, in every
    // form a column takes: texts numbered and written out, nulls, a null
    // string, cells kept aside, numbers, dates, bytes, a mix.
    void celdas_copiadas_como_la_original()
    {
        QVector<QVector<QVariant>> filas;
        for (int i = 0; i < 3000; ++i) {
            QVector<QVariant> f;
            f << (i % 7 == 0 ? QVariant(QMetaType::fromType<QString>())
                  : i == 9   ? QVariant(QString())
                  : i == 10  ? QVariant(QString(70000, QLatin1Char('x')))
                  : i == 5   ? QVariant(qlonglong(5))
                             : QVariant(QStringLiteral("cuenta %1 ñ").arg(i % 10)));
            f << (i < 1500 ? QVariant(QStringLiteral("cuenta %1").arg(i % 3)) : QVariant(QStringLiteral("única %1").arg(i)));
            f << (i % 5 == 0 ? QVariant(QMetaType::fromType<int>()) : i == 6 ? QVariant(qlonglong(6)) : QVariant(i));
            f << (i % 11 == 0 ? QVariant(QDate()) : QVariant(QDate(2026, 1, 1).addDays(i)));
            f << (i % 13 == 0 ? QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()))
                              : QVariant(QDateTime(QDate(2026, 3, 1), QTime(0, 0)).addSecs(i * 61)));
            f << QVariant(i % 3 ? QByteArray(i % 17, char(i)) : QByteArray());
            f << (i % 2 ? QVariant(qlonglong(i)) : (i % 4 ? QVariant(QStringLiteral("t%1").arg(i)) : QVariant()));
            filas.push_back(f);
        }
        for (int k = 0; k < filas[0].size(); ++k) {
            detalle::ColumnaAlmacen c;
            for (const QVector<QVariant>& f : filas)
                c.agregarVariant(f[k]);
            QVector<int> copiadas;
            for (int j = 0; j < 3000; ++j) {
                const int i = int((qint64(j) * 7919) % 3000);
                const int veces = j % 3 + 1;
                c.copiarCelda(i, veces);
                copiadas << QVector<int>(veces, i);
            }
            QCOMPARE(c.filas(), qsizetype(3000 + copiadas.size()));
            for (int j = 0; j < copiadas.size(); ++j) {
                const int i = copiadas[j];
                QVERIFY2(igual(c.valor(3000 + j), filas[i][k]) && c.esNulo(3000 + j) == c.esNulo(i),
                         qPrintable(QStringLiteral("columna %1, copia %2 de la fila %3").arg(k).arg(j).arg(i)));
            }
            for (int i = 0; i < 3000; ++i)
                QVERIFY(igual(c.valor(i), filas[i][k]));
        }
    }

    // Values repeated down the rows (a report's header, an account's name)
    // are kept once a run; a column whose runs grow short is written out
    // cell by cell on the way. Every cell reads back, in any order, from
    // the rows and from a copy; the same text object given again, a text
    // kept aside and a null between equal values included.
    void valores_repetidos_en_corridas()
    {
        constexpr int Filas = 20000;
        const QString cabeza = QStringLiteral("EMPRESA DE PRUEBA, C.A.");
        const QString larga(70000, QLatin1Char('y'));
        QVector<QVector<QVariant>> filas;
        for (int i = 0; i < Filas; ++i) {
            QVector<QVariant> f;
            f << cabeza << QVariant(qlonglong(2026));
            f << (i % 1000 == 999 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("cuenta %1").arg(i / 250)));
            f << QVariant(i / 250) << QVariant(i < 5000 ? i / 500 : i); // runs, then one value a row
            f << (i == 7 || i == 8 ? QVariant(larga) : QVariant(cabeza));
            filas.push_back(f);
        }
        Recordset r;
        r.cargar({{QStringLiteral("Cabeza"), TipoColumna::Texto},
                  {QStringLiteral("Ano"), TipoColumna::Entero64},
                  {QStringLiteral("Cuenta"), TipoColumna::Texto},
                  {QStringLiteral("Grupo"), TipoColumna::Entero32},
                  {QStringLiteral("Mezcla"), TipoColumna::Entero32},
                  {QStringLiteral("Aparte"), TipoColumna::Texto}},
                 filas);
        const Recordset copia = r;
        for (const Recordset* x : {static_cast<const Recordset*>(&r), &copia})
            for (int paso : {1, -1, 7919}) {
                for (int j = 0; j < Filas; ++j) {
                    const int i = paso == 1 ? j : (paso == -1 ? Filas - 1 - j : int((qint64(j) * paso) % Filas));
                    for (int k = 0; k < filas[i].size(); ++k)
                        QVERIFY2(igual(x->valor(i, k), filas[i][k]),
                                 qPrintable(QStringLiteral("fila %1, columna %2").arg(i).arg(k)));
                }
            }
        // The header and the year are a run each; the rows that differ cost
        // their cells.
        QVERIFY2(r.bytesDatos() < Filas * 16, qPrintable(QString::number(r.bytesDatos())));
    }
};

LIBRANTA_TEST(PruebaAlmacen)
#include "almacen_test.moc"
