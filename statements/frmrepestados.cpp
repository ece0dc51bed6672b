#include "statements/frmrepestados.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "reportes/imprimir.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"
#include "shell/ventanareporte.h"

namespace lib {

namespace {
// Modes the menu gives the balance-sheet window.
constexpr int kModoBalance = 2;
constexpr int kModoComparativo = 3;
// Length of the year box (the profit and loss window takes more digits).
constexpr int kLargoAno = 4;
constexpr int kLargoAnoPyG = 12;
const QString kSinAno = QStringLiteral("¡Debe seleccionar un año!");
} // namespace

std::optional<Estado> estadoDeModo(int modoReporte)
{
    if (modoReporte == kModoBalance)
        return Estado::BalanceGeneral;
    if (modoReporte == kModoComparativo)
        return Estado::BalanceComparativo;
    return std::nullopt;
}

QString tituloDeModo(int modoReporte)
{
    return modoReporte == kModoComparativo ? QStringLiteral("Balance General Comparativo") : QStringLiteral("Balance General");
}

frmRepEstado::frmRepEstado(Tipo t, const QString& nombre, const QString& titulo, QWidget* padre)
    : VentanaRegistro(padre), tipo_(t)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(tlbregistro());

    auto* periodo = new QGridLayout;
    txtAno = new QLineEdit(this);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setMaximumWidth(t == Tipo::PerdidasYGanancias ? 110 : 70);
    soloDigitos(txtAno);
    txtAno->setMaxLength(t == Tipo::PerdidasYGanancias ? kLargoAnoPyG : kLargoAno);
    seleccionarAlEntrar(txtAno);
    enterComoTab(txtAno);
    cmbMes = new QComboBox(this);
    cmbMes->setObjectName(QStringLiteral("cmbMes"));
    llenarMeses(cmbMes);
    enterComoTab(cmbMes);
    periodo->addWidget(new QLabel(QStringLiteral("Año"), this), 0, 0);
    periodo->addWidget(txtAno, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Mes"), this), 0, 2);
    periodo->addWidget(cmbMes, 0, 3);
    periodo->setColumnStretch(4, 1);
    l->addLayout(periodo);

    fraNivel = new QGroupBox(QStringLiteral("Visualizar Cuenta a nivel de:"), this);
    fraNivel->setObjectName(QStringLiteral("fraNivel"));
    auto* n = new QHBoxLayout(fraNivel);
    const bool cuentas = esBalanceDeCuentas();
    const QStringList textos{QStringLiteral("Grupo"), QStringLiteral("Cuenta"), QStringLiteral("SubCuenta"), QStringLiteral("Detalle")};
    const int valores[] = {cuentas ? kNivelGrupo : kLargoGrupo, cuentas ? kNivelCuenta : kLargoCuenta,
                           cuentas ? kNivelSubcuenta : kLargoSubcuenta, kNivelDetalle};
    QRadioButton** opciones[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < (cuentas ? 4 : 3); ++i) {
        auto* o = new QRadioButton(textos[i], fraNivel);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        n->addWidget(o);
        const int valor = valores[i];
        connect(o, &QRadioButton::clicked, this, [this, valor] { elegirNivel(valor); });
        *opciones[i] = o;
    }
    n->addStretch();
    (cuentas ? Option4 : Option3)->setChecked(true);
    nivel_ = cuentas ? kNivelDetalle : kLargoSubcuenta;
    l->addWidget(fraNivel);

    chkConsolidado = new QCheckBox(QStringLiteral("Consolidado"), this);
    chkConsolidado->setObjectName(QStringLiteral("chkConsolidado"));
    CheckMostrar = new QCheckBox(QStringLiteral("Mostrar cuentas sin movimientos"), this);
    CheckMostrar->setObjectName(t == Tipo::BalanceDePrueba ? QStringLiteral("ChkMostrar") : QStringLiteral("CheckMostrar"));
    l->addWidget(chkConsolidado);
    l->addWidget(CheckMostrar);
    if (t == Tipo::PerdidasYGanancias || t == Tipo::BalanceDePrueba) {
        chkCierre = new QCheckBox(t == Tipo::PerdidasYGanancias ? QStringLiteral("Visualizar antes del cierre del ejercicio")
                                                                 : QStringLiteral("Visualizar sin cierre del ejercicio"),
                                  this);
        chkCierre->setObjectName(t == Tipo::PerdidasYGanancias ? QStringLiteral("chkAntesDelCierre")
                                                                : QStringLiteral("chkSinCierre"));
        // Its line is kept while hidden, so the window never has to grow
        // when it is offered.
        QSizePolicy sp = chkCierre->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        chkCierre->setSizePolicy(sp);
        chkCierre->hide();
        l->addWidget(chkCierre);
        connect(txtAno, &QLineEdit::textChanged, this, [this] { VerificarCierreEjercicio(); });
        connect(cmbMes, &QComboBox::currentIndexChanged, this, [this] { VerificarCierreEjercicio(); });
        connect(cmbMes, &QComboBox::activated, this, [this] { VerificarCierreEjercicio(); });
    }

    if (cuentas) {
        fraCuentas = new QGroupBox(QStringLiteral("Cuentas"), this);
        fraCuentas->setObjectName(QStringLiteral("fraCuentas"));
        auto* g = new QGridLayout(fraCuentas);
        txtDesdeCta = new QLineEdit(fraCuentas);
        txtDesdeCta->setObjectName(QStringLiteral("txtDesdeCta"));
        txtHastaCta = new QLineEdit(fraCuentas);
        txtHastaCta->setObjectName(QStringLiteral("txtHastaCta"));
        for (QLineEdit* c : {txtDesdeCta, txtHastaCta}) {
            soloDigitos(c);
            c->setMaxLength(kLargoMaximoCodigo);
            seleccionarAlEntrar(c);
            alPulsarEnter(c, [c] { BuscarCuentaRango(c); });
        }
        copiarDesdeHasta(txtDesdeCta, txtHastaCta);
        g->addWidget(new QLabel(QStringLiteral("Desde"), fraCuentas), 0, 0);
        g->addWidget(txtDesdeCta, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Hasta"), fraCuentas), 1, 0);
        g->addWidget(txtHastaCta, 1, 1);
        l->addWidget(fraCuentas);
    }
    l->addStretch();
    setMinimumWidth(420);
}

void frmRepEstado::Cargar()
{
    tomarModo();
    const Sesion& s = sesion();
    if (normalizarCodigo(s.MatrizActual) != normalizarCodigo(s.EmpresaActual))
        chkConsolidado->setEnabled(false);   // a branch prints only its own lines
    nodo_ = s.NodoActual;
    CargarBarra(nodo_, *this);
    if (esBalanceDeCuentas()) {
        setManejoGenerico(false);
        try {
            digitos_ = CantidadDigitosCuenta(Conexion::principal()).toInt();
        } catch (const std::exception& e) {
            msgError(e);
            digitos_ = 0;
        }
    }
    // The working period; the closing box is evaluated with it.
    cmbMes->setCurrentIndex(s.MesProceso >= 1 && s.MesProceso <= 12 ? s.MesProceso - 1 : 0);
    txtAno->setText(s.AnoProceso > 0 ? QString::number(s.AnoProceso) : QString());
    VerificarCierreEjercicio();
}

void frmRepEstado::Activar()
{
    VentanaRegistro::Activar();
    // A node that opens the window again brings its mode.
    if (sesion().FormaActual.compare(objectName(), Qt::CaseInsensitive) == 0)
        tomarModo();
}

void frmRepEstado::elegirNivel(int valor) { nivel_ = valor; }

void frmRepEstado::VerificarCierreEjercicio()
{
    if (!chkCierre)
        return;
    const Sesion& s = sesion();
    const CasillaDeCierre casilla =
        tipo_ == Tipo::PerdidasYGanancias ? CasillaDeCierre::AntesDelCierre : CasillaDeCierre::SinCierre;
    const EstadoCasilla e = lib::VerificarCierreEjercicio(Conexion::principal(), casilla, s.EmpresaActual, s.MatrizActual,
                                                          txtAno->text(), cmbMes->currentIndex() + 1);
    if (e.marcada)
        chkCierre->setChecked(*e.marcada);
    chkCierre->setVisible(e.visible);
}

std::optional<Estado> frmRepEstado::estadoElegido() const
{
    switch (tipo_) {
    case Tipo::BalanceGeneral: return estadoDeModo(static_cast<const frmRepBalanceGeneral*>(this)->modo_);
    case Tipo::PerdidasYGanancias: return Estado::PerdidasYGanancias;
    case Tipo::BalanceDePrueba: return Estado::BalanceDePrueba;
    case Tipo::MayorAnalitico: return Estado::MayorAnalitico;
    }
    return std::nullopt;
}

ParametrosEstado frmRepEstado::parametros() const
{
    ParametrosEstado p = ParametrosEstado::desdeSesion();
    p.mes = cmbMes->currentIndex() + 1;
    p.ano = txtAno->text();
    p.nivel = nivel_;
    p.digitosCuenta = digitos_;
    p.consolidado = chkConsolidado->isEnabled() && chkConsolidado->isChecked();
    p.mostrarCeros = CheckMostrar->isChecked();
    if (tipo_ == Tipo::PerdidasYGanancias)
        p.antesDelCierre = chkCierre->isChecked();
    if (tipo_ == Tipo::BalanceDePrueba)
        p.sinCierre = !chkCierre->isHidden() && chkCierre->isChecked();
    if (txtDesdeCta) {
        p.desde = txtDesdeCta->text();
        p.hasta = txtHastaCta->text();
    }
    return p;
}

void frmRepEstado::Imprimir()
{
    if (txtAno->text().trimmed().isEmpty()) {
        msgExclamacion(kSinAno);
        txtAno->setFocus();
        return;
    }
    const std::optional<Estado> e = estadoElegido();
    if (!e)
        return;
    const PedidoEstado& d = pedidoEstado(*e);
    try {
        ImprimirReporte(OrigenReporte::rutina(d.rutina, parametros().argumentos()),
                        sesion().RutaReporteActual + QLatin1Char('/') + d.archivo, d.titulo, ReporteVistaPrevia,
                        d.orientacion, QString(), true, 1, QString());
    } catch (const ErrorBD& x) {
        msgError(x);
    } catch (const ErrorReporte& x) {
        msgError(x.texto());
    } catch (const std::exception& x) {
        msgError(QString::fromUtf8(x.what()));
    }
}

// ---------------------------------------------------------------- the four windows

frmRepBalanceGeneral::frmRepBalanceGeneral(QWidget* padre)
    : frmRepEstado(Tipo::BalanceGeneral, QStringLiteral("frmRepBalanceGeneral"), tituloDeModo(kModoBalance), padre)
{
}

void frmRepBalanceGeneral::tomarModo()
{
    modo_ = sesion().ModoReporte;
    setWindowTitle(tituloDeModo(modo_));
}

frmRepPerdidasyGanancias::frmRepPerdidasyGanancias(QWidget* padre)
    : frmRepEstado(Tipo::PerdidasYGanancias, QStringLiteral("frmRepPerdidasyGanancias"),
                   QStringLiteral("Perdidas y Ganancias"), padre)
{
}

frmRepBalancedePrueba::frmRepBalancedePrueba(QWidget* padre)
    : frmRepEstado(Tipo::BalanceDePrueba, QStringLiteral("frmRepBalancedePrueba"), QStringLiteral("Balance de Prueba"), padre)
{
}

frmRepMayorAnalitico::frmRepMayorAnalitico(QWidget* padre)
    : frmRepEstado(Tipo::MayorAnalitico, QStringLiteral("frmRepMayorAnalitico"), QStringLiteral("Mayor Analitico"), padre)
{
}

LIBRANTA_VENTANA(frmRepBalanceGeneral, "frmRepBalanceGeneral", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepPerdidasyGanancias, "frmRepPerdidasyGanancias", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepBalancedePrueba, "frmRepBalancedePrueba", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepMayorAnalitico, "frmRepMayorAnalitico", TipoVentana::Hija)

} // namespace lib
