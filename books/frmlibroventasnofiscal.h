#pragma once
// "Libro de Ventas": the sales book from the ledger's lines of one company
// of the group, or of the whole group, for a range. An empty book says so
// ("No existen datos que mostrar para el Libro de Ventas"); the layout
// follows from the book's highest rate; a failure of the build is shown
// with its own text.

#include "books/libroventasnofiscal.h"
#include "books/ventanalibro.h"

namespace lib {

class frmLibroVentasNoFiscal : public VentanaLibro {
    Q_OBJECT
public:
    explicit frmLibroVentasNoFiscal(QWidget* padre = nullptr);
    void Imprimir() override;
    ConsultaLibroVentasNoFiscal consulta() const;

protected:
    void Cargar() override;

private:
    void GenerarLibroVentasNoFiscal();
};

} // namespace lib
