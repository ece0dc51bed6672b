#pragma once
// The window half of the line editor the journal entry (frmRegistro) and
// the counterpart editor (frmConsolidacion) share, over their model's
// shared part (ModeloLinea): the line fields keyed by Campo, the voucher
// grid with its search popup, the totals footer and the panel of a
// reconciled line, and the handling of the fields' events (a changed
// text, a key, the focus into or out of a field) through the step runner,
// which refreshes the widgets, shows a refusal and moves the focus.
//
// Each window derives from it and keeps what its Parts make different:
// the header, the layout of the line, the grid's columns, the toolbar and
// which fields select their text or bound their length on the focus.

#include <QHash>
#include <QPoint>
#include <functional>
#include <initializer_list>

#include "journal/modelolinea.h"
#include "services/resultado.h"
#include "shell/protocolo.h"

class QFrame;
class QGridLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;

namespace lib {

class Spread;

class VentanaLinea : public VentanaRegistro {
    Q_OBJECT
public:
    explicit VentanaLinea(QWidget* padre = nullptr);
    ~VentanaLinea() override;

    Spread* grilla() const { return SpreadMovimiento; }

    // The record operations both editors run alike on their model.
    void Modificar() override;
    void Cancelar() override;
    bool Guardar() override;
    // The grid popup's items ("BuscarV", "IrAFila").
    virtual void ejecutarPopup(const QString& clave) = 0;

protected:
    // The window's model (null before it loads).
    virtual ModeloLinea* modeloLinea() const = 0;
    // Model to widgets: the fields and the rest, and the grid's lines.
    virtual void mostrarModelo() = 0;
    virtual void mostrarGrilla() = 0;
    // A grid row chosen, and a right click on the grid.
    virtual void alCambiarFila(int fila) = 0;
    virtual void menuGrilla(int columna, int fila, const QPoint& global) = 0;
    // Whether a field other than an amount selects its text on the focus.
    virtual bool seleccionaAlEntrar(Campo c, QLineEdit* t) const = 0;
    // An amount box takes or leaves the focus (its length, where it has one).
    virtual void largoDeMonto(QLineEdit*, bool /*enFoco*/) {}

    // The grid's signals, the popup and the fields' events wired to the
    // window, once its controls exist.
    void conectarEditor();
    // The line's frame (FrameLinea) and the boxes both editors lay out
    // alike: the line number and account on its first row, the third
    // party and the concept on the second, the document type and its name
    // at the start of the third (the tags are each window's). The window
    // places the rest in `grilla`.
    struct CajasLinea {
        QGridLayout* grilla;
        QLineEdit *linea, *cuenta, *nombreCuenta, *tercero, *nombreTercero, *concepto, *nombreConcepto, *tipoDoc,
            *nombreDoc;
    };
    CajasLinea crearCajasLinea(const char* etiquetaConcepto, const char* etiquetaTipoDocumento);
    // The two amount boxes, right-aligned, `largo` characters at most
    // (0: no limit).
    std::pair<QLineEdit*, QLineEdit*> crearMontos(int largo);
    // The footer with its difference panel's caption.
    QWidget* crearPieDe(const QString& textoDiferencia);
    // Runs a step of the model: a failure told with the editor as it was,
    // else the widgets refreshed, a refusal shown and the focus moved.
    void paso(const std::function<Resultado()>& f);
    void aplicarFoco();
    // The fields' texts and enabled flags (but the flags of `sinEstado`),
    // the totals, the difference panel and the reconciled line's panel.
    void mostrarCampos(std::initializer_list<Campo> sinEstado = {});
    void mostrarPie();
    // The grid back on the model's current line, without moving the editor.
    void volverAFila();

    bool eventFilter(QObject* o, QEvent* e) override;

    QHash<int, QWidget*> controles_;  // by Campo
    QGroupBox *FrameLinea = nullptr, *FrameCuenta = nullptr, *FrameNumeroLinea = nullptr, *frameConciliado = nullptr;
    Spread* SpreadMovimiento = nullptr;
    QLabel *lblTotalDebito = nullptr, *lblTotalCredito = nullptr, *Label12 = nullptr;
    QFrame* Picture3 = nullptr;
    QMenu* smxPopUpMain = nullptr;
    int versionGrilla_ = -1;
    bool sincronizando_ = false;
};

} // namespace lib
