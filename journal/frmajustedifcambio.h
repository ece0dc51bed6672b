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
// (read at every key); a text that stops being a number loses the
// character before the caret, an emptied field shows zero, selected.

#include <QDialog>
#include <QString>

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

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void alCambiar(QLineEdit* e);
    bool aplicando_ = false;
};

} // namespace lib
