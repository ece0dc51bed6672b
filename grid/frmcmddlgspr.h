#pragma once
// The shared dialog of the grid tools: go to a row, find a value, sort rows.
// One instance, created on first use and only hidden between uses, so the
// typed value, direction, match mode and sort directions stay until it is
// unloaded (DescargarFrmCmdDlgSpr, called when a record window closes and
// when the program ends).

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace lib {

class frmCmdDlgSpr : public QDialog {
    Q_OBJECT
public:
    enum Modo { ModoIrAFila = 0, ModoBuscar = 1, ModoOrdenar = 2 };

    static frmCmdDlgSpr& instancia();
    static bool cargado();
    static void descargar();

    bool Aceptado = false;
    int ModoDialogo = ModoIrAFila;

    // Shows the frame of ModoDialogo modally; returns Aceptado.
    bool mostrar();

    // Tests: instead of waiting for the user, the hook is called with the
    // dialog prepared for its mode; it sets the controls and calls
    // aceptar() or cancelar().
    static void setGanchoPrueba(std::function<void(frmCmdDlgSpr&)> g);

    void aceptar();
    void cancelar();
    // Sort direction of row i: "0" ascending, "1" descending.
    QString direccionOrden(int i) const;
    void alternarOrden(int i);

    QGroupBox *fraIrA, *fraBuscar, *fraOrdenar;
    QRadioButton *optPrimeraFila, *optUltimaFila, *optFilaNo;
    QLineEdit* txtFilaNo;
    QComboBox* cmbBuscarEn;
    QLineEdit* txtValor;
    QComboBox *cmbDir, *cmbCoincide;
    QLabel* lblOrden[3];
    QComboBox* cmbOrden[3];
    QToolButton* cmdOrden[3];
    QPushButton *OKButton, *CancelButton;

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit frmCmdDlgSpr(QWidget* padre = nullptr);
    void activar();
    void elegirOpcionFila();
};

// Unloads the shared tools dialog (when a record window closes, and at exit).
void DescargarFrmCmdDlgSpr();

} // namespace lib
