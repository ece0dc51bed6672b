#pragma once
// The back-office interface's account map, its connection to the retail
// back-office database and the missing-code checks that every pass makes
// before it writes anything.
//
//   Conexion oficina(QStringLiteral("oficina"));
//   if (!ConectaInterfaz(Conexion::principal(), oficina, sesion().MatrizActual)) ... "No se pudo conectar ..."
//   MapaCuentasOficina mapa;
//   CargarParametrosInterfaz(oficina, mapa);        // keeps the old values when PARAMETROS is empty
//   VerificacionCodigos v(Conexion::principal());
//   if (Resultado r = v.unCodigo(ClaseCodigo::Tercero, mapa.TerceroVentaTienda, texto); !r) return r;
//   for (const CodigoNombre& f : v.faltantes(ClaseCodigo::Tercero, clientes)) avisos << mensajeTerceroFaltante(f);
//
// A code is looked up as a bound value: a quote in a code or a name
// changes no statement.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include "services/resultado.h"

namespace lib {

class Conexion;

// The one row of PARAMETROS: account codes of CUENTACONTABLE and third
// party codes of TERCERO in the accounting database.
struct MapaCuentasOficina {
    QString CtaVentaGravada, CtaVentaExenta, CtaImpuestoVenta, CtaPorCobrarDiferenciaCierre, CtaCostoVenta,
        CtaInventarioGravado, CtaInventarioExento, CtaPorPagarProveedorNac, CtaPorPagarProveedorInt, CtaAcreedores,
        CtaImpuestoCompraNac, CtaImpuestoCompraInt, TerceroVentaTienda, TerceroTributario, TerceroAgenteAduana,
        CtaDevolucionVenta, CtaImpuestoDevVenta, CtaDevolucionVentaExenta, CtaPorCobrar;
};

// The 19 columns in the order they are read.
const QStringList& columnasParametrosInterfaz();

// Opens `oficina` on the back-office database named by the settings of
// the head company `matriz` (its own EMPRESA row). False on any failure
// (no settings, an unreadable password, a refused login, no server): the
// caller shows "No se pudo conectar con la base de datos de la tienda
// seleccionada...!".
bool ConectaInterfaz(Conexion& contable, Conexion& oficina, const QString& matriz);

// Loads the map from the first PARAMETROS row; returns false and leaves
// `mapa` unchanged when the table is empty. A NULL value throws ErrorBD
// (naming the column). Codes are trimmed.
bool CargarParametrosInterfaz(Conexion& oficina, MapaCuentasOficina& mapa);

enum class ClaseCodigo { Tercero, Cuenta };

struct CodigoNombre {
    QString codigo, nombre;
};

// The missing-code check, on the accounting database.
class VerificacionCodigos {
public:
    explicit VerificacionCodigos(Conexion& contable) : c_(contable) {}
    // True when no TERCERO (Tercero) or CUENTACONTABLE (Cuenta) row has
    // the code. Asked once per code and class.
    bool falta(ClaseCodigo clase, const QString& codigo);
    // The single-code form: an information box with `mensaje` when the
    // code is missing.
    Resultado unCodigo(ClaseCodigo clase, const QString& codigo, const QString& mensaje);
    // The list form: every code looked up, the missing ones in the order
    // given.
    QVector<CodigoNombre> faltantes(ClaseCodigo clase, const QVector<CodigoNombre>& codigos);

private:
    Conexion& c_;
    QHash<QString, bool> vistos_;
};

// "El Tercero: c / n No existe... Proceda a crearlo...!"
QString mensajeTerceroFaltante(const CodigoNombre& f);
// "La Sucursal: c / n No existe... Proceda a crearla ...!" (the returns
// pass's text has no blank before "...!").
QString mensajeSucursalFaltante(const CodigoNombre& f, bool devolucion);

// The accounts the sales passes probe, in their order, with the words of
// their refusal ("La Interfaz de venta no procede ... la cuenta " + words
// + " " + code + " no existe...").
struct CuentaVerificada {
    QString codigo, palabras;
};
QVector<CuentaVerificada> cuentasVerificadasVentas(const MapaCuentasOficina& m);

} // namespace lib
