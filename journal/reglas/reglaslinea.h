#pragma once
// The rules that turn one keyed voucher line into the rows a save writes,
// with no screen and no database: the caller reads the flags and
// parameters, asks these functions, and turns their answers into
// statements. The journal-entry save (REGISTRO) and the counterpart
// editor (CONSOLIDACION) share them; what differs between the two is a
// parameter, never a copy:
//
//   TasaIVA(cuenta, tasaDelMes)     the line's VAT rate by account (the
//                                   counterpart editor passes the month's
//                                   rate and does not call it)
//   repartir(linea, centros)        the cost-centre split: whole units,
//                                   halves to the even unit, the last centre
//                                   takes the rest
//   calcularISLR(linea, cond, tipo) the ISLR row: amount, side, account,
//                                   document type, fixed-asset restriction;
//                                   cond.tasaIVA is the rate that the base
//                                   nets out (the line's, or the month's)
//   CondicionesIVA::aplica()        the IVA row's conditions; terceroSujeto
//                                   left empty drops the third-party one
//   montoIVA(linea, porcentaje)     the IVA row's amount and side
//   filasRetencion(grupo, ...)      which row of a saved group is its ISLR
//                                   row and which its IVA row
//   activoDeLinea / limpiarActivo / activoAlEliminar
//                                   what a line's fixed-asset movement does
//                                   to the asset register
//
// Flags are passed as bools: the caller decides whether its column means
// "is 1" or "is not 0", as each rule of the save reads it. Amounts are
// Monto (cents), rates and percentages Decimal. Withholdings are computed
// exactly on 128-bit integers and rounded once, half away from zero, to
// the cent; ErrorMonto is thrown only for amounts beyond any book.

#include <QString>
#include <QVector>
#include <optional>

#include "database/monto.h"

namespace lib::reglas {

// The none marker of the code columns (serial, third party, ...).
inline const QString Ninguno = QStringLiteral("*");

// Fixed-asset movements of a line (TipoMovActivo).
enum Movimiento : int { MovNinguno = 0, MovCompra = 1, MovAdicion = 2, MovRetiro = 3 };
// Person types (TERCERO.TipoPersona): PJ values for 0, PN values for 1, 2.
enum Persona : int { PersonaJuridica = 0, PersonaNatural = 1, PersonaExtranjera = 2 };
// Status of an asset (ACTIVOFIJO.Status).
enum EstadoActivo : int { ActivoRetirado = 0, ActivoVigente = 1 };

// ---------------------------------------------------------------- amounts

// The two sides of a row: one of them is 0 on every row a save writes.
struct Lados {
    Monto debito;
    Monto credito;
    bool esCero() const { return debito.esCero() && credito.esCero(); }
    bool operator==(const Lados&) const = default;
};

// The keyed line's amounts as the editor holds them. The line is a debit
// when its debit is not 0, else a credit; its amount is that side's.
struct MontosLinea {
    Monto debito;
    Monto credito;
    bool esDebito() const { return !debito.esCero(); }
    Monto monto() const { return esDebito() ? debito : credito; }
    // The amount on the line's own side, 0 on the other.
    Lados enSuLado(Monto m) const { return esDebito() ? Lados{m, Monto()} : Lados{Monto(), m}; }
    // The amount on the side opposite to the line (withholding rows).
    Lados alLadoOpuesto(Monto m) const { return esDebito() ? Lados{Monto(), m} : Lados{m, Monto()}; }
};

// ---------------------------------------------------------------- VAT rate

// The account's own rate when the whole code is one of the fixed accounts
// of the 2408 group (240815 to 240827, 7 to 16 per cent), else the rate in
// force in the month.
Decimal TasaIVA(const QString& cuenta, const Decimal& tasaDelMes);

// ---------------------------------------------------------------- cost-centre split

struct CentroReparto {
    QString centro;       // CodigoCentroCosto
    Decimal porcentaje;   // Porcentaje
};
struct ParteReparto {
    QString centro;
    Lados montos;
};
// One part per centre, in the given order (the callers read the
// distribution ordered by centre code): amount x percentage / 100 rounded
// to whole units with halves to the even unit, the last centre taking the
// amount less the others' parts, so the parts always add up to the line.
// Every part stands on the line's side. No centres: no part.
QVector<ParteReparto> repartir(const MontosLinea& linea, const QVector<CentroReparto>& centros);

// ---------------------------------------------------------------- ISLR

struct ValoresConcepto {
    Monto base;
    Monto deduccion;
    Decimal porcentaje;
};
struct CondicionesISLR {
    bool cuentaManeja = false;       // the account's ManejaReteFuente
    bool terceroSujeto = false;      // the third party's SujetoAReteFuente
    int tipoPersona = PersonaJuridica;
    ValoresConcepto PJ, PN;          // the concept's values (0 without concept)
    QString cuentaRetencion;         // the concept's account for the person type
    bool aplicaRetencionBase = false; // AplicaRetBase: the base excludes VAT...
    bool activoFijoCuenta = false;   // ... on accounts flagged ActivoFijo
    bool activoFijoComprobante = false;
    int tipoMovActivo = MovNinguno;
    Decimal tasaIVA;                 // the VAT rate the base nets out
};
enum class EstadoISLR {
    NoAplica,          // account or third party not subject, or no concept account
    SinRetencion,      // below the base, person type unknown, or not positive
    ExcluidaPorActivo, // a fixed-asset line the restriction leaves out
    ConFila,           // a row to write
};
struct FilaISLR {
    EstadoISLR estado = EstadoISLR::NoAplica;
    Lados montos;            // on the side opposite to the line
    QString cuenta;          // the concept's withholding account
    QString tipoDocumento;   // TipoDocumentoRetencion of the line's type
    bool hayFila() const { return estado == EstadoISLR::ConFila; }
};
// The ISLR row of a line: the concept's values by person type; nothing
// below the base (tested on the gross amount); the taxable amount net of
// VAT only with aplicaRetencionBase and activoFijoCuenta; (taxable -
// deduction) x percentage / 100; no row when that is not positive; the
// fixed-asset restriction last. The amounts and type are filled for
// ExcluidaPorActivo too (an existing row may still be updated).
FilaISLR calcularISLR(const MontosLinea& linea, const CondicionesISLR& c, const QString& tipoDocumentoLinea);
// The document type of an ISLR row: the line's trimmed and upper-cased,
// empty "*", "NC" or "CN" "NC", anything else "FR".
QString TipoDocumentoRetencion(const QString& tipoDocumentoLinea);
// A fixed-asset line (voucher type and account both flagged) gets an ISLR
// row only for a purchase, or for an addition on the debit side; any
// other line is not restricted.
bool activoAdmiteISLR(bool activoFijoComprobante, bool activoFijoCuenta, int tipoMovActivo, Monto debito);

// ---------------------------------------------------------------- IVA

struct CondicionesIVA {
    bool cuentaManeja = false;        // the account's ManejaRetIVA
    bool empresaAgente = false;       // the company is a withholding agent
    QString cuentaRetIVA;             // the account's CuentaRetIVA
    bool comprobanteRetiene = false;  // the voucher type's RetencionIVA
    // The third party's SujetoAReteIVA; empty where the third party is not
    // one of the conditions (the counterpart editor).
    std::optional<bool> terceroSujeto;
    bool aplica() const;
};
// The IVA row's amount: the percentage of the line's whole amount, on the
// opposite side (a debit line above 0 gives a credit, else a debit). May
// be 0 (the row is still written).
Lados montoIVA(const MontosLinea& linea, const Decimal& porcentajeRetIVA);

// ---------------------------------------------------------------- rows of a group

struct FilaGrupo {
    int linea = 0;
    QString cuenta;
};
struct FilasRetencion {
    std::optional<int> islr;  // Linea of the group's ISLR row
    std::optional<int> iva;   // Linea of the group's IVA row
};
// A group holds the line's own rows (on the line's account), then its
// ISLR row, then its IVA row. The IVA row is the highest row on
// cuentaRetIVA that is not on the line's account; the ISLR row the lowest
// other row not on the line's account. An empty cuentaRetIVA names no IVA
// row.
FilasRetencion filasRetencion(const QVector<FilaGrupo>& grupo, const QString& cuentaLinea,
                              const QString& cuentaRetIVA);

// ---------------------------------------------------------------- fixed asset

// What the fixed-asset dialog holds for the line.
struct EleccionActivo {
    bool compra = false;    // OptCompra
    bool adicion = false;   // OptAdicion (neither: a retirement)
    QString serial;         // TxtCodigoSerial
};
enum class SentenciaActivo {
    Ninguna,
    Insertar,              // a new line's purchase: the asset row
    Retirar,               // a new line's retirement: Status 0
    ActualizarOInsertar,   // a changed line's purchase: update, insert when none
    Reactivar,             // deleting a retirement: Status 1
    Eliminar,              // deleting a purchase: the row, unless lines use it
};
struct ActivoDeLinea {
    int tipoMovActivo = MovNinguno;
    int status = ActivoVigente;
    QString serial = Ninguno;      // the line's Serial ("*" when none)
    SentenciaActivo sentencia = SentenciaActivo::Ninguna;
};
// The movement, status, serial and statement of a line being saved.
// esLineaDeActivo: voucher type and account both flagged; otherwise
// movement 0, serial "*", nothing. A blank serial becomes "*" and then no
// statement is made: the company's none-marker row is never addressed.
// An addition writes nothing; on a changed line only a purchase does.
ActivoDeLinea activoDeLinea(bool esLineaDeActivo, const EleccionActivo& e, bool lineaNueva);
// A changed line that is no longer a fixed-asset line but carried a
// serial of a purchase (or of no movement) lets go of that asset.
bool limpiarActivo(bool esLineaDeActivo, const QString& serialLinea, int tipoMovLinea);
// Deleting a line: a retirement reactivates its asset, a purchase deletes
// it (unless lines use it); nothing for any other line, or without serial.
SentenciaActivo activoAlEliminar(const QString& serialLinea, int tipoMovLinea);

} // namespace lib::reglas
