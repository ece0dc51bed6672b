/*
 * Lets the user choose the month and year the session works in. The boxes start from the session's
 * period or, lacking one, from today's date. Accepting passes the raw texts to validarPeriodo, and
 * only an accepted result is written to the session and shown in the main window's user panel. A
 * refusal keeps the window open, with the focus where the result asks for it.
 */
#include "shell/frmcambiarperiodo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/periodo.h"
#include "shell/principal.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"

namespace lib {


frmCambiarPeriodo::frmCambiarPeriodo()
{
    setObjectName(QStringLiteral("frmCambiarPeriodo"));
    setWindowTitle(QStringLiteral("Cambiar Periodo"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TxtMesNuevo = new QLineEdit;
    TxtAnoNuevo = new QLineEdit;
    // The validator and the length limits restrict characters only: an empty box or month "13" can
    // still be typed, so the period itself has to be checked in aceptar().
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    TxtMesNuevo->setMaxLength(2);
    TxtAnoNuevo->setMaxLength(4);
    for (QLineEdit* t : {TxtMesNuevo, TxtAnoNuevo}) {
        t->setValidator(digitos);
        t->installEventFilter(this);
    }
    form->addRow(QStringLiteral("Mes Procesar"), TxtMesNuevo);
    form->addRow(QStringLiteral("Año Procesar"), TxtAnoNuevo);
    lay->addLayout(form);
    const BotonesAceptarCancelar b = agregarAceptarCancelar(this, lay, [this] { aceptar(); }, {}, true);
    btnAceptar = b.aceptar;
    btnCancelar = b.cancelar;
    setMinimumWidth(280);
}

void frmCambiarPeriodo::Cargar()
{
    centrarSobrePrincipal(this);
    const Sesion& s = sesion();
    sesion().ManejoGenerico = false;
    const QDate hoy = QDate::currentDate();
    // A month of 0 means the session has no period yet. The year follows the same test, so the two
    // boxes never mix a session value with today's.
    TxtMesNuevo->setText(QString::number(s.MesProceso != 0 ? s.MesProceso : hoy.month()));
    TxtAnoNuevo->setText(QString::number(s.MesProceso != 0 ? s.AnoProceso : hoy.year()));
}

bool frmCambiarPeriodo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        if (auto* t = qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    return Ventana::eventFilter(o, e);
}

void frmCambiarPeriodo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

void frmCambiarPeriodo::aceptar()
{
    Sesion& s = sesion();
    // A caller that wants the checks on another connection must set `conexion` before this runs;
    // otherwise the shared one is used.
    Conexion& c = conexion ? *conexion : Conexion::principal();
    ResultadoPeriodo r;
    try {
        r = validarPeriodo(c, s.EmpresaActual, s.MatrizActual, TxtMesNuevo->text(), TxtAnoNuevo->text(),
                           EsAdministrador(c, s.UsuarioActual));
    } catch (const ErrorBD& e) {
        Resultado::errorGuardar(e).mostrar(this);
        return;
    }
    if (!r.aceptado) {
        // A refusal may come without a message, and then the window just stays open. Likewise the
        // focus moves only when the result names one of the two boxes.
        if (!r.mensaje.isEmpty())
            msgExclamacion(r.mensaje);
        QLineEdit* foco = r.foco == ResultadoPeriodo::FocoMes ? TxtMesNuevo
                          : r.foco == ResultadoPeriodo::FocoAno ? TxtAnoNuevo
                                                                : nullptr;
        if (foco) {
            foco->setFocus();
            if (r.seleccionar)
                foco->selectAll();
        }
        return;
    }
    // Month and year are stored together, after every early return, so a failed attempt leaves the
    // session's period untouched. The panel text is built from the session and therefore has to
    // follow.
    s.MesProceso = r.mes;
    s.AnoProceso = r.ano;
    if (frmPrincipal* p = frmPrincipal::instancia())
        p->fijarPanelUsuario(textoUsuarioPeriodo(s, 8));
    descargar();
}

LIBRANTA_VENTANA(frmCambiarPeriodo, "frmCambiarPeriodo", TipoVentana::Modal)

} // namespace lib
