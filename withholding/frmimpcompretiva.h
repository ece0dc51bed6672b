#pragma once
// "Importar comprobante de Retención (IVA)": the supplier loads the
// exchange file a withholding agent sent it, sees which vouchers it has
// posted already, and posts the pending ones as one '006' voucher on a
// day of the working month, which it can print at once. Not a record
// window: no toolbar, its own buttons; the main window's menu and toolbar
// are hidden while it is in front; Esc closes it. The rules are
// withholding/importacionretencion.h.

#include <memory>

#include "shell/ventana.h"

class QLineEdit;
class QPushButton;

namespace lib {

class ImportacionRetencion;
class Spread;

class frmImpCompRetIVA : public Ventana {
    Q_OBJECT
public:
    frmImpCompRetIVA();
    ~frmImpCompRetIVA() override;

    // Loads the file of that path (cmdBuscar after the file dialog).
    void CargarArchivo(const QString& ruta);
    void Buscar();
    void Aceptar();
    void Cancelar();
    // Enter in txtDia.
    void DiaIntroducido();
    ImportacionRetencion& importacion() { return *im_; }

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrarFilas();
    void ImprimirCausacionRetencion(const QString& numero);

    QLineEdit* txtRuta;
    QPushButton* cmdBuscar;
    QLineEdit* txtOrigen;
    QLineEdit* txtDia;
    Spread* SpreadRet;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* cmdSalir;
    std::unique_ptr<ImportacionRetencion> im_;
};

} // namespace lib
