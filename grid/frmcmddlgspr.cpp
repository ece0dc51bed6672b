/*
 * Builds one modal dialog with three frames and shows just the frame that ModoDialogo selects. A
 * caller takes the instance, fills the combos and sets the mode, then calls mostrar, which
 * prepares the frame, waits for an answer and returns Aceptado; the caller then reads the controls
 * directly. The instance pointer and the test hook live in function statics that the static
 * methods share.
 */
#include "grid/frmcmddlgspr.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lib {

namespace {

frmCmdDlgSpr*& unica()
{
    static frmCmdDlgSpr* d = nullptr;
    return d;
}

std::function<void(frmCmdDlgSpr&)>& gancho()
{
    static std::function<void(frmCmdDlgSpr&)> g;
    return g;
}

} // namespace

frmCmdDlgSpr& frmCmdDlgSpr::instancia()
{
    if (!unica())
        unica() = new frmCmdDlgSpr(QApplication::activeWindow());
    return *unica();
}

bool frmCmdDlgSpr::cargado() { return unica() != nullptr; }

// Clearing the pointer after the delete makes a second call harmless and lets instancia build a
// new dialog with default values.
void frmCmdDlgSpr::descargar()
{
    delete unica();
    unica() = nullptr;
}

void DescargarFrmCmdDlgSpr() { frmCmdDlgSpr::descargar(); }

void frmCmdDlgSpr::setGanchoPrueba(std::function<void(frmCmdDlgSpr&)> g) { gancho() = std::move(g); }

frmCmdDlgSpr::frmCmdDlgSpr(QWidget* padre) : QDialog(padre)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);

    fraIrA = new QGroupBox(this);
    auto* li = new QGridLayout(fraIrA);
    optPrimeraFila = new QRadioButton(QStringLiteral("Primera fila"), fraIrA);
    optUltimaFila = new QRadioButton(QStringLiteral("Ultima fila"), fraIrA);
    optFilaNo = new QRadioButton(QStringLiteral("Fila #:"), fraIrA);
    txtFilaNo = new QLineEdit(fraIrA);
    li->addWidget(optPrimeraFila, 0, 0);
    li->addWidget(optUltimaFila, 1, 0);
    li->addWidget(optFilaNo, 2, 0);
    li->addWidget(txtFilaNo, 2, 1);
    // Changing the option emits toggled twice, once for the button going off and once for the one
    // going on; reacting to the latter runs elegirOpcionFila once per change.
    for (QRadioButton* o : {optPrimeraFila, optUltimaFila, optFilaNo})
        connect(o, &QRadioButton::toggled, this, [this](bool on) { if (on) elegirOpcionFila(); });

    fraBuscar = new QGroupBox(this);
    auto* lb = new QFormLayout(fraBuscar);
    cmbBuscarEn = new QComboBox(fraBuscar);
    txtValor = new QLineEdit(fraBuscar);
    cmbDir = new QComboBox(fraBuscar);
    // The item order is a contract: BuscarValorSpread reads index 0 here as an upward search, and
    // index 0 of cmbCoincide as an exact match.
    cmbDir->addItems({QStringLiteral("Hacia arriba"), QStringLiteral("Hacia abajo"), QStringLiteral("Todo")});
    cmbDir->setCurrentIndex(2);
    cmbCoincide = new QComboBox(fraBuscar);
    cmbCoincide->addItems({QStringLiteral("Exacta"), QStringLiteral("Parcial")});
    cmbCoincide->setCurrentIndex(1);
    lb->addRow(QStringLiteral("Buscar en:"), cmbBuscarEn);
    lb->addRow(QStringLiteral("Valor:"), txtValor);
    lb->addRow(QStringLiteral("Dirección:"), cmbDir);
    lb->addRow(QStringLiteral("Coincidencia:"), cmbCoincide);

    fraOrdenar = new QGroupBox(this);
    auto* lo = new QGridLayout(fraOrdenar);
    const QString rotulos[3] = {QStringLiteral("1er. Orden por:"), QStringLiteral("2do. Orden por:"), QStringLiteral("3er. Orden por:")};
    for (int i = 0; i < 3; ++i) {
        lblOrden[i] = new QLabel(rotulos[i], fraOrdenar);
        cmbOrden[i] = new QComboBox(fraOrdenar);
        cmbOrden[i]->setMinimumWidth(180);
        cmdOrden[i] = new QToolButton(fraOrdenar);
        // Tag holds the direction that direccionOrden returns; arrow and tooltip start in the
        // matching ascending state.
        cmdOrden[i]->setProperty("Tag", QStringLiteral("0"));
        cmdOrden[i]->setArrowType(Qt::UpArrow);
        cmdOrden[i]->setToolTip(QStringLiteral("Ascendente"));
        lo->addWidget(lblOrden[i], i, 0);
        lo->addWidget(cmbOrden[i], i, 1);
        lo->addWidget(cmdOrden[i], i, 2);
        connect(cmdOrden[i], &QToolButton::clicked, this, [this, i] { alternarOrden(i); });
    }

    raiz->addWidget(fraIrA);
    raiz->addWidget(fraBuscar);
    raiz->addWidget(fraOrdenar);
    auto* botones = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("&Aceptar"), this);
    CancelButton = new QPushButton(QStringLiteral("&Cancelar"), this);
    OKButton->setDefault(true);
    botones->addStretch();
    botones->addWidget(OKButton);
    botones->addWidget(CancelButton);
    raiz->addLayout(botones);
    connect(OKButton, &QPushButton::clicked, this, &frmCmdDlgSpr::aceptar);
    connect(CancelButton, &QPushButton::clicked, this, &frmCmdDlgSpr::cancelar);
    txtFilaNo->setEnabled(false);
}

void frmCmdDlgSpr::elegirOpcionFila()
{
    if (optFilaNo->isChecked()) {
        txtFilaNo->setEnabled(true);
        txtFilaNo->setFocus();
    } else {
        txtFilaNo->clear();
        txtFilaNo->setEnabled(false);
    }
}

// Tag is read once before it is overwritten, so the three changes agree: "0" becomes "1" with a
// down arrow and the descending tooltip, and the next click turns all three back.
void frmCmdDlgSpr::alternarOrden(int i)
{
    const bool asc = cmdOrden[i]->property("Tag").toString() == QLatin1String("0");
    cmdOrden[i]->setProperty("Tag", asc ? QStringLiteral("1") : QStringLiteral("0"));
    cmdOrden[i]->setArrowType(asc ? Qt::DownArrow : Qt::UpArrow);
    cmdOrden[i]->setToolTip(asc ? QStringLiteral("Descendente") : QStringLiteral("Ascendente"));
}

QString frmCmdDlgSpr::direccionOrden(int i) const { return cmdOrden[i]->property("Tag").toString(); }

void frmCmdDlgSpr::activar()
{
    // Reset on each showing, so that closing the window from its title bar counts as a cancel even
    // if the previous use was accepted.
    Aceptado = false;
    fraIrA->hide();
    fraBuscar->hide();
    fraOrdenar->hide();
    switch (ModoDialogo) {
    case ModoIrAFila:
        setWindowTitle(QStringLiteral("Ir a fila"));
        txtFilaNo->clear();
        fraIrA->show();
        break;
    case ModoBuscar:
        setWindowTitle(QStringLiteral("Buscar valor"));
        fraBuscar->show();
        // The value of the last search is kept but selected, so typing replaces it.
        txtValor->selectAll();
        txtValor->setFocus();
        break;
    default:
        setWindowTitle(QStringLiteral("Ordenar filas"));
        fraOrdenar->show();
        cmbOrden[0]->setFocus();
        break;
    }
    adjustSize();
}

// Repeats the focus choice of activar, which ran while the dialog was still hidden.
void frmCmdDlgSpr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (ModoDialogo == ModoBuscar)
        txtValor->setFocus();
    else if (ModoDialogo == ModoOrdenar)
        cmbOrden[0]->setFocus();
}

bool frmCmdDlgSpr::mostrar()
{
    activar();
    // The hook takes the place of exec and runs after activar, so it finds the same frame a user
    // would see; if it calls neither aceptar nor cancelar, the result is false.
    if (gancho()) {
        gancho()(*this);
        return Aceptado;
    }
    exec();
    return Aceptado;
}

void frmCmdDlgSpr::aceptar()
{
    // mostrar returns this flag and ignores the code of exec, so it must be set before the dialog
    // closes.
    Aceptado = true;
    hide();
    if (isModal())
        done(QDialog::Accepted);
}

void frmCmdDlgSpr::cancelar()
{
    Aceptado = false;
    hide();
    done(QDialog::Rejected);
}

} // namespace lib
