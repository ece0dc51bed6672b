/*
 * Reads, checks and stores the single settings row, and tests the report folder and the store
 * server. One column list drives reading, inserting and updating; guardar first looks whether the
 * row exists, validates against the chart of accounts, normalizes a copy and then writes it.
 * Database errors are turned into results, so callers of guardar and servidorAccesible get an
 * answer instead of an ErrorBD.
 */
#include "company/parametros.h"

#include <QDir>

#include "database/conexion.h"
#include "services/sesion.h"

namespace lib {

namespace {

// The row as it is stored: accounts trimmed, flags 0 or 1, the server in
// capitals.
DatosParametro normalizada(const DatosParametro& d)
{
    DatosParametro f = d;
    for (QString* t : {&f.UtilidadEjercicio, &f.PerdidaEjercicio, &f.UtilidadAcumulada, &f.PerdidaAcumulada,
                       &f.IngresoDiferenciaCambio, &f.GastoDiferenciaCambio})
        *t = t->trimmed();
    for (int* b : {&f.AplicaRetBase, &f.CierreAjusteInflacion, &f.CierreAjusteDifCambio, &f.ExportarConsolidado})
        *b = *b ? 1 : 0;
    f.ServidorDasmir = d.ServidorDasmir.toUpper();
    return f;
}

} // namespace

const ListaColumnas<DatosParametro>& columnasParametro()
{
    using L = ListaColumnas<DatosParametro>;
    using D = DatosParametro;
    // Built on the first call and shared afterwards. PasswordDasmir is listed twice on purpose:
    // one entry writes the value, the other reads back only whether there is one.
    static const L l(QStringLiteral("PARAMETRO"), {
        L::soloInsertar("CantDigCuenta", &D::CantDigCuenta),
        L::campo("NombreIDEmpresa", &D::NombreIDEmpresa),
        L::campo("AplicaRetBase", &D::AplicaRetBase),
        L::campo("UtilidadEjercicio", &D::UtilidadEjercicio),
        L::campo("PerdidaEjercicio", &D::PerdidaEjercicio),
        L::campo("UtilidadAcumulada", &D::UtilidadAcumulada),
        L::campo("PerdidaAcumulada", &D::PerdidaAcumulada),
        L::campo("IngresoDiferenciaCambio", &D::IngresoDiferenciaCambio),
        L::campo("GastoDiferenciaCambio", &D::GastoDiferenciaCambio),
        L::campo("PorcRetIVA", &D::PorcRetIVA),
        L::campo("CierreAjusteInflacion", &D::CierreAjusteInflacion),
        L::campo("CierreAjusteDifCambio", &D::CierreAjusteDifCambio),
        L::campo("ExportarConsolidado", &D::ExportarConsolidado),
        L::campo("RutaReporte", &D::RutaReporte),
        L::campo("ServidorDasmir", &D::ServidorDasmir),
        L::campo("UsuarioDasmir", &D::UsuarioDasmir),
        L::soloEscribir("PasswordDasmir", &D::PasswordDasmir),
        L::presencia("PasswordDasmir", &D::HayPasswordDasmir),
    });
    return l;
}

std::optional<DatosParametro> Parametros::leer() { return columnasParametro().leer(c_); }

// A blank code is answered without a query and, like an unknown one, gives NoExiste with an empty
// name. An account counts as Detalle when its EsPadre is 0.
CuentaLeida Parametros::cuenta(const QString& codigo)
{
    CuentaLeida c;
    const QString k = codigo.trimmed();
    if (k.isEmpty())
        return c;
    Recordset r = c_.consultar(QStringLiteral("SELECT Nombre, EsPadre FROM CUENTACONTABLE WHERE Codigo = ?"), {k});
    if (r.vacio())
        return c;
    c.nombre = r.texto(QStringLiteral("Nombre"));
    c.estado = r.entero(QStringLiteral("EsPadre")) == 0 ? EstadoCuenta::Detalle : EstadoCuenta::Padre;
    return c;
}

Resultado Parametros::guardar(const DatosParametro& d)
{
    try {
        // Asked once, and the answer steers both the validation and the choice between insert and
        // update.
        const bool hayFila = c_.valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO")).toLongLong() > 0;
        if (const Resultado r = validar(d, hayFila); !r)
            return r;
        DatosParametro fila = normalizada(d);
        if (hayFila) {
            columnasParametro().actualizar(c_, fila);
        } else {
            // A new row has no stored password to keep, so a missing value becomes an empty one.
            // In the update it stays missing, which leaves the column alone.
            fila.PasswordDasmir = d.PasswordDasmir.value_or(QString());
            columnasParametro().insertar(c_, fila);
        }
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::noGuardado(textoTipoError(e)).conDetalle(detalleGuardar(e));
    }
}

// The digit count (first save only), the withholding percentage and the six
// closing accounts, each a detail account of the chart.
Resultado Parametros::validar(const DatosParametro& d, bool hayFila)
{
    // On later saves the count is not checked, since the update does not write it.
    if (!hayFila && (d.CantDigCuenta < MinDigitos || d.CantDigCuenta > MaxDigitos))
        return Resultado::rechazo(QStringLiteral("El número de dígitos de la cuenta de detalle debe estar entre %1 y %2...!")
                                      .arg(MinDigitos)
                                      .arg(MaxDigitos),
                                  QStringLiteral("TxtCantDigitos"));
    if (d.PorcRetIVA < 0 || d.PorcRetIVA > 99999)
        return Resultado::rechazo(QStringLiteral("¡El campo debe ser mayor a cero!"), QStringLiteral("TxtPorcRetIVA"));
    // Each code travels with the control to focus. They are checked in this order and the first
    // failure ends the save; a blank code comes back as NoExiste, so all six accounts are
    // required.
    const std::pair<const QString*, const char*> cuentas[] = {
        {&d.UtilidadEjercicio, "TxtCtaUtilidad"},           {&d.PerdidaEjercicio, "TxtCtaPerdida"},
        {&d.UtilidadAcumulada, "TxtCtaUtilidadA"},          {&d.PerdidaAcumulada, "TxtCtaPerdidaA"},
        {&d.IngresoDiferenciaCambio, "TxtCtaIngDifCambio"}, {&d.GastoDiferenciaCambio, "TxtCtaGasDifCambio"}};
    for (const auto& [codigo, control] : cuentas) {
        const CuentaLeida c = cuenta(*codigo);
        if (c.estado == EstadoCuenta::NoExiste)
            return Resultado::rechazo(QStringLiteral("La cuenta no existe!"), QLatin1String(control));
        if (c.estado == EstadoCuenta::Padre)
            return Resultado::aviso(QStringLiteral("Seleccione solo cuentas de detalle..."), QLatin1String(control));
    }
    return Resultado::exito();
}

void Parametros::reflejarEnSesion(Sesion& s, const DatosParametro& d)
{
    s.RutaReporteActual = d.RutaReporte;
    s.EtiquetaIDEmpresa = d.NombreIDEmpresa;
}

// Subfolders do not count, nor do hidden files, which QDir leaves out unless asked for them.
bool Parametros::carpetaConArchivos(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty())
        return false;
    QDir d(carpeta.trimmed());
    return d.exists() && !d.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

bool Parametros::servidorAccesible(const QString& servidor, const QString& usuario, const QString& clave)
{
    // Numbers the trial connections, so that each has its own name and does not replace another
    // open connection.
    static int serie = 0;
    ParametrosConexion p;
    p.motor = Motor::PostgreSQL;
    // The maintenance database that a PostgreSQL server normally has, so the test does not depend
    // on the program's own database being there.
    p.baseDatos = QStringLiteral("postgres");
    QString host = servidor.trimmed();
    // Splits at the last colon: "srv:5433" gives position 3, port 5433 and host "srv". If the part
    // after it is not a number, as in "srv:abc", the whole text stays the host and the port keeps
    // its default.
    const int dosPuntos = int(host.lastIndexOf(QLatin1Char(':')));
    if (dosPuntos > 0) {
        bool ok = false;
        const int puerto = host.mid(dosPuntos + 1).toInt(&ok);
        if (ok) {
            p.puerto = puerto;
            host.truncate(dosPuntos);
        }
    }
    if (host.isEmpty())
        return false;
    p.servidor = host;
    p.usuario = usuario;
    p.clave = clave;
    p.segundosEspera = 30;
    try {
        Conexion prueba(QStringLiteral("verificar-servidor-%1").arg(++serie));
        prueba.abrir(p);
        prueba.cerrar();
        return true;
    } catch (const ErrorBD&) {
        // error ignored: the question is only whether it connects; the caller says it does not
        return false;
    }
}

} // namespace lib
