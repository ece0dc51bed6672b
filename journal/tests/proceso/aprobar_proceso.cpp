// A separate process that approves one pending voucher, for the test that
// kills it at random moments (SIGKILL) while it approves.
//
//   libranta_aprobar_proceso SQLITE <file> "" 0 "" <type> <number>
//   libranta_aprobar_proceso POSTGRESQL <database> <host> <port> <user> <type> <number>
//
// The password comes from LIBRANTA_TEST_PGPASSWORD. Writes "listo" once
// connected, then approves ANA's voucher in J-1 for March 2026 and writes
// the number; exit code 0 approved, 1 refused, 2 bad arguments or no
// connection.

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

#include "database/conexion.h"
#include "journal/aprobacion.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 8)
        return 2;
    lib::ParametrosConexion p;
    p.motor = a[1] == QLatin1String("SQLITE") ? lib::Motor::SQLite : lib::Motor::PostgreSQL;
    p.baseDatos = a[2];
    p.servidor = a[3];
    p.puerto = a[4].toInt();
    p.usuario = a[5];
    p.clave = qEnvironmentVariable("LIBRANTA_TEST_PGPASSWORD");
    lib::Conexion c(QStringLiteral("proceso"));
    try {
        c.abrir(p);
    } catch (const std::exception&) {
        return 2;
    }
    lib::ContextoRegistro x;
    x.EmpresaActual = x.MatrizActual = QStringLiteral("J-1");
    x.UsuarioActual = QStringLiteral("ANA");
    x.MesProceso = 3;
    x.AnoProceso = 2026;
    std::fputs("listo\n", stdout);
    std::fflush(stdout);
    lib::ComprobanteAprobado hecho;
    const lib::Resultado r = lib::AprobacionComprobante(c, x).aprobar({a[6], a[7], QStringLiteral("ANA"), QDate(2026, 3, 20)}, hecho);
    std::fputs(qPrintable((r ? hecho.numero : r.mensaje()) + QLatin1Char('\n')), stdout);
    return r ? 0 : 1;
}
