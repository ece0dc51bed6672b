#include <QApplication>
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
};
LIBRANTA_TEST(PruebaAplicacion)

#include "aplicacion_test.moc"
