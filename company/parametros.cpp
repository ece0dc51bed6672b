#include "company/parametros.h"

#include <QDir>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"

namespace lib {

namespace {
struct Rechazo {
    QString mensaje;
    QString foco;
    bool exclamacion = false;
};
} // namespace

std::optional<DatosParametro> Parametros::leer()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT * FROM PARAMETRO"));
    if (r.vacio())
        return std::nullopt;
    DatosParametro d;
    d.CantDigCuenta = int(r.entero(QStringLiteral("CantDigCuenta")));
    d.NombreIDEmpresa = r.texto(QStringLiteral("NombreIDEmpresa"));
    d.AplicaRetBase = int(r.entero(QStringLiteral("AplicaRetBase")));
    d.UtilidadEjercicio = r.texto(QStringLiteral("UtilidadEjercicio"));
    d.PerdidaEjercicio = r.texto(QStringLiteral("PerdidaEjercicio"));
    d.UtilidadAcumulada = r.texto(QStringLiteral("UtilidadAcumulada"));
    d.PerdidaAcumulada = r.texto(QStringLiteral("PerdidaAcumulada"));
    d.IngresoDiferenciaCambio = r.texto(QStringLiteral("IngresoDiferenciaCambio"));
    d.GastoDiferenciaCambio = r.texto(QStringLiteral("GastoDiferenciaCambio"));
    d.PorcRetIVA = int(r.entero(QStringLiteral("PorcRetIVA")));
    d.CierreAjusteInflacion = int(r.entero(QStringLiteral("CierreAjusteInflacion")));
    d.CierreAjusteDifCambio = int(r.entero(QStringLiteral("CierreAjusteDifCambio")));
    d.ExportarConsolidado = int(r.entero(QStringLiteral("ExportarConsolidado")));
    d.RutaReporte = r.texto(QStringLiteral("RutaReporte"));
    d.ServidorDasmir = r.texto(QStringLiteral("ServidorDasmir"));
    d.UsuarioDasmir = r.texto(QStringLiteral("UsuarioDasmir"));
    d.HayPasswordDasmir = !r.texto(QStringLiteral("PasswordDasmir")).isEmpty();
    return d;
}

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

bool Parametros::guardar(const DatosParametro& d, QString* foco)
{
    if (foco)
        foco->clear();
    try {
        const bool hayFila = c_.valor(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO")).toLongLong() > 0;
        if (!hayFila && (d.CantDigCuenta < MinDigitos || d.CantDigCuenta > MaxDigitos))
            throw Rechazo{QStringLiteral("El número de dígitos de la cuenta de detalle debe estar entre %1 y %2...!")
                              .arg(MinDigitos)
                              .arg(MaxDigitos),
                          QStringLiteral("TxtCantDigitos"), true};
        if (d.PorcRetIVA < 0 || d.PorcRetIVA > 99999)
            throw Rechazo{QStringLiteral("¡El campo debe ser mayor a cero!"), QStringLiteral("TxtPorcRetIVA"), true};
        const std::pair<const QString*, const char*> cuentas[] = {
            {&d.UtilidadEjercicio, "TxtCtaUtilidad"},     {&d.PerdidaEjercicio, "TxtCtaPerdida"},
            {&d.UtilidadAcumulada, "TxtCtaUtilidadA"},    {&d.PerdidaAcumulada, "TxtCtaPerdidaA"},
            {&d.IngresoDiferenciaCambio, "TxtCtaIngDifCambio"}, {&d.GastoDiferenciaCambio, "TxtCtaGasDifCambio"}};
        for (const auto& [codigo, control] : cuentas) {
            const CuentaLeida c = cuenta(*codigo);
            if (c.estado == EstadoCuenta::NoExiste)
                throw Rechazo{QStringLiteral("La cuenta no existe!"), QLatin1String(control), true};
            if (c.estado == EstadoCuenta::Padre)
                throw Rechazo{QStringLiteral("Seleccione solo cuentas de detalle..."), QLatin1String(control)};
        }

        QVariantList p = {d.NombreIDEmpresa,        d.AplicaRetBase ? 1 : 0,         d.UtilidadEjercicio.trimmed(),
                          d.PerdidaEjercicio.trimmed(), d.UtilidadAcumulada.trimmed(), d.PerdidaAcumulada.trimmed(),
                          d.IngresoDiferenciaCambio.trimmed(), d.GastoDiferenciaCambio.trimmed(), d.PorcRetIVA,
                          d.CierreAjusteInflacion ? 1 : 0, d.CierreAjusteDifCambio ? 1 : 0,
                          d.ExportarConsolidado ? 1 : 0, d.RutaReporte, d.ServidorDasmir.toUpper(), d.UsuarioDasmir};
        if (hayFila) {
            QString sql = QStringLiteral("UPDATE PARAMETRO SET NombreIDEmpresa = ?, AplicaRetBase = ?, UtilidadEjercicio = ?, "
                                         "PerdidaEjercicio = ?, UtilidadAcumulada = ?, PerdidaAcumulada = ?, "
                                         "IngresoDiferenciaCambio = ?, GastoDiferenciaCambio = ?, PorcRetIVA = ?, "
                                         "CierreAjusteInflacion = ?, CierreAjusteDifCambio = ?, ExportarConsolidado = ?, "
                                         "RutaReporte = ?, ServidorDasmir = ?, UsuarioDasmir = ?");
            if (d.PasswordDasmir) {
                sql += QStringLiteral(", PasswordDasmir = ?");
                p << *d.PasswordDasmir;
            }
            c_.ejecutar(sql, p);
        } else {
            p.prepend(d.CantDigCuenta);
            p << d.PasswordDasmir.value_or(QString());
            c_.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa, AplicaRetBase, "
                                       "UtilidadEjercicio, PerdidaEjercicio, UtilidadAcumulada, PerdidaAcumulada, "
                                       "IngresoDiferenciaCambio, GastoDiferenciaCambio, PorcRetIVA, CierreAjusteInflacion, "
                                       "CierreAjusteDifCambio, ExportarConsolidado, RutaReporte, ServidorDasmir, "
                                       "UsuarioDasmir, PasswordDasmir) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        p);
        }
        sesion().RutaReporteActual = d.RutaReporte;
        sesion().EtiquetaIDEmpresa = d.NombreIDEmpresa;
        return true;
    } catch (const Rechazo& r) {
        if (r.exclamacion)
            msgExclamacion(r.mensaje);
        else
            msgInformacion(r.mensaje);
        if (foco)
            *foco = r.foco;
        return false;
    } catch (const ErrorBD& e) {
        msgInformacion(QStringLiteral("Registros no se guardaron!\n") + e.texto());
        return false;
    }
}

bool Parametros::carpetaConArchivos(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty())
        return false;
    QDir d(carpeta.trimmed());
    return d.exists() && !d.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
}

bool Parametros::servidorAccesible(const QString& servidor, const QString& usuario, const QString& clave)
{
    static int serie = 0;
    ParametrosConexion p;
    p.motor = Motor::PostgreSQL;
    p.baseDatos = QStringLiteral("postgres");
    QString host = servidor.trimmed();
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
        return false;
    }
}

} // namespace lib
