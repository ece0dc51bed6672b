/*
 * Matches bank statement lines with ledger lines, by hand or in an automatic run, and undoes such
 * matches. Recordset rows become structs held by the model, and the ticks in those structs decide
 * what a matching or review operation writes. The operations by hand check the row and amounts in
 * memory, then hand their writes to escribir, which commits only on success and reloads the lists
 * either way. The automatic run is a free function with its own transaction that pairs lines in
 * memory; its member wrapper reloads afterwards. Row arguments are positions in the current lists,
 * so a load or a sort can make them point elsewhere.
 */
#include "reconciliation/modeloconciliacion.h"

#include <QHash>
#include <QSet>

#include "database/conexion.h"
#include "database/errores.h"
#include "services/codigos.h"

namespace lib {

const QString ModeloConciliacion::kMsgMontos = QStringLiteral("No coinciden los montos a conciliar.");
const QString ModeloConciliacion::kMsgNoRestaurar = QStringLiteral("Este documento no se puede restaurar!");
const QString ModeloConciliacion::kMsgSinPendientes =
    QStringLiteral("No existen registros del banco seleccionado para conciliar en este periodo.");

namespace {

const QString kMsgElegir = QStringLiteral("Seleccione el documento a conciliar.");
const QString kMsgYaConciliado = QStringLiteral("Este documento ya está conciliado.");
const QString kMsgCambiado = QStringLiteral(
    "El documento %1 cambió de estado mientras lo conciliaba (otro usuario). Se actualizó la lista; "
    "revise y vuelva a intentarlo.");

// Thrown inside a write to roll it back with a refusal.
struct Rechazo {
    // What escribir returns to the caller in place of the steps' own result. This type is not an
    // ErrorBD and only escribir catches it, so throw it only from steps run through there.
    Resultado r;
};

// The columns of a statement list (BuscarDatosEnConciliacion), found by
// name once per read.
struct ColumnasBanco {
    int id, fecha, tipoDocumento, documento, descripcion, valor, estado, linea;
    explicit ColumnasBanco(const Recordset& r)
        : id(r.indiceColumna(QStringLiteral("Id")))
        , fecha(r.indiceColumna(QStringLiteral("Fecha")))
        , tipoDocumento(r.indiceColumna(QStringLiteral("TipoDocumento")))
        , documento(r.indiceColumna(QStringLiteral("Documento")))
        , descripcion(r.indiceColumna(QStringLiteral("Descripcion")))
        , valor(r.indiceColumna(QStringLiteral("Valor")))
        , estado(r.indiceColumna(QStringLiteral("Status")))
        , linea(r.indiceColumna(QStringLiteral("Linea")))
    {
    }
};

FilaBanco filaBanco(const Recordset& r, const ColumnasBanco& k, int i)
{
    FilaBanco f;
    f.id = r.valor(i, k.id).toLongLong();
    f.fecha = r.valor(i, k.fecha).toDate();
    f.tipoDocumento = r.valor(i, k.tipoDocumento).toString().trimmed();
    f.documento = r.valor(i, k.documento).toString().trimmed();
    f.descripcion = r.valor(i, k.descripcion).toString().trimmed();
    // The column is read as a whole number of cents, so 12345 becomes 123.45 and no floating point
    // enters the sums.
    f.valor = Monto::centimos(r.valor(i, k.valor).toLongLong());
    f.estado = EstadoBanco(r.valor(i, k.estado).toInt());
    // Goes through text because the column can hold a non-numeric mark (the queries below exclude
    // '-'); text that is not a number gives 0.
    f.linea = r.valor(i, k.linea).toString().toInt();
    return f;
}

// The columns of a ledger list (procedimientos.h), found by name once per
// read.
struct ColumnasLibro {
    int fecha, tipo, numero, tipoDocumento, documento, descripcion, valor, conciliado, linea;
    explicit ColumnasLibro(const Recordset& r)
        : fecha(r.indiceColumna(QStringLiteral("Fecha")))
        , tipo(r.indiceColumna(QStringLiteral("Tipocomprobante")))
        , numero(r.indiceColumna(QStringLiteral("NumeroComprobante")))
        , tipoDocumento(r.indiceColumna(QStringLiteral("TipoDocumento")))
        , documento(r.indiceColumna(QStringLiteral("Documento")))
        , descripcion(r.indiceColumna(QStringLiteral("Descripcion")))
        , valor(r.indiceColumna(QStringLiteral("Valor")))
        , conciliado(r.indiceColumna(QStringLiteral("Conciliado")))
        , linea(r.indiceColumna(QStringLiteral("Linea")))
    {
    }
};

QVector<FilaLibro> filasLibro(const Recordset& r, const PeriodoConciliacion& p)
{
    const ColumnasLibro k(r);
    QVector<FilaLibro> v;
    v.reserve(r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i) {
        FilaLibro f;
        // Company and matriz come from the period rather than from the row, so the recordset must
        // hold lines of that company only. The result is the identity that the updates and the
        // link searches use to find the line again.
        f.libro = {p.empresa, p.matriz, r.valor(i, k.tipo).toString(), r.valor(i, k.numero).toString(),
                   r.valor(i, k.fecha).toDate(), r.valor(i, k.linea).toInt()};
        f.tipoDocumento = r.valor(i, k.tipoDocumento).toString().trimmed();
        f.documento = r.valor(i, k.documento).toString().trimmed();
        f.descripcion = r.valor(i, k.descripcion).toString().trimmed();
        f.valor = Monto::centimos(r.valor(i, k.valor).toLongLong());
        f.estado = EstadoLibro(r.valor(i, k.conciliado).toInt());
        // The tick is therefore set without the user touching it, and the line's amount counts in
        // the selected sum as soon as the proposals are loaded.
        f.marcada = f.estado == EstadoLibro::Revision;   // a line under review is shown ticked
        v << f;
    }
    return v;
}

template <class F>
Monto sumaMarcadas(const QVector<F>& filas)
{
    // Amounts are added with their sign, so ticked rows of 100.00 and -40.00 give 60.00; with
    // nothing ticked the sum is zero.
    Monto s;
    for (const F& f : filas)
        if (f.marcada)
            s += f.valor;
    return s;
}

template <class F>
QString documentosMarcados(const QVector<F>& filas)
{
    QStringList d;
    // A document ticked on several rows is named once, in the order of the rows. The joined text
    // is cut at 200 characters and the ellipsis makes it 201 at most, which can leave the last
    // number incomplete.
    for (const F& f : filas)
        if (f.marcada && !d.contains(f.documento))
            d << f.documento;
    QString t = d.join(QStringLiteral(", "));
    if (t.size() > 200)
        t = t.left(200) + QStringLiteral("…");
    return t;
}

bool mismaLinea(const LineaDelLibro& a, const LineaDelLibro& b)
{
    // Company and matriz are not compared, so both lines must belong to the same company for the
    // answer to mean anything.
    return a.tipo == b.tipo && a.numero == b.numero && a.fecha == b.fecha && a.linea == b.linea;
}

} // namespace

// The connection is kept as a reference and must outlive the model. Nothing is read here: the
// lists stay empty until an account is set.
ModeloConciliacion::ModeloConciliacion(Conexion& c, PeriodoConciliacion p) : c_(c), p_(std::move(p)) {}

void ModeloConciliacion::fijarCuenta(const QString& cuenta)
{
    cuenta_ = cuenta.trimmed();
    // The proposals belong to the previous account. Resetting their row to -1 before the reload
    // keeps recargar from loading proposals for the same row number of the new account.
    propuestas_.clear();
    filaPropuestas_ = -1;
    recargar();
}

void ModeloConciliacion::fijarConManuales(bool si)
{
    // Only the ledger list depends on this flag. The totals need no new read, since totales()
    // filters that list by state and ignores any reconciled lines the flag brings in.
    conManuales_ = si;
    cargarEmpresa();
}

void ModeloConciliacion::cargarBanco()
{
    // Both lists are emptied before the account check, so having no account leaves nothing of the
    // former one on display.
    banco_.clear();
    bancoMes_.clear();
    if (cuenta_.isEmpty())
        return;
    const Recordset r = BuscarDatosEnConciliacion(c_, p_, cuenta_);
    const ColumnasBanco k(r);
    banco_.reserve(r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i) {
        banco_ << filaBanco(r, k, i);
        // The pending rows are copies with their own positions and ticks: if the states are
        // pending, review, pending, rows 0 and 1 here are rows 0 and 2 of banco_. Ticks set
        // earlier are lost, because the copies are made anew on each load.
        if (banco_.back().estado == EstadoBanco::Pendiente)
            bancoMes_ << banco_.back();
    }
}

void ModeloConciliacion::cargarEmpresa()
{
    empresa_.clear();
    if (!cuenta_.isEmpty())
        empresa_ = filasLibro(MovimientosDeLaEmpresa(c_, p_, cuenta_, conManuales_), p_);
}

void ModeloConciliacion::cargarPropuestas(int fila)
{
    if (fila < 0 || fila >= banco_.size()) {
        vaciarPropuestas();
        return;
    }
    // The search takes the document and amount from the statement row in memory, so banco_ must be
    // loaded first. Replacing the list drops the ticks of the earlier proposals, except that lines
    // under review come back ticked.
    const FilaBanco& b = banco_[fila];
    propuestas_ = filasLibro(BuscarDatosEnMovimiento(c_, p_.matriz, p_.empresa, cuenta_, p_.mes, p_.ano, b.documento,
                                                     b.valor),
                             p_);
    filaPropuestas_ = fila;
}

void ModeloConciliacion::vaciarPropuestas()
{
    propuestas_.clear();
    filaPropuestas_ = -1;
}

void ModeloConciliacion::cargarTotales()
{
    // Zeroed before anything else, because the query returns no row for a status without lines and
    // that total must not keep its old value.
    automatico_ = manual_ = Monto();
    if (cuenta_.isEmpty())
        return;
    // The range runs from the start of the fiscal year to the end of the period, wider than the
    // automatic run, which takes only the lines from p.desde to p.hasta.
    Recordset r = c_.consultar(
        QStringLiteral("SELECT Status, SUM(Valor) AS Total FROM Conciliacion WHERE Empresa = ? AND Matriz = ? AND "
                       "Cuenta = ? AND Linea <> '-' AND Status IN (1, 2) AND Fecha >= ? AND Fecha <= ? GROUP BY Status"),
        {p_.empresa, p_.matriz, cuenta_, p_.inicioEjercicio, p_.hasta});
    // The WHERE admits two statuses and the grouping gives one row for each at most, so whatever
    // is not Automatico belongs to the manual total. Adding a status to the query would make one
    // row overwrite another.
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        (r.entero(QStringLiteral("Status")) == int(EstadoBanco::Automatico) ? automatico_ : manual_) =
            Monto::centimos(r.valor(QStringLiteral("Total")).toLongLong());
}

void ModeloConciliacion::recargar()
{
    // Remembers the row number, not the line. When a match removes the line from the list, the
    // proposals shown next are those of the line that moved into its place.
    const int fila = filaPropuestas_;
    cargarBanco();
    cargarEmpresa();
    cargarTotales();
    // Must follow cargarBanco, whose new list sets the limit. If row 4 was the last of five and
    // one line went, qMin(4, 3) takes row 3; with an empty list it gives -1, and cargarPropuestas
    // then empties the proposals.
    if (fila >= 0)
        cargarPropuestas(qMin(fila, int(banco_.size()) - 1));
}

TotalesConciliacion ModeloConciliacion::totales() const
{
    TotalesConciliacion t;
    t.conciliadoAutomatico = automatico_;
    t.conciliadoManual = manual_;
    // The list may also hold lines already reconciled, which have to stay out of the open amount.
    for (const FilaLibro& f : empresa_)
        if (f.estado == EstadoLibro::Pendiente || f.estado == EstadoLibro::Revision)
            t.sinConciliarEmpresa += f.valor;
    for (const FilaBanco& f : banco_)
        t.noConciliadoBanco += f.valor;
    // Both totals share the matched amounts of the statement side. With 100.00 automatic, 50.00 by
    // hand, 30.00 open in the ledger and 20.00 open at the bank, the company total is 180.00 and
    // the bank total 170.00.
    t.totalEmpresa = t.conciliadoAutomatico + t.conciliadoManual + t.sinConciliarEmpresa;
    t.totalBanco = t.conciliadoAutomatico + t.conciliadoManual + t.noConciliadoBanco;
    return t;
}

void ModeloConciliacion::marcarBancoMes(int fila, bool si)
{
    // A row outside the list is ignored, so a late click from a grid that has since been reloaded
    // does no harm to memory.
    if (fila >= 0 && fila < bancoMes_.size())
        bancoMes_[fila].marcada = si;
}

void ModeloConciliacion::marcarPropuesta(int fila, bool si)
{
    if (fila >= 0 && fila < propuestas_.size())
        propuestas_[fila].marcada = si;
}

Monto ModeloConciliacion::seleccionadoBancoMes() const { return sumaMarcadas(bancoMes_); }
Monto ModeloConciliacion::seleccionadoPropuestas() const { return sumaMarcadas(propuestas_); }
QString ModeloConciliacion::documentosMarcadosPropuestas() const { return documentosMarcados(propuestas_); }
QString ModeloConciliacion::documentosMarcadosBancoMes() const { return documentosMarcados(bancoMes_); }

namespace {
// The value of a grid column of a row (the statement and ledger grids' order).
QVariant clave(const FilaBanco& f, int columna)
{
    // The numbers must follow the order of the grid's columns. Amounts are compared as whole
    // cents, not as text, and a column not listed sorts by line number.
    switch (columna) {
    case 1: return f.fecha;
    case 2: return f.tipoDocumento;
    case 3: return f.documento;
    case 4: return f.descripcion;
    case 5: return qlonglong(f.valor.centimos());
    case 6: return f.marcada;
    default: return f.linea;
    }
}
QVariant clave(const FilaLibro& f, int columna)
{
    switch (columna) {
    case 1: return f.libro.fecha;
    case 2: return f.libro.tipo;
    case 3: return f.libro.numero;
    case 4: return f.tipoDocumento;
    case 5: return f.documento;
    case 6: return f.descripcion;
    case 7: return qlonglong(f.valor.centimos());
    case 8: return f.marcada;
    default: return f.libro.linea;
    }
}
template <class F>
void ordenar(QVector<F>& filas, int columna, bool ascendente)
{
    // The sort is stable, and the descending order tests for Greater instead of reversing the
    // result, so rows with equal keys keep their relative order both ways. Ticks travel inside the
    // rows, but positions change, and the next load brings back the order of the read.
    std::stable_sort(filas.begin(), filas.end(), [&](const F& a, const F& b) {
        const auto o = QVariant::compare(clave(a, columna), clave(b, columna));
        return ascendente ? o == QPartialOrdering::Less : o == QPartialOrdering::Greater;
    });
}
} // namespace

void ModeloConciliacion::ordenarBancoMes(int columna, bool ascendente) { ordenar(bancoMes_, columna, ascendente); }
void ModeloConciliacion::ordenarPropuestas(int columna, bool ascendente) { ordenar(propuestas_, columna, ascendente); }

bool ModeloConciliacion::montosCoinciden(const Monto& seleccionado, const Monto& valor, bool unCentimo)
{
    // Signs count here: 100.00 against -100.00 differs by 200.00 and fails. With unCentimo, 99.99
    // against 100.00 gives d = 1 and passes, while 99.98 gives 2 and does not.
    const std::int64_t d = (seleccionado - valor).abs().centimos();
    return d == 0 || (unCentimo && d == 1);
}

Resultado ModeloConciliacion::escribir(const QString& paso, const std::function<Resultado()>& pasos)
{
    Resultado r = Resultado::exito();
    try {
        Paso nombre(paso);
        // Lives only inside this try block, so the transaction has ended, committed or not, before
        // the lists are read again below.
        Transaccion t(c_);
        r = pasos();
        // A failed Resultado returned by the steps leaves the transaction unconfirmed, just as an
        // exception does.
        if (r.ok())
            t.confirmar();
    } catch (const Rechazo& x) {
        r = x.r;
    } catch (const ErrorBD& e) {
        r = Resultado::error(e);
    }
    // Runs after a refusal too, since the message about a changed document tells the user that the
    // list was refreshed. An error in this read never hides an earlier failure, because r is
    // replaced only when it was a success.
    try {
        Paso nombre(QStringLiteral("leyendo de nuevo las listas de la conciliación"));
        recargar();
    } catch (const ErrorBD& e) {
        if (r.ok())
            r = Resultado::error(e);   // written, but the lists could not be read again
    }
    return r;
}

Resultado ModeloConciliacion::conciliarDesdeBanco(int fila)
{
    if (fila < 0 || fila >= banco_.size())
        return Resultado::aviso(kMsgElegir, QStringLiteral("SpreadBanco"));
    // Proposals loaded for another row must not be matched with this one. Loading them here
    // discards the user's ticks, so the amount check then sees only the lines under review.
    if (fila != filaPropuestas_)
        cargarPropuestas(fila);
    const FilaBanco b = banco_[fila];
    // The one place that tolerates a cent: ticked proposals of 60.00 and 39.99 may settle a
    // statement line of 100.00.
    if (!montosCoinciden(seleccionadoPropuestas(), b.valor, true))
        return Resultado::aviso(kMsgMontos, QStringLiteral("SpreadBanco"));
    const QVector<FilaLibro> marcadas = [&] {
        QVector<FilaLibro> v;
        for (const FilaLibro& f : propuestas_)
            if (f.marcada)
                v << f;
        return v;
    }();
    return escribir(QStringLiteral("conciliando la línea del banco del documento %1").arg(b.documento), [&] {
        for (const FilaLibro& f : marcadas) {
            // Each ledger line is marked and then tied to the same statement line. An update that
            // changes 0 rows means that the line is no longer as it was read, and the throw undoes
            // the pairs already written in this loop.
            if (ActualizarCampoEnMovimiento(c_, p_, cuenta_, PeticionMovimiento::sobre(f.libro, EstadoLibro::Manual)) == 0 ||
                ActualizarCampoEnConciliacion(c_, b.id, f.libro, EstadoBanco::Manual) == 0)
                throw Rechazo{Resultado::aviso(kMsgCambiado.arg(f.documento))};
        }
        return Resultado::exito();
    });
}

Resultado ModeloConciliacion::abiertaEnEmpresa(int fila) const
{
    if (fila < 0 || fila >= empresa_.size())
        return Resultado::aviso(kMsgElegir, QStringLiteral("SpreadEmpresa"));
    // Lines under review count as open, so they can be reconciled without being restored first.
    if (empresa_[fila].estado != EstadoLibro::Pendiente && empresa_[fila].estado != EstadoLibro::Revision)
        return Resultado::aviso(kMsgYaConciliado, QStringLiteral("SpreadEmpresa"));
    return Resultado::exito();
}

Resultado ModeloConciliacion::conciliarDesdeEmpresa(int fila)
{
    if (const Resultado r = abiertaEnEmpresa(fila); !r)
        return r;
    const FilaLibro e = empresa_[fila];
    // Exact to the cent, unlike the match that starts from the statement side.
    if (!montosCoinciden(seleccionadoBancoMes(), e.valor, false))
        return Resultado::aviso(kMsgMontos, QStringLiteral("SpreadEmpresa"));
    QVector<FilaBanco> marcadas;
    for (const FilaBanco& b : bancoMes_)
        if (b.marcada)
            marcadas << b;
    return escribir(QStringLiteral("conciliando el documento %1 de la empresa").arg(e.documento), [&] {
        // The ledger line is marked once, before the loop, because several statement lines may
        // share it; marking it for each one would apply the change to a line already reconciled.
        if (ActualizarCampoEnMovimiento(c_, p_, cuenta_, PeticionMovimiento::sobre(e.libro, EstadoLibro::Manual)) == 0)
            throw Rechazo{Resultado::aviso(kMsgCambiado.arg(e.documento))};
        for (const FilaBanco& b : marcadas)
            if (ActualizarCampoEnConciliacion(c_, b.id, e.libro, EstadoBanco::Manual) == 0)
                throw Rechazo{Resultado::aviso(kMsgCambiado.arg(b.documento))};
        return Resultado::exito();
    });
}

Resultado ModeloConciliacion::revisarPropuestas()
{
    QVector<FilaLibro> marcadas;
    for (const FilaLibro& f : propuestas_)
        if (f.marcada && f.estado != EstadoLibro::Revision)
            marcadas << f;
    return escribir(QStringLiteral("marcando para revisión los documentos de la empresa"), [&] {
        for (const FilaLibro& f : marcadas)
            if (ActualizarCampoEnMovimiento(c_, p_, cuenta_, PeticionMovimiento::sobre(f.libro, EstadoLibro::Revision)) == 0)
                throw Rechazo{Resultado::aviso(kMsgCambiado.arg(f.documento))};
        return Resultado::exito();
    });
}

Resultado ModeloConciliacion::revisarBancoMes()
{
    QVector<qint64> ids;
    for (const FilaBanco& b : bancoMes_)
        if (b.marcada)
            ids << b.id;
    return escribir(QStringLiteral("marcando para revisión las líneas del banco"), [&] {
        // The batch expects every line to be still pending; a smaller count means that at least
        // one changed meanwhile, and none is marked. The count does not tell which one, so the
        // message carries no document number.
        if (fijarEstadoBanco(c_, ids, EstadoBanco::Revision, {EstadoBanco::Pendiente}) != ids.size())
            throw Rechazo{Resultado::aviso(kMsgCambiado.arg(QString()))};
        return Resultado::exito();
    });
}

void ModeloConciliacion::liberarGrupo(QVector<qint64> lineas, QVector<LineaDelLibro> libro)
{
    // Everything a match tied together: the statement lines of the ledger
    // lines, and the ledger lines of those statement lines, until none is new.
    QSet<qint64> vistas(lineas.begin(), lineas.end());
    for (bool nuevo = true; nuevo;) {
        nuevo = false;
        for (const LineaDelLibro& l : enlacesDe(c_, lineas))
            if (std::none_of(libro.begin(), libro.end(), [&](const LineaDelLibro& x) { return mismaLinea(x, l); })) {
                libro << l;
                nuevo = true;
            }
        for (const LineaDelLibro& l : libro)
            for (qint64 id : lineasEnlazadasA(c_, l))
                if (!vistas.contains(id)) {
                    vistas.insert(id);
                    lineas << id;
                    nuevo = true;
                }
    }
    // The links must have been followed before this point, since the group is found through them
    // and liberarLineas comes last. Automatico is among the states given because a group can reach
    // automatic matches that restaurarEmpresa does not accept as a starting row.
    fijarConciliadoLote(c_, libro, int(EstadoLibro::Pendiente),
                        {int(EstadoLibro::Automatico), int(EstadoLibro::Manual), int(EstadoLibro::Revision)});
    liberarLineas(c_, lineas);
}

Resultado ModeloConciliacion::restaurarBanco(int fila)
{
    if (fila < 0 || fila >= banco_.size() || banco_[fila].estado == EstadoBanco::Pendiente)
        return Resultado::rechazo(kMsgNoRestaurar);
    const qint64 id = banco_[fila].id;
    return escribir(QStringLiteral("restaurando la línea del banco del documento %1").arg(banco_[fila].documento), [&] {
        // Only the statement line is given; liberarGrupo finds the ledger lines through its links.
        liberarGrupo({id}, {});
        return Resultado::exito();
    });
}

Resultado ModeloConciliacion::restaurarEmpresa(int fila)
{
    // Lines matched automatically or within the same company are refused here, as are pending
    // ones, which have nothing to undo.
    if (fila < 0 || fila >= empresa_.size() ||
        (empresa_[fila].estado != EstadoLibro::Manual && empresa_[fila].estado != EstadoLibro::Revision))
        return Resultado::rechazo(kMsgNoRestaurar);
    const LineaDelLibro l = empresa_[fila].libro;
    return escribir(QStringLiteral("restaurando el documento %1 de la empresa").arg(empresa_[fila].documento), [&] {
        liberarGrupo({}, {l});
        return Resultado::exito();
    });
}

Resultado ModeloConciliacion::conciliarMismaEmpresa(int fila)
{
    if (const Resultado r = abiertaEnEmpresa(fila); !r)
        return r;
    const FilaLibro e = empresa_[fila];
    return escribir(QStringLiteral("conciliando el documento %1 en la misma empresa").arg(e.documento), [&] {
        // Changes the ledger line alone: no statement line is tied to it, so no amounts are
        // compared.
        if (ActualizarCampoEnMovimiento(c_, p_, cuenta_, PeticionMovimiento::sobre(e.libro, EstadoLibro::MismaEmpresa)) == 0)
            throw Rechazo{Resultado::aviso(kMsgCambiado.arg(e.documento))};
        return Resultado::exito();
    });
}

Resultado ModeloConciliacion::conciliarAutomaticamente(const std::function<void(int, int)>& progreso,
                                                       ResumenAutomatico* resumen)
{
    // Does not go through escribir, because the function opens and commits its own transaction.
    Resultado r = ConciliarAutomaticamente(c_, p_, cuenta_, progreso, resumen);
    // The run may have reconciled the proposed lines or shifted the statement rows, so the
    // proposals are closed instead of being reloaded for the same row number.
    propuestas_.clear();
    filaPropuestas_ = -1;
    try {
        recargar();
    } catch (const ErrorBD& e) {
        if (r.ok())
            r = Resultado::error(e);
    }
    return r;
}

// ---------------------------------------------------------------- automatic run

namespace {

// The ledger line a statement line of the run is matched with.
using ParAutomatico = std::pair<qint64, LineaDelLibro>;

// The key of a ledger line's candidates: its document and absolute amount.
QString documentoYMonto(const QString& documento, qint64 valor)
{
    // The sign is dropped, so document 123 with -4550 and with 4550 share a key. The null
    // character keeps the parts apart: without it, document 12 with 3450 and document 123 with 450
    // would both read 123450.
    return documento + QChar(0) + QString::number(valor < 0 ? -valor : valor);
}

QString claveLinea(const LineaDelLibro& l)
{
    // Holds the same four fields that mismaLinea compares, joined into text so that a set can hold
    // them. A field added to one belongs in the other as well.
    return l.tipo + QChar(0) + l.numero + QChar(0) + l.fecha.toString(Qt::ISODate) + QChar(0) + QString::number(l.linea);
}

// The pending statement lines of the month, in the table's order.
Recordset lineasPendientes(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta)
{
    // Lines under review are left out, so the run never matches a line that someone set aside.
    return c.consultar(
        QStringLiteral("SELECT Id, Documento, Valor FROM Conciliacion WHERE Empresa = ? AND Matriz = ? AND Cuenta = ? "
                       "AND Status = 0 AND Linea <> '-' AND Fecha >= ? AND Fecha <= ? ORDER BY Id"),
        {p.empresa, p.matriz, cuenta, p.desde, p.hasta});
}

// The month's pending ledger lines of the account, read once, by document
// and absolute amount. Two single-table reads and a match in memory: a
// join of the two tables would leave the plan to the engine's figures of a
// statement table just filled (on PostgreSQL a nested loop over the whole
// month per statement line).
QHash<QString, QVector<LineaDelLibro>> candidatosDelMes(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta)
{
    // The values must follow the order of the placeholders, with the opening balance type last.
    // Lines whose debit and credit cancel out are excluded. Valor has to be in the same unit as
    // the statement's amount, because both go into the same kind of key.
    Recordset r = c.consultar(
        QStringLiteral("SELECT TipoComprobante, NumeroComprobante, Fecha, Linea, Documento, "
                       "ValorDebito - ValorCredito AS Valor FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                       "Cuenta = ? AND Fecha >= ? AND Fecha <= ? AND Conciliado = 0 AND TipoComprobante <> '-' AND "
                       "NumeroComprobante <> '-' AND Usuario <> '-' AND TipoComprobante <> ? AND "
                       "ValorDebito - ValorCredito <> 0 ORDER BY Fecha, TipoComprobante, NumeroComprobante, Linea"),
        {p.empresa, p.matriz, cuenta, p.desde, p.hasta, tipo_comprobante::saldosIniciales()});
    QHash<QString, QVector<LineaDelLibro>> candidatos;
    candidatos.reserve(r.cantidad());
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        candidatos[documentoYMonto(r.texto(QStringLiteral("Documento")), r.entero(QStringLiteral("Valor")))]
            << LineaDelLibro{p.empresa, p.matriz, r.texto(QStringLiteral("TipoComprobante")),
                             r.texto(QStringLiteral("NumeroComprobante")), r.fecha(QStringLiteral("Fecha")),
                             int(r.entero(QStringLiteral("Linea")))};
    return candidatos;
}

// Each statement line with the one candidate no earlier line took; the
// lines several answer are counted in `varias`.
QVector<ParAutomatico> emparejar(Recordset& lineas, const QHash<QString, QVector<LineaDelLibro>>& candidatos,
                                 const std::function<void(int, int)>& progreso, int& varias)
{
    // Ledger lines already given to a statement line of this run. This keeps each one in a single
    // pair, which the row count in marcarPares relies on.
    QSet<QString> tomadas;
    QVector<ParAutomatico> pares;
    const int total = lineas.cantidad();
    for (lineas.moverPrimero(); !lineas.eof(); lineas.moverSiguiente()) {
        const int i = lineas.posicion();
        // Reports the first line, every thousandth after it and the last: with 2500 lines,
        // progreso receives 1, 1001, 2001 and 2500.
        if (progreso && (i % 1000 == 0 || i + 1 == total))
            progreso(i + 1, total);
        const QVector<LineaDelLibro> cands = candidatos.value(
            documentoYMonto(lineas.texto(QStringLiteral("Documento")), lineas.entero(QStringLiteral("Valor"))));
        LineaDelLibro unica;
        int n = 0;
        for (const LineaDelLibro& l : cands)
            if (!tomadas.contains(claveLinea(l))) {
                ++n;
                unica = l;
            }
        // Two statement lines with the same key and one candidate: the first takes it, and the
        // second finds n = 0 and stays pending without being counted. With two candidates both
        // lines find n = 2, nothing is taken and varias rises by 2, so ambiguity is never settled
        // by elimination.
        if (n == 1) {
            tomadas.insert(claveLinea(unica));
            pares.push_back({lineas.entero(QStringLiteral("Id")), unica});
        } else if (n > 1) {
            ++varias;
        }
    }
    return pares;
}

// Both sides' marks of the run's pairs, in batches.
void marcarPares(Conexion& c, const QVector<ParAutomatico>& pares)
{
    QVector<LineaDelLibro> libro;
    libro.reserve(pares.size());
    for (const ParAutomatico& par : pares)
        libro << par.second;
    // Only pending lines may change. A lower count means that someone reconciled one after it was
    // read, and the exception reaches ConciliarAutomaticamente before t.confirmar(), so no mark of
    // the run is kept.
    if (fijarConciliadoLote(c, libro, int(EstadoLibro::Automatico), {int(EstadoLibro::Pendiente)}) != libro.size())
        throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("Otro usuario concilió la cuenta a la vez."));
    enlazarLote(c, pares, EstadoBanco::Automatico);
}

} // namespace

Resultado ConciliarAutomaticamente(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta,
                                   const std::function<void(int, int)>& progreso, ResumenAutomatico* resumen)
{
    ResumenAutomatico res;
    try {
        Transaccion t(c);
        Paso paso(QStringLiteral("leyendo las líneas del banco por conciliar"));
        Recordset lineas = lineasPendientes(c, p, cuenta);
        res.lineas = lineas.cantidad();
        if (res.lineas == 0) {
            // The summary is filled on this path as well, and the transaction ends unconfirmed
            // with nothing written.
            if (resumen)
                *resumen = res;
            return Resultado::aviso(ModeloConciliacion::kMsgSinPendientes);
        }
        paso.fijar(QStringLiteral("leyendo los documentos de la empresa por conciliar"));
        const QHash<QString, QVector<LineaDelLibro>> candidatos = candidatosDelMes(c, p, cuenta);
        const QVector<ParAutomatico> pares = emparejar(lineas, candidatos, progreso, res.varias);
        paso.fijar(QStringLiteral("marcando las líneas conciliadas automáticamente"));
        marcarPares(c, pares);
        t.confirmar();
        // Set only after the commit, so the summary never reports matches that were not kept.
        res.conciliadas = int(pares.size());
    } catch (const ErrorBD& e) {
        // Only the matches are reset; lineas and varias keep what had been counted before the
        // failure.
        res.conciliadas = 0;
        if (resumen)
            *resumen = res;
        return Resultado::errorGuardar(e, true);
    }
    if (resumen)
        *resumen = res;
    return Resultado::exito();
}

} // namespace lib
