/*
 * Checks the line rules with tables of literal cases, with no database or screen behind them. Most
 * tests come in pairs: QTest runs the function with the _data suffix first, then calls its partner
 * once per row, which fetches the columns by name and compares the answer. Column names and types
 * must therefore agree between the two halves. Amounts are written as text, where the sign picks
 * the side of the line, and results are compared as "debit/credit" text. The ISLR and IVA tests
 * start each row from conditions that would give a row and then change what the case names.
 */
#include <QtTest/QtTest>

#include "journal/reglas/reglaslinea.h"
#include "testkit/prueba.h"

using namespace lib;
using namespace lib::reglas;

namespace {

// The parse result is dereferenced directly, here and in the next helper, so these are meant for
// well-formed literals only.
Monto m(const char* t) { return *Monto::parse(QLatin1String(t)); }
Decimal d(const char* t) { return *Decimal::parse(QLatin1String(t)); }
// "100.00" debit, "-100.00" credit.
MontosLinea linea(const char* t)
{
    // The minus sign only selects the side; the stored amount is positive. "-300.00" becomes debit
    // 0 and credit 300.00. A text of zero gives 0 on both sides, which esDebito then reads as a
    // credit.
    const Monto x = m(t);
    return x.esNegativo() ? MontosLinea{Monto(), -x} : MontosLinea{x, Monto()};
}
// The debit comes first, so the withholding of a debit line shows after the slash, as in
// "0.00/20.00".
QString textoLados(const Lados& l) { return l.debito.toString() + QLatin1Char('/') + l.credito.toString(); }

CondicionesISLR islrBase()
{
    CondicionesISLR c;
    c.cuentaManeja = c.terceroSujeto = true;
    // The two sets differ in base and percentage so that a result reveals which one was used:
    // 1000.00 gives 20.00 at the PJ values and would give 30.00 at the PN ones. tipoPersona keeps
    // its default, PersonaJuridica.
    c.PJ = {m("500"), m("0"), d("2")};
    c.PN = {m("0"), m("0"), d("3")};
    c.cuentaRetencion = QStringLiteral("210501");
    // Has no effect until a case sets both aplicaRetencionBase and activoFijoCuenta, since only
    // then is the amount netted.
    c.tasaIVA = d("16");
    return c;
}

} // namespace

// The rows a keyed line generates, without a database: the VAT rate by
// account, the cost-centre split, the ISLR and IVA withholding rows, which
// row of a group is which, and the fixed-asset statements.
class PruebaReglasLinea : public QObject {
    Q_OBJECT
private slots:
    void tasa_por_cuenta_data()
    {
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("tasa");
        for (const char* c : {"240825", "240826", "240827"})
            QTest::newRow(c) << c << "16";
        for (const char* c : {"240815", "240816"})
            QTest::newRow(c) << c << "10";
        for (const char* c : {"240817", "240819", "240821", "240823"})
            QTest::newRow(c) << c << "9";
        for (const char* c : {"240818", "240820", "240822", "240824"})
            QTest::newRow(c) << c << "7";
        // From here on the rows must miss the fixed table and fall back to the month's rate: one
        // character more, an unlisted code, one character less, a trailing blank that is not
        // trimmed, and an unrelated account.
        QTest::newRow("prefijo mas largo") << "2408261" << "12";
        QTest::newRow("otra del grupo") << "240828" << "12";
        QTest::newRow("mas corta") << "24082" << "12";
        QTest::newRow("con blanco") << "240826 " << "12";
        QTest::newRow("cualquiera") << "110505" << "12";
    }
    void tasa_por_cuenta()
    {
        QFETCH(QString, cuenta);
        QFETCH(QString, tasa);
        // The month's rate of 12 differs from the fixed 16, 10, 9 and 7, so an expected 12 can
        // only come from the fallback.
        QCOMPARE(TasaIVA(cuenta, d("12")), d(tasa.toLatin1().constData()));
    }

    // Whole units, halves to the even unit, the last centre takes the rest;
    // the parts stand on the line's side and add up to it.
    void reparto_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QStringList>("porcentajes");
        QTest::addColumn<QStringList>("partes");
        QTest::newRow("33/33/34") << "100.00" << QStringList{"33", "33", "34"}
                                  << QStringList{"33.00", "33.00", "34.00"};
        // 50 per cent of 100.50 is 50.25, rounded down to 50; the last centre receives 50.50, so
        // the cents of the line end up there.
        QTest::newRow("50.25 baja") << "100.50" << QStringList{"50", "50"} << QStringList{"50.00", "50.50"};
        // In the three tie rows the first part is 0.5, 2.5 and 3.5 units and goes to 0, 2 and 4.
        // Rounding halves up would give 1, 3 and 4, so the first two rows tell the methods apart.
        QTest::newRow("0.5 al par 0") << "1.00" << QStringList{"50", "50"} << QStringList{"0.00", "1.00"};
        QTest::newRow("2.5 al par 2") << "5.00" << QStringList{"50", "50"} << QStringList{"2.00", "3.00"};
        QTest::newRow("3.5 al par 4") << "7.00" << QStringList{"50", "50"} << QStringList{"4.00", "3.00"};
        // 33.33 per cent of 1000.00 is 333.30, rounded to 333 twice, which leaves 334 for the last
        // centre.
        QTest::newRow("decimales") << "1000.00" << QStringList{"33.33", "33.33", "33.34"}
                                   << QStringList{"333.00", "333.00", "334.00"};
        // The percentages add up to 90 only, yet the last centre gets 500.00 and not 400.00,
        // because it takes the remainder whatever its own percentage says.
        QTest::newRow("suman 90") << "1000.00" << QStringList{"50", "40"} << QStringList{"500.00", "500.00"};
        QTest::newRow("credito") << "-1000.00" << QStringList{"50", "30", "20"}
                                 << QStringList{"500.00", "300.00", "200.00"};
        // A single centre is also the last one, so it takes the whole 10.37 with its cents and no
        // rounding shows.
        QTest::newRow("un centro") << "10.37" << QStringList{"100"} << QStringList{"10.37"};
        QTest::newRow("sin centros") << "10.00" << QStringList{} << QStringList{};
    }
    void reparto()
    {
        QFETCH(QString, monto);
        QFETCH(QStringList, porcentajes);
        QFETCH(QStringList, partes);
        const MontosLinea l = linea(monto.toLatin1().constData());
        QVector<CentroReparto> centros;
        for (int i = 0; i < porcentajes.size(); ++i)
            centros.append({QStringLiteral("C%1").arg(i + 1), *Decimal::parse(porcentajes[i])});
        const QVector<ParteReparto> r = repartir(l, centros);
        QCOMPARE(r.size(), partes.size());
        Monto suma;
        for (int i = 0; i < r.size(); ++i) {
            QCOMPARE(r[i].centro, centros[i].centro);
            // The line's own side is taken from the line, not from the part, so a part placed on
            // the wrong side fails both the amount comparison and the zero check on the other
            // side.
            const Monto propio = l.esDebito() ? r[i].montos.debito : r[i].montos.credito;
            const Monto otro = l.esDebito() ? r[i].montos.credito : r[i].montos.debito;
            QCOMPARE(propio.toString(), partes[i]);
            QVERIFY(otro.esCero());
            suma += propio;
        }
        // With no centres there are no parts and suma stays 0, which would not match the 10.00 of
        // that row.
        if (!r.isEmpty())
            QCOMPARE(suma, l.monto());
    }

    // Each ISLR rule: who is subject, person type, base on the gross
    // amount, the net taxable amount, the deduction, the side, the
    // document type, and the fixed-asset restriction.
    void islr_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("lados");
        QTest::addColumn<QString>("tipo");
        // The states travel as ints, a type that QTest can store in a column and print on failure
        // without further registration.
        const int no = int(EstadoISLR::NoAplica), sin = int(EstadoISLR::SinRetencion),
                  excl = int(EstadoISLR::ExcluidaPorActivo), fila = int(EstadoISLR::ConFila);
        QTest::newRow("PJ 2%") << "1000.00" << "" << fila << "0.00/20.00" << "FR";
        // An amount equal to the base of 500 is still subject, since the rule turns away only
        // amounts strictly below it.
        QTest::newRow("en la base") << "500.00" << "" << fila << "0.00/10.00" << "FR";
        QTest::newRow("bajo la base") << "400.00" << "" << sin << "0.00/0.00" << "";
        QTest::newRow("PN credito 3%") << "-300.00" << "pn" << fila << "9.00/0.00" << "FR";
        QTest::newRow("extranjero como PN") << "-300.00" << "extranjero" << fila << "9.00/0.00" << "FR";
        QTest::newRow("persona desconocida") << "1000.00" << "persona9" << sin << "0.00/0.00" << "";
        // 1000.00 / 1.16 is 862.07 and 2 per cent of it 17.24. The next row sets only one of the
        // two flags that netting needs, so it stays at 20.00.
        QTest::newRow("neto de IVA") << "1000.00" << "neto" << fila << "0.00/17.24" << "FR";
        QTest::newRow("neto sin cuenta de activo") << "1000.00" << "netoSinActivo" << fila << "0.00/20.00"
                                                   << "FR";
        // The net amount is 570.00 / 1.16 = 491.38, and 2 per cent of the unrounded net is 9.83.
        QTest::newRow("base sobre el bruto") << "570.00" << "netoBase560" << fila << "0.00/9.83" << "FR";
        // The deduction comes off before the percentage: (1000 - 100) x 2 / 100 = 18.00. In the
        // next row 1000 - 1200 is negative, so no withholding is left.
        QTest::newRow("deduccion") << "1000.00" << "deduccion" << fila << "0.00/18.00" << "FR";
        QTest::newRow("deduccion mayor") << "1000.00" << "deduccionMayor" << sin << "0.00/0.00" << "";
        // With all the concept's values at 0 the base test passes, and it is the withholding of 0
        // that leads to SinRetencion.
        QTest::newRow("sin concepto") << "1000.00" << "sinConcepto" << sin << "0.00/0.00" << "";
        // 2 per cent of 1000.25 is 20.005, exactly half a cent, which goes up to 20.01; rounding
        // halves to even would give 20.00.
        QTest::newRow("medio centimo arriba") << "1000.25" << "" << fila << "0.00/20.01" << "FR";
        QTest::newRow("cuenta no maneja") << "1000.00" << "cuentaNo" << no << "0.00/0.00" << "";
        QTest::newRow("tercero no sujeto") << "1000.00" << "terceroNo" << no << "0.00/0.00" << "";
        QTest::newRow("sin cuenta del concepto") << "1000.00" << "sinCuenta" << no << "0.00/0.00" << "";
        QTest::newRow("tipo cn") << "1000.00" << "cn" << fila << "0.00/20.00" << "NC";
        QTest::newRow("tipo NC") << "1000.00" << "NC" << fila << "0.00/20.00" << "NC";
        QTest::newRow("tipo vacio") << "1000.00" << "vacio" << fila << "0.00/20.00" << "*";
        QTest::newRow("activo compra") << "1000.00" << "compra" << fila << "0.00/20.00" << "FR";
        QTest::newRow("activo adicion debito") << "1000.00" << "adicion" << fila << "0.00/20.00" << "FR";
        // The state is ExcluidaPorActivo, yet the amounts and the type are expected as for a
        // written row, because the restriction decides only the state.
        QTest::newRow("activo adicion credito") << "-1000.00" << "adicion" << excl << "20.00/0.00" << "FR";
        QTest::newRow("activo retiro") << "1000.00" << "retiro" << excl << "0.00/20.00" << "FR";
        // The account alone is flagged as fixed asset here, not the voucher type, so the
        // restriction does not come into play and even a retirement keeps its row.
        QTest::newRow("retiro sin comprobante de activo") << "1000.00" << "retiroSinComprobante" << fila
                                                         << "0.00/20.00" << "FR";
    }
    void islr()
    {
        QFETCH(QString, monto);
        QFETCH(QString, caso);
        QFETCH(int, estado);
        QFETCH(QString, lados);
        QFETCH(QString, tipo);
        CondicionesISLR c = islrBase();
        // "FC" is neither empty nor one of the credit note codes, so cases that leave it alone
        // expect "FR".
        QString tipoLinea = QStringLiteral("FC");
        // An empty caso matches no branch and runs with the conditions of islrBase unchanged. A
        // name added to the table needs a branch here, or its row silently tests the base case.
        if (caso == "pn")
            c.tipoPersona = PersonaNatural;
        else if (caso == "extranjero")
            c.tipoPersona = PersonaExtranjera;
        else if (caso == "persona9")
            c.tipoPersona = 9;
        else if (caso == "neto")
            c.aplicaRetencionBase = c.activoFijoCuenta = true;
        else if (caso == "netoSinActivo")
            c.aplicaRetencionBase = true;
        else if (caso == "netoBase560") {
            // 570 reaches the base of 560 although its net 491.38 does not.
            c.aplicaRetencionBase = c.activoFijoCuenta = true;
            c.PJ.base = m("560");
        } else if (caso == "deduccion")
            c.PJ.deduccion = m("100");
        else if (caso == "deduccionMayor")
            c.PJ.deduccion = m("1200");
        else if (caso == "sinConcepto")
            c.PJ = {};
        else if (caso == "cuentaNo")
            c.cuentaManeja = false;
        else if (caso == "terceroNo")
            c.terceroSujeto = false;
        else if (caso == "sinCuenta")
            c.cuentaRetencion = QStringLiteral("  ");
        else if (caso == "cn")
            tipoLinea = QStringLiteral(" cn ");
        else if (caso == "NC")
            tipoLinea = QStringLiteral("NC");
        else if (caso == "vacio")
            tipoLinea = QString();
        else if (caso == "compra" || caso == "adicion" || caso == "retiro") {
            // Both flags are needed for the restriction to apply. aplicaRetencionBase stays false,
            // so the amount is not netted and these cases still expect 20.00.
            c.activoFijoComprobante = c.activoFijoCuenta = true;
            c.tipoMovActivo = caso == "compra" ? MovCompra : caso == "adicion" ? MovAdicion : MovRetiro;
        } else if (caso == "retiroSinComprobante") {
            c.activoFijoCuenta = true;
            c.tipoMovActivo = MovRetiro;
        }
        const FilaISLR f = calcularISLR(linea(monto.toLatin1().constData()), c, tipoLinea);
        QCOMPARE(int(f.estado), estado);
        QCOMPARE(textoLados(f.montos), lados);
        QCOMPARE(f.tipoDocumento, tipo);
        // The account is compared only where a row is to be written; in the NoAplica and
        // SinRetencion results it is left empty.
        if (f.estado == EstadoISLR::ConFila)
            QCOMPARE(f.cuenta, QStringLiteral("210501"));
    }

    // Each IVA condition; without the third-party condition (counterpart
    // editor) the other four decide.
    void condiciones_iva_data()
    {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<bool>("aplica");
        QTest::addColumn<bool>("aplicaSinTercero");
        QTest::newRow("todas") << "" << true << true;
        QTest::newRow("cuenta") << "cuenta" << false << false;
        QTest::newRow("agente") << "agente" << false << false;
        QTest::newRow("cuenta de retencion") << "cuentaRet" << false << false;
        QTest::newRow("comprobante") << "comprobante" << false << false;
        // The only row whose two expectations differ: a third party that is not subject blocks the
        // row, and dropping that condition lets it through.
        QTest::newRow("tercero") << "tercero" << false << true;
    }
    void condiciones_iva()
    {
        QFETCH(QString, falta);
        QFETCH(bool, aplica);
        QFETCH(bool, aplicaSinTercero);
        // The values follow the order in which the struct declares its fields, so reordering those
        // fields would change what this line means. All five conditions are met at the start.
        CondicionesIVA c{true, true, QStringLiteral("2408"), true, true};
        if (falta == "cuenta")
            c.cuentaManeja = false;
        else if (falta == "agente")
            c.empresaAgente = false;
        else if (falta == "cuentaRet")
            c.cuentaRetIVA = QStringLiteral(" ");
        else if (falta == "comprobante")
            c.comprobanteRetiene = false;
        else if (falta == "tercero")
            c.terceroSujeto = false;
        QCOMPARE(c.aplica(), aplica);
        // Emptying the optional is not the same as setting it to false: the condition drops out,
        // and the same object is asked again with the other four unchanged.
        c.terceroSujeto.reset();
        QCOMPARE(c.aplica(), aplicaSinTercero);
    }

    void monto_iva_data()
    {
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("porcentaje");
        QTest::addColumn<QString>("lados");
        QTest::newRow("debito 75%") << "100.00" << "75" << "0.00/75.00";
        // A credit line yields its withholding on the debit side: 75 per cent of 1200.00 is
        // 900.00.
        QTest::newRow("credito 75%") << "-1200.00" << "75" << "900.00/0.00";
        // 75 per cent of 0.50 is 0.375, which is expected to round to 0.38.
        QTest::newRow("medio centimo") << "0.50" << "75" << "0.00/0.38";
        QTest::newRow("cero por ciento") << "100.00" << "0" << "0.00/0.00";
    }
    void monto_iva()
    {
        QFETCH(QString, monto);
        QFETCH(QString, porcentaje);
        QFETCH(QString, lados);
        QCOMPARE(textoLados(montoIVA(linea(monto.toLatin1().constData()), *Decimal::parse(porcentaje))), lados);
    }

    // The group's own withholding rows, whatever the order of the rows.
    void filas_del_grupo_data()
    {
        QTest::addColumn<QStringList>("cuentas"); // Linea 7, 8, 9, ...
        QTest::addColumn<QString>("retIVA");
        QTest::addColumn<int>("islr");
        QTest::addColumn<int>("iva");
        // The expected numbers are the Linea values, which start at 7, so 0 can stand for a row
        // that is absent.
        QTest::newRow("linea, ISLR, IVA") << QStringList{"6105", "2105", "2408"} << "2408" << 8 << 9;
        QTest::newRow("solo ISLR") << QStringList{"6105", "2105"} << "2408" << 8 << 0;
        // The one row off the line's account is claimed as the IVA row, and nothing is left to be
        // the ISLR row.
        QTest::newRow("solo IVA") << QStringList{"6105", "2408"} << "2408" << 0 << 8;
        // The split puts rows 7 to 9 on the line's own account; they are skipped, which makes 10
        // the lowest row left for ISLR.
        QTest::newRow("reparto, ISLR, IVA") << QStringList{"6105", "6105", "6105", "2105", "2408"} << "2408" << 10
                                            << 11;
        QTest::newRow("solo la linea") << QStringList{"6105"} << "2408" << 0 << 0;
        QTest::newRow("sin cuenta de IVA") << QStringList{"6105", "2105"} << "" << 8 << 0;
        // Both withholdings stand on the same account, so only the position tells them apart: the
        // highest row is IVA, the lower one ISLR.
        QTest::newRow("misma cuenta") << QStringList{"6105", "2408", "2408"} << "2408" << 8 << 9;
    }
    void filas_del_grupo()
    {
        QFETCH(QStringList, cuentas);
        QFETCH(QString, retIVA);
        QFETCH(int, islr);
        QFETCH(int, iva);
        QVector<FilaGrupo> g;
        for (int i = 0; i < cuentas.size(); ++i)
            g.append({7 + i, cuentas[i]});
        // The rows are handed over from the highest Linea to the lowest, so the test fails if the
        // search relies on their position in the vector instead of on Linea.
        std::reverse(g.begin(), g.end());
        const FilasRetencion r = filasRetencion(g, QStringLiteral("6105"), retIVA);
        QCOMPARE(r.islr.value_or(0), islr);
        QCOMPARE(r.iva.value_or(0), iva);
    }

    // What a line's movement does to the asset register, new and changed,
    // and on deletion; the none-marker row is never addressed.
    void activo_data()
    {
        QTest::addColumn<bool>("deActivo");
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<int>("mov");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("serialFila");
        QTest::addColumn<int>("sentencia");
        using S = SentenciaActivo;
        QTest::newRow("compra nueva") << true << "compra" << "A-1" << true << 1 << 1 << "A-1" << int(S::Insertar);
        QTest::newRow("adicion nueva") << true << "adicion" << "A-1" << true << 2 << 1 << "A-1" << int(S::Ninguna);
        QTest::newRow("retiro nuevo") << true << "retiro" << "A-1" << true << 3 << 0 << "A-1" << int(S::Retirar);
        QTest::newRow("compra cambiada") << true << "compra" << "A-1" << false << 1 << 1 << "A-1"
                                         << int(S::ActualizarOInsertar);
        QTest::newRow("adicion cambiada") << true << "adicion" << "A-1" << false << 2 << 1 << "A-1"
                                          << int(S::Ninguna);
        // A changed retirement still reports movement 3 and status 0 for the line, but makes no
        // statement on the asset register.
        QTest::newRow("retiro cambiado") << true << "retiro" << "A-1" << false << 3 << 0 << "A-1" << int(S::Ninguna);
        // A blank serial cancels the statement only: the movement and status remain those of a
        // purchase, and the serial becomes "*".
        QTest::newRow("compra sin serial") << true << "compra" << "  " << true << 1 << 1 << "*" << int(S::Ninguna);
        QTest::newRow("retiro sin serial") << true << "retiro" << "" << true << 3 << 0 << "*" << int(S::Ninguna);
        // With deActivo false the chosen option and serial are ignored, and the result keeps its
        // defaults.
        QTest::newRow("no es de activo") << false << "compra" << "A-1" << true << 0 << 1 << "*" << int(S::Ninguna);
    }
    void activo()
    {
        QFETCH(bool, deActivo);
        QFETCH(QString, opcion);
        QFETCH(QString, serial);
        QFETCH(bool, nueva);
        QFETCH(int, mov);
        QFETCH(int, status);
        QFETCH(QString, serialFila);
        QFETCH(int, sentencia);
        // The braces fill compra, adicion and serial in that order. "retiro" equals neither
        // compared word, so both flags are false, which is how a retirement is expressed.
        const ActivoDeLinea a =
            activoDeLinea(deActivo, {opcion == "compra", opcion == "adicion", serial}, nueva);
        QCOMPARE(a.tipoMovActivo, mov);
        QCOMPARE(a.status, status);
        QCOMPARE(a.serial, serialFila);
        QCOMPARE(int(a.sentencia), sentencia);
    }

    void activo_limpieza_y_eliminacion()
    {
        // The asset is let go only when all the conditions hold together; each of the later calls
        // breaks one of them: the movement, the line no longer being an asset line, or the
        // presence of a serial.
        QVERIFY(limpiarActivo(false, QStringLiteral("A-1"), MovCompra));
        QVERIFY(limpiarActivo(false, QStringLiteral("A-1"), MovNinguno));
        QVERIFY(!limpiarActivo(false, QStringLiteral("A-1"), MovAdicion));
        QVERIFY(!limpiarActivo(false, QStringLiteral("A-1"), MovRetiro));
        QVERIFY(!limpiarActivo(true, QStringLiteral("A-1"), MovCompra));
        QVERIFY(!limpiarActivo(false, QStringLiteral("*"), MovCompra));
        QVERIFY(!limpiarActivo(false, QString(), MovCompra));

        // Only a retirement and a purchase have something to undo. The last two calls use those
        // same movements without a usable serial, which shows that the serial is what stops the
        // statement.
        QCOMPARE(activoAlEliminar(QStringLiteral("A-1"), MovRetiro), SentenciaActivo::Reactivar);
        QCOMPARE(activoAlEliminar(QStringLiteral("A-1"), MovCompra), SentenciaActivo::Eliminar);
        QCOMPARE(activoAlEliminar(QStringLiteral("A-1"), MovAdicion), SentenciaActivo::Ninguna);
        QCOMPARE(activoAlEliminar(QStringLiteral("A-1"), MovNinguno), SentenciaActivo::Ninguna);
        QCOMPARE(activoAlEliminar(QStringLiteral("*"), MovCompra), SentenciaActivo::Ninguna);
        QCOMPARE(activoAlEliminar(QString(), MovRetiro), SentenciaActivo::Ninguna);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file, and it
// has to come after the class definition.
LIBRANTA_TEST(PruebaReglasLinea)
#include "reglaslinea_test.moc"
