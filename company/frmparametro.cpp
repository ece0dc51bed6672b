#include "company/frmparametro.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QRegularExpressionValidator>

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
QLineEdit* caja(QWidget* p, const QString& nombre, int largo, const QString& tag = {})
{
    auto* e = new QLineEdit(p);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    if (!tag.isEmpty())
        asignarEtiqueta(e, tag);
    return e;
}
QCheckBox* casilla(QWidget* p, const char* nombre, const char* texto, const char* tag)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), p);
    c->setObjectName(QLatin1String(nombre));
    asignarEtiqueta(c, QLatin1String(tag));
    return c;
}
const QRegularExpression kSoloDigitos(QStringLiteral("[0-9]*"));
} // namespace

frmParametro::frmParametro(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmParametro"));
    setWindowTitle(QStringLiteral("Parametros"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    SSTab1 = new QTabWidget(this);
    l->addWidget(SSTab1);
    SSTab1->addTab(crearGenerales(), QStringLiteral("Generales"));
    SSTab1->addTab(crearCuentas(), QStringLiteral("Cuentas de cierre"));
    SSTab1->addTab(crearConectividad(), QStringLiteral("Conectividad"));
    conectarControles();

    QList<QWidget*> todos = {TxtCantDigitos, TxtPorcRetIVA, TxtNombreID, TxtRutaReporte, chkAplicaRetBase,
                             chkCierreConAjusteporInflacion, chkCierreConAjusteporDifCambio, chkExportarConsolidado};
    for (int i = 0; i < 6; ++i)
        todos << codigos[i] << nombres[i];
    todos << TxtServidorDasmir << txtUsuarioDasmir << txtPasswordDasmir << cmdVerificarRuta << cmdVerificarServidor;
    declararControles(todos);
    // The tagged controls stand for their columns; the store-server login
    // is untagged (the generic refresh does not fill it).
    mapa_.ligar(columnasParametro(), controlesDatos());
    mapa_.ligar(columnasParametro(), TxtServidorDasmir, QStringLiteral("ServidorDasmir"));
    mapa_.ligar(columnasParametro(), txtUsuarioDasmir, QStringLiteral("UsuarioDasmir"));
}

QWidget* frmParametro::crearGenerales()
{
    auto* generales = new QWidget(SSTab1);
    auto* fg = new QFormLayout(generales);
    TxtCantDigitos = caja(generales, QStringLiteral("TxtCantDigitos"), 2, QStringLiteral("N_OB_CantDigCuenta"));
    TxtCantDigitos->setValidator(new QRegularExpressionValidator(kSoloDigitos, TxtCantDigitos));
    TxtCantDigitos->setMaximumWidth(60);
    TxtPorcRetIVA = caja(generales, QStringLiteral("TxtPorcRetIVA"), 5, QStringLiteral("N_OB_PorcRetIVA"));
    TxtPorcRetIVA->setValidator(new QRegularExpressionValidator(kSoloDigitos, TxtPorcRetIVA));
    TxtPorcRetIVA->setMaximumWidth(80);
    TxtNombreID = caja(generales, QStringLiteral("TxtNombreID"), 12, QStringLiteral("C_NO_NombreIDEmpresa"));
    TxtNombreID->setMaximumWidth(140);
    TxtRutaReporte = caja(generales, QStringLiteral("TxtRutaReporte"), 200, QStringLiteral("C_NO_RutaReporte"));
    cmdVerificarRuta = new QPushButton(QStringLiteral("Verificar"), generales);
    cmdVerificarRuta->setObjectName(QStringLiteral("cmdVerificarRuta"));
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(TxtRutaReporte);
    ruta->addWidget(cmdVerificarRuta);
    fg->addRow(QStringLiteral("Numero de Digitos en Cuenta Detalle"), TxtCantDigitos);
    fg->addRow(QStringLiteral("% Retención de IVA"), TxtPorcRetIVA);
    fg->addRow(QStringLiteral("Nombre ID Empresa"), TxtNombreID);
    fg->addRow(QStringLiteral("Ruta Reporte"), ruta);
    chkAplicaRetBase = casilla(generales, "chkAplicaRetBase", "Aplica retención Base + IVA en activos fijos",
                               "C_NO_AplicaRetBase");
    chkCierreConAjusteporInflacion = casilla(generales, "chkCierreConAjusteporInflacion",
                                             "Cierre del ejercicio con ajuste x inflación", "C_NO_CierreAjusteInflacion");
    chkCierreConAjusteporDifCambio =
        casilla(generales, "chkCierreConAjusteporDifCambio", "Cierre del ejercicio con ajuste x diferencia en cambios",
                "C_NO_CierreAjusteDifCambio");
    chkExportarConsolidado = casilla(generales, "chkExportarConsolidado", "Exportar información consolidada",
                                     "C_NO_ExportarConsolidado");
    for (QCheckBox* c : {chkAplicaRetBase, chkCierreConAjusteporInflacion, chkCierreConAjusteporDifCambio, chkExportarConsolidado})
        fg->addRow(c);
    return generales;
}

// Six closing accounts: a code box (digits, Enter looks it up) and the
// read-only name of the account found.
QWidget* frmParametro::crearCuentas()
{
    auto* cuentas = new QWidget(SSTab1);
    auto* gc = new QGridLayout(cuentas);
    const struct {
        const char* etiqueta;
        const char* columna;
        const char* control;
    } filas[6] = {{"Cta.Utilidad del Ejercicio", "UtilidadEjercicio", "CtaUtilidad"},
                  {"Cta.Perdida del Ejercicio", "PerdidaEjercicio", "CtaPerdida"},
                  {"Cta.Utilidad Acumulada", "UtilidadAcumulada", "CtaUtilidadA"},
                  {"Cta.Perdida Acumulada", "PerdidaAcumulada", "CtaPerdidaA"},
                  {"Cta. Ingreso Diferencia en Cambio", "IngresoDiferenciaCambio", "CtaIngDifCambio"},
                  {"Cta. Gastos Diferencia en Cambio", "GastoDiferenciaCambio", "CtaGasDifCambio"}};
    for (int i = 0; i < 6; ++i) {
        codigos[i] = caja(cuentas, QStringLiteral("Txt") + QLatin1String(filas[i].control), 12,
                          QStringLiteral("C_OB_") + QLatin1String(filas[i].columna));
        codigos[i]->setValidator(new QRegularExpressionValidator(kSoloDigitos, codigos[i]));
        codigos[i]->setMaximumWidth(130);
        nombres[i] = caja(cuentas, QStringLiteral("TxtNombre") + QLatin1String(filas[i].control), 80, QStringLiteral("C_OB_"));
        nombres[i]->setReadOnly(true);
        nombres[i]->setMinimumWidth(320);
        gc->addWidget(new QLabel(QLatin1String(filas[i].etiqueta), cuentas), i, 0);
        gc->addWidget(codigos[i], i, 1);
        gc->addWidget(nombres[i], i, 2);
        QLineEdit* c = codigos[i];
        QLineEdit* n = nombres[i];
        connect(c, &QLineEdit::textEdited, n, [n] { n->clear(); });
        connect(c, &QLineEdit::returnPressed, this, [this, c, n] { BuscarCuentaDetalle(c, n); });
    }
    gc->setRowStretch(6, 1);
    return cuentas;
}

QWidget* frmParametro::crearConectividad()
{
    auto* enlaces = new QWidget(SSTab1);
    auto* ve = new QVBoxLayout(enlaces);
    auto* dasmir = new QGroupBox(QStringLiteral("Sistema de DASMIR"), enlaces);
    auto* fd = new QFormLayout(dasmir);
    TxtServidorDasmir = caja(dasmir, QStringLiteral("TxtServidorDasmir"), 50);
    txtUsuarioDasmir = caja(dasmir, QStringLiteral("txtUsuarioDasmir"), 40);
    txtPasswordDasmir = caja(dasmir, QStringLiteral("txtPasswordDasmir"), 40);
    txtPasswordDasmir->setEchoMode(QLineEdit::Password);
    cmdVerificarServidor = new QPushButton(QStringLiteral("Verificar"), dasmir);
    cmdVerificarServidor->setObjectName(QStringLiteral("cmdVerificarServidor"));
    fd->addRow(QStringLiteral("Servidor"), TxtServidorDasmir);
    fd->addRow(QStringLiteral("Usuario"), txtUsuarioDasmir);
    fd->addRow(QStringLiteral("Password"), txtPasswordDasmir);
    fd->addRow(cmdVerificarServidor);
    ve->addWidget(dasmir);
    ve->addStretch();
    return enlaces;
}

void frmParametro::conectarControles()
{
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
    DatosParametro d = mapa_.datos();
    if (!txtPasswordDasmir->text().isEmpty())
        d.PasswordDasmir = Encriptar(txtPasswordDasmir->text());
    if (const Resultado r = Parametros(Conexion::principal()).guardar(d); !r) {
        r.mostrar(this);
        return false;
    }
    Parametros::reflejarEnSesion(sesion(), d);
    rcsConsulta()->requery();
    return true;
}

LIBRANTA_VENTANA(frmParametro, "frmParametro", TipoVentana::Hija)

} // namespace lib
