#pragma once
// The asset categories (CATEGORIAACTIVO), shared by every company; the
// register and the journal's fixed-asset dialog offer them by name and
// keep the code in the asset. Rules and statements of frmCategoria.

#include <QString>

#include "database/columnas.h"
#include "reports/encabezado.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

struct DatosCategoria {
    QString Codigo;
    QString Nombre;   // in capitals
};

const ListaColumnas<DatosCategoria>& columnasCategoria();

class Categorias {
public:
    static constexpr int kLargoCodigo = 2;
    static constexpr int kLargoNombre = 30;

    explicit Categorias(Conexion& c) : c_(c) {}

    // Creates (nuevo) or renames the category of the code; the name in
    // capitals. A duplicate code gives "Registro duplicado!."; a
    // modification that finds no such code writes nothing and says so.
    Resultado guardar(const DatosCategoria& d, bool nuevo);
    // True when the category was deleted; false when none has the code,
    // when an asset is of it, or when the database refuses.
    bool eliminar(const QString& codigo);

    static QString sqlBusqueda();
    static QString sqlPrimero(const Dialecto& d);
    // Every category by code, on crpDocumento.
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

} // namespace lib
