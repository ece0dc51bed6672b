#pragma once
// The daily sales passes of the back-office window: each closed register
// day of the period becomes one "009" voucher of the current company
// (InterfazVentasMatriz at a head company, InterfazVentasSucursal at a
// branch, whose deposits and card payments are mirrored in the head
// company's "021" vouchers), built by comprobantesDiarios().
//
//   VentasDiarias v(Conexion::principal(), oficina, mapa, parametros);
//   v.fijarProgreso(...);
//   const SalidaOficina s = v.InterfazVentasMatriz();   // or InterfazVentasSucursal()
//   for (const QString& a : s.avisos) ...;  s.resultado.mostrar(this);
//   VentaProcesada = s.estado == SalidaOficina::Contabilizado;
//
// What is read (back-office database, period of periodoOficina): the
// pending rows (InterContable 0 or NULL) of the register days that are
// closed (a DIARIOCAJA row of the series and day with Status 2), every
// kind alike, so that an open day stays pending whole and is posted once
// it closes. A sale or return counts once whatever the number of closed
// register rows of its series and day (the register and Z report shown
// are the highest of them). The taxed sales and returns of a register day
// are summarised per rate, the exempt ones apart at rate 0.
//
// Before the first write every code the lines will name is probed: the
// two third parties of the map, the customers of the credit documents,
// the twelve sales accounts, the deposits' bank accounts, the terminals'
// accounts, the outflows' expense accounts and creditors, and at a branch
// its own account. Each refusal says which code is missing; nothing is
// written.
//
// Exactly once: a register day of a series (VENTAS, DEVVENTAS), a deposit
// and an outflow are recorded as the run's source keys with its vouchers
// (ORIGENINTERFAZ, interface kInterfazOficina, tables VENTAS, DEVVENTAS,
// DEPOSITOS, SALIDASCAJA; the key of a register day is "yyyyMMdd|series",
// of a deposit or outflow its number). The summary's rows of kinds 1 to
// 4 carry the groups' cost (totalD) for the cost of sales.
// The marks are written in the same pair of transactions; when the
// back-office commit fails after the accounting one, the next run finds
// those keys, marks the rows again and posts nothing twice.

#include <QSet>

#include "interfaces/backoffice/comprobantesdiarios.h"
#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/backoffice/pasesoficina.h"

namespace lib {

// The third party of a bank account in the chart (TerceroBanco), "*" when
// the account has none or is missing.
QString ObtenerTerceroBanco(Conexion& contable, const QString& cuenta);

// A register day of one series, as summarised.
struct GrupoVentas {
    QString tabla;                     // "VENTAS" or "DEVVENTAS"
    QDate dia;
    QString serie;
    qint64 filas = 0;                  // pending rows of the group
    qint64 primero = 0, ultimo = 0;    // their lowest and highest number
};

// The summary of a period: its rows for comprobantesDiarios, the source
// keys they come from and the rows to mark.
struct ResumenVentas {
    QVector<FilaResumenVentas> filas;
    QVector<GrupoVentas> grupos;       // posted now
    QVector<GrupoVentas> remarcar;     // posted before, still pending: marked only
    QVector<QPair<QDate, QString>> depositos, salidas;      // (day, number) posted now
    QStringList depositosRemarcar, salidasRemarcar;
    QVector<CodigoNombre> clientes;    // of the credit documents, each once
    qint64 filasOrigen = 0;            // source rows behind the summary
};

class VentasDiarias {
public:
    VentasDiarias(Conexion& contable, Conexion& oficina, const MapaCuentasOficina& mapa, ParametrosOficina p)
        : c_(contable), o_(oficina), mapa_(mapa), p_(std::move(p))
    {
    }
    void fijarProgreso(CorridaInterfaz::Progreso p) { progreso_ = std::move(p); }

    SalidaOficina InterfazVentasMatriz();
    SalidaOficina InterfazVentasSucursal();

    // The summary of the period, leaving out what the source keys given
    // (ORIGENINTERFAZ of VENTAS, DEVVENTAS, DEPOSITOS, SALIDASCAJA) say was
    // posted.
    ResumenVentas leerResumen(const QSet<QString>& ventas, const QSet<QString>& devoluciones,
                              const QSet<QString>& depositos, const QSet<QString>& salidas);

private:
    SalidaOficina correr(bool sucursal);
    Resultado verificarCodigos(const ResumenVentas& r, bool sucursal, QStringList& avisos);
    QVector<ComprobanteInterfaz> comprobantesDelResumen(const ResumenVentas& res, const QString& empresa, const QString& matriz,
                                                        bool sucursal);
    void marcarResumen(CorridaInterfaz& corrida, const ResumenVentas& res);
    void marcarGrupos(const QVector<GrupoVentas>& grupos, bool contar);
    // The steps of leerResumen, in their order.
    struct LecturaResumen;
    void leerCajasCerradas(LecturaResumen& l);
    void leerGrupos(LecturaResumen& l, const QString& tabla, const QString& numero, int tipoGravado, const QSet<QString>& hechas,
                    QSet<QString>& nuevas);
    void leerDepositos(LecturaResumen& l, const QSet<QString>& hechos);
    void leerSalidas(LecturaResumen& l, const QSet<QString>& hechas);
    void leerPagosTarjeta(LecturaResumen& l);
    void leerCreditos(LecturaResumen& l, const QString& tabla, int tipo, const QSet<QString>& nuevas, const QString& prefijo);
    Conexion& c_;
    Conexion& o_;
    const MapaCuentasOficina& mapa_;
    ParametrosOficina p_;
    CorridaInterfaz::Progreso progreso_;
};

} // namespace lib
