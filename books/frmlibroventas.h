#pragma once
// "Libro de Ventas (Impresora Fiscal)": the fiscal sales book of a range.
// "Imprimir" chooses the book: a branch chosen, the branch's book
// (libroventassucursal.h); the head company, its consolidated book
// (libroventas.h) in the rate set of the range's last day. A head company
// whose EMPRESA.LibroVentasFiscal is 1 or 2 has no book here: the window
// says so (with 2 its list offers the third parties named like
// "NO CONTRIBUYENTE" and "TODOS" instead of the companies). An empty book,
// rates that choose no layout and any failure of the build are told.

#include <QRadioButton>

#include "books/comun.h"
#include "books/libroventas.h"
#include "books/ventanalibro.h"

namespace lib {

// How the book treats a head company (EMPRESA.LibroVentasFiscal).
enum ModoLibroVentasFiscal : int { ConLibro = 0, SinLibro = 1, SinLibroNoContribuyentes = 2 };
int modoLibroVentasFiscal(Conexion& c, const QString& matriz);

inline const QString MensajeSinLibroFiscal =
    QStringLiteral("Esta empresa no emite el Libro de Ventas (Impresora Fiscal).");
// The message of a book whose rates choose no layout.
QString mensajeSinLayout(const Decimal& tasa);

class frmLibroVentas : public VentanaLibro {
    Q_OBJECT
public:
    explicit frmLibroVentas(QWidget* padre = nullptr);
    void Imprimir() override;
    ConsultaLibroVentas consulta() const;

protected:
    void Cargar() override;

private:
    void GenerarLibroVentasSucursal();
    void GenerarLibroVentasConsolidado() { generarConsolidado(TasasLibroVentas::De12); }
    void GenerarLibroVentasConsolidado16() { generarConsolidado(TasasLibroVentas::De16); }
    void generarConsolidado(TasasLibroVentas tasas);
    void mostrarInformacion(const QString& texto);
    QRadioButton* optCriterioOrdenamiento;
    QRadioButton* Option1;
    int modo_ = ConLibro;
};

} // namespace lib
