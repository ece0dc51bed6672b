/*
 * Takes a voucher type and number to the printed ISLR certificate. Both list buttons pass a query
 * built by CertificadoISLR through elegir, which hands back the chosen row as strings, and the
 * number list depends on the type already in txtCodigo. Imprimir reads those boxes again, checks
 * them, and starts the report only when the voucher has lines to show. Month and year are display
 * only: the working period comes from the session.
 */
#include "withholding/frmimpretencion.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>

#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/sesion.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "withholding/certificadoislr.h"

namespace lib {

namespace {

// A box with its list button on its left.
QWidget* conBoton(QWidget* padre, QPushButton* b, QLineEdit* caja, QLineEdit* otra = nullptr)
{
    auto* w = new QWidget(padre);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(b);
    l->addWidget(caja);
    if (otra)
        l->addWidget(otra, 1);
    return w;
}

} // namespace

frmImpRetencion::frmImpRetencion(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmImpRetencion"));
    setWindowTitle(certificado_islr::Titulo);
    QGroupBox* f = crearMarco();
    btnComprobante = crearBotonLista(f, QStringLiteral("btnComprobante"));
    // Read-only, so a type code can come only from the list; the voucher number below can also be
    // typed, in digits.
    txtCodigo = crearCaja(f, QStringLiteral("txtCodigo"), QString(), 3, CajaEnterAvanza | CajaSoloLectura);
    txtCodigo->setMaximumWidth(60);
    txtNombre = crearCaja(f, QStringLiteral("txtNombre"), QString(), 60, CajaSoloLectura);
    btnNumero = crearBotonLista(f, QStringLiteral("btnNumero"));
    TxtComprobante = crearCaja(f, QStringLiteral("TxtComprobante"), QString(), 20, validadorDigitos(),
                               CajaEnterAvanza | CajaSeleccionaAlEntrar);
    agregarFila(f, QStringLiteral("Tipo Comprobante"), conBoton(f, btnComprobante, txtCodigo, txtNombre));
    agregarFila(f, QStringLiteral("Nº Comprobante"), conBoton(f, btnNumero, TxtComprobante));
    QGroupBox* p = crearMarco(QStringLiteral("Periodo"));
    TxtMes = crearCaja(p, QStringLiteral("TxtMes"), QString(), 20, CajaSoloLectura | CajaSeleccionaAlEntrar);
    agregarFila(p, QStringLiteral("Mes"), TxtMes);
    txtAno = crearCajaAno(p, 1);
    txtAno->setReadOnly(true);   // the working period alone decides the month
    connect(btnComprobante, &QPushButton::clicked, this, &frmImpRetencion::ElegirTipo);
    connect(btnNumero, &QPushButton::clicked, this, &frmImpRetencion::ElegirNumero);
}

void frmImpRetencion::Cargar()
{
    cargarReporte();
    const Sesion& s = sesion();
    // The date serves only to test the period: with month 3 and a valid year the box shows
    // "marzo", while year 0 or month 13 makes an invalid date and leaves it empty.
    const QDate dia(s.AnoProceso, s.MesProceso, 1);
    TxtMes->setText(dia.isValid() ? QLocale(QLocale::Spanish, QLocale::Venezuela).standaloneMonthName(s.MesProceso) : QString());
}

// Returns the columns of the chosen row, in the order of the query. A function set in
// listaBusqueda() takes the place of the main window's catalogue; callers must cope with an empty
// list.
QStringList frmImpRetencion::elegir(const QString& sql, const QVariantList& valores)
{
    if (listaBusqueda())
        return listaBusqueda()(sql, valores);
    return Protocolo::principal().mostrarCatalogo(sql, valores);
}

void frmImpRetencion::ElegirTipo()
{
    const ConsultaCertificado q = CertificadoISLR::listaTipos();
    const QStringList r = elegir(q.sql, q.valores);
    if (r.isEmpty() || r.first().isEmpty())
        return;   // nothing chosen: the boxes keep their values
    txtCodigo->setText(r.first());
    // value(1) gives an empty name when the row has a single column, where at(1) would be out of
    // range.
    txtNombre->setText(r.value(1));
    btnNumero->setFocus(Qt::OtherFocusReason);
}

void frmImpRetencion::ElegirNumero()
{
    // The type box goes in as it stands, so ElegirTipo normally comes first. The number is the
    // second column of the row, hence the size test before at(1).
    const ConsultaCertificado q = CertificadoISLR(Conexion::principal(), sesion()).listaNumeros(txtCodigo->text().trimmed());
    const QStringList r = elegir(q.sql, q.valores);
    if (r.size() > 1 && !r.first().isEmpty())
        TxtComprobante->setText(r.at(1));
}

void frmImpRetencion::Imprimir()
{
    // The boxes are checked before any query runs; a refusal shows its own message and the report
    // is not started.
    if (const Resultado r = CertificadoISLR::verificar(txtCodigo->text(), TxtComprobante->text()); !r) {
        r.mostrar(this);
        return;
    }
    ejecutarReporte([&] {
        const CertificadoISLR k(Conexion::principal(), sesion());
        // No line of the voucher on an account subject to ISLR: nothing to
        // print, and nothing to say.
        if (k.filas(txtCodigo->text(), TxtComprobante->text()).vacio())
            return;
        // Reached only with at least one line; it takes the same type and number as the test
        // above, so both look at the same voucher.
        ejecutarLlamada(k.llamada(txtCodigo->text(), TxtComprobante->text()));
    });
}

LIBRANTA_VENTANA(frmImpRetencion, "frmImpRetencion", TipoVentana::Hija)

} // namespace lib
