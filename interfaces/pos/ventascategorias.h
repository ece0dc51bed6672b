#pragma once
// The daily posting of a store's days per product category, the runs of
// the two category store windows, on the store run frame
// (interfaztienda.h) and the store's day vouchers (comprobantestienda.h):
//
// - Perfumeria (GenerarComprobantesCategorias): each category's sales on
//   its sales account, the IVA of the sales per rate on the account of the
//   rate, the returns on 417501 with their IVA per rate;
// - Clasificacion (GenerarComprobantesCategoriasDevoluciones): the same
//   with the returns of each category on its returns account.
//
//   VentasCategorias run(Conexion::principal(), tienda, parametros, VarianteCategorias::Perfumeria);
//   const SalidaTienda s = run.procesar();
//
// Both serve a branch's store ("009" and, for its deposits and card
// payments, the head company's "021") and the head office's own store
// ("009" only). The sales and returns are the lines of the store's
// category views (VW_VENTAS, VW_DEVOLUCIONES) that are not yet posted, of
// the range's days, of every series but "CONTINGENCIA" (and not without a
// series); the deposits, card payments and withdrawals as the plain window
// reads them, with the same series rule. The category map is read whole
// and the lines grouped in memory (porcategoria.h): no statement joins the
// two databases. The view lines carry their documents' keys: a document
// the source-key record already holds is not posted again (only marked),
// and every document posted is marked by its key.

#include "interfaces/pos/ventastienda.h"
#include "interfaces/pos/comprobantestienda.h"
#include "interfaces/pos/porcategoria.h"

namespace lib {

class VentasCategorias : public VentasTienda {
public:
    VentasCategorias(Conexion& contable, Conexion& tienda, ParametrosTienda p, VarianteCategorias v);

    // The pending lines of a category view of the range (the sales, or the
    // returns), their documents' keys not yet recorded; the documents read
    // go to `aMarcar`.
    QVector<RenglonCategoria> leerRenglones(CorridaInterfaz& corrida, bool devoluciones, QVector<FilaTienda>& aMarcar);

protected:
    Resultado generar(CorridaInterfaz& corrida, Partida& partida) override;
    QStringList cuentasFijas() const override;
    // "Proceso finalizado con éxito!!!", with the program's title.
    Resultado exito() const override;
    // Every series but "CONTINGENCIA" (and no row without a series), also
    // for the head office's store.
    QString serie(const QString& tabla) const override;
    QVariantList valores(bool conSerie) const override;

private:
    VarianteCategorias v_;
};

// The rows of the store's day vouchers of the category groups: per group
// its sales lines, its IVA lines and its returns lines with their IVA, in
// that order.
QVector<FilaDiaTienda> filasCategorias(const QVector<GrupoCaja>& grupos);

} // namespace lib
