// The group the simulated office works in, inserted as rows the way the
// tests' fixtures insert theirs: the companies, the settings row, a chart
// of accounts with codes of every level, three cost centres and the split
// of the expense account over them, the voucher type and one user per
// workstation in a group of his own.

#include <QDate>

#include "tools/carga/carga.h"

namespace carga {

QString usuarioDe(int estacion) { return QStringLiteral("E%1").arg(estacion, 2, 10, QLatin1Char('0')); }

QString empresaDe(int estacion) { return kEmpresas[(estacion - 1) % kEmpresas.size()]; }

namespace {

void empresas(lib::Conexion& c)
{
    const QStringList cxc{QStringLiteral("11020101"), QStringLiteral("11020102"), QStringLiteral("11020103")};
    for (int i = 0; i < kEmpresas.size(); ++i) {
        const QString& e = kEmpresas[i];
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, CuentaPorCobrar, Status, "
                                  "Direccion, Telefono1) VALUES (?, ?, ?, ?, 12, 2025, ?, 1, 'AV. URDANETA', '0212-5550000')"),
                   {e, QStringLiteral("EMPRESA ") + e, e == kMatriz ? 1 : 0, kMatriz, cxc[i]});
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial) VALUES (?, ?, '*')"), {e, kMatriz});
    }
    c.ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa, UtilidadEjercicio, PerdidaEjercicio) "
                              "VALUES (8, 'RIF', '33010201', '33010301')"));
}

void catalogo(lib::Conexion& c)
{
    const struct {
        const char* codigo;
        const char* nombre;
    } cuentas[] = {
        {"1", "ACTIVO"}, {"11", "ACTIVO CIRCULANTE"}, {"1101", "DISPONIBLE"}, {"110101", "CAJA"},
        {"11010101", "CAJA PRINCIPAL"}, {"110102", "BANCOS"}, {"11010201", "BANCO UNO"}, {"1102", "EXIGIBLE"},
        {"110201", "CUENTAS POR COBRAR DEL GRUPO"}, {"11020101", "CXC J-1"}, {"11020102", "CXC S-1"},
        {"11020103", "CXC S-2"},
        {"2", "PASIVO"}, {"21", "PASIVO CIRCULANTE"}, {"2101", "CUENTAS POR PAGAR"}, {"210101", "PROVEEDORES"},
        {"21010101", "PROVEEDORES NACIONALES"}, {"2102", "RETENCIONES"}, {"210201", "RETENCIONES POR PAGAR"},
        {"21020101", "ISLR RETENIDO"}, {"21020102", "IVA RETENIDO"},
        {"3", "PATRIMONIO"}, {"33", "RESULTADOS"}, {"3301", "RESULTADOS"}, {"330102", "UTILIDAD DEL EJERCICIO"},
        {"33010201", "UTILIDAD DEL EJERCICIO"}, {"330103", "PERDIDA DEL EJERCICIO"}, {"33010301", "PERDIDA DEL EJERCICIO"},
        {"4", "INGRESOS"}, {"41", "INGRESOS OPERACIONALES"}, {"4101", "VENTAS"}, {"410101", "VENTAS NACIONALES"},
        {"41010101", "VENTAS DE MERCANCIA"},
        {"6", "GASTOS"}, {"61", "GASTOS OPERACIONALES"}, {"6101", "GASTOS DE ADMINISTRACION"},
        {"610102", "GASTOS GENERALES"}, {"61010201", "GASTOS GENERALES"},
    };
    for (const auto& k : cuentas) {
        const QString codigo = QLatin1String(k.codigo);
        const int n = int(codigo.size());
        const bool detalle = n == 8;
        const int nivel = n == 1 ? 1 : n == 2 ? 2 : n == 4 ? 3 : n == 6 ? 4 : 5;
        const QString padre = n == 1 ? QStringLiteral("0") : codigo.left(n == 2 ? 1 : n - 2);
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status, CentroDeCosto) "
                                  "VALUES (?, ?, ?, ?, ?, 1, ?)"),
                   {codigo, QString::fromUtf8(k.nombre), padre, nivel, detalle ? 0 : 1, codigo == kGastos ? 1 : 0});
    }
    for (const char* cc : {"C1", "C2", "C3"})
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"),
                   {QLatin1String(cc), QStringLiteral("CENTRO ") + QLatin1String(cc)});
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                              "(?, 'C1', 50), (?, 'C2', 30), (?, 'C3', 20)"),
               {kGastos, kGastos, kGastos});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, Status) VALUES (?, 'DIARIO', 0, 1)"), {kTipo});
}

void usuarios(lib::Conexion& c, int estaciones)
{
    for (int k = 1; k <= estaciones; ++k) {
        const QString u = usuarioDe(k);
        const QString grupo = QStringLiteral("G") + u;
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES (?, ?, 1)"),
                   {u, QStringLiteral("USUARIO ") + u});
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo, MostrarUltMov, IncTerceroMov) VALUES (?, ?, 0, 0)"),
                   {grupo, grupo});
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {u, grupo});
    }
}

} // namespace

void sembrar(lib::Conexion& c, int estaciones)
{
    lib::Transaccion t(c);
    empresas(c);
    catalogo(c);
    usuarios(c, estaciones);
    t.confirmar();
}

} // namespace carga
