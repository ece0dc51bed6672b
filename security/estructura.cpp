/*
 * Loads the menu tree from the database and carries out the editor's changes on it. Each change
 * first checks that the editor belongs to SISTEMAS, then opens a transaction, reads the tree with
 * cargar(), lets ArbolMenu work out the row changes, and has escribir() store them before
 * confirmar(). Entries for new or modified nodes pass through validar() before that and become
 * rows in filaDe(). Subir, bajar and eliminar share the private aplicar(), while mover has its own
 * path because a refused drop needs its own message.
 */
#include "security/estructura.h"

#include "database/conexion.h"
#include "security/codigos.h"
#include "shell/acceso.h"

namespace lib {

namespace {

// These three names go back as the focus of a refused entry: key, caption and form, in that order.
const QString kFocoClave = QStringLiteral("TxtNameNodo");
const QString kFocoTitulo = QStringLiteral("TxtCaptionNodo");
const QString kFocoForma = QStringLiteral("TxtFormulario");
const QString kTituloInfo = QStringLiteral("Información");

Resultado soloSistemas() { return Resultado::rechazo(kMensajeSoloSistemas); }

Resultado vacio(const QString& foco)
{
    return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), foco, QStringLiteral("Error"));
}

// A failed statement: what happened, its step, the engine's words behind.
Resultado fallo(const ErrorBD& e, Icono icono, const QString& titulo)
{
    // The icon picks the kind of result: Exclamacion gives a rechazo, any other value an aviso.
    Resultado r = icono == Icono::Exclamacion ? Resultado::rechazo(mensajeError(e), QString(), titulo)
                                             : Resultado::aviso(mensajeError(e), QString(), titulo);
    return r.conDetalle(detalleError(e));
}

// Nivel, NumNodo, NodoPadre and Orden keep their defaults, since the model sets them itself. A
// form name typed for a container or a separator is dropped here, and a separator gets its fixed
// caption whatever was typed.
FilaSeg filaDe(const EntradaNodo& e)
{
    FilaSeg f;
    f.CodNodo = e.CodNodo;
    f.NomNodo = e.NomNodo;
    f.Forma = e.tipo == TipoNodo::Funcion ? e.Forma : QString();
    f.Imagen = e.Imagen;
    f.EsPadre = e.tipo == TipoNodo::Contenedor ? QStringLiteral("S") : QStringLiteral("N");
    if (e.tipo == TipoNodo::Separador)
        f.NomNodo = kTituloSeparador;
    return f;
}

} // namespace

const ListaColumnas<FilaSeg>& columnasSeg()
{
    using L = ListaColumnas<FilaSeg>;
    using D = FilaSeg;
    // Built once, on the first call, and shared by the reads and writes of SEG. CodNodo is the one
    // column declared as key, so it identifies the row of an update instead of being changed by
    // it.
    static const L l(QStringLiteral("SEG"), {
        L::campo("Nivel", &D::Nivel),
        L::campo("NumNodo", &D::NumNodo),
        L::campo("NodoPadre", &D::NodoPadre),
        L::clave("CodNodo", &D::CodNodo),
        L::campo("NomNodo", &D::NomNodo),
        L::campo("Imagen", &D::Imagen),
        L::campo("Forma", &D::Forma),
        L::campo("Orden", &D::Orden),
        L::campo("EsPadre", &D::EsPadre),
    });
    return l;
}

QString limpiarNombreFisico(const QString& texto)
{
    // Blanks and "$" go first, so that a digit behind them counts as leading: "1 2Frm$A3" becomes
    // "12FrmA3" and then "FrmA3". Digits further on stay, and a text of digits alone ends up
    // empty.
    QString s;
    for (const QChar ch : texto)
        if (!ch.isSpace() && ch != QLatin1Char('$'))
            s += ch;
    int i = 0;
    while (i < s.size() && s[i].isDigit())
        ++i;
    return s.mid(i);
}

ArbolMenu EstructuraMenu::cargar()
{
    // The select list comes from the same column list that leerFila() reads with, so the two stay
    // in step.
    Recordset r = c_.consultar(QStringLiteral("SELECT ") + columnasSeg().listaSelect() +
                               QStringLiteral(" FROM SEG ORDER BY Nivel, Orden, NumNodo"));
    QVector<FilaSeg> filas;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        FilaSeg f;
        columnasSeg().leerFila(r, f);
        // The model finds nodes and parents by exact text, so padding left on either key would
        // break the link between a row and its parent. EsPadre is trimmed for comparison with "S"
        // and "N".
        f.NodoPadre = f.NodoPadre.trimmed();
        f.CodNodo = f.CodNodo.trimmed();
        f.EsPadre = f.EsPadre.trimmed();
        filas.push_back(f);
    }
    return ArbolMenu(filas);
}

// The editor stays empty, which editorEsSistemas() answers with false; this is what makes the
// object read-only.
EstructuraMenu::EstructuraMenu(Conexion& c) : c_(c) {}

EstructuraMenu::EstructuraMenu(Conexion& c, const QString& editor) : c_(c), editor_(normalizarCodigo(editor.trimmed())) {}

// The empty test comes first, so a read-only object is refused without asking for a group
// membership.
bool EstructuraMenu::editorEsSistemas() { return !editor_.isEmpty() && EsGrupoSistemas(c_, editor_); }

QVector<OpcionNodo> EstructuraMenu::catalogo()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT CodigoOpcion, Nombre FROM OPCIONES ORDER BY CodigoOpcion"));
    QVector<OpcionNodo> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({int(r.entero(QStringLiteral("CodigoOpcion"))), r.texto(QStringLiteral("Nombre")).trimmed()});
    return v;
}

QVector<OpcionNodo> EstructuraMenu::opcionesDe(const QString& nodo)
{
    // The inner join leaves out an option number that has no row in OPCIONES.
    Recordset r = c_.consultar(QStringLiteral("SELECT O.CodigoOpcion, O.Nombre FROM OPCIONESMENU M "
                                              "INNER JOIN OPCIONES O ON O.CodigoOpcion = M.Opcion "
                                              "WHERE M.CodNodo = ? ORDER BY O.CodigoOpcion"),
                               {nodo});
    QVector<OpcionNodo> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({int(r.entero(QStringLiteral("CodigoOpcion"))), r.texto(QStringLiteral("Nombre")).trimmed()});
    return v;
}

// One query serves the whole tree instead of one per node. A node without options has no entry in
// the result, so look it up with value() or contains() rather than expecting every key. The lists
// come out in CodigoOpcion order because rows are appended as read.
QHash<QString, QVector<OpcionNodo>> EstructuraMenu::opcionesPorNodo()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT M.CodNodo, O.CodigoOpcion, O.Nombre FROM OPCIONESMENU M "
                                              "INNER JOIN OPCIONES O ON O.CodigoOpcion = M.Opcion "
                                              "ORDER BY M.CodNodo, O.CodigoOpcion"));
    QHash<QString, QVector<OpcionNodo>> h;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        h[r.texto(QStringLiteral("CodNodo")).trimmed()].push_back(
            {int(r.entero(QStringLiteral("CodigoOpcion"))), r.texto(QStringLiteral("Nombre")).trimmed()});
    return h;
}

// The first failing check decides the message and the focus, so the order here is the order in
// which the user hears of mistakes. It needs no database; whether the key or parent exists is
// tested later, inside the transaction.
Resultado EstructuraMenu::validar(const EntradaNodo& e)
{
    if (e.CodNodo.trimmed().isEmpty())
        return vacio(kFocoClave);
    // A separator may come without a caption because filaDe() supplies it.
    if (e.tipo != TipoNodo::Separador && e.NomNodo.trimmed().isEmpty())
        return vacio(kFocoTitulo);
    // The name is refused rather than corrected: "Frm A" would clean to "FrmA", which differs from
    // what was typed. Blanks at either end are refused in the same way.
    if (limpiarNombreFisico(e.CodNodo) != e.CodNodo)
        return Resultado::aviso(QStringLiteral("¡El nombre fisico no admite espacios, \"$\" ni un dígito al comienzo!"),
                                kFocoClave, QStringLiteral("Error"));
    if (e.tipo == TipoNodo::Funcion && e.Forma.trimmed().isEmpty())
        return Resultado::aviso(QStringLiteral("¡Debe definir el nombre del formulario!"), kFocoForma, QStringLiteral("Error"));
    return Resultado::exito();
}

// The changes are written in the order the model lists them. It neither opens nor confirms a
// transaction, so a caller must hold one, or a failure midway would leave the tree half
// renumbered.
void EstructuraMenu::escribir(const QVector<CambioSeg>& cambios)
{
    const ListaColumnas<FilaSeg>& cols = columnasSeg();
    for (const CambioSeg& c : cambios) {
        const QString& k = c.fila.CodNodo;
        switch (c.tipo) {
        case CambioSeg::Insertar:
            cols.insertar(c_, c.fila);
            break;
        case CambioSeg::Actualizar:
            cols.actualizar(c_, c.fila);
            break;
        case CambioSeg::Eliminar:
            // Group rights and options are stored by node key, so they go along with the row; left
            // behind, they would attach to a later node of the same key.
            c_.ejecutar(QStringLiteral("DELETE FROM SEG WHERE CodNodo = ?"), {k});
            c_.ejecutar(QStringLiteral("DELETE FROM OPCIONESMENU WHERE CodNodo = ?"), {k});
            c_.ejecutar(QStringLiteral("DELETE FROM GrupoSEG WHERE CodNodo = ?"), {k});
            c_.ejecutar(QStringLiteral("DELETE FROM OPCIONESGRUPO WHERE CodNodo = ?"), {k});
            break;
        }
        // No value means the options stay untouched, as for siblings that are merely renumbered;
        // an empty list on an update removes them all.
        if (c.opciones) {
            // An update clears the old rows first, so that the list replaces them instead of
            // adding to them.
            if (c.tipo == CambioSeg::Actualizar)
                c_.ejecutar(QStringLiteral("DELETE FROM OPCIONESMENU WHERE CodNodo = ?"), {k});
            for (int o : *c.opciones)
                c_.ejecutar(QStringLiteral("INSERT INTO OPCIONESMENU (CodNodo, Opcion) VALUES (?, ?)"), {k, o});
        }
    }
}

Resultado EstructuraMenu::agregar(const QString& padre, const EntradaNodo& e)
{
    if (!editorEsSistemas())
        return soloSistemas();
    if (const Resultado r = validar(e); !r)
        return r;
    // Built ahead of the try block because both the check below and the handler for a
    // duplicate-key error return it.
    const Resultado duplicado = Resultado::aviso(QStringLiteral("Registro duplicado, Nombre fisico ya existe!"), kFocoClave);
    try {
        Transaccion t(c_);
        const ArbolMenu a = cargar();
        // The root has no row to look up, so an empty parent skips both checks.
        if (!padre.isEmpty()) {
            const FilaSeg* p = a.fila(padre);
            if (!p)
                return Resultado::noGuardado(QStringLiteral("El nodo padre ya no existe."));
            // The model turns the parent of a new node into a container, so a function or
            // separator must be stopped here or it would change its type.
            if (tipoDe(*p) != TipoNodo::Contenedor)
                return Resultado::aviso(QStringLiteral("No puede insertar un nodo en una función"));
        }
        // Keys are stored as typed; one equal to another but for case or
        // trailing blanks is a duplicate.
        if (a.existeClave(e.CodNodo) ||
            c_.valor(QStringLiteral("SELECT COUNT(*) FROM SEG WHERE ") + c_.dialecto().codigoIgual(QStringLiteral("CodNodo")),
                     {e.CodNodo})
                    .toLongLong() > 0)
            return duplicado;
        escribir(a.agregar(padre, filaDe(e), e.opciones));
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // The check above can pass while another workstation inserts the same key; the engine's
        // duplicate error then gets the same message as the check.
        return e.esDuplicado() ? duplicado : fallo(e, Icono::Informacion, kTituloInfo);
    }
}

Resultado EstructuraMenu::modificar(const EntradaNodo& e)
{
    if (!editorEsSistemas())
        return soloSistemas();
    if (const Resultado r = validar(e); !r)
        return r;
    try {
        Transaccion t(c_);
        const ArbolMenu a = cargar();
        const QVector<CambioSeg> cambios = a.modificar(filaDe(e), e.opciones);
        // The model gives no changes when no row has this key, for example after another
        // workstation deleted the node. The key itself cannot be changed here, since it is what
        // finds the row.
        if (cambios.isEmpty())
            return Resultado::noGuardado(QStringLiteral("El nodo ya no existe."));
        escribir(cambios);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return fallo(e, Icono::Informacion, kTituloInfo);
    }
}

// One tree operation in one transaction: the model's changes written, or
// nothing when it changes nothing.
Resultado EstructuraMenu::aplicar(const std::function<QVector<CambioSeg>(const ArbolMenu&)>& operacion, Icono icono,
                                  const QString& tituloError)
{
    if (!editorEsSistemas())
        return soloSistemas();
    try {
        Transaccion t(c_);
        // The operation gets a tree read inside this transaction, not the one the window shows.
        const QVector<CambioSeg> cambios = operacion(cargar());
        // Reached for instance by subir on the first sibling or eliminar on a node with children;
        // the result carries no message.
        if (cambios.isEmpty())
            return Resultado::sinEfecto();
        escribir(cambios);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return fallo(e, icono, tituloError);
    }
}

Resultado EstructuraMenu::eliminar(const QString& clave)
{
    // Capturing by reference is enough, as aplicar() runs the lambda before it returns.
    return aplicar([&](const ArbolMenu& a) { return a.eliminar(clave); }, Icono::Informacion, QStringLiteral("Error"));
}

Resultado EstructuraMenu::subir(const QString& clave)
{
    return aplicar([&](const ArbolMenu& a) { return a.subir(clave); }, Icono::Exclamacion, kTituloInfo);
}

Resultado EstructuraMenu::bajar(const QString& clave)
{
    return aplicar([&](const ArbolMenu& a) { return a.bajar(clave); }, Icono::Exclamacion, kTituloInfo);
}

Resultado EstructuraMenu::mover(const QString& clave, const QString& destino)
{
    if (!editorEsSistemas())
        return soloSistemas();
    try {
        Transaccion t(c_);
        // The model decides whether the drop is allowed; every outcome but Mover returns from the
        // switch before anything is written.
        const Movida m = cargar().mover(clave, destino);
        switch (m.resultado) {
        case ResultadoMovida::Nada:
            return Resultado::sinEfecto();
        case ResultadoMovida::RaizArrastrada:
            return Resultado::aviso(QStringLiteral("No puede mover el nodo raiz del sistema"));
        case ResultadoMovida::SobreLaRaiz:
            return Resultado::aviso(QStringLiteral("No puede mover un nodo junto al nodo raiz del sistema"));
        case ResultadoMovida::DentroDeSiMismo:
            return Resultado::aviso(QStringLiteral("No puede mover un nodo dentro de sus propios nodos"));
        case ResultadoMovida::Mover:
            break;
        }
        escribir(m.cambios);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return fallo(e, Icono::Exclamacion, kTituloInfo);
    }
}

} // namespace lib
