#pragma once
// Small input helpers shared by the windows of third parties, regimes and
// withholding concepts (the box factory and the common behaviours are in
// shell/controles.h).

#include <QLineEdit>
#include <optional>

#include "database/monto.h"
#include "shell/controles.h"

class QPlainTextEdit;

namespace lib {

// The text of a text box or a multi-line box.
QString textoDe(const QWidget* caja);

// A code box that discards one typed character (a pasted one stays).
class CajaSinTecla : public QLineEdit {
    Q_OBJECT
public:
    CajaSinTecla(QChar descartada, QWidget* padre = nullptr) : QLineEdit(padre), descartada_(descartada) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QChar descartada_;
};

// A box whose Enter runs its own lookup instead of moving on.
class CajaBusqueda : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void buscar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// An amount typed by the user, exactly (Monto::leerTexto): the locale's
// separators, or the "0.00" form the window shows. nullopt when it is not
// an amount, has more than two decimals or more than 14 whole digits.
std::optional<Monto> leerMontoCaja(const QString& texto);
// A percentage typed with a point or a comma.
std::optional<Decimal> leerPorcentajeCaja(const QString& texto);

} // namespace lib
