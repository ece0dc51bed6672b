#include "interfaces/payroll/basenomina.h"

#include <QList>
#include <QPair>

#include "database/conexion.h"

namespace lib {

void crearEsquemaNomina(Conexion& nomina)
{
    const QString guion = QStringLiteral(R"(
CREATE TABLE Empresa (
    IdEmpresa   INTEGER      NOT NULL,
    Nombre      VARCHAR(100) NOT NULL,
    Sucursal    VARCHAR(15)  NOT NULL,
    Matriz      VARCHAR(15)  NOT NULL,
    Tipo        SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_Empresa PRIMARY KEY (IdEmpresa)
);
CREATE TABLE Concepto (
    Codigo             VARCHAR(10)  NOT NULL,
    Descripcion        VARCHAR(100) NOT NULL DEFAULT '',
    EsCuentaPorCobrar  SMALLINT     NOT NULL DEFAULT 0,
    CodigoContable     VARCHAR(12),
    CodigoContableSuc  VARCHAR(12),
    CodigoTercero      VARCHAR(15),
    CONSTRAINT PK_Concepto PRIMARY KEY (Codigo)
);
CREATE TABLE Trabajador (
    Cedula         VARCHAR(15)  NOT NULL,
    CodigoEmpresa  INTEGER      NOT NULL,
    Nombre         VARCHAR(60)  NOT NULL DEFAULT '',
    Apellido       VARCHAR(60)  NOT NULL DEFAULT '',
    Direccion      VARCHAR(200) NOT NULL DEFAULT '',
    Nacionalidad   VARCHAR(1)   NOT NULL DEFAULT 'V',
    DigitoControl  VARCHAR(2),
    TipoCobro      VARCHAR(20)  NOT NULL DEFAULT '',
    CONSTRAINT PK_Trabajador PRIMARY KEY (Cedula, CodigoEmpresa)
);
CREATE TABLE Nomina (
    Cedula         VARCHAR(15)   NOT NULL,
    CodigoEmpresa  INTEGER       NOT NULL,
    TipoDocumento  VARCHAR(2)    NOT NULL,
    FechaInicio    DATE          NOT NULL,
    FechaFin       DATE          NOT NULL,
    Monto          NUMERIC(18,2) NOT NULL DEFAULT 0,
    CodigoBanco    VARCHAR(12)   NOT NULL DEFAULT '',
    InterContable  SMALLINT      NOT NULL DEFAULT 0,
    CONSTRAINT PK_Nomina PRIMARY KEY (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin)
);
CREATE INDEX IX_Nomina_Pendiente ON Nomina (TipoDocumento, InterContable, FechaInicio);
CREATE TABLE MovNomina (
    Cedula          VARCHAR(15)   NOT NULL,
    CodigoEmpresa   INTEGER       NOT NULL,
    TipoDocumento   VARCHAR(2)    NOT NULL,
    FechaInicio     DATE          NOT NULL,
    FechaFin        DATE          NOT NULL,
    CodigoConcepto  VARCHAR(10)   NOT NULL,
    Monto           NUMERIC(18,2) NOT NULL DEFAULT 0,
    Signo           VARCHAR(1)    NOT NULL DEFAULT '+'
);
CREATE INDEX IX_MovNomina_Documento ON MovNomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin);
CREATE TABLE Liquidacion (
    Cedula         VARCHAR(15)  NOT NULL,
    CodigoEmpresa  INTEGER      NOT NULL,
    Ingreso        DATE         NOT NULL,
    Egreso         DATE         NOT NULL,
    Registro       DATE         NOT NULL,
    InterContable  SMALLINT     NOT NULL DEFAULT 0,
    CONSTRAINT PK_Liquidacion PRIMARY KEY (Cedula, CodigoEmpresa, Egreso)
);
CREATE TABLE MovLiquidacion (
    Cedula          VARCHAR(15)   NOT NULL,
    CodigoEmpresa   INTEGER       NOT NULL,
    Egreso          DATE          NOT NULL,
    CodigoConcepto  VARCHAR(10)   NOT NULL,
    Monto           NUMERIC(18,2) NOT NULL DEFAULT 0,
    Signo           VARCHAR(1)    NOT NULL DEFAULT '+'
);
CREATE INDEX IX_MovLiquidacion_Liquidacion ON MovLiquidacion (Cedula, CodigoEmpresa, Egreso)
)");
    Transaccion t(nomina);
    nomina.ejecutarGuion(nomina.dialecto().traducirEsquema(guion));
    t.confirmar();
}

QList<QPair<QString, QString>> cuentasDemoNomina()
{
    return {{QStringLiteral("610501"), QStringLiteral("SUELDOS")},
            {QStringLiteral("610502"), QStringLiteral("SUELDOS SUCURSAL")},
            {QStringLiteral("610510"), QStringLiteral("VACACIONES")},
            {QStringLiteral("610520"), QStringLiteral("PRESTACIONES SOCIALES")},
            {QStringLiteral("237005"), QStringLiteral("RETENCION SSO")},
            {QStringLiteral("136505"), QStringLiteral("PRESTAMOS A TRABAJADORES")},
            {QStringLiteral("250501"), QStringLiteral("NOMINA POR PAGAR")},
            {QStringLiteral("111005"), QStringLiteral("BANCO DEMO")}};
}

void cargarDemoNomina(Conexion& nomina, const QString& matriz, const QString& sucursalMatriz, const QString& sucursal,
                      const QDate& mes)
{
    const QDate d1(mes.year(), mes.month(), 1), d15(mes.year(), mes.month(), 15);
    Transaccion t(nomina);
    auto fila = [&](const QString& sql, const QVariantList& v) { nomina.ejecutar(sql, v); };
    const QString emp = QStringLiteral("INSERT INTO Empresa (IdEmpresa, Nombre, Sucursal, Matriz, Tipo) VALUES (?, ?, ?, ?, ?)");
    fila(emp, {1, QStringLiteral("NOMINA ADMINISTRATIVA"), sucursalMatriz, matriz, 0});
    fila(emp, {2, QStringLiteral("NOMINA OBREROS"), sucursalMatriz, matriz, 1});
    fila(emp, {3, QStringLiteral("NOMINA SUCURSAL"), sucursal, matriz, 2});
    const QString con = QStringLiteral("INSERT INTO Concepto (Codigo, Descripcion, EsCuentaPorCobrar, CodigoContable, "
                                       "CodigoContableSuc, CodigoTercero) VALUES (?, ?, ?, ?, ?, ?)");
    fila(con, {QStringLiteral("001"), QStringLiteral("SUELDO"), 0, QStringLiteral("610501"), QStringLiteral("610502"), QString()});
    fila(con, {QStringLiteral("002"), QStringLiteral("VACACIONES"), 0, QStringLiteral("610510"), QStringLiteral("610510"), QString()});
    fila(con, {QStringLiteral("003"), QStringLiteral("PRESTACIONES"), 0, QStringLiteral("610520"), QStringLiteral("610520"), QString()});
    fila(con, {QStringLiteral("100"), QStringLiteral("SSO"), 0, QStringLiteral("237005"), QStringLiteral("237005"), QStringLiteral("0")});
    fila(con, {QStringLiteral("200"), QStringLiteral("PRESTAMO"), 1, QStringLiteral("136505"), QStringLiteral("136505"), QString()});
    const QString trab = QStringLiteral("INSERT INTO Trabajador (Cedula, CodigoEmpresa, Nombre, Apellido, Direccion, Nacionalidad, "
                                        "DigitoControl, TipoCobro) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    fila(trab, {QStringLiteral("1234567"), 1, QStringLiteral("ANA"), QStringLiteral("PEREZ"), QStringLiteral("CARACAS"), QStringLiteral("V"), QStringLiteral("8"), QStringLiteral("DEP. AHORRO")});
    fila(trab, {QStringLiteral("7654321"), 1, QStringLiteral("LUIS"), QStringLiteral("D'ALESSANDRO"), QStringLiteral("VALENCIA"), QStringLiteral("V"), QVariant(), QStringLiteral("DEP. CORRIENTE")});
    fila(trab, {QStringLiteral("11222333"), 2, QStringLiteral("JOSE"), QStringLiteral("GOMEZ"), QStringLiteral("MARACAY"), QStringLiteral("V"), QVariant(), QStringLiteral("EFECTIVO")});
    fila(trab, {QStringLiteral("80111222"), 3, QStringLiteral("MARIA"), QStringLiteral("RUIZ"), QStringLiteral("MERIDA"), QStringLiteral("E"), QStringLiteral("1"), QStringLiteral("DEP. AHORRO")});
    const QString doc = QStringLiteral("INSERT INTO Nomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, Monto, "
                                       "CodigoBanco) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString mov = QStringLiteral("INSERT INTO MovNomina (Cedula, CodigoEmpresa, TipoDocumento, FechaInicio, FechaFin, "
                                       "CodigoConcepto, Monto, Signo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    struct M { const char* ced; int emp; const char* sueldo; const char* sso; const char* prestamo; const char* neto; const char* banco; };
    const M nm[] = {{"1234567", 1, "1500.00", "60.00", "100.00", "1340.00", "111005"},
                    {"7654321", 1, "1200.50", "48.02", nullptr, "1152.48", "111005"},
                    {"11222333", 2, "900.00", "36.00", nullptr, "864.00", ""},
                    {"80111222", 3, "1100.00", "44.00", nullptr, "1056.00", "111005"}};
    for (const M& m : nm) {
        const QString ced = QLatin1String(m.ced);
        fila(doc, {ced, m.emp, QStringLiteral("NM"), d1, d15, QLatin1String(m.neto), QLatin1String(m.banco)});
        fila(mov, {ced, m.emp, QStringLiteral("NM"), d1, d15, QStringLiteral("001"), QLatin1String(m.sueldo), QStringLiteral("+")});
        fila(mov, {ced, m.emp, QStringLiteral("NM"), d1, d15, QStringLiteral("100"), QLatin1String(m.sso), QStringLiteral("-")});
        if (m.prestamo)
            fila(mov, {ced, m.emp, QStringLiteral("NM"), d1, d15, QStringLiteral("200"), QLatin1String(m.prestamo), QStringLiteral("-")});
    }
    // A vacation of the first employee, starting in the fortnight.
    const QDate v1 = d1.addDays(9), v2 = d1.addDays(29);
    fila(doc, {QStringLiteral("1234567"), 1, QStringLiteral("VC"), v1, v2, QStringLiteral("760.00"), QStringLiteral("111005")});
    fila(mov, {QStringLiteral("1234567"), 1, QStringLiteral("VC"), v1, v2, QStringLiteral("002"), QStringLiteral("800.00"), QStringLiteral("+")});
    fila(mov, {QStringLiteral("1234567"), 1, QStringLiteral("VC"), v1, v2, QStringLiteral("100"), QStringLiteral("40.00"), QStringLiteral("-")});
    // Two settlements.
    const QString liq = QStringLiteral("INSERT INTO Liquidacion (Cedula, CodigoEmpresa, Ingreso, Egreso, Registro) VALUES (?, ?, ?, ?, ?)");
    const QString movl = QStringLiteral("INSERT INTO MovLiquidacion (Cedula, CodigoEmpresa, Egreso, CodigoConcepto, Monto, Signo) "
                                        "VALUES (?, ?, ?, ?, ?, ?)");
    const QDate e1 = d1.addDays(4), e2 = d1.addDays(11);
    fila(liq, {QStringLiteral("7654321"), 1, QDate(2019, 3, 1), e1, e1});
    fila(movl, {QStringLiteral("7654321"), 1, e1, QStringLiteral("003"), QStringLiteral("5000.00"), QStringLiteral("+")});
    fila(movl, {QStringLiteral("7654321"), 1, e1, QStringLiteral("001"), QStringLiteral("400.00"), QStringLiteral("+")});
    fila(movl, {QStringLiteral("7654321"), 1, e1, QStringLiteral("200"), QStringLiteral("250.00"), QStringLiteral("-")});
    fila(liq, {QStringLiteral("80111222"), 3, QDate(2022, 6, 15), e2, e2});
    fila(movl, {QStringLiteral("80111222"), 3, e2, QStringLiteral("003"), QStringLiteral("2100.00"), QStringLiteral("+")});
    fila(movl, {QStringLiteral("80111222"), 3, e2, QStringLiteral("100"), QStringLiteral("84.00"), QStringLiteral("-")});
    t.confirmar();
}

} // namespace lib
