/*
 * Moves a pending voucher from the work tables to the ledger, along with the child vouchers its
 * counterpart lines make in other companies. revisar() and documentosRegistrados() only read;
 * aprobar() writes and does not repeat their balance and document checks, so the caller runs them
 * first. Inside one transaction it groups the CONSOLIDACION lines, draws missing numbers, deletes
 * what a reopened voucher had posted, copies REGISTRO and then each group, and logs the approval.
 * Each copy precedes the delete of its source lines, and its row count decides whether the
 * approval goes on.
 */
#include "journal/aprobacion.h"

#include <algorithm>
#include <tuple>

#include "accounts/codigocuenta.h"
#include "consolidation/tabla/tablaconsolidacion.h"
#include "database/conexion.h"
#include "database/errores.h"
#include "database/movimiento.h"
#include "database/numeracion.h"
#include "database/recordset.h"
#include "journal/columnasdiario.h"
#include "journal/consultas.h"
#include "reports/encabezado.h"
#include "shell/acceso.h"
#include "shell/periodo.h"

namespace lib {

namespace {

// Widths of the bound texts of the select lists (the columns').
constexpr int kLargoCodigo = 15;
constexpr int kLargoTipo = 3;
constexpr int kLargoNumero = 10;

// An insert that wrote no row: the approval stops with the insert message.
struct SinFilas {};

// "CASE WHEN Cuenta IN (?, ?) THEN ? ELSE PorcentajeImpuesto END" with its values.
QString tasaForzada(const QString& alias)
{
    // One marker per account keeps the text in step with valoresTasaForzada(): two accounts give
    // "IN (?, ?)" plus the rate's own marker, so three values are bound.
    QStringList marcas;
    for (qsizetype i = 0; i < cuenta::cuentasTasaImpuestoFija().size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("CASE WHEN %1.Cuenta IN (%2) THEN ? ELSE %1.PorcentajeImpuesto END")
        .arg(alias, marcas.join(QStringLiteral(", ")));
}

QVariantList valoresTasaForzada()
{
    // The order is that of the markers in tasaForzada(): the accounts of the IN list first, the
    // rate of the THEN last. Both functions read the same account list and must change together.
    QVariantList v;
    for (const QString& c : cuenta::cuentasTasaImpuestoFija())
        v << c;
    v << cuenta::TasaImpuestoFija;
    return v;
}

} // namespace

// The connection is kept by reference and must outlive this object; the context is kept by value,
// so company, user and month stay as they were at construction.
AprobacionComprobante::AprobacionComprobante(Conexion& c, ContextoRegistro contexto) : c_(c), x_(std::move(contexto)) {}

QVariantList AprobacionComprobante::mes() const
{
    const QDate desde(x_.AnoProceso, x_.MesProceso, 1);
    return {desde, desde.addMonths(1)};
}

// ---------------------------------------------------------------- checks

Resultado AprobacionComprobante::revisar(int lineas, const Monto& debito, const Monto& credito)
{
    if (lineas <= 0)
        return Resultado::sinEfecto();
    if (debito != credito)
        return Resultado::rechazo(aprobacion::MsgDifieren);
    // The database is read only after the two checks that need just the arguments have passed.
    const CuadreConsolidacion k = ValidarCuadreConsolidacion();
    if (k.hayLineas && !k.cuadra)
        return Resultado::rechazo(aprobacion::MsgConsolidacionInicio + k.empresa + aprobacion::MsgConsolidacionFin);
    return Resultado::exito();
}

Resultado AprobacionComprobante::documentosRegistrados(const ComprobanteAprobar& v)
{
    try {
        // Without this exclusion a reopened voucher would meet its own posted lines and be warned
        // about its own documents. A new voucher has no number, so nothing is excluded.
        std::optional<ConsultasDiario::Excluido> reabierto;
        if (!v.numero.trimmed().isEmpty())
            reabierto = ConsultasDiario::Excluido{v.tipo, v.numero, x_.AnoProceso, x_.MesProceso};
        const QVector<DocumentoRepetido> d = ConsultasDiario(c_).documentosRepetidos(
            x_.EmpresaActual, x_.MatrizActual, x_.UsuarioActual, v.tipo, true, reabierto);
        if (d.isEmpty())
            return Resultado::exito();
        return Resultado::rechazo(avisoDocumentosExisten(d));
    } catch (const ErrorBD& e) {
        return Resultado::error(e, aprobacion::TituloError);
    }
}

CuadreConsolidacion AprobacionComprobante::ValidarCuadreConsolidacion()
{
    CuadreConsolidacion r;
    // EmpresaC and MatrizC are the company where the voucher is entered; Empresa, in the same
    // rows, is the target company of the line.
    const QVariantList clave{x_.EmpresaActual, x_.MatrizActual, x_.UsuarioActual};
    const QString donde = QStringLiteral(" FROM CONSOLIDACION WHERE EmpresaC = ? AND MatrizC = ? AND Usuario = ?");
    // One row is enough to know that lines exist, so the read is limited to it. With no lines the
    // result keeps its defaults, and cuadra stays true.
    r.hayLineas = !c_.consultar(QStringLiteral("SELECT Empresa") + donde + c_.dialecto().limite(1), clave).vacio();
    if (!r.hayLineas)
        return r;
    // Each child voucher (company and type) must balance on its own.
    const Recordset d = c_.consultar(QStringLiteral("SELECT Empresa, TipoComprobante") + donde +
                                         QStringLiteral(" GROUP BY Empresa, TipoComprobante "
                                                        "HAVING SUM(ValorDebito) - SUM(ValorCredito) <> 0 "
                                                        "ORDER BY Empresa, TipoComprobante"),
                                     clave);
    // A row here is an unbalanced group. If a company has debit 100 and credit 80 under one type,
    // and credit 20 under another, its total balances, yet both groups come back (20 and -20) and
    // the check fails.
    r.cuadra = d.vacio();
    if (!r.cuadra)
        r.empresa = d.valor(0, 0).toString();
    return r;
}

// ---------------------------------------------------------------- the transaction

void AprobacionComprobante::RegistrarAprobacion(Conexion& c, const QString& usuario, const QString& empresa,
                                                const QString& matriz, const QString& tipo, const QString& numero)
{
    // The time is an SQL expression of the engine, so it goes into the text and not among the
    // bound values. The user is the first text parameter but the last value bound, after the
    // voucher's key.
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO_USUARIOS (Empresa, Matriz, TipoComprobante, NumeroComprobante, "
                              "Usuario, FechaAprobacion) VALUES (?, ?, ?, ?, ?, %1)")
                   .arg(c.dialecto().ahora()),
               {empresa, matriz, tipo, numero, usuario});
}

QVector<AprobacionComprobante::Grupo> AprobacionComprobante::gruposHijos(bool reabierto)
{
    // A kept child number is the greatest of its lines: lines added during
    // the modification carry '' and sort first.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT Empresa, Matriz, TipoComprobante, MAX(NumeroComprobante) FROM CONSOLIDACION "
                       "WHERE EmpresaC = ? AND MatrizC = ? AND Usuario = ? GROUP BY Empresa, Matriz, TipoComprobante "
                       "ORDER BY TipoComprobante, Empresa, Matriz"),
        {x_.EmpresaActual, x_.MatrizActual, x_.UsuarioActual});
    QVector<Grupo> g;
    // For a new voucher the number stays empty whatever the lines hold, so aprobar() draws one.
    // For a reopened one, lines with '' and '12' keep 12, while a group with only '' still gets a
    // new number.
    for (int i = 0; i < r.cantidad(); ++i)
        g.push_back({r.valor(i, 0).toString(), r.valor(i, 1).toString(), r.valor(i, 2).toString(),
                     reabierto ? r.valor(i, 3).toString().trimmed() : QString()});
    return g;
}

void AprobacionComprobante::borrarPublicado(const QString& tipo, const QString& numero)
{
    // This has to run before insertarPadre(): the new lines go back under the same key and would
    // be deleted with the old ones.
    const ComprobanteDelMes v{x_.EmpresaActual, x_.MatrizActual, tipo, numero, x_.AnoProceso, x_.MesProceso};
    borrarMovimientos(c_, v);
    borrarGenerados(c_, v);
}

int AprobacionComprobante::insertarPadre(const QString& tipo, const QString& numero, bool forzarTasa)
{
    // Usuario is the voucher's creator; links '0', LineaPertenece and Tipo 0.
    const QString cero = columnas_diario::sinConsolidacion();
    // These entries give the columns that REGISTRO does not supply under the same name. The child
    // copy needs none for LineaPertenece and Tipo, because consolidacionAlDiario() takes them from
    // the counterpart line.
    QVector<ExpresionColumna> e{
        {QStringLiteral("NumeroComprobante"), textoLibre(kLargoNumero), {numero}},
        {QStringLiteral("Usuario"), QStringLiteral("r.UsuarioCreador"), {}},
        {QStringLiteral("EmpresaConsolidacion"), textoLibre(kLargoCodigo), {cero}},
        {QStringLiteral("TipoComprobanteConsolidacion"), textoLibre(kLargoTipo), {cero}},
        {QStringLiteral("NumeroComprobanteConsolidacion"), textoLibre(kLargoNumero), {cero}},
        {QStringLiteral("LineaPertenece"), QStringLiteral("0"), {}},
        {QStringLiteral("Tipo"), QStringLiteral("0"), {}},
    };
    // PorcentajeImpuesto is also in the shared column list, so without this entry the stored rate
    // is posted. The parent is forced when it is reopened or has no children; a child only when
    // reopened.
    if (forzarTasa)
        e.push_back({QStringLiteral("PorcentajeImpuesto"), tasaForzada(QStringLiteral("r")), valoresTasaForzada()});
    // The lines are selected by the current user, who holds the work rows, although the posted
    // Usuario is the creator. The returned count is tested for zero by aprobar().
    return copiarMovimientos(c_, QStringLiteral("REGISTRO"), columnas_diario::registroAlDiario(), QStringLiteral("r"), e,
                             QStringLiteral("r.Empresa = ? AND r.Matriz = ? AND r.TipoComprobante = ? AND r.Usuario = ?"),
                             {x_.EmpresaActual, x_.MatrizActual, tipo, x_.UsuarioActual});
}

int AprobacionComprobante::insertarHijo(const Grupo& g, const QString& tipoPadre, const QString& numeroPadre,
                                        bool reabierto, const QDate& fechaDoc, const QString& creador)
{
    // The child carries the parent's link; Usuario is the voucher's creator.
    QVector<ExpresionColumna> e{
        {QStringLiteral("NumeroComprobante"), textoLibre(kLargoNumero), {g.numero}},
        {QStringLiteral("Usuario"), textoLibre(kLargoCodigo), {creador}},
        {QStringLiteral("EmpresaConsolidacion"), textoLibre(kLargoCodigo), {x_.EmpresaActual}},
        {QStringLiteral("TipoComprobanteConsolidacion"), textoLibre(kLargoTipo), {tipoPadre}},
        {QStringLiteral("NumeroComprobanteConsolidacion"), textoLibre(kLargoNumero), {numeroPadre}},
    };
    // Children of a new voucher keep the rate and Fechadoc of their own lines; those of a reopened
    // one take the document date handed over by the window.
    if (reabierto) {
        e.push_back({QStringLiteral("PorcentajeImpuesto"), tasaForzada(QStringLiteral("k")), valoresTasaForzada()});
        e.push_back({QStringLiteral("Fechadoc"), c_.dialecto().fechaLibre(), {fechaDoc}});
    }
    // The filter has the group's company, head company and type as well as the owner's key, so one
    // call copies exactly one group of gruposHijos().
    return copiarMovimientos(c_, QStringLiteral("CONSOLIDACION"), columnas_diario::consolidacionAlDiario(),
                             QStringLiteral("k"), e,
                             QStringLiteral("k.EmpresaC = ? AND k.MatrizC = ? AND k.TipoComprobante = ? AND k.Usuario = ? "
                                            "AND k.Empresa = ? AND k.Matriz = ?"),
                             {x_.EmpresaActual, x_.MatrizActual, g.tipo, x_.UsuarioActual, g.empresa, g.matriz});
}

Resultado AprobacionComprobante::aprobar(const ComprobanteAprobar& v, ComprobanteAprobado& hecho)
{
    // Cleared first, and again in every handler, because the children are added before the commit:
    // a failed approval must not report vouchers that were not posted.
    hecho = ComprobanteAprobado();
    const QString tipo = v.tipo.trimmed();
    const QString etiqueta = v.numero.trimmed();
    const bool reabierto = !etiqueta.isEmpty();
    try {
        Paso paso(QStringLiteral("leyendo los derechos del usuario"));
        const bool administrador = EsAdministrador(c_, x_.UsuarioActual);
        paso.fijar(QStringLiteral("iniciando la aprobación"));
        // The writes below count only once confirmar() has run. The object is local to the try
        // block, so it is already destroyed when a handler builds its refusal.
        Transaccion t(c_);
        // The month may have been locked since the login.
        paso.fijar(QStringLiteral("revisando el bloqueo del mes"));
        if (!administrador && MesBloqueado(c_, x_.EmpresaActual, x_.MatrizActual, x_.AnoProceso, x_.MesProceso))
            return Resultado::rechazo(mensajePeriodoBloqueado());

        paso.fijar(QStringLiteral("leyendo las líneas de consolidación"));
        // The groups are read before any line is deleted, since they drive both the numbering and
        // the later copies.
        QVector<Grupo> hijos = gruposHijos(reabierto);
        const bool conHijos = !hijos.isEmpty();

        // Every number this approval needs, in order of type, company and
        // head company.
        struct Sorteo {
            QString tipo, empresa, matriz;
            // Points at numero or into an element of hijos. That vector must not grow, shrink or
            // be reassigned until the numbers are drawn, or the pointer would dangle.
            QString* destino;
        };
        QString numero = etiqueta;
        QVector<Sorteo> sorteos;
        if (!reabierto)
            sorteos.push_back({normalizarCodigo(tipo), normalizarCodigo(x_.EmpresaActual), normalizarCodigo(x_.MatrizActual),
                               &numero});
        for (Grupo& g : hijos)
            if (g.numero.isEmpty())
                sorteos.push_back({normalizarCodigo(g.tipo), normalizarCodigo(g.empresa), normalizarCodigo(g.matriz),
                                   &g.numero});
        // With normalized codes, a parent of type 05 in company 02 and children 03 in company 04
        // and 05 in company 01 are drawn as 03/04, 05/01, 05/02: the parent comes last here.
        std::stable_sort(sorteos.begin(), sorteos.end(), [](const Sorteo& a, const Sorteo& b) {
            return std::tie(a.tipo, a.empresa, a.matriz) < std::tie(b.tipo, b.empresa, b.matriz);
        });
        for (const Sorteo& s : sorteos) {
            paso.fijar(QStringLiteral("numerando el comprobante %1 de la empresa %2").arg(s.tipo, s.empresa));
            *s.destino = QString::number(InicializarComprobante(c_, s.tipo, s.empresa, s.matriz, x_.AnoProceso, x_.MesProceso));
        }

        paso.fijar(QStringLiteral("borrando el comprobante publicado %1 %2").arg(tipo, numero));
        if (reabierto)
            borrarPublicado(tipo, numero);
        paso.fijar(QStringLiteral("insertando las líneas del comprobante"));
        // A new voucher with intercompany lines posts its rates as stored.
        if (insertarPadre(tipo, numero, reabierto || !conHijos) == 0)
            throw SinFilas{};
        if (despuesDeInsertar)
            despuesDeInsertar();
        paso.fijar(QStringLiteral("borrando las líneas de trabajo del comprobante"));
        // Same key as the filter of insertarPadre(), so the rows removed are those just copied.
        // Deleting first would leave nothing to copy and end in SinFilas.
        c_.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE Empresa = ? AND Matriz = ? AND TipoComprobante = ? "
                                   "AND Usuario = ?"),
                    {x_.EmpresaActual, x_.MatrizActual, tipo, x_.UsuarioActual});
        for (const Grupo& g : hijos) {
            paso.fijar(QStringLiteral("insertando el comprobante %1 de la empresa %2").arg(g.tipo, g.empresa));
            if (insertarHijo(g, tipo, numero, reabierto, v.fechaDoc, v.usuarioCreador) == 0)
                throw SinFilas{};
            paso.fijar(QStringLiteral("borrando las líneas de consolidación de la empresa %1").arg(g.empresa));
            // Limited to this group, because the lines of the following groups are still to be
            // copied.
            lineasHijos::borrar(c_, x_.EmpresaActual, x_.MatrizActual, x_.UsuarioActual, g.tipo, g.empresa, g.matriz);
            hecho.hijos.push_back({g.empresa, g.matriz, g.tipo, g.numero});
        }
        paso.fijar(QStringLiteral("registrando la aprobación"));
        // One row is logged, for the parent only, with the user who approves and not the creator.
        // It shares the transaction, so a failed log also stops the approval.
        RegistrarAprobacion(c_, x_.UsuarioActual, x_.EmpresaActual, x_.MatrizActual, tipo, numero);
        paso.fijar(QStringLiteral("confirmando la aprobación"));
        t.confirmar();
        // Number and kind are filled in only after the commit has succeeded.
        hecho.numero = numero;
        hecho.nuevo = !reabierto;
        return Resultado::exito();
    } catch (const SinFilas&) {
        // SinFilas does not derive from std::exception, so it needs a handler of its own.
        hecho = ComprobanteAprobado();
        return Resultado::rechazo(aprobacion::MsgErrorInsercion);
    } catch (const ErrorBD& e) {
        hecho = ComprobanteAprobado();
        return Resultado::rechazo(mensajeError(e), QString(), aprobacion::TituloError).conDetalle(detalleError(e));
    } catch (const std::exception& e) {
        hecho = ComprobanteAprobado();
        return Resultado::rechazo(QString::fromUtf8(e.what()), QString(), aprobacion::TituloError);
    }
}

} // namespace lib
