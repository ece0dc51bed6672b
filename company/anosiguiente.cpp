/*
 * Opens an accounting year by copying rows of a source year with INSERT ... SELECT statements
 * guarded by NOT EXISTS, so existing rows of the new year are left alone. The free functions run
 * on whatever transaction the caller holds and let ErrorBD through. GeneracionPeriodo wraps the
 * same helpers in its own transaction, adds rows for companies the source year lacks, and turns
 * ErrorBD into a Resultado. validar reads only the typed text and the highest stored year; generar
 * does not call it, so the caller runs it first.
 */
#include "company/anosiguiente.h"

#include "database/conexion.h"
#include "database/corrcomprobante.h"
#include "services/meses.h"

namespace lib {

namespace {

const QString kMeses = columnasMeses();
// One zero per month column, in step with kMeses: the two lists face each other as column list and
// select list, so their lengths must match.
const QString kCeros = porCadaMes(QStringLiteral("0"));
// The cast gives the bound year a definite type; a bare placeholder in a select list has no column
// to take one from.
const QString kAno = QStringLiteral("CAST(? AS INTEGER)");

int copiarPeriodos(Conexion& c, int origen, int nuevo)
{
    // Values are bound in the order the placeholders appear in the text: the new year for the
    // select list, the source year, then the new year again for the NOT EXISTS test.
    return c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, %1, Ano) "
                                     "SELECT O.Empresa, O.Matriz, %2, %3 FROM PERIODO O WHERE O.Ano = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM PERIODO N WHERE N.Ano = ? AND N.Empresa = O.Empresa AND N.Matriz = O.Matriz)")
                          .arg(kMeses, kCeros, kAno),
                      {nuevo, origen, nuevo});
}

// Table and column names are spliced into the SQL as text because names cannot be bound, so pass
// fixed names only. Months missing from the source year stay missing in the new one.
int copiarMeses(Conexion& c, const QString& tabla, const QString& columna, int origen, int nuevo)
{
    return c.ejecutar(QStringLiteral("INSERT INTO %1 (Ano, Mes, %2) SELECT %3, O.Mes, O.%2 FROM %1 O WHERE O.Ano = ? AND NOT "
                                     "EXISTS (SELECT 1 FROM %1 N WHERE N.Ano = ? AND N.Mes = O.Mes)")
                          .arg(tabla, columna, kAno),
                      {nuevo, origen, nuevo});
}

} // namespace

ConteoAnoNuevo AbrirAnoSiguiente(Conexion& c, int origen, int nuevo)
{
    ConteoAnoNuevo n;
    n.correlativos = copiarCorrelativosDelAno(c, origen, nuevo);
    n.periodos = copiarPeriodos(c, origen, nuevo);
    n.tasas = copiarMeses(c, QStringLiteral("TRM"), QStringLiteral("Valor"), origen, nuevo);
    n.indices = copiarMeses(c, QStringLiteral("IPC"), QStringLiteral("Porcentaje"), origen, nuevo);
    return n;
}

ConteoAnoNuevo AbrirAnoSiguiente(Conexion& c, const QString& empresa, const QString& matriz, int origen,
                                 int nuevo)
{
    // The codes are normalised once, so the numbering copy and the lock copy select the same
    // company. The tasas and indices counts stay 0 here.
    const QString e = normalizarCodigo(empresa), m = normalizarCodigo(matriz);
    ConteoAnoNuevo n;
    n.correlativos = copiarCorrelativosDeEmpresa(c, e, m, origen, nuevo);
    n.periodos = c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, %1, Ano) "
                                           "SELECT O.Empresa, O.Matriz, %2, %3 FROM PERIODO O WHERE O.Ano = ? AND "
                                           "O.Empresa = ? AND O.Matriz = ? AND NOT EXISTS (SELECT 1 FROM PERIODO N "
                                           "WHERE N.Ano = ? AND N.Empresa = O.Empresa AND N.Matriz = O.Matriz)")
                                .arg(kMeses, kCeros, kAno),
                            {nuevo, origen, e, m, nuevo});
    return n;
}

int fijarAnoCierreEmpresa(Conexion& c, const QString& empresa, const QString& matriz, int ano)
{
    return c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Ano = ? WHERE Codigo = ? AND CodigoMatriz = ?"),
                      {ano, normalizarCodigo(empresa), normalizarCodigo(matriz)});
}

bool ExisteAnoPeriodo(Conexion& c, int ano)
{
    return c.valor(QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Ano = ?"), {ano}).toLongLong() > 0;
}

int AnoPropuesto(Conexion& c, int anoHoy)
{
    const QVariant v = c.valor(QStringLiteral("SELECT MAX(Ano) FROM PERIODO"));
    // MAX over an empty table still returns one row, holding NULL, hence the null test. With 2024
    // as the highest year the proposal is 2025.
    return v.isNull() || !v.isValid() ? anoHoy : v.toInt() + 1;
}

Resultado GeneracionPeriodo::validar(const QString& anoTexto)
{
    const QString t = anoTexto.trimmed();
    bool ok = false;
    const int ano = t.toInt(&ok);
    if (t.size() < 4 || !ok || ano < 0)
        return Resultado::rechazo(QStringLiteral("Introduzca un año valido...!"));
    const QVariant maximo = c_.valor(QStringLiteral("SELECT MAX(Ano) FROM PERIODO"));
    // With 2024 as the highest year, 2025 passes and 2026 is refused with a message naming 2025.
    // Earlier years pass too, and an empty table sets no limit.
    if (maximo.isValid() && !maximo.isNull() && ano > maximo.toInt() + 1)
        return Resultado::rechazo(QStringLiteral("Debe generar primero el periodo %1...!").arg(maximo.toInt() + 1));
    return Resultado::exito();
}

Resultado GeneracionPeriodo::generar(int nuevo, const Avance& avance, ConteoAnoNuevo* conteo)
{
    try {
        // The counts reach the caller only after the commit inside copiarYCompletar, so a failed
        // run leaves *conteo untouched.
        const ConteoAnoNuevo n = copiarYCompletar(nuevo, avance);
        if (conteo)
            *conteo = n;
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e);
    }
}

ConteoAnoNuevo GeneracionPeriodo::copiarYCompletar(int nuevo, const Avance& avance)
{
    // Calling an empty std::function throws, so each progress step goes through this guard.
    auto paso = [&](int n, const QString& m) {
        if (avance)
            avance(n, m);
    };
    const int origen = nuevo - 1;
    ConteoAnoNuevo n;
    Transaccion t(c_);
    paso(1, QStringLiteral("Generando correlativos de comprobantes..."));
    // Numbering rows of the source year that the new one lacks, then every
    // voucher type and company still without numbering for the year
    // (companies created after the source year, new voucher types).
    n.correlativos = copiarCorrelativosDelAno(c_, origen, nuevo);
    // Must follow the copy: zero rows created first would count as existing, and the copy would
    // then skip them and lose the Continuo and NumeroContinuo carried from the source year.
    n.correlativos += crearCorrelativosFaltantes(c_, nuevo);
    paso(2, QStringLiteral("Generando periodos..."));
    n.periodos = copiarPeriodos(c_, origen, nuevo);
    // Covers companies in EMPRESA that had no row in the source year. The NOT EXISTS test sees the
    // rows just copied in this transaction, so no company gets two, and the sum counts each
    // inserted row once.
    n.periodos += c_.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, %1, Ano) "
                                             "SELECT E.Codigo, E.CodigoMatriz, %2, %3 FROM EMPRESA E WHERE NOT EXISTS "
                                             "(SELECT 1 FROM PERIODO N WHERE N.Ano = ? AND N.Empresa = E.Codigo AND "
                                             "N.Matriz = E.CodigoMatriz)")
                                  .arg(kMeses, kCeros, kAno),
                              {nuevo, nuevo});
    paso(3, QStringLiteral("Generando tasa representativa..."));
    n.tasas = copiarMeses(c_, QStringLiteral("TRM"), QStringLiteral("Valor"), origen, nuevo);
    paso(4, QStringLiteral("Generando I.P.C ..."));
    n.indices = copiarMeses(c_, QStringLiteral("IPC"), QStringLiteral("Porcentaje"), origen, nuevo);
    t.confirmar();
    return n;
}

} // namespace lib
