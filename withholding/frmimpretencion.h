#pragma once
// The window "Imprimir Retencion de ISLR": the ISLR withholding
// certificate of one posted voucher of the working period
// (withholding/certificadoislr.h). The user picks a voucher type and a
// voucher number from their lists (or types the number); its toolbar
// offers "Imprimir".

#include "shell/ventanareporte.h"

class QPushButton;

namespace lib {

class frmImpRetencion : public VentanaReporte {
    Q_OBJECT
public:
    explicit frmImpRetencion(QWidget* padre = nullptr);
    void Imprimir() override;
    // The clicks of btnComprobante and btnNumero.
    void ElegirTipo();
    void ElegirNumero();

    QPushButton* btnComprobante;
    QLineEdit* txtCodigo;
    QLineEdit* txtNombre;
    QPushButton* btnNumero;
    QLineEdit* TxtComprobante;
    QLineEdit* TxtMes;
    QLineEdit* txtAno;

protected:
    void Cargar() override;

private:
    QStringList elegir(const QString& sql, const QVariantList& valores);
};

} // namespace lib
