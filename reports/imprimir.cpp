/*
 * Runs a report request from its source of rows to a preview window, a printer or plain data.
 * ImprimirReporte is the main path: it writes the audit row, checks for a printer when paper is
 * wanted, reads the layout, fetches the rows, binds both into a Reporte and hands that to the
 * chosen output. Routines, the printer simulation and the engine each live in a function-local
 * static, so they are shared by the whole process. Routines must be registered before a request
 * names them, and a simulation redirects both the printer queries and the printing itself until it
 * is reset.
 */
#include "reports/imprimir.h"

#include "database/sinlimitetiempo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>

#include "reports/vistaprevia.h"
#include "services/equipo.h"
#include "services/mensajes.h"
#include "services/sesion.h"

namespace lib {

// ---------------------------------------------------------------- sources

OrigenReporte OrigenReporte::consulta(const QString& sql, const QVariantList& valores)
{
    OrigenReporte o;
    o.tipo = Consulta;
    o.texto = sql;
    o.valores = valores;
    return o;
}

OrigenReporte OrigenReporte::rutina(const QString& nombre, const QVariantList& argumentos)
{
    OrigenReporte o;
    o.tipo = Rutina;
    o.texto = nombre;
    o.valores = argumentos;
    return o;
}

QString OrigenReporte::criterio() const
{
    if (tipo == Consulta)
        return Conexion::sqlConValores(texto, valores);
    // One "?" is built per argument so that a routine goes through the same value writer as a
    // query: a name R with two arguments becomes "R ?, ?" before the values are filled in. Without
    // arguments the bare name is used.
    QStringList marcas;
    for (int i = 0; i < valores.size(); ++i)
        marcas << QStringLiteral("?");
    return Conexion::sqlConValores(marcas.isEmpty() ? texto : texto + QLatin1Char(' ') + marcas.join(QStringLiteral(", ")), valores);
}

namespace {
// Built on first use, so a registration made during static initialisation already finds the table
// constructed.
QHash<QString, RutinasReporte::Rutina>& rutinas()
{
    static QHash<QString, RutinasReporte::Rutina> r;
    return r;
}
} // namespace

// Names are keyed in capitals, so lookups ignore case; registering a name again replaces the
// earlier routine.
void RutinasReporte::registrar(const QString& nombre, Rutina r) { rutinas().insert(nombre.toUpper(), std::move(r)); }
bool RutinasReporte::existe(const QString& nombre) { return rutinas().contains(nombre.toUpper()); }

Recordset RutinasReporte::ejecutar(const QString& nombre, Conexion& c, const QVariantList& argumentos)
{
    auto it = rutinas().constFind(nombre.toUpper());
    if (it == rutinas().constEnd())
        throw ErrorReporte(QStringLiteral("La rutina %1 no existe.").arg(nombre));
    return it.value()(c, argumentos);
}

// ---------------------------------------------------------------- printers

namespace {
// While activa is set, the printer queries answer from here and imprimirEn writes PDFs instead of
// printing.
struct Simulacion {
    bool activa = false;
    QStringList nombres;
    QString predeterminada, carpeta;
    QStringList impresos;
    int asistentes = 0;
};
Simulacion& sim()
{
    static Simulacion s;
    return s;
}
} // namespace

QStringList Impresoras::nombres()
{
    if (sim().activa)
        return sim().nombres;
    return QPrinterInfo::availablePrinterNames();
}

QString Impresoras::predeterminada()
{
    if (sim().activa)
        return sim().predeterminada;
    return QPrinterInfo::defaultPrinterName();
}

void Impresoras::simular(const QStringList& nombres, const QString& predeterminada, const QString& carpeta)
{
    // Starts from a blank state so that the printed list and the offer counter of an earlier
    // simulation do not carry over.
    sim() = Simulacion();
    sim().activa = true;
    sim().nombres = nombres;
    sim().predeterminada = predeterminada;
    sim().carpeta = carpeta;
}

void Impresoras::real() { sim() = Simulacion(); }
bool Impresoras::simuladas() { return sim().activa; }
QStringList Impresoras::impresos() { return sim().impresos; }
int Impresoras::asistentesAbiertos() { return sim().asistentes; }

bool HayImpresora()
{
    if (!Impresoras::predeterminada().isEmpty())
        return true;
    Mensaje m;
    m.texto = QStringLiteral("No hay impresora instalada. Instale la impresora e intente de nuevo...!\r"
                             "Desea agregar una impresora en este momento...?");
    m.titulo = QStringLiteral("Información");
    m.icono = Icono::Pregunta;
    m.botones = BtnSi | BtnNo;
    if (Mensajes::mostrar(m) == BtnSi) {
        // The desktop's printer settings, started and left running.
        if (sim().activa)
            ++sim().asistentes;
        else
            QProcess::startDetached(QStringLiteral("system-config-printer"), {});
    }
    return false;
}

QString BuscarImpresora(const QString& nombre)
{
    const QString buscado = nombre.toUpper();
    // An empty name skips the search and goes straight to the default printer, without listing the
    // printers.
    if (!buscado.isEmpty())
        for (const QString& n : Impresoras::nombres())
            if (n.toUpper() == buscado)
                return n;
    return Impresoras::predeterminada();
}

// ---------------------------------------------------------------- engine

namespace {
// Kept apart from the engine so that creado() can answer without creating it.
bool& motorCreado()
{
    static bool b = false;
    return b;
}

// Shows the wait cursor for the life of the object, so each early return or exception in the
// caller also restores it. Override cursors stack, hence activo_: only a cursor that was set here
// is taken off.
class RelojDeArena {
public:
    RelojDeArena()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor), activo_ = true;
    }
    ~RelojDeArena()
    {
        if (activo_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;

private:
    bool activo_ = false;
};

// The window that owns the previews: the main window, while it is one of
// the program's windows (the session holds a bare pointer). Never the
// window that asked for the preview: it may close and take it along.
QWidget* duenoDeLaVista()
{
    QWidget* principal = sesion().VentanaPrincipal;
    // The pointer is only compared with the live top-level windows, not dereferenced, so one left
    // over from a destroyed window gives nullptr.
    return principal && QApplication::topLevelWidgets().contains(principal) ? principal : nullptr;
}

// Brings a preview in front with the keyboard. Owned by its window, it stays
// in front of it whatever gets activated later; activated again once the
// event loop takes over, so that a window that closed itself to ask for the
// preview and handed the keyboard back to its opener does not keep it.
void alFrente(VistaPreviaReporte* v)
{
    auto traer = [v] {
        v->raise();
        v->activateWindow();
    };
    traer();
    // Passing v as the context cancels the delayed call if the preview is destroyed first.
    QTimer::singleShot(0, v, traer);
}

// Any size other than 5 falls back to letter, and below any orientation other than 2 to portrait.
Papel papelDe(int tamano) { return tamano == 5 ? Papel::Oficio : Papel::Carta; }
Orientacion orientacionDe(int o) { return o == 2 ? Orientacion::Horizontal : Orientacion::Vertical; }

void imprimirEn(Reporte& r, const QString& impresora)
{
    if (sim().activa) {
        QString base = impresora;
        // Leaves a name fit for a file and free of "%", which the chained arg() calls would
        // otherwise take for a placeholder. "Caja 2" as the first print gives "Caja_2-1.pdf"; the
        // number is the count of earlier prints plus one, so names do not repeat within a
        // simulation.
        base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
        const QString ruta = QDir(sim().carpeta).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(sim().impresos.size() + 1));
        r.exportarPdf(ruta);
        sim().impresos << ruta;
        return;
    }
    QPrinter p(QPrinter::HighResolution);
    // With an empty name QPrinter keeps the printer it chose itself.
    if (!impresora.isEmpty())
        p.setPrinterName(impresora);
    if (!p.isValid() || !r.imprimir(p))
        throw ErrorReporte(QStringLiteral("No se pudo imprimir el reporte en la impresora %1.").arg(impresora));
}
} // namespace

MotorReportes& MotorReportes::instancia()
{
    static MotorReportes m;
    motorCreado() = true;
    return m;
}

bool MotorReportes::creado() { return motorCreado(); }

QList<VistaPreviaReporte*> MotorReportes::vistas() const
{
    QList<VistaPreviaReporte*> l;
    // A QPointer turns null when its window is destroyed, so previews already gone are skipped.
    for (const QPointer<VistaPreviaReporte>& v : vistas_)
        if (v)
            l << v.data();
    return l;
}

void MotorReportes::cerrarVistas()
{
    // Walks the list returned by vistas(), a separate copy, so closing a window cannot disturb the
    // loop.
    for (VistaPreviaReporte* v : vistas())
        v->close();
    vistas_.clear();
}

QString NombreReporteAuditado(const QString& rutaReporte)
{
    // Either separator may come last, and both searches give -1 when there is none: "a\b/crpX.rpt"
    // gives "CRPX.RPT", and a bare name is kept whole.
    const qsizetype i = std::max(rutaReporte.lastIndexOf(QLatin1Char('\\')), rutaReporte.lastIndexOf(QLatin1Char('/')));
    return (i < 0 ? rutaReporte : rutaReporte.mid(i + 1)).toUpper();
}

// The last four characters are cut without a check, so a voucher path must end in a suffix such as
// ".rpt": "/r/crpComprobante.rpt" becomes "/r/crpComprobante_MEDIA.rpt". The match ignores case,
// and landscape requests keep their path.
QString RutaReporteEfectiva(const QString& rutaReporte, int orientacion)
{
    // Only the file's own name counts: a folder called "comprobantes" must
    // not turn every portrait report into a half-page one.
    if (orientacion == 1 && NombreReporteAuditado(rutaReporte).toLower().contains(QLatin1String("comprobante")))
        return rutaReporte.left(rutaReporte.size() - 4) + QStringLiteral("_MEDIA.rpt");
    return rutaReporte;
}

VistaPreviaReporte* ImprimirReporte(const OrigenReporte& origen, const QString& rutaReporte, const QString& titulo,
                                    int modo, int orientacion, const QString& impresora, bool mostrarMensaje,
                                    int tamanoPapel, const QString& orden)
{
    Conexion& con = Conexion::principal();
    // Taken from the path as requested, so the audit shows the ordinary layout even when the
    // half-page one is opened.
    const QString archivo = NombreReporteAuditado(rutaReporte);
    const QString ruta = RutaReporteEfectiva(RutaReporteEnCarpeta(rutaReporte), orientacion);

    QString criterio = origen.criterio();
    criterio.replace(QLatin1Char('\''), QLatin1Char('"'));
    // Comes before the printer check and the reading of layout and rows, so requests that fail or
    // print nothing are audited too. The dialect's current-time expression has to be part of the
    // statement; everything else is bound.
    con.ejecutar(QStringLiteral("INSERT INTO AUDITORIAREPORTE (FechaRegistro, Usuario, DireccionIp, NombreEquipo, Reporte, Criterio) "
                                "VALUES (%1, ?, ?, ?, ?, ?)")
                     .arg(con.dialecto().ahora()),
                 {sesion().UsuarioActual.toUpper(), ObtenerDireccionIP(), ObtenerNombreHost().toUpper(), archivo, criterio});

    // The engine draws without a printer: only printing on paper needs one.
    if (modo == ReporteImprimir && !HayImpresora())
        return nullptr;

    RelojDeArena reloj;
    MotorReportes& motor = MotorReportes::instancia();
    // Read before the rows, so a bad layout file fails without running the query.
    Plantilla plantilla = Plantilla::leerArchivo(ruta);

    Recordset filas;
    {
        // Confined to this block so that it ends with the fetch, before any message box waits for
        // the user.
        SinLimiteDeTiempo sinLimite(con);
        if (origen.tipo == OrigenReporte::Consulta)
            filas = con.consultar(origen.texto, origen.valores, Plan::PorValores);
        else {
            filas = RutinasReporte::ejecutar(origen.texto, con, origen.valores);
            // Only routine rows are sorted here; a query has to bring its own ORDER BY, and
            // `orden` is ignored for it.
            if (!orden.trimmed().isEmpty())
                filas.ordenar(orden);
        }
    }

    // Returns before the engine is updated, so ultimo() still gives the previous report.
    if (filas.vacio()) {
        if (mostrarMensaje) {
            Mensaje m;
            m.texto = QStringLiteral("No existe ningún registro para el criterio específicado.");
            m.titulo = QStringLiteral("Imprimir Reporte");
            m.icono = Icono::Exclamacion;
            Mensajes::mostrar(m);
        }
        return nullptr;
    }

    // Shared because the engine keeps the report as its last one while a preview may also be using
    // it. The layout and the rows are moved in and must not be used afterwards.
    auto reporte = std::make_shared<Reporte>(std::move(plantilla), std::move(filas));
    reporte->fijarPapel(papelDe(tamanoPapel));
    reporte->fijarOrientacion(orientacionDe(orientacion));
    // An empty title leaves the layout's own in place.
    if (!titulo.isEmpty())
        reporte->fijarTitulo(titulo);
    const QString elegida = BuscarImpresora(impresora);
    motor.ultimo_ = reporte;
    motor.ultimaRuta_ = ruta;
    motor.ultimaImpresora_ = elegida;

    if (modo == ReporteVistaPrevia) {
        auto* v = new VistaPreviaReporte(reporte, elegida, duenoDeLaVista());
        v->setWindowTitle(titulo);
        v->ajustarAlAncho();
        v->showMaximized();
        alFrente(v);
        motor.vistas_ << QPointer<VistaPreviaReporte>(v);
        return v;
    }
    if (modo == ReporteImprimir)
        imprimirEn(*reporte, elegida);
    // Printing and data-only requests end here on success, so a null result does not mean failure;
    // the bound data is reached through the engine's ultimo().
    return nullptr;
}

void ReporteAPdf(const QString& rutaReporte, const Recordset& filas, const QString& pdf, int orientacion, int tamanoPapel,
                 const QString& titulo)
{
    // Uses the path exactly as given, with no delivered folder or half-page replacement, and
    // touches neither the audit nor the engine's last report.
    Reporte r(Plantilla::leerArchivo(rutaReporte), filas);
    r.fijarPapel(papelDe(tamanoPapel));
    r.fijarOrientacion(orientacionDe(orientacion));
    if (!titulo.isEmpty())
        r.fijarTitulo(titulo);
    r.exportarPdf(pdf);
}

QString RutaReporteEnCarpeta(const QString& rutaReporte)
{
    const qsizetype i = std::max(rutaReporte.lastIndexOf(QLatin1Char('\\')), rutaReporte.lastIndexOf(QLatin1Char('/')));
    // "/crpTablas.rpt" has its separator at 0 and so an empty folder, which is replaced;
    // "crpTablas.rpt" has no separator and is returned as it is. A folder of blanks counts as
    // empty.
    if (i < 0 || !rutaReporte.left(i).trimmed().isEmpty())
        return rutaReporte;
    return CarpetaReportesPredeterminada() + QLatin1Char('/') + rutaReporte.mid(i + 1);
}

QString CarpetaReportesPredeterminada()
{
    const QDir programa(QCoreApplication::applicationDirPath());
    // Relative to the program and not to the working directory: a program in /opt/x/bin looks in
    // /opt/x/share/libranta/reports. If that is not a folder, the path fixed at build time is
    // used.
    const QString instalada = programa.absoluteFilePath(QStringLiteral("../share/libranta/reports"));
    if (QFileInfo(instalada).isDir())
        return QDir::cleanPath(instalada);
    return QStringLiteral(LIBRANTA_CARPETA_REPORTES);
}

} // namespace lib
