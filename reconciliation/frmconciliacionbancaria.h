#pragma once
// "Conciliación Bancaria" (frmConciliacionBancaria): one bank account of
// the chart reconciled for the working month. The account choice, the
// statement import (btnRuta, the layout picture behind the label "Importar:"),
// the summary tab with the totals and the automatic run, the two tabs of
// work by hand, their popup menus, and the record actions "Cancelar" and
// "Imprimir". The lists, their states and every operation live in
// ModeloConciliacion (modeloconciliacion.h); this window draws them and
// shows the outcomes.
//
// The report window (frmImprimirConciliacion) and the layout picture
// (frmFormatoConciliacion) are opened from here only, modally.

#include <QPointer>
#include <functional>

#include "reconciliation/modeloconciliacion.h"
#include "shell/protocolo.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace lib {

class Spread;

class frmConciliacionBancaria : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmConciliacionBancaria(QWidget* padre = nullptr);
    ~frmConciliacionBancaria() override;

    Operaciones operaciones() const override { return OpImprimir | OpCancelar; }
    void Cancelar() override;
    void Imprimir() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The account choice (BtnBanco), with the chosen code and name.
    void elegirCuenta(const QString& codigo, const QString& nombre);
    // The statement import of a chosen file (btnRuta after its dialog).
    void importarArchivo(const QString& ruta);
    // The buttons' operations after their questions (tests answer them
    // through the message service).
    void conciliarAutomatico();
    void conciliarManualBanco();
    void conciliarManualEmpresa();
    void revisarBanco();
    void revisarEmpresa();
    // The popup menus' operations on the grid named as the menu's Tag.
    void ejecutarMenu(const QString& clave, const QString& grilla);
    void BuscarValor(Spread* g);
    void OrdenarAscendente(Spread* g);
    void OrdenarDescendente(Spread* g);

    ModeloConciliacion& modelo() { return *modelo_; }
    // The file the import's dialog gives (tests set it; empty: the dialog).
    static void setArchivoPrueba(const QString& ruta);

protected:
    void Cargar() override;
    void Activar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void crearMarcoCuenta();
    QWidget* crearResumen();
    QWidget* crearManualBanco();
    QWidget* crearManualEmpresa();
    void crearMenus();
    void conectarGrillas();
    void elegirBanco();
    void elegirArchivo();
    void mostrarFormato();
    void pintarBanco();
    void pintarPropuestas();
    void pintarEmpresa();
    void pintarTotales();
    void pintarTodo();
    void menuGrilla(Spread* g, int fila, const QPoint& global);
    void progreso(const QString& mensaje, int hecho, int total);
    void terminarProgreso();
    bool preguntar(const QString& texto);
    void volverA(Spread* g, int fila);
    // Asks `pregunta`; on Yes runs `op` under the progress message and
    // repaints. False when the operation failed (its message shown).
    bool operar(const QString& pregunta, const QString& aviso, const std::function<Resultado()>& op);
    // Back to row `fila` of the statement list with its proposals.
    void volverABanco(int fila);
    Spread* grilla(const QString& nombre) const;

    std::unique_ptr<ModeloConciliacion> modelo_;
    QGroupBox* Frame1 = nullptr;
    QLineEdit *txtCodBanco = nullptr, *txtNombre = nullptr, *txtRuta = nullptr;
    QPushButton *BtnBanco = nullptr, *btnRuta = nullptr;
    QLabel* Ruta = nullptr;
    QWidget* picTerm = nullptr;
    QProgressBar* prbTerm = nullptr;
    QLabel* lblMensaje = nullptr;
    QTabWidget* TabConciliacion = nullptr;
    QPushButton *btnConciliacionAuto = nullptr, *btnConciliacionManual = nullptr, *btnRevisar = nullptr,
                *btnConcManualEmpresa = nullptr, *btnRevisarEmpresa = nullptr;
    QLabel *lblTotalBanco = nullptr, *lblConciliadoBanco = nullptr, *lblConciliadoManualBanco = nullptr,
           *lblNoConciliadoBanco = nullptr,
           *lblTotalSinConciliar = nullptr, *lblTotalConciliado = nullptr, *lblTotalConciliadoManual = nullptr,
           *lblTotalGeneral = nullptr;
    Spread *SpreadBanco = nullptr, *SpreadMovimiento = nullptr, *SpreadBancoMes = nullptr, *SpreadEmpresa = nullptr;
    QCheckBox* chkVerConciliacionManual = nullptr;
    QMenu *smxPopUpMain = nullptr, *SmartMenuXP1 = nullptr;
    bool pintando_ = false;
};

} // namespace lib
