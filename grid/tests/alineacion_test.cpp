#include "grid/spread.h"
#include "reports/plantilla.h"
#include "testkit/prueba.h"

using namespace lib;

// The grid and the report layouts align with one type: a file that uses
// both compiles, and a layout column's alignment is what a cell takes.
class PruebaAlineacion : public QObject {
    Q_OBJECT
private slots:
    void una_alineacion_para_la_grilla_y_los_reportes()
    {
        ColumnaPlantilla columna;
        QCOMPARE(columna.alineacion, Alineacion::Izquierda);
        columna.alineacion = Alineacion::Derecha;
        Spread g;
        g.setMaxColumnas(2);
        g.setMaxFilas(2);
        g.setAlineacion(1, 1, 1, 1, columna.alineacion);
        QCOMPARE(g.alineacion(1, 1), Alineacion::Derecha);
        QCOMPARE(g.alineacion(2, 1), Alineacion::Defecto);
    }
};

LIBRANTA_TEST(PruebaAlineacion)
#include "alineacion_test.moc"
