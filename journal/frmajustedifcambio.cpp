#include "journal/frmajustedifcambio.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
        connect(e, &QLineEdit::textChanged, this, [this, e] { alCambiar(e); });
    }
    f->addRow(QStringLiteral("Valor U$"), TxtValorUS);
    f->addRow(QStringLiteral("T.R.M"), TxtTRM);
    l->addLayout(f);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setAutoDefault(false);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdAceptar);
    l->addLayout(b);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

frmAjusteDifCambio::Cambio frmAjusteDifCambio::reglaCambio(const QString& texto, int cursor, QChar decimal,
                                                          QChar miles)
{
    Separadores s;
    s.decimal = decimal;
    s.miles = miles;
    Cambio c{texto, std::clamp(cursor, 0, int(texto.size())), false};
    // A character that makes the text no number is taken back, as a
    // Backspace at the caret would.
    while (!c.texto.trimmed().isEmpty() && !leerTasa(c.texto, s)) {
        const int en = c.cursor > 0 ? c.cursor - 1 : int(c.texto.size()) - 1;
        c.texto.remove(en, 1);
        c.cursor = en;
    }
    if (c.texto.trimmed().isEmpty()) {
        c.texto = QStringLiteral("0") + decimal + QStringLiteral("00");
        c.cursor = int(c.texto.size());
        c.seleccionar = true;
    }
    return c;
}

void frmAjusteDifCambio::alCambiar(QLineEdit* e)
{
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
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    const QChar sep = Separadores::delSistema().decimal;
    if (!teclas::aceptaMonto(k->text(), caja->text(), sep))
        return true;
    return QDialog::eventFilter(o, e);
}

} // namespace lib
