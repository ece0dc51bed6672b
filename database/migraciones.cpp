#include "database/migraciones.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "database/conexion.h"

namespace lib {

QVector<Migracion> migracionesDisponibles()
{
    QVector<Migracion> r;
    static const QRegularExpression patron(QStringLiteral("^V(\\d+)__(.+)\\.sql$"));
    QDir dir(QStringLiteral(":/migrations"));
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = patron.match(f);
        if (!m.hasMatch())
            continue;
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        r.push_back({m.captured(1).toInt(), m.captured(2), QString::fromUtf8(file.readAll())});
    }
    std::sort(r.begin(), r.end(), [](const Migracion& a, const Migracion& b) { return a.version < b.version; });
    return r;
}

namespace {

void crearTablaVersiones(Conexion& c)
{
    if (!c.existeTabla(QStringLiteral("VERSIONESQUEMA")))
        c.ejecutar(QStringLiteral("CREATE TABLE VERSIONESQUEMA (Version INTEGER NOT NULL PRIMARY KEY, "
                                  "Nombre VARCHAR(100) NOT NULL, Aplicada TIMESTAMP NOT NULL)"));
}

} // namespace

QVector<int> versionesAplicadas(Conexion& c)
{
    QVector<int> v;
    if (!c.existeTabla(QStringLiteral("VERSIONESQUEMA")))
        return v;
    Recordset r = c.consultar(QStringLiteral("SELECT Version FROM VERSIONESQUEMA ORDER BY Version"));
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back(r.valor(0).toInt());
    return v;
}

namespace {

// The key of the schema lock: every workstation migrating one database
// waits for the same one.
constexpr qint64 ClaveBloqueoEsquema = 0x4C6962726E7461; // "Librnta"

bool faltaAlguna(const QVector<Migracion>& migraciones, const QVector<int>& hechas)
{
    return std::any_of(migraciones.begin(), migraciones.end(), [&](const Migracion& m) { return !hechas.contains(m.version); });
}

void tomarBloqueoEsquema(Conexion& c)
{
    const QString sql = c.dialecto().bloqueoTransaccion();
    if (!sql.isEmpty())
        c.ejecutar(sql, {ClaveBloqueoEsquema});
}

void aplicarUna(Conexion& c, const Migracion& m)
{
    try {
        c.ejecutarGuion(c.dialecto().traducirEsquema(m.sql));
        c.ejecutar(QStringLiteral("INSERT INTO VERSIONESQUEMA (Version, Nombre, Aplicada) VALUES (?, ?, %1)").arg(c.dialecto().ahora()),
                   {m.version, m.nombre});
    } catch (const ErrorBD& e) {
        ErrorBD f(e.tipo(), e.codigoNativo(),
                  QStringLiteral("Error al aplicar la migración %1 (%2): %3").arg(m.version).arg(m.nombre, e.texto()), e.sql());
        // The message names the migration; the engine's words stay behind it.
        f.fijarPaso(QStringLiteral("aplicando la migración %1 (%2)").arg(m.version).arg(m.nombre));
        f.fijarInforme(e.informe());
        throw f;
    }
}

// One step of a run, in its own transaction under the schema lock: the
// applied versions are read again under the lock (another workstation may
// just have applied some) and the first missing migration is applied.
// False when none was missing.
bool aplicarSiguiente(Conexion& c, const QVector<Migracion>& migraciones)
{
    Transaccion t(c);
    tomarBloqueoEsquema(c);
    crearTablaVersiones(c);
    const QVector<int> hechas = versionesAplicadas(c);
    for (const Migracion& m : migraciones) {
        if (hechas.contains(m.version))
            continue;
        aplicarUna(c, m);
        t.confirmar();
        return true;
    }
    t.confirmar();
    return false;
}

} // namespace

int aplicarMigraciones(Conexion& c) { return aplicarMigraciones(c, migracionesDisponibles()); }

int aplicarMigraciones(Conexion& c, const QVector<Migracion>& migraciones)
{
    // Every start but the first finds nothing to do: that needs no lock.
    if (!faltaAlguna(migraciones, versionesAplicadas(c)))
        return 0;
    int n = 0;
    while (aplicarSiguiente(c, migraciones))
        ++n;
    return n;
}

} // namespace lib
