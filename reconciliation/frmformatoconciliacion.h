#pragma once
// frmFormatoConciliacion: the picture of the statement workbook's layout
// (Image1), shown modally from the label "Importar:" of the reconciliation
// window. A key, or a click on the picture, closes it.

#include <QDialog>
#include <QLabel>

namespace lib {

class frmFormatoConciliacion : public QDialog {
    Q_OBJECT
public:
    explicit frmFormatoConciliacion(QWidget* padre = nullptr);
    // The picture: a worksheet with the five headers, the hint of each
    // column's cell type, a box per column saying what it holds, and the
    // sheet tabs, the first one named as the account's code.
    static QPixmap dibujo();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* Image1;
};

} // namespace lib
