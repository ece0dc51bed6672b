#pragma once
// What the tools that create a demonstration database of a sibling system
// (libranta-nomina-demo, libranta-oficina-demo) share: the command line
// (--datos, --base, --mes), the accounting database of data/srvsql.txt,
// its first head company and that company's first branch, and a new empty
// sibling database beside the accounting one (a SQLite file in the data
// folder, or a database on the same PostgreSQL server); the tool fills it
// and writes its settings.
//
//   return crearBaseDemo(argc, argv, opciones, [](Conexion& c, Conexion& hermana, const BaseDemo& b) {
//       crearEsquema...(hermana); cargarDemo...(hermana, ...); hermana.cerrar();
//       Empresas(c).fijarBase...(b.matriz, b.matriz, QString(), b.nombre, b.usuario, b.claveCifrada);
//   });

#include <QDate>
#include <QString>
#include <functional>

#include "interfaces/conexionhermana.h"

namespace lib {

struct OpcionesDemo {
    QString aplicacion;                // "libranta-nomina-demo"
    QString descripcion;               // the --help text
    QString queEs;                     // "nómina": in "Nombre de la base de nómina ..."
    QString archivoSqlite, basePg;     // the default names
    QString ayudaMes;                  // what --mes chooses
    SistemaHermano sistema = SistemaHermano::Nomina;
};

struct BaseDemo {
    QString matriz, sucursal;          // the head company and its first branch (or itself)
    QString nombre;                    // the sibling database's name in the settings
    QString usuario, claveCifrada;     // its login, the password enciphered (empty on SQLite)
    QDate mes;                         // day 1 of --mes, or today
};

// Returns the exit status: 0, or 1 with the failure on stderr.
int crearBaseDemo(int argc, char** argv, const OpcionesDemo& o,
                  const std::function<void(Conexion& contable, Conexion& hermana, const BaseDemo& b)>& llenar);

// Beside an account in the demos' list of what the chart lacks: the
// sales-book role (CuentaLibroVentas) it needs when it does not carry it
// ("; papel en el Libro de Ventas: ..."); empty when it does, or for
// papel 0. Without that role on its IVA accounts the fiscal sales book
// shows no line.
QString papelLibroVentasQueFalta(Conexion& c, const QString& cuenta, int papel);

} // namespace lib
