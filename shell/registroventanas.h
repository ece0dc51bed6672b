#pragma once
// The registry of the program's windows by name. The menu table names the
// window a node opens (SEG.Forma); the name is matched without regard to
// case.
//
// A window registers itself in its .cpp file:
//
//   LIBRANTA_VENTANA(frmEmpresas, "frmEmpresas", lib::TipoVentana::Hija)
//
// (class, name as stored in SEG.Forma, Hija = shown inside the main window,
// Modal = shown modally). The class derives from lib::Ventana and has a
// constructor taking no arguments. Registration runs when the object file
// is linked: the program links every subsystem library whole, so in the
// subsystem's CMakeLists.txt add
//
//   target_link_libraries(libranta PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,libranta_company>")
//
// Tests that open a window by name register it explicitly with
// RegistroVentanas::instancia().registrar(...).
//
// A window that the menu nodes of older installations name otherwise also
// answers to that name (an alias), and is still one window: it is created
// under its own name, and a node of either name finds it open:
//
//   static const int alias = lib::registrarAliasVentana("frmNombreViejo", "frmNombre");

#include <QString>
#include <QStringList>
#include <functional>

namespace lib {

class Ventana;

enum class TipoVentana { Hija, Modal };

class RegistroVentanas {
public:
    using Fabrica = std::function<Ventana*()>;

    static RegistroVentanas& instancia();

    // Registers (or replaces) the window `nombre`.
    void registrar(const QString& nombre, TipoVentana tipo, Fabrica fabrica);
    void quitar(const QString& nombre);
    // `alias` opens the window registered as `nombre` (resolved when asked
    // for, so the order of the two registrations does not matter).
    void registrarAlias(const QString& alias, const QString& nombre);
    bool existe(const QString& nombre) const;
    // The registered spelling of a name, an alias giving its window's (empty
    // when none).
    QString nombreRegistrado(const QString& nombre) const;
    QStringList nombres() const;   // the windows, each once (no aliases)
    // Creates the window (not yet loaded); null when no window has the name.
    Ventana* crear(const QString& nombre) const;

private:
    struct Entrada {
        QString nombre;
        TipoVentana tipo;
        Fabrica fabrica;
    };
    const Entrada* buscar(const QString& nombre) const;
    std::vector<Entrada> entradas_;
    std::vector<std::pair<QString, QString>> alias_;   // alias, window's name
};

int registrarVentana(const char* nombre, TipoVentana tipo, RegistroVentanas::Fabrica f);
int registrarAliasVentana(const char* alias, const char* nombre);

} // namespace lib

#define LIBRANTA_VENTANA(Clase, Nombre, Tipo)                                          \
    static const int libranta_ventana_##Clase =                                        \
        ::lib::registrarVentana(Nombre, Tipo, [] { return static_cast<::lib::Ventana*>(new Clase); });
