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
    if (conSesion && !c_.valor(d.tomarBloqueoSesion(), {clave_}).toBool()) {
        // Someone holds the session lock: the turn is theirs, whether or
        // not their row is written yet.
        std::optional<TitularTurno> t = titularVivo(equipo);
        return t ? t : std::optional<TitularTurno>(TitularTurno{});
    }
    const auto soltarSesion = [&] {
        if (conSesion && !d.soltarBloqueoSesion().isEmpty())
            c_.valor(d.soltarBloqueoSesion(), {clave_});
    };
    try {
        // A live holder is read first: its own long transaction is never
        // waited for.
        if (!conSesion) {
            if (std::optional<TitularTurno> t = titularVivo(equipo))
                return t;
        }
        const qint64 pid = QCoreApplication::applicationPid();
        const QVariantList clave{proceso_, empresa_, matriz_};
        const QVariantList quien{usuario, equipo.left(100), direccionIp.left(50), pid};
        Transaccion t(c_);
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
        soltarSesion();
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
        Transaccion t(c_);
        c_.ejecutar(QStringLiteral("DELETE FROM BLOQUEOINTERFAZ WHERE Interfaz = ? AND Empresa = ? AND Matriz = ? AND "
                                   "Proceso = ?"),
                    {proceso_, empresa_, matriz_, QCoreApplication::applicationPid()});
        t.confirmar();
        if (!c_.dialecto().soltarBloqueoSesion().isEmpty())
            c_.valor(c_.dialecto().soltarBloqueoSesion(), {clave_});
    } catch (const ErrorBD&) {
        // error ignored: a turn left behind is taken over by the next run
        // (its holder is gone), and the run's own outcome is the news
    }
}

} // namespace lib
