#pragma once
// "Modificar Activo Fijo": the current company's assets in service, a
// record window with generic handling that browses, finds and modifies
// them (category, brand, model, months to depreciate, description). The
// serial is the key and stays locked while modifying; there is no "Nuevo"
// and no deletion: assets come and go with the journal's lines. The months
// already depreciated are shown beside the term, and the save refuses a
// term below them (assets/registroactivos.h).

#include <QLineEdit>

#include "shell/protocolo.h"

class QDateEdit;
class QPlainTextEdit;

namespace lib {

class ComboDatos;

class frmModificarActivoFijo : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmModificarActivoFijo(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpGuardar | OpBuscar; }
    bool Guardar() override;
    void Buscar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    void ContarMesesDepreciados();

protected:
    void Cargar() override;
    void Activar() override;

private:
    QLineEdit* TxtCodigoSerial;
    QLineEdit* TxtTipoActivo;
    ComboDatos* cmbCategoria;
    QLineEdit* TxtMarca;
    QLineEdit* TxtModelo;
    QDateEdit* dtpFecha;
    QDateEdit* dtpFechaDep;
    QLineEdit* TxtMesDep;
    QLineEdit* TxtMesesDrpreciados;
    QPlainTextEdit* txtDescripcion;
};

} // namespace lib
