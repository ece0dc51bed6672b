#pragma once
// "Imprimir Comprobante de Egreso": the print of a payment voucher just
// approved. Not a record window: its own toolbar holds "Imprimir" and
// "Salir". The approval of a voucher whose type has the Egreso flag opens it
// with its five inputs and shows it modally:
//
//   AbrirImprimirComp({usuario,       // the voucher's creating user
//                      AnoProceso, MesProceso, tipo,
//                      numero});      // the number just given
//
// One print per opening: the window
// closes itself once the cheque, if any, has printed, and the previews
// follow. The rules are ImpresionComprobante (vouchers/impresioncomprobante.h).

#include "shell/ventana.h"
#include "vouchers/impresioncomprobante.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace lib {

class ComboDatos;

class frmImprimirComp : public Ventana {
    Q_OBJECT
    Q_PROPERTY(QString UsuarioComp MEMBER UsuarioComp)
    Q_PROPERTY(int AnoComp MEMBER AnoComp)
    Q_PROPERTY(int MesComp MEMBER MesComp)
    Q_PROPERTY(QString TipoComp MEMBER TipoComp)
    Q_PROPERTY(QString NumeroComp MEMBER NumeroComp)
public:
    frmImprimirComp();

    // The inputs, set before the window loads.
    QString UsuarioComp;
    int AnoComp = 0;
    int MesComp = 0;
    QString TipoComp;
    QString NumeroComp;

    // The toolbar's "Imprimir" (and Alt+I): the checks, then the print.
    bool ValidarImpresion();
    void Imprimir();

    // The beneficiary found when the window opened.
    QString NombreBeneficiario() const { return beneficiario_; }
    ModoImpresion modo() const;

protected:
    void Cargar() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void alElegirModo(ModoImpresion m);
    void elegirTercero();
    EntradasComprobante entradas() const;

    QToolBar* tlbregistro;
    QAction* btnImprimir;
    QAction* btnSalir;
    QRadioButton* optComprobante;
    QRadioButton* optComprobanteyDocumento;
    QRadioButton* optChequeyComprobante;
    QLineEdit* txtNombreTercero;
    QPushButton* btnTercero;
    ComboDatos* cmbCheque;
    QPlainTextEdit* txtObservacion;
    QCheckBox* chkMostrarBeneficiario;

    QString beneficiario_;        // NombreBeneficiario
    QString formatoCheque_;       // NombreFormatoCheque
    int orientacionCheque_ = 0;   // OrientacionCheque
};

// Opens the print of a payment voucher (modal) and returns when it closed;
// false when no print window is installed (nothing was shown).
bool AbrirImprimirComp(const EntradasComprobante& e);

} // namespace lib
