#include "shell/aplicacion.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lib {

bool cargarTraducciones()
{
    static QTranslator* qt = nullptr;
    if (qt)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Venezuela), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

void prepararAplicacion(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Libranta"));
    app.setOrganizationName(QStringLiteral("Quorvel"));
    app.setApplicationVersion(QStringLiteral(LIBRANTA_VERSION));
    if (!cargarTraducciones())
        qWarning("Las traducciones de Qt al español no están instaladas.");
}

} // namespace lib
