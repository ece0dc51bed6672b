#pragma once
// User groups (GRUPOS) with their five behaviour flags, and their rights on
// menu nodes (GrupoSEG) and toolbar options (OPCIONESGRUPO). The rules and
// statements of the groups window, usable without a screen.
//
// Codes are stored normalised (capitals, no trailing blanks). The group
// SISTEMAS is seen only by its own members, is never deleted and, in every
// save of its rights, keeps the nodes of the groups and users windows with
// their path and their options.

#include <QString>
#include <QStringList>
#include <optional>

#include "database/columnas.h"
#include "security/arbolderechos.h"
#include "services/resultado.h"

namespace lib {

class ArbolMenu;
class Conexion;

struct DatosGrupo {
    QString CodGrupo;
    QString NombreGrupo;
    int ImprimirCheque = 0;
    int ModificarMovimiento = 0;
    int MostrarUltMov = 0;
    int IncTerceroMov = 0;
    int TipoModificacion = 0; // 1 every user's vouchers, 0 the member's own; 0 without ModificarMovimiento
};

const ListaColumnas<DatosGrupo>& columnasGrupo();

// An option line of the details pane: the option's name and its mark.
struct LineaDetalle {
    QString nombre;
    bool marcada = false;
};
// The details pane of the rights tree: "- " and the node's caption, then one
// indented line per option (each line ended by a carriage return); the line
// of an option the group is not given ends in " (sin marcar)", so the pane
// never reads as granting what the tree leaves unmarked.
QString textoDetalleNodo(const QString& titulo, const QVector<LineaDetalle>& opciones);
// The help text the pane shows for the root.
QString textoAyudaDerechos();

class Grupos {
public:
    // `sistemas`: the user at the window belongs to SISTEMAS.
    Grupos(Conexion& c, bool sistemas) : c_(c), sistemas_(sistemas) {}

    // The first group by code the user may see (the window's record set).
    std::optional<DatosGrupo> primero();
    // A group the user may see.
    std::optional<DatosGrupo> leer(const QString& codigo);
    // The lookup: every group the user may see, with its flags.
    QString sqlBusqueda() const;
    QVariantList valoresBusqueda() const;

    // The stored rights of a group.
    DerechosGrupo derechos(const QString& codigo);
    // The nodes SISTEMAS keeps: those that open the groups and users
    // windows (their path and options come with them).
    static QStringList nodosProtegidos(const ArbolMenu& menu);

    // Creates (nuevo) or changes a group and replaces its rights, in one
    // transaction. Refusals: an empty code or name, an existing code on
    // creation ("El codigo de grupo existe", focus on the code), a group
    // the user may not see.
    Resultado guardar(const DatosGrupo& d, bool nuevo, const DerechosGrupo& derechos);
    // Deletes a group with its rights and memberships, in one transaction;
    // false for SISTEMAS, a group the user may not see, or no such row.
    Resultado eliminar(const QString& codigo);

    static bool esSistemas(const QString& codigo);

private:
    bool visible(const QString& codigo) const { return sistemas_ || !esSistemas(codigo); }
    void escribirDerechos(const QString& codigo, DerechosGrupo d);

    Conexion& c_;
    bool sistemas_;
};

} // namespace lib
