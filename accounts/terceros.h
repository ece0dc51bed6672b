#pragma once
// Third parties (TERCERO): the persons and firms a journal line names,
// keyed by their tax identifier and shared by every company. The rules of
// the third-party window and of the quick-add dialog, usable without a
// screen.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "reports/encabezado.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

namespace tercero {
// The none marker: the row a line without a third party names.
inline const QString Ninguno = QStringLiteral("*");
// The buyers who are not taxpayers: the third party of a store's day lines.
inline const QString NoContribuyente = QStringLiteral("999999999");
// Widths of the columns, which are also the limits of the boxes.
inline constexpr int LargoCodigo = 15;
inline constexpr int LargoNombre = 150;
inline constexpr int LargoDireccion = 200;
inline constexpr int LargoTelefono1 = 15;
inline constexpr int LargoTelefono2 = 50;
// A new code must be longer than this once trimmed.
inline constexpr int LargoMinimoCodigo = 6;

// Person types: the position of the item in the window's list.
enum TipoPersona : int { Juridico = 0, Natural = 1, Extranjero = 2 };
// "JURIDICO", "NATURAL", "EXTRANJERO", in position order.
QStringList nombresTipoPersona();

// The bank data of a beneficiary of electronic transfers.
inline constexpr int LargoCuentaBanco = 20;     // digits, exactly, when transfers are allowed
inline constexpr int LargoCodigoBanco = 15;
inline constexpr int LargoEmail = 200;
inline constexpr int LargoContacto = 200;
// Account types of TipoCuentaBanco: 0 while none is chosen.
enum TipoCuentaBanco : int { SinTipoCuenta = 0, CuentaAhorro = 1, CuentaCorriente = 2 };

inline const QString MsgTributario = QStringLiteral("¡Existe un tercero tributario!");
inline const QString MsgLargoCuenta = QStringLiteral("La longitud de la cuenta debe se de 20 digitos...!");
inline const QString MsgEmail = QStringLiteral("Debe ser un email valido...!");
inline const QString MsgCodigoCorto = QStringLiteral("El codigo del terccero debe ser mayor a seis caracteres!");
} // namespace tercero

struct DatosTercero {
    QString Codigo;
    QString Nombre;
    QString Direccion;
    int TipoPersona = tercero::Juridico;
    QString TipoRegimen;      // a REGIMEN code
    QString Telefono1;
    QString Telefono2;
    bool SujetoAReteFuente = false;
    bool SujetoAReteIVA = false;
    bool Tributario = false;  // the tax authority: one third party at most
    // The bank data, written by the beneficiaries' window only: an empty
    // field is left out of the insert and the update, so the third
    // parties' own window keeps what is stored. With the transfer flag
    // set, the six are checked together (Terceros::guardar).
    std::optional<bool> TransferenciaElectronica;
    std::optional<QString> CuentaBanco;
    std::optional<QString> CodigoBanco;
    std::optional<int> TipoCuentaBanco;
    std::optional<QString> Email;
    std::optional<QString> Contacto;
};

// What the quick-add dialog hands back to the window that opened it. An
// empty Codigo means nothing was created; then every other field is empty
// or 0.
struct TerceroCreado {
    QString Codigo;
    QString Nombre;
    QString Telefono1;
    QString Telefono2;
    int SujetoAReteFuente = 0;
    int SujetoAReteIVA = 0;
    int TipoPersona = 0;
    int TipoRegimen = 0;      // the regime code as a number 0-255
    bool creado() const { return !Codigo.isEmpty(); }
};

class Terceros {
public:
    explicit Terceros(Conexion& c) : c_(c) {}

    // The stored form: the code normalised (capitals, no trailing blanks);
    // name, address and phones trimmed and in capitals; account number,
    // bank, e-mail and contact trimmed, and all of them empty (the type 0)
    // when the transfer flag is clear.
    static DatosTercero normalizar(const DatosTercero& d);

    // The bank data of a normalised record whose transfer flag is set:
    // account, bank, type, e-mail and contact required ("¡El campo no
    // debe estar vacío!"), the account exactly 20 digits
    // (tercero::MsgLargoCuenta, focus "txtCuenta"), the e-mail with an
    // "@" (tercero::MsgEmail, focus "txtEmail").
    static Resultado validarBancarios(const DatosTercero& d);

    // The single-holder rule of the tax-authority flag: refused (focus on
    // "chkTributario") when the flag is set and another third party
    // carries it.
    Resultado validarTributario(const QString& codigo, bool tributario);

    // Inserts (nuevo) or updates the third party, stored as normalizar()
    // gives it. Refusals: required values missing, the bank data
    // (validarBancarios), the tax-authority rule,
    // a new code of six characters or fewer once trimmed (focus on
    // "txtCodigo"). A duplicate code gives "Registro duplicado!"; an update
    // that finds no row, and any other failure, "Registros no se
    // guardaron!". Two workstations that both pass the tax-authority check
    // meet the database's unique index: the later one gets the rule's own
    // message.
    Resultado guardar(const DatosTercero& d, bool nuevo);

    // True when the third party was deleted. False when there is no such
    // row, for the none marker, and when the database refuses it (rows
    // still name it).
    Resultado eliminar(const QString& codigo);

    std::optional<DatosTercero> leer(const QString& codigo);

    // The interfaces' employees (and other third parties a sibling system
    // names): inserts, in one batch with the dialect's insert-if-missing,
    // those whose code does not exist yet; an existing one is left as it
    // stands. Codes normalised, texts trimmed and cut to the column widths
    // (quotes kept), creation time the server's. Runs inside the caller's
    // transaction; returns the rows inserted.
    static qint64 insertarSiFaltan(Conexion& c, const QVector<DatosTercero>& terceros);
    // Of the codes given, those that are not in TERCERO (normalised, in the
    // order given, each once).
    static QStringList inexistentes(Conexion& c, const QStringList& codigos);

    // The hand-over of a third party just created (its stored values).
    static TerceroCreado entrega(const DatosTercero& guardado);

    // The window's list (the regime's code as CodRegimen); the none marker
    // is never listed, a third party whose regime is missing neither.
    static QString sqlListado();
    // The same with the six bank columns (the beneficiaries' window).
    static QString sqlListadoBancario();
    // The sheet of one third party (crpTercero): short company header, no
    // tax-id label column.
    static SentenciaReporte reporte(const QString& codigo, const Sesion& s);

private:
    bool otroTributario(const QString& codigo);
    Conexion& c_;
};

} // namespace lib
