#pragma once
// Approval of the pending voucher into the ledger: the checks before the
// question (lines, balance, the counterpart lines per company and type)
// and the one transaction that posts the voucher under its number, posts
// the child vouchers its intercompany lines make in the other companies of
// the group, removes the work and counterpart lines and writes the approval
// log row. A plain service: the window asks the question between
// revisar() and aprobar(), prints and resets after the commit.
//
//   AprobacionComprobante a(c, contexto);
//   if (Resultado r = a.revisar(lineas, debito, credito); !r) { r.mostrar(w); return; }
//   if (!preguntar(aprobacion::PreguntaAprobar)) return;
//   ComprobanteAprobado hecho;
//   if (Resultado r = a.aprobar({tipo, numero, creador, fechaDoc}, hecho); !r) { r.mostrar(w); return; }
//   // hecho.numero is the voucher's number (new or kept)
//
// Kinds of voucher: a new one (empty number) draws its number; a reopened
// one (its work lines carry its number) first deletes its posted lines and
// the child vouchers generated from it, then goes back under the same
// number. Every number is drawn inside the transaction, so a rollback
// gives them all back. The numbers are drawn together, in order of type,
// company and head company, before the first write: two approvals never
// wait on each other's counters in a circle.

#include <QDate>
#include <functional>
#include <QString>
#include <QVector>

#include "database/monto.h"
#include "journal/modeloregistro.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

namespace aprobacion {
inline const QString MsgDifieren = QStringLiteral("¡Los débitos y créditos difieren!");
inline const QString MsgConsolidacionInicio = QStringLiteral("¡Debitós y creditós de consolidación de empresa : ");
inline const QString MsgConsolidacionFin = QStringLiteral(" difieren!");
inline const QString PreguntaAprobar = QStringLiteral("Desea aprobar el comprobante? ");
inline const QString MsgErrorInsercion =
    QStringLiteral("Error en insercción de datos... notifique al departamento de sistemas...!");
inline const QString TituloError = QStringLiteral("Error");
} // namespace aprobacion

// The result of the check of the counterpart lines.
struct CuadreConsolidacion {
    bool hayLineas = false;   // the user has counterpart lines of the company
    bool cuadra = true;       // every target company balances, type by type
    QString empresa;          // the first target company that does not
};

// The voucher the window hands over: the type field, the number label (empty
// for a new voucher), the creator and the document date shown.
struct ComprobanteAprobar {
    QString tipo;
    QString numero;
    QString usuarioCreador;
    QDate fechaDoc;
};

// One child voucher posted.
struct ComprobanteHijo {
    QString empresa, matriz, tipo, numero;
};

struct ComprobanteAprobado {
    QString numero;                 // the number the voucher was posted under
    bool nuevo = false;
    QVector<ComprobanteHijo> hijos;
};

class AprobacionComprobante {
public:
    AprobacionComprobante(Conexion& c, ContextoRegistro contexto);

    // The checks before the question, which only read. A success means ask
    // the question; Resultado::sinEfecto() (no text) that there is nothing
    // to post; a refusal its message (debits and credits differ, or a
    // target company's counterpart lines do not balance).
    Resultado revisar(int lineas, const Monto& debito, const Monto& credito);

    // The documents that lines of the voucher create (a creation date) and
    // that posted lines already hold, the reopened voucher itself aside:
    // the warning naming each with every voucher that holds it, shown
    // before the question; success when none; a database failure as an
    // error.
    Resultado documentosRegistrados(const ComprobanteAprobar& v);

    // The counterpart lines of the user in the company, balanced per target
    // company and child-voucher type (the first unbalanced company, in code
    // order).
    CuadreConsolidacion ValidarCuadreConsolidacion();

    // The transaction. Refusals: the month locked since the login (for a
    // user who is not an administrator), an insert of no row (the insert
    // message, title "Información"); any database failure rolls everything
    // back and comes as a refusal with its description, title "Error".
    Resultado aprobar(const ComprobanteAprobar& v, ComprobanteAprobado& hecho);

    // The approval log row: company, head company, type, number, user and
    // the server's time. No error handling of its own.
    static void RegistrarAprobacion(Conexion& c, const QString& usuario, const QString& empresa, const QString& matriz,
                                    const QString& tipo, const QString& numero);

    // Test hook: runs after the parent lines were inserted (a failure
    // thrown there must roll everything back).
    std::function<void()> despuesDeInsertar;

private:
    struct Grupo {
        QString empresa, matriz, tipo, numero;   // numero: kept, drawn, or empty until drawn
    };
    QVector<Grupo> gruposHijos(bool reabierto);
    void borrarPublicado(const QString& tipo, const QString& numero);
    int insertarPadre(const QString& tipo, const QString& numero, bool forzarTasa);
    int insertarHijo(const Grupo& g, const QString& tipoPadre, const QString& numeroPadre, bool reabierto,
                     const QDate& fechaDoc, const QString& creador);
    QVariantList mes() const;

    Conexion& c_;
    ContextoRegistro x_;
};

} // namespace lib
