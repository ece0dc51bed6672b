/*
 * Checks the security rules against a real database: the menu tree, groups and their rights, users
 * and passwords, companies granted to a user, the system record and the authors of pending
 * vouchers. A typical test seeds rows through the prueba helpers or plain SQL, calls one of the
 * stores, and compares both the returned Resultado and the rows left in the tables. Refusals and
 * failed writes are proved by taking prueba::instantanea before the call and comparing it
 * afterwards; prueba::fallarEn makes a chosen statement fail so that the rollback can be seen. The
 * tests share one connection, and init and cleanup open and close the database around each of
 * them, so none may count on rows left by another.
 */
#include <QtTest/QtTest>

#include "security/autores.h"
#include "security/codigos.h"
#include "security/empresasusuario.h"
#include "security/estructura.h"
#include "security/grupos.h"
#include "security/sistema.h"
#include "security/tests/datos_prueba.h"
#include "security/usuarios.h"
#include "shell/barra.h"

using namespace lib;
using prueba::contar;
using prueba::filas;

namespace {

// The title is derived from the key, mnu_conta giving MNU_CONTA, so a test about titles has to
// overwrite NomNodo. Imagen is fixed at 2, which is the last number in the seg() texts of nodes
// created here.
EntradaNodo entrada(const QString& clave, TipoNodo tipo, const QString& forma = QString(), QVector<int> opciones = {})
{
    EntradaNodo e;
    e.CodNodo = clave;
    e.NomNodo = clave.toUpper();
    e.Forma = forma;
    e.Imagen = 2;
    e.tipo = tipo;
    e.opciones = std::move(opciones);
    return e;
}

// Password and confirmation receive the same text, so an entry built here passes the confirmation
// check unless the test changes one of them. The groups are given by code.
EntradaUsuario nuevoUsuario(const QString& codigo, const QStringList& grupos, const QString& clave = QStringLiteral("Secreta1"))
{
    EntradaUsuario e;
    e.CodUsuario = codigo;
    e.NombreUsuario = QStringLiteral("Nombre ") + codigo;
    e.Clave = clave;
    e.Verificacion = clave;
    e.grupos = grupos;
    return e;
}

} // namespace

// QtTest runs the private slots that take no arguments, and a slot ending in _data supplies the
// rows for the one with the same name. The helpers above the slots section are plain methods
// sharing the connection c.
class PruebaReglas : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();

    // Flattens a SEG row into one text so that a single comparison covers seven columns: level,
    // NumNodo, parent, Orden, EsPadre, form and image. A missing row gives "-". An empty form
    // leaves two blanks in a row, as in "2 104 mnu_sistema 2 S  0". Tests also cut the text by
    // position: section 1 is NumNodo and section 3 is Orden, so adding or reordering a column here
    // breaks them.
    QString seg(const QString& clave)
    {
        const Recordset r = c.consultar(QStringLiteral("SELECT Nivel, NumNodo, NodoPadre, Orden, EsPadre, Forma, Imagen "
                                                       "FROM SEG WHERE CodNodo = ?"),
                                        {clave});
        if (r.vacio())
            return QStringLiteral("-");
        // The call with four texts fills %3 to %6 in one pass, so a stored value containing a
        // percent mark and a digit is not taken for the place of the next one. EsPadre is trimmed
        // because padding blanks would shift the fields that follow.
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(r.entero(QStringLiteral("Nivel")))
            .arg(r.entero(QStringLiteral("NumNodo")))
            .arg(r.texto(QStringLiteral("NodoPadre")), QString::number(r.entero(QStringLiteral("Orden"))),
                 r.texto(QStringLiteral("EsPadre")).trimmed(), r.texto(QStringLiteral("Forma")))
            .arg(r.entero(QStringLiteral("Imagen")));
    }
    // Returns the option numbers as text, but the database sorts them by the Opcion column: the
    // expected list 1, 5, 10 is in numeric order, where a sort of the texts would give 1, 10, 5.
    QStringList opcionesMenu(const QString& nodo)
    {
        QStringList l;
        Recordset r = c.consultar(QStringLiteral("SELECT Opcion FROM OPCIONESMENU WHERE CodNodo = ? ORDER BY Opcion"), {nodo});
        for (int i = 0; i < r.cantidad(); ++i)
            l << r.valor(i, 0).toString();
        return l;
    }
    // Orden 1..n under every parent of the stored tree.
    bool ordenContinuo()
    {
        // For each parent the lowest Orden must be 1 and the highest must equal the number of
        // children. That alone lets 1, 1, 3 through, with three rows and a maximum of 3, so the
        // query below also looks for repeated positions.
        const Recordset r = c.consultar(QStringLiteral("SELECT NodoPadre, COUNT(*), MIN(Orden), MAX(Orden) FROM SEG "
                                                       "GROUP BY NodoPadre"));
        for (int f = 0; f < r.cantidad(); ++f)
            if (r.valor(f, 2).toInt() != 1 || r.valor(f, 3).toInt() != r.valor(f, 1).toInt())
                return false;
        // With no repeats, n positions between 1 and n can only be 1, 2, up to n, which completes
        // the proof.
        return contar(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT NodoPadre, Orden FROM SEG GROUP BY NodoPadre, Orden "
                                        "HAVING COUNT(*) > 1) X")) == 0;
    }

    // The store as a member of SISTEMAS changes it.
    EstructuraMenu editor()
    {
        // The user is created on first use only, so a test may call this more than once. Because
        // it can write to USUARIOS, call it before taking a snapshot, or the new rows would look
        // like a change made by the operation under test. The store is opened with the code in
        // lower case, so finding the member must not depend on case.
        if (contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE CodUsuario = 'EDITOR'")) == 0)
            prueba::usuario(c, QStringLiteral("EDITOR"), {kGrupoSistemas});
        return EstructuraMenu(c, QStringLiteral("editor"));
    }

private slots:
    // QtTest calls this before each test function and again before each data row, so every row of
    // a data-driven test starts from a newly opened database.
    void init() { prueba::abrirBaseSeguridad(c); }
    void cleanup() { prueba::cerrarBaseSeguridad(c); }

    void migracion_de_seguridad()
    {
        QVERIFY(ordenContinuo()); // the seeded gaps are closed
        // Reads as level 2, NumNodo 110, parent mnu_seguridad, sixth child, not a parent, its form
        // and image 0. The five forms checked next are the siblings ahead of it.
        QCOMPARE(seg(QStringLiteral("mnu_cambiarclave")), QStringLiteral("2 110 mnu_seguridad 6 N frmCambiarClave 0"));
        const QStringList formas{kFormaSistema, kFormaGrupos, kFormaUsuarios, kFormaEmpresasUsuario, kFormaMovimientosUsuarios};
        // Exactly one node per form: 0 would mean the migration did not add it, 2 that it added a
        // form that was already there.
        for (const QString& f : formas)
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM SEG WHERE Forma = ? AND NodoPadre = 'mnu_seguridad'"), {f}), 1);
        // Neither user receives rights of his own; what opcionesConcedidas returns below comes
        // from his group, so the loop really checks the rights given to SISTEMAS and SUPERGRUPO.
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas});
        prueba::usuario(c, QStringLiteral("SUPER"), {kGrupoSupergrupo});
        for (const QString& u : {QStringLiteral("ADMIN"), QStringLiteral("SUPER")}) {
            QCOMPARE(opcionesConcedidas(c, u, QStringLiteral("mnu_gruposusuarios")),
                     (QStringList{"Nuevo", "Modificar", "Eliminar", "Buscar", "Cancelar", "Guardar", "Salir"}));
            QCOMPARE(opcionesConcedidas(c, u, QStringLiteral("mnu_empresasusuario")),
                     (QStringList{"Buscar", "Cancelar", "Guardar", "Salir"}));
            QCOMPARE(opcionesConcedidas(c, u, QStringLiteral("mnu_datossistema")),
                     (QStringList{"Nuevo", "Modificar", "Eliminar", "Cancelar", "Guardar", "Salir"}));
            // The node can be seen, as the count below requires, yet it grants no option at all.
            QVERIFY(opcionesConcedidas(c, u, QStringLiteral("mnu_movusuarios")).isEmpty());
        }
        // Five nodes visible to two groups make 10 rows. A missing right lowers the count and a
        // third group holding one of these nodes raises it.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo IN ('mnu_datossistema', "
                                          "'mnu_gruposusuarios', 'mnu_usuarios', 'mnu_empresasusuario', 'mnu_movusuarios') "
                                          "AND Ver = 'S'")),
                 10);
    }

    // ---------------------------------------------------------------- menu tree

    void nodos_escriben_sus_filas()
    {
        EstructuraMenu e = editor();
        // A new node takes the NumNodo after the highest in use. It is read before the first
        // insertion, so the container gets this number and its child the next.
        const int siguiente = int(contar(c, QStringLiteral("SELECT MAX(NumNodo) FROM SEG"))) + 1;
        // An empty parent key places the node at the top level. The form "x" and option 1 are
        // passed on purpose: a container must store neither, which the two checks below confirm.
        QVERIFY(e.agregar(QString(), entrada(QStringLiteral("mnu_conta"), TipoNodo::Contenedor, QStringLiteral("x"), {1})));
        // Level 1, parent 0 and Orden 8: the node goes to the end, after the seven already at the
        // top level. The two blanks after S are the empty form.
        QCOMPARE(seg(QStringLiteral("mnu_conta")), QStringLiteral("1 %1 0 8 S  2").arg(siguiente));
        QVERIFY(opcionesMenu(QStringLiteral("mnu_conta")).isEmpty());
        QVERIFY(e.agregar(QStringLiteral("mnu_conta"),
                          entrada(QStringLiteral("mnu_libro"), TipoNodo::Funcion, QStringLiteral("frmLibro"), {1, 5, 10})));
        // The child is one level below its parent and starts its own count at Orden 1, while
        // NumNodo runs on across the whole tree.
        QCOMPARE(seg(QStringLiteral("mnu_libro")), QStringLiteral("2 %1 mnu_conta 1 N frmLibro 2").arg(siguiente + 1));
        QCOMPARE(opcionesMenu(QStringLiteral("mnu_libro")), (QStringList{"1", "5", "10"}));
        QVERIFY(e.agregar(QStringLiteral("mnu_conta"), entrada(QStringLiteral("mnu_raya"), TipoNodo::Separador)));
        // A separator is stored with the title "_", whatever title the entry carried; here entrada
        // had supplied MNU_RAYA.
        QCOMPARE(c.valor(QStringLiteral("SELECT NomNodo FROM SEG WHERE CodNodo = 'mnu_raya'")).toString(), QStringLiteral("_"));
        // A modification replaces the options; a container keeps none.
        EntradaNodo m = entrada(QStringLiteral("mnu_libro"), TipoNodo::Funcion, QStringLiteral("frmLibro2"), {2, 7});
        QVERIFY(e.modificar(m));
        QCOMPARE(opcionesMenu(QStringLiteral("mnu_libro")), (QStringList{"2", "7"}));
        // A modification keeps the place in the tree: level, NumNodo, parent and Orden are as
        // before, and only the form has changed.
        QCOMPARE(seg(QStringLiteral("mnu_libro")), QStringLiteral("2 %1 mnu_conta 1 N frmLibro2 2").arg(siguiente + 1));
        // Turning the function into a container must also clear what only a function has. EsPadre
        // goes from N to S, the form becomes empty although m still carries frmLibro2, and options
        // 2 and 7 disappear.
        m.tipo = TipoNodo::Contenedor;
        QVERIFY(e.modificar(m));
        QVERIFY(opcionesMenu(QStringLiteral("mnu_libro")).isEmpty());
        QCOMPARE(seg(QStringLiteral("mnu_libro")), QStringLiteral("2 %1 mnu_conta 1 S  2").arg(siguiente + 1));
        QVERIFY(ordenContinuo());
    }

    void eliminar_nodo_se_lleva_sus_filas()
    {
        EstructuraMenu e = editor();
        QVERIFY(e.agregar(QStringLiteral("mnu_seguridad"),
                          entrada(QStringLiteral("mnu_x"), TipoNodo::Funcion, QStringLiteral("frmX"), {1, 10})));
        // The rights are inserted directly, so the later deletion of mnu_x has a row to remove in
        // both GrupoSEG and OPCIONESGRUPO.
        c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('SUPERGRUPO', 'mnu_x', 'S')"));
        c.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES ('SUPERGRUPO', 'mnu_x', 1)"));
        // mnu_datossistema is the first child, ahead of the one about to be deleted, so its row
        // has to come out identical.
        const QString antesDatos = seg(QStringLiteral("mnu_datossistema"));
        // The second child goes: the later ones move up, those created after it lower their NumNodo.
        QVERIFY(e.eliminar(QStringLiteral("mnu_gruposusuarios")));
        QCOMPARE(seg(QStringLiteral("mnu_gruposusuarios")), QStringLiteral("-"));
        QCOMPARE(seg(QStringLiteral("mnu_datossistema")), antesDatos);
        // mnu_usuarios moves up from Orden 3 to 2 to fill the place left by mnu_gruposusuarios.
        QCOMPARE(seg(QStringLiteral("mnu_usuarios")), QStringLiteral("2 1001 mnu_seguridad 2 N FrmUsuario 4"));
        // Orden and NumNodo are renumbered separately: this node goes from Orden 6 to 5 but keeps
        // the NumNodo 110 it had after the migration, since only numbers above the deleted one
        // come down.
        QCOMPARE(seg(QStringLiteral("mnu_cambiarclave")), QStringLiteral("2 110 mnu_seguridad 5 N frmCambiarClave 0"));
        QCOMPARE(seg(QStringLiteral("mnu_herramientas")).section(QLatin1Char(' '), 1, 1), QStringLiteral("105"));
        QVERIFY(ordenContinuo());
        QVERIFY(e.eliminar(QStringLiteral("mnu_x")));
        // These tables refer to the node by key. Rows left behind would attach themselves to a
        // later node with the same key, which the next step tries.
        for (const char* t : {"OPCIONESMENU", "GrupoSEG", "OPCIONESGRUPO"})
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodNodo = 'mnu_x'").arg(QLatin1String(t))), 0);
        // A node created again under that key inherits no option and no right.
        QVERIFY(e.agregar(QStringLiteral("mnu_seguridad"), entrada(QStringLiteral("mnu_x"), TipoNodo::Funcion, QStringLiteral("frmX"))));
        QVERIFY(opcionesMenu(QStringLiteral("mnu_x")).isEmpty());
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM GrupoSEG WHERE CodNodo = 'mnu_x'")), 0);
        // A node with children is not deleted.
        QVERIFY(!e.eliminar(QStringLiteral("mnu_seguridad")));
    }

    // Each row breaks one rule and names the message and the field that should receive the focus.
    // The type travels as an int, which QtTest can carry without registering the enum, and
    // nodo_rechazado casts it back.
    void nodo_rechazado_data()
    {
        QTest::addColumn<QString>("padre");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        const int fn = int(TipoNodo::Funcion);
        // The key is a single blank, not an empty text: a field with nothing but blanks counts as
        // empty. The title and form rows below use the same trick.
        QTest::newRow("sin nombre fisico") << "mnu_sistema" << " " << "X" << fn << "frmX" << "¡El campo no debe estar vacío!"
                                           << "TxtNameNodo";
        QTest::newRow("sin nombre logico") << "mnu_sistema" << "mnu_y" << " " << fn << "frmX" << "¡El campo no debe estar vacío!"
                                           << "TxtCaptionNodo";
        QTest::newRow("funcion sin formulario") << "mnu_sistema" << "mnu_y" << "Y" << fn << " "
                                                << "¡Debe definir el nombre del formulario!" << "TxtFormulario";
        // Differs from the existing mnu_cambiarperiodo in case alone, so the search for duplicates
        // must ignore case.
        QTest::newRow("duplicado sin importar mayusculas") << "mnu_sistema" << "MNU_CAMBIARPERIODO" << "Y" << fn << "frmY"
                                                           << "Registro duplicado, Nombre fisico ya existe!" << "TxtNameNodo";
        QTest::newRow("con dolar") << "mnu_sistema" << "mnu$y" << "Y" << fn << "frmY"
                                   << "¡El nombre fisico no admite espacios, \"$\" ni un dígito al comienzo!" << "TxtNameNodo";
        // The fault lies in the chosen parent and not in a field of the form, so the expected
        // focus is empty.
        QTest::newRow("bajo una funcion") << "mnu_cambiarperiodo" << "mnu_y" << "Y" << fn << "frmY"
                                          << "No puede insertar un nodo en una función" << "";
    }
    void nodo_rechazado()
    {
        QFETCH(QString, padre);
        QFETCH(QString, clave);
        QFETCH(QString, titulo);
        QFETCH(int, tipo);
        QFETCH(QString, forma);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        // Opened before the snapshot because editor() may insert the EDITOR user.
        EstructuraMenu m = editor();
        const QStringList antes = prueba::instantanea(c);
        EntradaNodo e = entrada(clave, TipoNodo(tipo), forma, {1});
        // Replaces the title that entrada derived from the key; otherwise the row with a blank
        // title could not be tested.
        e.NomNodo = titulo;
        const Resultado r = m.agregar(padre, e);
        QVERIFY(!r);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.foco(), foco);
        QCOMPARE(prueba::instantanea(c), antes);
        // The store only returns its message. Showing it is left to the caller, so no message may
        // have been recorded.
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    // Only a member of SISTEMAS changes the menu tree: anyone else's
    // operation, and every one of the store opened to read, is refused and
    // writes nothing.
    void arbol_solo_para_sistemas_data()
    {
        // The empty name in the last row is a signal to the test: it opens the store without an
        // editor, for reading. NADIE is never created, so he stands for a code without a user.
        QTest::addColumn<QString>("editor");
        QTest::newRow("supergrupo") << "SUPER";
        QTest::newRow("sin grupo de sistemas") << "LUIS";
        QTest::newRow("usuario inexistente") << "NADIE";
        QTest::newRow("solo lectura") << "";
    }
    void arbol_solo_para_sistemas()
    {
        QFETCH(QString, editor);
        prueba::usuario(c, QStringLiteral("SUPER"), {kGrupoSupergrupo});
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("LUIS"), {QStringLiteral("VENTAS")});
        const QStringList antes = prueba::instantanea(c);
        // The two constructors differ in whether an editor is named. Without one, editorEsSistemas
        // must be false as well.
        EstructuraMenu e = editor.isEmpty() ? EstructuraMenu(c) : EstructuraMenu(c, editor);
        QVERIFY(!e.editorEsSistemas());
        const EntradaNodo nuevo = entrada(QStringLiteral("mnu_x"), TipoNodo::Funcion, QStringLiteral("FrmEstructura"), {1});
        EntradaNodo cambiado = entrada(QStringLiteral("mnu_usuarios"), TipoNodo::Funcion, QStringLiteral("FrmEstructura"));
        // All six writing operations run one after another on the same store. The single snapshot
        // comparison after the loop therefore catches a write by any of them, even if it also
        // returned a refusal.
        const Resultado resultados[] = {e.agregar(QStringLiteral("mnu_seguridad"), nuevo), e.modificar(cambiado),
                                        e.eliminar(QStringLiteral("mnu_movusuarios")), e.subir(QStringLiteral("mnu_usuarios")),
                                        e.bajar(QStringLiteral("mnu_usuarios")),
                                        e.mover(QStringLiteral("mnu_usuarios"), QStringLiteral("mnu_sistema"))};
        for (const Resultado& r : resultados) {
            QVERIFY(!r);
            QCOMPARE(r.mensaje(), kMensajeSoloSistemas);
        }
        QCOMPARE(prueba::instantanea(c), antes);
        // Reads serve everyone (the rights of a group show the tree).
        QVERIFY(e.cargar().fila(QStringLiteral("mnu_usuarios")));
        QVERIFY(Mensajes::registrados().isEmpty());
    }

    void moverse_escribe_el_arbol()
    {
        EstructuraMenu e = editor();
        // mnu_seguridad's children: datos 1, grupos 2, usuarios 3, empresas 4, mov 5, cambiarclave 6.
        QVERIFY(e.subir(QStringLiteral("mnu_usuarios")));
        // Moving up is a swap of neighbours: mnu_usuarios goes from 3 to 2 and mnu_gruposusuarios
        // from 2 to 3.
        QCOMPARE(seg(QStringLiteral("mnu_usuarios")).section(QLatin1Char(' '), 3, 3), QStringLiteral("2"));
        QCOMPARE(seg(QStringLiteral("mnu_gruposusuarios")).section(QLatin1Char(' '), 3, 3), QStringLiteral("3"));
        QVERIFY(!e.subir(QStringLiteral("mnu_datossistema"))); // the first stays first
        // The target is a function, so the node lands beside it and not inside it: mnu_seguridad
        // becomes a child of mnu_sistema, at Orden 2. Its level grows from 1 to 2 and its children
        // follow from 2 to 3, which is why a move has to rewrite the whole branch.
        QVERIFY(e.mover(QStringLiteral("mnu_seguridad"), QStringLiteral("mnu_cambiarperiodo")));
        QCOMPARE(seg(QStringLiteral("mnu_seguridad")), QStringLiteral("2 104 mnu_sistema 2 S  0"));
        QCOMPARE(seg(QStringLiteral("mnu_usuarios")).left(2), QStringLiteral("3 "));
        QCOMPARE(seg(QStringLiteral("mnu_herramientas")).section(QLatin1Char(' '), 3, 3), QStringLiteral("6"));
        QVERIFY(ordenContinuo());
        // Taken after the successful moves, because the attempts below are refused and must leave
        // the tree exactly as it now stands.
        const QStringList antes = prueba::instantanea(c);
        // This depends on the move above: mnu_usuarios now hangs from mnu_seguridad, which hangs
        // from mnu_sistema. The target is thus two levels down, and the check must climb through
        // all ancestors and not just the direct parent.
        Resultado r = e.mover(QStringLiteral("mnu_sistema"), QStringLiteral("mnu_usuarios"));
        QCOMPARE(r.mensaje(), QStringLiteral("No puede mover un nodo dentro de sus propios nodos"));
        QCOMPARE(r.icono(), Icono::Informacion);
        // An empty key stands for the root, which can be neither moved nor used as the neighbour
        // of a node; each case has its own message.
        QCOMPARE(e.mover(QString(), QStringLiteral("mnu_usuarios")).mensaje(), QStringLiteral("No puede mover el nodo raiz del sistema"));
        QCOMPARE(e.mover(QStringLiteral("mnu_usuarios"), QString()).mensaje(),
                 QStringLiteral("No puede mover un nodo junto al nodo raiz del sistema"));
        // Dropping a node on itself does nothing but still counts as a failure. The message is
        // empty, so a caller must be ready for a failed result with no text to show.
        r = e.mover(QStringLiteral("mnu_usuarios"), QStringLiteral("mnu_usuarios"));
        QVERIFY(!r);
        QVERIFY(r.mensaje().isEmpty());
        QCOMPARE(prueba::instantanea(c), antes);
    }

    void fallo_a_medias_deja_el_arbol()
    {
        EstructuraMenu e = editor();
        // The second update of a move up fails (the rows are written in tree
        // order): neither sibling changes.
        prueba::fallarEn(c, QStringLiteral("SEG"), QStringLiteral("UPDATE"), QStringLiteral("NEW.CodNodo = 'mnu_usuarios'"));
        QStringList antes = prueba::instantanea(c);
        Resultado r = e.subir(QStringLiteral("mnu_usuarios"));
        QVERIFY(!r);
        // The engine's own text must stay out of the message for the user and be kept in
        // detalle().
        QVERIFY(!r.mensaje().contains(QStringLiteral("falla de prueba")));
        QVERIFY(r.detalle().contains(QStringLiteral("falla de prueba")));
        QCOMPARE(r.icono(), Icono::Exclamacion);
        QCOMPARE(prueba::instantanea(c), antes);
        // A drop that fails halfway through re-levelling.
        r = e.mover(QStringLiteral("mnu_seguridad"), QStringLiteral("mnu_cambiarperiodo"));
        // The failure rule set at the start is still in force. This move would take mnu_usuarios
        // from level 2 to 3, so the update of its row is refused and the rows already written have
        // to be undone.
        QVERIFY(!r);
        QCOMPARE(prueba::instantanea(c), antes);
        // The options of a new node fail: no SEG row either.
        prueba::fallarEn(c, QStringLiteral("OPCIONESMENU"), QStringLiteral("INSERT"));
        r = e.agregar(QStringLiteral("mnu_seguridad"), entrada(QStringLiteral("mnu_z"), TipoNodo::Funcion, QStringLiteral("frmZ"), {1}));
        QVERIFY(!r);
        // A failed save is titled Información, while the failed delete further down is titled
        // Error.
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QCOMPARE(prueba::instantanea(c), antes);
        // A delete whose rights cannot go keeps the node.
        c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('X', 'mnu_movusuarios', 'S')"));
        prueba::fallarEn(c, QStringLiteral("GrupoSEG"), QStringLiteral("DELETE"));
        // The snapshot is taken again because the right just inserted belongs to the starting
        // state. That row also gives the delete something to remove, so the failure can occur.
        antes = prueba::instantanea(c);
        r = e.eliminar(QStringLiteral("mnu_movusuarios"));
        QVERIFY(!r);
        QCOMPARE(r.titulo(), QStringLiteral("Error"));
        QCOMPARE(prueba::instantanea(c), antes);
    }

    // ---------------------------------------------------------------- groups

    void grupo_y_derechos_en_una_transaccion()
    {
        // The second argument tells whether SISTEMAS is within reach: with true the group can be
        // read and saved, with false it is hidden.
        Grupos g(c, true);
        // The code has lower case and a trailing blank and is stored as VENTAS. The flags go in as
        // 1, 0, 1, 1, 1 but are stored as 1, 0, 1, 1, 0: the second is ModificarMovimiento, and
        // while it is 0 the last one is cleared.
        DatosGrupo d{QStringLiteral("ventas "), QStringLiteral("Vendedores"), 1, 0, 1, 1, 1};
        DerechosGrupo derechos;
        // mnu_borrado is not a node of SEG, and option 5 is not among those mnu_usuarios offers.
        // Both are dropped silently and the save still succeeds, leaving two nodes and option 4.
        derechos.nodos << QStringLiteral("mnu_seguridad") << QStringLiteral("mnu_usuarios") << QStringLiteral("mnu_borrado");
        derechos.opciones << QPair<QString, int>{QStringLiteral("mnu_usuarios"), 4} << QPair<QString, int>{QStringLiteral("mnu_usuarios"), 5};
        QVERIFY(g.guardar(d, true, derechos));
        QCOMPARE(filas(c, QStringLiteral("GRUPOS")).filter(QStringLiteral("VENTAS")),
                 (QStringList{"VENTAS|Vendedores|1|0|1|1|0"})); // no reach without the right to modify
        // A node SEG lacks and an option the node does not offer leave no row.
        QCOMPARE(filas(c, QStringLiteral("GrupoSEG")).filter(QStringLiteral("VENTAS")),
                 (QStringList{"VENTAS|mnu_seguridad|S", "VENTAS|mnu_usuarios|S"}));
        QCOMPARE(filas(c, QStringLiteral("OPCIONESGRUPO")).filter(QStringLiteral("VENTAS")), (QStringList{"VENTAS|mnu_usuarios|4"}));
        // Reading also accepts the code in any case. The two nodes are those that survived the
        // filter.
        QCOMPARE(g.derechos(QStringLiteral("Ventas")).nodos.size(), 2);
        // A new code equal but for case and blanks exists.
        const Resultado r = g.guardar({QStringLiteral("Ventas"), QStringLiteral("Otro")}, true, {});
        QCOMPARE(r.mensaje(), QStringLiteral("El codigo de grupo existe"));
        QCOMPARE(r.foco(), QStringLiteral("TxtCodGrupo"));
        QCOMPARE(r.icono(), Icono::Informacion);
        // A change replaces flags and rights.
        d.ModificarMovimiento = 1;
        // Emptied first, since otherwise the earlier nodes and options would be saved again and
        // the replacement would not be visible.
        derechos = {};
        derechos.nodos << QStringLiteral("mnu_sistema");
        QVERIFY(g.guardar(d, false, derechos));
        // With ModificarMovimiento at 1 the last flag is stored as 1 too. The variable d had kept
        // that 1 all along; only the stored row had lost it.
        QCOMPARE(filas(c, QStringLiteral("GRUPOS")).filter(QStringLiteral("VENTAS")),
                 (QStringList{"VENTAS|Vendedores|1|1|1|1|1"}));
        QCOMPARE(filas(c, QStringLiteral("GrupoSEG")).filter(QStringLiteral("VENTAS")), (QStringList{"VENTAS|mnu_sistema|S"}));
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM OPCIONESGRUPO WHERE CodGrupo = 'VENTAS'")), 0);
        // A failure halfway through the rights leaves group and rights as they were.
        prueba::fallarEn(c, QStringLiteral("GrupoSEG"), QStringLiteral("INSERT"));
        // The rule refuses inserts in GrupoSEG, so the save gets as far as writing the rights. By
        // then the old ones may have been removed, and the snapshot proves that they come back.
        const QStringList antes = prueba::instantanea(c);
        d.NombreGrupo = QStringLiteral("Cambiado");
        const Resultado f = g.guardar(d, false, derechos);
        QVERIFY(!f);
        QVERIFY(f.mensaje().startsWith(QStringLiteral("Registros no se guardaron!\n")));
        QCOMPARE(f.titulo(), QStringLiteral("Información"));
        QCOMPARE(prueba::instantanea(c), antes);
        // The same failure for a new group: its GRUPOS row must not survive without rights. The
        // set of rights has to hold a node here, or nothing would be inserted in GrupoSEG and the
        // save would not fail.
        QVERIFY(!g.guardar({QStringLiteral("NUEVO"), QStringLiteral("Nuevo")}, true, derechos));
        QCOMPARE(prueba::instantanea(c), antes);
    }

    void eliminar_grupo_y_sistemas()
    {
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("ANA"), {QStringLiteral("VENTAS")});
        c.ejecutar(QStringLiteral("INSERT INTO GrupoSEG (CodGrupo, CodNodo, Ver) VALUES ('VENTAS', 'mnu_sistema', 'S')"));
        c.ejecutar(QStringLiteral("INSERT INTO OPCIONESGRUPO (CodGrupo, CodNodo, Opcion) VALUES ('VENTAS', 'mnu_usuarios', 1)"));
        // Two views of the same table: one for an editor who belongs to SISTEMAS and one for an
        // editor who does not.
        Grupos todos(c, true), otros(c, false);
        QCOMPARE(todos.primero()->CodGrupo, kGrupoSistemas);
        QCOMPARE(otros.primero()->CodGrupo, kGrupoSupergrupo);
        QVERIFY(!otros.leer(QStringLiteral("sistemas")));
        // The two groups are SUPERGRUPO and VENTAS; SISTEMAS is left out. The search text has
        // parameters, so its values must be passed along with it even when it is wrapped in
        // another query.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM (") + otros.sqlBusqueda() + QStringLiteral(") X"),
                        otros.valoresBusqueda()),
                 2);
        // Seeing SISTEMAS does not make it deletable: the refusal holds for its own members too.
        QVERIFY(!todos.eliminar(QStringLiteral("Sistemas")));
        QVERIFY(todos.eliminar(QStringLiteral("ventas")));
        // The group row and the three tables that point to it by code: visible nodes, options and
        // memberships. The rows seeded above give each of them something to delete.
        for (const char* t : {"GRUPOS", "GrupoSEG", "OPCIONESGRUPO", "USUARIOGRUPO"})
            QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodGrupo = 'VENTAS'").arg(QLatin1String(t))), 0);
        QVERIFY(!todos.eliminar(QStringLiteral("ventas"))); // no row
        // Created again, the group starts without rights and members.
        QVERIFY(todos.guardar({QStringLiteral("VENTAS"), QStringLiteral("Otra vez")}, true, {}));
        QVERIFY(todos.derechos(QStringLiteral("VENTAS")).nodos.isEmpty());
        // A delete whose memberships cannot go keeps everything.
        prueba::usuario(c, QStringLiteral("BETO"), {QStringLiteral("VENTAS")});
        prueba::fallarEn(c, QStringLiteral("USUARIOGRUPO"), QStringLiteral("DELETE"));
        const QStringList antes = prueba::instantanea(c);
        // BETO's membership is the row the delete cannot remove.
        QVERIFY(!todos.eliminar(QStringLiteral("VENTAS")));
        QCOMPARE(prueba::instantanea(c), antes);
    }

    void sistemas_conserva_sus_ventanas()
    {
        Grupos g(c, true);
        // Saved with nothing marked, SISTEMAS keeps the groups and users windows, their path and options.
        QVERIFY(g.guardar({kGrupoSistemas, QStringLiteral("ADMINISTRADORES DEL SISTEMA"), 1, 1, 0, 1, 1}, false, {}));
        // Sorted here so that the comparison does not depend on the order in which the rights are
        // read.
        QStringList nodos = g.derechos(kGrupoSistemas).nodos;
        nodos.sort();
        // mnu_seguridad is the path: without that parent, the two windows below it could not be
        // reached from the menu, and the administrators would have no way to give themselves
        // rights again.
        QCOMPARE(nodos, (QStringList{"mnu_gruposusuarios", "mnu_seguridad", "mnu_usuarios"}));
        // mnu_gruposusuarios has seven options, as listed in migracion_de_seguridad, and
        // mnu_usuarios accounts for the other seven. The container has none.
        QCOMPARE(g.derechos(kGrupoSistemas).opciones.size(), 14);
        // A non-member cannot change it.
        QVERIFY(!Grupos(c, false).guardar({kGrupoSistemas, QStringLiteral("Tomado")}, false, {}));
        QCOMPARE(c.valor(QStringLiteral("SELECT NombreGrupo FROM GRUPOS WHERE CodGrupo = 'SISTEMAS'")).toString(),
                 QStringLiteral("ADMINISTRADORES DEL SISTEMA"));
    }

    // ---------------------------------------------------------------- users

    void usuario_rechazado_data()
    {
        // The rows for missing fields and passwords also fix the order of the checks, because some
        // of them break more than one rule and expect only the first to be reported.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("verificacion");
        QTest::addColumn<bool>("conGrupo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("foco");
        const QString vacio = QStringLiteral("¡El campo no debe estar vacío!");
        QTest::newRow("sin codigo") << " " << "Ana" << "a" << "a" << true << vacio << "Error" << "TxtCodUsuario";
        QTest::newRow("sin nombre") << "ANA" << "" << "a" << "a" << true << vacio << "Error" << "TxtNombUsuario";
        // Three things are wrong: a password of blanks, a confirmation that differs and no group.
        // The empty password must win.
        QTest::newRow("sin clave") << "ANA" << "Ana" << "  " << "a" << false << vacio << "Error" << "TxtClave";
        QTest::newRow("sin verificacion") << "ANA" << "Ana" << "a" << "" << true << vacio << "Error" << "TxtVerificarClave";
        // The passwords differ as well, but the missing group is reported first.
        QTest::newRow("sin grupo") << "ANA" << "Ana" << "a" << "b" << false << "¡Debe seleccionar un grupo!" << "Información"
                                   << "lstOpciones";
        // "a" and "A" differ, so the confirmation is compared with case taken into account.
        QTest::newRow("claves distintas") << "ANA" << "Ana" << "a" << "A" << true << "¡Confirmación de clave errada!"
                                          << "Información41" << "TxtVerificarClave";
        // Checked before the engine: SQLite stored any length, PostgreSQL
        // cut a text at a NUL.
        QTest::newRow("codigo de setenta mil") << QString(70000, QLatin1Char('A')) << "Ana" << "a" << "a" << true
                                               << mensajeNoGuardado(QStringLiteral("El texto de USUARIOS.CodUsuario "
                                                                                   "tiene 70000 caracteres y admite 15."))
                                               << "Información" << "";
        // The null character is the second one in the name, so the position in the message counts
        // from 1.
        QTest::newRow("nombre con nulo") << "ANA" << QStringLiteral("A") + QChar(0) + QStringLiteral("NA") << "a" << "a"
                                         << true
                                         << mensajeNoGuardado(QStringLiteral(
                                                "El texto de USUARIOS.NombreUsuario tiene un carácter de control "
                                                "(código 0) en la posición 2."))
                                         << "Información" << "";
    }
    void usuario_rechazado()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nombre);
        QFETCH(QString, clave);
        QFETCH(QString, verificacion);
        QFETCH(bool, conGrupo);
        QFETCH(QString, mensaje);
        QFETCH(QString, titulo);
        QFETCH(QString, foco);
        const QStringList antes = prueba::instantanea(c);
        // nuevoUsuario fills in a valid name and matching passwords; the three assignments below
        // put the values of the data row in their place.
        EntradaUsuario e = nuevoUsuario(codigo, conGrupo ? QStringList{kGrupoSupergrupo} : QStringList{});
        e.NombreUsuario = nombre;
        e.Clave = clave;
        e.Verificacion = verificacion;
        const Resultado r = Usuarios(c, QStringLiteral("ADMIN")).guardar(e, true);
        QCOMPARE(r.mensaje(), mensaje);
        QCOMPARE(r.titulo(), titulo);
        QCOMPARE(r.foco(), foco);
        QCOMPARE(prueba::instantanea(c), antes);
    }

    void usuario_nuevo_y_su_clave()
    {
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas});
        // Two groups with the same name and different codes: a membership looked up by name could
        // end up in VEN1, or in both.
        prueba::grupo(c, QStringLiteral("VEN1"), QStringLiteral("VENTAS"));
        prueba::grupo(c, QStringLiteral("VEN2"), QStringLiteral("VENTAS"));
        Usuarios u(c, QStringLiteral("admin"));
        QVERIFY(u.editorEsSistemas());
        QVERIFY(u.guardar(nuevoUsuario(QStringLiteral("maria "), {QStringLiteral("VEN2")}, QStringLiteral("Rosa.23")), true));
        // Stored normalised; only the chosen group, by its code, though two share its name.
        QCOMPARE(filas(c, QStringLiteral("USUARIOGRUPO")).filter(QStringLiteral("MARIA")), (QStringList{"MARIA|VEN2"}));
        const QString paswod = c.valor(QStringLiteral("SELECT Paswod FROM USUARIOS WHERE CodUsuario = 'MARIA'")).toString();
        // The comparison ignores case so that a password stored in upper or lower case would be
        // caught as well.
        QVERIFY(!paswod.contains(QStringLiteral("Rosa.23"), Qt::CaseInsensitive));
        QVERIFY(verificarHashClave(paswod, QStringLiteral("Rosa.23")));
        // Maria has no company, so a correct password leads to SinEmpresas and not to a login.
        // Against ClaveInvalida below, this shows that the password itself was accepted although
        // she cannot enter yet.
        QCOMPARE(VerificacionClave(c).verificar(QStringLiteral("maria"), QStringLiteral("Rosa.23")).resultado,
                 ResultadoAcceso::SinEmpresas);
        QCOMPARE(VerificacionClave(c).verificar(QStringLiteral("maria"), QStringLiteral("otra")).resultado,
                 ResultadoAcceso::ClaveInvalida);
        // Inactive: the login refuses him.
        EntradaUsuario e = nuevoUsuario(QStringLiteral("MARIA"), {QStringLiteral("VEN1")}, QStringLiteral("Nueva.1"));
        // The check below uses the new password, which is correct, so the refusal can only come
        // from the status.
        e.Status = 0;
        QVERIFY(u.guardar(e, false));
        QCOMPARE(VerificacionClave(c).verificar(QStringLiteral("MARIA"), QStringLiteral("Nueva.1")).resultado,
                 ResultadoAcceso::Inactivo);
        // The save replaced VEN2 by VEN1 instead of adding to it.
        QCOMPARE(filas(c, QStringLiteral("USUARIOGRUPO")).filter(QStringLiteral("MARIA")), (QStringList{"MARIA|VEN1"}));
        // A code that exists.
        const Resultado r = u.guardar(nuevoUsuario(QStringLiteral("Maria"), {QStringLiteral("VEN1")}), true);
        QCOMPARE(r.mensaje(), QStringLiteral("Registro duplicado!"));
        QCOMPARE(r.icono(), Icono::Informacion);
        // A failure halfway (the memberships) leaves no user behind.
        prueba::fallarEn(c, QStringLiteral("USUARIOGRUPO"), QStringLiteral("INSERT"));
        const QStringList antes = prueba::instantanea(c);
        const Resultado f = u.guardar(nuevoUsuario(QStringLiteral("PEPE"), {QStringLiteral("VEN1")}), true);
        QVERIFY(f.mensaje().startsWith(QStringLiteral("Registros no se guardaron!\n")));
        QCOMPARE(prueba::instantanea(c), antes);
    }

    void protecciones_de_usuarios()
    {
        // ADMIN is in SISTEMAS and VENTAS, SOLO only in SISTEMAS and NADIE in no group. VIEJO is a
        // membership in a group that is not created, so no editor is offered it in a list.
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas, QStringLiteral("VENTAS")});
        prueba::usuario(c, QStringLiteral("SOLO"), {kGrupoSistemas});
        prueba::usuario(c, QStringLiteral("JEFE"), {QStringLiteral("VENTAS")});
        prueba::usuario(c, QStringLiteral("LUIS"), {QStringLiteral("VENTAS"), QStringLiteral("VIEJO")});
        prueba::usuario(c, QStringLiteral("NADIE"), {});
        Usuarios jefe(c, QStringLiteral("JEFE"));
        QVERIFY(!jefe.editorEsSistemas());
        QStringList vistos;
        for (const FilaUsuario& f : jefe.listado())
            vistos << f.CodUsuario;
        // ADMIN appears because he shares VENTAS, even though he also belongs to SISTEMAS. SOLO is
        // hidden because his only group is, and NADIE has no group through which he could be
        // listed.
        QCOMPARE(vistos, (QStringList{"ADMIN", "JEFE", "LUIS"}));
        for (const FilaGrupo& g : jefe.gruposVisibles())
            QVERIFY(g.CodGrupo != kGrupoSistemas);
        // A member of SISTEMAS who is also in a visible group: neither modified nor deleted by a non-member.
        QVERIFY(!jefe.editable(QStringLiteral("ADMIN")));
        QVERIFY(!jefe.editable(QStringLiteral("JEFE"))); // nor oneself
        const QStringList antes = prueba::instantanea(c);
        // Three ways past the limit are tried: changing a member of SISTEMAS, deleting him, and
        // creating a user who belongs to that group. The entry itself must be checked, not just
        // what the window offers.
        QVERIFY(!jefe.guardar(nuevoUsuario(QStringLiteral("ADMIN"), {QStringLiteral("VENTAS")}), false));
        QVERIFY(!jefe.eliminar(QStringLiteral("ADMIN")));
        QVERIFY(!jefe.guardar(nuevoUsuario(QStringLiteral("OTRO"), {kGrupoSistemas}), true));
        QCOMPARE(prueba::instantanea(c), antes);
        // A save keeps the memberships the editor cannot see.
        QVERIFY(jefe.guardar(nuevoUsuario(QStringLiteral("LUIS"), {QStringLiteral("VENTAS")}), false));
        // The entry named only VENTAS. Had the save replaced all memberships, VIEJO would be lost
        // without the editor ever having seen it.
        QCOMPARE(filas(c, QStringLiteral("USUARIOGRUPO")).filter(QStringLiteral("LUIS")), (QStringList{"LUIS|VENTAS", "LUIS|VIEJO"}));
        // The last active member of SISTEMAS stays.
        c.ejecutar(QStringLiteral("UPDATE USUARIOS SET Status = 0 WHERE CodUsuario = 'SOLO'"));
        // SOLO is still a member and can act as the editor, but he is inactive and does not count.
        // ADMIN is therefore the last active member.
        Usuarios solo(c, QStringLiteral("SOLO"));
        EntradaUsuario e = nuevoUsuario(QStringLiteral("ADMIN"), {QStringLiteral("VENTAS")});
        const QStringList antes2 = prueba::instantanea(c);
        // The rule is tried in three ways: taking the group away, making him inactive while he
        // keeps it, and deleting him. Each would leave SISTEMAS without an active member.
        QCOMPARE(solo.guardar(e, false).mensaje(), kMensajeUltimoSistemas);
        e.grupos << kGrupoSistemas;
        e.Status = 0;
        QCOMPARE(solo.guardar(e, false).mensaje(), kMensajeUltimoSistemas);
        QCOMPARE(solo.eliminar(QStringLiteral("ADMIN")).mensaje(), kMensajeUltimoSistemas);
        QCOMPARE(prueba::instantanea(c), antes2);
    }

    void eliminar_usuario()
    {
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas});
        prueba::usuario(c, QStringLiteral("ANA"), {QStringLiteral("VENTAS")});
        prueba::usuario(c, QStringLiteral("BETO"), {QStringLiteral("VENTAS"), kGrupoSupergrupo});
        // Both users get a company. BETO's row must go with him, and ANA's is the one whose
        // removal is made to fail later.
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'J1', 'J1'), "
                                  "('BETO', 'J1', 'J1')"));
        Usuarios u(c, QStringLiteral("ADMIN"));
        // His memberships and companies go with him.
        QVERIFY(u.eliminar(QStringLiteral("beto")));
        // The code was passed in lower case and the rows are stored in upper case, so the deletion
        // normalises it before touching the three tables.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE CodUsuario = 'BETO'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOGRUPO WHERE CodUsuario = 'BETO'")), 0);
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOEMPRESA WHERE Usuario = 'BETO'")), 0);
        QVERIFY(!u.eliminar(QStringLiteral("BETO"))); // no row
        QVERIFY(!u.eliminar(QStringLiteral("ADMIN"))); // oneself
        // A failure halfway keeps him whole.
        prueba::fallarEn(c, QStringLiteral("USUARIOEMPRESA"), QStringLiteral("DELETE"));
        const QStringList antes = prueba::instantanea(c);
        // Without ANA's row in USUARIOEMPRESA there would be nothing to delete there and the
        // forced failure would not occur.
        QVERIFY(!u.eliminar(QStringLiteral("ANA")));
        QCOMPARE(prueba::instantanea(c), antes);
    }

    void buscar_usuario_data()
    {
        // The answer is matched against the whole code or the whole name without regard to case;
        // fila is the index in the list, or -1 if there is none. A first name alone is not enough,
        // and a trailing blank is not removed.
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<int>("fila");
        QTest::newRow("codigo") << "ana" << 0;
        QTest::newRow("nombre completo") << "jose luis perez" << 1;
        QTest::newRow("solo el primer nombre") << "jose" << -1;
        QTest::newRow("con un blanco") << "ana " << -1;
    }
    void buscar_usuario()
    {
        QFETCH(QString, respuesta);
        QFETCH(int, fila);
        const QVector<FilaUsuario> l{{QStringLiteral("ANA"), QStringLiteral("Ana Mora")},
                                     {QStringLiteral("JL"), QStringLiteral("José Luis Pérez")}};
        // The answers in the data rows carry no accents, so they are looked up in a list without
        // them. The accented list serves the fixed check below, where É has to match é.
        const QVector<FilaUsuario> sinAcentos{{QStringLiteral("ANA"), QStringLiteral("Ana Mora")},
                                              {QStringLiteral("JL"), QStringLiteral("Jose Luis Perez")}};
        QCOMPARE(Usuarios::buscar(sinAcentos, respuesta), fila);
        QCOMPARE(Usuarios::buscar(l, QStringLiteral("JOSÉ LUIS PÉREZ")), 1);
    }

    // ---------------------------------------------------------------- companies per user

    void empresas_por_usuario()
    {
        // Each user stands for one case of who can be offered companies: a member of SISTEMAS, one
        // with two ordinary groups, one with a single group, an inactive one, one without groups,
        // and one who combines SISTEMAS with another group.
        prueba::grupo(c, QStringLiteral("VENTAS"));
        prueba::usuario(c, QStringLiteral("ADMIN"), {kGrupoSistemas});
        prueba::usuario(c, QStringLiteral("SUPER"), {kGrupoSupergrupo, QStringLiteral("VENTAS")});
        prueba::usuario(c, QStringLiteral("ANA"), {QStringLiteral("VENTAS")});
        prueba::usuario(c, QStringLiteral("BAJA"), {QStringLiteral("VENTAS")}, 0);
        prueba::usuario(c, QStringLiteral("NADIE"), {});
        prueba::usuario(c, QStringLiteral("JEFES"), {kGrupoSistemas, kGrupoSupergrupo});
        QStringList ofrecidos;
        Recordset r = c.consultar(EmpresasUsuario::sqlBusqueda() + QStringLiteral(" ORDER BY U.CodUsuario"),
                                  EmpresasUsuario::valoresBusqueda());
        for (int i = 0; i < r.cantidad(); ++i)
            ofrecidos << r.valor(i, 0).toString();
        // Only active users with a group and outside SISTEMAS are offered. JEFES stays out in
        // spite of his second group, and SUPER appears once although he has two.
        QCOMPARE(ofrecidos, (QStringList{"ANA", "SUPER"}));
        // S1 exists under both J1 and J2, so a company is identified by the pair of code and
        // parent and not by the code alone.
        prueba::empresa(c, QStringLiteral("S1"), QStringLiteral("J1"), QStringLiteral("SUCURSAL UNO"));
        prueba::empresa(c, QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("MATRIZ UNO"));
        prueba::empresa(c, QStringLiteral("S1"), QStringLiteral("J2"), QStringLiteral("SUCURSAL DE DOS"));
        prueba::empresa(c, QStringLiteral("J2"), QStringLiteral("J2"), QStringLiteral("MATRIZ DOS"));
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES ('ANA', 'S1', 'J2'), "
                                  "('ANA', 'GONE', 'GONE')"));
        EmpresasUsuario e(c);
        QStringList vistas;
        for (const FilaEmpresaUsuario& f : e.cargar(QStringLiteral("ana")))
            vistas << QStringLiteral("%1/%2 %3 %4").arg(f.Codigo, f.Matriz, f.textoTipo()).arg(int(f.concedida));
        // A company whose code equals its Matriz is shown as MATRIZ; a branch adds the name of its
        // parent. Only S1/J2 is marked, not the S1 under J1, and the grant for GONE does not
        // appear because there is no such company.
        QCOMPARE(vistas, (QStringList{"J1/J1 MATRIZ 0", "J2/J2 MATRIZ 0", "S1/J1 SUCURSAL (MATRIZ UNO) 0",
                                      "S1/J2 SUCURSAL (MATRIZ DOS) 1"}));
        int avance = 0;
        QVERIFY(e.guardar(QStringLiteral("ANA"), {{QStringLiteral("J1"), QStringLiteral("J1")}, {QStringLiteral("S1"), QStringLiteral("J1")}},
                          [&](int n) { avance = n; }));
        // The callback receives the progress; its last value is the number of pairs saved.
        QCOMPARE(avance, 2);
        // The save replaces the whole set: S1/J2 is gone, and so is the grant for the missing
        // company that the list never showed.
        QCOMPARE(filas(c, QStringLiteral("USUARIOEMPRESA")), (QStringList{"ANA|J1|J1", "ANA|S1|J1"}));
        // A failure halfway keeps the grants as they were.
        prueba::fallarEn(c, QStringLiteral("USUARIOEMPRESA"), QStringLiteral("INSERT"), QStringLiteral("NEW.Empresa = 'J2'"));
        const Resultado f = e.guardar(QStringLiteral("ANA"), {{QStringLiteral("S1"), QStringLiteral("J2")}, {QStringLiteral("J2"), QStringLiteral("J2")}});
        // The condition spares the pair S1/J2 and refuses J2/J2, so the failure comes after work
        // has begun and the previous two grants must be restored.
        QVERIFY(!f);
        QVERIFY(!f.mensaje().contains(QStringLiteral("falla de prueba")));
        QVERIFY(f.detalle().contains(QStringLiteral("falla de prueba")));
        QCOMPARE(f.icono(), Icono::Exclamacion);
        QCOMPARE(filas(c, QStringLiteral("USUARIOEMPRESA")), (QStringList{"ANA|J1|J1", "ANA|S1|J1"}));
        // Nothing ticked: no grant left.
        QVERIFY(e.guardar(QStringLiteral("ANA"), {}));
        // An empty selection is valid and clears the user. The rule that makes an insert fail is
        // still set but has nothing to act on.
        QCOMPARE(contar(c, QStringLiteral("SELECT COUNT(*) FROM USUARIOEMPRESA")), 0);
    }

    // ---------------------------------------------------------------- system record

    void registro_del_sistema()
    {
        RegistroSistema s(c);
        QVERIFY(s.hayRegistro());
        // The last argument is false for changing the existing record and true for inserting a new
        // one, as in the group and user stores.
        QVERIFY(s.guardar({QStringLiteral("  Libranta Pro "), QStringLiteral(" Contabilidad "), QStringLiteral("2.0")}, false));
        // The blanks are stored exactly as typed. They are removed only when the record is copied
        // to the session, as the checks below show.
        QCOMPARE(filas(c, QStringLiteral("Sistemas")), (QStringList{"  Libranta Pro | Contabilidad |2.0"}));
        Sesion ses;
        // leer() may be dereferenced here because the save above guarantees a record; after
        // eliminar() there would be none.
        RegistroSistema::reflejarEnSesion(ses, *s.leer());
        QCOMPARE(ses.NombreDelSistema, QStringLiteral("Libranta Pro"));
        QCOMPARE(ses.DescripcionSistema, QStringLiteral("Contabilidad"));
        s.eliminar();
        QVERIFY(!s.hayRegistro());
        prueba::fallarEn(c, QStringLiteral("Sistemas"), QStringLiteral("INSERT"));
        const Resultado r = s.guardar({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("1")}, true);
        QVERIFY(r.mensaje().startsWith(QStringLiteral("Registros no se guardaron!\n")));
        QCOMPARE(r.titulo(), QStringLiteral("Información"));
        QVERIFY(!s.hayRegistro());
    }

    // ---------------------------------------------------------------- voucher authors

    // One work line of a pending voucher of type '001' on account '11'.
    void lineaPendiente(const QString& empresa, const QString& numero, const QString& usuario, int linea,
                        const QDate& fecha)
    {
        // QtTest does not run this as a test, although it stands among the slots, because it takes
        // parameters. The account and the voucher type are inserted only if missing, since the
        // helper is called several times in one test.
        if (c.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = '11'")).toInt() == 0)
            c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre) "
                                      "VALUES ('11', 'CAJA', '1', 2, 0)"));
        if (c.valor(QStringLiteral("SELECT COUNT(*) FROM COMPROBANTE WHERE Codigo = '001'")).toInt() == 0)
            c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre) VALUES ('001', 'DIARIO')"));
        // The company is bound twice, as Empresa and as Matriz, so the voucher belongs to a parent
        // company such as the J1/J1 created by the caller.
        c.ejecutar(QStringLiteral("INSERT INTO REGISTRO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                                  "Linea, Cuenta, Fecha) VALUES (?, ?, '001', ?, ?, ?, '11', ?)"),
                   {empresa, empresa, numero, usuario, linea, fecha});
    }

    void autores_de_comprobantes()
    {
        AutoresComprobantes a(c);
        // Asked before any line is inserted by this test, so the answer does not depend on the
        // pending vouchers added below.
        QVERIFY(a.hayRegistro());
        prueba::empresa(c, QStringLiteral("J1"), QStringLiteral("J1"), QStringLiteral("MATRIZ UNO"));
        prueba::usuario(c, QStringLiteral("ANA"), {});
        prueba::usuario(c, QStringLiteral("BETO"), {});
        // The number is empty, as the message checked further down also shows. Both of ANA's lines
        // belong to the same voucher and must come out as one row, while BETO's line with the same
        // company and number gives a row of his own.
        lineaPendiente(QStringLiteral("J1"), QStringLiteral(""), QStringLiteral("ANA"), 1, QDate(2026, 3, 2));
        lineaPendiente(QStringLiteral("J1"), QStringLiteral(""), QStringLiteral("ANA"), 2, QDate(2026, 3, 9));
        lineaPendiente(QStringLiteral("J1"), QStringLiteral(""), QStringLiteral("BETO"), 1, QDate(2026, 3, 1));
        lineaPendiente(QStringLiteral("J9"), QStringLiteral("7"), QStringLiteral("ANA"), 1, QDate(2026, 3, 1)); // no such company
        lineaPendiente(QStringLiteral("J1"), QStringLiteral("8"), QStringLiteral("GONE"), 1, QDate(2026, 3, 1)); // no such user
        const Recordset r = c.consultar(AutoresComprobantes::sql() + QStringLiteral(" ORDER BY R.Usuario"));
        // Five lines produce two rows: ANA's two are merged, BETO has one, and the lines with an
        // unknown company or user are left out.
        QCOMPARE(r.cantidad(), 2);
        QStringList fila;
        // The ordering by user makes row 0 the one for ANA. mensaje takes the columns as texts in
        // the order of the query, with the date at index 6.
        for (int k = 0; k < r.columnas(); ++k)
            fila << r.valor(0, k).toString();
        // Depending on the engine, the aggregated date arrives as a date or as text. If it does
        // not convert directly, the first ten characters are read as an ISO date, which ignores
        // any time after it.
        const QDate d = r.valor(0, 6).toDate().isValid() ? r.valor(0, 6).toDate() : QDate::fromString(fila[6].left(10), Qt::ISODate);
        // Of ANA's lines of 2 and 9 March, the later date is kept.
        QCOMPARE(d, QDate(2026, 3, 9));
        fila[6] = d.toString(QStringLiteral("dd/MM/yyyy"));
        const QString sep = QStringLiteral("\r\r");
        // The comparison is exact, down to the blanks that pad each label and the separator after
        // the last line. The empty voucher number leaves nothing after its colon and blank.
        QCOMPARE(AutoresComprobantes::mensaje(fila),
                 QStringLiteral("Empresa") + QString(12, QLatin1Char(' ')) + QStringLiteral(":  J1") + sep +
                     QStringLiteral("Nombre") + QString(13, QLatin1Char(' ')) + QStringLiteral(": MATRIZ UNO") + sep +
                     QStringLiteral("Comprobante    : 001") + sep +
                     QStringLiteral("Numero") + QString(13, QLatin1Char(' ')) + QStringLiteral(": ") + sep +
                     QStringLiteral("Nombre") + QString(13, QLatin1Char(' ')) + QStringLiteral(": Usuario ANA") + sep +
                     QStringLiteral("Usuario") + QString(13, QLatin1Char(' ')) + QStringLiteral(": ANA") + sep +
                     QStringLiteral("Fecha Registro : 09/03/2026") + sep);
        // The ISO text one engine hands back reads as a date too.
        fila[6] = QStringLiteral("2026-03-09");
        QVERIFY(AutoresComprobantes::mensaje(fila).endsWith(QStringLiteral("Fecha Registro : 09/03/2026\r\r")));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp;
// without it the meta-object that QtTest uses to find the slots would be missing when linking.
LIBRANTA_DB_TEST(PruebaReglas)
#include "reglas_test.moc"
