/*
 * Collects the connection values, tests them and makes them the program's connection. conectar()
 * validates the form and then chooses by inicio_: ConectarInicio() opens the main connection
 * directly, while CambiarServidor() tries a separate one first and replaces the main one last.
 * Both end with AplicarConfiguracion(), so the session takes the new values only after the
 * connection and the file have succeeded. The steps show their own failures and return a result,
 * and the window stays open unless it means success.
 */
#include "shell/frmconfservidor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "database/migraciones.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"
#include "shell/sesionusuario.h"

namespace lib {

namespace {

// One function for the whole program, empty until fijarAlCambiar() sets it, so conectar() tests it
// before the call.
std::function<void()>& alCambiar()
{
    static std::function<void()> f;
    return f;
}

void avisarFallo(const ErrorBD& e)
{
    Mensaje m = mensajeDeError(e, Icono::Informacion, QStringLiteral("Información"));
    m.texto += QStringLiteral("\rPor Favor intente de nuevo...!");
    Mensajes::mostrar(m);
}

void avisarFallo(const std::exception& e)
{
    msgInformacion(QString::fromUtf8(e.what()) + QStringLiteral("\rPor Favor intente de nuevo...!"));
}

// Ties the wait cursor to a block, so an exception restores it too; Qt stacks override cursors and
// needs one restore for each set.
struct Cursor {
    Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Cursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void AplicarConfiguracion(const QStringList& lineas)
{
    Sesion& s = sesion();
    s.ConfigServidor = lineas;
    while (s.ConfigServidor.size() < LineasArchivoServidor)
        s.ConfigServidor << QString();
    // value(1) gives an empty name when the list has fewer than two lines, where an index would be
    // out of range.
    s.NombreServidor = lineas.value(1);
    s.VersionSQL = etiquetaMotor(motorDeConfig(lineas));
}

// Throws ErrorBD when the folder cannot be made, so it belongs inside the caller's try. The same p
// must then go to the open, since the user's Yes travels in its crearSiFalta.
bool confirmarBaseNueva(ParametrosConexion& p)
{
    if (p.motor != Motor::SQLite || QFileInfo::exists(p.baseDatos))
        return true;
    if (!msgPregunta(QStringLiteral("No existe la base de datos %1.\rDesea crear una base de datos nueva...?")
                         .arg(QDir::toNativeSeparators(p.baseDatos))))
        return false;
    if (!crearCarpetaPrivada(QFileInfo(p.baseDatos).absolutePath()))
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(QFileInfo(p.baseDatos).absolutePath())));
    p.crearSiFalta = true;
    return true;
}

// The file is written after the migrations, so a database that failed to open or update is not
// recorded. A No to creating the database also returns false, but without a message and before
// anything is opened.
bool ConectarInicio(Conexion& c, const DatosServidor& d, const QString& carpeta, const QString& ruta)
{
    try {
        const QStringList lineas = lineasServidor(d); // enciphers the password
        ParametrosConexion p = parametrosDeDatos(d, carpeta);
        if (!confirmarBaseNueva(p))
            return false;
        c.abrir(p);
        aplicarMigraciones(c);
        escribirLineas(ruta, lineas);
        AplicarConfiguracion(lineas);
        return true;
    } catch (const ErrorBD& e) {
        c.cerrar(); // nothing half-done stays open at start-up
        avisarFallo(e);
    } catch (const std::exception& e) {
        c.cerrar();
        avisarFallo(e);
    }
    return false;
}

namespace {

// A throw-away connection first: the values connect and the schema is
// there before anything of the running session is touched.
bool probarConexion(ParametrosConexion& p)
{
    try {
        if (!confirmarBaseNueva(p))
            return false;
        Conexion prueba;
        prueba.abrir(p);
        aplicarMigraciones(prueba);
        prueba.cerrar();
        return true;
    } catch (const ErrorBD& e) {
        avisarFallo(e);
    } catch (const std::exception& e) {
        avisarFallo(e);
    }
    return false;
}

bool guardarArchivo(const QString& ruta, const QStringList& lineas)
{
    try {
        escribirLineas(ruta, lineas);
        return true;
    } catch (const std::exception& e) {
        avisarFallo(e);
        return false;
    }
}

} // namespace

// Each stage has its own result: a wrong password ends in FalloPrueba, a No to the change in
// Cancelado, an unwritable file in FalloArchivo, a failed switch in FalloConexion. A failed
// encipherment or a No to creating the database counts as FalloPrueba too.
ResultadoCambio CambiarServidor(Conexion& c, const DatosServidor& d, const QString& carpeta, const QString& ruta)
{
    ParametrosConexion p = parametrosDeDatos(d, carpeta);
    QStringList lineas;
    try {
        lineas = lineasServidor(d); // enciphers the password
    } catch (const std::exception& e) {
        avisarFallo(e);
        return ResultadoCambio::FalloPrueba;
    }
    if (!probarConexion(p))
        return ResultadoCambio::FalloPrueba;
    if (Mensajes::mostrar({QStringLiteral("Desea cambiar la conexión de la base de datos...?"), QStringLiteral("Información"),
                           Icono::Pregunta, BtnSi | BtnNo, BtnSi}) != BtnSi)
        return ResultadoCambio::Cancelado;
    // The file first: when it cannot be written nothing has changed yet.
    QStringList anteriores;
    // Decides the way back after a failed switch: true rewrites the earlier lines, false removes
    // the new file.
    bool habia = false;
    try {
        anteriores = leerLineas(ruta, LineasArchivoServidor);
        habia = true;
    } catch (const std::exception&) {
        // error ignored: no earlier file that can be read, so none to put back
    }
    if (!guardarArchivo(ruta, lineas))
        return ResultadoCambio::FalloArchivo;
    Sesion& s = sesion();
    // Has to precede the switch: the row is in the database being left.
    BorrarSesion(s.EmpresaActual, s.MatrizActual, s.UsuarioActual);
    try {
        c.reemplazar(p); // the old connection stays when this fails
    } catch (const ErrorBD& e) {
        avisarFallo(e);
        // The program stays where it was: so does the file.
        try {
            if (habia)
                escribirLineas(ruta, anteriores);
            else
                QFile::remove(ruta);
        } catch (const std::exception& e) {
            msgError(e); // the earlier file could not be put back
        }
        return ResultadoCambio::FalloConexion;
    }
    AplicarConfiguracion(lineas);
    return ResultadoCambio::Cambiado;
}

void frmConfServidor::fijarAlCambiar(std::function<void()> f) { alCambiar() = std::move(f); }

frmConfServidor::frmConfServidor()
{
    setWindowTitle(QStringLiteral("Conectar al Servidor"));
    auto* lay = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("<b>Conexión con la base de datos</b>"));
    lay->addWidget(titulo);
    auto* form = new QFormLayout;
    cmbSQL_ = new QComboBox;
    // The position matters as well as the data: fijarDatos() selects 0 for SQLite and 1 for
    // PostgreSQL, while datos() and elegirMotor() read the stored Motor number.
    cmbSQL_->addItem(QStringLiteral("SQLite (base de datos local)"), int(Motor::SQLite));
    cmbSQL_->addItem(QStringLiteral("PostgreSQL (servidor)"), int(Motor::PostgreSQL));
    form->addRow(QStringLiteral("Tipo servidor"), cmbSQL_);
    txtServidor_ = new QLineEdit;
    lblServidor_ = new QLabel(QStringLiteral("Nombre Servidor"));
    form->addRow(lblServidor_, txtServidor_);
    txtBaseDatos_ = new QLineEdit;
    form->addRow(QStringLiteral("Nombre Base de Datos"), txtBaseDatos_);
    lay->addLayout(form);

    auto* caja = new QGroupBox(QStringLiteral("Autenticación"));
    auto* cl = new QVBoxLayout(caja);
    optAutenticacion_[0] = new QRadioButton(QStringLiteral("Autenticación del sistema (sin usuario ni clave)"));
    optAutenticacion_[1] = new QRadioButton(QStringLiteral("Autenticación con usuario y clave"));
    grupoAut_ = new QButtonGroup(this);
    grupoAut_->addButton(optAutenticacion_[0], 0);
    grupoAut_->addButton(optAutenticacion_[1], 1);
    cl->addWidget(optAutenticacion_[0]);
    cl->addWidget(optAutenticacion_[1]);
    auto* f2 = new QFormLayout;
    txtUsuario_ = new QLineEdit;
    txtPassword_ = new QLineEdit;
    txtPassword_->setEchoMode(QLineEdit::Password);
    lblUsuario_ = new QLabel(QStringLiteral("Usuario"));
    lblPassword_ = new QLabel(QStringLiteral("Clave"));
    f2->addRow(lblUsuario_, txtUsuario_);
    f2->addRow(lblPassword_, txtPassword_);
    cl->addLayout(f2);
    lay->addWidget(caja);

    lblStatusConexion_ = new QLabel;
    lblStatusConexion_->hide();
    lay->addWidget(lblStatusConexion_);
    agregarAceptarCancelar(this, lay, [this] { aceptar(); });

    connect(cmbSQL_, &QComboBox::currentIndexChanged, this, &frmConfServidor::elegirMotor);
    // idClicked comes only from clicks, not from setChecked(); otherwise loading values with
    // system authentication would run the handler that clears user and password.
    connect(grupoAut_, &QButtonGroup::idClicked, this, &frmConfServidor::elegirAutenticacion);
    // textEdited is not sent for setText(), so the handler does not call itself. setText() moves
    // the cursor to the end, hence the saved position: b typed after SRV in SRV01 gives SRVB01
    // with the cursor at 4, not 6.
    connect(txtServidor_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.startsWith(QLatin1Char('/')))
            return; // a socket folder keeps its case
        const int pos = txtServidor_->cursorPosition();
        txtServidor_->setText(t.toUpper());
        txtServidor_->setCursorPosition(pos);
    });
    setMinimumWidth(440);
}

void frmConfServidor::Cargar()
{
    const Sesion& s = sesion();
    // An open main connection means a program already running; conectar() later chooses its path
    // by this value.
    inicio_ = !Conexion::principal().abierta();
    conectado_ = false;
    DatosServidor d;
    if (!inicio_ && !s.ConfigServidor.isEmpty()) {
        d = datosDeConfig(s.ConfigServidor);
        // The saved password is not put back into the form, and -1 leaves both authentication
        // buttons unchecked.
        d.clave.clear();
        d.autenticacion = -1;
    } else {
        d.servidor = s.NombreServidor;
        d.motor = s.VersionSQL == QLatin1String("POSTGRESQL") ? Motor::PostgreSQL : Motor::SQLite;
        if (d.motor == Motor::SQLite)
            d.baseDatos = BaseDatosInicial;
    }
    fijarDatos(d);
}

void frmConfServidor::fijarDatos(const DatosServidor& d)
{
    cmbSQL_->setCurrentIndex(d.motor == Motor::PostgreSQL ? 1 : 0);
    // Repeats the capitals rule of the typing handler, which setText() does not trigger: srv01
    // becomes SRV01, /tmp stays.
    txtServidor_->setText(d.servidor.startsWith(QLatin1Char('/')) ? d.servidor : d.servidor.toUpper());
    txtBaseDatos_->setText(d.baseDatos);
    // An exclusive group refuses to uncheck its checked button, so the exclusion is lifted while
    // the states are set; with -1 both end unchecked.
    grupoAut_->setExclusive(false);
    optAutenticacion_[0]->setChecked(d.autenticacion == 0);
    optAutenticacion_[1]->setChecked(d.autenticacion == 1);
    grupoAut_->setExclusive(true);
    txtUsuario_->setText(d.usuario);
    txtPassword_->setText(d.clave);
    // Called explicitly because the combo box signals only a changed index, and last because it
    // reads the buttons set above.
    elegirMotor();
}

// Returns the fields as they stand, untrimmed and including disabled ones. With neither button
// checked autenticacion is -1, the same value fijarDatos() takes.
DatosServidor frmConfServidor::datos() const
{
    DatosServidor d;
    d.motor = Motor(cmbSQL_->currentData().toInt());
    d.servidor = txtServidor_->text();
    d.baseDatos = txtBaseDatos_->text();
    d.autenticacion = optAutenticacion_[0]->isChecked() ? 0 : (optAutenticacion_[1]->isChecked() ? 1 : -1);
    d.usuario = txtUsuario_->text();
    d.clave = txtPassword_->text();
    return d;
}

// Enables the fields by engine and authentication without clearing them. PostgreSQL with neither
// button checked still opens user and password; the system option or SQLite locks them.
void frmConfServidor::elegirMotor()
{
    const bool servidor = cmbSQL_->currentData().toInt() == int(Motor::PostgreSQL);
    txtServidor_->setEnabled(servidor);
    lblServidor_->setEnabled(servidor);
    optAutenticacion_[0]->setEnabled(servidor);
    optAutenticacion_[1]->setEnabled(servidor);
    const bool aut = servidor && !optAutenticacion_[0]->isChecked();
    txtUsuario_->setEnabled(aut);
    txtPassword_->setEnabled(aut);
    lblUsuario_->setEnabled(aut);
    lblPassword_->setEnabled(aut);
}

void frmConfServidor::elegirAutenticacion()
{
    if (optAutenticacion_[0]->isChecked()) {
        txtUsuario_->clear();
        txtPassword_->clear();
    }
    // Before the focus is set: a disabled field cannot take it.
    elegirMotor();
    if (optAutenticacion_[1]->isChecked())
        txtUsuario_->setFocus();
}

void frmConfServidor::aceptar()
{
    // A slot: nothing may leave it by an exception (Qt's event loop would
    // end the program). The steps report their own failures.
    try {
        conectar();
    } catch (const std::exception& e) {
        // conectar() clears the status only after a step returns, so an exception would leave the
        // waiting text in place.
        lblStatusConexion_->clear();
        msgError(e);
    }
}

void frmConfServidor::conectar()
{
    const DatosServidor d = datos();
    // Tells which field the check refused: 0 the server, 1 the database, any other value the user
    // name; that field gets the focus.
    int campo = 0;
    const QString falta = validarDatosServidor(d, &campo);
    if (!falta.isEmpty()) {
        msgInformacion(falta);
        (campo == 0 ? txtServidor_ : campo == 1 ? txtBaseDatos_ : txtUsuario_)->setFocus();
        return;
    }
    Conexion& c = Conexion::principal();
    if (inicio_) {
        lblStatusConexion_->setText(QStringLiteral("Estableciendo conexión con el servidor. Por favor espere..."));
        lblStatusConexion_->show();
        // Painted at once, since the connection attempt holds up the event loop and a queued
        // repaint would come too late.
        lblStatusConexion_->repaint();
        bool ok = false;
        {
            Cursor cursor;
            ok = ConectarInicio(c, d, carpetaDatos(), rutaArchivoServidor());
        }
        lblStatusConexion_->clear();
        if (!ok)
            return;
        conectado_ = true;
        descargar();
        return;
    }
    lblStatusConexion_->setText(QStringLiteral("Estableciendo conexion con el servidor. Por favor espere..."));
    lblStatusConexion_->show();
    lblStatusConexion_->repaint();
    ResultadoCambio r;
    {
        Cursor cursor;
        r = CambiarServidor(c, d, carpetaDatos(), rutaArchivoServidor());
    }
    lblStatusConexion_->clear();
    if (r != ResultadoCambio::Cambiado)
        return;
    conectado_ = true;
    descargar();
    // Runs after the window has been unloaded and uses no member of it.
    if (alCambiar())
        alCambiar()();
}

LIBRANTA_VENTANA(frmConfServidor, "frmConfServidor", TipoVentana::Modal)

} // namespace lib
