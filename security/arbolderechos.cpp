/*
 * Builds the rights tree from a menu and keeps its marks in one vector, where nodes point to their
 * parents by index and a hash finds them by key. After construir(), cargar() and fijar() set marks
 * from stored data, alternar() changes them click by click, and derechos() turns them back into
 * rows. The loops go forward once and count on a parent having a lower index than its children.
 */
#include "security/arbolderechos.h"

#include "security/arbolmenu.h"

namespace lib {

ArbolDerechos::ArbolDerechos(const QString& tituloRaiz)
{
    Nodo raiz;
    raiz.titulo = tituloRaiz;
    raiz.tipo = Tipo::Raiz;
    // Added without agregar(), so the root is not in the hash: looking up an empty key gives -1,
    // and tests for i > 0 exclude both the root and unknown keys.
    nodos_.push_back(raiz);
}

QString ArbolDerechos::claveOpcion(const QString& codNodo, int opcion)
{
    return codNodo + QLatin1Char('$') + QString::number(opcion);
}

void ArbolDerechos::agregar(Nodo n)
{
    // The size before the insertion is the index the node is about to get.
    indice_.insert(n.clave, int(nodos_.size()));
    nodos_.push_back(std::move(n));
}

ArbolDerechos ArbolDerechos::construir(const QString& tituloRaiz, const ArbolMenu& menu,
                                       const QHash<QString, QVector<OpcionNodo>>& opciones)
{
    ArbolDerechos a(tituloRaiz);
    for (const QString& k : menu.enOrden()) {
        const FilaSeg* f = menu.fila(k);
        const QString p = menu.padre(k);
        Nodo n;
        n.clave = k;
        n.titulo = f->NomNodo;
        // The menu lists its entries level by level, so the parent is already in the hash when its
        // child arrives.
        n.padre = p.isEmpty() ? 0 : a.indice(p);
        n.codNodo = k;
        a.agregar(n);
        if (tipoDe(*f) == TipoNodo::Contenedor)
            continue;
        // Taken before the loop, because each option added raises cantidad().
        const int yo = a.cantidad() - 1;
        for (const OpcionNodo& o : opciones.value(k)) {
            Nodo x;
            x.clave = claveOpcion(k, o.codigo);
            x.titulo = o.nombre;
            x.tipo = Tipo::Opcion;
            x.padre = yo;
            x.codNodo = k;
            x.opcion = o.codigo;
            a.agregar(x);
        }
    }
    return a;
}

QVector<int> ArbolDerechos::hijos(int i) const
{
    QVector<int> h;
    for (int j = i + 1; j < cantidad(); ++j)
        if (nodos_[j].padre == i)
            h << j;
    return h;
}

bool ArbolDerechos::tieneHijos(int i) const
{
    for (int j = i + 1; j < cantidad(); ++j)
        if (nodos_[j].padre == i)
            return true;
    return false;
}

bool ArbolDerechos::marcado(const QString& clave) const
{
    const int i = indice(clave);
    return i > 0 && nodos_[i].marcado;
}

void ArbolDerechos::desmarcar(int i)
{
    if (!nodos_[i].fijo)
        nodos_[i].marcado = false;
}

void ArbolDerechos::limpiar()
{
    for (int i = 1; i < cantidad(); ++i)
        desmarcar(i);
}

void ArbolDerechos::cargar(const DerechosGrupo& d)
{
    // Nodes and options share one hash, so the type test keeps a stored node key from marking an
    // option.
    for (const QString& k : d.nodos)
        if (const int i = indice(k); i > 0 && nodos_[i].tipo == Tipo::Nodo)
            nodos_[i].marcado = true;
    for (const auto& [k, o] : d.opciones)
        if (const int i = indice(claveOpcion(k, o)); i > 0)
            nodos_[i].marcado = true;
}

void ArbolDerechos::fijar(const QStringList& codNodos)
{
    // Each call replaces the fixed set. Nodes released here keep their mark until something
    // unmarks them.
    for (Nodo& n : nodos_)
        n.fijo = false;
    for (const QString& k : codNodos) {
        const int i = indice(k);
        if (i <= 0)
            continue;
        for (int x = i; x > 0; x = nodos_[x].padre)
            nodos_[x].fijo = nodos_[x].marcado = true;
        for (int j : hijos(i))
            nodos_[j].fijo = nodos_[j].marcado = true;
    }
}

void ArbolDerechos::alternar(int i)
{
    if (!marcable(i))
        return;
    Nodo& n = nodos_[i];
    if (!n.marcado) {
        // Marking goes upwards only; the children of the node keep their marks as they are.
        for (int x = i; x > 0; x = nodos_[x].padre)
            nodos_[x].marcado = true;
        return;
    }
    if (n.fijo)
        return;
    n.marcado = false;
    if (tieneHijos(i)) {
        // Parents come first: one pass unmarks the whole subtree.
        for (int j = 1; j < cantidad(); ++j) {
            const int p = nodos_[j].padre;
            // If 5 is a child of i and 9 a child of 5, 5 goes because its parent is i, and 9 goes
            // because 5 has just lost its mark.
            if (p == i || (p > 0 && !nodos_[p].marcado))
                desmarcar(j);
        }
        return;
    }
    const int p = n.padre;
    if (p <= 0)
        return; // the root keeps its picture
    // The clicked node is already unmarked, so a mark found here belongs to a sibling.
    for (int h : hijos(p))
        if (nodos_[h].marcado)
            return;
    // Goes through desmarcar() so that a fixed parent keeps its mark.
    desmarcar(p);
}

void ArbolDerechos::marcarTodas()
{
    for (int i = 1; i < cantidad(); ++i)
        nodos_[i].marcado = true;
}

void ArbolDerechos::desmarcarTodas() { limpiar(); }

DerechosGrupo ArbolDerechos::derechos() const
{
    DerechosGrupo d;
    // Options depend on whether their node was saved, not just marked. If B is marked under an
    // unmarked container A, B is left out and so are its marked options. The entry of the node is
    // settled before its options are reached.
    QVector<bool> guardado(cantidad(), false);
    for (int i = 1; i < cantidad(); ++i) {
        const Nodo& n = nodos_[i];
        if (!n.marcado)
            continue;
        const Nodo& p = nodos_[n.padre];
        if (n.tipo == Tipo::Opcion) {
            // An option goes with its node: none under a node not saved.
            if (guardado[n.padre])
                d.opciones.push_back({n.codNodo, n.opcion});
        } else if (p.tipo == Tipo::Raiz || p.marcado) {
            guardado[i] = true;
            d.nodos << n.codNodo;
        }
    }
    return d;
}

} // namespace lib
