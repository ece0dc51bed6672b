#pragma once
// The day vouchers of a store: one pure function that turns the store's
// day summary rows into journal vouchers, per day a daily-sales voucher
// "009" of the store's company closed by its balance line and, for a
// branch's store, the head company's voucher "021" of the branch's
// deposits and card payments, each of its lines linked to its "009" line.
//
//   QVector<FilaDiaTienda> filas = ...;               // read and grouped by the run, any order
//   ParametrosDiaTienda p{empresa, matriz, usuario, "203", Decimal::entero(8), true};
//   QVector<ComprobanteInterfaz> v = comprobantesTienda(filas, p);
//   corrida.verificar(v); corrida.escribir(v);        // numbers drawn there
//
// The rows, by kind (TipoRegistro):
//
//   kind  what           one row per                        docInicial/docFinal   numeroCaja   serie           totalA / totalB / totalC   reporteZ      descripcion
//   1     sales          day, register, series, rate        lowest/highest inv.   register     fiscal series   base / 0 / IVA             Z report      -
//   2     returns        day, register, series, rate        lowest/highest ret.   register     fiscal series   base / 0 / IVA             Z report      -
//   3     a deposit      deposit                            its number (both)     register     register's      cash / cheques / 0         bank account  -
//   4     card payments  day, terminal, bank, card type     "0"                   3 debit,     terminal's      amount / 0 / 0             "0"           bank name
//                                                                                  4 credit     account
//   5     a withdrawal   withdrawal                         its number (both)     account      its document    amount / 0 / 0             "0"           its text
//
// Order within a day: register (numeroCaja, numbers by value), then kind,
// then series and rate. Each day's "009" lines are numbered from 1 in row
// order (two for sales and returns: the amount and its IVA); the "021"
// lines likewise, each carrying in LineaPertenece its row's "009" line.
//
// Lines of a row (branch code = p.empresa):
//   1  "413524001" credit base, "240808" credit IVA; "999999999", "FV", range;
//      "VENTAS CAJA " + register + " SEGUN FACTURAS : " + range
//   2  "417501" debit base, "240812" debit IVA; "999999999", "FV", range;
//      "DEVOLUCIONES DE VENTA CAJA " + register + " SEGUN FACTURAS : " + range
//   3  branch: the branch code debit cash+cheques in "009"; in "021" the bank account debit and the
//      branch code credit. Head office: the bank account debit. "*", "DB", the deposit's number,
//      "DEPOSITO CAJA " + register
//   4  branch: the branch code debit in "009"; in "021" "111005000" debit (the terminal account's
//      bank third party, tercerosBanco) and the branch code credit. Head office: "111005000" debit.
//      "*", "TD" (type 3) or "TC", document "*", "TARJETAS DE DEBITO " / "TARJETAS DE CREDITO " + bank
//   5  cuentaSalida(account) debit: the account and "999999999", or "110515001" and "*" for an
//      advance; "RC", the document or "NA"; the text with "^" for "'", 85 characters
// Documento2 / Documento3: the series' first 10 characters and the Z
// report (kinds 1, 2, 4), empty for kinds 3 and 5.
// The balance line (lineaCuadre) closes each "009" voucher whose debits and
// credits differ, in cents: "RC", the next line number, the date,
// documents and rate of the day's last row.
//
// Every line: user p.usuario, cost centre and serial "*", FechaCreacion
// the day, PorcentajeImpuesto the row's rate, PorcentajeImpuesto2
// p.impuesto2; "021" lines: EmpresaConsolidacion p.empresa,
// TipoComprobanteConsolidacion "009", the "009" number (espejoDe), Tipo 0
// on the debit and 1 on the credit to the branch code. Numbers of every
// voucher in the year and month of the first row; a branch's day draws
// its "021" number also when it has no deposit or card row. The store rows
// of each row (origen) become the day voucher's source keys.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

#include "database/monto.h"
#include "interfaces/corrida.h"
#include "interfaces/pos/interfaztienda.h"

namespace lib {

struct FilaDiaTienda {
    int tipoRegistro = 0;          // 1 to 5
    QDate fecha;                   // the business day
    QString docInicial, docFinal;
    QString numeroCaja;
    QString serie;
    Monto totalA, totalB, totalC;
    QString reporteZ;
    QString descripcion;
    Decimal porcentajeImpuesto;
    QVector<OrigenInterfaz> origen; // the store rows of the group, their keys as recorded
    // The category postings (ventascategorias.h): the account of a sales
    // or returns row's amount line and of its IVA line (empty: the kind's
    // fixed account), which of the two lines the row writes, and its place
    // among the rows of its register, kind and series.
    QString cuenta, cuentaIva;
    enum class Lineas { ImporteEIva, Importe, Iva };
    Lineas lineas = Lineas::ImporteEIva;
    int orden = 0;
};

struct ParametrosDiaTienda {
    QString empresa, matriz, usuario;
    QString terceroCasaMatriz;     // the overage's third party ("203" or "2030000")
    Decimal impuesto2;             // PorcentajeImpuesto2 of every line
    bool sucursal = false;         // deposits and cards through the branch code and "021"
    QHash<QString, QString> tercerosBanco; // card terminal account -> its bank third party
};

QVector<ComprobanteInterfaz> comprobantesTienda(QVector<FilaDiaTienda> filas, const ParametrosDiaTienda& p);

} // namespace lib
