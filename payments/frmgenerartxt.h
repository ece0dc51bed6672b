#pragma once
// The generator windows of the bank payment files: one frame for every
// bank, told by its description (payments/generador.h). The treasurer
// picks a bank account and a value date, ticks the transfers to pay,
// stores the marks ("&Revisión", with the review report), and generates
// the file ("&Generar") in the folder shown under "Ruta" (a per-user
// setting). Head company only; no record toolbar: its own buttons, a
// popup menu on the grid (Marcar, Desmarcar) and Esc. On opening it
// completes the file of any lot that an interrupted generation left
// without it, and says where the file stands.

#include <QDate>
#include <optional>

#include "payments/generador.h"
#include "shell/ventana.h"

class QDateEdit;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace lib {

class ComboDatos;
class Spread;

class frmGenerarTXT : public Ventana {
    Q_OBJECT
public:
    frmGenerarTXT(DescripcionBanco banco, QWidget* padre = nullptr);
    ~frmGenerarTXT() override;

    GeneradorPagos* generador() { return generador_ ? &*generador_ : nullptr; }
    // The output folder (the setting, or the per-user default, created
    // owner-only).
    QString carpeta() const { return carpeta_; }
    void fijarCarpeta(const QString& carpeta);

    void CargarTransferencias();
    void MarcarTodos(bool marcar);
    void Revisar();
    void Generar();
    void ImprimirRevision();

    // The grid's columns.
    enum Columna { ColTercero = 1, ColNombre, ColFechaValor, ColMonto, ColTipo, ColNumero, ColFecha, ColMarca };

protected:
    void Cargar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The constructor's steps.
    void crearFiltros(QVBoxLayout* l);
    void crearGrilla(QVBoxLayout* l);
    void crearBotones(QVBoxLayout* l);
    void conectar();
    int filas() const;
    // Tells of each lot's file completed after an interrupted generation.
    void avisarCompletados(const QStringList& rutas);
    QString cuenta() const;

    DescripcionBanco banco_;
    std::optional<GeneradorPagos> generador_;
    QString carpeta_;

    ComboDatos* cmbCuenta;
    QDateEdit* dtpFechaValor;
    QLabel* lblRuta;
    QPushButton* cmdRuta;
    Spread* SpreadMovimiento;
    QPushButton* cmdRevision;
    QPushButton* cmdGenerarTXT;
    QPushButton* cmdSalir;
    QProgressBar* prbTerm;
    QMenu* menuMarcar;
};

} // namespace lib
