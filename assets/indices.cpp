/*
 * Reads and writes one year of monthly figures in the IPC or the TRM table, as modo_ selects.
 * leerAno lays out twelve months with their locks and fills in the stored figures; guardar calls
 * it again inside its own transaction, compares the locked months with the new figures and then
 * replaces the year. Comparison and average both work on whole hundredths from centesimas, so no
 * binary fraction enters them.
 */
#include "assets/indices.h"

#include "company/controlajuste.h"
#include "company/indicesmensuales.h"
#include "database/conexion.h"
#include "database/errores.h"
#include "services/codigos.h"
#include "services/meses.h"

namespace lib {

namespace {
// The figure in hundredths (two decimals, rounded half away from zero).
std::int64_t centesimas(const Decimal& d) { return Monto::parse(d.toString(2)).value_or(Monto()).centimos(); }
} // namespace

QString IndicesMensuales::tabla() const { return tablaIndices(modo_ == Ipc ? TablaIndices::Ipc : TablaIndices::Trm); }
QString IndicesMensuales::columnaValor() const
{
    return columnaIndices(modo_ == Ipc ? TablaIndices::Ipc : TablaIndices::Trm);
}
QString IndicesMensuales::tipoAjuste() const { return modo_ == Ipc ? tipo_ajuste::inflacion() : tipo_ajuste::cambio(); }

Decimal IndicesMensuales::redondear(const Decimal& d) { return Decimal(centesimas(d), 2); }

AnoIndices IndicesMensuales::leerAno(int ano)
{
    AnoIndices a;
    const QSet<int> ajustados = ControlAjuste(c_).mesesAjustados(ano, tipoAjuste());
    // The twelve zero months come first, so month m sits at index m - 1 and a month without a row
    // reads 0,00.
    for (int m = 1; m <= 12; ++m)
        a.meses.push_back({m, ano, Decimal(0, 2), ajustados.contains(m)});
    // The table and its column are this class's own names, never typed.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT Mes, %1 FROM %2 WHERE Ano = ? ORDER BY Mes").arg(columnaValor(), tabla()), {ano});
    a.hayFilas = !r.vacio();
    for (int f = 0; f < r.cantidad(); ++f) {
        const int m = r.valor(f, 0).toInt();
        // A null or unreadable figure becomes zero, and a month outside 1 to 12 is passed over,
        // since it would index outside the list.
        if (m >= 1 && m <= 12)
            a.meses[m - 1].valor = redondear(Decimal::desdeVariant(r.valor(f, 1)).value_or(Decimal()));
    }
    return a;
}

Resultado IndicesMensuales::guardar(int ano, const QVector<Decimal>& valores)
{
    // The loop below indexes valores by month, so a list of another length is turned away first.
    if (valores.size() != 12)
        return Resultado::noGuardado();
    try {
        Transaccion t(c_);
        // The lock holds here, not only in the grid: an adjusted month keeps its figure.
        const AnoIndices antes = leerAno(ano);
        for (const MesIndice& m : antes.meses)
            if (m.ajustado && centesimas(valores[m.mes - 1]) != centesimas(m.valor))
                return Resultado::rechazo(QStringLiteral("El mes de %1 ya fue ajustado: su valor no puede cambiar!")
                                              .arg(NombresMeses().value(m.mes - 1)),
                                          QStringLiteral("SpreadBloquear"));
        QVector<Decimal> redondeados;
        for (const Decimal& v : valores)
            redondeados.push_back(redondear(v));
        reemplazarAnoIndices(c_, modo_ == Ipc ? TablaIndices::Ipc : TablaIndices::Trm, ano, redondeados);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

Decimal IndicesMensuales::promedio(const QVector<Decimal>& valores)
{
    std::int64_t suma = 0;
    for (const Decimal& v : valores)
        suma += centesimas(v);
    // Always over twelve months; half away from zero.
    const std::int64_t q = suma / 12, r = suma % 12;
    // Integer division truncates toward zero, so the remainder keeps the sum's sign. A sum of 102
    // gives 8 and remainder 6, hence 9; 100 leaves 4 and stays 8; -102 gives -9.
    const std::int64_t redondeo = (r * 2 >= 12) ? 1 : (r * 2 <= -12 ? -1 : 0);
    return Decimal(q + redondeo, 2);
}

} // namespace lib
