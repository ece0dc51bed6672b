/*
 * Shows the update window for this executable's own path and runs the event loop.
 */
#include <QApplication>

#include "launcher/formprincipal.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Launcher"));
    lib::FormPrincipal ventana(QCoreApplication::applicationFilePath());
    ventana.show();
    return app.exec();
}
