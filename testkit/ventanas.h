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

#include <QDir>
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
