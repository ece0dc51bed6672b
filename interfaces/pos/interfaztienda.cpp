/*
 * Carries a store's rows for a date range into the accounting database as vouchers and marks those
 * rows as posted. procesar is the fixed skeleton: generar fills a Partida with vouchers and rows
 * to mark, and the run object then verifies, writes, marks, records and commits. The Existen
 * checks leave what they miss in TipoFaltante and its companion fields, from which faltante builds
 * the refusal. Row keys are packed into ranges both for the origins written by origenes and for
 * the updates in marcar, and registradas unpacks the recorded ones for lookup.
 */
#include "interfaces/pos/interfaztienda.h"

#include <QCoreApplication>
#include <QMap>
#include <algorithm>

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
    // A placeholder cannot stand for a table name, so the name is put in the text from the
    // callers' literals and only the code is bound.
    return c.valor(QStringLiteral("SELECT 1 FROM %1 WHERE Codigo = ?").arg(QLatin1String(tabla)), {codigo}).isValid();
}

} // namespace

AjustesHermana leerAjustesTienda(Conexion& contable, const QString& empresa, const QString& matriz)
{
    AjustesHermana a;
    const Recordset r = contable.consultar(QStringLiteral("SELECT ServidorDasmir, UsuarioDasmir, PasswordDasmir FROM PARAMETRO")
                                           + contable.dialecto().limite(1));
    // Without a PARAMETRO row the server, user and password stay blank, while the catalog name is
    // still set from the company codes.
    if (!r.vacio()) {
        a.servidor = r.texto(QStringLiteral("ServidorDasmir")).trimmed();
        a.usuario = r.texto(QStringLiteral("UsuarioDasmir")).trimmed();
        // The password is kept exactly as stored, still encrypted and not trimmed, since a change
        // to the stored text could spoil its decryption.
        a.claveCifrada = r.texto(QStringLiteral("PasswordDasmir"));
    }
    a.baseDatos = catalogoTienda(empresa, matriz);
    return a;
}

// Gives the key column by which a store table is marked. The table name ends up inside the text of
// an UPDATE, so this list also limits which tables can be marked: a name not in it, or in other
// letter case, throws before any statement is run.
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
// The end is exclusive: for a range up to the 31st it is midnight of the 1st of the next month, so
// a row at 23:59 on the last day still counts. Queries must compare with < and not <=.
QDateTime InterfazTienda::finRango() const { return QDateTime(p_.hasta.addDays(1), QTime(0, 0)); }

Resultado InterfazTienda::exito() const
{
    return Resultado::aviso(QStringLiteral("Proceso finalizado con exito...!"));
}

// ExistenCuentas probes these in this order and reports the first one missing.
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
    // Two different periods mean that the rates changed inside the range, so no single pair fits
    // it. That case, like a day without a period, gives an empty result that callers have to test
    // for.
    if (!a || !b || a->desde != b->desde)
        return {};
    return {a->general, a->especial};
}

// Falls back to the fixed non-contributor third party when the account does not exist or names
// none, so the answer is usable in either case. A code that is found is returned as stored, not
// trimmed.
QString InterfazTienda::ObtenerTerceroBanco(const QString& cuenta)
{
    const QVariant v = c_.valor(QStringLiteral("SELECT TerceroBanco FROM CUENTACONTABLE WHERE Codigo = ?"), {cuenta});
    // "*" is the chart's "no third party", as a blank is.
    const QString t = v.toString().trimmed();
    if (v.isValid() && !t.isEmpty() && t != QLatin1String("*"))
        return v.toString();
    return tienda::kTerceroNoContribuyente;
}

// Besides checking, this sets TerceroCasaMatriz, so it has to succeed before that field is used.
// Either of two codes will do for the head office, and 203 wins when both exist.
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

// Collects the account codes from the store's unposted deposits and withdrawals in the range, then
// looks each one up in the accounting database. A row whose InterContable is null counts as
// unposted, and UNION drops repeated codes, so each distinct code is handled once. Deposits whose
// register is not in CAJA are not looked at.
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
    const int codigoCuenta = r.indiceColumna(QStringLiteral("CodigoCuenta"));
    for (int i = 0; i < r.cantidad(); ++i) {
        const QString cuenta = r.texto(i, codigoCuenta).trimmed();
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

// Reads what the last failed check left behind. TipoFaltante selects which field holds the code,
// so a check must set both; with neither type set the result is sinEfecto.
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

// Only these four integer types count as whole-number keys and can be joined into ranges. A
// double, a text or an unsigned 64-bit value gives no number, and callers then treat the key as
// text.
std::optional<qint64> claveEntera(const QVariant& clave)
{
    switch (clave.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return clave.toLongLong();
    default:
        return std::nullopt;
    }
}

// Packs keys into closed ranges of consecutive numbers. Sorting first means that each key can only
// extend the last range or open a new one; a repeated key is absorbed. Keys 9, 4, 3, 5, 4 become 3
// to 5 and 9 to 9, and an empty list gives no ranges.
QVector<QPair<qint64, qint64>> rangosClaves(QVector<qint64> claves)
{
    std::sort(claves.begin(), claves.end());
    QVector<QPair<qint64, qint64>> r;
    for (const qint64 k : claves) {
        if (!r.isEmpty() && k <= r.last().second + 1) {
            r.last().second = std::max(r.last().second, k);
            continue;
        }
        r.push_back({k, k});
    }
    return r;
}

// Reads back a key written by origenes, either a single number or a range: "12" is stored as 12 to
// 12 and "12-15" as 12 to 15. Text that does not parse so, or whose start is above its end, is
// kept whole in otras_.
void ClavesRegistradas::agregar(const QString& clave)
{
    bool okA = false, okB = false;
    // The search starts at position 1 so that a leading minus is read as a sign: "-5" is one key,
    // and "-5--3" splits into -5 and -3.
    const int guion = clave.indexOf(QLatin1Char('-'), 1);
    const qint64 a = (guion < 0 ? clave : clave.left(guion)).toLongLong(&okA);
    const qint64 b = guion < 0 ? a : clave.mid(guion + 1).toLongLong(&okB);
    if (okA && (guion < 0 || okB) && a <= b) {
        // Inserting in order of start keeps rangos_ sorted, which the binary search in contiene
        // depends on.
        const auto it = std::lower_bound(rangos_.begin(), rangos_.end(), a,
                                         [](const QPair<qint64, qint64>& r, qint64 v) { return r.first < v; });
        rangos_.insert(it, {a, b});
    } else {
        otras_.insert(clave);
    }
}

bool ClavesRegistradas::contiene(const QVariant& clave) const
{
    if (const std::optional<qint64> k = claveEntera(clave)) {
        // The last run that starts at or before the key.
        auto it = std::upper_bound(rangos_.begin(), rangos_.end(), *k,
                                   [](qint64 v, const QPair<qint64, qint64>& r) { return v < r.first; });
        // When the first range already starts after the key there is no earlier one to look at,
        // and std::prev would step out of the list.
        if (it != rangos_.begin() && std::prev(it)->second >= *k)
            return true;
        return otras_.contains(QString::number(*k));
    }
    return otras_.contains(clave.toString().trimmed());
}

ClavesRegistradas InterfazTienda::registradas(CorridaInterfaz& corrida, const QString& tabla)
{
    // Every day a store row of the range can carry; only this store's.
    const QString empresa = normalizarCodigo(p_.empresa) + QLatin1Char('|');
    ClavesRegistradas r;
    for (const QString& c : corrida.clavesRegistradas(tabla, p_.desde.addDays(-1), p_.hasta.addDays(1)))
        if (c.startsWith(empresa))
            r.agregar(c.mid(empresa.size()));
    return r;
}

namespace {

// The rows of each table and day: whole-number keys apart from the others.
struct ClavesDia {
    QVector<qint64> enteras;
    QStringList otras;
};

// Grouping by day lets origenes give each range a single date, and the ordered map makes its
// output run by table and then by day.
QMap<std::pair<QString, QDate>, ClavesDia> porTablaYDia(const QVector<FilaTienda>& filas)
{
    QMap<std::pair<QString, QDate>, ClavesDia> m;
    for (const FilaTienda& f : filas) {
        ClavesDia& d = m[{f.tabla, f.fecha}];
        if (const std::optional<qint64> k = claveEntera(f.clave))
            d.enteras.push_back(*k);
        else
            d.otras.push_back(f.clave.toString().trimmed());
    }
    return m;
}

} // namespace

// Describes the posted rows as compactly as the keys allow. For one table and day, keys 3, 4, 5
// and 9 give two entries, the company prefix followed by "3-5" and by "9". The same keys split
// over two days are not joined, as each entry carries its own date. Text keys get one entry each,
// without repeats.
QVector<OrigenInterfaz> InterfazTienda::origenes(const QVector<FilaTienda>& filas) const
{
    const QString empresa = normalizarCodigo(p_.empresa) + QLatin1Char('|');
    QVector<OrigenInterfaz> v;
    const auto m = porTablaYDia(filas);
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        for (const auto& [a, b] : rangosClaves(it->enteras))
            v.push_back({it.key().first, empresa + (a == b ? QString::number(a) : QStringLiteral("%1-%2").arg(a).arg(b)),
                         it.key().second});
        QStringList otras = it->otras;
        otras.removeDuplicates();
        for (const QString& k : otras)
            v.push_back({it.key().first, empresa + k, it.key().second});
    }
    return v;
}

void InterfazTienda::marcar(CorridaInterfaz& corrida, const QVector<FilaTienda>& marcas)
{
    // Per table: each run of whole-number keys by one statement that must
    // mark every key of it; any other key by itself.
    QMap<QString, QVector<qint64>> enteras;
    QMap<QString, QVector<QVariant>> otras;
    for (const FilaTienda& f : marcas) {
        if (const std::optional<qint64> k = claveEntera(f.clave))
            enteras[f.tabla].push_back(*k);
        else
            otras[f.tabla].push_back(f.clave);
    }
    for (auto it = enteras.cbegin(); it != enteras.cend(); ++it) {
        QVector<QVariantList> filas;
        qint64 claves = 0;
        for (const auto& [a, b] : rangosClaves(it.value())) {
            filas.push_back({a, b});
            // Counts distinct keys, as rangosClaves has merged repeats: 3, 4, 4, 5 and 9 give 3 +
            // 1 = 4. A closed range needs the + 1.
            claves += b - a + 1;
        }
        const QString k = columnaClaveTienda(it.key());
        corrida.marcar(QStringLiteral("UPDATE %1 SET InterContable = 1 WHERE %2 >= ? AND %2 <= ?").arg(it.key(), k), filas, claves);
    }
    for (auto it = otras.cbegin(); it != otras.cend(); ++it) {
        QVector<QVariantList> filas;
        QSet<QString> vistas;
        for (const QVariant& v : it.value())
            if (!vistas.contains(v.toString())) {
                vistas.insert(v.toString());
                filas.push_back({v});
            }
        corrida.marcar(QStringLiteral("UPDATE %1 SET InterContable = 1 WHERE %2 = ?").arg(it.key(), columnaClaveTienda(it.key())),
                       filas);
    }
}

// Does the whole posting in one run and turns each outcome into a SalidaTienda. The order matters:
// the turn is taken before anything is read, vouchers are verified before they are written, and
// the marks and the process record come before confirmar, so that they are committed together with
// the vouchers.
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
        // Declared inside the try, so an exception destroys the run, and with it the pending work,
        // before a handler builds its message.
        CorridaInterfaz corrida(c_, t_, d);
        corrida.fijarProgreso(progreso_);
        // One run per store at a time.
        if (Resultado r = corrida.tomarTurno(); !r)
            return salida(SalidaTienda::Rechazado, r);
        // Clears what an earlier call on this object may have left, so faltante and the final
        // message speak of this run alone.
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
        // Marking does not depend on there being vouchers: rows that generar lists without
        // producing any are marked all the same.
        marcar(corrida, partida.marcas);
        corrida.registrarProceso();
        if (Resultado r = corrida.confirmar(); !r)
            return salida(SalidaTienda::Fallido, r);
        // The counts are filled only after the commit, so a refused or failed outcome does not
        // report lines that were not kept.
        for (const ComprobanteInterfaz& v : partida.comprobantes)
            s.lineas += v.lineas.size();
        s.comprobantes = int(partida.comprobantes.size());
        s.filas = partida.marcas.size();
        // This only chooses the message. A run without information has been committed by now, with
        // its process record and any marks.
        if (HayInformacion) {
            s.estado = SalidaTienda::Contabilizado;
            s.resultado = exito();
        } else {
            s.estado = SalidaTienda::SinInformacion;
            s.resultado = Resultado::rechazo(QStringLiteral("No existe información para la interfaz en el periodo seleccionado...!"));
        }
        return s;
    } catch (const CorridaCancelada&) {
        return salida(SalidaTienda::Cancelado,
                      Resultado::rechazo(QStringLiteral("Proceso cancelado: no se contabilizó nada."), QString(), tituloPrograma()));
    } catch (const ErrorBD& e) {
        // The failure's own text, with the information icon and the
        // program's title, as the store windows tell it.
        const Resultado f = falloCorrida(e);
        return salida(SalidaTienda::Fallido, Resultado::aviso(f.mensaje(), QString(), f.titulo()).conDetalle(f.detalle()));
    } catch (const std::exception& e) {
        // a store value that cannot be read, an amount out of range: both
        // sides were rolled back when the run was left
        return salida(SalidaTienda::Fallido, Resultado::error(QString::fromUtf8(e.what()), tituloPrograma()));
    }
}

} // namespace lib
