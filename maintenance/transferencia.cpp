/*
 * Carries a company's records from one installation to another in a zip that holds a SQLite
 * database and a JSON manifest. exportar fills that database table by table, counts the rows,
 * hashes the file and packs both. importar unpacks them, compares the manifest with the file and
 * with this installation, checks rows and references, and then writes in a single transaction.
 * Catalogue rows are added when their key is missing, while company rows are deleted and replaced.
 * Both directions walk tablasTransferidas, so its order and column lists govern the whole
 * exchange. On SQLite the engine copies through an attached file; otherwise rows pass through
 * recordsets.
 */
#include "maintenance/transferencia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "company/activosfijos.h"
#include "company/catalogos.h"
#include "company/controlajuste.h"
#include "company/empresas.h"
#include "database/conexion.h"
#include "database/corrcomprobante.h"
#include "database/errores.h"
#include "database/fila.h"
#include "database/movimiento.h"
#include "database/textos.h"
#include "maintenance/zip.h"
#include "payments/transferencias.h"
#include "services/archivos.h"
#include "services/archivosdatos.h"
#include "services/listas.h"
#include "shell/usuariosbd.h"
#include "vouchers/cheques.h"
#include "vouchers/comprobantes.h"
#include "vouchers/documentos.h"
#include "withholding/comprobantesretencion.h"

namespace lib {

namespace {

// The two entry names are written by exportar and looked up exactly by extraerArchivo. Changing
// either makes archives exported earlier unreadable.
const QString kBase = QStringLiteral("Libranta.db");
const QString kManifiesto = QStringLiteral("manifiesto.json");
const QString kCuentas = QStringLiteral("CUENTACONTABLE");
constexpr qint64 kMaximoManifiesto = 1 << 20;
// The cast comes before the shift because 64 << 30 is 68,719,476,736, beyond a 32-bit int. The
// manifest's limit above, 1,048,576 bytes, fits in one.
constexpr qint64 kMaximoBase = qint64(64) << 30;

// Ends a step by exception: exportar turns it into an error result and extraerArchivo into a
// refusal. The text travels as UTF-8, which is how both read it back, so accents survive.
[[noreturn]] void fallar(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// The column names of an owner's list, once each, in its order.
template <class T>
std::function<QStringList()> columnasDe(const ListaColumnas<T>& (*lista)())
{
    // The list is read when the returned function is called, not when the table entry is built.
    // Two fields may share one column; naming it twice would break the INSERT, hence the test that
    // ignores case.
    return [lista] {
        QStringList l;
        for (const auto& c : lista().campos())
            if (!l.contains(c.columna, Qt::CaseInsensitive))
                l << c.columna;
        return l;
    };
}

// The tables whose owners keep no column list in a header of their own.
std::function<QStringList()> columnasFijas(QStringList l)
{
    return [l] { return l; };
}

// Leaves the scope at its default and the company columns empty, so seleccionExportada takes the
// whole table. `clave` is what the import compares to decide whether a row is already here.
TablaTransferida catalogo(QString tabla, std::function<QStringList()> columnas, QStringList clave, QString texto)
{
    TablaTransferida t;
    t.tabla = std::move(tabla);
    t.columnas = std::move(columnas);
    t.clave = std::move(clave);
    t.textoImportar = std::move(texto);
    return t;
}

// Sets no key: the import deletes the company's rows first and then inserts the file's without
// comparing them. Both column names are needed, for the export's filter, for the deletion and for
// the check that a row belongs to the company.
TablaTransferida deEmpresa(QString tabla, std::function<QStringList()> columnas, QString texto)
{
    TablaTransferida t;
    t.tabla = std::move(tabla);
    t.columnas = std::move(columnas);
    t.alcance = TablaTransferida::Empresa;
    t.columnaEmpresa = QStringLiteral("Empresa");
    t.columnaMatriz = QStringLiteral("Matriz");
    t.textoImportar = QStringLiteral("Importando '%1'...").arg(texto);
    t.textoEliminar = QStringLiteral("Eliminando '%1'...").arg(texto);
    return t;
}

QString sha256De(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        fallar(QStringLiteral("No se pudo leer %1: %2").arg(ruta, f.errorString()));
    // The file is hashed as a stream, so a large database isn't loaded into memory. The result is
    // lower-case hex, and revisarManifiesto compares it character by character.
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        fallar(QStringLiteral("No se pudo leer %1.").arg(ruta));
    return QString::fromLatin1(h.result().toHex());
}

// A connection of its own to the transfer file.
QString nombreConexion()
{
    // Each call gives a new name, "transferencia-1", then "transferencia-2", so two transfers in
    // one process don't share a connection name, even when started from different threads.
    static std::atomic<int> n{0};
    return QStringLiteral("transferencia-%1").arg(++n);
}

// The export passes crear as true and the import false, so that a missing file is an error there
// and not a new empty database.
void abrirArchivo(Conexion& a, const QString& ruta, bool crear)
{
    ParametrosConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = ruta;
    p.crearSiFalta = crear;
    a.abrir(p);
}

QString listaColumnas(const QStringList& cols) { return cols.join(QStringLiteral(", ")); }

QString marcas(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// Writes the rows of `rs` into `tabla`, either all of them or those whose positions are in
// `filas`. `todas` is separate from an empty `filas` because importarTabla may find no new rows:
// then nothing must be written, and an empty list alone couldn't say so. Values are bound by
// position, so `rs` must hold its columns in the order of `cols`.
qint64 escribirFilas(Conexion& destino, const QString& tabla, const QStringList& cols, const Recordset& rs,
                     const QVector<int>& filas = {}, bool todas = true)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, listaColumnas(cols), marcas(int(cols.size())));
    const int n = int(cols.size());
    const qint64 cuantas = todas ? rs.cantidad() : filas.size();
    if (cuantas == 0)
        return 0;
    return destino.escribirLote(sql, cuantas, [&](qint64 i, QVariantList& v) {
        // `i` counts the rows written and `fila` is the row read. With filas = {2, 5}, i = 1 takes
        // row 5 of the recordset.
        const int fila = todas ? int(i) : filas[int(i)];
        v.resize(n);
        for (int j = 0; j < n; ++j)
            v[j] = rs.valor(fila, j);
    });
}

// The transfer file attached to a SQLite connection as "transferencia",
// outside any transaction, for as long as this object lives.
const QString kAdjunta = QStringLiteral("transferencia");
class Adjunta {
public:
    Adjunta(Conexion& c, const QString& archivo) : c_(c)
    {
        // The path is bound as a value, so a quote in the temporary folder's name can't break the
        // statement.
        c_.ejecutar(QStringLiteral("ATTACH DATABASE ? AS %1").arg(kAdjunta), {archivo});
    }
    // An exception leaving a destructor would end the program, so a failed DETACH stops here.
    ~Adjunta()
    {
        try {
            c_.ejecutar(QStringLiteral("DETACH DATABASE %1").arg(kAdjunta));
        } catch (const ErrorBD&) {
            // error ignored: the file goes with its temporary folder; the run's own outcome is the one reported
        }
    }
    // A copy would detach the same file a second time.
    Adjunta(const Adjunta&) = delete;
    Adjunta& operator=(const Adjunta&) = delete;

private:
    // Only a reference is held, so the connection has to outlive this object.
    Conexion& c_;
};

// Joins a database error's step and text, as in "copiando TERCERO: " followed by the engine's
// words. When the error has no text of its own, what() stands in; other exceptions give what()
// alone.
QString textoError(const std::exception& e)
{
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&e)) {
        const QString t = bd->texto().isEmpty() ? QString::fromUtf8(e.what()) : bd->texto();
        return bd->paso().isEmpty() ? t : bd->paso() + QStringLiteral(": ") + t;
    }
    return QString::fromUtf8(e.what());
}

QString rechazoArchivo(const QString& motivo)
{
    return QStringLiteral("El archivo de transferencia no se puede importar: ") + motivo;
}

// The file's table has the transferred columns, no more and no fewer.
QString revisarColumnas(Conexion& archivo, const TablaTransferida& t)
{
    const QStringList esperadas = t.columnasTransferidas();
    QStringList halladas;
    // The condition is false for every row, so the query returns the column definitions without
    // reading data.
    const Recordset vacio = archivo.consultar(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.tabla));
    for (const Columna& col : vacio.definicion()) {
        halladas << col.nombre;
        if (esperadas.contains(col.nombre, Qt::CaseInsensitive))
            continue;
        // The two messages tell two cases apart. A column this database has but keeps out of
        // transfers, such as one in sinTransferir, is "no se transfiere"; a column it doesn't know
        // at all is reported as one it lacks.
        return rechazoArchivo(t.columnas().contains(col.nombre, Qt::CaseInsensitive)
                                  ? QStringLiteral("la tabla %1 tiene la columna %2, que no se transfiere.").arg(t.tabla, col.nombre)
                                  : QStringLiteral("la tabla %1 tiene la columna %2, que esta base de datos no tiene.")
                                        .arg(t.tabla, col.nombre));
    }
    // The second pass finds what the first can't: expected columns that are absent. Without it the
    // later SELECT, which names them all, would fail with an engine error and no clear reason.
    for (const QString& c : esperadas)
        if (!halladas.contains(c, Qt::CaseInsensitive))
            return rechazoArchivo(QStringLiteral("a la tabla %1 le falta la columna %2.").arg(t.tabla, c));
    return {};
}

// Reads n digits from position `desde`; the caller must have checked that the text is long enough.
// Only ASCII 0 to 9 count, where QChar::isDigit would take digits of other scripts. "2024" builds
// up as 2, 20, 202, 2024. The longest call reads six digits, so an int can't overflow.
bool digitos(const QString& t, int desde, int n, int& valor)
{
    valor = 0;
    for (int i = desde; i < desde + n; ++i) {
        const char16_t u = t[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        valor = valor * 10 + (u - u'0');
    }
    return true;
}

// A date as the file holds it: "yyyy-MM-dd", or with the time of day
// "yyyy-MM-dd hh:mm:ss" (a "T" for the blank, and a fraction of a second,
// allowed), of a real day and time. Both engines read every such text into a
// date or a date-time column alike.
bool esFechaDelArchivo(const QString& t)
{
    int a, m, d;
    // The length is tested first, since the indexing after it relies on ten characters.
    // "2024-02-30" has the right shape and passes the digit tests, but QDate::isValid refuses it;
    // the test on `a` refuses year 0000.
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') || !digitos(t, 0, 4, a) || !digitos(t, 5, 2, m)
        || !digitos(t, 8, 2, d) || a < 1 || !QDate::isValid(a, m, d))
        return false;
    if (t.size() == 10)
        return true;
    int h, mi, se;
    // Lengths 11 to 18 are refused here, so a time without seconds such as "2024-01-31 10:30" (16
    // characters) isn't accepted.
    if (t.size() < 19 || (t[10] != QLatin1Char(' ') && t[10] != QLatin1Char('T')) || t[13] != QLatin1Char(':')
        || t[16] != QLatin1Char(':') || !digitos(t, 11, 2, h) || !digitos(t, 14, 2, mi) || !digitos(t, 17, 2, se)
        || !QTime::isValid(h, mi, se))
        return false;
    if (t.size() == 19)
        return true;
    int fraccion;
    // The fraction needs one to six digits: "2024-01-31 10:30:00.5" has 21 characters, and six
    // digits reach 26. A bare point at length 20 fails. The value read is discarded; the call just
    // proves that the rest is digits, which also rules out a time zone.
    return t[19] == QLatin1Char('.') && t.size() > 20 && t.size() <= 26 && digitos(t, 20, int(t.size()) - 20, fraccion);
}

// What a column of this database takes from the file, the same on both
// engines: a text within its width and without control characters, a
// date, or the company the transfer is of.
struct RevisionColumna {
    enum Clase { Texto, Fecha, Matriz, Empresa } clase = Texto;
    int ancho = 0;   // Texto: the declared width (0: none)
    QString nombre;
};

// The columns of the table that a row of the file must answer for, by the
// types and widths of this database's table.
QVector<RevisionColumna> columnasRevisadas(Conexion& destino, const TablaTransferida& t, bool consolidado)
{
    const QStringList cols = t.columnasTransferidas();
    const Recordset vacio = destino.consultar(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(listaColumnas(cols), t.tabla));
    // The widths are looked up by lower-case column name; a column without a declared width gives
    // 0, which means no limit.
    const QHash<QString, int>& anchos = destino.anchosTexto(t.tabla);
    QVector<RevisionColumna> revision;
    for (int i = 0; i < vacio.columnas(); ++i) {
        RevisionColumna r;
        r.nombre = cols[i];
        const TipoColumna tipo = vacio.columna(i).tipo;
        // The company columns are recognised by name before the types are looked at, because they
        // are texts too and would otherwise get the ordinary width check. In a consolidated
        // transfer the company code may be any of the group's, so it falls through to that check
        // and just the parent stays fixed. Columns that are neither company, date nor text are
        // left out of the list.
        if (!t.columnaMatriz.isEmpty() && r.nombre.compare(t.columnaMatriz, Qt::CaseInsensitive) == 0)
            r.clase = RevisionColumna::Matriz;
        else if (!consolidado && !t.columnaEmpresa.isEmpty() && r.nombre.compare(t.columnaEmpresa, Qt::CaseInsensitive) == 0)
            r.clase = RevisionColumna::Empresa;
        else if (tipo == TipoColumna::Fecha || tipo == TipoColumna::FechaHora)
            r.clase = RevisionColumna::Fecha;
        else if (tipo == TipoColumna::Texto)
            r.ancho = anchos.value(r.nombre.toLower());
        else
            continue;
        revision << r;
    }
    return revision;
}

// Why the value `v` of a cell cannot enter its column (empty: it can).
QString motivoCelda(const RevisionColumna& r, const QString& v, const ManifiestoTransferencia& m)
{
    // Long values are cut to 30 characters to keep the message readable.
    const QString valor = QStringLiteral("%1 '%2'").arg(r.nombre, v.left(30));
    switch (r.clase) {
    case RevisionColumna::Matriz:
        // The manifest's codes were normalised when it was read, but the cell is compared as it
        // stands, so a row that writes the code in another form is refused.
        if (v == m.matriz)
            return {};
        return m.consolidado ? QStringLiteral("%1 es de otro grupo: el archivo es del grupo de la matriz %2").arg(valor, m.matriz)
                             : QStringLiteral("%1 es de otra empresa: el archivo es de la empresa %2 (matriz %3)")
                                   .arg(valor, m.empresa, m.matriz);
    case RevisionColumna::Empresa:
        if (v == m.empresa)
            return {};
        return QStringLiteral("%1 es de otra empresa: el archivo es de la empresa %2 (matriz %3)").arg(valor, m.empresa, m.matriz);
    case RevisionColumna::Fecha:
        return esFechaDelArchivo(v) ? QString() : valor + QStringLiteral(" no es una fecha");
    case RevisionColumna::Texto:
        // A null motive means the text may enter. The width passed is the one of this database's
        // column, not of the file, whose columns have no declared type.
        if (const QString motivo = motivoTextoNoAdmitido(v, r.ancho); !motivo.isEmpty())
            return QStringLiteral("el texto de %1 %2").arg(r.nombre, motivo);
        return {};
    }
    return {};
}

// Every row of the file's table: its company (the manifest's, or its
// group's when consolidated), its texts and its dates. The rows are read
// once, one at a time, a value repeated down the rows checked once; the
// first fault ends the reading.
QString revisarFilas(Conexion& destino, Conexion& archivo, const TablaTransferida& t, const ManifiestoTransferencia& m)
{
    // Checks exactly the columns chosen by columnasRevisadas. revisarColumnas must have passed
    // before, because the SELECT below names columns that the file might otherwise lack.
    const QVector<RevisionColumna> revision = columnasRevisadas(destino, t, m.consolidado == 1);
    if (revision.isEmpty())
        return {};
    QStringList leidas;
    for (const RevisionColumna& r : revision)
        leidas << r.nombre;
    // Thrown from inside the row callback to stop the reading at the first fault. It doesn't
    // derive from std::exception, so a real database error isn't caught here and goes on to
    // revisarArchivo.
    struct Rechazo {
        QString motivo;
    };
    QVector<QString> ultimos(revision.size());
    try {
        archivo.recorrer(QStringLiteral("SELECT %1 FROM %2").arg(listaColumnas(leidas), t.tabla), {}, [&](const FilaLeida& f) {
            for (int j = 0; j < revision.size(); ++j) {
                const RevisionColumna& r = revision[j];
                // A null is allowed in ordinary columns. In the two company columns it goes on to
                // the comparison with the manifest, since a row must say whose it is.
                if (r.clase != RevisionColumna::Matriz && r.clase != RevisionColumna::Empresa && f.esNulo(j))
                    continue;
                const QString v = f.texto(j);
                // In Qt a null string equals an empty one. The isNull test keeps an empty value in
                // the first row from passing as "already checked" when nothing has been checked
                // yet.
                if (!ultimos[j].isNull() && v == ultimos[j])
                    continue;
                // Rows are numbered from 0 when read and from 1 in the message.
                if (const QString motivo = motivoCelda(r, v, m); !motivo.isEmpty())
                    throw Rechazo{QStringLiteral("en la fila %1 de la tabla %2, %3.").arg(f.numero() + 1).arg(t.tabla, motivo)};
                // Remembered only after it passed. In a table of one company, the same code down a
                // million rows is therefore examined once and merely compared afterwards.
                ultimos[j] = v;
            }
        });
    } catch (const Rechazo& r) {
        return rechazoArchivo(r.motivo);
    }
    return {};
}


// A few codes of a list, then how many more.
QString algunos(const QStringList& codigos) { return primerosDeLista(codigos, 5); }

// The catalogues whose codes the file's rows name by foreign key: each code
// must be here already or come in with the file. An account of levels 3 to
// 5 comes in only under a parent that is here or comes in a level before
// it (importarTabla, importarAdjunta); accounts of levels 1 and 2 never
// come in. Codes compare exactly, as the foreign keys compare them.
// The texts of the first column of a read.
QSet<QString> codigosDe(Conexion& c, const QString& sql)
{
    QSet<QString> s;
    const Recordset rs = c.consultar(sql);
    for (int i = 0; i < rs.cantidad(); ++i)
        s.insert(rs.texto(i, 0));
    return s;
}

// The file's accounts: the parent and the level of each code.
using CuentasArchivo = QHash<QString, QPair<QString, int>>;
CuentasArchivo leerCuentasArchivo(Conexion& archivo)
{
    // Keyed by account code: if the file repeats a code, the last row read stays.
    CuentasArchivo cuentas;
    Recordset rs = archivo.consultar(QStringLiteral("SELECT Codigo, CodigoPadre, Nivel FROM %1").arg(kCuentas));
    for (rs.moverPrimero(); !rs.eof(); rs.moverSiguiente())
        cuentas.insert(rs.texto(QStringLiteral("Codigo")),
                       {rs.texto(QStringLiteral("CodigoPadre")), int(rs.entero(QStringLiteral("Nivel")))});
    return cuentas;
}

// The codes of `tabla` the file's rows use that are not in `disponibles`
// (nor a catalogue row whose key is here already), and the columns that
// use them ("TERCERO.Codigo").
void buscarFaltantes(Conexion& destino, Conexion& archivo, const QString& tabla, const QSet<QString>& disponibles,
                     QStringList& faltan, QStringList& usos)
{
    // The foreign keys are asked of the receiving database, because the file's tables are created
    // from bare column names and hold no constraints.
    const Recordset fks = destino.consultar(destino.dialecto().clavesForaneasHacia(), {tabla});
    for (int i = 0; i < fks.cantidad(); ++i) {
        const QString usa = fks.texto(i, fks.indiceColumna(QStringLiteral("Tabla")));
        const QString columnaFk = fks.texto(i, fks.indiceColumna(QStringLiteral("Columna")));
        const auto t = std::find_if(tablasTransferidas().cbegin(), tablasTransferidas().cend(),
                                    [&](const TablaTransferida& x) { return x.tabla.compare(usa, Qt::CaseInsensitive) == 0; });
        // Tables outside the transfer bring no rows, so their keys don't matter. A table's
        // reference to itself is passed over too: an account's parent is handled level by level in
        // revisarReferencias.
        if (t == tablasTransferidas().cend() || t->tabla == tabla)
            continue;
        const QStringList cols = t->columnasTransferidas();
        const auto col = std::find_if(cols.cbegin(), cols.cend(),
                                      [&](const QString& x) { return x.compare(columnaFk, Qt::CaseInsensitive) == 0; });
        if (col == cols.cend())
            continue;
        // A catalogue's row whose key is here already is not added.
        const QSet<QString> claves = t->alcance == TablaTransferida::Catalogo
                                         ? codigosDe(destino, QStringLiteral("SELECT %1 FROM %2").arg(t->clave.join(QStringLiteral(" || '|' || ")), t->tabla))
                                         : QSet<QString>();
        // A key of several columns is joined into one text in SQL, so EMPRESA's gives "J-1|J-1",
        // and both databases build it the same way. For a company table `claves` is an empty set,
        // so this second column excludes no row there.
        const QString clave = t->alcance == TablaTransferida::Catalogo ? t->clave.join(QStringLiteral(" || '|' || ")) : QStringLiteral("''");
        const Recordset rs = archivo.consultar(
            QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %1 IS NOT NULL ORDER BY 1").arg(*col, clave, t->tabla));
        bool usada = false;
        for (int f = 0; f < rs.cantidad(); ++f) {
            const QString codigo = rs.texto(f, 0);
            // A code is no obstacle if it will be available, or if its row won't be inserted
            // because this database already has that key.
            if (disponibles.contains(codigo) || claves.contains(rs.texto(f, 1)))
                continue;
            usada = true;
            // The list is shared by all the columns that refer to the table, so a code missing in
            // several of them is named once, while each such column is added to `usos`.
            if (!faltan.contains(codigo))
                faltan << codigo;
        }
        if (usada)
            usos << t->tabla + QLatin1Char('.') + *col;
    }
}

// For each missing account, up the file's chart to the first parent that
// is neither here nor comes in ("110501 (nivel 4)").
void padresFaltantes(const CuentasArchivo& cuentasArchivo, const QStringList& faltan, const QSet<QString>& aqui,
                     QStringList& padres)
{
    for (const QString& codigo : faltan) {
        QString actual = codigo;
        // The file's parent links are unchecked data and could form a circle. Levels 3 to 5 need
        // three turns at most when the chart is sound; the limit of 8 ends the climb in any case.
        for (int vuelta = 0; vuelta < 8 && cuentasArchivo.contains(actual); ++vuelta) {
            const auto [padre, nivel] = cuentasArchivo.value(actual);
            if (nivel < 3 || nivel > 5)
                break;   // never comes in: the account itself is missing
            // A parent that the file carries at levels 3 to 5 might itself come in, so the climb
            // goes on from it. One carried at level 1 or 2 doesn't count, because the import skips
            // those levels.
            const auto p = cuentasArchivo.constFind(padre);
            if (p != cuentasArchivo.cend() && p.value().second >= 3 && p.value().second <= 5) {
                actual = padre;
                continue;
            }
            // The level shown is one above the last account reached. Missing 11050101 (level 5)
            // leads to its parent 110501 (level 4) in the file; if that one's parent 1105 isn't in
            // the file, the result is "1105 (nivel 3)".
            const QString nombre = QStringLiteral("%1 (nivel %2)").arg(padre).arg(nivel - 1);
            if (!aqui.contains(padre) && !padres.contains(nombre))
                padres << nombre;
            break;
        }
    }
}

// Returns an empty text when the codes can all be resolved. Otherwise it gathers the faults of the
// three catalogues into one message, so the user sees them together and not one per attempt.
QString revisarReferencias(Conexion& destino, Conexion& archivo)
{
    struct Referido {
        QString tabla, nombre;
    };
    const Referido referidos[] = {{kCuentas, QStringLiteral("cuentas")},
                                  {QStringLiteral("TERCERO"), QStringLiteral("terceros")},
                                  {QStringLiteral("CENTROCOSTO"), QStringLiteral("centros de costo")}};
    const CuentasArchivo cuentasArchivo = leerCuentasArchivo(archivo);
    QStringList partes;
    QStringList padres;   // the parents this database needs first
    for (const Referido& r : referidos) {
        const QSet<QString> aqui = codigosDe(destino, QStringLiteral("SELECT Codigo FROM %1").arg(r.tabla));
        // `disponibles` grows with what the file will add, while `aqui` keeps what exists now;
        // padresFaltantes needs the second.
        QSet<QString> disponibles = aqui;
        if (r.tabla == kCuentas) {
            // Repeats in memory what the import will do. With account 11 here, 1105 (level 3)
            // becomes available in the first pass, and 110501 (level 4) in the second because 1105
            // is now in the set. If this rule and the ones in importarTabla or importarAdjunta
            // drift apart, the check accepts files whose insert then fails.
            for (int nivel = 3; nivel <= 5; ++nivel)
                for (auto it = cuentasArchivo.cbegin(); it != cuentasArchivo.cend(); ++it)
                    if (it.value().second == nivel && disponibles.contains(it.value().first))
                        disponibles.insert(it.key());
        } else {
            // These catalogues have no levels: the import adds any row whose key is absent, so all
            // the file's codes count as available.
            disponibles.unite(codigosDe(archivo, QStringLiteral("SELECT Codigo FROM %1").arg(r.tabla)));
        }
        QStringList faltan, usos;
        buscarFaltantes(destino, archivo, r.tabla, disponibles, faltan, usos);
        if (faltan.isEmpty())
            continue;
        // Sorted before it is shortened, so the few codes shown are the lowest and the same file
        // gives the same message each time.
        faltan.sort();
        partes << QStringLiteral("%1 %2 (%3)").arg(r.nombre, algunos(faltan), usos.join(QStringLiteral(", ")));
        if (r.tabla == kCuentas)
            padresFaltantes(cuentasArchivo, faltan, aqui, padres);
    }
    if (partes.isEmpty())
        return {};
    QString texto = rechazoArchivo(QStringLiteral("sus filas usan códigos que esta base de datos no tiene y que el archivo no "
                                                  "agrega: ")
                                   + partes.join(QStringLiteral("; ")) + QLatin1Char('.'));
    // Parents are reported only for accounts. The user can act on this list, because creating
    // those accounts lets their descendants come in on the next attempt.
    if (!padres.isEmpty()) {
        padres.sort();
        texto += QStringLiteral("\nLas cuentas de niveles 3 a 5 del archivo sólo se agregan bajo una cuenta que exista aquí: "
                                "cree antes las cuentas padre ")
               + algunos(padres) + QLatin1Char('.');
    }
    return texto;
}

} // namespace

QStringList TablaTransferida::columnasTransferidas() const
{
    // Creating the file's tables, reading, inserting and checking all take their columns from
    // here. That keeps the order identical on both sides, which the positional binding in
    // escribirFilas depends on.
    QStringList l = columnas();
    for (const QString& s : sinTransferir)
        l.removeIf([&](const QString& c) { return c.compare(s, Qt::CaseInsensitive) == 0; });
    return l;
}

// One entry a table, in the import's order: a list to read down, longer
// than a function's steps would be.
const QVector<TablaTransferida>& tablasTransferidas()
{
    // Built on the first call and then shared, so references and iterators into it stay valid. The
    // catalogues stand before the company tables because the latter's rows name codes that must
    // exist when they are inserted.
    static const QVector<TablaTransferida> tablas = [] {
        QVector<TablaTransferida> t;
        // A list written out by hand must follow the table: a column added to CUENTACONTABLE but
        // not here is left out by the export, and nothing reports it.
        t << catalogo(kCuentas,
                      columnasFijas({"Codigo", "Nombre", "CodigoPadre", "Nivel", "EsPadre", "CentroDeCosto", "AjusteInflacion",
                                     "ManejaDoc", "ManejaDocAnexos", "ManejaTerc", "ManejaReteFuente", "ActivoFijo",
                                     "Depreciable", "AjustDifCambio", "ControlPago", "CuentaCierreTerc", "CuentaLibroCompras",
                                     "CuentaLibroVentas", "ManejaRetIVA", "Consolidacion", "CuentaRetIVA", "CuentaAjuste",
                                     "CuentaCorrMonetAjust", "CuentaGastos", "CuentaDepAcumulada", "CuentaDepAcumuladaAjus",
                                     "CuentaCorrMonetAjustDep", "CuentaBanco", "TerceroBanco", "TransferenciaElectronica",
                                     "NumeroCuenta", "Status", "CuentaRetFuente"}),
                      {"Codigo"}, QStringLiteral("Importando 'CUENTAS'..."));
        // The company window's list, and the fiscal sales book's setting that
        // the books keep in EMPRESA beside it.
        TablaTransferida empresa = catalogo(QStringLiteral("EMPRESA"),
                                            [] { return columnasDe(&columnasEmpresa)() << QStringLiteral("LibroVentasFiscal"); },
                                            {"Codigo", "CodigoMatriz"}, QStringLiteral("Importando 'EMPRESAS'..."));
        // These columns stay out of the file, and an imported file that has them is refused by
        // revisarColumnas. A company row created by the import gets no value for them from the
        // transfer.
        empresa.sinTransferir = {QStringLiteral("PasswordOzmar"), QStringLiteral("PasswordNomina")};
        // EMPRESA keeps the catalogue scope but has company columns. The export therefore takes
        // just the rows of the company or group, and their codes are checked, yet the import
        // neither deletes nor updates a company row that is already here.
        empresa.columnaEmpresa = QStringLiteral("Codigo");
        empresa.columnaMatriz = QStringLiteral("CodigoMatriz");
        t << empresa;
        t << catalogo(QStringLiteral("CENTROCOSTO"), columnasDe(&columnasCentroCosto), {"Codigo"},
                      QStringLiteral("Importando 'CENTROS DE COSTO'..."));
        // The cheque formats before the cheques that name them.
        t << catalogo(QStringLiteral("FORMATOCHEQUE"), columnasDe(&columnasFormatoCheque), {"Numero"},
                      QStringLiteral("Importando 'FORMATOS DE CHEQUES'..."));
        t << catalogo(QStringLiteral("CHEQUESBANCO"), columnasDe(&columnasChequeBanco), {"Codigo"},
                      QStringLiteral("Importando 'CHEQUES DE BANCOS'..."));
        t << catalogo(QStringLiteral("COMPROBANTE"), columnasDe(&columnasComprobante), {"Codigo"},
                      QStringLiteral("Importando 'COMPROBANTES'..."));
        t << catalogo(QStringLiteral("CONCEPTORET"),
                      columnasFijas({"Codigo", "Descripcion", "BasePJ", "BasePN", "DeduccionPJ", "DeduccionPN", "PorcentajePJ",
                                     "PorcentajePN", "AliasCodigoPJ", "AliasCodigoPN", "CuentaRetencionPJ", "CuentaRetencionPN"}),
                      {"Codigo"}, QStringLiteral("Importando 'CONCEPTOS DE RETENCION'..."));
        t << catalogo(QStringLiteral("DOCUMENTO"), columnasDe(&columnasDocumento), {"Codigo"},
                      QStringLiteral("Importando 'DOCUMENTOS'..."));
        t << catalogo(QStringLiteral("REGIMEN"), columnasFijas({"Codigo", "Nombre"}), {"Codigo"},
                      QStringLiteral("Importando 'REGIMEN'..."));
        t << catalogo(QStringLiteral("TERCERO"),
                      columnasFijas({"Codigo", "Nombre", "Direccion", "TipoPersona", "TipoRegimen", "Telefono1", "Telefono2",
                                     "SujetoAReteFuente", "SujetoAReteIVA", "Tributario", "FRegistroCreacion",
                                     "TransferenciaElectronica", "CuentaBanco", "CodigoBanco", "Email", "Contacto",
                                     "TipoCuentaBanco"}),
                      {"Codigo"}, QStringLiteral("Importando 'TERCEROS'..."));
        TablaTransferida usuarios = catalogo(QStringLiteral("USUARIOS"), columnasDe(&columnasUsuario), {"CodUsuario"},
                                             QStringLiteral("Importando 'USUARIOS'..."));
        // Users arrive without this column. Those whose CodUsuario exists here keep their whole
        // row, as in any catalogue.
        usuarios.sinTransferir = {QStringLiteral("Paswod")};
        t << usuarios;
        t << deEmpresa(QStringLiteral("ACTIVOFIJO"), columnasDe(&columnasActivoFijo), QStringLiteral("ACTIVO FIJO"));
        t << deEmpresa(QStringLiteral("MOVAJUSTEDEPRECACTIVOFIJO"), columnasDe(&columnasMovAjusteDeprec),
                       QStringLiteral("AJUST Y DEP DE ACTIVO"));
        t << deEmpresa(QStringLiteral("CONTROLAJUSTE"), columnasDe(&columnasControlAjuste), QStringLiteral("CONTROL DE AJUSTE"));
        // This table is singled out by name in borrarEmpresa, importarAdjunta and importarTabla,
        // where its rows go through routines of their own. Renaming it means changing those three
        // comparisons as well.
        t << deEmpresa(QStringLiteral("MOVIMIENTO"), columnasDe(&columnasMovimiento), QStringLiteral("MOVIMIENTO"));
        t << deEmpresa(QStringLiteral("CORRCOMPROBANTE"), columnasDe(&columnasCorrelativo), QStringLiteral("CORRELATIVOS"));
        t << deEmpresa(QStringLiteral("PERIODO"),
                       columnasFijas({"Empresa", "Matriz", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                      "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre", "Ano"}),
                       QStringLiteral("PERIODOS"));
        // Withholding vouchers and their numbering, and the electronic
        // transfers registered from the company's payment vouchers. The
        // withholding approval log and the interface runs' logs and source
        // keys stay with the installation that wrote them; the bank
        // reconciliation links name ledger lines by their identity in this
        // database and are not carried either.
        t << deEmpresa(QStringLiteral("COMPROBANTERETENCION"),
                       [] {
                           // The approval's columns, which the approval writes
                           // beside the voucher's own list, and the export mark.
                           return columnasDe(&columnasComprobanteRetencion)()
                               << QStringLiteral("IndAprobado") << QStringLiteral("FechaAprobacion")
                               << QStringLiteral("UsuarioAprobacion") << QStringLiteral("Exportado");
                       },
                       QStringLiteral("COMPROBANTES DE RETENCION"));
        t << deEmpresa(QStringLiteral("CORRRETENCION"), columnasFijas({"Empresa", "Matriz", "UltimaSecuencia"}),
                       QStringLiteral("CORRELATIVOS DE RETENCION"));
        t << deEmpresa(QStringLiteral("TRANSFERENCIAELECTRONICA"), columnasDe(&columnasTransferencia),
                       QStringLiteral("TRANSFERENCIAS ELECTRONICAS"));
        return t;
    }();
    return tablas;
}

QByteArray ManifiestoTransferencia::json() const
{
    QJsonObject o;
    o.insert(QStringLiteral("formato"), formato);
    o.insert(QStringLiteral("origen"), origen);
    o.insert(QStringLiteral("empresa"), empresa);
    o.insert(QStringLiteral("matriz"), matriz);
    o.insert(QStringLiteral("consolidado"), consolidado);
    o.insert(QStringLiteral("versionEsquema"), versionEsquema);
    // ISO text without milliseconds, so a manifest read back may differ from the original by part
    // of a second.
    o.insert(QStringLiteral("fecha"), fecha.toString(Qt::ISODate));
    QJsonObject f;
    for (auto it = filas.cbegin(); it != filas.cend(); ++it)
        f.insert(it.key(), double(it.value()));
    o.insert(QStringLiteral("filas"), f);
    o.insert(QStringLiteral("sha256"), sha256);
    return QJsonDocument(o).toJson();
}

// Returns no value and fills `error` when the text isn't a JSON object or lacks a required field.
// It judges form alone; whether the contents suit this installation is decided in
// revisarManifiesto.
std::optional<ManifiestoTransferencia> ManifiestoTransferencia::desdeJson(const QByteArray& json, QString& error)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject()) {
        error = e.errorString();
        return std::nullopt;
    }
    const QJsonObject o = d.object();
    // `origen` and `fecha` aren't required, since the import takes no decision from them.
    for (const char* k : {"formato", "empresa", "matriz", "consolidado", "versionEsquema", "filas", "sha256"})
        if (!o.contains(QLatin1String(k))) {
            error = QStringLiteral("falta \"%1\"").arg(QLatin1String(k));
            return std::nullopt;
        }
    ManifiestoTransferencia m;
    // A field of the wrong type reads as 0 or as an empty text and raises no error here. A
    // `formato` given as text thus becomes 0, which revisarManifiesto refuses because it accepts
    // just 1.
    m.formato = o.value(QStringLiteral("formato")).toInt();
    m.origen = o.value(QStringLiteral("origen")).toString();
    m.empresa = o.value(QStringLiteral("empresa")).toString();
    m.matriz = o.value(QStringLiteral("matriz")).toString();
    m.consolidado = o.value(QStringLiteral("consolidado")).toInt();
    m.versionEsquema = o.value(QStringLiteral("versionEsquema")).toInt();
    m.fecha = QDateTime::fromString(o.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    const QJsonObject f = o.value(QStringLiteral("filas")).toObject();
    for (auto it = f.constBegin(); it != f.constEnd(); ++it)
        m.filas.insert(it.key(), qint64(it.value().toDouble()));
    m.sha256 = o.value(QStringLiteral("sha256")).toString();
    return m;
}

// The parent comes first, the reverse of the order exportar and importar take them in. Branch S-1
// of parent J-1 gives "Data_J-1_S-1.zip".
QString TransferenciaDatos::nombreArchivo(const QString& matriz, const QString& empresa)
{
    return QStringLiteral("Data_%1_%2.zip").arg(matriz, empresa);
}

// Creates the folder as well as naming it. The program's folder is tried first, then the user's
// documents; the slash is added for the export alone.
QString TransferenciaDatos::carpetaPropuesta(bool exportar)
{
    const QString sub = exportar ? QStringLiteral("DataTransfer/Envia") : QStringLiteral("DataTransfer/Recibe");
    for (const QString& raiz : {carpetaPrograma(), CarpetaDocumentos()}) {
        const QString carpeta = QDir(raiz).filePath(sub);
        if (crearCarpetaPrivada(carpeta))
            return exportar ? carpeta + QLatin1Char('/') : carpeta;
    }
    // Neither subfolder could be made, so the documents folder itself is proposed, without a
    // subfolder or a final slash.
    return CarpetaDocumentos();
}

int TransferenciaDatos::leerConsolidado(Conexion& c)
{
    const Recordset r = c.consultar(QStringLiteral("SELECT ExportarConsolidado FROM PARAMETRO"));
    // A PARAMETRO table without rows counts as per company. Callers compare the result with 1, so
    // other values mean per company too.
    return r.vacio() ? 0 : r.valor(0, 0).toInt();
}

int TransferenciaDatos::versionEsquema(Conexion& c)
{
    // MAX over an empty table is NULL, which reads as version 0.
    return c.valor(QStringLiteral("SELECT MAX(Version) FROM VERSIONESQUEMA")).toInt();
}

namespace {

// A table's rows of the company rule (the group's when consolidated, the
// company's otherwise), its columns named; `v` takes the bound values.
QString seleccionExportada(const TablaTransferida& t, const QString& esquema, const ManifiestoTransferencia& m,
                           QVariantList& v)
{
    // `esquema` comes with its dot ("main.") or empty. The caller must pass `v` to the same
    // statement, as the question marks are filled in the order they are added: parent first, then
    // company.
    QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(listaColumnas(t.columnasTransferidas()), esquema, t.tabla);
    // The test is on the company column and not on the scope, so EMPRESA is filtered although it
    // is a catalogue. For TERCERO the text stops before the WHERE and the whole table goes. For
    // MOVIMIENTO per company it ends in "WHERE Matriz = ? AND Empresa = ?"; consolidated, the
    // second condition is left off.
    if (!t.columnaEmpresa.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(t.columnaMatriz);
        v << m.matriz;
        if (m.consolidado == 0) {
            sql += QStringLiteral(" AND %1 = ?").arg(t.columnaEmpresa);
            v << m.empresa;
        }
    }
    return sql;
}

} // namespace

void TransferenciaDatos::exportarAdjunta(const QString& base, ManifiestoTransferencia& m, int& paso, int pasos,
                                         QString& tablaActual)
{
    // The engine copies the rows into the attached file itself.
    QFile vacio(base);   // an empty file is an empty database
    if (!vacio.open(QIODevice::WriteOnly))
        fallar(vacio.errorString());
    vacio.close();
    // Lives until the function returns, so the file is detached before exportar computes its hash.
    Adjunta adjunta(c_, base);
    for (const TablaTransferida& t : tablasTransferidas()) {
        // The caller's variable is set before each table so that its error message can name the
        // table at work.
        tablaActual = t.tabla;
        avisar(paso, pasos, QStringLiteral("Exportando '%1'").arg(t.tabla));
        const QStringList cols = t.columnasTransferidas();
        // Columns without a type have no affinity in SQLite, so values are stored as the source
        // holds them, with no conversion.
        c_.ejecutar(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(kAdjunta, t.tabla, listaColumnas(cols)));
        QVariantList v;
        const QString sql = seleccionExportada(t, QStringLiteral("main."), m, v);
        // The number of inserted rows goes into the manifest, and revisarArchivo compares it with
        // a fresh count on import. "main." in the SELECT keeps the source apart from the attached
        // table of the same name.
        m.filas.insert(t.tabla, c_.ejecutar(QStringLiteral("INSERT INTO %1.%2 (%3) ").arg(kAdjunta, t.tabla, listaColumnas(cols)) + sql, v));
        avisar(++paso, pasos, QStringLiteral("Exportando '%1'").arg(t.tabla));
    }
}

void TransferenciaDatos::exportarTablas(const QString& base, ManifiestoTransferencia& m, int& paso, int pasos,
                                        QString& tablaActual)
{
    Conexion a(nombreConexion());
    abrirArchivo(a, base, true);
    // One transaction for the whole file: without it SQLite would commit each statement
    // separately, which is slow over many tables.
    Transaccion ta(a);
    for (const TablaTransferida& t : tablasTransferidas()) {
        tablaActual = t.tabla;
        avisar(paso, pasos, QStringLiteral("Exportando '%1'").arg(t.tabla));
        const QStringList cols = t.columnasTransferidas();
        // The file's tables hold the values as the source gives them.
        a.ejecutar(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.tabla, listaColumnas(cols)));
        QVariantList v;
        const QString sql = seleccionExportada(t, QString(), m, v);
        const Recordset rs = c_.consultar(sql, v);
        // escribirFilas returns the count of rows written, which serves the manifest as the
        // engine's own count does in exportarAdjunta.
        m.filas.insert(t.tabla, escribirFilas(a, t.tabla, cols, rs));
        avisar(++paso, pasos, QStringLiteral("Exportando '%1'").arg(t.tabla));
    }
    ta.confirmar();
    // Confirmed and closed before returning, because exportar reads the file from disk to hash and
    // pack it.
    a.cerrar();
}

Resultado TransferenciaDatos::exportar(const QString& empresa, const QString& matriz, const QString& archivo)
{
    const auto& tablas = tablasTransferidas();
    // One step a table and one for the compression: 20 tables make 21 steps, with the compression
    // announced at 20 and the end at 21.
    const int pasos = int(tablas.size()) + 1;
    // Declared outside the try so that the handler can still read which table failed.
    QString tablaActual;
    try {
        QTemporaryDir dir;
        if (!dir.isValid())
            fallar(QStringLiteral("No se pudo crear una carpeta temporal: %1").arg(dir.errorString()));
        ManifiestoTransferencia m;
        m.origen = nombreMotor(c_.motor()) + QLatin1Char(' ') + QFileInfo(c_.baseDatos()).fileName()
                 + (c_.servidor().isEmpty() ? QString() : QStringLiteral(" en ") + c_.servidor());
        m.empresa = empresa;
        m.matriz = matriz;
        // Stored as 0 or 1, whatever the parameter holds, so that the import can compare it
        // directly with its own setting.
        m.consolidado = leerConsolidado(c_) == 1 ? 1 : 0;
        m.versionEsquema = versionEsquema(c_);
        m.fecha = QDateTime::currentDateTime();
        const QString base = dir.filePath(kBase);
        int paso = 0;
        avisar(paso, pasos, QStringLiteral("Iniciando proceso"));
        if (c_.motor() == Motor::SQLite)
            exportarAdjunta(base, m, paso, pasos, tablaActual);
        else
            exportarTablas(base, m, paso, pasos, tablaActual);
        // Cleared once the tables are done; otherwise a failure while hashing or zipping would be
        // blamed on the last table.
        tablaActual.clear();
        // Nothing may write to the database file after this point, or the import will find a
        // different sum.
        m.sha256 = sha256De(base);
        const QString manifiesto = dir.filePath(kManifiesto);
        {
            // The inner block closes the manifest before escribirZip reads it.
            QFile f(manifiesto);
            if (!f.open(QIODevice::WriteOnly) || f.write(m.json()) < 0 || !f.flush())
                fallar(QStringLiteral("No se pudo escribir el manifiesto: %1").arg(f.errorString()));
        }
        avisar(pasos - 1, pasos, QStringLiteral("Comprimiendo archivo..."));
        // The archive is written last, from finished temporary files. An error in the tables
        // therefore leaves nothing at the destination, and the temporary folder goes with `dir`.
        escribirZip(archivo, {{kBase, base}, {kManifiesto, manifiesto}});
        avisar(pasos, pasos, QStringLiteral("Proceso finalizado..."));
        return Resultado::exito();
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Error en el proceso...\n") + textoError(e);
        return Resultado::error(tablaActual.isEmpty() ? texto : texto + QLatin1Char(' ') + tablaActual);
    }
}

namespace {

// The two entries of the archive extracted into `dir`, the manifest read
// into `m` (its codes in their normal form); a refusal when the archive is
// damaged.
Resultado extraerArchivo(const QString& archivo, const QTemporaryDir& dir, ManifiestoTransferencia& m)
{
    // Any exception in here, from the zip routines or from fallar, becomes a refusal and not an
    // error: the database hasn't been touched and another archive may work.
    try {
        const QStringList entradas = entradasZip(archivo);
        if (!entradas.contains(kBase) || !entradas.contains(kManifiesto))
            fallar(QStringLiteral("no contiene %1 y %2").arg(kBase, kManifiesto));
        const QString rutaManifiesto = dir.filePath(kManifiesto);
        // The manifest is extracted first, under its small limit, and the database under its large
        // one, so an archive that expands without end is stopped in both cases.
        extraerDeZip(archivo, kManifiesto, rutaManifiesto, kMaximoManifiesto);
        extraerDeZip(archivo, kBase, dir.filePath(kBase), kMaximoBase);
        QFile f(rutaManifiesto);
        if (!f.open(QIODevice::ReadOnly))
            fallar(f.errorString());
        QString error;
        const auto leido = ManifiestoTransferencia::desdeJson(f.readAll(), error);
        if (!leido)
            fallar(QStringLiteral("su manifiesto no se puede leer (%1)").arg(error));
        m = *leido;
        // The manifest's codes compare as every code does.
        m.empresa = normalizarCodigo(m.empresa);
        m.matriz = normalizarCodigo(m.matriz);
    } catch (const std::exception& e) {
        return Resultado::rechazo(QStringLiteral("El archivo de transferencia está dañado: ") + QString::fromUtf8(e.what()));
    }
    return Resultado::exito();
}

} // namespace

Resultado TransferenciaDatos::revisarManifiesto(const ManifiestoTransferencia& m, const QString& base,
                                                const QString& empresa, const QString& matriz)
{
    // The checks run in a fixed order and the first to fail gives the message. The sum goes first
    // because the other fields describe the data only if the file is the one the manifest was
    // written for.
    if (sha256De(base) != m.sha256)
        return Resultado::rechazo(
            QStringLiteral("El archivo de transferencia no coincide con su manifiesto: la suma SHA-256 de los datos difiere."));
    if (m.formato != 1)
        return Resultado::rechazo(QStringLiteral("El archivo de transferencia tiene un formato desconocido (%1).").arg(m.formato));
    // The versions must be equal: a file from an older schema is refused just as one from a newer
    // schema is.
    if (const int v = versionEsquema(c_); m.versionEsquema != v)
        return Resultado::rechazo(QStringLiteral("El archivo de transferencia es de otra versión de la base de datos "
                                                 "(archivo %1, esta base de datos %2).")
                                      .arg(m.versionEsquema)
                                      .arg(v));
    // The mode fixes both which rows the file holds and which ones borrarEmpresa deletes. If a
    // whole group's file were imported per company, the branches' old rows would stay and meet the
    // new ones.
    if (const int local = leerConsolidado(c_) == 1 ? 1 : 0; m.consolidado != local)
        return Resultado::rechazo(
            QStringLiteral("El archivo fue exportado %1 y esta instalación importa %2 (ExportarConsolidado).")
                .arg(m.consolidado ? QStringLiteral("consolidado (todo el grupo)") : QStringLiteral("por empresa"),
                     local ? QStringLiteral("consolidado (todo el grupo)") : QStringLiteral("por empresa")));
    // The arguments are normalised as the manifest's codes were, so a difference in writing alone
    // doesn't refuse the file.
    if (m.empresa != normalizarCodigo(empresa) || m.matriz != normalizarCodigo(matriz))
        return Resultado::rechazo(QStringLiteral("El archivo de transferencia es de la empresa %1 (matriz %2), no de la "
                                                 "empresa seleccionada.")
                                      .arg(m.empresa, m.matriz));
    return Resultado::exito();
}

// Opens `a` on the extracted file and leaves it open on success, because escribirImportacion goes
// on reading from it.
Resultado TransferenciaDatos::revisarArchivo(Conexion& a, const QString& base, const ManifiestoTransferencia& m)
{
    QString tablaActual;
    try {
        abrirArchivo(a, base, false);
        for (const TablaTransferida& t : tablasTransferidas()) {
            // The order of the tests matters: the count runs only when the table exists. Presence
            // and counts are settled for the whole file before the slower reading of rows begins.
            if (!a.existeTabla(t.tabla) || !m.filas.contains(t.tabla)
                || a.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.tabla)).toLongLong() != m.filas.value(t.tabla))
                return Resultado::rechazo(
                    QStringLiteral("El archivo de transferencia no coincide con su manifiesto: la tabla %1 difiere.").arg(t.tabla));
        }
        // Every row is checked before anything is written.
        for (const TablaTransferida& t : tablasTransferidas()) {
            tablaActual = t.tabla;
            QString motivo = revisarColumnas(a, t);
            // Rows are read only if the columns matched.
            if (motivo.isEmpty())
                motivo = revisarFilas(c_, a, t, m);
            if (!motivo.isEmpty())
                return Resultado::rechazo(motivo);
        }
        // The reference check spans several tables, so an error in it must not carry the name of
        // the last one.
        tablaActual.clear();
        if (const QString motivo = revisarReferencias(c_, a); !motivo.isEmpty())
            return Resultado::rechazo(motivo);
    } catch (const std::exception& e) {
        return Resultado::rechazo(QStringLiteral("El archivo de transferencia está dañado: ") + textoError(e)
                                  + (tablaActual.isEmpty() ? QString() : QStringLiteral(" (tabla %1)").arg(tablaActual)));
    }
    return Resultado::exito();
}

Resultado TransferenciaDatos::importar(const QString& archivo, const QString& empresa, const QString& matriz)
{
    if (!QFileInfo(archivo).isFile())
        return Resultado::rechazo(QStringLiteral("No existe datos para importar de la empresa seleccionada...!"));
    // Declared before the connection `a`, so it is destroyed after it: the file is closed by the
    // time its folder is removed, also on the early returns.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Resultado::error(QStringLiteral("No se pudo crear una carpeta temporal: %1").arg(dir.errorString()));
    const QString base = dir.filePath(kBase);
    ManifiestoTransferencia m;
    // The file is checked whole before anything is written.
    if (Resultado r = extraerArchivo(archivo, dir, m); !r)
        return r;
    if (Resultado r = revisarManifiesto(m, base, empresa, matriz); !r)
        return r;
    Conexion a(nombreConexion());
    // The last check. Up to here the database has only been read, so each refusal above leaves it
    // as it was.
    if (Resultado r = revisarArchivo(a, base, m); !r)
        return r;
    return escribirImportacion(a, base, m);
}

Resultado TransferenciaDatos::escribirImportacion(Conexion& a, const QString& base, const ManifiestoTransferencia& m)
{
    // On SQLite the engine reads the file itself, attached before the
    // transaction begins and detached after it ended.
    std::optional<Adjunta> adjunta;
    QString tablaActual;
    try {
        if (c_.motor() == Motor::SQLite) {
            // The checking connection lets go of the file before the main one attaches it. From
            // here on `a` is of no use in the SQLite case, and importarAdjunta doesn't take it.
            a.cerrar();
            adjunta.emplace(c_, base);
        }
        // Begun before the company is looked up and the user asked, so the lookup, deletions and
        // inserts belong to one transaction. Leaving the block without confirmar, by return or by
        // exception, undoes them all. Being inside the try, it also ends before `adjunta`
        // detaches.
        Transaccion tr(c_);
        const bool existe = c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                     {m.empresa, m.matriz})
                                .toLongLong()
                          > 0;
        // A question with no function set counts as "No". For an existing company without
        // `reemplazar`, the inner bracket is false, its negation true, and the import ends without
        // effect.
        if (existe ? !(preguntas.reemplazar && preguntas.reemplazar()) : !(preguntas.crear && preguntas.crear()))
            return Resultado::sinEfecto();   // the transaction rolls back: nothing was written
        const auto& tablas = tablasTransferidas();
        // Starts at one step for each of the 20 tables. When replacing, the nine company tables
        // are counted again for their deletion, which gives 29.
        int pasos = int(tablas.size()), paso = 0;
        if (existe) {
            for (const TablaTransferida& t : tablas)
                pasos += t.alcance == TablaTransferida::Empresa ? 1 : 0;
            avisar(paso, pasos, QStringLiteral("Procesando la transferencia..."));
            // All deletions come before the first insert, so the file's rows don't collide with
            // the ones they replace.
            borrarEmpresa(m, paso, pasos, tablaActual);
        } else {
            avisar(paso, pasos, QStringLiteral("Creando la empresa..."));
        }
        for (const TablaTransferida& t : tablas) {
            tablaActual = t.tabla;
            avisar(++paso, pasos, t.textoImportar);
            // While this object lives, database errors carry its text as their step; that is why
            // the handler below leaves out the table when paso() isn't empty.
            Paso nombre(QStringLiteral("copiando ") + t.tabla);
            if (adjunta)
                importarAdjunta(t);
            else
                importarTabla(a, t);
            // Called inside the transaction. An exception from it undoes the whole import, tables
            // already copied included.
            if (despuesDeTabla)
                despuesDeTabla(t.tabla);
        }
        tablaActual.clear();
        // The one point at which the import becomes permanent.
        tr.confirmar();
    } catch (const ErrorBD& e) {
        // A named step already names the table.
        const QString tabla = e.paso().isEmpty() ? QLatin1Char(' ') + tablaActual : QString();
        if (e.tipo() == TipoErrorBD::Duplicado)
            return Resultado::error(textoError(e) + tabla);
        return Resultado::error(QStringLiteral("Error en el proceso...\n") + textoError(e) + tabla);
    } catch (const std::exception& e) {
        return Resultado::error(QStringLiteral("Error en el proceso...\n") + textoError(e) + QLatin1Char(' ') + tablaActual);
    }
    avisar(1, 1, QStringLiteral("Proceso finalizado..."));
    return Resultado::exito();
}

void TransferenciaDatos::borrarEmpresa(const ManifiestoTransferencia& m, int& paso, int pasos, QString& tablaActual)
{
    const bool grupo = m.consolidado == 1;
    for (const TablaTransferida& t : tablasTransferidas()) {
        // Catalogues are shared by the other companies, so they are never deleted here. EMPRESA is
        // one of them, and the company's own row therefore keeps its values through a replacement.
        if (t.alcance != TablaTransferida::Empresa)
            continue;
        tablaActual = t.tabla;
        avisar(++paso, pasos, t.textoEliminar);
        Paso nombre(QStringLiteral("borrando ") + t.tabla);
        // An empty company stands for the whole group in the call to borrarMovimientosDeEmpresa.
        // The plain tables below express the same choice by leaving out the second condition.
        const QString empresaBorrada = grupo ? QString() : m.empresa;
        if (t.tabla == QLatin1String("MOVIMIENTO"))
            borrarMovimientosDeEmpresa(c_, m.matriz, empresaBorrada);
        else if (grupo)
            c_.ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.tabla, t.columnaMatriz), {m.matriz});
        else
            c_.ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(t.tabla, t.columnaMatriz, t.columnaEmpresa),
                        {m.matriz, m.empresa});
    }
}

void TransferenciaDatos::importarAdjunta(const TablaTransferida& t)
{
    const QStringList cols = t.columnasTransferidas();
    const QString origen = kAdjunta + QLatin1Char('.') + t.tabla;
    // The company is either new or just cleared by borrarEmpresa, so its rows go in whole, without
    // comparing keys.
    if (t.alcance == TablaTransferida::Empresa) {
        if (t.tabla == QLatin1String("MOVIMIENTO"))
            copiarMovimientosCuadrados(c_, origen, cols);
        else
            c_.ejecutar(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3").arg(t.tabla, listaColumnas(cols), origen));
        return;
    }
    QStringList iguales;
    // The key becomes a condition between the row here (m) and the file's (f). EMPRESA gives
    // "m.Codigo = f.Codigo AND m.CodigoMatriz = f.CodigoMatriz".
    for (const QString& k : t.clave)
        iguales << QStringLiteral("m.%1 = f.%1").arg(k);
    const QString nueva = QStringLiteral("NOT EXISTS (SELECT 1 FROM main.%1 m WHERE %2)").arg(t.tabla, iguales.join(QStringLiteral(" AND ")));
    QStringList select;
    for (const QString& c : cols)
        select << QStringLiteral("f.") + c;
    const QString insertar = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 f WHERE ")
                                 .arg(t.tabla, listaColumnas(cols), listaColumnas(select), origen);
    // One statement a level, lowest first, since an account of level 4 needs the level 3 account
    // that the statement before inserted. The EXISTS test leaves out accounts whose parent isn't
    // here. Levels 1 and 2 aren't asked for and so don't enter.
    if (t.tabla == kCuentas) {
        for (int nivel = 3; nivel <= 5; ++nivel)
            c_.ejecutar(insertar + QStringLiteral("f.Nivel = ? AND ") + nueva
                            + QStringLiteral(" AND EXISTS (SELECT 1 FROM main.CUENTACONTABLE p WHERE p.Codigo = f.CodigoPadre)"),
                        {nivel});
        return;
    }
    c_.ejecutar(insertar + nueva);
}

// The row-by-row counterpart of importarAdjunta for engines that can't attach the file. Both must
// choose the same rows, because revisarReferencias makes one forecast for the two.
void TransferenciaDatos::importarTabla(Conexion& a, const TablaTransferida& t)
{
    const QStringList cols = t.columnasTransferidas();
    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(listaColumnas(cols), t.tabla);
    if (t.alcance == TablaTransferida::Empresa) {
        const Recordset rs = a.consultar(select);
        if (t.tabla == QLatin1String("MOVIMIENTO"))
            escribirMovimientosDe(c_, rs);
        else
            escribirFilas(c_, t.tabla, cols, rs);
        return;
    }
    // A catalogue: only rows whose key is not here yet; the rows already
    // present keep their values.
    auto claveDe = [&](const Recordset& rs, int fila, const QVector<int>& indices) {
        QString k;
        // Each part ends in the separator 0x1F, so the parts can't run together: "A" with "BC" and
        // "AB" with "C" would both read "ABC" without it.
        for (int i : indices)
            k += normalizarCodigo(rs.valor(fila, i).toString()) + QChar(0x1F);
        return k;
    };
    QSet<QString> presentes;
    {
        const Recordset aqui = c_.consultar(QStringLiteral("SELECT %1 FROM %2").arg(listaColumnas(t.clave), t.tabla));
        // This query returns just the key columns, so their positions are 0, 1 and so on. In the
        // file's rows the same columns lie elsewhere, which is what indicesClave is for.
        QVector<int> todas;
        for (int i = 0; i < t.clave.size(); ++i)
            todas << i;
        for (int f = 0; f < aqui.cantidad(); ++f)
            presentes.insert(claveDe(aqui, f, todas));
    }
    QVector<int> indicesClave;
    // indexOf compares case here and gives -1 when nothing matches, so the names in `clave` must
    // be spelled as in the column list.
    for (const QString& k : t.clave)
        indicesClave << int(cols.indexOf(k));
    if (t.tabla == kCuentas) {
        // Levels 3 to 5, each seeing the accounts the level before added:
        // an account comes in when its parent is here.
        const int padre = int(cols.indexOf(QStringLiteral("CodigoPadre")));
        for (int nivel = 3; nivel <= 5; ++nivel) {
            const Recordset rs = a.consultar(select + QStringLiteral(" WHERE Nivel = ?"), {nivel});
            QVector<int> nuevas;
            for (int f = 0; f < rs.cantidad(); ++f) {
                const QString k = claveDe(rs, f, indicesClave);
                // The parent's code is built into the same form as a one-column key, separator
                // included, so it can be looked up in `presentes` directly. This holds because
                // CUENTACONTABLE's key is Codigo alone.
                const QString p = normalizarCodigo(rs.valor(f, padre).toString()) + QChar(0x1F);
                if (!presentes.contains(k) && presentes.contains(p))
                    nuevas << f;
            }
            escribirFilas(c_, t.tabla, cols, rs, nuevas, false);
            // Added after the whole level was chosen and written, ready for the next one. If 11 is
            // here, 1105 enters at level 3 and joins the set, and 110501 then finds its parent at
            // level 4. Without this step, children of new accounts would be left out.
            for (int f : nuevas)
                presentes.insert(claveDe(rs, f, indicesClave));
        }
        return;
    }
    const Recordset rs = a.consultar(select);
    QVector<int> nuevas;
    for (int f = 0; f < rs.cantidad(); ++f)
        if (!presentes.contains(claveDe(rs, f, indicesClave)))
            nuevas << f;
    // The false makes `nuevas` the full choice: when it is empty nothing is inserted, which is the
    // normal outcome of importing the same file twice.
    escribirFilas(c_, t.tabla, cols, rs, nuevas, false);
}

} // namespace lib
