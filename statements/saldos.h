#pragma once
// The arithmetic of the financial statements, without a database: the
// ledger sums of one period per account and bucket, the roll-up over the
// account tree, the level and zero rules and the result of the year.
//
// Every amount is debit minus credit in cents unless said otherwise.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "database/monto.h"
#include "services/codigos.h"

namespace lib {

// The six buckets of one period's ledger lines: before the chosen month or
// in it, by voucher type.
enum Cubeta : int {
    AntesApertura = 0,  // before the month, type '999'
    AntesCierre,        // before the month, type '099'
    AntesOtros,         // before the month, any other type
    MesApertura,        // in the month, '999'
    MesCierre,          // in the month, '099'
    MesOtros,           // in the month, any other type
    CantidadCubetas
};
using Cubetas = unsigned;
constexpr Cubetas cubeta(Cubeta c) { return 1u << c; }
constexpr Cubetas kCubetasAntes = cubeta(AntesApertura) | cubeta(AntesCierre) | cubeta(AntesOtros);
constexpr Cubetas kCubetasMes = cubeta(MesApertura) | cubeta(MesCierre) | cubeta(MesOtros);
constexpr Cubetas kTodasLasCubetas = kCubetasAntes | kCubetasMes;

// The voucher types that make buckets of their own: the opening balances
// (tipo_comprobante::saldosIniciales) and the year-end closing
// (tipo_comprobante::cierre).
Cubeta cubetaDe(const QString& tipoComprobante, bool delMes);

// Debit and credit sums of one account in each bucket.
struct SumasCuenta {
    std::array<Monto, CantidadCubetas> debito{}, credito{};

    Monto debitos(Cubetas c) const;
    Monto creditos(Cubetas c) const;
    Monto saldo(Cubetas c) const { return debitos(c) - creditos(c); }
    void sumar(const SumasCuenta& o);
};

// One period of the ledger: the sums per full account code.
using SumasMayor = QMap<QString, SumasCuenta>;

// What a statement takes of each account: opening, debits and credits of
// the month.
struct Cifras {
    Monto apertura, debitos, creditos;
    Monto mes() const { return debitos - creditos; }
    Monto final() const { return apertura + debitos - creditos; }
    Cifras& operator+=(const Cifras& o);
};

// Account codes are compared as plain text; `desde` <= code < `hasta`.
struct RangoClases {
    QString desde, hasta;   // "1", "4": classes 1 to 3; both empty = every class
    bool contiene(const QString& codigo) const;
};

// ---- the roll-up over the account tree

// The codes an account's amounts count in: its first 1, 2, 4 and 6
// characters and its first `largoFino` characters (the finest term); a
// shorter code is itself the term it does not reach. Without duplicates.
QStringList codigosDeCuenta(const QString& cuenta, int largoFino);

// Rolls each account's figures up to every code of codigosDeCuenta: the
// figure of a code is the sum over the accounts that count in it. Only the
// accounts inside `clases` are taken.
QHash<QString, Cifras> acumular(const SumasMayor& mayor, const RangoClases& clases, int largoFino, Cubetas apertura,
                                Cubetas mes);

// ---- the level cut and the zero filter

// A code is listed at a level when it is not longer than `largoNivel`; a
// class code (one character) only when `conClase`.
bool pasaNivel(const QString& codigo, int largoNivel, bool conClase);
// The code lies between both typed bounds (text order, both included);
// with either bound empty there is no range.
bool dentroDelRango(const QString& codigo, const QString& desde, const QString& hasta);

// The codes of `codigos` (sorted) that have no proper prefix among them:
// their figures add up to the listed total without counting twice.
QVector<bool> codigosRaiz(const QStringList& codigos);

// ---- the result of the year in the balance sheet

struct EntradaResultado {
    Monto utilidad;          // credit - debit of the month's '099' lines on the profit account
    Monto perdida;           // debit - credit of the month's '099' lines on the loss account
    std::array<Monto, 4> clases{}; // S4..S7: class totals of classes 4 to 7 from FI to FF
    Monto correccion;        // debit - credit of the month's other lines on the profit account
    QString cuentaUtilidad, cuentaPerdida;
    int nivel = 6;           // longest code listed
};

struct ResultadoEjercicio {
    Monto base;              // profit - loss, or the result from the class totals
    Monto resultado;         // base - correction; positive for a profit
    QString cuentaNivel;     // the profit or the loss account cut at the level
    // The placements on the month column, in the order they are applied
    // (a later one replaces an earlier one on the same code). Amounts are
    // positive for a profit (credit side).
    QVector<QPair<QString, Monto>> colocaciones;
};

// The result of the year and where it goes: with closing lines on either
// account, the group line of the level account gets profit - loss, the
// profit account's own codes from 4 characters on get the profit and the
// loss account's own codes minus the loss; when either amount is 0 the
// group line and the level account's own codes from 4 characters on then
// get the result of the year.
ResultadoEjercicio resultadoDelEjercicio(const EntradaResultado& e);

// The codes from the fourth character up to the whole code of `cuenta`
// (shorter codes: the code itself): the account's own lines above it.
QStringList codigosPropios(const QString& cuenta);

} // namespace lib
