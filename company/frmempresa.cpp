/*
 * Runs the window that edits one EMPRESA row, either a head company or a branch of one. The
 * constructor builds the tabs first, because the control map and the signal connections need the
 * pointers those builders set. A row travels from Empresas::leer through MostrarEmpresa into the
 * boxes, and back through datosTecleados into Empresas::guardar. Mapped fields move by the control
 * map, while type, head company, withholding agent, state, passwords and pictures are handled by
 * hand. tipoElegido switches the form between the two kinds of company, and DespuesDeNavegar sets
 * what can be edited after a command.
 */
#include "company/frmempresa.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>

#include "database/conexion.h"
#include "services/archivos.h"
#include "services/cifrado.h"
#include "services/mensajes.h"
#include "services/meses.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/controles.h"
#include "shell/registroventanas.h"
#include "reports/imprimir.h"
#include <QApplication>

namespace lib {

namespace {
// Returns the same pointer it was given, so a control can be created, named and stored in one
// expression.
template <class W>
W* nombrado(W* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}
// Checking a button that is already checked emits no toggled signal. Callers that depend on the
// effects of tipoElegido therefore call it themselves after this.
void marcar(QRadioButton* b)
{
    b->setChecked(true);
}
// Shown as placeholder text, which text() does not return, so datosTecleados still sees an empty
// box and does not take this for a typed password.
const char* const kClaveGuardada = "(guardada; escriba otra para cambiarla)";
} // namespace

frmCrearEmpresa::frmCrearEmpresa(QWidget* padre) : VentanaRegistro(padre)
{
    setObjectName(QStringLiteral("frmCrearEmpresa"));
    setWindowTitle(QStringLiteral("Empresa"));
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());
    SSTab1 = new QTabWidget(this);
    l->addWidget(SSTab1);
    SSTab1->addTab(crearDatosBasicos(), QStringLiteral("Datos Basicos"));
    SSTab1->addTab(crearLogoYFirma(), QStringLiteral("Logo y Firma"));
    SSTab1->addTab(crearConectividad(), QStringLiteral("Conectividad"));

    // The tagged controls show their columns; the closing month is a list.
    declararControles({txtCodigo, txtNombre, txtDireccion, TxtCiudad, TxtRepresentante, TxtTelefono1, TxtTelefono2, TxtFax,
                       chkExcentaDeImpuesto, txtCuentaXCobrar, TxtServidorNomina, TxtBaseDatosNomina, txtUsuarioNomina,
                       txtPasswordNomina, Text1, TxtBaseDatosOzmar, txtUsuarioOzmar, txtPasswordOzmar, cmbMesCierre,
                       Frame3, Frame5, cmbEmpresa, ChkAgenteRetencion},
                      columnasEmpresa());
    // Bound apart from the others because the combo holds a list position while the field holds a
    // month number, so the pair needs a conversion.
    mapaControles<DatosEmpresa>().ligar(columnasEmpresa(), cmbMesCierre, QStringLiteral("Mes"), conversionMes());
    setColumnaClave(QStringLiteral("E.Codigo"));
    conectarControles();
    setMinimumWidth(760);
}

QWidget* frmCrearEmpresa::crearDatosBasicos()
{
    auto* basicos = new QWidget(SSTab1);
    auto* g = new QGridLayout(basicos);
    txtCodigo = crearCaja(basicos, QStringLiteral("txtCodigo"), QStringLiteral("C_OB_Codigo"), 15);
    txtNombre = crearCaja(basicos, QStringLiteral("txtNombre"), QStringLiteral("C_OB_Nombre"), 70, CajaMayusculas);
    txtDireccion = crearCaja(basicos, QStringLiteral("txtDireccion"), QStringLiteral("C_OB_Direccion"), 250,
                             CajaMayusculas);
    TxtCiudad = crearCaja(basicos, QStringLiteral("TxtCiudad"), QStringLiteral("C_OB_Ciudad"), 30);
    TxtRepresentante = crearCaja(basicos, QStringLiteral("TxtRepresentante"), QStringLiteral("C_NO_Representante"), 40,
                                 CajaMayusculas);
    TxtTelefono1 = crearCaja(basicos, QStringLiteral("TxtTelefono1"), QStringLiteral("C_NO_Telefono1"), 15);
    TxtTelefono2 = crearCaja(basicos, QStringLiteral("TxtTelefono2"), QStringLiteral("C_NO_Telefono2"), 15);
    TxtFax = crearCaja(basicos, QStringLiteral("TxtFax"), QStringLiteral("C_NO_Fax"), 15);
    cmbMesCierre = nombrado(new QComboBox(basicos), "cmbMesCierre");
    cmbMesCierre->addItems(NombresMeses());
    // The placeholder shows while the current index is -1, the state DespuesDeNavegar sets for a
    // new company.
    cmbMesCierre->setPlaceholderText(QStringLiteral("Seleccione"));
    // Radio buttons exclude each other among children of one parent. Separate group boxes keep the
    // type pair and the state pair independent.
    Frame3 = nombrado(new QGroupBox(QStringLiteral("Tipo"), basicos), "Frame3");
    auto* t = new QHBoxLayout(Frame3);
    optMatriz = nombrado(new QRadioButton(QStringLiteral("Matriz"), Frame3), "optMatriz");
    optSucursal = nombrado(new QRadioButton(QStringLiteral("Sucursal"), Frame3), "optSucursal");
    t->addWidget(optMatriz);
    t->addWidget(optSucursal);
    Frame5 = nombrado(new QGroupBox(QStringLiteral("Estado"), basicos), "Frame5");
    auto* es = new QHBoxLayout(Frame5);
    optActiva = nombrado(new QRadioButton(QStringLiteral("Activa"), Frame5), "optActiva");
    optCerrada = nombrado(new QRadioButton(QStringLiteral("Cerrada"), Frame5), "optCerrada");
    es->addWidget(optActiva);
    es->addWidget(optCerrada);
    // Label9, cmbEmpresa, Label11 and txtCuentaXCobrar belong to branches and ChkAgenteRetencion
    // to head companies. All are created here and tipoElegido shows or hides them.
    Label9 = new QLabel(QStringLiteral("Emp. Matriz"), basicos);
    cmbEmpresa = nombrado(new ComboDatos(basicos), "cmbEmpresa");
    ChkAgenteRetencion = nombrado(new QCheckBox(QStringLiteral("Agente de Retención"), basicos), "ChkAgenteRetencion");
    chkExcentaDeImpuesto = crearCasilla(basicos, QStringLiteral("chkExcentaDeImpuesto"),
                                        QStringLiteral("Exenta de Impuesto"),
                                        QStringLiteral("C_NO_ExcentaDeImpuesto"));
    Label11 = new QLabel(QStringLiteral("Cta x Cobrar"), basicos);
    txtCuentaXCobrar = crearCaja(basicos, QStringLiteral("txtCuentaXCobrar"), QStringLiteral("C_NO_Cuentaporcobrar"),
                                 15);
    // The caption of the company code comes from the session, with a plain default when none is
    // configured.
    auto* lblId = new QLabel(sesion().EtiquetaIDEmpresa.isEmpty() ? QStringLiteral("Código") : sesion().EtiquetaIDEmpresa,
                             basicos);
    int r = 0;
    g->addWidget(lblId, r, 0);
    g->addWidget(txtCodigo, r, 1);
    g->addWidget(Frame3, r, 2, 2, 1);
    g->addWidget(Frame5, r, 3, 2, 1);
    // The two frames span rows 0 and 1. This step and the pre-increment below take r from 0 to 2,
    // so the name row starts under the frames.
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Nombre"), basicos), ++r, 0);
    g->addWidget(txtNombre, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dirección"), basicos), ++r, 0);
    g->addWidget(txtDireccion, r, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Ciudad"), basicos), ++r, 0);
    g->addWidget(TxtCiudad, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Representante"), basicos), r, 2);
    g->addWidget(TxtRepresentante, r, 3);
    g->addWidget(new QLabel(QStringLiteral("Telefono 1"), basicos), ++r, 0);
    g->addWidget(TxtTelefono1, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Telefono 2"), basicos), r, 2);
    g->addWidget(TxtTelefono2, r, 3);
    g->addWidget(new QLabel(QStringLiteral("Fax"), basicos), ++r, 0);
    g->addWidget(TxtFax, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Mes Cierre"), basicos), r, 2);
    g->addWidget(cmbMesCierre, r, 3);
    g->addWidget(Label9, ++r, 0);
    g->addWidget(cmbEmpresa, r, 1, 1, 3);
    g->addWidget(Label11, ++r, 0);
    g->addWidget(txtCuentaXCobrar, r, 1);
    g->addWidget(ChkAgenteRetencion, r, 2);
    g->addWidget(chkExcentaDeImpuesto, r, 3);
    g->setRowStretch(r + 1, 1); // spare height goes below the fields
    return basicos;
}

// Builds the picture tab. The buttons change logo_ and firma_ in memory together with their
// previews, and the database is reached when Guardar passes them on.
QWidget* frmCrearEmpresa::crearLogoYFirma()
{
    auto* imagenes = new QWidget(SSTab1);
    auto* gi = new QGridLayout(imagenes);
    imgLogo = nombrado(new QLabel(imagenes), "imgLogo");
    imgFirma = nombrado(new QLabel(imagenes), "imgFirma");
    for (QLabel* i : {imgLogo, imgFirma}) {
        // The fixed size gives mostrarImagen a known box to scale into, whatever the layout does
        // and even before the tab has been shown.
        i->setFixedSize(220, 140);
        i->setFrameShape(QFrame::Box);
        i->setAlignment(Qt::AlignCenter);
    }
    auto* cmdNuevoLogo = new QPushButton(QStringLiteral("Nuevo Logo"), imagenes);
    auto* cmdQuitarImagen = new QPushButton(QStringLiteral("Quitar"), imagenes);
    auto* cmdNuevaFirma = new QPushButton(QStringLiteral("Nueva Firma"), imagenes);
    auto* cmdQuitarFirma = new QPushButton(QStringLiteral("Quitar"), imagenes);
    gi->addWidget(new QLabel(QStringLiteral("Logo"), imagenes), 0, 0);
    gi->addWidget(imgLogo, 1, 0, 1, 2);
    gi->addWidget(cmdNuevoLogo, 2, 0);
    gi->addWidget(cmdQuitarImagen, 2, 1);
    gi->addWidget(new QLabel(QStringLiteral("Firma"), imagenes), 0, 2);
    gi->addWidget(imgFirma, 1, 2, 1, 2);
    gi->addWidget(cmdNuevaFirma, 2, 2);
    gi->addWidget(cmdQuitarFirma, 2, 3);
    connect(cmdNuevoLogo, &QPushButton::clicked, this, [this] { elegirImagen(true); });
    connect(cmdNuevaFirma, &QPushButton::clicked, this, [this] { elegirImagen(false); });
    connect(cmdQuitarImagen, &QPushButton::clicked, this, [this] {
        logo_.reset();
        imgLogo->clear();
    });
    connect(cmdQuitarFirma, &QPushButton::clicked, this, [this] {
        firma_.reset();
        imgFirma->clear();
    });
    return imagenes;
}

// Builds the boxes for the two linked systems. The password boxes get an empty column tag, since
// their content is encrypted in datosTecleados and is not copied from the row.
QWidget* frmCrearEmpresa::crearConectividad()
{
    auto* enlaces = new QWidget(SSTab1);
    auto* ge = new QVBoxLayout(enlaces);
    auto* nomina = new QGroupBox(QStringLiteral("Sistema de Nómina"), enlaces);
    auto* fn = new QFormLayout(nomina);
    TxtServidorNomina = crearCaja(nomina, QStringLiteral("TxtServidorNomina"), QStringLiteral("C_NO_ServidorNomina"),
                                  40);
    TxtBaseDatosNomina = crearCaja(nomina, QStringLiteral("TxtBaseDatosNomina"), QStringLiteral("C_NO_BaseDatosNomina"),
                                   40);
    txtUsuarioNomina = crearCaja(nomina, QStringLiteral("txtUsuarioNomina"), QStringLiteral("C_NO_UsuarioNomina"), 40);
    txtPasswordNomina = crearCaja(nomina, QStringLiteral("txtPasswordNomina"), QString(), 40);
    fn->addRow(QStringLiteral("Servidor"), TxtServidorNomina);
    fn->addRow(QStringLiteral("Base Datos"), TxtBaseDatosNomina);
    fn->addRow(QStringLiteral("Usuario"), txtUsuarioNomina);
    fn->addRow(QStringLiteral("Password"), txtPasswordNomina);
    auto* ozmar = new QGroupBox(QStringLiteral("Sistema Punto de Ventas (Caxova)"), enlaces);
    auto* fo = new QFormLayout(ozmar);
    Text1 = crearCaja(ozmar, QStringLiteral("Text1"), QStringLiteral("C_NO_ServidorOzmar"), 40);
    TxtBaseDatosOzmar = crearCaja(ozmar, QStringLiteral("TxtBaseDatosOzmar"), QStringLiteral("C_NO_BaseDatosOzmar"),
                                  40);
    txtUsuarioOzmar = crearCaja(ozmar, QStringLiteral("txtUsuarioOzmar"), QStringLiteral("C_NO_UsuarioOzmar"), 40);
    txtPasswordOzmar = crearCaja(ozmar, QStringLiteral("txtPasswordOzmar"), QString(), 40);
    fo->addRow(QStringLiteral("Servidor"), Text1);
    fo->addRow(QStringLiteral("Base Datos"), TxtBaseDatosOzmar);
    fo->addRow(QStringLiteral("Usuario"), txtUsuarioOzmar);
    fo->addRow(QStringLiteral("Password"), txtPasswordOzmar);
    for (QLineEdit* p : {txtPasswordNomina, txtPasswordOzmar})
        p->setEchoMode(QLineEdit::Password);
    ge->addWidget(nomina);
    ge->addWidget(ozmar);
    ge->addStretch();
    return enlaces;
}

void frmCrearEmpresa::conectarControles()
{
    // Switching the type fires toggled on both buttons, once with false and once with true. Going
    // from Matriz to Sucursal, the false from optMatriz is dropped and the true from optSucursal
    // runs tipoElegido(0), so the form is switched once.
    connect(optMatriz, &QRadioButton::toggled, this, [this](bool si) {
        if (si)
            tipoElegido(1);
    });
    connect(optSucursal, &QRadioButton::toggled, this, [this](bool si) {
        if (si)
            tipoElegido(0);
    });
    // activated fires on a choice by the user and not when code sets the combo, which is why
    // MostrarEmpresa calls matrizElegida itself.
    connect(cmbEmpresa, &QComboBox::activated, this, [this] { matrizElegida(); });
}

// Refills the list of head companies (Tipo = 1). The bound key is read before the refill and put
// back after it, so the selection is not lost with the old rows.
void frmCrearEmpresa::CargarMatrices()
{
    const QVariant actual = cmbEmpresa->textoLigado();
    ConfigurarControlDatos(cmbEmpresa, QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA WHERE Tipo = 1 ORDER BY Nombre"),
                           QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    cmbEmpresa->setTextoLigado(actual);
}

// Fills the head company list before showing the first row, because MostrarEmpresa selects an
// entry in it. With an empty EMPRESA table the form is left as a head company.
void frmCrearEmpresa::Cargar()
{
    SSTab1->setCurrentIndex(0);
    CargarMatrices();
    cargarCatalogo(Empresas::sqlListado());
    if (Recordset* r = rcsConsulta(); r && !r->vacio())
        MostrarEmpresa(r->texto(QStringLiteral("Codigo")), r->texto(QStringLiteral("CodMatriz")));
    else
        marcar(optMatriz);
}

// Adapts the form to the type, 1 for a head company and 0 for a branch. Besides visibility it
// decides two editing rights: during AccNuevo or AccModificar a head company may change its
// closing month but not its state, and a branch the reverse. Outside those actions both are
// disabled.
void frmCrearEmpresa::tipoElegido(int tipo)
{
    // Remembered so that DespuesDeNavegar can apply the same type again once the action has
    // changed.
    tipo_ = tipo;
    const bool editando = accionRegistro() == AccNuevo || accionRegistro() == AccModificar;
    const bool matriz = tipo == 1;
    Label9->setVisible(!matriz);
    cmbEmpresa->setVisible(!matriz);
    ChkAgenteRetencion->setVisible(matriz);
    Label11->setVisible(!matriz);
    txtCuentaXCobrar->setVisible(!matriz);
    // Index 1 is the logo and signature tab, by the order of addTab in the constructor. Inserting
    // a tab before it would disable the wrong page.
    SSTab1->setTabEnabled(1, matriz);
    cmbMesCierre->setEnabled(editando && matriz);
    Frame5->setEnabled(editando && !matriz);
    // Choosing head company drops any selected parent and sets the state to active. Code that
    // shows a stored row must therefore set its own values after this call.
    if (matriz) {
        cmbEmpresa->setTextoLigado(QVariant());
        marcar(optActiva);
    }
}

// Takes over from the chosen head company what its branches share: the closing month and the
// withholding flag. If the row can't be read, both keep their earlier values.
void frmCrearEmpresa::matrizElegida()
{
    const QString m = cmbEmpresa->textoLigado().toString();
    // A head company is stored with its own code as CodigoMatriz, so its key is the same code
    // twice.
    if (auto d = Empresas(Conexion::principal()).leer(m, m)) {
        // Months count from 1 and combo entries from 0, so December, 12, selects entry 11.
        cmbMesCierre->setCurrentIndex(d->Mes - 1);
        agenteMatriz_ = d->AgenteRetencion;
    }
}

// Clears the label first, so absent bytes or bytes that Qt can't decode leave it blank instead of
// showing the previous picture.
void frmCrearEmpresa::mostrarImagen(QLabel* l, const std::optional<QByteArray>& b)
{
    l->clear();
    if (!b)
        return;
    QPixmap p;
    // Fits the picture inside the label without distortion: in the 220 by 140 box, a 440 by 440
    // picture becomes 140 by 140.
    if (p.loadFromData(*b))
        l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmCrearEmpresa::elegirImagen(bool logo)
{
    const QString ruta = QFileDialog::getOpenFileName(
        this, logo ? QStringLiteral("Logo") : QStringLiteral("Firma"), CarpetaDocumentos(),
        QStringLiteral("Mapas de bit (*.BMP *.bmp);;Grupo fotografico experto (*.JPG *.jpg);;Iconos (*.ICO *.ico);;Gifs (*.GIF *.gif)"));
    // The dialog returns an empty path when cancelled, and the picture chosen before stays.
    if (ruta.isEmpty())
        return;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        msgExclamacion(f.errorString(), sesion().NombreDelSistema);
        return;
    }
    (logo ? logo_ : firma_) = f.readAll();
    mostrarImagen(logo ? imgLogo : imgFirma, logo ? logo_ : firma_);
}

// Empties both the pending bytes and the previews. They must go together, or a picture no longer
// on screen could still be saved.
void frmCrearEmpresa::limpiarImagenes()
{
    logo_.reset();
    firma_.reset();
    imgLogo->clear();
    imgFirma->clear();
}

// Loads one row by code and head company and fills the form, or leaves it untouched if there is no
// such row. The order matters: tipoElegido and matrizElegida overwrite controls, so the stored
// values they touch are written after them.
void frmCrearEmpresa::MostrarEmpresa(const QString& codigo, const QString& matriz)
{
    auto d = Empresas(Conexion::principal()).leer(codigo, matriz);
    if (!d)
        return;
    mostrarDatos(*d);
    marcar(d->Status == 1 ? optActiva : optCerrada);
    // A stored password is never shown: the box says that one is stored.
    txtPasswordNomina->clear();
    txtPasswordOzmar->clear();
    txtPasswordNomina->setPlaceholderText(d->HayPasswordNomina ? QLatin1String(kClaveGuardada) : QString());
    txtPasswordOzmar->setPlaceholderText(d->HayPasswordOzmar ? QLatin1String(kClaveGuardada) : QString());
    if (d->Tipo == 0) {
        marcar(optSucursal);
        // Called outright because marcar emits nothing when the previous row was also a branch.
        tipoElegido(0);
        cmbEmpresa->setTextoLigado(d->CodigoMatriz);
        // Needed for agenteMatriz_, which datosTecleados uses for branches. It also puts the
        // parent's month in the combo, so the next line restores the branch's own: with a parent
        // at 12 and a branch at 6, the index goes to 11 and then to 5.
        matrizElegida();
        cmbMesCierre->setCurrentIndex(d->Mes - 1);
    } else {
        marcar(optMatriz);
        tipoElegido(1);
        cmbEmpresa->setTextoLigado(d->Codigo);
        ChkAgenteRetencion->setChecked(d->AgenteRetencion == 1);
        // Repeated because tipoElegido(1) has just marked the company active, which would hide a
        // stored closed state.
        marcar(d->Status == 1 ? optActiva : optCerrada);
    }
    // logo_ and firma_ hold pictures picked during the current edit. Without this, one picked for
    // another company would go out with the next save.
    limpiarImagenes();
}

// Brings the hand-managed controls into line after a command. New and modify open them for
// editing; the other handled commands reload the row and lock them again. A failed save changes
// nothing here.
void frmCrearEmpresa::DespuesDeNavegar(int codigo, bool exito)
{
    if (codigo == AccNuevo || codigo == AccModificar) {
        // The type and the head company can be chosen while creating a company. Once it exists
        // they are locked, as the window finds a row by its code and head company.
        Frame3->setEnabled(codigo == AccNuevo);
        cmbEmpresa->setEnabled(codigo == AccNuevo);
        ChkAgenteRetencion->setEnabled(true);
        txtPasswordNomina->setEnabled(true);
        txtPasswordOzmar->setEnabled(true);
        if (codigo == AccNuevo) {
            // A new company starts as an open head company with no closing
            // month chosen: nothing is carried over from the one shown.
            marcar(optMatriz);
            // Needed even after marcar, which has no effect if the head company button was already
            // checked.
            tipoElegido(1);
            cmbMesCierre->setCurrentIndex(-1);
            ChkAgenteRetencion->setChecked(false);
            txtPasswordNomina->setPlaceholderText(QString());
            txtPasswordOzmar->setPlaceholderText(QString());
            limpiarImagenes();
        } else {
            // The type is unchanged, but what tipoElegido enables depends on the current action,
            // so it must run again on entering modify mode.
            tipoElegido(tipo_);
        }
        return;
    }
    if (codigo == AccGuardado && !exito)
        return; // the typed values stay for another try
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccImprimir || codigo == AccCancelar ||
        codigo == AccGuardado) {
        // Works out the second half of the key. A branch uses the selected parent; a head company,
        // or a branch with nothing selected, uses its own code.
        QString matriz = cmbEmpresa->textoLigado().toString();
        if (optMatriz->isChecked() || matriz.isEmpty())
            matriz = txtCodigo->text();
        // After these commands the combo may still hold the parent of the row shown before.
        // Sorting by Tipo descending puts a head company (1) ahead of a branch (0) with the same
        // code.
        if (codigo == AccBuscar || codigo == AccCancelar || codigo == AccEliminar) {
            // The row on display after a lookup or a refresh: its head company
            // comes from the table.
            const QVariant m = Conexion::principal().valor(
                QStringLiteral("SELECT CodigoMatriz FROM EMPRESA WHERE Codigo = ? ORDER BY Tipo DESC"),
                {normalizarCodigo(txtCodigo->text())});
            if (m.isValid() && !m.isNull())
                matriz = m.toString();
        }
        MostrarEmpresa(txtCodigo->text(), matriz);
        // MostrarEmpresa fills these controls but doesn't lock them all, so they are disabled
        // after it has run.
        for (QWidget* w : std::initializer_list<QWidget*>{cmbMesCierre, Frame3, Frame5, cmbEmpresa, ChkAgenteRetencion,
                                                          txtPasswordNomina, txtPasswordOzmar})
            w->setEnabled(false);
    }
}

// The record as the boxes hold it: the mapped fields, then what the window
// decides itself (type, head company, withholding agent, state, passwords
// typed anew, pictures chosen).
DatosEmpresa frmCrearEmpresa::datosTecleados() const
{
    DatosEmpresa d = datosControles<DatosEmpresa>();
    // With neither button checked the record counts as a head company, and two lines' further on
    // the state likewise falls back to active.
    d.Tipo = optSucursal->isChecked() ? 0 : 1;
    // A head company points to itself. Company 10 gets CodigoMatriz 10, and its branch 11 also
    // gets 10, which is what matrizElegida relies on when it reads a parent.
    d.CodigoMatriz = d.Tipo == 0 ? cmbEmpresa->textoLigado().toString() : d.Codigo;
    // The check box is hidden for a branch, so the flag comes from the parent, as last read by
    // matrizElegida.
    d.AgenteRetencion = d.Tipo == 1 ? (ChkAgenteRetencion->isChecked() ? 1 : 0) : agenteMatriz_;
    d.Status = optCerrada->isChecked() ? 0 : 1;
    // An empty box means that no new password was typed, so the field keeps the value
    // datosControles gave it. Typed text is encrypted before it leaves the window.
    if (!txtPasswordNomina->text().isEmpty())
        d.PasswordNomina = Encriptar(txtPasswordNomina->text());
    if (!txtPasswordOzmar->text().isEmpty())
        d.PasswordOzmar = Encriptar(txtPasswordOzmar->text());
    d.Logo = logo_;
    d.Firma = firma_;
    return d;
}

// Saves the boxes as a new or an existing company. On failure the outcome is shown and the boxes
// stay as typed. The record is taken once, so the later steps still work from it after the
// password boxes are cleared.
bool frmCrearEmpresa::Guardar()
{
    const DatosEmpresa d = datosTecleados();
    const bool nueva = accionRegistro() == AccNuevo;
    if (const Resultado r = Empresas(Conexion::principal()).guardar(d, nueva); !r) {
        r.mostrar(this);
        return false;
    }
    // The session is refreshed after an edit; creating a company leaves it as it was.
    if (!nueva)
        Empresas::reflejarEnSesion(sesion(), d);
    txtPasswordNomina->clear();
    txtPasswordOzmar->clear();
    // A head company just created or renamed has to be in the list before the combo can select it.
    // The code is normalised below so that it is compared in that form and not as typed.
    CargarMatrices();
    SSTab1->setCurrentIndex(0);
    if (d.Tipo == 1)
        cmbEmpresa->setTextoLigado(normalizarCodigo(d.Codigo));
    return true;
}

void frmCrearEmpresa::Imprimir()
{
    imprimir(Empresas::reporte(txtCodigo->text(), sesion()), "crpEmpresas.rpt", "Empresas");
}

// Deletes by the same pair of keys used for reading. Unlike in Guardar, the outcome is shown on
// success too, and the list of parents is reloaded because the deleted row may have been one of
// them.
bool frmCrearEmpresa::Eliminar()
{
    const QString matriz = optMatriz->isChecked() ? txtCodigo->text() : cmbEmpresa->textoLigado().toString();
    const Resultado r = Empresas(Conexion::principal()).eliminar(txtCodigo->text(), matriz);
    r.mostrar(this);
    if (r)
        CargarMatrices();
    return r.ok();
}

LIBRANTA_VENTANA(frmCrearEmpresa, "frmCrearEmpresa", TipoVentana::Hija)

} // namespace lib
