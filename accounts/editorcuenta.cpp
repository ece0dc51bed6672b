/*
 * Keeps the state behind an account editing form: texts, checks, enabled states, two grids,
 * toolbar options, and the focus or tab the form should take up next. Choosing a node clears that
 * state, then fills it through the query functions in q_. Nuevo or Modificar opens the boxes and
 * locks the tree, entrada() gathers the values to save, and guardado or cancelar ends the edit by
 * showing a node again. Changes cascade from the detail switch to the flags and from each flag to
 * its frame, boxes or grid. The cascade reads enabled states as it runs, so the order of enabling
 * and checking matters.
 */
#include "accounts/editorcuenta.h"

#include "database/conexion.h"
#include "grid/spread.h"
#include "services/mensajes.h"

namespace lib {

const QString NodoElegido::ClaveRaiz = QStringLiteral("CUENTAS CONTABLES");

namespace {

// Second argument of the catalogue call for the account and third-party lists, after the search
// pattern; the cost-centre and concept lists are called without arguments.
const QString kSinMsj = QStringLiteral("SinMsj");
// The tab of the tree ("Cuentas").
constexpr int kPestanaCuentas = 0;
// A key of this length holds a ten-digit code: no room for a sub-account.
constexpr int kClaveSinSubcuentas = 11;
// Grid columns.
constexpr int kColCodigo = 1, kColNombre = 2, kColPorcentaje = 3;

// These groups let the boxes of one frame be enabled, painted or emptied in one call.
constexpr std::initializer_list<Vinculada> kAjuste = {Vinculada::Ajuste, Vinculada::Correccion};
constexpr std::initializer_list<Vinculada> kDepreciacion = {Vinculada::Gastos, Vinculada::Acumulada,
                                                            Vinculada::AcumuladaA, Vinculada::Correccion2};
// The two groups above taken together. RetIVA and Tercero are not in it, so code that resets all
// linked boxes has to handle those two separately.
constexpr std::initializer_list<Vinculada> kSeisVinculadas = {Vinculada::Correccion, Vinculada::Gastos,
                                                              Vinculada::Acumulada, Vinculada::AcumuladaA,
                                                              Vinculada::Correccion2, Vinculada::Ajuste};

QString nombreCaja(Vinculada v) { return QLatin1String(infoVinculada(v).caja); }

// Reads a truth value that arrives as catalogue text: "true" in any letter case or a nonzero
// integer, so "-1" and "1" count. Empty text, "0" and unreadable text such as "abc" give false.
bool esVerdadero(const QString& t)
{
    const QString s = t.trimmed();
    return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (!s.isEmpty() && s.toLongLong() != 0);
}

// A percentage cell above 0.
bool porcentajeValido(const QString& t)
{
    // Text that cannot be parsed, zero and negative numbers all give false. No upper limit is
    // applied here, so "150" passes.
    const std::optional<Decimal> d = Decimal::parse(t.trimmed());
    return d && Decimal() < *d;
}

} // namespace

// ---------------------------------------------------------------- grid

int GrillaEditor::filasConDatos() const
{
    // Searches from the bottom and returns the number of the last row with text in any cell, not a
    // count of filled rows: with text in rows 1 and 3 the result is 3. The add methods use the
    // result plus one as the next free row.
    for (int f = int(filas_.size()); f >= 1; --f)
        for (const QString& t : filas_[f - 1])
            if (!t.isEmpty())
                return f;
    return 0;
}

// Rows and columns count from 1. A position outside the grid reads as empty text, so callers can
// ask about an active row that holds nothing yet.
QString GrillaEditor::texto(int col, int fila) const
{
    if (fila < 1 || fila > filas_.size() || col < 1 || col > columnas_)
        return {};
    return filas_[fila - 1][col - 1];
}

// Writing below the last row adds the blank rows in between: writing row 5 of a two-row grid adds
// three. A row below 1 or a column outside the grid is ignored.
void GrillaEditor::fijar(int col, int fila, const QString& t)
{
    if (fila < 1 || col < 1 || col > columnas_)
        return;
    while (filas_.size() < fila)
        filas_.push_back(QStringList(columnas_));
    filas_[fila - 1][col - 1] = t;
}

// Blanks the cells but keeps the rows. filasConDatos() then returns 0, so the next added entry
// starts again at row 1.
void GrillaEditor::vaciar()
{
    for (QStringList& f : filas_)
        for (QString& t : f)
            t.clear();
    bloquearTodo();
}

void GrillaEditor::quitarFila(int fila)
{
    if (fila >= 1 && fila <= filas_.size())
        filas_.remove(fila - 1);
    // The open cells are stored as numbers with the row above the low eight bits and the column in
    // them, so they must move with the text. After row 2 is removed, the open cell at row 3,
    // column 1 (769) becomes row 2, column 1 (513), and open cells of row 2 are dropped.
    QSet<quint32> a;
    for (quint32 k : std::as_const(abiertas_)) {
        const int f = int(k >> 8), c = int(k & 0xFF);
        if (f < fila)
            a.insert(k);
        else if (f > fila)
            a.insert(clave(c, f - 1));
    }
    abiertas_ = a;
}

// Compares trimmed and normalised codes. The row in excepto is skipped, because the row being
// filled may already hold the code under test. A blank code is never reported as a repeat.
bool GrillaEditor::contieneCodigo(const QString& codigo, int excepto) const
{
    const QString buscado = normalizarCodigo(codigo.trimmed());
    if (buscado.isEmpty())
        return false;
    for (int f = 1; f <= filas_.size(); ++f)
        if (f != excepto && normalizarCodigo(filas_[f - 1][0].trimmed()) == buscado)
            return true;
    return false;
}

// ---------------------------------------------------------------- queries

ConsultasEditor consultasDeBase(Conexion& c, std::function<QStringList(const QString&, const QVariantList&)> catalogo)
{
    ConsultasEditor q;
    // The functions below capture this pointer, so the connection must outlive the returned object
    // and its copies. Each call builds its own Cuentas on it.
    Conexion* con = &c;
    q.leerCuenta = [con](const QString& k) { return Cuentas(*con).leer(k); };
    q.centrosDe = [con](const QString& k) { return Cuentas(*con).centrosDeCosto(k); };
    q.conceptosDe = [con](const QString& k) { return Cuentas(*con).conceptos(k); };
    q.buscarCuenta = [con](const QString& k) { return Cuentas(*con).buscarCuenta(k); };
    q.buscarTercero = [con](const QString& k) { return Cuentas(*con).nombreTercero(k); };
    q.buscarCentro = [con](const QString& k) { return Cuentas(*con).buscarCentroCosto(k); };
    q.buscarConcepto = [con](const QString& k) { return Cuentas(*con).buscarConcepto(k); };
    q.catalogo = std::move(catalogo);
    // The concept query depends on the SQL dialect, so its text is fixed here while the connection
    // is at hand. The other list queries need no dialect and are requested when used.
    q.sqlConceptos = Cuentas::sqlListaConceptos(c.dialecto());
    return q;
}

// ---------------------------------------------------------------- model

EditorCuenta::EditorCuenta(ConsultasEditor consultas) : q_(std::move(consultas))
{
    fijarMarco(Marco::Arbol, true);
}

// Hands over the pending focus request and resets it, so one request is served once.
Foco EditorCuenta::tomarFoco()
{
    Foco f = foco_;
    foco_ = Foco();
    return f;
}

// Works like tomarFoco; -1 means that no change of tab is pending.
int EditorCuenta::tomarPestana()
{
    const int p = pestana_;
    pestana_ = -1;
    return p;
}

// A later request replaces an earlier one that has not been taken. A method that must have the
// last word therefore asks at its end, as clicNodo does after the display.
void EditorCuenta::pedirFoco(const QString& control, bool seleccionar, bool siguiente)
{
    foco_ = {control, seleccionar, siguiente};
}

// Sums the rows that entrada() would hand over for saving, so the total and the saved list cover
// the same rows.
Decimal EditorCuenta::totalCentros() const { return Cuentas::totalPorcentajes(entrada().centros); }

QString EditorCuenta::textoTotalCentros() const
{
    return formatearDecimal(totalCentros(), 2, true, QLatin1Char('.'), QLatin1Char(','));
}

bool EditorCuenta::cajaHabilitada(Vinculada v) const
{
    // A box counts as enabled when it and its frame are.
    const EstadoCaja& c = codigos_[size_t(v)];
    // Ajuste and Correccion share a frame, while RetIVA and Tercero have one each. The remaining
    // values fall to the depreciation frame, and so would a newly added one without its own case.
    switch (v) {
    case Vinculada::RetIVA: return c.habilitada && marco(Marco::RetIVA);
    case Vinculada::Tercero: return c.habilitada && marco(Marco::CuentaBanco);
    case Vinculada::Ajuste:
    case Vinculada::Correccion: return c.habilitada && marco(Marco::Ajuste);
    default: return c.habilitada && marco(Marco::Depreciacion);
    }
}

// Changes only whether the flags can be altered and does not run their rules. Frames, boxes and
// buttons that depend on a checked flag must be opened separately, as Modificar does.
void EditorCuenta::habilitarBanderas(bool si)
{
    for (EstadoCasilla& b : banderas_)
        b.habilitada = si;
}

void EditorCuenta::habilitarVinculadas(std::initializer_list<Vinculada> vs, bool si)
{
    for (Vinculada v : vs)
        caja(v).habilitada = si;
}

void EditorCuenta::pintarAmarillo(std::initializer_list<Vinculada> vs, bool si)
{
    for (Vinculada v : vs)
        caja(v).amarilla = si;
}

void EditorCuenta::vaciarVinculadas(std::initializer_list<Vinculada> vs)
{
    for (Vinculada v : vs)
        teclearCodigo(v, QString());
}

// ---- plain values

void EditorCuenta::teclearSegmento(int s, const QString& texto)
{
    if (s >= 1 && s <= cuenta::NivelMaximo)
        segmentos_[size_t(s - 1)].texto = texto;
}

void EditorCuenta::salirQuintoSegmento()
{
    EstadoCaja& c = segmentos_[cuenta::NivelMaximo - 1];
    c.texto = estructura_.rellenarQuinto(c.texto);
}

void EditorCuenta::teclearNombre(const QString& texto) { nombre_.texto = texto; }

// Retyping the same code keeps its name, while a different code drops it. A lookup that writes
// both must therefore write the code first and the name second.
void EditorCuenta::teclearCodigo(Vinculada v, const QString& texto)
{
    if (caja(v).texto == texto)
        return;
    caja(v).texto = texto;
    nombres_[size_t(v)].clear(); // a name always belongs to the code last looked up
}

void EditorCuenta::teclearNumeroCuenta(const QString& texto) { numero_.texto = texto; }

// An index outside the list is ignored and the previous choice stays, which also applies to a
// value read from the database.
void EditorCuenta::elegirLibroCompras(int i)
{
    if (i >= 0 && i < rolesLibroCompras().size())
        libroCompras_ = i;
}

void EditorCuenta::elegirLibroVentas(int i)
{
    if (i >= 0 && i < rolesLibroVentas().size())
        libroVentas_ = i;
}

void EditorCuenta::elegirStatus(int i)
{
    if (i == 0 || i == 1)
        status_ = i;
}

// ---- the detail switch and the flags

void EditorCuenta::fijarDetalle(bool marcada)
{
    // Without a change nothing below runs. Callers that need the flags and boxes cleared even when
    // the switch is already off must do so themselves, as estadoRaiz does.
    if (detalle_.marcada == marcada)
        return;
    detalle_.marcada = marcada;
    if (marcada) {
        // The enabled state of the switch tells an edit from a display. LimpiarCuenta disables it
        // before an account is shown, so a stored detail account takes the locked branch.
        if (detalle_.habilitada) {
            // The user makes it a detail account.
            habilitarBanderas(true);
            fijarMarco(Marco::LibroC, true);
            fijarMarco(Marco::LibroV, true);
        } else {
            // Set by the display: everything stays locked.
            habilitarBanderas(false);
            habilitarVinculadas(kSeisVinculadas, false);
            habilitarVinculadas({Vinculada::RetIVA, Vinculada::Tercero}, false);
            fijarMarco(Marco::LibroC, false);
            fijarMarco(Marco::LibroV, false);
            elegirLibroCompras(0);
            elegirLibroVentas(0);
        }
        return;
    }
    habilitarBanderas(false);
    habilitarVinculadas(kSeisVinculadas, false);
    // Each flag goes through its own rule, which closes frames and empties boxes. While editing,
    // CentroCosto and ReteFuente may first ask about the rows in their grids.
    for (int b = 0; b < kBanderas; ++b)
        fijarBandera(Bandera(b), false);
    // A flag that was already off runs no rule, so codes held without their flag are emptied here.
    vaciarVinculadas(kSeisVinculadas);
    vaciarVinculadas({Vinculada::RetIVA, Vinculada::Tercero});
    fijarMarco(Marco::LibroC, false);
    fijarMarco(Marco::LibroV, false);
    elegirLibroCompras(0);
    elegirLibroVentas(0);
}

// The rule runs only when the check changes. Enabling a flag that is already checked does not open
// what depends on it.
void EditorCuenta::fijarBandera(Bandera b, bool marcada)
{
    if (casilla(b).marcada == marcada)
        return;
    casilla(b).marcada = marcada;
    reglaBandera(b);
}

// Asks before a flag's list is thrown away (only while editing and only
// when the list holds rows). False: the user keeps it, the flag is checked
// again.
bool EditorCuenta::quitarLista(Bandera b, const GrillaEditor& g, const QString& pregunta)
{
    if (g.filasConDatos() == 0 || !editando())
        return true;
    const int r = Mensajes::mostrar({pregunta, cuenta::TituloQuitar, Icono::Pregunta, BtnSi | BtnNo, BtnNo});
    if (r == BtnSi)
        return true;
    // The flag was already unchecked when its rule called this method, so checking it again counts
    // as a change. The checked branch then runs before this returns, and the caller skips the
    // clearing.
    fijarBandera(b, true);
    return false;
}

void EditorCuenta::reglaBandera(Bandera b)
{
    const EstadoCasilla& c = casilla(b);
    // What a flag governs is opened only if the flag itself can be changed. During display the
    // flags are locked, so a checked one paints its boxes yellow without making them editable.
    const bool editable = c.habilitada;
    switch (b) {
    case Bandera::Ajuste:
        if (c.marcada) {
            fijarMarco(Marco::Ajuste, editable);
            habilitarVinculadas(kAjuste, editable);
            pintarAmarillo(kAjuste, true);
        } else {
            // The boxes keep their own enabled state here. cajaHabilitada also requires the frame,
            // so closing it is enough for them to count as disabled.
            fijarMarco(Marco::Ajuste, false);
            vaciarVinculadas(kAjuste);
            pintarAmarillo(kAjuste, false);
        }
        break;
    case Bandera::Depreciacion:
        if (c.marcada) {
            fijarMarco(Marco::Depreciacion, editable);
            habilitarVinculadas(kDepreciacion, editable);
            pintarAmarillo(kDepreciacion, true);
        } else {
            fijarMarco(Marco::Depreciacion, false);
            habilitarVinculadas(kDepreciacion, false);
            vaciarVinculadas(kDepreciacion);
            pintarAmarillo(kDepreciacion, false);
        }
        break;
    case Bandera::RetIVA:
        if (c.marcada) {
            fijarMarco(Marco::RetIVA, editable);
            habilitarVinculadas({Vinculada::RetIVA}, editable);
            pintarAmarillo({Vinculada::RetIVA}, true);
        } else {
            fijarMarco(Marco::RetIVA, false);
            habilitarVinculadas({Vinculada::RetIVA}, false);
            vaciarVinculadas({Vinculada::RetIVA});
            pintarAmarillo({Vinculada::RetIVA}, false);
        }
        break;
    case Bandera::CuentaBanco:
        if (c.marcada) {
            if (editable)
                fijarMarco(Marco::CuentaBanco, true);
            habilitarVinculadas({Vinculada::Tercero}, editable);
            // Transferencia depends on this flag, and the account number depends on Transferencia
            // in turn. Checking the bank flag opens only the next link; the number box waits until
            // Transferencia is checked.
            casilla(Bandera::Transferencia).habilitada = editable;
            pintarAmarillo({Vinculada::Tercero}, true);
            terceroAmarillo_ = true;
        } else {
            fijarMarco(Marco::CuentaBanco, false);
            vaciarVinculadas({Vinculada::Tercero});
            // Goes through fijarBandera so that the rule of Transferencia also empties and locks
            // the account number.
            fijarBandera(Bandera::Transferencia, false);
            casilla(Bandera::Transferencia).habilitada = false;
            pintarAmarillo({Vinculada::Tercero}, false);
            terceroAmarillo_ = false;
        }
        break;
    case Bandera::Transferencia:
        if (c.marcada) {
            numero_.habilitada = editable;
        } else {
            numero_.texto.clear();
            numero_.habilitada = false;
        }
        break;
    case Bandera::CentroCosto:
        if (c.marcada) {
            fijarBoton(BotonGrilla::Agregar, editable);
            // Changing and removing wait until the grid has a row to act on; aceptarCentro and
            // enterCentro open these buttons later.
            fijarBoton(BotonGrilla::Modificar, false);
            fijarBoton(BotonGrilla::Quitar, false);
        } else if (quitarLista(b, centros_, cuenta::MsgQuitarCentros)) {
            fijarBoton(BotonGrilla::Agregar, false);
            fijarBoton(BotonGrilla::Quitar, false);
            fijarBoton(BotonGrilla::Modificar, false);
            centros_.vaciar();
        }
        break;
    case Bandera::ReteFuente:
        if (c.marcada) {
            fijarBoton(BotonGrilla::AgregarC, editable);
            fijarBoton(BotonGrilla::QuitarC, false);
        } else if (quitarLista(b, conceptos_, cuenta::MsgQuitarConceptos)) {
            fijarBoton(BotonGrilla::AgregarC, false);
            fijarBoton(BotonGrilla::QuitarC, false);
            conceptos_.vaciar();
        }
        break;
    default:
        break; // a plain value
    }
}

// ---- clearing and display

void EditorCuenta::LimpiarCuenta()
{
    fijarMarco(Marco::Arbol, true);
    for (EstadoCaja& s : segmentos_)
        s.habilitada = false;
    nombre_.habilitada = false;
    detalle_.habilitada = false;
    fijarMarco(Marco::LibroC, false);
    fijarMarco(Marco::LibroV, false);
    habilitarBanderas(false);
    habilitarVinculadas(kSeisVinculadas, false);
    statusHabilitado_ = false;
    for (EstadoCaja& s : segmentos_)
        s.texto.clear();
    nombre_.texto.clear();
    // If the account shown was a detail account, this also resets its flags, linked boxes and book
    // roles. If the switch was already off it does nothing, so the lines after it clear the centre
    // flag and six linked boxes in any case.
    fijarDetalle(false);
    fijarBandera(Bandera::CentroCosto, false);
    vaciarVinculadas(kSeisVinculadas);
    nivel_ = 0;
}

void EditorCuenta::decidirNuevo(bool filaHallada)
{
    // A sub-account can be added only below a master account that was found, is neither the root
    // nor marked as detail in the tree, and lies above the deepest level. For example, a master
    // account at level 3 allows it, unless its key has the length that leaves no room.
    const bool no = nodo_.clave.size() == kClaveSinSubcuentas || detalle_.marcada || nodo_.esRaiz()
                    || nodo_.imagenDetalle || !filaHallada || nivel_ < 1 || nivel_ >= cuenta::NivelMaximo;
    barra_[size_t(OpcionBarra::Nuevo)] = !no;
}

void EditorCuenta::MostrarCuenta()
{
    // Clearing first keeps values of the previous account from showing when the read fails or
    // finds nothing. In both cases fila stays empty and decidirNuevo turns Nuevo off.
    LimpiarCuenta();
    std::optional<DatosCuenta> fila;
    if (!nodo_.esRaiz() && q_.leerCuenta) {
        try {
            fila = q_.leerCuenta(nodo_.codigo());
        } catch (const std::exception& e) {
            msgError(e); // the controls stay cleared
        }
    }
    if (fila) {
        const DatosCuenta& d = *fila;
        nombre_.texto = d.Nombre;
        // Kept apart from the box because Nuevo proposes it as the starting name of a sub-account.
        nombreActual_ = d.Nombre;
        elegirStatus(d.Status);
        nivel_ = d.Nivel;
        const QStringList s = estructura_.dividir(d.Codigo, d.Nivel);
        // value() gives empty text past the end of the list, so segments deeper than the account's
        // level become blank.
        for (int i = 0; i < cuenta::NivelMaximo; ++i)
            segmentos_[size_t(i)].texto = s.value(i);
        // The switch first, so that the stored flags and roles remain.
        fijarDetalle(!d.EsPadre);
        for (Bandera b : {Bandera::CentroCosto, Bandera::Ajuste, Bandera::Documentos, Bandera::Terceros,
                          Bandera::ReteFuente, Bandera::ActivoFijo, Bandera::Depreciacion, Bandera::Consolidacion,
                          Bandera::DocAnexos, Bandera::Transferencia})
            fijarBandera(b, d.bandera(b) == 1);
        // Written after Transferencia, whose rule empties this text when the flag goes from
        // checked to unchecked.
        numero_.texto = d.NumeroCuenta;
        for (Bandera b : {Bandera::ControlPago, Bandera::CierreTercero, Bandera::DifCambio, Bandera::CuentaBanco,
                          Bandera::RetIVA})
            fijarBandera(b, d.bandera(b) == 1);
        // Written after the flags, since a flag that turns off empties its boxes. teclearCodigo
        // also drops the old names, which the lookups below fill in again.
        for (Vinculada v : {Vinculada::Correccion, Vinculada::Gastos, Vinculada::Acumulada, Vinculada::AcumuladaA,
                            Vinculada::Correccion2, Vinculada::Ajuste, Vinculada::RetIVA, Vinculada::Tercero})
            teclearCodigo(v, d.vinculada(v).trimmed());
        elegirLibroCompras(d.CuentaLibroCompras);
        elegirLibroVentas(d.CuentaLibroVentas);
        // Each lookup has its own try, so one failing query does not keep the other names from
        // being filled. The loop stops before the last linked value, and the third party is looked
        // up separately below.
        for (int v = 0; v < kVinculadas - 1; ++v) {
            try {
                BuscarCuentaDetalle(Vinculada(v));
            } catch (const std::exception& e) {
                msgError(e);
            }
        }
        try {
            BuscarTerceroBanco();
        } catch (const std::exception& e) {
            msgError(e);
        }
    }
    decidirNuevo(fila.has_value());
}

void EditorCuenta::cargarListas()
{
    const QString k = nodo_.codigo();
    // New grids drop the rows and open cells of the previous account, so a failed query cannot
    // leave old entries on display. One try covers both lists: if the centres fail, the concepts
    // are not loaded either.
    centros_ = GrillaEditor(3);
    conceptos_ = GrillaEditor(2);
    try {
        if (q_.centrosDe) {
            const QVector<FilaCentroCosto> cs = q_.centrosDe(k);
            for (int i = 0; i < cs.size(); ++i) {
                centros_.fijar(kColCodigo, i + 1, cs[i].Codigo);
                centros_.fijar(kColNombre, i + 1, cs[i].Nombre);
                centros_.fijar(kColPorcentaje, i + 1, cs[i].Porcentaje);
            }
        }
        if (q_.conceptosDe) {
            const QVector<FilaConcepto> ks = q_.conceptosDe(k);
            for (int i = 0; i < ks.size(); ++i) {
                conceptos_.fijar(kColCodigo, i + 1, ks[i].Codigo);
                conceptos_.fijar(kColNombre, i + 1, ks[i].Descripcion);
            }
        }
    } catch (const std::exception& e) {
        msgError(e);
    }
}

// The root: nothing on display, the values of a fresh account, and "Nuevo"
// for a level-1 account.
void EditorCuenta::estadoRaiz()
{
    nodo_ = NodoElegido::raiz();
    LimpiarCuenta();
    // LimpiarCuenta leaves most flags alone when the detail switch was already off, so every flag
    // and linked code is reset explicitly here.
    for (int b = 0; b < kBanderas; ++b)
        fijarBandera(Bandera(b), false);
    for (int v = 0; v < kVinculadas; ++v)
        teclearCodigo(Vinculada(v), QString());
    numero_.texto.clear();
    elegirLibroCompras(0);
    elegirLibroVentas(0);
    elegirStatus(1);
    centros_ = GrillaEditor(3);
    conceptos_ = GrillaEditor(2);
    nombreActual_.clear();
    nivel_ = 0;
    barra_ = {true, false, false};
}

void EditorCuenta::mostrarNodo(const NodoElegido& n)
{
    // For an account, this path decides only Nuevo on the toolbar. guardado and cancelar, which
    // come through here, switch Modificar and Eliminar on afterwards.
    nodo_ = n;
    if (n.esRaiz()) {
        estadoRaiz();
        return;
    }
    MostrarCuenta();
    cargarListas();
}

void EditorCuenta::clicNodo(const NodoElegido& n)
{
    if (n.esRaiz()) {
        estadoRaiz();
        return;
    }
    nodo_ = n;
    // Provisional: MostrarCuenta ends in decidirNuevo, which sets this option again from the
    // account it has read.
    barra_[size_t(OpcionBarra::Nuevo)] = true;
    barra_[size_t(OpcionBarra::Modificar)] = true;
    // Only an account without children is offered for deletion after a click.
    barra_[size_t(OpcionBarra::Eliminar)] = !n.conHijos;
    MostrarCuenta();
    cargarListas();
    pedirFoco(QStringLiteral("TreeView1"));
}

void EditorCuenta::buscado(const NodoElegido& n)
{
    nodo_ = n;
    // As after a click, the first option is decided again by MostrarCuenta.
    barra_ = {true, true, true};
    MostrarCuenta();
    cargarListas();
    pestana_ = kPestanaCuentas;
    pedirFoco(QStringLiteral("TreeView1"));
}

void EditorCuenta::activar()
{
    // Nothing on display may be changed before it is clicked again; the
    // root keeps offering a level-1 account. An edit keeps the tree locked.
    barra_ = {nodo_.esRaiz() && !editando(), false, false};
    if (!editando())
        fijarMarco(Marco::Arbol, true);
}

// ---- edit modes

void EditorCuenta::Nuevo()
{
    // 1 marks a new account, 2 a change to an existing one and 0 no edit. The lookups move the
    // focus onward only when this is not 0.
    accion_ = 1;
    // Enabled before the cases below so that fijarDetalle(true) takes its editable branch. The
    // cases other than level 3 lock the switch again.
    detalle_.habilitada = true;
    nombre_.texto = nombreActual_;
    // nivel_ is still the parent's level here. Below a level-2 account nuevo is 3: segments 1 and
    // 2 take the parent's code and stay locked, and only segment 3 can be typed.
    const int nuevo = nivel_ + 1;
    const QStringList fijos = estructura_.dividir(nodo_.codigo(), nivel_);
    for (int s = 1; s <= cuenta::NivelMaximo; ++s) {
        EstadoCaja& c = segmentos_[size_t(s - 1)];
        if (s < nuevo)
            c.texto = fijos.value(s - 1);
        c.habilitada = s == nuevo;
    }
    // The cases are levels of the parent. A new level-4 account may be master or detail, while one
    // below level 4 has to be a detail account because nothing can hang from it.
    switch (nivel_) {
    case 3:
        fijarDetalle(false); // left editable: the user decides
        habilitarBanderas(false);
        fijarMarco(Marco::LibroC, false);
        fijarMarco(Marco::LibroV, false);
        break;
    case 4:
        fijarDetalle(true);
        detalle_.habilitada = false;
        // Repeated because fijarDetalle returns early when the switch is already on, and the flags
        // and book frames must be open either way.
        habilitarBanderas(true);
        fijarMarco(Marco::LibroC, true);
        fijarMarco(Marco::LibroV, true);
        break;
    default: // the root, levels 1 and 2: a master account
        fijarDetalle(false);
        detalle_.habilitada = false;
        habilitarBanderas(false);
        fijarMarco(Marco::LibroC, false);
        fijarMarco(Marco::LibroV, false);
        break;
    }
    // Raised only after the code was split and the case chosen, as both need the parent's level.
    // From here on entrada() and rechazado() work with the new account's level.
    nivel_ = nuevo;
    fijarMarco(Marco::Arbol, false);
    nombre_.habilitada = true;
    barra_ = {false, false, false};
    pedirFoco(cuenta::cajaCodigo(nuevo));
}

void EditorCuenta::Modificar()
{
    accion_ = 2;
    detalle_.habilitada = true;
    for (EstadoCaja& s : segmentos_)
        s.habilitada = false;
    nombre_.habilitada = true;
    // The switch stays open only for a level-4 account without children: the deepest level is
    // always detail, shallower levels are masters, and an account with children cannot stop being
    // one.
    if (nivel_ == cuenta::NivelMaximo || nivel_ < 4 || nodo_.conHijos)
        detalle_.habilitada = false;
    if (!detalle_.marcada) {
        habilitarBanderas(false);
    } else {
        habilitarBanderas(true);
        fijarMarco(Marco::LibroC, true);
        fijarMarco(Marco::LibroV, true);
        statusHabilitado_ = true;
    }
    // The flags were checked during display while locked, and enabling them runs no rule. The
    // buttons, frames and boxes of the checked ones are therefore opened by hand from here on. An
    // account with the centre flag but no rows gets only the add button.
    const bool cc = casilla(Bandera::CentroCosto).marcada;
    const bool hayCentros = centros_.filasConDatos() > 0;
    fijarBoton(BotonGrilla::Agregar, cc);
    fijarBoton(BotonGrilla::Quitar, cc && hayCentros);
    fijarBoton(BotonGrilla::Modificar, cc && hayCentros);
    const bool rf = casilla(Bandera::ReteFuente).marcada;
    fijarBoton(BotonGrilla::AgregarC, rf);
    fijarBoton(BotonGrilla::QuitarC, rf && conceptos_.filasConDatos() > 0);
    const bool aj = casilla(Bandera::Ajuste).marcada;
    fijarMarco(Marco::Ajuste, aj);
    habilitarVinculadas(kAjuste, aj);
    const bool dp = casilla(Bandera::Depreciacion).marcada;
    fijarMarco(Marco::Depreciacion, dp);
    habilitarVinculadas(kDepreciacion, dp);
    const bool iva = casilla(Bandera::RetIVA).marcada;
    fijarMarco(Marco::RetIVA, iva);
    habilitarVinculadas({Vinculada::RetIVA}, iva);
    const bool banco = casilla(Bandera::CuentaBanco).marcada;
    fijarMarco(Marco::CuentaBanco, banco);
    habilitarVinculadas({Vinculada::Tercero}, banco);
    // habilitarBanderas opened this flag along with the others; it is locked again unless the bank
    // flag is checked.
    casilla(Bandera::Transferencia).habilitada = banco;
    numero_.habilitada = casilla(Bandera::Transferencia).marcada;
    fijarMarco(Marco::Arbol, false);
    barra_ = {false, false, false};
    pedirFoco(QStringLiteral("txtNombre"));
}

// ---- linked boxes

void EditorCuenta::BuscarCuentaDetalle(Vinculada v)
{
    if (v == Vinculada::Tercero) {
        BuscarTerceroBanco();
        return;
    }
    // A code that belongs to a detail account fills the name directly. A master account, or an
    // unknown code in an enabled box, leads to the list, filtered by what was typed. During
    // display an unknown code is left as it is.
    const QString cajaB = nombreCaja(v);
    const bool habilitada = cajaHabilitada(v);
    const QString t = caja(v).texto.trimmed();
    QString& nombre = nombres_[size_t(v)];
    // An empty, enabled RetIVA box goes straight to the list, without first looking up an empty
    // code.
    bool aLaLista = v == Vinculada::RetIVA && t.isEmpty() && habilitada;
    if (!aLaLista) {
        if (t.isEmpty() && !habilitada)
            return;
        const std::optional<CuentaHallada> h = q_.buscarCuenta ? q_.buscarCuenta(t) : std::nullopt;
        if (h && !h->EsPadre) {
            nombre = h->Nombre;
            if (accion_ != 0)
                pedirFoco(cajaB, false, true);
            return;
        }
        if (!h) {
            nombre.clear();
            if (!habilitada)
                return; // the stored code stays, without a name
            pedirFoco(cajaB, true);
        }
    }
    // The typed text becomes a prefix pattern, so "1105" asks for "1105%". The chosen row comes
    // back as code, name and master mark, in that order.
    const QStringList r = q_.catalogo ? q_.catalogo(Cuentas::sqlListaCuentas(), {caja(v).texto + QLatin1Char('%'), kSinMsj})
                                      : QStringList();
    // Nothing chosen: the typed code is dropped together with its name, so the box does not keep a
    // code that was not accepted.
    if (r.isEmpty() || r.first().isEmpty()) {
        nombres_[size_t(v)].clear();
        teclearCodigo(v, QString());
        if (habilitada)
            pedirFoco(cajaB, true);
        return;
    }
    // A master account cannot be linked, even when picked from the list. The box is emptied, and
    // the message appears only if the box can be edited.
    if (esVerdadero(r.value(2))) {
        nombres_[size_t(v)].clear();
        teclearCodigo(v, QString());
        if (habilitada) {
            Mensajes::mostrar({cuenta::MsgSoloDetalle, QStringLiteral("Información"), Icono::Informacion, BtnAceptar, 0});
            pedirFoco(cajaB, true);
        }
        return;
    }
    // The code goes first, because teclearCodigo clears the name whenever the code changes.
    teclearCodigo(v, r.value(0));
    nombres_[size_t(v)] = r.value(1);
    if (accion_ != 0)
        pedirFoco(cajaB, false, true);
}

void EditorCuenta::BuscarTerceroBanco()
{
    const Vinculada v = Vinculada::Tercero;
    const QString cajaB = nombreCaja(v);
    const bool habilitada = cajaHabilitada(v);
    const QString t = caja(v).texto.trimmed();
    if (t.isEmpty() && !habilitada)
        return;
    // A known code only needs its name. An unknown one, or an empty box that is enabled, goes on
    // to the list; for an empty box the pattern is just "%".
    if (!t.isEmpty()) {
        if (const std::optional<QString> n = q_.buscarTercero ? q_.buscarTercero(t) : std::nullopt) {
            nombres_[size_t(v)] = *n;
            if (accion_ != 0)
                pedirFoco(cajaB, false, true);
            return;
        }
    }
    // Third-party codes are stored in capitals: so is the typed prefix.
    const QStringList r = q_.catalogo ? q_.catalogo(Cuentas::sqlListaTerceros(), {normalizarCodigo(caja(v).texto) + QLatin1Char('%'), kSinMsj})
                                      : QStringList();
    if (!r.isEmpty() && !r.first().isEmpty()) {
        teclearCodigo(v, r.value(0));
        nombres_[size_t(v)] = r.value(1);
    } else {
        nombres_[size_t(v)].clear();
        teclearCodigo(v, QString());
    }
    // After the list the focus returns to this box whether or not something was chosen, while a
    // code found directly moves it onward.
    if (habilitada)
        pedirFoco(cajaB, true);
}

// ---- cost-centre grid

void EditorCuenta::agregarCentro()
{
    // Stays locked until the new row has a percentage above 0, so a second row is not started
    // while this one is incomplete.
    fijarBoton(BotonGrilla::Agregar, false);
    const int n = centros_.filasConDatos() + 1;
    centros_.abrir(kColCodigo, n);
    // The name cell stays closed because the name comes from the lookup of the code.
    centros_.cerrar(kColNombre, n);
    centros_.activar(kColCodigo, n);
    centros_.editar = true;
    pedirFoco(QStringLiteral("SpreadCC"));
}

void EditorCuenta::celdaCentro(int col, int fila, const QString& texto) { centros_.fijar(col, fila, texto); }

void EditorCuenta::activarCeldaCentro(int col, int fila) { centros_.activar(col, fila); }

void EditorCuenta::enterCentro(int col, int fila, const QString& texto)
{
    centros_.activar(col, fila);
    // In the code column, typed text is looked up and a blank opens the list. In the percentage
    // column, a value above 0 completes the row, which locks the grid and frees the buttons; any
    // other value leaves the row open.
    if (col == kColCodigo) {
        if (!texto.trimmed().isEmpty())
            BuscarCentroCosto(fila, texto);
        else
            SeleccionarCentroCosto(fila);
    } else if (col == kColPorcentaje && !texto.trimmed().isEmpty() && porcentajeValido(texto)) {
        fijarBoton(BotonGrilla::Agregar, true);
        fijarBoton(BotonGrilla::Quitar, true);
        fijarBoton(BotonGrilla::Modificar, true);
        centros_.bloquearTodo();
        pedirFoco(QStringLiteral("BtnAgregar"));
    }
}

// A centre the grid holds already is refused, as the concept grid refuses
// a repeated concept (the save would fail on the repeated key).
void EditorCuenta::aceptarCentro(int fila, const QString& codigo, const QString& nombre)
{
    if (centros_.contieneCodigo(codigo, fila)) {
        Mensajes::mostrar({cuenta::MsgCentroIncluido, QStringLiteral("Información"), Icono::Exclamacion, BtnAceptar, 0});
        centros_.fijar(kColCodigo, fila, QString());
        centros_.activar(kColCodigo, fila);
        pedirFoco(QStringLiteral("SpreadCC"));
        return;
    }
    fijarBoton(BotonGrilla::Quitar, true);
    centros_.fijar(kColCodigo, fila, codigo);
    centros_.fijar(kColNombre, fila, nombre);
    // Only the percentage remains open once the code is accepted. A different centre is entered by
    // removing the row and adding another.
    centros_.activar(kColPorcentaje, fila);
    centros_.abrir(kColPorcentaje, fila);
    centros_.cerrar(kColCodigo, fila);
    centros_.cerrar(kColNombre, fila);
    centros_.editar = true;
    pedirFoco(QStringLiteral("SpreadCC"));
}

void EditorCuenta::BuscarCentroCosto(int fila, const QString& codigo)
{
    const std::optional<FilaCentroCosto> c = q_.buscarCentro ? q_.buscarCentro(codigo) : std::nullopt;
    if (!c) {
        SeleccionarCentroCosto(fila);
        return;
    }
    aceptarCentro(fila, codigo, c->Nombre);
}

void EditorCuenta::SeleccionarCentroCosto(int fila)
{
    // The list is not filtered by the typed code. If nothing is chosen, the row stays as it was
    // and can still be filled.
    const QStringList r = q_.catalogo ? q_.catalogo(Cuentas::sqlListaCentros(), {}) : QStringList();
    if (r.isEmpty() || r.first().isEmpty())
        return;
    aceptarCentro(fila, r.value(0), r.value(1));
}

void EditorCuenta::modificarCentro()
{
    const int f = centros_.filaActiva();
    if (centros_.texto(kColCodigo, f).trimmed().isEmpty())
        return;
    // Only the percentage can be changed in an existing row; the code and name stay closed.
    centros_.abrir(kColPorcentaje, f);
    centros_.activar(kColPorcentaje, f);
    centros_.editar = true;
    pedirFoco(QStringLiteral("SpreadCC"), true);
}

void EditorCuenta::edicionCentro(int col, int fila, bool entrando)
{
    if (col == kColPorcentaje) {
        const QString t = centros_.texto(kColPorcentaje, fila);
        // A blank, unreadable or non-positive percentage is replaced by "0". As "0" is not valid
        // either, the row is not treated as complete and the buttons keep their state.
        if (!porcentajeValido(t)) {
            centros_.fijar(kColPorcentaje, fila, QStringLiteral("0"));
        } else {
            fijarBoton(BotonGrilla::Agregar, true);
            fijarBoton(BotonGrilla::Quitar, true);
            fijarBoton(BotonGrilla::Modificar, true);
            centros_.bloquearTodo();
        }
    }
    centros_.editando = entrando;
}

void EditorCuenta::quitarCentro()
{
    const int f = centros_.filaActiva();
    if (!centros_.texto(kColCodigo, f).trimmed().isEmpty()) {
        // Tested before the removal, which changes the count. Removing the last row may take away
        // the unfinished one that had locked the add button, so the button opens again; removing
        // row 1 of 3 leaves it as it was.
        if (f == centros_.filasConDatos())
            fijarBoton(BotonGrilla::Agregar, true);
        centros_.quitarFila(f);
    }
    const bool quedan = centros_.filasConDatos() > 0;
    fijarBoton(BotonGrilla::Quitar, quedan);
    fijarBoton(BotonGrilla::Modificar, quedan);
    if (!quedan)
        fijarBoton(BotonGrilla::Agregar, true);
}

// ---- concept grid

void EditorCuenta::agregarConcepto()
{
    // A concept row is complete as soon as its code is accepted, so unlike agregarCentro this does
    // not lock the add button.
    const int n = conceptos_.filasConDatos() + 1;
    conceptos_.abrir(kColCodigo, n);
    conceptos_.cerrar(kColNombre, n);
    conceptos_.activar(kColCodigo, n);
    conceptos_.editar = true;
    pedirFoco(QStringLiteral("SpreadConcepto"));
}

void EditorCuenta::celdaConcepto(int col, int fila, const QString& texto) { conceptos_.fijar(col, fila, texto); }

void EditorCuenta::activarCeldaConcepto(int col, int fila) { conceptos_.activar(col, fila); }

void EditorCuenta::enterConcepto(int col, int fila, const QString& texto)
{
    conceptos_.activar(col, fila);
    if (col != kColCodigo)
        return;
    if (!texto.trimmed().isEmpty())
        BuscarConcepto(fila, texto);
    else
        SeleccionarConcepto(fila);
}

void EditorCuenta::BuscarConcepto(int fila, const QString& codigo)
{
    const std::optional<FilaConcepto> c = q_.buscarConcepto ? q_.buscarConcepto(codigo) : std::nullopt;
    if (!c) {
        SeleccionarConcepto(fila);
        return;
    }
    // The repeat check uses the code returned by the lookup and skips the row being filled. A
    // repeated concept only empties the code cell and activates it for another try.
    if (!conceptos_.contieneCodigo(c->Codigo, fila)) {
        fijarBoton(BotonGrilla::QuitarC, true);
        conceptos_.fijar(kColCodigo, fila, codigo);
        conceptos_.fijar(kColNombre, fila, c->Descripcion);
        conceptos_.cerrar(kColCodigo, fila);
        conceptos_.cerrar(kColNombre, fila);
        conceptos_.editar = true;
    } else {
        Mensajes::mostrar({cuenta::MsgConceptoIncluido, QStringLiteral("Información"), Icono::Exclamacion, BtnAceptar, 0});
        conceptos_.fijar(kColCodigo, fila, QString());
        conceptos_.activar(kColCodigo, fila);
    }
    pedirFoco(QStringLiteral("SpreadConcepto"));
}

void EditorCuenta::SeleccionarConcepto(int fila)
{
    const QStringList r = q_.catalogo ? q_.catalogo(q_.sqlConceptos, {}) : QStringList();
    if (r.isEmpty() || r.first().isEmpty())
        return;
    if (conceptos_.contieneCodigo(r.value(0), fila)) {
        Mensajes::mostrar({cuenta::MsgConceptoIncluido, QStringLiteral("Información"), Icono::Exclamacion, BtnAceptar, 0});
        conceptos_.fijar(kColCodigo, fila, QString());
        conceptos_.activar(kColCodigo, fila);
    } else {
        fijarBoton(BotonGrilla::QuitarC, true);
        conceptos_.fijar(kColCodigo, fila, r.value(0));
        conceptos_.fijar(kColNombre, fila, r.value(1));
        // After a choice from the list the next row is opened at once, so several concepts can be
        // entered in turn. That row need not exist yet, since fijar adds it when text is written.
        conceptos_.abrir(kColCodigo, fila + 1);
        conceptos_.cerrar(kColCodigo, fila);
        conceptos_.cerrar(kColNombre, fila);
        conceptos_.activar(kColCodigo, fila + 1);
        conceptos_.editar = true;
    }
    pedirFoco(QStringLiteral("SpreadConcepto"));
}

void EditorCuenta::edicionConcepto(int, int, bool entrando) { conceptos_.editando = entrando; }

void EditorCuenta::quitarConcepto()
{
    // A row without a code is not removed. Once the list is empty, removing is locked and adding
    // is opened.
    const int f = conceptos_.filaActiva();
    if (!conceptos_.texto(kColCodigo, f).trimmed().isEmpty())
        conceptos_.quitarFila(f);
    const bool quedan = conceptos_.filasConDatos() > 0;
    fijarBoton(BotonGrilla::QuitarC, quedan);
    if (!quedan)
        fijarBoton(BotonGrilla::AgregarC, true);
}

// ---- the end of an edit

EntradaCuenta EditorCuenta::entrada() const
{
    EntradaCuenta e;
    e.nueva = accion_ == 1;
    e.nivel = nivel_;
    // For a new account the selected node is the parent. While an existing account is changed, the
    // node is that account, so this holds its own code.
    e.codigoPadre = nodo_.esRaiz() ? cuenta::CodigoPadreRaiz : nodo_.codigo();
    for (int s = 0; s < cuenta::NivelMaximo; ++s)
        e.segmentos[s] = segmentos_[size_t(s)].texto;
    e.nombre = nombre_.texto;
    e.detalle = detalle_.marcada;
    for (int b = 0; b < kBanderas; ++b)
        e.banderas[size_t(b)] = banderas_[size_t(b)].marcada;
    e.libroCompras = libroCompras_;
    e.libroVentas = libroVentas_;
    e.status = status_;
    for (int v = 0; v < kVinculadas; ++v) {
        e.codigos[size_t(v)] = codigos_[size_t(v)].texto;
        e.nombres[size_t(v)] = nombres_[size_t(v)];
    }
    e.numeroCuenta = numero_.texto;
    // Runs to the last row with text, so a blank row in between is passed on too: with text in
    // rows 1 and 3, three entries result.
    for (int f = 1; f <= centros_.filasConDatos(); ++f)
        e.centros.push_back({centros_.texto(kColCodigo, f), centros_.texto(kColNombre, f), centros_.texto(kColPorcentaje, f)});
    for (int f = 1; f <= conceptos_.filasConDatos(); ++f)
        e.conceptos.push_back({conceptos_.texto(kColCodigo, f), conceptos_.texto(kColNombre, f)});
    e.estructura = estructura_;
    return e;
}

void EditorCuenta::rechazado(bool vaciarCaja)
{
    // The edit stays open after a refusal. Only the segment of the account's own level is emptied,
    // since the ones before it belong to the parent's code.
    if (vaciarCaja && nivel_ >= 1 && nivel_ <= cuenta::NivelMaximo)
        segmentos_[size_t(nivel_ - 1)].texto.clear();
}

void EditorCuenta::guardado(const NodoElegido& mostrar)
{
    // The edit ends before the display, so that clearing the old values asks nothing about the
    // grids and the lookups do not move the focus.
    accion_ = 0;
    pestana_ = kPestanaCuentas;
    mostrarNodo(mostrar);
    detalle_.habilitada = false;
    casilla(Bandera::CentroCosto).habilitada = false;
    fijarMarco(Marco::Arbol, true);
    if (!nodo_.esRaiz()) {
        // Starting the edit switched these off, and mostrarNodo does not bring them back for an
        // account.
        barra_[size_t(OpcionBarra::Modificar)] = true;
        barra_[size_t(OpcionBarra::Eliminar)] = true;
    }
    pedirFoco(QStringLiteral("TreeView1"));
}

void EditorCuenta::cancelar()
{
    // Set before clearing, because quitarLista asks about grid rows only during an edit.
    accion_ = 0;
    LimpiarCuenta();
    pestana_ = kPestanaCuentas;
    // Reads the selected node again, so whatever was typed is replaced by the stored values. After
    // a cancelled Nuevo this shows the parent, or the root state.
    mostrarNodo(nodo_);
    if (!nodo_.esRaiz()) {
        barra_[size_t(OpcionBarra::Modificar)] = true;
        barra_[size_t(OpcionBarra::Eliminar)] = true;
    }
    centros_.editando = conceptos_.editando = false;
    pedirFoco(QStringLiteral("TreeView1"));
}

void EditorCuenta::eliminado(const NodoElegido& nuevo)
{
    // Treated as a click on the node to show next, so the toolbar, lists and tree focus are worked
    // out afresh for it.
    clicNodo(nuevo);
}

} // namespace lib
