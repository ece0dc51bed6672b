#pragma once
// The day-voucher builder of the daily-sales postings (the back office's
// and the stores'): one daily-sales voucher per day, its lines numbered
// from 1 as they come, each day closed by its balance line so that it
// balances to the cent, and for a branch the head company's mirror voucher
// of the day, whose pairs of lines name their day line. What each posting
// puts on the lines of a row, and its balance-line rule, are its own.
//
//   ArmadorDias a(cabecera, ano, mes, comprobantes);   // the first row's month numbers every voucher
//   for (const Fila& f : filasOrdenadas) {
//       a.dia(f.fecha);                                 // a new day closes the open one first
//       a.campos = {"FV", rango, serie.left(10), z, tasa};
//       a.linea("413524001", "999999999", base, true, "VENTAS CAJA 1 ...");
//       const LineaMovimiento d = a.linea(sucursal, "*", deposito, false, "DEPOSITO CAJA 1");
//       a.espejo(d, cuentaBanco, "*");                  // bank debit, credit to the branch account
//   }
//   a.cerrar();
//
// The balance line (the rule gives it from the day's debit and credit
// totals in cents; none when they are equal) takes the next line number,
// type "RC" and the document fields, date and rate of the day's last row.
// Every line: the user, cost centre and serial "*", FechaCreacion the day,
// PorcentajeImpuesto the row's rate, PorcentajeImpuesto2 the cabecera's;
// mirror lines: company and head company the head company's,
// EmpresaConsolidacion the branch, TipoComprobanteConsolidacion the day
// voucher's type, LineaPertenece the day line's number, Tipo 0 on the bank
// debit and 1 on the credit to the branch; their number comes from the day
// voucher through espejoDe when the run draws it.

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "database/monto.h"
#include "interfaces/corrida.h"
#include "services/codigos.h"

namespace lib {

// The balance line a posting's rule gives.
struct LineaCuadre {
    QString cuenta, tercero, descripcion;
    Monto debito, credito;
};
using ReglaCuadre = std::function<std::optional<LineaCuadre>(Monto debitos, Monto creditos)>;

struct CabeceraDias {
    QString empresa, matriz;       // the day vouchers' company and head company
    QString usuario;
    QString tipo = tipo_comprobante::ventasDiarias();
    bool espejo = false;           // a branch: the head company's mirror voucher
    QString tipoEspejo = tipo_comprobante::ventasSucursal();
    bool espejoCadaDia = false;    // the mirror voucher opened (and numbered) every day, not only with bank rows
    Decimal impuesto2;             // PorcentajeImpuesto2 of every line
    ReglaCuadre cuadre;            // the balance line of a day
};

// The fields of the row being posted, for its lines.
struct CamposFila {
    QString tipoDocumento, documento, documento2, documento3;
    Decimal tasa;
};

class ArmadorDias {
public:
    ArmadorDias(const CabeceraDias& c, int ano, int mes, QVector<ComprobanteInterfaz>& v);

    // The day of the next rows: a day other than the open one closes it
    // and opens this one.
    void dia(const QDate& fecha);
    // A line of the day voucher, with the current fields; `tipoDocumento`
    // given replaces the fields' one.
    const LineaMovimiento& linea(const QString& cuenta, const QString& tercero, Monto monto, bool credito,
                                 const QString& descripcion, const QString& tipoDocumento = QString());
    // The mirror pair of a day line `d` (a branch's bank row): the bank
    // debit on `cuentaBanco` with `terceroBanco`, the credit to the branch
    // account (the cabecera's company) with "*"; the day line's other
    // columns.
    void espejo(LineaMovimiento d, const QString& cuentaBanco, const QString& terceroBanco);
    // The open day's source keys (ComprobanteInterfaz::origenes).
    void origen(const OrigenInterfaz& o);
    // Closes the open day with its balance line.
    void cerrar();

    CamposFila campos;

private:
    void abrirEspejo();
    LineaMovimiento base(const QString& empresa, const QString& tipo, int numero, const QString& cuenta, const QString& tercero,
                         Monto monto, bool credito, const QString& descripcion, const QString& tipoDoc) const;

    const CabeceraDias& c_;
    const int ano_, mes_;
    QVector<ComprobanteInterfaz>& v_;
    int dia_ = -1, espejo_ = -1;
    QDate fecha_;
    Monto debito_, credito_;
};

} // namespace lib
