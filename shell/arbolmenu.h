#pragma once
// The menu bar as data: the reduced menu before a login, and the menu of
// the user's groups read from SEG / GrupoSEG / USUARIOGRUPO with the fixed
// commands added. The main window turns the list into its menu bar.

#include <QKeySequence>
#include <QString>
#include <QVector>

namespace lib {

class Conexion;
struct Sesion;

// The commands the menu adds by code. A click runs the command of its item,
// never one found by the item's caption: a node may carry any caption.
enum class Comando {
    Ninguno, // a menu node: its click opens the node's window
    SeleccionarEmpresa,
    Estructura,
    Fuente,
    Calculadora,
    NuevaSesion,
    Salir,
    Ayuda,
    AcercaDe,
};

struct ItemMenu {
    QString padre;      // key of the parent item; empty = item of the bar
    QString clave;      // CodNodo, or the fixed command's key
    QString titulo;     // caption ("&" marks the access letter)
    bool separador = false;
    bool visible = true;
    int imagen = 0;     // picture number, 0 = none
    QKeySequence atajo;
    bool fijo = false;  // added by code (a fixed command or its separator)
    Comando comando = Comando::Ninguno;
};

// The captions of the fixed commands.
namespace ComandoFijo {
inline const QString Ayuda = QStringLiteral("Ayuda...");
inline const QString Fuente = QStringLiteral("Fuente del Menú Principal...");
inline const QString AcercaDe = QStringLiteral("Acerca de...");
inline const QString Calculadora = QStringLiteral("Calculadora...");
inline const QString Estructura = QStringLiteral("Estructura del Menú");
inline const QString NuevaSesion = QStringLiteral("Nueva Sesión");
inline const QString SeleccionarEmpresa = QStringLiteral("Seleccionar Empresa");
inline const QString Salir = QStringLiteral("Salir del Sistema");
} // namespace ComandoFijo

// "&Sistema" (Nueva Sesión, Salir del Sistema) and "A&yuda".
QVector<ItemMenu> MenuFijo();
// The menu of the user's groups. `sistemas`: the user is in SISTEMAS.
QVector<ItemMenu> MenuUsuario(Conexion& c, const QString& usuario, bool sistemas);

// The variant a window serves, from the caption of its node; `actual`
// when the caption is none of the known ones.
int ModoReporteDeTitulo(const QString& titulo, int actual);

// What a click on a menu node may do in the current session.
// `eligePeriodo`: the node opens the window that chooses the working
// period, which needs a company but no period.
enum class GuardaNodo { Abrir, SinEmpresa, SinPeriodo };
GuardaNodo VerificarNodo(const Sesion& s, bool eligePeriodo = false);

} // namespace lib
