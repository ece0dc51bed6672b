#include "company/frmparametro.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>

#include "company/parametros.h"
#include "database/conexion.h"
#include "grid/catalogo.h"
#include "services/cifrado.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
const char* const kClaveGuardada = "(guardada; escriba otra para cambiarla)";
QLineEdit* caja(QWidget* p, int largo, const QString& tag = {})
{
    auto* e = new QLineEdit(p);
    e->setMaxLength(largo);
    if (!tag.isEmpty())
        asignarEtiqueta(e, tag);
    return e;
}
QCheckBox* casilla(QWidget* p, const char* texto, const char* tag)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), p);
    asignarEtiqueta(c, QLatin1String(tag));
    return c;
}
} // namespace

frmParametro::frmParametro(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmParametro"));
    setWindowTitle(QStringLiteral("Parametros"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    SSTab1 = new QTabWidget(this);
    l->addWidget(SSTab1);
    const auto soloDigitos = QRegularExpression(QStringLiteral("[0-9]*"));

    auto* generales = new QWidget(SSTab1);
    auto* fg = new QFormLayout(generales);
    TxtCantDigitos = caja(generales, 2, QStringLiteral("N_OB_CantDigCuenta"));
    TxtCantDigitos->setObjectName(QStringLiteral("TxtCantDigitos"));
    TxtCantDigitos->setValidator(new QRegularExpressionValidator(soloDigitos, TxtCantDigitos));
    TxtCantDigitos->setMaximumWidth(60);
    TxtPorcRetIVA = caja(generales, 5, QStringLiteral("N_OB_PorcRetIVA"));
    TxtPorcRetIVA->setValidator(new QRegularExpressionValidator(soloDigitos, TxtPorcRetIVA));
    TxtPorcRetIVA->setMaximumWidth(80);
    TxtNombreID = caja(generales, 12, QStringLiteral("C_NO_NombreIDEmpresa"));
    TxtNombreID->setMaximumWidth(140);
    TxtRutaReporte = caja(generales, 200, QStringLiteral("C_NO_RutaReporte"));
    cmdVerificarRuta = new QPushButton(QStringLiteral("Verificar"), generales);
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(TxtRutaReporte);
    ruta->addWidget(cmdVerificarRuta);
    fg->addRow(QStringLiteral("Numero de Digitos en Cuenta Detalle"), TxtCantDigitos);
    fg->addRow(QStringLiteral("% Retención de IVA"), TxtPorcRetIVA);
    fg->addRow(QStringLiteral("Nombre ID Empresa"), TxtNombreID);
    fg->addRow(QStringLiteral("Ruta Reporte"), ruta);
    chkAplicaRetBase = casilla(generales, "Aplica retención Base + IVA en activos fijos", "C_NO_AplicaRetBase");
    chkCierreConAjusteporInflacion = casilla(generales, "Cierre del ejercicio con ajuste x inflación", "C_NO_CierreAjusteInflacion");
    chkCierreConAjusteporDifCambio =
        casilla(generales, "Cierre del ejercicio con ajuste x diferencia en cambios", "C_NO_CierreAjusteDifCambio");
    chkExportarConsolidado = casilla(generales, "Exportar información consolidada", "C_NO_ExportarConsolidado");
    for (QCheckBox* c : {chkAplicaRetBase, chkCierreConAjusteporInflacion, chkCierreConAjusteporDifCambio, chkExportarConsolidado})
        fg->addRow(c);
    SSTab1->addTab(generales, QStringLiteral("Generales"));

    auto* cuentas = new QWidget(SSTab1);
    auto* gc = new QGridLayout(cuentas);
    const char* etiquetas[6] = {"Cta.Utilidad del Ejercicio", "Cta.Perdida del Ejercicio", "Cta.Utilidad Acumulada",
                                "Cta.Perdida Acumulada", "Cta. Ingreso Diferencia en Cambio", "Cta. Gastos Diferencia en Cambio"};
    const char* columnas[6] = {"UtilidadEjercicio", "PerdidaEjercicio", "UtilidadAcumulada", "PerdidaAcumulada",
                               "IngresoDiferenciaCambio", "GastoDiferenciaCambio"};
    const char* controles[6] = {"TxtCtaUtilidad", "TxtCtaPerdida", "TxtCtaUtilidadA", "TxtCtaPerdidaA", "TxtCtaIngDifCambio",
                                "TxtCtaGasDifCambio"};
    for (int i = 0; i < 6; ++i) {
        codigos[i] = caja(cuentas, 12, QStringLiteral("C_OB_") + QLatin1String(columnas[i]));
        codigos[i]->setObjectName(QLatin1String(controles[i]));
        codigos[i]->setValidator(new QRegularExpressionValidator(soloDigitos, codigos[i]));
        codigos[i]->setMaximumWidth(130);
        nombres[i] = caja(cuentas, 80, QStringLiteral("C_OB_"));
        nombres[i]->setReadOnly(true);
        nombres[i]->setMinimumWidth(320);
        gc->addWidget(new QLabel(QLatin1String(etiquetas[i]), cuentas), i, 0);
        gc->addWidget(codigos[i], i, 1);
        gc->addWidget(nombres[i], i, 2);
        QLineEdit* c = codigos[i];
        QLineEdit* n = nombres[i];
        connect(c, &QLineEdit::textEdited, n, [n] { n->clear(); });
        connect(c, &QLineEdit::returnPressed, this, [this, c, n] { BuscarCuentaDetalle(c, n); });
    }
    gc->setRowStretch(6, 1);
    SSTab1->addTab(cuentas, QStringLiteral("Cuentas de cierre"));

    auto* enlaces = new QWidget(SSTab1);
    auto* ve = new QVBoxLayout(enlaces);
    auto* dasmir = new QGroupBox(QStringLiteral("Sistema de DASMIR"), enlaces);
    auto* fd = new QFormLayout(dasmir);
    TxtServidorDasmir = caja(dasmir, 50);
    txtUsuarioDasmir = caja(dasmir, 40);
    txtPasswordDasmir = caja(dasmir, 40);
    txtPasswordDasmir->setEchoMode(QLineEdit::Password);
    cmdVerificarServidor = new QPushButton(QStringLiteral("Verificar"), dasmir);
    fd->addRow(QStringLiteral("Servidor"), TxtServidorDasmir);
    fd->addRow(QStringLiteral("Usuario"), txtUsuarioDasmir);
    fd->addRow(QStringLiteral("Password"), txtPasswordDasmir);
    fd->addRow(cmdVerificarServidor);
    ve->addWidget(dasmir);
    ve->addStretch();
    SSTab1->addTab(enlaces, QStringLiteral("Conectividad"));

    connect(TxtServidorDasmir, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int p = TxtServidorDasmir->cursorPosition();
        TxtServidorDasmir->setText(t.toUpper());
        TxtServidorDasmir->setCursorPosition(p);
    });
    connect(TxtRutaReporte, &QLineEdit::textChanged, this,
            [this](const QString& t) { cmdVerificarRuta->setEnabled(!t.trimmed().isEmpty()); });
    cmdVerificarRuta->setEnabled(false);
    connect(cmdVerificarRuta, &QPushButton::clicked, this, [this] {
        if (Parametros::carpetaConArchivos(TxtRutaReporte->text())) {
            msgInformacion(QStringLiteral("Ruta de reportes verificada con exito...!"));
        } else {
            msgExclamacion(QStringLiteral("La direccion especificada no existe...!"));
            TxtRutaReporte->setFocus();
            TxtRutaReporte->selectAll();
        }
    });
    connect(cmdVerificarServidor, &QPushButton::clicked, this, [this] {
        if (Parametros::servidorAccesible(TxtServidorDasmir->text(), txtUsuarioDasmir->text(), txtPasswordDasmir->text()))
            msgInformacion(QStringLiteral("Servidor Dasmir verificado con exito...!"));
        else
            msgExclamacion(QStringLiteral("El servidor Dasmir especificado no existe...!"));
    });

    QList<QWidget*> todos = {TxtCantDigitos, TxtPorcRetIVA, TxtNombreID, TxtRutaReporte, chkAplicaRetBase,
                             chkCierreConAjusteporInflacion, chkCierreConAjusteporDifCambio, chkExportarConsolidado};
    for (int i = 0; i < 6; ++i)
        todos << codigos[i] << nombres[i];
    todos << TxtServidorDasmir << txtUsuarioDasmir << txtPasswordDasmir << cmdVerificarRuta << cmdVerificarServidor;
    declararControles(todos);
}

void frmParametro::cargarConectividad()
{
    const auto d = Parametros(Conexion::principal()).leer();
    TxtServidorDasmir->setText(d ? d->ServidorDasmir : QString());
    txtUsuarioDasmir->setText(d ? d->UsuarioDasmir : QString());
    txtPasswordDasmir->clear();
    txtPasswordDasmir->setPlaceholderText(d && d->HayPasswordDasmir ? QLatin1String(kClaveGuardada) : QString());
}

void frmParametro::buscarTodas()
{
    for (int i = 0; i < 6; ++i)
        BuscarCuentaDetalle(codigos[i], nombres[i]);
}

void frmParametro::Cargar()
{
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    abrirConsulta(QStringLiteral("SELECT * FROM PARAMETRO"));
    CargarBarra(sesion().NodoActual, *this);
    cargarConectividad();
    SSTab1->setCurrentIndex(0);
    Protocolo::RefrescarGenerico(*this);
    buscarTodas();
}

void frmParametro::Activar()
{
    VentanaRegistro::Activar();
    buscarTodas();
}

void frmParametro::BuscarCuentaDetalle(QLineEdit* codigo, QLineEdit* nombre)
{
    const bool activo = codigo->isEnabled();
    const QString k = codigo->text().trimmed();
    auto enfocar = [&] {
        if (activo) {
            codigo->setFocus();
            codigo->selectAll();
        }
    };
    if (k.isEmpty() && !activo)
        return;
    if (!k.isEmpty()) {
        const CuentaLeida c = Parametros(Conexion::principal()).cuenta(k);
        if (c.estado == EstadoCuenta::NoExiste) {
            nombre->clear();
            if (!activo)
                return;
            msgExclamacion(QStringLiteral("La cuenta no existe!"));
            enfocar();
        } else if (c.estado == EstadoCuenta::Detalle) {
            nombre->setText(c.nombre);
            if (activo)
                focusNextChild();
            return;
        }
    }
    const ResultadoCatalogo r = MostrarCatalogo(
        QStringLiteral("SELECT Codigo, Nombre, EsPadre AS \"~HDN1\", CentrodeCosto AS \"~HDN2\", ManejaTerc AS \"~HDN3\", "
                       "ManejaDoc AS \"~HDN4\", CuentaRetFuente AS \"~HDN5\" FROM CUENTACONTABLE WHERE Codigo LIKE ? "
                       "ORDER BY Codigo"),
        {codigo->text() + QStringLiteral("%"), QStringLiteral("SinMsj")});
    if (r.cantidad() < 3 || r[1].isEmpty()) {
        nombre->clear();
        codigo->clear();
        enfocar();
        return;
    }
    if (r[3].trimmed() != QLatin1String("0")) {
        nombre->clear();
        codigo->clear();
        if (activo) {
            msgInformacion(QStringLiteral("Seleccione solo cuentas de detalle..."));
            enfocar();
        }
        return;
    }
    codigo->setText(r[1]);
    nombre->setText(r[2]);
    if (activo)
        focusNextChild();
}

void frmParametro::DespuesDeNavegar(int codigo, bool exito)
{
    Q_UNUSED(exito);
    const bool hayFila = rcsConsulta() && !rcsConsulta()->vacio();
    if (codigo != AccSalir && codigo != AccImprimir)
        TxtCantDigitos->setEnabled(!hayFila && (accionRegistro() == AccModificar || accionRegistro() == AccNuevo));
    if (codigo == AccModificar) {
        for (int i = 0; i < 6; ++i)
            nombres[i]->setEnabled(true);
        cmdVerificarRuta->setEnabled(!TxtRutaReporte->text().trimmed().isEmpty());
    }
    if (codigo == AccCancelar || codigo == AccImprimir || (codigo == AccGuardado && exito)) {
        buscarTodas();
        cargarConectividad();
        for (QWidget* w : std::initializer_list<QWidget*>{TxtServidorDasmir, txtUsuarioDasmir, txtPasswordDasmir,
                                                          cmdVerificarRuta, cmdVerificarServidor})
            w->setEnabled(false);
        setAccionRegistro(codigo == AccGuardado ? AccGuardado : AccNinguna);
    }
}

bool frmParametro::Guardar()
{
    DatosParametro d;
    d.CantDigCuenta = TxtCantDigitos->text().trimmed().toInt();
    d.NombreIDEmpresa = TxtNombreID->text();
    d.AplicaRetBase = chkAplicaRetBase->isChecked();
    d.UtilidadEjercicio = codigos[0]->text();
    d.PerdidaEjercicio = codigos[1]->text();
    d.UtilidadAcumulada = codigos[2]->text();
    d.PerdidaAcumulada = codigos[3]->text();
    d.IngresoDiferenciaCambio = codigos[4]->text();
    d.GastoDiferenciaCambio = codigos[5]->text();
    d.PorcRetIVA = TxtPorcRetIVA->text().trimmed().toInt();
    d.CierreAjusteInflacion = chkCierreConAjusteporInflacion->isChecked();
    d.CierreAjusteDifCambio = chkCierreConAjusteporDifCambio->isChecked();
    d.ExportarConsolidado = chkExportarConsolidado->isChecked();
    d.RutaReporte = TxtRutaReporte->text();
    d.ServidorDasmir = TxtServidorDasmir->text();
    d.UsuarioDasmir = txtUsuarioDasmir->text();
    if (!txtPasswordDasmir->text().isEmpty())
        d.PasswordDasmir = Encriptar(txtPasswordDasmir->text());
    QString foco;
    if (!Parametros(Conexion::principal()).guardar(d, &foco)) {
        if (QWidget* w = foco.isEmpty() ? nullptr : findChild<QWidget*>(foco))
            w->setFocus();
        return false;
    }
    rcsConsulta()->requery();
    return true;
}

LIBRANTA_VENTANA(frmParametro, "frmParametro", TipoVentana::Hija)

} // namespace lib
