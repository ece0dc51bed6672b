#pragma once
// The run of the query window: the SQL an administrator types, sent to the
// accounting database as it stands (running typed SQL is this window's
// job, and the one place in the program where it happens).
//
//   EjecutorConsulta e(Conexion::principal(), sesion().UsuarioActual);
//   e.confirmarEscritura = [](qint64 filas, bool esDelete) { return msgPregunta(...); };
//   const ResultadoConsulta r = e.ejecutar(EjecutorConsulta::sentenciaActual(texto, seleccion));
//
// The window is the administrators' tool: a run by anybody who is not a
// member of SISTEMAS or SUPERGRUPO (EsAdministrador) is refused with
// kMensajeSoloAdministradores, whatever the menu grants him, and nothing
// runs.
//
// One run is one transaction. The text is cut into its statements (at the
// semicolons outside quotes, comments and dollar-quoted bodies) and each
// runs in turn, so that a script runs alike on both engines. A text whose
// first six characters read SELECT (any case) fills the grid from its first
// statement's rows, read on this same connection inside the run's
// transaction; any other text reports the rows its statements affected.
// Whatever the branch, a run that wrote is confirmed by the user before
// the commit. Whether it wrote is what the engine tells of the transaction
// (Conexion::transaccionEscribio), not what the text looks like: a
// SELECT of a function that deletes rows is asked as well. The count shown
// is the rows the run changed, those of functions and triggers included,
// and "No" rolls everything back. A failure rolls back too and names the
// statement that failed, by its line and first line, with the engine's
// words as the detail. Statements that begin or end a transaction
// (BEGIN, COMMIT, ROLLBACK, SAVEPOINT ...) are refused: the run owns its
// transaction. Between runs no transaction is open.

#include <QString>
#include <QStringList>
#include <functional>

#include "database/recordset.h"

namespace lib {

class Conexion;

struct ResultadoConsulta {
    enum Tipo { Filas, Afectadas, Revertida, Error };
    Tipo tipo = Afectadas;
    Recordset filas;        // Filas: the rows of the SELECT
    qint64 afectadas = 0;   // rows changed by the statements that write
    // Error: what failed, in Spanish; a failing statement is named by the
    // line of the text it begins on and its first line ("Error en la línea
    // 17 (INSERT INTO ...): ...").
    QString error;
    QString detalle;        // Error: the engine's own words behind it
    int linea = 0;          // Error: that line (1 = the first), 0 when no statement failed
};

inline const QString kMensajeSoloAdministradores =
    QStringLiteral("¡Solo los usuarios de los grupos SISTEMAS y SUPERGRUPO pueden ejecutar consultas!");

class EjecutorConsulta {
public:
    // `usuario`: who runs the statements (the signed-in user).
    EjecutorConsulta(Conexion& c, const QString& usuario) : c_(c), usuario_(usuario) {}

    // Asked before a run that wrote is committed: the rows it changed and
    // whether the text begins with DELETE; true commits. Unset: every write
    // is rolled back.
    std::function<bool(qint64 afectadas, bool esDelete)> confirmarEscritura;

    ResultadoConsulta ejecutar(const QString& sentencia);
    // Rolls back a transaction left open (none is, between runs).
    void detener();

    // The statement of a run: the selection when there is one, else the
    // whole text, with leading and trailing blanks removed (blanks only:
    // tabs and line breaks stay).
    static QString sentenciaActual(const QString& texto, const QString& seleccion);
    // The first six characters, in capitals, read SELECT.
    static bool esSelect(const QString& sentencia);
    static bool esDelete(const QString& sentencia);
    // A statement of a text and the line of the text it begins on (1 = the
    // first), comments and blanks before it not counted.
    struct Trozo {
        QString texto;
        int linea = 1;
        QString primeraLinea;   // its first line, the first 80 characters of a longer one
    };
    // The statements of a text, without their semicolons; empty ones left out.
    static QList<Trozo> trozos(const QString& texto);
    static QStringList dividir(const QString& texto);
    // May the statement change the database? Such a statement runs for
    // its count of affected rows, any other for its rows.
    static bool escribe(const QString& sentencia);

private:
    Conexion& c_;
    QString usuario_;
};

} // namespace lib
