#pragma once
// "Seleccionar Empresa": the companies the user may take, head companies
// with their branches beneath. Accepting takes the company exactly as the
// company choice does (session row, company data, period).

#include "shell/ventana.h"

class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lib {

class Conexion;

class frmSeleccionarEmpresa : public Ventana {
    Q_OBJECT
public:
    frmSeleccionarEmpresa();
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QGroupBox* Frame4 = nullptr;
    Conexion* conexion = nullptr;

    // The node of a company code ("M-"/"S-" + code), or null.
    QTreeWidgetItem* nodo(const QString& clave) const;

public slots:
    void aceptar();

protected:
    void Cargar() override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace lib
