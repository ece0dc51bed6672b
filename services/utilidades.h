#pragma once
// Small procedures almost every window calls: fiscal-year dates of the
// current company, days of a month, the text form of amounts, next free
// numbers and single values read from a table, zero padding, the computer
// name, the account digit count and running an outside program.
//
// They work on the shared connection and on the session's EmpresaActual /
// MatrizActual; a database failure passes to the caller (ErrorBD).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "database/monto.h"

class QLineEdit;

namespace lib {

class Conexion;

// ---- dates of the current company's fiscal year

// The closing day of the fiscal year that ended before the month of
// `fecha`; a null date when the company has no closing month. Throws
// std::runtime_error when the current company has no EMPRESA row.
QDate FechaCierreEjercicioAnterior(const QDate& fecha);
QDate FechaCierreEjercicioAnterior(Conexion& c, const QDate& fecha);
// "YYYYMMDD" of the closing day recorded for the current company; empty
// when its row is missing. Throws std::runtime_error when Mes or Ano is null.
QString FechaCierreEmpresa();
QString FechaCierreEmpresa(Conexion& c);

// Days of a month of the Gregorian calendar; 0 outside 1..12.
int DiasDelMes(int mes, int ano);

// ---- amounts

// Reads the amount typed in the user's locale and gives its
// "##############0.00" form with a point (files, exports, display of plain
// numbers); `monto` is rewritten in that form with the locale's decimal
// separator. Empty text gives "0" and leaves `monto` empty. A text that is
// not a number throws ErrorMonto (database/monto.h; never passed on). Values that go into a
// statement are bound as Monto, not as this text.
QString FormatoMonto(QString& monto);
QString FormatoMonto(const Monto& monto);

// ---- next numbers and single values, on a fixed list of tables/columns

// A condition on a column of the queried table, with its value bound.
struct Filtro {
    QString columna;
    QVariant valor;
    QString operador = QStringLiteral("="); // one of = <> < <= > >=
};
enum class Agregado { Ninguno, Maximo, Minimo, Cuenta, Suma };

// Tables and columns these procedures may name; a subsystem adds its own
// tables at start-up (or in its code before use). Names compare
// case-insensitively. The tables of the base schema are registered.
void registrarColumnasConsulta(const QString& tabla, const QStringList& columnas);
bool columnaPermitida(const QString& tabla, const QString& columna);

// MAX(columna) + 1 over the rows of `tabla` that pass the filters; 1 when
// there is none. Throws std::invalid_argument for a table or column not in
// the list, std::runtime_error when the maximum is not a number.
int SiguienteCodigo(const QString& tabla, const QString& columna, const QList<Filtro>& filtros = {});
int SiguienteCodigo(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros = {});

// The value of `columna` (through the aggregate) in the first row + 1; 1
// when null. Throws std::runtime_error when the query gives no row.
int ValorConsulta(const QString& tabla, const QString& columna, const QList<Filtro>& filtros = {},
                  Agregado agregado = Agregado::Maximo);
int ValorConsulta(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros = {},
                  Agregado agregado = Agregado::Maximo);
// The same value itself; 0 when null.
int ValorConsultaEntero(const QString& tabla, const QString& columna, const QList<Filtro>& filtros = {},
                        Agregado agregado = Agregado::Maximo);
int ValorConsultaEntero(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros = {},
                        Agregado agregado = Agregado::Maximo);

// ---- texts and controls

// Puts "0"s in front until the trimmed text reaches `largo`; never cuts,
// keeps surrounding blanks.
QString RellenarCeros(const QString& texto, int largo);
// Selects the whole text of the box.
void SeleccionarTexto(QLineEdit* caja);

// CantDigCuenta of the settings row; an invalid QVariant when PARAMETRO
// has no row.
QVariant CantidadDigitosCuenta();
QVariant CantidadDigitosCuenta(Conexion& c);

// Starts the program with its arguments (no shell) and waits for it to
// end while the user interface keeps processing events. Returns the exit
// code, or -1 at once when it cannot be started.
int EjecutarYEsperar(const QString& programa, const QStringList& argumentos);

} // namespace lib
