/*
 * Sorts account codes into kinds by their leading digits, and measures, splits and rebuilds them
 * by segment width. The tests in namespace cuenta need just the text of a code. EstructuraCodigo
 * adds the one width that varies, quinto_, fixed at construction. Its widths add up to the length
 * of each level, and the level and parent of a code are found from those lengths, so a change of
 * width shifts these answers together.
 */
#include "accounts/codigocuenta.h"

#include "services/utilidades.h"

namespace lib {

namespace cuenta {

// Compares with the range 0 to 9 because QChar::isDigit would also accept the decimal digits of
// other scripts.
bool soloDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar ch : texto)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

const QStringList& codigosCostosYGastos()
{
    static const QStringList l = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    return l;
}

bool esCuentaDeIngresos(const QString& codigo) { return codigo.startsWith(CodigoIngresos); }

bool esCuentaDeCostosYGastos(const QString& codigo)
{
    for (const QString& p : codigosCostosYGastos())
        if (codigo.startsWith(p))
            return true;
    return false;
}

bool esCuentaDeCajaYBancos(const QString& codigo) { return codigo.startsWith(PrefijoCajaYBancos); }
bool esCuentaBancaria(const QString& codigo) { return codigo.startsWith(PrefijoBancos); }
bool esCuentaDeTransferencia(const QString& codigo) { return codigo.startsWith(PrefijoTransferencia); }
bool esCuentaDeActivoFijo(const QString& codigo) { return codigo.startsWith(PrefijoActivoFijo); }

const QStringList& prefijosBaseRetencionISLR()
{
    static const QStringList l = {QStringLiteral("2335"), QStringLiteral("1330"), QStringLiteral("2205")};
    return l;
}

bool esBaseRetencionISLR(const QString& codigo, bool manejaReteFuente)
{
    if (!manejaReteFuente)
        return false;
    for (const QString& p : prefijosBaseRetencionISLR())
        if (codigo.startsWith(p))
            return true;
    return false;
}

const QStringList& cuentasTasaImpuestoFija()
{
    static const QStringList l = {QStringLiteral("210815"), QStringLiteral("240816")};
    return l;
}

bool tieneTasaImpuestoFija(const QString& codigo)
{
    // The whole code must match, unlike the prefix tests above: "210815" qualifies, "21081501"
    // does not.
    return cuentasTasaImpuestoFija().contains(codigo);
}

bool esCuentaDeVentasPorCategoria(const QString& codigo, bool consolidacion)
{
    return !consolidacion && codigo.size() == LargoVentasPorCategoria && codigo.startsWith(PrefijoVentasPorCategoria);
}

QString codigoBanco(const QString& numeroCuenta)
{
    // A short number survives left() with fewer than four characters, so the size is tested too: "
    // 01025" gives "0102", "010" gives an empty text.
    const QString c = numeroCuenta.trimmed().left(LargoCodigoBanco);
    return c.size() == LargoCodigoBanco && soloDigitos(c) ? c : QString();
}

} // namespace cuenta

namespace {
// Widths of segments 1 to 4; the fifth comes from the settings.
constexpr int kAnchos[] = {1, 1, 2, 2};
// The 6 is the sum of kAnchos (1 + 1 + 2 + 2), so both must change together; 12 - 6 leaves at most
// 6 digits.
constexpr int kQuintoMaximo = cuenta::LargoMaximoCodigo - 6;
} // namespace

EstructuraCodigo::EstructuraCodigo(int cantDigCuenta)
    : quinto_(cantDigCuenta > 6 ? std::min(cantDigCuenta - 6, kQuintoMaximo) : cuenta::AnchoQuintoPorDefecto)
{
}

EstructuraCodigo EstructuraCodigo::desdeAjuste(const QVariant& cantDigCuenta)
{
    if (!cantDigCuenta.isValid() || cantDigCuenta.isNull())
        return EstructuraCodigo();
    bool ok = false;
    const int n = cantDigCuenta.toInt(&ok);
    // A value that does not convert to a number is passed as 0 and so ends in the default width.
    return EstructuraCodigo(ok ? n : 0);
}

int EstructuraCodigo::ancho(int segmento) const
{
    if (segmento >= 1 && segmento <= 4)
        return kAnchos[segmento - 1];
    return segmento == cuenta::NivelMaximo ? quinto_ : 0;
}

int EstructuraCodigo::largo(int nivel) const
{
    if (nivel < 1 || nivel > cuenta::NivelMaximo)
        return 0;
    int l = 0;
    for (int s = 1; s <= nivel; ++s)
        l += ancho(s);
    return l;
}

int EstructuraCodigo::nivelDe(const QString& codigo) const
{
    if (!cuenta::soloDigitos(codigo))
        return 0;
    // The fifth segment has at least one digit, so the lengths grow strictly and at most one level
    // fits. With a width of 4 they are 1, 2, 4, 6 and 10; a code of 3 or 7 digits has no level.
    for (int n = 1; n <= cuenta::NivelMaximo; ++n)
        if (largo(n) == codigo.size())
            return n;
    return 0;
}

bool EstructuraCodigo::esCodigoDeNivel(const QString& codigo, int nivel) const
{
    return nivel >= 1 && nivel <= cuenta::NivelMaximo && cuenta::soloDigitos(codigo) && codigo.size() == largo(nivel);
}

QString EstructuraCodigo::padreDe(const QString& codigo) const
{
    const int n = nivelDe(codigo);
    if (n == 0)
        return {};
    // For "110501" the level is 4 and largo(3) is 4, which leaves "1105".
    return n == 1 ? cuenta::CodigoPadreRaiz : codigo.left(largo(n - 1));
}

QStringList EstructuraCodigo::dividir(const QString& codigo, int nivel) const
{
    QStringList s(cuenta::NivelMaximo);
    if (nivel < 1 || nivel > cuenta::NivelMaximo)
        return s;
    if (nivel == 1) {
        s[0] = codigo;
        return s;
    }
    int desde = 0;
    for (int i = 1; i <= nivel; ++i) {
        // The last segment takes the whole remainder, so a 10-digit code keeps its four final
        // digits even when the configured width is 3.
        s[i - 1] = i == cuenta::NivelMaximo ? codigo.mid(desde) : codigo.mid(desde, ancho(i));
        desde += ancho(i);
    }
    return s;
}

// Nothing is padded here: a short fifth segment has to go through rellenarQuinto first, or the
// joined code can miss the length of level 5.
QString EstructuraCodigo::unir(const QStringList& segmentos)
{
    QString c;
    for (const QString& s : segmentos)
        c += s.trimmed();
    return c;
}

QString EstructuraCodigo::rellenarQuinto(const QString& texto) const { return RellenarCeros(texto.trimmed(), quinto_); }

} // namespace lib
