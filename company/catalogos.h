#pragma once
// Two shared catalogues: cost centres (CENTROCOSTO) and the value lists
// kept by the users (TABLA_VALORES).

#include <QString>
#include <QStringList>

#include "company/encabezado.h"
#include "database/dialecto.h"

namespace lib {

class Conexion;
struct Sesion;

class CentrosCosto {
public:
    explicit CentrosCosto(Conexion& c) : c_(c) {}
    // Inserts (nuevo) or renames a centre; the name is stored in capitals.
    // A duplicate code shows "Registro duplicado!", any other failure
    // (also a rename that matches no centre) "Registros no se guardaron!".
    bool guardar(const QString& codigo, const QString& nombre, bool nuevo);
    // True when a centre was deleted. The none-marker "*" is never deleted.
    bool eliminar(const QString& codigo);
    // The list statement (without the "*" centre).
    static QString sqlListado();
    // The list report (crpTablas).
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

class TablaValores {
public:
    explicit TablaValores(Conexion& c) : c_(c) {}
    // The list names in the table.
    QStringList listas();
    // One more than the list's largest code taken as a whole number; 1 for
    // a list without entries.
    int siguienteCodigo(const QString& lista);
    // Inserts (nuevo) or describes anew an entry; the description is
    // stored trimmed and in capitals. The code must be a whole number.
    bool guardar(const QString& lista, const QString& codigo, const QString& descripcion, bool nuevo);
    bool eliminar(const QString& lista, const QString& codigo);
    // The list statement: lists from the last name to the first, codes in
    // numeric order.
    static QString sqlListado(const Dialecto& d);

private:
    Conexion& c_;
};

} // namespace lib
