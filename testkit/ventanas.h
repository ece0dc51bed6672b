#pragma once
// What the window tests share: a window opened as its menu node opens it,
// a toolbar option pressed through the record protocol, a control reached
// by its object name, and a picture of a window saved when
// LIBRANTA_CAPTURAS names a folder.
//
//   class PruebaVentanas : public QObject, prueba::AbreVentanas {
//       Q_OBJECT
//   private slots:
//       void initTestCase() { seguirVentanaActiva(); }
//       void alta() {
//           auto v = abrir<frmEmpresa>("mnu_empresas");
//           pulsar("Nuevo");
//           prueba::ctl<QLineEdit>(v.get(), "txtCodigo")->setText("J-1");
//           captura(v.get(), "empresa");
//       }
//   };
//
// Header only: each test program links the window libraries it drives.

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>
#include <memory>
#include <type_traits>

#include "services/sesion.h"
#include "shell/protocolo.h"
#include "testkit/prueba.h"

namespace prueba {

// The window's control of that name; a missing one ends the test program.
template <class W>
W* ctl(QWidget* ventana, const QString& nombre)
{
    W* w = ventana->findChild<W*>(nombre);
    if (!w)
        qFatal("la ventana no tiene el control %s", qPrintable(nombre));
    return w;
}
template <class W>
W* ctl(QWidget* ventana, const char* nombre)
{
    return ctl<W>(ventana, QString::fromLatin1(nombre));
}

// Saves the widget as `nombre`.png in the folder LIBRANTA_CAPTURAS names;
// nothing without it. Only the SQLite run saves, so the two runs of a test
// program never write one picture at once.
inline void captura(QWidget* w, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("LIBRANTA_CAPTURAS");
    if (carpeta.isEmpty() || !w || motor() != lib::Motor::SQLite)
        return;
    QDir().mkpath(carpeta);
    QTest::qWait(50);
    w->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

// What of the window is cut at the smallest screen served (1366 pixels
// wide): its caption past the title bar (the caption's width and room for
// the icon and three buttons), a width past the screen, a date box
// narrower than a whole date. Empty when the window shows it all.
inline QString textoCortado(const QWidget* v)
{
    const int titulo = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(v->windowTitle()) + 100;
    if (titulo > v->width())
        return QStringLiteral("%1: título de %2 en %3").arg(v->windowTitle()).arg(titulo).arg(v->width());
    if (v->width() > 1366 - 16)
        return QStringLiteral("%1: ancho %2").arg(v->windowTitle()).arg(v->width());
    for (const QDateEdit* d : v->findChildren<QDateEdit*>())
        if (d->width() < d->sizeHint().width())
            return QStringLiteral("%1: %2 de %3 en %4").arg(v->windowTitle(), d->objectName()).arg(d->sizeHint().width()).arg(d->width());
    return QString();
}

// Shows the window in a frame of `area`, sized as the main window's area
// on the smallest screen served: the frame keeps the window's size, so a
// text set later can only squeeze the controls, as on that screen.
inline void mostrarEnArea(QMdiArea& area, QWidget* v)
{
    area.resize(1366 - 16, 768 - 120);
    QMdiSubWindow* marco = area.addSubWindow(v);
    area.show();
    marco->show();
    v->show();
}

// The record protocol's option `clave`, as the toolbar or its key gives it
// to the active window.
inline void pulsar(const char* clave) { lib::Protocolo::principal().OpcionMenu(QLatin1String(clave)); }

// Windows opened as from the menu, the last record window opened being the
// one the record protocol dispatches to.
class AbreVentanas {
protected:
    lib::VentanaRegistro* activa_ = nullptr;

    // The protocol asks this fixture for its active window.
    void seguirVentanaActiva()
    {
        lib::Protocolo::principal().ventanaActiva = [this] { return activa_; };
    }
    // The window of menu node `nodo`, loaded, shown and activated, as the
    // menu opens it (a window may enable toolbar buttons on activation).
    template <class F>
    std::unique_ptr<F> abrir(const char* nodo)
    {
        lib::sesion().NodoActual = QLatin1String(nodo);
        auto v = std::make_unique<F>();
        v->cargar();
        v->show();
        if (!v->descargada())
            v->activar();
        if constexpr (std::is_base_of_v<lib::VentanaRegistro, F>)
            activa_ = v.get();
        return v;
    }
    static void pulsar(const char* clave) { prueba::pulsar(clave); }
    static void captura(QWidget* w, const char* nombre) { prueba::captura(w, QLatin1String(nombre)); }
    static void captura(QWidget* w, const QString& nombre) { prueba::captura(w, nombre); }
};

} // namespace prueba
