#pragma once
// One run of an interface: what it posts into the accounting database
// (`contable`) from the database of a sibling system (`hermana`), exactly
// once, all or nothing.
//
//   CorridaInterfaz corrida(contable, nomina, datos);
//   if (Resultado r = corrida.tomarTurno(); !r) return r;         // "... la ejecuta USUARIO en EQUIPO ..."
//   const QSet<QString> hechas = corrida.clavesRegistradas("Nomina", desde, hasta);
//   ... read the pending source rows, leave out `hechas` (re-marked only) ...
//   QVector<ComprobanteInterfaz> v = ...;                          // lines, source keys
//   corrida.iniciar();                                             // accounting, then sibling
//   if (Resultado r = corrida.verificar(v); !r) return r;          // rights, month locks, accounts, third parties
//   corrida.escribir(v);                                           // numbers, lines, employees, source keys
//   corrida.marcar(sqlMarca, filas);                               // sibling: exactly the rows posted
//     (or corrida.escribirYMarcar(v, sqlMarca, filas): both at once)
//   corrida.registrarProceso();                                    // PROCESOINTERFAZ
//   return corrida.confirmar();                                    // accounting commit, then sibling commit
//
// Transactions: the accounting one first, then the sibling's; commits in
// that order. Any failure before the accounting commit (and the
// destructor of an unconfirmed run) rolls back the sibling's first, then
// the accounting one: no voucher, third party, source record, run row or
// mark stays. When the sibling's commit fails after the accounting commit,
// the vouchers stand with their source keys in ORIGENINTERFAZ: the next
// run finds those keys (clavesRegistradas), marks the rows again and posts
// nothing twice.
//
// Lock: one run per interface and group at a time (the process turn of
// services/turnoproceso.h, taken and released in short transactions of
// their own). The second workstation is refused with the name of the user
// and workstation that hold it. A lock whose holder is gone (its
// PostgreSQL session ended, or on SQLite its process on this workstation
// no longer runs) is taken over.
//
// Voucher numbers are drawn inside the accounting transaction, in order of
// type, company and head company (numeracion.h), so two runs never wait on
// each other in a circle. Every writer of the ledger balances its
// vouchers to the cent (escribirMovimientos refuses one that does not).

#include <QDate>
#include <QSet>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

#include "accounts/terceros.h"
#include "database/movimiento.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class TurnoProceso;

// Who runs an interface and from where: the company and head company the
// run posts for, the signed-in user on every line and the workstation of
// the run row. The parameters of every interface run carry it; a window
// takes it from the session.
struct PuestoCorrida {
    QString empresa, matriz;       // EmpresaActual, MatrizActual
    QString usuario;               // UsuarioActual
    QString equipo, direccionIp;   // the workstation
    // The signed-in session's company, head company and user, and this
    // computer's name and address.
    void tomarDeSesion();
};

struct DatosCorrida {
    QString interfaz;              // "NOMINA", ...: the lock's and the source record's name
    QString formulario;            // the window, PROCESOINTERFAZ.FormularioProceso
    QString empresa, matriz;       // the current company (the run row)
    QString empresaBloqueo, matrizBloqueo; // whose lock the run takes
    QString usuario;               // the signed-in user, on every line
    QDate desde, hasta;            // the run row's period
    QString equipo, direccionIp;   // the workstation
};

// A source row the run posts, by its key in the sibling database.
struct OrigenInterfaz {
    QString tabla, clave;
    QDate fecha;
};

struct ComprobanteInterfaz {
    QString tipo, empresa, matriz;
    int ano = 0, mes = 0;
    bool documentoEsNumero = true; // Documento = the voucher number
    QVector<LineaMovimiento> lineas;
    QVector<OrigenInterfaz> origenes;
    // A mirror voucher: the index (in the vector given to escribir) of the
    // voucher it mirrors, whose number its lines take as
    // NumeroComprobanteConsolidacion; -1 for none.
    int espejoDe = -1;
    QString numero;                // set by escribir()
};

// Where a test makes the run fail.
enum class PuntoFalla { Linea, Marca, ConfirmacionHermana };

// A cancel asked through the progress callback.
struct CorridaCancelada {};

class CorridaInterfaz {
public:
    // The stage, the count done and the count to do; false asks to cancel
    // (the run rolls back both sides).
    using Progreso = std::function<bool(const QString& etapa, qint64 hecho, qint64 total)>;

    CorridaInterfaz(Conexion& contable, Conexion& hermana, DatosCorrida d);
    ~CorridaInterfaz();
    CorridaInterfaz(const CorridaInterfaz&) = delete;
    CorridaInterfaz& operator=(const CorridaInterfaz&) = delete;

    void fijarProgreso(Progreso p) { progreso_ = std::move(p); }
    // Tells the stage; throws CorridaCancelada when the user cancelled.
    void avanzar(const QString& etapa, qint64 hecho, qint64 total);

    // The run lock. Refused: who holds it and since when.
    Resultado tomarTurno();
    // The source keys of `tabla` already posted with a date in the range.
    QSet<QString> clavesRegistradas(const QString& tabla, const QDate& desde, const QDate& hasta);

    void iniciar();
    // Before the first write: the user may post into every target
    // company, no target month is locked, every account and every third
    // party the lines name exists (the employees added with
    // agregarTerceros excepted: they are created).
    Resultado verificar(const QVector<ComprobanteInterfaz>& v);
    // Third parties created if missing, with the lines.
    void agregarTerceros(const QVector<DatosTercero>& t) { terceros_ += t; }
    void agregarTerceros(QVector<DatosTercero>&& t)
    {
        if (terceros_.isEmpty())
            terceros_ = std::move(t);
        else
            terceros_ += t;
    }
    // Draws the numbers, writes the third parties, the lines (one batch)
    // and the source keys.
    void escribir(QVector<ComprobanteInterfaz>& v);
    // Runs `sql` once per row of values on the sibling connection; each
    // must touch exactly one row, else the run fails (the source changed
    // under it). With `esperadas` given, the statements together must
    // touch that many rows (a statement that marks a range of keys).
    void marcar(const QString& sql, const QVector<QVariantList>& filas, qint64 esperadas = -1);
    // escribir(v) and then marcar(sql, filas): the same writes, checks,
    // failures and rollbacks. When the sibling is a PostgreSQL server the
    // marks are sent to it while the lines go to the accounting database,
    // the two servers working at once; either failure fails the run once
    // both have stopped.
    void escribirYMarcar(QVector<ComprobanteInterfaz>& v, const QString& sql, const QVector<QVariantList>& filas);
    void registrarProceso();
    // Commits. A failure of the sibling's commit after the accounting one
    // is reported as a failure that a rerun mends.
    Resultado confirmar();

    const DatosCorrida& datos() const { return d_; }

    // Tests: called at each point (the line's index, the mark's index);
    // it may throw ErrorBD to make the run fail there.
    static std::function<void(PuntoFalla, qint64)>& inyectorFallas();

private:
    void soltarTurno();
    void revertir();
    Conexion& c_;
    Conexion& h_;
    DatosCorrida d_;
    Progreso progreso_;
    QVector<DatosTercero> terceros_;
    std::unique_ptr<TurnoProceso> turno_;
    bool iniciada_ = false;
};

// The message of a run that failed: the step and what happened, the
// engine's words as its detail (Resultado::error).
Resultado falloCorrida(const ErrorBD& e);

} // namespace lib
