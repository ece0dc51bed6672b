#pragma once
// The state of one running copy of the program: connection settings, the
// signed-in user, the chosen company and working period, the window in
// front and the report folder. One instance, sesion(), seen by every window.

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace lib {

// The third party just created by the quick-add dialog.
struct RegistroTercero {
    QString Codigo, Nombre, Telefono1, Telefono2;
    int SujetoAReteFuente = 0, SujetoAReteIVA = 0, TipoPersona = 0, TipoRegimen = 0;
};

struct Sesion {
    // Connection and settings
    QStringList ConfigServidor;       // lines of data/srvsql.txt (index 0 = line 1)
    QString NombreServidor;           // settings line 2
    QString VersionSQL;               // engine label: "SQLITE" or "POSTGRESQL"
    QString SqlTexto;

    // System and settings row
    QString NombreDelSistema;
    QString DescripcionSistema;
    QString RutaReporteActual;
    QString EtiquetaIDEmpresa;
    QStringList ConfigRutaReporte;    // the line of data/rutareporte.txt
    QWidget* VentanaPrincipal = nullptr;

    // Signed-in user
    QString UsuarioActual;
    QString NombreUsuarioActual;
    bool AccesoConcedido = false;

    // Current company
    QString EmpresaActual;
    QString MatrizActual;
    QString NombreEmpresaActual;
    QString NombreMatrizActual;
    QString CodigoEmpresaEncabezado;
    QString EncabezadoVacio1;         // always empty
    QString TelefonoEmpresaActual;
    QString EncabezadoVacio2;         // always empty
    QString DireccionEmpresaActual;
    QString DireccionMatrizActual;
    QString CiudadEmpresaActual;
    int AgenteRetencionEmpresa = 0;
    QString CuentaPorCobrarEmpresa;
    QString BaseDatosOzmarActual;
    QString ServidorOzmarActual;
    QString UsuarioOzmarActual;
    QString PasswordOzmarActual;      // enciphered as stored
    QString BaseDatosNominaActual;

    // Working period (0 = none chosen)
    int MesProceso = 0;
    int AnoProceso = 0;

    // Windows, menu and record protocol
    bool ManejoGenerico = false;
    int AccionRegistro = 0;           // mirrors the window in front
    QString SqlBusqueda;
    int ModoReporte = 0;
    QString NodoActual;
    QString FormaActual;
    QString RaizArbol;

    // Hand-over records between windows
    RegistroTercero TerceroCreado;
    QVariant FechaDesdeConciliacion, FechaHastaConciliacion;
    QString CuentaConciliacion;

    // Shared services
    int RegistrosCatalogo = 0;
};

// Edit state codes of AccionRegistro.
enum Accion : int {
    AccNinguna = 0, AccNuevo = 1, AccModificar = 2, AccEliminar = 3, AccBuscar = 4, AccImprimir = 5,
    AccCancelar = 6, AccGuardado = 7, AccAprobar = 8, AccSalir = 9
};

Sesion& sesion();
// Back to the values before anything was set (tests, new login).
void reiniciarSesion();

} // namespace lib
