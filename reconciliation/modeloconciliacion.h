#pragma once
// The state of the reconciliation window, without a screen: the four lists
// of one bank account (statement lines to reconcile, the pending ones of
// them, the ledger lines proposed for one statement line, the ledger lines
// of the month), each row's state and tick, the totals, and every operation
// that changes marks. The window draws the lists and their colours from
// here and shows the outcomes; tests drive it directly.
//
//   ModeloConciliacion m(c, PeriodoConciliacion::deLaSesion(c));
//   m.fijarCuenta("1102001");                 // loads the lists and totals
//   m.cargarPropuestas(0);                    // proposals of the first statement line
//   m.marcarPropuesta(1, true);
//   if (const Resultado r = m.conciliarDesdeBanco(0); !r) r.mostrar(ventana);
//
// Each operation runs in one transaction and reloads the lists and totals
// after it committed. A tick is the model's state: the amount checks sum
// exactly the rows the operation then writes, each side its own ticks.
// The totals are summed from the model's amounts and the statement lines'
// matched sums, never read back from a screen text.

#include <QString>
#include <QVector>
#include <functional>

#include "database/monto.h"
#include "reconciliation/procedimientos.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct FilaBanco {
    qint64 id = 0;
    QDate fecha;
    QString tipoDocumento, documento, descripcion;
    Monto valor;
    int linea = 0;
    EstadoBanco estado = EstadoBanco::Pendiente;
    bool marcada = false;
};

struct FilaLibro {
    LineaDelLibro libro;
    QString tipoDocumento, documento, descripcion;
    Monto valor;
    EstadoLibro estado = EstadoLibro::Pendiente;
    bool marcada = false;
};

struct TotalesConciliacion {
    Monto conciliadoAutomatico;    // statement lines matched automatically (the range)
    Monto conciliadoManual;        // statement lines matched by hand
    Monto sinConciliarEmpresa;     // the month's ledger lines pending or for review
    Monto totalEmpresa;            // the three above
    Monto noConciliadoBanco;       // the statement lines listed (pending or for review)
    Monto totalBanco;              // matched automatically and by hand, and not matched
};

// What an automatic run did.
struct ResumenAutomatico {
    int lineas = 0;        // statement lines of the month taken
    int conciliadas = 0;   // with exactly one ledger line
    int varias = 0;        // with several: left pending
};

// The automatic run (ConciliarAutomaticamente): the account's pending
// statement lines of the working month, in the table's order, each matched
// with the one pending ledger line of the month that carries its document
// and its absolute amount; a line that several (or none) answer stays
// pending, and a ledger line taken by an earlier line of the run is no
// longer a candidate. One transaction: all marks or none. Reads the
// candidates in one join and writes in batches. `progreso(hecho, total)`.
Resultado ConciliarAutomaticamente(Conexion& c, const PeriodoConciliacion& p, const QString& cuenta,
                                   const std::function<void(int, int)>& progreso = {},
                                   ResumenAutomatico* resumen = nullptr);

class ModeloConciliacion {
public:
    ModeloConciliacion(Conexion& c, PeriodoConciliacion p);

    static const QString kMsgMontos;        // "No coinciden los montos a conciliar."
    static const QString kMsgNoRestaurar;   // "Este documento no se puede restaurar!"
    static const QString kMsgSinPendientes; // "No existen registros del banco seleccionado ..."

    const PeriodoConciliacion& periodo() const { return p_; }
    // The account chosen ("" = none: every list empty, totals zero); loads
    // the lists and the totals.
    void fijarCuenta(const QString& cuenta);
    const QString& cuenta() const { return cuenta_; }
    bool conManuales() const { return conManuales_; }
    void fijarConManuales(bool si);   // reloads the ledger list

    // --- loads (each replaces its list)
    void cargarBanco();
    void cargarEmpresa();
    void cargarPropuestas(int filaBanco);   // outside the list: empties them
    void vaciarPropuestas();
    void cargarTotales();
    void recargar();                        // statement lists, ledger list, totals; proposals of the same row

    const QVector<FilaBanco>& banco() const { return banco_; }        // to reconcile (0 and 9)
    const QVector<FilaBanco>& bancoMes() const { return bancoMes_; }  // pending only
    const QVector<FilaLibro>& propuestas() const { return propuestas_; }
    const QVector<FilaLibro>& empresa() const { return empresa_; }
    int filaPropuestas() const { return filaPropuestas_; }
    TotalesConciliacion totales() const;

    void marcarBancoMes(int fila, bool si);
    void marcarPropuesta(int fila, bool si);
    Monto seleccionadoBancoMes() const;
    Monto seleccionadoPropuestas() const;
    // The document numbers of the ticked rows, for the review questions.
    QString documentosMarcadosPropuestas() const;
    QString documentosMarcadosBancoMes() const;

    // Do two amounts agree? To the cent; with `unCentimo` a difference of
    // one cent passes too (the statement side).
    static bool montosCoinciden(const Monto& seleccionado, const Monto& valor, bool unCentimo);

    // Sorts a list on one of its grid's columns (1-based, as the grid
    // numbers them), whole rows, keeping each row's tick.
    void ordenarBancoMes(int columna, bool ascendente);
    void ordenarPropuestas(int columna, bool ascendente);

    // --- operations (one transaction each; the window asks first)
    // The ticked proposals matched by hand with statement line `filaBanco`.
    Resultado conciliarDesdeBanco(int filaBanco);
    // The ticked pending statement lines matched by hand with ledger line `filaEmpresa`.
    Resultado conciliarDesdeEmpresa(int filaEmpresa);
    // The ticked proposals marked for review.
    Resultado revisarPropuestas();
    // The ticked pending statement lines marked for review.
    Resultado revisarBancoMes();
    // A statement line for review, or a ledger line matched by hand or for
    // review, back to pending with everything its match tied to it.
    Resultado restaurarBanco(int fila);
    Resultado restaurarEmpresa(int fila);
    // A pending or for-review ledger line reconciled within the company.
    Resultado conciliarMismaEmpresa(int fila);
    Resultado conciliarAutomaticamente(const std::function<void(int, int)>& progreso = {},
                                       ResumenAutomatico* resumen = nullptr);

private:
    // Success when row `fila` of the company list is open (pending or for
    // review); otherwise the warning that stops the operation.
    Resultado abiertaEnEmpresa(int fila) const;
    // One operation's writes in one transaction, named `paso` in a failure's
    // message; then the lists read again.
    Resultado escribir(const QString& paso, const std::function<Resultado()>& pasos);
    void liberarGrupo(QVector<qint64> lineas, QVector<LineaDelLibro> libro);
    Conexion& c_;
    PeriodoConciliacion p_;
    QString cuenta_;
    bool conManuales_ = false;
    QVector<FilaBanco> banco_, bancoMes_;
    QVector<FilaLibro> propuestas_, empresa_;
    int filaPropuestas_ = -1;
    Monto automatico_, manual_;
};

} // namespace lib
