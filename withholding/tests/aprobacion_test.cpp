/*
 * Exercises approval, rejection and deletion of withholding vouchers against a test database,
 * checking both the model's state and the rows left behind. Before each test init() opens the
 * database and gives two companies a voucher with the same number, so a statement that forgets the
 * company shows up in the counts. Tests build a model over the shared connection and the scripted
 * user, load a voucher with CargarDatos, and then call Aprobar, Reprobar or Eliminar on what is
 * loaded.
 */
#include "database/conexion.h"
#include "database/recordset.h"
#include "services/equipo.h"
#include "withholding/causacion.h"
#include "withholding/codigos.h"
#include "withholding/comprobantesretencion.h"
#include "withholding/modeloretencion.h"
#include "withholding/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// Approval, rejection and deletion of withholding vouchers: each in one
// transaction with its log row; only the last voucher is deleted, its
// '006' posting voided with it, and its number never given again.
class PruebaAprobacionRetencion : public QObject {
    Q_OBJECT

    Conexion c;
    // The scripted user: its answers are set through si and the questions it was asked collect in
    // preguntas. It outlives the models of a test, whose callbacks come from it.
    prueba::UsuarioPrueba u;

    // Company and head company are set equal, so esMatriz() holds for the model. The user gets its
    // connection before interaccion() is called, and ConAprobacion is on so that loads carry the
    // approval state into EtiquetaAprobacion.
    std::unique_ptr<ModeloRetencion> modelo(const QString& empresa = QStringLiteral("J-1"))
    {
        u.c = &c;
        ContextoRetencion x = prueba::contexto();
        x.Empresa = x.Matriz = empresa;
        auto m = std::make_unique<ModeloRetencion>(c, x, u.interaccion());
        m->CargarTasas();
        m->ConAprobacion = true;
        return m;
    }
    // A voucher row of the company, as any save leaves it.
    void comprobante(const QString& empresa, qlonglong secuencia)
    {
        // GeneradoAutomatico is 1 with source voucher '001' / '12', so this is a taken-over
        // voucher without a '006' posting. IndAprobado is not written and stays NULL, which the
        // tests rely on.
        c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTERETENCION (Empresa, Matriz, Secuencia, Ano, Mes, Tercero, "
                                  "FechaEmision, FechaFactura, FechaRecibido, TipoTransaccion, TipoComprobante, "
                                  "NumeroComprobante, GeneradoAutomatico) "
                                  "VALUES (?, ?, ?, 2026, 3, ?, ?, ?, ?, 1, '001', '12', 1)"),
                   {empresa, empresa, secuencia, prueba::kProveedor, QDate(2026, 3, 5), QDate(2026, 3, 5), QDate(2026, 3, 5)});
    }
    // Counts the approval log rows of one company, whatever their operation.
    qlonglong bitacora(const QString& empresa = QStringLiteral("J-1"))
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION_BITACORA WHERE Empresa = ?"), {empresa});
    }

private slots:
    void init()
    {
        // Qt Test runs this before each test function and each data row. Replacing the user also
        // drops questions and answers left by the previous run.
        prueba::abrirBaseDeRetencion(c);
        u = prueba::UsuarioPrueba();
        // J-2 is its own head company and works in another period, so its voucher 7 is unrelated
        // to J-1's voucher 7.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano) "
                                  "VALUES ('J-2', 'EMPRESA J-2', 1, 'J-2', 12, 2025)"));
        comprobante(QStringLiteral("J-1"), 7);
        comprobante(QStringLiteral("J-2"), 7);
    }
    void cleanup()
    {
        Mensajes::modoNormal();
        c.cerrar();
    }

    // Approving changes and logs the company's voucher only; twice, two
    // rows; a rejection clears the time and the user; a later approval
    // fills them again.
    void aprobar_y_reprobar()
    {
        auto m = modelo();
        QVERIFY(m->CargarDatos(7));
        QVERIFY(m->Aprobar());
        QCOMPARE(u.preguntas, QStringList{retencion::PreguntaAprobar});
        QCOMPARE(m->EtiquetaAprobacion, retencion::TextoAprobado);
        // The filter is the approval time itself, so a count of 1 also proves that the time was
        // written.
        const Recordset r = c.consultar(QStringLiteral("SELECT IndAprobado, UsuarioAprobacion FROM COMPROBANTERETENCION "
                                                       "WHERE Empresa = 'J-1' AND FechaAprobacion IS NOT NULL"));
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.entero(QStringLiteral("IndAprobado")), 1LL);
        QCOMPARE(r.texto(QStringLiteral("UsuarioAprobacion")), QStringLiteral("ANA"));
        // J-2's voucher has the same number and must still hold the NULL it was inserted with.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-2' "
                                          "AND IndAprobado IS NULL")),
                 1);
        QCOMPARE(bitacora(QStringLiteral("J-2")), 0);
        // Read without a company filter: one row here means one log row in the whole table.
        const Recordset b = c.consultar(QStringLiteral("SELECT Empresa, Matriz, Secuencia, Ano, Mes, Tercero, Usuario, "
                                                       "DireccionIP, NombreEquipo, Operacion, FechaOperacion "
                                                       "FROM COMPROBANTERETENCION_BITACORA"));
        QCOMPARE(b.cantidad(), 1);
        QCOMPARE(b.texto(QStringLiteral("Secuencia")), QStringLiteral("7"));
        QCOMPARE(b.entero(QStringLiteral("Mes")), 3LL);
        QCOMPARE(b.texto(QStringLiteral("Tercero")), prueba::kProveedor);
        QCOMPARE(b.texto(QStringLiteral("Usuario")), QStringLiteral("ANA"));
        // The log keeps at most 15 characters of the address and 100 of the host name, so the
        // expected values are cut the same way.
        QCOMPARE(b.texto(QStringLiteral("DireccionIP")), ObtenerDireccionIP().left(15));
        QCOMPARE(b.texto(QStringLiteral("NombreEquipo")), ObtenerNombreHost().left(100));
        QCOMPARE(b.texto(QStringLiteral("Operacion")), QStringLiteral("APROBACION"));
        QVERIFY(!b.esNulo(QStringLiteral("FechaOperacion")));
        // Approving an already approved voucher is no shortcut: it writes a second log row.
        QVERIFY(m->Aprobar());
        QCOMPARE(bitacora(), 2);
        QVERIFY(m->Reprobar());
        QCOMPARE(m->EtiquetaAprobacion, retencion::TextoSinAprobar);
        QVERIFY(!m->Aprobado);
        // A rejection stores 0 rather than NULL, sets the time to NULL and leaves the user as an
        // empty text.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-1' AND IndAprobado = 0 "
                                          "AND FechaAprobacion IS NULL AND UsuarioAprobacion = ''")),
                 1);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION_BITACORA WHERE Operacion = 'REPROBACION'")), 1);
        QVERIFY(m->Aprobar());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-1' AND IndAprobado = 1 "
                                          "AND FechaAprobacion IS NOT NULL AND UsuarioAprobacion = 'ANA'")),
                 1);
        // Three approvals and one rejection make four rows; earlier ones are never replaced.
        QCOMPARE(bitacora(), 4);
    }

    // "No" changes and logs nothing; a voucher gone changes nothing and
    // its state stays as shown; a failed log insert rolls the change back.
    void sin_efecto_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("no") << "no";
        QTest::newRow("comprobante borrado") << "borrado";
        QTest::newRow("bitacora falla") << "bitacora";
    }
    void sin_efecto()
    {
        QFETCH(QString, caso);
        auto m = modelo();
        QVERIFY(m->CargarDatos(7));
        // Set after the model was built: the callbacks read the user's current answer, not a copy.
        if (caso == QLatin1String("no"))
            u.si = false;
        else if (caso == QLatin1String("borrado"))
            c.ejecutar(QStringLiteral("DELETE FROM COMPROBANTERETENCION WHERE Empresa = 'J-1'"));
        else
            c.ejecutar(QStringLiteral("DROP TABLE COMPROBANTERETENCION_BITACORA"));
        // A rejection is tried because the loaded voucher already counts as approved; an approval
        // could not show whether the state had changed.
        const Resultado r = m->Reprobar();
        QVERIFY(!r);
        // Answering "No" gives a failure without text, so nothing is shown to the user; the other
        // two cases must explain themselves.
        QCOMPARE(r.mensaje().isEmpty(), caso == QLatin1String("no"));
        // IndAprobado is NULL in the loaded row, and the model shows that as approved.
        QCOMPARE(m->EtiquetaAprobacion, retencion::TextoAprobado);
        QVERIFY(m->Aprobado);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE IndAprobado = 0")), 0);
        // In the "bitacora" case the table was dropped and cannot be counted.
        if (caso != QLatin1String("bitacora"))
            QCOMPARE(bitacora(), 0);
    }

    // Only the last voucher goes; a keyed one's '006' posting is voided
    // with it and logged; its log rows stay; its number is not given again.
    void eliminar_el_ultimo()
    {
        auto m = modelo();
        // Voucher 8, keyed and posted.
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        // Marks the take-over question as already asked, so the record goes on as a keyed voucher
        // and its save posts a '006' voucher.
        m->CargaPreguntada = true;
        m->f.Proveedor = prueba::kProveedor;
        m->f.NumeroFactura = QStringLiteral("F-8");
        m->f.FechaFactura = m->f.FechaRecibido = QDate(2026, 3, 20);
        m->f.BaseImponible = QStringLiteral("1.000");
        QVERIFY(m->Guardar());
        // The highest number of J-1 is 7, so the new voucher gets 8.
        QCOMPARE(m->f.Secuencia, QStringLiteral("8"));
        m->AccionRegistro = AccNinguna;
        // Leaves one log row for voucher 8, which has to survive its deletion below.
        QVERIFY(m->Aprobar());
        // Not the last one.
        QVERIFY(m->CargarDatos(7));
        const Resultado no = m->Eliminar();
        QVERIFY(!no);
        QVERIFY(no.mensaje().isEmpty());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-1'")), 2);
        // The last one.
        QVERIFY(m->CargarDatos(8));
        QVERIFY(m->Eliminar());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-1'")), 1);
        // Voiding keeps both ledger lines and sets their amounts to zero, so the count stays 2
        // while the sum falls to 0.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE TipoComprobante = '006'")), 2);
        QCOMPARE(contar(c, QStringLiteral("SELECT COALESCE(SUM(ValorDebito + ValorCredito), 0) FROM MOVIMIENTO "
                                          "WHERE TipoComprobante = '006'")),
                 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO WHERE TipoComprobante = '006'")), 1);
        // The row of the approval above; the deletion adds none of its own to this log.
        QCOMPARE(bitacora(), 1);
        // The next voucher is 9: number 8 named a document that was issued.
        QCOMPARE(siguienteSecuencia(c, QStringLiteral("J-1"), QStringLiteral("J-1")), 9LL);
        // Numbers run per company: J-2 still has 7 as its highest, so it gets 8.
        QCOMPARE(siguienteSecuencia(c, QStringLiteral("J-2"), QStringLiteral("J-2")), 8LL);
        // A taken-over voucher posts nothing and voids nothing.
        QVERIFY(m->CargarDatos(7));
        // With 8 gone, 7 is the last voucher that exists and may be deleted, although a higher
        // number was once issued.
        QVERIFY(m->Eliminar());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM BITACORAMODIFICACIONMOVIMIENTO")), 1);
        // J-1 has no vouchers left and still continues at 9, so the number cannot come from the
        // remaining rows alone.
        QCOMPARE(siguienteSecuencia(c, QStringLiteral("J-1"), QStringLiteral("J-1")), 9LL);
    }

    // A voucher written into an exchange file is not deleted.
    void eliminar_exportado()
    {
        auto m = modelo();
        c.ejecutar(QStringLiteral("UPDATE COMPROBANTERETENCION SET Exportado = 1 WHERE Empresa = 'J-1' AND Secuencia = 7"));
        QVERIFY(m->CargarDatos(7));
        // Voucher 7 is J-1's last one, so being exported is what stops the deletion, and unlike
        // the "not the last" refusal it carries a message.
        QCOMPARE(m->Eliminar().mensaje(), retencion::MsgExportadoNoSeElimina);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-1'")), 1);
        QCOMPARE(siguienteSecuencia(c, QStringLiteral("J-1"), QStringLiteral("J-1")), 8LL);
    }

    // The voiding refuses a locked month: nothing is deleted.
    void eliminar_en_mes_bloqueado()
    {
        auto m = modelo();
        m->AccionRegistro = AccNuevo;
        m->Nuevo();
        m->CargaPreguntada = true;
        m->f.Proveedor = prueba::kProveedor;
        m->f.FechaFactura = m->f.FechaRecibido = QDate(2026, 3, 20);
        m->f.BaseImponible = QStringLiteral("100");
        QVERIFY(m->Guardar());
        // April is the one month flagged, while the invoice is dated in March: the refusal does
        // not follow the document's month. The row is inserted after the save, which has to post
        // first.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano, Enero, Febrero, Marzo, Abril, Mayo, Junio, Julio, "
                                  "Agosto, Septiembre, Octubre, Noviembre, Diciembre) "
                                  "VALUES ('J-1', 'J-1', 2026, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0)"));
        QCOMPARE(m->Eliminar().mensaje(), QStringLiteral("¡Periodo bloqueado!"));
        // Vouchers 7 and 8 both remain: the refused voiding takes the deletion down with it.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM COMPROBANTERETENCION WHERE Empresa = 'J-1'")), 2);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included below, after the
// class definition.
LIBRANTA_DB_TEST(PruebaAprobacionRetencion)
#include "aprobacion_test.moc"
