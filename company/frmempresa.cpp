#include "company/frmempresa.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>

#include "company/empresas.h"
#include "database/conexion.h"
#include "services/cifrado.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"
#include "reportes/imprimir.h"
#include <QApplication>

namespace lib {

namespace {
QLineEdit* caja(QWidget* p, int largo, const char* tag = nullptr)
{
    auto* e = new QLineEdit(p);
    e->setMaxLength(largo);
    if (tag)
        asignarEtiqueta(e, QLatin1String(tag));
    return e;
}
void mayusculasAlSalir(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        if (e->text() != e->text().toUpper())
            e->setText(e->text().toUpper());
    });
}
void marcar(QRadioButton* b)
{
    b->setChecked(true);
}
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

    // --- Datos Basicos
    auto* basicos = new QWidget(SSTab1);
    auto* g = new QGridLayout(basicos);
    txtCodigo = caja(basicos, 15, "C_OB_Codigo");
    txtNombre = caja(basicos, 70, "C_OB_Nombre");
    txtDireccion = caja(basicos, 250, "C_OB_Direccion");
    TxtCiudad = caja(basicos, 30, "C_OB_Ciudad");
    TxtRepresentante = caja(basicos, 40, "C_NO_Representante");
    TxtTelefono1 = caja(basicos, 15, "C_NO_Telefono1");
    TxtTelefono2 = caja(basicos, 15, "C_NO_Telefono2");
    TxtFax = caja(basicos, 15, "C_NO_Fax");
    for (QLineEdit* e : {txtNombre, txtDireccion, TxtRepresentante})
        mayusculasAlSalir(e);
    cmbMesCierre = new QComboBox(basicos);
    cmbMesCierre->addItems({"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                            "Octubre", "Noviembre", "Diciembre"});
    cmbMesCierre->setPlaceholderText(QStringLiteral("Seleccione"));
    Frame3 = new QGroupBox(QStringLiteral("Tipo"), basicos);
    auto* t = new QHBoxLayout(Frame3);
    optMatriz = new QRadioButton(QStringLiteral("Matriz"), Frame3);
    optSucursal = new QRadioButton(QStringLiteral("Sucursal"), Frame3);
    t->addWidget(optMatriz);
    t->addWidget(optSucursal);
    Frame5 = new QGroupBox(QStringLiteral("Estado"), basicos);
    auto* es = new QHBoxLayout(Frame5);
    optActiva = new QRadioButton(QStringLiteral("Activa"), Frame5);
    optCerrada = new QRadioButton(QStringLiteral("Cerrada"), Frame5);
    es->addWidget(optActiva);
    es->addWidget(optCerrada);
    Label9 = new QLabel(QStringLiteral("Emp. Matriz"), basicos);
    cmbEmpresa = new ComboDatos(basicos);
    ChkAgenteRetencion = new QCheckBox(QStringLiteral("Agente de Retención"), basicos);
    chkExcentaDeImpuesto = new QCheckBox(QStringLiteral("Exenta de Impuesto"), basicos);
    asignarEtiqueta(chkExcentaDeImpuesto, QStringLiteral("C_NO_ExcentaDeImpuesto"));
    Label11 = new QLabel(QStringLiteral("Cta x Cobrar"), basicos);
    txtCuentaXCobrar = caja(basicos, 15, "C_NO_Cuentaporcobrar");
    auto* lblId = new QLabel(sesion().EtiquetaIDEmpresa.isEmpty() ? QStringLiteral("Código") : sesion().EtiquetaIDEmpresa,
                             basicos);
    int r = 0;
    g->addWidget(lblId, r, 0);
    g->addWidget(txtCodigo, r, 1);
    g->addWidget(Frame3, r, 2, 2, 1);
    g->addWidget(Frame5, r, 3, 2, 1);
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
    SSTab1->addTab(basicos, QStringLiteral("Datos Basicos"));

    // --- Logo y Firma
    auto* imagenes = new QWidget(SSTab1);
    auto* gi = new QGridLayout(imagenes);
    imgLogo = new QLabel(imagenes);
    imgFirma = new QLabel(imagenes);
    for (QLabel* i : {imgLogo, imgFirma}) {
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
    SSTab1->addTab(imagenes, QStringLiteral("Logo y Firma"));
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

    // --- Conectividad
    auto* enlaces = new QWidget(SSTab1);
    auto* ge = new QVBoxLayout(enlaces);
    auto* nomina = new QGroupBox(QStringLiteral("Sistema de Nómina"), enlaces);
    auto* fn = new QFormLayout(nomina);
    TxtServidorNomina = caja(nomina, 40, "C_NO_ServidorNomina");
    TxtBaseDatosNomina = caja(nomina, 40, "C_NO_BaseDatosNomina");
    txtUsuarioNomina = caja(nomina, 40, "C_NO_UsuarioNomina");
    txtPasswordNomina = caja(nomina, 40);
    fn->addRow(QStringLiteral("Servidor"), TxtServidorNomina);
    fn->addRow(QStringLiteral("Base Datos"), TxtBaseDatosNomina);
    fn->addRow(QStringLiteral("Usuario"), txtUsuarioNomina);
    fn->addRow(QStringLiteral("Password"), txtPasswordNomina);
    auto* ozmar = new QGroupBox(QStringLiteral("Sistema Punto de Ventas (Caxova)"), enlaces);
    auto* fo = new QFormLayout(ozmar);
    Text1 = caja(ozmar, 40, "C_NO_ServidorOzmar");
    TxtBaseDatosOzmar = caja(ozmar, 40, "C_NO_BaseDatosOzmar");
    txtUsuarioOzmar = caja(ozmar, 40, "C_NO_UsuarioOzmar");
    txtPasswordOzmar = caja(ozmar, 40);
    fo->addRow(QStringLiteral("Servidor"), Text1);
    fo->addRow(QStringLiteral("Base Datos"), TxtBaseDatosOzmar);
    fo->addRow(QStringLiteral("Usuario"), txtUsuarioOzmar);
    fo->addRow(QStringLiteral("Password"), txtPasswordOzmar);
    for (QLineEdit* p : {txtPasswordNomina, txtPasswordOzmar})
        p->setEchoMode(QLineEdit::Password);
    ge->addWidget(nomina);
    ge->addWidget(ozmar);
    ge->addStretch();
    SSTab1->addTab(enlaces, QStringLiteral("Conectividad"));

    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    txtCuentaXCobrar->setObjectName(QStringLiteral("txtCuentaXCobrar"));
    cmbMesCierre->setObjectName(QStringLiteral("cmbMesCierre"));
    declararControles({txtCodigo, txtNombre, txtDireccion, TxtCiudad, TxtRepresentante, TxtTelefono1, TxtTelefono2, TxtFax,
                       chkExcentaDeImpuesto, txtCuentaXCobrar, TxtServidorNomina, TxtBaseDatosNomina, txtUsuarioNomina,
                       txtPasswordNomina, Text1, TxtBaseDatosOzmar, txtUsuarioOzmar, txtPasswordOzmar, cmbMesCierre,
                       Frame3, Frame5, cmbEmpresa, ChkAgenteRetencion});

    connect(optMatriz, &QRadioButton::toggled, this, [this](bool si) {
        if (si)
            tipoElegido(1);
    });
    connect(optSucursal, &QRadioButton::toggled, this, [this](bool si) {
        if (si)
            tipoElegido(0);
    });
    connect(cmbEmpresa, &QComboBox::activated, this, [this] { matrizElegida(); });
    setMinimumWidth(760);
}

void frmCrearEmpresa::CargarMatrices()
{
    const QVariant actual = cmbEmpresa->textoLigado();
    ConfigurarControlDatos(cmbEmpresa, QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA WHERE Tipo = 1 ORDER BY Nombre"),
                           QStringLiteral("Codigo"), QStringLiteral("Nombre"));
    cmbEmpresa->setTextoLigado(actual);
}

void frmCrearEmpresa::Cargar()
{
    setAccionRegistro(AccNinguna);
    setManejoGenerico(true);
    SSTab1->setCurrentIndex(0);
    abrirConsulta(Empresas::sqlListado() + Conexion::principal().dialecto().limite(1));
    CargarMatrices();
    setSqlBusqueda(Empresas::sqlListado());
    CargarBarra(sesion().NodoActual, *this);
    Protocolo::DeshabilitarGenerico(*this);
    if (Recordset* r = rcsConsulta(); r && !r->vacio())
        MostrarEmpresa(r->texto(QStringLiteral("Codigo")), r->texto(QStringLiteral("CodMatriz")));
    else
        marcar(optMatriz);
}

void frmCrearEmpresa::tipoElegido(int tipo)
{
    tipo_ = tipo;
    const bool editando = accionRegistro() == AccNuevo || accionRegistro() == AccModificar;
    const bool matriz = tipo == 1;
    Label9->setVisible(!matriz);
    cmbEmpresa->setVisible(!matriz);
    ChkAgenteRetencion->setVisible(matriz);
    Label11->setVisible(!matriz);
    txtCuentaXCobrar->setVisible(!matriz);
    SSTab1->setTabEnabled(1, matriz);
    cmbMesCierre->setEnabled(editando && matriz);
    Frame5->setEnabled(editando && !matriz);
    if (matriz) {
        cmbEmpresa->setTextoLigado(QVariant());
        marcar(optActiva);
    }
}

void frmCrearEmpresa::matrizElegida()
{
    const QString m = cmbEmpresa->textoLigado().toString();
    if (auto d = Empresas(Conexion::principal()).leer(m, m)) {
        cmbMesCierre->setCurrentIndex(d->Mes - 1);
        agenteMatriz_ = d->AgenteRetencion;
    }
}

void frmCrearEmpresa::mostrarImagen(QLabel* l, const std::optional<QByteArray>& b)
{
    l->clear();
    if (!b)
        return;
    QPixmap p;
    if (p.loadFromData(*b))
        l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmCrearEmpresa::elegirImagen(bool logo)
{
    const QString ruta = QFileDialog::getOpenFileName(
        this, logo ? QStringLiteral("Logo") : QStringLiteral("Firma"), QCoreApplication::applicationDirPath(),
        QStringLiteral("Mapas de bit (*.BMP *.bmp);;Grupo fotografico experto (*.JPG *.jpg);;Iconos (*.ICO *.ico);;Gifs (*.GIF *.gif)"));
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

void frmCrearEmpresa::MostrarEmpresa(const QString& codigo, const QString& matriz)
{
    auto d = Empresas(Conexion::principal()).leer(codigo, matriz);
    if (!d)
        return;
    txtCodigo->setText(d->Codigo);
    txtNombre->setText(d->Nombre);
    txtDireccion->setText(d->Direccion);
    TxtCiudad->setText(d->Ciudad);
    TxtRepresentante->setText(d->Representante);
    TxtTelefono1->setText(d->Telefono1);
    TxtTelefono2->setText(d->Telefono2);
    TxtFax->setText(d->Fax);
    cmbMesCierre->setCurrentIndex(d->Mes - 1);
    marcar(d->Status == 1 ? optActiva : optCerrada);
    chkExcentaDeImpuesto->setChecked(d->ExcentaDeImpuesto == 1);
    txtCuentaXCobrar->setText(d->CuentaPorCobrar);
    TxtServidorNomina->setText(d->ServidorNomina);
    TxtBaseDatosNomina->setText(d->BaseDatosNomina);
    txtUsuarioNomina->setText(d->UsuarioNomina);
    Text1->setText(d->ServidorOzmar);
    TxtBaseDatosOzmar->setText(d->BaseDatosOzmar);
    txtUsuarioOzmar->setText(d->UsuarioOzmar);
    // A stored password is never shown: the box says that one is stored.
    txtPasswordNomina->clear();
    txtPasswordOzmar->clear();
    txtPasswordNomina->setPlaceholderText(d->HayPasswordNomina ? QLatin1String(kClaveGuardada) : QString());
    txtPasswordOzmar->setPlaceholderText(d->HayPasswordOzmar ? QLatin1String(kClaveGuardada) : QString());
    if (d->Tipo == 0) {
        marcar(optSucursal);
        tipoElegido(0);
        cmbEmpresa->setTextoLigado(d->CodigoMatriz);
        matrizElegida();
        cmbMesCierre->setCurrentIndex(d->Mes - 1);
    } else {
        marcar(optMatriz);
        tipoElegido(1);
        cmbEmpresa->setTextoLigado(d->Codigo);
        ChkAgenteRetencion->setChecked(d->AgenteRetencion == 1);
        marcar(d->Status == 1 ? optActiva : optCerrada);
    }
    logo_.reset();
    firma_.reset();
    imgLogo->clear();
    imgFirma->clear();
}

void frmCrearEmpresa::DespuesDeNavegar(int codigo, bool exito)
{
    if (codigo == AccNuevo || codigo == AccModificar) {
        Frame3->setEnabled(codigo == AccNuevo);
        cmbEmpresa->setEnabled(codigo == AccNuevo);
        ChkAgenteRetencion->setEnabled(true);
        txtPasswordNomina->setEnabled(true);
        txtPasswordOzmar->setEnabled(true);
        if (codigo == AccNuevo) {
            // A new company starts as an open head company with no closing
            // month chosen: nothing is carried over from the one shown.
            marcar(optMatriz);
            tipoElegido(1);
            cmbMesCierre->setCurrentIndex(-1);
            ChkAgenteRetencion->setChecked(false);
            txtPasswordNomina->setPlaceholderText(QString());
            txtPasswordOzmar->setPlaceholderText(QString());
            logo_.reset();
            firma_.reset();
            imgLogo->clear();
            imgFirma->clear();
        } else {
            tipoElegido(tipo_);
        }
        return;
    }
    if (codigo == AccGuardado && !exito)
        return; // the typed values stay for another try
    if (codigo == AccEliminar || codigo == AccBuscar || codigo == AccImprimir || codigo == AccCancelar ||
        codigo == AccGuardado) {
        QString matriz = cmbEmpresa->textoLigado().toString();
        if (optMatriz->isChecked() || matriz.isEmpty())
            matriz = txtCodigo->text();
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
        for (QWidget* w : std::initializer_list<QWidget*>{cmbMesCierre, Frame3, Frame5, cmbEmpresa, ChkAgenteRetencion,
                                                          txtPasswordNomina, txtPasswordOzmar})
            w->setEnabled(false);
    }
}

bool frmCrearEmpresa::Guardar()
{
    DatosEmpresa d;
    d.Codigo = txtCodigo->text();
    d.Nombre = txtNombre->text();
    d.Tipo = optSucursal->isChecked() ? 0 : 1;
    d.CodigoMatriz = d.Tipo == 0 ? cmbEmpresa->textoLigado().toString() : d.Codigo;
    d.Representante = TxtRepresentante->text();
    d.Direccion = txtDireccion->text();
    d.Ciudad = TxtCiudad->text();
    d.Telefono1 = TxtTelefono1->text();
    d.Telefono2 = TxtTelefono2->text();
    d.Fax = TxtFax->text();
    d.Mes = cmbMesCierre->currentIndex() + 1;
    d.AgenteRetencion = d.Tipo == 1 ? (ChkAgenteRetencion->isChecked() ? 1 : 0) : agenteMatriz_;
    d.CuentaPorCobrar = txtCuentaXCobrar->text();
    d.ExcentaDeImpuesto = chkExcentaDeImpuesto->isChecked() ? 1 : 0;
    d.Status = optCerrada->isChecked() ? 0 : 1;
    d.ServidorNomina = TxtServidorNomina->text();
    d.BaseDatosNomina = TxtBaseDatosNomina->text();
    d.UsuarioNomina = txtUsuarioNomina->text();
    d.ServidorOzmar = Text1->text();
    d.BaseDatosOzmar = TxtBaseDatosOzmar->text();
    d.UsuarioOzmar = txtUsuarioOzmar->text();
    if (!txtPasswordNomina->text().isEmpty())
        d.PasswordNomina = Encriptar(txtPasswordNomina->text());
    if (!txtPasswordOzmar->text().isEmpty())
        d.PasswordOzmar = Encriptar(txtPasswordOzmar->text());
    d.Logo = logo_;
    d.Firma = firma_;
    QString foco;
    const bool nueva = accionRegistro() == AccNuevo;
    if (!Empresas(Conexion::principal()).guardar(d, nueva, &foco)) {
        if (QWidget* w = findChild<QWidget*>(foco); w && !foco.isEmpty()) {
            SSTab1->setCurrentIndex(0);
            w->setFocus();
        }
        return false;
    }
    txtPasswordNomina->clear();
    txtPasswordOzmar->clear();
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

bool frmCrearEmpresa::Eliminar()
{
    QString matriz = optMatriz->isChecked() ? txtCodigo->text() : cmbEmpresa->textoLigado().toString();
    QString motivo;
    const bool hecho = Empresas(Conexion::principal()).eliminar(txtCodigo->text(), matriz, &motivo);
    if (hecho)
        CargarMatrices();
    else if (!motivo.isEmpty())
        msgExclamacion(motivo);
    return hecho;
}

LIBRANTA_VENTANA(frmCrearEmpresa, "frmCrearEmpresa", TipoVentana::Hija)

} // namespace lib
