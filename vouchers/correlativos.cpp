/*
 * Holds the numbering of voucher types for one company and year, both as grid state and as
 * database rows. Rows come from Correlativos::cargar, are changed in ModeloCorrelativos by mode
 * switches and typed counters, and go back through guardar. That save locks each stored row,
 * merges it with the shown one in fusionar and writes the result, all in one transaction. One rule
 * runs through the edits and the merge: a counter rises or stays, so a number already given is not
 * given again.
 */
#include "vouchers/correlativos.h"

#include <algorithm>

#include "database/conexion.h"
#include "database/numeracion.h"
#include "shell/acceso.h"
#include "vouchers/codigos.h"

namespace lib {

namespace {

// The counters of DatosCorrelativo in the editor's order.
const std::array<qlonglong DatosCorrelativo::*, FilaCorrelativo::kContadores>& camposContador()
{
    // Position k here is contadores[k]: 0 is NumeroContinuo, 3 is Marzo. leerBloqueada and
    // escribir go through this table while cargar relies on the column order of its SELECT, so
    // both orders have to agree.
    static const std::array<qlonglong DatosCorrelativo::*, FilaCorrelativo::kContadores> c = {
        &DatosCorrelativo::NumeroContinuo, &DatosCorrelativo::Enero,     &DatosCorrelativo::Febrero,
        &DatosCorrelativo::Marzo,          &DatosCorrelativo::Abril,     &DatosCorrelativo::Mayo,
        &DatosCorrelativo::Junio,          &DatosCorrelativo::Julio,     &DatosCorrelativo::Agosto,
        &DatosCorrelativo::Septiembre,     &DatosCorrelativo::Octubre,   &DatosCorrelativo::Noviembre,
        &DatosCorrelativo::Diciembre};
    return c;
}

const QString kNoSeGuardaron = QStringLiteral("Registros no se guardaron!");

// Gives none for empty text, non-digits or a value too large for int; blanks around the number are
// ignored. Zero and negative years pass, so range checks belong to the callers.
std::optional<int> numeroAno(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

// The array has a fixed size of thirteen, so max_element always has an element to return.
qlonglong FilaCorrelativo::mayorContador() const { return *std::max_element(contadores.begin(), contadores.end()); }

// ---------------------------------------------------------------- model

int ModeloCorrelativos::indiceContador(int columna)
{
    // Column 4 gives 0, column 5 gives 1 and column 16 gives 12; column 3, the mode box, gives -1.
    return columna >= ColNumero && columna <= ColDiciembre ? columna - ColNumero : -1;
}

const QStringList& ModeloCorrelativos::encabezados()
{
    // Sixteen headings, one per grid column. The list counts from 0 and the columns from 1, so
    // column c has heading c - 1.
    static const QStringList h = {"Codigo", "Comprobante", "Cont", "Num.", "Ene.", "Feb.", "Marz.", "Abr.",
                                  "May.",   "Jun.",        "Jul.", "Agos.", "Sept.", "Oct.", "Nov.", "Dic."};
    return h;
}

void ModeloCorrelativos::cargar(const QString& empresa, const QString& matriz, int ano, QVector<FilaCorrelativo> filas)
{
    // Company, year and rows are replaced together, since anoCambiado judges the year box against
    // the year these rows belong to.
    cargado_ = true;
    empresa_ = empresa;
    matriz_ = matriz;
    ano_ = ano;
    filas_ = std::move(filas);
}

void ModeloCorrelativos::limpiar()
{
    cargado_ = false;
    empresa_.clear();
    matriz_.clear();
    ano_ = 0;
    filas_.clear();
}

bool ModeloCorrelativos::bloqueada(int fila, int columna) const
{
    // Tested before the row is indexed: fila counts from 1, the vector from 0.
    if (!valida(fila))
        return true;
    const FilaCorrelativo& f = filas_[fila - 1];
    if (columna == ColContinuo)
        return false;
    // With no mode stored, continuo() and porMes() are both false, so this test and the next one
    // each close their cells.
    if (columna == ColNumero)
        return !f.continuo();
    if (columna >= ColEnero && columna <= ColDiciembre)
        return !f.porMes();
    return true;
}

bool ModeloCorrelativos::cambiarModo(int fila)
{
    if (!valida(fila))
        return false;
    FilaCorrelativo& f = filas_[fila - 1];
    // Example: NumeroContinuo 40, Enero 12, Febrero 55. Going per month, Enero becomes 40 and
    // Febrero stays 55; going back, NumeroContinuo becomes 55. A row without a mode takes the else
    // branch and becomes continuous.
    if (f.continuo()) {
        f.Continuo = 0;
        for (int m = 1; m < FilaCorrelativo::kContadores; ++m)
            f.contadores[m] = std::max(f.contadores[m], f.contadores[0]);
    } else {
        f.Continuo = 1;
        f.contadores[0] = f.mayorContador();
    }
    return true;
}

qlonglong ModeloCorrelativos::fijarContador(int fila, int indice, const QString& texto)
{
    if (!valida(fila) || indice < 0 || indice >= FilaCorrelativo::kContadores)
        return 0;
    // A reference, so the assignment below changes the row itself.
    qlonglong& actual = filas_[fila - 1].contadores[indice];
    if (bloqueada(fila, columnaContador(indice)))
        return actual;
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    // With 25 held, "30" is stored, while "24", "abc" and an empty text leave 25. An equal value
    // is accepted and changes nothing.
    if (ok && n >= actual && n <= kMaximoNumeroComprobante)
        actual = n;
    return actual;
}

std::optional<int> ModeloCorrelativos::anoAnterior(const QString& textoAno, bool hayEmpresa)
{
    const std::optional<int> a = numeroAno(textoAno);
    // Year 1 still steps down to 0; from 0 there is no further step.
    if (!hayEmpresa || !a || *a <= 0)
        return std::nullopt;
    return *a - 1;
}

std::optional<int> ModeloCorrelativos::anoSiguiente(const QString& textoAno, bool hayEmpresa, int anoActual)
{
    const std::optional<int> a = numeroAno(textoAno);
    // With 2024 as the current year, 2023 steps to 2024 and 2024 gives none.
    if (!hayEmpresa || !a || *a >= anoActual)
        return std::nullopt;
    return *a + 1;
}

bool ModeloCorrelativos::anoCambiado(const QString& textoAno) const
{
    const std::optional<int> a = numeroAno(textoAno);
    // A year box that can't be read counts as changed.
    return !a || *a != ano_;
}

FilaCorrelativo ModeloCorrelativos::fusionar(const FilaCorrelativo& guardada, const FilaCorrelativo& mostrada)
{
    FilaCorrelativo r = mostrada;
    // A shown row without a mode is stored as per month.
    r.Continuo = mostrada.continuo() ? 1 : 0;
    for (int i = 0; i < FilaCorrelativo::kContadores; ++i)
        r.contadores[i] = std::max(guardada.contadores[i], mostrada.contadores[i]);
    // Example: stored per month with Enero at 15 after new draws, shown as continuous with 12
    // everywhere. The loop above lifts Enero to 15, and NumeroContinuo must follow or 13 to 15
    // would be given twice.
    if (r.continuo() && !guardada.continuo()) {
        // Stored per month: its month counters may have run on since the load.
        r.contadores[0] = r.mayorContador();
    } else if (!r.continuo() && guardada.continuo()) {
        // The reverse case: stored NumeroContinuo has reached 42 while the months shown stand at
        // 40, so every month rises to 42.
        for (int m = 1; m < FilaCorrelativo::kContadores; ++m)
            r.contadores[m] = std::max(r.contadores[m], r.contadores[0]);
    }
    return r;
}

// ---------------------------------------------------------------- database

QVector<EmpresaElegible> Correlativos::empresas(const QString& usuario)
{
    const QString u = normalizarCodigo(usuario.trimmed());
    QString sql = QStringLiteral("SELECT E.Codigo, E.CodigoMatriz, E.Nombre FROM EMPRESA E");
    QVariantList p;
    if (!EsAdministrador(c_, u)) {
        // The condition and the user code are added together; for an administrator the statement
        // has neither.
        sql += QStringLiteral(" WHERE ") + condicionEmpresasDelUsuario();
        p << u;
    }
    sql += QStringLiteral(" ORDER BY E.Tipo DESC, E.Nombre, E.Codigo");
    const Recordset r = c_.consultar(sql, p);
    QVector<EmpresaElegible> v;
    for (int i = 0; i < r.cantidad(); ++i)
        v.push_back({r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString()});
    return v;
}

bool Correlativos::puedeTomar(const QString& usuario, const QString& empresa, const QString& matriz)
{
    return PuedeVerEmpresa(c_, usuario, empresa, matriz);
}

QVector<FilaCorrelativo> Correlativos::cargar(const QString& empresa, const QString& matriz, int ano)
{
    // The prefix covers the first name and the separator the rest: names A and B give "R.A, R.B".
    const QString meses = QStringLiteral("R.") + columnasMesCorrelativo().join(QStringLiteral(", R."));
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT C.Codigo, C.Nombre, R.Continuo, R.NumeroContinuo, %1 FROM COMPROBANTE C "
                       "INNER JOIN CORRCOMPROBANTE R ON R.CodigoComprobante = C.Codigo "
                       "WHERE R.Empresa = ? AND R.Matriz = ? AND R.Ano = ? AND C.Codigo <> ? ORDER BY C.Codigo")
            .arg(meses),
        {normalizarCodigo(empresa), normalizarCodigo(matriz), ano, tipo_comprobante::saldosIniciales()});
    QVector<FilaCorrelativo> v;
    for (int i = 0; i < r.cantidad(); ++i) {
        FilaCorrelativo f;
        f.Codigo = r.valor(i, 0).toString();
        f.Nombre = r.valor(i, 1).toString();
        const QVariant cont = r.valor(i, 2);
        // A NULL mode stays empty here, which keeps the counters closed in the grid until the mode
        // box is clicked.
        if (!cont.isNull())
            f.Continuo = cont.toInt() == 1 ? 1 : 0;
        for (int k = 0; k < FilaCorrelativo::kContadores; ++k)
            f.contadores[k] = r.valor(i, 3 + k).toLongLong(); // NULL shows 0
        v.push_back(f);
    }
    if (!v.isEmpty())
        return v;
    // No type has a row for this year yet. The list is built in memory only; the rows are inserted
    // when guardar runs.
    const Recordset t = c_.consultar(QStringLiteral("SELECT Codigo, Nombre FROM COMPROBANTE WHERE Codigo <> ? ORDER BY Codigo"),
                                     {tipo_comprobante::saldosIniciales()});
    for (int i = 0; i < t.cantidad(); ++i) {
        FilaCorrelativo f;
        f.Codigo = t.valor(i, 0).toString();
        f.Nombre = t.valor(i, 1).toString();
        // Set explicitly: without a mode the month cells would be closed.
        f.Continuo = 0;
        v.push_back(f);
    }
    return v;
}

std::optional<FilaCorrelativo> Correlativos::leerBloqueada(const QString& tipo, const QString& empresa,
                                                           const QString& matriz, int ano)
{
    const auto& l = columnasCorrelativo();
    // The values follow the order of the key condition's placeholders.
    const QVariantList clave{tipo, empresa, matriz, ano};
    // A no-op update takes the row's lock (held until the save ends, so a
    // draw waits for it) and tells whether the row exists; the read after
    // it sees the row as the last draw committed it. On SQLite the save's
    // write transaction already holds the database's write lock.
    if (c_.ejecutar(QStringLiteral("UPDATE %1 SET Continuo = Continuo WHERE %2").arg(l.tabla(), l.condicionClave()), clave) == 0)
        return std::nullopt;
    const std::optional<DatosCorrelativo> leida = l.leer(c_, clave);
    if (!leida)
        return std::nullopt;
    const DatosCorrelativo& d = *leida;
    FilaCorrelativo f;
    f.Codigo = tipo;
    f.Continuo = d.Continuo == 1 ? 1 : 0; // NULL numbers per month
    for (int k = 0; k < FilaCorrelativo::kContadores; ++k)
        f.contadores[k] = d.*camposContador()[k];
    return f;
}

void Correlativos::escribir(const FilaCorrelativo& f, const QString& empresa, const QString& matriz, int ano, bool existe)
{
    DatosCorrelativo d;
    d.CodigoComprobante = f.Codigo;
    d.Empresa = empresa;
    d.Matriz = matriz;
    d.Ano = ano;
    d.Continuo = f.continuo() ? 1 : 0;
    for (int k = 0; k < FilaCorrelativo::kContadores; ++k)
        d.*camposContador()[k] = f.contadores[k];
    // The answer comes from leerBloqueada within the same transaction, so for an existing row the
    // lock it took still holds.
    if (existe)
        columnasCorrelativo().actualizar(c_, d);
    else
        columnasCorrelativo().insertar(c_, d);
}

Resultado Correlativos::guardar(const QString& usuario, const QString& empresa, const QString& matriz, int ano,
                                const QVector<FilaCorrelativo>& filas, const std::function<void(int, int)>& progreso)
{
    const QString E = normalizarCodigo(empresa.trimmed());
    const QString M = normalizarCodigo(matriz.trimmed());
    QVector<FilaCorrelativo> orden;
    for (const FilaCorrelativo& f : filas) {
        FilaCorrelativo g = f;
        // Codes are normalised before the '999' test and the sort, so both work on the form used
        // as key.
        g.Codigo = normalizarCodigo(f.Codigo.trimmed());
        if (g.Codigo != tipo_comprobante::saldosIniciales())
            orden.push_back(g);
    }
    // Type order: two saves (and the draws) take the rows' locks in one order.
    std::sort(orden.begin(), orden.end(), [](const FilaCorrelativo& a, const FilaCorrelativo& b) { return a.Codigo < b.Codigo; });
    try {
        // Inside the try because the grant check queries the database too and may throw ErrorBD.
        if (!puedeTomar(usuario, E, M))
            return Resultado::rechazo(kNoSeGuardaron);
        Transaccion t(c_);
        // The company must exist under this head company. Returning here leaves the transaction
        // unconfirmed.
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {E, M}).toLongLong() == 0)
            return Resultado::error(kNoSeGuardaron);
        for (int i = 0; i < orden.size(); ++i) {
            const std::optional<FilaCorrelativo> guardada = leerBloqueada(orden[i].Codigo, E, M, ano);
            // A missing row is merged against zero counters per month, so the shown counters win;
            // if the row is shown as continuous, NumeroContinuo also takes the highest of them.
            FilaCorrelativo base;
            base.Continuo = 0;
            const FilaCorrelativo f = ModeloCorrelativos::fusionar(guardada ? *guardada : base, orden[i]);
            escribir(f, E, M, ano, guardada.has_value());
            // Called with the row locks still held, so a slow callback makes waiting draws wait
            // longer.
            if (progreso)
                progreso(i + 1, int(orden.size()));
        }
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // Only database errors become a Resultado; any other exception, such as one from progreso,
        // reaches the caller after the rollback.
        return Resultado::errorGuardar(e);
    }
}

} // namespace lib
