#pragma once
// "Comprobante de Retención (IVA)": the IVA withholding vouchers of a head
// company, a record window with generic handling. Its rules are
// ModeloRetencion (withholding/modeloretencion.h); the window copies its
// controls into the model before each step and shows the model after it.
// In a branch it says so and closes.

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "shell/protocolo.h"
#include "withholding/modeloretencion.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace lib {

class frmComprobanteRetencion : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmComprobanteRetencion(QWidget* padre = nullptr);
    ~frmComprobanteRetencion() override;
    Operaciones operaciones() const override
    {
        return OpGuardar | OpBuscar | OpEliminar | OpImprimir | OpAprobar | OpReprobar;
    }
    bool Guardar() override;
    bool Eliminar() override;
    void Aprobar() override;
    void Reprobar() override;
    void Buscar() override;
    // The shown voucher through crpRetencion2.rpt, after the address
    // question.
    void Imprimir() override;
    void DespuesDeNavegar(int codigo, bool exito) override;
    void CargarDatos(qlonglong secuencia);

    ModeloRetencion* modelo() const { return modelo_.get(); }
    // What the model needs from the user; tests replace parts of it
    // before the window loads.
    InteraccionRetencion interaccion;

protected:
    void Cargar() override;
    void Descargar() override;

private:
    QWidget* crearCabecera();
    QGroupBox* crearProveedor();
    QGroupBox* crearDocumento();
    QGroupBox* crearMontos();
    bool TieneBotonAprobar() const;
    void leer();
    void mostrar();
    void paso(const std::function<void()>& f);
    void BuscarTercero();
    void abrirSecuencia(qlonglong secuencia);
    void abrirUltimo();
    void botonesAprobacion();
    void cambiarAprobacion(bool aprobar);
    // The '006' voucher the last save posted, through crpComprobante.rpt.
    void ImprimirCausacion();
    bool preguntar(const QString& texto);

    QLineEdit *txtSecuencia, *TxtMes, *txtAno;
    QDateEdit *txtFechaEmision, *txtFecha, *txtFechaRecibido;
    QLineEdit *txtProveedor, *txtNombreProveedor, *txtTelefono;
    QLineEdit *txtNumeroFactura, *txtControlFactura, *txtNotaDebito, *txtNotaCredito, *txtFacturaAfectada;
    QComboBox *CboTransaccion, *cboTipoOperacion;
    QLineEdit *txtExpediente, *txtCompraExenta, *txtBaseImponible, *txtAlicuota, *txtImpuesto, *txtPorcentajeRetencion;
    QGroupBox *fraImpuesto, *fraPorcentaje;
    QRadioButton* optImpuesto[3];
    QRadioButton* optPorcentajeRetenido[2];
    QLabel* lblAprobado;

    std::unique_ptr<ModeloRetencion> modelo_;
    bool mostrando_ = false;
};

} // namespace lib
