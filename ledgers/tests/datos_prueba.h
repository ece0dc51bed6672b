#pragma once
// Fixture of the ledger tests: a fresh database, companies, accounts and
// third parties inserted as rows, ledger lines inserted straight into
// MOVIMIENTO (as the journal's approval leaves them), boxes recorded
// instead of shown, and a session in the head company.

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "database/conexion.h"
#include "database/monto.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/administrador.h"
#include "testkit/prueba.h"

namespace prueba {

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

// A company row; a head company when matriz is its own code. mes 0: no
// closing month.
inline void empresa(lib::Conexion& c, const QString& codigo, const QString& matriz, const QString& nombre, int mes = 12)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, ?, ?)"),
               {codigo, nombre, codigo == matriz ? 1 : 0, matriz, mes > 0 ? QVariant(mes) : QVariant(QMetaType(QMetaType::Int))});
}

inline void cuenta(lib::Conexion& c, const QString& codigo, const QString& nombre, bool padre = false)
{
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', ?, ?)"),
               {codigo, nombre, padre ? 1 : 5, padre ? 1 : 0});
}

inline void tercero(lib::Conexion& c, const QString& codigo, const QString& nombre)
{
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
               {codigo, nombre});
}

// One posted line. Amounts in whole units; a positive amount is a debit,
// a negative one a credit.
struct Linea {
    QString empresa = QStringLiteral("J-1");
    QString tipo = QStringLiteral("010");
    QString numero = QStringLiteral("1");
    int linea = 1;
    QString cuenta = QStringLiteral("1101");
    QDate fecha;
    QString tercero = QStringLiteral("T1");
    qint64 monto = 0;
    QString descripcion = QStringLiteral("LINEA");
    QString tipoDocumento = QStringLiteral("FC");
    QString documento = QStringLiteral("A-1");
    QString usuario = QStringLiteral("ANA");
    QString empresaConsolidacion = QStringLiteral("0");
    QString documento2 = QStringLiteral(""), documento3 = QStringLiteral("");
    QDate fechaDoc;
    QString matriz = QStringLiteral("J-1");
    QString tipoConsolidacion = QStringLiteral("0"), numeroConsolidacion = QStringLiteral("0");
    QDateTime fechaCreacion;   // null: none
    QString centroCosto = QStringLiteral("*");
};

inline void linea(lib::Conexion& c, const Linea& l)
{
    const lib::Monto m = lib::Monto::unidades(l.monto < 0 ? -l.monto : l.monto);
    const lib::Monto cero;
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                              "Cuenta, Fecha, TipoDocumento, Documento, Documento2, Documento3, Tercero, CentroCosto, "
                              "ValorDebito, ValorCredito, Descripcion, EmpresaConsolidacion, Fechadoc, "
                              "TipoComprobanteConsolidacion, NumeroComprobanteConsolidacion, FechaCreacion) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {l.empresa, l.matriz, l.tipo, l.numero, l.usuario, l.linea, l.cuenta, l.fecha, l.tipoDocumento, l.documento,
                l.documento2, l.documento3, l.tercero, l.centroCosto, QVariant::fromValue(l.monto >= 0 ? m : cero),
                QVariant::fromValue(l.monto < 0 ? m : cero), l.descripcion, l.empresaConsolidacion,
                l.fechaDoc.isValid() ? QVariant(l.fechaDoc) : QVariant(QMetaType(QMetaType::QDate)), l.tipoConsolidacion,
                l.numeroConsolidacion,
                l.fechaCreacion.isValid() ? QVariant(l.fechaCreacion) : QVariant(QMetaType(QMetaType::QDateTime))});
}

// Lets lines name catalogue rows that do not exist (the rows the ledgers'
// joins drop): the foreign keys of MOVIMIENTO are set aside.
inline void sinClavesForaneas(lib::Conexion& c)
{
    if (c.motor() == lib::Motor::SQLite) {
        c.ejecutar(QStringLiteral("PRAGMA foreign_keys = OFF"));
        return;
    }
    for (const char* k : {"Comprobante", "Cuenta", "Documento", "Tercero", "Centro"})
        c.ejecutar(QStringLiteral("ALTER TABLE MOVIMIENTO DROP CONSTRAINT FK_MOVIMIENTO_%1").arg(QLatin1String(k)));
}

// The session in a company, working in March 2025.
inline void sesionEn(const QString& empresa, const QString& matriz, const QString& nombre)
{
    lib::Sesion& s = lib::sesion();
    s.EmpresaActual = empresa;
    s.MatrizActual = matriz;
    s.NombreEmpresaActual = nombre;
    s.CodigoEmpresaEncabezado = empresa;
    s.NombreMatrizActual = QStringLiteral("COMERCIAL LIBRANTA");
    s.TelefonoEmpresaActual = QStringLiteral("0212-5550000");
    s.DireccionEmpresaActual = QStringLiteral("AV. URDANETA, CARACAS");
    s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    s.UsuarioActual = QStringLiteral("ADMIN");
    s.NombreUsuarioActual = QStringLiteral("ADMINISTRADOR");
    s.MesProceso = 3;
    s.AnoProceso = 2025;
}

// A fresh database with the group J-1 (head, closing in December), its
// branch S-1, the chart and third parties of the ledger tests, messages
// recorded and the session in J-1.
inline void abrirBaseDeLibros(lib::Conexion& c)
{
    abrirBaseNueva(c);
    reiniciarPrueba();
    empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA"));
    empresa(c, QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("LIBRANTA VALENCIA"));
    cuenta(c, QStringLiteral("1"), QStringLiteral("ACTIVO"), true);
    cuenta(c, QStringLiteral("1101"), QStringLiteral("CAJA"));
    cuenta(c, QStringLiteral("1102"), QStringLiteral("BANCOS"));
    cuenta(c, QStringLiteral("2101"), QStringLiteral("PROVEEDORES"));
    tercero(c, QStringLiteral("T1"), QStringLiteral("ALFA"));
    tercero(c, QStringLiteral("T2"), QStringLiteral("BETA"));
    usuario(c, QStringLiteral("ADMIN"), QStringLiteral("SISTEMAS"));
    sesionEn(QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("COMERCIAL LIBRANTA"));
}

inline void cerrarBaseDeLibros(lib::Conexion& c)
{
    lib::Mensajes::modoNormal();
    c.cerrar();
}

} // namespace prueba
