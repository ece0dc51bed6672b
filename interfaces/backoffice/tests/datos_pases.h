#pragma once
// The fixture of the tests of the purchase, transfer and cost-of-sales
// passes: an accounting database with the head company J-1, its branch
// S-1, the accounts and third parties of the demonstration account map,
// the administrator ADMIN; beside it a back-office database (the same
// engine) with the demonstration documents of December 2026 and the map.

#include "database/conexion.h"
#include "interfaces/backoffice/baseoficina.h"
#include "interfaces/backoffice/compras.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

namespace prueba {

inline const QDate kMesOficina(2026, 12, 1);

inline void abrirBasesDePases(lib::Conexion& c, lib::Conexion& o)
{
    abrirBaseNueva(c);
    lib::Mensajes::modoPrueba();
    lib::reiniciarSesion();
    for (const char* e : {"J-1", "S-1"})
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, ?, ?, 'J-1', 12)"),
                   {QLatin1String(e), QStringLiteral("EMPRESA ") + QLatin1String(e), QLatin1String(e) == QLatin1String("J-1") ? 1 : 0});
    for (const auto& [codigo, nombre] : lib::cuentasDemoOficina(QStringLiteral("S-1")))
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) VALUES (?, ?, '0', 5, 0)"),
                   {codigo, nombre});
    for (const auto& [codigo, nombre] : lib::tercerosDemoOficina())
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {codigo, nombre});
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES ('ADMIN', 'ADMIN', 1)"));
    if (c.valor(QStringLiteral("SELECT COUNT(*) FROM GRUPOS WHERE CodGrupo = 'SISTEMAS'")).toLongLong() == 0)
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo) VALUES ('SISTEMAS', 'SISTEMAS')"));
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADMIN', 'SISTEMAS')"));

    abrirBaseNueva(o, false);
    lib::crearEsquemaOficina(o);
    lib::cargarDemoOficina(o, QStringLiteral("S-1"), kMesOficina);
}

// The parameters of a pass over the whole month at the head company.
inline lib::ParametrosPase parametrosPase(const QString& empresa = QStringLiteral("J-1"))
{
    lib::ParametrosPase p;
    p.desde = kMesOficina;
    p.hasta = QDate(2026, 12, 31);
    p.empresaActual = empresa;
    p.matrizActual = QStringLiteral("J-1");
    p.usuario = QStringLiteral("ADMIN");
    p.equipo = QStringLiteral("EQUIPO1");
    p.direccionIp = QStringLiteral("10.0.0.1");
    p.hoy = QDate(2026, 12, 20);
    return p;
}

inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& v = {}) { return c.valor(sql, v).toLongLong(); }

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
