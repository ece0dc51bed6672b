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
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Values in pieces of 2^Bits: growing never moves what is stored (only the
// first piece grows, up to its full size), so every page is written once.
template <class T, int Bits>
class Trozos {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr qsizetype kPorTrozo = qsizetype(1) << Bits;

    Trozos() = default;
    ~Trozos() { liberar(); }
    Trozos(const Trozos& o) { copiar(o); }
    Trozos(Trozos&& o) noexcept : trozos_(std::move(o.trozos_)), n_(std::exchange(o.n_, 0)), cap0_(std::exchange(o.cap0_, 0)) {}
    Trozos& operator=(const Trozos& o)
    {
        if (this != &o) {
            liberar();
            copiar(o);
        }
        return *this;
    }
    Trozos& operator=(Trozos&& o) noexcept
    {
        std::swap(trozos_, o.trozos_);
        std::swap(n_, o.n_);
        std::swap(cap0_, o.cap0_);
        return *this;
    }

    qsizetype size() const { return n_; }
    T operator[](qsizetype i) const { return trozos_[size_t(i >> Bits)][i & (kPorTrozo - 1)]; }
    qsizetype bytes() const
    {
        return trozos_.empty() ? 0 : (cap0_ + qsizetype(trozos_.size() - 1) * kPorTrozo) * qsizetype(sizeof(T));
    }
    void agregar(T v)
    {
        const size_t t = size_t(n_ >> Bits);
        const qsizetype i = n_ & (kPorTrozo - 1);
        if (t == 0 ? i >= cap0_ : t >= trozos_.size())
            crecer(t, i + 1);
        trozos_[t][i] = v;
        ++n_;
    }
    // Room for `k` values in piece t from position i (pieces are filled in order).
    T* lugar(size_t t, qsizetype i, qsizetype k)
    {
        if (t == 0 ? i + k > cap0_ : t >= trozos_.size())
            crecer(t, i + k);
        return trozos_[t] + i;
    }
    const T* trozo(size_t t) const { return trozos_[t]; }
    void fijarTamano(qsizetype n) { n_ = n; }

private:
    void crecer(size_t t, qsizetype minimo)
    {
        if (t == 0) {
            const qsizetype cap = std::min(kPorTrozo, std::max(minimo, cap0_ * 2 + 16));
            T* p = static_cast<T*>(std::realloc(trozos_.empty() ? nullptr : trozos_[0], size_t(cap) * sizeof(T)));
            if (!p)
                throw std::bad_alloc();
            if (trozos_.empty())
                trozos_.push_back(p);
            else
                trozos_[0] = p;
            cap0_ = cap;
            return;
        }
        while (trozos_.size() <= t) {
            T* p = static_cast<T*>(std::malloc(size_t(kPorTrozo) * sizeof(T)));
            if (!p)
                throw std::bad_alloc();
            trozos_.push_back(p);
        }
    }
    void liberar()
    {
        for (T* p : trozos_)
            std::free(p);
        trozos_.clear();
        n_ = cap0_ = 0;
    }
    void copiar(const Trozos& o)
    {
        for (size_t t = 0; t < o.trozos_.size(); ++t) {
            const qsizetype cap = t == 0 ? o.cap0_ : kPorTrozo;
            T* p = static_cast<T*>(std::malloc(size_t(cap) * sizeof(T)));
            if (!p)
                throw std::bad_alloc();
            std::memcpy(p, o.trozos_[t], size_t(cap) * sizeof(T));
            trozos_.push_back(p);
        }
        n_ = o.n_;
        cap0_ = o.cap0_;
    }

    std::vector<T*> trozos_;
    qsizetype n_ = 0;
    qsizetype cap0_ = 0; // capacity of the first piece
};

// One entry a cell, kept as runs of equal entries while the runs are long
// (a report's header repeated down every row, an account's name down its
// lines): each run is its first row and its entry. Once the runs would take
// more room than the entries themselves (and there are more than
// kCorridasMinimas of them) the entries are written out one a cell, as
// Trozos keeps them, and stay so.
template <class T, int Bits>
class Entradas {
public:
    static constexpr qsizetype kCorridasMinimas = 64;

    Entradas() = default;
    Entradas(const Entradas& o) : plano_(o.plano_), valores_(o.valores_), inicios_(o.inicios_), n_(o.n_), enCorridas_(o.enCorridas_) {}
    Entradas(Entradas&& o) noexcept
        : plano_(std::move(o.plano_)), valores_(std::move(o.valores_)), inicios_(std::move(o.inicios_)), n_(std::exchange(o.n_, 0)),
          enCorridas_(std::exchange(o.enCorridas_, true))
    {
    }
    Entradas& operator=(const Entradas& o)
    {
        if (this != &o)
            *this = Entradas(o);
        return *this;
    }
    Entradas& operator=(Entradas&& o) noexcept
    {
        std::swap(plano_, o.plano_);
        std::swap(valores_, o.valores_);
        std::swap(inicios_, o.inicios_);
        std::swap(n_, o.n_);
        std::swap(enCorridas_, o.enCorridas_);
        pista_.store(0, std::memory_order_relaxed);
        o.pista_.store(0, std::memory_order_relaxed);
        return *this;
    }

    qsizetype size() const { return n_; }
    bool enCorridas() const { return enCorridas_; }
    qsizetype bytes() const { return plano_.bytes() + valores_.bytes() + inicios_.bytes(); }

    void agregar(T v)
    {
        if (enCorridas_) {
            const qsizetype k = valores_.size();
            if (k > 0 && valores_[k - 1] == v) {
                ++n_;
                return;
            }
            if (k < kCorridasMinimas || qsizetype(k + 1) * qsizetype(sizeof(T) + sizeof(qint64)) <= (n_ + 1) * qsizetype(sizeof(T))) {
                valores_.agregar(v);
                inicios_.agregar(n_);
                ++n_;
                return;
            }
            aPlano();
        }
        plano_.agregar(v);
        ++n_;
    }
    T operator[](qsizetype i) const
    {
        if (!enCorridas_)
            return plano_[i];
        // Rows are mostly read in order: the run of the last read, or the
        // next one, before a search.
        const qsizetype k = valores_.size();
        qsizetype p = pista_.load(std::memory_order_relaxed);
        if (p >= k)
            p = 0;
        for (qsizetype j = p; j < k && j <= p + 1; ++j)
            if (inicios_[j] <= i && (j + 1 == k || i < inicios_[j + 1])) {
                if (j != p)
                    pista_.store(j, std::memory_order_relaxed);
                return valores_[j];
            }
        const qint64* d = inicios_.data();
        const qsizetype j = qsizetype(std::upper_bound(d, d + k, qint64(i)) - d) - 1;
        pista_.store(j, std::memory_order_relaxed);
        return valores_[j];
    }

private:
    void aPlano()
    {
        const qsizetype k = valores_.size();
        for (qsizetype j = 0; j < k; ++j) {
            const qsizetype fin = j + 1 == k ? n_ : qsizetype(inicios_[j + 1]);
            for (qsizetype i = qsizetype(inicios_[j]); i < fin; ++i)
                plano_.agregar(valores_[j]);
        }
        valores_ = Bloque<T>();
        inicios_ = Bloque<qint64>();
        enCorridas_ = false;
    }

    Trozos<T, Bits> plano_;
    Bloque<T> valores_;
    Bloque<qint64> inicios_;
    qsizetype n_ = 0;
    bool enCorridas_ = true;
    mutable std::atomic<qsizetype> pista_{0}; // the run read last (a hint only)
};

// The bytes of many texts, each whole inside one piece of 1 MiB.
class BytesEnTrozos {
public:
    static constexpr int kBits = 20;
    static constexpr qsizetype kTrozo = qsizetype(1) << kBits;

    // Appends n bytes; returns where they end (a position of the whole).
    qint64 agregar(const char* p, qsizetype n)
    {
        if (n > 0) {
            qint64 inicio = fin_;
            if ((inicio & (kTrozo - 1)) + n > kTrozo)
                inicio = ((inicio >> kBits) + 1) << kBits; // the rest of this piece stays empty
            std::memcpy(bytes_.lugar(size_t(inicio >> kBits), inicio & (kTrozo - 1), n), p, size_t(n));
            fin_ = inicio + n;
            bytes_.fijarTamano(fin_);
        }
        return fin_;
    }
    qint64 fin() const { return fin_; }
    // The bytes of the text between the end of the one before and `fin`.
    const char* datos(qint64 finAnterior, qint64 fin, qsizetype& n) const
    {
        if (fin == finAnterior) {
            n = 0;
            return nullptr;
        }
        const qint64 trozo = (fin - 1) >> kBits;
        const qint64 inicio = (finAnterior >> kBits) == trozo ? finAnterior : trozo << kBits;
        n = qsizetype(fin - inicio);
        return bytes_.trozo(size_t(trozo)) + (inicio & (kTrozo - 1));
    }
    qsizetype bytes() const { return bytes_.bytes(); }

private:
    Trozos<char, kBits> bytes_;
    qint64 fin_ = 0;
};

// The distinct texts of a column that repeats them (company codes,
// accounts, descriptions): each cell holds the number of its text.
class Diccionario {
public:
    Diccionario() = default;
    Diccionario(const Diccionario& o) : textos_(o.textos_), cadenas_(o.cadenas_), nula_(o.nula_) { indexar(); }
    Diccionario(Diccionario&&) noexcept = default; // the texts stay where they are
    Diccionario& operator=(const Diccionario& o)
    {
        if (this != &o) {
            textos_ = o.textos_;
            cadenas_ = o.cadenas_;
            nula_ = o.nula_;
            indexar();
        }
        return *this;
    }
    Diccionario& operator=(Diccionario&&) noexcept = default;

    qsizetype cantidad() const { return qsizetype(cadenas_.size()); }
    // The number of the text, or -1 when it is not there yet.
    qint64 buscar(std::string_view t) const
    {
        const auto it = indice_.find(t);
        return it == indice_.end() ? -1 : qint64(it->second);
    }
    quint32 agregar(std::string_view t)
    {
        textos_.emplace_back(t);
        cadenas_.push_back(QString::fromUtf8(textos_.back().data(), qsizetype(textos_.back().size())));
        const quint32 n = quint32(cadenas_.size() - 1);
        indice_.emplace(std::string_view(textos_.back()), n);
        return n;
    }
    // The number of the null QString (not an empty text: it reads back as
    // a QString that isNull()), given on its first use; never looked up
    // by text.
    quint32 nula()
    {
        if (nula_ < 0) {
            textos_.emplace_back();
            cadenas_.push_back(QString());
            nula_ = qint64(cadenas_.size() - 1);
        }
        return quint32(nula_);
    }
    bool esNula(quint32 n) const { return qint64(n) == nula_; }
    std::string_view texto(quint32 n) const { return textos_[n]; }
    const QString& cadena(quint32 n) const { return cadenas_[n]; }
    qsizetype bytes() const
    {
        qsizetype b = 0;
        for (const std::string& t : textos_)
            b += qsizetype(sizeof(std::string)) + (t.size() > 15 ? qsizetype(t.capacity()) : 0);
        return b + qsizetype(cadenas_.capacity() * sizeof(QString)) + qsizetype(indice_.size() * 48)
            + qsizetype(cadenas_.size()) * 32;
    }

private:
    void indexar()
    {
        indice_.clear();
        for (size_t i = 0; i < textos_.size(); ++i)
            if (qint64(i) != nula_)
                indice_.emplace(std::string_view(textos_[i]), quint32(i));
    }
    std::deque<std::string> textos_; // never moved once added
    std::vector<QString> cadenas_;   // the same, decoded once
    std::unordered_map<std::string_view, quint32> indice_;
    qint64 nula_ = -1;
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
    int tipoNulo() const { return tipoNulo_ == kNuloSinDecidir ? 0 : tipoNulo_; } // what a null reads as (0: invalid)
    void reservar(qsizetype filas, qsizetype bytesTexto = 0);
    void ajustar();          // frees spare capacity once the column is complete
    qsizetype bytes() const; // memory held

    void agregarNulo();
    void agregarEntero(qint64 v, int tipo); // tipo: QMetaType::Int, LongLong or Bool
    void agregarReal(double v);
    void agregarFecha(qint64 diaJuliano);   // kInvalida: an invalid QDate
    // A local date and time (QDateTime of Qt::LocalTime); kInvalida: invalid.
    void agregarFechaHora(qint64 diaJuliano, int msDelDia);
    // A QString / a QByteArray; one longer than kTextoMaximo is kept as its
    // QVariant.
    static constexpr qsizetype kTextoMaximo = 64 * 1024;
    void agregarTexto(const char* utf8, qsizetype n);
    void agregarBytes(const char* p, qsizetype n);
    // A column of texts keeps numbers into its distinct texts until they
    // are more than this and more than a quarter of its cells.
    static constexpr qsizetype kDistintosMinimos = 1024;
    // Any value: kept compactly when it fits the column's form.
    void agregarVariant(const QVariant& v);
    // Appends `veces` copies of the column's own cell `fila` (< filas()),
    // reading back as it does: a value repeated down many rows, or a text
    // met before, is added without being converted or looked up again.
    void copiarCelda(qsizetype fila, qsizetype veces = 1);

    QVariant valor(qsizetype fila) const;
    // A cell of texts without the QVariant: its text, or a null QString
    // for a null; false (t untouched) for any other cell.
    bool texto(qsizetype fila, QString& t) const;
    // The same cell's UTF-8 bytes as they are kept, valid while the column
    // is: false (t untouched) for a null and for any cell texto() refuses.
    // A caller that copies or compares many cells reads them so, with no
    // QString built.
    bool bytesTexto(qsizetype fila, std::string_view& t) const;
    // The integer of a cell of integers, or the day number of a valid date
    // of a column of dates: false (v untouched) for any other cell.
    bool numero(qsizetype fila, qint64& v) const;
    bool esNulo(qsizetype fila) const;
    // The number of a cell's text among the column's distinct texts, while
    // the column numbers them (a column of texts that repeat), for a cell
    // bytesTexto() reads: false (k untouched) for any other. Two cells of
    // one column with the same number hold the same text.
    bool codigoTexto(qsizetype fila, quint32& k) const;

private:
    void decidir(Forma f, int tipoValor);
    void marcarNulo(qsizetype fila);
    bool nuloMarcado(qsizetype fila) const
    {
        const qsizetype palabra = fila / 64;
        return palabra < nulos_.size() && (nulos_[palabra] >> (fila % 64)) & 1;
    }
    void rellenar();                        // an empty entry for a cell kept elsewhere
    void aTextoPlano();                     // from numbers of distinct texts to the texts themselves
    void excepcion(QVariant v);             // a cell kept as its QVariant
    const QVariant* buscarExcepcion(qsizetype fila) const;
    QVariant nulo() const;

    Forma forma_;
    int tipoValor_;
    int tipoNulo_;
    qsizetype n_ = 0;
    Entradas<qint64, 13> numeros_; // Enteros, Reales (the double's bits), Fechas, FechasHoras
    BytesEnTrozos texto_;        // Textos, Bytes: every cell's bytes one after another
    Trozos<qint64, 13> fines_;   // Textos, Bytes: where each cell's bytes end
    bool conDiccionario_ = true; // Textos: cells numbered into the dictionary
    Diccionario diccionario_;
    Entradas<quint32, 14> codigos_;
    // Textos with the dictionary: the text of the cell before and its
    // number, so that the same text given again is not looked up.
    QString ultimoTexto_;
    quint32 ultimoCodigo_ = 0;
    qint64 codigoAnterior_ = -1; // the number of the last text numbered, -1 none
    Bloque<quint64> nulos_;   // one bit per cell
    QVector<QVariant> variantes_;                         // Variantes
    std::vector<std::pair<qsizetype, QVariant>> excepciones_; // by row, ascending
};

// One cell read on its own (Conexion::recorrer): the same calls as a
// column's, the value kept only until the next cell, reading back as the
// same cell of a ColumnaAlmacen would. A text is kept as the engine's bytes
// (valid until the engine steps on) until it is asked for.
class CeldaSuelta {
public:
    // `tipoNulo` as ColumnaAlmacen's (kNuloSinDecidir: an invalid QVariant).
    explicit CeldaSuelta(int tipoNulo = 0) : tipoNulo_(tipoNulo) {}
    void agregarNulo() { clase_ = Clase::Nulo; }
    void agregarEntero(qint64 v, int tipo);
    void agregarReal(double v) { fijar(QVariant(v)); }
    void agregarFecha(qint64 diaJuliano);
    void agregarFechaHora(qint64 diaJuliano, int msDelDia);
    void agregarTexto(const char* utf8, qsizetype n)
    {
        clase_ = Clase::Texto;
        p_ = utf8;
        n_ = n;
    }
    // A text whose bytes do not outlive the call: copied.
    void agregarTextoCopia(const char* utf8, qsizetype n)
    {
        copia_.assign(utf8 ? utf8 : "", size_t(n));
        agregarTexto(copia_.data(), n);
    }
    void agregarBytes(const char* p, qsizetype n);
    void agregarVariant(const QVariant& v) { fijar(v); }

    bool esNulo() const { return clase_ == Clase::Nulo || (clase_ == Clase::Valor && v_.isNull()); }
    bool esTexto() const { return clase_ == Clase::Texto; }
    std::string_view bytesTexto() const { return std::string_view(p_ ? p_ : "", size_t(n_)); }
    QVariant valor() const;

private:
    enum class Clase : quint8 { Nulo, Texto, Valor };
    void fijar(QVariant v)
    {
        clase_ = Clase::Valor;
        v_ = std::move(v);
    }
    int tipoNulo_;
    Clase clase_ = Clase::Nulo;
    const char* p_ = nullptr;
    qsizetype n_ = 0;
    QVariant v_;
    std::string copia_;
};

struct Almacen {
    std::vector<ColumnaAlmacen> columnas;
    qsizetype filas = 0;
    qsizetype bytes() const;
};

} // namespace lib::detalle
