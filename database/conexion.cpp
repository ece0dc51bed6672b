#include "database/conexion.h"

#include <QCoreApplication>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>
#include <sqlite3.h>

namespace lib {

namespace {

QString nombreDriver(Motor m) { return m == Motor::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"); }

// Type class of a SQLite column from its declared type.
TipoColumna tipoSqlite(const QString& decl)
{
    const QString d = decl.toUpper();
    if (d.isEmpty())
        return TipoColumna::Desconocido;
    if (d.contains(QLatin1String("TINYINT")))
        return TipoColumna::Entero8;
    if (d.contains(QLatin1String("SMALLINT")))
        return TipoColumna::Entero16;
    if (d.contains(QLatin1String("BIGINT")))
        return TipoColumna::Entero64;
    if (d.contains(QLatin1String("INT")))
        return TipoColumna::Entero32;
    if (d.startsWith(QLatin1String("NUMERIC")) || d.startsWith(QLatin1String("DECIMAL")))
        return TipoColumna::Numerico;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return TipoColumna::Real;
    if (d.startsWith(QLatin1String("BOOL")))
        return TipoColumna::Booleano;
    if (d == QLatin1String("DATE"))
        return TipoColumna::Fecha;
    if (d.startsWith(QLatin1String("TIMESTAMP")) || d.startsWith(QLatin1String("DATETIME")))
        return TipoColumna::FechaHora;
    if (d.contains(QLatin1String("BLOB")))
        return TipoColumna::Binario;
    return TipoColumna::Texto;
}

// Type class of a PostgreSQL column from its type OID.
TipoColumna tipoPostgres(int oid)
{
    switch (oid) {
    case 16: return TipoColumna::Booleano;
    case 17: return TipoColumna::Binario;
    case 20: return TipoColumna::Entero64;
    case 21: return TipoColumna::Entero16;
    case 23: return TipoColumna::Entero32;
    case 700:
    case 701: return TipoColumna::Real;
    case 1700: return TipoColumna::Numerico;
    case 1082: return TipoColumna::Fecha;
    case 1114:
    case 1184: return TipoColumna::FechaHora;
    case 18:
    case 19:
    case 25:
    case 1042:
    case 1043: return TipoColumna::Texto;
    default: return TipoColumna::Desconocido;
    }
}

TipoColumna tipoPorMeta(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Int: return TipoColumna::Entero32;
    case QMetaType::LongLong: return TipoColumna::Entero64;
    case QMetaType::Double: return TipoColumna::Real;
    case QMetaType::Bool: return TipoColumna::Booleano;
    case QMetaType::QDate: return TipoColumna::Fecha;
    case QMetaType::QDateTime: return TipoColumna::FechaHora;
    case QMetaType::QByteArray: return TipoColumna::Binario;
    case QMetaType::QString: return TipoColumna::Texto;
    default: return TipoColumna::Desconocido;
    }
}

// Brings a value read from the engine to the form its type class promises.
QVariant normalizarLeido(const QVariant& v, TipoColumna t)
{
    if (v.isNull())
        return v;
    switch (t) {
    case TipoColumna::Fecha:
        if (v.metaType().id() == QMetaType::QString)
            return QDate::fromString(v.toString().left(10), Qt::ISODate);
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        return v;
    case TipoColumna::FechaHora:
        if (v.metaType().id() == QMetaType::QString) {
            QString s = v.toString();
            s.replace(QLatin1Char(' '), QLatin1Char('T'));
            QDateTime d = QDateTime::fromString(s.left(19), Qt::ISODate);
            if (!d.isValid())
                d = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
            return d;
        }
        return v;
    case TipoColumna::Entero8:
    case TipoColumna::Entero16:
    case TipoColumna::Entero32:
        return v.metaType().id() == QMetaType::Int ? v : QVariant(v.toInt());
    case TipoColumna::Entero64:
        return v.metaType().id() == QMetaType::LongLong ? v : QVariant(v.toLongLong());
    case TipoColumna::Booleano:
        return QVariant(v.toBool());
    default:
        return v;
    }
}

sqlite3* manejadorSqlite(const QSqlDatabase& d)
{
    if (!d.isValid() || !d.driver())
        return nullptr;
    const QVariant h = d.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

} // namespace

QString normalizarCodigo(const QString& codigo)
{
    QString s = codigo.toUpper();
    int n = int(s.size());
    while (n > 0 && s[n - 1].isSpace())
        --n;
    s.truncate(n);
    return s;
}

struct Conexion::Cache {
    static constexpr int Maximo = 64;
    QHash<QString, std::shared_ptr<QSqlQuery>> sentencias;
    QStringList orden; // least recently prepared first
    // SQLite: statements run on the engine's own handle, which saves the
    // driver's per-value bookkeeping on bulk writes.
    QHash<QString, sqlite3_stmt*> nativas;
    QStringList ordenNativas;
    void finalizarNativas()
    {
        for (sqlite3_stmt* st : std::as_const(nativas))
            sqlite3_finalize(st);
        nativas.clear();
        ordenNativas.clear();
    }
    ~Cache() { finalizarNativas(); }
};

Conexion::Conexion(QString nombre)
    : nombre_(nombre.isEmpty() ? QStringLiteral("libranta-") + QUuid::createUuid().toString(QUuid::WithoutBraces) : nombre)
    , cache_(std::make_unique<Cache>())
{
}

Conexion::~Conexion()
{
    // The shared connection outlives the application object at exit, and
    // with it the driver registry: only close while the application runs.
    if (QCoreApplication::instance())
        cerrar();
}

void Conexion::olvidarSentencias()
{
    cache_->sentencias.clear();
    cache_->orden.clear();
    cache_->finalizarNativas();
}

namespace {

ErrorBD errorSqlite(sqlite3* db, int rc, const QString& sql)
{
    const int ext = sqlite3_extended_errcode(db);
    const QString texto = QString::fromUtf8(sqlite3_errmsg(db));
    TipoErrorBD t = TipoErrorBD::Otro;
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        t = TipoErrorBD::Duplicado;
    else if ((rc & 0xff) == SQLITE_CONSTRAINT)
        t = TipoErrorBD::Integridad;
    else if (texto.contains(QLatin1String("no such table")))
        t = TipoErrorBD::TablaInexistente;
    return ErrorBD(t, QString::number(ext), texto, sql);
}

} // namespace

int Conexion::ejecutarSqlite(const QString& sql, const QVariantList& params)
{
    sqlite3* db = nativo_;
    if (!db)
        return -1;
    sqlite3_stmt* st = cache_->nativas.value(sql, nullptr);
    if (!st) {
        const QByteArray texto = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            throw errorSqlite(db, rc, sql);
        }
        if (cache_->ordenNativas.size() >= Cache::Maximo)
            sqlite3_finalize(cache_->nativas.take(cache_->ordenNativas.takeFirst()));
        cache_->ordenNativas.push_back(sql);
        cache_->nativas.insert(sql, st);
    }
    if (sqlite3_bind_parameter_count(st) != params.size())
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Cantidad de parámetros incorrecta"), sql);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = prepararValor(params[i]);
        const int k = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(st, k);
            continue;
        }
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            sqlite3_bind_int64(st, k, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, k, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(st, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, k, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const ErrorBD e = errorSqlite(db, rc, sql);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        throw e;
    }
    const int n = sqlite3_changes(db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return n;
}

QSqlQuery* Conexion::sentencia(const QString& sql)
{
    auto it = cache_->sentencias.find(sql);
    if (it != cache_->sentencias.end())
        return it->get();
    auto q = std::make_shared<QSqlQuery>(db());
    if (!q->prepare(sql)) {
        const QSqlError e = q->lastError();
        throw traducirError(e, sql);
    }
    if (cache_->orden.size() >= Cache::Maximo)
        cache_->sentencias.remove(cache_->orden.takeFirst());
    cache_->orden.push_back(sql);
    cache_->sentencias.insert(sql, q);
    return q.get();
}

Conexion& Conexion::principal()
{
    static Conexion c(QStringLiteral("libranta-principal"));
    return c;
}

QSqlDatabase Conexion::db() const { return bd_; }

bool Conexion::abierta() const { return generacion_ > 0 && bd_.isValid() && bd_.isOpen(); }

namespace {

bool enMemoria(const QString& archivo) { return archivo == QLatin1String(":memory:"); }

// Makes sure the SQLite file is there before the driver opens it. A missing
// file is created only when asked for, owner-only from its first byte; the
// engine gives its -wal and -shm files the mode of the database file.
// Returns whether this call created it.
bool prepararArchivoSqlite(const ParametrosConexion& p)
{
    const QString& archivo = p.baseDatos;
    if (enMemoria(archivo) || QFileInfo::exists(archivo))
        return false;
    if (!p.crearSiFalta)
        throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(),
                      QStringLiteral("No existe la base de datos %1").arg(QDir::toNativeSeparators(archivo)));
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return true;
    if (QFileInfo::exists(archivo))
        return false; // another start created it meanwhile
    throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(),
                  QStringLiteral("No se puede crear la base de datos %1: %2").arg(QDir::toNativeSeparators(archivo), f.errorString()));
}

// Runs a setting statement and returns the first column of its answer
// (invalid when it answers no row).
QVariant ordenSesion(QSqlDatabase& d, const QString& sql, const QString& queSeFija)
{
    QSqlQuery q(d);
    if (!q.exec(sql))
        throw ErrorBD(TipoErrorBD::Otro, q.lastError().nativeErrorCode(),
                      QStringLiteral("No se pudo fijar %1 en la base de datos %2: %3")
                          .arg(queSeFija, QDir::toNativeSeparators(d.databaseName()), q.lastError().text().trimmed()),
                      sql);
    return q.next() ? q.value(0) : QVariant();
}

// Sets one SQLite setting and reads it back: the engine ignores a setting
// it cannot take without a word, so only the read-back tells.
void fijarAjusteSqlite(QSqlDatabase& d, const QString& ajuste, const QString& valor, const QString& esperado,
                       const QString& queSeFija)
{
    ordenSesion(d, QStringLiteral("PRAGMA %1 = %2").arg(ajuste, valor), queSeFija);
    const QString leido = ordenSesion(d, QStringLiteral("PRAGMA ") + ajuste, queSeFija).toString().toLower();
    if (leido != esperado)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("La base de datos %1 no admite %2 (queda en \"%3\"); no se abre.")
                          .arg(QDir::toNativeSeparators(d.databaseName()), queSeFija, leido),
                      QStringLiteral("PRAGMA %1 = %2").arg(ajuste, valor));
}

void ajustarSqlite(QSqlDatabase& d)
{
    fijarAjusteSqlite(d, QStringLiteral("foreign_keys"), QStringLiteral("ON"), QStringLiteral("1"),
                      QStringLiteral("las claves foráneas"));
    // The journal mode is a property of the file: an in-memory database
    // keeps its own and has nothing to lose at a power cut.
    fijarAjusteSqlite(d, QStringLiteral("journal_mode"), QStringLiteral("WAL"),
                      enMemoria(d.databaseName()) ? QStringLiteral("memory") : QStringLiteral("wal"),
                      QStringLiteral("el diario WAL"));
    // FULL: every commit is synced to disk before it returns (NORMAL syncs
    // only at checkpoints, so a power cut could undo confirmed work).
    fijarAjusteSqlite(d, QStringLiteral("synchronous"), QStringLiteral("FULL"), QStringLiteral("2"),
                      QStringLiteral("la escritura sincrónica completa"));
}

void fijarParametros(QSqlDatabase& d, const ParametrosConexion& p)
{
    d.setDatabaseName(p.baseDatos);
    if (p.motor == Motor::PostgreSQL) {
        d.setHostName(p.servidor);
        if (p.puerto > 0)
            d.setPort(p.puerto);
        d.setUserName(p.usuario);
        d.setPassword(p.clave);
        d.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(std::max(1, p.segundosEspera)));
    } else {
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(1, p.segundosEspera) * 1000));
    }
}

void abrirDriver(QSqlDatabase& d)
{
    const bool ok = d.open();
    // The password lives only inside the open driver connection.
    d.setPassword(QString());
    if (!ok) {
        const QSqlError e = d.lastError();
        throw ErrorBD(TipoErrorBD::ConexionPerdida, e.nativeErrorCode(),
                      e.text().trimmed().isEmpty() ? QStringLiteral("No se pudo abrir la base de datos") : e.text().trimmed());
    }
}

} // namespace

void Conexion::abrir(const ParametrosConexion& p)
{
    const int nueva = generacion_ + 1;
    const QString nombre = nombre_ + QLatin1Char('#') + QString::number(nueva);
    const bool creado = p.motor == Motor::SQLite && prepararArchivoSqlite(p);
    try {
        QSqlDatabase d = QSqlDatabase::addDatabase(nombreDriver(p.motor), nombre);
        fijarParametros(d, p);
        abrirDriver(d);
        if (p.motor == Motor::SQLite)
            ajustarSqlite(d);
        else
            ordenSesion(d, QStringLiteral("SET client_min_messages TO warning"), QStringLiteral("el nivel de avisos"));
    } catch (...) {
        QSqlDatabase::removeDatabase(nombre);
        // A file created for this open and left empty is not a database.
        if (creado && QFileInfo(p.baseDatos).size() == 0)
            QFile::remove(p.baseDatos);
        throw;
    }
    // Only now does the new connection take the place of the old one.
    cerrar();
    olvidarSentencias();
    bd_ = QSqlDatabase::database(nombre, false);
    nativo_ = p.motor == Motor::SQLite ? manejadorSqlite(bd_) : nullptr;
    generacion_ = nueva;
    registrada_ = true;
    motor_ = p.motor;
    dialecto_ = Dialecto(p.motor);
}

void Conexion::cerrar()
{
    // Once closed there is nothing to do: a static connection closed by the
    // program must not touch the driver registry again at exit.
    if (generacion_ == 0 || !registrada_)
        return;
    registrada_ = false;
    olvidarSentencias();
    bd_ = QSqlDatabase();
    nativo_ = nullptr;
    const QString nombre = nombre_ + QLatin1Char('#') + QString::number(generacion_);
    if (QSqlDatabase::contains(nombre)) {
        {
            QSqlDatabase d = QSqlDatabase::database(nombre, false);
            if (enTransaccion_)
                d.rollback();
            d.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    }
    enTransaccion_ = false;
}

QString Conexion::baseDatos() const { return db().databaseName(); }
QString Conexion::servidor() const { return motor_ == Motor::SQLite ? QString() : db().hostName(); }

void Conexion::verificarAbierta(const QString& sql) const
{
    if (!abierta())
        throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("No hay conexión con la base de datos"), sql);
}

ErrorBD Conexion::traducirError(const QSqlError& e, const QString& sql) const
{
    const QString codigo = e.nativeErrorCode();
    const QString texto = e.text().trimmed();
    TipoErrorBD t = TipoErrorBD::Otro;
    if (motor_ == Motor::PostgreSQL) {
        if (codigo == QLatin1String("23505"))
            t = TipoErrorBD::Duplicado;
        else if (codigo.startsWith(QLatin1String("23")))
            t = TipoErrorBD::Integridad;
        else if (codigo == QLatin1String("42P01"))
            t = TipoErrorBD::TablaInexistente;
        else if (codigo.startsWith(QLatin1String("08")) || codigo.startsWith(QLatin1String("57P")))
            t = TipoErrorBD::ConexionPerdida;
    } else {
        const QString dbText = e.databaseText();
        if (dbText.contains(QLatin1String("UNIQUE constraint failed")) || dbText.contains(QLatin1String("PRIMARY KEY")))
            t = TipoErrorBD::Duplicado;
        else if (dbText.contains(QLatin1String("constraint failed")))
            t = TipoErrorBD::Integridad;
        else if (dbText.contains(QLatin1String("no such table")))
            t = TipoErrorBD::TablaInexistente;
    }
    if (t == TipoErrorBD::Otro && e.type() == QSqlError::ConnectionError)
        t = TipoErrorBD::ConexionPerdida;
    if (t == TipoErrorBD::Otro && !abierta())
        t = TipoErrorBD::ConexionPerdida;
    return ErrorBD(t, codigo, texto, sql);
}

QVariant Conexion::prepararValor(const QVariant& v) const
{
    if (!v.isValid())
        return QVariant();
    if (v.metaType() == QMetaType::fromType<Monto>())
        return QVariant::fromValue<qlonglong>(v.value<Monto>().centimos());
    if (v.isNull())
        return QVariant();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(Qt::ISODate));
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    default:
        return v;
    }
}

QString Conexion::sqlConValores(const QString& sql, const QVariantList& params)
{
    QString out;
    int k = 0;
    bool enCadena = false;
    for (QChar ch : sql) {
        if (ch == QLatin1Char('\''))
            enCadena = !enCadena;
        if (ch == QLatin1Char('?') && !enCadena && k < params.size()) {
            const QVariant& v = params[k++];
            if (!v.isValid() || v.isNull())
                out += QStringLiteral("NULL");
            else if (v.metaType() == QMetaType::fromType<Monto>())
                out += v.value<Monto>().toString();
            else if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QDate
                     || v.metaType().id() == QMetaType::QDateTime) {
                QString s = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                    : v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                                 : v.toString();
                s.replace(QLatin1Char('\''), QStringLiteral("''"));
                out += QLatin1Char('\'') + s + QLatin1Char('\'');
            } else
                out += v.toString();
        } else
            out += ch;
    }
    return out;
}

namespace {

void enlazar(QSqlQuery& q, const Conexion& c, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, c.prepararValor(params[i]));
}

} // namespace

int Conexion::ejecutar(const QString& sql, const QVariantList& params)
{
    verificarAbierta(sql);
    if (params.isEmpty()) {
        QSqlQuery q(db());
        if (!q.exec(sql))
            throw traducirError(q.lastError(), sql);
        const int n = q.numRowsAffected();
        q.finish();
        return n;
    }
    if (motor_ == Motor::SQLite) {
        const int n = ejecutarSqlite(sql, params);
        if (n >= 0)
            return n;
    }
    QSqlQuery& q = *sentencia(sql);
    enlazar(q, *this, params);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        throw traducirError(e, sql);
    }
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

Recordset Conexion::consultar(const QString& sql, const QVariantList& params)
{
    verificarAbierta(sql);
    QSqlQuery q(db());
    q.setForwardOnly(true);
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            enlazar(q, *this, params);
            ok = q.exec();
        }
    }
    if (!ok)
        throw traducirError(q.lastError(), sql);

    const QSqlRecord rec = q.record();
    QVector<Columna> cols(rec.count());
    sqlite3_stmt* stmt = nullptr;
    if (motor_ == Motor::SQLite) {
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    }
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        cols[i].nombre = f.name();
        TipoColumna t = TipoColumna::Desconocido;
        if (stmt) {
            const char* decl = sqlite3_column_decltype(stmt, i);
            t = tipoSqlite(decl ? QString::fromUtf8(decl) : QString());
        } else if (motor_ == Motor::PostgreSQL) {
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
            t = tipoPostgres(f.typeID());
QT_WARNING_POP
        }
        if (t == TipoColumna::Desconocido)
            t = tipoPorMeta(f.metaType());
        cols[i].tipo = t;
        cols[i].escala = f.precision() > 0 ? f.precision() : 0;
    }
    QVector<QVector<QVariant>> filas;
    const int n = rec.count();
    while (q.next()) {
        QVector<QVariant> fila(n);
        for (int i = 0; i < n; ++i)
            fila[i] = normalizarLeido(q.value(i), cols[i].tipo);
        filas.push_back(std::move(fila));
    }
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        throw traducirError(q.lastError(), sql);
    q.finish();
    Recordset r;
    r.cargar(std::move(cols), std::move(filas));
    r.origen(this, sql, params);
    return r;
}

QVariant Conexion::valor(const QString& sql, const QVariantList& params)
{
    Recordset r = consultar(sql, params);
    if (r.vacio() || r.columnas() == 0)
        return QVariant();
    return r.valor(0, 0);
}

void Conexion::ejecutarGuion(const QString& guion)
{
    // Schema changes may invalidate prepared statements.
    olvidarSentencias();
    QString actual;
    const QStringList lineas = guion.split(QLatin1Char('\n'));
    for (const QString& l : lineas) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("--")) && actual.trimmed().isEmpty())
            continue;
        actual += l + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            QString s = actual.trimmed();
            s.chop(1);
            if (!s.trimmed().isEmpty())
                ejecutar(s);
            actual.clear();
        }
    }
    if (!actual.trimmed().isEmpty())
        ejecutar(actual.trimmed());
}

void Conexion::iniciarTransaccion()
{
    verificarAbierta(QStringLiteral("BEGIN"));
    if (enTransaccion_)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Ya hay una transacción abierta"));
    QSqlDatabase d = db();
    if (motor_ == Motor::SQLite) {
        // A deferred BEGIN takes the write lock only at the first write; a
        // transaction that reads first then fails busy at once instead of
        // waiting. IMMEDIATE waits for the lock (busy timeout) up front.
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw traducirError(q.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
    } else if (!d.transaction()) {
        throw traducirError(d.lastError(), QStringLiteral("BEGIN"));
    }
    enTransaccion_ = true;
}

void Conexion::confirmar()
{
    QSqlDatabase d = db();
    enTransaccion_ = false;
    if (!d.commit())
        throw traducirError(d.lastError(), QStringLiteral("COMMIT"));
}

void Conexion::revertir()
{
    if (!abierta()) {
        enTransaccion_ = false;
        return;
    }
    QSqlDatabase d = db();
    enTransaccion_ = false;
    if (!d.rollback())
        throw traducirError(d.lastError(), QStringLiteral("ROLLBACK"));
}

bool Conexion::existeTabla(const QString& tabla)
{
    if (motor_ == Motor::SQLite)
        return valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {tabla}).toInt() > 0;
    return valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                                "AND lower(table_name) = lower(?)"), {tabla}).toInt() > 0;
}

} // namespace lib
