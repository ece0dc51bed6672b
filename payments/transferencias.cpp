/*
 * Proposes, registers, changes and deletes electronic transfers for the vouchers of one company
 * and month. A row of the candidates query has the six columns that desdeTextos reads into a
 * Candidato; propuesta completes it with the paying account and the beneficiary, and registrar
 * stores the result. Once stored, the voucher drops out of the candidates, because that query
 * skips what the register already holds in the month; eliminar brings it back. Status governs the
 * row from then on: modificar and eliminar touch it only while it is Registrada. The insert, the
 * update and the full read share one column list, columnasTransferencia.
 */
#include "payments/transferencias.h"

#include "company/empresas.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/errores.h"
#include "database/textos.h"
#include "services/codigos.h"

namespace lib {

namespace {

// The register's lock key (PostgreSQL's advisory lock; SQLite's write
// transactions hold the file's lock already): "TrnsfEl".
constexpr qint64 ClaveBloqueoRegistro = 0x54726E7366456C;

// A company's deletion check looks at the register too.
[[maybe_unused]] const bool registrada = [] {
    // The value of the constant is never read; the call is made as a side effect of initializing
    // it, when the program's static objects are set up. The two columns named are the ones that
    // tie a register row to its company.
    Empresas::registrarTablaDeEmpresa({QStringLiteral("TRANSFERENCIAELECTRONICA"), QStringLiteral("Empresa"),
                                       QStringLiteral("Matriz")});
    return true;
}();

// A statement built in pieces, each with the values of its markers in
// text order.
struct Sentencia {
    QString sql;
    QVariantList valores;
    // Text and values must go in together or in the same order, since the markers are matched by
    // position alone. The values are appended one by one, not as a nested list, and the returned
    // reference lets calls be chained.
    Sentencia& operator()(const QString& texto, const QVariantList& v = {})
    {
        sql += texto;
        valores << v;
        return *this;
    }
};

// The month of a voucher's date.
QDate primerDia(const QDate& f) { return QDate(f.year(), f.month(), 1); }
// Going to the next month's first day and back one handles every month length: 10 February 2024
// gives 1 February, then 1 March, then 29 February.
QDate ultimoDia(const QDate& f) { return primerDia(f).addMonths(1).addDays(-1); }

// Has no leading or trailing comma, so each statement writes its SELECT before it and continues
// with a comma of its own.
const QString kColumnasLista = QStringLiteral(
    "R.TipoComprobante, R.NumeroComprobante, R.Fecha, R.Secuencia, R.Cuenta, C.Nombre AS NombreCuenta, "
    "R.NumeroCuentaEmpresa, R.Tercero, T.Nombre AS NombreTercero, R.NumeroCuentaTercero, R.CodigoBancoTercero");
// Ends inside the WHERE with two open markers: the company and the matriz must be the first values
// bound, and what follows can only be a further AND, an ORDER BY or the like. The inner joins
// leave out a register row whose account or beneficiary no longer exists.
const QString kDesdeLista = QStringLiteral(
    " FROM TRANSFERENCIAELECTRONICA R INNER JOIN CUENTACONTABLE C ON R.Cuenta = C.Codigo "
    "INNER JOIN TERCERO T ON R.Tercero = T.Codigo WHERE R.Empresa = ? AND R.Matriz = ?");

} // namespace

QDate transferencia::fechaDeLista(const QString& t)
{
    // Ten characters are exactly a date in either accepted form, so a time after it is cut off:
    // "2024-03-05 14:30:00" is read as 2024-03-05.
    const QString s = t.trimmed().left(10);
    const QDate d = QDate::fromString(s, Qt::ISODate);
    // The ISO form is tried first and the day-first form second, so "05/03/2024" is 5 March. Text
    // in neither form gives an invalid date, which the caller has to test, as desdeTextos does.
    return d.isValid() ? d : QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
}

// A registered transfer has no text at all, and a code outside the three known ones keeps the text
// passed in as actual.
QString transferencia::textoStatus(int status, const QString& actual)
{
    switch (status) {
    case Registrada: return QString();
    case EnRevision: return QStringLiteral("EN REVISION");
    case Procesada: return QStringLiteral("PROCESADO");
    default: return actual;
    }
}

// The kind given to each column decides which writes touch it. The key columns find the row, the
// campo ones are rewritten by modificar, and the soloInsertar ones are written when the row is
// created and left alone by later edits. Moving a column from one kind to the other therefore
// changes what an edit can overwrite. As the date is part of the key, an edit cannot move a
// transfer to another date.
const ListaColumnas<DatosTransferencia>& columnasTransferencia()
{
    using L = ListaColumnas<DatosTransferencia>;
    using D = DatosTransferencia;
    // Built on the first call and shared by later ones, so the returned reference stays valid for
    // the rest of the run.
    static const L l(QStringLiteral("TRANSFERENCIAELECTRONICA"), {
        L::clave("Empresa", &D::Empresa),
        L::clave("Matriz", &D::Matriz),
        L::clave("TipoComprobante", &D::TipoComprobante),
        L::clave("NumeroComprobante", &D::NumeroComprobante),
        L::clave("Fecha", &D::Fecha),
        L::soloInsertar("FechaCreacion", &D::FechaCreacion),
        L::campo("FechaModificacion", &D::FechaModificacion),
        L::soloInsertar("FechaTransferencia", &D::FechaTransferencia),   // the generator stamps it
        L::soloInsertar("Usuario", &D::Usuario),
        L::campo("UsuarioModificador", &D::UsuarioModificador),
        L::soloInsertar("UsuarioTransferencia", &D::UsuarioTransferencia),
        L::campo("Tercero", &D::Tercero),
        L::campo("Cuenta", &D::Cuenta),
        L::campo("NumeroCuentaEmpresa", &D::NumeroCuentaEmpresa),
        L::campo("NumeroCuentaTercero", &D::NumeroCuentaTercero),
        L::campo("CodigoBancoTercero", &D::CodigoBancoTercero),
        L::campo("Email", &D::Email),
        L::campo("Contacto", &D::Contacto),
        L::campo("Monto", &D::Monto),
        L::campo("FechaValor", &D::FechaValor),
        L::soloInsertar("Secuencia", &D::Secuencia),                     // the generator's lot
        L::campo("Observacion", &D::Observacion),
        L::soloInsertar("Status", &D::Status),                           // the generator moves it
    });
    return l;
}

// The texts are taken by position, in the column order of the candidates query: type, number,
// date, amount, beneficiary's name and user. A change to that SELECT has to be repeated here.
std::optional<Candidato> Candidato::desdeTextos(const QStringList& t)
{
    // The size test comes first because the indexing below reads up to t[5]. Extra texts after the
    // sixth are ignored.
    if (t.size() < 6 || t.value(0).trimmed().isEmpty())
        return std::nullopt;
    Candidato k;
    k.TipoComprobante = t[0];
    k.NumeroComprobante = t[1];
    k.Fecha = transferencia::fechaDeLista(t[2]);
    // The type needs its namespace here because inside Candidato the plain name finds the data
    // member Monto. Before "::" only types and namespaces are looked up, so the call to parse does
    // not need it.
    const std::optional<lib::Monto> m = Monto::parse(t[3]);
    if (!k.Fecha.isValid() || !m)
        return std::nullopt;
    k.Monto = *m;
    k.Tercero = t[4];
    k.Usuario = t[5];
    return k;
}

RegistroTransferencias::RegistroTransferencias(Conexion& c, QString empresa, QString matriz, QString usuario, int ano,
                                               int mes)
    : c_(c)
    , empresa_(normalizarCodigo(empresa))
    , matriz_(normalizarCodigo(matriz))
    , usuario_(std::move(usuario))
    , ano_(ano)
    , mes_(mes)
{
}

// Uses reloj_ when one is set and the system clock otherwise, so every stamp of a row can be
// driven from one place.
QDateTime RegistroTransferencias::ahora() const
{
    // To the second: the stamps are kept as the old text form held them.
    QDateTime t = reloj_ ? reloj_() : QDateTime::currentDateTime();
    // Rebuilding the time from three parts drops the milliseconds: 10:15:42.873 becomes 10:15:42.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// ---------------------------------------------------------------- candidates

namespace {

// The payment lines L of the working month: the company's, of an egress
// voucher type other than the opening balance, paid by transfer ("TE") on a
// transfer-enabled account, not placeholders, and of a voucher the register
// does not hold in the month.
void lineasDePago(Sentencia& s, const QVariantList& empresaMes)
{
    // empresaMes must hold exactly company, matriz, first day and last day, in that order. They
    // fill the first four markers, and the two types appended to a copy fill the fifth and sixth.
    s(QStringLiteral(" FROM MOVIMIENTO L INNER JOIN CUENTACONTABLE C ON C.Codigo = L.Cuenta "
                     "INNER JOIN COMPROBANTE K ON K.Codigo = L.TipoComprobante "
                     "WHERE L.Empresa = ? AND L.Matriz = ? AND L.Fecha >= ? AND L.Fecha <= ? "
                     "AND L.TipoComprobante <> ? AND L.TipoComprobante <> '-' AND L.NumeroComprobante <> '-' "
                     "AND L.Usuario <> '-' AND C.TransferenciaElectronica = 1 AND K.Egreso = 1 AND L.TipoDocumento = ?"),
      QVariantList(empresaMes) << tipo_comprobante::saldosIniciales() << tipo_documento::transferencia());
    // The match is by month and not by exact date, so a register row with the same type and number
    // in another month does not hide this voucher. The two dates are the seventh and eighth values
    // of this piece.
    s(QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TRANSFERENCIAELECTRONICA R WHERE R.Empresa = L.Empresa "
                     "AND R.Matriz = L.Matriz AND R.TipoComprobante = L.TipoComprobante "
                     "AND R.NumeroComprobante = L.NumeroComprobante AND R.Fecha >= ? AND R.Fecha <= ?)"),
      {empresaMes[2], empresaMes[3]});
}

// The voucher's own lines that name a transfer-enabled beneficiary, as the
// condition of a subquery over MOVIMIENTO P and TERCERO T (T joined).
const QString kBeneficiarioPropio = QStringLiteral(
    " FROM MOVIMIENTO P INNER JOIN TERCERO T ON T.Codigo = P.Tercero WHERE P.Empresa = ? AND P.Matriz = ? "
    "AND P.TipoComprobante = L.TipoComprobante AND P.NumeroComprobante = L.NumeroComprobante "
    "AND P.Fecha >= ? AND P.Fecha <= ? AND T.TransferenciaElectronica = 1 AND T.Codigo <> '*'");

} // namespace

// Both the statement and its values come from this one build.
namespace {
// em is company, matriz, first day and last day, as lineasDePago expects. The values are added in
// the order the markers appear in the text: 4 for the beneficiary's name, 8 for the payment lines,
// 4 for the EXISTS, then 8 and 3 for the consolidated half, 27 in all. A piece that is moved must
// take its values along.
Sentencia candidatos(const Dialecto& d, const QVariantList& em)
{
    const QVariant desde = em[2], hasta = em[3];
    Sentencia s;
    // Own vouchers: one row each; every payment line counted once (the
    // beneficiary is a condition, not a join), the greatest beneficiary's
    // name.
    s(QStringLiteral("SELECT X.TipoComprobante, X.NumeroComprobante, X.Fecha, X.Monto, X.Tercero, X.Usuario FROM ("
                     "SELECT L.TipoComprobante, L.NumeroComprobante, MAX(L.Fecha) AS Fecha, ")
      + d.montoATexto(QStringLiteral("SUM(L.ValorDebito + L.ValorCredito)"))
      + QStringLiteral(" AS Monto, (SELECT MAX(T.Nombre)") + kBeneficiarioPropio
      + QStringLiteral(") AS Tercero, MAX(L.Usuario) AS Usuario"),
      em);
    // With payment lines of 100 and 50 and two beneficiaries, joining the beneficiaries here would
    // sum each line twice and give 300; as conditions they leave the total at 150.
    lineasDePago(s, em);
    s(QStringLiteral(" AND EXISTS (SELECT 1") + kBeneficiarioPropio + QStringLiteral(")"), em);
    // Debit and credit are added because a line's amount may stand on either side. The HAVING
    // repeats the sum on the raw columns, since the selected amount has been turned into text.
    // Lines of one voucher on several days of the month become one row with the latest date.
    s(QStringLiteral(" GROUP BY L.TipoComprobante, L.NumeroComprobante HAVING SUM(L.ValorDebito + L.ValorCredito) > 0"));
    // Vouchers a consolidation made in the company: the lines of any
    // company that point at them name the beneficiary; one row per payment
    // line and beneficiary's name.
    s(QStringLiteral(" UNION SELECT L.TipoComprobante, L.NumeroComprobante, L.Fecha, ")
      + d.montoATexto(QStringLiteral("L.ValorDebito + L.ValorCredito"))
      + QStringLiteral(" AS Monto, T.Nombre AS Tercero, L.Usuario"));
    Sentencia c2;
    lineasDePago(c2, em);
    // The searched text must stay letter for letter what lineasDePago writes. If it no longer
    // matched, replace would change nothing and the conditions on P and T below would name tables
    // that are not joined. The inserted joins carry no markers, so c2.valores still fits the text.
    c2.sql.replace(QStringLiteral(" WHERE L.Empresa = ?"),
                   QStringLiteral(" INNER JOIN MOVIMIENTO P ON P.TipoComprobanteConsolidacion = L.TipoComprobante "
                                  "AND P.NumeroComprobanteConsolidacion = L.NumeroComprobante "
                                  "AND P.EmpresaConsolidacion = L.Empresa "
                                  "INNER JOIN TERCERO T ON T.Codigo = P.Tercero WHERE L.Empresa = ?"));
    s(c2.sql, c2.valores);
    // In this half nothing is grouped, so the amount is tested line by line. The month and the
    // opening balance are tested again on P, because the conditions from lineasDePago cover only
    // L.
    s(QStringLiteral(" AND L.ValorDebito + L.ValorCredito > 0 AND P.Fecha >= ? AND P.Fecha <= ? AND P.TipoComprobante <> ? "
                     "AND T.TransferenciaElectronica = 1 AND T.Codigo <> '*'"),
      {desde, hasta, tipo_comprobante::saldosIniciales()});
    // The outer SELECT exists so that the joined halves can be sorted by an expression. The number
    // is compared as an integer, so 9 comes before 10, and then as text to give 7 and 007 a fixed
    // order.
    s(QStringLiteral(") X ORDER BY X.TipoComprobante, ") + d.textoAEntero(QStringLiteral("X.NumeroComprobante"))
      + QStringLiteral(", X.NumeroComprobante"));
    return s;
}
} // namespace

QString RegistroTransferencias::sqlCandidatos() const
{
    return candidatos(c_.dialecto(), {empresa_, matriz_, desde(), hasta()}).sql;
}

// The values belong to the text from sqlCandidatos of the same object; both depend on its company,
// matriz and month.
QVariantList RegistroTransferencias::valoresCandidatos() const
{
    return candidatos(c_.dialecto(), {empresa_, matriz_, desde(), hasta()}).valores;
}

// Leaves two markers for the caller to bind, the company and then the matriz. It is not bounded to
// the working month, so it lists transfers of any date.
QString RegistroTransferencias::sqlTransferencias() const
{
    return QStringLiteral("SELECT ") + kColumnasLista + QStringLiteral(", R.FechaValor, ")
           + c_.dialecto().montoATexto(QStringLiteral("R.Monto")) + QStringLiteral(" AS Monto, R.Observacion, R.Status")
           + kDesdeLista + QStringLiteral(" ORDER BY R.TipoComprobante, ")
           + c_.dialecto().textoAEntero(QStringLiteral("R.NumeroComprobante"))
           + QStringLiteral(", R.NumeroComprobante, R.Fecha DESC");
}

// Needs the same two values as sqlTransferencias. The latest voucher date wins, and among equal
// dates the row created last. The amount is selected as stored, not as text.
QString RegistroTransferencias::sqlUltima() const
{
    return QStringLiteral("SELECT ") + kColumnasLista + QStringLiteral(", R.Email, R.Contacto, R.FechaValor, R.Monto, R.Observacion")
           + kDesdeLista + QStringLiteral(" ORDER BY R.Fecha DESC, R.FechaCreacion DESC") + c_.dialecto().limite(1);
}

// ---------------------------------------------------------------- a new row

void RegistroTransferencias::cuentaPagadora(DatosTransferencia& d)
{
    // Takes one line of the voucher within the month of d.Fecha. The CASE puts lines paid by
    // transfer first; without one, the lowest line on any transfer-enabled account is used.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT L.Cuenta, C.Nombre, C.NumeroCuenta FROM MOVIMIENTO L INNER JOIN CUENTACONTABLE C "
                       "ON C.Codigo = L.Cuenta WHERE L.Empresa = ? AND L.Matriz = ? AND L.TipoComprobante = ? "
                       "AND L.NumeroComprobante = ? AND L.Fecha >= ? AND L.Fecha <= ? AND C.TransferenciaElectronica = 1 "
                       "ORDER BY CASE WHEN L.TipoDocumento = ? THEN 0 ELSE 1 END, L.Linea")
            + c_.dialecto().limite(1),
        {empresa_, matriz_, d.TipoComprobante, d.NumeroComprobante, primerDia(d.Fecha), ultimoDia(d.Fecha),
         tipo_documento::transferencia()});
    // Nothing found leaves d as it came. In a proposal the account then stays blank, and validar
    // refuses a blank account when the row is to be stored.
    if (r.vacio())
        return;
    d.Cuenta = r.texto(QStringLiteral("Cuenta"));
    d.NombreCuenta = r.texto(QStringLiteral("Nombre"));
    d.NumeroCuentaEmpresa = r.texto(QStringLiteral("NumeroCuenta")).trimmed();
}

void RegistroTransferencias::beneficiario(DatosTransferencia& d, const QString& nombreMostrado)
{
    // The voucher's own lines and those that point at it from a
    // consolidation; the beneficiary whose name the list showed first.
    const QString columnas = QStringLiteral(
        "SELECT P.Tercero, T.Nombre, T.Email, T.CuentaBanco, T.CodigoBanco, T.Contacto, P.Descripcion, P.Linea "
        "FROM MOVIMIENTO P INNER JOIN TERCERO T ON T.Codigo = P.Tercero WHERE ");
    const QString comunes = QStringLiteral(
        " AND P.Fecha >= ? AND P.Fecha <= ? AND T.TransferenciaElectronica = 1 AND T.Codigo <> '*'");
    // Thirteen values: six for each half of the UNION and the shown name for the sort. The
    // candidates list carries the beneficiary's name and not the code, so the name is the only way
    // back to the one shown. If no line bears that name, the lowest line number is taken, and the
    // code settles ties.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT B.Tercero, B.Nombre, B.Email, B.CuentaBanco, B.CodigoBanco, B.Contacto, B.Descripcion FROM (")
            + columnas
            + QStringLiteral("P.Empresa = ? AND P.Matriz = ? AND P.TipoComprobante = ? AND P.NumeroComprobante = ?") + comunes
            + QStringLiteral(" UNION ") + columnas
            + QStringLiteral("P.EmpresaConsolidacion = ? AND P.Matriz = ? AND P.TipoComprobanteConsolidacion = ? "
                             "AND P.NumeroComprobanteConsolidacion = ?")
            + comunes
            + QStringLiteral(") B ORDER BY CASE WHEN B.Nombre = ? THEN 0 ELSE 1 END, B.Linea, B.Tercero")
            + c_.dialecto().limite(1),
        {empresa_, matriz_, d.TipoComprobante, d.NumeroComprobante, primerDia(d.Fecha), ultimoDia(d.Fecha), empresa_,
         matriz_, d.TipoComprobante, d.NumeroComprobante, primerDia(d.Fecha), ultimoDia(d.Fecha), nombreMostrado});
    if (r.vacio())
        return;
    d.Tercero = r.texto(QStringLiteral("Tercero"));
    d.NombreTercero = r.texto(QStringLiteral("Nombre"));
    d.Email = r.texto(QStringLiteral("Email")).trimmed();
    d.NumeroCuentaTercero = r.texto(QStringLiteral("CuentaBanco")).trimmed();
    d.CodigoBancoTercero = r.texto(QStringLiteral("CodigoBanco")).trimmed();
    d.Contacto = r.texto(QStringLiteral("Contacto")).trimmed();
    // The description of the chosen line becomes the first text of the observation, trimmed before
    // it is cut so that leading blanks do not use up the length.
    d.Observacion = r.texto(QStringLiteral("Descripcion")).trimmed().left(transferencia::LargoObservacion);
}

// Only reads: nothing is stored until registrar is called with the result.
DatosTransferencia RegistroTransferencias::propuesta(const Candidato& k)
{
    DatosTransferencia d;
    d.Empresa = empresa_;
    d.Matriz = matriz_;
    d.TipoComprobante = k.TipoComprobante;
    d.NumeroComprobante = k.NumeroComprobante;
    d.Fecha = k.Fecha;
    // The amount the user chose in the list, not one line's.
    d.Monto = k.Monto;
    d.FechaValor = hoy();
    // Both lookups read the type, the number and the date from d, so they must follow the
    // assignments above.
    cuentaPagadora(d);
    beneficiario(d, k.Tercero);
    return d;
}

// ---------------------------------------------------------------- writes

Resultado RegistroTransferencias::validar(const DatosTransferencia& d)
{
    using namespace transferencia;
    // The checks run in a fixed order and the first that fails decides the answer. A missing
    // voucher identity comes first and carries no message or field of its own.
    if (d.TipoComprobante.trimmed().isEmpty() || d.NumeroComprobante.trimmed().isEmpty() || !d.Fecha.isValid())
        return Resultado::noGuardado();
    if (d.Cuenta.trimmed().isEmpty())
        return Resultado::rechazo(MsgSinCuenta);
    if (d.Tercero.trimmed().isEmpty())
        return Resultado::rechazo(MsgSinBeneficiario);
    if (d.Monto.centimos() <= 0)
        return Resultado::rechazo(MsgMontoCero, QStringLiteral("txtMonto"), QStringLiteral("Error"));
    // The validity test stands before fechaValorValida, so that function is never handed an
    // invalid value date from here.
    if (!d.FechaValor.isValid() || !fechaValorValida(d.FechaValor, d.Fecha))
        return Resultado::aviso(MsgFechaValor, QStringLiteral("txtFechaValor"));
    return Resultado::exito();
}

// Uses the same month bounds as the NOT EXISTS of the candidates query, so a voucher counts as
// registered here exactly when the list leaves it out for that reason.
bool RegistroTransferencias::registrado(const QString& tipo, const QString& numero)
{
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAELECTRONICA WHERE Empresa = ? AND Matriz = ? "
                                   "AND TipoComprobante = ? AND NumeroComprobante = ? AND Fecha >= ? AND Fecha <= ?"),
                    {empresa_, matriz_, tipo, numero, desde(), hasta()})
               .toLongLong()
           > 0;
}

Resultado RegistroTransferencias::registrar(const DatosTransferencia& datos)
{
    if (Resultado r = validar(datos); !r)
        return r;
    // Works on a copy: the company, the stamps, the users, the lot and the status are set here
    // whatever the caller had put in them.
    DatosTransferencia d = datos;
    d.Empresa = empresa_;
    d.Matriz = matriz_;
    d.FechaCreacion = ahora();
    d.FechaModificacion = ahora();
    d.FechaTransferencia = ahora();
    d.Usuario = d.UsuarioModificador = d.UsuarioTransferencia = usuario_;
    d.Secuencia = 0;
    d.Status = transferencia::Registrada;
    try {
        Paso paso(QStringLiteral("registrando la transferencia del comprobante %1-%2").arg(d.TipoComprobante, d.NumeroComprobante));
        // The transaction has to be open before the lock is asked for, because the lock belongs to
        // it. The lock in turn must come before the test, or two workstations could both find the
        // voucher free and both insert it.
        Transaccion t(c_);
        if (const QString bloqueo = c_.dialecto().bloqueoTransaccion(); !bloqueo.isEmpty())
            c_.ejecutar(bloqueo, {ClaveBloqueoRegistro});
        // Tested again under the lock: another workstation may have
        // registered it since the list was shown.
        if (registrado(d.TipoComprobante, d.NumeroComprobante))
            return Resultado::rechazo(transferencia::MsgYaRegistrado);
        columnasTransferencia().insertar(c_, d);
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        // A database error is turned into a Resultado, so the caller handles it like a refusal.
        // Other exceptions pass through.
        return Resultado::errorGuardar(e, true);
    }
}

Resultado RegistroTransferencias::modificar(const DatosTransferencia& datos)
{
    if (Resultado r = validar(datos); !r)
        return r;
    DatosTransferencia d = datos;
    d.Empresa = empresa_;
    d.Matriz = matriz_;
    d.FechaModificacion = ahora();
    d.UsuarioModificador = usuario_;
    try {
        Paso paso(QStringLiteral("modificando la transferencia del comprobante %1-%2").arg(d.TipoComprobante, d.NumeroComprobante));
        Transaccion t(c_);
        // The list's update, bounded to a registered row: a row under
        // review or paid keeps what the generator read.
        const ListaColumnas<DatosTransferencia>& l = columnasTransferencia();
        QStringList sets, cols;
        QVariantList vals;
        // The three lists grow together, one entry per data column, so that the texts can be
        // checked against their columns. Key and insert-only columns are skipped, which keeps the
        // creation stamps, the lot and the status out of the SET.
        for (const auto& campo : l.campos()) {
            if (campo.uso != ListaColumnas<DatosTransferencia>::Dato)
                continue;
            sets << campo.columna + QStringLiteral(" = ?");
            cols << campo.columna;
            vals << campo.leerCampo(d);
        }
        // Must run before the key values are appended: at this point cols and vals still match one
        // to one.
        revisarTextos(c_, l.tabla(), cols, vals);
        // Follows the markers of the UPDATE: first the SET values, then the key, and the status
        // last.
        vals << l.valoresClave(d) << int(transferencia::Registrada);
        const int n = c_.ejecutar(QStringLiteral("UPDATE TRANSFERENCIAELECTRONICA SET ") + sets.join(QStringLiteral(", "))
                                      + QStringLiteral(" WHERE ") + l.condicionClave() + QStringLiteral(" AND Status = ?"),
                                  vals);
        // The condition holds the whole key, so the expected count is one. Zero means the row is
        // gone or has left Registrada; the status is read back to tell these apart, and the return
        // comes before confirmar.
        if (n != 1) {
            const std::optional<int> s = status(d.TipoComprobante, d.NumeroComprobante, d.Fecha);
            return Resultado::noGuardado(s && transferencia::bloqueada(*s) ? transferencia::MsgNoModificable : QString());
        }
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorGuardar(e, true);
    }
}

Resultado RegistroTransferencias::eliminar(const QString& tipo, const QString& numero, const QDate& fecha)
{
    // An incomplete key is answered as having had no effect, without asking the database.
    if (tipo.trimmed().isEmpty() || numero.trimmed().isEmpty() || !fecha.isValid())
        return Resultado::sinEfecto();
    try {
        // Only a registered row: one under review or paid would become a
        // candidate again and be paid twice.
        const int n = c_.ejecutar(QStringLiteral("DELETE FROM TRANSFERENCIAELECTRONICA WHERE Empresa = ? AND Matriz = ? "
                                                 "AND TipoComprobante = ? AND NumeroComprobante = ? AND Fecha = ? AND Status = ?"),
                                  {empresa_, matriz_, tipo, numero, fecha, int(transferencia::Registrada)});
        // No row deleted may mean that it did not exist or that its status had moved on; the
        // caller gets the same answer for both. Testing the status within the DELETE itself leaves
        // no gap between the check and the removal.
        return n > 0 ? Resultado::exito() : Resultado::sinEfecto();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
}

// ---------------------------------------------------------------- reads

std::optional<int> RegistroTransferencias::status(const QString& tipo, const QString& numero, const QDate& fecha)
{
    const QVariant v = c_.valor(QStringLiteral("SELECT Status FROM TRANSFERENCIAELECTRONICA WHERE Empresa = ? AND Matriz = ? "
                                               "AND TipoComprobante = ? AND NumeroComprobante = ? AND Fecha = ?"),
                                {empresa_, matriz_, tipo, numero, fecha});
    // Tested before the conversion because toInt would turn a null into 0, which could not be told
    // from a stored code.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

std::optional<DatosTransferencia> RegistroTransferencias::leer(const QString& tipo, const QString& numero, const QDate& fecha)
{
    // The added conditions continue the WHERE of kDesdeLista, so company and matriz stay the first
    // two values. R.* supplies the columns that leerFila reads through the shared list.
    const Recordset r = c_.consultar(QStringLiteral("SELECT R.*, C.Nombre AS NombreCuenta, T.Nombre AS NombreTercero")
                                         + kDesdeLista
                                         + QStringLiteral(" AND R.TipoComprobante = ? AND R.NumeroComprobante = ? AND R.Fecha = ?"),
                                     {empresa_, matriz_, tipo, numero, fecha});
    if (r.vacio())
        return std::nullopt;
    DatosTransferencia d;
    columnasTransferencia().leerFila(r, d);
    // The two names come from the joined tables and are not in the column list, so they are copied
    // by hand.
    d.NombreCuenta = r.texto(QStringLiteral("NombreCuenta"));
    d.NombreTercero = r.texto(QStringLiteral("NombreTercero"));
    return d;
}

} // namespace lib
