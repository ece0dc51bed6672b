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
//   std::optional<DatosBanco> d = columnasBanco().leer(c, {codigo});
//
// Fields may be QString, int, qlonglong, bool (stored 0/1), Monto (cents),
// Decimal (exact text), QDate, QDateTime, QByteArray, or std::optional of one
// of them: an empty optional is left out of the insert and the update (the
// stored value stays as it is) and is read back as present.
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
#include <functional>
#include <initializer_list>
#include <optional>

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

private:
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
