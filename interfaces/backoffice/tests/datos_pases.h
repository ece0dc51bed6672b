#pragma once
// What the tests of the purchase, transfer and cost-of-sales passes add to
// the back-office fixture (datos_oficina.h): the parameters of a pass and
// the lines of a voucher.

#include "datos_oficina.h"
#include "interfaces/backoffice/compras.h"
#include "interfaces/backoffice/parametrosoficina.h"

namespace prueba {

// The parameters of a pass over the whole month at the head company.
inline lib::ParametrosOficina parametrosPase(const QString& empresa = QStringLiteral("J-1"))
{
    lib::ParametrosOficina p;
    p.desde = kMesOficina;
    p.hasta = QDate(2026, 12, 31);
    p.empresa = empresa;
    p.matriz = QStringLiteral("J-1");
    p.usuario = QStringLiteral("ADMIN");
    p.equipo = QStringLiteral("EQUIPO1");
    p.direccionIp = QStringLiteral("10.0.0.1");
    return p;
}
// Both databases with the demonstration data, the map loaded; and closed.
inline void abrirPases(lib::Conexion& c, lib::Conexion& o, lib::MapaCuentasOficina& mapa)
{
    abrirBasesDeOficina(c, o);
    QVERIFY(lib::CargarParametrosInterfaz(o, mapa));
}
inline void cerrarPases(lib::Conexion& c, lib::Conexion& o)
{
    lib::CorridaInterfaz::inyectorFallas() = {};
    o.cerrar();
    c.cerrar();
    lib::Mensajes::modoNormal();
}

// The engine fails with "falla de prueba" at the point given: the k-th
// line, the marks, the back office's commit (a lost connection).
inline void fallarEn(lib::PuntoFalla punto, qint64 k = 0)
{
    lib::CorridaInterfaz::inyectorFallas() = [=](lib::PuntoFalla p, qint64 i) {
        if (p == punto && i == k)
            throw lib::ErrorBD(punto == lib::PuntoFalla::ConfirmacionHermana ? lib::TipoErrorBD::ConexionPerdida
                                                                              : lib::TipoErrorBD::Otro,
                               QString(), QStringLiteral("falla de prueba"));
    };
}

// The computer's date of the passes of the tests.
inline const QDate kHoyPases(2026, 12, 20);

// The lines of a voucher, "line account third-party debit credit".
inline QStringList lineasDe(lib::Conexion& c, const QString& empresa, const QString& tipo, const QString& numero)
{
    const lib::Recordset r = c.consultar(QStringLiteral("SELECT Linea, Cuenta, Tercero, ValorDebito, ValorCredito FROM MOVIMIENTO "
                                                        "WHERE Empresa = ? AND TipoComprobante = ? AND NumeroComprobante = ? "
                                                        "ORDER BY Linea"),
                                         {empresa, tipo, numero});
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                      lib::Monto::centimos(r.valor(i, 3).toLongLong()).toString(),
                      lib::Monto::centimos(r.valor(i, 4).toLongLong()).toString());
    return l;
}

} // namespace prueba
