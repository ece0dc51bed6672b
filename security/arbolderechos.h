#pragma once
// The rights tree of a group as a plain model, without widgets: the root,
// every menu node and, under each node that is not a container, the
// toolbar options it offers; each node but the root carries a mark. The
// marks are the group's rights: a marked menu node is an entry its members
// see, a marked option a toolbar button they get on that node's window.
//
// Nodes are kept in insertion order, every parent before its children: the
// root (index 0, known by its place), then the menu nodes level by level,
// each node's options right after it. The marking rules rely on that order.
//
// A node can be fixed: it stays marked whatever is clicked (the group
// SISTEMAS keeps the windows that maintain groups and users).

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lib {

class ArbolMenu;

// An option a menu node offers: its CodigoOpcion and its name.
struct OpcionNodo {
    int codigo = 0;
    QString nombre;
};

// The rows of a group's rights: the nodes it sees (GrupoSEG, Ver 'S') and
// the options it is granted (OPCIONESGRUPO).
struct DerechosGrupo {
    QStringList nodos;
    QVector<QPair<QString, int>> opciones;

    bool operator==(const DerechosGrupo&) const = default;
};

class ArbolDerechos {
public:
    enum class Tipo { Raiz, Nodo, Opcion };
    struct Nodo {
        QString clave;   // CodNodo, or CodNodo + "$" + option for an option ("" for the root)
        QString titulo;  // NomNodo, the option's name, or the root's caption
        Tipo tipo = Tipo::Nodo;
        int padre = -1;  // index of the parent (-1 for the root)
        bool marcado = false;
        bool fijo = false;
        QString codNodo; // the menu node (an option's node)
        int opcion = 0;  // an option's code
    };

    // Only the root.
    explicit ArbolDerechos(const QString& tituloRaiz = QString());
    // The whole tree: the menu's nodes and, under every node that is not a
    // container, its options in the given order.
    static ArbolDerechos construir(const QString& tituloRaiz, const ArbolMenu& menu,
                                   const QHash<QString, QVector<OpcionNodo>>& opciones);
    // The key of an option node.
    static QString claveOpcion(const QString& codNodo, int opcion);

    int cantidad() const { return int(nodos_.size()); }
    const Nodo& nodo(int i) const { return nodos_[i]; }
    // Index of a key (-1 when none); the root has no key.
    int indice(const QString& clave) const { return indice_.value(clave, -1); }
    QVector<int> hijos(int i) const;
    bool tieneHijos(int i) const;
    bool marcado(const QString& clave) const;

    // Every node unmarked (the root has no mark; fixed nodes stay).
    void limpiar();
    // Marks the stored rights as they are: a stored option shows marked
    // also under an unmarked node. Rows without a node change nothing.
    void cargar(const DerechosGrupo& d);
    // These menu nodes, every node on their path to the root and every
    // option under them stay marked; none when empty.
    void fijar(const QStringList& codNodos);

    // A click on a node, in editing. Marking climbs to the root; unmarking
    // a node with children unmarks its subtree (and whatever else sits under
    // an unmarked parent); unmarking a childless node unmarks its parent
    // when no other child of that parent stays marked (one level only, never
    // the root). A click on the root does nothing.
    void alternar(int i);
    void marcarTodas();
    void desmarcarTodas();

    // What a save writes: a marked node whose parent is marked or is the
    // root; a marked option (its node's key and its code) of a node so
    // saved. In tree order.
    DerechosGrupo derechos() const;

private:
    void agregar(Nodo n);
    bool marcable(int i) const { return i > 0 && i < cantidad(); }
    void desmarcar(int i);

    QVector<Nodo> nodos_;
    QHash<QString, int> indice_;
};

} // namespace lib
