/*
 * Decides whether the closing box is shown and what value it takes. VerificarCierreEjercicio
 * collects the facts from the database, and casillaDeCierre turns them into the box's state
 * without any access to it, so the rule can be used with facts from elsewhere.
 */
#include "statements/cierre.h"

#include "database/conexion.h"
#include "statements/mayor.h"
#include "statements/periodo.h"

namespace lib {

EstadoCasilla casillaDeCierre(CasillaDeCierre casilla, const QString& anoTexto, int mes, int mesCierre,
                              std::optional<bool> hayCierre)
{
    const bool antes = casilla == CasillaDeCierre::AntesDelCierre;
    EstadoCasilla oculta;
    if (anoTexto.trimmed().isEmpty())
        return oculta;                       // hidden, value kept
    if (antes)
        oculta.marcada = true;               // the ordinary two-column view
    if (mes != mesCierre || !hayCierre || !anoTecleado(anoTexto))
        return oculta;
    if (!*hayCierre)
        return oculta;
    return {true, false};
}

EstadoCasilla VerificarCierreEjercicio(Conexion& c, CasillaDeCierre casilla, const QString& empresa,
                                       const QString& matriz, const QString& anoTexto, int mes)
{
    int mesCierre = 0;
    std::optional<bool> hay;
    try {
        const auto ano = anoTecleado(anoTexto);
        mesCierre = leerMesCierre(c, empresa, matriz);
        // The voucher is looked for only in the closing month of a valid period; otherwise hay
        // stays empty, which casillaDeCierre answers with a hidden box.
        if (ano && mes == mesCierre && limitesPeriodo(mes, *ano, mesCierre))
            hay = hayCierreEnMes(c, empresa, matriz, mes, *ano);
    } catch (const std::exception&) {
        // error ignored: the box is only shown or hidden; unknown leaves it as the month alone decides
        hay.reset();
    }
    return casillaDeCierre(casilla, anoTexto, mes, mesCierre, hay);
}

} // namespace lib
