#pragma once
// "Configurar Impresora de Cheques": chooses this workstation's cheque
// printer among the installed ones, or the default printer, and stores it
// ("ImpresoraCheque", vouchers/impresoracheque.h). A child window without
// toolbar; it hides the main window's menu and toolbar while in front.

#include "shell/ventana.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lib {

class frmConfImpresora : public Ventana {
    Q_OBJECT
public:
    frmConfImpresora();

    // "&Aceptar": stores the name shown, trimmed, and closes.
    void aceptar();

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void alElegir(QTreeWidgetItem* item);
    void alMarcarPredeterminada(bool marcada);

    QTreeWidget* ListView1;
    QLineEdit* TxtNombreImpresoraCheque;
    QCheckBox* chkPredterminada;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    bool cargando_ = false;
};

} // namespace lib
