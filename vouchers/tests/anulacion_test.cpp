/*
 * Runs the voiding of vouchers against a live test database and judges it by what is left in the
 * tables. A test writes vouchers, copies, asset rows or control rows with the helpers at the top,
 * builds AnulacionComprobantes for a company, month and user, and calls its list query, preparar
 * or anular. preparar answers with a refusal or with a path and its question; anular is called
 * with the path given directly, so the tests of it do not pass through preparar. The checks then
 * read sums and row counts, and expect the neighbouring rows to be untouched.
 */
#include "grid/catalogo.h"
#include "services/sesion.h"
#include "vouchers/anulacion.h"
#include "vouchers/tests/diario_prueba.h"

using namespace lib;
using prueba::contar;
using prueba::Linea;

// The voiding of posted vouchers on fixture lines of March 2026: the
// lookups, every refusal, the three paths, the month lock and a failure at
// the log row.
class PruebaAnulacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    // The head company stays J-1 whatever company is asked for, so a context for S-1 acts as a
    // branch of J-1. The default user ANA passes a month lock, as mes_bloqueado shows; tests of a
    // refusal by lock pass LUIS.
    ContextoAnulacion contexto(const QString& usuario = QStringLiteral("ANA"), const QString& empresa = QStringLiteral("J-1"),
                               int mes = 3, int ano = 2026)
    {
        ContextoAnulacion x;
        x.Empresa = empresa;
        x.Matriz = QStringLiteral("J-1");
        x.Ano = ano;
        x.Mes = mes;
        x.Usuario = usuario;
        return x;
    }
    // The three trailing numbers are the adjustment flag, the depreciation flag and the highest
    // movement type, in that order. All are int, so swapped arguments would still compile: 0, 1, 4
    // is a depreciation voucher of the pair.
    static SeleccionAnulacion seleccion(const QString& tipo, const QString& numero, int ajuste = 0, int depreciacion = 0,
                                        int tipoMov = 0)
    {
        return {tipo, numero, ajuste, depreciacion, tipoMov};
    }
    // A voucher of two lines (debit and credit of `centimos`).
    void comprobante(const QString& tipo, const QString& numero, qint64 centimos, const QString& empresa = QStringLiteral("J-1"),
                     const QDate& fecha = QDate(2026, 3, 10), const QString& documento = QStringLiteral("*"), int tipoMov = 0)
    {
        Linea l;
        l.empresa = empresa;
        l.tipo = tipo;
        l.numero = numero;
        l.fecha = fecha;
        l.documento = documento;
        l.tipoMovActivo = tipoMov;
        l.usuario = QStringLiteral("LUIS");
        l.debito = centimos;
        prueba::insertar(c, l);
        l.linea = 2;
        l.cuenta = QStringLiteral("1105001");
        l.debito = 0;
        l.credito = centimos;
        prueba::insertar(c, l);
    }
    // The copy the consolidation made in `empresa` of voucher (tipo, numero) of J-1.
    void copia(const QString& empresa, const QString& tipo, const QString& numero, qint64 centimos)
    {
        Linea l;
        l.empresa = empresa;
        // The copy's own type and number are fixed at 001 and 7, so two copies in one company
        // differ only in amount and in the consolidation fields, which name the voucher they came
        // from. Queries here find a copy by those fields or by company.
        l.tipo = QStringLiteral("001");
        l.numero = QStringLiteral("7");
        l.usuario = QStringLiteral("LUIS");
        l.empresaConsolidacion = QStringLiteral("J-1");
        l.tipoConsolidacion = tipo;
        l.numeroConsolidacion = numero;
        l.debito = centimos;
        prueba::insertar(c, l);
        l.linea = 2;
        l.debito = 0;
        l.credito = centimos;
        prueba::insertar(c, l);
    }
    // Adds debits and credits instead of subtracting them, since a balanced voucher would give 0
    // before and after voiding. A voucher of 40000 reads 80000. There is no date filter, and 0
    // also comes back when no line exists.
    qlonglong total(const QString& empresa, const QString& tipo, const QString& numero)
    {
        return contar(c, QStringLiteral("SELECT COALESCE(SUM(ValorDebito + ValorCredito), 0) FROM MOVIMIENTO WHERE Empresa = ? "
                                        "AND TipoComprobante = ? AND NumeroComprobante = ?"),
                      {empresa, tipo, numero});
    }
    qlonglong bitacora() { return contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO")); }
    void ajusteDelMes(int mes, const QString& tipo = QStringLiteral("IPC"), const QString& empresa = QStringLiteral("J-1"))
    {
        // January belongs to 2027 because it stands for the month after December 2026; every other
        // month is of 2026.
        c.ejecutar(QStringLiteral("INSERT INTO CONTROLAJUSTE (Empresa, Matriz, Ano, Mes, TipoAjuste) VALUES (?, 'J-1', ?, ?, ?)"),
                   {empresa, mes == 1 ? 2027 : 2026, mes, tipo});
    }
    void filaActivo(const QString& serial, const QDate& fecha, const QString& empresa = QStringLiteral("J-1"))
    {
        c.ejecutar(QStringLiteral("INSERT INTO MOVAJUSTEDEPRECACTIVOFIJO (Empresa, Matriz, Serial, Fecha, ValorRealHistorico, "
                                  "IPC, Depreciacion) VALUES (?, 'J-1', ?, ?, 150000, '1.0250', 2500)"),
                   {empresa, serial, fecha});
    }
    // The month's adjustment pair: an 'AJ' voucher, a 'DP' voucher, the
    // per-asset rows and the control row; the same of April and of S-1
    // stay out of it.
    void parDelMes()
    {
        // Types 050 and 051 with movement types 1 and 4 mark the two sides. The sums expected
        // later are twice the amounts given here: 40000 gives 80000, 25000 gives 50000.
        comprobante(QStringLiteral("050"), QStringLiteral("1"), 40000, QStringLiteral("J-1"), QDate(2026, 3, 31),
                    QStringLiteral("AJ"), 1);
        comprobante(QStringLiteral("051"), QStringLiteral("1"), 25000, QStringLiteral("J-1"), QDate(2026, 3, 31),
                    QStringLiteral("DP"), 4);
        comprobante(QStringLiteral("051"), QStringLiteral("2"), 7000, QStringLiteral("J-1"), QDate(2026, 4, 30),
                    QStringLiteral("DP"), 4);
        // Same type, number and date as the voucher of J-1, so only the company keeps this one
        // from being voided with it.
        comprobante(QStringLiteral("051"), QStringLiteral("1"), 9000, QStringLiteral("S-1"), QDate(2026, 3, 31),
                    QStringLiteral("DP"), 4);
        // Of these four rows the two of J-1 in March are to go; the February one and the one of
        // S-1 must remain.
        filaActivo(QStringLiteral("A-1"), QDate(2026, 3, 31));
        filaActivo(QStringLiteral("A-2"), QDate(2026, 3, 31));
        filaActivo(QStringLiteral("A-1"), QDate(2026, 2, 28));
        filaActivo(QStringLiteral("A-1"), QDate(2026, 3, 31), QStringLiteral("S-1"));
        // Of the three control rows only this one, of March and kind IPC, is to go: the next
        // differs in month, the last in kind.
        ajusteDelMes(3);
        ajusteDelMes(2);
        ajusteDelMes(3, QStringLiteral("TRM"));
    }

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each case
    // opens and seeds the database for itself.
    void init()
    {
        prueba::abrirBaseDeComprobantes(c);
        prueba::sembrarDiario(c);
    }
    void cleanup() { prueba::cerrarBaseDeComprobantes(c); }

    // The voucher lookup offers neither a voided voucher nor a copy, adds
    // only the lines the consolidation did not make, and sorts 2 before 10.
    void lista_de_comprobantes()
    {
        // 10 goes in before 2, so neither insertion order nor text order (which puts 10 first)
        // would give the order expected below.
        comprobante(QStringLiteral("001"), QStringLiteral("10"), 125050);
        comprobante(QStringLiteral("001"), QStringLiteral("2"), 30000);
        comprobante(QStringLiteral("001"), QStringLiteral("3"), 0); // voided
        comprobante(QStringLiteral("001"), QStringLiteral("4"), 5000, QStringLiteral("J-1"), QDate(2026, 4, 1));
        copia(QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("2"), 30000);
        AnulacionComprobantes a(c, contexto());
        Recordset r = c.consultar(a.sqlComprobantes(), a.valoresComprobantes(QStringLiteral("001")));
        QCOMPARE(r.cantidad(), 2);
        QCOMPARE(r.valor(0, 1).toString(), QStringLiteral("2"));
        QCOMPARE(r.valor(1, 1).toString(), QStringLiteral("10"));
        QCOMPARE(r.valor(1, 2).toString(), QStringLiteral("1250.50"));
        QCOMPARE(r.columna(4).nombre, QStringLiteral("~HDN1"));
        // In the branch the copy is no voucher of its own.
        AnulacionComprobantes s(c, contexto(QStringLiteral("ANA"), QStringLiteral("S-1")));
        QCOMPARE(c.consultar(s.sqlComprobantes(), s.valoresComprobantes(QStringLiteral("001"))).cantidad(), 0);
        // Through the lookup list, whose values are texts, on both engines.
        QStringList valores;
        // The lookup takes texts only, so a date is written in ISO form, such as 2026-03-01,
        // before it joins the list.
        for (const QVariant& v : a.valoresComprobantes(QStringLiteral("001")))
            valores << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
        // With voucher 2 gone one row is left, and the list is expected to give it back though the
        // test chooses nothing. The number is column 1 of the query but index 2 of the result.
        c.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO WHERE NumeroComprobante = '2'"));
        const ResultadoCatalogo elegido = MostrarCatalogo(c, a.sqlComprobantes(), valores);
        QCOMPARE(elegido[2], QStringLiteral("10"));
        QCOMPARE(c.consultar(AnulacionComprobantes::sqlTipos()).columna(2).nombre, QStringLiteral("~HDN1"));
    }

    // Each refusal in its order, and nothing written.
    void rechazos_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("cierre");
        QTest::addColumn<int>("ipcSiguiente");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        const QString siguiente = QStringLiteral("Debe eliminar el ajuste o la depreciacion del mes suiguiente!");
        // In these rows cierre is the closing month put in EMPRESA and ipcSiguiente the month of
        // an IPC row, 0 for none. The two missing-choice cases come back with the control to
        // focus; the others expect no focus.
        QTest::newRow("sin tipo") << "" << "1" << 3 << 12 << 0 << "Seleccione un tipo de comprobante!" << "btnComprobante";
        QTest::newRow("sin numero") << "050" << "" << 3 << 12 << 0 << "Seleccione un numero de comprobante!" << "TxtComprobante";
        QTest::newRow("ajuste de abril") << "050" << "1" << 3 << 12 << 4 << siguiente << "";
        QTest::newRow("depreciacion con abril") << "051" << "1" << 3 << 12 << 4 << siguiente << "";
        // The next month wraps from 12 to 1, with the control row in 2027. The closing month is 6
        // here, since a voucher of the closing month skips this check.
        QTest::newRow("diciembre y enero") << "050" << "1" << 12 << 6 << 1 << siguiente << "";
        QTest::newRow("consolidado") << "001" << "7" << 3 << 12 << 0
                                     << "El comprobante es generado por consolidacion..! No puede ser anulado..!" << "";
    }
    void rechazos()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, numero);
        QFETCH(int, mes);
        QFETCH(int, cierre);
        QFETCH(int, ipcSiguiente);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = ?"), {cierre});
        if (ipcSiguiente)
            ajusteDelMes(ipcSiguiente);
        const QDate fecha(2026, mes, 10);
        comprobante(QStringLiteral("050"), QStringLiteral("1"), 40000, QStringLiteral("J-1"), fecha, QStringLiteral("AJ"));
        comprobante(QStringLiteral("051"), QStringLiteral("1"), 25000, QStringLiteral("J-1"), fecha, QStringLiteral("DP"), 4);
        Linea l; // a copy the consolidation made in J-1 of a voucher of S-1
        l.tipo = QStringLiteral("001");
        l.numero = QStringLiteral("7");
        l.fecha = fecha;
        l.debito = 1000;
        l.empresaConsolidacion = QStringLiteral("S-1");
        l.tipoConsolidacion = QStringLiteral("001");
        l.numeroConsolidacion = QStringLiteral("3");
        prueba::insertar(c, l);
        AnulacionComprobantes a(c, contexto(QStringLiteral("ANA"), QStringLiteral("J-1"), mes));
        // The flags follow from the type: 050 gives 1, 0, 0 and 051 gives 0, 1, 4. The
        // consolidated voucher and the empty type get three zeros.
        const int ajuste = tipo == QLatin1String("050") ? 1 : 0;
        const int dep = tipo == QLatin1String("051") ? 1 : 0;
        const PlanAnulacion p = a.preparar(seleccion(tipo, numero, ajuste, dep, dep ? 4 : 0));
        // rechazo is a Resultado that reads true when nothing stands in the way, so a refusal is
        // the false value; the passing case in caminos_y_preguntas checks it the other way round.
        QVERIFY(!p.rechazo);
        QCOMPARE(p.rechazo.mensaje(), mensaje);
        QCOMPARE(p.rechazo.foco(), foco);
        QCOMPARE(p.rechazo.titulo(), QStringLiteral("Información"));
        QCOMPARE(p.rechazo.icono(), Icono::Exclamacion);
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("050"), QStringLiteral("1")), 80000);
        QCOMPARE(bitacora(), 0);
    }

    // The closing month is not checked; other months pass without the next
    // month's row; the path and its question.
    void caminos_y_preguntas()
    {
        // The April row alone would refuse the voucher of March, as in rechazos; the closing month
        // set to 3 further down is what lets it through.
        ajusteDelMes(4);
        comprobante(QStringLiteral("050"), QStringLiteral("1"), 40000);
        comprobante(QStringLiteral("051"), QStringLiteral("5"), 1000, QStringLiteral("J-1"), QDate(2026, 3, 10),
                    QStringLiteral("DP"), 2);
        comprobante(QStringLiteral("001"), QStringLiteral("1"), 1000);
        // Apart from their numbers, this copy is the only difference between vouchers 1 and 2 of
        // type 001, and so decides between ConCopias and Ordinario.
        copia(QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("1"), 1000);
        comprobante(QStringLiteral("001"), QStringLiteral("2"), 1000);
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = 3"));
        AnulacionComprobantes a(c, contexto());
        PlanAnulacion p = a.preparar(seleccion(QStringLiteral("050"), QStringLiteral("1"), 1));
        QVERIFY(p.rechazo);
        QCOMPARE(p.camino, CaminoAnulacion::Par);
        QCOMPARE(p.pregunta, QStringLiteral("Desea anular el comprobante de ajuste x inflación y el de depreciación?"));
        // A depreciation voucher whose highest TipoMovActivo is not 4 is an ordinary one.
        p = a.preparar(seleccion(QStringLiteral("051"), QStringLiteral("5"), 0, 1, 2));
        QCOMPARE(p.camino, CaminoAnulacion::Ordinario);
        QCOMPARE(p.pregunta, QStringLiteral("Desea anular el comprobante?"));
        p = a.preparar(seleccion(QStringLiteral("001"), QStringLiteral("1")));
        QCOMPARE(p.camino, CaminoAnulacion::ConCopias);
        QCOMPARE(p.pregunta, QStringLiteral("Desea anular el comprobante y los consolidados generados?"));
        QCOMPARE(a.preparar(seleccion(QStringLiteral("001"), QStringLiteral("2"))).camino, CaminoAnulacion::Ordinario);
    }

    // The voucher's lines only: amounts 0, the voiding user, nothing else
    // changed; one log row with the period, the workstation and the time.
    void anulacion_ordinaria()
    {
        comprobante(QStringLiteral("001"), QStringLiteral("1"), 125050);
        comprobante(QStringLiteral("001"), QStringLiteral("2"), 1000);
        // Same type and number as the voucher to be voided, but in April: a number can repeat in
        // another month, so the period has to be part of the match.
        comprobante(QStringLiteral("001"), QStringLiteral("1"), 1000, QStringLiteral("J-1"), QDate(2026, 4, 2));
        AnulacionComprobantes a(c, contexto());
        // Two seconds of slack at both ends allow for a stored time without fractions of a second.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
        QVERIFY(a.anular(seleccion(QStringLiteral("001"), QStringLiteral("1")), CaminoAnulacion::Ordinario));
        // Accounts and description are compared along with the zero amounts and the new user, so
        // an update that touched those columns would drop the count below 2. The date bound keeps
        // out the April voucher of the same number.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE NumeroComprobante = '1' AND Fecha < ? "
                                          "AND ValorDebito = 0 AND ValorCredito = 0 AND Usuario = 'ANA' AND Cuenta IN "
                                          "('2101001', '1105001') AND Descripcion = 'PAGO'"),
                        {QDate(2026, 4, 1)}),
                 2);
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("2")), 2000);
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE Fecha >= ?"), {QDate(2026, 4, 1)}), 1000);
        // Two lines of voucher 2 and two of the April voucher keep LUIS; the two voided lines now
        // carry ANA.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Usuario = 'LUIS'")), 4);
        const Recordset b = c.consultar(QStringLiteral("SELECT Empresa, Matriz, Ano, Mes, TipoComprobante, NumeroComprobante, "
                                                       "Usuario, FechaModificacion, DireccionIP, NombreEquipo "
                                                       "FROM BITACORAMODIFICACIONMOVIMIENTO"));
        QCOMPARE(b.cantidad(), 1);
        QStringList primeros;
        for (int i = 0; i < 7; ++i)
            primeros << b.valor(0, i).toString();
        QCOMPARE(primeros, (QStringList{"J-1", "J-1", "2026", "3", "001", "1", "ANA"}));
        const QDateTime cuando = b.valor(QStringLiteral("FechaModificacion")).toDateTime();
        QVERIFY2(cuando >= antes && cuando <= QDateTime::currentDateTime().addSecs(2), qPrintable(cuando.toString()));
        QVERIFY(!b.texto(QStringLiteral("NombreEquipo")).isEmpty());
        QCOMPARE(AnulacionComprobantes::mensajeExito(CaminoAnulacion::Ordinario), QStringLiteral("Comprobante anulado con exito!"));

        // The lines vanished after the voucher was chosen: no log row.
        const Resultado r = a.anular(seleccion(QStringLiteral("001"), QStringLiteral("9")), CaminoAnulacion::Ordinario);
        QCOMPARE(r.mensaje(), QStringLiteral("Comprobante no existe!"));
        QCOMPARE(r.titulo(), QStringLiteral("Libranta"));
        QCOMPARE(r.icono(), Icono::Informacion);
        // Voucher 9 was never inserted, which to anular is the same as lines deleted meanwhile.
        // The log stays at the one row of the voiding above.
        QCOMPARE(bitacora(), 1);
    }

    // Copies in two branches go with the voucher; one log row, for the
    // voucher in the current company.
    void anulacion_con_copias()
    {
        comprobante(QStringLiteral("001"), QStringLiteral("1"), 50000);
        copia(QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("1"), 30000);
        copia(QStringLiteral("S-2"), QStringLiteral("001"), QStringLiteral("1"), 20000);
        // Within S-2 both copies are voucher 001 number 7, so matching by the copy's own number
        // would void this one too.
        copia(QStringLiteral("S-2"), QStringLiteral("001"), QStringLiteral("8"), 4000); // another voucher's copy
        AnulacionComprobantes a(c, contexto());
        QVERIFY(a.anular(seleccion(QStringLiteral("001"), QStringLiteral("1")), CaminoAnulacion::ConCopias));
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa IN ('S-1', 'S-2') "
                                          "AND NumeroComprobanteConsolidacion = '1' AND ValorDebito + ValorCredito = 0 "
                                          "AND Usuario = 'ANA'")),
                 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE NumeroComprobanteConsolidacion = '8'")),
                 4000);
        // Lines of three companies changed, yet the log holds one row, and it names the voucher of
        // J-1 rather than any copy.
        QCOMPARE(bitacora(), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO WHERE Empresa = 'J-1' "
                                          "AND NumeroComprobante = '1'")),
                 1);
        QCOMPARE(AnulacionComprobantes::mensajeExito(CaminoAnulacion::ConCopias),
                 QStringLiteral("Comprobantes anulados con exito!"));
    }

    // The adjustment pair, from either side: the voucher, the partner's
    // lines of the month, the month's asset rows and 'IPC' row; nothing of
    // another month, kind or company.
    void anulacion_del_par_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("ajuste");
        QTest::addColumn<int>("depreciacion");
        QTest::newRow("desde el ajuste") << "050" << 1 << 0;
        QTest::newRow("desde la depreciacion") << "051" << 0 << 1;
    }
    void anulacion_del_par()
    {
        QFETCH(QString, tipo);
        QFETCH(int, ajuste);
        QFETCH(int, depreciacion);
        parDelMes();
        AnulacionComprobantes a(c, contexto());
        QVERIFY(a.anular(seleccion(tipo, QStringLiteral("1"), ajuste, depreciacion, depreciacion ? 4 : 1), CaminoAnulacion::Par));
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("050"), QStringLiteral("1")), 0);
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("051"), QStringLiteral("1")), 0);
        // Untouched neighbours: 7000 twice is 14000 for April, 9000 twice is 18000 for S-1.
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("051"), QStringLiteral("2")), 14000);
        QCOMPARE(total(QStringLiteral("S-1"), QStringLiteral("051"), QStringLiteral("1")), 18000);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = 'J-1'")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = 'S-1'")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE WHERE Mes = 3 AND TipoAjuste = 'IPC'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 2);
        QCOMPARE(bitacora(), 1);
        // The log names the voucher chosen, not its partner, although both were voided.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO WHERE TipoComprobante = ?"), {tipo}),
                 1);
    }

    // A pair voucher whose own lines are gone changes nothing else.
    void par_sin_comprobante()
    {
        parDelMes();
        AnulacionComprobantes a(c, contexto());
        // Number 9 of type 050 does not exist, while the partner voucher, the asset rows and the
        // control row of the month do. The missing voucher has to stop the path before these are
        // changed for good, or the full counts of 4 and 3 below would drop.
        const Resultado r = a.anular(seleccion(QStringLiteral("050"), QStringLiteral("9"), 1), CaminoAnulacion::Par);
        QCOMPARE(r.mensaje(), QStringLiteral("Comprobante no existe!"));
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("051"), QStringLiteral("1")), 50000);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO")), 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 3);
        QCOMPARE(bitacora(), 0);
    }

    // The log row fails: every path leaves every line and row as it was.
    void fallo_en_la_bitacora_data()
    {
        QTest::addColumn<int>("camino");
        QTest::newRow("ordinario") << int(CaminoAnulacion::Ordinario);
        QTest::newRow("con copias") << int(CaminoAnulacion::ConCopias);
        QTest::newRow("par") << int(CaminoAnulacion::Par);
    }
    void fallo_en_la_bitacora()
    {
        QFETCH(int, camino);
        parDelMes();
        comprobante(QStringLiteral("001"), QStringLiteral("1"), 50000);
        copia(QStringLiteral("S-1"), QStringLiteral("001"), QStringLiteral("1"), 30000);
        // Without its table the log insert must fail, and the line updates have to be undone with
        // it, which holds only if they share one transaction. bitacora() cannot be used in this
        // test, since its query needs the same table.
        c.ejecutar(QStringLiteral("DROP TABLE BITACORAMODIFICACIONMOVIMIENTO"));
        const auto via = CaminoAnulacion(camino);
        // The pair path needs the adjustment voucher of parDelMes with its flag; the other two
        // share voucher 001 number 1, which has a copy in S-1.
        const SeleccionAnulacion s = via == CaminoAnulacion::Par ? seleccion(QStringLiteral("050"), QStringLiteral("1"), 1)
                                                                 : seleccion(QStringLiteral("001"), QStringLiteral("1"));
        AnulacionComprobantes a(c, contexto());
        const Resultado r = a.anular(s, via);
        QVERIFY(!r);
        QVERIFY(!r.mensaje().isEmpty());
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1")), 100000);
        QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE Empresa = 'S-1' "
                                          "AND NumeroComprobanteConsolidacion = '1'")),
                 30000);
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("050"), QStringLiteral("1")), 80000);
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("051"), QStringLiteral("1")), 50000);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO")), 4);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE")), 3);
        // Amounts alone would miss a half-undone change: no line may carry the voiding user
        // either.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Usuario = 'ANA'")), 0);
    }

    // A locked month refuses a user who is no administrator, in the current
    // company and in any company whose copies would be voided.
    void mes_bloqueado_data()
    {
        QTest::addColumn<QString>("bloqueada");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("anulado");
        // The columns are the company whose March is locked, the user, and whether the voiding
        // goes through. S-1 is locked in the last row but holds no copy of the voucher, so its
        // lock does not count.
        QTest::newRow("propia, contador") << "J-1" << "LUIS" << false;
        QTest::newRow("de una copia, contador") << "S-2" << "LUIS" << false;
        QTest::newRow("propia, administrador") << "J-1" << "ANA" << true;
        QTest::newRow("otra empresa") << "S-1" << "LUIS" << true;
    }
    void mes_bloqueado()
    {
        QFETCH(QString, bloqueada);
        QFETCH(QString, usuario);
        QFETCH(bool, anulado);
        for (const char* e : {"J-1", "S-1", "S-2"})
            c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Marzo) VALUES (?, 'J-1', 2026, ?)"),
                       {QLatin1String(e), bloqueada == QLatin1String(e) ? 1 : 0});
        comprobante(QStringLiteral("001"), QStringLiteral("1"), 50000);
        copia(QStringLiteral("S-2"), QStringLiteral("001"), QStringLiteral("1"), 30000);
        AnulacionComprobantes a(c, contexto(usuario));
        const Resultado r = a.anular(seleccion(QStringLiteral("001"), QStringLiteral("1")), CaminoAnulacion::ConCopias);
        QCOMPARE(r.ok(), anulado);
        // With S-2 locked, the voucher of J-1 must keep its 100000 too: one locked company stops
        // the whole voiding, not just its own lines.
        QCOMPARE(total(QStringLiteral("J-1"), QStringLiteral("001"), QStringLiteral("1")), anulado ? 0 : 100000);
        QCOMPARE(bitacora(), anulado ? 1 : 0);
        if (!anulado) {
            QCOMPARE(r.mensaje(), QStringLiteral("¡Periodo bloqueado!"));
            QCOMPARE(contar(c, QStringLiteral("SELECT SUM(ValorDebito) FROM MOVIMIENTO WHERE Empresa = 'S-2'")), 30000);
        }
    }
};

LIBRANTA_DB_TEST(PruebaAnulacion)
#include "anulacion_test.moc"
