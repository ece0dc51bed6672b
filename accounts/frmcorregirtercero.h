#pragma once
// The repair tools of third-party codes: "Corregir Movimientos de Tercero"
// (frmCorregirMovTercero: "Aprobar" moves every line of one third party to
// another) and "Corregir Tercero" (frmCorregirTercero: "Buscar", "Guardar"
// and "Cancelar" change a third party's code). Record windows with their
// own handlers; the rules are CorreccionTerceros (accounts/correcciones.h).

#include "shell/protocolo.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace lib {

class frmCorregirMovTercero : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCorregirMovTercero(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override { mover(); }
    // The move; true when it was done (the window then closes).
    bool mover();
    // The lookup of one pair of boxes (a code box and its name box).
    void Buscar(QLineEdit* codigo, QLineEdit* nombre);

protected:
    void Cargar() override;
    void Descargar() override;

private:
    void habilitarAprobar();

    QGroupBox* Frame1;
    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    QPushButton* cmdTerceroAnterior;
    QLineEdit* TxtNuevoCodigo;
    QLineEdit* TxtNombreNuevo;
    QPushButton* cmdTerceroNuevo;
    QCheckBox* chkEliminarTercero;
};

class frmCorregirTercero : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCorregirTercero(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpBuscar | OpGuardar | OpCancelar; }
    void Buscar() override;
    bool Guardar() override;
    void Cancelar() override;

protected:
    void Cargar() override;
    void Descargar() override;

private:
    QGroupBox* Frame1;
    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    QLineEdit* TxtNuevoCodigo;
};

} // namespace lib
