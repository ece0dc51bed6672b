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
#include "journal/ventanalinea.h"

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

class frmRegistro : public VentanaLinea {
    Q_OBJECT
public:
    explicit frmRegistro(QWidget* padre = nullptr);
    ~frmRegistro() override;

    Operaciones operaciones() const override { return OpNuevo | OpModificar | OpEliminar | OpCancelar | OpGuardar; }
    bool despachoPropio() const override { return true; }
    void DespacharOpcion(const QString& clave) override;
    bool AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores) override;

    void Nuevo() override;
    // The line's group and what it generated, after the question.
    bool Eliminar() override;

    // Posting, printing and reopening of the whole voucher
    // (frmregistroaprobacion.cpp).
    void Aprobar();
    void Buscar();
    void Imprimir();

    ModeloRegistro* modelo() const { return modelo_.get(); }
    void ejecutarPopup(const QString& clave) override;

    // Tests: adjusts the interaction of every window opened afterwards (the
    // lookup list, the day picker, the dialogs).
    static void setAjustePrueba(std::function<void(InteraccionRegistro&)> f);

protected:
    void Cargar() override;
    void Descargar() override;
    ModeloLinea* modeloLinea() const override { return modelo_.get(); }
    // Model to widgets.
    void mostrarModelo() override;
    void mostrarGrilla() override;
    void alCambiarFila(int fila) override;
    void menuGrilla(int columna, int fila, const QPoint& global) override;
    bool seleccionaAlEntrar(Campo c, QLineEdit* t) const override;

private:
    void construir();
    QWidget* crearEncabezado();
    QWidget* crearEditor();
    QWidget* crearPie();
    void prepararGrilla();
    void mostrarListas();
    void abrirCalculadora();
    void ImprimirRetencionISLR();
    void reiniciarTrasAprobar();

    std::unique_ptr<ModeloRegistro> modelo_;
    QGroupBox *FrameComprobante, *FrameDia;
    QLineEdit* txtCodigoComprobante;
    QLineEdit* txtNombreComprobante;
    QLabel* TxtNumero;
    QLabel* lblProcesa;
    QLabel *lblDocumento2, *lblDocumento3;
    QDateEdit* DTPFechaDoc;
    ComboDatos *dtTipo, *dtDestino;
    clsSpread* spread_ = nullptr;
    std::optional<Recordset> rcsRegistro;
    QString NodoVentana;
    int versionListas_ = -1;
};

} // namespace lib
