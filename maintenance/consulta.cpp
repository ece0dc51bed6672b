/*
 * Splits the text of the query window into statements and runs them as one transaction, for
 * administrators. A run first refuses typed transaction control, then checks the user, executes
 * the pieces in order and asks for confirmation if the connection reports a write. It ends in a
 * commit, in a rollback after a refusal, or in a rollback after an error, so the statements take
 * effect together or not at all. The same splitter gives the line and opening text that error
 * messages quote.
 */
#include "maintenance/consulta.h"

#include <QRegularExpression>

#include "database/conexion.h"
#include "database/errores.h"
#include "shell/acceso.h"

namespace lib {

namespace {

// Strips blanks and leaves line breaks and tabs, so line numbers counted over the result still
// match the text it came from.
QString sinBlancos(const QString& s)
{
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == QLatin1Char(' '))
        ++i;
    while (j > i && s.at(j - 1) == QLatin1Char(' '))
        --j;
    return s.mid(i, j - i);
}

// The statement's words in capitals, comments and quoted texts left out.
QStringList palabras(const QString& s)
{
    QString limpio;
    limpio.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')) {
            while (i < s.size() && s.at(i) != QLatin1Char('\n'))
                ++i;
            limpio += QLatin1Char(' ');
        } else if (ch == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fin = s.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? s.size() : fin + 1;
            limpio += QLatin1Char(' ');
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            const qsizetype fin = s.indexOf(ch, i + 1);
            i = fin < 0 ? s.size() : fin;
            limpio += QLatin1Char(' ');
        } else {
            limpio += ch;
        }
    }
    static const QRegularExpression separador(QStringLiteral("[^A-Za-z0-9_]+"));
    return limpio.toUpper().split(separador, Qt::SkipEmptyParts);
}

// Prefers the database error's own texto() and falls back to what() when that is empty.
QString describir(const std::exception& e)
{
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&e))
        return bd->texto().isEmpty() ? QString::fromUtf8(e.what()) : bd->texto();
    return QString::fromUtf8(e.what());
}

} // namespace

QString EjecutorConsulta::sentenciaActual(const QString& texto, const QString& seleccion)
{
    // A selection takes the place of the whole text, and later line numbers then count from its
    // start.
    return sinBlancos(seleccion.isEmpty() ? texto : seleccion);
}

bool EjecutorConsulta::esSelect(const QString& sentencia)
{
    // Looks at the first six characters alone, in any case, so leading blanks must already be
    // gone, as sentenciaActual() leaves them.
    return sentencia.left(6).toUpper() == QLatin1String("SELECT");
}

bool EjecutorConsulta::esDelete(const QString& sentencia)
{
    return sentencia.left(6).toUpper() == QLatin1String("DELETE");
}

QList<EjecutorConsulta::Trozo> EjecutorConsulta::trozos(const QString& texto)
{
    QList<Trozo> salida;
    QString actual;
    const qsizetype n = texto.size();
    qsizetype inicio = -1;   // where the current statement's first word is, -1 before it
    qsizetype blanco = -1;   // its first character that is no blank (a comment's, when it holds no word)
    auto cerrar = [&](qsizetype fin) {
        // A piece made of comments alone has no first word, so it is placed at its first comment;
        // one that is empty or all white space, as between two semicolons, is dropped.
        if (inicio < 0)
            inicio = blanco;
        if (!actual.trimmed().isEmpty() && inicio >= 0) {
            constexpr qsizetype kLargo = 80;
            qsizetype finLinea = texto.indexOf(QLatin1Char('\n'), inicio);
            // Stops at the semicolon when that comes before the line break, so "SELECT 1; SELECT
            // 2" quotes just its own statement.
            if (finLinea < 0 || finLinea > fin)
                finLinea = fin;
            QString primera = texto.mid(inicio, finLinea - inicio).trimmed();
            if (primera.size() > kLargo)
                primera = primera.left(kLargo) + QStringLiteral("…");
            salida << Trozo{actual, int(QStringView(texto).left(inicio).count(QLatin1Char('\n'))) + 1, primera};
        }
        actual.clear();
        inicio = blanco = -1;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = texto.at(i);
        const bool comentario = i + 1 < n
            && ((ch == QLatin1Char('-') && texto.at(i + 1) == QLatin1Char('-'))
                || (ch == QLatin1Char('/') && texto.at(i + 1) == QLatin1Char('*')));
        // Both positions must be taken before the copying below moves i past a quoted text or
        // comment.
        if (blanco < 0 && !ch.isSpace() && ch != QLatin1Char(';'))
            blanco = i;
        if (inicio < 0 && !ch.isSpace() && !comentario && ch != QLatin1Char(';'))
            inicio = i;
        // Copies from i up to fin, or to the end of the text when fin is -1 because the closing
        // mark is missing. Leaves i on the last character copied, since the loop adds one.
        auto copiarHasta = [&](qsizetype fin) {
            const qsizetype f = fin < 0 ? n : fin;
            actual += texto.mid(i, f - i);
            i = f - 1;
        };
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            // A doubled quote needs no case of its own: 'it''s' is read as two quoted texts side
            // by side, and both are copied unchanged.
            const qsizetype fin = texto.indexOf(ch, i + 1);
            copiarHasta(fin < 0 ? -1 : fin + 1);
        } else if (ch == QLatin1Char('-') && i + 1 < n && texto.at(i + 1) == QLatin1Char('-')) {
            copiarHasta(texto.indexOf(QLatin1Char('\n'), i));
        } else if (ch == QLatin1Char('/') && i + 1 < n && texto.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fin = texto.indexOf(QLatin1String("*/"), i + 2);
            copiarHasta(fin < 0 ? -1 : fin + 2);
        } else if (ch == QLatin1Char('$')) {
            // A dollar-quoted body ($$ ... $$, $tag$ ... $tag$).
            static const QRegularExpression etiqueta(QStringLiteral("\\G\\$[A-Za-z_]*\\$"));
            // \G ties the match to position i, so a tag further on is not taken for this one. A
            // parameter such as $1 does not match and is copied as an ordinary character.
            const auto m = etiqueta.match(texto, i);
            if (m.hasMatch()) {
                const qsizetype fin = texto.indexOf(m.captured(), i + m.capturedLength());
                copiarHasta(fin < 0 ? -1 : fin + m.capturedLength());
            } else {
                actual += ch;
            }
        } else if (ch == QLatin1Char(';')) {
            cerrar(i);
        } else {
            actual += ch;
        }
    }
    // The last statement needs no semicolon.
    cerrar(n);
    return salida;
}

QStringList EjecutorConsulta::dividir(const QString& texto)
{
    QStringList salida;
    for (const Trozo& t : trozos(texto))
        salida << t.texto;
    return salida;
}

bool EjecutorConsulta::escribe(const QString& sentencia)
{
    // Chooses between running a piece as a command and reading it as a query; whether the user is
    // asked does not depend on it. Text holding just comments has no words and counts as reading,
    // while a first word not listed below counts as writing.
    const QStringList p = palabras(sentencia);
    if (p.isEmpty())
        return false;
    const QString& primera = p.first();
    if (primera == QLatin1String("SELECT"))
        return p.contains(QLatin1String("INTO"));   // SELECT ... INTO creates a table
    if (primera == QLatin1String("VALUES") || primera == QLatin1String("SHOW"))
        return false;
    if (primera == QLatin1String("EXPLAIN"))
        return p.contains(QLatin1String("ANALYZE")); // EXPLAIN ANALYZE runs the statement
    return true;                                      // WITH may hold a DELETE: asked too
}

ResultadoConsulta EjecutorConsulta::ejecutar(const QString& sentencia)
{
    ResultadoConsulta r;
    const QList<Trozo> partes = trozos(sentencia);
    const bool select = esSelect(sentencia);
    // The window holds the run's transaction: a typed COMMIT would keep a
    // write nobody confirmed.
    static const QStringList control = {QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
                                        QStringLiteral("END"),      QStringLiteral("START"),   QStringLiteral("SAVEPOINT"),
                                        QStringLiteral("RELEASE"),  QStringLiteral("ABORT")};
    // All pieces are checked before the database is touched, so "DELETE FROM t; COMMIT" deletes
    // nothing. Going through palabras() also finds a COMMIT that follows a comment.
    for (const Trozo& t : partes)
        if (const QStringList p = palabras(t.texto); !p.isEmpty() && control.contains(p.first())) {
            r.tipo = ResultadoConsulta::Error;
            r.error = QStringLiteral("%1: cada ejecución es una transacción propia de la ventana; no se admiten "
                                     "sentencias que la inicien o la terminen.").arg(p.first());
            return r;
        }
    const Trozo* en = nullptr;   // the statement running, none outside the loop
    try {
        if (!EsAdministrador(c_, usuario_)) {
            r.tipo = ResultadoConsulta::Error;
            r.error = kMensajeSoloAdministradores;
            return r;
        }
        c_.iniciarTransaccion();
        // Starting value of the connection's count, subtracted after the loop to get this run's
        // share.
        const qint64 cambiadasAntes = c_.filasCambiadas();
        for (const Trozo& t : partes) {
            en = &t;
            const QString& s = t.texto;
            // Rows are kept for the first piece alone, and just when the text starts with SELECT.
            if (select && &t == &partes.first())
                r.filas = c_.consultar(s);
            else if (escribe(s))
                r.afectadas += c_.ejecutar(s);
            else
                c_.consultar(s);   // rows read and dropped
        }
        en = nullptr;
        r.tipo = select ? ResultadoConsulta::Filas : ResultadoConsulta::Afectadas;
        // Whether the run wrote is the engine's word, whatever its text
        // looks like: a SELECT of a function that deletes writes too.
        r.afectadas = std::max(r.afectadas, c_.filasCambiadas() - cambiadasAntes);
        // A run that wrote nothing is committed without a question. With no confirmarEscritura
        // set, a write counts as refused and is rolled back; rows already read stay in the result.
        if (c_.transaccionEscribio() && !(confirmarEscritura && confirmarEscritura(r.afectadas, esDelete(sentencia)))) {
            c_.revertir();
            r.tipo = ResultadoConsulta::Revertida;
            return r;
        }
        c_.confirmar();
    } catch (const ErrorBD& e) {
        detener();
        // Starts from a fresh result so that rows or counts from the pieces before the failure are
        // not returned with the error.
        r = ResultadoConsulta();
        r.tipo = ResultadoConsulta::Error;
        // The pointer leads into partes, which is declared outside the try block and so still
        // exists here. It is null when the administrator check, the start or the commit failed,
        // and the message then names no line.
        if (en) {
            r.linea = en->linea;
            r.error = QStringLiteral("Error en la línea %1 (%2): %3").arg(en->linea).arg(en->primeraLinea, mensajeError(e));
            r.detalle = detalleError(e);
        } else {
            r.error = describir(e);
        }
    } catch (const std::exception& e) {
        detener();
        r = ResultadoConsulta();
        r.tipo = ResultadoConsulta::Error;
        r.error = QString::fromUtf8(e.what());
    }
    return r;
}

void EjecutorConsulta::detener()
{
    // An error can arrive before the transaction was started, for instance from the administrator
    // check, and then there is nothing to roll back.
    if (!c_.enTransaccion())
        return;
    try {
        c_.revertir();
    } catch (const ErrorBD&) {
        // error ignored: a lost connection takes its transaction with it, nothing is left to undo
    }
}

} // namespace lib
