/*
 * Runs the windows that print the journal, the payment control, voucher reprints, the voucher
 * check, the third-party list and numbered book pages. Each constructor builds its controls with
 * helpers from VentanaReporte. On printing, the input is gathered, in most windows after a check,
 * and made into a statement that imprimirListado receives inside ejecutarReporte. Company data is
 * read from the session at that moment, not when the window opens. The foliation starts from
 * Aprobar instead and counts its pages on a progress panel before it prints.
 */
#include "ledgers/frmlistados.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "ledgers/reportes.h"
#include "services/sesion.h"
#include "shell/barra.h"
#include "shell/etiquetas.h"
#include "shell/registroventanas.h"
#include "vouchers/impresioncomprobante.h"

namespace lib {

namespace {

const QString kAprobar = opcion::Aprobar;
// Replaces the length limit of the year box in the payment control and voucher check windows.
constexpr int kLargoAnoLargo = 12;
constexpr int kLargoTipo = 4;
constexpr int kLargoNombreTipo = 50;
constexpr int kLargoNumero = 10;
constexpr int kLargoTercero = 15;
constexpr int kLargoLibro = 50;
constexpr int kLargoPagina = 4;
const QString kPrimeraPagina = QStringLiteral("1");
// Four characters, which is just what kLargoPagina lets the page boxes hold; the highest number
// that can be typed there is 9999.
const QString kUltimaPagina = QStringLiteral("1000");

// "Consolidado" ticked at load when it may be used (a head company).
void marcarConsolidado(QCheckBox* c) { c->setChecked(c->isEnabled()); }

// The month as its list shows it and its number.
int mesDe(const QComboBox* c) { return c->currentIndex() + 1; }

} // namespace

// ---------------------------------------------------------------- Libro Diario

frmRepLibroDiario::frmRepLibroDiario(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepLibroDiario"));
    setWindowTitle(TituloLibroDiario);
    QGroupBox* periodo = crearMarco();
    txtAno = crearCajaAno(periodo);
    // The book counts a year by the leading digits of whatever is typed.
    txtAno->setValidator(nullptr);
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), periodo, QStringLiteral("Mes"), 1);
    CheckMostrar = new QCheckBox(QStringLiteral("Mostrar Detalle"), periodo);
    CheckMostrar->setObjectName(QStringLiteral("CheckMostrar"));
    agregarFila(periodo, QString(), CheckMostrar);
    QGroupBox* frame1 = crearMarco();
    frame1->setObjectName(QStringLiteral("Frame1"));
    chkConsolidado = crearConsolidado(frame1);
}

// Both boxes are set after cargarReporte so that the values given here are the ones that stand.
// marcarConsolidado reads the enabled state at this point, so enabling the box later would not
// tick it.
void frmRepLibroDiario::Cargar()
{
    cargarReporte();
    CheckMostrar->setChecked(true);
    marcarConsolidado(chkConsolidado);
}

ConsultaDiario frmRepLibroDiario::consulta() const
{
    const Sesion& s = sesion();
    ConsultaDiario q;
    // The box has no validator, so its text may hold more than a year: "2024 bis" counts as 2024.
    q.ano = digitosIniciales(txtAno->text());
    q.mes = mesDe(cmbMes);
    q.nombreMes = cmbMes->currentText();
    q.detalle = CheckMostrar->isChecked();
    q.consolidado = consolidado();
    q.empresa = s.EmpresaActual;
    q.matriz = s.MatrizActual;
    q.encabezado = EncabezadoLibro::deSesion(s);
    return q;
}

void frmRepLibroDiario::Imprimir()
{
    // Just blank text is refused here; whatever else was typed is left to digitosIniciales in
    // consulta.
    if (txtAno->text().trimmed().isEmpty()) {
        Resultado::rechazo(QStringLiteral("¡Debe seleccionar un año!"), QStringLiteral("txtAno")).mostrar(this);
        return;
    }
    ejecutarReporte([&] {
        const ConsultaDiario q = consulta();
        // The detail flag goes into the statement through q and also picks the report layout. Both
        // read the same q, so rows and layout stay in step.
        imprimirListado(sentenciaLibroDiario(Conexion::principal(), q),
                        q.detalle ? ReporteLibroDiarioDet : ReporteLibroDiarioRes, TituloLibroDiario);
    });
}

// ---------------------------------------------------------------- Control de Pago

frmRepControlPago::frmRepControlPago(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepControlPago"));
    setWindowTitle(TituloControlPago);
    QGroupBox* periodo = crearMarco();
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), periodo, QStringLiteral("Mes"));
    txtAno = crearCajaAno(periodo, 1);
    txtAno->setMaxLength(kLargoAnoLargo);
    chkConsolidado = crearConsolidado(periodo, 2);
    terceros = crearRangoTerceros();
}

void frmRepControlPago::Cargar()
{
    cargarReporte();
    marcarConsolidado(chkConsolidado);
}

void frmRepControlPago::ReporteControlPago()
{
    // The check gets the raw text and runs before ejecutarReporte, so a refusal never starts a
    // report.
    if (const Resultado r = verificarAnoControlPago(txtAno->text()); !r) {
        r.mostrar(this);
        return;
    }
    ejecutarReporte([&] {
        const Sesion& s = sesion();
        ConsultaControlPago q;
        // toInt gives 0 for text that is not a whole number, and Qt has no year 0, so the QDate
        // built below depends on the check made above.
        q.ano = txtAno->text().trimmed().toInt();
        q.mes = mesDe(cmbMes);
        q.consolidado = consolidado();
        q.empresa = s.EmpresaActual;
        q.matriz = s.MatrizActual;
        q.terceroDesde = terceros.desde->text();
        q.terceroHasta = terceros.hasta->text();
        // The fiscal-year start is looked up for the first day of the chosen month: list index 4
        // with year 2024 asks for 1 May 2024.
        q.inicioEjercicio = inicioEjercicio(Conexion::principal(), QDate(q.ano, q.mes, 1));
        q.encabezado = EncabezadoLibro::deSesion(s);
        imprimirListado(sentenciaControlPago(Conexion::principal(), q), ReporteControlPagos, TituloControlPago);
    });
}

// ---------------------------------------------------------------- Comprobantes

frmRepImpComp::frmRepImpComp(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepImpComp"));
    setWindowTitle(TituloComprobantes);
    QGroupBox* frame2 = crearMarco(QStringLiteral("Comprobante"));
    frame2->setObjectName(QStringLiteral("Frame2"));
    TxtCodigo = crearCaja(frame2, QStringLiteral("TxtCodigo"), QString(), kLargoTipo, CajaSeleccionaAlEntrar);
    TxtCodigo->setMaximumWidth(60);
    enterComoTab(TxtCodigo);
    btnComprobante = new QPushButton(QStringLiteral("..."), frame2);
    btnComprobante->setObjectName(QStringLiteral("btnComprobante"));
    btnComprobante->setMaximumWidth(30);
    TxtNombre = crearCaja(frame2, QStringLiteral("TxtNombre"), QString(), kLargoNombreTipo, CajaSeleccionaAlEntrar);
    // The name can be neither typed nor reached with the keyboard; BuscarComprobante fills it
    // together with the code.
    TxtNombre->setReadOnly(true);
    TxtNombre->setFocusPolicy(Qt::NoFocus);
    TxtNombre->setMinimumWidth(260);
    agregarFila(frame2, QStringLiteral("Tipo"), TxtCodigo);
    agregarFila(frame2, QString(), btnComprobante, 1);
    agregarFila(frame2, QString(), TxtNombre, 2);
    connect(btnComprobante, &QPushButton::clicked, this, &frmRepImpComp::BuscarComprobante);

    QGroupBox* periodo = crearMarco();
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), periodo, QStringLiteral("Mes"));
    TxtAno = crearCajaAno(periodo, 1);
    // Set after crearCajaAno so that the object name matches this member's spelling, with a
    // capital T.
    TxtAno->setObjectName(QStringLiteral("TxtAno"));

    QGroupBox* frame1 = crearMarco(QStringLiteral("Números"));
    frame1->setObjectName(QStringLiteral("Frame1"));
    TxtDesde = crearCaja(frame1, QStringLiteral("TxtDesde"), QString(), kLargoNumero, CajaSeleccionaAlEntrar);
    TxtHasta = crearCaja(frame1, QStringLiteral("TxtHasta"), QString(), kLargoNumero, CajaSeleccionaAlEntrar);
    for (QLineEdit* c : {TxtDesde, TxtHasta}) {
        soloDigitos(c);
        enterComoTab(c);
    }
    agregarFila(frame1, QStringLiteral("Desde"), TxtDesde);
    agregarFila(frame1, QStringLiteral("Hasta"), TxtHasta, 1);
    copiarDesdeHasta(TxtDesde, TxtHasta);
}

void frmRepImpComp::BuscarComprobante()
{
    const QString sql = sqlBuscarTipoReimpresion();
    // When listaBusqueda holds a function, it answers in place of the catalogue. Both take the
    // same statement and return the chosen row as a list of strings.
    const QStringList fila = listaBusqueda() ? listaBusqueda()(sql, {})
                                             : Protocolo::principal().mostrarCatalogo(sql, {});
    // The list is tested for emptiness first because first() must not be called on an empty list.
    // A row with an empty code counts as no choice.
    if (fila.isEmpty() || fila.first().isEmpty())
        return;
    TxtCodigo->setText(fila.first());
    // value(1) gives an empty string when the row has a single column, where indexing would go out
    // of range.
    TxtNombre->setText(fila.value(1));
    TxtDesde->setFocus(Qt::OtherFocusReason);
}

ConsultaReimpresion frmRepImpComp::consulta() const
{
    const Sesion& s = sesion();
    ConsultaReimpresion q;
    q.tipo = TxtCodigo->text();
    q.ano = TxtAno->text().trimmed().toInt();
    q.mes = mesDe(cmbMes);
    // The numbers stay text, unlike the year, so leading zeros reach the statement as typed:
    // "0012" is not shortened to 12.
    q.desde = TxtDesde->text();
    q.hasta = TxtHasta->text();
    q.empresa = s.EmpresaActual;
    q.matriz = s.MatrizActual;
    q.encabezado = EncabezadoLibro::deSesion(s);
    return q;
}

void frmRepImpComp::Imprimir()
{
    // Covers the type and the year. The two voucher numbers go on to the statement as they stand
    // in the boxes, blank included.
    if (const Resultado r = verificarReimpresion(TxtCodigo->text(), TxtAno->text()); !r) {
        r.mostrar(this);
        return;
    }
    ejecutarReporte([&] {
        const ConsultaReimpresion q = consulta();
        // The page orientation depends on the voucher type, so it is worked out from the same q
        // that built the statement.
        imprimirListado(sentenciaReimpresion(Conexion::principal(), q), ReporteComprobante, TituloComprobantes,
                        ImpresionComprobante::orientacionComprobante(q.tipo));
    });
}

// ---------------------------------------------------------------- Verificar Comprobantes

frmRepVerificacionComp::frmRepVerificacionComp(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepVerificacionComp"));
    setWindowTitle(TituloVerificarComp);
    QGroupBox* frame1 = crearMarco();
    frame1->setObjectName(QStringLiteral("Frame1"));
    txtAno = crearCajaAno(frame1);
    // With the validator gone, text that is not a number can be typed and is left for
    // verificarAnoVerificacion to judge.
    txtAno->setValidator(nullptr);
    txtAno->setMaxLength(kLargoAnoLargo);
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), frame1, QStringLiteral("Mes"), 1);
}

void frmRepVerificacionComp::ImprimirVerificarComprobante()
{
    if (const Resultado r = verificarAnoVerificacion(txtAno->text()); !r) {
        r.mostrar(this);
        // After a refusal the whole text is selected in the focused box, so the next key typed
        // replaces it.
        txtAno->setFocus(Qt::OtherFocusReason);
        txtAno->selectAll();
        return;
    }
    ejecutarReporte([&] {
        const Sesion& s = sesion();
        ConsultaVerificacion q;
        q.ano = txtAno->text().trimmed().toInt();
        q.mes = mesDe(cmbMes);
        q.empresa = s.EmpresaActual;
        q.matriz = s.MatrizActual;
        q.encabezado = EncabezadoLibro::deSesion(s);
        imprimirListado(sentenciaVerificacion(Conexion::principal(), q), ReporteVerificarComp, TituloVerificarComp);
    });
}

// ---------------------------------------------------------------- Terceros

frmRepTercero::frmRepTercero(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepTercero"));
    setWindowTitle(TituloTerceros);
    QGroupBox* orden = crearMarco(QStringLiteral("Ordenado Por"));
    optCodigo = new QRadioButton(QStringLiteral("Codigo / Rif / Cedula"), orden);
    optCodigo->setObjectName(QStringLiteral("optCodigo"));
    // Radio buttons under one parent exclude each other in Qt, so ticking one here means exactly
    // one is always on. consulta relies on that and reads optCodigo alone.
    optCodigo->setChecked(true);
    optNombre = new QRadioButton(QStringLiteral("Nombre"), orden);
    optNombre->setObjectName(QStringLiteral("optNombre"));
    agregarFila(orden, QString(), optCodigo);
    agregarFila(orden, QString(), optNombre, 1);

    QGroupBox* rango = crearMarco(QStringLiteral("Terceros"));
    rango->setObjectName(QStringLiteral("fraTerceros"));
    txtDesde = crearCaja(rango, QStringLiteral("txtDesde"), QString(), kLargoTercero, CajaSeleccionaAlEntrar);
    txtHasta = crearCaja(rango, QStringLiteral("txtHasta"), QString(), kLargoTercero, CajaSeleccionaAlEntrar);
    agregarFila(rango, QStringLiteral("Desde"), txtDesde);
    agregarFila(rango, QStringLiteral("Hasta"), txtHasta, 1);
    for (QLineEdit* c : {txtDesde, txtHasta}) {
        soloDigitos(c);
        // The box is captured by value because the lambda runs long after the loop variable is
        // gone. listaBusqueda() is called on each key press, so a function set after construction
        // is still used.
        alPulsarEnter(c, [this, c] { BuscarTerceroRango(c, listaBusqueda()); });
    }
    copiarDesdeHasta(txtDesde, txtHasta);
}

ConsultaTerceros frmRepTercero::consulta() const
{
    ConsultaTerceros q;
    q.desde = txtDesde->text();
    q.hasta = txtHasta->text();
    q.porNombre = !optCodigo->isChecked();
    q.encabezado = EncabezadoLibro::deSesion(sesion());
    return q;
}

void frmRepTercero::Imprimir()
{
    // Nothing is checked beforehand: the range goes to sentenciaTerceros as typed, even when both
    // ends are blank.
    ejecutarReporte([&] { imprimirListado(sentenciaTerceros(Conexion::principal(), consulta()), ReporteTerceros, TituloTerceros); });
}

// ---------------------------------------------------------------- Foliado de Libro

frmFoliadoDeLibro::frmFoliadoDeLibro(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmFoliadoDeLibro"));
    setWindowTitle(QStringLiteral("Foliado de Libro"));
    QGroupBox* marco = crearMarco();
    TxtLibro = crearCaja(marco, QStringLiteral("TxtLibro"), QString(), kLargoLibro, CajaSeleccionaAlEntrar);
    TxtLibro->setMinimumWidth(320);
    asignarEtiqueta(TxtLibro, QStringLiteral("C_OB"));
    // Letters are entered as capitals.
    connect(TxtLibro, &QLineEdit::textEdited, TxtLibro, [this](const QString& t) {
        // textEdited is emitted for the user's edits and not for setText, so the correction below
        // does not call this handler again.
        const QString m = t.toUpper();
        // Text already in capitals is left alone, since setText would clear the selection and the
        // undo history.
        if (m != t) {
            // setText moves the cursor to the end, so its place is kept and put back. Typing "a"
            // after "DI" in "DIRIO" gives "DIaRIO" with the cursor at 3; without the restore it
            // would jump to 6.
            const int cursor = TxtLibro->cursorPosition();
            TxtLibro->setText(m);
            TxtLibro->setCursorPosition(cursor);
        }
    });
    TxtInicial = crearCaja(marco, QStringLiteral("TxtInicial"), QString(), kLargoPagina, CajaSeleccionaAlEntrar);
    TxtFinal = crearCaja(marco, QStringLiteral("TxtFinal"), QString(), kLargoPagina, CajaSeleccionaAlEntrar);
    for (QLineEdit* c : {TxtInicial, TxtFinal}) {
        soloDigitos(c);
        asignarEtiqueta(c, QStringLiteral("N_OB"));
        c->setMaximumWidth(70);
    }
    for (QLineEdit* c : {TxtLibro, TxtInicial, TxtFinal})
        enterComoTab(c);
    TxtInicial->setText(kPrimeraPagina);
    TxtFinal->setText(kUltimaPagina);
    agregarFila(marco, QStringLiteral("Libro"), TxtLibro);
    agregarFila(marco, QStringLiteral("Nº Inicial"), TxtInicial);
    agregarFila(marco, QStringLiteral("Nº Final"), TxtFinal);

    // The panel belongs to the window and holds the label and the bar as children, so Qt deletes
    // them together. It stays hidden except while Aprobar works through more than one page.
    picTerm = new QFrame(this);
    picTerm->setObjectName(QStringLiteral("picTerm"));
    picTerm->setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(picTerm);
    lblMensaje = new QLabel(picTerm);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    prbTerm = new QProgressBar(picTerm);
    prbTerm->setObjectName(QStringLiteral("prbTerm"));
    l->addWidget(lblMensaje);
    l->addWidget(prbTerm);
    cuerpo()->addWidget(picTerm);
    picTerm->hide();
}

void frmFoliadoDeLibro::Activar()
{
    VentanaReporte::Activar();
    // Follows the base call so that this state is the one that stands, and is repeated each time
    // Activar runs.
    tlbregistro()->habilitar(kAprobar, true);
}

void frmFoliadoDeLibro::mostrarPaso(const QString& texto)
{
    lblMensaje->setText(texto);
    // setText just schedules a paint, and the loop in Aprobar does not return to the event loop
    // between pages. repaint draws the label at once, so each number can be seen.
    lblMensaje->repaint();
    etiquetas_ << texto;
}

void frmFoliadoDeLibro::Aprobar()
{
    // Runs before the conversions below because toInt would turn an empty box into 0 without any
    // sign of it.
    if (!ValidarControles({TxtLibro, TxtInicial, TxtFinal}))
        return;
    const int inicial = TxtInicial->text().toInt();
    const int final = TxtFinal->text().toInt();
    if (const Resultado r = verificarFoliado(inicial, final); !r) {
        r.mostrar(this);
        return;
    }
    // Cleared once the input is accepted, so a refused run leaves the labels of the previous one
    // in place.
    etiquetas_.clear();
    // A single page needs no panel and leaves the label list empty. For pages 5 to 8 the bar's
    // range is 0 to 4 and starts at 1 for page 5; pages 6, 7 and 8 then set it to 2, 3 and 4.
    const bool conPanel = final > inicial;
    if (conPanel) {
        // The pages are counted off as the run prepares them.
        prbTerm->setRange(0, final - inicial + 1);
        prbTerm->setValue(1);
        picTerm->show();
        // Starts at the second page because the bar's initial value already counts the first,
        // which gets no label of its own. Pages 5 to 8 thus record three page labels, followed by
        // the printing one.
        for (int p = inicial + 1; p <= final; ++p) {
            mostrarPaso(QStringLiteral("Foliando pagina Nº ") + QString::number(p));
            prbTerm->setValue(p - inicial + 1);
        }
        mostrarPaso(QStringLiteral("Imprimiendo folios"));
    }
    // Capitals are applied again because text set by the program does not pass through the
    // textEdited handler.
    const QString libro = TxtLibro->text().toUpper();
    ejecutarReporte([&] {
        imprimirListado(sentenciaFoliado(sesion().NombreEmpresaActual, libro, inicial, final), ReporteFoliado, TituloFoliado);
    });
    // Reached after a single-page run as well, where hiding a hidden panel changes nothing.
    picTerm->hide();
    repaint();
}

// Each string repeats the object name that the window's constructor sets, so the two must change
// together.
LIBRANTA_VENTANA(frmRepLibroDiario, "frmRepLibroDiario", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepControlPago, "frmRepControlPago", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepImpComp, "frmRepImpComp", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepVerificacionComp, "frmRepVerificacionComp", TipoVentana::Hija)
LIBRANTA_VENTANA(frmRepTercero, "frmRepTercero", TipoVentana::Hija)
LIBRANTA_VENTANA(frmFoliadoDeLibro, "frmFoliadoDeLibro", TipoVentana::Hija)

} // namespace lib
