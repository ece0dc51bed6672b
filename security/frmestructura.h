#pragma once
// "Estructura del Menú" (FrmEstructura): the menu-tree editor, opened from
// the main window's fixed item (members of SISTEMAS only). It shows the
// whole tree under the root that carries the system name, shows the node
// clicked, and adds, changes, deletes and moves nodes through the rules of
// EstructuraMenu. Its eight-button toolbar and its keys are its own: it
// stays outside the record protocol.
//
// Controls by object name: TreeView1, TxtNodoPadre, TxtNameNodo,
// TxtCaptionNodo, TxtFormulario, OptContenedor, OptFuncion, OptSeparador,
// Image1, Command1 ("Anterior"), Command2 ("Siguiente"), Command3
// ("Ninguno"), lstOpciones, Frame1 (node fields), Frame2 (node kind), Frame3
// (options), tlbregistro (buttons keyed Nuevo, Modificar, Eliminar,
// Cancelar, Guardar, Subir, Bajar, Salir).

#include <QTreeWidget>

#include "security/arbolmenu.h"
#include "security/estructura.h"
#include "shell/ventana.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace lib {

// The tree of the editor: a drop only reports which node was dropped on
// which; the editor decides (nothing moves by itself).
class ArbolEstructura : public QTreeWidget {
    Q_OBJECT
public:
    explicit ArbolEstructura(QWidget* padre = nullptr);

signals:
    // Told once the drag is over: the dragged node and the node under the
    // pointer (null when none).
    void soltado(QTreeWidgetItem* arrastrado, QTreeWidgetItem* destino);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

class FrmEstructura : public Ventana {
    Q_OBJECT
public:
    // The picture keys of the tree.
    static inline const QString kRaiz = QStringLiteral("Raiz");
    static inline const QString kCarpeta = QStringLiteral("Imagen");
    static inline const QString kCarpetaAbierta = QStringLiteral("OpenFolder");
    static inline const QString kFuncion = QStringLiteral("Imagen1");

    enum Modo { Navegando = 0, NodoNuevo = 1, NodoModificado = 2 };

    FrmEstructura();

    // The node operations.
    void NuevoItems();
    void ModificarItems();
    void EliminarItems();
    void Cancelar();
    bool Guardar();
    void SubirNodo();
    void BajarNodo();

    void CargarArbol();
    void MostrarNodo();
    void DesmarcarOpciones();
    void EstadoBotones(int estado);
    // The window's keys; true when the key was acted upon.
    bool ProcesarTecla(int tecla, Qt::KeyboardModifiers modificadores);
    void MoverNodo(const QString& clave, const QString& destino);
    // A node dropped on another: refused, or asked and moved.
    void soltar(QTreeWidgetItem* arrastrado, QTreeWidgetItem* destino);
    // A toolbar button, by its key.
    void pulsar(const QString& clave);

    int modoEdicion() const { return modo_; }
    int indiceImagen() const { return indiceImagen_; }
    // The tree item of a key ("" = the root), or null.
    QTreeWidgetItem* item(const QString& clave) const;
    static QString claveDe(const QTreeWidgetItem* i);
    static QString imagenDe(const QTreeWidgetItem* i);
    // Selects a node and shows it, as a click does.
    void seleccionar(const QString& clave);
    QAction* boton(const QString& clave) const;

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The store, on behalf of the signed-in user.
    static EstructuraMenu estructura();
    QWidget* crearEntrada();
    QMenuBar* crearMenuVer();
    void crearBarra();
    void tipoElegido(TipoNodo tipo);
    TipoNodo tipoActual() const;
    void mostrarImagen();
    void cambiarImagen(int paso);
    void finDeOperacion();
    void botonesDelNodo();
    void alExpandir(QTreeWidgetItem* i);
    void fijarImagen(QTreeWidgetItem* i, const QString& imagen);
    void aplicarEstilo();
    void nombreFisicoCambiado();
    EntradaNodo entrada() const;
    // After a write: the tree again, with `clave` selected and shown.
    void recargarEn(const QString& clave);
    bool visibleYHabilitado(const QString& clave) const;
    void vigilarTeclas();

    ArbolEstructura* TreeView1;
    QLabel* lblSiglas[2];
    QGroupBox *Frame1, *Frame2, *Frame3;
    QLineEdit *TxtNodoPadre, *TxtNameNodo, *TxtCaptionNodo, *TxtFormulario;
    QLabel *lblFormulario, *lblImagen, *Image1;
    QRadioButton *OptContenedor, *OptFuncion, *OptSeparador;
    QPushButton *Command1, *Command2, *Command3;
    QListWidget* lstOpciones;
    QToolBar* tlbregistro;

    ArbolMenu menu_;
    QString padreNuevo_;
    int modo_ = Navegando;
    int indiceImagen_ = 0;
    bool cargando_ = false;
    bool limpiando_ = false;
    int estiloLineas_ = 0;
    int estiloArbol_ = 7;
};

} // namespace lib
