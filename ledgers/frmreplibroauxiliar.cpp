/*
 * Serves several ledgers of a single month from one window, told apart by a mode taken from the
 * session. tomarModo copies the mode into modo_ at load and again when the menu opens the window,
 * and sets the title. Imprimir later works from that copy, so a session change in between does not
 * alter the run.
 */
#include "ledgers/frmreplibroauxiliar.h"

#include "database/conexion.h"
#include "ledgers/reportes.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"

namespace lib {

namespace {
const QString kTituloDisenio = QStringLiteral("Libros Auxiliares");
} // namespace

frmRepLibroAuxiliar::frmRepLibroAuxiliar(QWidget* padre) : VentanaReporte(padre)
{
    setObjectName(QStringLiteral("frmRepLibroAuxiliar"));
    setWindowTitle(kTituloDisenio);
    QGroupBox* periodo = crearMarco();
    cmbMes = crearListaMeses(QStringLiteral("cmbMes"), periodo, QStringLiteral("Mes"));
    txtAno = crearCajaAno(periodo, 1);
    chkConsolidado = crearConsolidado(periodo, 2);
    cuentas = crearRangoCuentas();
    terceros = crearRangoTerceros();
}

void frmRepLibroAuxiliar::Cargar()
{
    cargarReporte();
    tomarModo();
}

void frmRepLibroAuxiliar::AbiertaDesdeMenu() { tomarModo(); }

void frmRepLibroAuxiliar::tomarModo()
{
    modo_ = sesion().ModoReporte;
    switch (modo_) {
    case ModoAuxiliar:
        setWindowTitle(TituloLibroAuxiliar);
        break;
    case ModoAnalitico:
        setWindowTitle(QStringLiteral("Auxiliar Analitico"));
        break;
    case ModoSaldosTerceros:
        setWindowTitle(QStringLiteral("Saldos por Terceros"));
        break;
    default:
        setWindowTitle(kTituloDisenio);
        break;
    }
}

ConsultaLibro frmRepLibroAuxiliar::consulta(int ano) const
{
    const Sesion& s = sesion();
    ConsultaLibro q;
    q.ano = ano;
    // One list gives both ends of the range: index 2 makes both months 3.
    q.mesDesde = q.mesHasta = cmbMes->currentIndex() + 1;
    q.empresa = s.EmpresaActual;
    q.matriz = s.MatrizActual;
    q.consolidado = consolidado();
    q.cuentaDesde = cuentas.desde->text();
    q.cuentaHasta = cuentas.hasta->text();
    q.terceroDesde = terceros.desde->text();
    q.terceroHasta = terceros.hasta->text();
    q.encabezado = EncabezadoLibro::deSesion(s);
    return q;
}

void frmRepLibroAuxiliar::Imprimir()
{
    const int ano = anoVerificado();
    if (!ano)
        return;
    // Modes without a report end here, so the else branch below can only mean ModoSaldosTerceros.
    if (modo_ != ModoAuxiliar && modo_ != ModoSaldosTerceros)
        return;
    ejecutarReporte([&] {
        ConsultaLibro q = consulta(ano);
        // consulta leaves this date unset because it needs the database; it must be filled before
        // argumentos() is called.
        q.inicioEjercicio = inicioEjercicio(Conexion::principal(), QDate(ano, q.mesDesde, 1));
        if (modo_ == ModoAuxiliar)
            imprimirLibro(RutinaLibroAuxiliarMensual, q.argumentos(), ReporteAuxiliar, TituloLibroAuxiliar);
        else
            imprimirLibro(RutinaSaldosPorTerceros, q.argumentos(), ReporteSaldosTerceros, TituloSaldosTerceros);
    });
}

LIBRANTA_VENTANA(frmRepLibroAuxiliar, "frmRepLibroAuxiliar", TipoVentana::Hija)

} // namespace lib
