/*
 * Builds the range and company controls that the book windows share and ties "Consolidado" to the
 * chosen company. The constructor only creates and connects them; a derived window calls
 * cargarLibro to set the dates and fill the list from the session and the database.
 */
#include "books/ventanalibro.h"

#include "database/conexion.h"
#include "ledgers/frmreplibroauxiliariva.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/controles.h"

namespace lib {

VentanaLibro::VentanaLibro(QWidget* padre) : VentanaReporte(padre)
{
    QGroupBox* rango = crearMarco();
    dtpDesde = crearSelectorFecha(rango, QStringLiteral("dtpDesde"), QString(), CajaEnterAvanza);
    dtpHasta = crearSelectorFecha(rango, QStringLiteral("dtpHasta"), QString(), CajaEnterAvanza);
    agregarFila(rango, QStringLiteral("Desde"), dtpDesde, 0);
    agregarFila(rango, QStringLiteral("Hasta"), dtpHasta, 1);
    fraEmpresa = crearMarco(QStringLiteral("Empresa"));
    fraEmpresa->setObjectName(QStringLiteral("fraEmpresa"));
    cmbSucursal = new ComboDatos(fraEmpresa);
    cmbSucursal->setObjectName(QStringLiteral("cmbSucursal"));
    cmbSucursal->setMinimumWidth(320);
    enterComoTab(cmbSucursal);
    agregarFila(fraEmpresa, QString(), cmbSucursal);
    chkConsolidado = crearConsolidado(fraEmpresa, 1);
    connect(cmbSucursal, &QComboBox::currentIndexChanged, this, [this] { empresaCambiada(); });
}

void VentanaLibro::cargarLibro(bool porCodigo)
{
    cargarReporte();
    const Sesion& s = sesion();
    dtpDesde->setDate(QDate::currentDate());
    dtpHasta->setDate(QDate::currentDate());
    bool todas = false;
    const QVariantList valores = valoresEmpresasSucursal(Conexion::principal(), s.MatrizActual, s.UsuarioActual, &todas);
    QString sql = QStringLiteral("SELECT E.Codigo AS Codigo, E.Nombre AS Nombre FROM EMPRESA E WHERE E.CodigoMatriz = ?");
    // The bound values must follow the ? marks in order: the one of E.CodigoMatriz, then those of
    // the user's condition when it is appended.
    if (!todas)
        sql += QStringLiteral(" AND ") + condicionEmpresasDelUsuario();
    sql += porCodigo ? QStringLiteral(" ORDER BY E.Codigo") : QStringLiteral(" ORDER BY E.Nombre, E.Codigo");
    // Blocks signals until the function ends, so filling the list and choosing the current company
    // do not run empresaCambiada. Loading therefore leaves "Consolidado" untouched by it.
    const QSignalBlocker b(cmbSucursal);
    ConfigurarControlDatos(cmbSucursal, sql, QStringLiteral("Codigo"), QStringLiteral("Nombre"), valores);
    cmbSucursal->setTextoLigado(s.EmpresaActual);
}

// Normalized here and in casaMatrizElegida, so both sides compare in the same form.
QString VentanaLibro::empresaElegida() const { return normalizarCodigo(cmbSucursal->textoLigado().toString()); }

bool VentanaLibro::casaMatrizElegida() const { return empresaElegida() == normalizarCodigo(sesion().MatrizActual); }

void VentanaLibro::empresaCambiada()
{
    if (casaMatrizElegida()) {
        chkConsolidado->setEnabled(true);
        return;
    }
    // Cleared as well as disabled, or a tick made for the head company would remain set for the
    // branch.
    chkConsolidado->setChecked(false);
    chkConsolidado->setEnabled(false);
}

} // namespace lib
