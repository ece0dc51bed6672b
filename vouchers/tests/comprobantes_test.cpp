/*
 * Exercises the rule classes for voucher types and document types directly, without windows: a
 * record is filled, saved or deleted, and the returned result is compared with the rows left in
 * the tables. Saving takes a flag that is true for a new record and false for a change to an
 * existing one. A new voucher type also creates one numbering row per company, so many tests count
 * those rows to see that type and numbering are written and removed together. Each test starts
 * from a newly opened, seeded database on a connection of its own.
 */
#include <QFile>

#include "database/conexion.h"
#include "reports/imprimir.h"
#include "vouchers/codigos.h"
#include "vouchers/comprobantes.h"
#include "vouchers/documentos.h"
#include "vouchers/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// Voucher types and document types: saves, refusals, deletes, seeds and
// reports, on the rule classes.
class PruebaComprobantes : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-comprobantes")};

    // Fills in only code and name and leaves the other fields at their defaults, so a test sets
    // just the flags it is about.
    static DatosComprobante tipo(const QString& codigo, const QString& nombre = QStringLiteral("diario"))
    {
        DatosComprobante d;
        d.Codigo = codigo;
        d.Nombre = nombre;
        return d;
    }
    // Counts the numbering rows of a type over all companies and years, so 0 means that nothing of
    // its numbering is left.
    qlonglong correlativos(const QString& codigo)
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE CodigoComprobante = ?"), {codigo});
    }

private slots:
    // The rule classes read the company from the session when they build reports, so these fields
    // are set even though no window is opened.
    void init()
    {
        prueba::abrirBaseDeComprobantes(c);
        Sesion& s = sesion();
        s.NombreEmpresaActual = QStringLiteral("COMERCIAL LIBRANTA");
        s.CodigoEmpresaEncabezado = QStringLiteral("J-1");
        s.MatrizActual = QStringLiteral("J-1");
        s.EtiquetaIDEmpresa = QStringLiteral("RIF");
    }
    void cleanup() { prueba::cerrarBaseDeComprobantes(c); }

    // Each code the program names must be seeded exactly once and be active. QVERIFY2 prints the
    // code, since the loop would otherwise not tell which one failed.
    void codigos_sembrados()
    {
        for (const QString& k : {tipo_comprobante::saldosIniciales(), tipo_comprobante::cierre(),
                                 tipo_comprobante::retencionIva(), tipo_comprobante::ventasDiarias(),
                                 tipo_comprobante::ventasSucursal(), tipo_comprobante::traspasos(),
                                 tipo_comprobante::compras(), tipo_comprobante::ventas(), tipo_comprobante::costoVentas(),
                                 tipo_comprobante::nomina(), tipo_comprobante::provisionesNomina(),
                                 tipo_comprobante::ventasNoFiscales(), tipo_comprobante::ninguno()})
            QVERIFY2(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = ? AND Status = 1"), {k}) == 1,
                     qPrintable(k));
        // No seeded type may hold one of the single-holder flags; un_solo_titular relies on this
        // when it gives them to type 050.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE AjustePorInflacion = 1 OR Depreciacion = 1 "
                                          "OR AjusteDifCambio = 1 OR Consolidacion = 1")),
                 0);
        const QStringList documentos = {"FC", "FR", "NC", "CN", "DN", "FE", "LP", "RC", "CH", "EF", "TE",
                                        "AJ", "DP", "NM", "FV", "DB", "TD", "TC", "TR", "CV", "*"};
        for (const QString& k : documentos)
            QVERIFY2(contar(c, QStringLiteral("SELECT COUNT(*) FROM DOCUMENTO WHERE Codigo = ? AND Status = 1"), {k}) == 1,
                     qPrintable(k));
        // The loop shows that the 21 listed codes are there, and this total shows that there are
        // no others.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM DOCUMENTO")), qlonglong(documentos.size()));
        QCOMPARE(tipo_documento::facturaExenta(), QStringLiteral("FE"));
    }

    // Of the three companies, J-1 and J-2 are their own head company and S-1 is a branch of J-1. A
    // new type must be numbered for all three, branches included.
    void tipo_nuevo_crea_su_numeracion()
    {
        prueba::empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("MATRIZ"));
        prueba::empresa(c, QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("SUCURSAL 1"));
        prueba::empresa(c, QStringLiteral("J-2"), QStringLiteral("J-2"), QStringLiteral("OTRA"));
        Comprobantes t(c);
        // The day is fixed so that the year of the numbering rows can be checked: 2027 comes from
        // here, not from the computer's clock.
        t.fijarHoy(QDate(2027, 3, 9));
        // The name is given in mixed case with two trailing spaces, and must be stored trimmed and
        // in capitals.
        QVERIFY(t.guardar(tipo(QStringLiteral("5"), QStringLiteral("Diario  ")), true));
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM COMPROBANTE WHERE Codigo = '5'")).toString(), QStringLiteral("DIARIO"));
        // Three companies give three rows, with the counters checked here at zero.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE CodigoComprobante = '5' AND Ano = 2027 "
                                          "AND Continuo = 0 AND NumeroContinuo = 0 AND Enero = 0 AND Diciembre = 0")),
                 3);
        // A branch is numbered under its own code and keeps a reference to its head company.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE CodigoComprobante = '5' AND "
                                          "Empresa = 'S-1' AND Matriz = 'J-1'")),
                 1);
        // Without companies only the type is written.
        c.ejecutar(QStringLiteral("DELETE FROM EMPRESA"));
        // Having no company is not an error: the save succeeds and simply creates no numbering.
        QVERIFY(t.guardar(tipo(QStringLiteral("6")), true));
        QCOMPARE(correlativos(QStringLiteral("6")), 0);
        // A code that exists: "Registro duplicado!", no numbering rows.
        Resultado r = t.guardar(tipo(QStringLiteral("6")), true);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("Registro duplicado!"));
        // Codes are digits.
        r = t.guardar(tipo(QStringLiteral("A1")), true);
        QVERIFY(!r);
        // foco names the box at fault, so a caller can send the user back to it.
        QCOMPARE(r.foco(), QStringLiteral("txtCodigo"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = 'A1'")), 0);
    }

    // The single-holder checks, in their order: the first conflict alone is
    // reported, its box named; a type keeps its own flag.
    void un_solo_titular_data()
    {
        QTest::addColumn<QStringList>("titulares"); // flags held by type 050
        QTest::addColumn<QStringList>("marcadas");  // flags checked on the saved type
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("ajuste por inflacion") << QStringList{"AjustePorInflacion"} << QStringList{"AjustePorInflacion"} << "051"
                                              << "chkAjustePorInflacion"
                                              << "¡Existe un comprobante de control de ajuste por inflacion!";
        QTest::newRow("depreciacion") << QStringList{"Depreciacion"} << QStringList{"Depreciacion"} << "051"
                                      << "chkDepreciacion" << "¡Existe un comprobante de control de depreciacion!";
        QTest::newRow("diferencia en cambio") << QStringList{"AjusteDifCambio"} << QStringList{"AjusteDifCambio"} << "051"
                                              << "chkAjusteDifCambio"
                                              << "¡Existe un comprobante de control de ajuste diferencia en cambio!";
        QTest::newRow("consolidacion") << QStringList{"Consolidacion"} << QStringList{"Consolidacion"} << "051"
                                       << "chkConsolidacion" << "¡Existe un comprobante de consolidación!";
        // Both flags clash here, yet only the box and message of the inflation adjustment are
        // expected, so that check has to come before the consolidation one.
        QTest::newRow("dos a la vez, el primero") << QStringList{"AjustePorInflacion", "Consolidacion"}
                                                  << QStringList{"Consolidacion", "AjustePorInflacion"} << "051"
                                                  << "chkAjustePorInflacion"
                                                  << "¡Existe un comprobante de control de ajuste por inflacion!";
        // Type 050 is saved again with the flag it already holds; the check must not count a type
        // as its own rival.
        QTest::newRow("el mismo titular") << QStringList{"Depreciacion"} << QStringList{"Depreciacion"} << "050" << ""
                                          << "";
        QTest::newRow("sin conflicto") << QStringList{"Depreciacion"} << QStringList{"Consolidacion"} << "051" << "" << "";
    }
    // Runs one row of the table above. Code 050 means changing the holder itself, and any other
    // code means creating a second type.
    void un_solo_titular()
    {
        QFETCH(QStringList, titulares);
        QFETCH(QStringList, marcadas);
        QFETCH(QString, codigo);
        QFETCH(QString, foco);
        QFETCH(QString, mensaje);
        Comprobantes t(c);
        DatosComprobante h = tipo(QStringLiteral("050"));
        // Each ControlUnico pairs a column name with a pointer to the matching member, so
        // h.*k.campo sets the field whose column the row names.
        for (const ControlUnico& k : Comprobantes::controlesUnicos())
            if (titulares.contains(k.columna))
                h.*k.campo = 1;
        QVERIFY(t.guardar(h, true));
        // The holder's record is reused for 050 so that it keeps its flags; for 051 a new record
        // starts without them.
        DatosComprobante d = codigo == QLatin1String("050") ? h : tipo(codigo);
        for (const ControlUnico& k : Comprobantes::controlesUnicos())
            if (marcadas.contains(k.columna))
                d.*k.campo = 1;
        const Resultado r = t.guardar(d, codigo != QLatin1String("050"));
        QCOMPARE(r.ok(), foco.isEmpty());
        QCOMPARE(r.foco(), foco);
        QCOMPARE(r.mensaje(), mensaje);
        // A successful save leaves one row. After a refusal the count depends on the code: 0 for
        // 051, which must not be created, and 1 for 050, which was there before.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = ?"), {codigo}), r ? 1 : qlonglong(codigo == QLatin1String("050")));
    }

    void el_indice_guarda_la_regla()
    {
        // Another workstation takes the flag between the check and the save:
        // the unique index refuses the second holder, and the message is the
        // check's; nothing of the new type is written.
        prueba::empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("MATRIZ"));
        Comprobantes t(c);
        // The hook runs once the checks have passed and before the row is written, so the flag is
        // still free when checked and taken by type 060 when saved.
        t.trasValidar = [this] {
            c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, Consolidacion) VALUES ('060', 'OTRA', 1)"));
        };
        DatosComprobante a = tipo(QStringLiteral("061"));
        a.Consolidacion = 1;
        const Resultado r = t.guardar(a, true);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("¡Existe un comprobante de consolidación!"));
        QCOMPARE(r.foco(), QStringLiteral("chkConsolidacion"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '061'")), 0);
        // Company J-1 exists, so a completed save would have left one numbering row here; 0 shows
        // that nothing was kept.
        QCOMPARE(correlativos(QStringLiteral("061")), 0);
        // Several types without the flag stay possible.
        t.trasValidar = {};
        // The hook is cleared first, or it would try to insert type 060 during these saves as
        // well.
        QVERIFY(t.guardar(tipo(QStringLiteral("062")), true));
        QVERIFY(t.guardar(tipo(QStringLiteral("063")), true));
    }

    // Passing false to guardar changes an existing row. The last part shows that such a save never
    // turns into an insert when the row is gone.
    void modificar_y_fila_desaparecida()
    {
        Comprobantes t(c);
        QVERIFY(t.guardar(tipo(QStringLiteral("070")), true));
        DatosComprobante d = tipo(QStringLiteral("070"), QStringLiteral("egresos"));
        d.Egreso = 1;
        d.Status = 0;
        QVERIFY(t.guardar(d, false));
        // The row is read back from the table, so the check is on what was stored and not on the
        // record in memory: "egresos" has become capitals.
        QCOMPARE(columnasComprobante().leer(c, {QStringLiteral("070")})->Nombre, QStringLiteral("EGRESOS"));
        QCOMPARE(columnasComprobante().leer(c, {QStringLiteral("070")})->Egreso, 1);
        // An inactive type and an unknown one must stay distinct: type 070 gives a value of 0,
        // while type 404 gives no value at all.
        QCOMPARE(t.status(QStringLiteral("070")), std::optional<int>(0));
        QCOMPARE(t.status(QStringLiteral("404")), std::optional<int>());
        // Another workstation deleted the row meanwhile: not reported as saved.
        c.ejecutar(QStringLiteral("DELETE FROM COMPROBANTE WHERE Codigo = '070'"));
        const Resultado r = t.guardar(d, false);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("Registros no se guardaron!"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '070'")), 0);
    }

    // Follows one type through delete, second delete, new creation and refused delete, counting
    // its numbering row after most steps. With a single company that count is 1 or 0.
    void eliminar_borra_la_numeracion()
    {
        prueba::empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("MATRIZ"));
        Comprobantes t(c);
        QVERIFY(t.guardar(tipo(QStringLiteral("080")), true));
        QCOMPARE(correlativos(QStringLiteral("080")), 1);
        QVERIFY(t.eliminar(QStringLiteral("080")));
        QCOMPARE(correlativos(QStringLiteral("080")), 0);
        QVERIFY(!t.eliminar(QStringLiteral("080"))); // nothing left to delete
        // The code can be created again the same year.
        QVERIFY(t.guardar(tipo(QStringLiteral("080")), true));
        QCOMPARE(correlativos(QStringLiteral("080")), 1);
        // A type in use is refused by the database: false, and its numbering
        // rows stay with it.
        c.ejecutar(QStringLiteral("CREATE TABLE USOPRUEBA (TipoComprobante VARCHAR(3) NOT NULL REFERENCES COMPROBANTE (Codigo))"));
        // One row pointing at type 080 is enough for the foreign key to hold it.
        c.ejecutar(QStringLiteral("INSERT INTO USOPRUEBA (TipoComprobante) VALUES ('080')"));
        QVERIFY(!t.eliminar(QStringLiteral("080")));
        // The type and its numbering go together or not at all. Were the numbering deleted and
        // kept deleted after the refusal, this would read 0 while the type was still there.
        QCOMPARE(correlativos(QStringLiteral("080")), 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '080'")), 1);
    }

    // Document types follow the same cycle as voucher types, but their codes may be letters, no
    // numbering belongs to them, and their refusals carry a title and an information icon.
    void documentos()
    {
        Documentos d(c);
        DatosDocumento x;
        // The code is given in small letters and stored in capitals, so every later lookup uses
        // "ZZ" while x keeps "zz".
        x.Codigo = QStringLiteral("zz");
        x.Nombre = QStringLiteral("vale");
        x.Observacion = QStringLiteral("vale de caja");
        x.CompraExcenta = 1;
        QVERIFY(d.guardar(x, true));
        const auto leido = columnasDocumento().leer(c, {QStringLiteral("ZZ")});
        QVERIFY(leido);
        QCOMPARE(leido->Nombre, QStringLiteral("VALE"));
        QCOMPARE(leido->Observacion, QStringLiteral("VALE DE CAJA"));
        QCOMPARE(leido->CompraExcenta, 1);
        // x still holds "zz", so the duplicate is found only because the code is compared in its
        // stored form. The message ends in "!.", unlike the one for voucher types.
        Resultado r = d.guardar(x, true);
        QCOMPARE(r.mensaje(), QStringLiteral("Registro duplicado!."));
        QCOMPARE(r.icono(), Icono::Informacion);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        x.Status = 0;
        QVERIFY(d.guardar(x, false));
        QCOMPARE(d.status(QStringLiteral("ZZ")), std::optional<int>(0));
        QVERIFY(d.eliminar(QStringLiteral("ZZ")));
        QVERIFY(!d.eliminar(QStringLiteral("ZZ")));
        r = d.guardar(x, false); // the row went meanwhile
        QCOMPARE(r.mensaje(), QStringLiteral("Registros no se guardaron!"));
        QCOMPARE(r.icono(), Icono::Informacion);
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        // The failed change must not have created the row again.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM DOCUMENTO WHERE Codigo = 'ZZ'")), 0);
        // The lists leave '*' out; the type list leaves '999' out.
        Recordset b = c.consultar(Documentos::sqlBusqueda());
        QVERIFY(!b.buscar(QStringLiteral("Codigo"), QStringLiteral("*")));
        Recordset t = c.consultar(Comprobantes::sqlBusqueda());
        QVERIFY(!t.buscar(QStringLiteral("Codigo"), QStringLiteral("999")));
        // The search list of voucher types does contain '*', while the one for document types does
        // not.
        QVERIFY(t.buscar(QStringLiteral("Codigo"), QStringLiteral("*")));
    }

    // Runs each report statement, checks its number of rows, and prints the result through its
    // layout to a PDF in the temporary folder. Nothing is added to the seeds first, because the
    // row counts depend on them.
    void reportes_a_pdf()
    {
        struct {
            const char* layout;
            SentenciaReporte s;
            // The voucher types give 13 rows, one for each seeded code. The documents give 20, the
            // 21 seeded codes less '*'.
            int filas;
        } casos[] = {{"crpTablas.rpt", Comprobantes::reporte(sesion()), 13}, {"crpDocumento.rpt", Documentos::reporte(sesion()), 20}};
        for (const auto& k : casos) {
            Recordset r = c.consultar(k.s.sql, k.s.parametros);
            QCOMPARE(r.cantidad(), k.filas);
            const QString pdf = prueba::carpetaTemporal() + QLatin1Char('/') + QLatin1String(k.layout) + QStringLiteral(".pdf");
            ReporteAPdf(CarpetaReportesPredeterminada() + QLatin1Char('/') + QLatin1String(k.layout), r, pdf);
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A PDF begins with these five bytes, so this shows that a document was written and
            // not just an empty file.
            QVERIFY(f.read(5) == "%PDF-");
        }
        // The type list carries '999' and '*', the document list not '*'.
        Recordset t = c.consultar(casos[0].s.sql, casos[0].s.parametros);
        // The report lists '999', which the search list leaves out, so the two statements cannot
        // stand in for each other.
        QVERIFY(t.buscar(QStringLiteral("Codigo"), QStringLiteral("999")));
        QVERIFY(t.buscar(QStringLiteral("Codigo"), QStringLiteral("*")));
        // Title and captions travel as columns of the rows themselves: counted from 0, column 8 is
        // the report title and column 12 of the document list is a caption.
        QCOMPARE(t.valor(0, 8).toString(), QStringLiteral("COMPROBANTES"));
        Recordset d = c.consultar(casos[1].s.sql, casos[1].s.parametros);
        QVERIFY(!d.buscar(QStringLiteral("Codigo"), QStringLiteral("*")));
        QCOMPARE(d.valor(0, 8).toString(), QStringLiteral("DOCUMENTOS"));
        QCOMPARE(d.valor(0, 12).toString(), QStringLiteral("Observación"));
    }
};

// The class is defined in this .cpp file and uses Q_OBJECT, so the generated .moc has to be
// included after it.
LIBRANTA_DB_TEST(PruebaComprobantes)
#include "comprobantes_test.moc"
