#include <QDateEdit>
#include <cerrno>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

#include <QComboBox>

#include "grid/spread.h"
#include "payments/beneficiarios.h"
#include "payments/frmgenerartxt.h"
#include "payments/generador.h"
#include "reports/imprimir.h"
#include "shell/etiquetas.h"
#include "payments/transferencias.h"
#include "payments/tests/datos_prueba.h"
#include "testkit/prueba.h"
#include "testkit/ventanas.h"

using namespace lib;
using prueba::contar;

namespace {
const QString Empresa = QStringLiteral("J-12345678-9");

// A reviewed transfer of the company (status 1) on the Mercantil account.
void revisada(Conexion& c, const QString& numero, const QString& tercero, const QString& cuentaTercero,
                   const QString& banco, qint64 centimos, const QString& email, const QString& observacion,
                   const QDate& valor = QDate(2026, 12, 15), const QString& empresa = Empresa, int status = 1)
{
    c.ejecutar(QStringLiteral("INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                              "Fecha, FechaCreacion, FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, "
                              "UsuarioTransferencia, Tercero, Cuenta, NumeroCuentaEmpresa, NumeroCuentaTercero, "
                              "CodigoBancoTercero, Email, Contacto, Monto, FechaValor, Observacion, Status) "
                              "VALUES (?, ?, '002', ?, ?, ?, ?, ?, 'ADMIN', 'ADMIN', 'ADMIN', ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"),
               {empresa, empresa, numero, QDate(2026, 12, 10), QDateTime(QDate(2026, 12, 10), QTime(9, 0)),
                QDateTime(QDate(2026, 12, 10), QTime(9, 0)), QDateTime(QDate(2026, 12, 10), QTime(9, 0)), tercero,
                prueba::BancoTE, prueba::NumeroBancoTE, cuentaTercero, banco, email, centimos, valor, observacion, status});
}

QByteArray n(int veces, char c) { return QByteArray(veces, c); }
// A file's bytes: every line ended by CR LF.
QByteArray lineas(std::initializer_list<QByteArray> l)
{
    QByteArray b;
    for (const QByteArray& x : l)
        b += x + "\r\n";
    return b;
}
// Left-aligned, blank-padded (bytes already in Windows-1252).
QByteArray izq(const QByteArray& t, int ancho) { return t + n(ancho - int(t.size()), ' '); }
} // namespace

// The payment file generator on the Mercantil layout: the golden file of a
// small lot, the tax-id forms, the review and the generation with their
// status changes, the lot numbers, and what stops a file.
class PruebaGeneradorPagos : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-generador")};
    QTemporaryDir carpeta;
    const QDate valor{2026, 12, 15};

    GeneradorPagos generador(Conexion& con, const QString& empresa = Empresa, DescripcionBanco b = banco::mercantil())
    {
        GeneradorPagos g(con, std::move(b), empresa, empresa, QStringLiteral("TESORERO"));
        g.fijarReloj([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5)); });
        return g;
    }
    QStringList archivos() const { return QDir(carpeta.path()).entryList(QDir::Files, QDir::Name); }
    qlonglong conStatus(int status, const QString& empresa = Empresa)
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Status = ? AND Empresa = ?"),
                      {status, empresa});
    }

    // Generates the file of bank `b` (value date `fecha`) and reads it
    // back: its name checked, a copy kept for docs/ with the screenshots.
    bool generarYLeer(const DescripcionBanco& b, const QDate& fecha, const QString& nombre, ArchivoGenerado& a,
                      QByteArray& bytes)
    {
        GeneradorPagos g = generador(c, Empresa, b);
        if (const Resultado r = g.generar(prueba::BancoTE, fecha, carpeta.path(), a); !r) {
            qWarning("%s", qPrintable(r.mensaje()));
            return false;
        }
        if (QFileInfo(a.ruta).fileName() != nombre) {
            qWarning("%s", qPrintable(a.ruta));
            return false;
        }
        if (const QString d = qEnvironmentVariable("LIBRANTA_CAPTURAS"); !d.isEmpty() && prueba::motor() == Motor::SQLite)
            QFile::copy(a.ruta, d + QLatin1Char('/') + b.nombre.toLower() + QStringLiteral("-ejemplo.TXT"));
        QFile f(a.ruta);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        return true;
    }
    // The company's rows processed and still reviewed; the other
    // company's reviewed row never changes.
    void quedan(int procesadas, int revisadas)
    {
        QCOMPARE(conStatus(2), procesadas);
        QCOMPARE(conStatus(1), revisadas);
        QCOMPARE(conStatus(1, QStringLiteral("J-1")), 1);
    }
    // A generation of bank `b` refused with a message holding `mensaje`:
    // no file, no row processed.
    void rehusada(const DescripcionBanco& b, const QDate& fecha, const QString& mensaje)
    {
        GeneradorPagos g = generador(c, Empresa, b);
        ArchivoGenerado a;
        const Resultado r = g.generar(prueba::BancoTE, fecha, carpeta.path(), a);
        QVERIFY(!r);
        QVERIFY2(r.mensaje().contains(mensaje), qPrintable(r.mensaje()));
        QCOMPARE(archivos(), QStringList());
        QCOMPARE(conStatus(2), 0);
    }

private slots:
    void init()
    {
        prueba::abrirBaseDeTransferencias(c);
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes) VALUES (?, 'PAGADORA', 1, ?, 12)"),
                   {Empresa, Empresa});
        prueba::proveedor(c, QStringLiteral("V-12345678-9"), QStringLiteral("JOSÉ PEÑA"), 1, QStringLiteral("01340000000000000011"),
                          QStringLiteral("UNIOVECA"));
        prueba::proveedor(c, QStringLiteral("J-30123456-7"),
                          QStringLiteral("DISTRIBUIDORA DE SUMINISTROS INDUSTRIALES Y COMERCIALES DEL CENTRO C.A. 75"), 1,
                          QStringLiteral("01050000000000000022"), QStringLiteral("BAMRVECA"));
        prueba::proveedor(c, QStringLiteral("E-87654321"), QStringLiteral("ANA"), 1, QStringLiteral("01080000000000000033"),
                          QStringLiteral("BPROVECA"));
        revisada(c, QStringLiteral("1"), QStringLiteral("V-12345678-9"), QStringLiteral("01340000000000000011"),
                      QStringLiteral("UNIOVECA"), 10000, QStringLiteral("jose@correo.com"), QStringLiteral("PAGO FACTURA Nº 1"));
        revisada(c, QStringLiteral("2"), QStringLiteral("J-30123456-7"), QStringLiteral("01050000000000000022"),
                      QStringLiteral("bamrveca"), 25050, QString(), QString());
        revisada(c, QStringLiteral("3"), QStringLiteral("E-87654321"), QStringLiteral("01080000000000000033"),
                      QStringLiteral("BPROVECA"), 75, QStringLiteral("ana@correo.com"), QStringLiteral("ANTICIPO"));
        // Another value date, and another company's reviewed row on the same account.
        revisada(c, QStringLiteral("4"), QStringLiteral("E-87654321"), QStringLiteral("01080000000000000033"),
                      QStringLiteral("BPROVECA"), 500, QString(), QString(), valor.addDays(1));
        revisada(c, QStringLiteral("1"), QStringLiteral("E-87654321"), QStringLiteral("01080000000000000033"),
                      QStringLiteral("BPROVECA"), 999, QString(), QString(), valor, QStringLiteral("J-1"));
        QVERIFY(carpeta.isValid());
        for (const QString& f : archivos())
            QFile::remove(QDir(carpeta.path()).filePath(f));
    }
    void cleanup() { prueba::cerrarBaseDeTransferencias(c); }

    // The expected bytes, written field by field from the layout.
    void mercantil_archivo_dorado()
    {
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::mercantil(), valor, QStringLiteral("MER 20261217 093005.TXT"), a, bytes));
        QCOMPARE(a.lote, 1);
        QCOMPARE(a.filas, 3);
        QCOMPARE(archivos(), QStringList{QStringLiteral("MER 20261217 093005.TXT")});
        QCOMPARE(QFileInfo(a.ruta).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

        const QByteArray encabezado = "1" "BAMRVECA    " "000000000000001" "PROVE" "0000000062" "J" "000000123456789"
                                      "00000003" "00000000000035125" "20261215" "01050000000000000001" "0000000"
                                      "00000001" "0000" "00000000"
                                      + n(261, '0');
        const QByteArray d1 = "2" "V" "000000012345678" "3" + n(12, '0') + n(15, ' ') + n(15, '0')
                              + "01340000000000000011" "00000000000010000" + n(16, ' ') + "0000000062" "000"
                              + izq("JOS\xC9 PE\xD1" "A", 60) + "0000000" "00000001" + izq("jose@correo.com", 50) + "0000"
                              + n(30, ' ') + izq("PAGO FACTURA N\xBA" " 1", 80) + n(35, '0');
        const QByteArray d2 = "2" "J" "000000301234567" "1" + n(12, '0') + n(15, ' ') + n(15, '0')
                              + "01050000000000000022" "00000000000025050" + n(16, ' ') + "0000000062" "000"
                              + "DISTRIBUIDORA DE SUMINISTROS INDUSTRIALES Y COMERCIALES DEL" + " " + "0000000" "00000002"
                              + n(50, ' ') + "0000" + n(30, ' ') + n(80, ' ') + n(35, '0');
        const QByteArray d3 = "2" "E" "000000087654321" "3" + n(12, '0') + n(15, ' ') + n(15, '0')
                              + "01080000000000000033" "00000000000000075" + n(16, ' ') + "0000000062" "000"
                              + izq("ANA", 60) + "0000000" "00000003" + izq("ana@correo.com", 50) + "0000" + n(30, ' ')
                              + izq("ANTICIPO", 80) + n(35, '0');
        for (const QByteArray& linea : {encabezado, d1, d2, d3})
            QCOMPARE(linea.size(), 400);
        QCOMPARE(bytes, lineas({encabezado, d1, d2, d3}));

        // The written rows are processed under the lot; the other value
        // date and the other company's row keep their status.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Empresa = ? AND Status = 2 "
                                          "AND Secuencia = 1 AND UsuarioTransferencia = 'TESORERO'"),
                        {Empresa}),
                 3);
        QCOMPARE(conStatus(1), 1);
        QCOMPARE(conStatus(1, QStringLiteral("J-1")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Empresa = 'J-1' AND Secuencia = 0")), 1);
        // The grid no longer shows them.
        const GeneradorPagos g = generador(c);
        QCOMPARE(c.consultar(g.sqlFilas(), g.valoresFilas(prueba::BancoTE, valor)).cantidad(), 0);
    }

    // A beneficiary saved with a Mercantil account and no bank chosen takes
    // the bank of the account: its payment is written as within the bank.
    void mercantil_mismo_banco_por_la_cuenta()
    {
        const DatosTercero d =
            prueba::beneficiario(QStringLiteral("J-40000004-4"), QStringLiteral("01050000000000000044"), QString());
        const Resultado r = Beneficiarios(c).guardar(d, true);
        QVERIFY2(r, qPrintable(r.mensaje()));
        c.ejecutar(QStringLiteral("DELETE FROM TRANSFERENCIAELECTRONICA"));
        const Recordset t =
            c.consultar(QStringLiteral("SELECT CuentaBanco, CodigoBanco FROM TERCERO WHERE Codigo = ?"), {d.Codigo});
        revisada(c, QStringLiteral("1"), d.Codigo, t.texto(QStringLiteral("CuentaBanco")), t.texto(QStringLiteral("CodigoBanco")),
                 10000, QString(), QString());
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::mercantil(), valor, QStringLiteral("MER 20261217 093005.TXT"), a, bytes));
        const QList<QByteArray> l = bytes.split('\n');
        QVERIFY(l.size() >= 2);
        QCOMPARE(l[1].mid(60, 20), QByteArray("01050000000000000044"));
        QCOMPARE(l[1].mid(17, 1), QByteArray("1"));
    }

    // The beneficiary's id of every tax-id form, in each bank's layout
    // ("!" where the layout refuses the code).
    void identificacion_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mercantil");
        QTest::addColumn<QString>("venezuela");
        QTest::addColumn<QString>("bod");   // and Provincial, which builds it alike
        QTest::addColumn<QString>("exterior");
        QTest::newRow("V con digito") << "V-12345678-9" << "12345678" << "V012345678" << "V012345678" << "NV012345678";
        QTest::newRow("V sin digito") << "V-12345678" << "12345678" << "V012345678" << "V012345678" << "NV012345678";
        QTest::newRow("v minuscula con digito") << "v-1234567-8" << "1234567" << "V001234567" << "V001234567" << "NV001234567";
        QTest::newRow("v minuscula") << "v-12345678" << "12345678" << "V012345678" << "V012345678" << "NV012345678";
        QTest::newRow("E sin digito") << "E-81234567" << "81234567" << "E081234567" << "E081234567" << "NE081234567";
        QTest::newRow("E de siete") << "E-8123456" << "8123456" << "E008123456" << "E008123456" << "NE008123456";
        QTest::newRow("E con digito") << "E-87654321-0" << "87654321" << "E087654321" << "E087654321" << "NE087654321";
        QTest::newRow("J") << "J-12345678-9" << "123456789" << "J123456789" << "J123456789" << "JJ123456789";
        QTest::newRow("G") << "G-11111111-1" << "111111111" << "G111111111" << "G111111111" << "JG111111111";
        QTest::newRow("G con digito") << "G-20000001-5" << "200000015" << "G200000015" << "G200000015" << "JG200000015";
        QTest::newRow("V con letras") << "V-12A45678" << "!" << "!" << "!" << "!";
    }
    void identificacion()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, mercantil);
        QFETCH(QString, venezuela);
        QFETCH(QString, bod);
        QFETCH(QString, exterior);
        const auto id = [](auto f) {
            try {
                return f();
            } catch (const ErrorArchivoPago&) {
                return QStringLiteral("!");
            }
        };
        QCOMPARE(id([&] { return banco::identificacionMercantil(codigo); }), mercantil);
        QCOMPARE(id([&] { return banco::identificacionVenezuela(codigo); }), venezuela);
        QCOMPARE(id([&] { return banco::identificacionBod(codigo); }), bod);
        QCOMPARE(id([&] { return banco::identificacionExterior(codigo); }), exterior);
    }

    // Banco de Venezuela: no value date, so both dates of the account go,
    // each debit with its own; the layout's comma and "DD/MM/YYYY".
    void venezuela_archivo_dorado()
    {
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Nombre = 'PAGADORA DE SERVICIOS GENERALES DEL CENTRO C.A.'"));
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET NumeroCuentaEmpresa = '01020000000000000001'"));
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET TipoCuentaBanco = 1 WHERE Codigo = 'V-12345678-9'"));
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET CodigoBancoTercero = 'BSCHVECA' WHERE NumeroComprobante = '3'"));
        const GeneradorPagos g = generador(c, Empresa, banco::venezuela());
        QCOMPARE(c.consultar(g.sqlFilas(), g.valoresFilas(prueba::BancoTE, QDate())).cantidad(), 4);
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::venezuela(), QDate(), QStringLiteral("VEN 20261217 093005.TXT"), a, bytes));
        QCOMPARE(a.lote, 1);
        QCOMPARE(a.filas, 4);

        const QByteArray empresa = "J123456789" "PAGADORA DE SERVICIOS GENERALES DEL";
        const QByteArray cuenta = "00" "01020000000000000001";
        const QByteArray encabezado = "HEADER  " "00000001" "00071930" "J123456789" "17/12/2026" "17/12/2026";
        const QByteArray d1 = "DEBITO  " "00000001" + empresa + "15/12/2026" + cuenta + "000000000000100,00" "VEB" "40 ";
        const QByteArray c1 = "CREDITO " "00000001" "V012345678" + izq("JOS\xC9 PE\xD1" "A", 30) + "01" "01340000000000000011"
                              "000000000000100,00" "00" + izq("UNIOVECA", 12) + n(7, ' ') + izq("jose@correo.com", 50);
        const QByteArray d2 = "DEBITO  " "00000002" + empresa + "15/12/2026" + cuenta + "000000000000250,50" "VEB" "40 ";
        const QByteArray c2 = "CREDITO " "00000002" "J301234567" "DISTRIBUIDORA DE SUMINISTROS I" "00" "01050000000000000022"
                              "000000000000250,50" "00" + izq("bamrveca", 12) + n(7, ' ') + n(50, ' ');
        const QByteArray d3 = "DEBITO  " "00000003" + empresa + "15/12/2026" + cuenta + "000000000000000,75" "VEB" "40 ";
        const QByteArray c3 = "CREDITO " "00000003" "E087654321" + izq("ANA", 30) + "00" "01080000000000000033"
                              "000000000000000,75" "10" "BSCHVECA    " + n(7, ' ') + izq("ana@correo.com", 50);
        const QByteArray d4 = "DEBITO  " "00000004" + empresa + "16/12/2026" + cuenta + "000000000000005,00" "VEB" "40 ";
        const QByteArray c4 = "CREDITO " "00000004" "E087654321" + izq("ANA", 30) + "00" "01080000000000000033"
                              "000000000000005,00" "00" + izq("BPROVECA", 12) + n(7, ' ') + n(50, ' ');
        const QByteArray totales = "TOTAL   " "00004" "00004" "000000000000356,25";
        QCOMPARE(encabezado.size(), 54);
        for (const QByteArray& linea : {d1, d2, d3, d4})
            QCOMPARE(linea.size(), 117);
        for (const QByteArray& linea : {c1, c2, c3, c4})
            QCOMPARE(linea.size(), 167);
        QCOMPARE(totales.size(), 36);
        QCOMPARE(bytes, lineas({encabezado, d1, c1, d2, c2, d3, c3, d4, c4, totales}));
        // Every reviewed row of the company on the account is processed;
        // the other company's row keeps its status.
        quedan(4, 0);
    }

    // A row the Banco de Venezuela layout would misplace is refused.
    void venezuela_rechazos_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("tipo de cuenta 0") << "UPDATE TERCERO SET TipoCuentaBanco = 0 WHERE Codigo = 'E-87654321'"
                                          << "de la transferencia 002-3: el campo \"tipo de cuenta del beneficiario\"";
        QTest::newRow("codigo de banco de 13") << "UPDATE TRANSFERENCIAELECTRONICA SET CodigoBancoTercero = 'BANCOLARGO123' "
                                                  "WHERE NumeroComprobante = '2'"
                                               << "de la transferencia 002-2: el campo \"código del banco del beneficiario\"";
        QTest::newRow("RIF de 8 caracteres")
            << "INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, TransferenciaElectronica, "
               "CuentaBanco, CodigoBanco, Email, Contacto, TipoCuentaBanco) VALUES ('J-3012345', 'CORTO', 'CARACAS', 0, '1', 1, "
               "'01050000000000000022', 'BAMRVECA', 'c@c', 'T', 2);"
               "UPDATE TRANSFERENCIAELECTRONICA SET Tercero = 'J-3012345' WHERE NumeroComprobante = '2'"
            << "de la transferencia 002-2: el campo \"RIF o cédula del beneficiario\" (J3012345)";
    }
    void venezuela_rechazos()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        for (const QString& sentencia : cambio.split(QLatin1Char(';')))
            c.ejecutar(sentencia);
        rehusada(banco::venezuela(), QDate(), mensaje);
    }

    // Caribe: "/"-separated lines of the value date, nothing filled; the
    // amount grouped with the layouts' fixed separators.
    void caribe_archivo_dorado()
    {
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Monto = 123456750 WHERE NumeroComprobante = '2'"));
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Nombre = ? WHERE Codigo = 'E-87654321'"),
                   {QStringLiteral("ANA MARÍA RODRÍGUEZ DE LA ROS")});   // 29 characters: whole
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::caribe(), valor, QStringLiteral("CAR 20261217 093005.TXT"), a, bytes));
        QCOMPARE(a.filas, 3);
        QCOMPARE(bytes, QByteArray("01340000000000000011/100,00/JOS\xC9 PE\xD1" "A\r\n"
                                         "01050000000000000022/1.234.567,50/DISTRIBUIDORA DE SUMINISTROS I\r\n"
                                         "01080000000000000033/0,75/ANA MAR\xCD" "A RODR\xCD" "GUEZ DE LA ROS\r\n"));
        // The other value date and the other company keep their status.
        quedan(3, 1);
    }

    // A "/" inside a name would split its line into four fields.
    void caribe_rechazos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("barra") << "ANA S/N" << "de la transferencia 002-3: el campo \"nombre del beneficiario\" (ANA S/N) lleva \"/\"";
        QTest::newRow("vacio") << "" << "de la transferencia 002-3: el campo \"nombre del beneficiario\" está vacío";
    }
    void caribe_rechazos()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, mensaje);
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Nombre = ? WHERE Codigo = 'E-87654321'"), {nombre});
        rehusada(banco::caribe(), valor, mensaje);
    }

    // BOD: a header per company account number with its own count and
    // total, the filtered name and remark, the voucher number's last nine
    // digits.
    void bod_archivo_dorado()
    {
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET NumeroCuentaTercero = '01160000000000000022' "
                                  "WHERE NumeroComprobante = '2'"));
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET NumeroComprobante = '1234567890', "
                                  "NumeroCuentaEmpresa = '01160000000000000009' WHERE NumeroComprobante = '3'"));
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Telefono1 = '(0212) 555-1234' WHERE Codigo = 'V-12345678-9'"));
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::bod(), valor, QStringLiteral("BOD 20261217 093005.TXT"), a, bytes));
        QCOMPARE(a.filas, 3);

        const QByteArray empresa = "01" "PROVEEDORES         " "J" "123456789" "90000" "123456789" "001" "000000001" "20261215";
        const QByteArray e1 = empresa + "000002" "00000000000035050" "VEB" + n(158, ' ');
        const QByteArray e2 = empresa + "000001" "00000000000000075" "VEB" + n(158, ' ');
        const QByteArray d1 = "02" "V012345678" + izq("JOS PEA", 60) + "000000001" + izq("PAGO FACTURA N ", 30) + "BAN"
                              "01340000000000000011" "0134" "20261215" "000000000010000" "VEB" + n(15, '0')
                              + izq("jose@correo.com", 40) + "02125551234" + n(20, ' ');
        const QByteArray d2 = "02" "J301234567" "DISTRIBUIDORA DE SUMINISTROS INDUSTRIALES Y COMERCIALES DEL " "000000002"
                              + n(30, ' ') + "CTA" "01160000000000000022" "0116" "20261215" "000000000025050" "VEB" + n(15, '0')
                              + n(40, ' ') + n(11, ' ') + n(20, ' ');
        const QByteArray d3 = "02" "E087654321" + izq("ANA", 60) + "234567890" + izq("ANTICIPO", 30) + "BAN"
                              "01080000000000000033" "0108" "20261215" "000000000000075" "VEB" + n(15, '0')
                              + izq("ana@correo.com", 40) + n(11, ' ') + n(20, ' ');
        for (const QByteArray& linea : {e1, e2, d1, d2, d3})
            QCOMPARE(linea.size(), 250);
        QCOMPARE(bytes, lineas({e1, e2, d1, d2, d3}));
        quedan(3, 1);
    }

    // The voucher number's reference: its last nine digits.
    void referencia_bod_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("referencia");
        QTest::newRow("diez con ceros") << "0000012345" << "000012345";
        QTest::newRow("corto") << "1" << "000000001";
        QTest::newRow("diez digitos") << "1234567890" << "234567890";
        QTest::newRow("con letras") << "12A" << "!";
    }
    void referencia_bod()
    {
        QFETCH(QString, numero);
        QFETCH(QString, referencia);
        QString r;
        try {
            r = banco::referenciaBod(numero);
        } catch (const ErrorArchivoPago&) {
            r = QStringLiteral("!");
        }
        QCOMPARE(r, referencia);
    }

    // Provincial: a line per transfer, the lot first (lot 12 after a lot 11).
    void provincial_archivo_dorado()
    {
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Status = 2, Secuencia = 11 WHERE NumeroComprobante = '4'"));
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Monto = 123450 WHERE NumeroComprobante = '2'"));
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::provincial(), valor, QStringLiteral("PRO 20261217 093005.TXT"), a, bytes));
        QCOMPARE(a.lote, 12);
        const QByteArray l1 = "00000012" "V012345678" "01340000000000000011" "000000000010000" + izq("JOS\xC9 PE\xD1" "A", 35);
        const QByteArray l2 = "00000012" "J301234567" "01050000000000000022" "000000000123450" "DISTRIBUIDORA DE SUMINISTROS INDUST";
        const QByteArray l3 = "00000012" "E087654321" "01080000000000000033" "000000000000075" + izq("ANA", 35);
        for (const QByteArray& linea : {l1, l2, l3})
            QCOMPARE(linea.size(), 88);
        QCOMPARE(bytes, lineas({l1, l2, l3}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Status = 2 AND Secuencia = 12")), 3);
        QCOMPARE(conStatus(1, QStringLiteral("J-1")), 1);
    }

    // Exterior: the header writes the company account without its leading
    // zero and every other digit; the review report lists both value
    // dates while the file takes the chosen one.
    void exterior_archivo_dorado()
    {
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET NumeroCuentaEmpresa = '01150000000000000001'"));
        c.ejecutar(QStringLiteral("UPDATE TERCERO SET Nombre = ? WHERE Codigo = 'E-87654321'"), {QStringLiteral("José Peña y Cía. 2")});
        Sesion s;
        s.EmpresaActual = s.MatrizActual = s.CodigoEmpresaEncabezado = Empresa;
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
        const GeneradorPagos g = generador(c, Empresa, banco::exterior());
        const SentenciaReporte rep = g.revision(prueba::BancoTE, valor, s);
        QCOMPARE(c.consultar(rep.sql, rep.parametros).cantidad(), 4);
        const SentenciaReporte repMercantil = generador(c).revision(prueba::BancoTE, valor, s);
        QCOMPARE(c.consultar(repMercantil.sql, repMercantil.parametros).cantidad(), 3);

        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::exterior(), valor, QStringLiteral("EXT 20261217 093005.TXT"), a, bytes));
        const QByteArray e = "J" "123456789" "1150000000000000001" "00003" "000000035125" "20261215" "01" + n(19, ' ');
        const QByteArray d1 = izq("JOS PEA", 50) + "000000100,00" + izq("PAGO FACTURA N 1", 120) + "013" "01340000000000000011"
                              + izq("jose@correo.com", 50) + "00000001" "NV012345678";
        const QByteArray d2 = QByteArray("DISTRIBUIDORA DE SUMINISTROS INDUSTRIALES Y COMERC") + "000000250,50" + n(120, ' ')
                              + "010" "01050000000000000022" + n(50, ' ') + "00000002" "JJ301234567";
        const QByteArray d3 = izq("Jos Pea y Ca 2", 50) + "000000000,75" + izq("ANTICIPO", 120) + "010" "01080000000000000033"
                              + izq("ana@correo.com", 50) + "00000003" "NE087654321";
        for (const QByteArray& linea : {d1, d2, d3})
            QCOMPARE(linea.size(), 274);
        QCOMPARE(bytes, lineas({e, d1, d2, d3}));
        quedan(3, 1);
    }

    // Banesco: the message's header and start, a debit and a credit per
    // transfer, a totals record per company account number.
    void banesco_archivo_dorado()
    {
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET NumeroCuentaEmpresa = '01340000000000000009' "
                                  "WHERE NumeroComprobante = '3'"));
        ArchivoGenerado a;
        QByteArray bytes;
        QVERIFY(generarYLeer(banco::banesco(), valor, QStringLiteral("BAN 20261217 093005.TXT"), a, bytes));
        const QByteArray hdr = "HDR" "BANESCO        " "E" "D  95B" "PAYMUL" "P";
        const QByteArray inicio = "01" "SCV" + n(32, ' ') + "9  " + izq("1", 35) + "20261217093005";
        const auto debito = [](const QByteArray& ref, const QByteArray& monto, const QByteArray& cuenta) {
            return "02" + izq(ref, 30) + izq("J123456789", 17) + izq("PAGADORA", 35) + monto + "VES " + cuenta + n(14, ' ')
                   + "BANESCO    " "20261215";
        };
        const auto credito = [](const QByteArray& ref, const QByteArray& monto, const QByteArray& cuenta, const QByteArray& id,
                                const QByteArray& nombre, const QByteArray& forma) {
            return "03" + izq(ref, 30) + monto + "VES" + cuenta + n(10, ' ') + izq(cuenta.left(4), 11) + n(3, ' ') + izq(id, 17)
                   + izq(nombre, 70) + n(201, ' ') + forma;
        };
        const QByteArray d1 = debito("00000001", "000000000010000", "01050000000000000001");
        const QByteArray c1 = credito("00000001", "000000000010000", "01340000000000000011", "V012345678", "JOS\xC9 PE\xD1" "A", "42 ");
        const QByteArray d2 = debito("00000002", "000000000025050", "01050000000000000001");
        const QByteArray c2 = credito("00000002", "000000000025050", "01050000000000000022", "J301234567",
                                      "DISTRIBUIDORA DE SUMINISTROS INDUSTRIALES Y COMERCIALES DEL CENTRO C.A", "425");
        const QByteArray d3 = debito("00000003", "000000000000075", "01340000000000000009");
        const QByteArray c3 = credito("00000003", "000000000000075", "01080000000000000033", "E087654321", "ANA", "425");
        const QByteArray t1 = "06" "000000000000002" "000000000000002" "000000000035050";
        const QByteArray t2 = "06" "000000000000001" "000000000000001" "000000000000075";
        QCOMPARE(hdr.size(), 32);
        QCOMPARE(inicio.size(), 89);
        for (const QByteArray& linea : {d1, d2, d3})
            QCOMPARE(linea.size(), 156);
        for (const QByteArray& linea : {c1, c2, c3})
            QCOMPARE(linea.size(), 385);
        QCOMPARE(t1.size(), 47);
        QCOMPARE(bytes, lineas({hdr, inicio, d1, c1, d2, c2, d3, c3, t1, t2}));
        quedan(3, 1);
    }

    // The review stores the marks of the company's rows only; a new lot
    // per generation, whichever connection draws it; a failure after the
    // file is written leaves no file and no mark.
    void revision_lotes_y_fallo()
    {
        GeneradorPagos g = generador(c);
        const Recordset grid = c.consultar(g.sqlFilas(), g.valoresFilas(prueba::BancoTE, valor));
        QCOMPARE(grid.cantidad(), 3);
        // Clear the second: it goes back to 0.
        QVector<MarcaRevision> marcas;
        for (int i = 0; i < grid.cantidad(); ++i)
            marcas << MarcaRevision{grid.valor(i, 4).toString(), grid.valor(i, 5).toString(),
                                    transferencia::fechaDeLista(grid.valor(i, 6).toString()), i != 1};
        QCOMPARE(marcas[2].Fecha, QDate(2026, 12, 10));
        QCOMPARE(g.revisar(prueba::BancoTE, valor, marcas), 3);
        QCOMPARE(conStatus(0), 1);
        QCOMPARE(conStatus(1, QStringLiteral("J-1")), 1);

        // A failure after the file is written and the rows are marked.
        g.antesDeConfirmar = [] { throw ErrorBD(TipoErrorBD::ConexionPerdida, QString(), QStringLiteral("corte simulado")); };
        ArchivoGenerado a;
        QVERIFY(!g.generar(prueba::BancoTE, valor, carpeta.path(), a));
        QCOMPARE(archivos(), QStringList());
        QCOMPARE(conStatus(1), 3);   // two reviewed here and the other value date
        QCOMPARE(contar(c, QStringLiteral("SELECT MAX(Secuencia) FROM TRANSFERENCIAELECTRONICA")), 0);
        g.antesDeConfirmar = {};
        QVERIFY(g.generar(prueba::BancoTE, valor, carpeta.path(), a));
        QCOMPARE(a.lote, 1);
        QCOMPARE(a.filas, 2);

        // Another workstation reviews the rest and generates in the same
        // second: lot 2, a file of its own.
        Conexion otra(QStringLiteral("prueba-generador-2"));
        otra.abrir(prueba::ultimosParametros());
        GeneradorPagos h = generador(otra);
        QCOMPARE(h.siguienteLote(), 2);
        QCOMPARE(h.revisar(prueba::BancoTE, valor,
                           {MarcaRevision{marcas[1].TipoComprobante, marcas[1].NumeroComprobante, marcas[1].Fecha, true}}),
                 1);
        ArchivoGenerado b;
        QVERIFY(h.generar(prueba::BancoTE, valor, carpeta.path(), b));
        QCOMPARE(b.lote, 2);
        QStringList hechos = archivos();
        hechos.sort();
        QCOMPARE(hechos, (QStringList{"MER 20261217 093005 (2).TXT", "MER 20261217 093005.TXT"}));
        otra.cerrar();
        // Nothing reviewed is left.
        QCOMPARE(g.generar(prueba::BancoTE, valor, carpeta.path(), a).mensaje(), generador::MsgSinInformacion);
    }

    // What a bank would refuse stops the file: nothing is written or marked.
    void rechazos_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");   // contained in the refusal
        QTest::newRow("cuenta de 19 digitos") << "UPDATE TRANSFERENCIAELECTRONICA SET NumeroCuentaTercero = '0134000000000000001' "
                                                 "WHERE NumeroComprobante = '3'"
                                              << "de la transferencia 002-3: el campo \"cuenta del beneficiario\"";
        QTest::newRow("caracter fuera del codigo") << "UPDATE TRANSFERENCIAELECTRONICA SET Observacion = 'PAGO Ł' "
                                                      "WHERE NumeroComprobante = '1'"
                                                   << "\"Ł\"";
        QTest::newRow("dos cuentas de la empresa") << "UPDATE TRANSFERENCIAELECTRONICA SET NumeroCuentaEmpresa = "
                                                     "'01050000000000000009' WHERE NumeroComprobante = '3'"
                                                  << "distintos números de cuenta de la empresa";
        QTest::newRow("nada revisado") << "UPDATE TRANSFERENCIAELECTRONICA SET Status = 0" << generador::MsgSinInformacion;
    }
    void rechazos()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        c.ejecutar(cambio);
        const qlonglong revisadas = conStatus(1);
        GeneradorPagos g = generador(c);
        ArchivoGenerado a;
        const Resultado r = g.generar(prueba::BancoTE, valor, carpeta.path(), a);
        QVERIFY(!r);
        QVERIFY2(r.mensaje().contains(mensaje), qPrintable(r.mensaje()));
        QCOMPARE(archivos(), QStringList());
        QCOMPARE(conStatus(1), revisadas);
        QCOMPARE(conStatus(2), 0);
    }

    // The window as a treasurer uses it: the account picked, one mark
    // cleared, the review stored and its report, the file generated into
    // the chosen folder; the grid keeps the row not paid.
    void ventana_mercantil()
    {
        // The window works on the program's connection, to this database.
        const prueba::VentanasEnLaBase ventanas(Empresa, QStringLiteral("mnu_generartxtmercantil"));
        Sesion& s = sesion();
        s.NombreEmpresaActual = QStringLiteral("PAGADORA C.A.");
        s.CodigoEmpresaEncabezado = Empresa;
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
        // The row left unmarked below holds thousands.
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Monto = 125050 WHERE Empresa = ? AND NumeroComprobante = '2'"),
                   {Empresa});
        auto v = std::make_unique<frmGenerarTXT>(banco::mercantil());
        QVERIFY(v->cargar());
        v->fijarCarpeta(carpeta.path());
        v->generador()->fijarReloj([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5)); });
        v->show();
        auto* grid = v->findChild<Spread*>(QStringLiteral("SpreadMovimiento"));
        v->findChild<QDateEdit*>(QStringLiteral("dtpFechaValor"))->setDate(valor);
        QVERIFY(grid->texto(frmGenerarTXT::ColTipo, 1).isEmpty());   // no account yet
        v->findChild<ComboDatos*>(QStringLiteral("cmbCuenta"))->setTextoLigado(prueba::BancoTE);
        QCOMPARE(grid->texto(frmGenerarTXT::ColNumero, 3), QStringLiteral("3"));
        QVERIFY(grid->texto(frmGenerarTXT::ColTipo, 4).isEmpty());   // the other value date, the other company
        // Amounts in the program's form, as every other window shows them.
        QCOMPARE(grid->texto(frmGenerarTXT::ColMonto, 1), QStringLiteral("100,00"));
        QCOMPARE(grid->texto(frmGenerarTXT::ColMonto, 2), QStringLiteral("1.250,50"));
        QCOMPARE(grid->texto(frmGenerarTXT::ColMonto, 3), QStringLiteral("0,75"));
        QVERIFY(grid->marcada(frmGenerarTXT::ColMarca, 2));
        grid->setMarcada(frmGenerarTXT::ColMarca, 2, false);
        prueba::captura(v.get(), QStringLiteral("generar_mercantil"));
        v->Revisar();   // the report question: No
        QCOMPARE(Mensajes::ultimoTexto(), generador::PreguntaRevision);
        QCOMPARE(conStatus(0), 1);

        // The review report, rendered to PDF.
        const SentenciaReporte rep = v->generador()->revision(prueba::BancoTE, valor, s);
        const QString pdf = carpeta.filePath(QStringLiteral("revision.pdf"));
        ReporteAPdf(CarpetaReportesPredeterminada() + QStringLiteral("/crpRevisionTransferencia.rpt"),
                    c.consultar(rep.sql, rep.parametros), pdf, 2);
        if (!qEnvironmentVariableIsEmpty("LIBRANTA_CAPTURAS") && prueba::motor() == Motor::SQLite)
            QFile::copy(pdf, qEnvironmentVariable("LIBRANTA_CAPTURAS") + QStringLiteral("/revision_transferencia.pdf"));
        PRUEBA_REQUIERE_PDFTOTEXT();
        const QString t = prueba::textoPdf(pdf);
        QVERIFY2(t.contains(QStringLiteral("JOSÉ PEÑA")) && t.contains(QStringLiteral("ANA")), qPrintable(t));
        QVERIFY(!t.contains(QStringLiteral("DISTRIBUIDORA")));
        QVERIFY2(t.contains(QStringLiteral("100,75")) || t.contains(QStringLiteral("100.75")), qPrintable(t));
        QFile::remove(pdf);

        Mensajes::responderCon({BtnSi});
        v->Generar();
        QVERIFY2(Mensajes::ultimoTexto().startsWith(generador::MsgGenerado), qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(archivos(), QStringList{QStringLiteral("MER 20261217 093005.TXT")});
        QCOMPARE(grid->texto(frmGenerarTXT::ColNumero, 1), QStringLiteral("2"));
        QVERIFY(grid->texto(frmGenerarTXT::ColTipo, 2).isEmpty());
        v->descargar();
        v.release();   // deletes itself
    }

    // The Banco de Venezuela window: only its bank's accounts, no value
    // date; both dates of the account in the grid and in the file.
    void ventana_venezuela()
    {
        const QString cuentaVenezuela = QStringLiteral("111005003");
        prueba::cuentaContable(c, cuentaVenezuela, QStringLiteral("BANCO DE VENEZUELA"), 1, QStringLiteral("01020000000000000003"));
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Cuenta = ?, NumeroCuentaEmpresa = '01020000000000000003'"),
                   {cuentaVenezuela});
        const prueba::VentanasEnLaBase ventanas(Empresa, QStringLiteral("mnu_generartxtvenezuela"));
        Sesion& s = sesion();
        s.NombreEmpresaActual = QStringLiteral("PAGADORA C.A.");
        auto v = std::make_unique<frmGenerarTXT>(banco::venezuela());
        QCOMPARE(v->windowTitle(), QStringLiteral("Revisar y Generar Archivos TXT (Venezuela)"));
        QVERIFY(v->cargar());
        v->fijarCarpeta(carpeta.path());
        v->generador()->fijarReloj([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30, 5)); });
        v->show();
        QVERIFY(!v->findChild<QDateEdit*>(QStringLiteral("dtpFechaValor"))->isVisible());
        auto* cmb = v->findChild<ComboDatos*>(QStringLiteral("cmbCuenta"));
        QStringList nombres;
        for (int i = 0; i < cmb->count(); ++i)
            nombres << cmb->itemText(i);
        QVERIFY2(nombres.join(QLatin1Char('|')).contains(QStringLiteral("BANCO DE VENEZUELA")), qPrintable(nombres.join('|')));
        QVERIFY(!nombres.join(QLatin1Char('|')).contains(QStringLiteral("MERCANTIL")));
        cmb->setTextoLigado(cuentaVenezuela);
        auto* grid = v->findChild<Spread*>(QStringLiteral("SpreadMovimiento"));
        QCOMPARE(grid->texto(frmGenerarTXT::ColNumero, 4), QStringLiteral("4"));   // the other value date too
        QVERIFY(grid->texto(frmGenerarTXT::ColTipo, 5).isEmpty());                 // not the other company's
        prueba::captura(v.get(), QStringLiteral("generar_venezuela"));
        Mensajes::responderCon({BtnSi});
        v->Generar();
        QVERIFY2(Mensajes::ultimoTexto().startsWith(generador::MsgGenerado), qPrintable(Mensajes::ultimoTexto()));
        QCOMPARE(archivos(), QStringList{QStringLiteral("VEN 20261217 093005.TXT")});
        QCOMPARE(conStatus(2), 4);
        QVERIFY(grid->texto(frmGenerarTXT::ColTipo, 1).isEmpty());
        v->descargar();
        v.release();   // deletes itself
    }

    // A transfer without a positive amount (one that came past the
    // window's check, by SQL or an import) stops the file of every layout:
    // a negative amount is no payment of its absolute value, nor a zero one
    // a line of 0,00. Nothing is written or marked.
    void monto_no_positivo_data()
    {
        QTest::addColumn<int>("banco");
        QTest::addColumn<qint64>("centimos");
        QTest::addColumn<QString>("texto");
        const char* nombres[] = {"mercantil", "venezuela", "caribe", "bod", "provincial", "exterior", "banesco"};
        for (int b = 0; b < 7; ++b) {
            QTest::addRow("%s negativo", nombres[b]) << b << qint64(-12345) << "-123,45";
            QTest::addRow("%s cero", nombres[b]) << b << qint64(0) << "0,00";
        }
    }
    void monto_no_positivo()
    {
        QFETCH(int, banco);
        QFETCH(qint64, centimos);
        QFETCH(QString, texto);
        DescripcionBanco (*const bancos[])() = {banco::mercantil, banco::venezuela, banco::caribe, banco::bod,
                                                banco::provincial, banco::exterior, banco::banesco};
        const DescripcionBanco b = bancos[banco]();
        prueba::sinControlDeMonto(c);
        c.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET Monto = ? WHERE NumeroComprobante = '2'"), {centimos});
        const qlonglong revisadas = conStatus(1);
        rehusada(b, b.usaFechaValor ? valor : QDate(), generador::MsgMontoNoPositivo.arg(QStringLiteral("002-2"), texto));
        QCOMPARE(conStatus(1), revisadas);
    }

    // The amounts of the layouts have no sign: a negative one is refused,
    // never written as its absolute value.
    void formato_de_monto_negativo()
    {
        QCOMPARE(formato::centimos(Monto::centimos(12345), 17), QStringLiteral("00000000000012345"));
        QCOMPARE(formato::montoConSeparador(Monto::centimos(12345), 3, QLatin1Char(',')), QStringLiteral("123,45"));
        QVERIFY_THROWS_EXCEPTION(ErrorArchivoPago, formato::centimos(Monto::centimos(-12345), 17));
        QVERIFY_THROWS_EXCEPTION(ErrorArchivoPago, formato::montoConSeparador(Monto::centimos(-1), 3, QLatin1Char(',')));
    }

    // The table itself refuses a transfer to be paid without a positive
    // amount; a processed row keeps whatever amount its file was written
    // with.
    void control_de_monto_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("admitida");
        const QString nueva = QStringLiteral(
            "INSERT INTO TRANSFERENCIAELECTRONICA (Empresa, Matriz, TipoComprobante, NumeroComprobante, Fecha, FechaCreacion, "
            "FechaModificacion, FechaTransferencia, Usuario, UsuarioModificador, UsuarioTransferencia, Tercero, Cuenta, Monto, "
            "FechaValor, Status) VALUES ('J-1', 'J-1', '002', '50', '2026-12-10', '2026-12-10 09:00:00', '2026-12-10 09:00:00', "
            "'2026-12-10 09:00:00', 'ADMIN', 'ADMIN', 'ADMIN', 'E-87654321', '111005001', %1, '2026-12-15', %2)");
        QTest::newRow("registrada en cero") << nueva.arg(0).arg(0) << false;
        QTest::newRow("revisada negativa") << nueva.arg(-12345).arg(1) << false;
        QTest::newRow("registrada de un centimo") << nueva.arg(1).arg(0) << true;
        QTest::newRow("procesada negativa") << nueva.arg(-12345).arg(2) << true;
        QTest::newRow("cambio a negativo")
            << "UPDATE TRANSFERENCIAELECTRONICA SET Monto = -1 WHERE NumeroComprobante = '2'" << false;
        QTest::newRow("cambio a cero") << "UPDATE TRANSFERENCIAELECTRONICA SET Monto = 0 WHERE Status = 1" << false;
    }
    void control_de_monto()
    {
        QFETCH(QString, sentencia);
        QFETCH(bool, admitida);
        const qlonglong total = contar(c, QStringLiteral("SELECT SUM(Monto) FROM TRANSFERENCIAELECTRONICA"));
        bool hecha = true;
        try {
            c.ejecutar(sentencia);
        } catch (const ErrorBD&) {
            hecha = false;
        }
        QCOMPARE(hecha, admitida);
        if (!admitida)
            QCOMPARE(contar(c, QStringLiteral("SELECT SUM(Monto) FROM TRANSFERENCIAELECTRONICA")), total);
    }

    // A write that fails (a full disk) says which file and why, in Spanish,
    // and leaves no file, no mark and no lot.
    void escritura_fallida_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("disco lleno") << ENOSPC << "no hay espacio en el disco";
        QTest::newRow("cuota agotada") << EDQUOT << "se agotó la cuota de disco del usuario";
        QTest::newRow("falla del disco") << EIO << "el disco no respondió (error de entrada y salida)";
    }
    void escritura_fallida()
    {
        QFETCH(int, error);
        QFETCH(QString, motivo);
        GeneradorPagos g = generador(c);
        int llamadas = 0;
        g.escritura = [&](int fd, const char* datos, qint64 n) -> qint64 {
            // Half the file goes, then the disk refuses.
            if (llamadas++ == 0)
                return qint64(::write(fd, datos, size_t(n / 2)));
            errno = error;
            return -1;
        };
        ArchivoGenerado a;
        const Resultado r = g.generar(prueba::BancoTE, valor, carpeta.path(), a);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("No se pudo escribir el archivo %1: %2")
                                  .arg(QDir::toNativeSeparators(QDir(carpeta.path()).filePath(QStringLiteral("MER 20261217 093005.TXT"))),
                                       motivo));
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(conStatus(1), 4);
        QCOMPARE(conStatus(2), 0);
        // The disk has room again: the same lot and name.
        g.escritura = {};
        QVERIFY(g.generar(prueba::BancoTE, valor, carpeta.path(), a));
        QCOMPARE(a.lote, 1);
        QCOMPARE(QFileInfo(a.ruta).fileName(), QStringLiteral("MER 20261217 093005.TXT"));
    }

    // A lot's path read from the database leads no write outside the
    // folder, nor under a name that is not a payment file's.
    void ruta_de_lote_ajena_data()
    {
        QTest::addColumn<QString>("nombre");   // in the folder, or "../otra/": another one
        QTest::newRow("otra carpeta") << "../otra/MER 20261217 093005.TXT";
        QTest::newRow("subcarpeta") << "sub/MER 20261217 093005.TXT";
        QTest::newRow("otro nombre") << ".bashrc";
        QTest::newRow("otro banco") << "VEN 20261217 093005.TXT";
    }
    void ruta_de_lote_ajena()
    {
        QFETCH(QString, nombre);
        QTemporaryDir base;
        QDir dir(base.path());
        QVERIFY(dir.mkpath(QStringLiteral("pagos/sub")) && dir.mkpath(QStringLiteral("otra")));
        const QString pagos = dir.filePath(QStringLiteral("pagos"));
        const QString ruta = QDir::cleanPath(pagos + QLatin1Char('/') + nombre);
        c.ejecutar(QStringLiteral("INSERT INTO ARCHIVOTRANSFERENCIA (Empresa, Matriz, Secuencia, Ruta, Contenido, Nombrado, "
                                  "Usuario, FechaGeneracion) VALUES (?, ?, 1, ?, ?, 0, 'ADMIN', '2026-12-17 09:30:05')"),
                   {Empresa, Empresa, ruta, QByteArray("echo\r\n")});
        QStringList hechos;
        QVERIFY(generador(c).completarPendientes(pagos, hechos));
        QCOMPARE(hechos, QStringList());
        QVERIFY(!QFileInfo::exists(ruta));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM ARCHIVOTRANSFERENCIA WHERE Nombrado = 0")), 1);
    }

    void rif_de_la_empresa()
    {
        revisada(c, QStringLiteral("9"), QStringLiteral("E-87654321"), QStringLiteral("01080000000000000033"),
                      QStringLiteral("BPROVECA"), 100, QString(), QString(), valor, QStringLiteral("J-1"));
        GeneradorPagos g = generador(c, QStringLiteral("J-1"));
        ArchivoGenerado a;
        QCOMPARE(g.generar(prueba::BancoTE, valor, carpeta.path(), a).mensaje(), generador::MsgRifInvalido);
        QCOMPARE(archivos(), QStringList());
    }
};

LIBRANTA_DB_TEST(PruebaGeneradorPagos)
#include "generador_test.moc"
