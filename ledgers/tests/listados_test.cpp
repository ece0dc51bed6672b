/*
 * Checks the statements behind the books and listings directly on their rows, without rendering.
 * Each test posts its own lines, some to be listed and others to be dropped, builds the statement
 * from a query structure and runs it on the main connection. The helper filas turns the chosen
 * columns into one text per row, so that content, grouping and order are compared in a single
 * step. A second run of the same statement then checks column positions, names and header values.
 * The validation functions that come before the queries are tested here as well.
 */
#include <QRegularExpression>

#include "database/monto.h"
#include "ledgers/listados.h"
#include "ledgers/tests/datos_prueba.h"

using namespace lib;
using prueba::Linea;

namespace {

// Gives one form to values that the database engines return with different types, so one expected
// text serves them all. A null becomes a dash, which keeps it apart from an empty text.
QString texto(const QVariant& v)
{
    // The date types are tested first because their default text is not the ten characters the
    // expected rows use. From a date and time only the date is kept.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    const QString t = v.isNull() ? QStringLiteral("-") : v.toString();
    // A date and time read as text (SQLite): its date.
    static const QRegularExpression fechaHora(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]"));
    // Only text with something after the date is cut: 2025-03-05T10:00:00 becomes 2025-03-05,
    // while a plain date, a code or a number comes back unchanged.
    return fechaHora.match(t).hasMatch() ? t.left(10) : t;
}
// A value that cannot be read as an amount shows as the zero amount, so a row text alone does not
// tell the two apart.
QString monto(const QVariant& v) { return Monto::desdeCentimosVariant(v).value_or(Monto()).toString(); }

// Each row of the statement as the given columns (1-based; negative: an
// amount), joined by blanks.
QStringList filas(Conexion& c, const SentenciaReporte& s, const QList<int>& columnas)
{
    // Columns count from 1 so that the sign is free to mark amounts: 9 reads index 8 as text and
    // -12 reads index 11 as an amount. Zero is not a valid column.
    const Recordset r = c.consultar(s.sql, s.parametros);
    QStringList l;
    for (int i = 0; i < r.cantidad(); ++i) {
        QStringList f;
        for (int k : columnas)
            f << (k < 0 ? monto(r.valor(i, -k - 1)) : texto(r.valor(i, k - 1)));
        l << f.join(QLatin1Char(' '));
    }
    return l;
}

EncabezadoLibro encabezado()
{
    // The rest of the header, such as the telephone and the user, stays as the session gives it,
    // and the tests compare those values too.
    EncabezadoLibro e = EncabezadoLibro::deSesion(sesion());
    e.nombreEmpresa = QStringLiteral("O'NEIL & CIA");  // a quote travels as a value
    return e;
}

} // namespace

// The record sources of the books and listings over small fixtures of
// posted lines and catalogue rows, one table of runs per listing: filters,
// grouping, order, the derived columns, the company scopes and the rows
// the joins drop.
class PruebaListados : public QObject {
    Q_OBJECT
    Conexion& c() { return Conexion::principal(); }
    // Takes designated initializers, which must follow the order in which Linea declares its
    // fields. Those left out keep their defaults; the expected rows rely on J-1, 010, T1 and FC.
    void l(Linea x) { prueba::linea(c(), x); }

private slots:
    void init()
    {
        prueba::abrirBaseDeLibros(c());
        // The name is chosen to sort before LIBRANTA VALENCIA although the code S-2 sorts after
        // S-1, so an order by name can be told from an order by code.
        prueba::empresa(c(), QStringLiteral("S-2"), QStringLiteral("J-1"), QStringLiteral("AAA SUCURSAL ORIENTE"));
        prueba::usuario(c(), QStringLiteral("ANA"), QStringLiteral("CONTADORES"));
        // The tests post lines whose type, account, user or third party has no row, to see the
        // joins drop them; foreign keys would refuse those lines.
        prueba::sinClavesForaneas(c());
    }
    void cleanup() { prueba::cerrarBaseDeLibros(c()); }

    // ------------------------------------------------------------ journal book

    void libro_diario_data()
    {
        QTest::addColumn<bool>("detalle");
        QTest::addColumn<bool>("consolidado");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QStringList>("esperado");
        // For type 010 the debit is 300 + 2 = 302.00: the 2 posted to account 9999, which has no
        // row, still counts, because the summary does not depend on the account.
        QTest::newRow("resumen") << false << false << 2025
                                 << QStringList{"010 COMPRAS DE MERCANCIA 302.00 300.00", "099 CIERRE DEL EJERCICIO 5.00 5.00",
                                                "999 SALDOS INICIALES 40.00 0.00"};
        // The branch adds 11 to each side of type 010: 302 + 11 = 313.00 and 300 + 11 = 311.00.
        QTest::newRow("resumen consolidado") << false << true << 2025
                                             << QStringList{"010 COMPRAS DE MERCANCIA 313.00 311.00",
                                                            "099 CIERRE DEL EJERCICIO 5.00 5.00",
                                                            "999 SALDOS INICIALES 40.00 0.00"};
        // By type and account the line of 9999 drops out, so 1101 shows 300.00 and not the 302.00
        // of the summary.
        QTest::newRow("detalle") << true << false << 2025
                                 << QStringList{"010 1101 300.00 0.00", "010 2101 0.00 300.00", "099 1101 5.00 0.00",
                                                "099 2101 0.00 5.00", "999 1101 40.00 0.00"};
        QTest::newRow("detalle consolidado") << true << true << 2025
                                             << QStringList{"010 1101 311.00 0.00", "010 2101 0.00 311.00",
                                                            "099 1101 5.00 0.00", "099 2101 0.00 5.00",
                                                            "999 1101 40.00 0.00"};
        // A year of 0 is not an error: the statement runs and finds nothing.
        QTest::newRow("año 0") << false << true << 0 << QStringList{};
    }
    void libro_diario()
    {
        QFETCH(bool, detalle);
        QFETCH(bool, consolidado);
        QFETCH(int, ano);
        QFETCH(QStringList, esperado);
        l({.tipo = "010", .numero = "3", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 300});
        // Posted on the last day of the month, which must count; the line of 1 April further down
        // must not.
        l({.tipo = "010", .numero = "3", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 31}, .monto = -300});
        l({.tipo = "999", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 1}, .monto = 40});
        l({.tipo = "099", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 31}, .monto = 5});
        l({.tipo = "099", .numero = "1", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 31}, .monto = -5});
        // Dropped: a type without its row, an account without its row (in
        // the detail only), another month, another head company.
        l({.tipo = "555", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 9}, .monto = 7});
        l({.tipo = "010", .numero = "4", .cuenta = "9999", .fecha = {2025, 3, 9}, .monto = 2});
        l({.tipo = "010", .numero = "5", .cuenta = "1101", .fecha = {2025, 4, 1}, .monto = 1});
        // Its head company is itself. It stays out of the consolidated book too, which takes in
        // the companies under J-1 and not all of them.
        l({.empresa = "X-1", .tipo = "010", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 2}, .monto = 1, .matriz = "X-1"});
        // The branch: in the consolidated book only.
        l({.empresa = "S-1", .tipo = "010", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 8}, .monto = 11});
        l({.empresa = "S-1", .tipo = "010", .numero = "1", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 8}, .monto = -11});

        ConsultaDiario q;
        q.ano = ano;
        q.mes = 3;
        q.nombreMes = QStringLiteral("MARZO");
        q.detalle = detalle;
        q.consolidado = consolidado;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.encabezado = encabezado();
        const SentenciaReporte s = sentenciaLibroDiario(c(), q);
        // The detail has two more columns before the amounts, so debit and credit move from 10 and
        // 11 to 12 and 13.
        QCOMPARE(filas(c(), s, detalle ? QList<int>{8, 9, -12, -13} : QList<int>{8, 9, -10, -11}), esperado);
        // Without rows there is no first row to read the header from.
        if (esperado.isEmpty())
            return;
        const Recordset r = c().consultar(s.sql, s.parametros);
        QCOMPARE(r.columnas(), detalle ? 18 : 16);
        // Index of the first column after the credit. From here both forms carry the same five
        // columns, so the checks below are written once relative to it: 13 + 5 = 18 columns in the
        // detail, 11 + 5 = 16 in the summary.
        const int fin = detalle ? 13 : 11;
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("O'NEIL & CIA"));
        // The leading blank belongs to the value, so the comparison must keep it.
        QCOMPARE(r.valor(0, 2).toString(), QStringLiteral(" 0212-5550000"));
        // Passes for a null as well as for an empty text, since both compare equal as strings.
        QCOMPARE(r.valor(0, 3).toString(), QString());
        QCOMPARE(r.valor(0, fin).toString(), QStringLiteral("MARZO"));
        QCOMPARE(r.valor(0, fin + 1).toInt(), 2025);
        QCOMPARE(r.valor(0, fin + 2).toString(), QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(r.columna(fin + 3).nombre, QStringLiteral("NombreIdEmpresa"));
        QCOMPARE(r.valor(0, fin + 3).toString(), QStringLiteral("RIF"));
        // The flag travels as a column of each row, which is where a layout can read it.
        QCOMPARE(r.valor(0, fin + 4).toInt(), consolidado ? 1 : 0);
        if (detalle)
            QCOMPARE(r.valor(0, 9).toString(), QStringLiteral("CAJA"));
    }

    void digitos_iniciales()
    {
        // Reading stops at the first character that is not a digit: 20x5 gives 20, and x2025 gives
        // 0 as it has none in front. A 0 used as the year lists nothing, as the last run of the
        // journal shows.
        QCOMPARE(digitosIniciales(QStringLiteral("2025")), 2025);
        QCOMPARE(digitosIniciales(QStringLiteral("20x5")), 20);
        QCOMPARE(digitosIniciales(QStringLiteral("x2025")), 0);
        QCOMPARE(digitosIniciales(QString()), 0);
    }

    // ------------------------------------------------------------ open items

    void control_pago_data()
    {
        QTest::addColumn<bool>("consolidado");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        // Only 0 has an effect, as it makes the test clear the company's closing month; 12 stands
        // for the month the database already has.
        QTest::addColumn<int>("mesCierre");
        QTest::addColumn<QStringList>("esperado");
        // type, number, account, item date, document type, document,
        // third party, balance.
        const QString a2 = "010 7 2101 2025-03-02 FC A-2 T1 -150.00";
        const QString a3 = "010 8 2101 2025-03-31 FC A-3 T1 -10.00";
        // The type comes back as one blank, which with the blank that joins the columns makes the
        // two in front of the number.
        const QString b9 = "  1 2101 2025-01-01 FC B-9 T2 -80.00";
        const QString s1 = "010 1 2101 2025-03-08 FC S-9 T2 -11.00";
        QTest::newRow("empresa") << false << "" << "" << 12 << QStringList{a2, a3, b9};
        QTest::newRow("consolidado") << true << "" << "" << 12 << QStringList{a2, a3, b9, s1};
        // The ends ignore case: t2 to T2 finds the code T2. The items of T1 fall out.
        QTest::newRow("rango de terceros") << true << "t2" << "T2" << 12 << QStringList{b9, s1};
        // A range needs both ends. With one alone the filter is not applied and T1 is listed too.
        QTest::newRow("un solo extremo") << false << "T2" << "" << 12 << QStringList{a2, a3, b9};
        // No closing month: a December closing; 2024's line stays out.
        QTest::newRow("sin mes de cierre") << false << "" << "" << 0 << QStringList{a2, a3, b9};
    }
    void control_pago()
    {
        QFETCH(bool, consolidado);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(int, mesCierre);
        QFETCH(QStringList, esperado);
        // The mark is set before the lines are read because the listing takes only accounts that
        // have it; 1101 stays without it, so C-1 is not listed.
        c().ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET ControlPago = 1 WHERE Codigo = '2101'"));
        if (mesCierre == 0)
            c().ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = NULL WHERE Codigo = 'J-1'"));
        // Paid in full: not listed.
        l({.tipo = "010", .numero = "5", .cuenta = "2101", .fecha = {2025, 1, 10}, .monto = -100, .documento = "A-1"});
        // Another type and number but the same document: -100 + 100 = 0 closes the item. The
        // balance is thus taken by document and not by voucher.
        l({.tipo = "016", .numero = "6", .cuenta = "2101", .fecha = {2025, 2, 10}, .monto = 100, .documento = "A-1"});
        // Paid in part, its date the earliest creation date.
        l({.tipo = "010", .numero = "7", .cuenta = "2101", .fecha = {2025, 3, 5}, .monto = -200, .documento = "A-2",
           .fechaCreacion = QDateTime(QDate(2025, 3, 2), QTime(10, 0))});
        // Leaves -200 + 50 = -150.00 open. The item shows 2 March, the creation date given on the
        // first line, and not its posting date of 5 March.
        l({.tipo = "010", .numero = "7", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 6}, .monto = 50, .documento = "A-2"});
        // The month's last day counts; the next month does not.
        l({.tipo = "010", .numero = "8", .cuenta = "2101", .fecha = {2025, 3, 31}, .monto = -10, .documento = "A-3"});
        // If this line counted, A-3 would come to -10 + 10 = 0 and vanish from the list, so a
        // wrong month limit shows at once.
        l({.tipo = "010", .numero = "9", .cuenta = "2101", .fecha = {2025, 4, 1}, .monto = 10, .documento = "A-3"});
        // Carried by the opening: a blank type. The closing day of the
        // previous year is outside the period.
        l({.tipo = "999", .numero = "1", .cuenta = "2101", .fecha = {2025, 1, 1}, .tercero = "T2", .monto = -80,
           .documento = "B-9"});
        // Same document as the opening item above. If it counted, B-9 would show -160.00 instead
        // of -80.00.
        l({.tipo = "010", .numero = "2", .cuenta = "2101", .fecha = {2024, 12, 31}, .tercero = "T2", .monto = -80,
           .documento = "B-9"});
        // Not a payment-controlled account; a third party without its row.
        l({.tipo = "010", .numero = "3", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 300, .documento = "C-1"});
        l({.tipo = "010", .numero = "3", .cuenta = "2101", .fecha = {2025, 3, 5}, .tercero = "ZZ", .monto = -3});
        // The branch.
        l({.empresa = "S-1", .tipo = "010", .numero = "1", .cuenta = "2101", .fecha = {2025, 3, 8}, .tercero = "T2",
           .monto = -11, .documento = "S-9"});

        ConsultaControlPago q;
        q.ano = 2025;
        q.mes = 3;
        q.consolidado = consolidado;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.terceroDesde = desde;
        q.terceroHasta = hasta;
        // Worked out from the company's closing month, so it has to come after the update that may
        // clear it. With a December closing the period starts on 1 January 2025.
        q.inicioEjercicio = inicioEjercicio(c(), QDate(2025, 3, 1));
        q.encabezado = encabezado();
        const SentenciaReporte s = sentenciaControlPago(c(), q);
        // Column 20 is the balance, the only amount compared; the others are read as text, the
        // item date included.
        QCOMPARE(filas(c(), s, {9, 11, 12, 14, 15, 17, 18, -20}), esperado);
        const Recordset r = c().consultar(s.sql, s.parametros);
        QCOMPARE(r.columnas(), 23);
        QCOMPARE(r.valor(0, 2).toString(), QString());
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral(" 0212-5550000"));
        QCOMPARE(r.valor(0, 12).toString(), QStringLiteral("PROVEEDORES"));
        // The first row depends on the run: the range of third parties starts with T2, the other
        // runs with T1. Each run expects at least one row, so first() is valid.
        QCOMPARE(r.valor(0, 18).toString(), esperado.first().contains(QLatin1String(" T1 ")) ? QStringLiteral("ALFA")
                                                                                              : QStringLiteral("BETA"));
        QCOMPARE(r.columna(19).nombre, QStringLiteral("saldo"));
        QCOMPARE(r.columna(20).nombre, QStringLiteral("NombreIDEmpresa"));
        // The closing month and year asked for come back in the last two columns.
        QCOMPARE(r.valor(0, 21).toInt(), 3);
        QCOMPARE(r.valor(0, 22).toInt(), 2025);
    }

    void ano_valido_data()
    {
        QTest::addColumn<QString>("ano");
        QTest::addColumn<bool>("valido");
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("cero") << "0" << false;
        // Twelve digits do not fit in a 32-bit integer, whose largest value has ten, so the text
        // must be refused although it holds digits only.
        QTest::newRow("doce dígitos") << "202520252025" << false;
        // The check needs the whole text to be a number, unlike digitosIniciales, which would read
        // 20 from it.
        QTest::newRow("letras") << "20a5" << false;
        // Blanks around the year are accepted.
        QTest::newRow("año") << " 2025 " << true;
    }
    void ano_valido()
    {
        QFETCH(QString, ano);
        QFETCH(bool, valido);
        // The same texts go through the checks of three listings. They agree on what a valid year
        // is but not on how they report it: here an exclamation and the focus on the year's field,
        // in the verification a critical icon with a title.
        const Resultado p = verificarAnoControlPago(ano);
        QCOMPARE(bool(p), valido);
        if (!valido) {
            QCOMPARE(p.mensaje(), QStringLiteral("¡Debe seleccionar un año valido...!"));
            QCOMPARE(p.icono(), Icono::Exclamacion);
            QCOMPARE(p.foco(), QStringLiteral("txtAno"));
        }
        const Resultado v = verificarAnoVerificacion(ano);
        QCOMPARE(bool(v), valido);
        if (!valido) {
            QCOMPARE(v.icono(), Icono::Critico);
            QCOMPARE(v.titulo(), QStringLiteral("Error"));
        }
        // The type is a valid one, so the result depends on the year alone.
        QCOMPARE(bool(verificarReimpresion(QStringLiteral("010"), ano)), valido);
    }

    // ------------------------------------------------------------ voucher reprint

    void reimpresion_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("esperado");
        // order, company, number, line, account, debit, credit, group.
        const QStringList v9{"1 J-1 9 1 1101 10.00 0.00 J-1J-10100000000009", "1 J-1 9 2 2101 0.00 10.00 J-1J-10100000000009"};
        const QStringList v10{"1 J-1 10 1 1101 25.00 0.00 J-1J-10100000000010", "1 J-1 10 2 2101 0.00 25.00 J-1J-10100000000010"};
        // An amount of 1 makes the fixture post a single line, so a voucher out of balance must be
        // reprinted too.
        const QStringList v20{"1 J-1 20 1 1101 1.00 0.00 J-1J-10100000000020"};
        // Type 016 and number 4 are the copy's own and go into its group text: S-2, J-1, 016, 4.
        const QStringList s2{"2 S-2 4 1 1101 0.00 25.00 S-2J-10164"};
        const QStringList s1{"2 S-1 12 1 1101 25.00 0.00 S-1J-101012", "2 S-1 12 2 1102 0.00 25.00 S-1J-101012"};
        QTest::newRow("todo el mes") << "" << "" << (v9 + v10 + v20 + s2 + s1);
        // As text 0000000009 sorts before 1 and would be lost; as numbers 9 and 10 are inside and
        // 20 is outside. The copies follow because they come from voucher 10.
        QTest::newRow("de 1 a 10, como números") << "1" << "10" << (v9 + v10 + s2 + s1);
        // Voucher 20 has no copies, so only its own line is left.
        QTest::newRow("un número") << "20" << "20" << v20;
        // One end alone does not filter: 20 is listed as well.
        QTest::newRow("solo desde") << "9" << "" << (v9 + v10 + v20 + s2 + s1);
    }
    void reimpresion()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, esperado);
        // Posts an own voucher of the head company: a debit on 1101 and, for amounts above 1, the
        // balancing credit on 2101.
        auto v = [&](const char* numero, qint64 m) {
            l({.numero = numero, .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = m, .descripcion = "PROPIA"});
            if (m > 1)
                l({.numero = numero, .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 5}, .monto = -m});
        };
        v("0000000009", 10);
        v("0000000010", 25);
        v("0000000020", 1);
        // Generated from 0000000010 in two branches: by branch name (AAA
        // before LIBRANTA), each with its own company.
        l({.empresa = "S-1", .numero = "12", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 25,
           .empresaConsolidacion = "J-1", .tipoConsolidacion = "010", .numeroConsolidacion = "0000000010"});
        // The lines of a copy are tied to the original by the three consolidation fields, which
        // each line must carry; a line without them would not be found.
        l({.empresa = "S-1", .numero = "12", .linea = 2, .cuenta = "1102", .fecha = {2025, 3, 6}, .monto = -25,
           .empresaConsolidacion = "J-1", .tipoConsolidacion = "010", .numeroConsolidacion = "0000000010"});
        // Its own type differs from the one asked for. It is listed all the same, since copies are
        // chosen by the type and number they come from.
        l({.empresa = "S-2", .tipo = "016", .numero = "4", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 7}, .monto = -25,
           .empresaConsolidacion = "J-1", .tipoConsolidacion = "010", .numeroConsolidacion = "0000000010"});
        // Dropped: another type, another month, a user, a cost centre, an
        // account, a document type and a third party without their rows.
        l({.tipo = "016", .numero = "0000000009", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 3});
        l({.numero = "0000000011", .cuenta = "1101", .fecha = {2025, 4, 5}, .monto = 3});
        // The five lines of voucher 2 are inside the range 1 to 10, and each names one code
        // without a row. Nothing but its own join can drop each of them, so an extra row in the
        // result points to the join at fault.
        l({.numero = "0000000002", .linea = 1, .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 3, .usuario = "NADIE"});
        l({.numero = "0000000002", .linea = 2, .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 3, .centroCosto = "ZZ"});
        l({.numero = "0000000002", .linea = 3, .cuenta = "9999", .fecha = {2025, 3, 5}, .monto = 3});
        l({.numero = "0000000002", .linea = 4, .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 3, .tipoDocumento = "ZZ"});
        l({.numero = "0000000002", .linea = 5, .cuenta = "1101", .fecha = {2025, 3, 5}, .tercero = "ZZ", .monto = 3});

        ConsultaReimpresion q;
        q.tipo = QStringLiteral("010");
        q.ano = 2025;
        q.mes = 3;
        q.desde = desde;
        q.hasta = hasta;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.encabezado = encabezado();
        const SentenciaReporte s = sentenciaReimpresion(c(), q);
        // Column 32 comes first in the text: 1 for the own vouchers, 2 for the copies, which puts
        // all the copies after the own ones.
        QCOMPARE(filas(c(), s, {32, 2, 11, 12, 13, -25, -26, 30}),
                 esperado);
        const Recordset r = c().consultar(s.sql, s.parametros);
        QCOMPARE(r.columnas(), 32);
        // These columns are looked for by name, so renaming one in the statement fails here even
        // if its position stays the same.
        const QStringList nombres{"CriterioGrupo", "FechaDocumento", "CriterioOrden", "NombreIDEmpresa"};
        for (const QString& n : nombres)
            QVERIFY2(r.indiceColumna(n) >= 0, qPrintable(n));
        // Own lines carry the session's header; generated ones their
        // company's row, its head company's name.
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("O'NEIL & CIA"));
        QCOMPARE(r.valor(0, 3).toString(), QStringLiteral(" 0212-5550000"));
        QCOMPARE(r.valor(0, 13).toString(), QStringLiteral("CAJA"));
        QCOMPARE(r.valor(0, 16).toString(), QStringLiteral("FACTURA"));
        QCOMPARE(r.valor(0, 21).toString(), QStringLiteral("ALFA"));
        QCOMPARE(r.valor(0, 23).toString(), QStringLiteral("ANA"));
        QCOMPARE(r.valor(0, 27).toString(), QStringLiteral("PROPIA"));
        QCOMPARE(r.valor(0, 28).toString(), QStringLiteral("NINGUNO"));
        // The last row is a copy in the runs that include voucher 10, and then it belongs to S-1,
        // the later of the two branches by name. In the run of voucher 20 it is an own line and
        // the checks are skipped.
        const int g = r.cantidad() - 1;
        if (r.valor(g, 31).toInt() == 2) {
            QCOMPARE(r.valor(g, 0).toString(), QStringLiteral("LIBRANTA VALENCIA"));
            QCOMPARE(r.valor(g, 7).toString(), QStringLiteral("COMERCIAL LIBRANTA"));
            QCOMPARE(r.valor(g, 6).toString(), QStringLiteral("J-1"));
        }
    }

    void verificar_reimpresion()
    {
        // A type of blanks counts as missing. The year is valid here, so the refusal can only come
        // from the type; the check further down does the reverse.
        const Resultado r = verificarReimpresion(QStringLiteral("  "), QStringLiteral("2025"));
        QVERIFY(!r);
        QCOMPARE(r.icono(), Icono::Critico);
        QCOMPARE(r.titulo(), QStringLiteral("Error"));
        QVERIFY(!verificarReimpresion(QStringLiteral("010"), QString()));
        // The lookup never offers the opening type.
        const Recordset t = c().consultar(sqlBuscarTipoReimpresion());
        // Without this an empty lookup would pass the loop below with nothing compared.
        QVERIFY(t.cantidad() > 0);
        for (int i = 0; i < t.cantidad(); ++i)
            QVERIFY(t.valor(i, 0).toString() != QLatin1String("999"));
    }

    // ------------------------------------------------------------ verification list

    void verificacion()
    {
        // The type gets a row so that its voucher passes the join; only then does the order have
        // to cope with a code that is not a number.
        c().ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('AB', 'CON LETRAS')"));
        // Spread over two days: once, with its latest date.
        l({.numero = "0000000010", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 30});
        // Both lines make one row: 30.00 and 30.00, dated 9 March. Grouping by date as well would
        // give two rows out of balance.
        l({.numero = "0000000010", .linea = 2, .cuenta = "2101", .fecha = {2025, 3, 9}, .monto = -30});
        l({.numero = "0000000009", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 12});
        // Out of balance; a voided one with zeros.
        l({.numero = "100", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 7});
        // A voucher with both sums at zero must stay in the list.
        l({.numero = "99", .cuenta = "1101", .fecha = {2025, 3, 6}, .monto = 0});
        l({.tipo = "016", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 1});
        l({.tipo = "006", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 1});
        // Letters and the placeholder type do not make the list fail.
        l({.tipo = "AB", .numero = "X1", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 2});
        l({.tipo = "*", .numero = "0", .cuenta = "1101", .fecha = {2025, 3, 5}, .monto = 2});
        // Left out: the opening, a type without its row, the branch,
        // another month.
        l({.tipo = "999", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 1}, .monto = 40});
        l({.tipo = "555", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 1}, .monto = 40});
        l({.empresa = "S-1", .numero = "1", .cuenta = "1101", .fecha = {2025, 3, 1}, .monto = 40});
        l({.numero = "1", .cuenta = "1101", .fecha = {2025, 2, 28}, .monto = 40});

        ConsultaVerificacion q;
        q.ano = 2025;
        q.mes = 3;
        q.empresa = q.matriz = QStringLiteral("J-1");
        q.encabezado = encabezado();
        const SentenciaReporte s = sentenciaVerificacion(c(), q);
        // Types without a numeric value come first, then 006, 010 and 016. Inside 010 the numbers
        // go by value: 9, 10, 99, 100; as text 100 would come before 99. The parentheses keep the
        // macro from splitting the list at its commas.
        QCOMPARE(filas(c(), s, {9, 11, 12, -14, -15}),
                 (QStringList{"* 0 2025-03-05 2.00 0.00", "AB X1 2025-03-05 2.00 0.00", "006 1 2025-03-05 1.00 0.00",
                              "010 0000000009 2025-03-05 12.00 0.00", "010 0000000010 2025-03-09 30.00 30.00",
                              "010 99 2025-03-06 0.00 0.00", "010 100 2025-03-05 7.00 0.00",
                              "016 1 2025-03-05 1.00 0.00"}));
        const Recordset r = c().consultar(s.sql, s.parametros);
        QCOMPARE(r.columnas(), 16);
        // Row 3 is the first voucher of type 010, after those of *, AB and 006.
        QCOMPARE(r.valor(3, 9).toString(), QStringLiteral("COMPRAS DE MERCANCIA"));
        QCOMPARE(r.valor(3, 12).toString(), QStringLiteral("ADMINISTRADOR"));
        QCOMPARE(r.columna(15).nombre, QStringLiteral("NombreIDEmpresa"));
    }

    // ------------------------------------------------------------ third parties

    void terceros_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<bool>("porNombre");
        QTest::addColumn<QStringList>("esperado");
        // In column 10 JURIDICO and NATURAL carry a blank at the end and EXTRANJERO does not;
        // hence the two blanks before the regime in some rows.
        const QString t10999 = "10999 ZETA JURIDICO  ORDINARIO";
        const QString t2 = "2 ALFA NATURAL  ESPECIAL";
        const QString t3 = "3 MEDIO EXTRANJERO ORDINARIO";
        const QString tT1 = "T1 ALFA JURIDICO  ORDINARIO";
        const QString tT2 = "T2 BETA JURIDICO  ORDINARIO";
        // The order is by text: 10999 comes before 2, and the codes with letters come last.
        QTest::newRow("todos por código") << "" << "" << false << QStringList{t10999, t2, t3, tT1, tT2};
        QTest::newRow("un extremo") << "1" << "" << false << QStringList{t10999, t2, t3, tT1, tT2};
        // 10999 is between 1 and 2 as text, though not as a number. Code 15 would be inside as
        // well, but its regime has no row.
        QTest::newRow("como texto") << "1" << "2" << false << QStringList{t10999, t2};
        // The ends are not swapped: a range given backwards finds nothing.
        QTest::newRow("al revés") << "2" << "1" << false << QStringList{};
        // The two called ALFA are ordered by code: 2 before T1.
        QTest::newRow("por nombre") << "" << "" << true << QStringList{t2, tT1, tT2, t3, t10999};
    }
    void terceros()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(bool, porNombre);
        QFETCH(QStringList, esperado);
        c().ejecutar(QStringLiteral("INSERT INTO REGIMEN (Codigo, Nombre) VALUES ('2', 'ESPECIAL')"));
        // Adds a third party with a fixed address. The person types 0, 1 and 2 give JURIDICO,
        // NATURAL and EXTRANJERO.
        auto t = [&](const char* codigo, const char* nombre, int persona, const char* regimen) {
            c().ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) "
                                        "VALUES (?, ?, 'CARACAS', ?, ?)"),
                         {QLatin1String(codigo), QLatin1String(nombre), persona, QLatin1String(regimen)});
        };
        t("10999", "ZETA", 0, "1");
        t("2", "ALFA", 1, "2");
        t("3", "MEDIO", 2, "1");
        // Regime 7 has no row, so PostgreSQL would refuse the next insert with this constraint in
        // place; it must go first.
        if (c().motor() == Motor::PostgreSQL)
            c().ejecutar(QStringLiteral("ALTER TABLE TERCERO DROP CONSTRAINT FK_TERCERO_REGIMEN"));
        t("15", "SIN REGIMEN", 0, "7");

        ConsultaTerceros q;
        q.desde = desde;
        q.hasta = hasta;
        q.porNombre = porNombre;
        q.encabezado = encabezado();
        const SentenciaReporte s = sentenciaTerceros(c(), q);
        const Recordset r = c().consultar(s.sql, s.parametros);
        QStringList l;
        // Index 9, the address, is left out of the row text and checked on its own below.
        for (int i = 0; i < r.cantidad(); ++i)
            l << QStringLiteral("%1 %2 %3 %4").arg(r.valor(i, 7).toString(), r.valor(i, 8).toString(),
                                                  r.valor(i, 10).toString(), r.valor(i, 11).toString());
        QCOMPARE(l, esperado);
        QCOMPARE(r.columnas(), 13);
        if (!r.vacio()) {
            // T1 and T2 come with the database and have no fixed address here, but the first row
            // in each run is 10999 or 2, both added by this test.
            QCOMPARE(r.valor(0, 9).toString(), QStringLiteral("CARACAS"));
            QCOMPARE(r.valor(0, 12).toString(), QStringLiteral("RIF"));
            // Two columns differ in name only by case, the third party's name and the regime's, so
            // the positions are checked together with the exact spelling.
            QCOMPARE(r.columna(8).nombre, QStringLiteral("nombre"));
            QCOMPARE(r.columna(11).nombre, QStringLiteral("Nombre"));
        }
    }

    // ------------------------------------------------------------ foliation

    void foliado_data()
    {
        QTest::addColumn<int>("inicial");
        QTest::addColumn<int>("final");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("una página") << 1 << 1 << "";
        QTest::newRow("1300 páginas") << 1 << 1300 << "";
        // The limit is on the count and not on the folio: 2600 - 1301 + 1 = 1300 pages are
        // allowed, while 1 to 1301 makes one too many.
        QTest::newRow("desde 1301") << 1301 << 2600 << "";
        QTest::newRow("una de más") << 1 << 1301 << "El numero de paginas a foliar no debe execder de 1300 paginas..!";
        QTest::newRow("al revés") << 5 << 4 << "Numero final debe se mayor o igual al numero inicial..!";
    }
    void foliado()
    {
        QFETCH(int, inicial);
        // The word final is special only in class and method declarations, so it can name a
        // variable here.
        QFETCH(int, final);
        QFETCH(QString, mensaje);
        const Resultado v = verificarFoliado(inicial, final);
        // An accepted range has an empty message, so this line covers both outcomes.
        QCOMPARE(v.mensaje(), mensaje);
        // A refused range ends here; no statement is built from it.
        if (!v) {
            QCOMPARE(v.icono(), Icono::Exclamacion);
            QCOMPARE(v.titulo(), QStringLiteral("Información"));
            return;
        }
        const SentenciaReporte s = sentenciaFoliado(QStringLiteral("O'NEIL & CIA"), QStringLiteral("LIBRO DIARIO"), inicial, final);
        const Recordset r = c().consultar(s.sql, s.parametros);
        // Both ends are included: 1 to 1 gives one row. Each row is a page and carries the
        // company, the book and its folio.
        QCOMPARE(r.cantidad(), final - inicial + 1);
        QCOMPARE(r.columnas(), 3);
        // Checks the order as well as the values, since the pages must come out in ascending folio
        // without gaps.
        for (int i = 0; i < r.cantidad(); ++i)
            QCOMPARE(r.valor(i, 2).toInt(), inicial + i);
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("O'NEIL & CIA"));
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("LIBRO DIARIO"));
    }
};

LIBRANTA_DB_TEST(PruebaListados)
#include "listados_test.moc"
