#pragma once
// Fixture of the counterpart editor's tests: the journal's group (head
// company J-1, branches S-1 and S-2) and catalogues, plus the voucher type
// flagged for consolidation (with fixed assets and VAT withholding), three
// cost centres on PROVEEDORES (33, 33, 34 %), a VAT-withholding account of
// its own, the settings row (AplicaRetBase 1, 75 % of the VAT withheld) and
// a 16 % rate from January 2026. ANA works in J-1 in March 2026; her
// journal line 7 left its mirror line (line 1) for S-1.

#include "consolidation/lineasconsolidacion.h"
#include "consolidation/modeloconsolidacion.h"
#include "journal/tests/datos_prueba.h"
#include "testkit/reinicio.h"

namespace prueba {

inline const QString kTipoConsolidacion = QStringLiteral("050");

// A row of CONSOLIDACION; `extra` sets further columns.
inline void filaConsolidacion(lib::Conexion& c, const QString& empresa, int linea, int grupo, const QString& cuenta,
                              qlonglong debito, qlonglong credito, const QVariantMap& extra = {})
{
    QVariantMap v{{QStringLiteral("EmpresaC"), QStringLiteral("J-1")},
                  {QStringLiteral("MatrizC"), QStringLiteral("J-1")},
                  {QStringLiteral("Empresa"), empresa},
                  {QStringLiteral("Matriz"), QStringLiteral("J-1")},
                  {QStringLiteral("TipoComprobante"), kTipoConsolidacion},
                  {QStringLiteral("Usuario"), QStringLiteral("ANA")},
                  {QStringLiteral("Linea"), linea},
                  {QStringLiteral("GrupoLinea"), grupo},
                  {QStringLiteral("Cuenta"), cuenta},
                  {QStringLiteral("Fecha"), QDate(2026, 3, 10)},
                  {QStringLiteral("ValorDebito"), debito},
                  {QStringLiteral("ValorCredito"), credito},
                  {QStringLiteral("LineaPertenece"), 7},
                  {QStringLiteral("Descripcion"), QStringLiteral("LINEA %1").arg(linea)}};
    prueba::insertarFila(c, QStringLiteral("CONSOLIDACION"), v, extra);
}

// The mirror line of journal line 7 for S-1: a credit of 1,000.00 on
// S-1's receivable account.
inline void espejo(lib::Conexion& c, const QString& empresa = QStringLiteral("S-1"), qlonglong credito = 100000)
{
    filaConsolidacion(c, empresa, 1, 1, empresa == QLatin1String("S-2") ? QStringLiteral("1105003")
                                                                         : QStringLiteral("1105002"),
                      0, credito, {{QStringLiteral("Tipo"), 1}});
}

inline void sembrarConsolidacion(lib::Conexion& c)
{
    sembrarDiario(c);
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, RetencionIVA, Consolidacion, "
                              "Status) VALUES (?, 'CONSOLIDACION', 1, 1, 1, 1)"),
               {kTipoConsolidacion});
    cuenta(c, QStringLiteral("2202001"), QStringLiteral("IVA RETENIDO"));
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaRetIVA = '2202001' WHERE Codigo = '2101001'"));
    c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES ('A', 'ADMINISTRACION'), "
                              "('B', 'VENTAS'), ('C', 'PLANTA')"));
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                              "('2101001', 'A', 33), ('2101001', 'B', 33), ('2101001', 'C', 34)"));
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, AplicaRetBase, PorcRetIVA) VALUES (7, 1, 75)"));
    c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, FechaHasta, Impuesto, Impuesto2) "
                              "VALUES (?, NULL, 16, 8)"),
               {QDate(2026, 1, 1)});
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, Marca, Modelo, FechaAdq, "
                              "FechaDep, MesDepreciacion, Descripcion, Status) VALUES "
                              "('S-1', 'J-1', 'EQ-1', '1201001', 'MARCA', 'MODELO', ?, ?, 24, 'EQUIPO', 1)"),
               {QDate(2025, 6, 1), QDate(2025, 7, 1)});
}

inline lib::ContextoConsolidacion contextoConsolidacion(int agente = 1)
{
    lib::ContextoConsolidacion x;
    x.EmpresaActual = QStringLiteral("J-1");
    x.MatrizActual = QStringLiteral("J-1");
    x.UsuarioActual = QStringLiteral("ANA");
    x.MesProceso = 3;
    x.AnoProceso = 2026;
    x.AgenteRetencionEmpresa = agente;
    return x;
}

// What the model's dialogs were asked, and how they answer.
struct DialogosConsolidacion : DialogosDeLinea {
    int vecesCambio = 0;
    lib::Monto valorUS;
    lib::Decimal trm;
    // Failure injection: the write whose number (from 1) throws.
    int fallarEn = 0;
    int escrituras = 0;
    QStringList pasos;
};

inline lib::InteraccionConsolidacion interaccionConsolidacion(ListaPrueba& lista, DialogosConsolidacion& d)
{
    lib::InteraccionConsolidacion io;
    responderLinea(io, lista, d);
    io.ajusteDifCambio = [&d](lib::Monto& v, lib::Decimal& t) {
        ++d.vecesCambio;
        v = d.valorUS;
        t = d.trm;
    };
    io.antesDeEscribir = [&d](const QString& paso) {
        ++d.escrituras;
        d.pasos << paso;
        if (d.fallarEn == d.escrituras)
            throw lib::ErrorBD(lib::TipoErrorBD::Otro, QString(), QStringLiteral("fallo inyectado en ") + paso);
    };
    return io;
}

inline void abrirBaseDeConsolidacion(lib::Conexion& c)
{
    abrirBaseNueva(c);
    sembrarConsolidacion(c);
    reiniciarPrueba();
}

// The rows of CONSOLIDACION and ACTIVOFIJO as texts, to compare a table
// before and after.
inline QStringList foto(lib::Conexion& c, const QString& sql)
{
    const lib::Recordset r = c.consultar(sql);
    QStringList l;
    for (int f = 0; f < r.cantidad(); ++f) {
        QStringList t;
        for (int k = 0; k < r.columnas(); ++k)
            t << r.valor(f, k).toString();
        l << t.join(QLatin1Char('|'));
    }
    return l;
}
inline QStringList fotoConsolidacion(lib::Conexion& c)
{
    return foto(c, QStringLiteral("SELECT * FROM CONSOLIDACION ORDER BY EmpresaC, Empresa, Usuario, Linea"));
}
inline QStringList fotoActivos(lib::Conexion& c)
{
    return foto(c, QStringLiteral("SELECT * FROM ACTIVOFIJO ORDER BY Empresa, Serial"));
}

// The counterpart voucher's rows, one text each:
// "Linea/Grupo Cuenta CentroCosto debito credito Serial TipoMov".
inline QStringList filasDe(lib::Conexion& c, const QString& empresa = QStringLiteral("S-1"))
{
    const lib::Recordset r = c.consultar(
        QStringLiteral("SELECT Linea, GrupoLinea, Cuenta, CentroCosto, ValorDebito, ValorCredito, Serial, TipoMovActivo "
                       "FROM CONSOLIDACION WHERE EmpresaC = 'J-1' AND Empresa = ? AND Usuario = 'ANA' ORDER BY Linea"),
        {empresa});
    QStringList l;
    for (int f = 0; f < r.cantidad(); ++f)
        l << QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8")
                 .arg(r.valor(f, 0).toInt())
                 .arg(r.valor(f, 1).toInt())
                 .arg(r.valor(f, 2).toString().trimmed(), r.valor(f, 3).toString().trimmed(),
                      lib::Monto::desdeCentimosVariant(r.valor(f, 4)).value_or(lib::Monto()).toString(),
                      lib::Monto::desdeCentimosVariant(r.valor(f, 5)).value_or(lib::Monto()).toString(),
                      r.valor(f, 6).toString().trimmed())
                 .arg(r.valor(f, 7).toInt());
    return l;
}

} // namespace prueba
