/*
 * Asks for the two numbers of a foreign-currency line and closes only when both can be read. Typed
 * keys pass eventFilter first, a changed text goes to alCambiar, which applies reglaCambio, and
 * every way of closing ends in done, which calls validar. The separators are asked for at each
 * key, change and close instead of being kept in the dialog.
 */
#include "journal/frmajustedifcambio.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "journal/diario.h"
#include "journal/lineas.h"
#include "journal/teclas.h"

namespace lib {

frmAjusteDifCambio::frmAjusteDifCambio(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmAjusteDifCambio"));
    setWindowTitle(QStringLiteral("TRM"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    TxtValorUS = new QLineEdit(this);
    TxtValorUS->setObjectName(QStringLiteral("TxtValorUS"));
    TxtTRM = new QLineEdit(this);
    TxtTRM->setObjectName(QStringLiteral("TxtTRM"));
    for (QLineEdit* e : {TxtValorUS, TxtTRM}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        // The field is captured so that one handler serves both and knows which of them changed.
        connect(e, &QLineEdit::textChanged, this, [this, e] { alCambiar(e); });
    }
    f->addRow(QStringLiteral("Valor U$"), TxtValorUS);
    f->addRow(QStringLiteral("T.R.M"), TxtTRM);
    l->addLayout(f);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // With no default button, QDialog has nothing to press on Enter, the key eventFilter uses to
    // move on.
    cmdAceptar->setAutoDefault(false);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdAceptar);
    l->addLayout(b);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

Resultado frmAjusteDifCambio::validar(const QString& valorUS, const QString& trm, const Separadores& s)
{
    // The amount is checked first, so with both texts wrong only the amount is reported.
    if (!leerMonto(valorUS, s))
        return Resultado::rechazo(diario::MsgMontoNoValido.arg(valorUS.trimmed()), QStringLiteral("TxtValorUS"),
                                  diario::TituloInformacion);
    if (!leerTasa(trm, s))
        return Resultado::rechazo(diario::MsgTasaNoValida.arg(trm.trimmed()), QStringLiteral("TxtTRM"),
                                  diario::TituloInformacion);
    return Resultado::exito();
}

// accept and reject both end here, so the button, Esc and the window's close box all meet the
// check. Returning without QDialog::done keeps the dialog open.
void frmAjusteDifCambio::done(int r)
{
    // Closed either way, the caller reads both texts: each must be a number.
    if (const Resultado v = validar(TxtValorUS->text(), TxtTRM->text(), Separadores::delSistema()); !v) {
        v.mostrar(this); // the message, then the focus on the field
        return;
    }
    QDialog::done(r);
}

frmAjusteDifCambio::Cambio frmAjusteDifCambio::reglaCambio(const QString& texto, int cursor, QChar decimal,
                                                          QChar /*miles*/)
{
    // Keys that form no number never reach the text; a pasted text that is
    // none stays as it is, and closing the dialog refuses it (validar).
    Cambio c{texto, std::clamp(cursor, 0, int(texto.size())), false};
    // A field left empty or with blanks only becomes zero: with a decimal comma the text is 0,00,
    // the caret goes to 4 and the whole is selected, so the next accepted key replaces it.
    if (c.texto.trimmed().isEmpty()) {
        c.texto = QStringLiteral("0") + decimal + QStringLiteral("00");
        c.cursor = int(c.texto.size());
        c.seleccionar = true;
    }
    return c;
}

void frmAjusteDifCambio::alCambiar(QLineEdit* e)
{
    // The setText below emits textChanged and comes back here; the flag stops that inner call.
    if (aplicando_)
        return;
    const Separadores s = Separadores::delSistema();
    const Cambio c = reglaCambio(e->text(), e->cursorPosition(), s.decimal, s.miles);
    if (c.texto != e->text()) {
        aplicando_ = true;
        e->setText(c.texto);
        e->setCursorPosition(c.cursor);
        aplicando_ = false;
    }
    // Selecting comes last, because setText and setCursorPosition both drop a selection.
    if (c.seleccionar)
        e->selectAll();
}

bool frmAjusteDifCambio::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, caja, [caja] { caja->selectAll(); }); // after the click's caret
        else
            caja->selectAll();
    }
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Returning true consumes Enter, so it moves to the next widget and does not reach QDialog.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    const QChar sep = Separadores::delSistema().decimal;
    // The key is judged against the text as it stands before the insertion; a refused key is
    // swallowed and the text does not change.
    if (!teclas::aceptaMonto(k->text(), caja->text(), sep))
        return true;
    return QDialog::eventFilter(o, e);
}

} // namespace lib
