#pragma once
// The register of electronic transfers (TRANSFERENCIAELECTRONICA), owned
// here: one row per posted payment voucher of a head company that is to be
// paid by transfer, with what a bank payment file needs of it. The
// transfer window is the only place that creates, changes and deletes
// rows; the generators of the payment files only read them and move their
// status (0 registered, 1 under review, 2 written to a file under a lot).
//
//   RegistroTransferencias r(c, empresa, matriz, usuario, ano, mes);
//   QStringList elegida = catalogo(r.sqlCandidatos(), r.valoresCandidatos());
//   std::optional<Candidato> k = Candidato::desdeTextos(elegida);
//   DatosTransferencia d = r.propuesta(*k);     // account, beneficiary, amount from the ledger
//   d.FechaValor = ...; d.Observacion = ...;
//   Resultado x = r.registrar(d);               // one transaction
//   x = r.modificar(d);                         // only while the row is registered (status 0)
//   x = r.eliminar(tipo, numero, fecha);        // the same
//
// A voucher is the ledger's (Empresa, Matriz, TipoComprobante,
// NumeroComprobante) within the month of its date; the register keeps the
// number exactly as the ledger writes it, so a voucher is recognised as
// registered by equality of type and number, never through a text form in
// which a leading zero would count. The registration test is limited to the
// company and the working month.
//
// Two workstations registering one voucher: the save takes the register's
// lock (the write lock of BEGIN IMMEDIATE on SQLite, an advisory lock on
// PostgreSQL) and tests the voucher again under it; the later one is told
// the voucher is registered already. The row identity is the table's key
// besides. Nothing else is locked, and a save holds no other lock, so two
// saves cannot deadlock.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

namespace transferencia {
enum Status : int { Registrada = 0, EnRevision = 1, Procesada = 2 };
// The status as the window shows it: "" for a registered row, "EN
// REVISION", "PROCESADO"; any other value keeps `actual`.
QString textoStatus(int status, const QString& actual = QString());
// True for a row under review or processed: neither changed nor deleted.
inline bool bloqueada(int status) { return status == EnRevision || status == Procesada; }

inline constexpr int LargoObservacion = 200;

// A date as a lookup list hands it back (ISO, or day/month/year).
QDate fechaDeLista(const QString& texto);

inline const QString MsgSoloMatriz = QStringLiteral("Debe registrar las transferencias electronicas solo en casa matriz..! ");
inline const QString MsgFechaValor =
    QStringLiteral("La Fecha Valor debe ser Igual o Superior a la Fecha del Documento...!");
inline const QString MsgSinCuenta =
    QStringLiteral("El comprobante no tiene una línea en una cuenta habilitada para transferencias electrónicas...!");
inline const QString MsgSinBeneficiario =
    QStringLiteral("El comprobante no nombra un beneficiario habilitado para transferencias electrónicas...!");
inline const QString MsgMontoCero = QStringLiteral("¡El campo debe ser mayor a cero!");
inline const QString MsgYaRegistrado =
    QStringLiteral("El comprobante ya está registrado como transferencia electrónica...!");
inline const QString MsgNoModificable =
    QStringLiteral("La transferencia está en revisión o ya fue procesada: no se puede modificar.");
} // namespace transferencia

// A row of the register, in the table's column order.
struct DatosTransferencia {
    QString Empresa, Matriz;
    QString TipoComprobante;
    QString NumeroComprobante;    // as the ledger writes it
    QDate Fecha;                  // the voucher's date
    QDateTime FechaCreacion, FechaModificacion, FechaTransferencia;
    QString Usuario, UsuarioModificador, UsuarioTransferencia;
    QString Tercero;              // the beneficiary
    QString Cuenta;               // the paying ledger account
    QString NumeroCuentaEmpresa;  // its bank account number
    QString NumeroCuentaTercero, CodigoBancoTercero, Email, Contacto;
    lib::Monto Monto;
    QDate FechaValor;
    int Secuencia = 0;            // the payment file's lot; 0 until then
    QString Observacion;
    int Status = transferencia::Registrada;
    // Read with the row, never written: the account's and the
    // beneficiary's names.
    QString NombreCuenta, NombreTercero;
};

const ListaColumnas<DatosTransferencia>& columnasTransferencia();

// A row of the candidate list as the lookup list hands it back (texts in
// the list's column order: type, number, date, amount, beneficiary's
// name, author).
struct Candidato {
    QString TipoComprobante, NumeroComprobante;
    QDate Fecha;
    lib::Monto Monto;
    QString Tercero;
    QString Usuario;
    // nullopt when nothing was chosen (an empty first text) or the texts
    // are not a candidate's.
    static std::optional<Candidato> desdeTextos(const QStringList& t);
};

class RegistroTransferencias {
public:
    RegistroTransferencias(Conexion& c, QString empresa, QString matriz, QString usuario, int ano, int mes);

    // The clock of the stamps (the workstation's by default); tests fix it.
    void fijarReloj(std::function<QDateTime()> reloj) { reloj_ = std::move(reloj); }
    // Today, for a new row's value date.
    QDate hoy() const { return ahora().date(); }

    // The candidate vouchers of the working month, not registered yet, by
    // type and number: TipoComprobante, NumeroComprobante, Fecha, Monto
    // (text "0.00"), Tercero (a name), Usuario. Own vouchers give one row
    // each, the amount the sum of their payment lines; vouchers a
    // consolidation made in the company one row per payment line.
    QString sqlCandidatos() const;
    QVariantList valoresCandidatos() const;
    // The company's rows, for the lookup: TipoComprobante,
    // NumeroComprobante, Fecha, Secuencia, Cuenta, NombreCuenta,
    // NumeroCuentaEmpresa, Tercero, NombreTercero, NumeroCuentaTercero,
    // CodigoBancoTercero, FechaValor, Monto, Observacion, Status; bound to
    // valores(). Rows whose account or beneficiary is gone are not listed.
    QString sqlTransferencias() const;
    // The company's latest row (by date), the same columns with Email and
    // Contacto, without Status; bound to valores().
    QString sqlUltima() const;
    QVariantList valores() const { return {empresa_, matriz_}; }

    // A new row for the chosen candidate: the voucher, the paying account
    // of the ledger (the voucher's first line on a transfer account, its
    // "TE" lines first), the beneficiary (a transfer-enabled third party
    // the voucher names, the one the list showed first) with its bank
    // data and the line's description, the amount the list showed, status
    // 0, lot 0 and today as value date. Fields the ledger cannot give stay
    // empty (the save refuses them).
    DatosTransferencia propuesta(const Candidato& k);

    // The refusals of a save, in order: no voucher, no paying account, no
    // beneficiary, an amount not above zero (focus "txtMonto"), a value
    // date before the voucher's (transferencia::MsgFechaValor, focus
    // "txtFechaValor").
    static Resultado validar(const DatosTransferencia& d);
    static bool fechaValorValida(const QDate& valor, const QDate& documento) { return valor >= documento; }

    // Inserts the row of a new transfer (the company, the stamps and the
    // user set here), in one transaction. A voucher already registered in
    // the month is refused (transferencia::MsgYaRegistrado).
    Resultado registrar(const DatosTransferencia& d);
    // Updates amount, value date, observation and the copied account and
    // beneficiary data of the row of d's identity, while it is registered
    // (status 0): a row under review or processed is refused and keeps
    // what it holds.
    Resultado modificar(const DatosTransferencia& d);
    // Deletes the row while it is registered (status 0): sinEfecto() when
    // no such row is, a database failure as errorEliminar.
    Resultado eliminar(const QString& tipo, const QString& numero, const QDate& fecha);

    std::optional<int> status(const QString& tipo, const QString& numero, const QDate& fecha);
    std::optional<DatosTransferencia> leer(const QString& tipo, const QString& numero, const QDate& fecha);
    // The voucher is registered in the working month.
    bool registrado(const QString& tipo, const QString& numero);

private:
    QDateTime ahora() const;
    QDate desde() const { return QDate(ano_, mes_, 1); }
    QDate hasta() const { return desde().addMonths(1).addDays(-1); }
    void cuentaPagadora(DatosTransferencia& d);
    void beneficiario(DatosTransferencia& d, const QString& nombreMostrado);

    Conexion& c_;
    QString empresa_, matriz_, usuario_;
    int ano_, mes_;
    std::function<QDateTime()> reloj_;
};

} // namespace lib
