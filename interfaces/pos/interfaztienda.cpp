#include "interfaces/pos/interfaztienda.h"

#include <QCoreApplication>
#include <QMap>

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "interfaces/pos/reglastienda.h"

namespace lib {

namespace {

QString tituloPrograma()
{
    const QString t = QCoreApplication::applicationName();
    return t.isEmpty() ? QStringLiteral("Libranta") : t;
}

SalidaTienda salida(SalidaTienda::Estado e, Resultado r)
{
    SalidaTienda s;
    s.estado = e;
    s.resultado = std::move(r);
    return s;
}

// A probe: a read that changes nothing; no row means missing.
bool existe(Conexion& c, const char* tabla, const QString& codigo)
{
    return c.valor(QStringLiteral("SELECT 1 FROM %1 WHERE Codigo = ?").arg(QLatin1String(tabla)), {codigo}).isValid();
}

} // namespace

AjustesHermana leerAjustesTienda(Conexion& contable, const QString& empresa, const QString& matriz)
{
    AjustesHermana a;
    const Recordset r = contable.consultar(QStringLiteral("SELECT ServidorDasmir, UsuarioDasmir, PasswordDasmir FROM PARAMETRO")
                                           + contable.dialecto().limite(1));
    if (!r.vacio()) {
        a.servidor = r.texto(QStringLiteral("ServidorDasmir")).trimmed();
        a.usuario = r.texto(QStringLiteral("UsuarioDasmir")).trimmed();
        a.claveCifrada = r.texto(QStringLiteral("PasswordDasmir"));
    }
    a.baseDatos = catalogoTienda(empresa, matriz);
    return a;
}

QString columnaClaveTienda(const QString& tabla)
{
    static const QHash<QString, QString> claves{{QStringLiteral("VENTA"), QStringLiteral("NumeroRemision")},
                                               {QStringLiteral("DEVOLUCION"), QStringLiteral("NumeroDev")},
                                               {QStringLiteral("DEPOSITO"), QStringLiteral("Numero")},
                                               {QStringLiteral("SALIDACAJA"), QStringLiteral("Numero")}};
    const QString c = claves.value(tabla);
    if (c.isEmpty())
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("La tabla %1 de la tienda no se marca.").arg(tabla));
    return c;
}

InterfazTienda::InterfazTienda(Conexion& contable, Conexion& tienda, ParametrosTienda p)
    : c_(contable), t_(tienda), p_(std::move(p))
{
}

InterfazTienda::~InterfazTienda() = default;

QDateTime InterfazTienda::inicioRango() const { return QDateTime(p_.desde, QTime(0, 0)); }
QDateTime InterfazTienda::finRango() const { return QDateTime(p_.hasta.addDays(1), QTime(0, 0)); }

QStringList InterfazTienda::cuentasFijas() const
{
    return {tienda::kCuentaTarjetas,     tienda::kCuentaCaja,         tienda::kCuentaFaltante,
            tienda::kCuentaSobrante,     tienda::kCuentaIvaVentas,    tienda::kCuentaIvaDevoluciones,
            tienda::kCuentaVentas,       tienda::kCuentaDevoluciones};
}

TasasTienda InterfazTienda::ObtenerTasaImpuesto()
{
    // The one period that covers both ends covers the whole range (the
    // periods never overlap).
    TasasImpuesto tasas(c_);
    const auto a = tasas.delDia(p_.desde), b = tasas.delDia(p_.hasta);
    if (!a || !b || a->desde != b->desde)
        return {};
    return {a->general, a->especial};
}

QString InterfazTienda::ObtenerTerceroBanco(const QString& cuenta)
{
    const QVariant v = c_.valor(QStringLiteral("SELECT TerceroBanco FROM CUENTACONTABLE WHERE Codigo = ?"), {cuenta});
    // "*" is the chart's "no third party", as a blank is.
    const QString t = v.toString().trimmed();
    if (v.isValid() && !t.isEmpty() && t != QLatin1String("*"))
        return v.toString();
    return tienda::kTerceroNoContribuyente;
}

bool InterfazTienda::ExistenTerceros()
{
    Paso paso(QStringLiteral("comprobando los terceros fijos"));
    if (!existe(c_, "TERCERO", tienda::kTerceroNoContribuyente)) {
        TipoFaltante = QStringLiteral("Tercero");
        TerceroFaltante = QStringLiteral("999999999 NO CONTRIBUYENTE");
        return false;
    }
    for (const char* t : {"203", "2030000"}) {
        if (existe(c_, "TERCERO", QLatin1String(t))) {
            TerceroCasaMatriz = QLatin1String(t);
            return true;
        }
    }
    TipoFaltante = QStringLiteral("Tercero");
    TerceroFaltante = QStringLiteral("203 ó 2030000");
    return false;
}

bool InterfazTienda::ExistenCuentas()
{
    Paso paso(QStringLiteral("comprobando las cuentas fijas"));
    for (const QString& cuenta : cuentasFijas()) {
        if (!existe(c_, "CUENTACONTABLE", cuenta)) {
            TipoFaltante = QStringLiteral("Cuenta");
            CuentaFaltante = cuenta;
            return false;
        }
    }
    return true;
}

bool InterfazTienda::ExistenCuentasDepositoSalida()
{
    Paso paso(QStringLiteral("comprobando las cuentas de los depósitos y las salidas de caja"));
    const Recordset r = t_.consultar(
        QStringLiteral("SELECT DEPOSITO.CodigoCuenta AS CodigoCuenta FROM DEPOSITO INNER JOIN CAJA ON DEPOSITO.CajaNumero = CAJA.Numero "
                       "WHERE DEPOSITO.Fecha >= ? AND DEPOSITO.Fecha < ? AND (DEPOSITO.InterContable <> 1 OR "
                       "DEPOSITO.InterContable IS NULL) GROUP BY DEPOSITO.CodigoCuenta "
                       "UNION SELECT Tipo AS CodigoCuenta FROM SALIDACAJA WHERE Fecha >= ? AND Fecha < ? AND Tipo <> ? "
                       "AND (InterContable <> 1 OR InterContable IS NULL) GROUP BY Tipo"),
        {inicioRango(), finRango(), inicioRango(), finRango(), tienda::kSalidaSinRevision});
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString cuenta = r.texto(i, 0).trimmed();
        // A withdrawal of another advance account goes to the cash account.
        if (cuentaSalida(cuenta).cuenta != cuenta)
            continue;
        if (!existe(c_, "CUENTACONTABLE", cuenta)) {
            TipoFaltante = QStringLiteral("Cuenta");
            CuentaFaltante = cuenta;
            return false;
        }
    }
    return true;
}

Resultado InterfazTienda::faltante() const
{
    if (TipoFaltante == QLatin1String("Cuenta"))
        return Resultado::rechazo(QStringLiteral("La cuenta ") + CuentaFaltante
                                  + QStringLiteral(" no existe en la base de datos de Libranta...!"));
    if (TipoFaltante == QLatin1String("Tercero"))
        return Resultado::rechazo(QStringLiteral("El tercero ") + TerceroFaltante
                                  + QStringLiteral(" no existe en la base de datos de Libranta...!"));
    return Resultado::sinEfecto();
}

QString InterfazTienda::claveRegistro(const QVariant& clave) const
{
    return normalizarCodigo(p_.empresa) + QLatin1Char('|') + clave.toString().trimmed();
}

QSet<QString> InterfazTienda::registradas(CorridaInterfaz& corrida, const QString& tabla)
{
    // Every day a store row of the range can carry.
    return corrida.clavesRegistradas(tabla, p_.desde.addDays(-1), p_.hasta.addDays(1));
}

void InterfazTienda::marcar(CorridaInterfaz& corrida, const QVector<FilaTienda>& marcas)
{
    QMap<QString, QVector<QVariantList>> porTabla;
    QSet<QString> vistas;
    for (const FilaTienda& f : marcas) {
        const QString k = f.tabla + QLatin1Char('|') + f.clave.toString();
        if (vistas.contains(k))
            continue;
        vistas.insert(k);
        porTabla[f.tabla].push_back({f.clave});
    }
    for (auto it = porTabla.cbegin(); it != porTabla.cend(); ++it)
        corrida.marcar(QStringLiteral("UPDATE %1 SET InterContable = 1 WHERE %2 = ?").arg(it.key(), columnaClaveTienda(it.key())),
                       it.value());
}

SalidaTienda InterfazTienda::procesar()
{
    try {
        DatosCorrida d;
        d.interfaz = tienda::kInterfaz;
        d.formulario = p_.formulario;
        d.empresa = p_.empresa;
        d.matriz = p_.matriz;
        d.usuario = p_.usuario;
        d.desde = p_.desde;
        d.hasta = p_.hasta;
        d.equipo = p_.equipo;
        d.direccionIp = p_.direccionIp;
        CorridaInterfaz corrida(c_, t_, d);
        corrida.fijarProgreso(progreso_);
        // One run per store at a time.
        if (Resultado r = corrida.tomarTurno(); !r)
            return salida(SalidaTienda::Rechazado, r);
        TipoFaltante.clear();
        HayInformacion = false;
        corrida.iniciar();
        corrida.avanzar(QStringLiteral("Obteniendo informacion de la Tienda..."), 0, 1);
        Partida partida;
        if (Resultado r = generar(corrida, partida); !r)
            return salida(SalidaTienda::Rechazado, r); // the run rolls back when it is left
        SalidaTienda s;
        if (!partida.comprobantes.isEmpty()) {
            if (Resultado r = corrida.verificar(partida.comprobantes); !r)
                return salida(SalidaTienda::Rechazado, r);
            corrida.escribir(partida.comprobantes);
        }
        marcar(corrida, partida.marcas);
        corrida.registrarProceso();
        if (Resultado r = corrida.confirmar(); !r)
            return salida(SalidaTienda::Fallido, r);
        for (const ComprobanteInterfaz& v : partida.comprobantes)
            s.lineas += v.lineas.size();
        s.comprobantes = int(partida.comprobantes.size());
        s.filas = partida.marcas.size();
        if (HayInformacion) {
            s.estado = SalidaTienda::Contabilizado;
            s.resultado = Resultado::aviso(QStringLiteral("Proceso finalizado con exito...!"));
        } else {
            s.estado = SalidaTienda::SinInformacion;
            s.resultado = Resultado::rechazo(QStringLiteral("No existe información para la interfaz en el periodo seleccionado...!"));
        }
        return s;
    } catch (const CorridaCancelada&) {
        return salida(SalidaTienda::Cancelado,
                      Resultado::rechazo(QStringLiteral("Proceso cancelado: no se contabilizó nada."), QString(), tituloPrograma()));
    } catch (const ErrorBD& e) {
        return salida(SalidaTienda::Fallido, falloCorrida(e));
    } catch (const std::exception& e) {
        // a store value that cannot be read, an amount out of range: both
        // sides were rolled back when the run was left
        return salida(SalidaTienda::Fallido, Resultado::error(QString::fromUtf8(e.what()), tituloPrograma()));
    }
}

} // namespace lib
