/*
 * Runs the window that edits the general settings held in the PARAMETRO table. Cargar opens the
 * row, the generic refresh fills the tagged boxes, cargarConectividad fills the store-server login
 * and BuscarCuentaDetalle adds the account names. Guardar collects the mapped fields, encrypts a
 * newly typed password, saves through Parametros and then updates the session. The account names
 * must be looked up after the codes are in place, so buscarTodas follows the refresh.
 */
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
#include "shell/controles.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// Used as a placeholder, so Guardar still finds the box empty and doesn't encrypt this text as a
// password.
const char* const kClaveGuardada = "(guardada; escriba otra para cambiarla)";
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

    // Gathers the controls to declare. The builders above must have run, as they set these
    // pointers and fill the codigos and nombres arrays used below.
    QList<QWidget*> todos = {TxtCantDigitos, TxtPorcRetIVA, TxtNombreID, TxtRutaReporte, chkAplicaRetBase,
                             chkCierreConAjusteporInflacion, chkCierreConAjusteporDifCambio, chkExportarConsolidado};
    for (int i = 0; i < 6; ++i)
        todos << codigos[i] << nombres[i];
    todos << TxtServidorDasmir << txtUsuarioDasmir << txtPasswordDasmir << cmdVerificarRuta << cmdVerificarServidor;
    // The tagged controls stand for their columns; the store-server login
    // is untagged (the generic refresh does not fill it).
    declararControles(todos, columnasParametro());
    // These two boxes have an empty tag, so their fields are bound by name for datosControles to
    // collect on saving. The password is left out and handled in Guardar.
    mapaControles<DatosParametro>().ligar(columnasParametro(), TxtServidorDasmir, QStringLiteral("ServidorDasmir"));
    mapaControles<DatosParametro>().ligar(columnasParametro(), txtUsuarioDasmir, QStringLiteral("UsuarioDasmir"));
}

QWidget* frmParametro::crearGenerales()
{
    auto* generales = new QWidget(SSTab1);
    auto* fg = new QFormLayout(generales);
    TxtCantDigitos = crearCaja(generales, QStringLiteral("TxtCantDigitos"), QStringLiteral("N_OB_CantDigCuenta"), 2,
                               validadorDigitos());
    TxtCantDigitos->setMaximumWidth(60);
    TxtPorcRetIVA = crearCaja(generales, QStringLiteral("TxtPorcRetIVA"), QStringLiteral("N_OB_PorcRetIVA"), 5,
                              validadorDigitos());
    TxtPorcRetIVA->setMaximumWidth(80);
    TxtNombreID = crearCaja(generales, QStringLiteral("TxtNombreID"), QStringLiteral("C_NO_NombreIDEmpresa"), 12);
    TxtNombreID->setMaximumWidth(140);
    TxtRutaReporte = crearCaja(generales, QStringLiteral("TxtRutaReporte"), QStringLiteral("C_NO_RutaReporte"), 200);
    cmdVerificarRuta = new QPushButton(QStringLiteral("Verificar"), generales);
    cmdVerificarRuta->setObjectName(QStringLiteral("cmdVerificarRuta"));
    // A form row takes one field, so the path box and its button share a nested layout.
    auto* ruta = new QHBoxLayout;
    ruta->addWidget(TxtRutaReporte);
    ruta->addWidget(cmdVerificarRuta);
    fg->addRow(QStringLiteral("Numero de Digitos en Cuenta Detalle"), TxtCantDigitos);
    fg->addRow(QStringLiteral("% Retención de IVA"), TxtPorcRetIVA);
    fg->addRow(QStringLiteral("Nombre ID Empresa"), TxtNombreID);
    fg->addRow(QStringLiteral("Ruta Reporte"), ruta);
    chkAplicaRetBase = crearCasilla(generales, QStringLiteral("chkAplicaRetBase"),
                                    QStringLiteral("Aplica retención Base + IVA en activos fijos"),
                                    QStringLiteral("C_NO_AplicaRetBase"));
    chkCierreConAjusteporInflacion = crearCasilla(generales, QStringLiteral("chkCierreConAjusteporInflacion"),
                                                  QStringLiteral("Cierre del ejercicio con ajuste x inflación"),
                                                  QStringLiteral("C_NO_CierreAjusteInflacion"));
    chkCierreConAjusteporDifCambio =
        crearCasilla(generales, QStringLiteral("chkCierreConAjusteporDifCambio"),
                     QStringLiteral("Cierre del ejercicio con ajuste x diferencia en cambios"),
                     QStringLiteral("C_NO_CierreAjusteDifCambio"));
    chkExportarConsolidado = crearCasilla(generales, QStringLiteral("chkExportarConsolidado"),
                                          QStringLiteral("Exportar información consolidada"),
                                          QStringLiteral("C_NO_ExportarConsolidado"));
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
    // One row describes one account, and the control names are derived from it. The first gives
    // the code box TxtCtaUtilidad with tag C_OB_UtilidadEjercicio and the name box
    // TxtNombreCtaUtilidad. The row index is also the position in codigos and nombres, so the two
    // arrays stay paired.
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
        codigos[i] = crearCaja(cuentas, QStringLiteral("Txt") + QLatin1String(filas[i].control),
                               QStringLiteral("C_OB_") + QLatin1String(filas[i].columna), 12, validadorDigitos());
        codigos[i]->setMaximumWidth(130);
        // The tag names no column, because the account name isn't stored in PARAMETRO;
        // BuscarCuentaDetalle fills it in.
        nombres[i] = crearCaja(cuentas, QStringLiteral("TxtNombre") + QLatin1String(filas[i].control),
                               QStringLiteral("C_OB_"), 80, CajaSoloLectura);
        nombres[i]->setMinimumWidth(320);
        gc->addWidget(new QLabel(QLatin1String(filas[i].etiqueta), cuentas), i, 0);
        gc->addWidget(codigos[i], i, 1);
        gc->addWidget(nombres[i], i, 2);
        QLineEdit* c = codigos[i];
        QLineEdit* n = nombres[i];
        // A name must not stay beside a code that no longer matches it. textEdited fires on typing
        // and not on setText, so codes written by the lookup or the refresh don't wipe the name.
        connect(c, &QLineEdit::textEdited, n, [n] { n->clear(); });
        connect(c, &QLineEdit::returnPressed, this, [this, c, n] { BuscarCuentaDetalle(c, n); });
    }
    // The accounts fill rows 0 to 5, and row 6 takes the spare height.
    gc->setRowStretch(6, 1);
    return cuentas;
}

QWidget* frmParametro::crearConectividad()
{
    auto* enlaces = new QWidget(SSTab1);
    auto* ve = new QVBoxLayout(enlaces);
    auto* dasmir = new QGroupBox(QStringLiteral("Sistema de DASMIR"), enlaces);
    auto* fd = new QFormLayout(dasmir);
    TxtServidorDasmir = crearCaja(dasmir, QStringLiteral("TxtServidorDasmir"), QString(), 50);
    txtUsuarioDasmir = crearCaja(dasmir, QStringLiteral("txtUsuarioDasmir"), QString(), 40);
    txtPasswordDasmir = crearCaja(dasmir, QStringLiteral("txtPasswordDasmir"), QString(), 40);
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
    // Turns the server name to capitals while it is typed. setText moves the cursor to the end, so
    // the position is saved and restored; otherwise typing in the middle of a name would jump
    // after one letter. setText doesn't emit textEdited, so the handler doesn't call itself.
    connect(TxtServidorDasmir, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int p = TxtServidorDasmir->cursorPosition();
        TxtServidorDasmir->setText(t.toUpper());
        TxtServidorDasmir->setCursorPosition(p);
    });
    // textChanged also reacts to text set by code, so the button follows a path loaded from the
    // row. The box starts empty without any signal, hence the explicit disable below.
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

// Fills the login by hand, since the generic refresh skips it. With no PARAMETRO row the boxes are
// blanked. The password box is emptied and a placeholder tells whether one is stored.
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

// Opens the settings row before the bar and the refresh that work on it. The generic refresh then
// writes the codes, and the name lookups come last because they read them.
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

// Accounts may have been renamed in another window meanwhile, so the names are read again on
// return.
void frmParametro::Activar()
{
    VentanaRegistro::Activar();
    buscarTodas();
}

// Finds the name for an account code, falling back on a picker. An enabled box means that the user
// is editing, so messages and focus moves are allowed; a disabled one is just being displayed. A
// detail account ends the search at once. An unknown code in an enabled box, an empty enabled box
// or an account that isn't a detail account goes on to the picker.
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
            // While displaying, an unknown code just leaves its name blank. While editing, the
            // flow continues below to offer accounts that start with what was typed.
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
    // The typed text is used as a prefix: 11 lists the codes beginning with 11, and an empty box
    // lists all accounts. The column order matters, as the result is read by position: r[1] is
    // Codigo, r[2] is Nombre and r[3] is EsPadre.
    const ResultadoCatalogo r = MostrarCatalogo(
        QStringLiteral("SELECT Codigo, Nombre, EsPadre AS \"~HDN1\", CentrodeCosto AS \"~HDN2\", ManejaTerc AS \"~HDN3\", "
                       "ManejaDoc AS \"~HDN4\", CuentaRetFuente AS \"~HDN5\" FROM CUENTACONTABLE WHERE Codigo LIKE ? "
                       "ORDER BY Codigo"),
        {codigo->text() + QStringLiteral("%"), QStringLiteral("SinMsj")});
    // No usable choice came back. Code and name are both emptied, so a code that failed the lookup
    // doesn't stay in the box.
    if (r.cantidad() < 3 || r[1].isEmpty()) {
        nombre->clear();
        codigo->clear();
        enfocar();
        return;
    }
    // The picker also lists parent accounts, which can't be used here. An EsPadre of 0 is
    // accepted; any other value empties both boxes and asks again.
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
    // The number of digits can be entered while PARAMETRO has no row yet. Once a row exists the
    // box stays locked, even in modify mode.
    if (codigo != AccSalir && codigo != AccImprimir)
        TxtCantDigitos->setEnabled(!hayFila && (accionRegistro() == AccModificar || accionRegistro() == AccNuevo));
    if (codigo == AccModificar) {
        for (int i = 0; i < 6; ++i)
            nombres[i]->setEnabled(true);
        // Entering modify mode doesn't change the path, so textChanged doesn't fire and the state
        // of the button has to be worked out here.
        cmdVerificarRuta->setEnabled(!TxtRutaReporte->text().trimmed().isEmpty());
    }
    // Puts the stored values back on display after a cancel, a print or a successful save. A
    // failed save skips this, so the typed login stays and can be corrected.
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
    DatosParametro d = datosControles<DatosParametro>();
    // A typed password is encrypted before it goes into the record. An empty box adds nothing, as
    // the stored one is announced by the placeholder alone.
    if (!txtPasswordDasmir->text().isEmpty())
        d.PasswordDasmir = Encriptar(txtPasswordDasmir->text());
    if (const Resultado r = Parametros(Conexion::principal()).guardar(d); !r) {
        r.mostrar(this);
        return false;
    }
    // Reached after a successful save, so the session doesn't take on settings that were refused.
    Parametros::reflejarEnSesion(sesion(), d);
    // The open query still holds the old row. DespuesDeNavegar also asks it whether a row exists,
    // so after the first save this is what locks the digits box.
    rcsConsulta()->requery();
    return true;
}

LIBRANTA_VENTANA(frmParametro, "frmParametro", TipoVentana::Hija)

} // namespace lib
