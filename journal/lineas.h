#pragma once
// The pending voucher: the REGISTRO lines of one user in the current
// company and head company, read with the names of their account, third
// party, document type and concept and the header of their voucher type;
// its totals and what each side lacks to balance; and the amount texts of
// the editor in the workstation's separators.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "database/monto.h"

namespace lib {

class Conexion;
class Dialecto;
class Recordset;

// The decimal and grouping separators amounts are typed and shown with.
struct Separadores {
    QChar decimal = QLatin1Char('.');
    QChar miles = QLatin1Char(',');
    // The workstation's.
    static Separadores delSistema();
};

// "###,###,###,###,###,##0.00" in the separators: "1,234.50".
QString textoMonto(const Monto& m, const Separadores& s);
// An amount as the editor holds it, exactly (Monto::leerTexto): the shown
// form in the separators or the point form, at most two decimals and 14
// whole digits. No sign: an amount field never holds a negative amount.
// nullopt for anything else, and for an empty text.
std::optional<Monto> leerMonto(const QString& texto, const Separadores& s);
// The plain form of what a side lacks: no grouping, the decimal separator,
// no trailing zeros ("600", "600,5"); "0.00" for nothing.
QString textoFaltante(const Monto& m, const Separadores& s);
// A rate shown with at least two decimals and no trailing zeros beyond
// them, in the separators ("4,123456", "0.00").
QString textoTasa(const Decimal& d, const Separadores& s);
// A rate typed in the separators; nullopt when it is not one.
std::optional<Decimal> leerTasa(const QString& texto, const Separadores& s);

// A column of a work table's row as a line holds it: NULL as "", 0 or
// no amount; a value that is no amount leaves its cell empty.
namespace lectura {
QString texto(const QVariant& v);
int entero(const QVariant& v);
Monto monto(const QVariant& v);

} // namespace lectura

// A line of a work table as its editor's grid holds it (the pending
// voucher's REGISTRO, the counterpart voucher's CONSOLIDACION): the line
// columns both hold under the same names, then the header values its row
// carries.
struct LineaTrabajo {
    int Linea = 0;
    QString Cuenta;
    QString Tercero;           // "" for the none marker
    QString TipoDocumento;     // "" for the none marker
    QString Documento;         // "" when the document type is the none marker
    QString CentroCosto;       // "" for the none marker
    Monto ValorDebito;
    Monto ValorCredito;
    QString Descripcion;
    QString NombreCuenta;
    QString NombreTercero;     // "" when the third party is the none marker
    QString NombreDocumento;   // "" when the document type is the none marker
    int GrupoLinea = 0;
    QString Serial;
    int TipoMovActivo = 0;
    Decimal TRM;
    Monto DebitoUS;
    Monto CreditoUS;
    QString Documento2;
    QString Documento3;
    QDateTime FechaCreacion;   // null when none
    int Conciliado = 0;
    QString ConceptoRetencion;
    QString NombreConcepto;

    QString NumeroComprobante;
    QString TipoComprobante;
    QString NombreComprobante;
    int ActivoFijoComprobante = 0;
    int RetencionIVAComprobante = 0;
    QDate Fecha;
};

namespace lectura {
// The first 18 columns of a work table's line (Linea ... CreditoUS), read
// from its query in that order (`v` hands over the next value; `recortar`:
// the description, the account's name and the serial without trailing
// blanks too), and as the first 18 cells of its grid row.
inline const QVariant& valor(const QVariant& v) { return v; }
template <class Valor>
void leerComunes(LineaTrabajo& l, Valor&& v, bool recortar)
{
    auto t = [recortar](const auto& x) { return recortar ? texto(x).trimmed() : texto(x); };
    l.Linea = entero(v());
    l.Cuenta = texto(v()).trimmed();
    l.Tercero = texto(v()).trimmed();
    l.TipoDocumento = texto(v()).trimmed();
    l.Documento = texto(v()).trimmed();
    l.CentroCosto = texto(v()).trimmed();
    l.ValorDebito = monto(v());
    l.ValorCredito = monto(v());
    l.Descripcion = t(v());
    l.NombreCuenta = t(v());
    l.NombreTercero = texto(v()).trimmed();
    l.NombreDocumento = texto(v()).trimmed();
    l.GrupoLinea = entero(v());
    l.Serial = t(v());
    l.TipoMovActivo = entero(v());
    l.TRM = Decimal::desdeVariant(valor(v())).value_or(Decimal());
    l.DebitoUS = monto(v());
    l.CreditoUS = monto(v());
}
inline QVector<QVariant> celdasComunes(const LineaTrabajo& l)
{
    auto m = [](const Monto& x) { return QVariant::fromValue(x); };
    auto e = [](int x) { return QVariant::fromValue<qlonglong>(x); };
    return {e(l.Linea),         l.Cuenta,          l.Tercero,        l.TipoDocumento, l.Documento,    l.CentroCosto,
            m(l.ValorDebito),   m(l.ValorCredito), l.Descripcion,    l.NombreCuenta,  l.NombreTercero, l.NombreDocumento,
            e(l.GrupoLinea),    l.Serial,          e(l.TipoMovActivo), l.TRM.toString(), m(l.DebitoUS), m(l.CreditoUS)};
}
} // namespace lectura

// One line of the pending voucher: the 25 grid columns, then the header
// values its row carries.
struct LineaRegistro : LineaTrabajo {
    QDate Fechadoc;            // null when none
    QString UsuarioCreador;

    // The 25 cells of its grid row, column 1 first.
    QVector<QVariant> celdas() const;
};

class Registros {
public:
    explicit Registros(Conexion& c) : c_(c) {}

    // The lines of the user's pending voucher in line order. The statement
    // gives the 25 grid columns first (what the grid shows, none markers as
    // empty texts), then the header values.
    QVector<LineaRegistro> leer(const QString& empresa, const QString& matriz, const QString& usuario);
    static QString sql(const Dialecto& d);
    static QVariantList valores(const QString& empresa, const QString& matriz, const QString& usuario);
    static LineaRegistro desdeFila(const Recordset& r, int fila);

    // The highest line number of the user's work lines in the company,
    // plus 1; 1 when he has none.
    int siguienteLinea(const QString& empresa, const QString& matriz, const QString& usuario);

private:
    Conexion& c_;
};

// The totals of a voucher and the side that lacks to balance.
struct Totales {
    Monto debito;
    Monto credito;
    Monto debitoFaltante;   // what the debit side lacks (0 when nothing)
    Monto creditoFaltante;
    bool diferencia = false; // the difference panel is shown
    // A side's sum beyond the amount range (lines written before amounts
    // were bounded): the sums and what lacks stay zero, the panel shows
    // MsgTotalesFueraDeRango and the voucher cannot balance.
    bool fueraDeRango = false;
    // "Falta: 600.00 en Crédito" / "... en Débito"; empty without difference.
    QString textoFalta(const Separadores& s) const;
};
Totales calcularTotales(const QVector<LineaRegistro>& lineas);
// The sums of a voucher's two sides, added without overflow.
struct SumaMontos {
    Entero128 debito = 0;
    Entero128 credito = 0;
    void agregar(const Monto& d, const Monto& c)
    {
        debito += d.centimos();
        credito += c.centimos();
    }
    Totales totales() const;
};
// The same from the two sums.
Totales calcularTotales(const Monto& debito, const Monto& credito);

// The change rule of an amount field (the journal's and the counterpart
// editor's): an empty text becomes zero, selected; a text that is no
// amount stays as typed or pasted (the save of the line refuses it); a
// positive amount zeroes the other field. `texto` is what the field becomes (nullopt: it stays).
struct CambioMonto {
    std::optional<QString> texto;
    bool seleccionar = false;
    bool ceroEnElOtro = false;
};
CambioMonto reglaCambioMonto(const QString& texto, const Separadores& s);

} // namespace lib
