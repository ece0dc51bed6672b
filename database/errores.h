#pragma once
// One error model for both engines.
//
// Every database failure is an ErrorBD: its kind (the back ends map the
// engines' codes to it), the engine's native code and text, the statement,
// and the step of the work that was under way. A write names its steps
// with a Paso; an ErrorBD thrown while one lives carries its text:
//
//   {
//       Paso paso(QStringLiteral("insertando las líneas del comprobante"));
//       c.ejecutar(...);          // a failure here names the step
//   }
//
// mensajeError() is what the user reads of a failure: the step, what
// happened and what to do, in Spanish; detalleError() the engine's own
// words behind it (a box shows them as its details, never in its text).
// The engine's text is its cause alone, the same kind of words on both
// engines ("UNIQUE constraint failed: T.Codigo", "duplicate key value
// violates unique constraint ..."); what else the engine reports (its
// detail, hint and context lines) is informe().

#include <QString>
#include <stdexcept>

namespace lib {

enum class TipoErrorBD {
    Duplicado,        // unique or primary key violated
    Integridad,       // foreign key, not-null or check violated
    TablaInexistente, // the statement names a table (or column) the database lacks
    ConexionPerdida,  // the connection is closed or broke
    DiscoLleno,       // no room left on the disk (or the database reached its size limit)
    ErrorES,          // the disk failed to read or write the database
    Bloqueo,          // gave up waiting for a lock another connection held
    Otro
};

class ErrorBD : public std::runtime_error {
public:
    // The step is the current Paso's, if any.
    ErrorBD(TipoErrorBD tipo, QString codigoNativo, QString texto, QString sql = {});
    TipoErrorBD tipo() const { return tipo_; }
    const QString& codigoNativo() const { return codigo_; }
    const QString& texto() const { return texto_; }
    // The rest of the engine's report, one item a line ("DETAIL: ...",
    // "CONTEXT: PL/pgSQL function ..."); empty when it said nothing more.
    const QString& informe() const { return informe_; }
    void fijarInforme(const QString& informe) { informe_ = informe; }
    const QString& sql() const { return sql_; }
    // The step of the work the failure stopped ("numerando el comprobante
    // 006"); empty when none was named.
    const QString& paso() const { return paso_; }
    void fijarPaso(const QString& paso) { paso_ = paso; }
    bool esDuplicado() const { return tipo_ == TipoErrorBD::Duplicado; }
    // The engine gave up waiting for a lock another connection held
    // (SQLite busy or locked past the busy timeout; PostgreSQL lock
    // timeout, deadlock or serialization failure).
    bool esBloqueo() const;

private:
    TipoErrorBD tipo_;
    QString codigo_;
    QString texto_;
    QString informe_;
    QString sql_;
    QString paso_;
};

// Names the step of a write while it lives (on this thread). Steps nest:
// the innermost one is named. A function of several steps keeps one Paso
// and moves it on with fijar().
class Paso {
public:
    explicit Paso(QString descripcion);
    ~Paso();
    Paso(const Paso&) = delete;
    Paso& operator=(const Paso&) = delete;
    void fijar(QString descripcion) { texto_ = std::move(descripcion); }
    // The innermost live step, or "".
    static QString actual();

private:
    QString texto_;
    const Paso* anterior_;
};

// What happened, what to do and that nothing was saved, by kind
// ("El disco está lleno: libere espacio y repita la operación. No se
// guardó nada."), in Spanish: a failure of no known kind is "La base de
// datos rechazó la operación."; the engine's words stay in detalleError().
// The program's own refusals (no engine code) are told in their own words.
QString textoTipoError(const ErrorBD& e);
// The message of a failure: the step on a line of its own ("Falló el paso:
// insertando las líneas del comprobante.") when one was named, then
// textoTipoError().
QString mensajeError(const ErrorBD& e);
// The engine's words behind the message: its native code and text, then
// the rest of its report (informe()) on the lines after.
QString detalleError(const ErrorBD& e);
// The detail of a save message: the step, textoTipoError() and the
// engine's words.
QString detalleGuardar(const ErrorBD& e);

// The save message for an error: "Registro duplicado!" for a duplicate
// key, "Registros no se guardaron!" for anything else. With `conTexto`
// what happened follows, as mensajeError() tells it ("Registro duplicado!
// Ya existe un registro con la misma clave. ...", "Registros no se
// guardaron!\nLa empresa J-7 no existe."): the step and the Spanish, never
// the engine's words.
QString mensajeGuardar(const ErrorBD& e, bool conTexto = false);
// "Registros no se guardaron!", with the reason on a line of its own when
// one is given (a save that matched no row).
QString mensajeNoGuardado(const QString& motivo = QString());

} // namespace lib
