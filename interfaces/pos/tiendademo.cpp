// libranta-tienda-demo: creates demonstration store databases beside the
// accounting database named by data/srvsql.txt (SQLite files in the data
// folder, or databases on the same PostgreSQL server), one for the first
// head company's own store and one for the store of its first branch,
// named as the store interface looks them up, and fills each with three
// business days of the month given, so that "Interfaz Contable del Punto
// de Venta" can be tried on a fresh installation (PARAMETRO's store server
// left empty: the accounting database's own). It lists the accounts the
// demonstration deposits, card terminals and withdrawals name that the
// chart still lacks (create them in "Plan de Cuentas").
//
//   libranta-tienda-demo [--datos <data folder>] [--mes <yyyy-mm>]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "database/conexion.h"
#include "interfaces/basedemo.h"
#include "interfaces/pos/basetienda.h"
#include "interfaces/pos/categoriasdemo.h"
#include "interfaces/pos/reglastienda.h"
#include "services/cifrado.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"

using namespace lib;

namespace {

int fallo(const QString& t)
{
    std::fprintf(stderr, "%s\n", qPrintable(t));
    return 1;
}

// What is left to do by hand: the store-server settings, the categories'
// accounts, and the accounts and third parties the chart lacks.
void decirQueFalta(Conexion& c, const QStringList& empresas, bool postgres)
{
    // The store-server settings are PARAMETRO's ("Parametros"): an
    // empty server is the accounting database's own, and on it these
    // databases need no other settings; a login of its own is set there.
    if (postgres)
        std::printf("En \"Parametros\" deje vacío el servidor de tiendas (el de la contabilidad) o escriba el "
                    "usuario y la clave con que se entra a estas bases.\n");
    std::printf("%s\n", qPrintable(cargarCategoriasDemo(c)));
    QStringList faltan;
    for (const auto& [codigo, nombre] : cuentasDemoTienda())
        if (!c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {codigo}).isValid())
            faltan << codigo + QStringLiteral(" ") + nombre;
    for (const QString& codigo : {tienda::kCuentaTarjetas, tienda::kCuentaCaja, tienda::kCuentaFaltante, tienda::kCuentaSobrante,
                                  tienda::kCuentaIvaVentas, tienda::kCuentaIvaDevoluciones, tienda::kCuentaVentas,
                                  tienda::kCuentaDevoluciones, tienda::kCuentaFaltanteMenor}) {
        // The IVA accounts carry their roles in the sales book.
        const int rol = codigo == tienda::kCuentaIvaVentas ? 1 : codigo == tienda::kCuentaIvaDevoluciones ? 3 : 0;
        const QString papel = papelLibroVentasQueFalta(c, codigo, rol);
        if (!papel.isEmpty() || !c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {codigo}).isValid())
            faltan << codigo + QStringLiteral(" (cuenta fija de la interfaz") + papel + QStringLiteral(")");
    }
    for (const QString& e : empresas.mid(1))
        if (!c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {e}).isValid())
            faltan << e + QStringLiteral(" CUENTA DE LA SUCURSAL");
    if (!faltan.isEmpty())
        std::printf("Cree en el Plan de Cuentas, como cuentas de detalle, las cuentas (o asígneles el papel en el "
                    "Libro de Ventas que se indica):\n  %s\n",
                    qPrintable(faltan.join(QStringLiteral("\n  "))));
    QStringList terceros;
    if (!c.valor(QStringLiteral("SELECT 1 FROM TERCERO WHERE Codigo = ?"), {tienda::kTerceroNoContribuyente}).isValid())
        terceros << QStringLiteral("999999999 NO CONTRIBUYENTE");
    if (!c.valor(QStringLiteral("SELECT 1 FROM TERCERO WHERE Codigo IN ('203', '2030000')")).isValid())
        terceros << QStringLiteral("203 (la casa matriz)");
    if (!terceros.isEmpty())
        std::printf("Cree en Terceros los terceros:\n  %s\n", qPrintable(terceros.join(QStringLiteral("\n  "))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("libranta-tienda-demo"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea bases de tienda de demostración para la interfaz del punto de venta."));
    p.addHelpOption();
    QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos (por omisión, data junto al programa)."),
                             QStringLiteral("carpeta"));
    QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mes de los días de demostración, aaaa-mm (por omisión el actual)."),
                           QStringLiteral("mes"));
    p.addOption(datos);
    p.addOption(mes);
    p.process(app);

    const QString carpeta = p.isSet(datos) ? p.value(datos) : carpetaDatos();
    QDate dia = QDate::currentDate();
    if (p.isSet(mes)) {
        dia = QDate::fromString(p.value(mes) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        if (!dia.isValid())
            return fallo(QStringLiteral("--mes debe ser aaaa-mm"));
    }
    try {
        InicializarTablaCifrado();
        const QStringList config = leerLineas(carpeta + QStringLiteral("/srvsql.txt"), LineasArchivoServidor);
        Conexion c(QStringLiteral("contable"));
        conectarYMigrar(c, config, carpeta, false);
        const QVariant m = c.valor(QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Tipo = 1 ORDER BY Codigo") + c.dialecto().limite(1));
        if (!m.isValid())
            return fallo(QStringLiteral("No hay empresa matriz: cree primero la empresa matriz y una sucursal."));
        const QString matriz = m.toString();
        QStringList empresas{matriz};
        const QVariant suc = c.valor(QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Codigo <> CodigoMatriz AND CodigoMatriz = ? "
                                                    "ORDER BY Codigo")
                                         + c.dialecto().limite(1),
                                     {matriz});
        if (suc.isValid())
            empresas << suc.toString();

        ParametrosConexion base = parametrosDeConfig(config, descifrarLineaClave(config.value(4)), carpeta);
        for (const QString& empresa : empresas) {
            ParametrosConexion pt = base;
            const QString catalogo = catalogoTienda(empresa, matriz);
            if (!catalogoTiendaValido(catalogo))
                return fallo(QStringLiteral("El nombre de la base de la tienda %1 no es válido.").arg(catalogo));
            if (pt.motor == Motor::SQLite) {
                pt.baseDatos = QDir(carpeta).filePath(catalogo);
                if (QFileInfo::exists(pt.baseDatos))
                    return fallo(QStringLiteral("El archivo %1 ya existe; no se sobrescribe.").arg(pt.baseDatos));
                pt.crearSiFalta = true;
            } else {
                if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9_]{1,60}$")).match(catalogo).hasMatch())
                    return fallo(QStringLiteral("El nombre de la base de la tienda %1 no sirve como nombre de base.").arg(catalogo));
                c.ejecutar(QStringLiteral("CREATE DATABASE \"") + catalogo + QStringLiteral("\" TEMPLATE template0 ENCODING 'UTF8'"));
                pt.baseDatos = catalogo;
            }
            Conexion t(QStringLiteral("tienda"));
            t.abrir(pt);
            crearEsquemaTienda(t);
            cargarDemoTienda(t, dia);
            t.cerrar();
            std::printf("Base de tienda %s creada para la empresa %s.\n", qPrintable(catalogo), qPrintable(empresa));
        }

        decirQueFalta(c, empresas, base.motor == Motor::PostgreSQL);
        return 0;
    } catch (const ErrorBD& e) {
        return fallo(mensajeError(e));
    } catch (const ErrorCifrado& e) {
        return fallo(e.texto());
    } catch (const std::exception& e) {
        return fallo(QString::fromLocal8Bit(e.what()));
    }
}
