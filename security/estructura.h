#pragma once
// The menu tree store: SEG, OPCIONESMENU and the catalogue OPCIONES, and
// the node operations of the menu-tree editor, usable without a screen.
//
// Every operation reads SEG again inside its transaction, asks the model
// (ArbolMenu) for the row changes and writes them there, so it works on the
// tree as it stands, whatever another workstation did since the window's
// last load. Deleting a node also deletes every row that names it
// (OPCIONESMENU, GrupoSEG, OPCIONESGRUPO): a node created later under that
// key inherits no option and no group's right.

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

#include "database/columnas.h"
#include "security/arbolderechos.h"
#include "security/arbolmenu.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

const ListaColumnas<FilaSeg>& columnasSeg();

// The node entry of the editor.
struct EntradaNodo {
    QString CodNodo;  // "Nombre Fisico", stored as typed
    QString NomNodo;  // "Nombre Logico"
    QString Forma;    // "Formulario"
    int Imagen = 0;
    TipoNodo tipo = TipoNodo::Funcion;
    QVector<int> opciones; // ticked CodigoOpcion values, in list order
};

// A physical name without the characters the entry refuses: no blank, no
// "$" (the rights tree joins a node and an option with it), no digit at
// the start.
QString limpiarNombreFisico(const QString& texto);

// The reads serve every window that shows the tree (the rights of a
// group too); the operations that change it are refused, with
// kMensajeSoloSistemas and nothing written, unless `editor` (the signed-in
// user) is a member of SISTEMAS.
class EstructuraMenu {
public:
    // Reads only: every change is refused.
    explicit EstructuraMenu(Conexion& c);
    EstructuraMenu(Conexion& c, const QString& editor);

    ArbolMenu cargar();
    // OPCIONES in CodigoOpcion order.
    QVector<OpcionNodo> catalogo();
    // The options of one node, by CodigoOpcion.
    QVector<OpcionNodo> opcionesDe(const QString& nodo);
    // The options of every node (for the rights tree).
    QHash<QString, QVector<OpcionNodo>> opcionesPorNodo();

    // A new node under `padre` ("" = the root). Refusals: an empty key or
    // caption, a key with a blank or "$" or a leading digit, a function
    // without a form name ("¡Debe definir el nombre del formulario!", focus
    // on the form field), a parent that is a function or a separator, a key
    // that exists without regard to case ("Registro duplicado, Nombre fisico
    // ya existe!", focus on the key).
    Resultado agregar(const QString& padre, const EntradaNodo& e);
    Resultado modificar(const EntradaNodo& e);
    // A node with children is refused without text.
    Resultado eliminar(const QString& clave);
    Resultado subir(const QString& clave);
    Resultado bajar(const QString& clave);
    // A drop of `clave` on `destino` (""= the root). A drop on the node
    // itself is a refusal without text; a refused move is told with the
    // information icon.
    Resultado mover(const QString& clave, const QString& destino);

    // May the editor change the tree?
    bool editorEsSistemas();

private:
    // Writes the changes (the caller holds the transaction).
    void escribir(const QVector<CambioSeg>& cambios);
    Resultado validar(const EntradaNodo& e);
    Resultado aplicar(const std::function<QVector<CambioSeg>(const ArbolMenu&)>& operacion, Icono icono,
                      const QString& tituloError);

    Conexion& c_;
    QString editor_;
};

} // namespace lib
