/*
 * Reads text and amounts from input boxes, and handles selected keys before QLineEdit sees them.
 */
#include "accounts/controles.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "services/compat.h"

namespace lib {

QString textoDe(const QWidget* caja)
{
    // Any other kind of widget, or a null pointer, gives an empty text.
    if (auto* e = qobject_cast<const QLineEdit*>(caja))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(caja))
        return p->toPlainText();
    return {};
}

void CajaSinTecla::keyPressEvent(QKeyEvent* e)
{
    // Accepting the event without calling the base class drops the character and keeps the key
    // from reaching the parent widget.
    if (e->text() == QString(descartada_)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CajaBusqueda::keyPressEvent(QKeyEvent* e)
{
    // The keypad's Enter carries KeypadModifier, which is masked out; Shift+Enter and the like get
    // the normal handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        emit buscar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

std::optional<Monto> leerMontoCaja(const QString& texto)
{
    const QChar decimal = compat::separadorDecimal();
    const QChar miles = compat::separadorMiles();
    // Some locales group with a no-break space; a typed plain space counts too.
    QString t = texto;
    if (miles == QChar(0x00A0) || miles == QChar(0x202F))
        t.replace(QLatin1Char(' '), miles);
    return Monto::leerTexto(t, decimal, miles);
}

std::optional<Decimal> leerPorcentajeCaja(const QString& texto) { return Decimal::parse(texto.trimmed()); }

} // namespace lib
