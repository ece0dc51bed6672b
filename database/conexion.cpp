// What both engines share: opening and closing (through the Qt driver),
// the statements' dispatch to the engine's half, transactions, batches, and
// the engine form of bound values.

#include "database/conexion.h"

#include <QElapsedTimer>
#include <QThread>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

#include "database/fila.h"
#include "database/nativo.h"
#include "database/numerico.h"
#include "database/observador.h"

namespace lib {

namespace {

QString nombreDriver(Motor m) { return m == Motor::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"); }

// The engine's own handle under the Qt driver's connection (the driver
// names its type "sqlite3*", "pg_conn*" or, in some versions, "PGconn*").
template <class T>
T* manejador(const QSqlDatabase& d, std::initializer_list<const char*> tipos)
{
    if (!d.isValid() || !d.driver())
        return nullptr;
    const QVariant h = d.driver()->handle();
    for (const char* tipo : tipos)
        if (h.isValid() && qstrcmp(h.typeName(), tipo) == 0)
            return *static_cast<T* const*>(h.constData());
    return nullptr;
}

sqlite3* manejadorSqlite(const QSqlDatabase& d) { return manejador<sqlite3>(d, {"sqlite3*"}); }
PGconn* manejadorPg(const QSqlDatabase& d) { return manejador<PGconn>(d, {"pg_conn*", "PGconn*"}); }

// The collation of NUMERIC text columns on SQLite: by decimal value.
int compararNumerico(void*, int na, const void* a, int nb, const void* b)
{
    return compararTextoDecimal(std::string_view(static_cast<const char*>(a), size_t(na)),
                                std::string_view(static_cast<const char*>(b), size_t(nb)));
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

void Conexion::Cache::finalizarNativas()
{
    for (sqlite3_stmt* st : std::as_const(nativas))
        sqlite3_finalize(st);
    nativas.clear();
    ordenNativas.clear();
    ultimaSql.clear();
    ultima = nullptr;
}

Conexion::Cache::~Cache() { finalizarNativas(); }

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
    cache_->finalizarNativas();
    cache_->anchos.clear();
    cache_->tiposPg.clear();
    olvidarSentenciasPg();
}

Conexion& Conexion::principal()
{
    static Conexion c(QStringLiteral("libranta-principal"));
    return c;
}

QSqlDatabase Conexion::db() const { return bd_; }

bool Conexion::abierta() const { return generacion_ > 0 && bd_.isValid() && bd_.isOpen(); }

namespace {

// CREATE, ALTER or DROP: the declared widths may change.
bool cambiaEsquema(const QString& sql)
{
    const QStringView t = QStringView(sql).trimmed();
    for (const char* orden : {"CREATE", "ALTER", "DROP"})
        if (t.startsWith(QLatin1String(orden), Qt::CaseInsensitive))
            return true;
    return false;
}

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

// The kind of a failure the Qt driver reported.
TipoErrorBD tipoDriver(const QSqlDatabase& d, const QSqlError& e, TipoErrorBD siNoSeSabe)
{
    bool numerico = false;
    const int codigo = e.nativeErrorCode().toInt(&numerico);
    if (d.driverName() == QLatin1String("QSQLITE") && numerico) {
        const TipoErrorBD t = nativo::tipoErrorSqlite(codigo, e.databaseText());
        return t == TipoErrorBD::Otro ? siNoSeSabe : t;
    }
    if (d.driverName() == QLatin1String("QPSQL") && e.nativeErrorCode().size() == 5) {
        const TipoErrorBD t = nativo::tipoErrorPg(e.nativeErrorCode());
        return t == TipoErrorBD::Otro ? siNoSeSabe : t;
    }
    return siNoSeSabe;
}

// Runs a setting statement and returns the first column of its answer
// (invalid when it answers no row).
QVariant ordenSesion(QSqlDatabase& d, const QString& sql, const QString& queSeFija)
{
    QSqlQuery q(d);
    if (!q.exec(sql))
        throw ErrorBD(tipoDriver(d, q.lastError(), TipoErrorBD::Otro), q.lastError().nativeErrorCode(),
                      QStringLiteral("No se pudo fijar %1 en la base de datos %2: %3")
                          .arg(queSeFija, QDir::toNativeSeparators(d.databaseName()), q.lastError().text().trimmed()),
                      sql);
    return q.next() ? q.value(0) : QVariant();
}

// Sets one SQLite setting and reads it back: the engine ignores a setting
// it cannot take without a word, so only the read-back tells. A change of
// journal mode needs the file to itself for an instant: when another
// workstation opens the same file at that moment the engine answers "busy"
// at once (or leaves the mode as it was) instead of waiting, so the setting
// is tried again for a few seconds before the file is refused.
void fijarAjusteSqlite(QSqlDatabase& d, const QString& ajuste, const QString& valor, const QString& esperado,
                       const QString& queSeFija)
{
    constexpr qint64 kEsperaMs = 5000;
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QString leido;
        try {
            ordenSesion(d, QStringLiteral("PRAGMA %1 = %2").arg(ajuste, valor), queSeFija);
            leido = ordenSesion(d, QStringLiteral("PRAGMA ") + ajuste, queSeFija).toString().toLower();
        } catch (const ErrorBD& e) {
            if (!e.esBloqueo() || reloj.elapsed() > kEsperaMs)
                throw;
            QThread::msleep(20);
            continue;
        }
        if (leido == esperado)
            return;
        if (reloj.elapsed() > kEsperaMs)
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("La base de datos %1 no admite %2 (queda en \"%3\"); no se abre.")
                              .arg(QDir::toNativeSeparators(d.databaseName()), queSeFija, leido),
                          QStringLiteral("PRAGMA %1 = %2").arg(ajuste, valor));
        QThread::msleep(20);
    }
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
        QString opciones = QStringLiteral("connect_timeout=%1").arg(std::max(1, p.segundosEspera));
        if (p.tlsPreferido)
            opciones += QStringLiteral(";sslmode=prefer");
        d.setConnectOptions(opciones);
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
        QString codigo = e.nativeErrorCode();
        if (codigo.isEmpty() && d.driverName() == QLatin1String("QPSQL"))
            codigo = QStringLiteral("08001"); // the server could not be reached
        throw ErrorBD(tipoDriver(d, e, TipoErrorBD::ConexionPerdida), codigo,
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
        if (p.motor == Motor::SQLite) {
            sqlite3* h = manejadorSqlite(d);
            if (!h || sqlite3_create_collation_v2(h, kColacionNumerica, SQLITE_UTF8, nullptr, &compararNumerico, nullptr) != SQLITE_OK)
                throw ErrorBD(TipoErrorBD::Otro, QString(),
                              QStringLiteral("No se pudo preparar la base de datos %1 para los valores numéricos exactos")
                                  .arg(QDir::toNativeSeparators(p.baseDatos)));
            ajustarSqlite(d);
        } else {
            if (!manejadorPg(d))
                throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("No se pudo abrir la base de datos"));
            ordenSesion(d, QStringLiteral("SET client_min_messages TO warning"), QStringLiteral("el nivel de avisos"));
        }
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
    pg_ = p.motor == Motor::PostgreSQL ? manejadorPg(bd_) : nullptr;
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
    if (enTransaccion_) {
        try {
            revertir();
        } catch (const ErrorBD&) {
            // error ignored: closing ends the transaction anyway
        }
    }
    pg_ = nullptr; // the server forgets its prepared statements with the connection
    olvidarSentencias();
    bd_ = QSqlDatabase();
    nativo_ = nullptr;
    const QString nombre = nombre_ + QLatin1Char('#') + QString::number(generacion_);
    if (QSqlDatabase::contains(nombre)) {
        QSqlDatabase::database(nombre, false).close();
        QSqlDatabase::removeDatabase(nombre);
    }
    enTransaccion_ = false;
}

QString Conexion::baseDatos() const { return db().databaseName(); }
QString Conexion::servidor() const { return motor_ == Motor::SQLite ? QString() : db().hostName(); }

void Conexion::verificarAbierta(const QString& sql)
{
    // A dropped connection is no longer open to the driver either: look
    // at it first.
    if (generacion_ > 0 && registrada_ && motor_ == Motor::PostgreSQL && perdidaPg()) {
        if (enTransaccion_)
            throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(),
                          QStringLiteral("Se perdió la conexión con la base de datos durante la transacción. No se guardó "
                                         "nada. Repita la operación: el programa se vuelve a conectar."),
                          sql);
        reconectarPg(sql);
    }
    if (!abierta())
        throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("No hay conexión con la base de datos"), sql);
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
            else if (v.metaType() == QMetaType::fromType<Decimal>())
                out += v.value<Decimal>().toString();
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

void Conexion::verificarLibre(const QString& sql)
{
    verificarAbierta(sql);
    if (enLote_)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("La conexión está escribiendo un lote; no admite otra sentencia a la vez"), sql);
    if (enLectura_)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("La conexión está entregando las filas de una consulta; no admite otra sentencia a la vez"), sql);
}

namespace {

ObservadorSentencias& observador()
{
    static ObservadorSentencias f;
    return f;
}

} // namespace

ObservadorSentencias observarSentencias(ObservadorSentencias f)
{
    std::swap(observador(), f);
    return f;
}

int Conexion::ejecutar(const QString& sql, const QVariantList& params)
{
    verificarLibre(sql);
    if (observador())
        observador()(*this, sql, params, Plan::Guardado);
    if (cambiaEsquema(sql)) {
        cache_->anchos.clear();
        cache_->tiposPg.clear();
    }
    return motor_ == Motor::SQLite ? ejecutarSqlite(sql, params) : ejecutarPg(sql, params);
}

Recordset Conexion::consultar(const QString& sql, const QVariantList& params, Plan plan)
{
    verificarLibre(sql);
    if (observador())
        observador()(*this, sql, params, plan);
    Recordset r = motor_ == Motor::SQLite ? consultarSqlite(sql, params) : consultarPg(sql, params, plan);
    r.origen(this, sql, params);
    return r;
}

qint64 Conexion::recorrer(const QString& sql, const QVariantList& params, const std::function<void(const FilaLeida&)>& porFila,
                          Plan plan)
{
    verificarLibre(sql);
    if (observador())
        observador()(*this, sql, params, plan);
    enLectura_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{enLectura_};
    return motor_ == Motor::SQLite ? recorrerSqlite(sql, params, porFila) : recorrerPg(sql, params, porFila, plan);
}

int FilaLeida::indiceColumna(const QString& nombre) const
{
    for (int i = 0; i < columnas(); ++i)
        if ((*columnas_)[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 Conexion::escribirLote(const QString& sql, const QVector<QVariantList>& filas)
{
    return escribirLote(sql, filas.size(), [&filas](qint64 i, QVariantList& v) { v = filas[qsizetype(i)]; });
}

qint64 Conexion::escribirLote(const QString& sql, qint64 filas,
                              const std::function<void(qint64 fila, QVariantList& valores)>& valoresDe)
{
    verificarLibre(sql);
    if (filas <= 0)
        return 0;
    // All rows or none: a batch outside a transaction has one of its own.
    std::optional<Transaccion> propia;
    if (!enTransaccion_)
        propia.emplace(*this);
    qint64 n = 0;
    enLote_ = true;
    try {
        if (const ObservadorSentencias f = observador()) {
            const auto observado = [&](qint64 i, QVariantList& v) {
                valoresDe(i, v);
                f(*this, sql, v, Plan::Guardado);
            };
            n = motor_ == Motor::SQLite ? loteSqlite(sql, filas, observado) : lotePg(sql, filas, observado);
        } else {
            n = motor_ == Motor::SQLite ? loteSqlite(sql, filas, valoresDe) : lotePg(sql, filas, valoresDe);
        }
    } catch (...) {
        enLote_ = false;
        throw;
    }
    enLote_ = false;
    if (propia)
        propia->confirmar();
    return n;
}

QVariant Conexion::valor(const QString& sql, const QVariantList& params, Plan plan)
{
    Recordset r = consultar(sql, params, plan);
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
    verificarLibre(QStringLiteral("BEGIN"));
    if (enTransaccion_)
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Ya hay una transacción abierta"));
    if (observador())
        observador()(*this, motor_ == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), {}, Plan::Guardado);
    if (motor_ == Motor::SQLite) {
        // A deferred BEGIN takes the write lock only at the first write; a
        // transaction that reads first then fails busy at once instead of
        // waiting. IMMEDIATE waits for the lock (busy timeout) up front.
        ordenSqlite("BEGIN IMMEDIATE");
        cambiosAlIniciar_ = sqlite3_total_changes64(nativo_);
        sentenciaEscritora_ = false;
    } else {
        ordenPg("BEGIN");
    }
    enTransaccion_ = true;
}

bool Conexion::transaccionEscribio()
{
    if (!enTransaccion_)
        return false;
    if (motor_ == Motor::SQLite)
        return sentenciaEscritora_ || filasCambiadas() != cambiosAlIniciar_;
    return valor(dialecto_.transaccionEscribio()).toInt() != 0;
}

qint64 Conexion::filasCambiadas()
{
    if (motor_ == Motor::SQLite) {
        verificarAbierta(QStringLiteral("filas cambiadas"));
        return sqlite3_total_changes64(nativo_);
    }
    return valor(dialecto_.filasCambiadas()).toLongLong();
}

void Conexion::confirmar()
{
    std::optional<Paso> paso;
    if (Paso::actual().isEmpty())
        paso.emplace(QStringLiteral("confirmando los cambios"));
    verificarAbierta(QStringLiteral("COMMIT"));
    enTransaccion_ = false;
    if (observador())
        observador()(*this, QStringLiteral("COMMIT"), {}, Plan::Guardado);
    if (motor_ == Motor::SQLite)
        ordenSqlite("COMMIT");
    else
        ordenPg("COMMIT");
}

void Conexion::revertir()
{
    enTransaccion_ = false;
    // A dropped connection took its transaction with it. SQLite rolls the
    // whole transaction back itself after some failures (a full disk, an
    // I/O error): a ROLLBACK then fails and would hide the failure that
    // ended it.
    if ((motor_ == Motor::PostgreSQL && perdidaPg()) || !abierta())
        return;
    if (motor_ == Motor::SQLite && nativo_ && sqlite3_get_autocommit(nativo_))
        return;
    if (observador())
        observador()(*this, QStringLiteral("ROLLBACK"), {}, Plan::Guardado);
    if (motor_ == Motor::SQLite)
        ordenSqlite("ROLLBACK");
    else
        ordenPg("ROLLBACK");
}

bool Conexion::existeTabla(const QString& tabla)
{
    if (motor_ == Motor::SQLite)
        return valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {tabla}).toInt() > 0;
    return valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema() "
                                "AND lower(table_name) = lower(?)"), {tabla}).toInt() > 0;
}

} // namespace lib

namespace lib::nativo {

namespace {

// Two digits, zero-padded.
char* dosDigitos(char* p, int v)
{
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
    return p + 2;
}

// "yyyy-MM-dd" into p (10 characters); false for a year out of 0..9999.
bool escribirFecha(char* p, const QDate& f)
{
    int a = 0, m = 0, d = 0;
    f.getDate(&a, &m, &d);
    if (a < 0 || a > 9999)
        return false;
    p = dosDigitos(p, a / 100);
    p = dosDigitos(p, a % 100);
    *p++ = '-';
    p = dosDigitos(p, m);
    *p++ = '-';
    dosDigitos(p, d);
    return true;
}

bool digitos(const char* p, int n, int& v)
{
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}

} // namespace

void Valor::corto(const char* p, int n)
{
    std::memcpy(corto_, p, size_t(n));
    corto_[n] = '\0';
    nCorto_ = n;
    enCorto_ = true;
}

void Valor::fijar(const QVariant& v, bool todoTexto)
{
    enCorto_ = false;
    largo_.clear();
    if (!v.isValid()) {
        tipo_ = Nulo;
        return;
    }
    const QMetaType mt = v.metaType();
    if (mt == QMetaType::fromType<Monto>()) {
        tipo_ = Entero;
        entero_ = v.value<Monto>().centimos();
    } else if (mt == QMetaType::fromType<Decimal>()) {
        tipo_ = Texto;
        largo_ = v.value<Decimal>().toString().toLatin1();
        return;
    } else if (v.isNull()) {
        tipo_ = Nulo;
        return;
    } else {
        switch (mt.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
            tipo_ = Entero;
            entero_ = v.toLongLong();
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            if (v.toULongLong() > qulonglong(INT64_MAX)) {
                tipo_ = Texto;
                largo_ = QByteArray::number(v.toULongLong());
                return;
            }
            tipo_ = Entero;
            entero_ = v.toLongLong();
            break;
        case QMetaType::Bool:
            tipo_ = Entero;
            entero_ = v.toBool() ? 1 : 0;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            tipo_ = Real;
            real_ = v.toDouble();
            break;
        case QMetaType::QByteArray:
            tipo_ = Bytes;
            largo_ = v.toByteArray();
            return;
        case QMetaType::QString:
            tipo_ = Texto;
            largo_ = v.toString().toUtf8();
            return;
        case QMetaType::QDate: {
            if (!v.toDate().isValid()) { // no day ("0000-00-00"): null, as any invalid value
                tipo_ = Nulo;
                return;
            }
            tipo_ = Texto;
            char b[10];
            if (escribirFecha(b, v.toDate()))
                corto(b, 10);
            else
                largo_ = v.toDate().toString(Qt::ISODate).toUtf8();
            return;
        }
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            if (!t.isValid()) {
                tipo_ = Nulo;
                return;
            }
            tipo_ = Texto;
            char b[19];
            if (t.isValid() && escribirFecha(b, t.date())) {
                const QTime h = t.time();
                b[10] = ' ';
                dosDigitos(b + 11, h.hour());
                b[13] = ':';
                dosDigitos(b + 14, h.minute());
                b[16] = ':';
                dosDigitos(b + 17, h.second());
                corto(b, 19);
            } else {
                largo_ = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
            }
            return;
        }
        default:
            tipo_ = Texto;
            largo_ = v.toString().toUtf8();
            return;
        }
    }
    if (!todoTexto)
        return;
    // Numbers as text, for the engines that take every value so.
    char b[40];
    if (tipo_ == Entero) {
        const auto r = std::to_chars(b, b + sizeof b, entero_);
        corto(b, int(r.ptr - b));
    } else if (std::isnan(real_)) {
        corto("NaN", 3);
    } else if (std::isinf(real_)) {
        real_ > 0 ? corto("Infinity", 8) : corto("-Infinity", 9);
    } else {
        const auto r = std::to_chars(b, b + sizeof b, real_);
        corto(b, int(r.ptr - b));
    }
    tipo_ = Texto;
}

bool partesFecha(const char* p, qsizetype n, int& a, int& m, int& d)
{
    return n >= 10 && p[4] == '-' && p[7] == '-' && digitos(p, 4, a) && digitos(p + 5, 2, m) && digitos(p + 8, 2, d);
}

bool partesFechaHora(const char* p, qsizetype n, int& a, int& m, int& d, int& h, int& mi, int& s)
{
    return n >= 19 && partesFecha(p, n, a, m, d) && (p[10] == ' ' || p[10] == 'T') && p[13] == ':' && p[16] == ':'
        && digitos(p + 11, 2, h) && digitos(p + 14, 2, mi) && digitos(p + 17, 2, s);
}

QByteArray marcadoresPg(const QString& sql, int& cantidad)
{
    const QByteArray t = sql.toUtf8();
    QByteArray r;
    r.reserve(t.size() + 16);
    cantidad = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\'' || c == '"') { // a quoted text or name, doubled quotes inside
            const qsizetype fin = t.indexOf(c, i + 1);
            const qsizetype hasta = fin < 0 ? t.size() - 1 : fin;
            r.append(t.constData() + i, hasta - i + 1);
            i = hasta;
        } else if (c == '-' && i + 1 < t.size() && t[i + 1] == '-') {
            const qsizetype fin = t.indexOf('\n', i);
            const qsizetype hasta = fin < 0 ? t.size() - 1 : fin;
            r.append(t.constData() + i, hasta - i + 1);
            i = hasta;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            const qsizetype fin = t.indexOf("*/", i + 2);
            const qsizetype hasta = fin < 0 ? t.size() - 1 : fin + 1;
            r.append(t.constData() + i, hasta - i + 1);
            i = hasta;
        } else if (c == '?') {
            r += '$';
            r += QByteArray::number(++cantidad);
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace lib::nativo
