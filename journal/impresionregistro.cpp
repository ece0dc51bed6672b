/*
 * Prepares two printouts of one voucher for one month: its listing and its withholding receipt.
 * The listing travels as a single SQL statement with bound values, covering the voucher's own
 * lines and those of its child vouchers. The receipt travels as a routine name plus a positional
 * argument list; the routine, registered under that name when the program loads, checks the list,
 * groups the base lines in memory and queries the amounts of each row. Both paths bound the month
 * as first day included, first day of the next month excluded. Text and values of each query are
 * built separately, so their order must change together.
 */
#include "journal/impresionregistro.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <stdexcept>

#include "accounts/codigocuenta.h"
#include "database/conexion.h"
#include "database/monto.h"
#include "journal/diario.h"
#include "services/sesion.h"
#include "vouchers/codigos.h"

namespace lib {

namespace {

// These are inner joins, so a line whose voucher type, account, document type, third party or user
// has no matching row drops out of the listing. The aliases C, CU, D, T and U are used by both
// halves of the statement.
const QString kUniones = QStringLiteral(
    " INNER JOIN COMPROBANTE C ON M.TipoComprobante = C.Codigo INNER JOIN CUENTACONTABLE CU ON M.Cuenta = CU.Codigo "
    "INNER JOIN DOCUMENTO D ON M.TipoDocumento = D.Codigo INNER JOIN TERCERO T ON M.Tercero = T.Codigo "
    "INNER JOIN USUARIOS U ON M.Usuario = U.CodUsuario");
// Starts with AND, so it has to follow an existing WHERE condition. A line with neither debit nor
// credit above zero is left out.
const QString kConMonto = QStringLiteral(" AND (M.ValorDebito > 0 OR M.ValorCredito > 0)");
// Between the codes of CriterioGrupo, so that two vouchers never share a group.
const QString kSeparadorGrupo = QStringLiteral("'|'");

// The company and matriz arguments are SQL expressions such as M.Empresa, not values: they go into
// the statement text unquoted. With the separator, codes 1 and 12 give 1|12 while 11 and 2 give
// 11|2; joined bare, both would be 112.
QString criterioGrupo(const Dialecto& d, const QString& empresa, const QString& matriz)
{
    return d.concatenar({empresa, kSeparadorGrupo, matriz, kSeparadorGrupo, QStringLiteral("M.TipoComprobante"),
                         kSeparadorGrupo, QStringLiteral("M.NumeroComprobante")});
}

// Arguments of the receipt routine, in order.
enum ArgRetencion : int {
    // The values are positions in the argument list, counted from 0, so ArgCantidad must stay
    // last: it is the list's size, now 9. A new argument goes before it and must be filled in by
    // argumentosRetencion, or it reaches the routine as a null value.
    ArgEmpresa, ArgMatriz, ArgTipo, ArgNumero, ArgAno, ArgMes, ArgNombreMatriz, ArgDireccionMatriz, ArgSucursal,
    ArgCantidad
};

} // namespace

ImpresionRegistro::ImpresionRegistro(Conexion& c, const Sesion& s, ComprobanteImpreso v) : c_(c), s_(s), v_(std::move(v)) {}

// Joins two SELECTs with UNION, so both must keep the same number of columns in the same order,
// with compatible types. The first one binds the header values from the session; the second reads
// them from EMPRESA for each child company.
SentenciaReporte ImpresionRegistro::registroComprobante() const
{
    const Dialecto& d = c_.dialecto();
    const QDate desde(v_.ano, v_.mes, 1);
    // Half-open range: for year 2024 and month 12 it runs from 2024-12-01 up to, but not
    // including, 2025-01-01. A time of day on the last day of the month therefore still falls
    // inside.
    const QVariantList periodo{desde, desde.addMonths(1)};
    SentenciaReporte r;
    const QString propias =
        QStringLiteral("SELECT ") + columnasEncabezadoLargo() +
        QStringLiteral(", M.TipoComprobante, C.Nombre, M.NumeroComprobante, M.Linea, M.Cuenta, CU.Nombre, M.Fecha, "
                       "M.TipoDocumento, D.Nombre, M.Documento, M.Documento2, M.Documento3, M.Tercero, T.Nombre, "
                       "M.CentroCosto, U.NombreUsuario, M.ValorDebito, M.ValorCredito, ") +
        textoLibre(12) + QStringLiteral(" AS NombreIDEmpresa, M.Descripcion, CU.Nombre, ") +
        criterioGrupo(d, QStringLiteral("M.Empresa"), QStringLiteral("M.Matriz")) +
        QStringLiteral(" AS CriterioGrupo, M.Fechadoc AS FechaDocumento, %1 AS CriterioOrden FROM MOVIMIENTO M")
            .arg(impresion_registro::OrdenPropias) +
        kUniones +
        QStringLiteral(" WHERE M.Empresa = ? AND M.Matriz = ? AND M.TipoComprobante = ? AND M.NumeroComprobante = ? "
                       "AND M.Usuario = ? AND M.Fecha >= ? AND M.Fecha < ?") +
        kConMonto;
    // Placeholders are filled by position, so this follows the text: header columns, the free-text
    // company label, the WHERE keys, the author and the two dates.
    r.parametros << valoresEncabezadoLargo(s_) << s_.EtiquetaIDEmpresa << v_.empresa << v_.matriz << v_.tipo << v_.numero
                 << v_.autor << periodo;

    // The child vouchers: each with the header of its own company.
    const QString hijos =
        QStringLiteral("SELECT MAX(E.Nombre), E.Codigo, CAST('' AS VARCHAR(250)), MAX(E.Telefono1), MAX(E.Fax), "
                       "MAX(E.Direccion), E.CodigoMatriz, MAX(E2.Nombre), M.TipoComprobante, MAX(C.Nombre), "
                       "M.NumeroComprobante, M.Linea, M.Cuenta, MAX(CU.Nombre), MAX(M.Fecha), MAX(M.TipoDocumento), "
                       "MAX(D.Nombre), MAX(M.Documento), MAX(M.Documento2), MAX(M.Documento3), MAX(M.Tercero), "
                       "MAX(T.Nombre), MAX(M.CentroCosto), MAX(U.NombreUsuario), M.ValorDebito, M.ValorCredito, ") +
        textoLibre(12) + QStringLiteral(", MAX(M.Descripcion), MAX(CU.Nombre), ") +
        criterioGrupo(d, QStringLiteral("E.Codigo"), QStringLiteral("E.CodigoMatriz")) +
        QStringLiteral(", M.Fechadoc, %1 FROM MOVIMIENTO M").arg(impresion_registro::OrdenHijos) + kUniones +
        QStringLiteral(" INNER JOIN EMPRESA E ON M.Empresa = E.Codigo AND M.Matriz = E.CodigoMatriz "
                       "INNER JOIN EMPRESA E2 ON E.CodigoMatriz = E2.Codigo "
                       "WHERE M.EmpresaConsolidacion = ? AND M.Matriz = ? AND M.TipoComprobanteConsolidacion = ? "
                       "AND M.NumeroComprobanteConsolidacion = ? AND M.Usuario = ? AND M.Fecha >= ? AND M.Fecha < ?") +
        kConMonto +
        QStringLiteral(" GROUP BY E.Codigo, E.CodigoMatriz, M.TipoComprobante, M.NumeroComprobante, M.Linea, M.Cuenta, "
                       "M.ValorDebito, M.ValorCredito, M.Fechadoc");
    // The second SELECT has no header values to bind, since its header comes from columns; its
    // first placeholder is the company label. These values must be appended after those of the
    // first SELECT because its text comes second.
    r.parametros << s_.EtiquetaIDEmpresa << v_.empresa << v_.matriz << v_.tipo << v_.numero << v_.autor << periodo;
    // The result of a UNION takes its column names from the first SELECT, which is why only that
    // one needs the aliases CriterioOrden and CriterioGrupo. Sorting by CriterioOrden first keeps
    // own lines and child lines apart; within each, vouchers stay together and their lines run in
    // number order.
    r.sql = propias + QStringLiteral(" UNION ") + hijos + QStringLiteral(" ORDER BY CriterioOrden, CriterioGrupo, Linea");
    return r;
}

// Compares the type as a number, so surrounding blanks and leading zeros make no difference: " 07
// " counts as 7. An empty or non-numeric type throws, and the exception passes through
// llamadaComprobante to its caller.
int ImpresionRegistro::orientacion() const
{
    bool ok = false;
    const int n = v_.tipo.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("El tipo de comprobante no es un número.");
    return n == tipo_comprobante::numeroApaisado() ? 2 : 1;
}

LlamadaReporte ImpresionRegistro::llamadaComprobante() const
{
    const SentenciaReporte r = registroComprobante();
    LlamadaReporte l;
    // The statement and its values are handed over together; the placeholders match only this list
    // in this order.
    l.origen = OrigenReporte::consulta(r.sql, r.parametros);
    l.ruta = s_.RutaReporteActual + QLatin1Char('/') + impresion_registro::ArchivoComprobante;
    l.titulo = impresion_registro::TituloComprobante;
    l.modo = ReporteVistaPrevia;
    l.orientacion = orientacion();
    l.mostrarMensaje = true;
    l.papel = 1;
    return l;
}

QVariantList ImpresionRegistro::argumentosRetencion() const
{
    // Sized up front with null values so that each argument can be set by its position.
    // Parentheses matter here: braces would make a list of one element holding the count.
    QVariantList a(ArgCantidad);
    a[ArgEmpresa] = v_.empresa;
    a[ArgMatriz] = v_.matriz;
    a[ArgTipo] = v_.tipo;
    a[ArgNumero] = v_.numero;
    a[ArgAno] = v_.ano;
    a[ArgMes] = v_.mes;
    a[ArgNombreMatriz] = s_.NombreMatrizActual;
    a[ArgDireccionMatriz] = s_.DireccionMatrizActual;
    a[ArgSucursal] = s_.NombreEmpresaActual;
    return a;
}

// Runs no query: it only packs the routine name and the arguments, and the rows come from
// filasRetencion when the routine is run. The caller chooses the layout file. Orientation is
// fixed, so a non-numeric voucher type does not throw here.
LlamadaReporte ImpresionRegistro::llamadaRetencion(const QString& archivo) const
{
    LlamadaReporte l;
    l.origen = OrigenReporte::rutina(impresion_registro::RutinaRetencion, argumentosRetencion());
    l.ruta = s_.RutaReporteActual + QLatin1Char('/') + archivo;
    l.titulo = impresion_registro::TituloRetencion;
    l.modo = ReporteVistaPrevia;
    l.orientacion = 1;
    l.mostrarMensaje = true;
    l.papel = 1;
    return l;
}

// ---------------------------------------------------------------- the receipt

Recordset ImpresionRegistro::filasRetencion(Conexion& c, const QVariantList& a)
{
    // The list arrives untyped through the routine registry, so its size is checked before it is
    // read by position.
    if (a.size() != ArgCantidad)
        throw std::invalid_argument("Los argumentos del comprobante de retención no son los esperados.");
    const QString empresa = a[ArgEmpresa].toString(), matriz = a[ArgMatriz].toString(), tipo = a[ArgTipo].toString(),
                  numero = a[ArgNumero].toString();
    const QDate desde(a[ArgAno].toInt(), a[ArgMes].toInt(), 1);
    const QVariantList periodo{desde, desde.addMonths(1)};
    // The keys of the voucher's own lines (1) and of its child vouchers' (2).
    const QString propias = QStringLiteral("M.Empresa = ? AND M.Matriz = ? AND M.TipoComprobante = ? AND M.NumeroComprobante = ?");
    const QString hijos = QStringLiteral("M.EmpresaConsolidacion = ? AND M.Matriz = ? AND M.TipoComprobanteConsolidacion = ? "
                                         "AND M.NumeroComprobanteConsolidacion = ?");
    const QVariantList claves{empresa, matriz, tipo, numero};

    // Base lines: on accounts with ISLR withholding, with a third party and a concept.
    auto base = [&](const QString& llaves) {
        // The same query serves own and child lines; only the key condition changes, and both
        // conditions take the same four values in the same order. Lines with a null third party or
        // concept also fall out, because a comparison with null is never true.
        return c.consultar(
            QStringLiteral("SELECT M.Empresa, M.Cuenta, M.Tercero, M.ConceptoRetencion, M.GrupoLinea, M.Fecha, "
                           "M.Documento, M.TipoDocumento, M.ValorDebito + M.ValorCredito, T.TipoPersona "
                           "FROM MOVIMIENTO M INNER JOIN CUENTACONTABLE CC ON M.Cuenta = CC.Codigo AND CC.ManejaReteFuente = 1 "
                           "INNER JOIN TERCERO T ON M.Tercero = T.Codigo WHERE ") +
                llaves +
                QStringLiteral(" AND M.Fecha >= ? AND M.Fecha < ? AND M.Tercero <> ? AND M.ConceptoRetencion <> ? "
                               "AND M.ConceptoRetencion <> ''"),
            claves + periodo + QVariantList{diario::Ninguno, diario::SinConcepto});
    };

    // One receipt row while it is being accumulated from its base lines.
    struct Fila {
        QString cuenta, tercero, concepto;
        int tipo = 1;
        Monto objeto;
        QDate fecha;
        QString documento, tipoDocumento;
        int tipoPersona = 0;
        QSet<QPair<QString, int>> grupos;   // (company, GrupoLinea) of its base lines
    };
    // Keyed by kind (1 own, 2 child), account, third party and concept, so base lines that share
    // all four add up to one row. The map is ordered, which puts the rows of own lines before
    // those of child vouchers.
    QMap<std::tuple<int, QString, QString, QString>, Fila> filas;
    for (int t : {1, 2}) {
        const Recordset r = base(t == 1 ? propias : hijos);
        for (int i = 0; i < r.cantidad(); ++i) {
            const auto k = std::make_tuple(t, r.valor(i, 1).toString(), r.valor(i, 2).toString(), r.valor(i, 3).toString());
            Fila& f = filas[k];
            f.tipo = t;
            f.cuenta = std::get<1>(k);
            f.tercero = std::get<2>(k);
            f.concepto = std::get<3>(k);
            f.grupos.insert({r.valor(i, 0).toString(), r.valor(i, 4).toInt()});
            // Debit plus credit gives the amount whichever side the line was posted on; a null
            // amount counts as zero. Two base lines of 60000 and 40000 céntimos leave 100000 here.
            f.objeto += Monto::desdeCentimosVariant(r.valor(i, 8)).value_or(Monto());
            const QDate fe = r.valor(i, 5).toDate();
            // Keeps the latest date; the validity test lets the first line set it, since a new row
            // starts with an invalid date.
            if (!f.fecha.isValid() || fe > f.fecha)
                f.fecha = fe;
            // The greatest value in text order, taken separately for document and document type,
            // so the two can come from different base lines.
            f.documento = std::max(f.documento, r.valor(i, 6).toString());
            f.tipoDocumento = std::max(f.tipoDocumento, r.valor(i, 7).toString());
            f.tipoPersona = std::max(f.tipoPersona, r.valor(i, 9).toInt());
        }
    }

    // Column order is the contract with the values pushed at the end of the loop below: fifteen of
    // each, by position. The types set afterwards by index (6 date, 7 to 9 whole céntimos, 10 rate
    // with two decimals) must move along if a column is inserted.
    QVector<Columna> cols;
    for (const char* n : {"", "", "direccionempresa", "Tercero", "Nombre", "DireccionTelefono", "Fecha", "MontoPagado",
                          "CantidadObjetoRetencion", "CantidadRetenida", "PorcentajeRetencion", "Documento", "TipoDocumento",
                          "Sucursal", "Logo"})
        cols.push_back({QString::fromLatin1(n), TipoColumna::Texto, 0});
    cols[6].tipo = TipoColumna::Fecha;
    for (int i : {7, 8, 9})
        cols[i].tipo = TipoColumna::Entero64;
    cols[10].tipo = TipoColumna::Numerico;
    cols[10].escala = 2;
    Recordset salida;
    QVector<QVector<QVariant>> datos;

    // The amount paid: the voucher's own lines of the third party on the
    // payment accounts.
    QStringList pagos;
    // One value per LIKE condition, in the same order. The list of prefixes must not be empty, or
    // the parentheses in the query that uses it would enclose nothing.
    QVariantList valoresPagos;
    for (const QString& p : cuenta::prefijosMontoPagadoISLR()) {
        pagos << QStringLiteral("M.Cuenta LIKE ?");
        valoresPagos << cuenta::patron(p);
    }
    for (const Fila& f : filas) {
        const Recordset k = c.consultar(QStringLiteral("SELECT DeduccionPJ, DeduccionPN, CuentaRetencionPJ, CuentaRetencionPN, "
                                                       "PorcentajePJ, PorcentajePN FROM CONCEPTORET WHERE Codigo = ?"),
                                        {f.concepto});
        // Picks the column of each pair in CONCEPTORET: 0, 2 and 4 for a legal person, 1, 3 and 5
        // for anyone else.
        const bool pj = f.tipoPersona == diario::PersonaJuridica;
        Monto deduccion;
        QString cuentaRetencion;
        QVariant tasa;
        // An unknown concept leaves a zero deduction, a null rate and no withholding account, so
        // the row is still printed, with its withheld amount empty.
        if (!k.vacio()) {
            deduccion = Monto::desdeCentimosVariant(k.valor(0, pj ? 0 : 1)).value_or(Monto());
            cuentaRetencion = k.valor(0, pj ? 2 : 3).toString();
            tasa = k.valor(0, pj ? 4 : 5);
        }
        // Uses the own-line keys even for a child row, so all rows of one third party show the
        // same amount paid. The parentheses around the OR list are needed: without them the later
        // prefixes would escape the voucher, month and third-party conditions. With no matching
        // line SUM is null, and the column stays empty.
        const QVariant pagado = c.valor(QStringLiteral("SELECT SUM(M.ValorDebito + M.ValorCredito) FROM MOVIMIENTO M WHERE ") +
                                            propias + QStringLiteral(" AND M.Fecha >= ? AND M.Fecha < ? AND M.Tercero = ? AND (") +
                                            pagos.join(QStringLiteral(" OR ")) + QLatin1Char(')'),
                                        claves + periodo + QVariantList{f.tercero} + valoresPagos);
        // The amount withheld: the withholding lines of this row's own base
        // lines (same company and line group), on the concept's account.
        QVariant retenido;
        if (!cuentaRetencion.isEmpty()) {
            const Recordset w = c.consultar(QStringLiteral("SELECT M.Empresa, M.GrupoLinea, M.ValorDebito + M.ValorCredito "
                                                           "FROM MOVIMIENTO M WHERE ") +
                                                (f.tipo == 1 ? propias : hijos) +
                                                QStringLiteral(" AND M.Fecha >= ? AND M.Fecha < ? AND M.Tercero = ? AND M.Cuenta = ?"),
                                            claves + periodo + QVariantList{f.tercero, cuentaRetencion});
            Monto suma;
            bool alguna = false;
            // The query brings all the third party's lines on the withholding account; the group
            // test keeps those that belong to this row. If the base lines are in groups 3 and 5 of
            // a company and withholdings exist in 3 and 7, only 3 is added. The company is part of
            // the test because different child companies can repeat a group number.
            for (int i = 0; i < w.cantidad(); ++i)
                if (f.grupos.contains({w.valor(i, 0).toString(), w.valor(i, 1).toInt()})) {
                    suma += Monto::desdeCentimosVariant(w.valor(i, 2)).value_or(Monto());
                    alguna = true;
                }
            // Tells "no withholding line found", which stays null, from lines that add up to zero,
            // which show 0.
            if (alguna)
                retenido = QVariant(qlonglong(suma.centimos()));
        }
        const Recordset t = c.consultar(QStringLiteral("SELECT Nombre, Direccion, Telefono1 FROM TERCERO WHERE Codigo = ?"),
                                        {f.tercero});
        const QString nombre = t.vacio() ? QString() : t.valor(0, 0).toString();
        const QString direccion = t.vacio() ? QString()
                                            : t.valor(0, 1).toString() + QStringLiteral(" .   ") + t.valor(0, 2).toString();
        // The base shown is net of the concept's deduction: 100000 céntimos less 25000 gives
        // 75000. A third party missing from TERCERO yields empty name and address rather than
        // losing the row.
        datos.push_back({a[ArgMatriz], a[ArgNombreMatriz], a[ArgDireccionMatriz], f.tercero, nombre, direccion, f.fecha,
                         pagado.isNull() ? QVariant() : QVariant(pagado.toLongLong()),
                         QVariant(qlonglong((f.objeto - deduccion).centimos())), retenido, tasa, f.documento,
                         f.tipoDocumento, a[ArgSucursal], QString()});
    }
    salida.cargar(cols, datos);
    return salida;
}

namespace {
// Registration happens as a side effect of initialising this constant at program load; the comma
// expression discards the call's result and stores 0. The name is the same constant that
// llamadaRetencion passes, which is what ties the request to filasRetencion.
const int g_rutina = (RutinasReporte::registrar(impresion_registro::RutinaRetencion, &ImpresionRegistro::filasRetencion), 0);
} // namespace

} // namespace lib
