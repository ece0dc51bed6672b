/*
 * Reads, searches, saves and deletes the user groups with their rights, held as nodes in GrupoSEG
 * and options in OPCIONESGRUPO. Whether the system group is seen depends on sistemas_, which
 * primero and the search query apply in their WHERE clause. Saving replaces the rights as a whole:
 * guardar removes the old rows and escribirDerechos inserts the new set, all within one
 * transaction. Deleting clears the same tables and the memberships in the same way.
 */
#include "security/grupos.h"

#include <QSet>

#include "database/conexion.h"
#include "security/arbolmenu.h"
#include "security/codigos.h"
#include "security/estructura.h"
#include "shell/usuariosbd.h"

namespace lib {

namespace {

int bandera(int v) { return v ? 1 : 0; }

DatosGrupo normalizado(const DatosGrupo& d)
{
    DatosGrupo g = d;
    g.CodGrupo = normalizarCodigo(d.CodGrupo);
    g.ImprimirCheque = bandera(d.ImprimirCheque);
    g.ModificarMovimiento = bandera(d.ModificarMovimiento);
    g.MostrarUltMov = bandera(d.MostrarUltMov);
    g.IncTerceroMov = bandera(d.IncTerceroMov);
    // The type only counts while ModificarMovimiento is on: flags 0 and 1 are stored as 0 and 0,
    // while 1 and 5 become 1 and 1.
    g.TipoModificacion = g.ModificarMovimiento ? bandera(d.TipoModificacion) : 0;
    return g;
}

} // namespace

const ListaColumnas<DatosGrupo>& columnasGrupo()
{
    using L = ListaColumnas<DatosGrupo>;
    using D = DatosGrupo;
    // Built on the first call and shared afterwards. Reading, inserting and updating all take
    // their columns from this list, with CodGrupo as the key.
    static const L l(QStringLiteral("GRUPOS"), {
        L::clave("CodGrupo", &D::CodGrupo),
        L::campo("NombreGrupo", &D::NombreGrupo),
        L::campo("ImprimirCheque", &D::ImprimirCheque),
        L::campo("ModificarMovimiento", &D::ModificarMovimiento),
        L::campo("MostrarUltMov", &D::MostrarUltMov),
        L::campo("IncTerceroMov", &D::IncTerceroMov),
        L::campo("TipoModificacion", &D::TipoModificacion),
    });
    return l;
}

QString textoDetalleNodo(const QString& titulo, const QVector<LineaDetalle>& opciones)
{
    const QChar cr(13);
    QString t = QStringLiteral("- ") + titulo + cr;
    // Each option has a return before and after it, which leaves a blank line above. Title "Caja"
    // with an unmarked "Anular" gives "- Caja", an empty line, then 19 spaces and "- Anular (sin
    // marcar)".
    for (const LineaDetalle& o : opciones)
        t += cr + QString(19, QLatin1Char(' ')) + QStringLiteral("- ") + o.nombre +
             (o.marcada ? QString() : QStringLiteral(" (sin marcar)")) + cr;
    return t;
}

QString textoAyudaDerechos()
{
    const QChar cr(13);
    return QStringLiteral("   Seleccione las opciones que el grupo definido ") +
           QStringLiteral("va a tener en la lista de la parte izquierda y marque ") +
           QStringLiteral("con un click la opcion del menu correspondientes para ") +
           QStringLiteral("obtener la configuración deseada. ") + cr + cr +
           QStringLiteral("     Recuerde que al deshabilitar un submenu se deshabilitan las opciones.");
}

bool Grupos::esSistemas(const QString& codigo) { return normalizarCodigo(codigo) == kGrupoSistemas; }

std::optional<DatosGrupo> Grupos::primero()
{
    QString sql = QStringLiteral("SELECT ") + columnasGrupo().listaSelect() + QStringLiteral(" FROM GRUPOS");
    QVariantList p;
    if (!sistemas_) {
        sql += QStringLiteral(" WHERE CodGrupo <> ?");
        p << kGrupoSistemas;
    }
    // The order makes the result the group with the lowest code among those that may be seen.
    const Recordset r = c_.consultar(sql + QStringLiteral(" ORDER BY CodGrupo") + c_.dialecto().limite(1), p);
    if (r.vacio())
        return std::nullopt;
    DatosGrupo d;
    columnasGrupo().leerFila(r, d);
    return d;
}

std::optional<DatosGrupo> Grupos::leer(const QString& codigo)
{
    // A hidden group gives the same empty answer as one that does not exist.
    if (!visible(codigo))
        return std::nullopt;
    return columnasGrupo().leer(c_, {normalizarCodigo(codigo)});
}

QString Grupos::sqlBusqueda() const
{
    // The columns are written out here and do not follow columnasGrupo, so a column added there
    // does not appear in the search by itself.
    QString sql = QStringLiteral("SELECT CodGrupo, NombreGrupo, ImprimirCheque, ModificarMovimiento, MostrarUltMov, "
                                 "IncTerceroMov, TipoModificacion FROM GRUPOS");
    if (!sistemas_)
        sql += QStringLiteral(" WHERE CodGrupo <> ?");
    return sql;
}

QVariantList Grupos::valoresBusqueda() const
{
    // Has to test the same flag as sqlBusqueda: the query has either one placeholder and this one
    // value, or neither.
    return sistemas_ ? QVariantList{} : QVariantList{kGrupoSistemas};
}

DerechosGrupo Grupos::derechos(const QString& codigo)
{
    DerechosGrupo d;
    const QString g = normalizarCodigo(codigo);
    // The join leaves out rights on nodes that are no longer in SEG, and rows whose Ver is not 'S'
    // do not count as granted.
    Recordset n = c_.consultar(QStringLiteral("SELECT G.CodNodo FROM GrupoSEG G INNER JOIN SEG S ON S.CodNodo = G.CodNodo "
                                              "WHERE G.CodGrupo = ? AND G.Ver = 'S' ORDER BY S.Orden, G.CodNodo"),
                               {g});
    for (n.moverPrimero(); !n.eof(); n.moverSiguiente())
        d.nodos << n.texto(QStringLiteral("CodNodo")).trimmed();
    Recordset o = c_.consultar(
        QStringLiteral("SELECT CodNodo, Opcion FROM OPCIONESGRUPO WHERE CodGrupo = ? ORDER BY Opcion, CodNodo"), {g});
    for (o.moverPrimero(); !o.eof(); o.moverSiguiente())
        d.opciones.push_back({o.texto(QStringLiteral("CodNodo")).trimmed(), int(o.entero(QStringLiteral("Opcion")))});
    return d;
}

// A form may hang from several nodes, and all of them are returned. Containers are skipped even if
// their Forma matches.
QStringList Grupos::nodosProtegidos(const ArbolMenu& menu)
{
    QStringList l;
    for (const FilaSeg& f : menu.filas())
        for (const QString& forma : formasProtegidasSistemas())
            if (tipoDe(f) != TipoNodo::Contenedor && f.Forma.trimmed().compare(forma, Qt::CaseInsensitive) == 0)
                l << f.CodNodo;
    return l;
}

// Only what exists is written: nodes of SEG and options their node offers,
// so a stale tree leaves no row for a node that another workstation deleted.
void Grupos::escribirDerechos(const QString& codigo, DerechosGrupo d)
{
    // Relies on guardar for the open transaction and for having removed the old rows; nothing is
    // deleted here. The menu is read again at this point, not taken from the window.
    EstructuraMenu estructura(c_);
    const ArbolMenu menu = estructura.cargar();
    const QHash<QString, QVector<OpcionNodo>> ofrecidas = estructura.opcionesPorNodo();
    if (esSistemas(codigo)) {
        // The system group gets these nodes back even if they were unmarked in the window. The
        // climb adds every ancestor until padre gives an empty key: a node K under P under R adds
        // K, P and R. All options the node offers are added too. The parameter is a copy, so the
        // caller's rights do not change.
        for (const QString& k : nodosProtegidos(menu)) {
            for (QString x = k; !x.isEmpty(); x = menu.padre(x))
                d.nodos << x;
            for (const OpcionNodo& o : ofrecidas.value(k))
                d.opciones.push_back({k, o.codigo});
        }
    }
    QSet<QString> nodos;
    for (const QString& k : std::as_const(d.nodos)) {
        // Repeats are normal here, since protected nodes can share ancestors or be marked already;
        // the set lets each node be inserted once.
        if (!menu.contiene(k) || nodos.contains(k))
            continue;
        nodos.insert(k);
        c_.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES (?, ?, 'S')"), {codigo, k});
    }
    QSet<QString> opciones;
    for (const auto& [k, o] : std::as_const(d.opciones)) {
        const QVector<OpcionNodo> v = ofrecidas.value(k);
        // The init-capture is needed because o is a structured binding, which C++17 does not let a
        // lambda capture by plain name.
        const bool ofrecida = std::any_of(v.cbegin(), v.cend(), [o = o](const OpcionNodo& x) { return x.codigo == o; });
        // The key joins node and option, because the same option number can occur under different
        // nodes.
        const QString marca = ArbolDerechos::claveOpcion(k, o);
        if (!ofrecida || opciones.contains(marca))
            continue;
        opciones.insert(marca);
        c_.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES (?, ?, ?)"), {codigo, k, o});
    }
}

Resultado Grupos::guardar(const DatosGrupo& datos, bool nuevo, const DerechosGrupo& derechos)
{
    const DatosGrupo d = normalizado(datos);
    const QString vacio = QStringLiteral("¡El campo no debe estar vacío!");
    if (d.CodGrupo.isEmpty())
        return Resultado::rechazo(vacio, QStringLiteral("TxtCodGrupo"), QStringLiteral("Error"));
    if (d.NombreGrupo.trimmed().isEmpty())
        return Resultado::rechazo(vacio, QStringLiteral("TxtNomGrupo"), QStringLiteral("Error"));
    // Prepared once for two uses: the check before the insert and the duplicate-key error in the
    // catch.
    const Resultado existe = Resultado::aviso(QStringLiteral("El codigo de grupo existe"), QStringLiteral("TxtCodGrupo"));
    try {
        if (nuevo && columnasGrupo().leer(c_, {d.CodGrupo}))
            return existe;
        if (!nuevo && !visible(d.CodGrupo))
            return Resultado::noGuardado();
        Transaccion t(c_);
        if (nuevo) {
            columnasGrupo().insertar(c_, d);
        } else {
            c_.ejecutar(QStringLiteral("DELETE FROM OPCIONESGRUPO WHERE CodGrupo = ?"), {d.CodGrupo});
            // No row updated means the group has gone in the meantime. This return skips
            // confirmar, so the deletion of its options is not committed.
            if (columnasGrupo().actualizar(c_, d) == 0)
                return Resultado::noGuardado(QStringLiteral("El grupo %1 no existe.").arg(d.CodGrupo));
            c_.ejecutar(QStringLiteral("DELETE FROM GrupoSEG WHERE CodGrupo = ?"), {d.CodGrupo});
        }
        escribirDerechos(d.CodGrupo, derechos);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // Another workstation can insert the same code between the check and the insert; the user
        // then gets the same notice as if the check had found it.
        if (nuevo && e.esDuplicado())
            return existe;
        return Resultado::errorGuardar(e, !e.esDuplicado());
    }
}

Resultado Grupos::eliminar(const QString& codigo)
{
    const QString g = normalizarCodigo(codigo);
    // The system group is never deleted here, not even by someone who can see it.
    if (g.isEmpty() || esSistemas(g) || !visible(g))
        return Resultado::sinEfecto();
    try {
        Transaccion t(c_);
        // The group's own row goes first: if none was there, the function ends before touching
        // rights or members.
        if (c_.ejecutar(QStringLiteral("DELETE FROM GRUPOS WHERE CodGrupo = ?"), {g}) == 0)
            return Resultado::sinEfecto();
        c_.ejecutar(QStringLiteral("DELETE FROM GrupoSEG WHERE CodGrupo = ?"), {g});
        c_.ejecutar(QStringLiteral("DELETE FROM OPCIONESGRUPO WHERE CodGrupo = ?"), {g});
        // Done before confirmar, so the memberships go together with the group or not at all.
        borrarMiembrosGrupo(c_, g);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
}

} // namespace lib
