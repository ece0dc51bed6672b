#pragma once
// The counterpart voucher in the work table CONSOLIDACION: the rows that
// share one originating company pair (EmpresaC, MatrizC), one target pair
// (Empresa, Matriz) and one user. Every statement here selects by all five
// (ClaveConsolidacion); a line further by Linea, a keyed line with its
// generated rows by GrupoLinea.
//
// The grid read left-joins the catalogues, so that a line whose account,
// third party, document type or voucher type has no catalogue row still
// shows (and counts in the totals, as the approval's balance check counts
// it).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "database/monto.h"
#include "journal/lineas.h"

namespace lib {

class Conexion;

struct ClaveConsolidacion {
    QString EmpresaC, MatrizC, Empresa, Matriz, Usuario;
    // The five values, normalised, in the order "EmpresaC = ? AND MatrizC =
    // ? AND Empresa = ? AND Matriz = ? AND Usuario = ?".
    QVariantList valores() const;
    static QString condicion(const QString& alias = QString());
};

// One row of the counterpart voucher: the 25 grid columns, then the
// header values its row carries.
struct LineaConsolidacion : LineaTrabajo {
    int Tipo = 0;             // 1: the mirror row of a journal line

    QVector<QVariant> celdas() const;
};

// The header of a counterpart voucher found for a journal line.
struct EncabezadoConsolidacion {
    QString TipoComprobante, NombreComprobante, NumeroComprobante, Empresa, NombreEmpresa;
};

class Consolidaciones {
public:
    explicit Consolidaciones(Conexion& c) : c_(c) {}

    static QString sql();
    QVector<LineaConsolidacion> leer(const ClaveConsolidacion& k);
    // Highest Linea / GrupoLinea of the voucher plus 1; 1 when it has none.
    int siguienteLinea(const ClaveConsolidacion& k);
    int siguienteGrupo(const ClaveConsolidacion& k);
    // A row of the voucher that belongs to the journal line.
    std::optional<EncabezadoConsolidacion> encabezado(const ClaveConsolidacion& k, int lineaPertenece);
    // The first voucher type flagged for consolidation (code, name).
    std::optional<std::pair<QString, QString>> tipoConsolidacion();
    // Name and receivable account of a company of the group.
    std::optional<QString> nombreEmpresa(const QString& codigo, const QString& matriz);
    QString cuentaPorCobrar(const QString& codigo, const QString& matriz);

private:
    int siguiente(const char* columna, const ClaveConsolidacion& k);
    Conexion& c_;
};

} // namespace lib
