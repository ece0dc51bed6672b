#pragma once
// The installation's settings row PARAMETRO (at most one row, no company
// key) and the rules of its window.

#include <QString>
#include <optional>

#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

struct DatosParametro {
    int CantDigCuenta = 0;
    QString NombreIDEmpresa;
    int AplicaRetBase = 0;
    QString UtilidadEjercicio, PerdidaEjercicio, UtilidadAcumulada, PerdidaAcumulada;
    QString IngresoDiferenciaCambio, GastoDiferenciaCambio;
    int PorcRetIVA = 0;
    int CierreAjusteInflacion = 0;
    int CierreAjusteDifCambio = 0;
    int ExportarConsolidado = 0;
    QString RutaReporte;
    QString ServidorDasmir, UsuarioDasmir;
    // The store-server password in its stored (enciphered) form. On saving,
    // no value keeps the stored one ("" stores it empty); on reading it
    // stays empty and HayPasswordDasmir says whether one is stored.
    std::optional<QString> PasswordDasmir;
    bool HayPasswordDasmir = false;
};

// The PARAMETRO columns and their fields (a table of one row, no key).
const ListaColumnas<DatosParametro>& columnasParametro();

// An account code checked as a closing or exchange-difference account.
enum class EstadoCuenta { NoExiste, Padre, Detalle };
struct CuentaLeida {
    EstadoCuenta estado = EstadoCuenta::NoExiste;
    QString nombre;
};

class Parametros {
public:
    explicit Parametros(Conexion& c) : c_(c) {}

    std::optional<DatosParametro> leer();

    CuentaLeida cuenta(const QString& codigo);

    // Digit counts of a detail account code that the chart of accounts can
    // hold (its fifth segment has CantDigCuenta - 6 digits, codes at most
    // 12 characters).
    static constexpr int MinDigitos = 7;
    static constexpr int MaxDigitos = 12;

    // Inserts the row when the table is empty, else updates it. The digit
    // count is written only by the first save; afterwards the stored count
    // stays. Each of the six accounts must be a detail account. A refusal
    // names the control to focus; a database failure gives "Registros no
    // se guardaron!" with the engine's text.
    Resultado guardar(const DatosParametro& d);
    // After a save: the session's report folder and tax-id label take the
    // saved values (the window calls it).
    static void reflejarEnSesion(Sesion& s, const DatosParametro& d);

    // The report-folder check: does the folder hold at least one ordinary
    // file?
    static bool carpetaConArchivos(const QString& carpeta);
    // The store-server check: opens (and drops) a connection of its own to
    // the server ("host" or "host:port") with the typed login, within 30
    // seconds. The values go through the driver's setters; the program's
    // connection is not touched.
    static bool servidorAccesible(const QString& servidor, const QString& usuario, const QString& clave);

private:
    Resultado validar(const DatosParametro& d, bool hayFila);

    Conexion& c_;
};

} // namespace lib
