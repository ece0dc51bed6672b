/*
 * Posts the transfers of goods from the head company to its branches, and the returns of those
 * transfers, as pairs of accounting vouchers. Both entry points lead to one pass, where a flag
 * picks the table, voucher type and texts and swaps debit and credit. Within the run the pending
 * documents are read first, then the link account of each branch is checked, and only then are the
 * vouchers built, published and their documents marked. With nothing pending or an account
 * missing, it ends before publishing.
 */
#include "interfaces/backoffice/transferencias.h"

#include <QMap>

#include "database/conexion.h"
#include "interfaces/filashermana.h"
#include "services/codigos.h"

namespace lib {

namespace {

using namespace oficina;

// What sets a transfer apart from a return; the rest of the code is common to both.
struct TextosTransferencia {
    QString tabla, tipo;
    QString generando, sinRegistros, descripcion;
    bool devolucion = false;
};
// Both sets are built once, on first use, and live as long as the program, so the reference
// returned can be kept and captured by the lambdas of the pass.
const TextosTransferencia& textosDe(bool devolucion)
{
    static const TextosTransferencia transferencias{
        QStringLiteral("TRANSFERENCIAS"),
        tipo_comprobante::transferencias(),
        QStringLiteral("Generando Interfaz de Transferencias a Sucursales ..."),
        QStringLiteral("No existen registros para subir la interfaz de transferencias ...!"),
        QStringLiteral("TRANSFERENCIA DE MERCANCIA A SUCURSAL #: "),
        false};
    static const TextosTransferencia devoluciones{
        QStringLiteral("DEVTRANSFERENCIAS"),
        tipo_comprobante::devolucionesTransferencias(),
        QStringLiteral("Generando Interfaz de Devoluciones de Transferencias a Sucursales ..."),
        QStringLiteral("No existen registros para subir la interfaz de devoluciones de transferencias ...!"),
        QStringLiteral("DEVOLUCION DE TRANSFERENCIA DE MERCANCIA A SUCURSAL #: "),
        true};
    return devolucion ? devoluciones : transferencias;
}

struct DocTransferencia {
    QVariantList claveLeida;  // the number as read: the mark's value
    QString clave;            // the source key: the number as text
    QString numero, sucursal, nombre;
    QDate fecha;
    Monto valor;
};

// A document number as text: a whole number without decimals.
QString textoNumero(const QVariant& v)
{
    // Numeric values pass through Decimal and lose their decimals, so 15.00 becomes "15" and the
    // key does not depend on how the driver delivers the column. Text is only trimmed, which keeps
    // leading zeros.
    if (v.typeId() != QMetaType::QString)
        if (const std::optional<Decimal> d = Decimal::desdeVariant(v))
            return d->toString(0);
    return v.toString().trimmed();
}

QVector<DocTransferencia> leerDocumentos(Conexion& oficina, const ParametrosOficina& p, const TextosTransferencia& t)
{
    Paso paso(QStringLiteral("leyendo los documentos pendientes de %1").arg(t.tabla));
    // A NULL flag counts as pending. The end of the period is an exclusive bound, so documents of
    // any hour before it are taken. The inner join yields only documents whose receiving branch is
    // in SUCURSALES.
    const FilasHermana r(oficina.consultar(
        QStringLiteral("SELECT T.Numero, T.CodigoRecibe, S.Nombre, T.Fecha, T.TotalValor FROM SUCURSALES S INNER JOIN %1 T "
                       "ON S.Codigo = T.CodigoRecibe WHERE (T.InterContable <> 1 OR T.InterContable IS NULL) AND "
                       "T.Status >= 1 AND T.Fecha >= ? AND T.Fecha < ? ORDER BY T.Numero")
            .arg(t.tabla),
        periodo(p)));
    QVector<DocTransferencia> docs;
    docs.reserve(r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i) {
        DocTransferencia d;
        d.claveLeida = {r.valor(i, "Numero")};
        d.numero = d.clave = textoNumero(r.valor(i, "Numero"));
        d.sucursal = r.texto(i, "CodigoRecibe");
        d.nombre = r.texto(i, "Nombre");
        if (r.valor(i, "Fecha").isNull())
            throw ErrorBD(TipoErrorBD::Otro, QString(),
                          QStringLiteral("El documento %1 de %2 no tiene fecha.").arg(d.numero, t.tabla));
        // The hour is dropped here; this day dates the lines and decides the year and month in
        // which both vouchers are numbered.
        d.fecha = diaDe(r.valor(i, "Fecha"));
        d.valor = montoDe(r.valor(i, "TotalValor"), "TotalValor");
        docs.push_back(d);
    }
    return docs;
}

// Each branch of the documents read must have its link account; one
// message per branch without it.
QStringList sucursalesSinCuenta(Conexion& contable, const QVector<DocTransferencia>& docs, bool devolucion)
{
    Paso paso(QStringLiteral("buscando las cuentas de las sucursales"));
    // The map leaves one entry for each branch, however many documents it has, and puts the
    // messages in order of branch code.
    QMap<QString, QString> sucursales;
    for (const DocTransferencia& d : docs)
        sucursales.insert(d.sucursal, d.nombre);
    QVector<CodigoNombre> lista;
    for (auto it = sucursales.cbegin(); it != sucursales.cend(); ++it)
        lista.push_back({it.key(), it.value()});
    QStringList avisos;
    for (const CodigoNombre& f : VerificacionCodigos(contable).faltantes(ClaseCodigo::Cuenta, lista))
        avisos << mensajeSucursalFaltante(f, devolucion);
    return avisos;
}

// The two vouchers of one document: the head company's, then the branch's.
void comprobantesDe(const DocTransferencia& d, const PaseOficina& pase, const TextosTransferencia& t,
                    QVector<ComprobanteInterfaz>& v)
{
    const ParametrosOficina& p = pase.p;
    const MapaCuentasOficina& m = pase.cuentas;
    const QDate creacion = hoy(pase);
    ComprobanteInterfaz matriz;
    matriz.tipo = t.tipo;
    matriz.empresa = matriz.matriz = p.matriz;
    // A voucher is numbered in the month its lines are dated in.
    matriz.ano = d.fecha.year();
    matriz.mes = d.fecha.month();
    matriz.documentoEsNumero = false;
    // The copy is taken once type, year and month are set but before any line is added: the
    // branch's voucher shares the period and the head company and starts empty.
    ComprobanteInterfaz sucursal = matriz;
    sucursal.empresa = d.sucursal;

    const CabeceraLinea cabM{p.matriz, p.matriz, t.tipo, p.usuario, d.fecha, tipo_documento::traspaso(), creacion};
    const CabeceraLinea cabS{d.sucursal, p.matriz, t.tipo, p.usuario, d.fecha, tipo_documento::traspaso(), creacion};
    const QString descripcion = t.descripcion + d.numero;
    // A transfer credits the head company's inventory; a return debits it.
    const bool inventarioMatrizAlHaber = !t.devolucion;
    // A transfer of 100.00 to S-1 credits 100.00 to the head company's inventory and debits
    // account S-1; in the branch's voucher inventory is debited and S-1 credited. A return
    // reverses all four lines. Both lines of a voucher use the same amount on opposite sides, so
    // each voucher balances by itself.
    matriz.lineas << linea(cabM, 1, m.CtaInventarioGravado, QString(), d.valor, inventarioMatrizAlHaber, descripcion)
                  << linea(cabM, 2, d.sucursal, QString(), d.valor, !inventarioMatrizAlHaber,
                           QStringLiteral("C.X.C. SUCURSAL #: ") + d.numero);
    sucursal.lineas << linea(cabS, 1, m.CtaInventarioGravado, QString(), d.valor, !inventarioMatrizAlHaber, descripcion)
                    << linea(cabS, 2, d.sucursal, QString(), d.valor, inventarioMatrizAlHaber,
                             QStringLiteral("CASA MATRIZ #: ") + d.numero);
    for (LineaMovimiento& l : matriz.lineas)
        l.Documento = d.numero;
    // The branch's lines name the head company's voucher they come from.
    for (LineaMovimiento& l : sucursal.lineas) {
        l.Documento = d.numero;
        l.EmpresaConsolidacion = normalizarCodigo(p.matriz);
        l.TipoComprobanteConsolidacion = t.tipo;
        l.LineaPertenece = 2;
        l.Tipo = l.Linea == 2 ? 1 : 0;
    }
    // Only the head company's voucher records the source document, so each document is registered
    // once although it yields two vouchers.
    matriz.origenes.push_back({t.tabla, d.numero, d.fecha});
    // The index has to be taken before the head company's voucher is added: with 4 vouchers in v
    // it lands at 4, the branch's at 5, and espejoDe is 4. Adding the branch's first, or reading
    // the size later, would break the link.
    sucursal.espejoDe = v.size();
    v.push_back(matriz);
    v.push_back(sucursal);
}

SalidaOficina pasarTransferencias(const PaseOficina& pase, bool devolucion)
{
    const TextosTransferencia& t = textosDe(devolucion);
    return correr(pase, [&](CorridaInterfaz& corrida) -> SalidaOficina {
        const QVector<DocTransferencia> docs = leerDocumentos(pase.oficina, pase.p, t);
        if (docs.isEmpty())
            return nada(t.sinRegistros);
        // One branch without its account stops the whole pass, including the documents of the
        // other branches, and all the missing ones are reported together.
        if (const QStringList avisos = sucursalesSinCuenta(pase.contable, docs, devolucion); !avisos.isEmpty())
            return rechazo(Resultado::sinEfecto(), avisos);

        // The mark repeats the conditions on status and flag used in the reading, so a document
        // that another process has marked in the meantime is not matched by the update.
        return publicarDocumentos(
            corrida, pase, t.tabla, t.generando, docs,
            [&](const DocTransferencia& d, QVector<ComprobanteInterfaz>& v) { comprobantesDe(d, pase, t, v); },
            QStringLiteral("UPDATE %1 SET InterContable = 1 WHERE Numero = ? AND Status >= 1 AND "
                           "(InterContable <> 1 OR InterContable IS NULL)")
                .arg(t.tabla));
    });
}

} // namespace

SalidaOficina InterfazTransferencias(const PaseOficina& pase) { return pasarTransferencias(pase, false); }
SalidaOficina InterfazDevolucionesTransferencias(const PaseOficina& pase) { return pasarTransferencias(pase, true); }

} // namespace lib
