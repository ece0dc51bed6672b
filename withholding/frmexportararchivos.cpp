/*
 * Exports the withholding vouchers of one supplier to a file in a chosen folder. Choosing the
 * supplier or changing a date reloads filas_ and the available list, and the user moves items
 * between that list and the send list. The items hold only display text, so at export the first
 * column of the send list is matched against filas_ to get the full vouchers back. The two lists
 * and filas_ must therefore come from the same load, which is why a reload clears all three
 * together. The buttons follow the number of items in the lists and are set again after each
 * change.
 */
#include "withholding/frmexportararchivos.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include "database/conexion.h"
#include "services/archivos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "withholding/exportacionretencion.h"

namespace lib {

namespace {

// 1500, 1200 and 1100 twips at 15 twips a pixel.
constexpr int kAnchos[] = {100, 80, 73};

// Both lists are built here so that they have the same three columns. An item can then move from
// one to the other unchanged, and its first column is the voucher text that the export reads.
QTreeWidget* lista(QWidget* padre, const char* nombre)
{
    auto* l = new QTreeWidget(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setColumnCount(3);
    l->setHeaderLabels({QStringLiteral("Comp Ret"), QStringLiteral("Factura"), QStringLiteral("Fecha")});
    for (int i = 0; i < 3; ++i)
        l->setColumnWidth(i, kAnchos[i]);
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setMinimumSize(270, 220);
    return l;
}

// The images of the items: the second one as the available list is
// filled, the first one once moved.
QIcon imagen(int i)
{
    return QApplication::style()->standardIcon(i == 0 ? QStyle::SP_DialogApplyButton : QStyle::SP_FileIcon);
}

} // namespace

// The helper methods create the widgets and the constructor places them, so each helper must run
// before its widgets are added to a layout. The pointers have no value until then.
frmExportarArchivos::frmExportarArchivos()
{
    setObjectName(QStringLiteral("frmExportarArchivos"));
    setWindowTitle(QStringLiteral("Exportar archivos (Comprobante de retención IVA)"));
    auto* l = new QVBoxLayout(this);
    crearDestino();
    l->addWidget(fraDestino);
    crearListas();
    auto* listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Archivos disponibles:"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Archivos a enviar:"), this), 0, 2);
    listas->addWidget(lstDisponibles, 1, 0);
    auto* medio = new QVBoxLayout;
    medio->addStretch();
    medio->addWidget(cmdAgregar);
    medio->addWidget(cmdQuitar);
    medio->addStretch();
    listas->addLayout(medio, 1, 1);
    listas->addWidget(lstEnviar, 1, 2);
    l->addLayout(listas, 1);
    crearRuta();
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(new QLabel(QStringLiteral("Guardar en:"), this));
    ruta->addWidget(txtRuta, 1);
    ruta->addWidget(cmdBuscar);
    l->addLayout(ruta);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    btnAceptar = crearBoton(this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"));
    btnCancelar = crearBoton(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    pie->addWidget(btnAceptar);
    pie->addWidget(btnCancelar);
    l->addLayout(pie);

    connect(cmdAgregar, &QPushButton::clicked, this, &frmExportarArchivos::Agregar);
    connect(cmdQuitar, &QPushButton::clicked, this, &frmExportarArchivos::Quitar);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmExportarArchivos::Buscar);
    connect(btnAceptar, &QPushButton::clicked, this, &frmExportarArchivos::ExportarComprobantesRetencion);
    connect(btnCancelar, &QPushButton::clicked, this, [this] { descargar(); });
    // Must come last, because it touches both lists and btnAceptar. With the lists still empty it
    // turns off the add, remove and accept buttons.
    habilitarBotones();
}

void frmExportarArchivos::crearDestino()
{
    fraDestino = new QGroupBox(QStringLiteral("Destino:"), this);
    auto* g = new QGridLayout(fraDestino);
    LstDestino = new ComboDatos(fraDestino);
    LstDestino->setObjectName(QStringLiteral("LstDestino"));
    asignarEtiqueta(LstDestino, QStringLiteral("C_OB"));
    dtpFechaDesde = crearSelectorFecha(fraDestino, QStringLiteral("dtpFechaDesde"));
    dtpFechaHasta = crearSelectorFecha(fraDestino, QStringLiteral("dtpFechaHasta"));
    g->addWidget(new QLabel(QStringLiteral("Enviar a:"), fraDestino), 0, 0);
    g->addWidget(LstDestino, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Desde:"), fraDestino), 1, 0);
    g->addWidget(dtpFechaDesde, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Hasta:"), fraDestino), 1, 2, Qt::AlignRight);
    g->addWidget(dtpFechaHasta, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void frmExportarArchivos::crearListas()
{
    lstDisponibles = lista(this, "lstDisponibles");
    lstEnviar = lista(this, "lstEnviar");
    cmdAgregar = crearBoton(this, QStringLiteral("cmdAgregar"), QStringLiteral("Agregar »"));
    cmdQuitar = crearBoton(this, QStringLiteral("cmdQuitar"), QStringLiteral("« Quitar"));
}

void frmExportarArchivos::crearRuta()
{
    txtRuta = crearCaja(this, QStringLiteral("txtRuta"), QStringLiteral("C_OB"), 255, CajaEnterAvanza);
    cmdBuscar = crearBotonLista(this, QStringLiteral("cmdBuscar"));
}

void frmExportarArchivos::Cargar()
{
    sesion().ManejoGenerico = false;
    txtRuta->setText(QDir::toNativeSeparators(retencion::CarpetaIntercambio()));
    const QDate hoy = QDate::currentDate();
    // Both ends of the range start as today. The signals are not connected yet, so setting the
    // dates and filling the suppliers causes no reload.
    dtpFechaDesde->setDate(hoy);
    dtpFechaHasta->setDate(hoy);
    CargarProveedoresRetencion();
    const Sesion& s = sesion();
    // In a branch the window returns before the signals are connected, so a later change of
    // supplier or date loads nothing.
    if (s.EmpresaActual != s.MatrizActual) {
        msgExclamacion(retencion::MsgExportarSoloMatriz);
        descargar();
        return;
    }
    // The reload follows the user's choices from here on.
    connect(LstDestino, &QComboBox::currentIndexChanged, this, &frmExportarArchivos::CargarComprobantesProveedor);
    connect(dtpFechaDesde, &QDateEdit::dateChanged, this, &frmExportarArchivos::CargarComprobantesProveedor);
    connect(dtpFechaHasta, &QDateEdit::dateChanged, this, &frmExportarArchivos::CargarComprobantesProveedor);
}

void frmExportarArchivos::CargarProveedoresRetencion()
{
    ConfigurarControlDatos(LstDestino, sqlProveedoresRetencion(), QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    // Filling a combo box can select its first entry. Clearing the index makes the user choose the
    // supplier, and until then the reload has nothing to look for.
    LstDestino->setCurrentIndex(-1);
}

void frmExportarArchivos::Activar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(false);
}

// Undoes what Activar did; without it the main window would stay without its menu and toolbar
// after this one closes.
void frmExportarArchivos::Descargar()
{
    if (auto* p = frmPrincipal::instancia())
        p->mostrarMenuYBarra(true);
}

void frmExportarArchivos::CargarComprobantesProveedor()
{
    // Leaves before the clearing below, so a date change without a supplier does not touch the
    // lists.
    if (LstDestino->currentText().isEmpty())
        return;
    lstDisponibles->clear();
    lstEnviar->clear();
    // Emptied before the query, so when the query fails the error is shown and filas_ and both
    // lists stay empty together, with no vouchers of the former supplier left behind.
    filas_.clear();
    try {
        const Sesion& s = sesion();
        // The prefix is needed: inside the class the plain name finds the member function of the
        // same name, which takes no arguments.
        filas_ = lib::CargarComprobantesProveedor(Conexion::principal(), s.EmpresaActual, s.MatrizActual,
                                                  LstDestino->textoLigado().toString(), dtpFechaDesde->date(),
                                                  dtpFechaHasta->date());
    } catch (const ErrorBD& e) {
        msgError(e);
    }
    for (const DatosComprobanteRetencion& d : filas_) {
        const ItemComprobante i = itemComprobante(d);
        auto* it = new QTreeWidgetItem(lstDisponibles, {i.Comprobante, i.Factura, i.Fecha});
        it->setIcon(0, imagen(1));
    }
    habilitarBotones();
}

void frmExportarArchivos::mover(QTreeWidget* de, QTreeWidget* a)
{
    // The selected items in the list's order, each left selected in its
    // new list. The list is taken whole and split in one pass: taking the
    // items one by one would shift the rest each time.
    const int n = de->topLevelItemCount();
    // The selection is noted before the items are taken out, since an item outside a tree no
    // longer reports itself as selected. With A, B, C, D and B and D selected this holds false,
    // true, false, true; A and C then go back to the first list, and B and D go to the end of the
    // other.
    QVector<bool> elegido(n);
    for (int i = 0; i < n; ++i)
        elegido[i] = de->topLevelItem(i)->isSelected();
    const QList<QTreeWidgetItem*> todos = de->invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> quedan, van;
    for (int i = 0; i < todos.size(); ++i)
        (elegido[i] ? van : quedan) << todos[i];
    de->addTopLevelItems(quedan);
    a->addTopLevelItems(van);
    for (QTreeWidgetItem* it : std::as_const(van)) {
        // The icon and the selection are set after the insertion because selecting an item works
        // only while it belongs to a tree. Since the same icon is used in both directions, an item
        // sent back to the available list keeps the mark of a moved one until the next reload.
        it->setIcon(0, imagen(0));
        it->setSelected(true);
    }
    habilitarBotones();
}

void frmExportarArchivos::Agregar() { mover(lstDisponibles, lstEnviar); }
void frmExportarArchivos::Quitar() { mover(lstEnviar, lstDisponibles); }

// Accept depends on the send list alone: nothing can be exported while it is empty, however many
// vouchers are available.
void frmExportarArchivos::habilitarBotones()
{
    cmdAgregar->setEnabled(lstDisponibles->topLevelItemCount() > 0);
    cmdQuitar->setEnabled(lstEnviar->topLevelItemCount() > 0);
    btnAceptar->setEnabled(lstEnviar->topLevelItemCount() > 0);
}

void frmExportarArchivos::Buscar()
{
    const QString r = BuscarCarpeta(this, QStringLiteral("Seleccione una carpeta."));
    // A cancelled or blank choice keeps the folder already in the box.
    if (!r.trimmed().isEmpty())
        txtRuta->setText(r);
}

void frmExportarArchivos::ExportarComprobantesRetencion()
{
    if (!ValidarControles(QList<QWidget*>{LstDestino, txtRuta}))
        return;
    // Read in list order from the first column, the text by which comprobantesAEnviar finds the
    // vouchers in filas_.
    QStringList textos;
    for (int i = 0; i < lstEnviar->topLevelItemCount(); ++i)
        textos << lstEnviar->topLevelItem(i)->text(0);
    const Sesion& s = sesion();
    // The lists and their buttons are off while the file is written, so the send list still
    // matches the texts just read when the export ends.
    for (QWidget* w : {static_cast<QWidget*>(lstDisponibles), static_cast<QWidget*>(lstEnviar),
                       static_cast<QWidget*>(cmdAgregar), static_cast<QWidget*>(cmdQuitar),
                       static_cast<QWidget*>(btnAceptar)})
        w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado r = lib::ExportarComprobantesRetencion(
        Conexion::principal(), txtRuta->text().trimmed(), {s.EmpresaActual, s.NombreEmpresaActual}, comprobantesAEnviar(filas_, textos),
        [](const QString& ruta) {
            // The question with the normal pointer.
            QApplication::restoreOverrideCursor();
            const bool si = msgPregunta(QStringLiteral("El archivo ") + ruta
                                            + QStringLiteral(" ya existe. ¿Desea reemplazarlo?"),
                                        QStringLiteral("Información"), false);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return si;
        });
    QApplication::restoreOverrideCursor();
    lstDisponibles->setEnabled(true);
    lstEnviar->setEnabled(true);
    // Only a written file empties the send list; a refusal leaves the
    // choice as it was, to try again.
    if (r.ok())
        lstEnviar->clear();
    // Runs after the possible clear, and is also what turns the three buttons on again. After a
    // success the send list is empty, so remove and accept stay off; after a refusal they come
    // back on with the items still there.
    habilitarBotones();
    if (r.ok())
        msgInformacion(retencion::MsgExportado);
    else
        r.mostrar(this);
}

LIBRANTA_VENTANA(frmExportarArchivos, "frmExportarArchivos", TipoVentana::Hija)

} // namespace lib
