/*
 * Attaches keyboard, focus and text rules to widgets the caller already owns. Rules that need
 * events install a filter whose parent is the control, so Qt deletes it with the control and the
 * caller keeps no pointer. Enter as Tab is the general Enter filter with a focus move as its
 * action.
 */
#include "statements/reglasventana.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "services/meses.h"

namespace lib::estados {

namespace {

bool esEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// Runs an action on Enter and swallows the key (also its shortcut
// override, so no default button or shortcut sees it).
class FiltroEnter : public QObject {
public:
    FiltroEnter(QWidget* control, std::function<void()> accion) : QObject(control), accion_(std::move(accion))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!esEnter(e))
            return false;
        // Accepting the override makes Qt send the same key again as an ordinary KeyPress, which
        // returns to this filter and runs the action. Running it here as well would do it twice
        // per key.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        if (static_cast<QKeyEvent*>(e)->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return false;
        accion_();
        return true;
    }

private:
    std::function<void()> accion_;
};

class FiltroSeleccion : public QObject {
public:
    explicit FiltroSeleccion(QLineEdit* caja) : QObject(caja), caja_(caja) { caja->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, caja_, [c = caja_] {
                if (c->hasFocus())
                    c->selectAll();
            });
        // The event goes on to the box, which still does its own focus handling.
        return false;
    }

private:
    QLineEdit* caja_;
};

} // namespace

void soloDigitos(QLineEdit* caja, int largo)
{
    caja->setMaxLength(largo);
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
}

void moverFocoSiguiente(QWidget* desde)
{
    // The focus chain is a ring, so coming back to `desde` ends the search; when no control
    // qualifies the focus stays where it is.
    for (QWidget* w = desde->nextInFocusChain(); w && w != desde; w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == desde->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void enterComoTab(QWidget* control)
{
    new FiltroEnter(control, [control] { moverFocoSiguiente(control); });
}

void alPulsarEnter(QWidget* control, std::function<void()> accion) { new FiltroEnter(control, std::move(accion)); }

void seleccionarAlEntrar(QLineEdit* caja) { new FiltroSeleccion(caja); }

void copiarDesdeEnHasta(QLineEdit* desde, QLineEdit* hasta)
{
    // One way only: text typed in `hasta` stays until `desde` next changes.
    QObject::connect(desde, &QLineEdit::textChanged, hasta, [hasta](const QString& t) { hasta->setText(t); });
}

void llenarMeses(QComboBox* combo)
{
    combo->clear();
    for (const QString& m : NombresMeses())
        combo->addItem(m.toUpper());
}

} // namespace lib::estados
