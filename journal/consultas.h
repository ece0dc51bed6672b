#pragma once
// The statements of journal entry's lookups and the queries of its line
// checks. A lookup is a statement with its values for the lookup list
// (MostrarCatalogo): every typed text is a bound value, codes go in
// normalised, a prefix lookup binds the normalised text followed by "%",
// and the option "SinMsj" keeps an empty result from showing a message.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "database/monto.h"

namespace lib {

class Conexion;
class Dialecto;

// A statement and the values of its markers, for the lookup list.
struct Consulta {
    QString sql;
    QStringList valores;
};

// An entry of a value list ('TIPO', 'DESTINO').
struct EntradaLista {
    int codigo = 0;
    QString descripcion;
};

// The posted line a document number was already used on.
struct DocumentoRegistrado {
    QString tipoComprobante;
    QString numeroComprobante;
    int ano = 0;
    int mes = 0;
};

// A document of the user's work lines that posted lines already hold, with
// every voucher that holds it.
struct DocumentoRepetido {
    QString tipoDocumento, documento, tercero;   // tercero: "*" none
    QVector<DocumentoRegistrado> comprobantes;
};

// The warning of a document already posted: "El documento existe en el
// siguiente comprobante...!" and each voucher's type, number and period,
// on lines of single carriage returns, a blank line before each voucher.
QString avisoDocumentoExiste(const QVector<DocumentoRegistrado>& comprobantes);
// The same for several documents, each named before its vouchers.
QString avisoDocumentosExisten(const QVector<DocumentoRepetido>& documentos);

// The withholding settings and the VAT rates in force over a month.
struct ParametrosImpuesto {
    bool hayParametro = false;          // PARAMETRO has its row
    int aplicaRetencionBase = 0;        // AplicaRetBase (0 without the row)
    Decimal porcentajeRetIVA;           // PorcRetIVA (only with the row)
    Decimal tasaImpuesto;               // Impuesto of the period that covers the month, 0 when none
    Decimal tasaImpuesto2;
};

namespace consulta {

// Columns of the account lookups, by position (1-based), as both
// statements list them.
enum ColumnaCuenta : int {
    CtaCodigo = 1, CtaNombre, CtaEsPadre, CtaCentroCosto, CtaManejaTerc, CtaManejaDoc, CtaActivoFijo,
    CtaAjustDifCambio, CtaControlPago, CtaManejaRetIVA, CtaCuentaRetIVA, CtaConsolidacion, CtaManejaDocAnexos,
    CtaManejaReteFuente, CtaStatusLista, CtaStatus
};
// Columns of the concept lookups.
enum ColumnaConcepto : int {
    ConCodigo = 1, ConDescripcion, ConBasePJ, ConBasePN, ConDeduccionPJ, ConDeduccionPN, ConPorcentajePJ,
    ConPorcentajePN, ConAliasPJ, ConAliasPN, ConCuentaPJ, ConCuentaPN
};

// Voucher types whose code begins with the text ('*' and '999' never).
Consulta comprobante(const QString& tecleado);
// ValidarCuenta: the ordinary accounts beginning with the text, plus the
// intercompany receivable accounts the company may post to: a branch its
// own one (`cuentaPorCobrar`), a head company those of the active
// companies of its own group.
Consulta cuenta(const QString& tecleado, bool esSucursal, const QString& cuentaPorCobrar, const QString& matriz);
// BuscarCuenta: the account of that exact code, whatever its status.
Consulta cuentaExacta(const QString& codigo);
// Third parties beginning with the text, ordered by name ('*' never).
Consulta tercero(const QString& tecleado);
// The third party of that exact code.
Consulta terceroExacto(const QString& codigo);
// Document types beginning with the text ('*' never).
Consulta documento(const QString& tecleado);
// The ISLR concepts linked to the account, beginning with the text.
Consulta conceptoCuenta(const Dialecto& d, const QString& cuenta, const QString& tecleado);
// The concept of that exact code, without the account restriction.
Consulta concepto(const Dialecto& d, const QString& codigo);
// The open documents of an account and third party: posted lines after
// `desde` (none: from the first) up to `hasta`, grouped by document, the
// balance shown positive; with a document number, only the documents
// beginning with it of that document type.
Consulta saldosDocumento(const Dialecto& d, const QString& empresa, const QString& matriz, const QString& cuenta,
                         const QString& tercero, const QString& tipoDocumento, const QString& numero,
                         const QDate& desde, const QDate& hasta);

// The value list statement: code as a whole number, description, by
// description; its one value is the list's name.
QString sqlLista(const Dialecto& d);

} // namespace consulta

// A row of the concept lookups read for a third party's person type: the
// six values (an empty text is 0) and, for a known person type (0 the PJ
// columns, 1 and 2 the PN ones), the alias code and withholding account.
struct ConceptoElegido {
    QString codigo, descripcion;
    Monto basePJ, basePN, deduccionPJ, deduccionPN;
    Decimal porcentajePJ, porcentajePN;
    bool tipoConocido = false;
    QString alias, cuentaRetencion;
};
ConceptoElegido leerConcepto(const QStringList& fila, int tipoPersona);

class ConsultasDiario {
public:
    explicit ConsultasDiario(Conexion& c) : c_(c) {}

    // Every voucher whose posted lines (no placeholder row) of the company
    // hold that document type and number, and that third party when one is
    // given; by period, type and number.
    QVector<DocumentoRegistrado> documentoRegistrado(const QString& empresa, const QString& matriz,
                                                     const QString& tercero, const QString& tipoDocumento,
                                                     const QString& documento);
    // The same check for each document of the user's work lines in the
    // company: those of voucher type `tipo` (every type when empty), only
    // the lines that create their document (a creation date) when
    // `soloCreados`. The voucher `excluido` (type and number) of month
    // mes/ano, reopened by these lines, does not count.
    struct Excluido {
        QString tipo, numero;
        int ano = 0, mes = 0;
    };
    QVector<DocumentoRepetido> documentosRepetidos(const QString& empresa, const QString& matriz, const QString& usuario,
                                                   const QString& tipo, bool soloCreados,
                                                   const std::optional<Excluido>& excluido = std::nullopt);
    // The settings row's withholding values and the rates of the period
    // that covers the whole month.
    ParametrosImpuesto parametrosImpuesto(int mes, int ano);
    // Is there a value-list table?
    bool hayTablaValores();
    QVector<EntradaLista> lista(const QString& idTabla);
    // The company of the group whose receivable account is `cuenta`.
    std::optional<QString> empresaDeCuenta(const QString& cuenta, const QString& matriz);
    // More than one company (the head company included) in the group.
    bool grupoConVariasEmpresas(const QString& matriz);
    // The closing day of the company's fiscal year (last day of its closing
    // month in its closing year); nullopt when the row or either value is
    // missing.
    std::optional<QDate> fechaCierre(const QString& empresa, const QString& matriz);

private:
    Conexion& c_;
};

// A cents expression as "0.00" text, exact on both engines.
QString centimosComoTexto(const Dialecto& d, const QString& expr);

} // namespace lib
