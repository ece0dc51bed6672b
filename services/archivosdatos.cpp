#include "services/archivosdatos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "services/sesion.h"

namespace lib {

namespace {
QString& carpetaFijada()
{
    static QString c;
    return c;
}

// The file of srvsql.txt has seven lines at most.
constexpr int LineasServidor = 7;

int escribirDesde(const QString& ruta, const QStringList& arreglo, int n)
{
    if (n < 0 || n > arreglo.size())
        throw std::out_of_range(
            QStringLiteral("Subíndice fuera del intervalo: %1 líneas para %2").arg(n).arg(ruta).toStdString());
    escribirLineas(ruta, arreglo.mid(0, n));
    return n + 1;
}
} // namespace

QString carpetaPrograma()
{
    return carpetaFijada().isEmpty() ? QCoreApplication::applicationDirPath() : carpetaFijada();
}
QString carpetaDatos() { return carpetaPrograma() + QStringLiteral("/data"); }
QString rutaArchivoRutaReporte() { return carpetaDatos() + QStringLiteral("/rutareporte.txt"); }
void fijarCarpetaPrograma(const QString& carpeta) { carpetaFijada() = carpeta; }

QStringList leerLineas(const QString& ruta, int maximo)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se puede leer el archivo %1").arg(ruta).toStdString());
    QStringList lineas;
    const QByteArray datos = f.readAll();
    QString texto = QString::fromUtf8(datos);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    if (!datos.isEmpty())
        lineas = texto.split(QLatin1Char('\n'));
    if (lineas.size() > maximo)
        throw std::runtime_error(
            QStringLiteral("Subíndice fuera del intervalo: el archivo %1 tiene más de %2 líneas").arg(ruta).arg(maximo).toStdString());
    return lineas;
}

void escribirLineas(const QString& ruta, const QStringList& lineas)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("No se puede escribir el archivo %1").arg(ruta).toStdString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray datos;
    for (const QString& l : lineas)
        datos += l.toUtf8() + "\r\n";
    if (f.write(datos) != datos.size() || !f.flush())
        throw std::runtime_error(QStringLiteral("No se puede escribir el archivo %1").arg(ruta).toStdString());
    f.close();
}

int LeerArchivoServidor(const QString& ruta)
{
    const QStringList l = leerLineas(ruta, LineasServidor);
    QStringList arreglo = l;
    while (arreglo.size() < LineasServidor)
        arreglo << QString();
    sesion().ConfigServidor = arreglo;
    return int(l.size()) + 1;
}

int LeerArchivoRutaReporte(const QString& ruta)
{
    const QStringList l = leerLineas(ruta, LineasArchivoRutaReporte);
    sesion().ConfigRutaReporte = l.isEmpty() ? QStringList{QString()} : l;
    return int(l.size()) + 1;
}

int EscribirArchivoServidor(const QString& ruta, int n)
{
    return escribirDesde(ruta, sesion().ConfigServidor, n);
}

int EscribirArchivoRutaReporte(const QString& ruta, int n)
{
    return escribirDesde(ruta, sesion().ConfigRutaReporte, n);
}

void CrearArchivoDatos(const QString& ruta)
{
    QDir().mkpath(carpetaDatos());
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.close();
}

} // namespace lib
