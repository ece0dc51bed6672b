#pragma once
// "Plan de Cuentas" (frmCuentaContable): the chart of accounts as a tree,
// the account of the selected node in six tabs, and its edit through the
// record protocol with operations of its own. The window's state and rules
// live in EditorCuenta (accounts/editorcuenta.h); the window copies the
// model into its controls after every event (pintar) and forwards what the
// user does. Reads and writes go through Cuentas (accounts/cuentas.h).
//
// Tests reach the controls by their object names (txtCodigo1 ...
// TxtCodigo5, txtNombre, chkDetalle, the flag boxes, TxtCuentaRetIVA ...,
// SpreadCC, SpreadConcepto, BtnAgregar ..., TreeView1, SSTab1).

#include <QHash>

#include "accounts/editorcuenta.h"
#include "shell/protocolo.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace lib {

class CajaBusqueda;
class Spread;

class frmCuentaContable : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmCuentaContable(QWidget* padre = nullptr);

    Operaciones operaciones() const override
    {
        return OpNuevo | OpModificar | OpEliminar | OpBuscar | OpImprimir | OpCancelar | OpGuardar;
    }
    void Nuevo() override;
    void Modificar() override;
    bool Eliminar() override;
    void Buscar() override;
    void Imprimir() override;
    void Cancelar() override;
    bool Guardar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    const EditorCuenta& modelo() const { return modelo_; }
    // The tree node of a key ("C" + code, or the root's), null when none.
    QTreeWidgetItem* nodo(const QString& clave) const { return nodos_.value(clave); }
    QTreeWidget* arbol() const { return TreeView1; }
    // What a click on the node does.
    void clicEnNodo(QTreeWidgetItem* item);

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* crearCuentas();
    QWidget* crearAsociadas();
    QWidget* crearCentros();
    QWidget* crearLibro(QGroupBox*& marco, QButtonGroup*& grupo, const char* nombre, const QStringList& roles);
    QWidget* crearConceptos();
    void prepararGrilla(Spread* g, const QStringList& encabezados);
    void conectar();
    void conectarGrillas();

    void CargarArbolCuentas();
    QTreeWidgetItem* agregarNodo(QTreeWidgetItem* padre, const QString& codigo, const QString& texto, bool maestra);
    void fijarImagen(QTreeWidgetItem* item, bool maestra);
    NodoElegido elegido(QTreeWidgetItem* item) const;
    QTreeWidgetItem* raiz() const;

    // Copies the model into the controls, then carries out its focus, tab
    // and edit-mode requests.
    void pintar();
    void pintarControles();
    void pintarGrilla(Spread* g, const GrillaEditor& m, int& pintadas);
    void aplicarBarra();
    void enterEnGrilla(Spread* g, QKeyEvent* e);

    EditorCuenta modelo_;
    bool pintando_ = false;
    bool repintar_ = false;
    bool teclaArbol_ = false;
    int pintadasCC_ = 0;
    int pintadasConcepto_ = 0;
    QHash<QString, QTreeWidgetItem*> nodos_;

    QGroupBox* Frame5;
    QLabel* lblRif;
    QLabel* lblNombre;
    std::array<QLineEdit*, cuenta::NivelMaximo> segmentos_{};
    QLineEdit* txtNombre;
    QTabWidget* SSTab1;
    QGroupBox* Frame3;
    QTreeWidget* TreeView1;
    QGroupBox* Frame2;
    QCheckBox* chkDetalle;
    std::array<QCheckBox*, kBanderas> banderas_{};
    QGroupBox* Frame4;
    QButtonGroup* optStatus;
    QLineEdit* TxtNumeroCuenta;
    std::array<QGroupBox*, kMarcos> marcos_{};
    std::array<CajaBusqueda*, kVinculadas> codigos_{};
    std::array<QLineEdit*, kVinculadas> nombres_{};
    QGroupBox* FrameCC;
    Spread* SpreadCC;
    QPushButton* BtnAgregar;
    QPushButton* BtnModificar;
    QPushButton* BtnQuitar;
    QLabel* lblCantidad;
    QButtonGroup* optLibrodeCompras;
    QButtonGroup* optLibrodeVentas;
    QGroupBox* Frame1;
    Spread* SpreadConcepto;
    QPushButton* btnAgregarC;
    QPushButton* btnQuitarC;
};

} // namespace lib
