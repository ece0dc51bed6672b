/*
 * Checks the questions other code asks about adjusted months and depreciated assets. init writes a
 * small history for two companies under one head company, with two kinds of adjustment and a
 * change of year, and the tests then query it through ControlAjuste. The rows are chosen so that
 * mixing up company, kind or year gives a visibly different answer. One test also deletes a month
 * and looks at what remains.
 */
#include "company/controlajuste.h"
#include "company/tests/datos_prueba.h"
#include "services/codigos.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// The adjusted months and the assets' processed months, as every reader
// asks for them.
class PruebaControlAjuste : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-controlajuste")};

    // Inserts through the same column list as the program, with the head company fixed to J-1; a
    // caller varies company, month and kind.
    void ajuste(const char* empresa, int ano, int mes, const QString& tipo)
    {
        DatosControlAjuste d{QLatin1String(empresa), QStringLiteral("J-1"), ano, mes, tipo};
        columnasControlAjuste().insertar(c, d);
    }
    // Records one asset's depreciation on a date. The amounts are the same in every row because
    // these tests count months and never add up values.
    void depreciacion(const char* empresa, const char* serial, const QDate& fecha)
    {
        DatosMovAjusteDeprec d;
        d.Empresa = QLatin1String(empresa);
        d.Matriz = QStringLiteral("J-1");
        d.Serial = QLatin1String(serial);
        d.Fecha = fecha;
        d.IPC = Decimal(125, 2);
        d.Depreciacion = Monto::centimos(1050);
        columnasMovAjusteDeprec().insertar(c, d);
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeEmpresas(c);
        ajuste("J-1", 2024, 11, tipo_ajuste::inflacion());
        ajuste("J-1", 2024, 12, tipo_ajuste::inflacion());
        ajuste("J-1", 2025, 1, tipo_ajuste::inflacion());
        ajuste("J-1", 2025, 3, tipo_ajuste::cambio());
        ajuste("S-1", 2025, 2, tipo_ajuste::inflacion());
        depreciacion("J-1", "PC-1", QDate(2024, 12, 31));
        depreciacion("J-1", "PC-1", QDate(2025, 1, 31));
        depreciacion("J-1", "PC-2", QDate(2025, 1, 31));
        // Serial PC-1 is used by both companies, so a count that ignored the company would give 3
        // for J-1 where 2 is right.
        depreciacion("S-1", "PC-1", QDate(2025, 1, 31));
    }
    void cleanup() { prueba::cerrarBaseDeEmpresas(c); }

    void ultimo_mes_ajustado_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("ano");   // 0: none
        QTest::addColumn<int>("mes");
        // January 2025 must win over December 2024; comparing month numbers without the year would
        // answer 12.
        QTest::newRow("cruza el año") << "J-1" << tipo_ajuste::inflacion() << 2025 << 1;
        QTest::newRow("de otro tipo") << "J-1" << tipo_ajuste::cambio() << 2025 << 3;
        QTest::newRow("de otra empresa") << "S-1" << tipo_ajuste::inflacion() << 2025 << 2;
        QTest::newRow("ninguno") << "S-1" << tipo_ajuste::cambio() << 0 << 0;
    }
    void ultimo_mes_ajustado()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, tipo);
        QFETCH(int, ano);
        QFETCH(int, mes);
        const auto m = ControlAjuste(c).ultimoMesAjustado(empresa, QStringLiteral("J-1"), tipo);
        // A year of 0 in the data row stands for «no adjusted month», so the optional must then be
        // empty.
        QCOMPARE(m.has_value(), ano != 0);
        if (m)
            QCOMPARE(*m, (MesAno{ano, mes}));
    }

    void meses_ajustados_por_cualquier_empresa()
    {
        ControlAjuste a(c);
        // Month 1 comes from J-1 and month 2 from S-1: this query joins the companies, unlike
        // ultimoMesAjustado.
        QCOMPARE(a.mesesAjustados(2025, tipo_ajuste::inflacion()), (QSet<int>{1, 2}));
        QCOMPARE(a.mesesAjustados(2025, tipo_ajuste::cambio()), (QSet<int>{3}));
        QCOMPARE(a.mesesAjustados(2023, tipo_ajuste::inflacion()), QSet<int>());
        // siguiente must carry into the next year: December 2024 becomes January 2025, which is
        // adjusted.
        QVERIFY(a.estaAjustado(QStringLiteral("J-1"), QStringLiteral("J-1"), MesAno{2024, 12}.siguiente(),
                               tipo_ajuste::inflacion()));
    }

    void meses_depreciados_y_borrado_del_mes()
    {
        ControlAjuste a(c);
        QCOMPARE(a.mesesDepreciados(QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("PC-1")), 2);
        QCOMPARE(a.mesesDepreciados(QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("NINGUNO")), 0);
        // Deleting January 2025 for J-1 takes both its adjustment and its depreciation rows. PC-1
        // drops from 2 months to 1, while the S-1 row of that same month stays.
        a.borrarAjusteDelMes(QStringLiteral("J-1"), QStringLiteral("J-1"), MesAno{2025, 1});
        QCOMPARE(a.mesesDepreciados(QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("PC-1")), 1);
        QCOMPARE(a.mesesDepreciados(QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("PC-1")), 1);
        // With January gone, the latest inflation month falls back across the year to December
        // 2024.
        QCOMPARE(*a.ultimoMesAjustado(QStringLiteral("J-1"), QStringLiteral("J-1"), tipo_ajuste::inflacion()),
                 (MesAno{2024, 12}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 4);   // the 'TRM' row stays
    }
};

LIBRANTA_DB_TEST(PruebaControlAjuste)
#include "controlajuste_test.moc"
