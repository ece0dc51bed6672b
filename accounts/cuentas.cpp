/*
 * Reads, checks, saves, deletes and prints the chart of accounts through one connection. A save
 * runs guardar: it completes the fifth segment, has validar refuse bad input, lets derivar turn
 * the window's entry into a row, then opens a transaction in which comprobarArbol checks the tree
 * before the row and its two lists are written. The column list drives reading, inserting and
 * updating alike, and two tables indexed by enum value tie each flag and linked box to its member
 * of DatosCuenta. Lookups normalize third-party, cost-centre and concept codes as the save does,
 * so a code found is the code stored.
 */
#include "accounts/cuentas.h"

#include "accounts/conceptos.h"
#include "database/columnas.h"
#include "database/conexion.h"
#include "services/sesion.h"
#include "services/utilidades.h"

namespace lib {

namespace {

using D = DatosCuenta;

// The columns of CUENTACONTABLE in their insert order (CuentaRetFuente,
// written by no window, is left out). Codigo keys the update; CodigoPadre
// and Nivel are written once.
const ListaColumnas<DatosCuenta>& columnasCuenta()
{
    using L = ListaColumnas<DatosCuenta>;
    // Built once and shared by leer, insertar and actualizar, so a new column needs a member in
    // DatosCuenta and one entry here. The kind of entry decides whether a modification may write
    // it: soloInsertar keeps an account's place in the tree fixed after its insert.
    static const L l(QStringLiteral("CUENTACONTABLE"), {
        L::clave("Codigo", &D::Codigo),
        L::campo("Nombre", &D::Nombre),
        L::soloInsertar("CodigoPadre", &D::CodigoPadre),
        L::soloInsertar("Nivel", &D::Nivel),
        L::campo("EsPadre", &D::EsPadre),
        L::campo("CentroDeCosto", &D::CentroDeCosto),
        L::campo("AjusteInflacion", &D::AjusteInflacion),
        L::campo("ManejaDoc", &D::ManejaDoc),
        L::campo("ManejaDocAnexos", &D::ManejaDocAnexos),
        L::campo("ManejaTerc", &D::ManejaTerc),
        L::campo("ManejaReteFuente", &D::ManejaReteFuente),
        L::campo("ActivoFijo", &D::ActivoFijo),
        L::campo("Depreciable", &D::Depreciable),
        L::campo("AjustDifCambio", &D::AjustDifCambio),
        L::campo("ControlPago", &D::ControlPago),
        L::campo("CuentaCierreTerc", &D::CuentaCierreTerc),
        L::campo("CuentaLibroCompras", &D::CuentaLibroCompras),
        L::campo("CuentaLibroVentas", &D::CuentaLibroVentas),
        L::campo("ManejaRetIVA", &D::ManejaRetIVA),
        L::campo("Consolidacion", &D::Consolidacion),
        L::campo("CuentaRetIVA", &D::CuentaRetIVA),
        L::campo("CuentaAjuste", &D::CuentaAjuste),
        L::campo("CuentaCorrMonetAjust", &D::CuentaCorrMonetAjust),
        L::campo("CuentaGastos", &D::CuentaGastos),
        L::campo("CuentaDepAcumulada", &D::CuentaDepAcumulada),
        L::campo("CuentaDepAcumuladaAjus", &D::CuentaDepAcumuladaAjus),
        L::campo("CuentaCorrMonetAjustDep", &D::CuentaCorrMonetAjustDep),
        L::campo("CuentaBanco", &D::CuentaBanco),
        L::campo("TerceroBanco", &D::TerceroBanco),
        L::campo("TransferenciaElectronica", &D::TransferenciaElectronica),
        L::campo("NumeroCuenta", &D::NumeroCuenta),
        L::campo("Status", &D::Status),
    });
    return l;
}

// Pairs what the window shows for a flag with the member that stores it, so loops over the flags
// need no switch.
struct DefBandera {
    InfoBandera info;
    int DatosCuenta::*miembro;
};

// Indexed by the numeric value of Bandera, so the rows must stay in the enum's order: DifCambio is
// 13 and row 13, counting from 0, holds AjustDifCambio. A swapped pair would still compile and
// store one flag in the other's column. A missing row would leave a null member pointer.
const DefBandera kBanderasDef[kBanderas] = {
    {{"chkCentroCosto", "Centros de Costo", "CentroDeCosto"}, &D::CentroDeCosto},
    {{"chkAjuste", "Aplica Ajuste por Inflación", "AjusteInflacion"}, &D::AjusteInflacion},
    {{"chkdocumentos", "Maneja Documentos", "ManejaDoc"}, &D::ManejaDoc},
    {{"chkTerceros", "Maneja Terceros", "ManejaTerc"}, &D::ManejaTerc},
    {{"chkManejaReteFuente", "Aplica Retención en la Fuente", "ManejaReteFuente"}, &D::ManejaReteFuente},
    {{"chkActivoFijo", "Control de Activo Fijo", "ActivoFijo"}, &D::ActivoFijo},
    {{"chkDepreciacion", "Aplica Depreciación", "Depreciable"}, &D::Depreciable},
    {{"chkConsolidacion", "Consolidación", "Consolidacion"}, &D::Consolidacion},
    {{"chkCuentaBanco", "Cuenta Banco", "CuentaBanco"}, &D::CuentaBanco},
    {{"chkManejaDocAnexos", "Maneja Dcoumentos Anexos", "ManejaDocAnexos"}, &D::ManejaDocAnexos},
    {{"chkTransferenciaElectronica", "Permitre Transferencia Electronica", "TransferenciaElectronica"},
     &D::TransferenciaElectronica},
    {{"chkControlPago", "Maneja Control de Pagos", "ControlPago"}, &D::ControlPago},
    {{"chkCierreTercero", "Cierre de Tercero", "CuentaCierreTerc"}, &D::CuentaCierreTerc},
    {{"chkAjustDifCambio", "Ajuste por Diferencia de Cambio", "AjustDifCambio"}, &D::AjustDifCambio},
    {{"chkAplicaRetIVA", "Aplica Retención de I.V.A", "ManejaRetIVA"}, &D::ManejaRetIVA},
};

struct DefVinculada {
    InfoVinculada info;
    QString DatosCuenta::*miembro;
};

// Follows the order of Vinculada for the same reason as the flags: Correccion is 2 and Correccion2
// is 6, and both carry the same caption, so only the position and the member tell them apart. The
// last row names a third party, not an account, which is why derivar treats it separately.
const DefVinculada kVinculadasDef[kVinculadas] = {
    {{"TxtCuentaRetIVA", "TxtNombreCuentaRetIVA", "CuentaRetIVA", " Retención"}, &D::CuentaRetIVA},
    {{"TxtCuentaAjuste", "TxtNombreCuentaAjuste", "CuentaAjuste", "Ajuste"}, &D::CuentaAjuste},
    {{"TxtCuentaCorrecion", "TxtNombreCorrecion", "CuentaCorrMonetAjust", "Corrección Monetaria"}, &D::CuentaCorrMonetAjust},
    {{"TxtCuentaGastos", "TxtNombreGasto", "CuentaGastos", "Gastos"}, &D::CuentaGastos},
    {{"TxtCuentaAcumulada", "TxtNombreAcumulada", "CuentaDepAcumulada", "Acumulada"}, &D::CuentaDepAcumulada},
    {{"TxtCuentaAcumuladaA", "TxtNombreAcumuladaA", "CuentaDepAcumuladaAjus", "Acumulada Ajustada"},
     &D::CuentaDepAcumuladaAjus},
    {{"TxtCuentaCorrecion2", "TxtNombreCorrecion2", "CuentaCorrMonetAjustDep", "Corrección Monetaria"},
     &D::CuentaCorrMonetAjustDep},
    {{"TxtCodigoTercero", "txtNombreTercero", "TerceroBanco", "Codigo"}, &D::TerceroBanco},
};

// One success value built at first use, for the several passing exits of comprobarArbol, which
// returns a copy of it.
const Resultado& exito()
{
    static const Resultado r = Resultado::exito();
    return r;
}

} // namespace

// The enum value is used as an index with no range check, so a number cast to Bandera must lie
// between 0 and kBanderas - 1. The non-const forms return a reference, which is how derivar fills
// the members in a loop.
int& DatosCuenta::bandera(Bandera b) { return this->*kBanderasDef[int(b)].miembro; }
int DatosCuenta::bandera(Bandera b) const { return this->*kBanderasDef[int(b)].miembro; }
QString& DatosCuenta::vinculada(Vinculada v) { return this->*kVinculadasDef[int(v)].miembro; }
const QString& DatosCuenta::vinculada(Vinculada v) const { return this->*kVinculadasDef[int(v)].miembro; }

const InfoBandera& infoBandera(Bandera b) { return kBanderasDef[int(b)].info; }
const InfoVinculada& infoVinculada(Vinculada v) { return kVinculadasDef[int(v)].info; }

const QStringList& rolesLibroCompras()
{
    // An index into this list is what CuentaLibroCompras holds, so a new role goes at the end:
    // inserting one in the middle would change the meaning of the accounts already saved.
    static const QStringList l = {
        QStringLiteral("No Aplica"),
        QStringLiteral("Impuesto Compras al Exterior"),
        QStringLiteral("Impuesto Compras Nacionales (Alicuota General)"),
        QStringLiteral("Impuesto Compras Nacionales (Alicuota Reducida)"),
        QStringLiteral("Retención Impuesto (Alicuota General)"),
        QStringLiteral("Retención Impuesto (Alicuota Reducida)"),
    };
    return l;
}

const QStringList& rolesLibroVentas()
{
    // Same rule as the purchase roles, but with its own numbering: index 4 is a withholding there
    // and a reduced-rate return here.
    static const QStringList l = {
        QStringLiteral("No Aplica"),
        QStringLiteral("Impuesto en Ventas (Alicuota General)"),
        QStringLiteral("Impuesto en Ventas (Alicuota Reducida)"),
        QStringLiteral("Impuesto en Devoluciones (Alicuota General)"),
        QStringLiteral("Impuesto en Devoluciones (Alicuota Reducida)"),
        QStringLiteral("Descuento en Ventas"),
        QStringLiteral("Ventas no Gravadas"),
        QStringLiteral("Ventas de Exportación"),
        QStringLiteral("Retención de Impuesto"),
        QStringLiteral("Devolucion deVentas no Gravadas"),
    };
    return l;
}

QString cuenta::cajaCodigo(int nivel)
{
    // Levels count from 1 and the array from 0, so level 3 gives TxtCodigo3 at index 2. A level
    // outside 1 to NivelMaximo gives an empty name instead of reading past the array.
    static const char* cajas[] = {"txtCodigo1", "TxtCodigo2", "TxtCodigo3", "TxtCodigo4", "TxtCodigo5"};
    return nivel >= 1 && nivel <= NivelMaximo ? QLatin1String(cajas[nivel - 1]) : QString();
}

// ---------------------------------------------------------------- reads

EstructuraCodigo Cuentas::estructura() { return EstructuraCodigo::desdeAjuste(CantidadDigitosCuenta(c_)); }

std::optional<DatosCuenta> Cuentas::leer(const QString& codigo)
{
    // The code is used as it comes, without the trimming that buscarCuenta does, so callers pass
    // it as stored.
    return columnasCuenta().leer(c_, {codigo});
}

QVector<NodoCuenta> Cuentas::arbol()
{
    // Ordering by level first puts a parent ahead of its children, since comprobarArbol accepts a
    // new account only one level below its parent. A tree can therefore be built in one pass over
    // the rows.
    const Recordset r = c_.consultar(QStringLiteral(
        "SELECT Codigo, Nombre, CodigoPadre, Nivel, EsPadre FROM CUENTACONTABLE ORDER BY Nivel, Codigo"));
    QVector<NodoCuenta> v;
    v.reserve(r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i)
        v.push_back({r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(), r.valor(i, 3).toInt(),
                     r.valor(i, 4).toInt() != 0});
    return v;
}

QVector<FilaCentroCosto> Cuentas::centrosDeCosto(const QString& cuenta)
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT C.Codigo, C.Nombre, X.Porcentaje FROM CUENTACENTROCOSTO X "
                                                    "INNER JOIN CENTROCOSTO C ON X.CodigoCentroCosto = C.Codigo "
                                                    "WHERE X.CodigoCuenta = ?"),
                                     {cuenta});
    QVector<FilaCentroCosto> v;
    for (int i = 0; i < r.cantidad(); ++i)
        v.push_back({r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString()});
    return v;
}

QVector<FilaConcepto> Cuentas::conceptos(const QString& cuenta)
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT C.Codigo, C.Descripcion FROM CUENTACONCEPTORET X "
                                                    "INNER JOIN CONCEPTORET C ON X.CodigoConcepto = C.Codigo "
                                                    "WHERE X.CodigoCuenta = ?"),
                                     {cuenta});
    QVector<FilaConcepto> v;
    for (int i = 0; i < r.cantidad(); ++i)
        v.push_back({r.valor(i, 0).toString(), r.valor(i, 1).toString()});
    return v;
}

std::optional<CuentaHallada> Cuentas::buscarCuenta(const QString& codigo)
{
    // Account codes are trimmed but not normalized, unlike the other lookups here. EsPadre goes
    // back with the name so that the caller can tell a master account from a detail one.
    const Recordset r = c_.consultar(QStringLiteral("SELECT Nombre, EsPadre FROM CUENTACONTABLE WHERE Codigo = ?"),
                                     {codigo.trimmed()});
    if (r.vacio())
        return std::nullopt;
    return CuentaHallada{r.valor(0, 0).toString(), r.valor(0, 1).toInt() != 0};
}

std::optional<QString> Cuentas::nombreTercero(const QString& codigo)
{
    // Normalized as derivar normalizes TerceroBanco, so the name shown belongs to the code that
    // will be saved. The none row is not excluded here; validar refuses it for a bank account.
    const Recordset r = c_.consultar(QStringLiteral("SELECT Nombre FROM TERCERO WHERE Codigo = ?"),
                                     {normalizarCodigo(codigo.trimmed())});
    if (r.vacio())
        return std::nullopt;
    return r.valor(0, 0).toString();
}

std::optional<FilaCentroCosto> Cuentas::buscarCentroCosto(const QString& codigo)
{
    // The none row is excluded in the query, so typing its code counts as not found. The
    // percentage comes back empty because it belongs to the account's split and not to the
    // catalogue.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO WHERE Codigo = ? AND Codigo <> '*'"),
        {normalizarCodigo(codigo.trimmed())});
    if (r.vacio())
        return std::nullopt;
    return FilaCentroCosto{r.valor(0, 0).toString(), r.valor(0, 1).toString(), QString()};
}

std::optional<FilaConcepto> Cuentas::buscarConcepto(const QString& codigo)
{
    const Recordset r = c_.consultar(QStringLiteral("SELECT Codigo, Descripcion FROM CONCEPTORET WHERE Codigo = ?"),
                                     {normalizarCodigo(codigo.trimmed())});
    if (r.vacio())
        return std::nullopt;
    return FilaConcepto{r.valor(0, 0).toString(), r.valor(0, 1).toString()};
}

QString Cuentas::sqlListaCuentas()
{
    // Status in this result is computed from EsPadre, 1 for a detail account and 0 for a master;
    // it is not the account's own Status column. The parameter is a LIKE pattern, so the caller
    // supplies the wildcard.
    return QStringLiteral("SELECT Codigo, Nombre, EsPadre AS \"~HDN1\", CASE WHEN EsPadre = 0 THEN 1 ELSE 0 END AS Status "
                          "FROM CUENTACONTABLE WHERE Codigo LIKE ? ORDER BY Codigo");
}

QString Cuentas::sqlListaTerceros()
{
    return QStringLiteral("SELECT Codigo, Nombre FROM TERCERO WHERE Codigo LIKE ? AND Codigo <> '*' ORDER BY Nombre");
}

QString Cuentas::sqlListaCentros()
{
    return QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO WHERE Codigo <> '*' ORDER BY Codigo");
}

QString Cuentas::sqlListaConceptos(const Dialecto& d) { return Conceptos::sqlSeleccion(d); }

// ---------------------------------------------------------------- percentages

namespace {

// Integer powers keep the percentage arithmetic free of floating-point error. An exponent of 0
// gives 1, so whole numbers pass unchanged.
Entero128 potencia10(int e)
{
    Entero128 p = 1;
    for (int i = 0; i < e; ++i)
        p *= 10;
    return p;
}

} // namespace

int Cuentas::porcentajeEntero(const QString& texto)
{
    const std::optional<Decimal> d = Decimal::parse(texto.trimmed());
    // Unreadable text, zero and negative values all end as 0, which also leaves the division below
    // with positive operands only.
    if (!d || d->mantisa() <= 0)
        return 0;
    const Entero128 p = potencia10(d->escala());
    const Entero128 m = d->mantisa();
    Entero128 q = m / p;
    const Entero128 r = m % p;
    // The remainder is doubled to compare it with one half without fractions. For 12.5 the
    // mantissa is 125 and p is 10, so q is 12 and r is 5: an exact half with q even, and 12 stays.
    // For 13.5 q is 13, odd, and becomes 14. For 33.33 r is 33 of 100, below half, and 33 stays.
    if (2 * r > p || (2 * r == p && q % 2 == 1))
        ++q;
    // The cap is applied before the cast, so a very long number cannot overflow int.
    return q > 1000 ? 1000 : int(q);
}

Decimal Cuentas::totalPorcentajes(const QVector<FilaCentroCosto>& filas)
{
    // Every percentage brought to the largest scale, then added exactly.
    std::vector<Decimal> v;
    // Two passes are needed because the largest scale is known only after every row has been read.
    // With 40, 33.33 and 26.67 the scale is 2 and the sum is 4000 + 3333 + 2667 = 10000, that is
    // 100.00. Text that cannot be read adds nothing, and an empty list gives 0.
    int escala = 0;
    for (const FilaCentroCosto& f : filas)
        if (const auto d = Decimal::parse(f.Porcentaje.trimmed())) {
            v.push_back(*d);
            escala = std::max(escala, d->escala());
        }
    Entero128 suma = 0;
    for (const Decimal& d : v)
        suma += Entero128(d.mantisa()) * potencia10(escala - d.escala());
    // Tested while the sum is still in the wide type, because narrowing it to 64 bits first could
    // turn a huge total into a plausible one.
    if (suma > INT64_MAX || suma < -INT64_MAX)
        fueraDeRango("el total de los porcentajes");
    return Decimal(std::int64_t(suma), escala);
}

// ---------------------------------------------------------------- checks

Resultado Cuentas::validar(const EntradaCuenta& e, bool* vaciarCaja)
{
    // Cleared on entry so that a true left from an earlier attempt does not empty the box after an
    // unrelated refusal.
    if (vaciarCaja)
        *vaciarCaja = false;
    // 1. The split adds up to exactly 100 (the grid's own total).
    if (e.detalle && !e.centros.isEmpty() && !(totalPorcentajes(e.centros) == Decimal::entero(100)))
        return Resultado::rechazo(cuenta::MsgTotalCentros, QStringLiteral("SpreadCC"));
    // 2-4. The typed segment of a new account.
    if (e.nueva && e.nivel >= 1 && e.nivel <= cuenta::NivelMaximo) {
        const QString caja = cuenta::cajaCodigo(e.nivel);
        // The segment of level n sits at index n - 1. value() returns an empty string when the
        // list is too short, so a missing segment is refused as a blank one.
        const QString t = e.segmentos.value(e.nivel - 1).trimmed();
        if (t.isEmpty())
            return Resultado::rechazo(cuenta::MsgCodigoBlanco, caja);
        if (!cuenta::soloDigitos(t)) {
            // Only a segment that is not numeric asks for its box to be emptied; a blank or short
            // one stays as typed for the user to complete.
            if (vaciarCaja)
                *vaciarCaja = true;
            return Resultado::rechazo(e.nivel == 1 ? cuenta::MsgCodigoNumericoNivel1 : cuenta::MsgCodigoNumerico, caja);
        }
        // From level 3 on a segment needs two digits: "5" is refused there and "05" passes, while
        // levels 1 and 2 accept a single digit. In a save, the fifth segment has already been
        // through rellenarQuinto.
        if (e.nivel >= 3 && t.size() < 2)
            return Resultado::rechazo(cuenta::MsgLongitudCodigo, caja);
    }
    // 5. A name, blanks not counting.
    if (e.nombre.trimmed().isEmpty())
        return Resultado::rechazo(cuenta::MsgNombreBlanco, QStringLiteral("txtNombre"));
    // Looks at the name box and not at the code, so a code typed without a name beside it counts
    // as missing.
    auto falta = [&e](Vinculada v) { return e.nombreDe(v).trimmed().isEmpty(); };
    // From here on a rule applies only while its flag is set, and the refusals name no control to
    // focus.
    if (e.bandera(Bandera::CentroCosto) && e.centros.isEmpty())
        return Resultado::rechazo(cuenta::MsgSinCentros);
    if (e.bandera(Bandera::Ajuste) && (falta(Vinculada::Ajuste) || falta(Vinculada::Correccion)))
        return Resultado::rechazo(cuenta::MsgCuentasAjuste);
    if (e.bandera(Bandera::ReteFuente) && e.conceptos.isEmpty())
        return Resultado::rechazo(cuenta::MsgSinConceptos);
    if (e.bandera(Bandera::Depreciacion)
        && (falta(Vinculada::Gastos) || falta(Vinculada::Acumulada) || falta(Vinculada::AcumuladaA)
            || falta(Vinculada::Correccion2)))
        return Resultado::rechazo(cuenta::MsgCuentasDepreciacion);
    if (e.bandera(Bandera::RetIVA) && falta(Vinculada::RetIVA))
        return Resultado::rechazo(cuenta::MsgCuentaRetIVA);
    // 11. The bank's third party: a name found for a real third party (the
    // none row "*" names no bank).
    if (e.bandera(Bandera::CuentaBanco)
        && (falta(Vinculada::Tercero) || normalizarCodigo(e.codigo(Vinculada::Tercero).trimmed()) == cuenta::SinTercero))
        return Resultado::rechazo(cuenta::MsgTerceroBanco);
    // Counts the trimmed text, the same text derivar stores, so surrounding blanks neither help
    // nor hurt.
    if (e.bandera(Bandera::Transferencia) && e.numeroCuenta.trimmed().size() != cuenta::LargoNumeroCuenta)
        return Resultado::rechazo(cuenta::MsgNumeroCuenta);
    return Resultado::exito();
}

DatosCuenta Cuentas::derivar(const EntradaCuenta& e)
{
    DatosCuenta d;
    d.Codigo = EstructuraCodigo::unir(e.segmentos);
    d.Nombre = e.nombre.trimmed();
    // A blank parent means the root, so the stored column holds the root's code and comprobarArbol
    // can compare against that one value.
    d.CodigoPadre = e.codigoPadre.trimmed().isEmpty() ? cuenta::CodigoPadreRaiz : e.codigoPadre.trimmed();
    d.Nivel = e.nivel;
    // The window asks whether the account is a detail account and the table stores whether it is a
    // parent, hence the negation.
    d.EsPadre = !e.detalle;
    for (int b = 0; b < kBanderas; ++b)
        d.bandera(Bandera(b)) = e.banderas[size_t(b)] ? 1 : 0;
    d.CuentaLibroCompras = e.libroCompras;
    d.CuentaLibroVentas = e.libroVentas;
    for (int v = 0; v < kVinculadas; ++v)
        d.vinculada(Vinculada(v)) = e.codigos[size_t(v)].trimmed();
    // Must follow the loop, which overwrites the member's default with the text of the box. A
    // blank box is stored as the none code, and anything else in its normalized form.
    if (d.TerceroBanco.isEmpty())
        d.TerceroBanco = cuenta::SinTercero;
    else
        d.TerceroBanco = normalizarCodigo(d.TerceroBanco);
    d.NumeroCuenta = e.numeroCuenta.trimmed();
    // Any status other than 0 is stored as 1.
    d.Status = e.status == 0 ? 0 : 1;
    return d;
}

// ---------------------------------------------------------------- save and delete

Resultado Cuentas::comprobarArbol(const DatosCuenta& d, bool nueva)
{
    if (nueva) {
        // The root has no row to look up, so a first-level account is checked against the root's
        // code alone.
        if (d.Nivel == 1)
            return d.CodigoPadre == cuenta::CodigoPadreRaiz ? exito() : Resultado::noGuardado(cuenta::MsgPadreNoValido);
        const Recordset r = c_.consultar(QStringLiteral("SELECT Nivel, EsPadre FROM CUENTACONTABLE WHERE Codigo = ?"),
                                         {d.CodigoPadre});
        // The parent must exist, be a master and sit exactly one level above: a level 3 account
        // needs a level 2 parent. This is read inside the save's transaction because the parent
        // may have been changed or deleted since the window loaded its tree.
        if (r.vacio() || r.valor(0, 0).toInt() != d.Nivel - 1 || r.valor(0, 1).toInt() == 0)
            return Resultado::noGuardado(cuenta::MsgPadreNoValido);
        return exito();
    }
    if (!d.EsPadre) {
        // A detail account has no sub-accounts: turning a master into one
        // is refused while another workstation has given it some.
        const Recordset r = c_.consultar(QStringLiteral("SELECT EsPadre, (SELECT COUNT(*) FROM CUENTACONTABLE H "
                                                        "WHERE H.CodigoPadre = C.Codigo) FROM CUENTACONTABLE C "
                                                        "WHERE C.Codigo = ?"),
                                         {d.Codigo});
        // Only the change from master to detail is refused; an account already stored as detail
        // passes. A row that no longer exists passes too, and is caught when guardar's update does
        // not touch exactly one row.
        if (!r.vacio() && r.valor(0, 0).toInt() != 0 && r.valor(0, 1).toLongLong() > 0)
            return Resultado::noGuardado(cuenta::MsgTieneSubcuentas);
    }
    return exito();
}

void Cuentas::escribirListas(const DatosCuenta& d, const EntradaCuenta& e)
{
    // Runs inside guardar's transaction and after the account row is written, since the list rows
    // refer to it. Deleting first lets one path serve new and modified accounts, and an empty list
    // simply removes what was there.
    c_.ejecutar(QStringLiteral("DELETE FROM CUENTACENTROCOSTO WHERE CodigoCuenta = ?"), {d.Codigo});
    for (const FilaCentroCosto& f : e.centros)
        c_.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES (?, ?, ?)"),
                    {d.Codigo, normalizarCodigo(f.Codigo.trimmed()), porcentajeEntero(f.Porcentaje)});
    c_.ejecutar(QStringLiteral("DELETE FROM CUENTACONCEPTORET WHERE CodigoCuenta = ?"), {d.Codigo});
    for (const FilaConcepto& f : e.conceptos)
        c_.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES (?, ?)"),
                    {d.Codigo, normalizarCodigo(f.Codigo.trimmed())});
}

Resultado Cuentas::guardar(const EntradaCuenta& entrada, DatosCuenta* escrita, bool* vaciarCaja)
{
    // A working copy, because the fifth segment may be completed below while the caller's entry
    // stays untouched.
    EntradaCuenta e = entrada;
    // The fifth segment as leaving its box leaves it, also when the save
    // comes before the focus has left.
    if (e.nueva && e.nivel == cuenta::NivelMaximo)
        e.segmentos[cuenta::NivelMaximo - 1] = e.estructura.rellenarQuinto(e.segmentos[cuenta::NivelMaximo - 1]);
    if (Resultado r = validar(e, vaciarCaja); !r)
        return r;
    const DatosCuenta d = derivar(e);
    // Checked for a new account only, since a modification cannot move one in the tree. The full
    // code must fit its level and begin with its parent's code: 110501 passes the prefix test
    // under 1105 but not under 1104.
    if (e.nueva && (!e.estructura.esCodigoDeNivel(d.Codigo, d.Nivel)
                    || (d.Nivel > 1 && !d.Codigo.startsWith(d.CodigoPadre))))
        return Resultado::noGuardado(cuenta::MsgPadreNoValido, cuenta::cajaCodigo(d.Nivel));
    try {
        // Each refusal below returns before confirmar, so the account and its lists are saved
        // together or not at all.
        Transaccion t(c_);
        if (Resultado r = comprobarArbol(d, e.nueva); !r)
            return r;
        if (e.nueva)
            columnasCuenta().insertar(c_, d);
        else if (columnasCuenta().actualizar(c_, d) != 1)
            return Resultado::noGuardado();
        escribirListas(d, e);
        t.confirmar();
    } catch (const ErrorBD& err) {
        // No earlier query looks for an existing code; the database's key decides, which also
        // covers two workstations adding the same account at once.
        if (err.esDuplicado())
            return Resultado::rechazo(cuenta::MsgDuplicada);
        return Resultado::rechazo(mensajeError(err)).conDetalle(detalleError(err));
    }
    // Filled only after the commit, so on a refusal the caller's record keeps its previous
    // contents.
    if (escrita)
        *escrita = d;
    return Resultado::exito();
}

Resultado Cuentas::eliminar(const QString& codigo)
{
    const QString c = codigo.trimmed();
    // A blank code ends here without reaching the database.
    if (c.isEmpty())
        return Resultado::sinEfecto();
    // The code is bound twice, for the row itself and for the search for children. One deleted row
    // is success; none means that the account is gone or still has sub-accounts, and both give the
    // same result.
    try {
        // The lists go with the account (their keys cascade); postings and
        // a concept's withholding account refuse the delete.
        return c_.ejecutar(QStringLiteral("DELETE FROM CUENTACONTABLE WHERE Codigo = ? AND NOT EXISTS "
                                          "(SELECT 1 FROM CUENTACONTABLE H WHERE H.CodigoPadre = ?)"),
                           {c, c}) == 1
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        // A refusal by the database arrives as an exception, which keeps it distinct from the case
        // where no row matched.
        return Resultado::errorEliminar(e);
    }
}

// ---------------------------------------------------------------- report

SentenciaReporte Cuentas::reporte(const Sesion& s)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo()
            + QStringLiteral(", Codigo, Nombre, EsPadre, ") + textoLibre(12)
            + QStringLiteral(" AS NombreIDEmpresa, CentroDeCosto, AjusteInflacion, ManejaDoc, ManejaTerc, "
                             "ManejaReteFuente, ActivoFijo, Depreciable FROM CUENTACONTABLE ORDER BY Codigo");
    // Parameters are bound by position: the heading's values come first because its columns open
    // the SELECT, and the company's label is appended after them to match the free-text column
    // that follows.
    r.parametros = valoresEncabezadoLargo(s);
    r.parametros << s.EtiquetaIDEmpresa;
    return r;
}

} // namespace lib
