#pragma once
// The rules over the line editor's fields that the journal entry
// (ModeloRegistro) and the intercompany counterpart editor
// (ModeloConsolidacion) share: the day of a line, the tab order, the line
// checks before a save and what a failed check does. Each model keeps its
// own state; these take it through the model's public fields or as
// parameters where the two differ on purpose.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "database/conexion.h"
#include "database/textos.h"
#include "journal/consultas.h"
#include "journal/diario.h"
#include "journal/modelolinea.h"
#include "services/resultado.h"

namespace lib {
class Conexion;
}

namespace lib::camposlinea {

// The user's side of an editor where the caller gave none: the lookup list
// on `c`, the message service, the Yes/No question titled "Información",
// the quick-add dialog of a third party, the workstation's date.
void completarInteraccion(InteraccionLinea& io, Conexion& c);

// The number at the start of a text, in ASCII digits ("07" 7, "x1" 0).
int valorInicial(const QString& t);
// The day a text of ASCII digits only holds, blanks around ignored ("07"
// 7); 0 for any other text ("5x", a day in other scripts' digits), which
// no month has.
int diaTecleado(const QString& t);
// A whole-number column (1-based) of a lookup row; 0 when empty.
int entero(const QStringList& r, int columna);
// The date of the day typed in the working month; null when the day is
// not one of the month.
QDate fechaDelDia(const QString& dia, int mes, int ano);
int diasDelMes(int mes, int ano);

// The field after `c` in the tab order `orden` (each entry mapped through
// `enOrden`, which may put another control in its place) that can take the
// focus; nullopt when none can.
std::optional<Campo> siguiente(const Campo* orden, int n, Campo c, const std::function<Campo(Campo)>& enOrden,
                               const std::function<bool(Campo)>& disponible);

// The open document the user picks for the line's account, third party,
// document type and number: its balance up to the line's day (the month's
// last day while the day is not valid: the day is checked at saving),
// after the company's closing date. Empty when none was picked.
template <class Modelo>
QStringList elegirSaldoDocumento(Modelo& m)
{
    const ContextoLinea& x = m.contextoLinea();
    QDate hasta = fechaDelDia(m.texto(Campo::Dia), x.MesProceso, x.AnoProceso);
    if (const int dias = diasDelMes(x.MesProceso, x.AnoProceso); !hasta.isValid() && dias > 0)
        hasta = QDate(x.AnoProceso, x.MesProceso, dias);
    Conexion& c = m.conexion();
    const std::optional<QDate> cierre = ConsultasDiario(c).fechaCierre(x.EmpresaActual, x.MatrizActual);
    const Consulta q = consulta::saldosDocumento(c.dialecto(), x.EmpresaActual, x.MatrizActual,
                                                 m.texto(Campo::Cuenta), m.texto(Campo::Tercero),
                                                 m.texto(Campo::TipoDocumento), m.texto(Campo::NumeroDocumento),
                                                 cierre.value_or(QDate()), hasta);
    return m.interaccionLinea().catalogo(q.sql, q.valores);
}

// The line checks, in this order: the voucher type (`sinComprobante`, the
// editor's own refusal when it has none), the day of the month (`dias`
// days), the account, and each enabled field of third party, document
// type and number and concept; last the fixed asset of an asset line
// (`faltaActivo`), which sends the user to its dialog.
template <class Modelo>
Resultado validarLinea(const Modelo& m, int dias, const Resultado& sinComprobante, bool faltaActivo)
{
    auto falla = [](const QString& t, Campo c) {
        return Resultado::rechazo(t, nombreControl(c), diario::TituloInformacion);
    };
    const QString n = QString::number(dias);
    if (m.texto(Campo::NombreComprobante).isEmpty())
        return sinComprobante;
    if (m.texto(Campo::Dia).isEmpty())
        return falla(diario::MsgSeleccioneDia + n + QLatin1Char('!'), Campo::Dia);
    const int dia = diaTecleado(m.texto(Campo::Dia));
    if (dia < 1 || dia > dias)
        return falla(diario::MsgDiaEntre + n + QLatin1Char('!'), Campo::Dia);
    if (m.texto(Campo::NombreCuenta).trimmed().isEmpty())
        return falla(diario::MsgSeleccioneCuenta, Campo::Cuenta);
    if (m.habilitado(Campo::Tercero) && m.texto(Campo::NombreTercero).trimmed().isEmpty())
        return falla(diario::MsgSeleccioneTercero, Campo::Tercero);
    if (m.habilitado(Campo::TipoDocumento) && m.texto(Campo::NombreDocumento).trimmed().isEmpty())
        return falla(diario::MsgSeleccioneDocumento, Campo::TipoDocumento);
    if (m.habilitado(Campo::NumeroDocumento) && m.texto(Campo::NumeroDocumento).trimmed().isEmpty())
        return falla(diario::MsgSeleccioneNumero, Campo::NumeroDocumento);
    if (m.habilitado(Campo::Concepto) && m.texto(Campo::Concepto).trimmed().isEmpty())
        return falla(diario::MsgSeleccioneConcepto, Campo::Concepto);
    // The free texts fit their columns of the line's table, whichever
    // engine: the same widths in REGISTRO and CONSOLIDACION.
    const QHash<QString, int>& anchos = m.conexion().anchosTexto(QStringLiteral("REGISTRO"));
    for (const auto& [campo, columna] : {std::pair{Campo::NumeroDocumento, "documento"},
                                         std::pair{Campo::Documento2, "documento2"},
                                         std::pair{Campo::Documento3, "documento3"},
                                         std::pair{Campo::Descripcion, "descripcion"}})
        if (const QString motivo = motivoTextoNoAdmitido(m.texto(campo), anchos.value(QLatin1String(columna)));
            !motivo.isEmpty())
            return falla(diario::MsgTextoNoAdmitido.arg(motivo), campo);
    if (faltaActivo)
        return Resultado::rechazo(diario::MsgFaltaActivo, diario::FocoActivoFijo, diario::TituloInformacion);
    return Resultado::exito();
}

// An amount text that is no amount, refused on its field; then both
// amounts zero while both can be typed: refused on the debit.
template <class Modelo>
Resultado validarMonto(const Modelo& m)
{
    for (const Campo x : {Campo::Debito, Campo::Credito})
        if (!m.texto(x).trimmed().isEmpty() && !leerMonto(m.texto(x), m.separadores))
            return Resultado::rechazo(diario::MsgMontoNoValido.arg(m.texto(x).trimmed()), nombreControl(x),
                                      diario::TituloInformacion);
    const Monto d = leerMonto(m.texto(Campo::Debito), m.separadores).value_or(Monto());
    const Monto c = leerMonto(m.texto(Campo::Credito), m.separadores).value_or(Monto());
    if (d.esCero() && c.esCero() && m.habilitado(Campo::Debito) && m.habilitado(Campo::Credito))
        return Resultado::rechazo(diario::MsgMontoCero, nombreControl(Campo::Debito), diario::TituloInformacion);
    return Resultado::exito();
}

// The line checks of a save (`linea`, then `monto`): a missing fixed asset
// tells its message and opens the asset dialog, nothing else happening;
// another refusal focuses its field (the amount's, the debit). nullopt
// when both passed and the save goes on.
template <class Modelo>
std::optional<Resultado> revisarAntesDeGuardar(Modelo& m, Resultado linea, const std::function<Resultado()>& monto,
                                               const std::function<void(Campo)>& enfocar)
{
    if (!linea) {
        if (linea.foco() == diario::FocoActivoFijo) {
            // The message first, then the dialog to complete the asset.
            m.interaccion().avisar(linea);
            if (m.interaccion().mostrarActivoFijo)
                m.interaccion().mostrarActivoFijo(m.activoFijo());
            return Resultado::sinEfecto();
        }
        if (const auto c = campoDeControl(linea.foco()))
            enfocar(*c);
        return linea;
    }
    if (Resultado r = monto(); !r) {
        enfocar(Campo::Debito);
        return r;
    }
    return std::nullopt;
}

} // namespace lib::camposlinea
