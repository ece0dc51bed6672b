#pragma once
// The menu tree as a plain model over the SEG rows, without widgets.
//
// The root stands for the system and is no row: it is known by its place
// (the key "" in this model), never by a caption or a key. A row hangs under
// the root when its Nivel is 1, when its NodoPadre names no row, or when its
// parents run in a circle; any other row hangs under the row its NodoPadre
// names. Siblings are taken in (Orden, NumNodo) order.
//
// Each operation leaves the model as it is and returns the row changes it
// makes (EstructuraMenu writes them in one transaction); aplicar() takes
// them into the model. Every operation renumbers the children of the
// parents it touches 1..n, so a stored gap in Orden is closed by the first
// write under that parent.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace lib {

// One SEG row, in the table's column order.
struct FilaSeg {
    int Nivel = 0;
    int NumNodo = 0;
    QString NodoPadre;
    QString CodNodo;
    QString NomNodo;
    int Imagen = 0;
    QString Forma;
    int Orden = 0;
    QString EsPadre; // "S" container, "N" function or separator

    bool operator==(const FilaSeg&) const = default;
};

enum class TipoNodo { Contenedor, Funcion, Separador };
TipoNodo tipoDe(const FilaSeg& f);

// The NodoPadre of a first-level row, and the caption of a separator.
inline const QString kPadreRaiz = QStringLiteral("0");
inline const QString kTituloSeparador = QStringLiteral("_");

// One row written by an operation: inserted, updated (every column but the
// key, from `fila`) or deleted (with every row that names the node).
// `opciones`, when set, replaces the node's OPCIONESMENU rows.
struct CambioSeg {
    enum Tipo { Insertar, Actualizar, Eliminar };
    Tipo tipo = Actualizar;
    FilaSeg fila;
    std::optional<QVector<int>> opciones;
};

// What a drop asks for.
enum class ResultadoMovida {
    Mover,           // the changes move the node
    Nada,            // dropped on itself (or on a node that is gone): nothing, nothing said
    RaizArrastrada,  // the root cannot be moved
    SobreLaRaiz,     // nothing goes beside the root
    DentroDeSiMismo, // the target lies in the node's own subtree
};

struct Movida {
    ResultadoMovida resultado = ResultadoMovida::Nada;
    QVector<CambioSeg> cambios;
};

class ArbolMenu {
public:
    ArbolMenu() = default;
    explicit ArbolMenu(QVector<FilaSeg> filas);

    const QVector<FilaSeg>& filas() const { return filas_; }
    int cantidad() const { return int(filas_.size()); }
    const FilaSeg* fila(const QString& clave) const;
    bool contiene(const QString& clave) const { return fila(clave) != nullptr; }
    // Another row holds this key, compared without regard to case or
    // trailing blanks.
    bool existeClave(const QString& clave) const;

    // The parent of a node ("" = the root) and the children of a node ("" =
    // the root's), in sibling order.
    QString padre(const QString& clave) const;
    QStringList hijos(const QString& clave) const;
    bool tieneHijos(const QString& clave) const { return !hijos(clave).isEmpty(); }
    // Depth below the root: 1 for a child of the root; 0 for the root.
    int nivel(const QString& clave) const;
    // True when `nodo` lies in the subtree of `ancestro` (itself excluded).
    bool esDescendiente(const QString& nodo, const QString& ancestro) const;
    // Every node, level by level, siblings in order (parents before their
    // children).
    QStringList enOrden() const;
    int siguienteNumNodo() const;

    // A new node as the last child of `padre` ("" = the root). Of `nuevo`
    // only CodNodo, NomNodo, Imagen, Forma and EsPadre are taken; Nivel,
    // NumNodo, NodoPadre and Orden are the tree's. The parent becomes a
    // container. A container gets no options; a separator is captioned
    // "_" and opens no window. Empty when the parent is unknown or the key
    // is in use.
    QVector<CambioSeg> agregar(const QString& padre, const FilaSeg& nuevo, const QVector<int>& opciones) const;
    // NomNodo, Imagen, Forma and EsPadre of the row `cambiado.CodNodo`; its
    // options replaced. A node with children stays a container. Empty when
    // there is no such row.
    QVector<CambioSeg> modificar(const FilaSeg& cambiado, const QVector<int>& opciones) const;
    // Deletes a node without children: its later siblings move up, and
    // those created after it (a greater NumNodo) get NumNodo - 1. Empty for
    // a node with children or an unknown key.
    QVector<CambioSeg> eliminar(const QString& clave) const;
    // One place up or down among the siblings; empty at the edge.
    QVector<CambioSeg> subir(const QString& clave) const;
    QVector<CambioSeg> bajar(const QString& clave) const;
    // The node `clave` becomes the next sibling of `destino`, under
    // destino's parent, with its whole subtree re-levelled.
    Movida mover(const QString& clave, const QString& destino) const;

    void aplicar(const QVector<CambioSeg>& cambios);

private:
    void indexar();
    QVector<CambioSeg> diferencia(const ArbolMenu& despues) const;
    FilaSeg* filaMutable(const QString& clave);
    // Orden 1..n over the given siblings, in that order.
    void numerar(const QStringList& hermanos);
    QVector<CambioSeg> intercambiar(const QString& clave, int paso) const;

    QVector<FilaSeg> filas_;
    QHash<QString, int> indice_;      // CodNodo -> position in filas_
    QHash<QString, QString> padre_;   // CodNodo -> parent ("" = root)
    QHash<QString, QStringList> hijos_;
};

} // namespace lib
