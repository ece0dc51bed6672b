/*
 * Turns a received exchange file into ledger lines. Both loading methods end in cargarLectura,
 * which checks addressee and sender, fills filas_ and marks the rows already posted.
 * ValidarCausacionRetencion must pass before GenerarCausacionRetencion, which takes the day as
 * checked. The posting does not rely on the marks set at loading: it asks numerosCargados again
 * inside its transaction, then writes two lines and one received record for each voucher. envia_,
 * the sender, ties the steps together, as it is the third party of the lines and part of every
 * search for earlier postings.
 */
#include "withholding/importacionretencion.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>

#include "company/tasasimpuesto.h"
#include "database/conexion.h"
#include "database/dialecto.h"
#include "database/numeracion.h"
#include "database/recordset.h"
#include "services/sesion.h"
#include "services/utilidades.h"
#include "shell/periodo.h"
#include "withholding/causacion.h"
#include "withholding/codigos.h"

namespace lib {

namespace {

// The import's lock: one posting of received vouchers at a time.
constexpr qint64 kClaveImportacionRetencion = 0x52657449564132;   // "RetIVA2"

// Decides both which number is the voucher's document and which side of the ledger the amount goes
// to.
bool esNotaCredito(const FilaImportacion& f) { return f.v.TipoTransaccion == retencion::NotaCredito; }

} // namespace

namespace retencion {

// Codes count from 1 and the list from 0, so type 1 reads n[0]. A code outside the list gives an
// empty name, and that empty name is what later keeps a row from being posted.
QString nombreTipoTransaccion(int tipo)
{
    const QStringList n = nombresTransaccion();
    return tipo >= 1 && tipo <= n.size() ? n[tipo - 1] : QString();
}

} // namespace retencion

// Ties each field to its column, the first two forming the key. The list is built once, on first
// use, and serves every insert.
const ListaColumnas<DatosRetencionRecibida>& columnasRetencionRecibida()
{
    using L = ListaColumnas<DatosRetencionRecibida>;
    using D = DatosRetencionRecibida;
    static const L l(QStringLiteral("RETENCIONRECIBIDA"), {
        L::clave("Envia", &D::Envia),
        L::clave("NumeroRetencion", &D::NumeroRetencion),
        L::campo("Empresa", &D::Empresa),
        L::campo("Matriz", &D::Matriz),
        L::campo("TipoComprobante", &D::TipoComprobante),
        L::campo("NumeroComprobante", &D::NumeroComprobante),
        L::campo("Fecha", &D::Fecha),
        L::campo("Usuario", &D::Usuario),
    });
    return l;
}

ContextoImportacion ContextoImportacion::deSesion(const Sesion& s)
{
    return {s.EmpresaActual, s.MatrizActual, s.UsuarioActual, s.AnoProceso, s.MesProceso};
}

ComprobanteImpreso impresionCausacion(const ContextoImportacion& x, const QString& numero)
{
    return {x.Empresa, x.Matriz, retencion::tipoCausacion(), numero, x.Usuario, x.AnoProceso, x.MesProceso};
}

Resultado ImportacionRetencion::CargarArchivo(const QByteArray& bytes) { return cargarLectura(leerArchivoRetencion(bytes)); }

Resultado ImportacionRetencion::cargarLectura(const LecturaArchivoRetencion& l)
{
    // The previous file is dropped before any check, so a refusal below cannot leave its rows or
    // sender on view.
    Cancelar();
    if (!l.error.isEmpty())
        return Resultado::rechazo(l.error);
    if (Resultado r = ValidarEmpresaArchivo(l, x_.Empresa); !r)
        return r;
    try {
        if (Resultado r = ValidarRemitenteArchivo(c_, l); !r)
            return r;
        // The sender must be set before the rows are marked, because both searches in
        // numerosCargados filter by envia_.
        envia_ = l.encabezado.Empresa;
        origen_ = l.encabezado.Nombre;
        // CargarComprobantesArchivo: the rows in the file's order.
        for (const DatosComprobanteRetencion& d : l.detalles)
            filas_.append({d, retencion::numeroRetencion(d.Ano, d.Mes, d.Secuencia),
                           retencion::nombreTipoTransaccion(d.TipoTransaccion), false});
        MarcarComprobantesCargados();
    } catch (const ErrorBD& e) {
        // The rows may already be filled when the search for earlier postings fails; they are
        // dropped so that none is shown as pending without having been checked.
        Cancelar();
        return Resultado::error(e);
    }
    return Resultado::exito();
}

Resultado ImportacionRetencion::CargarRuta(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened also empties the import, as any other refusal does.
        Cancelar();
        return Resultado::rechazo(QStringLiteral("No se pudo leer el archivo ") + QDir::toNativeSeparators(ruta)
                                  + QStringLiteral("...!\r") + f.errorString());
    }
    return cargarLectura(leerArchivoRetencion(f));
}

void ImportacionRetencion::Cancelar()
{
    envia_.clear();
    origen_.clear();
    filas_.clear();
}

QSet<QString> ImportacionRetencion::numerosCargados(const QStringList& numeros)
{
    // A voucher counts as posted when this company's ledger holds a line
    // of the sender with its number as document, or when it was recorded
    // as received (its key holds no company: a voucher is received once).
    // A line of another company is another company's document: the file
    // was addressed to this one. The numbers go in pieces, each read served
    // by the ledger's third-party and document index and by the key.
    constexpr qsizetype kPieza = 500;
    QSet<QString> v;
    // With 1200 numbers the loop runs three times, for 500, 500 and 200; with none it does not
    // run, so no statement with an empty IN () is sent.
    for (qsizetype desde = 0; desde < numeros.size(); desde += kPieza) {
        const QStringList pieza = numeros.mid(desde, kPieza);
        // One mark for each number: three give "?, ?, ?". The numbers travel as bound values,
        // never as SQL text.
        const QString marcas = QStringList(pieza.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        // Values are bound by position, so each list follows the order of the marks in its
        // statement: first the fixed filters, then the numbers.
        QVariantList p{envia_, x_.Empresa, x_.Matriz};
        for (const QString& n : pieza)
            p << n;
        QVariantList q{envia_};
        for (const QString& n : pieza)
            q << n;
        // Both answers go into one set, so a number found in the ledger and among the received
        // records counts once.
        for (auto [sql, valores] :
             {std::pair{QStringLiteral("SELECT DISTINCT Documento FROM MOVIMIENTO WHERE Tercero = ? AND Empresa = ? "
                                       "AND Matriz = ? AND Documento IN (%1)"),
                        p},
              std::pair{QStringLiteral("SELECT NumeroRetencion FROM RETENCIONRECIBIDA WHERE Envia = ? AND "
                                       "NumeroRetencion IN (%1)"),
                        q}}) {
            Recordset r = c_.consultar(sql.arg(marcas), valores);
            for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
                v.insert(r.valor(0).toString());
        }
    }
    return v;
}

void ImportacionRetencion::MarcarComprobantesCargados()
{
    QStringList numeros;
    numeros.reserve(filas_.size());
    for (const FilaImportacion& f : filas_)
        numeros << f.Numero;
    const QSet<QString> cargados = numerosCargados(numeros);
    // Every row is set to true or false afresh, so the method can be repeated after a posting.
    for (FilaImportacion& f : filas_)
        f.Cargado = cargados.contains(f.Numero);
}

Resultado ImportacionRetencion::ValidarCausacionRetencion(const QString& dia)
{
    // The day is checked against the month here, so that the posting
    // never reaches the engine with an impossible date.
    const int dias = DiasDelMes(x_.MesProceso, x_.AnoProceso);
    // In February 2026 the limit is 28, so "29" is refused, as are "0", "abc" and an empty box.
    // The refusal names txtDia as the box concerned.
    bool ok = false;
    const int d = dia.trimmed().toInt(&ok);
    if (dia.trimmed().isEmpty() || !ok || d < 1 || d > dias)
        return Resultado::rechazo(QStringLiteral("¡Seleccione un dia entre 1 y %1!").arg(dias), QStringLiteral("txtDia"));
    try {
        // Accounts and document types are checked before the rows, so a missing account is
        // reported ahead of a document that is too long.
        for (const QString& cuenta : {retencion::CuentaRetencionRecibida, retencion::CuentaClientesRetencion})
            if (Resultado r = ValidarCuentaCausacion(c_, cuenta); !r)
                return r;
        if (Resultado r = ValidarDocumentosCausacion(c_); !r)
            return r;
    } catch (const ErrorBD& e) {
        return Resultado::error(e);
    }
    // The invoice or credit-note number becomes the document of a ledger
    // line, which holds 15 characters: a longer one is refused here, the
    // same on every engine, rather than cut or left to the engine.
    for (const FilaImportacion& f : filas_) {
        // Rows already posted or without a type name write no lines, so the length of their
        // document does not matter.
        const QString documento = esNotaCredito(f) ? f.v.NotaCredito : f.v.NumeroFactura;
        if (!f.Cargado && !f.Tipo.isEmpty() && documento.size() > retencion::LargoDocumentoLibro)
            return Resultado::rechazo(QStringLiteral("El documento %1 del comprobante %2 pasa de %3 caracteres...!")
                                          .arg(documento, f.Numero)
                                          .arg(retencion::LargoDocumentoLibro));
    }
    return Resultado::exito();
}

// Counts every row not marked as posted, including those whose type has no name. A true result
// therefore does not promise lines; GenerarCausacionRetencion makes the final choice.
bool ImportacionRetencion::HayComprobantesPendientes() const
{
    return std::any_of(filas_.begin(), filas_.end(), [](const FilaImportacion& f) { return !f.Cargado; });
}

std::pair<Decimal, Decimal> ImportacionRetencion::LeerTasasImpuestoMes()
{
    if (const auto t = TasasImpuesto(c_).delMes(x_.MesProceso, x_.AnoProceso))
        return {t->general, t->especial};
    return {Decimal(), Decimal()};
}

// Builds a balanced pair. For 1,200.00 withheld on an invoice, 240807 is debited and 130505
// credited with 1,200.00; for a credit note the sides change over. The caller must advance `linea`
// by two for the next voucher.
QVector<LineaMovimiento> ImportacionRetencion::lineasRetencion(const FilaImportacion& f, int linea,
                                                               const QString& numero, const QDate& fecha,
                                                               const std::pair<Decimal, Decimal>& tasas) const
{
    if (f.Tipo.isEmpty())
        return {};
    const bool nota = esNotaCredito(f);
    const QString documento = nota ? f.v.NotaCredito : f.v.NumeroFactura;
    const Monto retenido = f.v.retenido();
    // Holds what the two lines share; each copy then gets its own line number, account, document
    // and amount.
    LineaMovimiento base;
    base.Empresa = x_.Empresa;
    base.Matriz = x_.Matriz;
    base.TipoComprobante = retencion::tipoCausacion();
    base.NumeroComprobante = numero;
    base.Usuario = x_.Usuario;
    base.Fecha = fecha;
    base.Tercero = envia_;
    base.CentroCosto = QStringLiteral("*");
    base.Descripcion = descripcionCausacion(f.v);
    base.PorcentajeImpuesto = tasas.first;
    base.PorcentajeImpuesto2 = tasas.second;

    // The variable has the name of the namespace. Before `::` the language looks only for
    // namespaces and types, so retencion::CuentaRetencionRecibida still finds the constant.
    LineaMovimiento retencion = base;
    retencion.Linea = retencion.GrupoLinea = linea;
    retencion.Cuenta = retencion::CuentaRetencionRecibida;
    retencion.TipoDocumento = retencion::DocumentoRetencion;
    // The voucher number is stored as the document with the sender as third party, exactly what
    // numerosCargados searches for. A change here would hide these lines from that search.
    retencion.Documento = f.Numero;
    retencion.Documento2 = documento;
    LineaMovimiento cliente = base;
    cliente.Linea = cliente.GrupoLinea = linea + 1;
    cliente.Cuenta = retencion::CuentaClientesRetencion;
    cliente.TipoDocumento = nota ? retencion::documentoNotaCredito() : retencion::documentoFactura();
    cliente.Documento = documento;
    (nota ? retencion.ValorCredito : retencion.ValorDebito) = retenido;
    (nota ? cliente.ValorDebito : cliente.ValorCredito) = retenido;
    return {retencion, cliente};
}

CausacionRecibida ImportacionRetencion::GenerarCausacionRetencion(int dia)
{
    CausacionRecibida p;
    const QDate fecha(x_.AnoProceso, x_.MesProceso, dia);
    try {
        // The rates are read before the transaction opens, so the import's lock is not held during
        // that query.
        const auto tasas = LeerTasasImpuestoMes();
        Transaccion t(c_);
        // A dialect without a lock statement returns an empty text and the step is skipped; the
        // key of RETENCIONRECIBIDA then still refuses a voucher recorded twice.
        if (const QString sql = c_.dialecto().bloqueoTransaccion(); !sql.isEmpty())
            c_.ejecutar(sql, {kClaveImportacionRetencion});
        if (MesBloqueado(c_, x_.Empresa, x_.Matriz, fecha.year(), fecha.month())) {
            p.resultado = Resultado::rechazo(mensajePeriodoBloqueado());
            return p;
        }
        // Under the lock: what another workstation posted since the file
        // was loaded is posted already.
        QVector<const FilaImportacion*> aCausar;
        QStringList numeros;
        for (const FilaImportacion& f : filas_)
            if (!f.Cargado && !f.Tipo.isEmpty())
                numeros << f.Numero;
        const QSet<QString> cargados = numerosCargados(numeros);
        for (const FilaImportacion& f : filas_)
            if (!f.Cargado && !f.Tipo.isEmpty() && !cargados.contains(f.Numero))
                aCausar << &f;
        if (aCausar.isEmpty()) {
            // The transaction is ended before the marks are read again, so the window shows what
            // others posted and no number has been drawn.
            t.revertir();
            MarcarComprobantesCargados();
            p.resultado = Resultado::rechazo(retencion::MsgSinPendientes);
            return p;
        }
        // Names the current step; it is moved on before each group of writes.
        Paso paso(QStringLiteral("numerando la causación %1").arg(retencion::tipoCausacion()));
        // Drawn only once at least one voucher is left, so a run with nothing to post uses up no
        // number.
        p.Numero = QString::number(
            InicializarComprobante(c_, retencion::tipoCausacion(), x_.Empresa, x_.Matriz, fecha.year(), fecha.month()));
        paso.fijar(QStringLiteral("insertando las líneas de la causación %1").arg(p.Numero));
        QVector<LineaMovimiento> lineas;
        QVector<DatosRetencionRecibida> recibidas;
        for (const FilaImportacion* f : aCausar) {
            // The next line number follows from the lines gathered so far: the first voucher takes
            // 1 and 2, the second 3 and 4. All vouchers share one number and one date.
            lineas += lineasRetencion(*f, int(lineas.size()) + 1, p.Numero, fecha, tasas);
            recibidas.append({envia_, f->Numero, x_.Empresa, x_.Matriz, retencion::tipoCausacion(), p.Numero, fecha,
                              x_.Usuario});
        }
        escribirMovimientos(c_, lineas);
        paso.fijar(QStringLiteral("registrando los comprobantes de retención recibidos"));
        // Two rows of one file with the same number both pass the search above, since neither is
        // posted yet. The second insert then breaks the key, and the whole posting fails with it.
        for (const DatosRetencionRecibida& r : recibidas)
            columnasRetencionRecibida().insertar(c_, r);
        t.confirmar();
        // Counts vouchers, not ledger lines: three vouchers give 3 here and six lines in the
        // ledger.
        p.Comprobantes = int(recibidas.size());
        MarcarComprobantesCargados();
    } catch (const ErrorBD& e) {
        // The number was assigned before the inserts, so a failure there would otherwise return a
        // number with no voucher behind it.
        p.Numero.clear();
        p.resultado = Resultado::rechazo(mensajeError(e)).conDetalle(detalleError(e));
    }
    return p;
}

} // namespace lib
