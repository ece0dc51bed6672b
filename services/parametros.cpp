/*
 * Fills the session from the database: the system row first, then the settings row, whose report
 * folder a local file can override. Errors stop in CargarParametros, which shows a box and then
 * calls one of two replaceable hooks. The hooks are function-local statics, so they exist from
 * their first use, whenever they are set.
 */
#include "services/parametros.h"

#include <QFileInfo>
#include <QWidget>
#include <cstdlib>

#include "database/conexion.h"
#include "services/archivosdatos.h"
#include "services/mensajes.h"
#include "services/sesion.h"

namespace lib {

namespace {
std::function<void()>& abrirConfiguracion()
{
    static std::function<void()> f;
    return f;
}
std::function<void()>& terminar()
{
    static std::function<void()> f = [] { std::exit(EXIT_FAILURE); };
    return f;
}

// The failure, and that the database is no valid one; a database
// failure in Spanish, the engine's words as detail.
void aviso(const std::exception& e)
{
    Mensaje m = mensajeDeError(e, Icono::Exclamacion, QStringLiteral("Información"));
    m.texto += QStringLiteral("! Base de datos no valida.!");
    Mensajes::mostrar(m);
}

void cargar(Conexion& c)
{
    Sesion& s = sesion();
    // The statement is stored before it runs, so after a failure SqlTexto still holds the one that
    // failed.
    s.SqlTexto = QStringLiteral("SELECT * FROM Sistemas ");
    Recordset r = c.consultar(s.SqlTexto);
    if (!r.vacio()) {
        s.NombreDelSistema = r.texto(QStringLiteral("NombreSistema"));
        s.DescripcionSistema = r.texto(QStringLiteral("Descripcion"));
        if (s.VentanaPrincipal)
            s.VentanaPrincipal->setWindowTitle(s.DescripcionSistema);
    }
    s.SqlTexto = QStringLiteral("SELECT * FROM PARAMETRO ");
    r = c.consultar(s.SqlTexto);
    // Until the settings row names another one, the label is the
    // country's own: reports never print a bare ": J-12345678-9".
    s.EtiquetaIDEmpresa = EtiquetaIDPredeterminada();
    // Without a settings row the report folder keeps its earlier value and the file is not looked
    // at.
    if (r.vacio())
        return;
    bool deArchivo = false;
    const QString archivo = rutaArchivoRutaReporte();
    if (QFileInfo(archivo).isFile()) {
        LeerArchivoRutaReporte(archivo);
        // value(0) gives empty text when the list has no line; the database folder is then used.
        if (!s.ConfigRutaReporte.value(0).isEmpty()) {
            s.RutaReporteActual = s.ConfigRutaReporte.value(0);
            deArchivo = true;
        }
    }
    if (!deArchivo)
        s.RutaReporteActual = r.texto(QStringLiteral("RutaReporte"));
    // A label of blanks counts as none, but a real one is stored untrimmed.
    if (const QString etiqueta = r.texto(QStringLiteral("NombreIDEmpresa")); !etiqueta.trimmed().isEmpty())
        s.EtiquetaIDEmpresa = etiqueta;
}
} // namespace

QString EtiquetaIDPredeterminada() { return QStringLiteral("RIF"); }

void fijarAbrirConfiguracionServidor(std::function<void()> f) { abrirConfiguracion() = std::move(f); }
void fijarTerminarPrograma(std::function<void()> f) { terminar() = std::move(f); }

void CargarParametros() { CargarParametros(Conexion::principal()); }

void CargarParametros(Conexion& c)
{
    try {
        cargar(c);
    } catch (const ErrorBD& e) {
        aviso(e);
        // What was loaded before the failure stays: if PARAMETRO is the missing table, the system
        // name and caption are already set.
        if (e.tipo() == TipoErrorBD::TablaInexistente) {
            if (abrirConfiguracion())
                abrirConfiguracion()();
            return;
        }
        // Calling an empty std::function would throw, hence the test.
        if (terminar())
            terminar()();
    } catch (const std::exception& e) {
        aviso(e);
        if (terminar())
            terminar()();
    }
}

} // namespace lib
