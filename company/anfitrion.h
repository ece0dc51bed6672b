#pragma once
// A record window of this subsystem, opened by name from its menu node:
// the registered window (a lib::Ventana) holds the record form (a
// lib::VentanaRegistro) that the record protocol's dispatcher drives.

#include <QVBoxLayout>

#include "shell/protocolo.h"
#include "shell/ventana.h"

namespace lib {

// The form side: built when the window loads, closed with the window.
class FormaRegistro : public VentanaRegistro {
    Q_OBJECT
public:
    using VentanaRegistro::VentanaRegistro;
    // Runs when the window loads (NodoActual names its node).
    virtual void cargarForma() = 0;
    virtual void activarForma() {}
    void cerrarVentana() override;
};

template <class F>
class VentanaForma : public Ventana {
public:
    VentanaForma()
    {
        forma_ = new F(this);
        setObjectName(forma_->objectName());
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(forma_);
    }
    F* forma() const { return forma_; }

protected:
    void Cargar() override
    {
        forma_->cargarForma();
        setWindowTitle(forma_->windowTitle());
        resize(forma_->sizeHint().expandedTo(forma_->minimumSizeHint()));
    }
    void Activar() override
    {
        forma_->sincronizarSesion();
        forma_->activarForma();
    }

private:
    F* forma_;
};

} // namespace lib
