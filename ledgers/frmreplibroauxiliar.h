#pragma once
// "Libros Auxiliares": the window of the monthly auxiliary ledger (mode 1,
// "Libro Auxiliar") and of the balances by third party (mode 3, "Saldos
// por Terceros"). Two menu nodes open it; the mode belongs to the window,
// taken with its caption from the node that opened it last (ModoReporte,
// which the main window sets from the node's caption), and "Imprimir"
// prints the report of that mode. Mode 2 ("Auxiliar Analitico") prints
// nothing.

#include "ledgers/libroauxiliar.h"
#include "shell/ventanareporte.h"

namespace lib {

class frmRepLibroAuxiliar : public VentanaReporte {
    Q_OBJECT
public:
    enum Modo : int { ModoAuxiliar = 1, ModoAnalitico = 2, ModoSaldosTerceros = 3 };

    explicit frmRepLibroAuxiliar(QWidget* padre = nullptr);
    void Imprimir() override;
    int modo() const { return modo_; }
    // The run the controls describe (year already checked).
    ConsultaLibro consulta(int ano) const;

    QComboBox* cmbMes;
    QLineEdit* txtAno;
    QCheckBox* chkConsolidado;
    RangoCodigos cuentas;
    RangoCodigos terceros;

protected:
    void Cargar() override;
    void AbiertaDesdeMenu() override;

private:
    void tomarModo();
    int modo_ = 0;
};

} // namespace lib
