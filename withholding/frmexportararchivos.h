#pragma once
// "Exportar archivos (Comprobante de retención IVA)": the head company
// writes one supplier's withholding vouchers of a range of emission dates
// into the exchange file ComprobanteRetencion.xml of a chosen folder. Not
// a record window: no toolbar, its own buttons; the main window's menu
// and toolbar are hidden while it is in front. The rules are
// withholding/exportacionretencion.h; nothing is written to the database.

#include <QVector>

#include "shell/ventana.h"
#include "withholding/comprobantesretencion.h"

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace lib {

class ComboDatos;

class frmExportarArchivos : public Ventana {
    Q_OBJECT
public:
    frmExportarArchivos();

    // The supplier's vouchers of the two days into the available list
    // (the send list emptied); nothing without a supplier.
    void CargarComprobantesProveedor();
    // The selected items to the send list, and back.
    void Agregar();
    void Quitar();
    // Writes the file of the send list's vouchers.
    void ExportarComprobantesRetencion();
    void Buscar();

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;

private:
    void crearDestino();
    void crearListas();
    void crearRuta();
    void CargarProveedoresRetencion();
    void mover(QTreeWidget* de, QTreeWidget* a);
    void habilitarBotones();

    QGroupBox* fraDestino;
    ComboDatos* LstDestino;
    QDateEdit* dtpFechaDesde;
    QDateEdit* dtpFechaHasta;
    QTreeWidget* lstDisponibles;
    QTreeWidget* lstEnviar;
    QLineEdit* txtRuta;
    QPushButton* cmdBuscar;
    QPushButton* cmdAgregar;
    QPushButton* cmdQuitar;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    // The vouchers of the last filling of the available list.
    QVector<DatosComprobanteRetencion> filas_;
};

} // namespace lib
