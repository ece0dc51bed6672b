#pragma once
// "Grupos de Usuarios" (FrmGrupoUsuario): the user groups with their five
// behaviour flags and, on the first tab, their rights tree. A record window
// of its own (not generic): the dispatcher calls Nuevo, Modificar, Buscar,
// Eliminar, Cancelar and Guardar. The marks are kept by the model
// ArbolDerechos alone: every click goes to the model once, and after every
// change the tree's check boxes and the details pane are drawn again from it
// (the view never ticks a box by itself).
//
// Controls by object name: TxtCodGrupo, TxtNomGrupo, Frame1, SSTab1,
// Toolbar1 (buttons Marcar, Desmarcar), TreeView1, picDesc, imgIcono,
// TxtInformacion, Image1_0 .. Image1_8, Frame2, chkModificarMovimiento,
// optTipoModificacion0, optTipoModificacion1, chkIncTercero,
// chkMostrarUltMov, chkImprimirCheque.

#include <QVector>

#include "security/arbolderechos.h"
#include "security/grupos.h"
#include "shell/mapacontroles.h"
#include "shell/protocolo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace lib {

class FrmGrupoUsuario : public VentanaRegistro {
    Q_OBJECT
public:
    explicit FrmGrupoUsuario(QWidget* padre = nullptr);
    Operaciones operaciones() const override
    {
        return OpNuevo | OpModificar | OpEliminar | OpBuscar | OpCancelar | OpGuardar;
    }
    void Nuevo() override;
    void Modificar() override;
    void Buscar() override;
    bool Eliminar() override;
    void Cancelar() override;
    bool Guardar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The rights tree (tests read its marks here).
    const ArbolDerechos& derechos() const { return arbol_; }
    // A click on the node of index i (its details; in editing, its mark).
    void AlternarMarcaNodo(int i);
    void MarcarTodas();
    void DesmarcarTodas();
    // The details pane for node i (an option shows its node's options).
    void MostrarDetalleNodo(int i);
    // The tree item of node i.
    QTreeWidgetItem* itemDe(int i) const { return items_.value(i); }

protected:
    void Cargar() override;

private:
    QWidget* crearPestanaDerechos();
    QWidget* crearPestanaOpciones();
    void ConstruirArbol();
    void CargarGrupo();
    void mostrarGrupo(const DatosGrupo& g);
    void LimpiarCampos();
    void MostrarAyuda();
    void marcarDerechos(const QString& codigo);
    void pintarMarcas();
    void bloquearCampos();
    void protegerEliminar();
    void alCambiarModificarMovimiento();
    DatosGrupo datosTecleados() const;
    Grupos grupos() const;

    QGroupBox *Frame1, *Frame2, *Frame3, *picDesc;
    QLineEdit *TxtCodGrupo, *TxtNomGrupo;
    QTabWidget* SSTab1;
    QToolBar* Toolbar1;
    QTreeWidget* TreeView1;
    QLabel *imgIcono, *TxtInformacion;
    QLabel* Image1[9];
    QCheckBox *chkModificarMovimiento, *chkIncTercero, *chkMostrarUltMov, *chkImprimirCheque;
    QRadioButton* optTipoModificacion[2];

    MapaControles<DatosGrupo> mapa_;
    ArbolDerechos arbol_;
    QVector<QTreeWidgetItem*> items_;
    QHash<QString, QVector<OpcionNodo>> opciones_;
    QHash<QString, int> imagenNodo_;
    bool sistemas_ = false;
    int detalle_ = 0; // the node the details pane shows
};

} // namespace lib
