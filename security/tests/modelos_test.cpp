/*
 * Checks the menu tree and the rights tree in memory, with no database. A menu operation leaves
 * its tree alone and returns a list of row changes; the tests apply that list to a copy and
 * compare the copy, written out as compact text, with the expected tree. The rights tests load a
 * set of marks into a small fixed tree, toggle nodes and compare the marks that remain or the
 * rights that would be saved.
 */
#include <QtTest/QtTest>

#include "security/arbolderechos.h"
#include "security/arbolmenu.h"
#include "security/estructura.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// Builds a row whose caption repeats its key, with picture and form left at their defaults. Tests
// of agregar and modificar pass 0 and "" for the level, numbers and parent, because the tree works
// those out itself.
FilaSeg fila(int nivel, int num, const QString& padre, const QString& clave, int orden, const char* esPadre = "N")
{
    FilaSeg f;
    f.Nivel = nivel;
    f.NumNodo = num;
    f.NodoPadre = padre;
    f.CodNodo = clave;
    f.NomNodo = clave;
    f.Orden = orden;
    f.EsPadre = QLatin1String(esPadre);
    return f;
}

// root
//   A { A1 A2 A3 { A31 { A311 } } A4 A5 }
//   B { B1 B2 }
//   C { C1 }
ArbolMenu base()
{
    // NumNodo is independent of position: C stands third on its level but has 12, and A31 has 8
    // although it lies deeper than B1 with 10. A1 to A5 hold 3 to 7, which the delete test relies
    // on.
    return ArbolMenu({
        fila(1, 1, "0", "A", 1, "S"),
        fila(1, 2, "0", "B", 2, "S"),
        fila(1, 12, "0", "C", 3, "S"),
        fila(2, 3, "A", "A1", 1),
        fila(2, 4, "A", "A2", 2),
        fila(2, 5, "A", "A3", 3, "S"),
        fila(2, 6, "A", "A4", 4),
        fila(2, 7, "A", "A5", 5),
        fila(2, 10, "B", "B1", 1),
        fila(2, 11, "B", "B2", 2),
        fila(2, 13, "C", "C1", 1),
        fila(3, 8, "A3", "A31", 1, "S"),
        fila(4, 9, "A31", "A311", 1),
    });
}

// "A{A1 A2} B": the tree as keys, children in braces.
QString describir(const ArbolMenu& m, const QString& padre = QString())
{
    // An empty parent means the top of the tree. Each child is described recursively, and braces
    // appear only when something lies below it, so a container without children reads like a plain
    // function: C alone once C1 has left.
    QStringList partes;
    for (const QString& k : m.hijos(padre)) {
        const QString h = describir(m, k);
        partes << (h.isEmpty() ? k : k + QLatin1Char('{') + h + QLatin1Char('}'));
    }
    return partes.join(QLatin1Char(' '));
}

// Under every parent Orden runs 1..n; Nivel is the depth; NodoPadre names
// the parent ("0" under the root).
QString invariantes(const ArbolMenu& m)
{
    // The empty key stands for the root, followed by every node, so each group of siblings is
    // visited once. The first broken rule is returned as text, which makes a failed comparison
    // against the empty string show the node and the wrong value.
    QStringList padres{QString()};
    padres << m.enOrden();
    for (const QString& p : padres) {
        const QStringList h = m.hijos(p);
        for (int i = 0; i < h.size(); ++i) {
            const FilaSeg* f = m.fila(h[i]);
            if (f->Orden != i + 1)
                return QStringLiteral("Orden de %1: %2").arg(h[i]).arg(f->Orden);
            if (f->Nivel != m.nivel(h[i]))
                return QStringLiteral("Nivel de %1: %2").arg(h[i]).arg(f->Nivel);
            // Rows of the first level store kPadreRaiz as their parent, while the tree's methods
            // name the root by an empty key.
            if (f->NodoPadre != (p.isEmpty() ? kPadreRaiz : p))
                return QStringLiteral("NodoPadre de %1: %2").arg(h[i], f->NodoPadre);
        }
    }
    return {};
}

// Turns the op column of the table into a call and returns its changes without applying them. An
// unknown op also gives an empty list, the same as a refused operation, so spell new rows with
// care.
QVector<CambioSeg> operar(const ArbolMenu& m, const QString& op, const QString& clave, const QString& destino)
{
    if (op == QLatin1String("subir"))
        return m.subir(clave);
    if (op == QLatin1String("bajar"))
        return m.bajar(clave);
    if (op == QLatin1String("eliminar"))
        return m.eliminar(clave);
    // Only the changes are kept here; the reason for a refused move is checked in
    // relevelado_de_subarbol.
    if (op == QLatin1String("mover"))
        return m.mover(clave, destino).cambios;
    // For this operation clave is the parent that receives the node. The new node is a function
    // with a form and options 1 and 10.
    if (op == QLatin1String("agregar")) {
        FilaSeg n;
        n.CodNodo = QStringLiteral("N");
        n.NomNodo = QStringLiteral("Nuevo");
        n.EsPadre = QStringLiteral("N");
        n.Forma = QStringLiteral("frmNuevo");
        return m.agregar(clave, n, {1, 10});
    }
    return {};
}

// The marks of a rights tree as their keys, in tree order.
QString marcados(const ArbolDerechos& a)
{
    QStringList l;
    // Starts at 1 because index 0 is the root, which never carries a mark. Indices run level by
    // level, with a node's options straight after it: S, T, S1, G, G$1, G$6, G$10, F, F$1, F$2.
    for (int i = 1; i < a.cantidad(); ++i)
        if (a.nodo(i).marcado)
            l << a.nodo(i).clave;
    return l.join(QLatin1Char(' '));
}

// root
//   S { S1 { F [F$1 F$2] }  G [G$1 G$6 G$10] }
//   T
ArbolDerechos derechosBase()
{
    const ArbolMenu m({
        fila(1, 1, "0", "S", 1, "S"),
        fila(1, 2, "0", "T", 2),
        fila(2, 3, "S", "S1", 1, "S"),
        fila(2, 4, "S", "G", 2),
        fila(3, 5, "S1", "F", 1),
    });
    QHash<QString, QVector<OpcionNodo>> o;
    o[QStringLiteral("F")] = {{1, QStringLiteral("Nuevo")}, {2, QStringLiteral("Modificar")}};
    o[QStringLiteral("G")] = {{1, QStringLiteral("Nuevo")}, {6, QStringLiteral("Cancelar")}, {10, QStringLiteral("Salir")}};
    o[QStringLiteral("S")] = {{1, QStringLiteral("Nuevo")}}; // a container lists no option
    return ArbolDerechos::construir(QStringLiteral("Libranta"), m, o);
}

// Replaces the marks of the tree with the given keys, sorting them into nodes and options by their
// type. Nothing is completed on the way: "S1 F$1" leaves S and F unmarked, which lets a test start
// from rights that no click would produce.
void poner(ArbolDerechos& a, const QString& claves)
{
    DerechosGrupo d;
    for (const QString& k : claves.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int i = a.indice(k);
        if (a.nodo(i).tipo == ArbolDerechos::Tipo::Opcion)
            d.opciones.push_back({a.nodo(i).codNodo, a.nodo(i).opcion});
        else
            d.nodos << k;
    }
    a.limpiar();
    a.cargar(d);
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data supplies;
// the remaining slots run once.
class PruebaModelos : public QObject {
    Q_OBJECT
private slots:
    void operaciones_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("cambios");
        // Refused operations and those without effect expect this text together with 0 changes.
        const QString sinCambio = describir(base());
        // The last column counts the rows to be written. Here A2 and A1 swap Orden, which makes 2.
        QTest::newRow("subir el segundo") << "subir" << "A2" << "" << "A{A2 A1 A3{A31{A311}} A4 A5} B{B1 B2} C{C1}" << 2;
        QTest::newRow("subir el primero") << "subir" << "A1" << "" << sinCambio << 0;
        QTest::newRow("bajar el ultimo") << "bajar" << "A5" << "" << sinCambio << 0;
        QTest::newRow("subir hijo unico") << "subir" << "C1" << "" << sinCambio << 0;
        QTest::newRow("bajar el primero de dos") << "bajar" << "B1" << "" << "A{A1 A2 A3{A31{A311}} A4 A5} B{B2 B1} C{C1}" << 2;
        // The children of A and B are not written, since they name their parent by key and their
        // level stays the same.
        QTest::newRow("subir en el primer nivel") << "subir" << "B" << "" << "B{B1 B2} A{A1 A2 A3{A31{A311}} A4 A5} C{C1}" << 2;
        // A dropped node lands right after its target. A3 goes from 3 to 2, A4 from 4 to 3 and A2
        // from 2 to 4, so 3 rows change while A1 and A5 keep their place.
        QTest::newRow("soltar A2 sobre A4") << "mover" << "A2" << "A4" << "A{A1 A3{A31{A311}} A4 A2 A5} B{B1 B2} C{C1}" << 3;
        QTest::newRow("soltar A4 sobre A1") << "mover" << "A4" << "A1" << "A{A1 A4 A2 A3{A31{A311}} A5} B{B1 B2} C{C1}" << 3;
        // A2 already follows A1, so the drop has nothing to write.
        QTest::newRow("soltar A2 sobre A1") << "mover" << "A2" << "A1" << sinCambio << 0;
        // Both parents are renumbered: A4 and A5 close the gap, B2 makes room, and A3 takes the
        // new parent, 4 rows in all. A31 and A311 are not written because A3 stays on level 2.
        QTest::newRow("tercer hijo sobre el primero de otro") << "mover" << "A3" << "B1"
                                                           << "A{A1 A2 A4 A5} B{B1 A3{A31{A311}} B2} C{C1}" << 4;
        // Now the level changes as well: A3, A31 and A311 each rise by one, A4 and A5 close the
        // gap and C moves from 3 to 4, which gives 6.
        QTest::newRow("junto a un nodo de nivel 1") << "mover" << "A3" << "B" << "A{A1 A2 A4 A5} B{B1 B2} A3{A31{A311}} C{C1}" << 6;
        // B goes below A31 next to A311, B1 and B2 follow to level 5, and C moves from 3 to 2: 4
        // rows.
        QTest::newRow("hacia un nivel mas hondo") << "mover" << "B" << "A311" << "A{A1 A2 A3{A31{A311 B{B1 B2}}} A4 A5} C{C1}" << 4;
        QTest::newRow("el ultimo hijo se va") << "mover" << "C1" << "B2" << "A{A1 A2 A3{A31{A311}} A4 A5} B{B1 B2 C1} C" << 1;
        QTest::newRow("dentro de si mismo") << "mover" << "A" << "A311" << sinCambio << 0;
        QTest::newRow("la raiz arrastrada") << "mover" << "" << "A1" << sinCambio << 0;
        QTest::newRow("sobre la raiz") << "mover" << "A1" << "" << sinCambio << 0;
        QTest::newRow("sobre si mismo") << "mover" << "A1" << "A1" << sinCambio << 0;
        // One deletion plus the new Orden of A3, A4 and A5.
        QTest::newRow("eliminar el segundo") << "eliminar" << "A2" << "" << "A{A1 A3{A31{A311}} A4 A5} B{B1 B2} C{C1}" << 4;
        QTest::newRow("eliminar con hijos") << "eliminar" << "A3" << "" << sinCambio << 0;
        QTest::newRow("agregar bajo un contenedor") << "agregar" << "A3" << "" << "A{A1 A2 A3{A31{A311} N} A4 A5} B{B1 B2} C{C1}" << 1;
        QTest::newRow("agregar en el primer nivel") << "agregar" << "" << "" << "A{A1 A2 A3{A31{A311}} A4 A5} B{B1 B2} C{C1} N" << 1;
        // Adding below a function takes two changes, against one below the container A3.
        QTest::newRow("agregar bajo una funcion") << "agregar" << "A1" << "" << "A{A1{N} A2 A3{A31{A311}} A4 A5} B{B1 B2} C{C1}" << 2;
    }
    void operaciones()
    {
        QFETCH(QString, op);
        QFETCH(QString, clave);
        QFETCH(QString, destino);
        QFETCH(QString, esperado);
        QFETCH(int, cambios);
        const ArbolMenu m = base();
        const QVector<CambioSeg> c = operar(m, op, clave, destino);
        // The count is compared before the tree, so a needless write fails the row even when the
        // resulting tree is right.
        QCOMPARE(int(c.size()), cambios);
        ArbolMenu d = m;
        d.aplicar(c);
        QCOMPARE(describir(d), esperado);
        QCOMPARE(invariantes(d), QString());
    }

    void numeros_de_nodo()
    {
        const ArbolMenu m = base();
        // A delete lowers the NumNodo of the later siblings created after it, and of no other row.
        ArbolMenu d = m;
        // A2 held 4, so A3, A4 and A5 go from 5, 6 and 7 to 4, 5 and 6. A31 keeps 8 although it is
        // larger, as it is no sibling of A2.
        d.aplicar(m.eliminar(QStringLiteral("A2")));
        QCOMPARE(d.fila(QStringLiteral("A1"))->NumNodo, 3);
        QCOMPARE(d.fila(QStringLiteral("A3"))->NumNodo, 4);
        QCOMPARE(d.fila(QStringLiteral("A5"))->NumNodo, 6);
        QCOMPARE(d.fila(QStringLiteral("A31"))->NumNodo, 8);
        QCOMPARE(d.fila(QStringLiteral("B1"))->NumNodo, 10);
        // A new node: the largest NumNodo + 1, its parent's level + 1, last among its siblings.
        const QVector<CambioSeg> c = m.agregar(QStringLiteral("A31"), fila(0, 0, "", "N", 0, "S"), {4});
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].tipo, CambioSeg::Insertar);
        // C1 holds the largest number, 13.
        QCOMPARE(c[0].fila.NumNodo, 14);
        QCOMPARE(c[0].fila.Nivel, 4);
        QCOMPARE(c[0].fila.NodoPadre, QStringLiteral("A31"));
        QCOMPARE(c[0].fila.Orden, 2);
        QCOMPARE(c[0].opciones, std::optional<QVector<int>>(QVector<int>{})); // a container has no options
        // The first node of an empty tree.
        const QVector<CambioSeg> p = ArbolMenu().agregar(QString(), fila(0, 0, "", "mnu", 0, "S"), {});
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].fila, (FilaSeg{1, 1, QStringLiteral("0"), QStringLiteral("mnu"), QStringLiteral("mnu"), 0, QString(), 1,
                                     QStringLiteral("S")}));
        // A key in use without regard to case is refused.
        QVERIFY(m.agregar(QStringLiteral("A"), fila(0, 0, "", "a1", 0), {}).isEmpty());
    }

    void relevelado_de_subarbol()
    {
        const ArbolMenu m = base();
        ArbolMenu d = m;
        // A3 goes from level 2 to 1, and the nodes below it must rise by the same step: A31 from 3
        // to 2, A311 from 4 to 3.
        d.aplicar(m.mover(QStringLiteral("A3"), QStringLiteral("B")).cambios);
        QCOMPARE(d.fila(QStringLiteral("A3"))->Nivel, 1);
        QCOMPARE(d.fila(QStringLiteral("A3"))->NodoPadre, QStringLiteral("0"));
        QCOMPARE(d.fila(QStringLiteral("A31"))->Nivel, 2);
        QCOMPARE(d.fila(QStringLiteral("A311"))->Nivel, 3);
        d = m;
        d.aplicar(m.mover(QStringLiteral("B"), QStringLiteral("A311")).cambios);
        QCOMPARE(d.fila(QStringLiteral("B"))->Nivel, 4);
        QCOMPARE(d.fila(QStringLiteral("B2"))->Nivel, 5); // deeper than the tree ever was
        // A container whose last child left stays a container.
        d = m;
        d.aplicar(m.mover(QStringLiteral("C1"), QStringLiteral("B2")).cambios);
        QCOMPARE(d.fila(QStringLiteral("C"))->EsPadre, QStringLiteral("S"));
        // The refusals.
        QCOMPARE(m.mover(QStringLiteral("A"), QStringLiteral("A311")).resultado, ResultadoMovida::DentroDeSiMismo);
        QCOMPARE(m.mover(QString(), QStringLiteral("A1")).resultado, ResultadoMovida::RaizArrastrada);
        QCOMPARE(m.mover(QStringLiteral("A1"), QString()).resultado, ResultadoMovida::SobreLaRaiz);
        QCOMPARE(m.mover(QStringLiteral("A1"), QStringLiteral("A1")).resultado, ResultadoMovida::Nada);
    }

    void huecos_huerfanos_y_circulos()
    {
        // Stored gaps (10, 11, 90) are closed by the first write under that parent.
        const ArbolMenu m({fila(1, 1, "0", "P", 1, "S"), fila(2, 2, "P", "X", 10), fila(2, 3, "P", "Y", 11),
                           fila(2, 4, "P", "Z", 90), fila(2, 5, "0", "H", 1), fila(3, 6, "nadie", "W", 1),
                           fila(3, 7, "K2", "K1", 1), fila(3, 8, "K1", "K2", 1)});
        // No row may drop out of sight. W names a parent that does not exist and is shown on the
        // first level, after the true first-level nodes; K1 and K2 name each other, so the circle
        // is cut at K1 and K2 stays below it.
        QCOMPARE(describir(m), QStringLiteral("P{X Y Z} H W K1{K2}"));
        FilaSeg n = fila(0, 0, "", "N", 0);
        n.Forma = QStringLiteral("frmN");
        ArbolMenu d = m;
        // X, Y and Z go from 10, 11 and 90 to 1, 2 and 3, and the new node takes 4.
        d.aplicar(m.agregar(QStringLiteral("P"), n, {}));
        QCOMPARE(d.fila(QStringLiteral("X"))->Orden, 1);
        QCOMPARE(d.fila(QStringLiteral("Z"))->Orden, 3);
        QCOMPARE(d.fila(QStringLiteral("N"))->Orden, 4);
        // Moving within the parent with gaps numbers it too.
        d = m;
        d.aplicar(m.subir(QStringLiteral("Z")));
        // The first 11 characters cover the children of P and H, the part this move concerns.
        QCOMPARE(describir(d).left(11), QStringLiteral("P{X Z Y} H "));
        QCOMPARE(d.fila(QStringLiteral("Y"))->Orden, 3);
    }

    void modificar_nodo()
    {
        const ArbolMenu m = base();
        // A node with children stays a container; a container carries no options.
        FilaSeg f = fila(0, 0, "", "A3", 0, "N");
        f.NomNodo = QStringLiteral("Otro");
        f.Forma = QStringLiteral("frmX");
        // The row asks for a function with a form and two options, but A3 has A31 below it, so all
        // three requests are overridden and only the caption is taken.
        QVector<CambioSeg> c = m.modificar(f, {1, 2});
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].fila.EsPadre, QStringLiteral("S"));
        QCOMPARE(c[0].fila.Forma, QString());
        QCOMPARE(c[0].fila.NomNodo, QStringLiteral("Otro"));
        QCOMPARE(*c[0].opciones, QVector<int>());
        // A separator: caption "_", no form; key, level, parent, numbers and order kept.
        f = fila(0, 0, "", "A2", 0, "N");
        f.NomNodo = QStringLiteral("_");
        f.Forma = QStringLiteral("frmX");
        f.Imagen = 3;
        c = m.modificar(f, {5});
        // The separator loses its form yet keeps option 5 and the new picture 3. Level 2, number 4
        // and Orden 2 come from the stored row, not from the zeros passed in.
        QCOMPARE(c[0].fila, (FilaSeg{2, 4, QStringLiteral("A"), QStringLiteral("A2"), QStringLiteral("_"), 3, QString(), 2,
                                     QStringLiteral("N")}));
        QCOMPARE(*c[0].opciones, QVector<int>{5});
        QVERIFY(m.modificar(fila(0, 0, "", "nada", 0), {}).isEmpty());
    }

    void nombre_fisico_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("digito al comienzo") << "1abc" << "abc";
        QTest::newRow("espacio y dolar") << "a b$c" << "abc";
        QTest::newRow("solo digitos") << "123" << "";
        QTest::newRow("digito despues") << "mnu_2" << "mnu_2";
        // Digits still count as leading after a blank: " 12 " goes first, then the blank between x
        // and y.
        QTest::newRow("pegado con blancos") << " 12 x y" << "xy";
    }
    void nombre_fisico()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, queda);
        QCOMPARE(limpiarNombreFisico(tecleado), queda);
    }

    void marcas_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("clic");
        QTest::addColumn<QString>("despues");
        // Marking goes upwards: the option marks F, and F marks S1 and S.
        QTest::newRow("opcion de nivel 3 marca su camino") << "" << "F$2" << "S S1 F F$2";
        QTest::newRow("marcar un contenedor no marca sus hijos") << "" << "S1" << "S S1";
        // Unmarking the last marked option of F unmarks F too, but the containers above keep their
        // marks.
        QTest::newRow("la unica opcion marcada") << "S S1 F F$1" << "F$1" << "S S1";
        QTest::newRow("queda otra opcion") << "S S1 F F$1 F$2" << "F$1" << "S S1 F F$2";
        // Unmarking goes downwards through the whole subtree, both branches with their options; T
        // lies outside it and stays.
        QTest::newRow("un contenedor marcado") << "S T S1 G G$6 F F$1 F$2" << "S" << "T";
        QTest::newRow("un nodo desmarca sus opciones") << "S G G$1 G$6" << "G" << "S";
        QTest::newRow("unico marcado de nivel 1") << "T" << "T" << "";
        QTest::newRow("la raiz no marca") << "" << "" << "";
        // S gets its mark and nothing below it is repaired: F remains unmarked above its marked
        // option.
        QTest::newRow("opcion guardada bajo nodo sin marca") << "S1 F$1" << "S" << "S S1 F$1";
    }
    void marcas()
    {
        QFETCH(QString, antes);
        QFETCH(QString, clic);
        QFETCH(QString, despues);
        ArbolDerechos a = derechosBase();
        poner(a, antes);
        // Confirms the starting marks before the click. The text must list the keys in index
        // order, or this comparison fails.
        QCOMPARE(marcados(a), antes);
        a.alternar(clic.isEmpty() ? 0 : a.indice(clic));
        QCOMPARE(marcados(a), despues);
    }

    void todas_y_lo_que_se_guarda()
    {
        ArbolDerechos a = derechosBase();
        QCOMPARE(a.cantidad(), 11); // root, 5 nodes, 5 options (the container lists none)
        QCOMPARE(a.nodo(a.indice(QStringLiteral("G$10"))).titulo, QStringLiteral("Salir"));
        a.marcarTodas();
        QCOMPARE(a.derechos().nodos, (QStringList{"S", "T", "S1", "G", "F"}));
        QCOMPARE(a.derechos().opciones.size(), 5);
        a.desmarcarTodas();
        QCOMPARE(marcados(a), QString());
        QCOMPARE(a.derechos(), DerechosGrupo());
        // A marked node under an unmarked parent is not saved, nor are its
        // options; a node under a marked parent is. The option's code is
        // what follows the last "$".
        poner(a, QStringLiteral("S1 F F$2 G G$10 T"));
        // Only the direct parent counts. S1 is dropped because S is unmarked, but F is kept
        // because S1 carries a mark; G goes with its option, and T needs no parent.
        const DerechosGrupo d = a.derechos();
        QCOMPARE(d.nodos, (QStringList{"T", "F"}));
        QCOMPARE(d.opciones, (QVector<QPair<QString, int>>{{"F", 2}}));
        poner(a, QStringLiteral("S G G$10 G$6"));
        // The order comes from the tree and not from the loaded text, and it is numeric: 6 before
        // 10.
        QCOMPARE(a.derechos().opciones, (QVector<QPair<QString, int>>{{"G", 6}, {"G", 10}}));
    }

    void nodos_fijos()
    {
        ArbolDerechos a = derechosBase();
        // Fixing a node marks it, its path and all its options.
        a.fijar({QStringLiteral("F")});
        QCOMPARE(marcados(a), QStringLiteral("S S1 F F$1 F$2"));
        // None of these four calls may remove a fixed mark, whether it starts at an ancestor, at
        // an option or from the whole tree.
        a.alternar(a.indice(QStringLiteral("S")));
        a.alternar(a.indice(QStringLiteral("F$1")));
        a.desmarcarTodas();
        a.limpiar();
        QCOMPARE(marcados(a), QStringLiteral("S S1 F F$1 F$2"));
        a.alternar(a.indice(QStringLiteral("G$6")));
        QCOMPARE(marcados(a), QStringLiteral("S S1 G G$6 F F$1 F$2"));
        // An empty list releases the fixed nodes, after which desmarcarTodas clears them like the
        // rest.
        a.fijar({});
        a.desmarcarTodas();
        QCOMPARE(marcados(a), QString());
    }
};

LIBRANTA_TEST(PruebaModelos)
#include "modelos_test.moc"
