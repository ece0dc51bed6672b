/*
 * Replays user actions on the account editor against an in-memory chart and compares what the
 * editor then exposes with what is expected. PlanCuentas holds the data and hands the editor its
 * query callbacks, and sembrar fills it with the fixture. Each entry of casos() has an optional
 * setup, an event and a check, and transiciones runs it on a new chart and a new editor, so cases
 * share only the message recorder. A check returns an empty string or the text of the first
 * condition that failed. The chart has to be filled and the code structure set before the first
 * click, because a click reads the account and splits its code.
 */
#include <QMap>

#include "accounts/editorcuenta.h"
#include "services/mensajes.h"
#include "testkit/prueba.h"

using namespace lib;

namespace {

// A small chart held in memory, and a lookup list that answers from a
// queue (and records what it was asked).
struct PlanCuentas {
    // Keyed by the full code without separators and matched exactly: "4705010001" is found, the
    // same code with a trailing blank is not.
    QMap<QString, DatosCuenta> cuentas;
    // Split rows by account code. An account without an entry simply has no rows, since centrosDe
    // reads with value().
    QMap<QString, QVector<FilaCentroCosto>> centros;
    QMap<QString, QVector<FilaConcepto>> conceptos;
    // Also matched exactly, so "*" is an ordinary key here and not a wildcard.
    QMap<QString, QString> terceros{{QStringLiteral("*"), QStringLiteral("NINGUNO")},
                                    {QStringLiteral("J-1"), QStringLiteral("BANCO UNO")}};
    // Keys must be upper case, because buscarCentro raises the code it is asked for before looking
    // it up; a lower-case key would never be found.
    QMap<QString, QString> catalogoCentros{{QStringLiteral("ADM"), QStringLiteral("ADMINISTRACION")},
                                           {QStringLiteral("VEN"), QStringLiteral("VENTAS")}};
    // Unlike the cost centres, these codes are looked up just as they were typed.
    QMap<QString, QString> catalogoConceptos{{QStringLiteral("001"), QStringLiteral("HONORARIOS")},
                                             {QStringLiteral("002"), QStringLiteral("FLETES")}};
    // Each call of catalogo takes one answer from the front. A case has to queue its answer before
    // the event that opens the list; with nothing queued the list returns an empty row.
    QList<QStringList> respuestas; // the lookup list's answers, in order
    // transiciones empties this after the setup, so a check sees only the lists opened by the
    // event itself.
    QStringList listas;            // the statements it was shown

    // Adds the account or replaces the one with the same code. The result refers to the entry
    // inside the map, not to the local copy, so a caller can go on to set further fields, as
    // sembrar does for the detail account.
    DatosCuenta& agregar(const QString& codigo, int nivel, bool padre, const QString& nombre = QString())
    {
        DatosCuenta d;
        d.Codigo = codigo;
        d.Nombre = nombre.isEmpty() ? QStringLiteral("CUENTA ") + codigo : nombre;
        d.Nivel = nivel;
        d.EsPadre = padre;
        // A level 1 account has no parent to derive, so it gets "0", the same parent code the
        // first case expects from the editor for a new account at the root.
        d.CodigoPadre = nivel == 1 ? QStringLiteral("0") : EstructuraCodigo(10).padreDe(codigo);
        // The assignment stores the copy and yields the map's own entry, which outlives this
        // function; returning d itself would leave a dangling reference.
        return cuentas[codigo] = d;
    }

    // The callbacks keep a pointer to this object and read its maps when they are called, not now.
    // The chart must therefore outlive the editor and stay where it is, and a case may still
    // change accounts or queue answers after the editor has been built.
    ConsultasEditor consultas()
    {
        ConsultasEditor q;
        // The contains() test comes first because operator[] on a non-const QMap would insert an
        // empty account for an unknown code, and later lookups would then find it.
        q.leerCuenta = [this](const QString& k) -> std::optional<DatosCuenta> {
            if (!cuentas.contains(k))
                return std::nullopt;
            return cuentas[k];
        };
        // value() gives an empty list for an unknown code and, unlike operator[], adds nothing to
        // the map.
        q.centrosDe = [this](const QString& k) { return centros.value(k); };
        q.conceptosDe = [this](const QString& k) { return conceptos.value(k); };
        // Passes on EsPadre along with the name, which lets the editor tell a master from a detail
        // account: 110501 is found but refused as a linked account, while 4705010001 is accepted.
        q.buscarCuenta = [this](const QString& k) -> std::optional<CuentaHallada> {
            if (!cuentas.contains(k))
                return std::nullopt;
            return CuentaHallada{cuentas[k].Nombre, cuentas[k].EsPadre};
        };
        q.buscarTercero = [this](const QString& k) -> std::optional<QString> {
            if (!terceros.contains(k))
                return std::nullopt;
            return terceros[k];
        };
        // Ignores case and answers with the upper-case code, so "adm" gives ADM, ADMINISTRACION
        // and an empty percentage. The percentage belongs to the account's split, not to the
        // catalogue, and is left for the user to type.
        q.buscarCentro = [this](const QString& k) -> std::optional<FilaCentroCosto> {
            if (!catalogoCentros.contains(k.toUpper()))
                return std::nullopt;
            return FilaCentroCosto{k.toUpper(), catalogoCentros[k.toUpper()], QString()};
        };
        q.buscarConcepto = [this](const QString& k) -> std::optional<FilaConcepto> {
            if (!catalogoConceptos.contains(k))
                return std::nullopt;
            return FilaConcepto{k, catalogoConceptos[k]};
        };
        // Stands in for the lookup window: it notes the statement, ignores the parameters and
        // answers from the queue. The isEmpty() test is needed because takeFirst() must not be
        // called on an empty list.
        q.catalogo = [this](const QString& sql, const QVariantList&) {
            listas << sql;
            return respuestas.isEmpty() ? QStringList() : respuestas.takeFirst();
        };
        // No SQL is run in these tests; a statement that reaches catalogo is only recorded as
        // text.
        q.sqlConceptos = QStringLiteral("SELECT Codigo, Descripcion FROM CONCEPTORET");
        return q;
    }
};

// The fixture chart: 1 / 11 / 1105 / 110501 (with sub-accounts) /
// 1105010001 (a detail account with a split, a concept, inflation and
// bank data), 110502 (childless master) and the adjustment accounts.
void sembrar(PlanCuentas& p)
{
    // The codes grow by 1, 1, 2, 2 and 4 digits per level, so 1105010001 splits into 1, 1, 05, 01
    // and 0001. The segment checks in the table rely on these widths.
    p.agregar(QStringLiteral("1"), 1, true, QStringLiteral("ACTIVO"));
    p.agregar(QStringLiteral("11"), 2, true, QStringLiteral("DISPONIBLE"));
    p.agregar(QStringLiteral("1105"), 3, true, QStringLiteral("CAJA"));
    p.agregar(QStringLiteral("110501"), 4, true, QStringLiteral("CAJA GENERAL"));
    // Has no accounts below it, which makes it the level 4 account whose detail switch can be
    // edited under Modificar; 110501 is its counterpart with sub-accounts.
    p.agregar(QStringLiteral("110502"), 4, true, QStringLiteral("CAJA CHICA"));
    // The cases reach these two only as linked accounts, by direct lookup, so the masters above
    // them need not be in the chart.
    p.agregar(QStringLiteral("4705010001"), 5, false, QStringLiteral("AJUSTE"));
    p.agregar(QStringLiteral("4705010002"), 5, false, QStringLiteral("CORRECCION"));
    // A reference to the stored account: the assignments below change the chart itself, and a copy
    // here would lose them.
    DatosCuenta& d = p.agregar(QStringLiteral("1105010001"), 5, false, QStringLiteral("CAJA PRINCIPAL"));
    d.CentroDeCosto = 1;
    d.ManejaReteFuente = 1;
    d.AjusteInflacion = 1;
    // The trailing blank matters. The display case expects the code without it and the name AJUSTE
    // beside it, and the exact lookup finds that name only once the code has been trimmed.
    d.CuentaAjuste = QStringLiteral("4705010001 ");
    d.CuentaCorrMonetAjust = QStringLiteral("4705010002");
    // Bank, third party, transfer and account number form a chain of dependent fields. All four
    // are filled here so that clearing the bank flag has something to clear at each step.
    d.CuentaBanco = 1;
    d.TerceroBanco = QStringLiteral("J-1");
    d.TransferenciaElectronica = 1;
    d.NumeroCuenta = QStringLiteral("01020123450000012345");
    // Two different values, neither of them 0, so a check can tell the purchase role from the
    // sales role and both from an account without a role.
    d.CuentaLibroCompras = 2;
    d.CuentaLibroVentas = 7;
    d.Status = 0;
    // Percentages are held as text. 60 and 40 add up to 100, which the editor shows as "100.00"; a
    // row added during a test becomes row 3.
    p.centros[QStringLiteral("1105010001")] = {{QStringLiteral("ADM"), QStringLiteral("ADMINISTRACION"), QStringLiteral("60")},
                                              {QStringLiteral("VEN"), QStringLiteral("VENTAS"), QStringLiteral("40")}};
    // With 001 already in row 1, entering it again in row 2 is a repeat, while 002 is still free.
    p.conceptos[QStringLiteral("1105010001")] = {{QStringLiteral("001"), QStringLiteral("HONORARIOS")}};
}

// Describes the clicked tree node by what the caller says, without looking at the chart. The hijos
// argument has to be right for the case, since the detail switch and Eliminar depend on it: 110501
// is passed with true, 110502 with the default false.
NodoElegido nodo(const QString& codigo, bool hijos = false, bool detalle = false)
{
    return NodoElegido::cuenta(codigo, hijos, detalle);
}

// True only when each flag has the wanted state. Passing false therefore asks that every flag be
// locked, which is stronger than the negation of passing true, where a single locked flag would be
// enough.
bool banderasHabilitadas(const EditorCuenta& m, bool si)
{
    // Walks the flags by number, which needs Bandera to run from 0 to kBanderas - 1 without gaps.
    for (int b = 0; b < kBanderas; ++b)
        if (m.bandera(Bandera(b)).habilitada != si)
            return false;
    return true;
}

// One row of the transition table: where the window stands, what happens,
// and what must hold afterwards (empty when it does).
struct Caso {
    // UTF-8 text, used both as the name of the data row and at the front of the failure message.
    // Keep it distinct, so that one case can be picked out and run by name.
    const char* nombre;
    // May be null when the event starts from a fresh editor. It gets the chart as well, so it can
    // alter an account before the click that reads it or queue a lookup answer.
    std::function<void(EditorCuenta&, PlanCuentas&)> antes;
    // Must be set, as the runner calls it without testing for null.
    std::function<void(EditorCuenta&, PlanCuentas&)> evento;
    // Receives const references so that a check cannot disturb what it inspects. The two checks
    // that call a non-const tomar method cast the const away, which is valid because the runner's
    // editor is not a const object.
    std::function<QString(const EditorCuenta&, const PlanCuentas&)> despues;
};

// Returns from the enclosing function with the condition's own text, so it works only where a
// QString is returned, and conditions after the first failure are not evaluated. The do/while
// makes it a single statement, usable as the body of a loop without braces. A check has to end
// with return QString() to report success.
#define EXIGIR(cond)                                                                                                   \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            return QStringLiteral(#cond);                                                                              \
    } while (0)

// Built on the first call and then kept, so the index stored by transiciones_data still names the
// same case in transiciones. The lambdas capture nothing, hence no state passes from one case to
// another through the table.
const QList<Caso>& casos()
{
    static const QList<Caso> t = {
        // ---- Nuevo by level (and at the root)
        {"Nuevo en la raiz: una cuenta de nivel 1",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(NodoElegido::raiz()); },
         [](EditorCuenta& m, PlanCuentas&) { m.Nuevo(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // From the root, level 0, Nuevo moves to level 1. accion() is 1 while an account is
             // being created, 2 while one is modified and 0 when nothing is being edited.
             EXIGIR(m.nivel() == 1 && m.accion() == 1);
             EXIGIR(m.segmento(1).habilitada && !m.segmento(2).habilitada);
             // A level 1 account can only be a master, so the detail switch is off and locked, and
             // the flags, which belong to detail accounts, are locked with it.
             EXIGIR(!m.detalle().marcada && !m.detalle().habilitada && banderasHabilitadas(m, false));
             EXIGIR(m.nombre().habilitada && m.nombre().texto.isEmpty() && !m.marco(Marco::Arbol));
             EXIGIR(m.entrada().codigoPadre == QStringLiteral("0"));
             return QString();
         }},
        {"Nuevo bajo nivel 1: el segundo segmento",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Nuevo(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The parent's part of the code is copied and locked, and only the segment of the new
             // level can be typed: under 1 that is segment 2.
             EXIGIR(m.nivel() == 2 && m.segmento(1).texto == QStringLiteral("1") && !m.segmento(1).habilitada);
             // Below the root the name box starts with the parent's name instead of empty.
             EXIGIR(m.segmento(2).habilitada && m.nombre().texto == QStringLiteral("ACTIVO"));
             EXIGIR(!m.detalle().marcada && !m.detalle().habilitada && banderasHabilitadas(m, false));
             EXIGIR(!m.marco(Marco::LibroC) && !m.marco(Marco::LibroV));
             return QString();
         }},
        {"Nuevo bajo nivel 2: maestra",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("11"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Nuevo(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The parent 11 fills segments 1 and 2 with "1" each, which leaves segment 3 to type.
             EXIGIR(m.nivel() == 3 && m.segmento(2).texto == QStringLiteral("1") && m.segmento(3).habilitada);
             EXIGIR(!m.detalle().habilitada);
             return QString();
         }},
        {"Nuevo bajo nivel 3: el interruptor queda editable",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1105"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Nuevo(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The parent 1105 splits into 1, 1 and 05; the leading zero has to survive the split.
             EXIGIR(m.nivel() == 4 && m.segmento(3).texto == QStringLiteral("05") && m.segmento(4).habilitada);
             // Level 4 is where the user chooses between master and detail. The switch starts off
             // but can be changed, and the flags stay locked until it is turned on.
             EXIGIR(!m.detalle().marcada && m.detalle().habilitada && banderasHabilitadas(m, false));
             return QString();
         }},
        {"Nuevo bajo nivel 4: detalle, banderas y libros abiertos",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("110501"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Nuevo(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // At level 5 there is no choice left: the account is a detail account, so the switch
             // is on and locked, and flags and books are open from the start.
             EXIGIR(m.nivel() == 5 && m.segmento(4).texto == QStringLiteral("01") && m.segmento(5).habilitada);
             EXIGIR(m.detalle().marcada && !m.detalle().habilitada && banderasHabilitadas(m, true));
             // The status stays locked for a new account; it opens only when an existing detail
             // account is modified.
             EXIGIR(m.marco(Marco::LibroC) && m.marco(Marco::LibroV) && !m.statusHabilitado());
             return QString();
         }},
        // ---- Modificar on each kind
        {"Modificar nivel 1: interruptor bloqueado",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Modificar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Modifying opens the name but never the code here: segment 1 stays locked. The tree
             // is locked too, so the selection cannot move away during the edit.
             EXIGIR(m.accion() == 2 && !m.detalle().habilitada && m.nombre().habilitada);
             EXIGIR(!m.segmento(1).habilitada && banderasHabilitadas(m, false));
             EXIGIR(!m.marco(Marco::LibroC) && !m.statusHabilitado() && !m.marco(Marco::Arbol));
             return QString();
         }},
        {"Modificar nivel 3: interruptor bloqueado",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1105"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Modificar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(!m.detalle().habilitada);
             return QString();
         }},
        {"Modificar nivel 4 sin subcuentas: interruptor editable",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("110502"))); },
         [](EditorCuenta& m, PlanCuentas&) { m.Modificar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // A level 4 account without sub-accounts may still become a detail account, so its
             // switch is open; the flags wait until it has been turned on.
             EXIGIR(m.detalle().habilitada && !m.detalle().marcada && banderasHabilitadas(m, false));
             return QString();
         }},
        {"Modificar nivel 4 con subcuentas: interruptor bloqueado",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("110501"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Modificar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Same level as the case before, but the node has sub-accounts, and that alone locks
             // the switch.
             EXIGIR(!m.detalle().habilitada);
             return QString();
         }},
        {"Modificar detalle: banderas, libros, status, listas y cuentas abiertos",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1105010001"), false, true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.Modificar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The switch is on and still locked, as level 5 accounts are always detail, yet the
             // flags it governs are open.
             EXIGIR(!m.detalle().habilitada && m.detalle().marcada && banderasHabilitadas(m, true));
             EXIGIR(m.marco(Marco::LibroC) && m.marco(Marco::LibroV) && m.statusHabilitado());
             // The grid buttons are open at once because the fixture has both list flags set and
             // rows in both lists.
             EXIGIR(m.boton(BotonGrilla::Agregar) && m.boton(BotonGrilla::Quitar) && m.boton(BotonGrilla::Modificar));
             EXIGIR(m.boton(BotonGrilla::AgregarC) && m.boton(BotonGrilla::QuitarC));
             EXIGIR(m.marco(Marco::Ajuste) && m.codigo(Vinculada::Ajuste).habilitada);
             // Each frame follows its own flag: the fixture sets the adjustment flag but not
             // depreciation, so only the first group of boxes opens.
             EXIGIR(!m.marco(Marco::Depreciacion) && !m.codigo(Vinculada::Gastos).habilitada);
             EXIGIR(m.marco(Marco::CuentaBanco) && m.codigo(Vinculada::Tercero).habilitada);
             EXIGIR(m.bandera(Bandera::Transferencia).habilitada && m.numeroCuenta().habilitada);
             return QString();
         }},
        {"Modificar detalle sin banco: la transferencia bloqueada",
         [](EditorCuenta& m, PlanCuentas& p) {
             // The change must precede the click, since the editor reads the account when the node
             // is clicked. TransferenciaElectronica stays at 1, which gives an account with a
             // transfer but no bank.
             p.cuentas[QStringLiteral("1105010001")].CuentaBanco = 0;
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.Modificar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Loading does not correct the stored combination: the transfer stays marked and is
             // merely locked. The number box follows the transfer mark and not the bank flag, so
             // it is open. Clearing the bank flag by hand is different, as it also clears the
             // transfer.
             EXIGIR(m.bandera(Bandera::Transferencia).marcada && !m.bandera(Bandera::Transferencia).habilitada);
             EXIGIR(!m.codigo(Vinculada::Tercero).habilitada && m.numeroCuenta().habilitada);
             return QString();
         }},
        // ---- the detail switch both ways
        {"Interruptor marcado en una cuenta nueva de nivel 4",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105"), true));
             m.Nuevo();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarDetalle(true); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Turning the switch on opens the flags and both book frames in one step, the same
             // state a new level 5 account starts in.
             EXIGIR(banderasHabilitadas(m, true) && m.marco(Marco::LibroC) && m.marco(Marco::LibroV));
             return QString();
         }},
        {"Interruptor desmarcado: banderas, cuentas y libros vuelven a cero",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105"), true));
             m.Nuevo();
             // The order of this setup follows the dependencies: flags open only once the switch
             // is on, a linked code needs its flag, and the transfer needs the bank.
             m.fijarDetalle(true);
             m.fijarBandera(Bandera::Ajuste, true);
             m.teclearCodigo(Vinculada::Ajuste, QStringLiteral("4705010001"));
             m.fijarBandera(Bandera::CuentaBanco, true);
             m.fijarBandera(Bandera::Transferencia, true);
             m.teclearNumeroCuenta(QStringLiteral("0102"));
             m.fijarBandera(Bandera::Documentos, true);
             m.elegirLibroCompras(3);
             m.elegirLibroVentas(5);
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarDetalle(false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Both parts matter: a flag that is locked but still marked would keep its value in
             // an account that is now a master.
             for (int b = 0; b < kBanderas; ++b)
                 EXIGIR(!m.bandera(Bandera(b)).marcada && !m.bandera(Bandera(b)).habilitada);
             EXIGIR(m.codigo(Vinculada::Ajuste).texto.isEmpty() && m.numeroCuenta().texto.isEmpty());
             // 0 is the value for no role, so the 3 and 5 chosen in the setup must be gone, not
             // just hidden with the frames.
             EXIGIR(m.libroCompras() == 0 && m.libroVentas() == 0 && !m.marco(Marco::LibroC));
             EXIGIR(!m.codigo(Vinculada::Ajuste).amarilla);
             return QString();
         }},
        {"Interruptor desmarcado con centros: No deja la bandera marcada y bloqueada",
         [](EditorCuenta& m, PlanCuentas&) {
             // 110502 is used because its switch can be edited under Modificar; at level 5 it is
             // locked.
             m.clicNodo(nodo(QStringLiteral("110502")));
             m.Modificar();
             m.fijarDetalle(true);
             m.fijarBandera(Bandera::CentroCosto, true);
             m.agregarCentro();
             // Puts one row in the list. With an empty list the editor asks nothing, and there
             // would be no question to answer with No.
             m.enterCentro(1, 1, QStringLiteral("ADM"));
             Mensajes::responderCon({BtnNo, BtnSi});
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarDetalle(false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The answer No saves the row and the flag's mark but does not stop the switch: the
             // account becomes a master, and the flag ends up marked and locked at the same time.
             EXIGIR(!m.detalle().marcada && m.bandera(Bandera::CentroCosto).marcada);
             EXIGIR(!m.bandera(Bandera::CentroCosto).habilitada && !m.boton(BotonGrilla::Agregar));
             EXIGIR(m.centros().filasConDatos() == 1);
             return QString();
         }},
        // ---- the two questions
        {"Quitar centros: Si vacia y bloquea la lista",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             // Answers are queued before the event, because the question is asked and answered
             // within the call to fijarBandera.
             Mensajes::responderCon({BtnSi});
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::CentroCosto, false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // last() needs at least one recorded message, so this line relies on the question
             // having been asked.
             const Mensaje& q = Mensajes::registrados().last();
             EXIGIR(q.texto == cuenta::MsgQuitarCentros && q.titulo == cuenta::TituloQuitar);
             // No is the default button, so confirming without a choice keeps the rows.
             EXIGIR(q.botones == (BtnSi | BtnNo) && q.porDefecto == BtnNo && q.icono == Icono::Pregunta);
             EXIGIR(m.centros().filasConDatos() == 0 && !m.boton(BotonGrilla::Agregar) && !m.boton(BotonGrilla::Quitar));
             // Grid positions are given as column first, then row: this is the percentage column
             // of row 1.
             EXIGIR(!m.centros().abierta(3, 1));
             return QString();
         }},
        {"Quitar centros: No conserva la lista, Agregar disponible",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             Mensajes::responderCon({BtnNo});
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::CentroCosto, false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // After No the buttons are not what they were: Modificar had opened all three, and
             // now only Agregar is open although both rows are still there.
             EXIGIR(m.bandera(Bandera::CentroCosto).marcada && m.centros().filasConDatos() == 2);
             EXIGIR(m.boton(BotonGrilla::Agregar) && !m.boton(BotonGrilla::Quitar) && !m.boton(BotonGrilla::Modificar));
             return QString();
         }},
        {"Quitar conceptos: la pregunta lleva el titulo de centros; Si vacia",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             Mensajes::responderCon({BtnSi});
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::ReteFuente, false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(Mensajes::ultimoTexto() == cuenta::MsgQuitarConceptos);
             // The title is shared with the cost-centre question; only the text tells the two
             // apart.
             EXIGIR(Mensajes::registrados().last().titulo == cuenta::TituloQuitar);
             EXIGIR(m.conceptos().filasConDatos() == 0 && !m.boton(BotonGrilla::AgregarC));
             return QString();
         }},
        {"Quitar conceptos: No conserva la lista",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             Mensajes::responderCon({BtnNo});
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::ReteFuente, false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Works as for the cost centres: the mark returns, the row stays, and of the buttons
             // only AgregarC is open.
             EXIGIR(m.bandera(Bandera::ReteFuente).marcada && m.conceptos().filasConDatos() == 1);
             EXIGIR(m.boton(BotonGrilla::AgregarC) && !m.boton(BotonGrilla::QuitarC));
             return QString();
         }},
        {"Lista vacia: sin pregunta",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110502")));
             m.Modificar();
             m.fijarDetalle(true);
             m.fijarBandera(Bandera::CentroCosto, true);
             // Drops whatever the setup recorded, so that the empty register in the check speaks
             // for the event alone. The runner clears the lookup lists before the event but not
             // the messages.
             Mensajes::limpiarRegistro();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::CentroCosto, false); },
         [](const EditorCuenta&, const PlanCuentas&) {
             EXIGIR(Mensajes::registrados().isEmpty());
             return QString();
         }},
        // ---- bank and transfer chain, colours
        {"Banco desmarcado: transferencia desmarcada y bloqueada, numero vacio",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::CuentaBanco, false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Clearing the bank flag runs down the chain: the transfer is unmarked and locked,
             // and that in turn empties and locks the account number.
             EXIGIR(!m.bandera(Bandera::Transferencia).marcada && !m.bandera(Bandera::Transferencia).habilitada);
             EXIGIR(m.numeroCuenta().texto.isEmpty() && !m.numeroCuenta().habilitada);
             // The third party's name has to go with its code, or the window would show a name
             // that belongs to no code.
             EXIGIR(m.codigo(Vinculada::Tercero).texto.isEmpty() && m.nombreVinculada(Vinculada::Tercero).isEmpty());
             EXIGIR(!m.marco(Marco::CuentaBanco) && !m.codigo(Vinculada::Tercero).amarilla && !m.nombreTerceroAmarillo());
             return QString();
         }},
        {"Banco marcado editable: tercero y transferencia abiertos, en amarillo",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::CuentaBanco, true); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(m.marco(Marco::CuentaBanco) && m.codigo(Vinculada::Tercero).habilitada);
             EXIGIR(m.codigo(Vinculada::Tercero).amarilla && m.nombreTerceroAmarillo());
             // The bank flag only makes the transfer available. The number box stays locked until
             // the transfer itself is marked.
             EXIGIR(m.bandera(Bandera::Transferencia).habilitada && !m.numeroCuenta().habilitada);
             return QString();
         }},
        {"Ajuste marcado editable y desmarcado: color y cajas",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
             m.fijarBandera(Bandera::Ajuste, true);
             m.teclearCodigo(Vinculada::Ajuste, QStringLiteral("4705010001"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.fijarBandera(Bandera::Ajuste, false); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Unmarking undoes the three effects of marking together: the frame closes, the
             // colour goes and the typed code is emptied.
             EXIGIR(!m.marco(Marco::Ajuste) && !m.codigo(Vinculada::Ajuste).amarilla);
             EXIGIR(m.codigo(Vinculada::Ajuste).texto.isEmpty());
             return QString();
         }},
        {"Mostrar una cuenta de detalle: todo bloqueado, en amarillo, nombres llenos",
         nullptr,
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1105010001"), false, true)); },
         [](const EditorCuenta& m, const PlanCuentas& p) {
             EXIGIR(m.nivel() == 5 && m.segmento(5).texto == QStringLiteral("0001"));
             EXIGIR(m.detalle().marcada && !m.detalle().habilitada && banderasHabilitadas(m, false));
             // The colour follows the mark and not the lock: the box is yellow because the account
             // uses adjustment, while its frame stays closed because nothing is being edited.
             EXIGIR(m.codigo(Vinculada::Ajuste).amarilla && !m.marco(Marco::Ajuste));
             EXIGIR(m.codigo(Vinculada::Ajuste).texto == QStringLiteral("4705010001")); // trimmed
             EXIGIR(m.nombreVinculada(Vinculada::Ajuste) == QStringLiteral("AJUSTE"));
             EXIGIR(m.nombreVinculada(Vinculada::Tercero) == QStringLiteral("BANCO UNO"));
             EXIGIR(m.libroCompras() == 2 && m.libroVentas() == 7 && m.status() == 0);
             EXIGIR(m.numeroCuenta().texto == QStringLiteral("01020123450000012345") && !m.numeroCuenta().habilitada);
             // The total is computed on display from the text percentages, 60 + 40, and shown with
             // two decimals.
             EXIGIR(m.centros().filasConDatos() == 2 && m.textoTotalCentros() == QStringLiteral("100.00"));
             // The linked names come from direct lookups; merely showing an account must not open
             // a lookup list.
             EXIGIR(m.conceptos().filasConDatos() == 1 && p.listas.isEmpty());
             // Nuevo is closed because a detail account takes no accounts below it.
             EXIGIR(!m.barra(OpcionBarra::Nuevo) && m.barra(OpcionBarra::Modificar) && m.barra(OpcionBarra::Eliminar));
             return QString();
         }},
        {"Mostrar una maestra de seis digitos: Nuevo disponible; con subcuentas sin Eliminar",
         nullptr,
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("110501"), true)); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Clicking a node that has sub-accounts closes Eliminar. Nuevo is open because the
             // account is a master above the last level.
             EXIGIR(m.barra(OpcionBarra::Nuevo) && m.barra(OpcionBarra::Modificar) && !m.barra(OpcionBarra::Eliminar));
             // Without cost-centre rows the total reads "0.00", not an empty text.
             EXIGIR(m.textoTotalCentros() == QStringLiteral("0.00"));
             return QString();
         }},
        {"Buscar la misma cuenta: Eliminar disponible, pestaña 0",
         nullptr,
         [](EditorCuenta& m, PlanCuentas&) { m.buscado(nodo(QStringLiteral("110501"), true)); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Same node as in the previous case, but reached through a search, and here Eliminar
             // is open. The two ways of selecting an account do not share that rule.
             EXIGIR(m.barra(OpcionBarra::Eliminar) && m.barra(OpcionBarra::Nuevo));
             EXIGIR(const_cast<EditorCuenta&>(m).tomarPestana() == 0);
             return QString();
         }},
        {"Maestra guardada como detalle con subcuentas: imagen Maestra, sin Nuevo",
         [](EditorCuenta&, PlanCuentas& p) { p.cuentas[QStringLiteral("110501")].EsPadre = false; },
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("110501"), true, false)); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The node says master and the stored account says detail. The switch and Nuevo
             // follow the stored account, so the node's own detail argument does not decide them.
             EXIGIR(m.detalle().marcada && !m.barra(OpcionBarra::Nuevo));
             return QString();
         }},
        {"Clic en la raiz: nada a la vista, solo Nuevo",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1105010001"), false, true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(NodoElegido::raiz()); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The setup shows a fully filled detail account first, so anything the click on the
             // root failed to clear would appear in these conditions.
             EXIGIR(m.nivel() == 0 && m.nombreCuentaActual().isEmpty() && m.nombre().texto.isEmpty());
             EXIGIR(m.barra(OpcionBarra::Nuevo) && !m.barra(OpcionBarra::Modificar) && !m.barra(OpcionBarra::Eliminar));
             EXIGIR(m.centros().filasConDatos() == 0 && !m.detalle().marcada);
             return QString();
         }},
        // ---- book roles and status
        {"Libros: la opcion elegida es el valor guardado",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
         },
         [](EditorCuenta& m, PlanCuentas&) {
             m.elegirLibroCompras(4);
             m.elegirLibroVentas(9);
             m.elegirLibroVentas(42); // no such option
         },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The 42 leaves the earlier 9 in place; an unknown option is neither stored nor
             // turned into 0.
             EXIGIR(m.entrada().libroCompras == 4 && m.entrada().libroVentas == 9);
             return QString();
         }},
        // ---- the tree lock
        {"Arbol bloqueado durante la edicion, tambien tras volver a la ventana",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Modificar();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.activar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Coming back to the window must not free the tree while an edit is open, or another
             // account could be selected in the middle of it.
             EXIGIR(!m.marco(Marco::Arbol) && m.editando());
             return QString();
         }},
        {"Activar sin edicion: arbol libre, nada que modificar o eliminar",
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("110501"), true)); },
         [](EditorCuenta& m, PlanCuentas&) { m.activar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(m.marco(Marco::Arbol));
             // Without an edit, returning closes all three options, even though a click on this
             // same account had just opened Nuevo and Modificar. They open again with the next
             // selection.
             EXIGIR(!m.barra(OpcionBarra::Nuevo) && !m.barra(OpcionBarra::Modificar) && !m.barra(OpcionBarra::Eliminar));
             return QString();
         }},
        {"Cancelar: la cuenta se muestra como estaba, el arbol libre",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Modificar();
             m.teclearNombre(QStringLiteral("OTRO NOMBRE"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.cancelar(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The typed OTRO NOMBRE is discarded and the stored name is shown again.
             EXIGIR(m.accion() == 0 && m.marco(Marco::Arbol) && m.nombre().texto == QStringLiteral("CAJA GENERAL"));
             // Eliminar is open after a cancel even though the node has sub-accounts, as after a
             // search and unlike after a click.
             EXIGIR(m.barra(OpcionBarra::Modificar) && m.barra(OpcionBarra::Eliminar) && m.barra(OpcionBarra::Nuevo));
             return QString();
         }},
        {"Guardado de una cuenta nueva: se muestra la madre, Nuevo sigue la regla",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.guardado(nodo(QStringLiteral("110501"), true)); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The caller passes the node to show after saving, here the parent, so the level goes
             // back from 5 to 4 and the edit ends.
             EXIGIR(m.accion() == 0 && m.nivel() == 4 && m.marco(Marco::Arbol));
             EXIGIR(m.barra(OpcionBarra::Nuevo) && m.barra(OpcionBarra::Modificar) && m.barra(OpcionBarra::Eliminar));
             return QString();
         }},
        // ---- linked boxes
        {"Cuenta vinculada: un codigo cambiado vacia su nombre",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.teclearCodigo(Vinculada::Ajuste, QStringLiteral("47050100")); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Eight of the ten digits remain, so the old name no longer belongs to the code. Only
             // the box that was typed in loses its name; the other linked account keeps its own.
             EXIGIR(m.nombreVinculada(Vinculada::Ajuste).isEmpty());
             EXIGIR(m.nombreVinculada(Vinculada::Correccion) == QStringLiteral("CORRECCION"));
             return QString();
         }},
        {"Cuenta vinculada: una maestra elegida se rechaza con el mensaje",
         [](EditorCuenta& m, PlanCuentas& p) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.teclearCodigo(Vinculada::Ajuste, QStringLiteral("1105"));
             // The typed 1105 is a master, so it is not accepted directly and the list opens. The
             // answer queued here, 110501, is a master as well, which leads to the refusal.
             p.respuestas = {{QStringLiteral("110501"), QStringLiteral("CAJA GENERAL"), QStringLiteral("1"), QStringLiteral("0")}};
         },
         [](EditorCuenta& m, PlanCuentas&) { m.BuscarCuentaDetalle(Vinculada::Ajuste); },
         [](const EditorCuenta& m, const PlanCuentas& p) {
             // The list is opened exactly once: the refusal does not bring it up again.
             EXIGIR(p.listas.size() == 1 && p.listas.first() == Cuentas::sqlListaCuentas());
             EXIGIR(Mensajes::ultimoTexto() == cuenta::MsgSoloDetalle);
             // A refused choice leaves neither the chosen code nor the one typed before it.
             EXIGIR(m.codigo(Vinculada::Ajuste).texto.isEmpty() && m.nombreVinculada(Vinculada::Ajuste).isEmpty());
             return QString();
         }},
        {"Cuenta vinculada: una de detalle tecleada llena el nombre sin lista",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.teclearCodigo(Vinculada::Correccion, QStringLiteral("4705010001"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.BuscarCuentaDetalle(Vinculada::Correccion); },
         [](const EditorCuenta& m, const PlanCuentas& p) {
             // 4705010001 replaces the loaded 4705010002, so finding AJUSTE in place of CORRECCION
             // shows that the name was looked up afresh.
             EXIGIR(p.listas.isEmpty() && m.nombreVinculada(Vinculada::Correccion) == QStringLiteral("AJUSTE"));
             // An accepted code also asks for the focus to move to the next box.
             EXIGIR(const_cast<EditorCuenta&>(m).tomarFoco().siguiente);
             return QString();
         }},
        {"Cuenta vinculada borrada: al mostrar queda el codigo sin nombre, sin lista",
         [](EditorCuenta&, PlanCuentas& p) { p.cuentas.remove(QStringLiteral("4705010002")); },
         [](EditorCuenta& m, PlanCuentas&) { m.clicNodo(nodo(QStringLiteral("1105010001"), false, true)); },
         [](const EditorCuenta& m, const PlanCuentas& p) {
             // A linked account that no longer exists keeps its code on display, so the stored
             // value is not lost, and only the name is blank. Displaying does not fall back on the
             // list, as the explicit search does.
             EXIGIR(m.codigo(Vinculada::Correccion).texto == QStringLiteral("4705010002"));
             EXIGIR(m.nombreVinculada(Vinculada::Correccion).isEmpty() && p.listas.isEmpty());
             return QString();
         }},
        // ---- the cost-centre grid
        {"Agregar centro: fila nueva abierta en la columna 1",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
         },
         [](EditorCuenta& m, PlanCuentas&) { m.agregarCentro(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The fixture fills rows 1 and 2, so the new row is 3. Only its code can be typed, as
             // the name comes from the catalogue, and Agregar is closed so that a second row
             // cannot be started before this one is finished.
             EXIGIR(!m.boton(BotonGrilla::Agregar) && m.centros().abierta(1, 3) && !m.centros().abierta(2, 3));
             EXIGIR(m.centros().filaActiva() == 3 && m.centros().columnaActiva() == 1);
             return QString();
         }},
        {"Centro aceptado: nombre, columna 3 abierta",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
             m.fijarBandera(Bandera::CentroCosto, true);
             m.agregarCentro();
             // Typing and pressing Enter are separate steps for the grid: celdaCentro sets the
             // cell's text, enterCentro then validates it.
             m.celdaCentro(1, 1, QStringLiteral("adm"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.enterCentro(1, 1, QStringLiteral("adm")); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(m.centros().texto(2, 1) == QStringLiteral("ADMINISTRACION") && m.boton(BotonGrilla::Quitar));
             // Once accepted, the code is locked and the cursor skips the name column to the
             // percentage, the one cell still to be filled.
             EXIGIR(m.centros().abierta(3, 1) && !m.centros().abierta(1, 1) && m.centros().columnaActiva() == 3);
             return QString();
         }},
        {"Porcentaje aceptado: todo bloqueado, los tres botones",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
             m.fijarBandera(Bandera::CentroCosto, true);
             m.agregarCentro();
             m.enterCentro(1, 1, QStringLiteral("ADM"));
             m.celdaCentro(3, 1, QStringLiteral("100"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.enterCentro(3, 1, QStringLiteral("100")); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // An accepted percentage completes the row, which locks it again and makes all three
             // buttons available.
             EXIGIR(m.boton(BotonGrilla::Agregar) && m.boton(BotonGrilla::Quitar) && m.boton(BotonGrilla::Modificar));
             EXIGIR(!m.centros().abierta(3, 1) && m.textoTotalCentros() == QStringLiteral("100.00"));
             return QString();
         }},
        {"Centro repetido: se rechaza en la lista",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.agregarCentro();
             m.celdaCentro(1, 3, QStringLiteral("adm"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.enterCentro(1, 3, QStringLiteral("adm")); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // "adm" counts as a repeat of the ADM in row 1, so the case of the typed code makes
             // no difference.
             EXIGIR(Mensajes::ultimoTexto() == cuenta::MsgCentroIncluido);
             // The rejected code is erased, and a row without a code is not counted, hence 2 and
             // not 3. The cursor stays in that cell for another try.
             EXIGIR(m.centros().texto(1, 3).isEmpty() && m.centros().filasConDatos() == 2);
             EXIGIR(m.centros().columnaActiva() == 1 && m.centros().filaActiva() == 3);
             return QString();
         }},
        {"Modificar porcentaje: solo la columna 3 de la fila activa",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.activarCeldaCentro(1, 2);
         },
         [](EditorCuenta& m, PlanCuentas&) { m.modificarCentro(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Only the percentage of an existing row can be changed. The code stays locked; to
             // use another centre the row is removed and a new one added.
             EXIGIR(m.centros().abierta(3, 2) && !m.centros().abierta(1, 2) && m.centros().columnaActiva() == 3);
             return QString();
         }},
        {"Quitar la fila que se agrega: Agregar vuelve",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.agregarCentro();
             // XYZ is not in the catalogue and Enter was never pressed, so row 3 is still
             // unfinished when it is removed.
             m.celdaCentro(1, 3, QStringLiteral("XYZ"));
             m.activarCeldaCentro(1, 3);
         },
         [](EditorCuenta& m, PlanCuentas&) { m.quitarCentro(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Removing the unfinished row also ends the adding: without that, Agregar would stay
             // closed.
             EXIGIR(m.centros().filasConDatos() == 2 && m.boton(BotonGrilla::Agregar) && m.boton(BotonGrilla::Quitar));
             return QString();
         }},
        {"Quitar la unica fila: Agregar si, Quitar y Modificar no",
         [](EditorCuenta& m, PlanCuentas& p) {
             // Leaves ADM as the only row. It is taken from the chart before the click, which
             // loads the rows.
             p.centros[QStringLiteral("1105010001")].removeLast();
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.activarCeldaCentro(1, 1);
         },
         [](EditorCuenta& m, PlanCuentas&) { m.quitarCentro(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(m.centros().filasConDatos() == 0 && m.boton(BotonGrilla::Agregar));
             // Both buttons act on an existing row, so they close with the last one, while Agregar
             // stays open to start again.
             EXIGIR(!m.boton(BotonGrilla::Quitar) && !m.boton(BotonGrilla::Modificar));
             return QString();
         }},
        {"Porcentaje vacio al empezar o terminar la edicion: queda 0",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("110501"), true));
             m.Nuevo();
             m.fijarBandera(Bandera::CentroCosto, true);
             m.agregarCentro();
             m.enterCentro(1, 1, QStringLiteral("VEN"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.edicionCentro(3, 1, true); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // The accepted centre left its percentage empty; it becomes "0" so that the cell
             // always holds a number to add up. Saving is closed at this point.
             EXIGIR(m.centros().texto(3, 1) == QStringLiteral("0") && !m.guardarHabilitado());
             return QString();
         }},
        // ---- the concept grid
        {"Concepto tecleado repetido: mensaje y codigo vaciado",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.agregarConcepto();
             m.celdaConcepto(1, 2, QStringLiteral("001"));
         },
         [](EditorCuenta& m, PlanCuentas&) { m.enterConcepto(1, 2, QStringLiteral("001")); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(Mensajes::ultimoTexto() == cuenta::MsgConceptoIncluido);
             // The repeated code is wiped, so the new row 2 does not count and only the original
             // concept remains.
             EXIGIR(m.conceptos().texto(1, 2).isEmpty() && m.conceptos().filasConDatos() == 1);
             return QString();
         }},
        {"Concepto elegido en la lista: pasa a la fila siguiente",
         [](EditorCuenta& m, PlanCuentas& p) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.agregarConcepto();
             // The event enters an empty code, which opens the list, and this row is its answer.
             p.respuestas = {{QStringLiteral("002"), QStringLiteral("FLETES")}};
         },
         [](EditorCuenta& m, PlanCuentas&) { m.enterConcepto(1, 2, QString()); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // Concepts have no percentage, so a chosen one completes its row at once. Row 2 is
             // locked and row 3 opens for the next code without another Agregar.
             EXIGIR(m.conceptos().texto(2, 2) == QStringLiteral("FLETES") && m.conceptos().filaActiva() == 3);
             EXIGIR(m.conceptos().abierta(1, 3) && !m.conceptos().abierta(1, 2) && m.boton(BotonGrilla::QuitarC));
             return QString();
         }},
        {"Concepto elegido repetido: mensaje",
         [](EditorCuenta& m, PlanCuentas& p) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.agregarConcepto();
             p.respuestas = {{QStringLiteral("001"), QStringLiteral("HONORARIOS")}};
         },
         [](EditorCuenta& m, PlanCuentas&) { m.enterConcepto(1, 2, QString()); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             // A code chosen from the list passes the same check for repeats as a typed one.
             EXIGIR(Mensajes::ultimoTexto() == cuenta::MsgConceptoIncluido && m.conceptos().filasConDatos() == 1);
             return QString();
         }},
        {"Quitar el ultimo concepto: Agregar si, Quitar no",
         [](EditorCuenta& m, PlanCuentas&) {
             m.clicNodo(nodo(QStringLiteral("1105010001"), false, true));
             m.Modificar();
             m.activarCeldaConcepto(1, 1);
         },
         [](EditorCuenta& m, PlanCuentas&) { m.quitarConcepto(); },
         [](const EditorCuenta& m, const PlanCuentas&) {
             EXIGIR(m.conceptos().filasConDatos() == 0 && m.boton(BotonGrilla::AgregarC) && !m.boton(BotonGrilla::QuitarC));
             return QString();
         }},
    };
    // The list is static, so the returned reference stays valid for the rest of the program.
    return t;
}

} // namespace

// The account editor's model without a screen: one table of (state, event)
// -> state over Nuevo, Modificar, the detail switch, the flags and their
// questions, the bank chain, book roles, colours, the linked boxes, both
// grids and the tree lock.
class PruebaEditorCuenta : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each data row, so the message mode set for one
    // case does not reach the next.
    void init() { Mensajes::modoPrueba(); }
    void cleanup() { Mensajes::modoNormal(); }

    // One row per case of the table, by its name (each runs alone).
    void transiciones_data()
    {
        // The data column carries only the index of the case, because an int needs no registration
        // with Qt's type system, while a struct of functions would.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < casos().size(); ++i)
            QTest::newRow(casos()[i].nombre) << i;
    }
    void transiciones()
    {
        // The variable has to match the column's name and type, "caso" and int, or the fetch
        // fails.
        QFETCH(int, caso);
        const Caso& c = casos()[caso];
        // Declared before the editor and therefore destroyed after it, as the editor's callbacks
        // point into this chart.
        PlanCuentas p;
        sembrar(p);
        EditorCuenta m(p.consultas());
        // Has to come before the setup, whose clicks already need the segment widths.
        m.fijarEstructura(EstructuraCodigo(10));
        // Has to precede the setup too, since that is where a case queues its answers.
        Mensajes::modoPrueba();
        if (c.antes)
            c.antes(m, p);
        p.listas.clear();
        c.evento(m, p);
        // Empty when the case holds, otherwise the text of the failed condition, which is shown
        // after the case's name.
        const QString falla = c.despues(m, p);
        QVERIFY2(falla.isEmpty(), qPrintable(QString::fromUtf8(c.nombre) + QStringLiteral(": ") + falla));
    }

    // Covers the other length of code: with nine digits the segments are 1, 1, 2, 2 and 3 wide, so
    // the last one is a digit shorter than in the table.
    void quinto_segmento_con_nueve_digitos()
    {
        PlanCuentas p;
        sembrar(p);
        p.agregar(QStringLiteral("110501001"), 5, false);
        EditorCuenta m(p.consultas());
        m.fijarEstructura(EstructuraCodigo(9));
        m.clicNodo(nodo(QStringLiteral("110501001"), false, true));
        // 110501001 leaves "001" once the six digits of its parent have been taken off.
        QCOMPARE(m.segmento(5).texto, QStringLiteral("001"));
        m.clicNodo(nodo(QStringLiteral("110501"), true));
        m.Nuevo();
        m.teclearSegmento(5, QStringLiteral("7"));
        // Padding happens on leaving the box, not while typing. "7" is filled with zeros to the
        // width of the segment and becomes "007"; with ten digits the width would be four.
        m.salirQuintoSegmento();
        QCOMPARE(m.segmento(5).texto, QStringLiteral("007"));
        // Joins the five segments, 110501 from the parent and 007, and shows that the padded text
        // is what the entry holds, not just what the box displays.
        QCOMPARE(EstructuraCodigo::unir(m.entrada().segmentos), QStringLiteral("110501007"));
    }
};

LIBRANTA_TEST(PruebaEditorCuenta)
#include "editorcuenta_test.moc"
