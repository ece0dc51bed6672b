#pragma once
// Voiding of posted vouchers: a voucher of the current company and the
// working month keeps its ledger lines, with debit and credit set to zero
// and the voiding user in Usuario. A voucher whose lines the consolidation
// mirrored into other companies of the group is voided with those copies;
// the month's inflation-adjustment and depreciation vouchers are voided as
// a pair, together with the month's per-asset adjustment rows and its 'IPC'
// control row, so that the month can be adjusted again; the month's
// exchange-difference voucher is voided with its 'TRM' control row, for the
// same reason. The year-end closing voucher ('099') reopens the year: it is
// voided with the next year's opening balances ('999', the day after) and
// the company's last closing year (EMPRESA.Ano) moves back one year, so
// that the year can be closed again; only the company's last closing can
// be voided. Every voiding writes one row of the modification log in the
// same transaction.
//
// The rules of the voiding window, usable without a screen:
//
//   AnulacionComprobantes a(c, ContextoAnulacion::deSesion(sesion()));
//   PlanAnulacion p = a.preparar(sel);      // the refusals, the path, its question
//   if (!p.rechazo) { p.rechazo.mostrar(w); return false; }
//   if (!msgPregunta(p.pregunta, ...)) return false;
//   Resultado r = a.anular(sel, p.camino);  // one transaction
//   if (r) msgInformacion(AnulacionComprobantes::mensajeExito(p.camino), "Libranta");

#include <QString>
#include <QVariantList>

#include "database/movimiento.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

// Who voids, where and when: the current company and head company, the
// working period and the signed-in user.
struct ContextoAnulacion {
    QString Empresa;
    QString Matriz;
    int Ano = 0;
    int Mes = 0;
    QString Usuario;

    static ContextoAnulacion deSesion(const Sesion& s);
};

// What the two lookups chose: the type with its two adjustment flags and
// the voucher with the highest TipoMovActivo of its lines.
struct SeleccionAnulacion {
    QString Tipo;
    QString Numero;
    int AjustePorInflacion = 0;
    int Depreciacion = 0;
    int TipoMovActivo = 0;
};

enum class CaminoAnulacion {
    Ordinario,  // the voucher alone
    ConCopias,  // the voucher and its copies in the other companies of the group
    Par,        // the month's inflation-adjustment and depreciation vouchers
    Cierre,     // the year-end closing with the next year's opening balances
};

struct PlanAnulacion {
    Resultado rechazo;           // success when the voiding may be asked for
    CaminoAnulacion camino = CaminoAnulacion::Ordinario;
    QString pregunta;            // the question to ask (Yes/No, No by default)
};

class AnulacionComprobantes {
public:
    // The highest TipoMovActivo of a depreciation voucher that is the
    // depreciation voucher of the month's adjustment pair.
    static constexpr int kTipoMovActivoDepreciacion = 4;

    AnulacionComprobantes(Conexion& c, ContextoAnulacion contexto);

    // The lookups. Types: code, name and (hidden) the three adjustment
    // flags, every type but the opening balances. Vouchers of a type in the
    // working month: type, number, total debit, total credit and (hidden)
    // the highest TipoMovActivo, summing only lines the consolidation did
    // not make, kept when both sums are above zero, in number order.
    static QString sqlTipos();
    QString sqlComprobantes() const;
    QVariantList valoresComprobantes(const QString& tipo) const;

    // The checks before the question, in order: nothing chosen, the next
    // month's adjustment (of either kind), the path, a voucher made by the
    // consolidation.
    PlanAnulacion preparar(const SeleccionAnulacion& s);

    // Voids along the path (after the user said Yes), in one transaction
    // with its log row: the month lock of every company touched is checked
    // inside it. "Comprobante no existe!" when the voucher's lines are gone
    // (ordinary and pair paths); a database failure rolls everything back.
    Resultado anular(const SeleccionAnulacion& s, CaminoAnulacion camino);

    static QString mensajeExito(CaminoAnulacion camino);
    // The title of the boxes shown without one of their own.
    static QString tituloAplicacion() { return QStringLiteral("Libranta"); }

    // The named checks of the window.
    bool validarAjusteMesSiguiente(const SeleccionAnulacion& s);
    bool tieneConsolidados(const SeleccionAnulacion& s);
    bool esConsolidado(const SeleccionAnulacion& s);
    static bool esPar(const SeleccionAnulacion& s);
    static bool esCierre(const SeleccionAnulacion& s);
    // The chosen type is flagged for the exchange difference (COMPROBANTE).
    bool esDeCambio(const SeleccionAnulacion& s);

private:
    // The steps of anular(); the ledger is written through its writer
    // (database/movimiento.h).
    ComprobanteDelMes comprobante(const SeleccionAnulacion& s) const;
    Resultado verificarBloqueo(const QString& empresa, const QString& matriz);
    int anularLineas(const SeleccionAnulacion& s);
    int anularCopias(const SeleccionAnulacion& s);
    Resultado bloqueoDeCopias(const SeleccionAnulacion& s);
    int anularPareja(bool deDepreciacion);
    void borrarAjustesDelMes();
    void liberarMesDeCambio(const SeleccionAnulacion& s);
    Resultado reabrirEjercicio(const SeleccionAnulacion& s);
    void escribirBitacora(const SeleccionAnulacion& s);

    // "Fecha >= ? AND Fecha < ?" of the working month, and its two dates.
    QString enElMes(const QString& columna = QStringLiteral("Fecha")) const;
    QVariantList fechasDelMes() const;

    Conexion& c_;
    ContextoAnulacion x_;
    bool administrador_ = false;
    QString direccion_, equipo_;   // the workstation, for the log row
};

} // namespace lib
