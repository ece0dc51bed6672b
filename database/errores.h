#pragma once
// One error model for both engines.

#include <QString>
#include <stdexcept>

namespace lib {

enum class TipoErrorBD {
    Duplicado,        // unique or primary key violated
    Integridad,       // foreign key, not-null or check violated
    TablaInexistente, // the statement names a table (or column) the database lacks
    ConexionPerdida,  // the connection is closed or broke
    Otro
};

class ErrorBD : public std::runtime_error {
public:
    ErrorBD(TipoErrorBD tipo, QString codigoNativo, QString texto, QString sql = {});
    TipoErrorBD tipo() const { return tipo_; }
    const QString& codigoNativo() const { return codigo_; }
    const QString& texto() const { return texto_; }
    const QString& sql() const { return sql_; }
    bool esDuplicado() const { return tipo_ == TipoErrorBD::Duplicado; }
    // The engine gave up waiting for a lock another connection held
    // (SQLite busy or locked past the busy timeout; PostgreSQL lock
    // timeout, deadlock or serialization failure).
    bool esBloqueo() const;

private:
    TipoErrorBD tipo_;
    QString codigo_;
    QString texto_;
    QString sql_;
};

// The catalogue-save message for an error: "Registro duplicado!" for a
// duplicate key, "Registros no se guardaron!" for anything else.
QString mensajeGuardar(const ErrorBD& e);

} // namespace lib
