#pragma once
// The rows of a Recordset, kept by column: integers, dates and floating
// values in plain 64-bit arrays, texts as UTF-8 in one buffer per column,
// nulls in a bit map. A cell becomes a QVariant only when it is asked for,
// so a result holds little more than the engine's own bytes.
//
// A cell that does not fit its column's form (SQLite lets any column hold
// any value) is kept aside as the QVariant it reads as, so every cell reads
// back exactly as it was given.

#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace lib::detalle {

// A growable array of plain values on malloc/realloc (a large block grows
// and shrinks in place).
template <class T>
class Bloque {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Bloque() = default;
    ~Bloque() { std::free(d_); }
    Bloque(const Bloque& o) { copiar(o); }
    Bloque(Bloque&& o) noexcept : d_(std::exchange(o.d_, nullptr)), n_(std::exchange(o.n_, 0)), cap_(std::exchange(o.cap_, 0)) {}
    Bloque& operator=(const Bloque& o)
    {
        if (this != &o) {
            std::free(d_);
            d_ = nullptr;
            n_ = cap_ = 0;
            copiar(o);
        }
        return *this;
    }
    Bloque& operator=(Bloque&& o) noexcept
    {
        std::swap(d_, o.d_);
        std::swap(n_, o.n_);
        std::swap(cap_, o.cap_);
        return *this;
    }

    qsizetype size() const { return n_; }
    const T* data() const { return d_; }
    T operator[](qsizetype i) const { return d_[i]; }
    qsizetype bytes() const { return cap_ * qsizetype(sizeof(T)); }

    void agregar(T v)
    {
        if (n_ == cap_)
            crecer(n_ + 1);
        d_[n_++] = v;
    }
    void agregar(const T* p, qsizetype k)
    {
        if (k <= 0)
            return;
        if (n_ + k > cap_)
            crecer(n_ + k);
        std::memcpy(d_ + n_, p, size_t(k) * sizeof(T));
        n_ += k;
    }
    void poner(qsizetype i, T v) { d_[i] = v; }
    void reservar(qsizetype k)
    {
        if (k > cap_)
            realocar(k);
    }
    void ajustar()
    {
        if (cap_ > n_)
            realocar(n_);
    }

private:
    void crecer(qsizetype minimo) { realocar(std::max(minimo, cap_ + cap_ / 2 + 16)); }
    void realocar(qsizetype k)
    {
        if (k == 0) {
            std::free(d_);
            d_ = nullptr;
            cap_ = 0;
            return;
        }
        T* p = static_cast<T*>(std::realloc(d_, size_t(k) * sizeof(T)));
        if (!p)
            throw std::bad_alloc();
        d_ = p;
        cap_ = k;
    }
    void copiar(const Bloque& o)
    {
        if (o.n_ == 0)
            return;
        realocar(o.n_);
        std::memcpy(d_, o.d_, size_t(o.n_) * sizeof(T));
        n_ = o.n_;
    }

    T* d_ = nullptr;
    qsizetype n_ = 0;
    qsizetype cap_ = 0;
};

class ColumnaAlmacen {
public:
    enum class Forma : quint8 { Pendiente, Enteros, Reales, Fechas, FechasHoras, Textos, Bytes, Variantes };
    // The day number (Fechas) or packed local time (FechasHoras) of an
    // invalid QDate / QDateTime.
    static constexpr qint64 kInvalida = INT64_MIN;
    static constexpr int kNuloSinDecidir = -1;

    // A column of the given form whose values read as QVariants of type
    // `tipoValor` (Enteros: QMetaType::Int, LongLong or Bool) and whose
    // nulls are null QVariants of `tipoNulo` (0: an invalid QVariant;
    // kNuloSinDecidir: the type of the first null given). Pendiente takes
    // its form from the first value given.
    explicit ColumnaAlmacen(Forma f = Forma::Pendiente, int tipoValor = 0, int tipoNulo = kNuloSinDecidir);

    qsizetype filas() const { return n_; }
    Forma forma() const { return forma_; }
    void reservar(qsizetype filas, qsizetype bytesTexto = 0);
    void ajustar();          // frees spare capacity once the column is complete
    qsizetype bytes() const; // memory held

    void agregarNulo();
    void agregarEntero(qint64 v, int tipo); // tipo: QMetaType::Int, LongLong or Bool
    void agregarReal(double v);
    void agregarFecha(qint64 diaJuliano);   // kInvalida: an invalid QDate
    // A local date and time (QDateTime of Qt::LocalTime); kInvalida: invalid.
    void agregarFechaHora(qint64 diaJuliano, int msDelDia);
    void agregarTexto(const char* utf8, qsizetype n); // a QString
    void agregarBytes(const char* p, qsizetype n);    // a QByteArray
    // Any value: kept compactly when it fits the column's form.
    void agregarVariant(const QVariant& v);

    QVariant valor(qsizetype fila) const;
    bool esNulo(qsizetype fila) const;

private:
    void decidir(Forma f, int tipoValor);
    void marcarNulo(qsizetype fila);
    void rellenar();                        // an empty entry for a cell kept elsewhere
    void excepcion(QVariant v);             // a cell kept as its QVariant
    const QVariant* buscarExcepcion(qsizetype fila) const;
    QVariant nulo() const;

    Forma forma_;
    int tipoValor_;
    int tipoNulo_;
    qsizetype n_ = 0;
    Bloque<qint64> numeros_;  // Enteros, Reales (the double's bits), Fechas, FechasHoras
    Bloque<char> texto_;      // Textos, Bytes: every cell's bytes one after another
    Bloque<qint64> fines_;    // Textos, Bytes: where each cell's bytes end
    Bloque<quint64> nulos_;   // one bit per cell
    QVector<QVariant> variantes_;                         // Variantes
    std::vector<std::pair<qsizetype, QVariant>> excepciones_; // by row, ascending
};

struct Almacen {
    std::vector<ColumnaAlmacen> columnas;
    qsizetype filas = 0;
    qsizetype bytes() const;
};

} // namespace lib::detalle
