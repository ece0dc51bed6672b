/*
 * Turns ledger sums per account into statement figures. A line's voucher type and its side of the
 * month pick one bucket, a bit mask then picks which buckets count, and the roll-up adds each
 * account into its shorter codes. The functions share no state, so the same input gives the same
 * figures.
 */
#include "statements/saldos.h"

#include <QSet>

namespace lib {

Cubeta cubetaDe(const QString& tipoComprobante, bool delMes)
{
    if (tipoComprobante == tipo_comprobante::saldosIniciales())
        return delMes ? MesApertura : AntesApertura;
    if (tipoComprobante == tipo_comprobante::cierre())
        return delMes ? MesCierre : AntesCierre;
    return delMes ? MesOtros : AntesOtros;
}

Monto SumasCuenta::debitos(Cubetas c) const
{
    Monto m;
    for (int i = 0; i < CantidadCubetas; ++i)
        if (c & (1u << i))
            m += debito[size_t(i)];
    return m;
}

Monto SumasCuenta::creditos(Cubetas c) const
{
    Monto m;
    for (int i = 0; i < CantidadCubetas; ++i)
        if (c & (1u << i))
            m += credito[size_t(i)];
    return m;
}

void SumasCuenta::sumar(const SumasCuenta& o)
{
    for (size_t i = 0; i < debito.size(); ++i) {
        debito[i] += o.debito[i];
        credito[i] += o.credito[i];
    }
}

Cifras& Cifras::operator+=(const Cifras& o)
{
    apertura += o.apertura;
    debitos += o.debitos;
    creditos += o.creditos;
    return *this;
}

bool RangoClases::contiene(const QString& codigo) const
{
    // With bounds "1" and "4", the code "3999" is inside, while "4" and "41" are out.
    if (!desde.isEmpty() && codigo < desde)
        return false;
    if (!hasta.isEmpty() && !(codigo < hasta))
        return false;
    return true;
}

QStringList codigosDeCuenta(const QString& cuenta, int largoFino)
{
    QStringList l;
    for (const int n : {1, 2, 4, 6, largoFino}) {
        const QString c = cuenta.left(n);
        // A 6-character account such as "110103" with `largoFino` 8 is cut to itself twice;
        // without this test acumular would add its amounts twice to that code.
        if (!c.isEmpty() && !l.contains(c))
            l << c;
    }
    return l;
}

QHash<QString, Cifras> acumular(const SumasMayor& mayor, const RangoClases& clases, int largoFino, Cubetas apertura,
                                Cubetas mes)
{
    QHash<QString, Cifras> r;
    for (auto it = mayor.constBegin(); it != mayor.constEnd(); ++it) {
        if (!clases.contiene(it.key()))
            continue;
        Cifras f;
        f.apertura = it->saldo(apertura);
        f.debitos = it->debitos(mes);
        f.creditos = it->creditos(mes);
        for (const QString& c : codigosDeCuenta(it.key(), largoFino))
            r[c] += f;
    }
    return r;
}

bool pasaNivel(const QString& codigo, int largoNivel, bool conClase)
{
    if (codigo.isEmpty() || codigo.size() > largoNivel)
        return false;
    return conClase || codigo.size() != 1;
}

bool dentroDelRango(const QString& codigo, const QString& desde, const QString& hasta)
{
    if (desde.isEmpty() || hasta.isEmpty())
        return true;
    // From "1" to "2" the code "11" is inside but "21" is not, since it sorts after "2".
    return !(codigo < desde) && !(hasta < codigo);
}

QVector<bool> codigosRaiz(const QStringList& codigos)
{
    const QSet<QString> todos(codigos.cbegin(), codigos.cend());
    QVector<bool> r(codigos.size(), true);
    for (int i = 0; i < codigos.size(); ++i)
        for (int n = 1; n < codigos[i].size(); ++n)
            if (todos.contains(codigos[i].left(n))) {
                r[i] = false;
                break;
            }
    return r;
}

QStringList codigosPropios(const QString& cuenta)
{
    QStringList l;
    // Lengths go one by one: "33010201" gives 3301, 33010, 330102, 3301020 and 33010201. An empty
    // account starts at 0 and adds nothing.
    for (int n = std::min<int>(4, int(cuenta.size())); n <= cuenta.size(); ++n)
        if (n > 0)
            l << cuenta.left(n);
    return l;
}

ResultadoEjercicio resultadoDelEjercicio(const EntradaResultado& e)
{
    ResultadoEjercicio r;
    // The closing lines bring the income and cost classes to zero, so in a closing month the
    // result is read from the profit and loss accounts.
    const bool hayCierre = !e.utilidad.esCero() || !e.perdida.esCero();
    if (hayCierre)
        r.base = e.utilidad - e.perdida;
    else
        // Income is credit: the class-4 total counts with its sign turned.
        r.base = -e.clases[0] - e.clases[1] - e.clases[2] - e.clases[3];
    r.resultado = r.base - e.correccion;
    // A result of exactly zero goes to the loss account.
    r.cuentaNivel = (r.resultado > Monto() ? e.cuentaUtilidad : e.cuentaPerdida).left(e.nivel);

    auto colocar = [&r](const QString& codigo, Monto m) {
        if (!codigo.isEmpty())
            r.colocaciones.push_back({codigo, m});
    };
    if (hayCierre) {
        colocar(r.cuentaNivel.left(2), e.utilidad - e.perdida);
        for (const QString& c : codigosPropios(e.cuentaUtilidad))
            colocar(c, e.utilidad);
        for (const QString& c : codigosPropios(e.cuentaPerdida))
            colocar(c, -e.perdida);
    }
    // Must stay after the closing block. With profit 100 and loss 0, the loss account's codes have
    // just put 0 on the shared 3301, and this pass puts the 100 back. A month without closing
    // lines has both amounts at zero and gets its placements only here.
    if (e.utilidad.esCero() || e.perdida.esCero()) {
        colocar(r.cuentaNivel.left(2), r.resultado);
        for (const QString& c : codigosPropios(r.cuentaNivel))
            colocar(c, r.resultado);
    }
    return r;
}

} // namespace lib
