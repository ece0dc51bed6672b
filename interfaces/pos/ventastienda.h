#pragma once
// The daily posting of a store's days by the plain store window: the
// branch's store (GenerarComprobantesSucursal: "009" in the branch's
// books, "021" in the head company's for its deposits and card payments)
// and the head office's own store (GenerarComprobantesCasaMatriz: "009"
// only, deposits on their bank account, cards on 111005000, every fiscal
// series), on the run frame (interfaztienda.h) and the store's day
// vouchers (comprobantestienda.h).
//
//   VentasTienda run(Conexion::principal(), tienda, parametros);   // branch or head office by the company
//   const SalidaTienda s = run.procesar();
//
// What it reads, each only when not yet posted (InterContable not 1) and
// dated within the range (every time of its days):
// - sales (VENTA) and returns (DEVOLUCION) of a register day of DIARIOCAJA
//   (by the day, whatever time the store stamped), grouped per day,
//   register, series and rate:
//   the base is the documents' merchandise less discount, the IVA their
//   tax, so that a group never splits its IVA by a rate it does not have;
//   a document whose lines (DETALLEVENTA, DETALLEDEVOLUCION) carry other
//   rates than its own (exempt lines, a second rate) goes into the group
//   of each rate with its lines' amounts at that rate, what its lines do
//   not account for staying at its own rate: each rate's sales line is the
//   base of its IVA line, as the fiscal sales book reads it, and the day's
//   totals stay the documents';
//   a rate that is neither 0 nor one of the two the rate table gives for
//   that day refuses the run, naming the day, register and rate;
// - the deposits (one row each, joined to CAJA for the register's series);
// - the card payments (types 3 and 4) of the pending sales, per day,
//   terminal account, bank and type; each payment's key is recorded, so a
//   payment is never posted twice even while its sale stays pending;
// - the cash withdrawals (one row each).
// The branch leaves out sales, returns and card payments of the series
// "CONTINGENCIA" and of no series.
//
// Exactly once: the rows whose keys the source-key record already holds
// are not posted again, only marked; every other row read is posted and
// marked by key. The checks of the frame (third parties, fixed accounts,
// the deposits' and withdrawals' accounts) run once there is something to
// post, before anything is written.

#include <functional>

#include "interfaces/filashermana.h"
#include "interfaces/pos/comprobantestienda.h"
#include "interfaces/pos/interfaztienda.h"

namespace lib {

// What a run reads of the store: the day summary rows, the store rows
// they post (for the source-key record), every row to mark (those and the
// ones an earlier run posted without its mark), the range's rates.
struct LecturaTienda {
    QVector<FilaDiaTienda> filas;
    QVector<FilaTienda> posteadas, marcas;
    TasasTienda tasas;
};

class VentasTienda : public InterfazTienda {
public:
    using InterfazTienda::InterfazTienda;

    // The store's pending rows of the range, every kind; refuses an
    // unknown rate. Throws ErrorBD.
    Resultado leerFilas(CorridaInterfaz& corrida, LecturaTienda& l);

protected:
    Resultado generar(CorridaInterfaz& corrida, Partida& partida) override;

    // The pieces of leerFilas, for the runs that read their sales
    // otherwise (the category postings): each appends its rows.
    Resultado leerVentas(CorridaInterfaz& corrida, LecturaTienda& l);
    void leerDepositos(CorridaInterfaz& corrida, LecturaTienda& l);
    void leerTarjetas(CorridaInterfaz& corrida, LecturaTienda& l);
    void leerSalidas(CorridaInterfaz& corrida, LecturaTienda& l);
    // The record's entries of the posted rows onto the first row of their
    // day (into that day's voucher).
    void repartirOrigenes(LecturaTienda& l) const;
    // The conditions of the store statements: not yet posted; the
    // branch's fiscal series; the range's values (with the series').
    QString pendiente(const QString& tabla) const;
    // (virtual: the category postings leave out "CONTINGENCIA" also for
    // the head office's store)
    virtual QString serie(const QString& tabla) const;
    virtual QVariantList valores(bool conSerie) const;
    // The day vouchers of the rows (after the checks: TerceroCasaMatriz
    // set), with the bank third parties of a branch's card terminals.
    QVector<ComprobanteInterfaz> comprobantesDelRango(const QVector<FilaDiaTienda>& filas, const TasasTienda& tasas,
                                                      bool sucursal);

private:
    // A row of its own per key (deposits, cash outflows): every pending row
    // of the range is marked, the ones the record holds are not posted
    // again. The statement selects the key as Numero and the date as Fecha.
    void leerPorClave(CorridaInterfaz& corrida, LecturaTienda& l, const QString& tabla, const QString& consulta, int tipo,
                      const std::function<void(const FilasHermana&, int, FilaDiaTienda&)>& llenar);
    Resultado GenerarComprobantes(CorridaInterfaz& corrida, Partida& partida, bool sucursal);
};

} // namespace lib
