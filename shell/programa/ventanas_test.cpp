#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/abrirforma.h"
#include "shell/arbolmenu.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"
#include "testkit/prueba.h"
#include "testkit/ventanas.h"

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

// A button's caption as drawn: without the & of its shortcut.
QString sinAtajo(QString t) { return t.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&')).replace(QLatin1Char('\x01'), QLatin1Char('&')); }

// What of the control is cut: its text (by the room its own size hint
// asks for, or for a wrapped label the height its text takes at its
// width), or the control itself, reaching past the window or a frame
// that holds it. Empty when it shows it all.
QString controlCortado(const QWidget* v, const QWidget* w)
{
    const QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    auto cortado = [&](const QString& t, int necesita, int tiene) {
        return QStringLiteral("%1 «%2»: necesita %3, tiene %4").arg(nombre, t).arg(necesita).arg(tiene);
    };
    for (const QWidget* p = w; p && p != v; p = p->parentWidget()) {
        const QWidget* padre = p->parentWidget();
        if (!padre || qobject_cast<const QAbstractScrollArea*>(padre->parentWidget()))
            break;   // inside a scrolled area the contents scroll
        if (!padre->rect().contains(p->geometry()))
            return QStringLiteral("%1: fuera de %2 (%3,%4 %5 en %6)")
                .arg(nombre, padre->objectName())
                .arg(p->x())
                .arg(p->y())
                .arg(texto(p->size()), texto(padre->size()));
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty())
            return QString();
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            return alto > l->height() ? cortado(l->text(), alto, l->height()) : QString();
        }
        return l->sizeHint().width() > l->width() ? cortado(l->text(), l->sizeHint().width(), l->width()) : QString();
    }
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty())
            return QString();
        // The style's least width of a button (80 pixels) is no part of its
        // text: the caption, its margins and frame, and the icon.
        const QStyle* st = b->style();
        int necesita = b->fontMetrics().horizontalAdvance(sinAtajo(b->text())) + st->pixelMetric(QStyle::PM_ButtonMargin)
                       + 2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (!b->icon().isNull())
            necesita += b->iconSize().width() + 4;
        return necesita > b->width() ? cortado(b->text(), necesita, b->width()) : QString();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        return b->sizeHint().width() > b->width() ? cortado(b->text(), b->sizeHint().width(), b->width()) : QString();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return QString();
        // What the title alone asks of a frame of the same font and kind.
        QGroupBox muestra(g->title());
        muestra.setFont(g->font());
        muestra.setCheckable(g->isCheckable());
        const int necesita = muestra.minimumSizeHint().width();
        return necesita > g->width() ? cortado(g->title(), necesita, g->width()) : QString();
    }
    if (const auto* d = qobject_cast<const QDateEdit*>(w))
        return d->sizeHint().width() > d->width() ? cortado(d->text(), d->sizeHint().width(), d->width()) : QString();
    if (const auto* t = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < t->count(); ++i)
            if (t->tabRect(i).right() > t->width() || t->fontMetrics().horizontalAdvance(t->tabText(i)) > t->tabRect(i).width())
                return cortado(t->tabText(i), t->fontMetrics().horizontalAdvance(t->tabText(i)), t->tabRect(i).width());
    }
    return QString();
}

// Every text of the window that is cut, each page of its tab sets in turn.
QStringList textosCortados(QWidget* v)
{
    QStringList r;
    auto revisar = [&] {
        if (v->layout())
            v->layout()->activate();
        for (const QWidget* w : v->findChildren<QWidget*>())
            if (w->isVisibleTo(v))
                if (const QString c = controlCortado(v, w); !c.isEmpty() && !r.contains(c))
                    r << c;
    };
    revisar();
    for (QTabWidget* t : v->findChildren<QTabWidget*>()) {
        if (!t->isVisibleTo(v))
            continue;
        const int actual = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            revisar();
        }
        t->setCurrentIndex(actual);
    }
    return r;
}

// The longest name a company has (EMPRESA.Nombre holds 70 characters).
const QString kEmpresaLarga = QStringLiteral("GRUPO DE EMPRESAS MANUFACTURERAS Y DISTRIBUIDORAS DEL OCCIDENTE C.A. W");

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

// Every window, opened as its menu node opens it (every node of a window
// that serves several) in the main window's area of a 1366 x 768 screen,
// for the longest company name, shows its whole caption and every label,
// button, check box, group title, tab and date box whole, and fits the
// screen. A window that no node names opens as another window opens it.
class PruebaTextosVentanas : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

private slots:
    void initTestCase()
    {
        prueba::abrirBaseNueva(c);
        Mensajes::modoPrueba();
        reiniciarSesion();
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES ('J-1', ?, 1, 'J-1', 12)"),
                   {kEmpresaLarga});
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMIN', 1)"));
        if (c.valor(QStringLiteral("SELECT COUNT(*) FROM GRUPOS WHERE CodGrupo = 'SISTEMAS'")).toLongLong() == 0)
            c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES ('SISTEMAS', 'SISTEMAS')"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));
    }
    void init()
    {
        reiniciarSesion();
        Sesion& s = sesion();
        s.UsuarioActual = s.NombreUsuarioActual = QStringLiteral("ADMIN");
        s.EmpresaActual = s.MatrizActual = s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.NombreEmpresaActual = s.NombreMatrizActual = kEmpresaLarga;
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
        s.MesProceso = 12;
        s.AnoProceso = 2026;
    }
    void cleanupTestCase()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    void cada_ventana_muestra_sus_textos_enteros_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("nodo");
        QTest::addColumn<QString>("titulo");
        RegistroVentanas& r = RegistroVentanas::instancia();
        QStringList conNodo;
        Recordset rs = c.consultar(QStringLiteral("SELECT CodNodo, NomNodo, Forma FROM SEG WHERE EsPadre = 'N' ORDER BY CodNodo"));
        for (rs.moverPrimero(); !rs.eof(); rs.moverSiguiente()) {
            const QString nombre = r.nombreRegistrado(rs.texto(QStringLiteral("Forma")));
            if (nombre.isEmpty())
                continue;
            const QString nodo = rs.texto(QStringLiteral("CodNodo")).trimmed();
            QTest::newRow(qPrintable(nombre + QLatin1Char(' ') + nodo)) << nombre << nodo << rs.texto(QStringLiteral("NomNodo")).trimmed();
            conNodo << nombre;
        }
        for (const QString& n : r.nombres())
            if (!conNodo.contains(n))
                QTest::newRow(qPrintable(n)) << n << QString() << QString();
    }
    void cada_ventana_muestra_sus_textos_enteros()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, nodo);
        QFETCH(QString, titulo);
        Sesion& s = sesion();
        s.NodoActual = nodo;
        s.FormaActual = nombre;
        s.ModoReporte = ModoReporteDeTitulo(titulo, s.ModoReporte);
        // The main window's work area on that screen, a child window's
        // frame within it.
        QMdiArea area;
        area.resize(kHija.width(), kHija.height() + 30);
        area.show();
        fijarAreaTrabajo(&area);
        const auto soltar = qScopeGuard([] { fijarAreaTrabajo(nullptr); });
        QPointer<Ventana> v = RegistroVentanas::instancia().crear(nombre);
        QVERIFY(v);
        const bool hija = v->esHija();
        if (hija) {
            // Opened as the menu opens it: loaded, framed, sized, centred.
            delete v.data();
            v = nodo.isEmpty() ? MostrarVentana(nombre) : AbrirPasoDeSesion(c, nodo);
        } else if (!v->cargar() || !v || (!nodo.isEmpty() && (v->abiertaDesdeMenu(), !v || v->descargada()))) {
            v = nullptr;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!v || v->descargada()) {
            // A window that refuses to open without its sibling database or
            // its data is seen as it is built.
            qInfo("%s no abre (%s): se revisa como se construye", qPrintable(nombre), qPrintable(Mensajes::ultimoTexto()));
            v = RegistroVentanas::instancia().crear(nombre);
            if (!v->layout()) {
                delete v.data();
                QSKIP("la ventana no muestra nada suyo: hace su trabajo al cargar");
            }
            if (hija)
                area.addSubWindow(v)->adjustSize();
        }
        if (!hija)
            v->setWindowFlag(Qt::Dialog, true);
        v->show();
        QTest::qWait(20);
        if (!v || v->descargada())
            QSKIP("la ventana hace su trabajo al abrir y se cierra");
        if (v->layout())
            v->layout()->activate();
        const QString ventana = prueba::textoCortado(v);
        QVERIFY2(ventana.isEmpty(), qPrintable(ventana));
        if (hija) {
            QVERIFY2(v->marco()->rect().contains(v->geometry()),
                     qPrintable(QStringLiteral("%1 mide %2 en un marco de %3").arg(nombre, texto(v->size()), texto(v->marco()->size()))));
            const QRect marco = v->marco()->geometry();
            QVERIFY2(area.viewport()->rect().contains(marco),
                     qPrintable(QStringLiteral("%1 abre en %2 (en %3,%4); caben %5")
                                    .arg(nombre, texto(marco.size()))
                                    .arg(marco.x())
                                    .arg(marco.y())
                                    .arg(texto(area.viewport()->size()))));
        } else {
            QVERIFY2(cabe(v->size(), kModal), qPrintable(QStringLiteral("%1 abre en %2; caben %3").arg(nombre, texto(v->size()), texto(kModal))));
        }
        const QStringList cortados = textosCortados(v);
        QVERIFY2(cortados.isEmpty(), qPrintable(v->windowTitle() + QStringLiteral(": ") + cortados.join(QStringLiteral("; "))));
        // A picture of each window as it opens, when LIBRANTA_CAPTURAS names a folder.
        prueba::captura(v->marco() ? static_cast<QWidget*>(v->marco()) : v.data(),
                        QStringLiteral("abre-") + (nodo.isEmpty() ? nombre : nodo));
        if ((!v->cargada() || !v->descargar()) && v)
            delete (v->marco() ? static_cast<QWidget*>(v->marco()) : static_cast<QWidget*>(v.data()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

};

LIBRANTA_DB_TEST(PruebaTextosVentanas)
#include "ventanas_test.moc"
