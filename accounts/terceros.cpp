/*
 * Holds the rules and the SQL for third-party records: normalising, checking, writing, reading,
 * listing and handing over. A save normalises the record first and then checks required values,
 * bank data and the single tax-authority flag, stopping at the first refusal, before it inserts or
 * updates. One column map serves insert, update and read, so the three agree on the fields. Codes
 * are normalised before they are compared in SQL, and the row with code '*' is kept out of the
 * lists and out of deletion.
 */
#include "accounts/terceros.h"

#include <algorithm>

#include "accounts/regimenes.h"
#include "database/columnas.h"
#include "database/conexion.h"
#include "services/sesion.h"

namespace lib {

namespace {

// The map is built on the first call and reused. A field missing from it is neither saved nor read
// by the methods that go through it; insertarSiFaltan keeps a column list of its own.
const ListaColumnas<DatosTercero>& columnasTercero()
{
    using L = ListaColumnas<DatosTercero>;
    static const L l(QStringLiteral("TERCERO"), {
        L::clave("Codigo", &DatosTercero::Codigo),
        L::campo("Nombre", &DatosTercero::Nombre),
        L::campo("Direccion", &DatosTercero::Direccion),
        L::campo("TipoPersona", &DatosTercero::TipoPersona),
        L::campo("TipoRegimen", &DatosTercero::TipoRegimen),
        L::campo("Telefono1", &DatosTercero::Telefono1),
        L::campo("Telefono2", &DatosTercero::Telefono2),
        L::campo("SujetoAReteFuente", &DatosTercero::SujetoAReteFuente),
        L::campo("SujetoAReteIVA", &DatosTercero::SujetoAReteIVA),
        L::campo("Tributario", &DatosTercero::Tributario),
        L::campo("TransferenciaElectronica", &DatosTercero::TransferenciaElectronica),
        L::campo("CuentaBanco", &DatosTercero::CuentaBanco),
        L::campo("CodigoBanco", &DatosTercero::CodigoBanco),
        L::campo("Email", &DatosTercero::Email),
        L::campo("Contacto", &DatosTercero::Contacto),
        L::campo("TipoCuentaBanco", &DatosTercero::TipoCuentaBanco),
    });
    return l;
}

QString limpio(const QString& t) { return t.trimmed().toUpper(); }

const QString MsgVacio = QStringLiteral("¡El campo no debe estar vacío!");
const QString MsgNoGuardado = QStringLiteral("Registros no se guardaron!");

// A required value that is missing, with the control to focus.
Resultado faltante(const DatosTercero& d)
{
    // Expects a normalised record: name and address are already trimmed there, so a box holding
    // only blanks counts as empty. The order decides which control gets the focus when several
    // values are missing.
    if (d.Codigo.trimmed().isEmpty())
        return Resultado::rechazo(MsgVacio, QStringLiteral("txtCodigo"), QStringLiteral("Error"));
    // A combo with nothing chosen has index -1, which lies below the range and so counts as
    // missing.
    if (d.TipoPersona < tercero::Juridico || d.TipoPersona > tercero::Extranjero)
        return Resultado::rechazo(MsgVacio, QStringLiteral("cmbTipoPersona"), QStringLiteral("Error"));
    if (d.Nombre.isEmpty())
        return Resultado::rechazo(MsgVacio, QStringLiteral("txtNombre"), QStringLiteral("Error"));
    if (d.Direccion.isEmpty())
        return Resultado::rechazo(MsgVacio, QStringLiteral("txtDireccion"), QStringLiteral("Error"));
    if (d.TipoRegimen.isEmpty())
        return Resultado::rechazo(MsgVacio, QStringLiteral("cmbContribuyente"), QStringLiteral("Error"));
    return Resultado::exito();
}

// The seven header columns of the short layout: company name, header
// code, " " + phone, empty, address, head company code, its name.
QString columnasEncabezadoCorto()
{
    static const char* nombres[] = {"NombreEmpresa", "CodigoEmpresa", "TelefonoEmpresa", "Vacio2",
                                    "DireccionEmpresa", "CodigoMatrizEncabezado", "NombreMatrizEncabezado"};
    QStringList cols;
    for (const char* n : nombres)
        cols << textoLibre() + QStringLiteral(" AS ") + QLatin1String(n);
    return cols.join(QStringLiteral(", "));
}

// Bound by position to the columns of columnasEncabezadoCorto, so both lists must keep the same
// order and length. The empty fourth value fills Vacio2.
QVariantList valoresEncabezadoCorto(const Sesion& s)
{
    return {s.NombreEmpresaActual, s.CodigoEmpresaEncabezado, QStringLiteral(" ") + s.TelefonoEmpresaActual, QString(),
            s.DireccionEmpresaActual, s.MatrizActual, s.NombreMatrizActual};
}

} // namespace

QStringList tercero::nombresTipoPersona()
{
    return {QStringLiteral("JURIDICO"), QStringLiteral("NATURAL"), QStringLiteral("EXTRANJERO")};
}

// Name, address and phones are trimmed and put in capitals, while the bank fields are only trimmed
// and keep their case. It works on a copy; the argument is not changed.
DatosTercero Terceros::normalizar(const DatosTercero& d)
{
    DatosTercero n = d;
    n.Codigo = normalizarCodigo(d.Codigo);
    n.Nombre = limpio(d.Nombre);
    n.Direccion = limpio(d.Direccion);
    n.TipoRegimen = normalizarCodigo(d.TipoRegimen.trimmed());
    n.Telefono1 = limpio(d.Telefono1);
    n.Telefono2 = limpio(d.Telefono2);
    // An absent value stays absent and is not turned into an empty string.
    const auto recortado = [](const std::optional<QString>& t) -> std::optional<QString> {
        return t ? std::optional<QString>(t->trimmed()) : std::nullopt;
    };
    n.CuentaBanco = recortado(d.CuentaBanco);
    n.CodigoBanco = recortado(d.CodigoBanco);
    n.Email = recortado(d.Email);
    n.Contacto = recortado(d.Contacto);
    // Only an explicit false clears the bank data. When the flag is unset, the fields pass through
    // as they came, trimmed.
    if (d.TransferenciaElectronica.has_value() && !*d.TransferenciaElectronica) {
        // No transfers: no bank data kept.
        n.CuentaBanco = n.CodigoBanco = n.Email = n.Contacto = QString();
        n.TipoCuentaBanco = tercero::SinTipoCuenta;
    }
    return n;
}

qint64 Terceros::insertarSiFaltan(Conexion& c, const QVector<DatosTercero>& terceros)
{
    if (terceros.isEmpty())
        return 0;
    // Bulk insert keyed on Codigo. It does not go through guardar, so none of the checks there
    // apply: overlong texts are cut to their limits rather than refused, and names keep their
    // case.
    const QString sql = c.dialecto().insertarSiFalta(
        columnasTercero().tabla(),
        QStringLiteral("Codigo, Nombre, Direccion, TipoPersona, TipoRegimen, Telefono1, Telefono2, SujetoAReteFuente, "
                       "SujetoAReteIVA, Tributario, FRegistroCreacion"),
        QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ") + c.dialecto().ahora(), QStringLiteral("Codigo"));
    return c.escribirLote(sql, terceros.size(), [&](qint64 i, QVariantList& v) {
        const DatosTercero& d = terceros[int(i)];
        // The order must follow the column list above: ten values for ten placeholders.
        // FRegistroCreacion takes the database's own time expression and has no value here.
        v << normalizarCodigo(d.Codigo) << d.Nombre.trimmed().left(tercero::LargoNombre)
          << d.Direccion.trimmed().left(tercero::LargoDireccion) << d.TipoPersona << normalizarCodigo(d.TipoRegimen)
          << d.Telefono1.left(tercero::LargoTelefono1) << d.Telefono2.left(tercero::LargoTelefono2)
          << int(d.SujetoAReteFuente) << int(d.SujetoAReteIVA) << int(d.Tributario);
    });
}

QStringList Terceros::inexistentes(Conexion& c, const QStringList& codigos)
{
    QStringList faltan;
    for (const QString& codigo : codigos) {
        const QString n = normalizarCodigo(codigo);
        // Reports a missing code once, in its normalised form and in the order of first
        // appearance: for A, B, A with only B stored, the result is just A.
        if (faltan.contains(n))
            continue;
        if (!c.valor(QStringLiteral("SELECT 1 FROM TERCERO WHERE Codigo = ?"), {n}).isValid())
            faltan << n;
    }
    return faltan;
}

Resultado Terceros::validarBancarios(const DatosTercero& d)
{
    // An unset flag counts as no transfers, and then no bank field is checked.
    if (!d.TransferenciaElectronica.value_or(false))
        return Resultado::exito();
    // Presence is checked for all the fields before any format, so an empty account number gets
    // the empty-field message and not the one about its length. It also makes sure the optionals
    // dereferenced further down hold a value.
    const auto vacio = [](const std::optional<QString>& t) { return !t || t->isEmpty(); };
    if (vacio(d.CuentaBanco))
        return Resultado::rechazo(MsgVacio, QStringLiteral("txtCuenta"), QStringLiteral("Error"));
    if (vacio(d.CodigoBanco))
        return Resultado::rechazo(MsgVacio, QStringLiteral("cmbBancos"), QStringLiteral("Error"));
    const int tipo = d.TipoCuentaBanco.value_or(tercero::SinTipoCuenta);
    if (tipo != tercero::CuentaAhorro && tipo != tercero::CuentaCorriente)
        return Resultado::rechazo(MsgVacio, QStringLiteral("cmbTipoCuenta"), QStringLiteral("Error"));
    if (vacio(d.Email))
        return Resultado::rechazo(MsgVacio, QStringLiteral("txtEmail"), QStringLiteral("Error"));
    if (vacio(d.Contacto))
        return Resultado::rechazo(MsgVacio, QStringLiteral("txtContacto"), QStringLiteral("Error"));
    // Twenty digits: the payment files carry the number as it stands.
    const QString& cuenta = *d.CuentaBanco;
    const bool soloDigitos = std::all_of(cuenta.begin(), cuenta.end(), [](QChar ch) {
        return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    });
    // Both conditions are needed: nineteen digits fail on length, and twenty characters with a
    // hyphen among them fail on content.
    if (cuenta.size() != tercero::LargoCuentaBanco || !soloDigitos)
        return Resultado::rechazo(tercero::MsgLargoCuenta, QStringLiteral("txtCuenta"));
    if (!d.Email->contains(QLatin1Char('@')))
        return Resultado::rechazo(tercero::MsgEmail, QStringLiteral("txtEmail"));
    return Resultado::exito();
}

bool Terceros::otroTributario(const QString& codigo)
{
    // Leaves out the record's own code, so the third party that already holds the flag can be
    // saved again.
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM TERCERO WHERE Codigo <> ? AND Tributario = 1"),
                    {normalizarCodigo(codigo)})
               .toLongLong()
           > 0;
}

Resultado Terceros::validarTributario(const QString& codigo, bool tributario)
{
    // At most one third party may carry the flag. With the flag off, no query is run.
    if (tributario && otroTributario(codigo))
        return Resultado::rechazo(tercero::MsgTributario, QStringLiteral("chkTributario"));
    return Resultado::exito();
}

Resultado Terceros::guardar(const DatosTercero& datos, bool nuevo)
{
    // From here on only the normalised copy is used, so what is checked is exactly what is
    // written.
    const DatosTercero d = normalizar(datos);
    try {
        if (Resultado r = faltante(d); !r)
            return r;
        if (Resultado r = validarBancarios(d); !r)
            return r;
        if (Resultado r = validarTributario(d.Codigo, d.Tributario); !r)
            return r;
        if (nuevo) {
            // The code must be longer than the limit, not equal to it. The test applies to new
            // records only, so an existing third party with a short code can still be updated.
            if (d.Codigo.trimmed().size() <= tercero::LargoMinimoCodigo)
                return Resultado::rechazo(tercero::MsgCodigoCorto, QStringLiteral("txtCodigo"));
            columnasTercero().insertar(c_, d);
        } else if (d.Codigo == tercero::Ninguno || columnasTercero().actualizar(c_, d) != 1) {
            // Reached when the code is the reserved one, in which case the || stops before any
            // UPDATE runs, or when the update did not change exactly one row.
            return Resultado::error(MsgNoGuardado, QStringLiteral("Información"));
        }
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // The unique index on the flag: another workstation took it after
        // this one's check.
        if (e.esDuplicado() && d.Tributario) {
            try {
                // A duplicate error can come from the code or from the flag, so the flag is asked
                // about again. If no other third party holds it, control falls through to the
                // general message below.
                if (otroTributario(d.Codigo))
                    return Resultado::rechazo(tercero::MsgTributario, QStringLiteral("chkTributario"));
            } catch (const ErrorBD& otro) {
                return Resultado::errorGuardar(otro); // the check itself failed: its failure is the news
            }
        }
        return Resultado::error(mensajeGuardar(e), QStringLiteral("Información"));
    }
}

Resultado Terceros::eliminar(const QString& codigo)
{
    try {
        // Asking to delete '*' matches no row and ends as no effect, the same as an unknown code.
        return c_.ejecutar(QStringLiteral("DELETE FROM TERCERO WHERE Codigo = ? AND Codigo <> '*'"),
                           {normalizarCodigo(codigo)}) > 0
            ? Resultado::exito()
            : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e); // an integrity refusal: still named elsewhere: the foreign keys refuse it
    }
}

std::optional<DatosTercero> Terceros::leer(const QString& codigo)
{
    return columnasTercero().leer(c_, {normalizarCodigo(codigo)});
}

TerceroCreado Terceros::entrega(const DatosTercero& g)
{
    TerceroCreado t;
    t.Codigo = g.Codigo;
    t.Nombre = g.Nombre;
    t.Telefono1 = g.Telefono1;
    t.Telefono2 = g.Telefono2;
    t.SujetoAReteFuente = g.SujetoAReteFuente ? 1 : 0;
    t.SujetoAReteIVA = g.SujetoAReteIVA ? 1 : 0;
    t.TipoPersona = g.TipoPersona;
    // The regime travels as a number: "7" becomes 7, and a code that is not a number from 0 to 255
    // becomes 0, which the receiver cannot tell from a real regime 0.
    t.TipoRegimen = Regimenes::comoNumero(g.TipoRegimen).value_or(0);
    return t;
}

namespace {
QString listado(const QString& columnasMas)
{
    // The extra columns go in right after T.Tributario, so a non-empty argument must begin with a
    // comma. The inner join leaves out any third party whose regime has no row in REGIMEN.
    return QStringLiteral("SELECT T.Codigo, T.Nombre, T.Direccion, T.TipoPersona, TC.Codigo AS CodRegimen, "
                          "TC.Nombre AS Regimen, T.Telefono1, T.Telefono2, T.SujetoAReteFuente, T.SujetoAReteIVA, "
                          "T.Tributario%1 FROM TERCERO T INNER JOIN REGIMEN TC ON T.TipoRegimen = TC.Codigo "
                          "WHERE T.Codigo <> '*' ORDER BY T.Codigo")
        .arg(columnasMas);
}
} // namespace

QString Terceros::sqlListado() { return listado(QString()); }

QString Terceros::sqlListadoBancario()
{
    return listado(QStringLiteral(", T.TransferenciaElectronica, T.CuentaBanco, T.CodigoBanco, T.TipoCuentaBanco, "
                                  "T.Email, T.Contacto"));
}

SentenciaReporte Terceros::reporte(const QString& codigo, const Sesion& s)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoCorto() +
            QStringLiteral(", T.Codigo, T.Nombre, T.Direccion, T.TipoPersona, R.Nombre AS Regimen, T.Telefono1, "
                           "T.Telefono2, CAST(T.SujetoAReteFuente AS INTEGER) AS SujetoAReteFuente, "
                           "CAST(T.SujetoAReteIVA AS INTEGER) AS SujetoAReteIVA, "
                           "CAST(T.Tributario AS INTEGER) AS Tributario "
                           "FROM TERCERO T INNER JOIN REGIMEN R ON T.TipoRegimen = R.Codigo WHERE T.Codigo = ?");
    // Parameters are bound by position: the seven header values stand in the SELECT list, ahead of
    // the code in the WHERE, so they must be added first.
    r.parametros = valoresEncabezadoCorto(s);
    r.parametros << normalizarCodigo(codigo);
    return r;
}

} // namespace lib
