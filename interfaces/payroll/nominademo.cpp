// libranta-nomina-demo: creates a demonstration payroll database beside the
// accounting database named by data/srvsql.txt (a SQLite file in the data
// folder, or a database on the same PostgreSQL server), fills it with a
// closed fortnight, a vacation and two settlements of the first head
// company and one of its branches, and writes its settings on the head
// company's row, so that "Interfaz contable" can be tried on a fresh
// installation. It creates the fixed third party 0000486 when missing and
// lists the accounts the demonstration concepts post to that the chart
// still lacks (create them in "Plan de Cuentas").
//
//   libranta-nomina-demo [--datos <data folder>] [--base <name>] [--mes <yyyy-mm>]

#include <cstdio>

#include "accounts/terceros.h"
#include "company/empresas.h"
#include "database/conexion.h"
#include "interfaces/basedemo.h"
#include "interfaces/lineas.h"
#include "interfaces/payroll/basenomina.h"

using namespace lib;

int main(int argc, char** argv)
{
    OpcionesDemo o;
    o.aplicacion = QStringLiteral("libranta-nomina-demo");
    o.descripcion = QStringLiteral("Crea una base de nómina de demostración para la interfaz contable.");
    o.queEs = QStringLiteral("nómina");
    o.archivoSqlite = QStringLiteral("nomina-demo.db");
    o.basePg = QStringLiteral("nomina_demo");
    o.ayudaMes = QStringLiteral("Mes de la quincena de demostración, aaaa-mm (por omisión el actual).");
    o.sistema = SistemaHermano::Nomina;
    return crearBaseDemo(argc, argv, o, [](Conexion& c, Conexion& n, const BaseDemo& b) {
        crearEsquemaNomina(n);
        cargarDemoNomina(n, b.matriz, b.matriz, b.sucursal, b.mes);
        n.cerrar();
        {
            Transaccion t(c);
            Empresas(c).fijarBaseNomina(b.matriz, b.matriz, QString(), b.nombre, b.usuario, b.claveCifrada);
            DatosTercero d;
            d.Codigo = interfaz::kTerceroEmpresaNomina;
            d.Nombre = QStringLiteral("NOMINA");
            d.Direccion = QStringLiteral("-");
            d.TipoRegimen = QStringLiteral("1");
            Terceros::insertarSiFaltan(c, {d});
            t.confirmar();
        }
        std::printf("Base de nómina %s creada para la empresa %s (sucursal %s).\n", qPrintable(b.nombre), qPrintable(b.matriz),
                    qPrintable(b.sucursal));
        QStringList faltan;
        for (const auto& [codigo, nombreCuenta] : cuentasDemoNomina())
            if (!c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {codigo}).isValid())
                faltan << codigo + QStringLiteral(" ") + nombreCuenta;
        if (!faltan.isEmpty())
            std::printf("Cree en el Plan de Cuentas, como cuentas de detalle, las cuentas:\n  %s\n",
                        qPrintable(faltan.join(QStringLiteral("\n  "))));
    });
}
