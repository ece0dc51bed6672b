#pragma once
// "Movimientos de Consolidación" (frmConsolidacion): the modal counterpart
// voucher editor the journal entry opens, by name through the window
// registry, on a journal line saved on an intercompany account. Its state
// and rules live in ModeloConsolidacion; the window copies the model into
// its widgets after every step and hands its events over.
//
// Opening contract: the caller creates the window by name, sets the
// properties "EmpresaDestino" (the target company) and then
// "LineaRegistro" (the journal line), loads and shows it modally.
//
// It has a toolbar of its own (Nuevo, Modificar, Eliminar, Cancelar,
// Guardar, Salir; each shown when the user's groups hold that option on
// the journal entry's node, "Salir" always) and dispatches it and its keys
// itself. It keeps the journal's edit state as it was and never hides the
// main window's menu or toolbar.

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "consolidation/modeloconsolidacion.h"
#include "database/recordset.h"
#include "journal/ventanalinea.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace lib {

class Spread;
class clsSpread;

class frmConsolidacion : public VentanaLinea {
    Q_OBJECT
    Q_PROPERTY(QString EmpresaDestino READ empresaDestino WRITE setEmpresaDestino)
    Q_PROPERTY(int LineaRegistro READ lineaRegistro WRITE setLineaRegistro)
public:
    explicit frmConsolidacion(QWidget* padre = nullptr);
    ~frmConsolidacion() override;

    QString empresaDestino() const { return EmpresaDestino; }
    void setEmpresaDestino(const QString& e) { EmpresaDestino = e; }
    int lineaRegistro() const { return LineaRegistro; }
    void setLineaRegistro(int l) { LineaRegistro = l; }
    QString EmpresaDestino;
    int LineaRegistro = 0;

    Operaciones operaciones() const override
    {
        return OpNuevo | OpModificar | OpEliminar | OpCancelar | OpGuardar;
    }
    bool despachoPropio() const override { return true; }
    void DespacharOpcion(const QString& clave) override;
    bool AtajosTeclado(int tecla, Qt::KeyboardModifiers modificadores) override;

    void Nuevo() override;
    bool Eliminar() override;
    void cerrarVentana() override;

    ModeloConsolidacion* modelo() const { return modelo_.get(); }
    void ejecutarPopup(const QString& clave) override;

    // Tests: adjusts the interaction of every window opened afterwards.
    static void setAjustePrueba(std::function<void(InteraccionConsolidacion&)> f);

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    ModeloLinea* modeloLinea() const override { return modelo_.get(); }
    void mostrarModelo() override;
    void mostrarGrilla() override;
    void alCambiarFila(int fila) override;
    void menuGrilla(int columna, int fila, const QPoint& global) override;
    bool seleccionaAlEntrar(Campo c, QLineEdit* t) const override;
    void largoDeMonto(QLineEdit* t, bool enFoco) override;

private:
    void construir();
    QWidget* crearEncabezado();
    QWidget* crearEditor();
    QWidget* crearPie();
    void prepararGrilla();
    void ajusteDifCambio(Monto& valorUS, Decimal& trm);
    void sincronizarPrevio();

    std::unique_ptr<ModeloConsolidacion> modelo_;
    QLineEdit *txtCodigo, *txtNombre;
    QLabel* TxtNumero;
    clsSpread* GrillaLineas = nullptr;
    std::optional<Recordset> rcsLineas;
    // The session's edit state and generic flag under the window (the
    // journal's), given back when it closes.
    int accionPrevia_ = 0;
    bool genericoPrevio_ = false;
    friend struct RegistroConsolidacion;
};

} // namespace lib
