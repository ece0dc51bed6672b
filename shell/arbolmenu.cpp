/*
 * Builds the menu as a flat list in which each item names its parent by key and parents come
 * before their children. MenuFijo needs no database; MenuUsuario reads the nodes of the user's
 * groups, drops the branches he may not see and hangs the fixed commands under the first bar item.
 * The other two functions serve a click on a node: one picks the variant of a window from the
 * caption, the other checks that the session has the company and period the node needs.
 */
#include "shell/arbolmenu.h"

#include <QHash>
#include <QSet>

#include "database/conexion.h"
#include "services/sesion.h"

namespace lib {

namespace {

ItemMenu fijo(const QString& padre, const QString& clave, Comando comando, const QString& titulo,
              const QKeySequence& atajo = {})
{
    ItemMenu i;
    i.padre = padre;
    i.clave = clave;
    i.titulo = titulo;
    i.atajo = atajo;
    i.fijo = true;
    i.comando = comando;
    return i;
}

// The parent key stays empty, and that alone makes this an item of the bar.
ItemMenu barra(const QString& clave, const QString& titulo)
{
    ItemMenu i;
    i.clave = clave;
    i.titulo = titulo;
    return i;
}

void agregarAyuda(QVector<ItemMenu>& m)
{
    m << barra(QStringLiteral("Ayuda"), QStringLiteral("A&yuda"));
    m << fijo(QStringLiteral("Ayuda"), QStringLiteral("B1"), Comando::Ayuda, ComandoFijo::Ayuda, QKeySequence(Qt::Key_F1));
    m << fijo(QStringLiteral("Ayuda"), QStringLiteral("B2"), Comando::AcercaDe, ComandoFijo::AcercaDe, QKeySequence(Qt::CTRL | Qt::Key_A));
}

} // namespace

QVector<ItemMenu> MenuFijo()
{
    QVector<ItemMenu> m;
    m << barra(QStringLiteral("Sistema"), QStringLiteral("&Sistema"));
    m << fijo(QStringLiteral("Sistema"), QStringLiteral("A1"), Comando::NuevaSesion, ComandoFijo::NuevaSesion, QKeySequence(Qt::CTRL | Qt::Key_N));
    m << fijo(QStringLiteral("Sistema"), QStringLiteral("A2"), Comando::Salir, ComandoFijo::Salir, QKeySequence(Qt::CTRL | Qt::Key_Q));
    agregarAyuda(m);
    return m;
}

// The query gives one row per node however many groups share it. MAX(G.Ver) lets one group's "S"
// win over a letter sorting below it: "N" in one group and "S" in another gives "S". Ordering by
// Nivel first puts a parent ahead of its children, which the check against creados depends on.
QVector<ItemMenu> MenuUsuario(Conexion& c, const QString& usuario, bool sistemas)
{
    const Recordset rs = c.consultar(
        QStringLiteral("SELECT S.Nivel, S.NodoPadre, S.CodNodo, S.NomNodo, S.Imagen, MAX(G.Ver) AS Ver, S.Orden, S.NumNodo "
                       "FROM GrupoSEG G "
                       "INNER JOIN SEG S ON S.CodNodo = G.CodNodo "
                       "INNER JOIN USUARIOGRUPO U ON U.CodGrupo = G.CodGrupo "
                       "WHERE U.CodUsuario = ? "
                       "GROUP BY S.Nivel, S.NodoPadre, S.CodNodo, S.NomNodo, S.Imagen, S.Orden, S.NumNodo "
                       "ORDER BY S.Nivel, S.Orden, S.NumNodo"),
        {normalizarCodigo(usuario.trimmed())});
    QVector<ItemMenu> m;
    QSet<QString> creados;
    for (int f = 0; f < rs.cantidad(); ++f) {
        const int nivel = rs.valor(f, 0).toInt();
        const QString padre = rs.valor(f, 1).toString().trimmed();
        const QString clave = rs.valor(f, 2).toString().trimmed();
        const QString titulo = rs.valor(f, 3).toString();
        const int imagen = rs.valor(f, 4).toInt();
        const bool ver = rs.valor(f, 5).toString().trimmed() == QLatin1String("S");
        ItemMenu i;
        i.clave = clave;
        i.titulo = titulo;
        // A bar item the user may not see is dropped, and its key never enters creados, so its
        // whole branch falls away with it. A deeper node without "S" is kept with visible false,
        // and its own children still find their parent.
        if (nivel <= 1) {
            if (!ver)
                continue;
        } else {
            // A node whose parent item was not created (under a bar item
            // the user may not see) is left out.
            if (!creados.contains(padre))
                continue;
            i.padre = padre;
            i.imagen = imagen;
            // A separator needs all three: a picture number, the right to see it and the caption
            // "_". With picture 0 the same caption stays an ordinary item.
            i.separador = imagen != 0 && ver && titulo.trimmed() == QLatin1String("_");
            i.visible = ver;
        }
        creados.insert(clave);
        m << i;
    }
    // The fixed commands hang under the first item of the bar (always a
    // visible one), else under "&Sistema".
    QString raiz;
    for (const ItemMenu& i : m)
        if (i.padre.isEmpty()) {
            raiz = i.clave;
            break;
        }
    if (raiz.isEmpty()) {
        m << barra(QStringLiteral("Sistema"), QStringLiteral("&Sistema"));
        raiz = QStringLiteral("Sistema");
    }
    m << fijo(raiz, QStringLiteral("A"), Comando::SeleccionarEmpresa, ComandoFijo::SeleccionarEmpresa, QKeySequence(Qt::CTRL | Qt::Key_S));
    if (sistemas)
        m << fijo(raiz, QStringLiteral("A2"), Comando::Estructura, ComandoFijo::Estructura);
    // The separator carries Comando::Ninguno like a menu node; only its fijo mark tells that it
    // was added by code.
    ItemMenu sep = fijo(raiz, QString(), Comando::Ninguno, QString());
    sep.separador = true;
    m << sep;
    m << fijo(raiz, QStringLiteral("A3"), Comando::Fuente, ComandoFijo::Fuente);
    m << fijo(raiz, QStringLiteral("A4"), Comando::Calculadora, ComandoFijo::Calculadora, QKeySequence(Qt::Key_F12));
    m << fijo(raiz, QStringLiteral("A5"), Comando::NuevaSesion, ComandoFijo::NuevaSesion, QKeySequence(Qt::CTRL | Qt::Key_N));
    m << fijo(raiz, QStringLiteral("A6"), Comando::Salir, ComandoFijo::Salir, QKeySequence(Qt::CTRL | Qt::Key_Q));
    agregarAyuda(m);
    return m;
}

// The whole caption must match, blind to case but not to spaces: "Balance General" gives 2, while
// the same text with a trailing space gives back `actual`. A number has meaning only within its
// own window, since "AUXILIAR" and "IPC" both give 1.
int ModoReporteDeTitulo(const QString& titulo, int actual)
{
    static const QHash<QString, int> modos{
        {QStringLiteral("BALANCE GENERAL"), 2},
        {QStringLiteral("BALANCE GENERAL COMPARATIVO"), 3},
        {QStringLiteral("AUXILIAR"), 1},
        {QStringLiteral("AUXILIAR ANALITICO"), 2},
        {QStringLiteral("SALDOS POR TERCEROS"), 3},
        {QStringLiteral("IPC"), 1},
        {QStringLiteral("TASA REPRESENTATIVA DEL MERCADO"), 2},
        {QStringLiteral("IMPORTAR DATOS EMPRESA"), 1},
        {QStringLiteral("EXPORTAR DATOS EMPRESA"), 2},
    };
    const QString t = titulo.toUpper();
    return modos.value(t, actual);
}

GuardaNodo VerificarNodo(const Sesion& s, bool eligePeriodo)
{
    // The company is checked first, so a session lacking both company and period reports
    // SinEmpresa, even for the node that chooses the period.
    if (s.EmpresaActual.trimmed().isEmpty())
        return GuardaNodo::SinEmpresa;
    // Month and year must both be set: month 3 with year 0 is still SinPeriodo.
    if (eligePeriodo || (s.MesProceso != 0 && s.AnoProceso != 0))
        return GuardaNodo::Abrir;
    return GuardaNodo::SinPeriodo;
}

} // namespace lib
