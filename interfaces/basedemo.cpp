/*
 * Builds an empty sibling database for a demonstration tool and hands it over for filling. The
 * command line gives the folder, the month and the database name; the accounting database opened
 * from that folder gives the head company and its branch. Checks that can refuse the run come
 * before anything of the sibling is created, then the new database is opened and both connections
 * go to the llenar callback. Failures inside the try block end as one line on stderr and exit
 * status 1.
 */
#include "interfaces/basedemo.h"

#include "accounts/cuentas.h"
#include "database/conexion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "database/conexion.h"
#include "services/cifrado.h"
#include "shell/arranque.h"
#include "shell/configservidor.h"

namespace lib {

namespace {

int fallo(const QString& t)
{
    std::fprintf(stderr, "%s\n", qPrintable(t));
    return 1;
}

} // namespace

int crearBaseDemo(int argc, char** argv, const OpcionesDemo& o,
                  const std::function<void(Conexion& contable, Conexion& hermana, const BaseDemo& b)>& llenar)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(o.aplicacion);
    QCommandLineParser p;
    p.setApplicationDescription(o.descripcion);
    p.addHelpOption();
    QCommandLineOption datos(QStringLiteral("datos"), QStringLiteral("Carpeta de datos (por omisión, data junto al programa)."),
                             QStringLiteral("carpeta"));
    QCommandLineOption base(QStringLiteral("base"),
                            QStringLiteral("Nombre de la base de %1 (por omisión %2 o %3).").arg(o.queEs, o.archivoSqlite, o.basePg),
                            QStringLiteral("nombre"));
    QCommandLineOption mes(QStringLiteral("mes"), o.ayudaMes, QStringLiteral("mes"));
    p.addOption(datos);
    p.addOption(base);
    p.addOption(mes);
    p.process(app);

    const QString carpeta = p.isSet(datos) ? p.value(datos) : carpetaDatos();
    BaseDemo b;
    b.mes = QDate::currentDate();
    if (p.isSet(mes)) {
        // Adding "-01" turns "2024-03" into 2024-03-01, so a given month becomes its first day.
        // "2024-13" or free text gives an invalid date and is refused before any connection is
        // opened.
        b.mes = QDate::fromString(p.value(mes) + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        if (!b.mes.isValid())
            return fallo(QStringLiteral("--mes debe ser aaaa-mm"));
    }
    // The column name comes from these two literals and not from input, which is why it can be
    // spliced into the SELECT below.
    const QString columna = o.sistema == SistemaHermano::Nomina ? QStringLiteral("BaseDatosNomina") : QStringLiteral("BaseDatosOzmar");
    try {
        InicializarTablaCifrado();
        const QStringList config = leerLineas(carpeta + QStringLiteral("/srvsql.txt"), LineasArchivoServidor);
        Conexion c(QStringLiteral("contable"));
        conectarYMigrar(c, config, carpeta, false);
        // Ordering by Codigo with a limit of one row makes the choice repeatable: with several
        // head companies, the one with the lowest code is taken.
        const Recordset m = c.consultar(QStringLiteral("SELECT Codigo, %1 FROM EMPRESA WHERE Tipo = 1 ORDER BY Codigo").arg(columna)
                                        + c.dialecto().limite(1));
        if (m.vacio())
            return fallo(QStringLiteral("No hay empresa matriz: cree primero la empresa matriz y una sucursal."));
        b.matriz = m.texto(QStringLiteral("Codigo"));
        // A head company that already names a sibling database stops the run here, before the new
        // one is created, so its existing settings stay as they are.
        if (!m.texto(columna).trimmed().isEmpty())
            return fallo(QStringLiteral("La empresa %1 ya tiene configurada la base de %2 %3; no se cambia.")
                             .arg(b.matriz, o.queEs, m.texto(columna)));
        const QVariant suc = c.valor(QStringLiteral("SELECT Codigo FROM EMPRESA WHERE Tipo = 0 AND CodigoMatriz = ? ORDER BY Codigo")
                                         + c.dialecto().limite(1),
                                     {b.matriz});
        // A head company without branches stands in as its own branch, so llenar receives a filled
        // sucursal either way.
        b.sucursal = suc.isValid() ? suc.toString() : b.matriz;

        // value(4) is the fifth line, the enciphered password; a shorter list yields an empty
        // string instead of failing.
        ParametrosConexion ph = parametrosDeConfig(config, descifrarLineaClave(config.value(4)), carpeta);
        if (ph.motor == Motor::SQLite) {
            b.nombre = p.isSet(base) ? p.value(base) : o.archivoSqlite;
            ph.baseDatos = QFileInfo(b.nombre).isAbsolute() ? b.nombre : QDir(carpeta).filePath(b.nombre);
            if (QFileInfo::exists(ph.baseDatos))
                return fallo(QStringLiteral("El archivo %1 ya existe; no se sobrescribe.").arg(ph.baseDatos));
            ph.crearSiFalta = true;
        } else {
            b.nombre = p.isSet(base) ? p.value(base) : o.basePg;
            // A database name cannot be a bound parameter, so it is spliced into the statement
            // below. The pattern limits it to 1 to 40 characters that PostgreSQL accepts unquoted:
            // "demo_1" passes, while "Demo" and "1demo" are refused.
            if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]{0,39}$")).match(b.nombre).hasMatch())
                return fallo(QStringLiteral("El nombre de la base debe tener letras minúsculas, cifras o _."));
            // PostgreSQL refuses CREATE DATABASE inside a transaction block, so c must have none
            // open here. template0 accepts an encoding other than the one template1 has.
            c.ejecutar(QStringLiteral("CREATE DATABASE ") + b.nombre + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
            ph.baseDatos = b.nombre;
        }
        // The settings: the accounting database's own server (or folder),
        // its own login.
        b.usuario = ph.motor == Motor::SQLite ? QString() : ph.usuario;
        b.claveCifrada = ph.motor == Motor::SQLite || ph.clave.isEmpty() ? QString() : Encriptar(ph.clave);
        Conexion h(QStringLiteral("hermana"));
        h.abrir(ph);
        // Called inside the try, so an exception from the tool's own loading also becomes status
        // 1.
        llenar(c, h, b);
        return 0;
    } catch (const ErrorBD& e) {
        return fallo(mensajeError(e));
    } catch (const ErrorCifrado& e) {
        return fallo(e.texto());
    } catch (const std::exception& e) {
        return fallo(QString::fromLocal8Bit(e.what()));
    }
}

QString papelLibroVentasQueFalta(Conexion& c, const QString& cuenta, int papel)
{
    // Papel 0 returns before any query is made. An account that is not in the chart reads as role
    // 0, so it is reported as lacking the role.
    if (papel == 0 ||
        c.valor(QStringLiteral("SELECT CuentaLibroVentas FROM CUENTACONTABLE WHERE Codigo = ?"), {cuenta}).toInt() == papel)
        return QString();
    return QStringLiteral("; papel en el Libro de Ventas: \"%1\"").arg(rolesLibroVentas().value(papel));
}

} // namespace lib
