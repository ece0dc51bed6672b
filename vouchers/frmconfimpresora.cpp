#include "vouchers/frmconfimpresora.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "reports/imprimir.h"
#include "services/sesion.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "vouchers/impresoracheque.h"

namespace lib {

frmConfImpresora::frmConfImpresora()
{
    setObjectName(QStringLiteral("frmConfImpresora"));
    setWindowTitle(QStringLiteral("Configurar Impresora de Cheques"));
    auto* lay = new QVBoxLayout(this);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Impresoras")});
    ListView1->setRootIsDecorated(false);
    ListView1->setMinimumWidth(320);
    ListView1->header()->setStretchLastSection(true);
    TxtNombreImpresoraCheque = new QLineEdit(this);
    TxtNombreImpresoraCheque->setObjectName(QStringLiteral("TxtNombreImpresoraCheque"));
    TxtNombreImpresoraCheque->setReadOnly(true);
    chkPredterminada = new QCheckBox(QStringLiteral("Usar impresora predeterminada"), this);
    chkPredterminada->setObjectName(QStringLiteral("chkPredterminada"));
    lay->addWidget(ListView1);
    lay->addWidget(TxtNombreImpresoraCheque);
    lay->addWidget(chkPredterminada);
    const BotonesAceptarCancelar b = agregarAceptarCancelar(this, lay, [this] { aceptar(); }, {}, true);
    cmdAceptar = b.aceptar;
    cmdCancelar = b.cancelar;

    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { alElegir(item); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { alElegir(item); });
    connect(chkPredterminada, &QCheckBox::toggled, this, &frmConfImpresora::alMarcarPredeterminada);
}

void frmConfImpresora::Cargar()
{
    sesion().ManejoGenerico = false;
    cargando_ = true;
    const QString guardada = ImpresoraChequeGuardada();
    for (const QString& n : Impresoras::nombres()) {
        auto* item = new QTreeWidgetItem(ListView1, {n});
        // The stored printer is chosen in the list when it is installed; a
        // stored name no longer installed is only shown in the box.
        if (n == guardada)
            ListView1->setCurrentItem(item);
    }
    TxtNombreImpresoraCheque->setText(guardada);
    cargando_ = false;
    const QString predeterminada = Impresoras::predeterminada();
    if (!predeterminada.isEmpty() && predeterminada == TxtNombreImpresoraCheque->text())
        chkPredterminada->setChecked(true);
}

void frmConfImpresora::alElegir(QTreeWidgetItem* item)
{
    if (cargando_ || !item || !ListView1->isEnabled())
        return;
    TxtNombreImpresoraCheque->setText(item->text(0));
}

void frmConfImpresora::alMarcarPredeterminada(bool marcada)
{
    if (marcada)
        TxtNombreImpresoraCheque->setText(Impresoras::predeterminada());
    ListView1->setEnabled(!marcada);
}

void frmConfImpresora::aceptar()
{
    GuardarImpresoraCheque(TxtNombreImpresoraCheque->text());
    descargar();
}

void frmConfImpresora::Activar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(false);
}

void frmConfImpresora::Descargar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(true);
    frmPrincipal::descargarHerramientasGrilla();
}

void frmConfImpresora::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

LIBRANTA_VENTANA(frmConfImpresora, "frmConfImpresora", TipoVentana::Hija)

} // namespace lib
