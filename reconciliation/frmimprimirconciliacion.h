#pragma once
// "Imprimir Conciliación" (frmImprimirConciliacion): the choice of the
// reconciliation list to print, modal, opened by the reconciliation
// window's "Imprimir" for the account in CuentaConciliacion. Its own
// toolbar holds "Imprimir" and "Salir". The record source is
// origenConciliacion (reporteconciliacion.h); the runner previews
// crpConciliacion.rpt.

#include <QVector>
#include <functional>

#include "reconciliation/reporteconciliacion.h"
#include "shell/ventana.h"

class QRadioButton;
class QToolBar;

namespace lib {

class frmImprimirConciliacion : public Ventana {
    Q_OBJECT
public:
    frmImprimirConciliacion();

    ListaConciliacion opcion() const;
    void elegir(ListaConciliacion l);
    // The toolbar's "Imprimir": the record source of the chosen list, the
    // window closed, the report previewed.
    void imprimir();

    // Tests: called instead of showing the window modally.
    static void setGanchoPrueba(std::function<void(frmImprimirConciliacion&)> g);
    static const std::function<void(frmImprimirConciliacion&)>& ganchoPrueba();

protected:
    void Cargar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QToolBar* tlbregistro;
    QVector<QRadioButton*> OptRevisar;
};

} // namespace lib
