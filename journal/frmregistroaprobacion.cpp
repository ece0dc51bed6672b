// The journal-entry window's operations on the whole voucher: Aprobar (the
// checks, the question, the approval service, the print, the reset),
// Imprimir with the ISLR receipt, and Buscar (modify or copy a posted
// voucher). The rules are AprobacionComprobante, ImpresionRegistro and
// ReaperturaComprobante; this file only wires them to the window.

#include <QApplication>
#include <QDateTime>

#include "database/conexion.h"
#include "journal/aprobacion.h"
#include "journal/frmcargarregistro.h"
#include "journal/frmopcionregistro.h"
#include "journal/frmregistro.h"
#include "journal/impresionregistro.h"
#include "journal/reapertura.h"
#include "services/derechos.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/ventana.h"
#include "vouchers/frmimprimircomp.h"

namespace lib {

namespace {

// The cursor is restored before the box appears, so that the user does not answer it under the
// wait cursor. Qt ignores the call when no override cursor is set, which is the case for the
// printing failures.
void mostrarFallo(const std::exception& e, QWidget* w)
{
    QApplication::restoreOverrideCursor();
    Mensajes::mostrar(mensajeDeError(e, Icono::Critico, aprobacion::TituloError), w);
}

// The braces fill ComprobanteImpreso by position, so the order here must follow its declaration.
// Type and number are trimmed because they identify the posted voucher in the print queries.
ComprobanteImpreso identidad(const ModeloRegistro& m)
{
    const ContextoRegistro& x = m.contexto();
    return {x.EmpresaActual, x.MatrizActual, m.texto(Campo::CodigoComprobante).trimmed(), m.TxtNumero.trimmed(),
            m.UsuarioCreador, x.AnoProceso, x.MesProceso};
}

} // namespace

// ---------------------------------------------------------------- approval

void frmRegistro::Aprobar()
{
    // The order matters: check, warn, ask, post, print, reset. Until aprobar succeeds, every
    // return leaves the pending voucher in place.
    if (!modelo_)
        return;
    ModeloRegistro& m = *modelo_;
    AprobacionComprobante a(Conexion::principal(), m.contexto());
    // The check works on the lines and totals the model already holds. A refusal with no text
    // means there is nothing to post and ends silently.
    const Resultado revision = a.revisar(int(m.lineas().size()), m.totales().debito, m.totales().credito);
    if (!revision) {
        if (revision.mensaje().isEmpty())
            return;   // nothing to post
        Mensajes::mostrar({revision.mensaje(), revision.titulo(), revision.icono(), BtnAceptar, 0}, this);
        // The model is changed first and mostrarModelo then copies the button states to the
        // toolbar.
        m.habilitarBoton(opcion::Aprobar, true);
        m.habilitarBoton(opcion::Buscar, false);
        mostrarModelo();
        return;
    }
    // A document already posted is told before the question, as keying
    // tells it; "No" then posts nothing.
    const ComprobanteAprobar datos{m.texto(Campo::CodigoComprobante), m.TxtNumero, m.UsuarioCreador, m.FechaDoc};
    // A result of type Error stops here. Another refusal is shown as a notice, and the user still
    // decides at the question below.
    if (const Resultado d = a.documentosRegistrados(datos); !d) {
        Mensajes::mostrar({d.mensaje(), d.titulo(), d.icono(), BtnAceptar, 0}, this);
        if (d.tipo() == Resultado::Tipo::Error)
            return;
    }
    if (!m.interaccion().preguntar(aprobacion::PreguntaAprobar))
        return;

    ComprobanteAprobado hecho;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado r = a.aprobar(datos, hecho);
    // Restored before the result is examined, so a refusal is not shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!r) {
        Mensajes::mostrar({r.mensaje(), r.titulo(), r.icono(), BtnAceptar, 0}, this);
        return;
    }
    // The number granted by the posting goes into the model before printing, because both print
    // routes read TxtNumero.
    m.TxtNumero = hecho.numero;
    mostrarModelo();

    // A payment voucher goes to its own print (while one is installed).
    const QString tipo = m.texto(Campo::CodigoComprobante).trimmed();
    // Stays false when the lookup throws, so the voucher, which is already posted, still goes to
    // the general print.
    bool egreso = false;
    try {
        egreso = EsComprobanteEgreso(Conexion::principal(), tipo);
    } catch (const std::exception& e) {
        mostrarFallo(e, this);
    }
    // Imprimir runs in two cases: the voucher is not a payment, or AbrirImprimirComp returned
    // false. The second call is not made at all when egreso is false.
    if (!egreso || !AbrirImprimirComp({m.UsuarioCreador, m.contexto().AnoProceso, m.contexto().MesProceso, tipo, m.TxtNumero}))
        Imprimir();
    // Last, because printing reads the type, number and creator from the model that this resets.
    reiniciarTrasAprobar();
}

// Clears the values one line hands to the next, including the template that
// GuardarLinea::fijarPlantilla fills, so that nothing of the posted voucher reaches the following
// one.
void frmRegistro::reiniciarTrasAprobar()
{
    ModeloRegistro& m = *modelo_;
    m.FechaLinea = QDate();
    m.DebitoFaltante = m.CreditoFaltante = m.ValorUSLinea = Monto();
    m.TRMLinea = Decimal();
    m.plantilla.Descripcion.clear();
    m.plantilla.Tercero.clear();
    m.plantilla.NombreTercero.clear();
    m.plantilla.TipoDocumento.clear();
    m.plantilla.NumeroDocumento.clear();
    m.plantilla.Documento2.clear();
    m.plantilla.Documento3.clear();
    // FechaDoc is set after Cancelar so that today's date is what remains in the model when the
    // step ends.
    paso([&m] {
        m.CargarRegistro();
        m.MostrarTotales();
        m.Cancelar();
        m.FechaDoc = QDate::currentDate();
        return Resultado::exito();
    });
}

// ---------------------------------------------------------------- print

void frmRegistro::Imprimir()
{
    if (!modelo_)
        return;
    // The receipt comes first and handles its own exceptions, so a failure there does not stop the
    // voucher's print.
    ImprimirRetencionISLR();
    try {
        const ImpresionRegistro p(Conexion::principal(), sesion(), identidad(*modelo_));
        ejecutarLlamada(p.llamadaComprobante());
    } catch (const std::exception& e) {
        mostrarFallo(e, this);
    }
}

void frmRegistro::ImprimirRetencionISLR()
{
    try {
        const ImpresionRegistro p(Conexion::principal(), sesion(), identidad(*modelo_));
        const Recordset filas =
            RutinasReporte::ejecutar(impresion_registro::RutinaRetencion, Conexion::principal(), p.argumentosRetencion());
        // No rows means no withholding in this voucher: no question and no receipt.
        if (filas.vacio())
            return;
        // Compared with BtnSi, so closing the box without an answer also counts as no.
        if (Mensajes::mostrar({impresion_registro::PreguntaRetencion, impresion_registro::TituloPregunta, Icono::Pregunta,
                               BtnSi | BtnNo, BtnSi},
                              this) != BtnSi)
            return;
        ejecutarLlamada(p.llamadaRetencion());
    } catch (const std::exception& e) {
        mostrarFallo(e, this);
    }
}

// ---------------------------------------------------------------- reopening

void frmRegistro::Buscar()
{
    if (!modelo_)
        return;
    ModeloRegistro& m = *modelo_;
    const ContextoRegistro& x = m.contexto();
    Conexion& c = Conexion::principal();
    ReaperturaComprobante reapertura(c, x);
    // The way out when the user gives up in a dialog or list: nothing is written, and the type and
    // destination lists are set up again through paso.
    auto terminar = [this, &m] {
        paso([&m] {
            m.ConfigurarTipoDestino();
            return Resultado::exito();
        });
    };
    // Runs a listing query in the lookup list. The result's elegido() is false when no voucher was
    // picked.
    auto elegir = [&m](const Consulta& q) { return ComprobanteListado::desde(m.interaccion().catalogo(q.sql, q.valores)); };

    Resultado r;
    std::optional<QString> tipoCopiado;
    try {
        // A user without the right to modify skips the option dialog, falls to the copy branch
        // with these defaults and gets conTipo false.
        int opcion = reapertura::OpcionCopiar;
        bool conTipo = true;
        if (!PuedeModificarMovimiento(c, x.UsuarioActual)) {
            conTipo = false;   // a copy keeping the source's type
        } else {
            frmOpcionRegistro& d = frmOpcionRegistro::instancia();
            d.mostrar();
            opcion = d.OpcionElegida;
            // An option that is neither copy nor modify means the dialog was left without a
            // choice.
            if (opcion != reapertura::OpcionCopiar && opcion != reapertura::OpcionModificar) {
                terminar();
                return;
            }
        }
        if (opcion == reapertura::OpcionModificar) {
            // The list is limited to the user's own vouchers unless the user is an administrator
            // or ModificaTodosLosMovimientos gives a value other than 0.
            const bool soloPropios = !EsAdministrador(c, x.UsuarioActual) && ModificaTodosLosMovimientos(c, x.UsuarioActual) == 0;
            const ComprobanteListado v = elegir(reapertura.lista(x.MesProceso, x.AnoProceso, soloPropios));
            if (!v.elegido()) {
                terminar();
                return;
            }
            // The flag tells the two uses apart: false for modifying, true for copying.
            if (Resultado k = ReaperturaComprobante::rechazoConsolidado(v, false); !k) {
                k.mostrar(this);
                return;
            }
            if (!m.interaccion().preguntar(reapertura::PreguntaModificar)) {
                terminar();
                return;
            }
            const Equipo equipo{QDateTime::currentDateTime(), ObtenerDireccionIP(), ObtenerNombreHost()};
            r = reapertura.modificar(v, equipo);
        } else {
            // The same instance is shown twice: ModoCopia 1 asks for the period and ModoCopia 2
            // for the day, with the voucher list between them.
            frmCargarRegistro& d = frmCargarRegistro::instancia();
            d.MesProceso = x.MesProceso;
            d.AnoProceso = x.AnoProceso;
            d.ModoCopia = 1;
            d.mostrar(QString::number(x.MesProceso), QString::number(x.AnoProceso));
            // The period is kept here: the day dialog starts from zero.
            const int mes = d.MesCopia, ano = d.AnoCopia;
            if (mes == 0) {
                terminar();
                return;
            }
            const ComprobanteListado v = elegir(reapertura.lista(mes, ano, false));
            if (!v.elegido()) {
                terminar();
                return;
            }
            if (Resultado k = ReaperturaComprobante::rechazoConsolidado(v, true); !k) {
                k.mostrar(this);
                return;
            }
            if (conTipo)
                d.TipoCopia = v.tipo;
            d.ModoCopia = 2;
            d.mostrar();
            if (d.DiaCopia == 0) {
                terminar();
                return;
            }
            // nullopt asks for the source's type to be kept; otherwise the type left in the dialog
            // is passed, which started as the source's.
            r = reapertura.copiar(v, mes, ano, d.DiaCopia, conTipo ? std::optional<QString>(d.TipoCopia) : std::nullopt);
            if (r)
                tipoCopiado = conTipo ? d.TipoCopia : v.tipo;
        }
    } catch (const std::exception& e) {
        mostrarFallo(e, this);
        return;
    }
    // A refusal without text ends quietly and leaves the window as it was.
    if (!r) {
        if (!r.mensaje().isEmpty())
            Mensajes::mostrar({r.mensaje(), r.titulo(), r.icono(), BtnAceptar, 0}, this);
        return;
    }
    // The rows were changed in the database, so the model reloads them before totals and lists are
    // worked out again.
    paso([&m] {
        m.CargarRegistro();
        m.Cancelar();
        m.MostrarTotales();
        m.ConfigurarTipoDestino();
        return Resultado::exito();
    });
    // The copied lines' documents are checked as keying checks them.
    if (tipoCopiado)
        reapertura.documentosCopiados(*tipoCopiado).mostrar(this);
}

} // namespace lib
