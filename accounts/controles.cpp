#include "accounts/controles.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

#include "services/compat.h"

namespace lib {

namespace {
// Capitals when a multi-line box loses the focus.
class MayusculasAlSalir : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            if (auto* p = qobject_cast<QPlainTextEdit*>(o); p && p->toPlainText() != p->toPlainText().toUpper())
                p->setPlainText(p->toPlainText().toUpper());
        return false;
    }
};
} // namespace

void mayusculasAlSalir(QWidget* caja)
{
    if (auto* e = qobject_cast<QLineEdit*>(caja)) {
        QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
            if (e->text() != e->text().toUpper())
                e->setText(e->text().toUpper());
        });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) {
        p->installEventFilter(new MayusculasAlSalir(p));
    }
}

QString textoDe(const QWidget* caja)
{
    if (auto* e = qobject_cast<const QLineEdit*>(caja))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(caja))
        return p->toPlainText();
    return {};
}

void limitarLargo(QPlainTextEdit* caja, int largo)
{
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, largo] {
        const QString t = caja->toPlainText();
        if (t.size() <= largo)
            return;
        caja->setPlainText(t.left(largo));
        QTextCursor c = caja->textCursor();
        c.movePosition(QTextCursor::End);
        caja->setTextCursor(c);
    });
}

void CajaSinTecla::keyPressEvent(QKeyEvent* e)
{
    if (e->text() == QString(descartada_)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CajaBusqueda::keyPressEvent(QKeyEvent* e)
{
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
