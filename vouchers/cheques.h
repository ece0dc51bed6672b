#pragma once
// Cheque layouts (FORMATOCHEQUE) and the banks' cheque books (CHEQUESBANCO),
// catalogues shared by every company. A layout names a report file of the
// report folder and the orientation the cheque prints in; a cheque book
// points at one layout. The rules and statements of the two catalogue
// windows, usable without a screen.

#include <QString>
#include <optional>

#include "reports/encabezado.h"
#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

struct DatosFormatoCheque {
    int Numero = 0;
    QString Nombre;       // the report file in the report folder, without ".rpt"
    QString Ruta;         // the report folder in use when it was saved
    int Orientacion = 1;  // 1 portrait, 2 landscape
};

struct DatosChequeBanco {
    QString Codigo;
    QString Nombre;       // stored in capitals
    int NumeroFormato = 0;
};

const ListaColumnas<DatosFormatoCheque>& columnasFormatoCheque();
const ListaColumnas<DatosChequeBanco>& columnasChequeBanco();

namespace formato_cheque {
inline constexpr int Vertical = 1;
inline constexpr int Horizontal = 2;
inline constexpr int LargoNumero = 4;
inline constexpr int LargoNombre = 100;
// The orientation a save stores: vertical, else horizontal, else vertical.
inline int orientacion(bool vertical, bool horizontal) { return vertical ? Vertical : horizontal ? Horizontal : Vertical; }
// A layout name is a file of the report folder: no folder part, no "..".
bool nombreValido(const QString& nombre);
inline const QString MsgNombreInvalido =
    QStringLiteral("El nombre del formato debe ser el de un reporte de la carpeta de reportes, sin carpetas!");
} // namespace formato_cheque

class FormatosCheque {
public:
    explicit FormatosCheque(Conexion& c) : c_(c) {}

    // Inserts (nuevo) or updates the layout of that number: name trimmed,
    // path and orientation as given. "Registro duplicado!" for a number in
    // use, "Registros no se guardaron!" for a row gone meanwhile or any
    // other failure.
    Resultado guardar(const DatosFormatoCheque& d, bool nuevo);
    // True when a row was deleted; false when none was, or a cheque book
    // still prints on it.
    Resultado eliminar(const QString& numero);
    // The stored orientation; nothing for an empty or non-numeric number or
    // a missing layout.
    std::optional<int> orientacion(const QString& numero);
    // The layout a cheque book prints on (nothing when the book or its
    // layout is missing).
    std::optional<DatosFormatoCheque> deChequera(const QString& codigoChequera);

    static QString sqlBusqueda();
    static QString sqlPrimero(const Dialecto& d);
    // Every layout (number, name, orientation), on crpDocumento.
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

class ChequesBanco {
public:
    explicit ChequesBanco(Conexion& c) : c_(c) {}

    // Inserts (nuevo) or updates the book: code as typed (trailing blanks
    // dropped), name in capitals. Codes compare as the catalogue always
    // did, without regard to case: a second book whose code differs only
    // in case is a duplicate.
    Resultado guardar(const DatosChequeBanco& d, bool nuevo);
    Resultado eliminar(const QString& codigo);

    // Books joined to their layout, by code (the window's record set and
    // lookup); the print dialog's list of every book, by name.
    static QString sqlBusqueda();
    static QString sqlPrimero(const Dialecto& d);
    static QString sqlFormatos();
    static QString sqlLista();
    // The books whose layout exists, on crpDocumento.
    static SentenciaReporte reporte(const Sesion& s);

private:
    Conexion& c_;
};

} // namespace lib
