/*
 * Holds the parts of the line editor's rules that need no model: default user interaction, reading
 * typed days and numbers, and the walk through the tab order. Day texts pass through
 * diaTecleado(), which rejects mixed text before valorInicial() reads the digits.
 */
#include "journal/camposlinea.h"

#include "accounts/frmterceros.h"
#include "grid/catalogo.h"
#include "services/mensajes.h"
#include "services/utilidades.h"

namespace lib::camposlinea {

void completarInteraccion(InteraccionLinea& io, Conexion& c)
{
    // Only callbacks left empty are filled. This one captures the connection by reference, so it
    // must outlive the interaction object.
    if (!io.catalogo)
        io.catalogo = [&c](const QString& sql, const QStringList& v) { return MostrarCatalogo(c, sql, v).textos(); };
    if (!io.avisar)
        io.avisar = [](const Resultado& r) { r.mostrar(); };
    if (!io.preguntar)
        io.preguntar = [](const QString& t) {
            return Mensajes::mostrar({t, diario::TituloInformacion, Icono::Pregunta, BtnSi | BtnNo, BtnSi}) == BtnSi;
        };
    if (!io.incluirTercero)
        io.incluirTercero = [](const QString& codigo) { return frmIncTercero::incluir(codigo); };
    if (!io.hoy)
        io.hoy = [] { return QDate::currentDate(); };
}

int valorInicial(const QString& t)
{
    int v = 0;
    for (const QChar ch : t.trimmed()) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        v = v * 10 + ch.digitValue();
        // Stops long input before the int can overflow: "1234567" ends at 123456, still far beyond
        // a valid day.
        if (v > 100000)
            break;
    }
    return v;
}

int diaTecleado(const QString& t)
{
    const QString d = t.trimmed();
    for (const QChar ch : d)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
    return valorInicial(d);
}

int entero(const QStringList& r, int columna) { return r.value(columna - 1).trimmed().toInt(); }

int diasDelMes(int mes, int ano) { return DiasDelMes(mes, ano); }

QDate fechaDelDia(const QString& dia, int mes, int ano)
{
    const int d = diaTecleado(dia);
    // "31" in a month of 30 days gives a null date, as does text that diaTecleado() turned into 0.
    if (d < 1 || d > DiasDelMes(mes, ano))
        return {};
    return QDate(ano, mes, d);
}

std::optional<Campo> siguiente(const Campo* orden, int n, Campo c, const std::function<Campo(Campo)>& enOrden,
                               const std::function<bool(Campo)>& disponible)
{
    int i = 0;
    while (i < n && enOrden(orden[i]) != c)
        ++i;
    // The walk wraps and tries `c` itself last: from the third of three fields it visits the
    // first, the second, then the third.
    for (int k = 1; k <= n; ++k) {
        const Campo x = enOrden(orden[(i + k) % n]);
        if (disponible(x))
            return x;
    }
    return std::nullopt;
}

} // namespace lib::camposlinea
