#pragma once
// The print of an approved payment voucher (a voucher whose type has the
// Egreso flag): the voucher alone, the voucher with its cheque printed on
// the cheque printer, or the voucher with its electronic-transfer
// document; the voucher's consolidation copies print with it. The records
// given to the report runner, the beneficiary, the cheque's figures and
// the order of the runner's calls, usable without a screen.
//
// Every "first line" below is the voucher's own line with the lowest
// Linea, before any copy (the copies by company, then Linea).

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "reports/encabezado.h"
#include "database/monto.h"
#include "reports/imprimir.h"
#include "services/resultado.h"
#include "vouchers/cheques.h"

namespace lib {

class Conexion;
struct Sesion;

// The five inputs the approval sets before it shows the print.
struct EntradasComprobante {
    QString UsuarioComp;  // the voucher's user as stored in MOVIMIENTO.Usuario
    int AnoComp = 0;
    int MesComp = 0;
    QString TipoComp;
    QString NumeroComp;
};

enum class ModoImpresion {
    Comprobante = 1,  // the voucher alone
    Documento = 2,    // the voucher and the electronic-transfer document
    Cheque = 3,       // the voucher and its cheque
};

// What the user chose in the window.
struct OpcionesImpresion {
    ModoImpresion modo = ModoImpresion::Comprobante;
    QString beneficiario;            // the beneficiary box
    bool mostrarBeneficiario = false;// "Mostrar beneficiario en comprobante"
    QString observacion;
    QString formatoCheque;           // the chosen book's layout (NombreFormatoCheque)
    int orientacionCheque = 0;       // its orientation (0 until read)
    QString impresoraCheque;         // the cheque printer as read (LeerImpresoraCheque)
};

// One call to the report runner, with its arguments in the runner's order.
struct LlamadaReporte {
    OrigenReporte origen;
    QString ruta;
    QString titulo;
    int modo = ReporteVistaPrevia;
    int orientacion = 1;
    QString impresora;
    bool mostrarMensaje = false;
    int papel = 1;
    QString orden;
};

// The calls of one print: those made while the window is open (the
// cheque), and those made once it has closed (the copies, the voucher).
struct PlanImpresion {
    QVector<LlamadaReporte> antesDeCerrar;
    QVector<LlamadaReporte> despuesDeCerrar;
};

// A ledger line the cheque figures come from.
struct LineaPago {
    int Linea = 0;
    QString Cuenta;
    Monto monto;   // debit plus credit
    QDate Fecha;
};

// The text followed by " *" until it is `ancho` long in pairs: (ancho -
// length) pairs, none when the text is as long or longer.
QString RellenarAsteriscos(const QString& texto, int ancho);

namespace impresion_comprobante {
inline constexpr int AnchoLetras = 120;
inline constexpr int LargoBeneficiario = 50;
inline constexpr int LargoObservacion = 200;
inline const QString MsgSinBeneficiario = QStringLiteral("Selecione un beneficiario!");
inline const QString MsgSinChequera = QStringLiteral("Selecione un formato de cheque de banco!");
inline const QString TituloValidacion = QStringLiteral("Informacion");
} // namespace impresion_comprobante

class ImpresionComprobante {
public:
    ImpresionComprobante(Conexion& c, const Sesion& s, EntradasComprobante e);

    // The name of the third party of the voucher's first line (else of its
    // copies' first line) that names one, on a payment document type, with
    // an amount; empty when none.
    QString BeneficiarioComprobante();

    // The cheque line: the first own line on a bank account ("1110") with a
    // cheque document type whose third party exists.
    std::optional<LineaPago> lineaCheque();
    // The line the payment amount and its words come from: the cheque line
    // when there is one, else the first own line on an "11" account.
    std::optional<LineaPago> lineaPago();
    // The first own line whose account begins with the prefix.
    std::optional<LineaPago> primeraLinea(const QString& prefijo);
    // The amount in words, padded with " *" to the cheque's width; empty
    // without a payment line.
    QString palabras(const std::optional<LineaPago>& pago) const;

    // Voucher record (crpComprobante, 32 columns): the own lines, the
    // copies (grouped per line), or both, ordered by CriterioOrden, company
    // name (and Linea when both).
    SentenciaReporte registroComprobante(bool propias, bool copias);
    // Payment record (crpComprobanteCheque, crpComprobanteTransferencia,
    // 28 columns): every own line. `modoCheque` puts the words and the
    // payment amount in; the transfer document has no words and "0.00".
    SentenciaReporte registroPago(const OpcionesImpresion& o, const QString& nombreBeneficiario, bool modoCheque);
    // Cheque record (the cheque layout, 8 columns): at most the cheque line.
    SentenciaReporte registroCheque(const OpcionesImpresion& o);

    // 2 (landscape, full page) for a type that reads as the number 2, else 1
    // (the half-page layouts); a type that is no number gives 1.
    static int orientacionComprobante(const QString& tipo);
    // The checks of the cheque mode, in order, focus on the box at fault;
    // any other mode passes.
    static Resultado validarImpresion(ModoImpresion modo, const QString& beneficiario, const QString& chequera);

    // Every call of the print, in the order the runner gets them, with
    // report paths in `carpetaReportes`. The cheque layout's name must be a
    // file of the report folder (ErrorReporte otherwise).
    PlanImpresion planificar(const OpcionesImpresion& o, const QString& nombreBeneficiario, const QString& carpetaReportes);

private:
    // "M.Empresa = ? AND ..." of the own lines and of the copies, with values.
    QString propias() const;
    QVariantList valoresPropias() const;
    QString copias() const;
    QVariantList valoresCopias() const;
    std::optional<LineaPago> primera(const QString& condicion, const QVariantList& valores);

    Conexion& c_;
    const Sesion& s_;
    EntradasComprobante e_;
};

// Runs one call on the report runner.
void ejecutarLlamada(const LlamadaReporte& l);

} // namespace lib
