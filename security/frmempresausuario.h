#pragma once
// "Empresa Usuarios" (frmEmpresaUsuario): the companies a user may open.
// "Buscar" chooses the user from the lookup list, the grid shows every
// company with his grants ticked, "Guardar" replaces his grants by the
// ticked rows in one transaction, "Cancelar" empties the window.
//
// Controls by object name: txtUsuario, txtNombre, SpreadEmpresa, picTerm,
// prbTerm, lblMensaje; the popup menu "5100" ("Ventana") with the items
// "Marcar" and "Desmarcar".

#include "grid/clsspread.h"
#include "security/empresasusuario.h"
#include "shell/protocolo.h"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;

namespace lib {

class Spread;

class frmEmpresaUsuario : public VentanaRegistro {
    Q_OBJECT
public:
    // The grid's columns. Its check boxes carry no caption, so the grant
    // has a column of its own before the company's code.
    enum Columna { ColMarca = 1, ColCodigo = 2, ColMatriz = 3, ColEmpresa = 4, ColTipo = 5, kColumnas = 5 };

    explicit frmEmpresaUsuario(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpBuscar | OpCancelar | OpGuardar; }
    void Buscar() override;
    bool Guardar() override;
    void Cancelar() override;

    void MarcarTodas();
    void DesmarcarTodas();
    // The rows that hold a company.
    int filasConEmpresas() const { return filas_; }
    QMenu* menuVentana() const { return smxPopUpMain; }

protected:
    void Cargar() override;

private:
    void CargarEmpresasUsuario(const QString& usuario);
    void CargarMenuPopup();
    void vaciarGrilla();
    void abrirMenu(const QPoint& global);

    QLineEdit *txtUsuario, *txtNombre;
    Spread* SpreadEmpresa;
    QWidget* picTerm;
    QProgressBar* prbTerm;
    QLabel* lblMensaje;
    QMenu* smxPopUpMain = nullptr;
    clsSpread spread_;
    int filas_ = 0;
};

} // namespace lib
