#pragma once
// Numbering editor: the CORRCOMPROBANTE rows of one company and one year,
// one row per voucher type.
//
// ModeloCorrelativos is the editor's grid as plain state: the rows, which
// cells are open, and the transitions the user's events cause (a mode
// switch, a typed counter, a year step). The window copies it into the grid
// and forwards the grid's events; no rule depends on the order of the
// widgets' signals.
//
// Correlativos reads and writes the rows. Its save never undoes a number
// drawn since the load: inside the save's transaction it reads the stored
// rows, locked, in type order, and keeps for each counter the higher of
// stored and shown (fusionar).

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

#include "database/corrcomprobante.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// One CORRCOMPROBANTE row and its column list: database/corrcomprobante.h.

// One voucher type's numbering as the editor shows it.
struct FilaCorrelativo {
    static constexpr int kContadores = 13;
    QString Codigo;
    QString Nombre;
    std::optional<int> Continuo;  // none: NULL in the database (only the mode box is open)
    // [0] NumeroContinuo, [1] Enero ... [12] Diciembre.
    std::array<qlonglong, kContadores> contadores{};

    bool continuo() const { return Continuo && *Continuo == 1; }
    bool porMes() const { return Continuo && *Continuo != 1; }
    qlonglong mayorContador() const;
    bool operator==(const FilaCorrelativo& o) const = default;
};

class ModeloCorrelativos {
public:
    // Grid columns.
    static constexpr int ColCodigo = 1, ColNombre = 2, ColContinuo = 3, ColNumero = 4, ColEnero = 5,
                         ColDiciembre = 16, Columnas = 16;
    // Column of counter i (0 NumeroContinuo, 1-12 the months) and back
    // (-1 for a column that holds no counter).
    static int columnaContador(int indice) { return ColNumero + indice; }
    static int indiceContador(int columna);
    static const QStringList& encabezados();

    // Fills the editor with the rows of a company and year.
    void cargar(const QString& empresa, const QString& matriz, int ano, QVector<FilaCorrelativo> filas);
    // Empties it (no company shown).
    void limpiar();

    bool cargado() const { return cargado_; }
    const QString& empresa() const { return empresa_; }
    const QString& matriz() const { return matriz_; }
    int ano() const { return ano_; }
    const QVector<FilaCorrelativo>& filas() const { return filas_; }
    int cantidad() const { return int(filas_.size()); }

    // Is the cell (1-based row and column) closed to the user? Rows past
    // the listed ones are closed; a listed row always opens its mode box,
    // NumeroContinuo while continuous, the months while per month, neither
    // while its mode is NULL.
    bool bloqueada(int fila, int columna) const;

    // The mode box of a listed row was clicked. To continuous: NumeroContinuo
    // takes the highest of the thirteen counters. To per month: every month
    // counter rises to at least NumeroContinuo. Either way no number the
    // year gave can come again. Returns false when nothing changed.
    bool cambiarModo(int fila);
    // A counter was typed: the value stays only when it is a whole number,
    // not lower than the counter held and not above the largest voucher
    // number; otherwise the counter keeps what it held. Returns the value
    // the cell shows afterwards.
    qlonglong fijarContador(int fila, int indice, const QString& texto);

    // The year buttons: the year to load, or none when the step does nothing
    // (no company shown, the year box not a number, down at 0, up at the
    // current calendar year).
    static std::optional<int> anoAnterior(const QString& textoAno, bool hayEmpresa);
    static std::optional<int> anoSiguiente(const QString& textoAno, bool hayEmpresa, int anoActual);
    // The year box no longer names the loaded year: a save would write the
    // shown counters into another year, so it is refused.
    bool anoCambiado(const QString& textoAno) const;

    // The row to store: what the editor shows, never below the stored row
    // (a number drawn since the load survives), with the mode rule applied
    // against the stored mode.
    static FilaCorrelativo fusionar(const FilaCorrelativo& guardada, const FilaCorrelativo& mostrada);

private:
    bool valida(int fila) const { return fila >= 1 && fila <= cantidad(); }

    bool cargado_ = false;
    QString empresa_, matriz_;
    int ano_ = 0;
    QVector<FilaCorrelativo> filas_;
};

// A company the user may take, as the company choice offers it.
struct EmpresaElegible {
    QString Codigo;
    QString Matriz;
    QString Nombre;
};

class Correlativos {
public:
    explicit Correlativos(Conexion& c) : c_(c) {}

    // The companies the user may take: every company for an administrator,
    // else those granted to him; head companies first, by name.
    QVector<EmpresaElegible> empresas(const QString& usuario);
    bool puedeTomar(const QString& usuario, const QString& empresa, const QString& matriz);

    // The rows of the company and year: the voucher types but '999' that
    // have a row, in code order; when none has, every type but '999' per
    // month with zero counters.
    QVector<FilaCorrelativo> cargar(const QString& empresa, const QString& matriz, int ano);

    // Writes the rows of the company and year in one transaction, in type
    // order (fusionar against the stored, locked rows; updated in place,
    // inserted where missing; '999' never). `progreso` is told (done, total)
    // after each row; an exception it throws rolls the save back. A user
    // without the company's grant is refused.
    Resultado guardar(const QString& usuario, const QString& empresa, const QString& matriz, int ano,
                      const QVector<FilaCorrelativo>& filas, const std::function<void(int, int)>& progreso = {});

private:
    std::optional<FilaCorrelativo> leerBloqueada(const QString& tipo, const QString& empresa, const QString& matriz,
                                                 int ano);
    void escribir(const FilaCorrelativo& f, const QString& empresa, const QString& matriz, int ano, bool existe);

    Conexion& c_;
};

} // namespace lib
