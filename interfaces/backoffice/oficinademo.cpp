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

#include <cstdio>

#include "accounts/terceros.h"
#include "company/empresas.h"
#include "database/conexion.h"
#include "interfaces/backoffice/baseoficina.h"
#include "interfaces/basedemo.h"

using namespace lib;

int main(int argc, char** argv)
{
    OpcionesDemo o;
    o.aplicacion = QStringLiteral("libranta-oficina-demo");
    o.descripcion = QStringLiteral("Crea una base de tienda de demostración para la Interfaz Contable Ozmar.");
    o.queEs = QStringLiteral("la tienda");
    o.archivoSqlite = QStringLiteral("oficina-demo.db");
    o.basePg = QStringLiteral("oficina_demo");
    o.ayudaMes = QStringLiteral("Mes de las ventas de demostración, aaaa-mm (por omisión el actual).");
    o.sistema = SistemaHermano::Ozmar;
    return crearBaseDemo(argc, argv, o, [](Conexion& c, Conexion& h, const BaseDemo& b) {
        crearEsquemaOficina(h);
        cargarDemoOficina(h, b.sucursal, b.mes);
        h.cerrar();
        {
            Transaccion t(c);
            Empresas(c).fijarBaseOzmar(b.matriz, b.matriz, QString(), b.nombre, b.usuario, b.claveCifrada);
            QVector<DatosTercero> terceros;
            for (const auto& [codigo, nombre] : tercerosDemoOficina()) {
                DatosTercero d;
                d.Codigo = codigo;
                d.Nombre = nombre;
                d.Direccion = QStringLiteral("-");
                d.TipoRegimen = QStringLiteral("1");
                terceros.push_back(d);
            }
            Terceros::insertarSiFaltan(c, terceros);
            t.confirmar();
        }
        std::printf("Base de la tienda %s creada para la empresa %s (sucursal %s).\n", qPrintable(b.nombre), qPrintable(b.matriz),
                    qPrintable(b.sucursal));
        QStringList faltan;
        for (const auto& [codigo, nombre] : cuentasDemoOficina(b.sucursal)) {
            // The IVA accounts carry their roles in the sales book.
            const int rol = codigo == QLatin1String("240801") ? 1 : codigo == QLatin1String("240804") ? 3 : 0;
            const QString papel = papelLibroVentasQueFalta(c, codigo, rol);
            if (!papel.isEmpty() || !c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {codigo}).isValid())
                faltan << codigo + QStringLiteral(" ") + nombre + papel;
        }
        if (!faltan.isEmpty())
            std::printf("Cree en el Plan de Cuentas, como cuentas de detalle, las cuentas (o asígneles el papel en el "
                        "Libro de Ventas que se indica):\n  %s\n",
                        qPrintable(faltan.join(QStringLiteral("\n  "))));
    });
}
