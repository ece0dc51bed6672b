#pragma once
// The five financial statements: balance sheet, comparative balance sheet,
// profit and loss, trial balance and analytic ledger.
//
// Each is one reading of the ledger per period (mayor.h) and a short
// description over it: the classes it lists, the buckets that make its
// opening and its month, the finest roll-up term, the level and zero rules
// and its columns. The rows reach the report runner as a routine of
// RutinasReporte, so a print writes its audit row with the arguments:
//
//   ParametrosEstado p = ...;   // from the window
//   const PedidoEstado& d = pedidoEstado(Estado::BalanceDePrueba);
//   ImprimirReporte(OrigenReporte::rutina(d.rutina, p.argumentos()),
//                   sesion().RutaReporteActual + "/" + d.archivo, d.titulo, 0, d.orientacion, {}, true, 1, {});
//
// Every record set carries the statement's columns in their order (the
// unnamed ones without a name, bound by position); after them come the
// figures the layouts print: amounts with the sign of their class, the
// class of each line and the totals of the lines that have no listed line
// above them. Amounts are Monto cents.

#include <QString>
#include <QVariantList>

#include "database/recordset.h"
#include "statements/mayor.h"

namespace lib {

class Conexion;

enum class Estado { BalanceGeneral, BalanceComparativo, PerdidasYGanancias, BalanceDePrueba, MayorAnalitico };

// The routine, the layout file, the window title and the orientation of a
// statement's print.
struct PedidoEstado {
    QString rutina;
    QString archivo;
    QString titulo;
    int orientacion = 1;
};
const PedidoEstado& pedidoEstado(Estado e);

// The company header of every statement (columns 1 to 7).
struct EncabezadoEstado {
    QString nombreEmpresa, codigoEncabezado, telefono, direccion, matriz, nombreMatriz;
    static EncabezadoEstado desdeSesion();
};

// Levels of the balance sheet and the profit and loss statement: the
// longest code listed.
constexpr int kLargoGrupo = 2, kLargoCuenta = 4, kLargoSubcuenta = 6;
// Levels of the trial balance and the analytic ledger.
constexpr int kNivelGrupo = 1, kNivelCuenta = 2, kNivelSubcuenta = 3, kNivelDetalle = 4;
// The longest code the chart holds (a detail length the settings do not give).
constexpr int kLargoMaximoCodigo = 12;
// The code length of a trial-balance level (1-4); the detail level is the
// detail account's length.
int largoDeNivel(int nivel, int digitosCuenta);

struct ParametrosEstado {
    QString empresa, matriz;
    int mes = 0;
    QString ano;               // as typed
    int nivel = kLargoSubcuenta; // balance sheet, P&L: 2/4/6; trial balance, ledger: 1-4
    int digitosCuenta = 0;     // trial balance, ledger
    bool consolidado = false;  // "Consolidado" enabled and checked
    bool mostrarCeros = false; // "Mostrar cuentas sin movimientos"
    bool antesDelCierre = true; // P&L: the value of "Visualizar antes del cierre del ejercicio"
    bool sinCierre = false;    // trial balance: "Visualizar sin cierre del ejercicio" shown and checked
    QString desde, hasta;      // trial balance, ledger: account range as typed

    // Printed, taken from the session.
    QString usuario, nombreUsuario, etiquetaId;
    EncabezadoEstado encabezado;

    // The routine's arguments (what the audit row records) and back; the
    // printed session values are taken from the session again.
    QVariantList argumentos() const;
    static ParametrosEstado desdeArgumentos(const QVariantList& a);
    // The session's company, user and header.
    static ParametrosEstado desdeSesion();
};

// The statements. A year that gives no date, or a company without its
// row, throws std::runtime_error with the text to show; a database
// failure throws ErrorBD.
Recordset balanceGeneral(Conexion& c, const ParametrosEstado& p);
Recordset balanceComparativo(Conexion& c, const ParametrosEstado& p);
Recordset perdidasYGanancias(Conexion& c, const ParametrosEstado& p);
Recordset balanceDePrueba(Conexion& c, const ParametrosEstado& p);
Recordset mayorAnalitico(Conexion& c, const ParametrosEstado& p);
Recordset calcularEstado(Estado e, Conexion& c, const ParametrosEstado& p);

// Registers the five routines with the report runner (idempotent).
void registrarRutinasEstados();

} // namespace lib
