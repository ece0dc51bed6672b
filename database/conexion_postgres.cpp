// The PostgreSQL half of Conexion: statements sent through libpq on the
// connection the Qt driver opened, results read straight from libpq's text
// form (NUMERIC values exactly as the server writes them), batches through
// COPY or pipelined round trips.

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTime>
#include <charconv>
#include <libpq-fe.h>

#include "database/almacen.h"
#include "database/conexion.h"
#include "database/fila.h"
#include "database/nativo.h"

namespace lib {

using detalle::Almacen;
using detalle::ColumnaAlmacen;

namespace {

// Type OIDs of the server's built-in types.
enum : Oid {
    OidBool = 16, OidBytea = 17, OidChar = 18, OidName = 19, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidText = 25,
    OidFloat4 = 700, OidFloat8 = 701, OidBpchar = 1042, OidVarchar = 1043, OidDate = 1082, OidTime = 1083,
    OidTimestamp = 1114, OidTimestamptz = 1184, OidTimetz = 1266, OidNumeric = 1700
};

constexpr int kTamanoCopia = 1 << 18;  // bytes of COPY data sent at a time
constexpr int kFilasPorSincronia = 256; // pipelined statements between two syncs
// An INSERT of one row run for many rows goes as INSERTs of this many rows
// at most, within the server's limit of 65,535 values a statement.
constexpr int kFilasPorInsercion = 1000;
constexpr int kValoresPorSentencia = 65535;

TipoColumna tipoPostgres(Oid oid)
{
    switch (oid) {
    case OidBool: return TipoColumna::Booleano;
    case OidBytea: return TipoColumna::Binario;
    case OidInt8: return TipoColumna::Entero64;
    case OidInt2: return TipoColumna::Entero16;
    case OidInt4: return TipoColumna::Entero32;
    case OidFloat4:
    case OidFloat8: return TipoColumna::Real;
    case OidNumeric: return TipoColumna::Numerico;
    case OidDate: return TipoColumna::Fecha;
    case OidTimestamp:
    case OidTimestamptz: return TipoColumna::FechaHora;
    case OidChar:
    case OidName:
    case OidText:
    case OidBpchar:
    case OidVarchar: return TipoColumna::Texto;
    default: return TipoColumna::Desconocido;
    }
}

QString campoPg(const PGresult* r, int campo)
{
    const char* v = r ? PQresultErrorField(r, campo) : nullptr;
    return v ? QString::fromUtf8(v).trimmed() : QString();
}

// The rest of the server's report: its detail, hint and context, one item
// a line.
QString informePg(const PGresult* r)
{
    QStringList l;
    const std::pair<int, const char*> campos[] = {
        {PG_DIAG_MESSAGE_DETAIL, "DETAIL"}, {PG_DIAG_MESSAGE_HINT, "HINT"}, {PG_DIAG_CONTEXT, "CONTEXT"}};
    for (const auto& [campo, nombre] : campos)
        if (const QString v = campoPg(r, campo); !v.isEmpty())
            l << QString::fromLatin1(nombre) + QStringLiteral(": ") + v;
    return l.join(QLatin1Char('\n'));
}

// The server's primary message is the cause, as SQLite's message is; the
// whole report (severity, detail, context) only when the result has no
// fields (a failure of the connection itself).
ErrorBD errorPg(PGconn* c, const PGresult* r, const QString& sql)
{
    const QString codigo = campoPg(r, PG_DIAG_SQLSTATE);
    QString texto = campoPg(r, PG_DIAG_MESSAGE_PRIMARY);
    if (texto.isEmpty())
        texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
    if (texto.isEmpty())
        texto = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    const TipoErrorBD t = nativo::tipoErrorPg(codigo, PQstatus(c) == CONNECTION_OK);
    // A connection that broke under the statement answers no SQLSTATE:
    // it is a connection failure.
    ErrorBD e(t, codigo.isEmpty() && t == TipoErrorBD::ConexionPerdida ? QStringLiteral("08006") : codigo, texto, sql);
    e.fijarInforme(informePg(r));
    return e;
}

} // namespace

TipoErrorBD nativo::tipoErrorPg(const QString& codigo, bool conexionAbierta)
{
    if (codigo == QLatin1String("23505"))
        return TipoErrorBD::Duplicado;
    if (codigo.startsWith(QLatin1String("23")))
        return TipoErrorBD::Integridad;
    if (codigo == QLatin1String("42P01"))
        return TipoErrorBD::TablaInexistente;
    if (codigo.startsWith(QLatin1String("08")) || codigo.startsWith(QLatin1String("57P")) || !conexionAbierta)
        return TipoErrorBD::ConexionPerdida;
    if (codigo == QLatin1String("53100"))
        return TipoErrorBD::DiscoLleno;
    if (codigo == QLatin1String("58030"))
        return TipoErrorBD::ErrorES;
    if (codigo == QLatin1String("55P03") || codigo == QLatin1String("40P01") || codigo == QLatin1String("40001"))
        return TipoErrorBD::Bloqueo;
    return TipoErrorBD::Otro;
}

namespace {

struct Liberar {
    PGresult* r;
    ~Liberar() { PQclear(r); }
};

// The statement's values in libpq's form.
struct Parametros {
    std::vector<nativo::Valor> valores;
    std::vector<const char*> datos;
    std::vector<int> largos, formatos;

    void fijar(const QVariantList& params)
    {
        const size_t n = size_t(params.size());
        if (valores.size() < n)
            valores.resize(n);
        datos.resize(n);
        largos.resize(n);
        formatos.resize(n);
        for (size_t i = 0; i < n; ++i) {
            nativo::Valor& v = valores[i];
            v.fijar(params[qsizetype(i)], true);
            datos[i] = v.tipo() == nativo::Valor::Nulo ? nullptr : v.datos();
            largos[i] = v.largo();
            formatos[i] = v.tipo() == nativo::Valor::Bytes ? 1 : 0; // bytes in binary, the rest as text
        }
    }
};

Parametros& parametros()
{
    static thread_local Parametros p;
    return p;
}

// The date-time as the Qt driver read it: an offset "+hh" completed to
// "+hh:00", the text read as ISO, the result in local time.
QDateTime fechaHoraComoDriver(const char* p, int n)
{
    QString t = QString::fromLatin1(p, n);
    if (t.size() < 10)
        return QDateTime();
    const QChar signo = t[t.size() - 3];
    if (signo == QLatin1Char('-') || signo == QLatin1Char('+'))
        t += QStringLiteral(":00");
    return QDateTime::fromString(t, Qt::ISODate).toLocalTime();
}

// How each column's cells become values.
struct LectorPg {
    Oid oid = 0;

    ColumnaAlmacen columna() const
    {
        using F = ColumnaAlmacen::Forma;
        switch (oid) {
        case OidBool: return ColumnaAlmacen(F::Enteros, QMetaType::Bool, QMetaType::Bool);
        case OidInt8: return ColumnaAlmacen(F::Enteros, QMetaType::LongLong, QMetaType::LongLong);
        case OidInt2:
        case OidInt4: return ColumnaAlmacen(F::Enteros, QMetaType::Int, QMetaType::Int);
        case OidFloat4:
        case OidFloat8: return ColumnaAlmacen(F::Reales, QMetaType::Double, QMetaType::Double);
        case OidDate: return ColumnaAlmacen(F::Fechas, QMetaType::QDate, QMetaType::QDate);
        case OidTimestamp:
        case OidTimestamptz: return ColumnaAlmacen(F::FechasHoras, QMetaType::QDateTime, QMetaType::QDateTime);
        case OidBytea: return ColumnaAlmacen(F::Bytes, QMetaType::QByteArray, QMetaType::QByteArray);
        case OidTime:
        case OidTimetz: return ColumnaAlmacen(F::Variantes, QMetaType::QTime, QMetaType::QTime);
        default: return ColumnaAlmacen(F::Textos, QMetaType::QString, QMetaType::QString); // NUMERIC among them
        }
    }

    bool esTexto() const { return columna().forma() == ColumnaAlmacen::Forma::Textos || oid == OidBytea; }

    // Into a column of a Recordset, or one cell on its own (CeldaSuelta).
    template <class C>
    void leer(C& c, const char* p, int n) const
    {
        switch (oid) {
        case OidBool:
            return c.agregarEntero(p[0] == 't', QMetaType::Bool);
        case OidInt8:
        case OidInt2:
        case OidInt4: {
            qint64 v = 0;
            std::from_chars(p, p + n, v);
            return c.agregarEntero(v, oid == OidInt8 ? QMetaType::LongLong : QMetaType::Int);
        }
        case OidFloat4:
        case OidFloat8: {
            double v = 0;
            std::from_chars(p, p + n, v); // "NaN" and "Infinity" as well
            return c.agregarReal(v);
        }
        case OidDate: {
            int a, m, d;
            if (n == 10 && nativo::partesFecha(p, n, a, m, d) && a >= 1) {
                const QDate f(a, m, d);
                return c.agregarFecha(f.isValid() ? f.toJulianDay() : ColumnaAlmacen::kInvalida);
            }
            const QDate f = QDate::fromString(QString::fromLatin1(p, n), Qt::ISODate);
            return c.agregarFecha(f.isValid() ? f.toJulianDay() : ColumnaAlmacen::kInvalida);
        }
        case OidTimestamp: {
            int a, m, d, h, mi, s;
            if (n == 19 && nativo::partesFechaHora(p, n, a, m, d, h, mi, s) && a >= 1) {
                const QDate f(a, m, d);
                if (f.isValid() && QTime::isValid(h, mi, s))
                    return c.agregarFechaHora(f.toJulianDay(), (h * 3600 + mi * 60 + s) * 1000);
            }
            return c.agregarVariant(QVariant(fechaHoraComoDriver(p, n)));
        }
        case OidTimestamptz:
            return c.agregarVariant(QVariant(fechaHoraComoDriver(p, n)));
        case OidBytea: {
            size_t largo = 0;
            unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &largo);
            if (!b)
                throw std::bad_alloc();
            c.agregarBytes(reinterpret_cast<const char*>(b), qsizetype(largo));
            PQfreemem(b);
            return;
        }
        case OidTime:
        case OidTimetz:
            return c.agregarVariant(QVariant(QTime::fromString(QString::fromLatin1(p, n), Qt::ISODate)));
        default:
            return c.agregarTexto(p, n); // texts, and NUMERIC as its exact text
        }
    }
};

// Appends a text to COPY data, escaped for its text format.
void agregarCopia(QByteArray& b, const char* p, int n)
{
    // Runs of plain bytes go in one append; only the four special bytes
    // are escaped one by one.
    int desde = 0;
    for (int i = 0; i < n; ++i) {
        const char* escape = nullptr;
        switch (p[i]) {
        case '\\': escape = "\\\\"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        default: continue;
        }
        b.append(p + desde, i - desde);
        b.append(escape, 2);
        desde = i + 1;
    }
    b.append(p + desde, n - desde);
}

} // namespace

QByteArray Conexion::preparadaPg(const QString& sql, const QByteArray& texto)
{
    Cache& k = *cache_;
    const auto it = k.preparadasPg.constFind(sql);
    if (it != k.preparadasPg.constEnd())
        return *it;
    const QByteArray nombre = "libranta_" + QByteArray::number(++k.siguientePg);
    PGresult* r = PQprepare(pg_, nombre.constData(), texto.constData(), 0, nullptr);
    Liberar liberar{r};
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        throw errorPg(pg_, r, sql);
    if (k.ordenPg.size() >= Cache::Maximo) {
        const QByteArray vieja = k.preparadasPg.take(k.ordenPg.takeFirst());
        PQclear(PQexec(pg_, ("DEALLOCATE " + vieja).constData()));
    }
    k.ordenPg.push_back(sql);
    k.preparadasPg.insert(sql, nombre);
    return nombre;
}

void Conexion::olvidarSentenciasPg()
{
    Cache& k = *cache_;
    // Statements prepared on the server outlive transactions; they are
    // given up where the server can take the word (a failed transaction
    // refuses it, and their names are never used again anyway).
    if (pg_ && PQstatus(pg_) == CONNECTION_OK && PQtransactionStatus(pg_) != PQTRANS_INERROR)
        for (const QByteArray& nombre : std::as_const(k.preparadasPg))
            PQclear(PQexec(pg_, ("DEALLOCATE " + nombre).constData()));
    k.preparadasPg.clear();
    k.ordenPg.clear();
    k.textosPg.clear();
}

QByteArray Conexion::textoPg(const QString& sql, const QVariantList& params)
{
    Cache& k = *cache_;
    auto it = k.textosPg.constFind(sql);
    if (it == k.textosPg.constEnd()) {
        int cantidad = 0;
        const QByteArray texto = nativo::marcadoresPg(sql, cantidad);
        if (cantidad != params.size())
            throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
        if (k.textosPg.size() >= 4 * Cache::Maximo)
            k.textosPg.clear();
        it = k.textosPg.insert(sql, texto);
    }
    return *it;
}

PGresult* Conexion::ejecutarPgCrudo(const QString& sql, const QVariantList& params, bool preparada)
{
    PGresult* r = nullptr;
    if (params.isEmpty()) {
        r = PQexec(pg_, sql.toUtf8().constData());
    } else {
        const QByteArray texto = textoPg(sql, params);
        const QByteArray nombre = preparada ? preparadaPg(sql, texto) : QByteArray();
        Parametros& p = parametros();
        p.fijar(params);
        const int n = int(params.size());
        r = preparada ? PQexecPrepared(pg_, nombre.constData(), n, p.datos.data(), p.largos.data(), p.formatos.data(), 0)
                      : PQexecParams(pg_, texto.constData(), n, nullptr, p.datos.data(), p.largos.data(), p.formatos.data(), 0);
    }
    const ExecStatusType e = PQresultStatus(r);
    if (e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK) {
        const ErrorBD error = e == PGRES_COPY_IN || e == PGRES_COPY_OUT
            ? ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Una copia masiva se escribe con escribirLote"), sql)
            : errorPg(pg_, r, sql);
        PQclear(r);
        if (e == PGRES_COPY_IN)
            PQputCopyEnd(pg_, "no admitida");
        if (e == PGRES_COPY_IN || e == PGRES_COPY_OUT)
            while (PGresult* resto = PQgetResult(pg_))
                PQclear(resto);
        throw error;
    }
    return r;
}

int Conexion::ejecutarPg(const QString& sql, const QVariantList& params)
{
    PGresult* r = ejecutarPgCrudo(sql, params, !params.isEmpty());
    Liberar liberar{r};
    return std::atoi(PQcmdTuples(r));
}

namespace {

// A result's columns, and how each column's cells are read.
void columnasPg(const PGresult* r, QVector<Columna>& cols, std::vector<LectorPg>& lectores)
{
    const int n = PQnfields(r);
    cols = QVector<Columna>(n);
    lectores.assign(static_cast<size_t>(n), LectorPg());
    for (int i = 0; i < n; ++i) {
        LectorPg& l = lectores[size_t(i)];
        l.oid = PQftype(r, i);
        cols[i].nombre = QString::fromUtf8(PQfname(r, i));
        cols[i].tipo = tipoPostgres(l.oid);
        const int modo = PQfmod(r, i);
        cols[i].escala = l.oid == OidNumeric && modo >= 4 ? ((modo - 4) & 0xffff) : 0;
    }
}

// A result read as it arrives, one row at a time: the columns from the
// first result, the cells of each row into their columns.
struct LecturaPg {
    QVector<Columna> cols;
    std::vector<LectorPg> lectores;
    std::shared_ptr<Almacen> datos;

    bool iniciada() const { return bool(datos); }
    void iniciar(const PGresult* r)
    {
        columnasPg(r, cols, lectores);
        datos = std::make_shared<Almacen>();
        datos->columnas.reserve(lectores.size());
        for (const LectorPg& l : lectores)
            datos->columnas.push_back(l.columna());
    }
    void agregar(const PGresult* r)
    {
        const int filas = PQntuples(r);
        for (int f = 0; f < filas; ++f) {
            for (int i = 0; i < int(lectores.size()); ++i) {
                ColumnaAlmacen& c = datos->columnas[size_t(i)];
                if (PQgetisnull(r, f, i))
                    c.agregarNulo();
                else
                    lectores[size_t(i)].leer(c, PQgetvalue(r, f, i), PQgetlength(r, f, i));
            }
            ++datos->filas;
        }
    }
};

} // namespace

void Conexion::enviarConsultaPg(const QString& sql, const QVariantList& params, Plan plan)
{
    // The rows are taken one at a time as the server sends them (libpq's
    // single-row mode), so no whole libpq result is ever built beside what
    // the reader keeps of them.
    int enviada = 0;
    if (params.isEmpty()) {
        enviada = PQsendQuery(pg_, sql.toUtf8().constData());
    } else if (plan == Plan::PorValores) {
        // The unnamed statement of the extended protocol: parsed, bound and
        // planned with these values, then dropped by the next one. Each run
        // starts with no custom plans counted, so the server never settles
        // on a generic plan for it; the values still travel apart from the
        // text, as bound parameters.
        const QByteArray texto = textoPg(sql, params);
        Parametros& p = parametros();
        p.fijar(params);
        enviada = PQsendQueryParams(pg_, texto.constData(), int(params.size()), nullptr, p.datos.data(), p.largos.data(),
                                    p.formatos.data(), 0);
    } else {
        // Prepared once per connection and statement text, as writes are:
        // a repeated read is neither parsed nor planned again.
        const QByteArray texto = textoPg(sql, params);
        const QByteArray nombre = preparadaPg(sql, texto);
        Parametros& p = parametros();
        p.fijar(params);
        enviada = PQsendQueryPrepared(pg_, nombre.constData(), int(params.size()), p.datos.data(), p.largos.data(),
                                      p.formatos.data(), 0);
    }
    if (!enviada)
        throw errorPg(pg_, nullptr, sql);
    PQsetSingleRowMode(pg_);
}

void Conexion::leerResultadosPg(const QString& sql, const std::function<void(const PGresult* r, bool fin)>& filas,
                                const std::function<void()>& orden)
{
    std::optional<ErrorBD> error;
    std::exception_ptr delLector; // what `filas` or `orden` threw
    // Every result of the statement is read, whatever happens, so the
    // connection is free again afterwards.
    while (PGresult* r = PQgetResult(pg_)) {
        Liberar liberar{r};
        if (error || delLector)
            continue;
        try {
            switch (PQresultStatus(r)) {
            case PGRES_SINGLE_TUPLE:
                filas(r, false);
                break;
            case PGRES_TUPLES_OK: // the end of the rows, or a later statement's whole result
                filas(r, true);
                break;
            case PGRES_COMMAND_OK:
                orden();
                break;
            case PGRES_COPY_IN:
            case PGRES_COPY_OUT:
                error = ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Una copia masiva se escribe con escribirLote"), sql);
                if (PQresultStatus(r) == PGRES_COPY_IN)
                    PQputCopyEnd(pg_, "no admitida");
                break;
            default:
                error = errorPg(pg_, r, sql);
                break;
            }
        } catch (const std::bad_alloc&) {
            error = ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("No hay memoria para el resultado"), sql);
        } catch (...) {
            // error ignored: only for now; it is kept and thrown again once the
            // statement's results are read.
            delLector = std::current_exception();
        }
    }
    if (delLector)
        std::rethrow_exception(delLector);
    if (error)
        throw *error;
}

Recordset Conexion::consultarPg(const QString& sql, const QVariantList& params, Plan plan)
{
    enviarConsultaPg(sql, params, plan);
    LecturaPg lectura;
    leerResultadosPg(
        sql,
        [&lectura](const PGresult* r, bool fin) {
            if (fin && (PQntuples(r) > 0 || !lectura.iniciada())) {
                lectura = LecturaPg();
                lectura.iniciar(r);
            } else if (!fin && !lectura.iniciada()) {
                lectura.iniciar(r);
            } else if (fin) {
                return;
            }
            lectura.agregar(r);
        },
        [&lectura] { lectura = LecturaPg(); });
    if (!lectura.iniciada())
        lectura.datos = std::make_shared<Almacen>();
    for (ColumnaAlmacen& c : lectura.datos->columnas)
        c.ajustar();
    Recordset rs;
    rs.cargar(std::move(lectura.cols), std::move(lectura.datos));
    return rs;
}

namespace {

// Row `f` of a libpq result, its cells read where libpq keeps them.
class FilaPg final : public FilaLeida {
public:
    FilaPg(const QVector<Columna>& cols, const std::vector<LectorPg>& lectores, const std::vector<int>& nulos)
        : lectores_(lectores), nulos_(nulos), ultimos_(size_t(cols.size()))
    {
        columnas_ = &cols;
    }
    void enFila(const PGresult* r, int f, qint64 n)
    {
        r_ = r;
        f_ = f;
        numero_ = n;
    }

    QVariant valor(int i) const override
    {
        detalle::CeldaSuelta c(nulos_[size_t(i)]);
        leer(c, i);
        return c.valor();
    }
    QString texto(int i) const override
    {
        detalle::CeldaSuelta c(nulos_[size_t(i)]);
        leer(c, i);
        if (c.esTexto())
            return ultimos_[size_t(i)].tomar(c.bytesTexto());
        return c.esNulo() ? QString() : c.valor().toString();
    }
    bool esNulo(int i) const override { return PQgetisnull(r_, f_, i); }
    std::optional<qint64> entero(int i) const override
    {
        const Oid oid = lectores_[size_t(i)].oid;
        if ((oid != OidInt2 && oid != OidInt4 && oid != OidInt8) || PQgetisnull(r_, f_, i))
            return std::nullopt;
        const char* p = PQgetvalue(r_, f_, i);
        qint64 v = 0;
        std::from_chars(p, p + PQgetlength(r_, f_, i), v);
        return v;
    }

private:
    void leer(detalle::CeldaSuelta& c, int i) const
    {
        if (PQgetisnull(r_, f_, i))
            c.agregarNulo();
        else
            lectores_[size_t(i)].leer(c, PQgetvalue(r_, f_, i), PQgetlength(r_, f_, i));
    }
    const std::vector<LectorPg>& lectores_;
    const std::vector<int>& nulos_;
    mutable std::vector<nativo::UltimoTexto> ultimos_;
    const PGresult* r_ = nullptr;
    int f_ = 0;
};

} // namespace

qint64 Conexion::recorrerPg(const QString& sql, const QVariantList& params, const std::function<void(const FilaLeida&)>& porFila,
                            Plan plan)
{
    // As consultarPg, each row handed over and forgotten.
    enviarConsultaPg(sql, params, plan);
    QVector<Columna> cols;
    std::vector<LectorPg> lectores;
    std::vector<int> nulos;
    std::optional<FilaPg> fila;
    qint64 filas = 0;
    leerResultadosPg(
        sql,
        [&](const PGresult* r, bool fin) {
            if (!fila || (fin && PQntuples(r) > 0)) {
                columnasPg(r, cols, lectores);
                nulos.clear();
                for (const LectorPg& l : lectores)
                    nulos.push_back(l.columna().tipoNulo());
                fila.emplace(cols, lectores, nulos);
            }
            for (int f = 0; f < PQntuples(r); ++f) {
                fila->enFila(r, f, filas);
                porFila(*fila);
                ++filas;
            }
        },
        [] {});
    return filas;
}

qint64 Conexion::lotePg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe)
{
    // A plain INSERT of one row of values is a COPY of every row.
    static const QRegularExpression insercion(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s*\\(([^()?']*)\\)\\s*VALUES\\s*\\(\\s*\\?\\s*(?:,\\s*\\?\\s*)*\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = insercion.match(sql);
    if (m.hasMatch() && m.captured(2).count(QLatin1Char(',')) == sql.count(QLatin1Char('?')) - 1)
        return copiarPg(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(m.captured(1), m.captured(2)).toUtf8(), sql, filas,
                        valoresDe);
    return canalizarPg(sql, filas, valoresDe);
}

qint64 Conexion::copiarPg(const QByteArray& orden, const QString& sql, qint64 filas,
                          const std::function<void(qint64, QVariantList&)>& valoresDe)
{
    {
        PGresult* r = PQexec(pg_, orden.constData());
        Liberar liberar{r};
        if (PQresultStatus(r) != PGRES_COPY_IN)
            throw errorPg(pg_, r, sql);
    }
    const int columnas = int(sql.count(QLatin1Char('?')));
    auto terminar = [&](const char* error) -> PGresult* {
        if (PQputCopyEnd(pg_, error) != 1)
            throw errorPg(pg_, nullptr, sql);
        PGresult* r = PQgetResult(pg_);
        while (PGresult* resto = PQgetResult(pg_))
            PQclear(resto);
        return r;
    };
    QByteArray datos;
    datos.reserve(kTamanoCopia + 4096);
    QVariantList valores;
    nativo::Valor v;
    try {
        for (qint64 i = 0; i < filas; ++i) {
            valores.clear();
            valoresDe(i, valores);
            if (valores.size() != columnas)
                throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
            for (int j = 0; j < columnas; ++j) {
                if (j > 0)
                    datos += '\t';
                v.fijar(valores[j], true);
                switch (v.tipo()) {
                case nativo::Valor::Nulo: datos += "\\N"; break;
                case nativo::Valor::Bytes:
                    datos += "\\\\x";
                    datos += QByteArray::fromRawData(v.datos(), v.largo()).toHex();
                    break;
                default: agregarCopia(datos, v.datos(), v.largo()); break;
                }
            }
            datos += '\n';
            if (datos.size() >= kTamanoCopia) {
                if (PQputCopyData(pg_, datos.constData(), int(datos.size())) != 1)
                    throw errorPg(pg_, nullptr, sql);
                datos.resize(0);
            }
        }
        if (!datos.isEmpty() && PQputCopyData(pg_, datos.constData(), int(datos.size())) != 1)
            throw errorPg(pg_, nullptr, sql);
    } catch (...) {
        PQclear(terminar("lote interrumpido"));
        throw;
    }
    PGresult* r = terminar(nullptr);
    Liberar liberar{r};
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        throw errorPg(pg_, r, sql);
    return std::atoll(PQcmdTuples(r));
}

namespace {

// "INSERT INTO t (columns) VALUES (values)[ ON CONFLICT ... DO NOTHING]",
// cut where the row's values are: the same INSERT of k rows is the
// statement with its values k times, the row's "?" k times in order. Only
// what gives the same rows and the same count as k INSERTs of one row one
// after another: no subquery among the values (it would not see the rows
// the same statement inserts), no DO UPDATE (which may not touch a row
// twice in one statement), nothing returned, no text in quotes.
struct InsercionDeVarias {
    QString antes, fila, despues;
    int marcas = 0;
    QString sentencia(int k) const
    {
        QString s = antes;
        s.reserve(antes.size() + k * (fila.size() + 2) + despues.size());
        for (int i = 0; i < k; ++i) {
            if (i > 0)
                s += QStringLiteral(", ");
            s += fila;
        }
        return s + despues;
    }
};

std::optional<InsercionDeVarias> insercionDeVarias(const QString& sql)
{
    static const QRegularExpression cabeza(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+[A-Za-z_][A-Za-z0-9_.]*\\s*\\([^()?']*\\)\\s*VALUES\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cola(QStringLiteral("^\\s*(ON\\s+CONFLICT\\s*(\\([A-Za-z0-9_,\\s]*\\))?\\s*DO\\s+NOTHING)?\\s*;?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(QLatin1Char('\'')) || sql.contains(QLatin1Char('"')) || sql.contains(QLatin1String("--"))
        || sql.contains(QLatin1String("/*")) || sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return std::nullopt;
    const QRegularExpressionMatch m = cabeza.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    const qsizetype abre = m.capturedEnd() - 1;
    int nivel = 0;
    qsizetype cierra = -1;
    for (qsizetype i = abre; i < sql.size() && cierra < 0; ++i) {
        if (sql[i] == QLatin1Char('('))
            ++nivel;
        else if (sql[i] == QLatin1Char(')') && --nivel == 0)
            cierra = i;
    }
    if (cierra < 0)
        return std::nullopt;
    InsercionDeVarias r;
    r.antes = sql.left(abre);
    r.fila = sql.mid(abre, cierra - abre + 1);
    r.despues = sql.mid(cierra + 1);
    r.marcas = int(r.fila.count(QLatin1Char('?')));
    if (r.marcas == 0 || r.despues.contains(QLatin1Char('?')) || !cola.match(r.despues).hasMatch())
        return std::nullopt;
    return r;
}

// "UPDATE t SET ... WHERE c1 = ? AND c2 = ? ...": the rows' keys joined to
// the table from a list of values, many rows a statement. Only a SET
// without values of its own (the same change on every row it finds) and a
// WHERE of equalities: a row of the table found by two rows of one
// statement is changed once there and twice row by row, so a statement's
// rows are first checked to differ (else they go one a statement).
struct ActualizacionDeVarias {
    QString tabla, asignaciones;
    QStringList claves;
    // The statement of k rows, with the keys' types (CAST(? AS type)).
    QString sentencia(int k, const QStringList& tipos) const
    {
        QString fila = QStringLiteral("(");
        for (int j = 0; j < claves.size(); ++j)
            fila += (j > 0 ? QStringLiteral(", ") : QString()) + QStringLiteral("CAST(? AS %1)").arg(tipos[j]);
        fila += QLatin1Char(')');
        QStringList nombres, iguales;
        for (int j = 0; j < claves.size(); ++j) {
            nombres << QStringLiteral("libranta_c%1").arg(j);
            iguales << QStringLiteral("%1.%2 = libranta_v.libranta_c%3").arg(tabla, claves[j]).arg(j);
        }
        QString s = QStringLiteral("UPDATE %1 SET %2 FROM (VALUES ").arg(tabla, asignaciones);
        for (int i = 0; i < k; ++i)
            s += (i > 0 ? QStringLiteral(", ") : QString()) + fila;
        return s + QStringLiteral(") AS libranta_v (%1) WHERE %2").arg(nombres.join(QStringLiteral(", ")), iguales.join(QStringLiteral(" AND ")));
    }
};

std::optional<ActualizacionDeVarias> actualizacionDeVarias(const QString& sql)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*UPDATE\\s+([A-Za-z_][A-Za-z0-9_]*)\\s+SET\\s+(.+?)\\s+WHERE\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression igualdad(QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*\\?\\s*$"));
    static const QRegularExpression y(QStringLiteral("\\s+AND\\s+"), QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(QLatin1Char('\'')) || sql.contains(QLatin1Char('"')) || sql.contains(QLatin1String("--"))
        || sql.contains(QLatin1String("/*")) || sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return std::nullopt;
    const QRegularExpressionMatch m = forma.match(sql);
    if (!m.hasMatch() || m.captured(2).contains(QLatin1Char('?'))
        || m.captured(2).contains(QRegularExpression(QStringLiteral("\\b(FROM|RETURNING|WHERE)\\b"), QRegularExpression::CaseInsensitiveOption)))
        return std::nullopt;
    ActualizacionDeVarias r;
    r.tabla = m.captured(1);
    r.asignaciones = m.captured(2);
    for (const QString& parte : m.captured(3).split(y)) {
        const QRegularExpressionMatch k = igualdad.match(parte);
        if (!k.hasMatch())
            return std::nullopt;
        r.claves << k.captured(1);
    }
    return r;
}

} // namespace

QStringList Conexion::tiposColumnasPg(const QString& tabla, const QStringList& columnas)
{
    // The type of each column by its catalogue name (unbounded: a CAST to
    // it never shortens a value), read once per table. Empty when a column
    // is not found.
    Cache& k = *cache_;
    const QString nombre = tabla.toLower();
    auto it = k.tiposPg.constFind(nombre);
    if (it == k.tiposPg.constEnd()) {
        const QByteArray t = nombre.toUtf8();
        const char* valores[] = {t.constData()};
        PGresult* r = PQexecParams(pg_,
                                   "SELECT lower(a.attname), quote_ident(n.nspname) || '.' || quote_ident(y.typname) "
                                   "FROM pg_attribute a JOIN pg_type y ON y.oid = a.atttypid JOIN pg_namespace n ON n.oid = y.typnamespace "
                                   "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped",
                                   1, nullptr, valores, nullptr, nullptr, 0);
        Liberar liberar{r};
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            throw errorPg(pg_, r, tabla);
        QHash<QString, QString> porColumna;
        for (int f = 0; f < PQntuples(r); ++f)
            porColumna.insert(QString::fromUtf8(PQgetvalue(r, f, 0)), QString::fromUtf8(PQgetvalue(r, f, 1)));
        it = k.tiposPg.insert(nombre, porColumna);
    }
    QStringList tipos;
    for (const QString& c : columnas) {
        const QString tipo = it->value(c.toLower());
        if (tipo.isEmpty())
            return {};
        tipos << tipo;
    }
    return tipos;
}

qint64 Conexion::actualizarVariasPg(const QString& sql, qint64 filas,
                                    const std::function<void(qint64, QVariantList&)>& valoresDe)
{
    const std::optional<ActualizacionDeVarias> varias = filas >= 10 ? actualizacionDeVarias(sql) : std::nullopt;
    const QStringList tipos = varias ? tiposColumnasPg(varias->tabla, varias->claves) : QStringList();
    if (!varias || tipos.isEmpty())
        return canalizarFilasPg(sql, filas, valoresDe);
    const int n = int(varias->claves.size());
    const int grande = std::min(kFilasPorInsercion, kValoresPorSentencia / n);
    // The rows' keys, read once; a statement's rows are told apart by their
    // values in the engine's form.
    std::vector<QVariantList> todas(static_cast<size_t>(filas));
    for (qint64 i = 0; i < filas; ++i) {
        valoresDe(i, todas[size_t(i)]);
        if (todas[size_t(i)].size() != n)
            throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
    }
    auto distintas = [&](qint64 desde, int k) {
        QSet<QByteArray> vistas;
        nativo::Valor v;
        for (qint64 i = desde; i < desde + k; ++i) {
            QByteArray clave;
            for (const QVariant& x : todas[size_t(i)]) {
                v.fijar(x, true);
                clave += v.tipo() == nativo::Valor::Nulo ? QByteArray("\x01N") : QByteArray(v.datos(), v.largo());
                clave += '\0';
            }
            if (vistas.contains(clave))
                return false;
            vistas.insert(clave);
        }
        return true;
    };
    // Rows in statements of a few sizes; those of a statement whose rows
    // repeat a key go one a statement.
    qint64 total = 0, hechas = 0;
    std::vector<qint64> solas;
    for (const int tamano : {grande, 100, 10}) {
        if (tamano < 2)
            continue;
        std::vector<qint64> grupos; // the first row of each statement
        for (; filas - hechas >= tamano; hechas += tamano) {
            if (distintas(hechas, tamano))
                grupos.push_back(hechas);
            else
                for (qint64 i = hechas; i < hechas + tamano; ++i)
                    solas.push_back(i);
        }
        if (!grupos.empty())
            total += canalizarFilasPg(varias->sentencia(tamano, tipos), qint64(grupos.size()), [&](qint64 g, QVariantList& v) {
                for (qint64 i = grupos[size_t(g)]; i < grupos[size_t(g)] + tamano; ++i)
                    v << todas[size_t(i)];
            });
    }
    for (; hechas < filas; ++hechas)
        solas.push_back(hechas);
    if (!solas.empty())
        total += canalizarFilasPg(sql, qint64(solas.size()), [&](qint64 i, QVariantList& v) { v = todas[size_t(solas[size_t(i)])]; });
    return total;
}

qint64 Conexion::canalizarPg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe)
{
    // Rows of a plain INSERT go many to a statement: one execution on the
    // server for each, not one for each row.
    const std::optional<InsercionDeVarias> varias = filas >= 10 ? insercionDeVarias(sql) : std::nullopt;
    if (!varias)
        return actualizarVariasPg(sql, filas, valoresDe);
    // A few sizes of statement, each prepared once: as many of the largest
    // as the rows fill, then of the smaller ones, the last rows one a
    // statement.
    qint64 total = 0, hechas = 0;
    QVariantList una;
    for (const int tamano : {std::min(kFilasPorInsercion, kValoresPorSentencia / varias->marcas), 100, 10, 1}) {
        if (tamano < 1 || tamano * varias->marcas > kValoresPorSentencia)
            continue;
        const qint64 sentencias = (filas - hechas) / tamano;
        if (sentencias == 0)
            continue;
        const qint64 desde = hechas;
        total += canalizarFilasPg(tamano == 1 ? sql : varias->sentencia(tamano), sentencias, [&](qint64 i, QVariantList& v) {
            for (qint64 f = desde + i * tamano; f < desde + (i + 1) * tamano; ++f) {
                una.clear();
                valoresDe(f, una);
                if (una.size() != varias->marcas)
                    throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
                v << una;
            }
        });
        hechas += sentencias * tamano;
    }
    return total;
}

qint64 Conexion::canalizarFilasPg(const QString& sql, qint64 filas, const std::function<void(qint64, QVariantList&)>& valoresDe)
{
    int cantidad = 0;
    const QByteArray texto = nativo::marcadoresPg(sql, cantidad);
    const QByteArray nombre = preparadaPg(sql, texto);
    if (PQenterPipelineMode(pg_) != 1)
        throw errorPg(pg_, nullptr, sql);
    std::optional<ErrorBD> error;
    qint64 total = 0;
    // Reads the results of the statements sent since the last sync, and
    // the sync's own.
    auto recoger = [&](int enviadas) {
        if (PQpipelineSync(pg_) != 1 && !error)
            error = errorPg(pg_, nullptr, sql);
        for (int k = 0; k < enviadas; ++k) {
            while (PGresult* r = PQgetResult(pg_)) {
                const ExecStatusType e = PQresultStatus(r);
                if (e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK)
                    total += std::atoll(PQcmdTuples(r));
                else if (e != PGRES_PIPELINE_ABORTED && !error)
                    error = errorPg(pg_, r, sql);
                PQclear(r);
            }
        }
        while (PGresult* r = PQgetResult(pg_)) { // the sync
            const bool sincronia = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (sincronia)
                break;
        }
    };
    QVariantList valores;
    Parametros& p = parametros();
    qint64 i = 0;
    int enviadas = 0; // sent since the last sync
    try {
        while (i < filas && !error) {
            enviadas = 0;
            for (; i < filas && enviadas < kFilasPorSincronia; ++i) {
                valores.clear();
                valoresDe(i, valores);
                if (valores.size() != cantidad)
                    throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
                p.fijar(valores);
                if (PQsendQueryPrepared(pg_, nombre.constData(), cantidad, p.datos.data(), p.largos.data(), p.formatos.data(), 0)
                    != 1) {
                    error = errorPg(pg_, nullptr, sql);
                    break;
                }
                ++enviadas;
            }
            const int n = enviadas;
            enviadas = 0;
            recoger(n);
        }
    } catch (...) {
        // What was sent is given up with the transaction the caller rolls back.
        recoger(enviadas);
        PQexitPipelineMode(pg_);
        throw;
    }
    PQexitPipelineMode(pg_);
    if (error)
        throw *error;
    return total;
}

bool Conexion::perdidaPg() const { return pg_ && PQstatus(pg_) == CONNECTION_BAD; }

void Conexion::reconectarPg(const QString& sql)
{
    // The server forgot the prepared statements with the old session.
    olvidarSentencias();
    PQreset(pg_);
    if (PQstatus(pg_) != CONNECTION_OK) {
        ErrorBD e(TipoErrorBD::ConexionPerdida, QString(),
                  QStringLiteral("Se perdió la conexión con la base de datos y todavía no se pudo volver a conectar "
                                 "(el servidor se está reiniciando o la red está cortada). La operación no se hizo: no se "
                                 "guardó nada. Espere un momento y repítala: el programa se vuelve a conectar solo."),
                  sql);
        e.fijarInforme(QString::fromUtf8(PQerrorMessage(pg_)).trimmed());
        throw e;
    }
    PGresult* r = PQexec(pg_, "SET client_min_messages TO warning");
    Liberar liberar{r};
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        throw errorPg(pg_, r, sql);
}

void Conexion::ordenPg(const char* sql)
{
    verificarAbierta(QString::fromLatin1(sql));
    PGresult* r = PQexec(pg_, sql);
    Liberar liberar{r};
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        throw errorPg(pg_, r, QString::fromLatin1(sql));
    // A COMMIT of a transaction a failed statement spoiled rolls it back
    // and says so only in its tag: that is no success.
    if (qstrcmp(sql, "COMMIT") == 0 && qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("La transacción no se confirmó: un error anterior la anuló y se revirtió."), QStringLiteral("COMMIT"));
}

} // namespace lib
