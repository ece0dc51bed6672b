/*
 * Turns the pending purchases or purchase returns of the back office into vouchers of the head
 * company, and holds the helpers that the passes share. Both entry points run pasarCompras inside
 * correr, which takes the turn and turns exceptions into an outcome. The documents are read once
 * and checked as a whole before any voucher is built; publicar then writes the vouchers, marks the
 * source rows and confirms. Each document carries two keys along the way: a text key recorded with
 * its voucher, and the raw values that find its row again for the mark.
 */
#include "interfaces/backoffice/compras.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <optional>

#include "database/conexion.h"
#include "interfaces/filashermana.h"
#include "interfaces/importes.h"
#include "services/codigos.h"

namespace lib {

namespace oficina {

// The variant's type depends on the database driver, so a date may also arrive as text. Only its
// first ten characters are parsed: "2026-12-01 08:00:00" gives 1 December. A NULL or unreadable
// value gives an invalid QDate, not an error.
QDate diaDe(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QDate:
        return v.toDate();
    default:
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
}

// Throws instead of returning zero, so an unreadable amount stops the whole pass through correr
// and is not posted as nothing. NULL is spelled out in the message because its text would be
// empty.
Monto montoDe(const QVariant& v, const char* columna)
{
    const std::optional<Monto> m = importeHermano(v);
    if (!m)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("El importe %1 del sistema administrativo no es válido: '%2'.")
                          .arg(QLatin1String(columna), v.isNull() ? QStringLiteral("NULL") : v.toString()));
    return *m;
}

// The upper bound is exclusive, so a document dated late on the last day is still inside the
// period. The order of the two values is that of the placeholders in the query.
QVariantList periodo(const ParametrosOficina& p)
{
    const PeriodoOficina per = periodoOficina(p.desde, p.hasta);
    return {per.desde, per.hastaExcluido};
}

// A date set in the pass wins over the clock; an unset QDate is invalid and falls through to
// today.
QDate hoy(const PaseOficina& pase) { return pase.hoy.isValid() ? pase.hoy : QDate::currentDate(); }

Resultado aviso(const QString& texto) { return Resultado::aviso(texto, QString(), kTitulo); }

SalidaOficina nada(const QString& texto)
{
    SalidaOficina s;
    s.estado = SalidaOficina::NadaPendiente;
    s.resultado = aviso(texto);
    return s;
}

SalidaOficina rechazo(const Resultado& r, QStringList avisos)
{
    SalidaOficina s;
    s.estado = SalidaOficina::Rechazado;
    s.resultado = r;
    s.avisos = std::move(avisos);
    return s;
}

// Runs `cuerpo` only once the turn has been obtained, so a pass reads its pending documents while
// holding it. `corrida` is local to the try block: when an exception leaves, it is destroyed
// before a handler builds the message. The handlers for the two specific exceptions stand before
// the general one, which would otherwise take any that derive from std::exception.
SalidaOficina correr(const PaseOficina& pase, const std::function<SalidaOficina(CorridaInterfaz&)>& cuerpo)
{
    SalidaOficina s;
    try {
        DatosCorrida d;
        d.interfaz = kInterfazOficina;
        d.formulario = pase.p.formulario;
        d.empresa = pase.p.empresa;
        d.matriz = pase.p.matriz;
        // The back-office database is the group's (its settings are the head
        // company's): one pass per group at a time, whichever company runs it.
        d.empresaBloqueo = pase.p.matriz;
        d.matrizBloqueo = pase.p.matriz;
        d.usuario = pase.p.usuario;
        d.desde = pase.p.desde;
        d.hasta = pase.p.hasta;
        d.equipo = pase.p.equipo;
        d.direccionIp = pase.p.direccionIp;
        CorridaInterfaz corrida(pase.contable, pase.oficina, d);
        corrida.fijarProgreso(pase.progreso);
        // A refused turn returns before anything has been read or written.
        if (Resultado r = corrida.tomarTurno(); !r)
            return rechazo(r);
        s = cuerpo(corrida);
    } catch (const CorridaCancelada&) {
        s = SalidaOficina();
        s.estado = SalidaOficina::Cancelado;
        s.resultado = aviso(QStringLiteral("Proceso cancelado: no se contabilizó nada."));
    } catch (const ErrorBD& e) {
        // The estado is left at its default here and in the handler below; only the resultado
        // tells what went wrong.
        s = SalidaOficina();
        s.resultado = falloCorrida(e);
    } catch (const std::exception& e) {
        // an amount out of range: both sides were rolled back when the run was left
        s = SalidaOficina();
        s.resultado = Resultado::error(QString::fromUtf8(e.what()), QCoreApplication::applicationName().isEmpty()
                                                                        ? QStringLiteral("Libranta")
                                                                        : QCoreApplication::applicationName());
    }
    return s;
}

// The order matters: both transactions are opened, the vouchers are checked, then written together
// with the marks, and only then confirmed. An early return leaves without confirmar. `v` may be
// empty while `marcas` is not, when an earlier run already recorded every document; the marks are
// still written and a different message is given.
SalidaOficina publicar(CorridaInterfaz& corrida, QVector<ComprobanteInterfaz>& v, const QString& sqlMarca,
                    const QVector<QVariantList>& marcas, const QString& exito, qint64 documentos)
{
    corrida.iniciar();
    if (Resultado r = corrida.verificar(v); !r)
        return rechazo(r);
    corrida.escribirYMarcar(v, sqlMarca, marcas);
    SalidaOficina s;
    for (const ComprobanteInterfaz& x : v)
        s.lineas += x.lineas.size();
    // Vouchers and documents are counted apart: with three documents, one of them recorded
    // earlier, comprobantes is 2 and filas is 3.
    s.comprobantes = v.size();
    s.filas = documentos;
    // When confirming fails the counts are already filled in, so a caller must look at estado or
    // resultado, not at the counts, to know whether anything was posted.
    if (const Resultado r = corrida.confirmar(); !r) {
        s.resultado = r;
        return s;
    }
    s.estado = SalidaOficina::Contabilizado;
    s.resultado = aviso(s.comprobantes > 0 ? exito
                                           : QStringLiteral("Los documentos ya contabilizados en una ejecución anterior "
                                                            "quedaron marcados en el sistema administrativo. No había "
                                                            "registros nuevos que contabilizar."));
    return s;
}

// Takes the line from lineaOficina and sets both percentages to an explicit zero. The description
// is trimmed here, after the reader has cut it to 80 characters, so it can end up shorter than
// that.
LineaMovimiento linea(const CabeceraLinea& c, int numero, const QString& cuenta, const QString& tercero, Monto monto,
                      bool credito, const QString& descripcion)
{
    LineaMovimiento l = lineaOficina(c, numero, cuenta, tercero, monto, credito, descripcion.trimmed());
    l.PorcentajeImpuesto = Decimal::entero(0);
    l.PorcentajeImpuesto2 = Decimal::entero(0);
    return l;
}

} // namespace oficina

namespace {

using namespace oficina;

// What tells the purchases pass from the returns pass.
struct TextosCompras {
    // Serves both to look up the keys already recorded and to record new ones in comprobanteDe.
    // The two uses must share one string, or a document posted by a run whose mark was lost would
    // be posted again.
    QString tabla;           // the source table, also the source record's
    QString sinAgente, sinTercero, sinTipo, repetidos, sinRegistros, generando;
};
// The texts are filled in by position, so both sets must follow the field order of TextosCompras.
// They are static, which keeps the returned reference valid for as long as a pass uses it.
const TextosCompras& textosDe(bool devolucion)
{
    static const TextosCompras compras{
        QStringLiteral("COMPRAS"),
        QStringLiteral("La Interfaz de compra no procede ... Existe un tercero sin crear en Libranta...!"),
        QStringLiteral("La Interfaz de compra no procede ... En Libranta no existe algún tercero...!"),
        QStringLiteral("La Interfaz de compra no procede ... Existe un proveedor que no es nacional ni internacional...!"),
        QStringLiteral("La Interfaz de compra no procede ... Existen documentos repetidos...!"),
        QStringLiteral("No existen registros para subir la interfaz de compras ...!"),
        QStringLiteral("Generando Interfaz de Compras ...")};
    static const TextosCompras devoluciones{
        QStringLiteral("DEVCOMPRAS"),
        QStringLiteral("La Interfaz de devolución de compra no procede ... En Libranta no existe algún tercero...!"),
        QStringLiteral("La Interfaz de compra no procede ... En Libranta no existe algún tercero...!"),
        QStringLiteral("La Interfaz de devolución de compra no procede ... Existe un proveedor que no es nacional ni "
                       "internacional...!"),
        QStringLiteral("La Interfaz de devolución de compra no procede ... Existen documentos repetidos...!"),
        QStringLiteral("No existen registros para subir la interfaz devoluciones en compras ...!"),
        QStringLiteral("Generando Interfaz de Devoluciones en Compras ...")};
    return devolucion ? devoluciones : compras;
}

// The values are those stored in PROVEEDORES.Tipo; DocCompra keeps the number as a plain int, so
// that any other value can be reported instead of being forced into one of these two.
enum TipoProveedor { Nacional = 1, Internacional = 2 };

struct DocCompra {
    // Kept as the raw variants wherever the value comes from the row, so that the UPDATE compares
    // against what is stored and not against a normalised text.
    QVariantList claveLeida;  // the values the mark finds the row by
    QString clave;            // the source key
    QString proveedor, nombre, documento, expediente, descripcion;
    QDate fecha;
    int tipo = 0;
    // TotalMercancia, TotalDescuento, TotalImpuesto, totalImpuestocontable,
    // Recargos, tasaservicio, OtrosImpuestos
    Monto mercancia, descuento, impuesto, impuestoContable, recargos, tasaServicio, otrosImpuestos;
};

// One query serves both tables. %1 is the alias, %2 the column returned as Clave, %3 the table and
// %4 the order. Clave therefore means two things: the return's Numero, or the purchase's
// Expediente, which is no key at all. The IS NULL test is needed because in SQL "NULL <> 1" is not
// true and would drop rows never marked.
QVector<DocCompra> leerDocumentos(Conexion& oficina, const ParametrosOficina& p, bool devolucion)
{
    Paso paso(devolucion ? QStringLiteral("leyendo las devoluciones en compras pendientes")
                         : QStringLiteral("leyendo las compras pendientes"));
    const QString a = devolucion ? QStringLiteral("D") : QStringLiteral("C");
    const QString sql =
        QStringLiteral("SELECT %1.Proveedor, P.Nombre, P.Tipo, %1.Documento, %1.Fecha, %1.Observacion, %1.TotalMercancia, "
                       "%1.TotalDescuento, %1.TotalImpuesto, %1.totalImpuestocontable, %1.Recargos, %1.tasaservicio, "
                       "%1.OtrosImpuestos, %2 AS Clave FROM %3 %1 INNER JOIN PROVEEDORES P ON %1.Proveedor = P.Codigo "
                       "WHERE (%1.InterContable <> 1 OR %1.InterContable IS NULL) AND %1.Status >= 1 "
                       "AND %1.Fecha >= ? AND %1.Fecha < ? ORDER BY %4")
            .arg(a, devolucion ? QStringLiteral("D.Numero") : QStringLiteral("C.Expediente"),
                 devolucion ? QStringLiteral("DEVCOMPRAS") : QStringLiteral("COMPRAS"),
                 devolucion ? QStringLiteral("D.Fecha, D.Numero") : QStringLiteral("C.FechaFactura, C.Fecha, C.Documento, C.Proveedor"));
    const FilasHermana r(oficina.consultar(sql, periodo(p)));
    QVector<DocCompra> docs;
    docs.reserve(r.cantidad());
    for (int i = 0; i < r.cantidad(); ++i) {
        DocCompra d;
        d.proveedor = r.texto(i, "Proveedor");
        d.nombre = r.texto(i, "Nombre");
        d.tipo = int(r.entero(i, "Tipo"));
        d.documento = r.texto(i, "Documento");
        d.fecha = diaDe(r.valor(i, "Fecha"));
        // The description: quotes as "^", at most 80 characters.
        d.descripcion = r.valor(i, "Observacion").toString().replace(QLatin1Char('\''), QLatin1Char('^')).left(80);
        // Each amount is checked under its column name; the first invalid one throws, and no
        // document of the pass is posted.
        d.mercancia = montoDe(r.valor(i, "TotalMercancia"), "TotalMercancia");
        d.descuento = montoDe(r.valor(i, "TotalDescuento"), "TotalDescuento");
        d.impuesto = montoDe(r.valor(i, "TotalImpuesto"), "TotalImpuesto");
        d.impuestoContable = montoDe(r.valor(i, "totalImpuestocontable"), "totalImpuestocontable");
        d.recargos = montoDe(r.valor(i, "Recargos"), "Recargos");
        d.tasaServicio = montoDe(r.valor(i, "tasaservicio"), "tasaservicio");
        d.otrosImpuestos = montoDe(r.valor(i, "OtrosImpuestos"), "OtrosImpuestos");
        if (devolucion) {
            d.claveLeida = {r.valor(i, "Clave")};
            d.clave = r.texto(i, "Clave");
        } else {
            d.expediente = r.texto(i, "Clave");
            // Its supplier and number as read, and its day (a date-time
            // read back need not compare equal to the one stored).
            const PeriodoOficina dia = periodoOficina(d.fecha, d.fecha);
            // A purchase of 2 December at 08:00 is looked for from the start of that day up to,
            // but not including, the next one. The four values follow the placeholders of the
            // UPDATE in pasarCompras.
            d.claveLeida = {r.valor(i, "Proveedor"), r.valor(i, "Documento"), dia.desde, dia.hastaExcluido};
            // Purchase F-100 of 1 December 2026 gets a key ending in "|F-100|20261201". Keys are
            // compared as text with those of earlier runs, so a change of format would make
            // documents already recorded look new.
            d.clave = normalizarCodigo(d.proveedor) + QLatin1Char('|') + d.documento + QLatin1Char('|')
                      + d.fecha.toString(QStringLiteral("yyyyMMdd"));
        }
        docs.push_back(d);
    }
    return docs;
}

// The checks of the suppliers of the documents read (one read: the list
// is that of the documents posted): each missing third party and each
// supplier neither national nor international has its own message; any
// of them refuses the pass.
std::optional<SalidaOficina> revisarProveedores(VerificacionCodigos& verificacion, const QVector<DocCompra>& docs,
                                             const TextosCompras& t)
{
    // A later document of the same supplier replaces the earlier one, so each supplier is checked
    // and reported once. Name and type come from the supplier's own row, which makes any of its
    // documents good enough.
    QMap<QString, DocCompra> lista; // by code, as the supplier list is grouped
    for (const DocCompra& d : docs)
        lista.insert(d.proveedor, d);
    QVector<CodigoNombre> proveedores;
    for (const DocCompra& d : lista)
        proveedores.push_back({d.proveedor, d.nombre});
    QStringList avisos;
    for (const CodigoNombre& f : verificacion.faltantes(ClaseCodigo::Tercero, proveedores))
        avisos << mensajeTerceroFaltante(f);
    // The checks go in stages: types are looked at only when no third party is missing, and
    // repeated documents only when all types are valid. The user sees one kind of problem at a
    // time, with all its cases.
    if (!avisos.isEmpty())
        return rechazo(aviso(t.sinTercero), avisos);
    for (const DocCompra& d : lista)
        if (d.tipo != Nacional && d.tipo != Internacional)
            avisos << QStringLiteral("El Proveedor: %1 / %2 tiene el tipo %3, que no es nacional (1) ni internacional (2)... "
                                     "Corrija su tipo...!")
                          .arg(d.proveedor, d.nombre)
                          .arg(d.tipo);
    if (!avisos.isEmpty())
        return rechazo(aviso(t.sinTipo), avisos);
    // A document is found again by its key: two pending rows under one key
    // cannot be told apart.
    QSet<QString> claves;
    // The first row with a key is stored and each further one is reported, so three equal rows
    // give two messages. Two purchases with the same supplier and number on one day collide even
    // at different hours, since the mark of one would also hit the other.
    for (const DocCompra& d : docs)
        if (claves.contains(d.clave))
            avisos << QStringLiteral("El documento %1 del proveedor %2 está repetido en %3 el %4... Corrija el documento...!")
                          .arg(d.documento, d.proveedor, t.tabla, d.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        else
            claves.insert(d.clave);
    if (!avisos.isEmpty())
        return rechazo(aviso(t.repetidos), avisos);
    return std::nullopt;
}

// The voucher of one document (see the header for its lines).
ComprobanteInterfaz comprobanteDe(const DocCompra& d, const PaseOficina& pase, bool devolucion, const QString& tabla)
{
    const ParametrosOficina& p = pase.p;
    const MapaCuentasOficina& m = pase.cuentas;
    ComprobanteInterfaz v;
    v.tipo = tipo_comprobante::compras();
    v.empresa = v.matriz = p.matriz;
    // A voucher is numbered in the month its lines are dated in.
    v.ano = d.fecha.year();
    v.mes = d.fecha.month();
    v.documentoEsNumero = false;
    const CabeceraLinea cab{p.matriz, p.matriz, v.tipo, p.usuario, d.fecha, tipo_documento::factura(),
                            hoy(pase)};
    const bool nacional = d.tipo == Nacional;
    // A national return posts the document's tax, the others the tax posted.
    const Monto impuesto = nacional && devolucion ? d.impuesto : d.impuestoContable;
    // The two taxes can differ, so the line is left out only when both are zero. With
    // TotalImpuesto 0 and 16.00 to post, leaving it out would put the voucher out of balance by
    // 16.00, because the payable includes it.
    const bool conImpuesto = !d.impuesto.esCero() || !impuesto.esCero();
    // Purchases debit the merchandise and its tax and credit the payables;
    // returns the reverse.
    const bool mercanciaAlHaber = devolucion;
    const bool pagoAlHaber = !devolucion;
    int n = 1;
    if (nacional) {
        // For 1000.00 with no discount and 160.00 of tax, the lines are 1000.00 and 160.00 against
        // 1160.00. `n` advances only when a line is written, so the numbers have no gap when the
        // tax line is missing.
        v.lineas << linea(cab, n++, m.CtaInventarioGravado, d.proveedor, d.mercancia - d.descuento, mercanciaAlHaber, d.descripcion);
        if (conImpuesto)
            v.lineas << linea(cab, n++, m.CtaImpuestoCompraNac, d.proveedor, impuesto, mercanciaAlHaber, d.descripcion);
        v.lineas << linea(cab, n++, m.CtaPorPagarProveedorNac, d.proveedor, d.mercancia - d.descuento + impuesto, pagoAlHaber, d.descripcion);
    } else {
        // The charges enter twice, in the inventory and in the creditors line, which keeps both
        // sides equal: with 2000.00, tax 320.00 and charges 80.00, 2080.00 + 320.00 = 2000.00 +
        // 400.00.
        const Monto cargos = d.recargos + d.tasaServicio + d.otrosImpuestos;
        v.lineas << linea(cab, n++, m.CtaInventarioGravado, d.proveedor, d.mercancia + cargos, mercanciaAlHaber, d.descripcion);
        if (conImpuesto)
            v.lineas << linea(cab, n++, m.CtaImpuestoCompraInt, d.proveedor, impuesto, mercanciaAlHaber, d.descripcion);
        v.lineas << linea(cab, n++, m.CtaPorPagarProveedorInt, d.proveedor, d.mercancia, pagoAlHaber, d.descripcion);
        // The third party here is the customs agent, not the supplier. The line is written even
        // when tax and charges are zero.
        v.lineas << linea(cab, n++, m.CtaAcreedores, m.TerceroAgenteAduana, impuesto + cargos, pagoAlHaber, d.descripcion);
    }
    for (LineaMovimiento& l : v.lineas) {
        l.Documento = d.documento;
        if (!nacional) {
            l.Documento2 = d.documento;
            l.Documento3 = devolucion ? QString() : d.expediente;
        }
    }
    // Records the key and day under the table name, which is what clavesRegistradas searches by
    // period in a later run.
    v.origenes.push_back({tabla, d.clave, d.fecha});
    return v;
}

// The lambda captures by reference, which holds because correr calls it before returning. The
// steps go from cheapest to final: the agent, the reading, the supplier checks, and only then the
// posting.
SalidaOficina pasarCompras(const PaseOficina& pase, bool devolucion)
{
    const TextosCompras& t = textosDe(devolucion);
    return correr(pase, [&](CorridaInterfaz& corrida) -> SalidaOficina {
        // The customs agent first, whatever is pending.
        VerificacionCodigos verificacion(pase.contable);
        {
            // The inner block ends this step before leerDocumentos opens its own.
            Paso paso(QStringLiteral("buscando el tercero agente de aduana"));
            if (Resultado r = verificacion.unCodigo(ClaseCodigo::Tercero, pase.cuentas.TerceroAgenteAduana, t.sinAgente); !r)
                return rechazo(r);
        }
        const QVector<DocCompra> docs = leerDocumentos(pase.oficina, pase.p, devolucion);
        if (docs.isEmpty())
            return nada(t.sinRegistros);
        if (std::optional<SalidaOficina> s = revisarProveedores(verificacion, docs, t))
            return *s;

        // Each statement repeats the conditions of the reading, so a row marked or moved below
        // Status 1 in the meantime no longer matches. The placeholders must keep the order of
        // claveLeida.
        const QString sqlMarca =
            devolucion ? QStringLiteral("UPDATE DEVCOMPRAS SET InterContable = 1 WHERE Numero = ? AND Status >= 1 AND "
                                        "(InterContable <> 1 OR InterContable IS NULL)")
                       : QStringLiteral("UPDATE COMPRAS SET InterContable = 1 WHERE Proveedor = ? AND Documento = ? AND "
                                        "Fecha >= ? AND Fecha < ? AND Status >= 1 AND (InterContable <> 1 OR InterContable IS NULL)");
        // The lambda is called only for documents whose key is not yet recorded and adds exactly
        // one voucher for each; the marks cover all of `docs`.
        return publicarDocumentos(
            corrida, pase, t.tabla, t.generando, docs,
            [&](const DocCompra& d, QVector<ComprobanteInterfaz>& v) { v.push_back(comprobanteDe(d, pase, devolucion, t.tabla)); },
            sqlMarca);
    });
}

} // namespace

SalidaOficina InterfazCompras(const PaseOficina& pase) { return pasarCompras(pase, false); }
SalidaOficina InterfazDevolucionesCompras(const PaseOficina& pase) { return pasarCompras(pase, true); }

} // namespace lib
