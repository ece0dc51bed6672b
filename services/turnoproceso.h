#pragma once
// The turn of a long process: one workstation at a time runs a process
// (an interface, the year-end closing) for a company and head company.
// The turn is a row of BLOQUEOINTERFAZ (the process's name in Interfaz,
// who holds it, since when), taken and released in short transactions of
// their own, before and after the process's own transaction; on
// PostgreSQL a session lock of the same key says whether the holder is
// still there. A turn whose holder is gone (its PostgreSQL session ended,
// or on SQLite its process on this workstation no longer runs) is taken
// over. The interfaces' run and the year-end closing both take it, so the
// table lives here, below both; nobody else writes it.
//
//   TurnoProceso turno(c, QStringLiteral("CIERRE"), empresa, matriz);
//   if (const std::optional<TitularTurno> t = turno.tomar(usuario, equipo, ip))
//       return refusal("... " + textoTitular(*t) + " ...");
//   ... the process ...                          // the destructor releases the turn
//
// Two workstations asking at once: taking and giving back a turn happen
// one workstation at a time (a transaction-level guard on PostgreSQL, the
// write lock on SQLite), so the second always reads who holds it; on
// PostgreSQL the session lock lets one through, on SQLite the row's key
// does. A holder still inside its own transaction is read, never waited for.

#include <QDateTime>
#include <QString>
#include <optional>

namespace lib {

class Conexion;

// Who holds a turn; `conocido` false when the turn is held but its row is
// not there yet (the holder is between its session lock and its row).
struct TitularTurno {
    QString usuario, equipo;
    QDateTime inicio;
    bool conocido = false;
};

// "lo ejecuta el usuario U en el equipo E desde dd/MM/yyyy hh:mm", or
// "lo ejecuta otro usuario" when the holder is not known.
QString textoTitular(const TitularTurno& t);

class TurnoProceso {
public:
    TurnoProceso(Conexion& c, const QString& proceso, const QString& empresa, const QString& matriz);
    ~TurnoProceso();
    TurnoProceso(const TurnoProceso&) = delete;
    TurnoProceso& operator=(const TurnoProceso&) = delete;

    // Takes the turn: nullopt when it is ours now; the holder when another
    // one runs the process. Throws ErrorBD.
    std::optional<TitularTurno> tomar(const QString& usuario, const QString& equipo, const QString& direccionIp);
    // Releases a turn taken (nothing otherwise); a failure leaves a row
    // that the next run takes over, and is not reported.
    void soltar();
    bool tomado() const { return tomado_; }

private:
    std::optional<TitularTurno> titularVivo(const QString& equipo);
    void guardar();

    Conexion& c_;
    QString proceso_, empresa_, matriz_;
    qint64 clave_ = 0;
    bool tomado_ = false;
};

} // namespace lib
