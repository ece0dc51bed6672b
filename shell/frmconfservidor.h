#pragma once
// The server settings window "Conectar al Servidor" and the connection
// steps behind it. At start-up (no open connection) it connects and saves
// directly; from its menu node it first tries the new values on a separate
// connection, asks, and only then moves the program over; a failure keeps
// the connection in use.

#include "shell/configservidor.h"
#include "shell/ventana.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lib {

class Conexion;

// A SQLite file that does not exist yet: asks whether to create a new
// database and, on Yes, lets the open create it (its folder owner-only).
// False on No. Nothing to ask for an existing file or PostgreSQL.
bool confirmarBaseNueva(ParametrosConexion& p);

// Opens `c` with the values, brings its schema up to date and writes the
// settings file `ruta`. Reports a failure ("...Por Favor intente de
// nuevo...!"; the settings file not written is one), leaves `c` closed and
// returns false.
bool ConectarInicio(Conexion& c, const DatosServidor& d, const QString& carpetaDatos, const QString& ruta);

enum class ResultadoCambio { FalloPrueba, Cancelado, FalloArchivo, FalloConexion, Cambiado };
// Moves a running program to another database: tries the values on a
// separate connection (and brings that schema up to date), asks "Desea
// cambiar la conexión de la base de datos...?", writes the file, removes
// the user's session row and switches `c`. Until the switch succeeds `c`
// keeps its connection (and the file its old values).
ResultadoCambio CambiarServidor(Conexion& c, const DatosServidor& d, const QString& carpetaDatos, const QString& ruta);

// Session values that follow a saved configuration.
void AplicarConfiguracion(const QStringList& lineas);

class frmConfServidor : public Ventana {
    Q_OBJECT
public:
    frmConfServidor();

    bool enInicio() const { return inicio_; }
    bool conectado() const { return conectado_; }
    DatosServidor datos() const;
    void fijarDatos(const DatosServidor& d);

    // After a change from the menu: the main window signs in again.
    static void fijarAlCambiar(std::function<void()> f);

public slots:
    void aceptar();

protected:
    void Cargar() override;

private:
    void conectar();
    void elegirMotor();
    void elegirAutenticacion();

    QComboBox* cmbSQL_ = nullptr;
    QLineEdit* txtServidor_ = nullptr;
    QLineEdit* txtBaseDatos_ = nullptr;
    QRadioButton* optAutenticacion_[2] = {nullptr, nullptr};
    QButtonGroup* grupoAut_ = nullptr;
    QLineEdit* txtUsuario_ = nullptr;
    QLineEdit* txtPassword_ = nullptr;
    QLabel* lblUsuario_ = nullptr;
    QLabel* lblPassword_ = nullptr;
    QLabel* lblServidor_ = nullptr;
    QLabel* lblStatusConexion_ = nullptr;
    bool inicio_ = false;
    bool conectado_ = false;
};

} // namespace lib
