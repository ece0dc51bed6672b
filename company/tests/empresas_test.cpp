/*
 * Exercises saving, reading, deleting and listing companies, including the rows that a save writes
 * in other tables. Head companies are saved first, because a branch needs an existing one and
 * takes values from it. Most checks read the tables with direct SQL, to prove that a refusal
 * leaves nothing behind and that a change touches no other company. The rules return their
 * messages without showing a box, and the session is changed by a separate call. A fixed «today»
 * keeps the expected years stable.
 */
#include "company/empresas.h"
#include "company/tests/datos_prueba.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/prueba.h"

using namespace lib;
using prueba::contar;

// Creating, changing and deleting companies.
class PruebaEmpresas : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("prueba-empresas")};
    // The expected years and the acquisition date below derive from this day, so changing it means
    // changing those figures too.
    const QDate hoy{2026, 5, 14};

    // Gives every call a fresh object with the fixed day, so nothing kept in an earlier object can
    // help a later check pass; what persists between calls is in the database.
    Empresas empresas()
    {
        Empresas e(c);
        e.fijarHoy(hoy);
        return e;
    }
    // A table name cannot be bound as a parameter, so it is placed in the text; company and head
    // company are bound as values.
    qlonglong filasDe(const QString& tabla, const QString& empresa, const QString& matriz)
    {
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Empresa = ? AND Matriz = ?").arg(tabla), {empresa, matriz});
    }

private slots:
    void init() { prueba::abrirBaseDeEmpresas(c); }
    void cleanup() { prueba::cerrarBaseDeEmpresas(c); }

    void crear_escribe_exactamente_sus_filas()
    {
        // The name has spaces around it and two inside. Only the outer ones are to go, giving
        // «COMERCIAL  UNO» with its inner gap kept.
        DatosEmpresa d = prueba::matriz(QStringLiteral("j-123 "), QStringLiteral("  comercial  uno "), 3);
        d.Status = 0; // a head company is always open
        d.Ciudad = QStringLiteral(" San Cristóbal ");
        d.AgenteRetencion = 1;
        QVERIFY(empresas().guardar(d, true));
        QVERIFY(Mensajes::registrados().isEmpty());

        Recordset e = c.consultar(QStringLiteral("SELECT * FROM EMPRESA"));
        QCOMPARE(e.cantidad(), 1);
        QCOMPARE(e.texto(QStringLiteral("Codigo")), QStringLiteral("J-123"));
        QCOMPARE(e.texto(QStringLiteral("CodigoMatriz")), QStringLiteral("J-123"));
        QCOMPARE(e.texto(QStringLiteral("Nombre")), QStringLiteral("COMERCIAL  UNO"));
        // The city is trimmed but keeps its letters, unlike the code and the name.
        QCOMPARE(e.texto(QStringLiteral("Ciudad")), QStringLiteral("San Cristóbal"));
        // With today in 2026 the company is stored with the year before, 2025, while its
        // month-lock and numbering rows belong to 2026.
        QCOMPARE(e.entero(QStringLiteral("Ano")), 2025);
        QCOMPARE(e.entero(QStringLiteral("Mes")), 3);
        QCOMPARE(e.entero(QStringLiteral("Status")), 1);
        QCOMPARE(e.entero(QStringLiteral("AgenteRetencion")), 1);
        // A password that was not given is stored as NULL, not as an empty text.
        QVERIFY(e.esNulo(QStringLiteral("PasswordNomina")));

        Recordset p = c.consultar(QStringLiteral("SELECT * FROM PERIODO"));
        QCOMPARE(p.cantidad(), 1);
        QCOMPARE(p.entero(QStringLiteral("Ano")), 2026);
        QCOMPARE(p.texto(QStringLiteral("Matriz")), QStringLiteral("J-123"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO WHERE Enero + Junio + Diciembre <> 0")), 0);

        // One numbering row is written for each voucher type, and the test data holds three types.
        QCOMPARE(filasDe(QStringLiteral("CORRCOMPROBANTE"), QStringLiteral("J-123"), QStringLiteral("J-123")), 3);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Ano = 2026 AND Continuo = 0 AND "
                                          "NumeroContinuo = 0 AND Enero = 0 AND Diciembre = 0")),
                 3);
        // The total without a company filter is also 3, so no numbering row was written under
        // another key.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 3);

        // Every new company receives one placeholder asset with the serial «*». Deleting a company
        // has to tell it from a real asset, as the deletion test below relies on.
        Recordset a = c.consultar(QStringLiteral("SELECT * FROM ACTIVOFIJO"));
        QCOMPARE(a.cantidad(), 1);
        QCOMPARE(a.texto(QStringLiteral("Serial")), QStringLiteral("*"));
        QCOMPARE(a.texto(QStringLiteral("TipoActivo")), QStringLiteral("*"));
        QCOMPARE(a.texto(QStringLiteral("CodigoCategoria")), QStringLiteral("0"));
        QCOMPARE(a.texto(QStringLiteral("Marca")), QStringLiteral("DEFECTO"));
        QCOMPARE(a.fecha(QStringLiteral("FechaAdq")), hoy);
        QCOMPARE(a.entero(QStringLiteral("Status")), 0);
    }

    void duplicado_no_deja_nada()
    {
        QVERIFY(empresas().guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("PRIMERA")), true));
        // The code differs only in case; it becomes J-1 before the insert and so meets the first
        // company.
        const Resultado otra = empresas().guardar(prueba::matriz(QStringLiteral("j-1"), QStringLiteral("OTRA")), true);
        QVERIFY(!otra);
        QVERIFY(otra.mensaje().startsWith(QStringLiteral("Registro duplicado! ")));
        QCOMPARE(otra.icono(), Icono::Informacion);
        QVERIFY(Mensajes::registrados().isEmpty()); // the rule shows no box
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
        QCOMPARE(c.valor(QStringLiteral("SELECT Nombre FROM EMPRESA")).toString(), QStringLiteral("PRIMERA"));
        // The three numbering rows of the first company are all there is, so the refused save
        // added none.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE")), 3);

        // A clash after the company row was written (a stray month-lock row
        // of the new code) takes the company row back with it.
        c.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, Ano) VALUES ('J-2', 'J-2', 2026)"));
        const Resultado choque = empresas().guardar(prueba::matriz(QStringLiteral("J-2")), true);
        QVERIFY(!choque);
        QVERIFY(choque.mensaje().startsWith(QStringLiteral("Registro duplicado! ")));
        // None of the tables written by a save may keep a row for J-2. PERIODO is left out of
        // these checks because its row was put there by the test.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = 'J-2'")), 0);
        QCOMPARE(filasDe(QStringLiteral("CORRCOMPROBANTE"), QStringLiteral("J-2"), QStringLiteral("J-2")), 0);
        QCOMPARE(filasDe(QStringLiteral("ACTIVOFIJO"), QStringLiteral("J-2"), QStringLiteral("J-2")), 0);
    }

    // Each row gives the head company and the receivable account of a branch, with the message and
    // box expected. Apart from the value under test, the rows use a valid head company or account,
    // so a single rule can answer.
    void sucursal_rechazos_data()
    {
        QTest::addColumn<QString>("matriz");
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sin matriz") << "" << "1101001" << "Debe seleccionar la empresa matriz de la sucursal" << "cmbEmpresa";
        QTest::newRow("matriz inexistente") << "J-9" << "1101001" << "Debe seleccionar la empresa matriz de la sucursal"
                                            << "cmbEmpresa";
        // S-1 is the branch's own code and is not stored yet either. It still gets its own
        // message, so this test has to come before the one for a missing head company.
        QTest::newRow("igual a la matriz") << "S-1" << "1101001" << "Empresa sucursal no debe ser igual a la empresa matriz"
                                           << "cmbEmpresa";
        // This account exists and is a detail account, but it lacks the consolidation mark that a
        // branch's receivable account must have.
        QTest::newRow("cuenta sin consolidacion") << "J-1" << "3101001"
                                                  << "Seleccione una cuenta por cobrar valida para la sucursal...!"
                                                  << "txtCuentaXCobrar";
        QTest::newRow("cuenta inexistente") << "J-1" << "9" << "Seleccione una cuenta por cobrar valida para la sucursal...!"
                                            << "txtCuentaXCobrar";
    }
    void sucursal_rechazos()
    {
        QFETCH(QString, matriz);
        QFETCH(QString, cuenta);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        // The database is new for every data row, so the head company has to be saved each time.
        // It is also the one company expected at the end.
        QVERIFY(empresas().guardar(prueba::matriz(QStringLiteral("J-1")), true));
        DatosEmpresa s = prueba::sucursal(QStringLiteral("S-1"), matriz);
        s.CuentaPorCobrar = cuenta;
        const Resultado r = empresas().guardar(s, true);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        QVERIFY(Mensajes::registrados().isEmpty());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
        // The single PERIODO row belongs to the head company, which shows that the refused branch
        // left no secondary row.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM PERIODO")), 1);
    }

    void sucursal_hereda_y_matriz_propaga()
    {
        // Closing month 6 and the withholding mark 1 differ from what the branch will ask for, so
        // the inherited values can be recognised.
        DatosEmpresa m = prueba::matriz(QStringLiteral("J-1"), QStringLiteral("MATRIZ"), 6);
        m.AgenteRetencion = 1;
        QVERIFY(empresas().guardar(m, true));
        DatosEmpresa s = prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1"));
        s.Mes = 1;              // ignored: the head company's month rules
        s.AgenteRetencion = 0;  // ignored likewise
        s.CuentaPorCobrar = QStringLiteral(" 1101001 ");
        s.Status = 0;
        QVERIFY(empresas().guardar(s, true));
        Recordset r = c.consultar(QStringLiteral("SELECT * FROM EMPRESA WHERE Codigo = 'S-1'"));
        QCOMPARE(r.texto(QStringLiteral("CodigoMatriz")), QStringLiteral("J-1"));
        QCOMPARE(r.entero(QStringLiteral("Tipo")), 0);
        QCOMPARE(r.entero(QStringLiteral("Mes")), 6);
        QCOMPARE(r.entero(QStringLiteral("AgenteRetencion")), 1);
        // Status is the branch's own: it was saved as 0 and stays 0, while the month and the
        // withholding mark came from J-1.
        QCOMPARE(r.entero(QStringLiteral("Status")), 0);
        QCOMPARE(r.texto(QStringLiteral("CuentaPorCobrar")), QStringLiteral("1101001"));
        // A branch's secondary rows carry its own code as company and the head company's code as
        // Matriz.
        QCOMPARE(filasDe(QStringLiteral("PERIODO"), QStringLiteral("S-1"), QStringLiteral("J-1")), 1);

        // A second head company's branch is not touched by the first's change.
        QVERIFY(empresas().guardar(prueba::matriz(QStringLiteral("J-2"), QStringLiteral("OTRA"), 9), true));
        QVERIFY(empresas().guardar(prueba::sucursal(QStringLiteral("S-2"), QStringLiteral("J-2")), true));

        m.Mes = 11;
        m.AgenteRetencion = 0;
        QVERIFY(empresas().guardar(m, false));
        // Both J-1 and its branch S-1 must show month 11 and mark 0, hence two rows.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CodigoMatriz = 'J-1' AND Mes = 11 AND "
                                          "AgenteRetencion = 0")),
                 2);
        // The query returns the month itself and not a count; contar just converts the first value
        // to a number. S-2 keeps the 9 of its own head company.
        QCOMPARE(contar(c, QStringLiteral("SELECT Mes FROM EMPRESA WHERE Codigo = 'S-2'")), 9);

        // Modifying the branch writes its head company's values again.
        c.ejecutar(QStringLiteral("UPDATE EMPRESA SET AgenteRetencion = 1 WHERE Codigo = 'J-1'"));
        QVERIFY(empresas().guardar(s, false));
        QCOMPARE(contar(c, QStringLiteral("SELECT AgenteRetencion FROM EMPRESA WHERE Codigo = 'S-1'")), 1);
    }

    void mes_de_cierre_obligatorio_y_clave_cambiada()
    {
        // Month 0 means that none was chosen; every other field is valid, so this rule alone can
        // refuse.
        const Resultado sinMes = empresas().guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("M"), 0), true);
        QCOMPARE(sinMes.mensaje(), QStringLiteral("Seleccione el mes de cierre de la empresa...!"));
        QCOMPARE(sinMes.foco(), QStringLiteral("cmbMesCierre"));
        // A code made of spaces counts as empty, since codes are trimmed before they are checked.
        const Resultado sinCodigo = empresas().guardar(prueba::matriz(QStringLiteral("  ")), true);
        QCOMPARE(sinCodigo.mensaje(), QStringLiteral("¡El campo no debe estar vacío!"));
        QCOMPARE(sinCodigo.foco(), QStringLiteral("txtCodigo"));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 0);

        QVERIFY(empresas().guardar(prueba::matriz(QStringLiteral("J-1")), true));
        // Modifying under a code that names no company is a failure, not a save.
        const Resultado r = empresas().guardar(prueba::matriz(QStringLiteral("J-7"), QStringLiteral("CAMBIADA")), false);
        QVERIFY(!r);
        // The message names the code that was searched for, so the user can see which key failed.
        QCOMPARE(r.mensaje(), QStringLiteral("Registros no se guardaron!\nLa empresa J-7 no existe."));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Nombre = 'CAMBIADA'")), 0);
    }

    void enlaces_y_claves_solo_de_la_empresa_guardada()
    {
        DatosEmpresa a = prueba::matriz(QStringLiteral("J-1"));
        // Each text here has a different rule: a server name goes to capitals, a path keeps its
        // letters, and a user name is trimmed but keeps its case.
        a.ServidorOzmar = QStringLiteral(" srv-tienda ");
        a.ServidorNomina = QStringLiteral(" /run/postgresql:5433 ");
        a.UsuarioOzmar = QStringLiteral(" Lector ");
        a.UsuarioNomina = QStringLiteral("nomina");
        a.PasswordOzmar = QStringLiteral("CIFRADO-A");
        QVERIFY(empresas().guardar(a, true));
        // J-2 is first saved without passwords and then given one by a modification, which covers
        // the other way a password can arrive.
        DatosEmpresa b = prueba::matriz(QStringLiteral("J-2"));
        QVERIFY(empresas().guardar(b, true));
        b.PasswordNomina = QStringLiteral("CIFRADO-B");
        QVERIFY(empresas().guardar(b, false));

        auto la = empresas().leer(QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(la);
        QCOMPARE(la->ServidorOzmar, QStringLiteral("SRV-TIENDA"));
        QCOMPARE(la->ServidorNomina, QStringLiteral("/run/postgresql:5433")); // a socket folder keeps its letters
        QCOMPARE(la->UsuarioOzmar, QStringLiteral("Lector"));
        QCOMPARE(la->UsuarioNomina, QStringLiteral("nomina"));
        // Reading reports for each link whether a password is stored, so a window can show that
        // one exists without receiving it.
        QVERIFY(la->HayPasswordOzmar);
        QVERIFY(!la->HayPasswordNomina);
        QVERIFY(!la->PasswordOzmar); // the stored text is never handed back
        QCOMPARE(c.valor(QStringLiteral("SELECT PasswordOzmar FROM EMPRESA WHERE Codigo = 'J-1'")).toString(),
                 QStringLiteral("CIFRADO-A"));
        // J-2's new password must not have reached J-1, nor J-1's the other company: each save is
        // confined to its own row.
        QVERIFY(c.valor(QStringLiteral("SELECT PasswordNomina FROM EMPRESA WHERE Codigo = 'J-1'")).isNull());
        QVERIFY(c.valor(QStringLiteral("SELECT PasswordOzmar FROM EMPRESA WHERE Codigo = 'J-2'")).isNull());

        // Saving without typing a password keeps the stored one.
        a.PasswordOzmar.reset();
        a.Nombre = QStringLiteral("RENOMBRADA");
        QVERIFY(empresas().guardar(a, false));
        QCOMPARE(c.valor(QStringLiteral("SELECT PasswordOzmar FROM EMPRESA WHERE Codigo = 'J-1'")).toString(),
                 QStringLiteral("CIFRADO-A"));
    }

    void imagenes_solo_en_matrices()
    {
        DatosEmpresa m = prueba::matriz(QStringLiteral("J-1"));
        // The length is given because the data holds a zero byte; without it the array would end
        // after the first four bytes. The nine bytes must come back unchanged, which shows that
        // images are stored as binary and not as text.
        m.Logo = QByteArray("\x89PNG\x00logo", 9);
        QVERIFY(empresas().guardar(m, true));
        DatosEmpresa s = prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1"));
        // A branch may be saved with a logo in its data. The save succeeds and the image is left
        // out, so the column stays NULL.
        s.Logo = QByteArray("otro");
        QVERIFY(empresas().guardar(s, true));
        QCOMPARE(c.valor(QStringLiteral("SELECT Logo FROM EMPRESA WHERE Codigo = 'J-1'")).toByteArray(), *m.Logo);
        QVERIFY(c.valor(QStringLiteral("SELECT Logo FROM EMPRESA WHERE Codigo = 'S-1'")).isNull());
        // The logo is withdrawn from the data and a signature added. An image that is not given
        // keeps its stored value, so the logo must survive this save.
        m.Logo.reset();
        m.Firma = QByteArray("firma");
        QVERIFY(empresas().guardar(m, false));
        QCOMPARE(c.valor(QStringLiteral("SELECT Logo FROM EMPRESA WHERE Codigo = 'J-1'")).toByteArray(),
                 QByteArray("\x89PNG\x00logo", 9));
        QCOMPARE(c.valor(QStringLiteral("SELECT Firma FROM EMPRESA WHERE Codigo = 'J-1'")).toByteArray(), QByteArray("firma"));
    }

    // The rule leaves the session alone; the window copies the saved
    // company's typed values into it.
    void guardar_la_empresa_actual_refresca_la_sesion()
    {
        DatosEmpresa m = prueba::matriz(QStringLiteral("J-1"));
        QVERIFY(empresas().guardar(m, true));
        // Makes J-1 the company in use, the case in which a save might be expected to change the
        // session.
        sesion().EmpresaActual = QStringLiteral("J-1");
        sesion().MatrizActual = QStringLiteral("J-1");
        sesion().NombreEmpresaActual = QStringLiteral("MATRIZ");
        m.Telefono1 = QStringLiteral("0212-5550000");
        m.Direccion = QStringLiteral("nueva dirección");
        m.Nombre = QStringLiteral("NUEVO NOMBRE");
        m.AgenteRetencion = 1;
        QVERIFY(empresas().guardar(m, false));
        // The phone is still empty after the save, so it is the next call, made by the window,
        // that brings the session up to date.
        QCOMPARE(sesion().TelefonoEmpresaActual, QString());
        Empresas::reflejarEnSesion(sesion(), m);
        QCOMPARE(sesion().TelefonoEmpresaActual, QStringLiteral("0212-5550000"));
        // The session receives the address as typed, in small letters, since it is copied from the
        // data passed in and not read back.
        QCOMPARE(sesion().DireccionEmpresaActual, QStringLiteral("nueva dirección"));
        QCOMPARE(sesion().AgenteRetencionEmpresa, 1);
        // The company name is not among the copied values: the session keeps «MATRIZ» although the
        // stored name has changed.
        QCOMPARE(sesion().NombreEmpresaActual, QStringLiteral("MATRIZ"));
    }

    void eliminar_regla()
    {
        QVERIFY(empresas().guardar(prueba::matriz(QStringLiteral("J-1")), true));
        QVERIFY(empresas().guardar(prueba::sucursal(QStringLiteral("S-1"), QStringLiteral("J-1")), true));
        QVERIFY(empresas().guardar(prueba::sucursal(QStringLiteral("S-2"), QStringLiteral("J-1")), true));
        Resultado r;

        // A head company cannot go while branches point to it, or they would be left without one.
        r = empresas().eliminar(QStringLiteral("J-1"), QStringLiteral("J-1"));
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("La empresa matriz tiene sucursales."));

        // A user's access to the company also blocks its deletion, and the message names the table
        // that holds the reference.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S-1', 'J-1')"));
        r = empresas().eliminar(QStringLiteral("S-1"), QStringLiteral("J-1"));
        QVERIFY(!r);
        QVERIFY(r.mensaje().contains(QStringLiteral("USUARIOEMPRESA")));

        // One number used in one month of one voucher type is enough to block the deletion. The
        // rows that a new company gets have zero in every month and do not.
        c.ejecutar(QStringLiteral("UPDATE CORRCOMPROBANTE SET Marzo = 4 WHERE Empresa = 'S-2' AND CodigoComprobante = '002'"));
        r = empresas().eliminar(QStringLiteral("S-2"), QStringLiteral("J-1"));
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("La empresa tiene comprobantes numerados."));
        // The refused deletion must not have removed the numbering rows either.
        QCOMPARE(filasDe(QStringLiteral("CORRCOMPROBANTE"), QStringLiteral("S-2"), QStringLiteral("J-1")), 3);

        // Removing the user's access lifts the last obstacle for S-1. The deletion is then asked
        // for in small letters, so the key is normalised here as in a save.
        c.ejecutar(QStringLiteral("DELETE FROM USUARIOEMPRESA"));
        QVERIFY(empresas().eliminar(QStringLiteral("s-1"), QStringLiteral("J-1")));
        // The rows created along with the company go with it, including the placeholder asset,
        // which did not count as a registered one.
        for (const char* t : {"PERIODO", "CORRCOMPROBANTE", "ACTIVOFIJO"})
            QCOMPARE(filasDe(QLatin1String(t), QStringLiteral("S-1"), QStringLiteral("J-1")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = 'S-1'")), 0);
        // The head company shares the Matriz value with the deleted branch, so this row shows that
        // the deletion also filtered by company.
        QCOMPARE(filasDe(QStringLiteral("PERIODO"), QStringLiteral("J-1"), QStringLiteral("J-1")), 1);

        // A company that does not exist (or whose key was changed) is no deletion.
        r = empresas().eliminar(QStringLiteral("S-1"), QStringLiteral("J-1"));
        QVERIFY(!r);
        // The failure carries no text, so a caller must test the Resultado itself and not the
        // message.
        QVERIFY(r.mensaje().isEmpty());

        // S-2 now has a real asset beside its «*» row. The numbering must be set back to zero
        // first, or two rules would apply and the expected message would not be certain.
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial) VALUES ('S-2', 'J-1', 'A-1')"));
        c.ejecutar(QStringLiteral("UPDATE CORRCOMPROBANTE SET Marzo = 0"));
        r = empresas().eliminar(QStringLiteral("S-2"), QStringLiteral("J-1"));
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), QStringLiteral("La empresa tiene activos fijos registrados."));
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    void listado_y_reporte()
    {
        QVERIFY(empresas().guardar(prueba::matriz(QStringLiteral("J-1"), QStringLiteral("LA MATRIZ")), true));
        // A-1 sorts before J-1 by code, so finding J-1 first proves that head companies come ahead
        // of branches whatever their codes.
        QVERIFY(empresas().guardar(prueba::sucursal(QStringLiteral("A-1"), QStringLiteral("J-1")), true));
        Recordset l = c.consultar(Empresas::sqlListado());
        QCOMPARE(l.cantidad(), 2);
        QCOMPARE(l.texto(QStringLiteral("Codigo")), QStringLiteral("J-1")); // head companies first
        l.moverSiguiente();
        // In the listing the Matriz column holds the head company's name, not its code.
        QCOMPARE(l.texto(QStringLiteral("Matriz")), QStringLiteral("LA MATRIZ"));

        // The heading values come from the session, so they must be in place before reporte builds
        // its statement and parameters.
        sesion().NombreEmpresaActual = QStringLiteral("LA MATRIZ");
        sesion().TelefonoEmpresaActual = QStringLiteral("555");
        sesion().EtiquetaIDEmpresa = QStringLiteral("RIF");
        const SentenciaReporte s = Empresas::reporte(QStringLiteral("A-1"), sesion());
        Recordset r = c.consultar(s.sql, s.parametros);
        // Two companies are stored, so a single row shows that the report is limited to the code
        // it was given.
        QCOMPARE(r.cantidad(), 1);
        QCOMPARE(r.valor(0).toString(), QStringLiteral("LA MATRIZ"));
        // The phone in the heading carries a leading space, which is part of the expected text.
        QCOMPARE(r.valor(3).toString(), QStringLiteral(" 555"));
        QCOMPARE(r.texto(QStringLiteral("Codigo")), QStringLiteral("A-1"));
        QCOMPARE(r.texto(QStringLiteral("Matriz")), QStringLiteral("LA MATRIZ"));
        QCOMPARE(r.texto(QStringLiteral("NombreIDEmpresa")), QStringLiteral("RIF"));
        // The total of 20 columns is fixed here, so a column added to or dropped from the report
        // makes this test fail.
        QCOMPARE(r.columnas(), 8 + 11 + 1);
    }
};

LIBRANTA_DB_TEST(PruebaEmpresas)
#include "empresas_test.moc"
