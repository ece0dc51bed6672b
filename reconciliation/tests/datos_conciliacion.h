#pragma once
// Fixture of the reconciliation tests: the ledger tests' group J-1 with a
// bank account 1102001 (flagged as one), the session working in July 2020,
// ledger lines of the account inserted as the journal leaves them, and
// statement workbooks written with libxlsxwriter.

#include <QDate>
#include <QVariant>
#include <xlsxwriter.h>

#include "ledgers/tests/datos_prueba.h"
#include "reconciliation/procedimientos.h"

namespace prueba {

inline const QString kBanco = QStringLiteral("1102001");

inline void abrirBaseDeConciliacion(lib::Conexion& c)
{
    abrirBaseDeLibros(c);
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, CuentaBanco) "
                              "VALUES (?, 'BANCO MERCANTIL', '1102', 5, 0, 1)"),
               {kBanco});
    lib::sesion().MesProceso = 7;
    lib::sesion().AnoProceso = 2020;
}

// One ledger line of the bank account: the amount in cents, debit when
// positive; voucher 010 `numero`, line `linea`.
inline void libro(lib::Conexion& c, const QString& numero, int linea, const QDate& fecha, const QString& documento,
                  qint64 centimos, int conciliado = 0, const QString& empresa = QStringLiteral("J-1"))
{
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, TipoDocumento, Documento, Tercero, ValorDebito, ValorCredito, Descripcion, "
                              "Conciliado) VALUES (?, 'J-1', '010', ?, 'ANA', ?, ?, ?, 'FC', ?, 'T1', ?, ?, 'PAGO', ?)"),
               {empresa, numero, linea, kBanco, fecha, documento, centimos > 0 ? centimos : 0, centimos < 0 ? -centimos : 0,
                conciliado});
}

inline int conciliado(lib::Conexion& c, const QString& numero, int linea = 1)
{
    return c.valor(QStringLiteral("SELECT Conciliado FROM MOVIMIENTO WHERE NumeroComprobante = ? AND Linea = ?"),
                   {numero, linea})
        .toInt();
}

// One statement line straight into the table (Status as given).
inline qint64 estado(lib::Conexion& c, const QDate& fecha, const QString& documento, qint64 centimos, int status = 0,
                     const QString& linea = QStringLiteral("1"))
{
    c.ejecutar(QStringLiteral("INSERT INTO Conciliacion (Empresa, Matriz, Fecha, TipoDocumento, Documento, Cuenta, "
                              "Descripcion, Valor, Linea, Ocurrencia, Status) "
                              "VALUES ('J-1', 'J-1', ?, 'FC', ?, ?, 'EXTRACTO', ?, ?, "
                              "(SELECT COUNT(*) + 1 FROM Conciliacion), ?)"),
               {fecha, documento, kBanco, centimos, linea, status});
    return c.valor(QStringLiteral("SELECT MAX(Id) FROM Conciliacion")).toLongLong();
}

inline int status(lib::Conexion& c, qint64 id)
{
    return c.valor(QStringLiteral("SELECT Status FROM Conciliacion WHERE Id = ?"), {id}).toInt();
}

// A cell of a workbook row: an invalid QVariant is an empty cell, a QDate a
// date cell, a double a number, anything else a text.
using FilaXlsx = QVector<QVariant>;

inline const FilaXlsx kEncabezado = {QStringLiteral("FECHA"), QStringLiteral("TIPODOCUMENTO"), QStringLiteral("DOCUMENTO"),
                                     QStringLiteral("DESCRIPCION"), QStringLiteral("VALOR")};

inline QString escribirXlsx(const QString& nombre, const QString& hoja, const QVector<FilaXlsx>& filas)
{
    const QString ruta = carpetaTemporal() + QLatin1Char('/') + nombre;
    lxw_workbook* w = workbook_new(ruta.toUtf8().constData());
    lxw_worksheet* s = workbook_add_worksheet(w, hoja.toUtf8().constData());
    workbook_add_worksheet(w, "Hoja2");
    lxw_format* f = workbook_add_format(w);
    format_set_num_format(f, "dd/mm/yyyy");
    for (int r = 0; r < filas.size(); ++r)
        for (int k = 0; k < filas[r].size(); ++k) {
            const QVariant& v = filas[r][k];
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(s, r, lxw_col_t(k), &dt, f);
            } else if (v.typeId() == QMetaType::Double) {
                worksheet_write_number(s, r, lxw_col_t(k), v.toDouble(), nullptr);
            } else {
                worksheet_write_string(s, r, lxw_col_t(k), v.toString().toUtf8().constData(), nullptr);
            }
        }
    workbook_close(w);
    return ruta;
}

} // namespace prueba
