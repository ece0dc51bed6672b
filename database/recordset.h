#pragma once
// A materialised result set: every row of a query held in memory, with a
// current row, moves, requery with the same bound values, client-side sort
// and find. This is the "recordset" every window reads.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "database/monto.h"

namespace lib {

class Conexion;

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
    Recordset() = default;

    // --- shape
    int cantidad() const { return int(filas_.size()); }  // RecordCount
    int columnas() const { return int(columnas_.size()); }
    const Columna& columna(int i) const { return columnas_[i]; }
    const QVector<Columna>& definicion() const { return columnas_; }
    int indiceColumna(const QString& nombre) const;    // case-insensitive, first match, -1 if none
    bool vacio() const { return filas_.isEmpty(); }

    // --- position (0-based row index; -1 = BOF, cantidad() = EOF)
    bool eof() const { return pos_ >= cantidad() || filas_.isEmpty(); }
    bool bof() const { return pos_ < 0 || filas_.isEmpty(); }
    int posicion() const { return pos_; }
    void moverPrimero() { pos_ = filas_.isEmpty() ? 0 : 0; }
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
    const QVector<QVariant>& fila(int i) const { return filas_[i]; }

    // Re-runs the statement with the same bound values on its connection;
    // keeps the sort clause.
    void requery();
    // Sorts the rows in memory: "Serie, Fecha DESC". Unknown column names
    // throw std::invalid_argument. Null sorts first. Stable.
    void ordenar(const QString& clausula);
    QString orden() const { return orden_; }
    // Finds the first row from `desde` (0-based, forward) whose column equals
    // the value (texts compared case-insensitively and blind to trailing
    // blanks). Moves there and returns true; else moves to EOF, returns false.
    bool buscar(const QString& columna, const QVariant& valor, int desde = 0);

    const QString& sql() const { return sql_; }
    const QVariantList& parametros() const { return params_; }

    // Built by Conexion.
    void cargar(QVector<Columna> cols, QVector<QVector<QVariant>> filas);
    void origen(Conexion* c, QString sql, QVariantList params) { con_ = c; sql_ = std::move(sql); params_ = std::move(params); }
    void agregarFila(QVector<QVariant> f) { filas_.push_back(std::move(f)); }

private:
    int columnaOExcepcion(const QString& nombre) const;
    QVector<Columna> columnas_;
    QVector<QVector<QVariant>> filas_;
    int pos_ = 0;
    QString orden_;
    Conexion* con_ = nullptr;
    QString sql_;
    QVariantList params_;
};

// Compares two cell values the way sorting and finding do.
int compararValores(const QVariant& a, const QVariant& b);

} // namespace lib
