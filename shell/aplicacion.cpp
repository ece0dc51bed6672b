#include "shell/aplicacion.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>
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

namespace {

// Qt's date box places only the cursor on one click, and a full part takes no
// further digit: typing after a click was lost. On the release of a plain
// click into any date box of the program, the part under the cursor is
// selected, so the digits typed replace it. A drag or a double click keeps its
// own selection.
class ClicEnFecha : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonRelease || enCurso_)
            return false;
        auto* linea = qobject_cast<QLineEdit*>(o);
        auto* fecha = linea ? qobject_cast<QDateTimeEdit*>(linea->parentWidget()) : nullptr;
        if (!fecha || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return false;
        // The box handles the release first; the part is chosen after it.
        enCurso_ = true;
        const bool tratado = o->event(e);
        enCurso_ = false;
        if (!linea->hasSelectedText() && fecha->isEnabled() && !fecha->isReadOnly()
            && fecha->currentSection() != QDateTimeEdit::NoSection)
            fecha->setSelectedSection(fecha->currentSection());
        return tratado;
    }

private:
    bool enCurso_ = false;
};

} // namespace

void prepararAplicacion(QApplication& app)
{
    const QString filtro = QStringLiteral("clicEnFecha");
    if (!app.findChild<QObject*>(filtro, Qt::FindDirectChildrenOnly)) {
        auto* f = new ClicEnFecha(&app);
        f->setObjectName(filtro);
        app.installEventFilter(f);
    }
    app.setApplicationName(QStringLiteral("Libranta"));
    app.setOrganizationName(QStringLiteral("Quorvel"));
    app.setApplicationVersion(QStringLiteral(LIBRANTA_VERSION));
    if (!cargarTraducciones())
        qWarning("Las traducciones de Qt al español no están instaladas.");
}

} // namespace lib
