#pragma once
// The layouts and titles of the ledgers' reports, and their one way to the
// report runner.

#include <QString>
#include <QVariantList>

#include "reports/encabezado.h"

namespace lib {

inline const QString ReporteAuxiliar = QStringLiteral("crpAuxiliar.rpt");
inline const QString ReporteSaldosTerceros = QStringLiteral("crpSaldosXTerceros.rpt");
inline const QString ReporteAuxiliarExpandido = QStringLiteral("crpAuxiliarExpandido.rpt");
inline const QString ReporteAuxiliarDetallado = QStringLiteral("crpauxiliardetallado.rpt");

inline const QString TituloLibroAuxiliar = QStringLiteral("Libro Auxiliar");
inline const QString TituloSaldosTerceros = QStringLiteral("Saldos Por Terceros");
inline const QString TituloLibroAnual = QStringLiteral("Libro Auxiliar (Anual)");

// Orientations of the report runner.
constexpr int kVertical = 1;
constexpr int kHorizontal = 2;

// Previews a ledger: the routine with the run's arguments (each run writes
// its audit row), the layout from the report folder, letter paper, and the
// runner's message when no row comes back. Failures are thrown.
void imprimirLibro(const QString& rutina, const QVariantList& argumentos, const QString& archivo, const QString& titulo,
                   int orientacion = kVertical);
// Previews a book or listing: its statement with the bound values (the
// runner writes the audit row), the layout from the report folder, letter
// paper, the runner's message when no row comes back. Failures are thrown.
void imprimirListado(const SentenciaReporte& s, const QString& archivo, const QString& titulo, int orientacion = kVertical);

} // namespace lib
