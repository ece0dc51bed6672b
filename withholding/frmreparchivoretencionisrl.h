#pragma once
// The window "Archivo de Retención ISRL": the ISLR withholdings of the
// current company in one month written as a new workbook (libroislr.h),
// which the user may open at once. Its toolbar offers "Imprimir" only.

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

#include "shell/ventanareporte.h"

namespace lib {

class frmRepArchivoRetencionISRL : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepArchivoRetencionISRL(QWidget* padre = nullptr);
    void Imprimir() override;

    // The save dialog (parent, the file proposed in the documents folder,
    // filter -> the chosen name, "" when cancelled) and the opening of the
    // written file with the desktop's program (false when none could).
    // Tests answer both.
    using DialogoGuardar = std::function<QString(QWidget*, const QString&, const QString&)>;
    using AbrirArchivo = std::function<bool(const QString&)>;
    static DialogoGuardar& dialogoGuardar();
    static AbrirArchivo& abrirArchivo();

    QComboBox* cmbMes;
    QLineEdit* txtAno;
    QRadioButton* optTipo;

protected:
    void Cargar() override;

private:
    QString SeleccionarArchivoExcel();
    void ExportarRetencionesExcel(int mes, int ano);
};

} // namespace lib
