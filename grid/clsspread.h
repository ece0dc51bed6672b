#pragma once
// Binds one grid to one result set: a column per field with the field name
// as bold header, cell types and number formats by field type, read-only
// rows in Arial 8 with the widest text deciding each column's width, and row
// colours from a field named "Status" (1 pale green, 2 pale blue). Also the
// block actions and per-column switches that windows call after loading.
//
// Calling order: setNombreSpreadACargar(grid), then setOrigenDeLosDatosSpread
// (the result set stays the window's; the wrapper never closes it), then the
// switches. For new rows of the same columns set CargarDataDesdeCatalogo
// first: the next load only refreshes the data.
//
// Flag and width arrays: element i-1 belongs to column i and must cover every
// field (std::invalid_argument otherwise). A flag is an element whose number
// is exactly 1; a width is used when its number is not 0.

#include <QObject>
#include <QVariantList>

#include "database/recordset.h"
#include "grid/spread.h"

namespace lib {

// Block actions of Accion_Spread7.
enum AccionSpread : int {
    AccionLimpiarDatos = 0,
    AccionBloquear = 1,
    AccionDesbloquear = 2,
    AccionMostrarFilas = 3,
    AccionMostrarColumnas = 4,
    AccionOcultarFilas = 5,
    AccionOcultarColumnas = 6,
    AccionSeleccionar = 11,
    AccionLimpiarTodo = 16,
};

class clsSpread : public QObject {
    Q_OBJECT
public:
    explicit clsSpread(QObject* padre = nullptr) : QObject(padre) {}

    Recordset* OrigenDeLosDatosSpread() const { return rs_; }
    void setOrigenDeLosDatosSpread(Recordset* rs);
    Spread* NombreSpreadACargar() const { return grilla_; }
    void setNombreSpreadACargar(Spread* g) { grilla_ = g; }
    bool CargarDataDesdeCatalogo() const { return recargar_; }
    void setCargarDataDesdeCatalogo(bool b) { recargar_ = b; }

    // Block rows fila..fila2, columns col..col2 (-1 = all), by AccionSpread.
    void Accion_Spread7(Spread& grilla, int fila, int col, int fila2, int col2, int accion);
    void FormatoColSpread7();
    void CambiarAnchoSpread(const QVariantList& anchos);
    void OcultarColumnaSpread(const QVariantList& marcas);
    // `lista`: the combo items, separated by tab characters.
    void MostrarListaDesplegable(const QString& lista, const QVariantList& marcas);
    void MostrarCheckBox(const QVariantList& marcas);
    void CambiarColAFecha(const QVariantList& marcas);
    // Amount columns (integer cents) shown as amounts with two decimals.
    void MostrarComoMonto(const QVariantList& marcas);

    static QColor colorStatus(int status); // invalid for other values

signals:
    void AlDarFormatoSpread();

private:
    Spread& grilla() const;
    int campos() const;
    QVector<int> columnasMarcadas(const QVariantList& marcas) const;
    void encabezados();
    void cargarFilas();

    Recordset* rs_ = nullptr;
    Spread* grilla_ = nullptr;
    bool recargar_ = false;
};

} // namespace lib
