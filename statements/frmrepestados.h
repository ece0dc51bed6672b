#pragma once
// The four statement windows: "Balance General" (plain or comparative, by
// the menu node that opened it), "Perdidas y Ganancias", "Balance de
// Prueba" and "Mayor Analitico". Each holds a period, a level, a few flags
// and, in the last two, an account range; its toolbar's "Imprimir" runs the
// statement (statements/estados.h) through the report runner. They derive
// from the report window's frame (shell/ventanareporte.h): its year box,
// month list, "Consolidado" and account range.
//
// Controls are reached by object name: txtAno, cmbMes, Option1..Option4,
// chkConsolidado, CheckMostrar (ChkMostrar in the trial balance),
// chkAntesDelCierre, chkSinCierre, txtDesdeCta, txtHastaCta.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "shell/ventanareporte.h"
#include "statements/cierre.h"
#include "statements/estados.h"

namespace lib {

class frmRepEstado : public VentanaReporte {
    Q_OBJECT
public:
    enum class Tipo { BalanceGeneral, PerdidasYGanancias, BalanceDePrueba, MayorAnalitico };

    Operaciones operaciones() const override { return OpImprimir; }
    void Imprimir() override;

    Tipo tipo() const { return tipo_; }
    // The level chosen: the longest code (balance sheet, P&L: 2, 4, 6) or
    // the level number (trial balance, ledger: 1-4).
    int NivelCuenta() const { return nivel_; }
    int DigitosCuenta() const { return digitos_; }
    // The statement "Imprimir" runs now (balance sheet: by the window's mode;
    // nothing for a mode other than 2 or 3).
    std::optional<Estado> estadoElegido() const;
    // What "Imprimir" hands to the statement.
    ParametrosEstado parametros() const;

protected:
    frmRepEstado(Tipo t, const QString& nombre, const QString& titulo, QWidget* padre);
    void Cargar() override;
    void Activar() override;
    // The balance sheet takes its mode (and caption) from the node that
    // opened or re-opened it.
    virtual void tomarModo() {}

    // The closing box of the P&L and the trial balance, re-evaluated on
    // every change of month or year.
    void VerificarCierreEjercicio();

    QLineEdit* txtAno = nullptr;
    QComboBox* cmbMes = nullptr;
    QGroupBox* fraNivel = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QCheckBox* chkConsolidado = nullptr;
    QCheckBox* CheckMostrar = nullptr;
    QCheckBox* chkCierre = nullptr;          // chkAntesDelCierre or chkSinCierre
    QGroupBox* fraCuentas = nullptr;
    QLineEdit* txtDesdeCta = nullptr;
    QLineEdit* txtHastaCta = nullptr;
    QString nodo_;

private:
    bool esBalanceDeCuentas() const { return tipo_ == Tipo::BalanceDePrueba || tipo_ == Tipo::MayorAnalitico; }
    void elegirNivel(int valor);

    Tipo tipo_;
    int nivel_ = kLargoSubcuenta;
    int digitos_ = 0;
};

class frmRepBalanceGeneral : public frmRepEstado {
    Q_OBJECT
public:
    explicit frmRepBalanceGeneral(QWidget* padre = nullptr);
    int modoReporte() const { return modo_; }

protected:
    void tomarModo() override;

private:
    friend class frmRepEstado;
    int modo_ = 0;
};

class frmRepPerdidasyGanancias : public frmRepEstado {
    Q_OBJECT
public:
    explicit frmRepPerdidasyGanancias(QWidget* padre = nullptr);
};

class frmRepBalancedePrueba : public frmRepEstado {
    Q_OBJECT
public:
    explicit frmRepBalancedePrueba(QWidget* padre = nullptr);
};

class frmRepMayorAnalitico : public frmRepEstado {
    Q_OBJECT
public:
    explicit frmRepMayorAnalitico(QWidget* padre = nullptr);
};

// The balance sheet's statement for a mode of the menu: 2 plain, 3
// comparative, nothing for any other value.
std::optional<Estado> estadoDeModo(int modoReporte);
// The balance-sheet window's caption for a mode.
QString tituloDeModo(int modoReporte);

} // namespace lib
