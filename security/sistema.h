#pragma once
// The system record: the single row of Sistemas (name, description,
// version). Its name is the caption of the root of the menu trees; its
// description begins the main window's caption.
//
// The row is guarded by the window's buttons, not by a key: a new row is
// inserted only while the table is empty, and a change writes every row.

#include <QString>

#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

struct DatosSistema {
    QString NombreSistema;
    QString Descripcion;
    QString Version;
};

const ListaColumnas<DatosSistema>& columnasSistema();

class RegistroSistema {
public:
    explicit RegistroSistema(Conexion& c) : c_(c) {}

    // The window's record set: the first row, its name column named Nombre.
    static QString sqlConsulta(Conexion& c);
    std::optional<DatosSistema> leer();
    bool hayRegistro();

    // Inserts the row (nuevo) or writes every row, the fields as typed. A
    // database failure gives the save message.
    Resultado guardar(const DatosSistema& d, bool nuevo);
    // Deletes every row.
    void eliminar();

    // The session's system name and description: the fields trimmed.
    static void reflejarEnSesion(Sesion& s, const DatosSistema& d);

private:
    Conexion& c_;
};

} // namespace lib
