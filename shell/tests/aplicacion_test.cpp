#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "shell/aplicacion.h"
#include "testkit/prueba.h"

using namespace lib;

// The application object: Qt's texts in Spanish, titles left as the
// system writes them.
class PruebaAplicacion : public QObject {
    Q_OBJECT
private slots:
    void nombres_y_traducciones()
    {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        QVERIFY(app);
        const QString nombre = app->applicationName();
        const QString organizacion = app->organizationName();
        const QString version = app->applicationVersion();
        prepararAplicacion(*app);
        QCOMPARE(app->applicationName(), QStringLiteral("Libranta"));
        // Qt's standard buttons and dialogs speak Spanish.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
        // No display name of its own: the window system appends a display
        // name that was set to every title ("Información — Libranta").
        app->setApplicationName(QStringLiteral("otro-nombre"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("otro-nombre"));
        app->setApplicationName(nombre);
        app->setOrganizationName(organizacion);
        app->setApplicationVersion(version);
    }

    // One click into a part of a date box and two digits typed replace
    // that part, as typing does in every other box.
    void fecha_un_clic_y_digitos_data()
    {
        QTest::addColumn<int>("caracter");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QDate>("esperada");
        QTest::newRow("día") << 0 << QStringLiteral("20") << QDate(2024, 3, 20);
        QTest::newRow("mes") << 4 << QStringLiteral("07") << QDate(2024, 7, 15);
        QTest::newRow("año") << 7 << QStringLiteral("2019") << QDate(2019, 3, 15);
    }
    void fecha_un_clic_y_digitos()
    {
        QFETCH(int, caracter);
        QFETCH(QString, digitos);
        QFETCH(QDate, esperada);
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        const QString nombre = app->applicationName();
        prepararAplicacion(*app);
        app->setApplicationName(nombre);
        QWidget w;
        auto* fecha = new QDateEdit(&w);
        fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        fecha->setCalendarPopup(true);
        fecha->setDate(QDate(2024, 3, 15));
        fecha->resize(160, 28);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* linea = fecha->findChild<QLineEdit*>();
        QVERIFY(linea);
        // The middle of the character clicked: the text starts after the
        // line's own margin.
        const QFontMetrics fm(linea->font());
        const QString texto = linea->text();
        const int x = linea->contentsRect().left() + linea->textMargins().left() + 2
                      + fm.horizontalAdvance(texto.left(caracter)) + fm.horizontalAdvance(texto.at(caracter)) / 2;
        QTest::mouseClick(linea, Qt::LeftButton, {}, QPoint(x, linea->height() / 2));
        QVERIFY(fecha->hasFocus());
        QTest::keyClicks(fecha, digitos);
        QCOMPARE(fecha->date(), esperada);
    }
};
LIBRANTA_TEST(PruebaAplicacion)

#include "aplicacion_test.moc"
