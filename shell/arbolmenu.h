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

struct ItemMenu {
    QString padre;      // key of the parent item; empty = item of the bar
    QString clave;      // CodNodo, or the fixed command's key
    QString titulo;     // caption ("&" marks the access letter)
    bool separador = false;
    bool visible = true;
    int imagen = 0;     // picture number, 0 = none
    QKeySequence atajo;
    bool fijo = false;  // one of the fixed commands (matched by caption)
};

// The fixed commands, recognised by their captions.
namespace ComandoFijo {
inline const QString Ayuda = QStringLiteral("Ayuda...");
inline const QString Fuente = QStringLiteral("Fuente del Menú Principal...");
inline const QString AcercaDe = QStringLiteral("Acerca de...");
inline const QString Calculadora = QStringLiteral("Calculadora...");
inline const QString Estructura = QStringLiteral("Estructura del Menú");
inline const QString NuevaSesion = QStringLiteral("Nueva Sesión");
inline const QString SeleccionarEmpresa = QStringLiteral("Seleccionar Empresa");
inline const QString Salir = QStringLiteral("Salir del Sistema");
bool es(const QString& titulo);
} // namespace ComandoFijo

// "&Sistema" (Nueva Sesión, Salir del Sistema) and "A&yuda".
QVector<ItemMenu> MenuFijo();
// The menu of the user's groups. `sistemas`: the user is in SISTEMAS.
QVector<ItemMenu> MenuUsuario(Conexion& c, const QString& usuario, bool sistemas);

// The variant a window serves, from the caption of its node; `actual`
// when the caption is none of the known ones.
int ModoReporteDeTitulo(const QString& titulo, int actual);

// What a click on a menu node may do in the current session.
enum class GuardaNodo { Abrir, SinEmpresa, SinPeriodo };
GuardaNodo VerificarNodo(const Sesion& s);

} // namespace lib
