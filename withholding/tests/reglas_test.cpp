/*
 * Drives the withholding voucher's model against a test database, with a simulated user in place
 * of the screen. A test fills the model's boxes, calls an action such as Guardar, and then
 * compares the model, the stored voucher, the ledger lines and the questions that were asked. A
 * keyed voucher posts its own '006' voucher in the same save, while one taken over from an
 * accounting voucher keeps that voucher's type and number and posts nothing. The computer's day
 * falls in April 2026 and the working period is March, so a mix-up of the two dates shows in the
 * results.
 */
#include <mutex>
#include <thread>

#include "database/conexion.h"
#include "database/recordset.h"
#include "withholding/causacion.h"
#include "withholding/codigos.h"
#include "withholding/comprobantesretencion.h"
#include "withholding/modeloretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// The rules of the IVA withholding voucher, its '006' posting and its
// take-over from an accounting voucher, driven without a screen.
class PruebaRetencion : public QObject {
    Q_OBJECT

    Conexion c;
    // Plays the person at the screen: si is the answer to questions, elegir picks a row from a
    // list, and preguntas and avisos record what the model asked and said.
    prueba::UsuarioPrueba u;

    // The user gets its connection before the model is built on its answers, and the rates are
    // loaded before any box is filled. The short form below uses the members c and u.
    std::unique_ptr<ModeloRetencion> modelo(Conexion& con, prueba::UsuarioPrueba& quien)
    {
        quien.c = &con;
        auto m = std::make_unique<ModeloRetencion>(con, prueba::contexto(), quien.interaccion());
        m->CargarTasas();
        return m;
    }
    std::unique_ptr<ModeloRetencion> modelo() { return modelo(c, u); }

    // A new keyed voucher of the supplier, nothing asked about the take-over.
    static void nuevo(ModeloRetencion& m, const QString& base = QStringLiteral("1.000,00"))
    {
        // Works on the model it is given and touches no member, which lets the threads of
        // dos_estaciones_a_la_vez call it with their own. The action is set before Nuevo, which
        // fills in the defaults for a new record.
        m.AccionRegistro = AccNuevo;
        m.Nuevo();
        m.CargaPreguntada = true;
        m.f.Proveedor = prueba::kProveedor;
        m.f.NombreProveedor = QStringLiteral("SUMINISTROS ANDINOS");
        m.f.NumeroFactura = QStringLiteral("F-0001");
        m.f.ControlFactura = QStringLiteral("00-0001");
        // Document and receipt are both in March but on different days, so a test can tell which
        // of them a column was filled from.
        m.f.FechaFactura = QDate(2026, 3, 20);
        m.f.FechaRecibido = QDate(2026, 3, 25);
        m.f.BaseImponible = base;
        // Writing to a box triggers nothing by itself; the tax follows the base when this is
        // called.
        m.recalcularImpuesto();
    }

    // Counts ledger lines, not vouchers: one posting adds 2. It looks at all companies and months,
    // so a stray posting anywhere would be seen.
    QString causaciones() const
    {
        return QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '006'");
    }
    // Shortens the calls on the test's own connection. Sums over the ledger's amounts come back in
    // cents.
    qlonglong contarC(const QString& sql, const QVariantList& p = {}) { return contar(c, sql, p); }

private slots:
    void init()
    {
        // Each test, and each row of a test with data, starts from a newly prepared database.
        prueba::abrirBaseDeRetencion(c);
        // A new user has no recorded questions, so tests can compare the whole list and not just
        // its end.
        u = prueba::UsuarioPrueba();
    }
    // Runs after failures as well, so the message mode and the connection do not carry over into
    // the next test.
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    // Rate option x base x percentage: the tax and the withheld amount,
    // rounded half away from zero to the cent; the stored TipoImpuesto.
    void calculo_data()
    {
        QTest::addColumn<int>("opcion");
        QTest::addColumn<QString>("tasa");        // typed, with "Otro Impuesto"
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("porcentaje");  // empty: the standard one (75)
        QTest::addColumn<QString>("impuesto");
        // Compared in cents as a whole number, so no rounding of the test's own can hide a
        // difference.
        QTest::addColumn<qlonglong>("retenido");  // cents
        QTest::addColumn<int>("tipo");
        // 16 % of 1.000,00 is 160,00, and 75 % of that is 120,00.
        QTest::newRow("general") << 0 << "" << "1.000,00" << "" << "160,00" << 12000LL << 0;
        // The reduced rate of 8 % gives 80,00 of tax and 60,00 withheld.
        QTest::newRow("reducida") << 1 << "" << "1.000,00" << "" << "80,00" << 6000LL << 1;
        QTest::newRow("cien por ciento") << 0 << "" << "1.000,00" << "100" << "160,00" << 16000LL << 0;
        QTest::newRow("cero por ciento") << 0 << "" << "1.000,00" << "0" << "160,00" << 0LL << 0;
        // 12 % of 1.234,56 is 148,1472, rounded to 148,15; 75 % of 148,15 is 111,1125, rounded to
        // 111,11.
        QTest::newRow("otro 12") << 2 << "12" << "1.234,56" << "" << "148,15" << 11111LL << 2;
        // A typed rate of 9 or 7 is stored with type 0, like the general rate, while 8, 10 and 12
        // keep type 2. The amount still uses the typed rate: 9,00 of tax, 6,75 withheld.
        QTest::newRow("otro 9 es general") << 2 << "9" << "100" << "" << "9,00" << 675LL << 0;
        QTest::newRow("otro 7 es general") << 2 << "7" << "100" << "" << "7,00" << 525LL << 0;
        QTest::newRow("otro 8") << 2 << "8" << "100" << "" << "8,00" << 600LL << 2;
        // 10 % of 0,05 is exactly half a cent and goes up to 0,01. The withheld 0,0075 then rounds
        // to 0,01.
        QTest::newRow("impuesto medio centimo") << 2 << "10" << "0,05" << "" << "0,01" << 1LL << 2;
        // 16 % of 0,13 is 0,0208, so the tax is 0,02; 75 % of it is 0,015, the half cent that goes
        // up to 0,02.
        QTest::newRow("retenido medio centimo") << 0 << "" << "0,13" << "" << "0,02" << 2LL << 0;
        // 16 % of 0,10 is 0,016, rounded to 0,02, and half of that is one cent with nothing left
        // to round.
        QTest::newRow("retenido exacto") << 0 << "" << "0,10" << "50" << "0,02" << 1LL << 0;
        // A point followed by two digits is read as the decimal mark: 1234.50 gives 197,52 of tax
        // and 148,14 withheld.
        QTest::newRow("forma de punto") << 0 << "" << "1234.50" << "" << "197,52" << 14814LL << 0;
    }
    void calculo()
    {
        QFETCH(int, opcion);
        QFETCH(QString, tasa);
        QFETCH(QString, base);
        QFETCH(QString, porcentaje);
        QFETCH(QString, impuesto);
        QFETCH(qlonglong, retenido);
        QFETCH(int, tipo);
        auto m = modelo();
        // Starts with an empty base, so no tax is worked out until the rate and the percentage are
        // in place.
        nuevo(*m, QString());
        // The option goes before the typed rate, because choosing another tax sets the rate box to
        // 0,00 and would wipe it out.
        m->elegirImpuesto(opcion);
        if (opcion == retencion::OtroImpuesto) {
            QVERIFY(m->f.AlicuotaHabilitada);
            m->f.Alicuota = tasa;
        }
        if (!porcentaje.isEmpty()) {
            // Choosing another percentage is what unlocks the box; without it the standard 75
            // applies.
            m->elegirPorcentaje(retencion::OtroPorcentaje);
            QVERIFY(m->f.PorcentajeHabilitado);
            m->f.PorcentajeRetencion = porcentaje;
        }
        m->f.BaseImponible = base;
        m->recalcularImpuesto();
        QCOMPARE(m->f.Impuesto, impuesto);
        // Reads the boxes into a voucher without saving, so the arithmetic is tested apart from
        // the posting.
        DatosComprobanteRetencion v;
        QVERIFY(m->datosTecleados(v));
        QCOMPARE(v.retenido().centimos(), retenido);
        QCOMPARE(v.TipoImpuesto, tipo);
        // 0 marks the standard percentage and 1 one typed by the user, even if what was typed is
        // 0.
        QCOMPARE(v.TipoPorRetencion, porcentaje.isEmpty() ? 0 : 1);
    }

    // The new record's defaults; the options change nothing while browsing.
    void valores_iniciales()
    {
        auto m = modelo();
        QCOMPARE(m->TasaGeneral, Decimal::entero(16));
        QCOMPARE(m->PorcentajeRetencionIva, Decimal::entero(75));
        // No action is set yet, so the choice has to be ignored: the box keeps 16,00 and does not
        // go to the reduced 8,00.
        m->elegirImpuesto(retencion::ImpuestoReducido);   // browsing
        QCOMPARE(m->f.Alicuota, QStringLiteral("16,00"));
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        QCOMPARE(m->f.Alicuota, QStringLiteral("16,00"));
        QCOMPARE(m->f.PorcentajeRetencion, QStringLiteral("75,00"));
        QCOMPARE(m->f.Expediente, QStringLiteral("0"));
        // The emission date is the computer's day, not a day of the working period.
        QCOMPARE(m->f.FechaEmision, prueba::kHoy);
        QCOMPARE(m->f.Transaccion, 0);
        QVERIFY(!m->f.AlicuotaHabilitada);
        QVERIFY(!m->f.PorcentajeHabilitado);
        // An empty base leaves the tax box as it was.
        m->f.Impuesto = QStringLiteral("9,99");
        // With no base there is nothing to calculate, and the figure in the box is left alone, not
        // cleared.
        m->recalcularImpuesto();
        QCOMPARE(m->f.Impuesto, QStringLiteral("9,99"));
        // The same kind of call as above, but now on a new record, so it takes effect: rate and
        // tax both go to 0,00 even though the base is empty.
        m->elegirImpuesto(retencion::OtroImpuesto);
        QCOMPARE(m->f.Alicuota, QStringLiteral("0,00"));
        QCOMPARE(m->f.Impuesto, QStringLiteral("0,00"));
    }

    // A month in which a new rate period begins has no rate of its own.
    void mes_partido_sin_tasas()
    {
        // Closes the current period on 14 March so that another can begin on the 15th, in the
        // middle of the working month.
        c.ejecutar(QStringLiteral("UPDATE VARIACIONIMPUESTO SET FechaHasta = ?"), {QDate(2026, 3, 14)});
        c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 15, 8)"),
                   {QDate(2026, 3, 15)});
        auto m = modelo();
        // Neither the old pair of rates nor the new 15 and 8 is chosen. Both rates stay at zero,
        // which the user sees as a plain 0 in the box.
        QVERIFY(m->TasaGeneral.esCero());
        QVERIFY(m->TasaReducida.esCero());
        QCOMPARE(m->f.Alicuota, QStringLiteral("0"));
    }

    // The received date is never before the document's.
    void fecha_recibido()
    {
        auto m = modelo();
        nuevo(*m);
        m->f.FechaRecibido = QDate(2026, 3, 1);
        // 1 March lies before the document's 20 March. The call reports it and also corrects the
        // box to the document's date, so calling it again succeeds.
        const Resultado r = m->cambioFechaRecibido();
        QCOMPARE(r.mensaje(), retencion::MsgFechaRecibido);
        QCOMPARE(m->f.FechaRecibido, QDate(2026, 3, 20));
        QVERIFY(m->cambioFechaRecibido());
    }

    // Each check of the pre-check, in order, with its message; nothing is
    // written and nothing asked.
    void validar_cuentas_data()
    {
        // Each row breaks one thing in the chart of accounts or the document types, and names the
        // message that must come of it.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");
        const QString borrar = QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = '%1'");
        const QString padre = QStringLiteral("UPDATE CUENTACONTABLE SET EsPadre = 1 WHERE Codigo = '%1'");
        const QString sinDoc = QStringLiteral("UPDATE CUENTACONTABLE SET ManejaDoc = 0 WHERE Codigo = '%1'");
        // Three accounts by three defects: missing, a parent account, or one that keeps no
        // document.
        for (const char* k : {"240810", "240811", "220501"}) {
            const QString cta = QLatin1String(k);
            QTest::addRow("%s falta", k) << borrar.arg(cta) << QStringLiteral("Debe crear la cuenta de detalle %1...! ").arg(cta);
            QTest::addRow("%s padre", k) << padre.arg(cta) << QStringLiteral("La cuenta %1 debe ser de detalle...!").arg(cta);
            QTest::addRow("%s sin documento", k) << sinDoc.arg(cta)
                                                 << QStringLiteral("La cuenta %1 debe manejar documento...!").arg(cta);
        }
        QTest::newRow("FC falta") << "DELETE FROM DOCUMENTO WHERE Codigo = 'FC'" << "Debe crear el documento FC...! ";
        QTest::newRow("FR falta") << "DELETE FROM DOCUMENTO WHERE Codigo = 'FR'" << "Debe crear el documento FR...! ";
        // Two accounts are broken at once and 240811 is the one reported, which fixes the order of
        // the checks: it comes before 220501.
        QTest::newRow("primera falla primero") << "UPDATE CUENTACONTABLE SET ManejaDoc = 0 WHERE Codigo IN ('240811', '220501')"
                                               << "La cuenta 240811 debe manejar documento...!";
    }
    void validar_cuentas()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        c.ejecutar(cambio);
        auto m = modelo();
        nuevo(*m);   // general rate: 240811 is checked all the same
        // Saving runs the checks before the posting question, so a refusal leaves the list of
        // questions empty and both tables without rows.
        const Resultado r = m->Guardar();
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        // The result carries title and icon along with the text, so a window can show it without
        // deciding anything itself.
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(r.icono(), Icono::Exclamacion);
        QVERIFY(u.preguntas.isEmpty());
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION")), 0);
        QCOMPARE(contarC(causaciones()), 0);
    }

    // A keyed voucher: numbered, posted as '006' for the computer's month,
    // dated on the emission day, in one save.
    void guardar_y_causar_data()
    {
        QTest::addColumn<int>("transaccion");   // list position
        // 0 is the general rate, 1 the reduced one and 2 another tax.
        QTest::addColumn<int>("opcion");
        QTest::addColumn<QString>("porcentaje");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<bool>("credito");      // the withholding account is credited
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("texto");
        QTest::newRow("factura") << 0 << 0 << "" << "240810" << true << "F-0001" << "RETENCIÓN DEL 75% SOBRE BS 160,00";
        QTest::newRow("nota de debito") << 1 << 0 << "" << "240810" << true << "F-0001" << "RETENCIÓN DEL 75% SOBRE BS 160,00";
        // The reduced rate moves the withholding to account 240811, and 8 % of 1.000,00 puts 80,00
        // into the text.
        QTest::newRow("forma importacion reducida") << 4 << 1 << "" << "240811" << true << "F-0001"
                                                    << "RETENCIÓN DEL 75% SOBRE BS 80,00";
        // A credit note turns the posting round: the withholding account is debited, and the lines
        // carry the note's number where the others carry the invoice's.
        QTest::newRow("nota de credito") << 2 << 0 << "" << "240810" << false << "NC-9" << "RETENCIÓN DEL 75% SOBRE BS 160,00";
        // The text says the percentage applied.
        QTest::newRow("cien por ciento") << 0 << 0 << "100" << "240810" << true << "F-0001"
                                         << "RETENCIÓN DEL 100% SOBRE BS 160,00";
        // Choosing another tax leaves the rate at 0,00, so the tax is 0,00. The voucher is still
        // saved and its two lines posted, with zero amounts.
        QTest::newRow("otro impuesto") << 0 << 2 << "" << "240810" << true << "F-0001" << "RETENCIÓN DEL 75% SOBRE BS 0,00";
    }
    void guardar_y_causar()
    {
        QFETCH(int, transaccion);
        QFETCH(int, opcion);
        QFETCH(QString, porcentaje);
        QFETCH(QString, cuenta);
        QFETCH(bool, credito);
        QFETCH(QString, documento);
        QFETCH(QString, texto);
        auto m = modelo();
        nuevo(*m);
        m->f.Transaccion = transaccion;
        // Filled in for every row, so the rows that are not credit notes also show that these
        // boxes do not reach their lines.
        m->f.NotaCredito = QStringLiteral("NC-9");
        m->f.FacturaAfectada = QStringLiteral("F-0001");
        m->elegirImpuesto(opcion);
        if (!porcentaje.isEmpty()) {
            m->elegirPorcentaje(retencion::OtroPorcentaje);
            m->f.PorcentajeRetencion = porcentaje;
        }
        QVERIFY(m->Guardar());
        // Saving asks one question, about the posting. The take-over question is absent because
        // nuevo marks it as put.
        QCOMPARE(u.preguntas, QStringList{retencion::PreguntaCausacion});
        QCOMPARE(m->f.Secuencia, QStringLiteral("1"));
        QCOMPARE(m->NumeroComprobante, QStringLiteral("1"));

        // Read back from the database, so what is checked is what was stored and not what the
        // model still holds.
        const auto v = leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1);
        QVERIFY(v);
        QCOMPARE(v->Ano, 2026);
        QCOMPARE(v->Mes, 3);   // of the received date
        QCOMPARE(v->TipoComprobante, QStringLiteral("006"));
        QCOMPARE(v->NumeroComprobante, QStringLiteral("1"));
        // 0 is a keyed voucher; one taken over from an accounting voucher has 1.
        QCOMPARE(v->GeneradoAutomatico, 0);
        QVERIFY(v->Aprobado);   // a new voucher counts as approved
        // The approval column is left null by the save, and null reads as approved.
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE IndAprobado IS NULL")), 1);
        QCOMPARE(v->FechaEmision, prueba::kHoy);
        // The list counts from 0 and the stored type from 1: position 4 is stored as 5.
        QCOMPARE(v->TipoTransaccion, transaccion + 1);

        // Looked up with the computer's day, since the posting is dated in that month and not in
        // the received date's.
        const QVector<LineaMovimiento> l =
            lineasPublicadas(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("1"), prueba::kHoy);
        QCOMPARE(l.size(), 2);
        // The expected amount comes from the stored voucher: 120,00 at the general rate, 60,00 at
        // the reduced one.
        const Monto ret = v->retenido();
        QCOMPARE(l[0].Cuenta, cuenta);
        QCOMPARE(l[1].Cuenta, retencion::CuentaProveedores);
        // Each line has its amount on one side and zero on the other, and the two lines mirror
        // each other, so the voucher balances.
        QCOMPARE(l[0].ValorCredito, credito ? ret : Monto());
        QCOMPARE(l[0].ValorDebito, credito ? Monto() : ret);
        QCOMPARE(l[1].ValorDebito, credito ? ret : Monto());
        QCOMPARE(l[1].ValorCredito, credito ? Monto() : ret);
        for (const LineaMovimiento& x : l) {
            QCOMPARE(x.Documento, documento);
            // The document type tells the cases apart: NC for a credit note, FR for the others.
            QCOMPARE(x.TipoDocumento, credito ? QStringLiteral("FR") : QStringLiteral("NC"));
            QCOMPARE(x.Descripcion, texto);
            // The line has two dates: the accounting date is the emission day and Fechadoc is the
            // day of the invoice.
            QCOMPARE(x.Fecha, prueba::kHoy);
            QCOMPARE(x.Fechadoc, std::optional<QDate>(QDate(2026, 3, 20)));
            QCOMPARE(x.Tercero, prueba::kProveedor);
            QCOMPARE(x.Usuario, QStringLiteral("ANA"));
            // Both rates of the period go into each line, whichever option was chosen.
            QCOMPARE(x.PorcentajeImpuesto, Decimal::entero(16));
            QCOMPARE(x.PorcentajeImpuesto2, Decimal::entero(8));
        }
        // Just the withholding line of a credit note refers to the invoice it affects; the
        // suppliers' line leaves this blank in all cases.
        QCOMPARE(l[0].Documento2, credito ? QString() : QStringLiteral("F-0001"));
        QCOMPARE(l[1].Documento2, QString());
        // The number of the computer's month, not the working period's.
        QCOMPARE(contarC(QStringLiteral("SELECT Abril FROM CORRCOMPROBANTE WHERE CodigoComprobante = '006' AND Ano = 2026")), 1);
    }

    // Empty amounts and file number are 0, an empty affected invoice '0';
    // the numbering runs on over the years.
    void valores_vacios_y_numeracion()
    {
        // An earlier voucher, number 57 of 2025. The next one must be 58, although the year is
        // another.
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                  "FechaEmision, FechaFactura, FechaRecibido, TipoTransaccion, TipoComprobante) "
                                  "VALUES ('J-1', 'J-1', 57, 2025, 12, ?, ?, ?, ?, 1, '006')"),
                   {prueba::kProveedor, QDate(2025, 12, 5), QDate(2025, 12, 5), QDate(2025, 12, 5)});
        auto m = modelo();
        nuevo(*m);
        // Blank boxes are accepted here and stored as 0, unlike a text that is no number, which
        // caja_no_numerica shows refused.
        m->f.Expediente.clear();
        m->f.CompraExenta.clear();
        QVERIFY(m->Guardar());
        const auto v = leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 58);
        QVERIFY(v);
        QCOMPARE(v->NumeroExpediente, 0LL);
        QCOMPARE(v->CompraExenta, Monto());
        QCOMPARE(v->FacturaAfectada, QStringLiteral("0"));
        QCOMPARE(m->ultimaSecuencia(), 58LL);
    }

    // The approval state, read only when the toolbar offers "Aprobar": a
    // new voucher counts as approved until it is rejected.
    void estado_de_aprobacion()
    {
        auto m = modelo();
        nuevo(*m);
        QVERIFY(m->Guardar());
        QVERIFY(m->CargarDatos(1));
        // With approval switched off the label stays blank and the search does not even name the
        // column.
        QVERIFY(m->EtiquetaAprobacion.isEmpty());
        QVERIFY(!m->sqlBusqueda().contains(QLatin1String("Aprobacion")));
        m->ConAprobacion = true;
        QVERIFY(m->CargarDatos(1));
        // The voucher was saved with a null approval, which is shown as approved.
        QCOMPARE(m->EtiquetaAprobacion, retencion::TextoAprobado);
        QVERIFY(m->Aprobado);
        // An explicit 0 is what makes a voucher unapproved, both in its label and in the search
        // list.
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTERETENCION SET IndAprobado = 0"));
        QVERIFY(m->CargarDatos(1));
        QCOMPARE(m->EtiquetaAprobacion, retencion::TextoSinAprobar);
        const Recordset r = c.consultar(m->sqlBusqueda(), m->valoresBusqueda());
        QCOMPARE(r.texto(QStringLiteral("Aprobacion")), retencion::TextoSinAprobar);
        // The search gives the month in two digits, as text.
        QCOMPARE(r.texto(QStringLiteral("Mes")), QStringLiteral("03"));
        // A voucher gone leaves what is shown.
        QVERIFY(!m->CargarDatos(7));
        // The failed load must not clear or half-fill the boxes: voucher 1 is still the one shown.
        QCOMPARE(m->f.Secuencia, QStringLiteral("1"));
    }

    // A box that holds no number is refused before anything is asked.
    void caja_no_numerica()
    {
        auto m = modelo();
        nuevo(*m);
        // Two decimal commas cannot be read as a number in any form.
        m->f.CompraExenta = QStringLiteral("1,2,3");
        const Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), retencion::MsgCampoNumerico);
        // The result names the box at fault, so the window can put the cursor there.
        QCOMPARE(r.foco(), QStringLiteral("txtCompraExenta"));
        QVERIFY(u.preguntas.isEmpty());
    }

    // A document the ledger cannot hold is refused before the posting.
    void documento_largo()
    {
        auto m = modelo();
        nuevo(*m);
        m->f.NumeroFactura = QStringLiteral("F-000000000000001");   // 17 characters: the ledger keeps 15
        const Resultado r = m->Guardar();
        QCOMPARE(r.mensaje(), retencion::MsgDocumentoLargo);
        // The focus goes to the invoice number, because for an invoice that is what becomes the
        // document of the lines.
        QCOMPARE(r.foco(), QStringLiteral("txtNumeroFactura"));
        QVERIFY(u.preguntas.isEmpty());
    }

    // "No" to the posting question writes nothing.
    void no_causar()
    {
        u.si = false;
        auto m = modelo();
        nuevo(*m);
        const Resultado r = m->Guardar();
        // The save fails but has no message: the user chose this, so there is nothing to report.
        QVERIFY(!r);
        QVERIFY(r.mensaje().isEmpty());
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION")), 0);
        QCOMPARE(contarC(causaciones()), 0);
        // The number must be drawn after the answer; drawn earlier, a refusal would leave a row
        // here.
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 0);
    }

    // A failure at the posting leaves no voucher, no ledger line and no
    // number used: the next save draws number 1 again.
    void falla_en_la_causacion_data()
    {
        // True makes the failure happen after the lines are written, false has the database itself
        // refuse them.
        QTest::addColumn<bool>("inyectada");
        QTest::newRow("inyectada tras las lineas") << true;
        QTest::newRow("el libro rechaza la linea") << false;
    }
    void falla_en_la_causacion()
    {
        QFETCH(bool, inyectada);
        auto m = modelo();
        nuevo(*m);
        // The hook runs inside the save, after the posting, so its exception comes when voucher,
        // lines and number have all been written and must be undone together.
        if (inyectada)
            m->despuesDeCausar = [] { throw ErrorBD(TipoErrorBD::Otro, QString(), QStringLiteral("falla de prueba")); };
        else
            m->f.Proveedor = QStringLiteral("J-99999999");   // no such third party: the ledger's key refuses the line
        const Resultado r = m->Guardar();
        QVERIFY(!r);
        QVERIFY(!r.mensaje().isEmpty());
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION")), 0);
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO")), 0);
        // The result is 0 if there is no numbering row at all, and also if one exists with its
        // April number back at zero.
        QCOMPARE(contarC(QStringLiteral("SELECT COALESCE(MAX(Abril), 0) FROM CORRCOMPROBANTE")), 0);
        // The hook is removed and the supplier restored, so the same model can save again after a
        // failure.
        m->despuesDeCausar = {};
        m->f.Proveedor = prueba::kProveedor;
        QVERIFY(m->Guardar());
        // Number 1 is given out now, which proves that the failed attempt used none up.
        QCOMPARE(m->NumeroComprobante, QStringLiteral("1"));
        QCOMPARE(m->f.Secuencia, QStringLiteral("1"));
    }

    // Two workstations saving at once get consecutive numbers: voucher and
    // posting, no duplicate, no failure.
    void dos_estaciones_a_la_vez_data()
    {
        QTest::addColumn<bool>("tomados");   // taken over: no '006' draw serialises them
        QTest::newRow("tecleados") << false;
        QTest::newRow("tomados de un comprobante") << true;
    }
    void dos_estaciones_a_la_vez()
    {
        QFETCH(bool, tomados);
        // The threads connect to the database that init prepared, each over a connection of its
        // own.
        const ParametrosConexion p = prueba::ultimosParametros();
        // Two stations with five vouchers each: ten in all, enough for their saves to overlap.
        const int estaciones = 2;
        const int porEstacion = 5;
        std::mutex mx;
        QStringList errores;
        std::vector<std::thread> hilos;
        for (int e = 0; e < estaciones; ++e) {
            // The station number is copied, since the loop changes it while threads start. The
            // rest is captured by reference and outlives the threads because they are joined
            // below.
            hilos.emplace_back([&, e] {
                // An exception that left the thread would end the program. It is caught here, and
                // the message is checked later on the main thread.
                try {
                    Conexion w(QStringLiteral("retencion-%1").arg(e));
                    w.abrir(p);
                    prueba::UsuarioPrueba quien;
                    // Each station has its own user as well, so no question or answer is shared
                    // between threads.
                    quien.c = &w;
                    ModeloRetencion m(w, prueba::contexto(), quien.interaccion());
                    m.CargarTasas();
                    for (int i = 0; i < porEstacion; ++i) {
                        // Puts the model back to a new record after each save, so the take-over
                        // fields below have to be set again every time.
                        nuevo(m);
                        if (tomados) {
                            // These three fields are what makes a voucher a taken-over one. The
                            // save then posts nothing and draws no '006' number, so the sequence
                            // must hold up without that draw.
                            m.Generado = 1;
                            m.TipoComprobante = QStringLiteral("006");
                            m.NumeroComprobante = QStringLiteral("99");
                        }
                        // Test macros would leave just the lambda, so a refused save is turned
                        // into an exception and ends in the list of errors.
                        if (const Resultado r = m.Guardar(); !r)
                            throw std::runtime_error(r.mensaje().toStdString());
                    }
                    w.cerrar();
                } catch (const std::exception& x) {
                    std::lock_guard<std::mutex> g(mx);
                    errores << QString::fromUtf8(x.what());
                }
            });
        }
        // Joined before the errors are read; from here on no lock is needed.
        for (auto& h : hilos)
            h.join();
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QStringLiteral("; "))));
        const Recordset r = c.consultar(QStringLiteral("SELECT Secuencia, NumeroComprobante FROM COMPROBANTERETENCION "
                                                       "ORDER BY Secuencia"));
        QCOMPARE(r.cantidad(), estaciones * porEstacion);
        QStringList numeros;
        for (int i = 0; i < r.cantidad(); ++i) {
            // Consecutive from 1 to 10, with neither a gap nor a repeat, whichever station saved
            // first.
            QCOMPARE(r.valor(i, 0).toLongLong(), qlonglong(i + 1));
            numeros << r.valor(i, 1).toString();
        }
        // Taken-over vouchers all carry the number 99 they were given, so there is nothing to
        // compare for them.
        if (!tomados) {
            // Sorted by value, because as text 10 would come before 2. The order by sequence need
            // not be the order in which posting numbers were drawn.
            std::sort(numeros.begin(), numeros.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
            for (int i = 0; i < numeros.size(); ++i)
                QCOMPARE(numeros[i], QString::number(i + 1));
            // Two lines for each of ten postings: 20.
            QCOMPARE(contarC(causaciones()), qlonglong(2 * estaciones * porEstacion));
        }
    }

    // A modification that changes what was posted voids the '006' voucher
    // (its lines kept at zero, logged) and posts a new one dated today; one
    // that changes nothing posted leaves the ledger as it is.
    void modificar_recausa()
    {
        auto m = modelo();
        nuevo(*m);
        QVERIFY(m->Guardar());
        // Nothing posted changes: the control number is no part of the lines.
        m->AccionRegistro = AccModificar;
        m->f.ControlFactura = QStringLiteral("00-0002");
        // Drops the question of the first save, so that an empty list means this one asked
        // nothing.
        u.preguntas.clear();
        QVERIFY(m->Guardar());
        QVERIFY(u.preguntas.isEmpty());
        // Still the two lines of the first posting.
        QCOMPARE(contarC(causaciones()), 2);
        // The amount changes.
        m->f.BaseImponible = QStringLiteral("2.000,00");
        m->f.FechaRecibido = QDate(2026, 4, 2);   // into another month: Ano and Mes stay
        QVERIFY(m->Guardar());
        // The question names voucher 1, the one about to be voided, and not the new one.
        QCOMPARE(u.preguntas, QStringList{retencion::preguntaRecausar(QStringLiteral("1"))});
        QCOMPARE(m->NumeroComprobante, QStringLiteral("2"));
        const auto v = leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1);
        QCOMPARE(v->NumeroComprobante, QStringLiteral("2"));
        // 16 % of 2.000,00.
        QCOMPARE(v->Impuesto, Monto::unidades(320));
        QCOMPARE(v->Mes, 3);
        QCOMPARE(v->ControlFactura, QStringLiteral("00-0002"));
        // The voided lines stay in the ledger, but debits and credits are all zero.
        QCOMPARE(contarC(QStringLiteral("SELECT SUM(ValorDebito + ValorCredito) FROM MOVIMIENTO WHERE NumeroComprobante = '1'")), 0);
        // 75 % of 320,00 is 240,00, held as 24000 cents, on the credit side of one of the two
        // lines.
        QCOMPARE(contarC(QStringLiteral("SELECT SUM(ValorCredito) FROM MOVIMIENTO WHERE NumeroComprobante = '2'")), 24000);
        QCOMPARE(contarC(QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO WHERE TipoComprobante = '006' "
                                        "AND NumeroComprobante = '1'")),
                 1);
        // A "No" keeps everything as it was.
        u.si = false;
        m->f.BaseImponible = QStringLiteral("3.000,00");
        // The same kind of change as before, now answered with No: the stored tax stays at 320,00
        // and does not become 480,00.
        QVERIFY(!m->Guardar());
        QCOMPARE(leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1)->Impuesto, Monto::unidades(320));
    }

    // A re-posting into a locked month is refused, and nothing changes.
    void recausar_mes_bloqueado()
    {
        auto m = modelo();
        nuevo(*m);
        QVERIFY(m->Guardar());
        // Locks April after the first posting went in. A re-posting is dated on the computer's
        // day, so April is the month that counts, even though the invoice is of March.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Enero, Febrero, Marzo, Abril, Mayo, Junio, Julio, "
                                  "Agosto, Septiembre, Octubre, Noviembre, Diciembre) "
                                  "VALUES ('J-1', 'J-1', 2026, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)"));
        m->AccionRegistro = AccModificar;
        m->f.BaseImponible = QStringLiteral("2.000,00");
        QCOMPARE(m->Guardar().mensaje(), QStringLiteral("¡Periodo bloqueado!"));
        // Neither half may change alone: the voucher keeps its 160,00 of tax and the ledger its
        // 120,00.
        QCOMPARE(leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1)->Impuesto, Monto::unidades(160));
        QCOMPARE(contarC(QStringLiteral("SELECT SUM(ValorCredito) FROM MOVIMIENTO WHERE NumeroComprobante = '1'")), 12000);
    }

    // The take-over from an accounting voucher of the working month: the
    // IVA line fills the voucher by its account and document type; saving
    // posts nothing and keeps the source voucher's type and number.
    void tomar_de_comprobante_data()
    {
        // Account and document type of the IVA line are the inputs, with its amount in cents. The
        // remaining columns are what the boxes must show.
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("tipoDoc");
        QTest::addColumn<qlonglong>("valor");
        QTest::addColumn<int>("opcion");
        QTest::addColumn<QString>("alicuota");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("impuesto");
        QTest::addColumn<int>("transaccion");
        QTest::addColumn<QString>("factura");
        QTest::addColumn<QString>("notaDebito");
        QTest::addColumn<QString>("notaCredito");
        QTest::addColumn<QString>("afectada");
        QTest::addColumn<QString>("exenta");
        // The base is worked back from the tax: 160,00 at 16 % comes from 1.000,00. The 500,00
        // exempt is the voucher's separate FE line.
        QTest::newRow("factura general") << "24080201" << "FC" << 16000LL << 0 << "16,00" << "1.000,00" << "160,00" << 0
                                         << "D-1" << "" << "" << "" << "500,00";
        // The account selects the rate: 80,00 on 24080301 is divided by 8 %, which gives 1.000,00
        // again.
        QTest::newRow("reducida") << "24080301" << "FC" << 8000LL << 1 << "8,00" << "1.000,00" << "80,00" << 0 << "D-1"
                                  << "" << "" << "" << "500,00";
        // On an FE line the rate and tax boxes show zero, yet the base is still 1.000,00. Being
        // exempt itself, the line adds its 160,00 to the other 500,00, which makes 660,00.
        QTest::newRow("exenta") << "24080201" << "FE" << 16000LL << 2 << "0,00" << "1.000,00" << "0,00" << 0 << "D-1" << ""
                                << "" << "" << "660,00";
        // A debit note puts its number in two boxes, invoice and note, and the line's second
        // document becomes the affected invoice.
        QTest::newRow("nota de debito") << "24080201" << "ND" << 1600LL << 0 << "16,00" << "100,00" << "16,00" << 1 << "D-1"
                                        << "D-1" << "" << "F-7" << "500,00";
        // A credit note fills just its own box and leaves the invoice blank; the affected invoice
        // comes from the same place as for a debit note.
        QTest::newRow("nota de credito") << "24080201" << "CN" << 1600LL << 0 << "16,00" << "100,00" << "16,00" << 2 << ""
                                         << "" << "D-1" << "F-7" << "500,00";
    }
    void tomar_de_comprobante()
    {
        QFETCH(QString, cuenta);
        QFETCH(QString, tipoDoc);
        QFETCH(qlonglong, valor);
        QFETCH(int, opcion);
        QFETCH(QString, alicuota);
        QFETCH(QString, base);
        QFETCH(QString, impuesto);
        QFETCH(int, transaccion);
        QFETCH(QString, factura);
        QFETCH(QString, notaDebito);
        QFETCH(QString, notaCredito);
        QFETCH(QString, afectada);
        QFETCH(QString, exenta);
        const QDate marzo(2026, 3, 12);
        // The IVA line, the one the boxes are filled from: it brings the supplier, the affected
        // invoice F-7 and the control number.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 1, cuenta, valor, 0, marzo, tipoDoc,
                           QStringLiteral("D-1"), prueba::kProveedor, QStringLiteral("F-7"), QStringLiteral("CTRL-1"));
        // Three quarters of the tax are withheld and the last quarter goes to the suppliers'
        // account: 16000 splits into 12000 and 4000, with no cent lost to the whole-number
        // division.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 2, QStringLiteral("240810"), 0, valor * 3 / 4,
                           marzo, QStringLiteral("FC"), QStringLiteral("D-1"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 3, QStringLiteral("220501"), 0, valor / 4, marzo,
                           QStringLiteral("FC"), QStringLiteral("D-1"));
        // An exempt line of the supplier in the same voucher.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 4, QStringLiteral("220501"), 50000, 0, marzo,
                           QStringLiteral("FE"), QStringLiteral("E-1"));
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        // Asks whether to take a voucher over and, on yes, goes through the list and the filling
        // in one call.
        m->PreguntarCarga();
        QCOMPARE(u.preguntas, QStringList{retencion::PreguntaCarga});
        QVERIFY2(u.avisos.isEmpty(), qPrintable(u.avisos.value(0).mensaje()));
        // From here on the voucher counts as taken over, which decides later that saving posts
        // nothing.
        QCOMPARE(m->Generado, 1);
        QCOMPARE(m->TipoComprobante, QStringLiteral("001"));
        QCOMPARE(m->NumeroComprobante, QStringLiteral("12"));
        QCOMPARE(m->f.Proveedor, prueba::kProveedor);
        QCOMPARE(m->f.NombreProveedor, QStringLiteral("SUMINISTROS ANDINOS"));
        QCOMPARE(m->f.ControlFactura, QStringLiteral("CTRL-1"));
        QCOMPARE(m->f.CompraExenta, exenta);
        QCOMPARE(m->f.OpcionImpuesto, opcion);
        QCOMPARE(m->f.Alicuota, alicuota);
        QCOMPARE(m->f.BaseImponible, base);
        QCOMPARE(m->f.Impuesto, impuesto);
        QCOMPARE(m->f.Transaccion, transaccion);
        QCOMPARE(m->f.NumeroFactura, factura);
        QCOMPARE(m->f.NotaDebito, notaDebito);
        QCOMPARE(m->f.NotaCredito, notaCredito);
        QCOMPARE(m->f.FacturaAfectada, afectada);
        // The withheld percentage is the standard one and is not worked out from the ledger's
        // lines.
        QCOMPARE(m->f.PorcentajeRetencion, QStringLiteral("75,00"));
        // The question comes once per new record.
        m->PreguntarCarga();
        QCOMPARE(u.preguntas.size(), 1);
        // The dates are set to the day of the accounting voucher, whatever the take-over had put
        // in the boxes.
        m->f.FechaFactura = m->f.FechaRecibido = marzo;
        QVERIFY(m->Guardar());
        QCOMPARE(u.preguntas.size(), 1);   // no posting question
        QCOMPARE(contarC(causaciones()), 0);
        const auto v = leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1);
        // The stored voucher points to the accounting voucher it came from, not to a '006' one.
        QCOMPARE(v->TipoComprobante, QStringLiteral("001"));
        QCOMPARE(v->NumeroComprobante, QStringLiteral("12"));
        QCOMPARE(v->GeneradoAutomatico, 1);
    }

    // The invoice's date and control number come from the purchase: the
    // date of the taken line's document (its accounting date when it has
    // none), the control number of the line, or of the document's other
    // lines when the IVA line carries none.
    void toma_fecha_y_control_data()
    {
        // A variant, because one of the rows needs a document without a date.
        QTest::addColumn<QVariant>("fechaDoc");
        QTest::addColumn<QString>("controlIva");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("control");
        QTest::newRow("fecha del documento") << QVariant(QDate(2026, 3, 5)) << "CTRL-1" << QDate(2026, 3, 5) << "CTRL-1";
        QTest::newRow("sin fecha de documento") << QVariant() << "CTRL-1" << QDate(2026, 3, 12) << "CTRL-1";
        QTest::newRow("control en otra linea") << QVariant(QDate(2026, 3, 5)) << "" << QDate(2026, 3, 5) << "CTRL-9";
    }
    void toma_fecha_y_control()
    {
        QFETCH(QVariant, fechaDoc);
        QFETCH(QString, controlIva);
        QFETCH(QDate, fecha);
        QFETCH(QString, control);
        const QDate marzo(2026, 3, 12);
        // The first line of the same document carries another control number, CTRL-9. It may be
        // used only if the IVA line has none.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("220501"), 0, 11600, marzo,
                           QStringLiteral("FC"), QStringLiteral("D-1"), prueba::kProveedor, QString(),
                           QStringLiteral("CTRL-9"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 2, QStringLiteral("24080201"), 1600, 0, marzo,
                           QStringLiteral("FC"), QStringLiteral("D-1"), prueba::kProveedor, QString(), controlIva);
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 3, QStringLiteral("240810"), 0, 1200, marzo,
                           QStringLiteral("FC"), QStringLiteral("D-1"));
        // Gives all lines the same document date. When there is none, a null of date type is
        // bound, so the database still receives a date parameter.
        c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET FechaDoc = ?"),
                   {fechaDoc.isValid() ? fechaDoc : QVariant(QMetaType(QMetaType::QDate))});
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        m->PreguntarCarga();
        QCOMPARE(m->Generado, 1);
        QCOMPARE(m->f.FechaFactura, fecha);
        QCOMPARE(m->f.ControlFactura, control);
        // The received date does not come from the purchase; it starts as the computer's day.
        QCOMPARE(m->f.FechaRecibido, prueba::kHoy);
        QVERIFY(m->Guardar());
        // Saving must not put the defaults back: the date and control number taken over are the
        // ones stored.
        const auto v = leerComprobanteRetencion(c, QStringLiteral("J-1"), QStringLiteral("J-1"), 1);
        QCOMPARE(v->FechaFactura, fecha);
        QCOMPARE(v->ControlFactura, control);
    }

    // The list offers the working period's vouchers, not the computer's
    // month's, with the IVA withheld on each document.
    void lista_del_periodo_de_trabajo()
    {
        // Voucher 12 has a withholding line of 120,00 and voucher 2 has none. Voucher 30 is dated
        // on the computer's day, outside the working period.
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 1, QStringLiteral("24080201"), 16000, 0,
                           QDate(2026, 3, 12), QStringLiteral("FC"), QStringLiteral("D-1"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("12"), 2, QStringLiteral("240810"), 0, 12000,
                           QDate(2026, 3, 12), QStringLiteral("FC"), QStringLiteral("D-1"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("2"), 1, QStringLiteral("24080201"), 800, 0,
                           QDate(2026, 3, 2), QStringLiteral("FC"), QStringLiteral("D-2"));
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("30"), 1, QStringLiteral("24080201"), 1600, 0,
                           prueba::kHoy, QStringLiteral("FC"), QStringLiteral("D-3"));
        QStringList filas;
        // Writes down what the list offers as number/document=amount and answers -1, which is to
        // choose nothing.
        u.elegir = [&filas](const Recordset& r) {
            for (int i = 0; i < r.cantidad(); ++i)
                filas << r.valor(i, 1).toString() + QLatin1Char('/') + r.valor(i, 6).toString() + QLatin1Char('=') +
                             r.valor(i, 5).toString();
            return -1;
        };
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        m->SeleccionarComprobanteContable();
        // A document without a withholding line is still offered, with 0.00. Voucher 30 is absent.
        QCOMPARE(filas, (QStringList{QStringLiteral("2/D-2=0.00"), QStringLiteral("12/D-1=120.00")}));
        // Leaving the list without a choice keeps the voucher a keyed one.
        QCOMPARE(m->Generado, 0);
    }

    // An accounting voucher whose document has no IVA line in the period
    // fills nothing and leaves the voucher keyed: saving it posts.
    void toma_vacia_queda_tecleada()
    {
        auto io = u.interaccion();
        u.c = &c;
        // Stands in for the list and returns a chosen row whatever the query: voucher 9, for which
        // the ledger has no lines.
        io.catalogo = [](const QString&, const QVariantList&) {
            return QStringList{QStringLiteral("001"), QStringLiteral("9"), prueba::kProveedor, QStringLiteral("X"),
                               QStringLiteral("2026-03-05"), QStringLiteral("0.00"), QStringLiteral("NINGUNO"),
                               QStringLiteral("ANA")};
        };
        ModeloRetencion m(c, prueba::contexto(), io);
        m.CargarTasas();
        m.AccionRegistro = AccNuevo;
        m.Nuevo();
        m.SeleccionarComprobanteContable();
        // The choice is not kept when there is nothing to fill from: neither the mark nor the
        // voucher type stays behind, only a notice to the user.
        QCOMPARE(m.Generado, 0);
        QVERIFY(m.TipoComprobante.isEmpty());
        QCOMPARE(u.avisos.size(), 1);
        QCOMPARE(u.avisos[0].mensaje(), retencion::MsgSinLineaIva);
        m.CargaPreguntada = true;
        m.f.Proveedor = prueba::kProveedor;
        m.f.NumeroFactura = QStringLiteral("F-1");
        m.f.FechaFactura = m.f.FechaRecibido = QDate(2026, 3, 20);
        m.f.BaseImponible = QStringLiteral("100");
        QVERIFY(m.Guardar());
        // Two '006' lines prove that the voucher was treated as keyed after the fruitless
        // take-over.
        QCOMPARE(contarC(causaciones()), 2);
    }

    // A zero rate on the chosen line cannot give a base: said, and what
    // was filled stays.
    void toma_con_tasa_cero()
    {
        // Inserted directly in order to give the line a rate of 0, by which the tax of 1,00 cannot
        // be divided.
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha, TipoDocumento, Documento, Tercero, ValorDebito, PorcentajeImpuesto) "
                                  "VALUES ('J-1', 'J-1', '001', '4', 'ANA', 1, '24080201', ?, 'FC', 'D-9', ?, 100, 0)"),
                   {QDate(2026, 3, 3), prueba::kProveedor});
        prueba::movimiento(c, QStringLiteral("001"), QStringLiteral("4"), 2, QStringLiteral("240810"), 0, 75,
                           QDate(2026, 3, 3), QStringLiteral("FC"), QStringLiteral("D-9"));
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        m->SeleccionarComprobanteContable();
        QCOMPARE(u.avisos.size(), 1);
        QCOMPARE(u.avisos[0].mensaje(), retencion::MsgTasaCero);
        // The supplier was filled in before the rate was found to be zero, and the voucher remains
        // marked as taken over.
        QCOMPARE(m->f.Proveedor, prueba::kProveedor);
        QCOMPARE(m->Generado, 1);
    }

    // The supplier lookup: a prefix, a single match, a third party not
    // subject to IVA withholding, the quick-add dialog and the right to use it.
    void buscar_tercero_data()
    {
        // Each row follows one way through the lookup: a match in the list, or no match and then
        // the question, the right and the dialog.
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("derecho");
        QTest::addColumn<bool>("crear");        // answer to the question
        QTest::addColumn<bool>("creado");       // the dialog created it
        QTest::addColumn<int>("foco");
        QTest::addColumn<QString>("proveedor");
        QTest::addColumn<int>("filasLista");    // rows the list was given (-1: not shown)
        QTest::addColumn<QString>("mensaje");
        // The prefix fits two suppliers and the simulated user takes the first.
        QTest::newRow("prefijo de dos") << "J-3" << true << true << false << int(FocoTercero::Siguiente)
                                        << prueba::kProveedor << 2 << "";
        QTest::newRow("uno solo") << "J-30000002" << true << true << false << int(FocoTercero::Siguiente)
                                  << prueba::kOtroProveedor << 1 << "";
        // A blank box offers the same two suppliers as the prefix, so the one not subject to
        // withholding is left out here too.
        QTest::newRow("en blanco") << "" << true << true << false << int(FocoTercero::Siguiente) << prueba::kProveedor
                                   << 2 << "";
        // No list is shown for this code. The user declines to create it, so the typed code stays
        // and is selected for correction.
        QTest::newRow("no sujeto no crear") << prueba::kSinRetencion << true << false << false
                                            << int(FocoTercero::ProveedorSeleccionado) << prueba::kSinRetencion << -1 << "";
        QTest::newRow("no sujeto creado") << "J-50000001" << true << true << true << int(FocoTercero::Siguiente)
                                          << "J-50000001" << -1 << "";
        // The user agreed to create the supplier but closed the dialog, which ends the same way as
        // declining.
        QTest::newRow("dialogo cancelado") << "J-50000001" << true << true << false
                                           << int(FocoTercero::ProveedorSeleccionado) << "J-50000001" << -1 << "";
        // Without the right there is a message and no dialog, and the focus does not move.
        QTest::newRow("sin derecho") << "J-50000001" << false << true << false << int(FocoTercero::Quieto) << "J-50000001"
                                     << -1 << retencion::MsgTerceroNoExiste;
    }
    void buscar_tercero()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, derecho);
        QFETCH(bool, crear);
        QFETCH(bool, creado);
        QFETCH(int, foco);
        QFETCH(QString, proveedor);
        QFETCH(int, filasLista);
        QFETCH(QString, mensaje);
        // The right belongs to the group, so ANA is taken out of hers and put into one with
        // IncTerceroMov at 0.
        if (!derecho) {
            c.ejecutar(QStringLiteral("DELETE FROM USUARIOGRUPO WHERE CodUsuario = 'ANA'"));
            c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo, IncTerceroMov) VALUES ('GANA', 'GANA', 0)"));
            c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ANA', 'GANA')"));
        }
        // Stays at -1 unless the list is shown, which sets it apart from a list shown with no
        // rows.
        int filas = -1;
        u.elegir = [&filas](const Recordset& r) {
            filas = r.cantidad();
            return r.vacio() ? -1 : 0;
        };
        u.si = crear;
        // When this is not set, the dialog comes back as if cancelled.
        if (creado)
            u.creado = TerceroCreado{QStringLiteral("J-50000001"), QStringLiteral("NUEVO"), QStringLiteral("555"), {}};
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        m->f.Proveedor = tecleado;
        // An old name is left in the box, so the test can see whether the lookup replaces it,
        // clears it or leaves it standing.
        m->f.NombreProveedor = QStringLiteral("VIEJO");
        QCOMPARE(int(m->BuscarTercero()), foco);
        QCOMPARE(filas, filasLista);
        if (!tecleado.isEmpty() || filasLista >= 0)
            QCOMPARE(m->f.Proveedor, proveedor);
        // Moving on needs a new name in the box, while a selected supplier code goes with a blank
        // one, so a name is not left beside a code it does not belong to.
        if (foco == int(FocoTercero::Siguiente))
            QVERIFY(!m->f.NombreProveedor.isEmpty() && m->f.NombreProveedor != QLatin1String("VIEJO"));
        else if (foco == int(FocoTercero::ProveedorSeleccionado))
            QVERIFY(m->f.NombreProveedor.isEmpty());
        QCOMPARE(u.avisos.isEmpty() ? QString() : u.avisos[0].mensaje(), mensaje);
        // The dialog is opened once, and only when the user has the right, said yes and was shown
        // no list.
        QCOMPARE(u.incluidos.size(), derecho && crear && filasLista < 0 ? 1 : 0);
        // Browsing, the lookup does nothing.
        m->AccionRegistro = AccNinguna;
        QCOMPARE(m->BuscarTercero(), FocoTercero::Quieto);
    }
};

LIBRANTA_DB_TEST(PruebaRetencion)
#include "reglas_test.moc"
