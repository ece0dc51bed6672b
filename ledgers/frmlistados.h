#pragma once
// The windows of the books and listings (ledgers/listados.h holds their
// statements): "Libro Diario", "Control de Pago", "Comprobantes",
// "Verificar Comprobantes", "Terceros" and "Foliado de Libro". Each is a
// child window opened from its menu node, with the toolbar of its node;
// "Imprimir" (the foliation: "Aprobar") checks the input, shows a refusal
// and prints nothing, or hands the statement to the report runner.

#include <QRadioButton>

#include "ledgers/listados.h"
#include "shell/ventanareporte.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lib {

class frmRepLibroDiario : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepLibroDiario(QWidget* padre = nullptr);
    void Imprimir() override;
    // The run the controls describe (year from the box's leading digits).
    ConsultaDiario consulta() const;

    QComboBox* cmbMes;
    QLineEdit* txtAno;
    QCheckBox* CheckMostrar;
    QCheckBox* chkConsolidado;

protected:
    void Cargar() override;
};

class frmRepControlPago : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepControlPago(QWidget* padre = nullptr);
    void Imprimir() override { ReporteControlPago(); }
    void ReporteControlPago();

    QComboBox* cmbMes;
    QLineEdit* txtAno;
    QCheckBox* chkConsolidado;
    RangoCodigos terceros;

protected:
    void Cargar() override;
};

class frmRepImpComp : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepImpComp(QWidget* padre = nullptr);
    void Imprimir() override;
    // The type lookup: a chosen type fills the code and the name and moves
    // the focus to TxtDesde; otherwise nothing changes.
    void BuscarComprobante();
    ConsultaReimpresion consulta() const;

    QLineEdit* TxtCodigo;
    QLineEdit* TxtNombre;
    QPushButton* btnComprobante;
    QComboBox* cmbMes;
    QLineEdit* TxtAno;
    QLineEdit* TxtDesde;
    QLineEdit* TxtHasta;

protected:
    void Cargar() override { cargarReporte(); }
};

class frmRepVerificacionComp : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepVerificacionComp(QWidget* padre = nullptr);
    void Imprimir() override { ImprimirVerificarComprobante(); }
    void ImprimirVerificarComprobante();

    QLineEdit* txtAno;
    QComboBox* cmbMes;

protected:
    void Cargar() override { cargarReporte(); }
};

class frmRepTercero : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmRepTercero(QWidget* padre = nullptr);
    void Imprimir() override;
    ConsultaTerceros consulta() const;

    QRadioButton* optCodigo;
    QRadioButton* optNombre;
    QLineEdit* txtDesde;
    QLineEdit* txtHasta;

protected:
    void Cargar() override { cargarReporte(); }
};

class frmFoliadoDeLibro : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmFoliadoDeLibro(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;

    QLineEdit* TxtLibro;
    QLineEdit* TxtInicial;
    QLineEdit* TxtFinal;
    QFrame* picTerm;
    QProgressBar* prbTerm;
    QLabel* lblMensaje;

    // The page labels the last run showed, in order (tests read them).
    const QStringList& etiquetasMostradas() const { return etiquetas_; }

protected:
    void Cargar() override { cargarReporte(); }
    void Activar() override;

private:
    void mostrarPaso(const QString& texto);
    QStringList etiquetas_;
};

} // namespace lib
