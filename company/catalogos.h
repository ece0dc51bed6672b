#pragma once
// Two shared catalogues: cost centres (CENTROCOSTO) and the value lists
// kept by the users (TABLA_VALORES).

#include <QString>
#include <QStringList>
#include <optional>

#include "reports/encabezado.h"
#include "database/columnas.h"
#include "database/dialecto.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

struct DatosCentroCosto {
    QString Codigo;
    QString Nombre;
};
const ListaColumnas<DatosCentroCosto>& columnasCentroCosto();

class CentrosCosto {
public:
    explicit CentrosCosto(Conexion& c) : c_(c) {}
    // Inserts (nuevo) or renames a centre; the name is stored in capitals.
    // A duplicate code gives "Registro duplicado!", any other failure
    // (also a rename that matches no centre) "Registros no se guardaron!".
    Resultado guardar(const QString& codigo, const QString& nombre, bool nuevo);
    // Success when a centre was deleted. The none-marker "*" is never
    // deleted.
    Resultado eliminar(const QString& codigo);
    // The list statement (without the "*" centre).
    static QString sqlListado();
    // The list report (crpTablas).
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

struct DatosValor {
    QString IdTabla;
    QString Codigo;
    QString Descripcion;
};
const ListaColumnas<DatosValor>& columnasTablaValores();

class TablaValores {
public:
    explicit TablaValores(Conexion& c) : c_(c) {}
    // The list names in the table.
    QStringList listas();
    // One more than the list's largest code taken as a whole number; 1 for
    // a list without entries.
    int siguienteCodigo(const QString& lista);
    // The stored entry of a list (its name compared as a code).
    std::optional<DatosValor> leer(const QString& lista, const QString& codigo);
    // Inserts (nuevo) or describes anew an entry; the list name is stored
    // as a code (capitals), the description trimmed and in capitals. The
    // code must be a whole number.
    Resultado guardar(const QString& lista, const QString& codigo, const QString& descripcion, bool nuevo);
    Resultado eliminar(const QString& lista, const QString& codigo);
    // The list statement: lists from the last name to the first, codes in
    // numeric order.
    static QString sqlListado(const Dialecto& d);

private:
    Conexion& c_;
};

} // namespace lib
