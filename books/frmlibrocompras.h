#pragma once
// "Libro de Compras": the purchase book of one company of the group, or of
// the whole group, for a range, by accounting date or by document date
// (cmbTipo). The layout and the paper follow from the period of the first
// day, the company chosen, the current company's withholding-agent mark
// and the chart's import accounts (elegirReporteLibroCompras). A failure
// of the build is shown with its own text.

#include "books/librocompras.h"
#include "books/ventanalibro.h"

namespace lib {

class frmLibroCompras : public VentanaLibro {
    Q_OBJECT
public:
    explicit frmLibroCompras(QWidget* padre = nullptr);
    void Imprimir() override;
    // The build the controls describe.
    ConsultaLibroCompras consulta() const;

protected:
    void Cargar() override;

private:
    void GenerarLibroCompras();
    QComboBox* cmbTipo;
};

} // namespace lib
