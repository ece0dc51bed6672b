/*
 * Date, amount, single-value and text helpers that run on the connection they are given; the
 * overloads without one pass Conexion::principal(). The date functions read the EMPRESA row picked
 * by the session's company and head company, so a company must have been chosen first. The
 * single-value functions go through leerValor, which checks the names against listaColumnas, has
 * construir build the SELECT and binds the filter values. Table and column names are joined into
 * the SQL as text, so a table has to be registered before its first query. The callers of
 * leerValor differ in what they make of a null and in whether they add 1.
 */
#include "services/utilidades.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include "database/conexion.h"
#include "services/compat.h"
#include "services/meses.h"
#include "services/sesion.h"

namespace lib {

// ---- dates -----------------------------------------------------------------

int DiasDelMes(int mes, int ano)
{
    // February 2024 gives 29 and February 2023 gives 28. For a month out of range the 0 makes any
    // QDate built with it as the day invalid.
    if (mes < 1 || mes > 12)
        return 0;
    return QDate(ano, mes, 1).daysInMonth();
}

namespace {
// Bound to "Codigo = ? AND CodigoMatriz = ?" in both date queries below, so the company has to
// come before the head company.
QVariantList claveEmpresa()
{
    return {normalizarCodigo(sesion().EmpresaActual), normalizarCodigo(sesion().MatrizActual)};
}
} // namespace

QDate FechaCierreEjercicioAnterior(const QDate& fecha)
{
    return FechaCierreEjercicioAnterior(Conexion::principal(), fecha);
}

QDate FechaCierreEjercicioAnterior(Conexion& c, const QDate& fecha)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT Mes FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                    claveEmpresa());
    if (r.vacio())
        throw std::runtime_error("La empresa actual no está registrada.");
    if (r.esNulo(QStringLiteral("Mes")))
        return {};
    const int mes = int(r.entero(QStringLiteral("Mes")));
    // The closing month itself still counts as part of the open year: with Mes 6, 15/08/2024 gives
    // 30/06/2024, while 30/06/2024 gives 30/06/2023. With Mes 12 no month is greater, so the
    // result is 31 December of the year before.
    const int ano = fecha.month() > mes ? fecha.year() : fecha.year() - 1;
    // The last day is worked out for the chosen year, so a close in February falls on 29/02/2024
    // but on 28/02/2023.
    return QDate(ano, mes, DiasDelMes(mes, ano));
}

QString FechaCierreEmpresa() { return FechaCierreEmpresa(Conexion::principal()); }

QString FechaCierreEmpresa(Conexion& c)
{
    const Recordset r = c.consultar(
        QStringLiteral("SELECT Mes, Ano FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), claveEmpresa());
    if (r.vacio())
        return {};
    if (r.esNulo(QStringLiteral("Mes")) || r.esNulo(QStringLiteral("Ano")))
        throw std::runtime_error("La empresa actual no tiene registrado el cierre de su ejercicio.");
    const int mes = int(r.entero(QStringLiteral("Mes")));
    const int ano = int(r.entero(QStringLiteral("Ano")));
    // Mes 2 of Ano 2024 gives "20240229". Month and day are padded to two digits, so with
    // four-digit years the text also sorts in date order.
    return QString::number(ano) + RellenarCeros(QString::number(mes), 2)
        + RellenarCeros(QString::number(DiasDelMes(mes, ano)), 2);
}

// ---- amounts ---------------------------------------------------------------

QString FormatoMonto(QString& monto)
{
    if (monto.isEmpty())
        return QStringLiteral("0");
    const auto m = compat::leerMontoLocal(monto);
    if (!m)
        throw ErrorMonto(QStringLiteral("«%1» no es un monto válido.").arg(monto).toStdString());
    // Rewritten only after the text has been read, so on ErrorMonto the caller still has what the
    // user typed.
    monto = compat::formatoMontoLocal(*m);
    return m->toString();
}

QString FormatoMonto(const Monto& monto) { return monto.toString(); }

// ---- fixed list of tables and columns -------------------------------------

namespace {
// One list for the whole program, built on the first call and handed out by reference so that
// registrarColumnasConsulta can add to it. Tables and columns are kept in upper case because
// columnaPermitida looks them up that way; an entry in mixed case would not be found.
QHash<QString, QSet<QString>>& listaColumnas()
{
    static QHash<QString, QSet<QString>> lista = [] {
        QHash<QString, QSet<QString>> l;
        auto agregar = [&l](const char* tabla, const char* columnas) {
            // operator[] makes the set for a new table and gives the existing one otherwise, so
            // naming a table twice adds columns instead of replacing them.
            QSet<QString>& s = l[QString::fromLatin1(tabla).toUpper()];
            for (const QString& c : QString::fromLatin1(columnas).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                s.insert(c.toUpper());
        };
        agregar("INICIOSESION", "Usuario DireccionIp NombreEquipo FechaRegistro");
        agregar("SESIONUSUARIO", "Empresa Matriz Usuario Fecha NombreEquipo");
        agregar("AUDITORIAREPORTE", "FechaRegistro Usuario DireccionIp NombreEquipo Reporte Criterio");
        agregar("EMPRESA", "Codigo Nombre Tipo CodigoMatriz Mes Ano AgenteRetencion Status");
        agregar("PARAMETRO", "CantDigCuenta PorcRetIVA");
        agregar("PERIODO", "Empresa Matriz Ano");
        agregar("CENTROCOSTO", "Codigo");
        agregar("TABLA_VALORES", "IdTabla Codigo");
        agregar("CUENTACONTABLE", "Codigo CodigoPadre Nivel Status");
        agregar("COMPROBANTE", "Codigo Status");
        agregar("CORRCOMPROBANTE", "CodigoComprobante Empresa Matriz Continuo Ano NumeroContinuo");
        // The month columns take their names from NombresMeses, so they go in directly, under the
        // key already in upper case.
        for (const QString& m : NombresMeses())
            l[QStringLiteral("CORRCOMPROBANTE")].insert(m.toUpper());
        agregar("USUARIOS", "CodUsuario Status");
        agregar("GRUPOS", "CodGrupo");
        agregar("USUARIOGRUPO", "CodUsuario CodGrupo");
        agregar("USUARIOEMPRESA", "Usuario Empresa Matriz");
        agregar("SEG", "Nivel NumNodo NodoPadre CodNodo Orden");
        agregar("GrupoSEG", "CodGrupo CodNodo");
        agregar("OPCIONES", "CodigoOpcion Orden");
        agregar("OPCIONESMENU", "CodNodo Opcion");
        agregar("OPCIONESGRUPO", "CodGrupo CodNodo Opcion");
        agregar("ACTIVOFIJO", "Empresa Matriz Serial TipoActivo CodigoCategoria Status");
        agregar("TRM", "Ano Mes");
        agregar("IPC", "Ano Mes");
        return l;
    }();
    return lista;
}

bool esIdentificador(const QString& s)
{
    // A letter or underscore, then letters, digits or underscores: CENTROCOSTO passes, while
    // SEG.Orden, 2Ano and an empty text do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

void exigirColumna(const QString& tabla, const QString& columna)
{
    if (!columnaPermitida(tabla, columna))
        throw std::invalid_argument(
            QStringLiteral("La columna %1.%2 no está en la lista de consultas permitidas.").arg(tabla, columna).toStdString());
}

// Each filter adds one "?" to the text and one value to params in the same pass, so placeholders
// and values stay in step. On TRM, Ano = 2024 and Mes < 6 end in "WHERE Ano = ? AND Mes < ?" with
// 2024 and 6 in params. The column inside expresion is not checked here; leerValor has done it.
QString construir(const QString& tabla, const QString& expresion, const QList<Filtro>& filtros, QVariantList& params)
{
    static const QStringList operadores = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                           QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
    QString sql = QStringLiteral("SELECT ") + expresion + QStringLiteral(" AS Valor FROM ") + tabla;
    QStringList condiciones;
    for (const Filtro& f : filtros) {
        exigirColumna(tabla, f.columna);
        // The operator goes into the SQL as text, so it must equal one of the six exactly; LIKE,
        // or "=" with a blank beside it, throws.
        if (!operadores.contains(f.operador))
            throw std::invalid_argument(QStringLiteral("Operador no permitido: %1").arg(f.operador).toStdString());
        condiciones << f.columna + QLatin1Char(' ') + f.operador + QStringLiteral(" ?");
        params << f.valor;
    }
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return sql;
}

// An aggregate gives one row even when nothing passes the filters: MAX, MIN and SUM are then null
// and COUNT is 0. Without an aggregate no match means no row, and that throws.
QVariant leerValor(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros,
                   Agregado agregado)
{
    exigirColumna(tabla, columna);
    QString expresion;
    switch (agregado) {
    case Agregado::Ninguno: expresion = columna; break;
    case Agregado::Maximo: expresion = QStringLiteral("MAX(%1)").arg(columna); break;
    case Agregado::Minimo: expresion = QStringLiteral("MIN(%1)").arg(columna); break;
    case Agregado::Cuenta: expresion = QStringLiteral("COUNT(%1)").arg(columna); break;
    case Agregado::Suma: expresion = QStringLiteral("SUM(%1)").arg(columna); break;
    }
    QVariantList params;
    QString sql = construir(tabla, expresion, filtros, params);
    // Only the plain column can match several rows, and just the first is read.
    if (agregado == Agregado::Ninguno)
        sql += c.dialecto().limite(1);
    const Recordset r = c.consultar(sql, params);
    if (r.vacio())
        throw std::runtime_error("La consulta no devolvió ninguna fila.");
    return r.valor(0, 0);
}

// A value that cannot become a 32-bit integer throws instead of turning into 0, which the caller
// could take for a real number.
int comoEntero(const QVariant& v)
{
    const auto n = compat::aEntero32(v);
    if (!n)
        throw std::runtime_error(QStringLiteral("El valor «%1» no es un número entero.").arg(v.toString()).toStdString());
    return *n;
}
} // namespace

void registrarColumnasConsulta(const QString& tabla, const QStringList& columnas)
{
    // Names are checked on their way in because queries later join them into the SQL.
    if (!esIdentificador(tabla))
        throw std::invalid_argument(QStringLiteral("Nombre de tabla no válido: %1").arg(tabla).toStdString());
    QSet<QString>& s = listaColumnas()[tabla.toUpper()];
    for (const QString& c : columnas) {
        if (!esIdentificador(c))
            throw std::invalid_argument(QStringLiteral("Nombre de columna no válido: %1").arg(c).toStdString());
        s.insert(c.toUpper());
    }
}

bool columnaPermitida(const QString& tabla, const QString& columna)
{
    if (!esIdentificador(tabla) || !esIdentificador(columna))
        return false;
    // constFind leaves the list as it is; operator[] would add an empty entry for an unknown
    // table.
    const auto it = listaColumnas().constFind(tabla.toUpper());
    return it != listaColumnas().constEnd() && it->contains(columna.toUpper());
}

int SiguienteCodigo(const QString& tabla, const QString& columna, const QList<Filtro>& filtros)
{
    return SiguienteCodigo(Conexion::principal(), tabla, columna, filtros);
}

int SiguienteCodigo(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros)
{
    // Codes 1, 2 and 7 give 8: gaps are not filled. With no rows the maximum is null and the first
    // code is 1.
    const QVariant v = leerValor(c, tabla, columna, filtros, Agregado::Maximo);
    if (v.isNull())
        return 1;
    return comoEntero(v) + 1;
}

int ValorConsulta(const QString& tabla, const QString& columna, const QList<Filtro>& filtros, Agregado agregado)
{
    return ValorConsulta(Conexion::principal(), tabla, columna, filtros, agregado);
}

int ValorConsulta(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros,
                  Agregado agregado)
{
    const QVariant v = leerValor(c, tabla, columna, filtros, agregado);
    // The 1 is added whatever the aggregate, so a COUNT of 3 gives 4; ValorConsultaEntero gives
    // the 3 itself.
    return v.isNull() ? 1 : comoEntero(v) + 1;
}

int ValorConsultaEntero(const QString& tabla, const QString& columna, const QList<Filtro>& filtros, Agregado agregado)
{
    return ValorConsultaEntero(Conexion::principal(), tabla, columna, filtros, agregado);
}

int ValorConsultaEntero(Conexion& c, const QString& tabla, const QString& columna, const QList<Filtro>& filtros,
                        Agregado agregado)
{
    const QVariant v = leerValor(c, tabla, columna, filtros, agregado);
    // A null and a stored 0 look the same to the caller.
    return v.isNull() ? 0 : comoEntero(v);
}

// ---- texts -----------------------------------------------------------------

QString RellenarCeros(const QString& texto, int largo)
{
    // With largo 2, "7" becomes "07" and "123" comes back unchanged.
    const int n = int(texto.trimmed().size());
    return n >= largo ? texto : QString(largo - n, QLatin1Char('0')) + texto;
}

void SeleccionarTexto(QLineEdit* caja)
{
    if (caja)
        caja->setSelection(0, int(caja->text().size()));
}

QVariant CantidadDigitosCuenta() { return CantidadDigitosCuenta(Conexion::principal()); }

QVariant CantidadDigitosCuenta(Conexion& c)
{
    // No filter: the settings are read from the first row the query gives.
    const Recordset r = c.consultar(QStringLiteral("SELECT CantDigCuenta FROM PARAMETRO"));
    if (r.vacio())
        return {};
    return r.valor(0, 0);
}

int EjecutarYEsperar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setProgram(programa);
    p.setArguments(argumentos);
    // The program writes straight to our own output channels, so its output does not pile up here
    // unread.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    // The -1 waits without a time limit; false means that the program did not start.
    if (!p.waitForStarted(-1))
        return -1;
    while (p.state() != QProcess::NotRunning) {
        // Up to 50 ms of events, then up to 20 ms of waiting for the program, so the windows stay
        // alive and the loop does not spin. Slots run from here, so the calling code can be
        // entered again before this function returns.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        p.waitForFinished(20);
    }
    // A crash gives -1 too, since exitCode() has a meaning only after a normal exit.
    if (p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

} // namespace lib
