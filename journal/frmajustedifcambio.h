#pragma once
// "TRM": the foreign-currency value of a voucher line and its exchange
// rate. The caller fills the two texts, shows the dialog and reads them
// back; "Aceptar" only hides it (there is no cancel).
//
//   frmAjusteDifCambio d;
//   d.TxtValorUS->setText(valorUS); d.TxtTRM->setText(trm);
//   d.exec();
//   trm = d.TxtTRM->text(); valorUS = d.TxtValorUS->text();
//
// Both fields take digits and one decimal separator of the workstation
// (read at every key); an emptied field shows zero, selected. The dialog
// closes only on an amount and a rate (`validar`): a pasted text that is
// no number is refused with its message and stays for the user to mend.

#include <QDialog>
#include <QString>

#include "journal/lineas.h"
#include "services/resultado.h"

class QLineEdit;
class QPushButton;

namespace lib {

class frmAjusteDifCambio : public QDialog {
    Q_OBJECT
public:
    explicit frmAjusteDifCambio(QWidget* padre = nullptr);

    QLineEdit* TxtValorUS;
    QLineEdit* TxtTRM;
    QPushButton* cmdAceptar;

    // The change rule of a field: the text, the caret, and whether the
    // whole text is to be selected afterwards.
    struct Cambio {
        QString texto;
        int cursor = 0;
        bool seleccionar = false;
    };
    static Cambio reglaCambio(const QString& texto, int cursor, QChar decimal, QChar miles);
    // The two texts as the caller reads them: an amount (leerMonto) and a
    // rate (leerTasa); a refusal names the text and focuses its field.
    static Resultado validar(const QString& valorUS, const QString& trm, const Separadores& s);
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void alCambiar(QLineEdit* e);
    bool aplicando_ = false;
};

} // namespace lib
