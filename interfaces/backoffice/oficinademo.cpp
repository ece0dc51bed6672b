// libranta-oficina-demo: creates a demonstration back-office database
// beside the accounting database named by data/srvsql.txt (a SQLite file
// in the data folder, or a database on the same PostgreSQL server), fills
// it with two closed register days and an open one, deposits, card
// payments, an outflow, a credit sale, a return, purchases and transfers
// to the first branch of the first head company, and writes its settings
// on the head company's row, so that "Interfaz Contable Ozmar" can be
// tried on a fresh installation. It creates the third parties of the
// demonstration when missing and lists the accounts of its account map
// that the chart still lacks (create them in "Plan de Cuentas").
//
//   libranta-oficina-demo [--datos <data folder>] [--base <name>] [--mes <yyyy-mm>]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "accounts/terceros.h"
#include "company/empresas.h"
#include "database/conexion.h"
#include "interfaces/backoffice/baseoficina.h"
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("libranta-oficina-demo"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Crea una base de tienda de demostración para la Interfaz Contable Ozmar."));
    p.addHelpOption();
    QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos (por omisión, data junto al programa)."),
                             QStringLiteral("carpeta"));
    QCommandLineOption base(QStringLiteral("base"), QStringLiteral("Nombre de la base de la tienda (por omisión oficina-demo.db u oficina_demo)."),
                            QStringLiteral("nombre"));
    QCommandLineOption mes(QStringLiteral("mes"), QStringLiteral("Mes de las ventas de demostración, aaaa-mm (por omisión el actual)."),
                           QStringLiteral("mes"));
    p.addOption(datos);
    p.addOption(base);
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
        const Recordset m = c.consultar(QStringLiteral("SELECT Codigo, BaseDatosOzmar FROM EMPRESA WHERE Tipo = 1 ORDER BY Codigo")
                                        + c.dialecto().limite(1));
        if (m.vacio())
            return fallo(QStringLiteral("No hay empresa matriz: cree primero la empresa matriz y una sucursal."));
        const QString matriz = m.texto(QStringLiteral("Codigo"));
        if (!m.texto(QStringLiteral("BaseDatosOzmar")).trimmed().isEmpty())
            return fallo(QStringLiteral("La empresa %1 ya tiene configurada la base de la tienda %2; no se cambia.")
                             .arg(matriz, m.texto(QStringLiteral("BaseDatosOzmar"))));
        const QVariant suc = c.valor(QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Tipo = 0 AND CodigoMatriz = ? ORDER BY Codigo")
                                         + c.dialecto().limite(1),
                                     {matriz});
        const QString sucursal = suc.isValid() ? suc.toString() : matriz;

        ParametrosConexion po = parametrosDeConfig(config, descifrarLineaClave(config.value(4)), carpeta);
        QString nombre;
        if (po.motor == Motor::SQLite) {
            nombre = p.isSet(base) ? p.value(base) : QStringLiteral("oficina-demo.db");
            po.baseDatos = QFileInfo(nombre).isAbsolute() ? nombre : QDir(carpeta).filePath(nombre);
            if (QFileInfo::exists(po.baseDatos))
                return fallo(QStringLiteral("El archivo %1 ya existe; no se sobrescribe.").arg(po.baseDatos));
            po.crearSiFalta = true;
        } else {
            nombre = p.isSet(base) ? p.value(base) : QStringLiteral("oficina_demo");
            if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]{0,39}$")).match(nombre).hasMatch())
                return fallo(QStringLiteral("El nombre de la base debe tener letras minúsculas, cifras o _."));
            c.ejecutar(QStringLiteral("CREATE DATABASE ") + nombre + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
            po.baseDatos = nombre;
        }
        Conexion o(QStringLiteral("oficina"));
        o.abrir(po);
        crearEsquemaOficina(o);
        cargarDemoOficina(o, sucursal, dia);
        o.cerrar();

        // The settings: the accounting database's own server (or folder),
        // its own login.
        const QString usuario = po.motor == Motor::SQLite ? QString() : po.usuario;
        const QString clave = po.motor == Motor::SQLite || po.clave.isEmpty() ? QString() : Encriptar(po.clave);
        {
            Transaccion t(c);
            Empresas(c).fijarBaseOzmar(matriz, matriz, QString(), nombre, usuario, clave);
            QVector<DatosTercero> terceros;
            for (const auto& [codigo, nombreTercero] : tercerosDemoOficina()) {
                DatosTercero d;
                d.Codigo = codigo;
                d.Nombre = nombreTercero;
                d.Direccion = QStringLiteral("-");
                d.TipoRegimen = QStringLiteral("1");
                terceros.push_back(d);
            }
            Terceros::insertarSiFaltan(c, terceros);
            t.confirmar();
        }
        std::printf("Base de la tienda %s creada para la empresa %s (sucursal %s).\n", qPrintable(nombre), qPrintable(matriz),
                    qPrintable(sucursal));
        QStringList faltan;
        for (const auto& [codigo, nombreCuenta] : cuentasDemoOficina(sucursal))
            if (!c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {codigo}).isValid())
                faltan << codigo + QStringLiteral(" ") + nombreCuenta;
        if (!faltan.isEmpty())
            std::printf("Cree en el Plan de Cuentas, como cuentas de detalle, las cuentas:\n  %s\n",
                        qPrintable(faltan.join(QStringLiteral("\n  "))));
        return 0;
    } catch (const ErrorBD& e) {
        return fallo(mensajeError(e));
    } catch (const ErrorCifrado& e) {
        return fallo(e.texto());
    } catch (const std::exception& e) {
        return fallo(QString::fromLocal8Bit(e.what()));
    }
}
