/*
 * Keeps the menu as flat rows and derives from them the maps for lookup, parents and ordered
 * children. Adding, deleting and moving are worked out on a copy, which is compared with this tree
 * to give a list of changes; a modification builds its single change directly. This tree stays as
 * it was until aplicar() receives such a list. The maps hold positions and sorted keys, so
 * indexar() must run after rows are added, removed, renumbered or given another parent.
 */
#include "security/arbolmenu.h"

#include <QSet>
#include <algorithm>

namespace lib {

namespace {

// Case and trailing spaces do not count, so "ab " and "AB" are the same key; leading spaces do
// count.
QString claveComparable(const QString& c)
{
    QString s = c;
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s.toUpper();
}

} // namespace

TipoNodo tipoDe(const FilaSeg& f)
{
    // Tested first, so a row flagged as a parent is a container even if it bears the separator's
    // title.
    if (f.EsPadre.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        return TipoNodo::Contenedor;
    if (f.NomNodo.trimmed() == kTituloSeparador)
        return TipoNodo::Separador;
    return TipoNodo::Funcion;
}

ArbolMenu::ArbolMenu(QVector<FilaSeg> filas) : filas_(std::move(filas)) { indexar(); }

void ArbolMenu::indexar()
{
    indice_.clear();
    padre_.clear();
    hijos_.clear();
    for (int i = 0; i < filas_.size(); ++i)
        indice_.insert(filas_[i].CodNodo, i);
    for (const FilaSeg& f : std::as_const(filas_)) {
        QString p;
        // A row of level 1, one that names itself and one whose parent does not exist all keep an
        // empty parent, which stands for the root.
        if (f.Nivel != 1 && f.NodoPadre != f.CodNodo && indice_.contains(f.NodoPadre))
            p = f.NodoPadre;
        padre_.insert(f.CodNodo, p);
    }
    // Parents that run in a circle never reach the root: such a row hangs
    // under the root, which breaks the circle.
    for (const FilaSeg& f : std::as_const(filas_)) {
        // With A under B and B under A, the walk from A comes back to A, so A moves to the root.
        // The later walk from B then ends there, and B stays under A. A row that merely leads into
        // a circle moves too if it is checked first.
        QSet<QString> vistos;
        QString x = f.CodNodo;
        while (!x.isEmpty() && !vistos.contains(x)) {
            vistos.insert(x);
            x = padre_.value(x);
        }
        if (!x.isEmpty())
            padre_[f.CodNodo] = QString();
    }
    // Filled only now, since the step above may have changed parents.
    for (const FilaSeg& f : std::as_const(filas_))
        hijos_[padre_.value(f.CodNodo)] << f.CodNodo;
    // Rows with equal Orden are ordered by NumNodo, and full ties keep the order of the rows.
    for (auto it = hijos_.begin(); it != hijos_.end(); ++it)
        std::stable_sort(it->begin(), it->end(), [this](const QString& a, const QString& b) {
            const FilaSeg& x = filas_[indice_.value(a)];
            const FilaSeg& y = filas_[indice_.value(b)];
            return x.Orden != y.Orden ? x.Orden < y.Orden : x.NumNodo < y.NumNodo;
        });
}

// The pointer goes into filas_, so it must not be kept across a change to the rows.
const FilaSeg* ArbolMenu::fila(const QString& clave) const
{
    const auto it = indice_.constFind(clave);
    return it == indice_.cend() ? nullptr : &filas_[*it];
}

FilaSeg* ArbolMenu::filaMutable(const QString& clave)
{
    const auto it = indice_.constFind(clave);
    return it == indice_.cend() ? nullptr : &filas_[*it];
}

bool ArbolMenu::existeClave(const QString& clave) const
{
    // Looser than the exact lookup in the hash: it also finds keys that differ only in case or
    // trailing spaces.
    const QString k = claveComparable(clave);
    return std::any_of(filas_.cbegin(), filas_.cend(), [&](const FilaSeg& f) { return claveComparable(f.CodNodo) == k; });
}

QString ArbolMenu::padre(const QString& clave) const { return padre_.value(clave); }
QStringList ArbolMenu::hijos(const QString& clave) const { return hijos_.value(clave); }

int ArbolMenu::nivel(const QString& clave) const
{
    // The root's empty key gives 0 and a top entry 1. The climb ends because indexar() leaves no
    // circles.
    int n = 0;
    for (QString x = clave; !x.isEmpty() && contiene(x); x = padre_.value(x))
        ++n;
    return n;
}

bool ArbolMenu::esDescendiente(const QString& nodo, const QString& ancestro) const
{
    if (!contiene(nodo))
        return false;
    for (QString x = padre_.value(nodo); !x.isEmpty(); x = padre_.value(x))
        if (x == ancestro)
            return true;
    return false;
}

QStringList ArbolMenu::enOrden() const
{
    // Goes level by level, so every parent comes before its children; ArbolDerechos::construir()
    // needs this to find the parent's index.
    QStringList todos, nivel = hijos(QString());
    while (!nivel.isEmpty()) {
        todos << nivel;
        QStringList siguiente;
        for (const QString& k : std::as_const(nivel))
            siguiente << hijos(k);
        nivel = siguiente;
    }
    return todos;
}

int ArbolMenu::siguienteNumNodo() const
{
    // One above the highest number in use, or 1 for an empty menu; gaps are not filled.
    int m = 0;
    for (const FilaSeg& f : filas_)
        m = std::max(m, f.NumNodo);
    return m + 1;
}

void ArbolMenu::numerar(const QStringList& hermanos)
{
    // Changes Orden in the rows only. The sorted child lists stay old until the caller runs
    // indexar().
    for (int i = 0; i < hermanos.size(); ++i)
        if (FilaSeg* f = filaMutable(hermanos[i]))
            f->Orden = i + 1;
}

QVector<CambioSeg> ArbolMenu::diferencia(const ArbolMenu& despues) const
{
    // Rows are matched by their exact CodNodo. Deletions and updates come first, in row order, and
    // insertions last. A deletion carries the old row, an update the new one, and none carries a
    // list of options.
    QVector<CambioSeg> cambios;
    for (const FilaSeg& antes : filas_) {
        const FilaSeg* ahora = despues.fila(antes.CodNodo);
        if (!ahora)
            cambios.push_back({CambioSeg::Eliminar, antes, std::nullopt});
        else if (!(*ahora == antes))
            cambios.push_back({CambioSeg::Actualizar, *ahora, std::nullopt});
    }
    for (const FilaSeg& f : despues.filas_)
        if (!contiene(f.CodNodo))
            cambios.push_back({CambioSeg::Insertar, f, std::nullopt});
    return cambios;
}

QVector<CambioSeg> ArbolMenu::agregar(const QString& padre, const FilaSeg& nuevo, const QVector<int>& opciones) const
{
    // An unknown parent, an empty key or one already taken gives an empty list, so nothing
    // changes.
    if ((!padre.isEmpty() && !contiene(padre)) || nuevo.CodNodo.isEmpty() || existeClave(nuevo.CodNodo))
        return {};
    ArbolMenu d = *this;
    const QStringList hermanos = hijos(padre);
    // Closes gaps first, so that the new row's number puts it last: siblings with Orden 10 and 20
    // become 1 and 2, and the new row gets 3.
    d.numerar(hermanos);
    FilaSeg f = nuevo;
    const TipoNodo tipo = tipoDe(nuevo);
    f.EsPadre = tipo == TipoNodo::Contenedor ? QStringLiteral("S") : QStringLiteral("N");
    if (tipo == TipoNodo::Separador)
        f.NomNodo = kTituloSeparador;
    if (tipo != TipoNodo::Funcion)
        f.Forma.clear();
    f.Nivel = nivel(padre) + 1;
    f.NumNodo = siguienteNumNodo();
    f.NodoPadre = padre.isEmpty() ? kPadreRaiz : padre;
    f.Orden = int(hermanos.size()) + 1;
    // A parent that was not a container becomes one, and the comparison below then reports it as
    // an update.
    if (FilaSeg* p = d.filaMutable(padre))
        p->EsPadre = QStringLiteral("S");
    d.filas_.push_back(f);
    d.indexar();
    QVector<CambioSeg> cambios = diferencia(d);
    // Only the new row gets the options; siblings and parent are in the list just for their
    // changed fields.
    for (CambioSeg& c : cambios)
        if (c.tipo == CambioSeg::Insertar)
            c.opciones = tipo == TipoNodo::Contenedor ? QVector<int>() : opciones;
    return cambios;
}

QVector<CambioSeg> ArbolMenu::modificar(const FilaSeg& cambiado, const QVector<int>& opciones) const
{
    const FilaSeg* actual = fila(cambiado.CodNodo);
    if (!actual)
        return {};
    // Starts from the stored row, so parent, level, order and number stay as they are whatever the
    // caller passes in them.
    FilaSeg f = *actual;
    TipoNodo tipo = tipoDe(cambiado);
    if (tieneHijos(f.CodNodo))
        tipo = TipoNodo::Contenedor; // a node with children stays a container
    f.EsPadre = tipo == TipoNodo::Contenedor ? QStringLiteral("S") : QStringLiteral("N");
    f.NomNodo = tipo == TipoNodo::Separador ? kTituloSeparador : cambiado.NomNodo;
    f.Imagen = cambiado.Imagen;
    f.Forma = tipo == TipoNodo::Funcion ? cambiado.Forma : QString();
    // The options are replaced even when the row itself is unchanged.
    return {{CambioSeg::Actualizar, f, tipo == TipoNodo::Contenedor ? QVector<int>() : opciones}};
}

QVector<CambioSeg> ArbolMenu::eliminar(const QString& clave) const
{
    const FilaSeg* borrado = fila(clave);
    // A node with children is not deleted, which avoids leaving rows without their parent.
    if (!borrado || tieneHijos(clave))
        return {};
    const FilaSeg b = *borrado;
    const QString p = padre(clave);
    ArbolMenu d = *this;
    QStringList hermanos = hijos(p);
    hermanos.removeAll(clave);
    d.numerar(hermanos);
    for (const QString& h : std::as_const(hermanos))
        if (FilaSeg* f = d.filaMutable(h); f->NumNodo > b.NumNodo)
            --f->NumNodo;
    // This tree's index still fits the copy, because until here only fields were changed and no
    // row was added or removed.
    d.filas_.removeAt(indice_.value(clave));
    d.indexar();
    return diferencia(d);
}

QVector<CambioSeg> ArbolMenu::intercambiar(const QString& clave, int paso) const
{
    if (!contiene(clave))
        return {};
    QStringList hermanos = hijos(padre(clave));
    const int i = int(hermanos.indexOf(clave));
    const int j = i + paso;
    // The first sibling cannot go up nor the last one down; both give an empty list.
    if (j < 0 || j >= hermanos.size())
        return {};
    hermanos.swapItemsAt(i, j);
    ArbolMenu d = *this;
    // Numbering the whole list, rather than swapping two values, makes the move work even when
    // siblings share the same Orden. With 1, 2 and 3 already in place, only the two swapped rows
    // differ.
    d.numerar(hermanos);
    d.indexar();
    return diferencia(d);
}

QVector<CambioSeg> ArbolMenu::subir(const QString& clave) const { return intercambiar(clave, -1); }
QVector<CambioSeg> ArbolMenu::bajar(const QString& clave) const { return intercambiar(clave, +1); }

Movida ArbolMenu::mover(const QString& clave, const QString& destino) const
{
    Movida m;
    if (clave.isEmpty()) {
        m.resultado = ResultadoMovida::RaizArrastrada;
        return m;
    }
    if (destino.isEmpty()) {
        m.resultado = ResultadoMovida::SobreLaRaiz;
        return m;
    }
    // The result keeps its initial value here, with no changes listed.
    if (clave == destino || !contiene(clave) || !contiene(destino))
        return m;
    // Dropping a node inside its own subtree would make it its own ancestor.
    if (esDescendiente(destino, clave)) {
        m.resultado = ResultadoMovida::DentroDeSiMismo;
        return m;
    }
    const QString p = padre(clave);
    const QString q = padre(destino);
    ArbolMenu d = *this;
    QStringList deP = hijos(p);
    deP.removeAll(clave);
    // The node lands right after destino, as its sibling. Within one parent the list without the
    // node is used, or it would appear twice: moving A onto C in A, B, C gives B, C, A.
    QStringList deQ = p == q ? deP : hijos(q);
    deQ.insert(deQ.indexOf(destino) + 1, clave);
    // The siblings left behind close the gap. Under the same parent, the next call numbers them
    // all.
    if (p != q)
        d.numerar(deP);
    d.numerar(deQ);
    FilaSeg* k = d.filaMutable(clave);
    k->NodoPadre = q.isEmpty() ? kPadreRaiz : q;
    k->Nivel = nivel(q) + 1;
    // The subtree takes its new levels, however deep it reaches.
    QStringList pendientes = hijos(clave);
    while (!pendientes.isEmpty()) {
        // Taken from the front, so a parent has its new level before its children read it from the
        // copy. This tree's parents still serve for the subtree, as only the moved node changes
        // parent.
        const QString x = pendientes.takeFirst();
        d.filaMutable(x)->Nivel = d.fila(padre(x))->Nivel + 1;
        pendientes << hijos(x);
    }
    d.indexar();
    m.resultado = ResultadoMovida::Mover;
    m.cambios = diferencia(d);
    return m;
}

void ArbolMenu::aplicar(const QVector<CambioSeg>& cambios)
{
    // Only the rows are taken over; the option lists in the changes are not kept here.
    for (const CambioSeg& c : cambios) {
        switch (c.tipo) {
        case CambioSeg::Insertar:
            filas_.push_back(c.fila);
            break;
        case CambioSeg::Actualizar:
            for (FilaSeg& f : filas_)
                if (f.CodNodo == c.fila.CodNodo)
                    f = c.fila;
            break;
        case CambioSeg::Eliminar:
            filas_.erase(std::remove_if(filas_.begin(), filas_.end(),
                                        [&](const FilaSeg& f) { return f.CodNodo == c.fila.CodNodo; }),
                         filas_.end());
            break;
        }
        // Done after each change, so the maps match the rows at every step.
        indexar();
    }
}

} // namespace lib
