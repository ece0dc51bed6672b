#pragma once
// "Usuarios" (FrmUsuario): the users as a tree, the selected one shown
// read-only; "Nuevo" and "Modificar" open the fields, "Guardar" writes the
// user and his groups through the rules of Usuarios. A record window of its
// own: the dispatcher calls Nuevo, Modificar, Guardar, Eliminar, Cancelar
// and Buscar.
//
// Controls by object name: TreeView1 (root key "USUARIOS", users "C" +
// code), Frame4, Frame1, TxtCodUsuario, TxtNombUsuario, TxtClave,
// TxtVerificarClave, Frame2, OptActivo, OptInactivo, Frame3, lstOpciones
// (one item per group, carrying its CodGrupo).

#include "security/usuarios.h"
#include "shell/protocolo.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lib {

class FrmUsuario : public VentanaRegistro {
    Q_OBJECT
public:
    static inline const QString kClaveRaiz = QStringLiteral("USUARIOS");

    explicit FrmUsuario(QWidget* padre = nullptr);
    Operaciones operaciones() const override
    {
        return OpNuevo | OpModificar | OpEliminar | OpBuscar | OpCancelar | OpGuardar;
    }
    void Nuevo() override;
    void Modificar() override;
    bool Guardar() override;
    bool Eliminar() override;
    void Cancelar() override;
    void Buscar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    int modoEdicion() const { return modo_; }
    // Selects the node of a user ("" = the root) and shows it, as a click.
    void seleccionar(const QString& codigo);
    void MostrarUsuario();

protected:
    void Cargar() override;
    void Activar() override;

private:
    void CargarArbolUsuarios();
    void LimpiarUsuario();
    void proteger();
    QTreeWidgetItem* nodo(const QString& clave) const;
    Usuarios usuarios() const;
    EntradaUsuario entrada() const;

    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QTreeWidget* TreeView1;
    QLineEdit *TxtCodUsuario, *TxtNombUsuario, *TxtClave, *TxtVerificarClave;
    QRadioButton *OptActivo, *OptInactivo;
    QListWidget* lstOpciones;

    QVector<FilaUsuario> listado_;
    int modo_ = 0;
    int statusUsuario_ = 1;
};

} // namespace lib
