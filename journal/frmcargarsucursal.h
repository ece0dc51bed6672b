#pragma once
// "Sucursales": the choice of one branch of a head company's group, for
// the company that receives the counterpart lines of an intercompany line
// when the account does not tell it.
//
//   frmCargarSucursal d;
//   d.SucursalPropuesta = cuenta; d.MatrizSucursal = sesion().MatrizActual;
//   d.cargar(); d.exec();
//   if (d.SucursalElegida.isEmpty()) ... // closed without choosing: no branch
//
// Only "Aceptar" with a branch chosen gives one; closed in any other way
// the dialog hands back no branch, so the caller can give up the save.

#include <QDialog>
#include <QString>
#include <optional>

class QPushButton;

namespace lib {

class ComboDatos;

class frmCargarSucursal : public QDialog {
    Q_OBJECT
public:
    explicit frmCargarSucursal(QWidget* padre = nullptr);

    QString MatrizSucursal;     // in: the head company whose branches are listed
    QString SucursalPropuesta;  // in: the branch shown as chosen
    QString SucursalElegida;    // out: the branch chosen with "Aceptar"; empty otherwise

    ComboDatos* cmbSucursal;
    QPushButton* cmdAceptar;

    // The list of the group's branches, the proposed one (else the first)
    // shown as chosen. A failing list stays empty.
    void cargar();
    // "Aceptar": with a branch chosen it is kept and the dialog hides.
    void AceptarSucursal();
    bool ValidarSucursal();

    // The whole protocol: the chosen branch, or nullopt when the dialog
    // was closed without one.
    static std::optional<QString> elegir(const QString& matriz, const QString& propuesta, QWidget* padre = nullptr);
};

} // namespace lib
