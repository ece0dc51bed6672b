#pragma once
// The fixed-asset dialog "Activo Fijo": the widgets over a ModeloActivoFijo
// (journal/activofijo.h), which holds the data between showings. The
// journal-entry window, the save of a line and the intercompany editor
// show it on their line's asset:
//
//   frmActivoFijo::mostrar(modelo, this);   // modal; the model holds the answer
//
// "Guardar", "Salir", Esc and Enter in the description only hide it; the
// caller reads the model. "Cancelar" clears the data for a new entry.

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace lib {

class BarraRegistro;
class ComboDatos;
class ModeloActivoFijo;

class frmActivoFijo : public QDialog {
    Q_OBJECT
public:
    explicit frmActivoFijo(ModeloActivoFijo& modelo, QWidget* padre = nullptr);

    // Loads the dialog on the model, shows it modally and returns when it
    // is hidden.
    static void mostrar(ModeloActivoFijo& modelo, QWidget* padre = nullptr);
    // Tests: called once the dialog is shown, instead of waiting for the
    // user; it must hide the dialog.
    static void setGanchoPrueba(std::function<void(frmActivoFijo&)> g);

    QLineEdit* TxtTipoActivo;
    QLineEdit* TxtCodigoSerial;
    ComboDatos* cmbCategoria;
    QLineEdit* TxtMarca;
    QLineEdit* TxtModelo;
    QDateEdit* dtpFecha;
    QDateEdit* dtpFechaDep;
    QLineEdit* TxtMesDep;
    QPlainTextEdit* txtDescripcion;
    QRadioButton* OptCompra;
    QRadioButton* OptAdicion;
    QRadioButton* OptRetiro;
    BarraRegistro* tlbregistro;

    ModeloActivoFijo& modelo() { return m_; }
    // Model to widgets.
    void mostrarModelo();
    void opcion(const QString& clave);
    void buscar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void enfocar();
    ModeloActivoFijo& m_;
    bool mostrando_ = false;
    bool activado_ = false;
};

} // namespace lib
