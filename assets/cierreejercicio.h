#pragma once
// The year-end closing of a company.
//
// CierreDelEjercicio closes the fiscal year FechaInicial ... FechaFinal:
// it posts one '099' voucher dated FechaFinal that brings to zero the
// balance over the year of every result account (classes 4 to 7, the
// classes whose balances make the year's result in the financial
// statements), account by account, third party and cost centre, and
// carries the net result to PARAMETRO's UtilidadEjercicio (a profit) or
// PerdidaEjercicio (a loss); then it opens the next year with one '999'
// voucher (opening balances) dated the day after FechaFinal, holding the
// year's balance of every account outside the result classes (the
// balance-sheet classes 1 to 3, the result now among them, and the
// memorandum accounts of classes 8 and 9) by third party and cost centre,
// its foreign currency too: the financial statements and the adjustment
// runs read a fiscal year from its first month's opening balances, so the
// first month's trial balance of the new year carries every such account
// as the closing month left it. Numbers are drawn
// as every voucher's, and EMPRESA.Ano becomes the year of FechaFinal. The checks behind codes 1 to
// 8 come first and write nothing:
//   1 a voucher of the company is pending in the journal (REGISTRO);
//   2 the company's last closing already reaches FechaFinal, or a '099'
//     voucher that still carries amounts is dated on it (a voided closing
//     does not count: the voiding reopens the year);
//   3 PARAMETRO lacks the profit or the loss account;
//   4, 5 the closing month lacks its inflation or exchange adjustment,
//     checked when PARAMETRO's CierreAjusteInflacion or
//     CierreAjusteDifCambio is 1;
//   6 another user has a session open in the company (SESIONUSUARIO);
//   7 no third party carries the tax-authority flag (it stands on the
//     lines of the result accounts that carry third parties);
//   8 the closing month is locked.
// Runs on the caller's connection inside the caller's transaction; a
// database failure throws ErrorBD.
//
// CierreEjercicio::ejecutar is the whole run in one transaction: the
// opening of the next year for the company (AbrirAnoSiguiente),
// then the closing; a refusal or a failure rolls both back. Its statements
// run without the connection's time limit. Before the transaction it takes
// the company's closing turn (services/turnoproceso.h): a second
// workstation closing the same company meanwhile is refused with "El
// cierre del ejercicio ya está en ejecución: lo ejecuta el usuario ... en
// el equipo ... desde ...", and one that comes after finds the year closed
// (code 2).
//
//   CierreEjercicio k(c, empresa, matriz, usuario);
//   const std::optional<FechasCierre> f = k.fechas();     // from EMPRESA
//   ControlCierre control;
//   const Resultado r = k.ejecutar(*f, avance, &control);

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "assets/fechascierre.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

enum class ControlCierre : int {
    Exito = 0,
    ComprobantePendiente = 1,
    CierreExistente = 2,
    SinCuentasResultado = 3,
    SinAjusteInflacion = 4,
    SinAjusteDifCambio = 5,
    UsuariosActivos = 6,
    SinTerceroTributario = 7,
    MesBloqueado = 8,
};

// The stage of a long run and the count of its work (lines, accounts).
using AvanceCierre = std::function<void(const QString& etapa, qint64 cantidad)>;

ControlCierre CierreDelEjercicio(Conexion& c, const QDate& FechaInicial, const QDate& FechaFinal,
                                 const QString& Empresa, const QString& Matriz, const QString& Usuario,
                                 const AvanceCierre& avance = {}, QString* numero = nullptr);

// The message of a code: success only for an explicit 0; 1 to 7 their own
// texts; any other "Error en proceso de cierre.. El Cierre no procede !
// Error Nº " and the code.
QString mensajeCierre(int control);

class CierreEjercicio {
public:
    CierreEjercicio(Conexion& c, QString empresa, QString matriz, QString usuario);
    // From the company's closing month and last closing year; nullopt when
    // the company has no row or either is missing.
    std::optional<FechasCierre> fechas();
    // The run: success, a refusal with the code's message (control set),
    // or the failure of the opening ("Registro duplicado...!" /
    // "Registros no se guardaron...!", then "Error abriendo el año ...")
    // or of the closing (the step it stopped at and what happened,
    // mensajeError).
    Resultado ejecutar(const FechasCierre& f, const AvanceCierre& avance = {}, ControlCierre* control = nullptr,
                       QString* numero = nullptr);

private:
    Conexion& c_;
    QString empresa_, matriz_, usuario_;
};

} // namespace lib
