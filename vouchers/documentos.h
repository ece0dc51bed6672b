#pragma once
// Document types (DOCUMENTO): the kind of document behind a ledger line,
// shared by every company. The rules and statements of the document-type
// window, usable without a screen. The '*' row is the none marker: the
// window neither lists nor prints it.

#include <QString>
#include <optional>

#include "reports/encabezado.h"
#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

struct DatosDocumento {
    QString Codigo;
    QString Nombre;
    QString Observacion;
    int CompraExcenta = 0; // the document of a tax-exempt invoice (purchase and sales books)
    int Status = 1;        // 1 active, 0 inactive
};

const ListaColumnas<DatosDocumento>& columnasDocumento();

class Documentos {
public:
    static constexpr int kLargoCodigo = 2;
    static constexpr int kLargoNombre = 30;
    static constexpr int kLargoObservacion = 200;

    explicit Documentos(Conexion& c) : c_(c) {}

    // Creates (nuevo) or updates the type whose code is given; name and
    // remark in capitals. A duplicate code gives "Registro duplicado!.", a
    // vanished row on update or any other failure "Registros no se
    // guardaron!", both with the information icon and the title
    // "Información".
    Resultado guardar(const DatosDocumento& d, bool nuevo);
    // True when a row was deleted; a refusal of the database gives false.
    Resultado eliminar(const QString& codigo);
    std::optional<int> status(const QString& codigo);

    static QString sqlBusqueda();
    static QString sqlPrimero(const Dialecto& d);
    // Every type but '*', on crpDocumento.
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

} // namespace lib
