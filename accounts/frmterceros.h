#pragma once
// The third-party window (frmTercero) and the quick-add dialog
// (frmIncTercero) through which the journal entry, the intercompany editor
// and the IVA withholding voucher create a third party they do not find.
//
// A caller of the dialog, once the user has agreed to create the code:
//
//   const TerceroCreado t = frmIncTercero::incluir(codigoTecleado);
//   if (t.creado()) { txtTercero->setText(t.Codigo); txtNombreTercero->setText(t.Nombre); ... }
//   else            { txtNombreTercero->clear(); txtTercero->setFocus(); txtTercero->selectAll(); }

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "accounts/terceros.h"
#include "shell/etiquetas.h"
#include "shell/protocolo.h"
#include "shell/ventana.h"

class QBoxLayout;

namespace lib {

class BarraRegistro;

// The data controls both windows share, with their tags, limits and tab
// order (code, then person type).
struct ControlesTercero {
    QLineEdit* txtCodigo = nullptr;
    QComboBox* cmbTipoPersona = nullptr;
    QWidget* txtNombre = nullptr;     // a text box in the window, multi-line in the dialog
    QWidget* txtDireccion = nullptr;
    QLineEdit* TxtTelefono1 = nullptr;
    QLineEdit* TxtTelefono2 = nullptr;
    ComboDatos* cmbContribuyente = nullptr;
    QCheckBox* chkReteFuente = nullptr;
    QCheckBox* chkReteIVA = nullptr;
    QCheckBox* chkTributario = nullptr;

    void construirControles(QWidget* ventana, QBoxLayout* lay, bool multilinea);
    // The controls in the order the generic handling walks them.
    QList<QWidget*> controlesEnOrden() const;
    DatosTercero datosTercero() const;
    // Saves the record through the rule class (Terceros::guardar): a
    // refusal is shown (the tax-authority one clears its box) and gives
    // false; after a save the boxes show what was stored.
    bool guardarTercero(QWidget* ventana, const DatosTercero& d, bool nuevo);
    // The same with the outcome of a save already run (a window whose own
    // rule class saves through Terceros::guardar).
    bool guardado(QWidget* ventana, const DatosTercero& d, const Resultado& r);
    // Binds the regime list.
    void CargarRegimenes();
};

class frmTercero : public VentanaRegistro, public ControlesTercero {
    Q_OBJECT
public:
    explicit frmTercero(QWidget* padre = nullptr);
    void Cargar() override;
    Operaciones operaciones() const override { return OpGuardar | OpEliminar | OpImprimir; }
    bool Guardar() override;
    bool Eliminar() override;
    void Imprimir() override;
};

class frmIncTercero : public Ventana, public ControlesTercero {
    Q_OBJECT
public:
    explicit frmIncTercero(QWidget* padre = nullptr);

    // Opens the dialog for the code the caller could not find, waits until
    // it closes and returns the hand-over.
    static TerceroCreado incluir(const QString& codigo);

    // The hand-over: empty until a save has succeeded.
    const TerceroCreado& terceroCreado() const { return creado_; }
    BarraRegistro* tlbregistro() const { return barra_; }

    bool Guardar();
    void Cancelar();

signals:
    void cerrado(const lib::TerceroCreado& t);

protected:
    void Cargar() override;
    void Descargar() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void opcion(const QString& clave);
    bool tecla(QObject* o, QKeyEvent* k);

    BarraRegistro* barra_ = nullptr;
    TerceroCreado creado_;
};

} // namespace lib
