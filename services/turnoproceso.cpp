#include "services/turnoproceso.h"

#include <QCoreApplication>
#include <cerrno>
#include <signal.h>
#include <sys/types.h>

#include "database/conexion.h"
#include "database/errores.h"

namespace lib {

namespace {

// A key that every workstation computes alike (FNV-1a over the UTF-8).
qint64 claveEstable(const QString& texto)
{
    quint32 h = 2166136261u;
    for (const char ch : texto.toUtf8()) {
        h ^= quint8(ch);
        h *= 16777619u;
    }
    return (qint64(16) << 32) | h; // 16: the process turns' own range of keys
}

bool procesoVivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString textoTitular(const TitularTurno& t)
{
    if (!t.conocido)
        return QStringLiteral("lo ejecuta otro usuario");
    return QStringLiteral("lo ejecuta el usuario %1 en el equipo %2 desde %3")
        .arg(t.usuario, t.equipo.isEmpty() ? QStringLiteral("(sin nombre)") : t.equipo,
             t.inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
}

TurnoProceso::TurnoProceso(Conexion& c, const QString& proceso, const QString& empresa, const QString& matriz)
    : c_(c)
    , proceso_(proceso)
    , empresa_(normalizarCodigo(empresa))
    , matriz_(normalizarCodigo(matriz))
    , clave_(claveEstable(proceso_ + QLatin1Char('|') + empresa_ + QLatin1Char('|') + matriz_))
{
}

TurnoProceso::~TurnoProceso() { soltar(); }

// The row's holder unless it is gone. On PostgreSQL it is there while its
// session lock is (the caller has just failed to take it); on SQLite while
// its process runs, which only its own workstation can tell.
std::optional<TitularTurno> TurnoProceso::titularVivo(const QString& equipo)
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT Usuario, NombreEquipo, Proceso, Inicio FROM BLOQUEOINTERFAZ "
                                                    "WHERE Interfaz = ? AND Empresa = ? AND Matriz = ?"),
                                     {proceso_, empresa_, matriz_});
    if (r.vacio())
        return std::nullopt;
    TitularTurno t;
    t.usuario = r.texto(QStringLiteral("Usuario"));
    t.equipo = r.texto(QStringLiteral("NombreEquipo"));
    t.inicio = r.valor(QStringLiteral("Inicio")).toDateTime();
    t.conocido = true;
    if (c_.dialecto().tomarBloqueoSesion().isEmpty() && t.equipo == equipo
        && !procesoVivo(r.entero(QStringLiteral("Proceso"))))
        return std::nullopt;
    return t;
}

std::optional<TitularTurno> TurnoProceso::tomar(const QString& usuario, const QString& equipo, const QString& direccionIp)
{
    const Dialecto& d = c_.dialecto();
    const bool conSesion = !d.tomarBloqueoSesion().isEmpty();
    // SQLite: a live holder is read first; its own long transaction is
    // never waited for.
    if (!conSesion) {
        if (std::optional<TitularTurno> t = titularVivo(equipo))
            return t;
    }
    bool sesionTomada = false;
    try {
        const qint64 pid = QCoreApplication::applicationPid();
        const QVariantList clave{proceso_, empresa_, matriz_};
        const QVariantList quien{usuario, equipo.left(100), direccionIp.left(50), pid};
        Transaccion t(c_);
        guardar();
        if (conSesion) {
            // The session lock is the turn; its row only says who holds it.
            sesionTomada = c_.valor(d.tomarBloqueoSesion(), {clave_}).toBool();
            if (!sesionTomada) {
                std::optional<TitularTurno> titular = titularVivo(equipo);
                t.confirmar();
                return titular ? titular : std::optional<TitularTurno>(TitularTurno{});
            }
        }
        const int n = c_.ejecutar(
            d.insertarSiFalta(QStringLiteral("BLOQUEOINTERFAZ"),
                              QStringLiteral("Interfaz, Empresa, Matriz, Usuario, NombreEquipo, DireccionIp, Proceso, Inicio"),
                              QStringLiteral("?, ?, ?, ?, ?, ?, ?, ") + d.ahora(), QStringLiteral("Interfaz, Empresa, Matriz")),
            clave + quien);
        if (n == 0) {
            // A row is there: on PostgreSQL its holder is gone (we hold the
            // session lock); on SQLite it may have been written meanwhile.
            if (!conSesion) {
                if (std::optional<TitularTurno> vivo = titularVivo(equipo)) {
                    t.confirmar();
                    return vivo;
                }
            }
            c_.ejecutar(QStringLiteral("UPDATE BLOQUEOINTERFAZ SET Usuario = ?, NombreEquipo = ?, DireccionIp = ?, "
                                       "Proceso = ?, Inicio = ") + d.ahora()
                            + QStringLiteral(" WHERE Interfaz = ? AND Empresa = ? AND Matriz = ?"),
                        quien + clave);
        }
        t.confirmar();
    } catch (...) {
        if (sesionTomada && !d.soltarBloqueoSesion().isEmpty())
            c_.valor(d.soltarBloqueoSesion(), {clave_});
        throw;
    }
    tomado_ = true;
    return std::nullopt;
}

void TurnoProceso::soltar()
{
    if (!tomado_)
        return;
    tomado_ = false;
    try {
        // The row and the session lock go together, under the guard: no
        // workstation sees the one without the other.
        Transaccion t(c_);
        guardar();
        c_.ejecutar(QStringLiteral("DELETE FROM BLOQUEOINTERFAZ WHERE Interfaz = ? AND Empresa = ? AND Matriz = ? AND "
                                   "Proceso = ?"),
                    {proceso_, empresa_, matriz_, QCoreApplication::applicationPid()});
        if (!c_.dialecto().soltarBloqueoSesion().isEmpty())
            c_.valor(c_.dialecto().soltarBloqueoSesion(), {clave_});
        t.confirmar();
    } catch (const ErrorBD&) {
        // error ignored: a turn left behind is taken over by the next run
        // (its holder is gone), and the run's own outcome is the news
    }
}

// Inside the turn's short transaction: waits until no other workstation
// is taking or giving back the same turn, so that its row, its session
// lock and the decision are seen together (17: the range beside the
// turns' own keys). SQLite's write transaction already holds the file.
void TurnoProceso::guardar()
{
    if (const QString sql = c_.dialecto().bloqueoTransaccion(); !sql.isEmpty())
        c_.ejecutar(sql, {(qint64(17) << 32) | (clave_ & 0xFFFFFFFFLL)});
}

} // namespace lib
