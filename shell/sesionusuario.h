#pragma once
// Company choice and session rows.
//
// SESIONUSUARIO holds one row per computer (its name is the key) and at
// most one row per user and company (a unique key): a user works in one
// company on one computer at a time. RegistrarSesion checks and writes in
// one transaction, and the keys refuse whatever a concurrent registration
// slipped past the check, on both engines.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

inline const QString MensajeSesionTomada = QStringLiteral("¡El usuario ya inicio sesión en la empresa seleccionada!");

class SesionesUsuario {
public:
    explicit SesionesUsuario(Conexion& c) : c_(c) {}

    // Writes this computer's row for the user and company: re-points the
    // computer's row, or inserts one. Nothing is written on a refusal: the
    // user already works in that company on another computer
    // (MensajeSesionTomada), or the database failed (an error naming the
    // cause: busy past its wait, connection lost, ...).
    Resultado RegistrarSesion(const QString& empresa, const QString& matriz, const QString& usuario,
                         const QString& equipo, const QDate& hoy = QDate::currentDate());
    // Deletes every row of that user in that company, whatever the computer.
    void BorrarSesion(const QString& empresa, const QString& matriz, const QString& usuario);

    // Tests: runs between the check and the write of RegistrarSesion.
    std::function<void()> trasVerificar;

private:
    Conexion& c_;
};

// Removes the row of `usuario` in the company; nothing happens when there
// is none or no company is chosen.
void BorrarSesion(Conexion& c, const QString& empresa, const QString& matriz, const QString& usuario);
// The same on the shared connection, ignoring any failure.
void BorrarSesion(const QString& empresa, const QString& matriz, const QString& usuario);

// The company list, 17 columns (Codigo, Nombre, CodMatriz, Matriz,
// Direccion, Ciudad, Tipo, Telefono1, Status, AgenteRetencion,
// CuentaPorCobrar, BaseDatosOzmar, BaseDatosNomina, DireccionMatriz,
// ServidorOzmar, UsuarioOzmar, PasswordOzmar), head companies first.
// `todas`: every company (administrators); else those granted to the user
// of the statement's one parameter, each once.
QString sqlEmpresas(bool todas, bool porNombre = false);

// Copies a chosen row of that list into the session; returns the main
// window's caption for it.
QString aplicarEmpresa(Sesion& s, const QStringList& fila);

// "MMMM/YYYY" of the working period; while none is chosen the plain "0/0".
QString textoPeriodo(int mes, int ano);
// The first status panel: "USUARIO: <name>" + spaces + "PROCESA: <period>".
QString textoUsuarioPeriodo(const Sesion& s, int espacios);

// The company choice after a login and from the main window.
class SeleccionEmpresa {
public:
    static SeleccionEmpresa& principal();

    // Hooks; each unset one goes to the main window (caption, status
    // panel, node opening), the program's lookup list (the dispatcher's
    // catalogo) and the computer name.
    std::function<QStringList(const QString& sql, const QVariantList& valores)> catalogo; // lookup list
    std::function<void(const QString& nodo)> abrirNodo;       // opens a menu node's window
    std::function<void(const QString& texto)> ponerTitulo;    // main window caption
    std::function<void(const QString& texto)> ponerEstado;    // first status panel
    std::function<QString()> nombreEquipo;                    // this computer, lower case
    Conexion* conexion = nullptr;

    // Mode 1 every company, any other the user's granted ones.
    void SeleccionarEmpresa(int modo);
    // Takes a chosen row of the company list (the same path for the lookup
    // list and the company tree): session row, company state, period reset
    // and period window. False when refused.
    bool tomarEmpresa(const QStringList& fila);

    Conexion& con() const;
    QString equipo() const;
    void abrirPeriodo();
};

} // namespace lib
