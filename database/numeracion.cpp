#include "database/numeracion.h"

#include <stdexcept>

#include "database/conexion.h"
#include "database/corrcomprobante.h"

namespace lib {

namespace {

const QString kTabla = QStringLiteral("CORRCOMPROBANTE");
const QString kClave = QStringLiteral("CodigoComprobante = ? AND Empresa = ? AND Matriz = ? AND Ano = ?");

ErrorBD errorNumeracion(const QString& texto) { return ErrorBD(TipoErrorBD::Otro, QString(), texto); }

// The statements of one month, built once from the fixed column names.
struct SentenciasMes {
    QString aumentar; // adds 1 to the counter in use, below the largest number, and returns it
    QString leer;     // the counter in use
};

const SentenciasMes& sentencias(int mes)
{
    static const QVector<SentenciasMes> todas = [] {
        QVector<SentenciasMes> v;
        const QString cont = columnaContinuoCorrelativo();
        for (const QString& m : columnasMesCorrelativo()) {
            SentenciasMes s;
            s.aumentar = QStringLiteral("UPDATE %1 SET "
                                        "%2 = CASE WHEN Continuo = 1 THEN COALESCE(%2, 0) + 1 ELSE %2 END, "
                                        "%3 = CASE WHEN Continuo = 1 THEN %3 ELSE COALESCE(%3, 0) + 1 END "
                                        "WHERE %4 AND CASE WHEN Continuo = 1 THEN COALESCE(%2, 0) "
                                        "ELSE COALESCE(%3, 0) END < %5 "
                                        "RETURNING CASE WHEN Continuo = 1 THEN %2 ELSE %3 END")
                             .arg(kTabla, cont, m, kClave)
                             .arg(kMaximoNumeroComprobante);
            s.leer = QStringLiteral("SELECT CASE WHEN Continuo = 1 THEN %2 ELSE %3 END FROM %1 WHERE %4")
                         .arg(kTabla, cont, m, kClave);
            v.push_back(s);
        }
        return v;
    }();
    return todas[mes - 1];
}

} // namespace

const QStringList& columnasMesCorrelativo()
{
    static const QStringList m = {QStringLiteral("Enero"),      QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
                                  QStringLiteral("Abril"),      QStringLiteral("Mayo"),      QStringLiteral("Junio"),
                                  QStringLiteral("Julio"),      QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
                                  QStringLiteral("Octubre"),    QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
    return m;
}

const QString& columnaMesCorrelativo(int mes)
{
    if (mes < 1 || mes > 12)
        throw std::out_of_range("mes fuera de 1-12");
    return columnasMesCorrelativo()[mes - 1];
}

qint32 InicializarComprobante(Conexion& c, const QString& tipo, const QString& empresa, const QString& matriz,
                              int ano, int mes)
{
    if (!c.enTransaccion())
        throw errorNumeracion(QStringLiteral("El número de comprobante se toma dentro de una transacción abierta"));
    if (mes < 1 || mes > 12)
        throw errorNumeracion(QStringLiteral("Mes del comprobante fuera de rango: %1").arg(mes));
    const QString T = normalizarCodigo(tipo.trimmed());
    const QString E = normalizarCodigo(empresa.trimmed());
    const QString M = normalizarCodigo(matriz.trimmed());
    if (T.isEmpty() || E.isEmpty() || M.isEmpty())
        throw errorNumeracion(QStringLiteral("Falta el tipo, la empresa o la matriz del comprobante"));

    const QVariantList clave{T, E, M, ano};
    const SentenciasMes& s = sentencias(mes);
    // One statement raises the counter and hands back its new value.
    QVariant v = c.valor(s.aumentar, clave);
    if (!v.isValid()) {
        // No row was raised: there is none yet (a type or company newer
        // than the year's rows), another workstation created it after the
        // UPDATE began, or the counter is at the largest number. Create the
        // row when it is still missing (waiting for one another workstation
        // is inserting), then raise it again.
        if (!c.valor(s.leer, clave).isValid())
            crearCorrelativoSiFalta(c, T, E, M, ano);
        v = c.valor(s.aumentar, clave);
    }
    if (!v.isValid()) {
        const QVariant actual = c.valor(s.leer, clave);
        if (actual.isValid() && actual.toLongLong() >= kMaximoNumeroComprobante)
            throw errorNumeracion(QStringLiteral("El comprobante %1 no tiene más números en %2/%3: el contador llegó a %4")
                                      .arg(T)
                                      .arg(mes)
                                      .arg(ano)
                                      .arg(kMaximoNumeroComprobante));
        throw errorNumeracion(QStringLiteral("No se pudo tomar el número del comprobante %1 en %2/%3").arg(T).arg(mes).arg(ano));
    }
    bool ok = false;
    const qlonglong numero = v.toLongLong(&ok);
    if (!ok || numero < 1 || numero > kMaximoNumeroComprobante)
        throw errorNumeracion(QStringLiteral("Número de comprobante inválido: %1").arg(v.toString()));
    return qint32(numero);
}

qint32 ObtenerNumeroComprobante(const QString& tipo, const QString& empresa, const QString& matriz, int ano, int mes)
{
    return InicializarComprobante(Conexion::principal(), tipo, empresa, matriz, ano, mes);
}

} // namespace lib
