/*
 * Turns the window's controls into the arguments of a ledger run for one account, one month and
 * one chosen company. Cargar fills the company list from a statement and values that must agree on
 * whether the user is an administrator. Imprimir checks the year, then the account, and only then
 * gathers the controls and prints.
 */
#include "ledgers/frmreplibroauxiliariva.h"

#include <QHBoxLayout>

#include "database/conexion.h"
#include "ledgers/reportes.h"
#include "services/sesion.h"
#include "shell/acceso.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// Both the button caption and the routine's first argument: the routine compares it with "Fecha"
// and takes anything else as document order, so rewording it would silently change the sort.
const QString kOrdenFecha = QStringLiteral("Fecha");
const QString kOrdenDocumento = QStringLiteral("Documento");
} // namespace

QString sqlEmpresasSucursal(bool todas)
{
    QString sql = QStringLiteral("SELECT E.Codigo AS Codigo, E.Nombre AS Nombre FROM EMPRESA E WHERE E.CodigoMatriz = ?");
    if (!todas)
        sql += QStringLiteral(" AND ") + condicionEmpresasDelUsuario();
    return sql + QStringLiteral(" ORDER BY E.Nombre, E.Codigo");
}

// Gives one value for an administrator and two otherwise, in the order sqlEmpresasSucursal binds
// them: head company, then user. `todas` may be null; a caller needs it to build the statement
// that matches.
QVariantList valoresEmpresasSucursal(Conexion& c, const QString& matriz, const QString& usuario, bool* todas)
{
    const QString u = normalizarCodigo(usuario.trimmed());
    const bool admin = EsAdministrador(c, u);
    if (todas)
        *todas = admin;
    QVariantList v{normalizarCodigo(matriz.trimmed())};
    if (!admin)
        v << u;
    return v;
}

Resultado verificarCuenta(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return Resultado::rechazo(QStringLiteral("¡Debe seleccionar una cuenta!"), QStringLiteral("txtDesdeCta"));
    return Resultado::exito();
}

frmRepLibroAuxiliarIva::frmRepLibroAuxiliarIva(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepLibroAuxiliarIva"));
    setWindowTitle(QStringLiteral("Libros Auxiliares (IVA)"));
    QGroupBox* empresa = crearMarco(QStringLiteral("Empresa"));
    cmbSucursal = new ComboDatos(empresa);
    cmbSucursal->setObjectName(QStringLiteral("cmbSucursal"));
    cmbSucursal->setMinimumWidth(320);
    agregarFila(empresa, QString(), cmbSucursal);
    QGroupBox* periodo = crearMarco();
    txtAno = crearCajaAno(periodo);
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), periodo, QStringLiteral("Mes"), 1);
    txtDesdeCta = crearRangoCuentas(false).desde;
    QGroupBox* orden = crearMarco(QStringLiteral("Ordenado por"));
    orden->setObjectName(QStringLiteral("fraOrden"));
    const QString textos[2] = {kOrdenDocumento, kOrdenFecha};
    for (int i = 0; i < 2; ++i) {
        optCriterioOrdenamiento[i] = new QRadioButton(textos[i], orden);
        optCriterioOrdenamiento[i]->setObjectName(QStringLiteral("optCriterioOrdenamiento%1").arg(i));
        agregarFila(orden, QString(), optCriterioOrdenamiento[i], i);
    }
    optCriterioOrdenamiento[0]->setChecked(true);
}

void frmRepLibroAuxiliarIva::Cargar()
{
    cargarReporte();
    const Sesion& s = sesion();
    bool todas = false;
    const QVariantList valores = valoresEmpresasSucursal(Conexion::principal(), s.MatrizActual, s.UsuarioActual, &todas);
    ConfigurarControlDatos(cmbSucursal, sqlEmpresasSucursal(todas), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
                           valores);
    cmbSucursal->setTextoLigado(s.EmpresaActual);
}

VarianteLibro::Orden frmRepLibroAuxiliarIva::orden() const
{
    return optCriterioOrdenamiento[1]->isChecked() ? VarianteLibro::Orden::Fecha : VarianteLibro::Orden::Documento;
}

ConsultaLibro frmRepLibroAuxiliarIva::consulta(int ano) const
{
    const Sesion& s = sesion();
    ConsultaLibro q;
    q.ano = ano;
    // List positions count from 0, so position 2 becomes month 3; one month is both ends.
    q.mesDesde = q.mesHasta = cmbMes->currentIndex() + 1;
    q.empresa = cmbSucursal->textoLigado().toString();
    q.matriz = s.MatrizActual;
    // The upper account is left unset, as the branch variant matches this one account exactly
    // instead of a range.
    q.cuentaDesde = txtDesdeCta->text();
    q.encabezado = EncabezadoLibro::deSesion(s);
    return q;
}

void frmRepLibroAuxiliarIva::Imprimir()
{
    const int ano = anoVerificado();
    if (!ano)
        return;
    if (const Resultado r = verificarCuenta(txtDesdeCta->text()); !r) {
        r.mostrar(this);
        return;
    }
    ejecutarReporte([&] {
        ConsultaLibro q = consulta(ano);
        // A previous closing on 30 June 2023 makes a run for March 2024 open on 1 July 2023; with
        // none found it opens on 1 January 2024.
        q.inicioEjercicio = inicioEjercicio(Conexion::principal(), QDate(ano, q.mesDesde, 1));
        // The order goes ahead of the ledger's own arguments: the routine takes the first value
        // off, and ConsultaLibro::desdeArgumentos accepts only the exact count of the rest.
        QVariantList argumentos{orden() == VarianteLibro::Orden::Fecha ? kOrdenFecha : kOrdenDocumento};
        argumentos << q.argumentos();
        imprimirLibro(RutinaLibroAuxiliarIva, argumentos, ReporteAuxiliar, TituloLibroAuxiliar);
    });
}

LIBRANTA_VENTANA(frmRepLibroAuxiliarIva, "frmRepLibroAuxiliarIva", TipoVentana::Hija)

} // namespace lib
