/*
 * Runs two corrections on third parties: one window moves the movements of one third party to
 * another, the other gives a third party a new code. Both turn generic handling off, load the
 * toolbar themselves and fill their boxes from the same lookup list. Each then validates its
 * controls, asks for confirmation and calls CorreccionTerceros through reglas(). They end
 * differently: after a move the first window is unloaded, while the second clears itself and waits
 * for another search.
 */
#include "accounts/frmcorregirtercero.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/correcciones.h"
#include "accounts/terceros.h"
#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {

// Builds a fresh object on each call, so the user passed is the one in the session at the moment
// of the correction, not when the window was opened.
CorreccionTerceros reglas() { return CorreccionTerceros(Conexion::principal(), sesion().UsuarioActual); }

} // namespace

// ---------------------------------------------------------------- moving the lines

frmCorregirMovTercero::frmCorregirMovTercero(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCorregirMovTercero"));
    setWindowTitle(QStringLiteral("Corregir Movimientos de Tercero"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    auto* g = new QGridLayout(Frame1);
    // The four boxes of this window are created with CajaSoloLectura; their contents come from
    // Buscar, through the two list buttons.
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), tercero::LargoCodigo,
                          CajaSoloLectura);
    txtCodigo->setMinimumWidth(140);
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), tercero::LargoNombre,
                          CajaSoloLectura);
    txtNombre->setMinimumWidth(320);
    cmdTerceroAnterior = crearBotonLista(Frame1, QStringLiteral("cmdTerceroAnterior"));
    TxtNuevoCodigo = crearCaja(Frame1, QStringLiteral("TxtNuevoCodigo"), QStringLiteral("C_OB_Codigo"),
                               tercero::LargoCodigo, CajaSoloLectura);
    TxtNuevoCodigo->setMinimumWidth(140);
    TxtNombreNuevo = crearCaja(Frame1, QStringLiteral("TxtNombreNuevo"), QStringLiteral("C_OB_Nombre"),
                               tercero::LargoNombre, CajaSoloLectura);
    TxtNombreNuevo->setMinimumWidth(320);
    cmdTerceroNuevo = crearBotonLista(Frame1, QStringLiteral("cmdTerceroNuevo"));
    chkEliminarTercero = new QCheckBox(QStringLiteral("Eliminar tercero anterior"), Frame1);
    chkEliminarTercero->setObjectName(QStringLiteral("chkEliminarTercero"));
    g->addWidget(new QLabel(QStringLiteral("Tercero Anterior"), Frame1), 0, 0);
    g->addWidget(txtCodigo, 0, 1);
    g->addWidget(cmdTerceroAnterior, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), Frame1), 1, 0);
    g->addWidget(txtNombre, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Tercero Nuevo"), Frame1), 2, 0);
    g->addWidget(TxtNuevoCodigo, 2, 1);
    g->addWidget(cmdTerceroNuevo, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), Frame1), 3, 0);
    g->addWidget(TxtNombreNuevo, 3, 1, 1, 3);
    g->addWidget(chkEliminarTercero, 4, 1, 1, 3);
    g->setColumnStretch(3, 1);
    l->addWidget(Frame1);
    l->addStretch();
    declararControles({txtCodigo, txtNombre, TxtNuevoCodigo, TxtNombreNuevo});

    // One Buscar serves both sides; each button passes the pair of boxes it should fill.
    connect(cmdTerceroAnterior, &QPushButton::clicked, this, [this] { Buscar(txtCodigo, txtNombre); });
    connect(cmdTerceroNuevo, &QPushButton::clicked, this, [this] { Buscar(TxtNuevoCodigo, TxtNombreNuevo); });
    // Both code boxes report to the same slot, so the two third parties can be picked in either
    // order.
    connect(txtCodigo, &QLineEdit::textChanged, this, &frmCorregirMovTercero::habilitarAprobar);
    connect(TxtNuevoCodigo, &QLineEdit::textChanged, this, &frmCorregirMovTercero::habilitarAprobar);
}

void frmCorregirMovTercero::Cargar()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
}

void frmCorregirMovTercero::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

// Needs both codes: after the first pick one box is still empty and nothing happens, and the
// second pick enables the button. It never disables it, and Buscar never writes an empty code, so
// a later pick cannot undo the condition.
void frmCorregirMovTercero::habilitarAprobar()
{
    if (!txtCodigo->text().isEmpty() && !TxtNuevoCodigo->text().isEmpty())
        tlbregistro()->habilitar(opcion::Aprobar, true);
}

// Leaves the boxes alone when nothing was chosen, so an earlier pick survives a cancelled search.
// Errors are caught and shown here because this runs from a button's signal, and Qt does not
// support exceptions leaving a slot.
void frmCorregirMovTercero::Buscar(QLineEdit* codigo, QLineEdit* nombre)
{
    try {
        const QStringList r = Protocolo::principal().mostrarCatalogo(CorreccionTerceros::sqlTerceros(), {});
        // The size is tested first, which makes r[0] and r[1] valid below.
        if (r.size() < 2 || r[0].isEmpty())
            return;
        // Setting the code fires textChanged and runs habilitarAprobar before the name is in
        // place; that works because only the codes are examined there.
        codigo->setText(r[0]);
        nombre->setText(r[1]);
    } catch (const std::exception& e) {
        msgError(e);
    }
}

// Returns true only when the movements were moved. A failed validation, a "no" to the question or
// a refusal each leave the window open with its picks intact.
bool frmCorregirMovTercero::mover()
{
    if (!ValidarControles(*this))
        return false;
    if (!msgPregunta(QStringLiteral("Esta seguro de corregir el movimiento del tercero?"), QStringLiteral("Corregir Movimiento")))
        return false;
    // The check box travels with the move, so removing the old third party is left to the same
    // call and not done as a separate step here.
    const Resultado r = reglas().moverMovimientos(txtCodigo->text(), TxtNuevoCodigo->text(), chkEliminarTercero->isChecked());
    if (!r) {
        r.mostrar(this);
        return false;
    }
    msgInformacion(correccion_tercero::MsgMovidos, QStringLiteral("Informacion"));
    descargar();
    return true;
}

// ---------------------------------------------------------------- changing a code

frmCorregirTercero::frmCorregirTercero(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCorregirTercero"));
    setWindowTitle(QStringLiteral("Corregir Tercero"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    txtCodigo = crearCaja(Frame1, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), tercero::LargoCodigo,
                          CajaSoloLectura);
    txtCodigo->setMinimumWidth(140);
    txtNombre = crearCaja(Frame1, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), tercero::LargoNombre,
                          CajaSoloLectura);
    txtNombre->setMinimumWidth(320);
    // The only box of this window meant for typing; the current code and name come from the
    // lookup.
    TxtNuevoCodigo = crearCaja(Frame1, QStringLiteral("TxtNuevoCodigo"), QStringLiteral("C_OB_Codigo"),
                               tercero::LargoCodigo);
    TxtNuevoCodigo->setMinimumWidth(140);
    g->addWidget(new QLabel(QStringLiteral("Código"), Frame1), 0, 0);
    g->addWidget(txtCodigo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), Frame1), 1, 0);
    g->addWidget(txtNombre, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Nuevo Código"), Frame1), 2, 0);
    g->addWidget(TxtNuevoCodigo, 2, 1);
    g->setColumnStretch(2, 1);
    l->addWidget(Frame1);
    l->addStretch();
    declararControles({txtCodigo, txtNombre, TxtNuevoCodigo});
    connect(TxtNuevoCodigo, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}

// Opens locked: until Buscar finds a third party there is no code to change.
void frmCorregirTercero::Cargar()
{
    setManejoGenerico(false);
    CargarBarra(sesion().NodoActual, *this);
    // Disabled separately from the frame: in Qt a child disabled explicitly stays disabled when
    // its parent is enabled again, so Buscar has to enable both.
    TxtNuevoCodigo->setEnabled(false);
    Frame1->setEnabled(false);
}

void frmCorregirTercero::Descargar() { frmPrincipal::descargarHerramientasGrilla(); }

void frmCorregirTercero::Buscar()
{
    try {
        const QStringList r = Protocolo::principal().mostrarCatalogo(CorreccionTerceros::sqlTerceros(), {});
        if (r.size() < 2 || r[0].isEmpty()) {
            txtNombre->clear();
            return;
        }
        // Reached only with a usable row, so a cancelled search does not put the toolbar into its
        // editing state.
        EstadoBarra(EstadoEditando, *this);
        txtCodigo->setText(r[0]);
        txtNombre->setText(r[1]);
        // The frame and the box must be enabled before setFocus, because a disabled widget does
        // not take the focus.
        Frame1->setEnabled(true);
        TxtNuevoCodigo->setEnabled(true);
        TxtNuevoCodigo->setFocus();
    } catch (const std::exception& e) {
        msgError(e);
    }
}

bool frmCorregirTercero::Guardar()
{
    if (!ValidarControles(*this))
        return false;
    // The new code is checked before the question, so the user is not asked to confirm one that
    // would be refused. The check is static and needs no reglas() object.
    if (const Resultado r = CorreccionTerceros::validarNuevoCodigo(TxtNuevoCodigo->text()); !r) {
        r.mostrar(this);
        return false;
    }
    if (!msgPregunta(QStringLiteral("Esta seguro de corregir el codigo del tercero?"), QStringLiteral("Corregir tercero")))
        return true;
    if (const Resultado r = reglas().cambiarCodigo(txtCodigo->text(), TxtNuevoCodigo->text()); !r) {
        r.mostrar(this);
        return false;
    }
    // Cancelar doubles as the reset after a successful change, so the next correction has to start
    // with a new search.
    Cancelar();
    return true;
}

// Undoes what Buscar set up: the boxes are emptied, the new code box and the frame are locked as
// Cargar left them, and the toolbar goes back to navigating.
void frmCorregirTercero::Cancelar()
{
    txtCodigo->clear();
    txtNombre->clear();
    TxtNuevoCodigo->clear();
    TxtNuevoCodigo->setEnabled(false);
    Frame1->setEnabled(false);
    EstadoBarra(EstadoNavegando, *this);
}

LIBRANTA_VENTANA(frmCorregirMovTercero, "frmCorregirMovTercero", TipoVentana::Hija)
LIBRANTA_VENTANA(frmCorregirTercero, "frmCorregirTercero", TipoVentana::Hija)

} // namespace lib
