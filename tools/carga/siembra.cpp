// The group the simulated office works in, inserted as rows the way the
// tests' fixtures insert theirs: the companies, the settings row, a chart
// of accounts with codes of every level, three cost centres and the split
// of the expense account over them, the voucher type and one user per
// workstation in a group of his own.

#include <QDate>
#include <QSet>

#include "accounts/terceros.h"
#include "company/empresas.h"
#include "interfaces/backoffice/baseoficina.h"
#include "interfaces/payroll/basenomina.h"
#include "interfaces/pos/basetienda.h"
#include "interfaces/pos/reglastienda.h"
#include "tools/carga/carga.h"

namespace carga {

// The width of 2 is a minimum padded with zeros, so station 3 becomes "E03" and station 12 "E12";
// from 100 on the code grows to four characters and no longer fits the two digits that
// empresaDeMarca reads.
QString usuarioDe(int estacion) { return QStringLiteral("E%1").arg(estacion, 2, 10, QLatin1Char('0')); }

// Stations are dealt over the companies in turn. They count from 1: station 1 takes the first
// company, and the station after the last company starts again at the first. A 0 would give a
// negative index.
QString empresaDe(int estacion) { return kEmpresas[(estacion - 1) % kEmpresas.size()]; }

// Reads the two characters after the first as a station number, so a mark that begins with "E03"
// belongs to the company of station 3. Text that is no number converts to 0, which std::max raises
// to 1, so it falls to the first company and never to a negative index.
QString empresaDeMarca(const QString& marca) { return empresaDe(std::max(1, marca.mid(1, 2).toInt())); }

namespace {

void empresas(lib::Conexion& c)
{
    // Read with the same index as kEmpresas, so both lists must keep the same order and this one
    // must be at least as long.
    const QStringList& cxc = kCuentasPorCobrar;
    for (int i = 0; i < kEmpresas.size(); ++i) {
        const QString& e = kEmpresas[i];
        // Every company hangs from kMatriz, and the head company itself, marked by Tipo 1, names
        // itself as its own CodigoMatriz.
        c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, CuentaPorCobrar, Status, "
                                  "Direccion, Telefono1, AgenteRetencion) VALUES (?, ?, ?, ?, 12, 2025, ?, 1, 'AV. URDANETA', '0212-5550000', 1)"),
                   {e, QStringLiteral("EMPRESA ") + e, e == kMatriz ? 1 : 0, kMatriz, cxc[i]});
        c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial) VALUES (?, ?, '*')"), {e, kMatriz});
    }
    // Emptied first so that exactly one settings row is left. cuentasTienda later updates
    // PARAMETRO without a WHERE and counts on that.
    c.ejecutar(QStringLiteral("DELETE FROM PARAMETRO"));
    // Nine digits is the length of the detail accounts in catalogo, and the two result accounts
    // named here are inserted there, later in the same transaction.
    c.ejecutar(QStringLiteral("INSERT INTO PARAMETRO (CantDigCuenta, NombreIDEmpresa, UtilidadEjercicio, PerdidaEjercicio) "
                              "VALUES (9, 'RIF', '330102001', '330103001')"));
}

// An account of the chart with its parents (codes of 1, 2, 4 and 6
// digits, created when missing); a code that is no number (a branch's
// account, named by its company) stands alone.
void cuenta(lib::Conexion& c, const QString& codigo, const QString& nombre)
{
    // Prefix lengths in ascending order, so that each parent is written after its own parent.
    // "110101001" passes through "1", "11", "1101" and "110101" at levels 1 to 4 and lands at
    // level 5; "240810" stops after "2408" and is itself level 4.
    static const int largos[] = {1, 2, 4, 6};
    const int n = int(codigo.size());
    bool numero = false;
    codigo.toLongLong(&numero);
    // The first insertion wins: a code already in the chart, whether as a detail account or as a
    // group made for another code, keeps its name, parent and level.
    if (c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {codigo}).isValid())
        return;   // an account two interfaces post to
    // These defaults stay for a code that is no number: no prefix is cut from it, its parent is
    // "0" and it sits at level 5 beside the nine-digit accounts.
    QString padre = QStringLiteral("0");
    int nivel = 5;
    if (numero) {
        nivel = 1;
        for (int l : largos)
            if (l < n) {
                const QString p = codigo.left(l);
                if (!c.valor(QStringLiteral("SELECT 1 FROM CUENTACONTABLE WHERE Codigo = ?"), {p}).isValid())
                    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status) "
                                              "VALUES (?, ?, ?, ?, 1, 1)"),
                               {p, QStringLiteral("GRUPO ") + p, padre, nivel});
                // The parent and the level move on even when the group already existed, otherwise
                // the next prefix would be hung one step too high.
                padre = p;
                ++nivel;
            }
        if (n == 9)
            nivel = 5;
    }
    // The account itself is a leaf (EsPadre 0), while the groups above are written with EsPadre 1.
    // Only kGastos gets the cost centre flag, since catalogo gives a split to that account alone.
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (Codigo, Nombre, CodigoPadre, Nivel, EsPadre, Status, CentroDeCosto) "
                              "VALUES (?, ?, ?, ?, 0, 1, ?)"),
               {codigo, nombre, padre, nivel, codigo == kGastos ? 1 : 0});
}

// Accounts go in first because the flags after them are plain UPDATEs by code, which change
// nothing and raise no error when the account is missing. Group accounts need no entry in the
// list, as cuenta creates them from the prefixes.
void catalogo(lib::Conexion& c)
{
    const struct {
        const char* codigo;
        const char* nombre;
    } cuentas[] = {
        {"110101001", "CAJA PRINCIPAL"}, {"110102001", "BANCO UNO"}, {"110102002", "BANCO MERCANTIL"}, {"110201001", "CXC MATRIZ"}, {"110201002", "CXC S-1"},
        {"110201003", "CXC S-2"}, {"210101001", "PROVEEDORES NACIONALES"}, {"210201001", "ISLR RETENIDO"},
        {"210201002", "IVA RETENIDO"}, {"330102001", "UTILIDAD DEL EJERCICIO"}, {"330103001", "PERDIDA DEL EJERCICIO"},
        {"410101001", "VENTAS DE MERCANCIA"}, {"610102001", "GASTOS GENERALES"}, {"610103001", "HONORARIOS"},
        // The '006' posting of the IVA withholding vouchers.
        {"240810", "IVA RETENIDO POR PAGAR"}, {"240811", "IVA RETENIDO TASA REDUCIDA"}, {"220501", "PROVEEDORES"},
    };
    for (const auto& k : cuentas)
        cuenta(c, QLatin1String(k.codigo), QString::fromUtf8(k.nombre));
    // The fees account is the one that exercises both withholdings. Its CuentaRetIVA must be a
    // code of the list above, here '210201002'.
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET ManejaTerc = 1, ManejaDoc = 1, ManejaReteFuente = 1, ManejaRetIVA = 1, "
                              "CuentaRetIVA = '210201002' WHERE Codigo = ?"),
               {kHonorarios});
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET ManejaDoc = 1, ManejaTerc = 1 WHERE Codigo IN ('240810', '240811', '220501')"));
    // The purchases are paid from the transfer bank, a document "TE" (delivered) each.
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET ManejaDoc = 1, TransferenciaElectronica = 1, NumeroCuenta = ? WHERE Codigo = ?"),
               {kCuentaBancoTE, kBancoTE});
    // The supplier is paid by transfer.
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, SujetoAReteFuente, "
                              "SujetoAReteIVA, Telefono1, TransferenciaElectronica, CuentaBanco, CodigoBanco, Email, Contacto, "
                              "TipoCuentaBanco) VALUES (?, 'COMERCIAL UNO', 'CARACAS', 0, '1', 1, 1, '0212-5550000', 1, "
                              "'01340000000000000011', 'UNIOVECA', 'pagos@comercialuno.com', 'TESORERIA', 2)"),
               {kProveedor});
    // The two person columns share the withholding account '210201001' but differ in base and
    // rate: 50000 and 2.00 against 0 and 3.00.
    c.ejecutar(QStringLiteral(
        "INSERT INTO CONCEPTORET (Codigo, Descripcion, BasePJ, BasePN, DeduccionPJ, DeduccionPN, PorcentajePJ, "
        "PorcentajePN, AliasCodigoPJ, AliasCodigoPN, CuentaRetencionPJ, CuentaRetencionPN) VALUES "
        "('010', 'SERVICIOS', 50000, 0, 0, 0, 2.00, 3.00, 'S-PJ', 'S-PN', '210201001', '210201001')"));
    // Ties the concept to the fees account, so both kHonorarios and concept '010' have to exist by
    // now.
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES (?, '010')"), {kHonorarios});
    for (const char* cc : {"C1", "C2", "C3"})
        c.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"),
                   {QLatin1String(cc), QStringLiteral("CENTRO ") + QLatin1String(cc)});
    // The three shares add up to 100 (50 + 30 + 20). A centre added here needs its row in the loop
    // above and the other shares lowered to match.
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACENTROCOSTO (CodigoCuenta, CodigoCentroCosto, Porcentaje) VALUES "
                              "(?, 'C1', 50), (?, 'C2', 30), (?, 'C3', 20)"),
               {kGastos, kGastos, kGastos});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, Status) VALUES (?, 'DIARIO', 0, 1)"), {kTipo});
    // Intercompany lines: the receivable accounts are mirrored for their
    // company, under the one voucher type flagged for consolidation.
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, Status) VALUES (?, 'INTERCOMPANIA', 0, 1)"),
               {kTipoIntercompania});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, Consolidacion, Status) VALUES (?, 'CONSOLIDACION', 0, 1, 1)"),
               {kTipoConsolidacion});
    // Must run after the chart is in, because a receivable account not yet inserted would silently
    // stay without the flag.
    for (const QString& k : kCuentasPorCobrar)
        c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET Consolidacion = 1 WHERE Codigo = ?"), {k});
    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, RetencionIVA, Consolidacion, Egreso, Status) VALUES (?, 'COMPRAS', 1, 0, 1, 1)"),
               {kTipoCompra});
}

// Each station gets a user, a group that holds nobody else and its company permissions: station 3
// gives user "E03" in group "GE03". With zero stations nothing is inserted.
void usuarios(lib::Conexion& c, int estaciones)
{
    for (int k = 1; k <= estaciones; ++k) {
        const QString u = usuarioDe(k);
        const QString grupo = QStringLiteral("G") + u;
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES (?, ?, 1)"),
                   {u, QStringLiteral("USUARIO ") + u});
        c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo, MostrarUltMov, IncTerceroMov) VALUES (?, ?, 0, 0)"),
                   {grupo, grupo});
        c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {u, grupo});
        // Every user may see the group's companies: a branch's store posts
        // into its head company too.
        for (const QString& e : kEmpresas)
            c.ejecutar(QStringLiteral("INSERT INTO USUARIOEMPRESA (Usuario, Empresa, Matriz) VALUES (?, ?, ?)"), {u, e, kMatriz});
    }
}

// What the store interface posts to: its fixed accounts and those of the
// demonstration deposits, terminals and withdrawals, the branch's account,
// the two third parties and the rates; the stores' server is the
// accounting database's own (an empty ServidorDasmir).
void cuentasTienda(lib::Conexion& c, const QString& usuarioPg)
{
    // The demonstration accounts come first in the list, so on a shared code their name is kept
    // over the generic one added below.
    QList<QPair<QString, QString>> cuentas = lib::cuentasDemoTienda();
    for (const QString& k : {lib::tienda::kCuentaVentas, lib::tienda::kCuentaIvaVentas, lib::tienda::kCuentaDevoluciones,
                             lib::tienda::kCuentaIvaDevoluciones, lib::tienda::kCuentaTarjetas, lib::tienda::kCuentaCaja,
                             lib::tienda::kCuentaFaltanteMenor, lib::tienda::kCuentaFaltante, lib::tienda::kCuentaSobrante})
        cuentas.append({k, QStringLiteral("CUENTA DE LA TIENDA ") + k});
    // The head company is left out; each other company with a store gets an account whose code is
    // the company's own code.
    for (const QString& e : kEmpresasConTienda)
        if (e != kMatriz)
            cuentas.append({e, QStringLiteral("SUCURSAL ") + e});
    // Drops codes repeated within this list before they cost a lookup; those that catalogo already
    // inserted are caught by cuenta.
    QSet<QString> vistas;
    for (const auto& [codigo, nombre] : cuentas) {
        if (vistas.contains(codigo))
            continue;
        vistas << codigo;
        cuenta(c, codigo, nombre);
    }
    // Sales IVA takes role 1 and returns IVA role 3, the same pair cuentasHermanas gives to the
    // back office accounts. Both accounts were inserted by the loop above, without which these
    // updates would match no row.
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 1 WHERE Codigo = ?"), {lib::tienda::kCuentaIvaVentas});
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 3 WHERE Codigo = ?"), {lib::tienda::kCuentaIvaDevoluciones});
    for (const char* t : {"999999999", "203"})
        c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, Direccion, TipoPersona, TipoRegimen) VALUES (?, ?, '', 0, '1')"),
                   {QLatin1String(t), QStringLiteral("TERCERO ") + QLatin1String(t)});
    // One row of rates, 16 and 8, dated from the first day of 2026.
    c.ejecutar(QStringLiteral("INSERT INTO VARIACIONIMPUESTO (FechaDesde, Impuesto, Impuesto2) VALUES (?, 16, 8)"), {QDate(2026, 1, 1)});
    // Without a WHERE this reaches every settings row, which is right only because empresas left a
    // single one; it therefore has to run after empresas.
    c.ejecutar(QStringLiteral("UPDATE PARAMETRO SET ServidorDasmir = '', UsuarioDasmir = ?, PasswordDasmir = ''"), {usuarioPg});
}

// What the payroll and back-office demonstrations post to: their
// accounts, third parties and, for the back office, the sales-book roles
// of its IVA accounts.
void cuentasHermanas(lib::Conexion& c)
{
    // Codes the chart already holds are passed over by cuenta, so payroll, back office and store
    // may share accounts, and the name given first remains.
    for (const auto& [codigo, nombre] : lib::cuentasDemoNomina())
        cuenta(c, codigo, nombre);
    for (const auto& [codigo, nombre] : lib::cuentasDemoOficina(kSucursalHermana))
        cuenta(c, codigo, nombre);
    // The role is set after both loops, since the account has to be in the chart for the update to
    // take hold.
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 1 WHERE Codigo = '240801'"));
    c.ejecutar(QStringLiteral("UPDATE CUENTACONTABLE SET CuentaLibroVentas = 3 WHERE Codigo = '240804'"));
    QVector<lib::DatosTercero> terceros;
    QList<QPair<QString, QString>> lista = lib::tercerosDemoOficina();
    // The payroll's third party joins the back office list so that one loop fills the same fixed
    // address and regime for all of them.
    lista.append({QStringLiteral("0000486"), QStringLiteral("NOMINA")});
    for (const auto& [codigo, nombre] : lista) {
        lib::DatosTercero d;
        d.Codigo = codigo;
        d.Nombre = nombre;
        d.Direccion = QStringLiteral("-");
        d.TipoRegimen = QStringLiteral("1");
        terceros.push_back(d);
    }
    lib::Terceros::insertarSiFaltan(c, terceros);
}

} // namespace

// SQLite is given a file name and any other engine a database name; ajustesHermanas stores the
// same result, so the settings and the database created must both take their name from here.
QString catalogoNomina(lib::Motor m)
{
    return m == lib::Motor::SQLite ? QStringLiteral("nomina-carga.db") : QStringLiteral("nomina_carga");
}

QString catalogoOficina(lib::Motor m)
{
    return m == lib::Motor::SQLite ? QStringLiteral("oficina-carga.db") : QStringLiteral("oficina_carga");
}

// The tables must exist before the demonstration rows. The rows start on the first day of kMes in
// kAno, as in sembrarOficina and sembrarTienda, so the three demonstrations share one month.
void sembrarNomina(lib::Conexion& nomina)
{
    lib::crearEsquemaNomina(nomina);
    lib::cargarDemoNomina(nomina, kMatriz, kMatriz, kSucursalHermana, QDate(kAno, kMes, 1));
}

void sembrarOficina(lib::Conexion& oficina)
{
    lib::crearEsquemaOficina(oficina);
    lib::cargarDemoOficina(oficina, kSucursalHermana, QDate(kAno, kMes, 1));
}

// Stores where the payroll and the back office databases are, for the head company. Both names
// follow the engine of c, and the two settings are confirmed together.
void ajustesHermanas(lib::Conexion& c, const QString& usuarioHermana)
{
    lib::Transaccion t(c);
    lib::Empresas e(c);
    e.fijarBaseNomina(kMatriz, kMatriz, QString(), catalogoNomina(c.motor()), usuarioHermana, QString());
    e.fijarBaseOzmar(kMatriz, kMatriz, QString(), catalogoOficina(c.motor()), usuarioHermana, QString());
    t.confirmar();
}

QString catalogoDeTienda(const QString& empresa) { return lib::catalogoTienda(empresa, kMatriz); }

// One transaction for the whole group. empresas precedes cuentasTienda, which updates its settings
// row, and catalogo goes before the two later account steps, so its names win on shared codes.
// Companies, users and voucher types are inserted without looking for existing rows, so the
// database must not hold them yet.
void sembrar(lib::Conexion& c, int estaciones, const QString& usuarioHermana)
{
    lib::Transaccion t(c);
    empresas(c);
    catalogo(c);
    usuarios(c, estaciones);
    cuentasTienda(c, usuarioHermana);
    cuentasHermanas(c);
    t.confirmar();
}

void sembrarTienda(lib::Conexion& tienda)
{
    lib::crearEsquemaTienda(tienda);
    lib::cargarDemoTienda(tienda, QDate(kAno, kMes, 1));
}

} // namespace carga
