/*
 * Builds the windows where a user picks a period, a level and some flags and prints a financial
 * statement. One base class lays out the controls its Tipo calls for and leaves the other pointers
 * null, so later code tests the type or the pointer before using them. Loading takes the mode,
 * then the period, and settles the closing box last, because that box depends on the month and
 * year shown. Printing packs the controls into a ParametrosEstado and passes its arguments to the
 * report runner under the chosen statement's routine.
 */
#include "statements/frmrepestados.h"


#include "database/conexion.h"
#include "reports/imprimir.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "shell/barra.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
// Modes the menu gives the balance-sheet window.
constexpr int kModoBalance = 2;
constexpr int kModoComparativo = 3;
// The profit and loss window's year box takes more digits than the
// report windows' four.
constexpr int kLargoAnoPyG = 12;
const QString kSinAno = QStringLiteral("¡Debe seleccionar un año!");
} // namespace

std::optional<Estado> estadoDeModo(int modoReporte)
{
    if (modoReporte == kModoBalance)
        return Estado::BalanceGeneral;
    if (modoReporte == kModoComparativo)
        return Estado::BalanceComparativo;
    // A window whose mode is still 0 ends here too, and Imprimir then returns without printing or
    // showing a message.
    return std::nullopt;
}

// Any mode other than 3 gets the plain caption, even one for which estadoDeModo gives no
// statement.
QString tituloDeModo(int modoReporte)
{
    return modoReporte == kModoComparativo ? QStringLiteral("Balance General Comparativo") : QStringLiteral("Balance General");
}

frmRepEstado::frmRepEstado(Tipo t, const QString& nombre, const QString& titulo, QWidget* padre)
    : VentanaReporte(padre), tipo_(t)
{
    setObjectName(nombre);
    setWindowTitle(titulo);

    QGroupBox* periodo = crearMarco();
    txtAno = crearCajaAno(periodo);
    if (t == Tipo::PerdidasYGanancias) {
        txtAno->setMaxLength(kLargoAnoPyG);
        txtAno->setMaximumWidth(110);
    }
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), periodo, QStringLiteral("Mes"), 1);

    fraNivel = crearMarco(QStringLiteral("Visualizar Cuenta a nivel de:"));
    fraNivel->setObjectName(QStringLiteral("fraNivel"));
    const bool cuentas = esBalanceDeCuentas();
    const QStringList textos{QStringLiteral("Grupo"), QStringLiteral("Cuenta"), QStringLiteral("SubCuenta"), QStringLiteral("Detalle")};
    // The same button stands for different numbers: "Cuenta" is a code length of 4 in the balance
    // sheet and level 2 in the trial balance. The fourth value is reached only by the windows that
    // list four levels.
    const int valores[] = {cuentas ? kNivelGrupo : kLargoGrupo, cuentas ? kNivelCuenta : kLargoCuenta,
                           cuentas ? kNivelSubcuenta : kLargoSubcuenta, kNivelDetalle};
    // Addresses of the members, so that the loop can fill them; Option4 stays null in the windows
    // with three levels.
    QRadioButton** opciones[] = {&Option1, &Option2, &Option3, &Option4};
    for (int i = 0; i < (cuentas ? 4 : 3); ++i) {
        auto* o = new QRadioButton(textos[i], fraNivel);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        agregarFila(fraNivel, QString(), o, i);
        const int valor = valores[i];
        // The value is captured by copy because the array is gone once the constructor returns.
        connect(o, &QRadioButton::clicked, this, [this, valor] { elegirNivel(valor); });
        *opciones[i] = o;
    }
    (cuentas ? Option4 : Option3)->setChecked(true);
    // Set by hand: setChecked does not emit clicked, so elegirNivel has not run for the default
    // button.
    nivel_ = cuentas ? kNivelDetalle : kLargoSubcuenta;

    QGroupBox* marcas = crearMarco();
    chkConsolidado = crearConsolidado(marcas);
    CheckMostrar = crearCasilla(marcas, t == Tipo::BalanceDePrueba ? QStringLiteral("ChkMostrar") : QStringLiteral("CheckMostrar"),
                                QStringLiteral("Mostrar cuentas sin movimientos"));
    agregarFila(marcas, QString(), CheckMostrar);
    if (t == Tipo::PerdidasYGanancias || t == Tipo::BalanceDePrueba) {
        chkCierre = crearCasilla(marcas,
                                 t == Tipo::PerdidasYGanancias ? QStringLiteral("chkAntesDelCierre")
                                                               : QStringLiteral("chkSinCierre"),
                                 t == Tipo::PerdidasYGanancias ? QStringLiteral("Visualizar antes del cierre del ejercicio")
                                                               : QStringLiteral("Visualizar sin cierre del ejercicio"));
        // Its line is kept while hidden, so the window never has to grow
        // when it is offered.
        QSizePolicy sp = chkCierre->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        chkCierre->setSizePolicy(sp);
        chkCierre->hide();
        agregarFila(marcas, QString(), chkCierre);
        connect(txtAno, &QLineEdit::textChanged, this, [this] { VerificarCierreEjercicio(); });
        connect(cmbMes, &QComboBox::currentIndexChanged, this, [this] { VerificarCierreEjercicio(); });
        // activated also fires when the user picks the month already shown, which
        // currentIndexChanged does not report; picking a different month runs the check through
        // both.
        connect(cmbMes, &QComboBox::activated, this, [this] { VerificarCierreEjercicio(); });
    }

    if (cuentas) {
        const RangoCodigos r = crearRangoCuentas();
        fraCuentas = r.marco;
        txtDesdeCta = r.desde;
        txtHastaCta = r.hasta;
    }
    setMinimumWidth(420);
}

// The order matters: the mode comes first, cargarReporte then brings the working period, and the
// closing box is checked once month and year are in place.
void frmRepEstado::Cargar()
{
    tomarModo();
    const Sesion& s = sesion();
    nodo_ = s.NodoActual;
    // The working period, "Consolidado" disabled for a branch (it prints
    // only its own lines), the toolbar of the node.
    cargarReporte();
    if (esBalanceDeCuentas()) {
        try {
            digitos_ = CantidadDigitosCuenta(Conexion::principal()).toInt();
        } catch (const std::exception& e) {
            msgError(e);
            // The window still opens after a failed read; the statement then receives 0 digits,
            // the same value the member starts with.
            digitos_ = 0;
        }
    }
    // Without a working month the list shows January; the closing box is
    // evaluated with the period shown.
    if (cmbMes->currentIndex() < 0)
        cmbMes->setCurrentIndex(0);
    // Called directly because a period that did not change while loading emits no signal, and the
    // box would keep its initial hidden state.
    VerificarCierreEjercicio();
}

// Activation alone does not change the mode: it is taken again only when the session names this
// window as the current form, so a balance sheet that merely regains the focus keeps its own.
void frmRepEstado::Activar()
{
    VentanaReporte::Activar();
    // A node that opens the window again brings its mode.
    if (sesion().FormaActual.compare(objectName(), Qt::CaseInsensitive) == 0)
        tomarModo();
}

void frmRepEstado::elegirNivel(int valor) { nivel_ = valor; }

// Runs from the signals and at the end of Cargar, and does nothing in windows without the box. The
// lib:: prefix is needed because this member hides the free function of the same name.
void frmRepEstado::VerificarCierreEjercicio()
{
    if (!chkCierre)
        return;
    const Sesion& s = sesion();
    const CasillaDeCierre casilla =
        tipo_ == Tipo::PerdidasYGanancias ? CasillaDeCierre::AntesDelCierre : CasillaDeCierre::SinCierre;
    const EstadoCasilla e = lib::VerificarCierreEjercicio(Conexion::principal(), casilla, s.EmpresaActual, s.MatrizActual,
                                                          txtAno->text(), cmbMes->currentIndex() + 1);
    // An empty marcada leaves the tick as the user set it; only a given value overwrites it.
    if (e.marcada)
        chkCierre->setChecked(*e.marcada);
    chkCierre->setVisible(e.visible);
}

std::optional<Estado> frmRepEstado::estadoElegido() const
{
    switch (tipo_) {
    // The cast holds because frmRepBalanceGeneral is the class that passes this Tipo to the
    // constructor; another class using it would break it. Its friend declaration opens modo_ to
    // this base.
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
    // The list counts from 0 and the statements from 1, so January, at index 0, is sent as 1.
    p.mes = cmbMes->currentIndex() + 1;
    p.ano = txtAno->text();
    p.nivel = nivel_;
    p.digitosCuenta = digitos_;
    p.consolidado = consolidado();
    p.mostrarCeros = CheckMostrar->isChecked();
    if (tipo_ == Tipo::PerdidasYGanancias)
        p.antesDelCierre = chkCierre->isChecked();
    // A tick left in a hidden box does not count here. isHidden looks at the box's own state,
    // whereas isVisible would also be false while the window itself is not shown.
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
    // Only a blank year is stopped here; other text goes on as typed, and the statement decides
    // whether it gives a date.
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
        // The text is decoded as UTF-8 so that accented letters in an exception's message are
        // shown correctly.
        msgError(QString::fromUtf8(x.what()));
    }
}

// ---------------------------------------------------------------- the four windows

frmRepBalanceGeneral::frmRepBalanceGeneral(QWidget* padre)
    : frmRepEstado(Tipo::BalanceGeneral, QStringLiteral("frmRepBalanceGeneral"), tituloDeModo(kModoBalance), padre)
{
}

// Cargar calls this rather than the base constructor, where a virtual call would not yet reach
// this class; until then modo_ is 0 and the caption is the plain one.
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

// Each name equals the object name its constructor sets, which Activar compares with the session's
// current form.
LIBRANTA_VENTANA(frmRepBalanceGeneral, "frmRepBalanceGeneral", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepPerdidasyGanancias, "frmRepPerdidasyGanancias", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepBalancedePrueba, "frmRepBalancedePrueba", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepMayorAnalitico, "frmRepMayorAnalitico", TipoVentana::Hija)

} // namespace lib
