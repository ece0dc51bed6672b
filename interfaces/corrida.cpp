/*
 * Posts a batch of vouchers to the accounting database and marks their source documents in a
 * sibling database, under a turn that keeps a second run out. The working order is turn, checks,
 * start of both transactions, writing, marking, process record and confirmation. The two databases
 * commit separately, accounting first, and the source keys stored with the vouchers let a later
 * run recognise what was already posted. Leaving early by exception or cancellation is covered by
 * the destructor, which rolls back and releases the turn.
 */
#include "interfaces/corrida.h"

#include <QCoreApplication>
#include <QMap>
#include <algorithm>
#include <exception>
#include <thread>
#include <tuple>

#include "database/conexion.h"
#include "database/numeracion.h"
#include "services/equipo.h"
#include "services/listas.h"
#include "services/sesion.h"
#include "services/turnoproceso.h"
#include "shell/acceso.h"
#include "shell/periodo.h"

namespace lib {

// Copies the session's values into this object, so a later change of company or user in the
// session does not reach it.
void PuestoCorrida::tomarDeSesion()
{
    const Sesion& s = sesion();
    empresa = s.EmpresaActual;
    matriz = s.MatrizActual;
    usuario = s.UsuarioActual;
    equipo = ObtenerNombreHost();
    direccionIp = ObtenerDireccionIP();
}

namespace {

QString lista(const QStringList& l) { return primerosDeLista(l, 10); }

} // namespace

// One function shared by all runs in the process, empty until somebody assigns it. Callers here
// test it before calling, and whatever it throws travels the same path as a real failure at that
// point.
std::function<void(PuntoFalla, qint64)>& CorridaInterfaz::inyectorFallas()
{
    static std::function<void(PuntoFalla, qint64)> f;
    return f;
}

Resultado falloCorrida(const ErrorBD& e)
{
    return Resultado::error(e, QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Libranta")
                                                                            : QCoreApplication::applicationName());
}

// The codes are normalised before the turn is built from them, so that two spellings of one
// company ask for the same turn. An empty lock company or lock head company falls back to the
// run's own.
CorridaInterfaz::CorridaInterfaz(Conexion& contable, Conexion& hermana, DatosCorrida d)
    : c_(contable), h_(hermana), d_(std::move(d))
{
    d_.empresa = normalizarCodigo(d_.empresa);
    d_.matriz = normalizarCodigo(d_.matriz);
    d_.empresaBloqueo = normalizarCodigo(d_.empresaBloqueo.isEmpty() ? d_.empresa : d_.empresaBloqueo);
    d_.matrizBloqueo = normalizarCodigo(d_.matrizBloqueo.isEmpty() ? d_.matriz : d_.matrizBloqueo);
    turno_ = std::make_unique<TurnoProceso>(c_, d_.interfaz, d_.empresaBloqueo, d_.matrizBloqueo);
}

// Rolls back before releasing the turn: the other order would let a second run start while this
// one's uncommitted work was still open. After a completed confirmation the rollback does nothing.
CorridaInterfaz::~CorridaInterfaz()
{
    revertir();
    soltarTurno();
}

// A progress callback that returns false cancels the run by throwing. The exception leaves
// whatever method was under way, so the work done until then has to be rolled back, not resumed.
void CorridaInterfaz::avanzar(const QString& etapa, qint64 hecho, qint64 total)
{
    if (progreso_ && !progreso_(etapa, hecho, total))
        throw CorridaCancelada{};
}

Resultado CorridaInterfaz::tomarTurno()
{
    Paso paso(QStringLiteral("tomando el turno de la interfaz"));
    // An empty result means the turn was obtained; a value describes the holder, who is named in
    // the message. A busy turn is a refusal and not an error.
    if (const std::optional<TitularTurno> t = turno_->tomar(d_.usuario, d_.equipo, d_.direccionIp))
        return Resultado::rechazo(
            QStringLiteral("El proceso ya está en ejecución: %1. Espere a que termine.").arg(textoTitular(*t)), QString(),
            QStringLiteral("Interfaz Contable"));
    return Resultado::exito();
}

void CorridaInterfaz::soltarTurno() { turno_->soltar(); }

// Reads back the keys that registrarOrigenes stored for this interface and table. Both dates are
// inclusive and compare with the source document's date, not with the moment of posting, so a
// document of 31 March posted in April is found by a March range.
QSet<QString> CorridaInterfaz::clavesRegistradas(const QString& tabla, const QDate& desde, const QDate& hasta)
{
    Paso paso(QStringLiteral("leyendo lo ya contabilizado"));
    const Recordset r = c_.consultar(QStringLiteral("SELECT Clave FROM ORIGENINTERFAZ WHERE Interfaz = ? AND Tabla = ? AND "
                                                    "Fecha >= ? AND Fecha <= ?"),
                                     {d_.interfaz, tabla, desde, hasta});
    QSet<QString> s;
    s.reserve(r.cantidad());
    const int clave = r.indiceColumna(QStringLiteral("Clave"));
    for (int i = 0; i < r.cantidad(); ++i)
        s.insert(r.texto(i, clave));
    return s;
}

void CorridaInterfaz::iniciar()
{
    Paso paso(QStringLiteral("iniciando las transacciones"));
    c_.iniciarTransaccion();
    // Set between the two starts: if the sibling's transaction fails to begin, revertir still
    // knows that the accounting one is open. If the accounting one fails, the flag stays false and
    // there is nothing to undo.
    iniciada_ = true;
    h_.iniciarTransaccion();
}

void CorridaInterfaz::revertir()
{
    if (!iniciada_)
        return;
    // Cleared first, so a second call, such as the destructor's after an explicit one, returns at
    // once.
    iniciada_ = false;
    // Each connection has its own try, so a failed rollback on the sibling does not prevent the
    // one on the accounting database.
    for (Conexion* con : {&h_, &c_}) {
        try {
            if (con->enTransaccion())
                con->revertir();
        } catch (const ErrorBD&) {
            // error ignored: the failure that stopped the run is the one reported
        }
    }
}

// Checks the vouchers without writing. Company, access and locked-month problems return at the
// first one found, while missing accounts and third parties are gathered over the whole batch so
// that one message can list several. Each distinct company, month and account is queried once,
// however many vouchers or lines repeat it.
Resultado CorridaInterfaz::verificar(const QVector<ComprobanteInterfaz>& v)
{
    Paso paso(QStringLiteral("verificando empresas, períodos, cuentas y terceros"));
    QSet<QString> vistas, meses, cuentas, terceros;
    QStringList faltanCuentas, faltanTerceros;
    QSet<QString> creados;
    // Third parties that escribir is going to create count as existing here; without this a new
    // employee's lines would be refused.
    for (const DatosTercero& t : terceros_)
        creados.insert(normalizarCodigo(t.Codigo));
    for (const ComprobanteInterfaz& x : v) {
        const QString empresa = normalizarCodigo(x.empresa), matriz = normalizarCodigo(x.matriz);
        if (!vistas.contains(empresa + QLatin1Char('|') + matriz)) {
            vistas.insert(empresa + QLatin1Char('|') + matriz);
            if (!c_.valor(QStringLiteral("SELECT 1 FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {empresa, matriz})
                     .isValid())
                return Resultado::rechazo(QStringLiteral("La empresa %1 (matriz %2) no existe en la contabilidad. "
                                                         "No se contabilizó nada.")
                                              .arg(empresa, matriz),
                                          QString(), QStringLiteral("Interfaz Contable"));
            if (!PuedeVerEmpresa(c_, d_.usuario, empresa, matriz))
                return Resultado::rechazo(QStringLiteral("El usuario %1 no tiene acceso a la empresa %2 (matriz %3). "
                                                         "No se contabilizó nada.")
                                              .arg(d_.usuario, empresa, matriz),
                                          QString(), QStringLiteral("Interfaz Contable"));
        }
        // Year and month fold into one number: March 2024 gives 202403, so company 01 under head
        // company 01 has the key "01|01|202403".
        const QString mes = empresa + QLatin1Char('|') + matriz + QLatin1Char('|') + QString::number(x.ano * 100 + x.mes);
        if (!meses.contains(mes)) {
            meses.insert(mes);
            if (MesBloqueado(c_, empresa, matriz, x.ano, x.mes))
                return Resultado::rechazo(QStringLiteral("El período %1/%2 de la empresa %3 está bloqueado. "
                                                         "No se contabilizó nada.")
                                              .arg(x.mes, 2, 10, QLatin1Char('0'))
                                              .arg(x.ano)
                                              .arg(empresa),
                                          QString(), QStringLiteral("Interfaz Contable"));
        }
        for (const LineaMovimiento& l : x.lineas) {
            if (!cuentas.contains(l.Cuenta)) {
                cuentas.insert(l.Cuenta);
                if (!c_.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {l.Cuenta}).isValid())
                    faltanCuentas << (l.Cuenta.isEmpty() ? QStringLiteral("(vacía)") : l.Cuenta);
            }
            if (!terceros.contains(l.Tercero) && !creados.contains(l.Tercero)) {
                terceros.insert(l.Tercero);
                // At this point the list holds every distinct code still to be looked up, not just
                // absent ones; Terceros::inexistentes narrows it after the loop in a single call.
                faltanTerceros << l.Tercero;
            }
        }
    }
    if (!faltanCuentas.isEmpty())
        return Resultado::rechazo(QStringLiteral("Las cuentas %1 no existen en el plan de cuentas. No se contabilizó nada.")
                                      .arg(lista(faltanCuentas)),
                                  QString(), QStringLiteral("Interfaz Contable"));
    if (const QStringList t = Terceros::inexistentes(c_, faltanTerceros); !t.isEmpty())
        return Resultado::rechazo(QStringLiteral("Los terceros %1 no existen en la contabilidad. No se contabilizó nada.")
                                      .arg(lista(t)),
                                  QString(), QStringLiteral("Interfaz Contable"));
    return Resultado::exito();
}

namespace {

// Numbers in order of type, company and head company.
void numerarComprobantes(Conexion& c, QVector<ComprobanteInterfaz>& v)
{
    // Indices are sorted instead of the vouchers, because espejoDe refers to positions in v and
    // moving the elements would break those links. With types 2, 1, 1 at positions 0, 1, 2 the
    // numbers are requested in the order 1, 2, 0.
    QVector<int> orden(v.size());
    for (int i = 0; i < v.size(); ++i)
        orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        // Year and month close the key, and the stable sort leaves vouchers with equal keys in the
        // order they arrived.
        const auto ka = std::tuple(v[a].tipo, normalizarCodigo(v[a].empresa), normalizarCodigo(v[a].matriz), v[a].ano, v[a].mes);
        const auto kb = std::tuple(v[b].tipo, normalizarCodigo(v[b].empresa), normalizarCodigo(v[b].matriz), v[b].ano, v[b].mes);
        return ka < kb;
    });
    for (int i : orden)
        v[i].numero = QString::number(InicializarComprobante(c, v[i].tipo, v[i].empresa, v[i].matriz, v[i].ano, v[i].mes));
}

// Each line takes its voucher's number (and its mirror's); the count of
// lines.
qint64 numerarLineas(QVector<ComprobanteInterfaz>& v, const std::function<void(PuntoFalla, qint64)>& inyector)
{
    qint64 total = 0;
    for (ComprobanteInterfaz& x : v) {
        // A mirror may stand later in the vector than the voucher that refers to it, so every
        // number must be assigned before this loop starts. An index outside the vector, such as
        // -1, means no mirror and leaves the line's consolidation number untouched.
        const QString espejo = x.espejoDe >= 0 && x.espejoDe < v.size() ? v[x.espejoDe].numero : QString();
        for (LineaMovimiento& l : x.lineas) {
            l.NumeroComprobante = x.numero;
            if (!espejo.isEmpty())
                l.NumeroComprobanteConsolidacion = espejo;
            if (x.documentoEsNumero)
                l.Documento = x.numero;
            // Receives the zero-based position of the line across all vouchers, before the line is
            // counted.
            if (inyector)
                inyector(PuntoFalla::Linea, total);
            ++total;
        }
    }
    return total;
}

// The lines are a run's largest part: a voucher of many lines is written
// from its own vector, smaller ones gathered into batches of a bounded
// size, so that no second copy of every line is held. All go inside the
// accounting transaction: a voucher refused after others were written
// leaves none of them.
void insertarLineas(Conexion& c, const QVector<ComprobanteInterfaz>& v)
{
    constexpr qsizetype kLineasPorLote = 5000;
    QVector<LineaMovimiento> lote;
    auto vaciar = [&] {
        if (!lote.isEmpty())
            escribirMovimientos(c, lote);
        lote.clear();
    };
    for (const ComprobanteInterfaz& x : v) {
        // The pending batch is flushed first, so lines still reach the database in voucher order.
        if (x.lineas.size() >= kLineasPorLote) {
            vaciar();
            escribirMovimientos(c, x.lineas);
            continue;
        }
        // The check comes before the append, so a batch stays within the limit and a voucher is
        // not split. With 4000 lines waiting and 1500 arriving, the 4000 are written and the 1500
        // start a new batch.
        if (lote.size() + x.lineas.size() > kLineasPorLote)
            vaciar();
        lote += x.lineas;
    }
    vaciar();
}

// Each source key's row made as the batch asks for it, none held.
void registrarOrigenes(Conexion& c, const QString& interfaz, const QVector<ComprobanteInterfaz>& v)
{
    // Holds pointers into v and its origenes, so neither may be changed or resized until the batch
    // has been written.
    struct Origen {
        const ComprobanteInterfaz* x;
        const OrigenInterfaz* o;
    };
    QVector<Origen> origenes;
    for (const ComprobanteInterfaz& x : v)
        for (const OrigenInterfaz& o : x.origenes)
            origenes.push_back({&x, &o});
    if (origenes.isEmpty())
        return;
    // The server's time read once and bound, so that the batch is a plain
    // INSERT (one COPY on PostgreSQL).
    const QVariant ahora = c.valor(QStringLiteral("SELECT ") + c.dialecto().ahora());
    c.escribirLote(QStringLiteral("INSERT INTO ORIGENINTERFAZ (Interfaz, Tabla, Clave, Fecha, Empresa, Matriz, "
                                  "TipoComprobante, NumeroComprobante, FechaRegistro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   origenes.size(), [&](qint64 i, QVariantList& fila) {
                       const ComprobanteInterfaz& x = *origenes[i].x;
                       const OrigenInterfaz& o = *origenes[i].o;
                       // The values follow the column list of the INSERT by position; a change to
                       // one needs the same change in the other. The voucher number must already
                       // be assigned, since it ties the source key to its voucher.
                       fila << interfaz << o.tabla << o.clave.left(120) << o.fecha << normalizarCodigo(x.empresa)
                            << normalizarCodigo(x.matriz) << x.tipo << x.numero << ahora;
                   });
}

} // namespace

// Writes the accounting side inside the transaction that iniciar opened, and does not commit.
// Third parties go first because verificar let lines through on the promise that they would be
// created; numbers come before lines and source keys because both carry them. The vouchers in v
// are modified: on return they hold their numbers.
void CorridaInterfaz::escribir(QVector<ComprobanteInterfaz>& v)
{
    Paso paso(QStringLiteral("creando los terceros de los trabajadores"));
    avanzar(QStringLiteral("Creando los terceros..."), 0, 1);
    Terceros::insertarSiFaltan(c_, terceros_);
    terceros_ = {}; // written: one per employee of the run, not kept

    paso.fijar(QStringLiteral("numerando los comprobantes"));
    numerarComprobantes(c_, v);
    paso.fijar(QStringLiteral("preparando las líneas de los comprobantes"));
    const qint64 total = numerarLineas(v, inyectorFallas());
    paso.fijar(QStringLiteral("insertando las líneas de los comprobantes"));
    avanzar(QStringLiteral("Registrando %1 líneas...").arg(total), 0, total);
    insertarLineas(c_, v);
    paso.fijar(QStringLiteral("registrando los documentos contabilizados"));
    registrarOrigenes(c_, d_.interfaz, v);
    avanzar(QStringLiteral("Registrando %1 líneas...").arg(total), total, total);
}

namespace {

void comprobarMarcas(qint64 hechas, qint64 esperadas)
{
    // The number of rows changed in the sibling must equal the number expected. If 120 documents
    // were read and another user altered one so that its update matches nothing, 119 comes back
    // and the throw leaves both transactions to be rolled back.
    if (hechas != esperadas)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("Los documentos de origen cambiaron durante el proceso (se esperaban %1 marcas y se "
                                     "hicieron %2). No se contabilizó nada.")
                          .arg(esperadas)
                          .arg(hechas));
}

} // namespace

void CorridaInterfaz::marcar(const QString& sql, const QVector<QVariantList>& filas, qint64 esperadas)
{
    // A negative count stands for one marked row per parameter row. A caller whose statement
    // changes more or fewer rows than that has to pass the real total.
    if (esperadas < 0)
        esperadas = filas.size();
    if (filas.isEmpty())
        return;
    Paso paso(QStringLiteral("marcando los documentos contabilizados en el sistema de origen"));
    avanzar(QStringLiteral("Marcando los documentos..."), 0, filas.size());
    if (const auto& inyector = inyectorFallas())
        inyector(PuntoFalla::Marca, 0);
    comprobarMarcas(h_.escribirLote(sql, filas), esperadas);
    avanzar(QStringLiteral("Marcando los documentos..."), filas.size(), filas.size());
}

// Runs the marking beside the writing when the sibling is a separate PostgreSQL connection, so the
// waits overlap. With no rows to mark, another engine or one shared connection, the two steps run
// in sequence. Either way nothing is committed here.
void CorridaInterfaz::escribirYMarcar(QVector<ComprobanteInterfaz>& v, const QString& sql, const QVector<QVariantList>& filas)
{
    if (filas.isEmpty() || h_.motor() != Motor::PostgreSQL || &h_ == &c_) {
        escribir(v);
        marcar(sql, filas);
        return;
    }
    // The sibling's connection is used by the worker alone until it is
    // joined; the accounting connection, the progress and the fault points
    // stay on this thread.
    qint64 hechas = 0;
    // Declared before the thread, like hechas, so that both outlive the worker that writes to
    // them. An exception that escaped a thread's function would end the program, hence the
    // hand-over through this pointer.
    std::exception_ptr falloMarcas;
    std::thread marcas([&] {
        try {
            Paso paso(QStringLiteral("marcando los documentos contabilizados en el sistema de origen"));
            hechas = h_.escribirLote(sql, filas);
        } catch (...) {
            // error ignored: only here; it is kept and thrown again on this
            // run's thread once the worker is joined.
            falloMarcas = std::current_exception();
        }
    });
    // Destroying a std::thread that is still joinable terminates the program. This guard joins it
    // when escribir or avanzar throws, which also ensures that the worker has stopped using the
    // sibling's connection before anyone rolls it back.
    struct Unir {
        std::thread& t;
        ~Unir()
        {
            if (t.joinable())
                t.join();
        }
    } unir{marcas};
    escribir(v);
    avanzar(QStringLiteral("Marcando los documentos..."), 0, filas.size());
    // hechas and falloMarcas may be read only after this join, which makes the worker's writes
    // visible here.
    marcas.join();
    if (falloMarcas)
        std::rethrow_exception(falloMarcas);
    Paso paso(QStringLiteral("marcando los documentos contabilizados en el sistema de origen"));
    if (const auto& inyector = inyectorFallas())
        inyector(PuntoFalla::Marca, 0);
    comprobarMarcas(hechas, filas.size());
    avanzar(QStringLiteral("Marcando los documentos..."), filas.size(), filas.size());
}

// Uses the accounting connection, so a call between iniciar and confirmar makes the record commit
// or vanish together with the vouchers. Address and machine name are cut to 50 and 100 characters.
void CorridaInterfaz::registrarProceso()
{
    Paso paso(QStringLiteral("registrando el proceso"));
    c_.ejecutar(QStringLiteral("INSERT INTO PROCESOINTERFAZ (Empresa, Matriz, FechaDesde, FechaHasta, FechaRegistro, Usuario, "
                               "DireccionIp, NombreEquipo, FormularioProceso) VALUES (?, ?, ?, ?, ")
                    + c_.dialecto().ahora() + QStringLiteral(", ?, ?, ?, ?)"),
                {d_.empresa, d_.matriz, d_.desde, d_.hasta, d_.usuario, d_.direccionIp.left(50), d_.equipo.left(100),
                 d_.formulario});
}

// Accounting commits first on purpose. If the sibling then fails, the stored source keys show what
// was posted and a repeated run can complete the marks; the opposite order could leave documents
// marked with no voucher behind them. A failure of the first commit is not caught here: it reaches
// the caller with both sides still to be rolled back.
Resultado CorridaInterfaz::confirmar()
{
    {
        Paso paso(QStringLiteral("confirmando los comprobantes"));
        c_.confirmar();
    }
    try {
        Paso paso(QStringLiteral("confirmando las marcas en el sistema de origen"));
        if (const auto& inyector = inyectorFallas())
            inyector(PuntoFalla::ConfirmacionHermana, 0);
        h_.confirmar();
    } catch (const ErrorBD& e) {
        // The vouchers are already committed, so this serves to close the sibling's transaction.
        // The result is still an error, because the marks are pending.
        revertir();
        return Resultado::error(
            QStringLiteral("Los comprobantes quedaron registrados, pero el sistema de origen no confirmó las marcas de "
                           "los documentos:\n%1\nEjecute el proceso de nuevo: reconocerá los documentos ya "
                           "contabilizados, los marcará y no los registrará dos veces.")
                .arg(mensajeError(e)));
    }
    // Reached when both commits succeeded; from here revertir, including the destructor's call,
    // has nothing to do.
    iniciada_ = false;
    return Resultado::exito();
}

} // namespace lib
