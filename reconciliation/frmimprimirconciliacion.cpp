/*
 * Offers the reconciliation lists as radio buttons and turns the chosen one into a report preview.
 * The position of a button is the numeric value of its ListaConciliacion, and opcion() and
 * elegir() convert between them by cast. imprimir() builds the record source first, then closes
 * the window, then runs the report; the account and the report folder come from the session, which
 * must hold them beforehand.
 */
#include "reconciliation/frmimprimirconciliacion.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolBar>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/opciones.h"

namespace lib {

namespace {
// Shared by the whole program and empty at start. What a test stores stays until it is replaced,
// so the test should pass an empty function when it ends.
std::function<void(frmImprimirConciliacion&)> gancho;
}

void frmImprimirConciliacion::setGanchoPrueba(std::function<void(frmImprimirConciliacion&)> g) { gancho = std::move(g); }
const std::function<void(frmImprimirConciliacion&)>& frmImprimirConciliacion::ganchoPrueba() { return gancho; }

frmImprimirConciliacion::frmImprimirConciliacion()
{
    setObjectName(QStringLiteral("frmImprimirConciliacion"));
    setWindowTitle(QStringLiteral("Imprimir Conciliación"));
    auto* l = new QVBoxLayout(this);
    tlbregistro = new QToolBar(this);
    tlbregistro->setObjectName(QStringLiteral("tlbregistro"));
    tlbregistro->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* imprimirA = tlbregistro->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), opcion::Imprimir);
    imprimirA->setObjectName(opcion::Imprimir);
    QAction* salir = tlbregistro->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), opcion::Salir);
    salir->setObjectName(opcion::Salir);
    connect(imprimirA, &QAction::triggered, this, &frmImprimirConciliacion::imprimir);
    connect(salir, &QAction::triggered, this, [this] { descargar(); });
    l->setMenuBar(tlbregistro);
    auto* marco = new QGroupBox(this);
    auto* m = new QVBoxLayout(marco);
    // The order is a contract with ListaConciliacion: the third text, at index 2, is read back as
    // ListaConciliacion(2). Reordering the texts alone would print the wrong list.
    const QStringList textos = {QStringLiteral("Documentos  sin conciliar en la empresa"),
                                QStringLiteral("Documentos sin Conciliar del Banco"),
                                QStringLiteral("Documento por revisar de la empresa"),
                                QStringLiteral("Documentos por revisar del banco"), QStringLiteral("Conciliación Bancaria")};
    for (int i = 0; i < textos.size(); ++i) {
        auto* o = new QRadioButton(textos[i], marco);
        o->setObjectName(QStringLiteral("OptRevisar_%1").arg(i));
        m->addWidget(o);
        OptRevisar << o;
    }
    // Buttons under one parent exclude each other, so from here on one is checked and opcion()
    // finds it in its loop.
    OptRevisar[0]->setChecked(true);
    l->addWidget(marco);
    setMinimumWidth(340);
}

void frmImprimirConciliacion::Cargar() {}

ListaConciliacion frmImprimirConciliacion::opcion() const
{
    for (int i = 0; i < OptRevisar.size(); ++i)
        if (OptRevisar[i]->isChecked())
            return ListaConciliacion(i);
    return ListaConciliacion::Todas;
}

// The value indexes the buttons with no range check, so it must be one that has a button, 0 to 4.
void frmImprimirConciliacion::elegir(ListaConciliacion l) { OptRevisar[int(l)]->setChecked(true); }

void frmImprimirConciliacion::imprimir()
{
    OrigenReporte o;
    try {
        // Done while the window is still open, so a failure shows its message and leaves the user
        // able to choose again.
        o = origenConciliacion(opcion(), DatosReporteConciliacion::deLaSesion(Conexion::principal(), sesion().CuentaConciliacion));
    } catch (const std::exception& e) {
        // The exception may have skipped the code that restores a wait cursor; with no override
        // cursor set, Qt does nothing here.
        QApplication::restoreOverrideCursor();
        msgError(e);
        return;
    }
    descargar();
    try {
        ImprimirReporte(o, RutaReporteEnCarpeta(sesion().RutaReporteActual + QStringLiteral("/crpConciliacion.rpt")),
                        QStringLiteral("Conciliación"), ReporteVistaPrevia, 1, QString(), true, 1, QString());
    } catch (const std::exception& e) {
        msgError(e);
    }
}

void frmImprimirConciliacion::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    if ((e->modifiers() & Qt::AltModifier) && e->key() == Qt::Key_I) {
        imprimir();
        return;
    }
    Ventana::keyPressEvent(e);
}

} // namespace lib
