#pragma once
// "Movimientos Contables" (frmRegistro): the voucher editor. It shows the
// user's pending voucher (REGISTRO) in the grid with its totals and the
// "Falta" panel, and the line editor above it. Its state and every rule
// live in ModeloRegistro (journal/modeloregistro.h); the window copies the
// model into its widgets after every step and hands its events over.
//
// It dispatches its own toolbar and keys (despachoPropio): the record
// protocol writes no edit state for it and calls no DespuesDeNavegar.

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "database/recordset.h"
#include "journal/modeloregistro.h"
#include "shell/protocolo.h"

class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace lib {

class ComboDatos;
class Spread;
class clsSpread;

class frmRegistro : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmRegistro(QWidget* padre = nullptr);
    ~frmRegistro() override;

    Operaciones operaciones() const override { return OpNuevo | OpModificar | OpEliminar | OpCancelar | OpGuardar; }
    bool despachoPropio() const override { return true; }
    void DespacharOpcion(const QString& clave) override;
    bool AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores) override;

    void Nuevo() override;
    void Modificar() override;
    void Cancelar() override;
    bool Guardar() override;
    // The line's group and what it generated, after the question.
    bool Eliminar() override;

    // Posting, printing and reopening of the whole voucher
    // (frmregistroaprobacion.cpp).
    void Aprobar();
    void Buscar();
    void Imprimir();

    ModeloRegistro* modelo() const { return modelo_.get(); }
    Spread* grilla() const { return SpreadMovimiento; }
    // The grid popup's items ("BuscarV", "IrAFila").
    void ejecutarPopup(const QString& clave);

    // Tests: adjusts the interaction of every window opened afterwards (the
    // lookup list, the day picker, the dialogs).
    static void setAjustePrueba(std::function<void(InteraccionRegistro&)> f);

protected:
    void Cargar() override;
    void Descargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construir();
    QWidget* crearEncabezado();
    QWidget* crearEditor();
    QWidget* crearPie();
    void prepararGrilla();
    // Model to widgets.
    void mostrarModelo();
    void mostrarGrilla();
    void mostrarListas();
    void aplicarFoco();
    // Runs a step of the model: its refusal shown, a failure told, the
    // widgets refreshed and the focus moved.
    void paso(const std::function<Resultado()>& f);
    void alCambiarTexto(Campo c, const QString& t);
    bool teclaDeCampo(Campo c, QObject* o, class QKeyEvent* k);
    void alCambiarFila(int fila);
    void menuGrilla(int columna, int fila, const QPoint& global);
    void abrirCalculadora();
    void ImprimirRetencionISLR();
    void reiniciarTrasAprobar();

    std::unique_ptr<ModeloRegistro> modelo_;
    QHash<int, QWidget*> controles_;  // by Campo
    QGroupBox *FrameComprobante, *FrameDia, *FrameLinea, *FrameCuenta, *FrameNumeroLinea, *frameConciliado;
    QLineEdit* txtCodigoComprobante;
    QLineEdit* txtNombreComprobante;
    QLabel* TxtNumero;
    QLabel* lblProcesa;
    QLabel *lblDocumento2, *lblDocumento3;
    QDateEdit* DTPFechaDoc;
    ComboDatos *dtTipo, *dtDestino;
    Spread* SpreadMovimiento;
    clsSpread* spread_ = nullptr;
    QLabel *lblTotalDebito, *lblTotalCredito, *Label12;
    QFrame* Picture3;
    QMenu* smxPopUpMain = nullptr;
    std::optional<Recordset> rcsRegistro;
    QString NodoVentana;
    int versionGrilla_ = -1;
    int versionListas_ = -1;
    bool sincronizando_ = false;
};

} // namespace lib
