#pragma once
// Fixture of the book tests: the ledger fixture's group (head company J-1,
// branch S-1, third parties T1 ALFA and T2 BETA), the accounts of every
// purchase-book and sales-book class, and vouchers posted through the
// ledger writer as the journal, the '006' withholding posting and the
// interfaces leave them. Amounts in cents.

#include <QDate>
#include <QVector>

#include "database/movimiento.h"
#include "ledgers/tests/datos_prueba.h"

namespace prueba {

// An account of the chart with its purchase-book and sales-book classes.
inline void cuentaLibro(lib::Conexion& c, const QString& codigo, const QString& nombre, int compras, int ventas)
{
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, ManejaDoc, "
                              "CuentaLibroCompras, CuentaLibroVentas) VALUES (?, ?, '0', 5, 0, 1, ?, ?)"),
               {codigo, nombre, compras, ventas});
}

// One line of a voucher: debit and credit in cents, rates as text.
struct Asiento {
    QString cuenta;
    qint64 debito = 0, credito = 0;
    QString tipoDocumento = QStringLiteral("*");
    QString documento, documento2, documento3;
    QString tasa = QStringLiteral("0"), tasa2 = QStringLiteral("0");
    QString tercero;       // empty: the voucher's
};

struct Comprobante {
    QString empresa = QStringLiteral("J-1");
    QString tipo = QStringLiteral("010");
    QString numero = QStringLiteral("1");
    QDate fecha;
    QString tercero = QStringLiteral("T1");
    QDate fechaDoc;        // null: none
    QVector<Asiento> lineas;
};

// Posts the voucher through the ledger writer (refused unless it balances).
inline void postear(lib::Conexion& c, const Comprobante& v)
{
    QVector<lib::LineaMovimiento> ls;
    int n = 0;
    for (const Asiento& a : v.lineas) {
        lib::LineaMovimiento l;
        l.Empresa = v.empresa;
        l.Matriz = QStringLiteral("J-1");
        l.TipoComprobante = v.tipo;
        l.NumeroComprobante = v.numero;
        l.Usuario = QStringLiteral("ADMIN");
        l.Linea = ++n;
        l.GrupoLinea = n;
        l.Cuenta = a.cuenta;
        l.Fecha = v.fecha;
        l.TipoDocumento = a.tipoDocumento;
        l.Documento = a.documento;
        l.Documento2 = a.documento2;
        l.Documento3 = a.documento3;
        l.Tercero = a.tercero.isEmpty() ? v.tercero : a.tercero;
        l.ValorDebito = lib::Monto::centimos(a.debito);
        l.ValorCredito = lib::Monto::centimos(a.credito);
        l.PorcentajeImpuesto = *lib::Decimal::parse(a.tasa);
        l.PorcentajeImpuesto2 = *lib::Decimal::parse(a.tasa2);
        if (v.fechaDoc.isValid())
            l.Fechadoc = v.fechaDoc;
        ls.push_back(l);
    }
    lib::escribirMovimientos(c, ls);
}

// The chart of the books: purchase classes 1-5, sales classes 1-4, 6, 8, 9.
inline void planDeLibros(lib::Conexion& c)
{
    cuentaLibro(c, QStringLiteral("1105"), QStringLiteral("IVA IMPORTACIONES"), 1, 0);
    cuentaLibro(c, QStringLiteral("1106"), QStringLiteral("IVA CREDITO FISCAL"), 2, 0);
    cuentaLibro(c, QStringLiteral("1107"), QStringLiteral("IVA CREDITO FISCAL REDUCIDO"), 3, 0);
    cuentaLibro(c, QStringLiteral("240810"), QStringLiteral("RETENCION IVA POR PAGAR"), 4, 0);
    cuentaLibro(c, QStringLiteral("240811"), QStringLiteral("RETENCION IVA REDUCIDA"), 5, 0);
    cuentaLibro(c, QStringLiteral("220501"), QStringLiteral("PROVEEDORES"), 0, 0);
    cuentaLibro(c, QStringLiteral("5101"), QStringLiteral("COMPRAS"), 0, 0);
    cuentaLibro(c, QStringLiteral("2105"), QStringLiteral("IVA DEBITO FISCAL"), 0, 1);
    cuentaLibro(c, QStringLiteral("2106"), QStringLiteral("IVA DEBITO FISCAL REDUCIDO"), 0, 2);
    cuentaLibro(c, QStringLiteral("2107"), QStringLiteral("IVA DEVOLUCIONES"), 0, 3);
    cuentaLibro(c, QStringLiteral("2108"), QStringLiteral("IVA DEVOLUCIONES REDUCIDO"), 0, 4);
    cuentaLibro(c, QStringLiteral("4101"), QStringLiteral("VENTAS"), 0, 0);
    cuentaLibro(c, QStringLiteral("4102"), QStringLiteral("VENTAS NO GRAVADAS"), 0, 6);
    cuentaLibro(c, QStringLiteral("4103"), QStringLiteral("DEVOLUCION VENTAS NO GRAVADAS"), 0, 9);
    cuentaLibro(c, QStringLiteral("4104"), QStringLiteral("DESCUENTOS EN VENTAS"), 0, 5);
    cuentaLibro(c, QStringLiteral("1108"), QStringLiteral("IVA RETENIDO POR CLIENTES"), 0, 8);
    cuentaLibro(c, QStringLiteral("1201"), QStringLiteral("CLIENTES"), 0, 0);
    tercero(c, QStringLiteral("T3"), QStringLiteral("GAMMA IMPORT"));
    // Each company's own address and phone, other than the session's.
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Direccion = ?, Telefono1 = ? WHERE Codigo = ?"),
               {QStringLiteral("AV. BOLIVAR 12, CARACAS"), QStringLiteral("0212-5551111"), QStringLiteral("J-1")});
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Direccion = ?, Telefono1 = ? WHERE Codigo = ?"),
               {QStringLiteral("CALLE 100, VALENCIA"), QStringLiteral("0241-8880000"), QStringLiteral("S-1")});
}

// The purchases of March 2025: an invoice withheld, an invoice with a
// reduced part, an import, an exempt invoice, a credit note withheld, the
// withholding of a February invoice, a branch invoice, an April voucher of
// a March document, and an opening line on an IVA account.
inline void comprasDeMarzo(lib::Conexion& c)
{
    using A = Asiento;
    const QString FC = QStringLiteral("FC"), FR = QStringLiteral("FR"), NC = QStringLiteral("NC"),
                  CN = QStringLiteral("CN"), FE = QStringLiteral("FE");
    postear(c, {.numero = "1", .fecha = {2025, 3, 5}, .fechaDoc = {2025, 2, 27},
                .lineas = {A{.cuenta = "5101", .debito = 100000},
                           A{.cuenta = "1106", .debito = 16000, .tipoDocumento = FC, .documento = "A-100", .tasa = "16"},
                           A{.cuenta = "220501", .credito = 116000, .tipoDocumento = FC, .documento = "A-100"}}});
    postear(c, {.tipo = "006", .numero = "1", .fecha = {2025, 3, 6}, .fechaDoc = {2025, 2, 27},
                .lineas = {A{.cuenta = "240810", .credito = 12000, .tipoDocumento = FR, .documento = "A-100", .tasa = "16", .tasa2 = "8"},
                           A{.cuenta = "220501", .debito = 12000, .tipoDocumento = FR, .documento = "A-100", .tasa = "16", .tasa2 = "8"}}});
    postear(c, {.numero = "2", .fecha = {2025, 3, 10}, .tercero = "T2", .fechaDoc = {2025, 3, 8},
                .lineas = {A{.cuenta = "5101", .debito = 70000},
                           A{.cuenta = "1106", .debito = 8000, .tipoDocumento = FC, .documento = "B-7", .tasa = "16"},
                           A{.cuenta = "1107", .debito = 1600, .tipoDocumento = FC, .documento = "B-7", .tasa = "16", .tasa2 = "8"},
                           A{.cuenta = "220501", .credito = 79600, .tipoDocumento = FC, .documento = "B-7"}}});
    postear(c, {.numero = "3", .fecha = {2025, 3, 12}, .tercero = "T3",
                .lineas = {A{.cuenta = "5101", .debito = 200000},
                           A{.cuenta = "1105", .debito = 32000, .tipoDocumento = FC, .documento = "IMP-1",
                             .documento2 = "PL-55", .documento3 = "EXP-9", .tasa = "16"},
                           A{.cuenta = "220501", .credito = 232000, .tipoDocumento = FC, .documento = "IMP-1"}}});
    postear(c, {.numero = "4", .fecha = {2025, 3, 15},
                .lineas = {A{.cuenta = "5101", .debito = 30000},
                           A{.cuenta = "220501", .credito = 30000, .tipoDocumento = FE, .documento = "E-5"}}});
    postear(c, {.numero = "5", .fecha = {2025, 3, 20}, .tercero = "T2",
                .lineas = {A{.cuenta = "220501", .debito = 11600, .tipoDocumento = CN, .documento = "NC-3"},
                           A{.cuenta = "5101", .credito = 10000},
                           A{.cuenta = "1106", .credito = 1600, .tipoDocumento = CN, .documento = "NC-3", .tasa = "16"}}});
    postear(c, {.tipo = "006", .numero = "2", .fecha = {2025, 3, 21}, .tercero = "T2",
                .lineas = {A{.cuenta = "240810", .debito = 1200, .tipoDocumento = NC, .documento = "NC-3", .documento2 = "B-7"},
                           A{.cuenta = "220501", .credito = 1200, .tipoDocumento = NC, .documento = "NC-3"}}});
    postear(c, {.tipo = "006", .numero = "3", .fecha = {2025, 3, 22},
                .lineas = {A{.cuenta = "240810", .credito = 3000, .tipoDocumento = FR, .documento = "OLD-1"},
                           A{.cuenta = "220501", .debito = 3000, .tipoDocumento = FR, .documento = "OLD-1"}}});
    postear(c, {.empresa = "S-1", .numero = "1", .fecha = {2025, 3, 25},
                .lineas = {A{.cuenta = "5101", .debito = 10000},
                           A{.cuenta = "1106", .debito = 1600, .tipoDocumento = FC, .documento = "S-9", .tasa = "16"},
                           A{.cuenta = "220501", .credito = 11600, .tipoDocumento = FC, .documento = "S-9"}}});
    postear(c, {.numero = "7", .fecha = {2025, 4, 2}, .tercero = "T2", .fechaDoc = {2025, 3, 28},
                .lineas = {A{.cuenta = "5101", .debito = 5000},
                           A{.cuenta = "1106", .debito = 800, .tipoDocumento = FC, .documento = "B-9", .tasa = "16"},
                           A{.cuenta = "220501", .credito = 5800, .tipoDocumento = FC, .documento = "B-9"}}});
    postear(c, {.tipo = "999", .numero = "1", .fecha = {2025, 3, 1},
                .lineas = {A{.cuenta = "1106", .debito = 50000, .tipoDocumento = FC, .documento = "SALDO", .tasa = "16"},
                           A{.cuenta = "220501", .credito = 50000}}});
}

// The sales of March 2025 booked in the ledger: sales at 16, 12, the
// reduced 8 and 9, returns of both classes, a withholding, sales of the
// exempt branch S-1, a non-fiscal ('007') voucher, a discount line, a sale
// on the last day.
inline void ventasDeMarzo(lib::Conexion& c)
{
    using A = Asiento;
    const QString FV = QStringLiteral("FV"), NC = QStringLiteral("NC"), RC = QStringLiteral("RC");
    c.ejecutar(QStringLiteral("UPDATE EMPRESA SET ExcentaDeImpuesto = 1 WHERE Codigo = 'S-1'"));
    postear(c, {.tipo = "016", .numero = "1", .fecha = {2025, 3, 3},
                .lineas = {A{.cuenta = "1201", .debito = 116000},
                           A{.cuenta = "4101", .credito = 100000},
                           A{.cuenta = "2105", .credito = 16000, .tipoDocumento = FV, .documento = "F-1",
                             .documento2 = "SER1", .documento3 = "Z10", .tasa = "16"}}});
    postear(c, {.tipo = "016", .numero = "2", .fecha = {2025, 3, 4}, .tercero = "T2",
                .lineas = {A{.cuenta = "1201", .debito = 112000},
                           A{.cuenta = "4101", .credito = 100000},
                           A{.cuenta = "2105", .credito = 12000, .tipoDocumento = FV, .documento = "F-2", .tasa = "12"}}});
    postear(c, {.tipo = "016", .numero = "3", .fecha = {2025, 3, 5}, .tercero = "T2",
                .lineas = {A{.cuenta = "1201", .debito = 21700},
                           A{.cuenta = "4101", .credito = 20000},
                           A{.cuenta = "2106", .credito = 800, .tipoDocumento = FV, .documento = "F-3", .tasa = "16", .tasa2 = "8"},
                           A{.cuenta = "2106", .credito = 900, .tipoDocumento = FV, .documento = "F-4", .tasa = "12", .tasa2 = "9"}}});
    postear(c, {.tipo = "016", .numero = "4", .fecha = {2025, 3, 6},
                .lineas = {A{.cuenta = "2105", .debito = 1600, .tipoDocumento = NC, .documento = "NC-1",
                             .documento2 = "SER1", .documento3 = "F-1", .tasa = "16"},
                           A{.cuenta = "2107", .debito = 1200, .tipoDocumento = NC, .documento = "NC-2", .documento3 = "F-2", .tasa = "12"},
                           A{.cuenta = "4101", .debito = 20000},
                           A{.cuenta = "1201", .credito = 22800}}});
    postear(c, {.tipo = "016", .numero = "5", .fecha = {2025, 3, 10},
                .lineas = {A{.cuenta = "1108", .debito = 3000, .tipoDocumento = RC, .documento = "20250300000001", .documento2 = "F-1"},
                           A{.cuenta = "4104", .debito = 500},
                           A{.cuenta = "1201", .credito = 3500}}});
    postear(c, {.empresa = "S-1", .tipo = "016", .numero = "1", .fecha = {2025, 3, 12},
                .lineas = {A{.cuenta = "1201", .debito = 50000},
                           A{.cuenta = "4102", .credito = 50000, .tipoDocumento = FV, .documento = "F-9"}}});
    postear(c, {.empresa = "S-1", .tipo = "016", .numero = "2", .fecha = {2025, 3, 13},
                .lineas = {A{.cuenta = "4103", .debito = 5000, .tipoDocumento = NC, .documento = "NC-9", .documento2 = "F-9"},
                           A{.cuenta = "1201", .credito = 5000}}});
    postear(c, {.tipo = "016", .numero = "6", .fecha = {2025, 3, 14},
                .lineas = {A{.cuenta = "1201", .debito = 10000},
                           A{.cuenta = "4102", .credito = 10000, .tipoDocumento = FV, .documento = "F-5"}}});
    postear(c, {.tipo = "007", .numero = "1", .fecha = {2025, 3, 15},
                .lineas = {A{.cuenta = "1201", .debito = 11600},
                           A{.cuenta = "4101", .credito = 10000},
                           A{.cuenta = "2105", .credito = 1600, .tipoDocumento = FV, .documento = "NF-1", .tasa = "16"}}});
    postear(c, {.tipo = "016", .numero = "7", .fecha = {2025, 3, 31}, .tercero = "T2",
                .lineas = {A{.cuenta = "1201", .debito = 23200},
                           A{.cuenta = "4101", .credito = 20000},
                           A{.cuenta = "2105", .credito = 3200, .tipoDocumento = FV, .documento = "F-6", .tasa = "16"}}});
}

} // namespace prueba

namespace prueba {

// A row of a book as "Column=value;..." in column order: the named columns
// whose value is not empty, not blank and not zero (amounts in cents shown
// as "1160.00", dates "yyyy-MM-dd"), but those of `sin`.
inline QString filaLibro(const lib::Recordset& r, int i, const QStringList& sin = {})
{
    QStringList partes;
    for (int k = 0; k < r.columnas(); ++k) {
        const lib::Columna& col = r.columna(k);
        if (col.nombre.isEmpty() || sin.contains(col.nombre))
            continue;
        const QVariant v = r.valor(i, k);
        QString t;
        if (col.tipo == lib::TipoColumna::Entero64)
            t = v.toLongLong() == 0 ? QString() : lib::Monto::centimos(v.toLongLong()).toString();
        else if (col.tipo == lib::TipoColumna::Fecha)
            t = v.toDate().toString(Qt::ISODate);
        else if (col.tipo == lib::TipoColumna::Numerico)
            t = lib::Decimal::desdeVariant(v).value_or(lib::Decimal()).esCero() ? QString() : v.toString();
        else if (col.tipo == lib::TipoColumna::Entero32)
            t = v.toInt() == 0 ? QString() : v.toString();
        else
            t = v.toString().trimmed();
        if (!t.isEmpty())
            partes << col.nombre + QLatin1Char('=') + t;
    }
    return partes.join(QLatin1Char(';'));
}

inline QStringList filasLibro(const lib::Recordset& r, const QStringList& sin = {})
{
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i)
        l << filaLibro(r, i, sin);
    return l;
}

} // namespace prueba

namespace prueba {

// The daily sales vouchers of the interfaces ('009': the invoice range in
// Documento, the printer's serial in Documento2, the Z report in
// Documento3, '*' as the third party of a day summary) and a customer's
// withholding, in March 2025 (rate set 16): the head office's summary with
// two invoice ranges, exempt sales, a sale at the reduced 8 %, a return; a
// customer's invoice and its exempt part on the same printer; a customer's
// return; the store S-1's summary (on the store's third party of the
// buyers who are not taxpayers) and a customer invoice of the store.
inline void ventasFiscalesDeMarzo(lib::Conexion& c)
{
    tercero(c, QStringLiteral("999999999"), QStringLiteral("NO CONTRIBUYENTE"));
    using A = Asiento;
    const QString FV = QStringLiteral("FV"), NC = QStringLiteral("NC"), RC = QStringLiteral("RC");
    auto linea = [&](const char* cuenta, qint64 debito, qint64 credito, const char* documento, const char* tasa,
                     const char* tercero = "*", const char* tasa2 = "0") {
        return A{.cuenta = cuenta, .debito = debito, .credito = credito, .tipoDocumento = FV, .documento = documento,
                 .documento2 = "Z1A", .documento3 = "101", .tasa = tasa, .tasa2 = tasa2, .tercero = tercero};
    };
    postear(c, {.tipo = "009", .numero = "1", .fecha = {2025, 3, 3}, .tercero = "*",
                .lineas = {linea("2105", 0, 16000, "00001-00050", "16"), linea("2105", 0, 3200, "00051-00060", "16"),
                           linea("4102", 0, 5000, "00051-00060", "0"), linea("2105", 0, 1600, "00061-00061", "16", "T1"),
                           linea("4102", 0, 2000, "00061-00061", "0", "T1"),
                           linea("2106", 0, 800, "00001-00050", "16", "*", "8"),
                           linea("2105", 1600, 0, "NC-0001-0002", "16"), linea("2107", 320, 0, "NC-0003-0003", "16", "T2"),
                           A{.cuenta = "1201", .debito = 26680}}});
    postear(c, {.tipo = "016", .numero = "11", .fecha = {2025, 3, 5},
                .lineas = {A{.cuenta = "1108", .debito = 1200, .tipoDocumento = RC, .documento = "20250300000009",
                             .documento2 = "00061-00061"},
                           A{.cuenta = "1201", .credito = 1200}}});
    postear(c, {.empresa = "S-1", .tipo = "009", .numero = "1", .fecha = {2025, 3, 3}, .tercero = "*",
                .lineas = {A{.cuenta = "2105", .credito = 8000, .tipoDocumento = FV, .documento = "10001-10020",
                             .documento2 = "Z2B", .documento3 = "55", .tasa = "16", .tercero = "999999999"},
                           A{.cuenta = "2105", .credito = 1600, .tipoDocumento = FV, .documento = "10021-10021",
                             .documento2 = "Z2B", .documento3 = "55", .tasa = "16", .tercero = "T2"},
                           A{.cuenta = "1201", .debito = 9600}}});
}

// A daily sales voucher of August 2018 (rate set 12/10/9/7): the head
// office's sales at 12, 10 and 9 on one printer, a customer's invoices at
// 12 and at 10.
inline void ventasFiscalesDeAgosto2018(lib::Conexion& c)
{
    using A = Asiento;
    auto linea = [](const char* documento, qint64 credito, const char* tasa, const char* tercero = "*") {
        return A{.cuenta = "2105", .credito = credito, .tipoDocumento = "FV", .documento = documento,
                 .documento2 = "Z1A", .documento3 = "200", .tasa = tasa, .tercero = tercero};
    };
    postear(c, {.tipo = "009", .numero = "1", .fecha = {2018, 8, 10}, .tercero = "*",
                .lineas = {linea("00100-00199", 12000, "12"), linea("00100-00199", 1000, "10"),
                           linea("00200-00210", 900, "9"), linea("00211-00211", 1200, "12", "T1"),
                           linea("00212-00212", 1000, "10", "T1"), A{.cuenta = "1201", .debito = 16100}}});
}

// The change of the rate set: a daily sales voucher of the head office on
// 20 August 2018 (100.00 at 12 %) and one on 3 September 2018 (100.00 at
// 16 %), 228.00 keyed in all.
inline void ventasFiscalesDelCambioDeTasas(lib::Conexion& c)
{
    using A = Asiento;
    auto dia = [&](const char* numero, const QDate& fecha, const char* documento, qint64 iva, const char* tasa) {
        postear(c, {.tipo = "009", .numero = numero, .fecha = fecha, .tercero = "*",
                    .lineas = {A{.cuenta = "4101", .credito = 10000, .tipoDocumento = "FV", .documento = documento,
                                 .documento2 = "Z1A", .documento3 = "300", .tasa = tasa},
                               A{.cuenta = "2105", .credito = iva, .tipoDocumento = "FV", .documento = documento,
                                 .documento2 = "Z1A", .documento3 = "300", .tasa = tasa},
                               A{.cuenta = "1201", .debito = 10000 + iva}}});
    };
    dia("2", {2018, 8, 20}, "00300-00300", 1200, "12");
    dia("3", {2018, 9, 3}, "00301-00301", 1600, "16");
}

} // namespace prueba
