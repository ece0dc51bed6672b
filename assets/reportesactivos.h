#pragma once
// The record sources of the two asset reports, built without a screen:
// the monthly adjustment and depreciation rows (crpMovAjusteDeprecActivo)
// and the fixed assets in summary or detail (crpActivoFijoRes,
// crpActivoFijoDet), with the lists of their combos. Every value is bound;
// each source begins with the company header of the session and carries
// NombreIDEmpresa.
//
//   const SentenciaReporte s = sentenciaMovAjusteDeprec(c.dialecto(), sesion(), finDeMes(2020, 2), serial);
//   ImprimirReporte(OrigenReporte::consulta(s.sql, s.parametros), ...);

#include <QDate>
#include <QString>
#include <optional>

#include "reports/encabezado.h"

namespace lib {

class Dialecto;
struct Sesion;

// The assets in service of the company with the row ('*', "TODOS"),
// ordered by their text (Serial, Descripcion = serial, a blank and the
// description).
SentenciaReporte sentenciaListaActivos(const Dialecto& d, const Sesion& s);
// The rows of MOVAJUSTEDEPRECACTIVOFIJO up to `corte`, of one asset when
// `serial` is given (an empty serial selects nothing).
SentenciaReporte sentenciaMovAjusteDeprec(const Dialecto& d, const Sesion& s, const QDate& corte,
                                          const std::optional<QString>& serial);

// The fixed-asset accounts with the row ("0", "TODOS"), ordered by code
// (Codigo, Nombre = code, " - " and name).
SentenciaReporte sentenciaTiposActivo(const Dialecto& d);

struct FiltroActivoFijo {
    QDate desde, hasta;
    std::optional<QString> cuenta;   // the asset account; none = every one
    bool mostrarCompra = true;       // the detail also lists purchases out of the range
};
// One line per purchase line of an asset bought in the range.
SentenciaReporte sentenciaActivoFijoResumen(const Sesion& s, const FiltroActivoFijo& f);
// The asset lines on the fixed-asset accounts ("152...") in the range.
SentenciaReporte sentenciaActivoFijoDetalle(const Sesion& s, const FiltroActivoFijo& f);

} // namespace lib
