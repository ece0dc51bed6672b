#pragma once
// "Cerrar Sesiones": removes a session row left behind by a program that
// ended without closing its main window. Everything happens when the
// window comes to the front: the list of the other open sessions, the
// question, the deletion; then the window closes itself.

#include <QStringList>
#include <QVariantList>
#include <functional>

#include "shell/ventana.h"

namespace lib {

class Conexion;

// The open sessions but the user's own on this computer (user code and
// computer name are the two parameters).
QString sqlSesionesAbiertas();

// Lets the user choose one of the other open sessions and, after the
// question, deletes that user's rows in that company. True when deleted.
using Catalogo = std::function<QStringList(const QString& sql, const QVariantList& valores)>;
bool CerrarSesionElegida(Conexion& c, const Catalogo& catalogo, const QString& usuario, const QString& equipo);

class frmCerrarSesiones : public Ventana {
    Q_OBJECT
public:
    frmCerrarSesiones();

protected:
    void Cargar() override;
    void Activar() override;

private:
    bool hecho_ = false;
};

} // namespace lib
