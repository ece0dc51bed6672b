/*
 * Runs the journal's pending voucher against a database and compares the model's public state with
 * expected values. In the tests of the window model, lines are written to REGISTRO first, then a
 * ModeloRegistro is built and opened with abrir(), which reads them. The rows must therefore exist
 * before the opening. The menu node and the line numbering are tested without a model, directly on
 * the connection. Tests share one connection and the fixture's list and dialogs, which init() sets
 * up again before each test and each data row.
 */
#include "journal/diario.h"
#include "journal/lineas.h"
#include "journal/modeloregistro.h"
#include "journal/tests/datos_prueba.h"
#include "shell/barra.h"

using namespace lib;
using prueba::contar;

// The pending voucher: the opening and its refusals, the loading of the
// lines, the totals with what each side lacks, and the window's menu node.
class PruebaRegistro : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    prueba::ListaPrueba lista;
    // Both fixtures are members, so they outlive the models, which are locals of the test
    // functions.
    prueba::Dialogos dialogos;

    // Returns the model not yet opened, so a test can still change the separators or examine the
    // result of abrir() itself. The default context suits lines of J-1 in March 2026; tests on
    // another company or month pass their own.
    std::unique_ptr<ModeloRegistro> modelo(const ContextoRegistro& x = prueba::contexto())
    {
        auto m = std::make_unique<ModeloRegistro>(c, x, prueba::interaccion(lista, dialogos));
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        return m;
    }

private slots:
    // Qt Test calls this before every test function and again for every data row, so the row
    // counts checked below start from the same state each time.
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        lista = {};
        // Must follow the reset above, which replaces the whole object and with it this pointer.
        lista.c = &c;
        dialogos = {};
    }
    // Also called when a test stops early on a failed check, so the next init() does not find the
    // base still open.
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    // The node under "Comprobantes" with its eight options, granted to the
    // administrators.
    void nodo_del_menu()
    {
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE CodNodo = 'mnu_registro' AND "
                                          "NodoPadre = 'mnu_comprobantes' AND Forma = 'frmRegistro'")),
                 1);
        // The user is created with both flags false, and the row added next puts it in SUPERGRUPO;
        // the options expected below are those it has as a member of that group.
        prueba::usuario(c, QStringLiteral("ADM"), false, false);
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES ('ADM', 'SUPERGRUPO')"));
        // The lists are compared in order, so this fixes the sequence of the options as well as
        // their presence.
        QCOMPARE(opcionesConcedidas(c, QStringLiteral("ADM"), QStringLiteral("mnu_registro")),
                 (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Cancelar", "Guardar", "Aprobar", "Salir"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo = 'mnu_registro'")), 2);
    }

    // The two refusals of the opening; the lines are loaded before them and
    // the work table is left as it was.
    void rechazos_de_apertura_data()
    {
        QTest::addColumn<QString>("empresa");
        QTest::addColumn<QString>("matriz");
        QTest::addColumn<bool>("inactiva");
        QTest::addColumn<int>("mes");
        QTest::addColumn<QString>("mensaje");
        // An empty message stands for an opening that succeeds; the test derives the expected ok()
        // from it.
        QTest::newRow("abre") << "J-1" << "J-1" << false << 3 << "";
        QTest::newRow("empresa inactiva") << "J-1" << "J-1" << true << 3
                                          << "No puede registrar información...!\nLa empresa esta inactiva...!";
        // The company differs from its matriz here, and the message says "sucursal"; in the row
        // above both are J-1 and it says "empresa".
        QTest::newRow("sucursal inactiva") << "S-1" << "J-1" << true << 3
                                           << "No puede registrar información...!\nLa sucursal esta inactiva...!";
        // The pending line is dated in March 2026 and the context asks for month 4, so the message
        // names the line's period, 03-2026, not the one asked for.
        QTest::newRow("pendiente de otro periodo")
            << "J-1" << "J-1" << false << 4
            << "Tiene un comprobante pendiente del periodo 03-2026! Cambie el periodo para procesar el comprobante!";
    }
    void rechazos_de_apertura()
    {
        QFETCH(QString, empresa);
        QFETCH(QString, matriz);
        QFETCH(bool, inactiva);
        QFETCH(int, mes);
        QFETCH(QString, mensaje);
        // The line is written under the row's own company. Otherwise the S-1 case would load
        // nothing and the check for one loaded line would fail.
        prueba::linea(c, 1, QStringLiteral("1101001"), 10000, 0, {{QStringLiteral("Empresa"), empresa}});
        if (inactiva)
            c.ejecutar(QStringLiteral("UPDATE EMPRESA SET Status = 0 WHERE Codigo = ?"), {empresa});
        auto m = modelo(prueba::contexto(empresa, matriz, mes));
        const Resultado r = m->abrir();
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.ok(), mensaje.isEmpty());
        if (!r.ok()) {
            QCOMPARE(r.titulo(), QStringLiteral("Información"));
            QCOMPARE(r.icono(), Icono::Exclamacion);
        }
        // Checked for refused openings too: the line is in the model and still in the table.
        QCOMPARE(m->lineas().size(), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM REGISTRO")), 1);
    }

    // A user without lines: empty grid, nothing to approve, modify or
    // delete, amounts 0.00, no line date, no period check.
    void voucher_vacio()
    {
        // Month 7 would clash with a pending March line; with no lines there is no period to
        // compare, so the opening succeeds.
        auto m = modelo(prueba::contexto(QStringLiteral("J-1"), QStringLiteral("J-1"), 7));
        QVERIFY(m->abrir().ok());
        QCOMPARE(m->ComprobanteConLineas, 0);
        for (const char* k : {"Aprobar", "Modificar", "Eliminar", "Cancelar", "Guardar"})
            QVERIFY2(!m->boton(QLatin1String(k)), k);
        QVERIFY(m->boton(QStringLiteral("Nuevo")));
        QVERIFY(m->boton(QStringLiteral("Buscar")));
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("0.00"));
        QCOMPARE(m->texto(Campo::Credito), QStringLiteral("0.00"));
        QVERIFY(!m->FechaLinea.isValid());
        QCOMPARE(m->lblProcesa, QStringLiteral("Julio/2026"));
        QCOMPARE(m->Label12(), QString());
    }

    // The grid shows a "*" code and its name empty; the header, author,
    // number and the template of the last line come from the rows; only
    // the user's own lines of this company are loaded.
    void carga_con_marcas_de_ninguno()
    {
        prueba::linea(c, 1, QStringLiteral("1102001"), 50000, 0,
                      {{QStringLiteral("Tercero"), QStringLiteral("J-30000001-0")},
                       {QStringLiteral("TipoDocumento"), QStringLiteral("FC")},
                       {QStringLiteral("Documento"), QStringLiteral("A-77")},
                       {QStringLiteral("NumeroComprobante"), QStringLiteral("15")},
                       {QStringLiteral("UsuarioCreador"), QStringLiteral("LUIS")},
                       {QStringLiteral("ConceptoRetencion"), QStringLiteral("001")},
                       {QStringLiteral("Fechadoc"), QDate(2026, 3, 2)}});
        // This line gives a document number but no third party or document type, and its document
        // cell is still expected empty in the grid.
        prueba::linea(c, 2, QStringLiteral("1101001"), 0, 50000,
                      {{QStringLiteral("Documento"), QStringLiteral("NO SE VE")},
                       {QStringLiteral("NumeroComprobante"), QStringLiteral("15")},
                       {QStringLiteral("UsuarioCreador"), QStringLiteral("LUIS")},
                       {QStringLiteral("Documento2"), QStringLiteral("D2")}});
        // Neither this line of another user nor the next one, of company S-1, may be loaded;
        // either would make the count below 3 instead of 2.
        prueba::linea(c, 1, QStringLiteral("1101001"), 1, 0, {}, QStringLiteral("PEDRO"));
        prueba::linea(c, 5, QStringLiteral("1101001"), 1, 0, {{QStringLiteral("Empresa"), QStringLiteral("S-1")}});
        auto m = modelo();
        QVERIFY(m->abrir().ok());
        QCOMPARE(m->lineas().size(), 2);
        const LineaRegistro& a = m->lineas()[0];
        QCOMPARE(a.NombreTercero, QStringLiteral("COMERCIAL UNO"));
        QCOMPARE(a.NombreDocumento, QStringLiteral("FACTURA"));
        QCOMPARE(a.NombreConcepto, QStringLiteral("HONORARIOS"));
        const QVector<QVariant> b = m->lineas()[1].celdas();
        QCOMPARE(b.size(), int(diario::ColumnasGrilla));
        // The column constants count from 1 and the cells from 0, hence col - 1 here and in the
        // checks below.
        for (int col : {diario::ColTercero, diario::ColTipoDocumento, diario::ColDocumento, diario::ColCentroCosto,
                        diario::ColNombreTercero, diario::ColNombreDocumento, diario::ColNombreConcepto})
            QVERIFY2(b[col - 1].toString().isEmpty(), qPrintable(diario::encabezadosGrilla()[col - 1]));
        QCOMPARE(b[diario::ColCredito - 1].value<Monto>(), Monto::centimos(50000));
        QCOMPARE(b[diario::ColNombreCuenta - 1].toString(), QStringLiteral("CAJA PRINCIPAL"));
        QVERIFY(b[diario::ColFechaDoc - 1].isNull());
        QCOMPARE(m->TxtNumero, QStringLiteral("15"));
        QCOMPARE(m->UsuarioCreador, QStringLiteral("LUIS"));
        QCOMPARE(m->texto(Campo::CodigoComprobante), QStringLiteral("001"));
        QCOMPARE(m->texto(Campo::NombreComprobante), QStringLiteral("DIARIO"));
        QCOMPARE(m->FechaLinea, QDate(2026, 3, 10));
        QCOMPARE(m->plantilla.Tercero, QString());
        QCOMPARE(m->plantilla.Documento2, QStringLiteral("D2"));
        QCOMPARE(m->plantilla.Descripcion, QStringLiteral("LINEA 2"));
        QVERIFY(m->boton(QStringLiteral("Aprobar")));
        // Line 1 in the editor, browsing: nothing reset, day from the lines.
        QCOMPARE(m->texto(Campo::Tercero), QStringLiteral("J-30000001-0"));
        QCOMPARE(m->texto(Campo::NombreTercero), QStringLiteral("COMERCIAL UNO"));
        QCOMPARE(m->texto(Campo::Dia), QStringLiteral("10"));
        // The stored amounts are whole cents: 50000 reads 500.00.
        QCOMPARE(m->texto(Campo::Debito), QStringLiteral("500.00"));
        QCOMPARE(m->texto(Campo::Concepto), QStringLiteral("001"));
        QCOMPARE(m->FechaDoc, QDate(2026, 3, 2));
        QVERIFY(m->boton(QStringLiteral("Modificar")));
        // Disabled while the voucher has lines, whereas the empty voucher above leaves it enabled.
        QVERIFY(!m->boton(QStringLiteral("Buscar")));
    }

    // A reconciled line shows "DOCUMENTO CONCILIADO" and cannot be taken
    // up or deleted; an ordinary one can.
    void linea_conciliada()
    {
        prueba::linea(c, 1, QStringLiteral("1101001"), 100, 0, {{QStringLiteral("Conciliado"), 1}});
        prueba::linea(c, 2, QStringLiteral("1101001"), 0, 100);
        auto m = modelo();
        QVERIFY(m->abrir().ok());
        QVERIFY(m->frameConciliadoVisible);
        QVERIFY(!m->boton(QStringLiteral("Modificar")));
        QVERIFY(!m->boton(QStringLiteral("Eliminar")));
        m->CargarLineaEditor(2);
        QVERIFY(!m->frameConciliadoVisible);
        QVERIFY(m->boton(QStringLiteral("Modificar")));
        QVERIFY(m->boton(QStringLiteral("Eliminar")));
    }

    // Totals, the difference panel and what each side lacks.
    void totales_y_faltante_data()
    {
        QTest::addColumn<QVector<qlonglong>>("montos"); // debit, credit pairs in cents
        QTest::addColumn<QString>("separadores");
        QTest::addColumn<QString>("debito");
        QTest::addColumn<QString>("credito");
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("faltaDebito");
        QTest::addColumn<QString>("faltaCredito");
        // 100000 less 40000 cents leaves 600.00 lacking in credit. The label shows two decimals,
        // while the text for the lacking side is the bare "600"; the side that lacks nothing gives
        // "0.00".
        QTest::newRow("falta credito") << QVector<qlonglong>{100000, 0, 0, 40000} << ".," << "1,000.00" << "400.00"
                                       << "Falta: 600.00 en Crédito" << "0.00" << "600";
        QTest::newRow("falta debito") << QVector<qlonglong>{40000, 0, 0, 100000} << ".," << "400.00" << "1,000.00"
                                      << "Falta: 600.00 en Débito" << "600" << "0.00";
        // 1.234.567,89 less 0,50 is 1.234.567,39. The label groups the thousands; the lacking
        // credit has the decimal comma but no grouping.
        QTest::newRow("coma decimal") << QVector<qlonglong>{123456789, 0, 0, 50} << ",." << "1.234.567,89" << "0,50"
                                      << "Falta: 1.234.567,39 en Crédito" << "0.00" << "1234567,39";
        QTest::newRow("cuadrado") << QVector<qlonglong>{2500, 0, 0, 2500} << ".," << "25.00" << "25.00" << ""
                                  << "0.00" << "0.00";
        // No lines at all gives the same empty label and zero texts as a balanced voucher.
        QTest::newRow("vacio") << QVector<qlonglong>{} << ".," << "0.00" << "0.00" << "" << "0.00" << "0.00";
    }
    void totales_y_faltante()
    {
        QFETCH(QVector<qlonglong>, montos);
        QFETCH(QString, separadores);
        QFETCH(QString, debito);
        QFETCH(QString, credito);
        QFETCH(QString, falta);
        QFETCH(QString, faltaDebito);
        QFETCH(QString, faltaCredito);
        for (int i = 0; i + 1 < montos.size(); i += 2)
            prueba::linea(c, i / 2 + 1, QStringLiteral("1101001"), montos[i], montos[i + 1]);
        auto m = modelo();
        // The first character is the decimal separator and the second the grouping one, replacing
        // those set by modelo().
        m->separadores = Separadores{separadores[0], separadores[1]};
        QVERIFY(m->abrir().ok());
        QCOMPARE(m->lblTotalDebito(), debito);
        QCOMPARE(m->lblTotalCredito(), credito);
        QCOMPARE(m->Label12(), falta);
        // The difference flag and the label must agree: a label is shown exactly when the sides
        // differ.
        QCOMPARE(m->totales().diferencia, !falta.isEmpty());
        QCOMPARE(m->textoDebitoFaltante(), faltaDebito);
        QCOMPARE(m->textoCreditoFaltante(), faltaCredito);
    }

    // The next line number is the user's highest in the company plus 1,
    // whatever the voucher type; other users and companies do not count.
    void siguiente_linea()
    {
        Registros r(c);
        // With no lines yet, numbering starts at 1.
        QCOMPARE(r.siguienteLinea(QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ANA")), 1);
        prueba::linea(c, 7, QStringLiteral("1101001"), 1, 0);
        // Higher numbers that must not count: PEDRO's 9 would give 10, and the 11 in S-1 would
        // give 12.
        prueba::linea(c, 9, QStringLiteral("1101001"), 1, 0, {}, QStringLiteral("PEDRO"));
        prueba::linea(c, 11, QStringLiteral("1101001"), 1, 0, {{QStringLiteral("Empresa"), QStringLiteral("S-1")}});
        // The user is asked for in lower case with a trailing space and must still match ANA,
        // whose highest line is 7, so the answer is 8; an unmatched name would give 1.
        QCOMPARE(r.siguienteLinea(QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("ana ")), 8);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a source file
// needs its generated code compiled where the definition is visible.
LIBRANTA_DB_TEST(PruebaRegistro)
#include "registro_test.moc"
