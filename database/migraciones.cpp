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

int aplicarMigraciones(Conexion& c) { return aplicarMigraciones(c, migracionesDisponibles()); }

int aplicarMigraciones(Conexion& c, const QVector<Migracion>& migraciones)
{
    crearTablaVersiones(c);
    const QVector<int> hechas = versionesAplicadas(c);
    int n = 0;
    for (const Migracion& m : migraciones) {
        if (hechas.contains(m.version))
            continue;
        Transaccion t(c);
        c.ejecutarGuion(c.dialecto().traducirEsquema(m.sql));
        c.ejecutar(QStringLiteral("INSERT INTO VERSIONESQUEMA (Version, Nombre, Aplicada) VALUES (?, ?, %1)").arg(c.dialecto().ahora()),
                   {m.version, m.nombre});
        t.confirmar();
        ++n;
    }
    return n;
}

} // namespace lib
