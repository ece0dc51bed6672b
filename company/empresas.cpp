/*
 * Stores, changes, deletes and reports companies, and keeps the rows that depend on them in step.
 * guardar() passes the typed record through validar(), which builds the row to write, and then
 * through insertarFilas() or actualizarFila(), in one transaction confirmed only at the end.
 * eliminar() first asks porQueNoSeElimina() and then removes what a creation wrote. The tables
 * that can block a deletion come from one process-wide list, which registrarTablaDeEmpresa()
 * extends. Company codes pass normalizarCodigo() before they reach a query.
 */
#include "company/empresas.h"

#include <QStringList>

#include "company/activosfijos.h"
#include "database/conexion.h"
#include "database/corrcomprobante.h"
#include "services/meses.h"
#include "services/sesion.h"

namespace lib {

namespace {

QString mayus(const QString& s) { return s.trimmed().toUpper(); }

// A host name in capitals; a socket folder ("/run/postgresql",
// "/run/postgresql:5433") as typed.
QString servidorGuardado(const QString& s)
{
    // Capitals could break a socket path, since folder names can be case sensitive. Host names are
    // not, so srv1 is stored as SRV1.
    const QString t = s.trimmed();
    return t.startsWith(QLatin1Char('/')) ? t : t.toUpper();
}

QVector<Empresas::TablaDeEmpresa>& registro()
{
    // Built on first use and shared by the whole process. Callers get a reference, so an entry
    // added through it is seen by later deletions.
    static QVector<Empresas::TablaDeEmpresa> t = {
        {QStringLiteral("SESIONUSUARIO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("USUARIOEMPRESA"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("MOVIMIENTO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("REGISTRO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("CONSOLIDACION"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("COMPROBANTERETENCION"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("CONTROLAJUSTE"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("MOVAJUSTEDEPRECACTIVOFIJO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
    };
    return t;
}

Resultado noExiste(const QString& codigo)
{
    return Resultado::noGuardado(QStringLiteral("La empresa %1 no existe.").arg(codigo), QStringLiteral("txtCodigo"));
}

// The record as it is stored: codes normalised, texts trimmed (most in
// capitals), flags 0 or 1.
DatosEmpresa normalizada(const DatosEmpresa& d)
{
    DatosEmpresa f = d;
    f.Codigo = normalizarCodigo(d.Codigo);
    f.Tipo = d.Tipo == 0 ? 0 : 1;
    // A head company is its own head: type 1 with code 12 and a typed head of 30 ends with its own
    // code in both fields. Tipo and Codigo must be settled first, as they are just above.
    f.CodigoMatriz = f.Tipo == 1 ? f.Codigo : normalizarCodigo(d.CodigoMatriz.trimmed());
    for (QString* t : {&f.Nombre, &f.Representante, &f.Direccion, &f.Telefono1, &f.Telefono2, &f.Fax, &f.BaseDatosNomina,
                       &f.BaseDatosOzmar})
        *t = mayus(*t);
    f.ServidorNomina = servidorGuardado(d.ServidorNomina);
    f.ServidorOzmar = servidorGuardado(d.ServidorOzmar);
    for (QString* t : {&f.Ciudad, &f.CuentaPorCobrar, &f.UsuarioNomina, &f.UsuarioOzmar})
        *t = t->trimmed();
    f.AgenteRetencion = d.AgenteRetencion ? 1 : 0;
    f.ExcentaDeImpuesto = d.ExcentaDeImpuesto ? 1 : 0;
    f.Status = d.Status == 0 ? 0 : 1;
    return f;
}

} // namespace

Empresas::Empresas(Conexion& c) : c_(c) {}

void Empresas::registrarTablaDeEmpresa(const TablaDeEmpresa& t)
{
    // Registering a table twice changes nothing: names are compared without regard to case and the
    // first entry stays, even if the second names other columns.
    for (const auto& x : registro())
        if (x.tabla.compare(t.tabla, Qt::CaseInsensitive) == 0)
            return;
    registro().push_back(t);
}

QVector<Empresas::TablaDeEmpresa> Empresas::tablasDeEmpresa() { return registro(); }

QString Empresas::sqlListado()
{
    // The self join asks for M.CodigoMatriz = E.CodigoMatriz as well as the code, so it finds a
    // row that is its own head. A head company joins to itself; a company whose head row is
    // missing still appears, with null head columns. Tipo DESC puts head companies (1) before
    // branches (0).
    return QStringLiteral(
        "SELECT E.Codigo, E.Nombre, E.Direccion, E.Ciudad, E.Representante, E.Telefono1, E.Telefono2, E.Fax, "
        "E.Mes AS MesCierre, E.Ano AS AnoCierre, E.Tipo, M.Codigo AS CodMatriz, M.Nombre AS Matriz, "
        "E.Tipo AS Status, E.AgenteRetencion, E.CuentaPorCobrar, E.ExcentaDeImpuesto, E.ServidorNomina, "
        "E.BaseDatosNomina, E.ServidorOzmar, E.BaseDatosOzmar, E.UsuarioOzmar, E.UsuarioNomina "
        "FROM EMPRESA E LEFT JOIN EMPRESA M ON M.Codigo = E.CodigoMatriz AND M.CodigoMatriz = E.CodigoMatriz "
        "ORDER BY E.Tipo DESC, E.Codigo");
}

const ListaColumnas<DatosEmpresa>& columnasEmpresa()
{
    using L = ListaColumnas<DatosEmpresa>;
    using D = DatosEmpresa;
    // Key values are passed in the order of the clave entries, so leer() gives Codigo first. Each
    // password column appears twice: one entry writes the value, the other reads only whether one
    // is stored. Tipo and Ano are written on insertion, so a saved modification leaves them as
    // they were.
    static const L l(QStringLiteral("EMPRESA"), {
        L::clave("Codigo", &D::Codigo),
        L::clave("CodigoMatriz", &D::CodigoMatriz),
        L::soloInsertar("Tipo", &D::Tipo),
        L::campo("Nombre", &D::Nombre),
        L::campo("Representante", &D::Representante),
        L::campo("Direccion", &D::Direccion),
        L::campo("Ciudad", &D::Ciudad),
        L::campo("Telefono1", &D::Telefono1),
        L::campo("Telefono2", &D::Telefono2),
        L::campo("Fax", &D::Fax),
        L::campo("Mes", &D::Mes),
        L::soloInsertar("Ano", &D::Ano),
        L::campo("AgenteRetencion", &D::AgenteRetencion),
        L::campo("CuentaPorCobrar", &D::CuentaPorCobrar),
        L::campo("ExcentaDeImpuesto", &D::ExcentaDeImpuesto),
        L::campo("Status", &D::Status),
        L::campo("ServidorNomina", &D::ServidorNomina),
        L::campo("BaseDatosNomina", &D::BaseDatosNomina),
        L::campo("UsuarioNomina", &D::UsuarioNomina),
        L::soloEscribir("PasswordNomina", &D::PasswordNomina),
        L::presencia("PasswordNomina", &D::HayPasswordNomina),
        L::campo("ServidorOzmar", &D::ServidorOzmar),
        L::campo("BaseDatosOzmar", &D::BaseDatosOzmar),
        L::campo("UsuarioOzmar", &D::UsuarioOzmar),
        L::soloEscribir("PasswordOzmar", &D::PasswordOzmar),
        L::presencia("PasswordOzmar", &D::HayPasswordOzmar),
        L::soloEscribir("Logo", &D::Logo),
        L::soloEscribir("Firma", &D::Firma),
    });
    return l;
}

int Empresas::fijarBaseNomina(const QString& codigo, const QString& matriz, const QString& servidor, const QString& base,
                              const QString& usuario, const QString& claveCifrada)
{
    DatosEmpresa d;
    d.Codigo = normalizarCodigo(codigo);
    d.CodigoMatriz = normalizarCodigo(matriz);
    d.ServidorNomina = servidor.trimmed();
    d.BaseDatosNomina = base.trimmed();
    d.UsuarioNomina = usuario.trimmed();
    // The assignment fills the optional even when claveCifrada is empty, so an empty text counts
    // as a value to store, not as "leave it as it is".
    d.PasswordNomina = claveCifrada;
    // Only the four named columns may be written: the rest of `d` holds defaults, and adding
    // Nombre here, for example, would blank the company's name. The names must match those in
    // columnasEmpresa().
    return columnasEmpresa().actualizarCampos(
        c_, d, {QStringLiteral("ServidorNomina"), QStringLiteral("BaseDatosNomina"), QStringLiteral("UsuarioNomina"),
                QStringLiteral("PasswordNomina")});
}

int Empresas::fijarBaseOzmar(const QString& codigo, const QString& matriz, const QString& servidor, const QString& base,
                             const QString& usuario, const QString& claveCifrada)
{
    DatosEmpresa d;
    d.Codigo = normalizarCodigo(codigo);
    d.CodigoMatriz = normalizarCodigo(matriz);
    d.ServidorOzmar = servidor.trimmed();
    d.BaseDatosOzmar = base.trimmed();
    d.UsuarioOzmar = usuario.trimmed();
    d.PasswordOzmar = claveCifrada;
    return columnasEmpresa().actualizarCampos(c_, d, {QStringLiteral("ServidorOzmar"), QStringLiteral("BaseDatosOzmar"),
                                                      QStringLiteral("UsuarioOzmar"), QStringLiteral("PasswordOzmar")});
}

std::optional<DatosEmpresa> Empresas::leer(const QString& codigo, const QString& matriz)
{
    return columnasEmpresa().leer(c_, {normalizarCodigo(codigo), normalizarCodigo(matriz)});
}

QVector<FilaMatriz> Empresas::matrices()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA WHERE Tipo = 1 ORDER BY Nombre"));
    QVector<FilaMatriz> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({r.texto(QStringLiteral("Codigo")), r.texto(QStringLiteral("Nombre"))});
    return v;
}

bool Empresas::cuentaPorCobrarValida(const QString& cuenta)
{
    const QString codigo = cuenta.trimmed();
    if (codigo.isEmpty())
        return false;
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = ? AND Consolidacion = 1"), {codigo})
               .toLongLong() > 0;
}

Resultado Empresas::guardar(const DatosEmpresa& d, bool nueva)
{
    if (normalizarCodigo(d.Codigo).trimmed().isEmpty())
        return Resultado::rechazo(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("txtCodigo"),
                                  QStringLiteral("Error"));
    try {
        Transaccion t(c_);
        DatosEmpresa fila;
        // The checks read inside the same transaction as the write. A refusal here or below
        // returns before confirmar(), so nothing is confirmed.
        if (const Resultado r = validar(d, nueva, fila); !r)
            return r;
        if (nueva) {
            insertarFilas(fila);
        } else if (const Resultado r = actualizarFila(fila); !r) {
            return r;
        }
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e, true);
    }
}

// The row to write: the typed record normalised, with the type a modified
// company keeps, what a branch takes from its head company, and no pictures
// for a branch.
Resultado Empresas::validar(const DatosEmpresa& d, bool nueva, DatosEmpresa& fila)
{
    fila = normalizada(d);
    // With hoy() in 2024 a new company gets 2023 as its last closed year, and insertarFilas()
    // opens PERIODO for 2024. An update does not write this column.
    fila.Ano = hoy().year() - 1;
    if (!nueva) {
        // The stored type replaces the typed one: an update does not write the column, and the
        // branch rules below must follow what the row really is.
        const Recordset r = c_.consultar(QStringLiteral("SELECT Tipo FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                         {fila.Codigo, fila.CodigoMatriz});
        if (r.vacio())
            return noExiste(fila.Codigo);
        fila.Tipo = r.entero(QStringLiteral("Tipo")) == 1 ? 1 : 0;
    }
    if (fila.Tipo == 0) {
        if (const Resultado r = heredarDeLaMatriz(fila); !r)
            return r;
        fila.Logo.reset();
        fila.Firma.reset();
    } else {
        fila.Status = 1; // a head company is always open
    }
    // Checked after the inheritance, because a branch gets its month there: a branch typed with 0
    // under a head company closing in 12 passes, while a head company with 0 is stopped.
    if (fila.Mes < 1 || fila.Mes > 12)
        return Resultado::aviso(QStringLiteral("Seleccione el mes de cierre de la empresa...!"), QStringLiteral("cmbMesCierre"));
    return Resultado::exito();
}

// A branch needs an existing head company other than itself and a
// consolidation account; it takes the head company's closing month and
// withholding-agent flag.
Resultado Empresas::heredarDeLaMatriz(DatosEmpresa& fila)
{
    const QString elegirMatriz = QStringLiteral("Debe seleccionar la empresa matriz de la sucursal");
    const QString foco = QStringLiteral("cmbEmpresa");
    if (fila.CodigoMatriz.isEmpty())
        return Resultado::aviso(elegirMatriz, foco);
    if (fila.CodigoMatriz == fila.Codigo)
        return Resultado::aviso(QStringLiteral("Empresa sucursal no debe ser igual a la empresa matriz"), foco);
    // Both columns are compared with the same code and Tipo must be 1, so a branch cannot serve as
    // the head of another branch.
    const Recordset h = c_.consultar(QStringLiteral("SELECT Mes, AgenteRetencion FROM EMPRESA WHERE Codigo = ? AND "
                                                    "CodigoMatriz = ? AND Tipo = 1"),
                                     {fila.CodigoMatriz, fila.CodigoMatriz});
    if (h.vacio())
        return Resultado::aviso(elegirMatriz, foco);
    if (!cuentaPorCobrarValida(fila.CuentaPorCobrar))
        return Resultado::aviso(QStringLiteral("Seleccione una cuenta por cobrar valida para la sucursal...!"),
                                QStringLiteral("txtCuentaXCobrar"));
    fila.Mes = int(h.entero(QStringLiteral("Mes")));
    fila.AgenteRetencion = int(h.entero(QStringLiteral("AgenteRetencion")));
    return Resultado::exito();
}

// A new company: its row, open month locks for the year, zero numbering for
// every voucher type, and the "*" asset that stands for none.
void Empresas::insertarFilas(const DatosEmpresa& fila)
{
    const QString& C = fila.Codigo;
    const QString& M = fila.CodigoMatriz;
    const int Y = hoy().year();
    columnasEmpresa().insertar(c_, fila);
    // The month columns and their zeros are two separate texts that must list the same number of
    // items, since INSERT pairs them by position.
    c_.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, %1, Ano) VALUES (?, ?, %2, ?)")
                    .arg(columnasMeses(), porCadaMes(QStringLiteral("0"))),
                {C, M, Y});
    crearCorrelativosDeEmpresa(c_, C, M, Y);
    crearActivoNinguno(c_, C, M, hoy());
}

// A modified company: its row (passwords and pictures only when new ones
// came), and a head company's closing month and agent flag for its
// branches.
Resultado Empresas::actualizarFila(const DatosEmpresa& fila)
{
    // No changed row means that the key matches nothing, for example when the company was deleted
    // after validar() read it.
    if (columnasEmpresa().actualizar(c_, fila) != 1)
        return noExiste(fila.Codigo);
    // The condition also takes in the head company's own row, which carries its own code as
    // CodigoMatriz. That row has just received the same two values, so it does not change.
    if (fila.Tipo == 1)
        c_.ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = ?, AgenteRetencion = ? WHERE CodigoMatriz = ?"),
                    {fila.Mes, fila.AgenteRetencion, fila.Codigo});
    return Resultado::exito();
}

void Empresas::reflejarEnSesion(Sesion& s, const DatosEmpresa& d)
{
    const QString C = normalizarCodigo(d.Codigo);
    const int agente = d.AgenteRetencion ? 1 : 0;
    // Both tests can hold, when the company in use is its own head. If a branch is in use and its
    // head company was saved, only the second holds: the flag changes and the branch keeps its own
    // telephone and address.
    if (C == normalizarCodigo(s.EmpresaActual.trimmed())) {
        s.TelefonoEmpresaActual = d.Telefono1;
        s.DireccionEmpresaActual = d.Direccion;
        s.CiudadEmpresaActual = d.Ciudad;
        s.AgenteRetencionEmpresa = agente;
    }
    if (C == normalizarCodigo(s.MatrizActual.trimmed()))
        s.AgenteRetencionEmpresa = agente;
}

Resultado Empresas::eliminar(const QString& codigo, const QString& matriz)
{
    const QString C = normalizarCodigo(codigo);
    const QString M = normalizarCodigo(matriz);
    const Resultado ninguna = Resultado::sinEfecto();
    try {
        Transaccion t(c_);
        // Existence is tested before the reasons, so an unknown company gets the refusal without
        // text even if rows elsewhere still carry its codes.
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {C, M}).toLongLong() == 0)
            return ninguna;
        if (const QString motivo = porQueNoSeElimina(C, M); !motivo.isEmpty())
            return Resultado::rechazo(motivo);
        c_.ejecutar(QStringLiteral("DELETE FROM PERIODO WHERE Empresa = ? AND Matriz = ?"), {C, M});
        borrarCorrelativosDeEmpresa(c_, C, M);
        borrarActivosDeEmpresa(c_, C, M);
        // Unless exactly one row goes, the method leaves before confirmar(), and the deletions
        // just above are not confirmed either.
        if (c_.ejecutar(QStringLiteral("DELETE FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {C, M}) != 1)
            return ninguna;
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
}

// Why a company cannot go ("" = it can): what still names it.
QString Empresas::porQueNoSeElimina(const QString& C, const QString& M)
{
    // A head company's own row also has C as CodigoMatriz. Without Codigo <> C it would count as
    // its own branch and could not be deleted.
    if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CodigoMatriz = ? AND Codigo <> ?"), {C, C}).toLongLong() > 0)
        return QStringLiteral("La empresa matriz tiene sucursales.");
    for (const auto& tabla : registro()) {
        if (!c_.existeTabla(tabla.tabla))
            continue;
        // Table and column names are written into the text because placeholders carry only values.
        // The first table found with rows ends the search and is the one the message names.
        const qlonglong n = c_.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                         .arg(tabla.tabla, tabla.columnaEmpresa, tabla.columnaMatriz),
                                     {C, M})
                                .toLongLong();
        if (n > 0)
            return QStringLiteral("La empresa tiene registros en %1.").arg(tabla.tabla);
    }
    // One OR test over the month columns and NumeroContinuo. Null counts as zero, so a row of
    // zeros and nulls is unused, while a 7 in a single month blocks the deletion.
    QStringList usados;
    for (const QString& m : NombresMeses())
        usados << QStringLiteral("COALESCE(%1, 0) <> 0").arg(m);
    usados << QStringLiteral("COALESCE(NumeroContinuo, 0) <> 0");
    if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Empresa = ? AND Matriz = ? AND (%1)")
                     .arg(usados.join(QStringLiteral(" OR "))),
                 {C, M})
            .toLongLong() > 0)
        return QStringLiteral("La empresa tiene comprobantes numerados.");
    if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Serial <> '*'"), {C, M})
            .toLongLong() > 0)
        return QStringLiteral("La empresa tiene activos fijos registrados.");
    return {};
}

SentenciaReporte Empresas::reporte(const QString& codigo, const Sesion& s)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo() +
            QStringLiteral(", E.Codigo, E.Nombre, E.Direccion, E.Representante, E.Telefono1, E.Telefono2, E.Fax, E.Mes, "
                           "E.Tipo, M.Codigo AS CodMatriz, M.Nombre AS Matriz, ") +
            textoLibre(12) +
            QStringLiteral(" AS NombreIDEmpresa FROM EMPRESA E LEFT JOIN EMPRESA M ON M.Codigo = E.CodigoMatriz AND "
                           "M.CodigoMatriz = E.CodigoMatriz WHERE E.Codigo = ? ORDER BY E.Tipo DESC, E.CodigoMatriz");
    r.parametros = valoresEncabezadoLargo(s);
    // Values are bound by position: the eight header values, then the label for textoLibre(12),
    // then the code of the WHERE. A new placeholder in the select list needs its value at the
    // matching place here.
    r.parametros << s.EtiquetaIDEmpresa << normalizarCodigo(codigo);
    return r;
}

} // namespace lib
