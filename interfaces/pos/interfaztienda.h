#pragma once
// The run frame of the store interfaces: one posting attempt of a store's
// days into the journal, through the interface engine
// (interfaces/corrida.h), and the procedures every store run calls (the
// fixed-code checks, the rates of the range, the bank third party).
//
//   InterfazSucursal run(Conexion::principal(), tienda, parametros);   // a subclass: its posting step
//   run.fijarProgreso(...);
//   const SalidaTienda s = run.procesar();
//   s.resultado.mostrar(this);    // "Proceso finalizado con exito...!", nothing to post, a refusal, a failure
//
// An attempt: the store's lock (two workstations never post the same store
// at once: the second is told who runs it), both transactions (accounting
// first), the posting step (generar, the subclass's: it reads the store's
// pending rows, leaves out those the source-key record already holds and
// builds the day vouchers), the engine's checks (rights, month locks,
// every account and third party of the lines), the vouchers with their
// numbers and source keys, the marks of exactly the store rows posted, by
// key (UPDATE <table> SET InterContable = 1 WHERE <key> = ?), the run row
// in PROCESOINTERFAZ, and both commits. Any failure before the accounting
// commit leaves nothing posted, recorded or marked.
//
// A subclass (the plain window's branch and head-office runs, the category
// windows' runs) gives generar() and, when its checks name more accounts,
// cuentasFijas(). The probes answer as the windows' procedures do: false
// sets TipoFaltante and the missing code, and the step returns
// faltante() so that the user reads "La cuenta ... no existe en la base de
// datos de Libranta...!".

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "interfaces/conexionhermana.h"
#include "interfaces/corrida.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// empresa: CodigoEmpresaEncabezado.
struct ParametrosTienda : PuestoCorrida {
    QDate desde, hasta;                // the window's two pickers
    QString formulario;                // the window, PROCESOINTERFAZ.FormularioProceso
};

// A branch's store (the current company is not its own head company).
inline bool esSucursal(const ParametrosTienda& p) { return p.empresa != p.matriz; }

// The store database's settings: the store server of PARAMETRO
// (ServidorDasmir, UsuarioDasmir, PasswordDasmir, enciphered as stored)
// and the catalog of the company's store (catalogoTienda). An empty
// server is the accounting database's own (interfaces/conexionhermana.h).
AjustesHermana leerAjustesTienda(Conexion& contable, const QString& empresa, const QString& matriz);

// A store row: its table, its key and its business day.
struct FilaTienda {
    QString tabla;
    QVariant clave;
    QDate fecha;
};

// The key column of each store table a run marks.
QString columnaClaveTienda(const QString& tabla);

// A store key as a whole number, when it is one (an integer column).
std::optional<qint64> claveEntera(const QVariant& clave);
// Whole-number keys as runs of consecutive numbers, sorted, each key once:
// {7, 3, 4, 5, 9} -> [3, 5], [7, 7], [9, 9].
QVector<QPair<qint64, qint64>> rangosClaves(QVector<qint64> claves);

// The keys of one store table that the source-key record holds for a
// store. The record keeps runs of whole-number keys of one day as one
// entry ("a-b"; a lone key "a") and any other key as it stands, so that a
// month of a store's documents is a few entries, and every key in a run
// was posted.
class ClavesRegistradas {
public:
    void agregar(const QString& clave); // the record's text after "<company>|"
    bool contiene(const QVariant& clave) const;
    bool vacio() const { return rangos_.isEmpty() && otras_.isEmpty(); }

private:
    QVector<QPair<qint64, qint64>> rangos_; // sorted by their first key, disjoint
    QSet<QString> otras_;
};

struct SalidaTienda {
    enum Estado { Contabilizado, SinInformacion, Rechazado, Fallido, Cancelado };
    Estado estado = Fallido;
    Resultado resultado;
    int comprobantes = 0;
    qint64 lineas = 0, filas = 0;
};

// The rates of the range: Impuesto (general) and Impuesto2 (special).
struct TasasTienda {
    Decimal impuesto, impuesto2;
};

class InterfazTienda {
public:
    InterfazTienda(Conexion& contable, Conexion& tienda, ParametrosTienda p);
    virtual ~InterfazTienda();
    InterfazTienda(const InterfazTienda&) = delete;
    InterfazTienda& operator=(const InterfazTienda&) = delete;

    void fijarProgreso(CorridaInterfaz::Progreso p) { progreso_ = std::move(p); }

    // One posting attempt (see the header's comment).
    SalidaTienda procesar();

    // --- The procedures the runs call.
    // The rates of the one rate period that covers the whole range; both
    // 0 when none does.
    TasasTienda ObtenerTasaImpuesto();
    // The third party of a bank account: its TerceroBanco when not blank,
    // else "999999999".
    QString ObtenerTerceroBanco(const QString& cuenta);
    // 999999999, then 203 or 2030000 (which sets TerceroCasaMatriz).
    bool ExistenTerceros();
    // The accounts of cuentasFijas(), in order; the first missing one.
    bool ExistenCuentas();
    // The accounts of the range's pending deposits and withdrawals (a
    // withdrawal of 132015000 is not checked: it goes to the cash account).
    bool ExistenCuentasDepositoSalida();

    // Set by the probes and the run, read by the frame.
    bool HayInformacion = false;
    QString TerceroCasaMatriz, TipoFaltante, CuentaFaltante, TerceroFaltante;

    const ParametrosTienda& parametros() const { return p_; }

protected:
    // What the posting step hands to the frame.
    struct Partida {
        QVector<ComprobanteInterfaz> comprobantes; // with their source keys (origenes)
        QVector<FilaTienda> marcas;                // every store row to mark: posted now, or posted
                                                   // by an earlier run whose mark was not confirmed
    };
    // The posting step: success (HayInformacion says whether anything was
    // built), faltante() after a failed probe, or another refusal. It may
    // throw ErrorBD; it never begins, commits or rolls back.
    virtual Resultado generar(CorridaInterfaz& corrida, Partida& partida) = 0;
    // The fixed accounts that ExistenCuentas probes, in order.
    virtual QStringList cuentasFijas() const;
    // The message of a run that posted ("Proceso finalizado con exito...!";
    // the category windows' differs).
    virtual Resultado exito() const;

    // The message of the failed probe (TipoFaltante); sinEfecto() when none.
    Resultado faltante() const;
    // The source keys of `tabla` that the record already holds for this
    // store.
    ClavesRegistradas registradas(CorridaInterfaz& corrida, const QString& tabla);
    // The record's entries of the store rows a run posts: per table and
    // day, runs of whole-number keys, "<company>|a-b".
    QVector<OrigenInterfaz> origenes(const QVector<FilaTienda>& filas) const;

    // The range as the store is read: from the first day's start to the
    // end of the last day (every time of that day).
    QDateTime inicioRango() const;
    QDateTime finRango() const; // exclusive: the day after the last, at 00:00

    Conexion& contable() { return c_; }
    Conexion& tienda() { return t_; }

private:
    void marcar(CorridaInterfaz& corrida, const QVector<FilaTienda>& marcas);
    Conexion& c_;
    Conexion& t_;
    ParametrosTienda p_;
    CorridaInterfaz::Progreso progreso_;
};

} // namespace lib
