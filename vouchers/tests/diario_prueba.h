/*
 * Fills a test database with the master rows that posted vouchers refer to, and inserts voucher
 * lines one at a time. A test opens the database first, calls sembrarDiario once, and then passes
 * a Linea to insertar for each row, changing just the fields that matter to it. Nothing here
 * checks that debits and credits balance; that is left to the caller.
 */
#pragma once
// Posted vouchers written straight into MOVIMIENTO for the voiding and the
// payment print (the journal window that posts them comes with its own
// subsystem): a head company J-1 with branches S-1 and S-2, a few detail
// accounts, two third parties, an adjustment and a depreciation type, a
// payment type, an administrator ANA and a clerk LUIS.

#include <QDate>
#include <QDir>
#include <QTest>
#include <QWidget>

#include "database/monto.h"
#include "vouchers/tests/datos_prueba.h"
#include "testkit/ventanas.h"

namespace prueba {

// One row of MOVIMIENTO, by default an ordinary line of J-1 posted by ANA; tipo and numero start
// empty and have to be set. "*" stands for no document type or no third party. The consolidation
// fields stay at "0" for a company's own line, while a copy in a branch carries there the company,
// type and number of its source voucher.
struct Linea {
    QString empresa = QStringLiteral("J-1");
    QString matriz = QStringLiteral("J-1");
    QString tipo;
    QString numero;
    int linea = 1;
    QString cuenta = QStringLiteral("2101001");
    QDate fecha = QDate(2026, 3, 10);
    qint64 debito = 0;   // cents
    qint64 credito = 0;  // cents
    QString documento = QStringLiteral("*");
    QString tercero = QStringLiteral("*");
    QString usuario = QStringLiteral("ANA");
    QString empresaConsolidacion = QStringLiteral("0");
    QString tipoConsolidacion = QStringLiteral("0");
    QString numeroConsolidacion = QStringLiteral("0");
    int tipoMovActivo = 0;
    QString descripcion = QStringLiteral("PAGO");
};

inline void insertar(lib::Conexion& c, const Linea& l)
{
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, TipoDocumento, Documento, Tercero, ValorDebito, ValorCredito, Descripcion, "
                              "TipoMovActivo, EmpresaConsolidacion, TipoComprobanteConsolidacion, "
                              "NumeroComprobanteConsolidacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.empresa, l.matriz, l.tipo, l.numero, l.usuario, l.linea, l.cuenta, l.fecha, l.documento,
                QStringLiteral("D-%1").arg(l.linea), l.tercero, l.debito, l.credito, l.descripcion, l.tipoMovActivo,
                l.empresaConsolidacion, l.tipoConsolidacion, l.numeroConsolidacion});
}


inline void sembrarDiario(lib::Conexion& c)
{
    empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA"));
    empresa(c, QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
    empresa(c, QStringLiteral("S-2"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA MARACAY"));
    usuario(c, QStringLiteral("ANA"), QStringLiteral("SISTEMAS"));
    usuario(c, QStringLiteral("LUIS"), QStringLiteral("CONTADOR"));
    // The codes matter to the payment print, which looks for an account starting with 11 when a
    // voucher has no cheque line.
    const struct {
        const char* codigo;
        const char* nombre;
    } cuentas[] = {{"1105001", "CAJA PRINCIPAL"},       {"1110101", "BANCO UNO CORRIENTE"}, {"111005001", "BANCO DOS NACIONAL"},
                   {"1505001", "MOBILIARIO"},           {"1592001", "DEPRECIACION ACUMULADA"}, {"2101001", "PROVEEDORES"},
                   {"5105001", "GASTO DE DEPRECIACION"}, {"4705001", "CORRECCION MONETARIA"}};
    for (const auto& k : cuentas)
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                   {QLatin1String(k.codigo), QLatin1String(k.nombre)});
    // The apostrophe in the first name would break any SQL that pastes the name in as text.
    for (const auto& [codigo, nombre] : {std::pair{"J-30000001", "PROVEEDOR O'HARA"}, std::pair{"V-12345678", "ANA PEREZ"}})
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {QLatin1String(codigo), QString::fromUtf8(nombre)});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, AjustePorInflacion, Depreciacion, Egreso, Status) VALUES "
                              "('001', 'DIARIO', 0, 0, 0, 1), ('002', 'EGRESOS HORIZONTAL', 0, 0, 1, 1), "
                              "('045', 'EGRESOS', 0, 0, 1, 1), ('050', 'AJUSTE POR INFLACION', 1, 0, 0, 1), "
                              "('051', 'DEPRECIACION', 0, 1, 0, 1)"));
}

} // namespace prueba
