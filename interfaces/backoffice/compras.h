#pragma once
// The purchase passes of the back-office window: the purchases of COMPRAS
// (InterfazCompras) and the purchase returns of DEVCOMPRAS
// (InterfazDevolucionesCompras), one "010" voucher of the head company per
// pending document, through the interface engine (interfaces/corrida.h):
// all or nothing, each document marked by its key exactly when its lines
// were written, never twice.
//
//   PaseOficina pase{Conexion::principal(), oficina, mapa, parametros};
//   const SalidaOficina s = InterfazCompras(pase);
//   for (const QString& a : s.avisos) ...;   // one box each ("El Tercero: ...")
//   s.resultado.mostrar(ventana);           // "Proceso finalizado con exito...!", nothing pending, refusal, failure
//
// Lines of a document (TM merchandise, TD discount, TIC the tax posted,
// R, T, O the import charges):
// - national supplier (PROVEEDORES.Tipo 1): inventory TM - TD, tax TIC,
//   payable to the supplier (TM - TD) + TIC; a return takes TotalImpuesto
//   as its tax and every amount on the other side;
// - international (Tipo 2): inventory TM + R + T + O, tax TIC, payable TM,
//   creditors (the customs agent) TIC + R + T + O; Documento2 the document,
//   Documento3 its import file (purchases only).
// The tax line is written when the document has tax (TotalImpuesto) or
// posts one, so that every voucher balances.
//
// Pending: Status 1 or more, InterContable other than 1 (NULL included),
// dated within the period's days. Before anything is written: the customs
// agent and every supplier of the pending documents exist as third
// parties, every supplier is national or international, and no two
// pending purchases share a supplier, number and day; a refusal names
// each supplier or document at fault and writes nothing (no number is
// drawn). A purchase is marked by its supplier, number and day, a return
// by its number: exactly the rows posted.

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/backoffice/pasesoficina.h"
#include "interfaces/corrida.h"
#include "interfaces/lineas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

// What every pass runs on: both connections open, the account map loaded.
struct PaseOficina {
    Conexion& contable;
    Conexion& oficina;
    const MapaCuentasOficina& cuentas;
    ParametrosOficina p;
    QDate hoy = {};                   // the computer's date (FechaCreacion of purchases and transfers); empty: today
    CorridaInterfaz::Progreso progreso = {};
};

// What the passes of the window share (compras.cpp).
namespace oficina {
inline const QString kTitulo = QStringLiteral("Información");
// The day of a back-office date-time, as the engine reads it.
QDate diaDe(const QVariant& v);
// A back-office amount (an exact decimal) in cents (importeHermano); NULL
// is refused, naming `columna`.
Monto montoDe(const QVariant& v, const char* columna);
// The bound values of "Fecha >= ? AND Fecha < ?" (periodoOficina).
QVariantList periodo(const ParametrosOficina& p);
// The computer's date of a pass.
QDate hoy(const PaseOficina& pase);
// An information box titled "Información".
Resultado aviso(const QString& texto);
// The run of one pass: the current company's lock of the back office
// taken (the one its sales pass takes), the body run, every failure told as the pass's outcome (both sides rolled
// back by the engine).
SalidaOficina correr(const PaseOficina& pase, const std::function<SalidaOficina(CorridaInterfaz&)>& cuerpo);
SalidaOficina nada(const QString& texto);
SalidaOficina rechazo(const Resultado& r, QStringList avisos = {});
// Both transactions, the checks of the engine, the vouchers, the marks
// (`sqlMarca` once per row of `marcas`) and both commits; `exito` told
// when something was posted.
SalidaOficina publicar(CorridaInterfaz& corrida, QVector<ComprobanteInterfaz>& v, const QString& sqlMarca,
                       const QVector<QVariantList>& marcas, const QString& exito, qint64 documentos);
// The documents of a purchase or transfer pass (each with `clave`, its
// source key, and `claveLeida`, the values its mark binds), in their
// order: the vouchers of each (`agregar(doc, vouchers)`) unless an earlier
// run recorded its key (then it is marked only), every one marked, and
// published with "Proceso finalizado con exito...!".
template <class Documento, class Agregar>
SalidaOficina publicarDocumentos(CorridaInterfaz& corrida, const PaseOficina& pase, const QString& tabla,
                                 const QString& etapa, const QVector<Documento>& docs, Agregar agregar,
                                 const QString& sqlMarca)
{
    const QSet<QString> hechas = corrida.clavesRegistradas(tabla, pase.p.desde, pase.p.hasta);
    QVector<ComprobanteInterfaz> comprobantes;
    QVector<QVariantList> marcas;
    marcas.reserve(docs.size());
    for (int i = 0; i < docs.size(); ++i) {
        corrida.avanzar(etapa, i + 1, docs.size());
        if (!hechas.contains(docs[i].clave)) // else posted by a run whose mark was lost: marked only
            agregar(docs[i], comprobantes);
        marcas.push_back(docs[i].claveLeida);
    }
    return publicar(corrida, comprobantes, sqlMarca, marcas, QStringLiteral("Proceso finalizado con exito...!"), docs.size());
}
// The line form of the back office (interfaces/lineas.h) with this
// window's fixed values: no tax rates.
LineaMovimiento linea(const CabeceraLinea& c, int linea, const QString& cuenta, const QString& tercero, Monto monto,
                      bool credito, const QString& descripcion);
} // namespace oficina

SalidaOficina InterfazCompras(const PaseOficina& pase);
SalidaOficina InterfazDevolucionesCompras(const PaseOficina& pase);

} // namespace lib
