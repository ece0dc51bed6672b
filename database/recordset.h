#pragma once
// A materialised result set: every row of a query held in memory, with a
// current row, moves, requery with the same bound values, client-side sort
// and find. This is the "recordset" every window reads.
//
// The rows are kept by column and compactly (database/almacen.h); each value
// becomes a QVariant when read: texts QString, integers int (qlonglong for
// BIGINT and integer expressions), dates QDate, date-times QDateTime,
// binaries QByteArray, NUMERIC values their exact decimal text at the
// column's scale ("2345678.905000"), nulls null QVariants.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

#include "database/monto.h"

namespace lib {

class Conexion;
namespace detalle {
struct Almacen;
}

enum class TipoColumna {
    Entero32, Entero16, Entero8, Entero64, Numerico, Real, Booleano, Fecha, FechaHora, Texto, Binario, Desconocido
};

struct Columna {
    QString nombre;
    TipoColumna tipo = TipoColumna::Desconocido;
    int escala = 0; // numeric scale when known
};

class Recordset {
public:
    Recordset();
    Recordset(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(const Recordset&);
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    // --- shape
    int cantidad() const { return filas_; }  // RecordCount
    int columnas() const { return int(columnas_.size()); }
    const Columna& columna(int i) const { return columnas_[i]; }
    const QVector<Columna>& definicion() const { return columnas_; }
    int indiceColumna(const QString& nombre) const;    // case-insensitive, first match, -1 if none
    bool vacio() const { return filas_ == 0; }

    // --- position (0-based row index; -1 = BOF, cantidad() = EOF)
    bool eof() const { return pos_ >= cantidad() || vacio(); }
    bool bof() const { return pos_ < 0 || vacio(); }
    int posicion() const { return pos_; }
    void moverPrimero() { pos_ = 0; }
    void moverUltimo() { pos_ = cantidad() - 1; }
    void moverSiguiente() { if (pos_ < cantidad()) ++pos_; }
    void moverAnterior() { if (pos_ >= 0) --pos_; }
    void moverA(int fila) { pos_ = fila; }

    // --- values of the current row (throw std::out_of_range when no row or no column)
    QVariant valor(int columna) const;
    QVariant valor(const QString& columna) const;
    QVariant operator[](const QString& c) const { return valor(c); }
    QString texto(const QString& columna) const;   // null -> ""
    qlonglong entero(const QString& columna) const; // null -> 0
    Monto monto(const QString& columna) const;     // cents column; null -> 0
    QDate fecha(const QString& columna) const;
    bool esNulo(const QString& columna) const;
    // --- values by row (0-based)
    QVariant valor(int fila, int columna) const;
    // The cell as a text: a null QString for a null, else what
    // valor(fila, columna).toString() gives; a text cell is read without a
    // QVariant.
    QString texto(int fila, int columna) const;
    QVector<QVariant> fila(int i) const;

    // Re-runs the statement with the same bound values on its connection;
    // keeps the sort clause.
    void requery();
    // Sorts the rows in memory: "Serie, Fecha DESC". Unknown column names
    // throw std::invalid_argument. Null sorts first. Stable. NUMERIC
    // columns sort by value.
    void ordenar(const QString& clausula);
    QString orden() const { return orden_; }
    // Finds the first row from `desde` (0-based, forward) whose column equals
    // the value (texts compared case-insensitively and blind to trailing
    // blanks, NUMERIC values by value). Moves there and returns true; else
    // moves to EOF, returns false.
    bool buscar(const QString& columna, const QVariant& valor, int desde = 0);

    const QString& sql() const { return sql_; }
    const QVariantList& parametros() const { return params_; }

    // Built by Conexion, or by hand from rows of values.
    void cargar(QVector<Columna> cols, QVector<QVector<QVariant>> filas);
    void origen(Conexion* c, QString sql, QVariantList params) { con_ = c; sql_ = std::move(sql); params_ = std::move(params); }
    void agregarFila(const QVector<QVariant>& f);
    // The columns and rows a native reader of Conexion filled in.
    void cargar(QVector<Columna> cols, std::shared_ptr<detalle::Almacen> datos);
    // Memory the rows hold, in bytes.
    qsizetype bytesDatos() const;
    // Gives the rows' store up, in the order they were read (a copy when
    // another recordset shares it), and leaves this one without rows: for
    // a reader that frees each column as soon as it is done with it.
    std::shared_ptr<detalle::Almacen> soltarDatos();

private:
    int columnaOExcepcion(const QString& nombre) const;
    qsizetype fisica(int fila) const { return permutacion_.empty() ? fila : permutacion_[size_t(fila)]; }
    QVariant celda(qsizetype fisica, int columna) const;
    QVector<Columna> columnas_;
    // Shared between copies; a copy about to change takes its own.
    std::shared_ptr<const detalle::Almacen> datos_;
    std::vector<int> permutacion_; // the sorted order of the stored rows; empty = as read
    int filas_ = 0;
    int pos_ = 0;
    QString orden_;
    Conexion* con_ = nullptr;
    QString sql_;
    QVariantList params_;
};

// Compares two cell values the way sorting and finding do.
int compararValores(const QVariant& a, const QVariant& b);
// The same for the values of a column of the given type (NUMERIC texts by
// their value).
int compararValores(const QVariant& a, const QVariant& b, TipoColumna tipo);

} // namespace lib
