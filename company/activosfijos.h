#pragma once
// The owner of ACTIVOFIJO, the fixed assets of each company: its column
// list and every write of its rows. The line editors of the journal and of
// the consolidation (a purchase, variation or retirement line) and the
// companies (a new company's "*" asset, a deleted company's assets) write
// it through here.
//
// It lives with the companies because its lowest writer, the creation of
// a company, does; the journal and the consolidation sit above.
//
//   DatosActivoFijo a{empresa, matriz, serial};
//   a.Status = reglas::ActivoRetirado;
//   columnasActivoFijo().actualizarCampos(c, a, {QStringLiteral("Status")});
//   columnasActivoFijo().insertar(c, compra);          // a purchase line
//   borrarActivoSinUso(c, empresa, matriz, serial);    // a line let go of it
//
// Every function runs inside the caller's transaction and throws the
// engine's ErrorBD; codes are bound as the caller gives them. The "*" asset
// (none) is never deleted but with its company.

#include <QDate>
#include <QString>
#include <optional>

#include "database/columnas.h"
#include "journal/reglas/reglaslinea.h"   // the asset's states (EstadoActivo)

namespace lib {

class Conexion;

// One ACTIVOFIJO row. TipoActivo is the asset's account code; Status a
// reglas::EstadoActivo.
struct DatosActivoFijo {
    QString Empresa, Matriz, Serial;
    QString TipoActivo;
    std::optional<QString> CodigoCategoria;   // empty: NULL
    QString Marca, Modelo;
    std::optional<QDate> FechaAdq, FechaDep;  // empty: NULL
    int MesDepreciacion = 0;
    QString Descripcion;
    int Status = reglas::ActivoVigente;
};
// Keyed by company, head company and serial.
const ListaColumnas<DatosActivoFijo>& columnasActivoFijo();

// The descriptive data and the term of an asset in service (Status 1, not
// "*"): CodigoCategoria, Marca, Modelo, MesDepreciacion and Descripcion of
// `d`; the account, the dates and the status belong to the journal's lines.
// Returns the rows changed (0: no such asset in service).
int modificarDatosActivo(Conexion& c, const DatosActivoFijo& d);

// The "*" asset of a new company, dated `fecha`: no asset.
void crearActivoNinguno(Conexion& c, const QString& empresa, const QString& matriz, const QDate& fecha);
// Every asset of the company ("*" included): its deletion.
int borrarActivosDeEmpresa(Conexion& c, const QString& empresa, const QString& matriz);

// The asset by its key (the caller has checked that nothing needs it).
int borrarActivo(Conexion& c, const QString& empresa, const QString& matriz, const QString& serial);
// The asset unless it is "*" or a work line (REGISTRO) or a posted line
// (MOVIMIENTO) of the company still names it.
int borrarActivoSinUso(Conexion& c, const QString& empresa, const QString& matriz, const QString& serial);
// The asset unless it is "*" or a variation or retirement line of the
// company (TipoMovActivo other than 1, the purchase) names it, pending
// (REGISTRO) or posted (MOVIMIENTO).
int borrarActivoSinVariaciones(Conexion& c, const QString& empresa, const QString& matriz, const QString& serial);

} // namespace lib
