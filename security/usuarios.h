#pragma once
// Users (USUARIOS) and their groups (USUARIOGRUPO). The rules and
// statements of the users window, usable without a screen.
//
// Codes are stored normalised, as the login looks them up. The password is
// stored only in its salted one-way form (the one the login verifies); it
// is never read back. Protections, whoever works the window:
//  - nobody modifies or deletes himself here;
//  - only members of SISTEMAS see that group, and only they modify or
//    delete its members;
//  - a save keeps the user's memberships in groups the editor cannot see;
//  - no save or delete leaves SISTEMAS without an active member.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "services/resultado.h"

namespace lib {

class Conexion;

struct FilaUsuario {
    QString CodUsuario;
    QString NombreUsuario;
};

struct FilaGrupo {
    QString CodGrupo;
    QString NombreGrupo;
};

struct DatosUsuario {
    QString CodUsuario;
    QString NombreUsuario;
    int Status = 1;       // 1 active, 0 inactive
    QStringList grupos;   // CodGrupo of his memberships
};

// What the window holds when saving.
struct EntradaUsuario {
    QString CodUsuario;
    QString NombreUsuario;
    QString Clave;
    QString Verificacion;
    int Status = 1;
    QStringList grupos;   // CodGrupo of the chosen groups
};

class Usuarios {
public:
    // `editor`: the signed-in user working the window.
    Usuarios(Conexion& c, const QString& editor);

    bool editorEsSistemas() const { return sistemas_; }

    // The users the editor sees, by name: every user for a member of
    // SISTEMAS; for anyone else the users with a group other than SISTEMAS.
    QVector<FilaUsuario> listado();
    // The groups the editor may give: every group but SISTEMAS for a
    // non-member.
    QVector<FilaGrupo> gruposVisibles();
    // A user the editor sees (password left out).
    std::optional<DatosUsuario> leer(const QString& codigo);
    bool esMiembroSistemas(const QString& codigo);
    // May the editor modify or delete this user?
    bool editable(const QString& codigo);

    // Checks in this order: the four fields filled ("¡El campo no debe
    // estar vacío!", focus on the empty one), a group chosen ("¡Debe
    // seleccionar un grupo!"), the password typed twice alike
    // ("¡Confirmación de clave errada!", focus on the second box); then
    // writes the user and his memberships in one transaction.
    Resultado guardar(const EntradaUsuario& e, bool nuevo);
    // Deletes the user with his memberships and his companies, in one
    // transaction. A refusal without text when nothing was deleted.
    Resultado eliminar(const QString& codigo);

    // The first user whose whole code or whole name equals the answer,
    // without regard to case (blanks count); -1 when none.
    static int buscar(const QVector<FilaUsuario>& usuarios, const QString& respuesta);

private:
    int activosSistemas();
    Resultado rechazarSiSinSistemas(int antes);

    Conexion& c_;
    QString editor_;
    bool sistemas_ = false;
};

} // namespace lib
