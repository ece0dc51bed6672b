/*
 * Tracks which step of the work each thread is in and turns an ErrorBD into the Spanish texts the
 * user reads. Live Paso objects form a chain through anterior_, with pasoActual at its innermost
 * end; the constructor of ErrorBD copies that step's text. The message functions build on one
 * another: textoTipoError picks the sentence, mensajeError puts the step before it, and
 * mensajeGuardar and detalleGuardar shape the result for a failed save.
 */
#include "database/errores.h"

#include <QStringList>

namespace lib {

namespace {

// Points to a Paso owned by some scope of this thread and owns nothing; null when no step is live.
thread_local const Paso* pasoActual = nullptr;

} // namespace

Paso::Paso(QString descripcion)
    : texto_(std::move(descripcion))
    , anterior_(pasoActual)
{
    // Steps must end in the reverse order of their start, as local variables do. One that outlived
    // its outer step would put back a pointer to a destroyed object.
    pasoActual = this;
}

Paso::~Paso() { pasoActual = anterior_; }

QString Paso::actual() { return pasoActual ? pasoActual->texto_ : QString(); }

// The base class is built before the members, so what() gets its UTF-8 copy before texto is moved
// away. The step is copied here because the stack unwinding that follows destroys the Paso.
ErrorBD::ErrorBD(TipoErrorBD tipo, QString codigoNativo, QString texto, QString sql)
    : std::runtime_error(texto.toStdString())
    , tipo_(tipo)
    , codigo_(std::move(codigoNativo))
    , texto_(std::move(texto))
    , sql_(std::move(sql))
    , paso_(Paso::actual())
{
}

bool ErrorBD::esBloqueo() const
{
    if (tipo_ == TipoErrorBD::Bloqueo)
        return true;
    // SQLite reports a number (primary code in the low byte), PostgreSQL a
    // five-character SQLSTATE.
    bool numerico = false;
    const int codigo = codigo_.toInt(&numerico);
    if (numerico) {
        constexpr int Ocupada = 5, Bloqueada = 6; // SQLITE_BUSY, SQLITE_LOCKED
        // SQLite's extended codes keep the primary one in the low byte: 261 & 0xff is 5, a busy
        // database.
        return (codigo & 0xff) == Ocupada || (codigo & 0xff) == Bloqueada;
    }
    return codigo_ == QLatin1String("55P03") || codigo_ == QLatin1String("40P01") || codigo_ == QLatin1String("40001");
}

QString textoTipoError(const ErrorBD& e)
{
    // The program's own refusals (no engine code) already say what
    // happened, in Spanish.
    if (e.codigoNativo().isEmpty() && (e.tipo() == TipoErrorBD::Otro || e.tipo() == TipoErrorBD::ConexionPerdida))
        return e.texto();
    // The sentence is fixed text and checks nothing: it holds only where the caller lets the
    // failed transaction roll back.
    const QString nada = QStringLiteral(" No se guardó nada.");
    // A lock recognised by its native code gets the lock message even if the error came with
    // another kind.
    switch (e.esBloqueo() ? TipoErrorBD::Bloqueo : e.tipo()) {
    case TipoErrorBD::Duplicado:
        return QStringLiteral("Ya existe un registro con la misma clave.") + nada;
    case TipoErrorBD::Integridad:
        return QStringLiteral("La base de datos rechazó el cambio: otros registros dependen de estos datos "
                              "o falta un dato obligatorio.") + nada;
    case TipoErrorBD::TablaInexistente:
        return QStringLiteral("A la base de datos le falta una tabla o columna que el programa necesita: "
                              "avise al administrador del sistema.") + nada;
    case TipoErrorBD::ConexionPerdida:
        // 08001 is the SQLSTATE for a connection that could not be made, so the advice is to check
        // server and login; other codes tell of a connection that broke.
        if (e.codigoNativo() == QLatin1String("08001"))
            return QStringLiteral("No se pudo conectar con la base de datos: revise el servidor, la red, el usuario y "
                                  "la clave, y repita la operación.") + nada;
        return QStringLiteral("Se perdió la conexión con la base de datos (el servidor se reinició o se cortó la red).")
            + nada
            + QStringLiteral(" Repita la operación: el programa se vuelve a conectar; si vuelve a fallar, reinicie el programa.");
    case TipoErrorBD::DiscoLleno:
        return QStringLiteral("El disco está lleno: libere espacio y repita la operación.") + nada;
    case TipoErrorBD::ErrorES:
        return QStringLiteral("El disco no pudo leer o escribir la base de datos (le falta espacio libre o falla): "
                              "libere espacio o revise el disco y repita la operación.")
            + nada;
    case TipoErrorBD::Bloqueo:
        return QStringLiteral("Otra estación tiene ocupados estos datos y no los liberó a tiempo: espere un momento y "
                              "repita la operación.") + nada;
    // There is no default, so a compiler that checks switches over enums can point out a kind
    // added without its message.
    case TipoErrorBD::Otro:
        break;
    }
    // The engine's own words go behind the message (detalleError).
    return QStringLiteral("La base de datos rechazó la operación.") + nada;
}

namespace {

// The step's text follows "Error " and gets its full stop here, so a Paso is worded to fit: "Error
// insertando las líneas del comprobante."
QString lineaPaso(const ErrorBD& e) { return QStringLiteral("Error ") + e.paso() + QLatin1Char('.'); }

} // namespace

QString mensajeError(const ErrorBD& e)
{
    return e.paso().isEmpty() ? textoTipoError(e) : lineaPaso(e) + QLatin1Char('\n') + textoTipoError(e);
}

QString detalleError(const ErrorBD& e)
{
    const QString t = e.texto().trimmed();
    // The two-argument arg() fills both markers in one pass, so a % in the engine's text is not
    // taken for a marker.
    QString d = e.codigoNativo().isEmpty() ? t : QStringLiteral("Código %1: %2").arg(e.codigoNativo(), t);
    if (const QString informe = e.informe().trimmed(); !informe.isEmpty())
        d += QLatin1Char('\n') + informe;
    return d;
}

QString detalleGuardar(const ErrorBD& e)
{
    QStringList l;
    if (!e.paso().isEmpty())
        l << lineaPaso(e);
    l << textoTipoError(e) << detalleError(e);
    return l.join(QLatin1Char('\n'));
}

QString mensajeNoGuardado(const QString& motivo)
{
    const QString m = QStringLiteral("Registros no se guardaron!");
    return motivo.isEmpty() ? m : m + QLatin1Char('\n') + motivo;
}

QString mensajeGuardar(const ErrorBD& e, bool conTexto)
{
    // Only the kind decides the heading. Without conTexto the step and the cause are left out, so
    // the caller must show or log them some other way.
    if (e.esDuplicado())
        return conTexto ? QStringLiteral("Registro duplicado! ") + mensajeError(e) : QStringLiteral("Registro duplicado!");
    return conTexto ? mensajeNoGuardado(mensajeError(e)) : mensajeNoGuardado();
}

} // namespace lib
