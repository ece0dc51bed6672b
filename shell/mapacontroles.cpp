/*
 * Moves values between a control and a QVariant, choosing the way by the control's kind. The two
 * walks, mostrarPorTipo and leerPorTipo, must stay in step: a kind handled in one needs its
 * counterpart in the other. Both are handed out as a Conversion pair, which MapaControles stores
 * with each bound control and calls from mostrar() and datos().
 */
#include "shell/mapacontroles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "shell/cajanumero.h"
#include "shell/etiquetas.h"

namespace lib {

namespace {

QString comoTexto(const QVariant& v)
{
    if (v.isNull())
        return {};
    // Dates get a fixed day-first form whatever the locale; an invalid date gives an empty text.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

void mostrarPorTipo(QWidget* w, const QVariant& v)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->setText(comoTexto(v));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(comoTexto(v));
    } else if (auto* d = qobject_cast<ComboDatos*>(w)) {
        // Asked for before QComboBox, so a data-bound combo gets its bound value and not an index.
        d->setTextoLigado(v);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(comoTexto(v));
        else
            c->setCurrentIndex(v.isNull() ? -1 : v.toInt());
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        // Qt keeps the checked button of an auto-exclusive group checked, so setChecked(false)
        // would do nothing; the grouping is lifted for the change and then restored.
        const bool excl = r->autoExclusive();
        r->setAutoExclusive(false);
        r->setChecked(!v.isNull() && v.toInt() != 0);
        r->setAutoExclusive(excl);
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        k->setChecked(!v.isNull() && v.toInt() != 0);
    } else if (auto* f = qobject_cast<QDateEdit*>(w)) {
        // A null or invalid date leaves the picker on the date it already had.
        if (v.toDate().isValid())
            f->setDate(v.toDate());
    }
}

QVariant leerPorTipo(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        // A number box gives its digits without the blanks around them.
        // A number box gives its figure in the point form, without the
        // blanks around it.
        return Etiqueta::leer(etiquetaDe(w)).tipo == QLatin1Char('N') ? valorCajaNumero(l->text()) : l->text();
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* d = qobject_cast<ComboDatos*>(w))
        return d->textoLigado();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() ? QVariant(c->currentText()) : QVariant(c->currentIndex());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? 1 : 0;
    if (auto* f = qobject_cast<QDateEdit*>(w))
        return f->date();
    return {};
}

} // namespace

Conversion conversionPorTipo() { return {mostrarPorTipo, leerPorTipo}; }

Conversion conversionMes()
{
    return {[](QWidget* w, const QVariant& v) {
                if (auto* c = qobject_cast<QComboBox*>(w))
                    c->setCurrentIndex(v.toInt() - 1); // 0 or out of range: nothing chosen
            },
            [](QWidget* w) -> QVariant {
                // Index 2 (March) reads as 3; no choice is index -1 and reads as 0.
                auto* c = qobject_cast<QComboBox*>(w);
                return c ? c->currentIndex() + 1 : 0;
            }};
}

QString columnaEtiquetada(const QWidget* control) { return Etiqueta::leer(etiquetaDe(control)).columna; }

} // namespace lib
