#pragma once
// The model behind Spread: values per row and formats in three layers
// (column, row, cell). Each format write carries a stamp, and a cell shows the
// newest of its three layers, so a format given to a whole column or a whole
// row costs one write whatever the number of rows.

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <vector>

#include "grid/spread.h"

namespace lib {

template <class T>
struct Atributo {
    T v{};
    quint32 sello = 0;
};

struct Capa {
    Atributo<int> tipo;          // index into the model's type table
    Atributo<bool> bloqueo;
    Atributo<QColor> fondo;
    Atributo<QColor> texto;
    Atributo<bool> negrita;
    Atributo<int> alineacion;
};

// Effective formats of one cell.
struct FormatoEfectivo {
    const DefinicionCelda* tipo;
    bool bloqueada;
    QColor fondo;
    QColor texto;
    bool negrita;
    Alineacion alineacion;
};

class ModeloSpread : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloSpread(QObject* padre);

    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : filas_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : columnas_; }
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

    int filas() const { return filas_; }
    int columnas() const { return columnas_; }
    void redimensionar(int columnas, int filas);
    void insertarFilas(int antesDe, int n);
    void eliminarFilas(int desde, int n);

    QVariant valor(int col, int fila) const;
    void setValor(int col, int fila, const QVariant& v);   // already converted
    void setFila(int fila, const QVector<QVariant>& v);
    bool filaTieneDatos(int fila) const;
    void limpiar(int c1, int f1, int c2, int f2);

    FormatoEfectivo formato(int col, int fila) const;
    const DefinicionCelda& tipoColumna(int col) const;
    enum class Campo { Tipo, Bloqueo, Fondo, Texto, Negrita, Alineacion };
    void aplicar(int c1, int f1, int c2, int f2, Campo campo, const QVariant& v, const DefinicionCelda* d = nullptr);
    void restablecerFormatos(int c1, int f1, int c2, int f2);

    QString textoMostrado(int col, int fila) const;
    static QString textoDe(const QVariant& v, const DefinicionCelda& d);
    static QVariant convertir(const QVariant& v, const DefinicionCelda& d);

    void setFuente(std::shared_ptr<FuenteVirtual> f);
    FuenteVirtual* fuente() const { return fuente_.get(); }
    void refrescarFuente();
    void materializarTodo();

    void setFuenteBase(const QFont& f) { fuenteBase_ = f; }
    const QFont& fuenteBase() const { return fuenteBase_; }
    void suspenderAvisos(bool s) { suspendido_ = s; }
    void avisarTodo();
    void avisar(int c1, int f1, int c2, int f2);
    // Reorders rows desde..hasta by the permutation (new position i holds old row orden[i]).
    void permutar(int desde, const std::vector<int>& orden);

signals:
    void valorEditado(int col, int fila);
    void casillaEditada(int col, int fila, bool marcada);

private:
    static quint64 clave(int col, int fila) { return (quint64(quint32(fila)) << 32) | quint32(col); }
    void materializar(int fila);
    int indiceTipo(const DefinicionCelda& d);

    int filas_ = 0, columnas_ = 0;
    std::vector<QVector<QVariant>> datos_;   // index = grid row (0 = header)
    std::vector<Capa> capaColumna_;          // index = column - 1
    std::vector<Capa> capaFila_;             // index = grid row
    QHash<quint64, Capa> capaCelda_;
    std::vector<DefinicionCelda> tipos_;
    quint32 sello_ = 0;
    std::shared_ptr<FuenteVirtual> fuente_;
    QFont fuenteBase_;
    bool suspendido_ = false;
};

} // namespace lib
