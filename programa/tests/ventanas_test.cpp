#include <QLayout>
#include <QPointer>

#include "services/sesion.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// The room a window has on the smallest screen the program serves, 1366 x
// 768 with a 40-pixel panel (work area 1366 x 728). A stand-alone window
// loses its title bar and frame; a child window is shown in the main
// window's area, below the main window's title, menu and toolbar and above
// its status bar (about 115 pixels), inside a frame of its own with a
// title (about 30 pixels).
constexpr QSize kAreaTrabajo(1366, 728);
constexpr QSize kModal(kAreaTrabajo.width() - 8, kAreaTrabajo.height() - 38);
constexpr QSize kHija(kAreaTrabajo.width() - 16, kAreaTrabajo.height() - 115 - 30);

bool cabe(const QSize& s, const QSize& area) { return s.width() <= area.width() && s.height() <= area.height(); }

QString texto(const QSize& s) { return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()); }

} // namespace

// Every window of the registry fits the smallest screen: what its layout
// needs at least, and the size it opens at.
class PruebaTamanoVentanas : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

private slots:
    void initTestCase()
    {
        prueba::abrirBaseNueva(c);
        QVERIFY(RegistroVentanas::instancia().nombres().size() > 40);
    }
    void cleanupTestCase() { c.cerrar(); }

    void cada_ventana_cabe_en_1366x768_data()
    {
        QTest::addColumn<QString>("nombre");
        for (const QString& n : RegistroVentanas::instancia().nombres())
            QTest::newRow(qPrintable(n)) << n;
    }
    void cada_ventana_cabe_en_1366x768()
    {
        QFETCH(QString, nombre);
        std::unique_ptr<Ventana> v(RegistroVentanas::instancia().crear(nombre));
        QVERIFY(v);
        v->ensurePolished();
        if (v->layout())
            v->layout()->activate();
        // What the layout needs at least, and what it opens at: the size the
        // window chose for itself, or else its preferred size, never below
        // the least.
        const QSize minimo = v->minimumSizeHint().expandedTo(v->minimumSize());
        const QSize abre = (v->testAttribute(Qt::WA_Resized) ? v->size() : v->sizeHint()).expandedTo(minimo);
        const QSize area = v->esHija() ? kHija : kModal;
        QVERIFY2(cabe(minimo, area), qPrintable(QStringLiteral("%1 necesita %2; caben %3").arg(nombre, texto(minimo), texto(area))));
        QVERIFY2(cabe(abre, area), qPrintable(QStringLiteral("%1 abre en %2; caben %3").arg(nombre, texto(abre), texto(area))));
    }
};

LIBRANTA_DB_TEST(PruebaTamanoVentanas)
#include "ventanas_test.moc"
