#pragma once
// One list of columns per table.
//
// A table's columns are written once, as (column, field of the struct)
// pairs; the read, the insert and the update are built from that list, so a
// new column is one new line and no statement counts positional values by
// hand.
//
//   const ListaColumnas<DatosBanco>& columnasBanco() {
//       using L = ListaColumnas<DatosBanco>;
//       static const L l(QStringLiteral("BANCO"), {
//           L::clave("Codigo", &DatosBanco::Codigo),
//           L::campo("Nombre", &DatosBanco::Nombre),
//           L::campo("Saldo", &DatosBanco::Saldo),          // Monto: cents
//           L::soloLectura("Creado", &DatosBanco::Creado),   // read, never written
//           L::soloEscribir("Clave", &DatosBanco::Clave),     // written, never read back
//           L::presencia("Clave", &DatosBanco::HayClave),     // read: does the column hold a value?
//       });
//       return l;
//   }
//   columnasBanco().insertar(c, datos);
//   columnasBanco().actualizar(c, datos);            // WHERE the key columns
//   columnasBanco().actualizarCampos(c, datos, {"Saldo"}); // only the named columns
//   std::optional<DatosBanco> d = columnasBanco().leer(c, {codigo});
//   columnasBanco().insertarLote(c, filas);          // many rows, one statement
//
// An INSERT ... SELECT is built from two lists: the table written (this
// list) and the table read (another list, or the columns it holds). Every
// written column takes the read table's column of the same name, unless an
// expression is given for it; a column neither names is left to its
// default:
//
//   columnasBanco().insertarDesde(c, columnasCaja(), QStringLiteral("k"),
//       {{"Saldo", "k.Saldo + ?", {ajuste}}}, QStringLiteral("k.Codigo = ?"), {codigo});
//
// Naming a column the list does not write (an unknown name, a key, a
// read-only column) is a programming error: std::logic_error.
//
// Fields may be QString, int, qlonglong, bool (stored 0/1), Monto (cents),
// Decimal (exact text), QDate, QDateTime, QByteArray, or std::optional of one
// of them: an empty optional is left out of the insert and the update (the
// stored value stays as it is) and is read back as present; of a column
// declared with campoNulo it is written as NULL.
//
// A table without key columns (a settings table of one row) reads, and
// updates, its only row.
//
// The insert and the update check the texts they bind against the
// columns' declared widths and refuse control characters (database/textos.h),
// the same on both engines.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "database/conexion.h"
#include "database/monto.h"
#include "database/recordset.h"
#include "database/textos.h"

namespace lib {

namespace columnas_detalle {

inline QVariant aVariant(const QString& v) { return v; }
inline QVariant aVariant(int v) { return v; }
inline QVariant aVariant(qlonglong v) { return v; }
inline QVariant aVariant(bool v) { return v ? 1 : 0; }
inline QVariant aVariant(const Monto& v) { return QVariant::fromValue(v); }
inline QVariant aVariant(const Decimal& v) { return v.toString(); }
inline QVariant aVariant(const QDate& v) { return v; }
inline QVariant aVariant(const QDateTime& v) { return v; }
inline QVariant aVariant(const QByteArray& v) { return v; }

inline void desdeVariant(const QVariant& v, QString& d) { d = v.isNull() ? QString() : v.toString(); }
inline void desdeVariant(const QVariant& v, int& d) { d = v.isNull() ? 0 : v.toInt(); }
inline void desdeVariant(const QVariant& v, qlonglong& d) { d = v.isNull() ? 0 : v.toLongLong(); }
inline void desdeVariant(const QVariant& v, bool& d) { d = !v.isNull() && v.toInt() != 0; }
inline void desdeVariant(const QVariant& v, Monto& d) { d = Monto::desdeCentimosVariant(v).value_or(Monto()); }
inline void desdeVariant(const QVariant& v, Decimal& d) { d = Decimal::desdeVariant(v).value_or(Decimal()); }
inline void desdeVariant(const QVariant& v, QDate& d) { d = v.toDate(); }
inline void desdeVariant(const QVariant& v, QDateTime& d) { d = v.toDateTime(); }
inline void desdeVariant(const QVariant& v, QByteArray& d) { d = v.toByteArray(); }

template <class M> struct EsOpcional : std::false_type {};
template <class M> struct EsOpcional<std::optional<M>> : std::true_type {};

} // namespace columnas_detalle

// A column of an INSERT ... SELECT given by an expression of the read table
// (alias included) instead of its column of the same name; `valores` are
// the expression's bound values.
struct ExpresionColumna {
    QString columna;
    QString sql;
    QVariantList valores;
};

template <class T>
class ListaColumnas {
public:
    // Dato: read, inserted and updated. Clave: read, inserted, the WHERE
    // of the update. SoloLectura: read only. SoloInsertar: read and
    // inserted, never updated. SoloEscribir: inserted and updated, never
    // read back (a stored secret).
    enum Uso { Dato, Clave, SoloLectura, SoloInsertar, SoloEscribir };
    struct Campo {
        QString columna;
        Uso uso = Dato;
        std::function<QVariant(const T&)> leerCampo;         // field -> bound value
        std::function<bool(const T&)> presente;              // false: leave the column out of the write
        std::function<void(T&, const QVariant&)> fijarCampo; // read value -> field
    };

    ListaColumnas(QString tabla, std::initializer_list<Campo> campos) : tabla_(std::move(tabla)), campos_(campos) {}

    template <class M> static Campo campo(const char* columna, M T::*miembro) { return hacer(columna, miembro, Dato); }
    template <class M> static Campo clave(const char* columna, M T::*miembro) { return hacer(columna, miembro, Clave); }
    template <class M> static Campo soloLectura(const char* columna, M T::*miembro) { return hacer(columna, miembro, SoloLectura); }
    template <class M> static Campo soloInsertar(const char* columna, M T::*miembro) { return hacer(columna, miembro, SoloInsertar); }
    template <class M> static Campo soloEscribir(const char* columna, M T::*miembro) { return hacer(columna, miembro, SoloEscribir); }
    // Read, inserted and updated, of an optional field: an empty one is
    // written as NULL (not left out).
    template <class M> static Campo campoNulo(const char* columna, std::optional<M> T::*miembro)
    {
        Campo c = hacer(columna, miembro, Dato);
        c.presente = [](const T&) { return true; };
        return c;
    }
    // Read only, into a flag: true when the column holds a non-empty value
    // (whether a secret is stored, without handing it back).
    static Campo presencia(const char* columna, bool T::*miembro)
    {
        Campo c = hacer(columna, miembro, SoloLectura);
        c.fijarCampo = [miembro](T& d, const QVariant& v) { d.*miembro = !v.isNull() && !v.toString().isEmpty(); };
        return c;
    }

    // The field of a column (its first use that is read back), or null.
    const Campo* campoDe(const QString& columna) const
    {
        for (const Campo& c : campos_)
            if (c.uso != SoloEscribir && c.columna.compare(columna, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    const QString& tabla() const { return tabla_; }
    const QVector<Campo>& campos() const { return campos_; }

    // "Col1, Col2, ..." of every column read back (for SELECT lists).
    QString listaSelect() const
    {
        QStringList l;
        for (const Campo& c : campos_)
            if (c.uso != SoloEscribir && !l.contains(c.columna))
                l << c.columna;
        return l.join(QStringLiteral(", "));
    }
    // "K1 = ? AND K2 = ?" over the key columns, in list order ("" when the
    // table has none).
    QString condicionClave() const
    {
        QStringList l;
        for (const Campo& c : campos_)
            if (c.uso == Clave)
                l << c.columna + QStringLiteral(" = ?");
        return l.join(QStringLiteral(" AND "));
    }
    QVariantList valoresClave(const T& d) const
    {
        QVariantList v;
        for (const Campo& c : campos_)
            if (c.uso == Clave)
                v << c.leerCampo(d);
        return v;
    }

    // Copies the columns of the record set's current row into the fields
    // (columns the row does not hold are left as they are).
    void leerFila(const Recordset& r, T& d) const
    {
        for (const Campo& c : campos_) {
            if (c.uso != SoloEscribir && r.indiceColumna(c.columna) >= 0)
                c.fijarCampo(d, r.valor(c.columna));
        }
    }
    // Reads the row of the given key values (in key order); a table
    // without key columns, its first row.
    std::optional<T> leer(Conexion& con, const QVariantList& clave = {}, T plantilla = T()) const
    {
        const Recordset r = con.consultar(QStringLiteral("SELECT %1 FROM %2").arg(listaSelect(), tabla_) + donde(), clave);
        if (r.vacio())
            return std::nullopt;
        leerFila(r, plantilla);
        return plantilla;
    }

    // INSERT of every written column present in the record.
    int insertar(Conexion& con, const T& d) const
    {
        QStringList cols, marcas;
        QVariantList vals;
        for (const Campo& c : campos_) {
            if (c.uso == SoloLectura || !c.presente(d))
                continue;
            cols << c.columna;
            marcas << QStringLiteral("?");
            vals << c.leerCampo(d);
        }
        revisarTextos(con, tabla_, cols, vals);
        return con.ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabla_, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                            vals);
    }
    // UPDATE of every data column present in the record, WHERE its key
    // (a table without key columns: its every row). Returns the rows
    // affected (0 = no such row).
    int actualizar(Conexion& con, const T& d) const
    {
        QStringList sets, cols;
        QVariantList vals;
        for (const Campo& c : campos_) {
            if ((c.uso != Dato && c.uso != SoloEscribir) || !c.presente(d))
                continue;
            sets << c.columna + QStringLiteral(" = ?");
            cols << c.columna;
            vals << c.leerCampo(d);
        }
        revisarTextos(con, tabla_, cols, vals);
        vals << valoresClave(d);
        return con.ejecutar(QStringLiteral("UPDATE %1 SET %2").arg(tabla_, sets.join(QStringLiteral(", "))) + donde(),
                            vals);
    }
    // UPDATE of the named columns only (data or written-never-read columns
    // of the list; an empty optional among them is left out), WHERE the
    // key. Returns the rows affected (0 = no such row, or nothing to write).
    int actualizarCampos(Conexion& con, const T& d, const QStringList& columnas) const
    {
        QStringList sets, cols;
        QVariantList vals;
        for (const QString& nombre : columnas) {
            const Campo& c = escrito(nombre, false);
            if (!c.presente(d))
                continue;
            sets << c.columna + QStringLiteral(" = ?");
            cols << c.columna;
            vals << c.leerCampo(d);
        }
        if (sets.isEmpty())
            return 0;
        revisarTextos(con, tabla_, cols, vals);
        vals << valoresClave(d);
        return con.ejecutar(QStringLiteral("UPDATE %1 SET %2").arg(tabla_, sets.join(QStringLiteral(", "))) + donde(),
                            vals);
    }

    // "INSERT INTO T (every inserted column) VALUES (?, ...)": the statement
    // of insertarLote, every row binding every column (an empty optional as
    // NULL).
    QString sentenciaInsertarTodo() const
    {
        QStringList cols, marcas;
        for (const Campo& c : campos_) {
            if (c.uso == SoloLectura)
                continue;
            cols << c.columna;
            marcas << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(tabla_, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    }
    // Many rows in one batch (Conexion::escribirLote: all or none). Returns
    // the rows written.
    qint64 insertarLote(Conexion& con, const QVector<T>& filas) const
    {
        QVector<const Campo*> escritos;
        for (const Campo& c : campos_)
            if (c.uso != SoloLectura)
                escritos << &c;
        return con.escribirLote(sentenciaInsertarTodo(), filas.size(), [&](qint64 i, QVariantList& v) {
            v.clear();
            v.reserve(escritos.size());
            for (const Campo* c : escritos)
                v << c->leerCampo(filas[i]);
        });
    }

    // INSERT ... SELECT from another table (`origen`, under `alias`, the rows
    // `condicion` selects). Every inserted column of this list in list
    // order: its expression if one is given, else the read table's column
    // of the same name (alias.Columna) when `columnasOrigen` holds it, else
    // left out. The bound values: the expressions' in the order of the
    // columns, then `valores`. Returns the rows inserted.
    int insertarDesde(Conexion& con, const QString& origen, const QStringList& columnasOrigen, const QString& alias,
                      const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                      const QVariantList& valores) const
    {
        for (const ExpresionColumna& e : expresiones)
            escrito(e.columna, true);
        QStringList cols, select;
        QVariantList vals;
        for (const Campo& c : campos_) {
            if (c.uso == SoloLectura || cols.contains(c.columna, Qt::CaseInsensitive))
                continue;
            const auto e = std::find_if(expresiones.begin(), expresiones.end(), [&](const ExpresionColumna& x) {
                return x.columna.compare(c.columna, Qt::CaseInsensitive) == 0;
            });
            if (e != expresiones.end()) {
                select << e->sql;
                vals << e->valores;
            } else if (columnasOrigen.contains(c.columna, Qt::CaseInsensitive)) {
                select << alias + QLatin1Char('.') + c.columna;
            } else {
                continue;
            }
            cols << c.columna;
        }
        vals << valores;
        return con.ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 %5 WHERE %6")
                                .arg(tabla_, cols.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")), origen,
                                     alias, condicion),
                            vals);
    }
    // The same with the read table's own list (its columns that are read).
    template <class S>
    int insertarDesde(Conexion& con, const ListaColumnas<S>& origen, const QString& alias,
                      const QVector<ExpresionColumna>& expresiones, const QString& condicion,
                      const QVariantList& valores) const
    {
        QStringList columnasOrigen;
        for (const auto& c : origen.campos())
            if (c.uso != ListaColumnas<S>::SoloEscribir)
                columnasOrigen << c.columna;
        return insertarDesde(con, origen.tabla(), columnasOrigen, alias, expresiones, condicion, valores);
    }

private:
    // The written field of a column named by a caller; throws
    // std::logic_error for a name the list does not write (`insercion`:
    // as inserted, else as updated).
    const Campo& escrito(const QString& nombre, bool insercion) const
    {
        for (const Campo& c : campos_) {
            if (c.columna.compare(nombre, Qt::CaseInsensitive) != 0)
                continue;
            const bool vale = insercion ? c.uso != SoloLectura : (c.uso == Dato || c.uso == SoloEscribir);
            if (vale)
                return c;
        }
        throw std::logic_error(QStringLiteral("%1: la columna %2 no se escribe por su lista")
                                   .arg(tabla_, nombre)
                                   .toStdString());
    }

    QString donde() const
    {
        const QString k = condicionClave();
        return k.isEmpty() ? QString() : QStringLiteral(" WHERE ") + k;
    }

    template <class M> static Campo hacer(const char* columna, M T::*miembro, Uso uso)
    {
        using namespace columnas_detalle;
        Campo c;
        c.columna = QString::fromUtf8(columna);
        c.uso = uso;
        if constexpr (EsOpcional<M>::value) {
            c.leerCampo = [miembro](const T& d) { return d.*miembro ? aVariant(*(d.*miembro)) : QVariant(); };
            c.presente = [miembro](const T& d) { return (d.*miembro).has_value(); };
            c.fijarCampo = [miembro](T& d, const QVariant& v) {
                typename M::value_type x{};
                desdeVariant(v, x);
                d.*miembro = x;
            };
        } else {
            c.leerCampo = [miembro](const T& d) { return aVariant(d.*miembro); };
            c.presente = [](const T&) { return true; };
            c.fijarCampo = [miembro](T& d, const QVariant& v) { desdeVariant(v, d.*miembro); };
        }
        return c;
    }

    QString tabla_;
    QVector<Campo> campos_;
};

} // namespace lib
