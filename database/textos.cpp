/*
 * Decides whether texts may be written to a table's columns and finds the widths that decision
 * needs. revisarTextos walks the column and value pairs, gets the table's widths from
 * Conexion::anchosTexto and throws on the first reason motivoTextoNoAdmitido returns. The widths
 * are read from the engine's catalogue once and then kept in the connection's cache.
 */
#include "database/textos.h"

#include <QRegularExpression>

#include "database/conexion.h"
#include "database/nativo.h"

namespace lib {

namespace {

bool esControl(char16_t u) { return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F; }

} // namespace

QString motivoTextoNoAdmitido(const QString& texto, int ancho)
{
    qsizetype caracteres = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        // A complete pair counts as one character; a half without its partner falls to the next
        // branch and is refused.
        if (ch.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            ++i; // one character in two halves
        } else if (ch.isSurrogate() || esControl(ch.unicode())) {
            // Returned at once, so a control character is reported even when the text is also too
            // long.
            return QStringLiteral("tiene un carácter de control (código %1) en la posición %2")
                .arg(ch.unicode())
                .arg(caracteres + 1);
        }
        ++caracteres;
    }
    if (ancho > 0 && caracteres > ancho)
        return QStringLiteral("tiene %1 caracteres y admite %2").arg(caracteres).arg(ancho);
    return {};
}

void revisarTextos(Conexion& c, const QString& tabla, const QStringList& columnas, const QVariantList& valores)
{
    // Fetched at the first text value, so a write without texts never asks for the widths.
    const QHash<QString, int>* anchos = nullptr;
    for (qsizetype i = 0; i < columnas.size() && i < valores.size(); ++i) {
        const QVariant& v = valores[i];
        if (v.metaType().id() != QMetaType::QString || v.isNull())
            continue;
        if (!anchos)
            anchos = &c.anchosTexto(tabla);
        // A column missing from the map yields 0, which means no width limit; control characters
        // are still refused.
        const QString motivo = motivoTextoNoAdmitido(v.toString(), anchos->value(columnas[i].toLower()));
        if (!motivo.isEmpty())
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("El texto de %1.%2 %3.").arg(tabla, columnas[i], motivo));
    }
}

const QHash<QString, int>& Conexion::anchosTexto(const QString& tabla)
{
    const QString clave = tabla.toLower();
    if (const auto it = cache_->anchos.constFind(clave); it != cache_->anchos.cend())
        return *it;
    QHash<QString, int> anchos;
    if (motor_ == Motor::SQLite) {
        // SQLite keeps the declared type as written: "VARCHAR(15)".
        static const QRegularExpression ancho(
            QStringLiteral("^\\s*N?(?:VAR)?CHAR(?:ACTER)?(?:\\s+VARYING)?\\s*\\(\\s*(\\d+)\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        const Recordset r = consultar(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {tabla});
        // "VARCHAR(15)" gives 15; "TEXT" does not match and gets no entry.
        for (int i = 0; i < r.cantidad(); ++i)
            if (const auto m = ancho.match(r.valor(i, 1).toString()); m.hasMatch())
                anchos.insert(r.valor(i, 0).toString().toLower(), m.captured(1).toInt());
    } else {
        const Recordset r = consultar(
            QStringLiteral("SELECT column_name, CAST(character_maximum_length AS INTEGER) FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND lower(table_name) = lower(?) "
                           "AND character_maximum_length IS NOT NULL"),
            {tabla});
        for (int i = 0; i < r.cantidad(); ++i)
            anchos.insert(r.valor(i, 0).toString().toLower(), r.valor(i, 1).toInt());
    }
    // An empty map is cached too. The reference points into the cache, so do not hold it across a
    // change to the cache.
    return *cache_->anchos.insert(clave, anchos);
}

} // namespace lib
