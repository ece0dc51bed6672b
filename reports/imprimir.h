#pragma once
// The report runner: every printed or previewed report of the system goes
// through ImprimirReporte. It writes the audit row, fetches the rows, binds
// them to the layout file and previews or prints the report. The engine
// draws without a printer: the preview, its PDF and sheet export always
// work; only printing on paper needs an installed printer (HayImpresora).
//
//   ImprimirReporte(OrigenReporte::consulta("SELECT ... WHERE Codigo = ?", {codigo}),
//                   sesion().RutaReporteActual + "/crpEmpresas.rpt", "Empresas",
//                   0, 1, QString(), true, 1, QString());

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "database/conexion.h"
#include "reports/reporte.h"

namespace lib {

class VistaPreviaReporte;

// Where the rows of a report come from: a query with its bound values, or
// one of the system's own routines (RutinasReporte) with its arguments.
// Values never go into the SQL text.
struct OrigenReporte {
    enum Tipo { Consulta, Rutina } tipo = Consulta;
    QString texto;          // the SELECT ("?" placeholders) or the routine's name
    QVariantList valores;   // bound values or the routine's arguments

    static OrigenReporte consulta(const QString& sql, const QVariantList& valores = {});
    static OrigenReporte rutina(const QString& nombre, const QVariantList& argumentos = {});
    // The request written out for the audit row: the statement with its
    // values, or "name arg, arg".
    QString criterio() const;
};

// Routines that compute the rows of a report in C++ (those the books call
// on the server). Registered once at start-up by the subsystem that owns
// each one.
class RutinasReporte {
public:
    using Rutina = std::function<Recordset(Conexion&, const QVariantList&)>;
    static void registrar(const QString& nombre, Rutina r);
    static bool existe(const QString& nombre);
    // Throws ErrorReporte for an unknown routine.
    static Recordset ejecutar(const QString& nombre, Conexion& c, const QVariantList& argumentos);
};

// The printers of the workstation. Tests replace the list; then "printing"
// writes a PDF named after the printer into the given folder.
class Impresoras {
public:
    static QStringList nombres();        // in the system's order
    static QString predeterminada();     // empty when none can be read
    static void simular(const QStringList& nombres, const QString& predeterminada, const QString& carpeta);
    static void real();
    static bool simuladas();
    static QStringList impresos();       // the PDFs written while simulating
    static int asistentesAbiertos();     // add-printer offers accepted while simulating
};

// True when a default printer exists; otherwise offers to add one and
// returns false.
bool HayImpresora();
// The first printer whose name equals `nombre` without regard to case; the
// default printer when none does (also for an empty name).
QString BuscarImpresora(const QString& nombre);

// The engine object: created by the first request, kept for the run. It
// holds the open previews and the report of the last request.
class MotorReportes {
public:
    static MotorReportes& instancia();
    static bool creado();
    std::shared_ptr<Reporte> ultimo() const { return ultimo_; }
    QString ultimaRuta() const { return ultimaRuta_; }
    QString ultimaImpresora() const { return ultimaImpresora_; }
    QList<VistaPreviaReporte*> vistas() const;
    void cerrarVistas();

private:
    friend VistaPreviaReporte* ImprimirReporte(const OrigenReporte&, const QString&, const QString&, int, int,
                                               const QString&, bool, int, const QString&);
    std::shared_ptr<Reporte> ultimo_;
    QString ultimaRuta_, ultimaImpresora_;
    QList<QPointer<VistaPreviaReporte>> vistas_;
};

// Modes of ImprimirReporte.
enum : int { ReporteVistaPrevia = 0, ReporteImprimir = 1, ReporteSoloDatos = 2 };

// The runner. Orientation 1 portrait, 2 landscape; paper 1 letter, 5 legal.
// Mode 0 opens a preview (returned; it lives on after the call), maximised,
// the page at the window's width, in front of and owned by the main window,
// with the keyboard; 1 prints
// at once on `impresora` (without a printer: the offer to add one, nothing
// printed), any other value binds the data only. Failures of
// the layout file or of the rows are thrown (ErrorReporte, ErrorBD) to the
// calling window; the audit row stays.
VistaPreviaReporte* ImprimirReporte(const OrigenReporte& origen, const QString& rutaReporte, const QString& titulo,
                                    int modo, int orientacion, const QString& impresora, bool mostrarMensaje,
                                    int tamanoPapel, const QString& orden);

// The file a request opens: a half-page voucher layout replaces a portrait
// voucher layout ("...comprobante....rpt" -> "..._MEDIA.rpt").
QString RutaReporteEfectiva(const QString& rutaReporte, int orientacion);
// The report's file name as audited: the text after the last folder
// separator, in capitals.
QString NombreReporteAuditado(const QString& rutaReporte);

// Renders a layout with the given rows straight into a PDF file, without a
// screen or a printer (tests of every printed report use it).
void ReporteAPdf(const QString& rutaReporte, const Recordset& filas, const QString& pdf, int orientacion = 1,
                 int tamanoPapel = 1, const QString& titulo = QString());

// The folder of the layouts delivered with the system: share/libranta/reports
// beside the program's folder (installed by `cmake --install`, copied there
// in the build tree too), else the source tree's reports/.
QString CarpetaReportesPredeterminada();
// A report path whose folder is empty ("/crpTablas.rpt": no report folder is
// set, as on a fresh database) names the layout of the delivered folder;
// any other path is left as it is.
QString RutaReporteEnCarpeta(const QString& rutaReporte);

} // namespace lib
