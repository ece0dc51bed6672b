#include "journal/activofijo.h"

#include "database/conexion.h"
#include "journal/diario.h"
#include "services/sesion.h"

namespace lib {

ModeloActivoFijo::ModeloActivoFijo(Catalogo catalogo, QString empresa, QString matriz)
    : catalogo_(std::move(catalogo)), empresa_(std::move(empresa)), matriz_(std::move(matriz))
{
}

void ModeloActivoFijo::cargar(const QDate& hoy)
{
    hoy_ = hoy;
    dtpFecha = hoy;
    dtpFechaDep = hoy;
    cargado_ = true;
}

ModeloActivoFijo::Busqueda ModeloActivoFijo::busqueda() const
{
    Busqueda b;
    b.sql = QStringLiteral("SELECT Serial, CodigoCategoria, TipoActivo, Marca, Modelo, FechaAdq, FechaDep, "
                           "MesDepreciacion, Descripcion, Status FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ? "
                           "AND Serial <> '*'");
    b.valores << normalizarCodigo(empresa_) << normalizarCodigo(matriz_);
    if (TxtCodigoSerial.trimmed().isEmpty()) {
        b.sql += QStringLiteral(" AND Status = 1 ORDER BY Serial");
    } else {
        // Any status: a retired asset is told apart below.
        b.sql += QStringLiteral(" AND Serial = ?");
        b.valores << normalizarCodigo(TxtCodigoSerial);
    }
    b.valores << QStringLiteral("SinMsj");
    return b;
}

namespace {
QDate fechaDeCatalogo(const QString& t)
{
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}
} // namespace

Resultado ModeloActivoFijo::BuscarActivo()
{
    const Busqueda b = busqueda();
    const QStringList r = catalogo_ ? catalogo_(b.sql, b.valores) : QStringList();
    if (r.size() < 10 || r[0].isEmpty()) {
        compraHabilitada = adicionHabilitada = retiroHabilitado = false;
        opcion = OptCompra;
        if (TxtCodigoSerial.trimmed().isEmpty()) {
            // Nothing chosen from the list: only the serial can be typed.
            serialHabilitado = true;
            datosHabilitados = false;
            foco = FocoSerial;
        } else {
            // A serial with no asset: a new asset, bought on this line.
            serialHabilitado = false;
            datosHabilitados = true;
            compraHabilitada = true;
            foco = FocoCategoria;
        }
        return Resultado::exito();
    }
    const int status = r[9].toInt();
    if (status == 0 && accionRegistro == AccNuevo) {
        // Buying it again would collide with the asset's key.
        foco = FocoSerial;
        return Resultado::rechazo(diario::MsgActivoDesincorporado, QStringLiteral("TxtCodigoSerial"),
                                  diario::TituloInformacion);
    }
    TxtCodigoSerial = r[0];
    CodigoCategoria = r[1];
    TxtTipoActivo = r[2];
    TxtMarca = r[3];
    TxtModelo = r[4];
    dtpFecha = fechaDeCatalogo(r[5]);
    dtpFechaDep = fechaDeCatalogo(r[6]);
    TxtMesDep = r[7];
    txtDescripcion = r[8];
    estadoEncontrado(status);
    return Resultado::exito();
}

// The state table of a found asset: by its status, the line's state and
// the movement the line carries.
//
//   status   line     movement | serial    data      options       chosen
//   retired  changed  1        | off       on        none          Compra
//   retired  changed  2        | off       off       Var           Var
//   retired  changed  other    | off       off       Var, Ret      Var
//   active   new      1        | as is     on        none          Compra
//   active   new      2        | as is     off       Var           Var
//   active   new      other    | off       off       Var, Ret      Var
//   active   changed  1        | off       on        none          Compra
//   active   changed  2        | off       off       none          Var
//   active   changed  other    | off       off       none          Ret
void ModeloActivoFijo::estadoEncontrado(int status)
{
    const bool nueva = accionRegistro == AccNuevo;
    const bool retirado = status == 0;
    const int mov = MovimientoActivo;
    compraHabilitada = adicionHabilitada = retiroHabilitado = false;
    if (!(nueva && (mov == diario::MovCompra || mov == diario::MovVariacion)))
        serialHabilitado = false;
    datosHabilitados = mov == diario::MovCompra;
    if (mov == diario::MovCompra) {
        opcion = OptCompra;
    } else if (mov == diario::MovVariacion) {
        opcion = OptAdicion;
        adicionHabilitada = retirado || nueva;
    } else if (retirado || nueva) {
        opcion = OptAdicion;
        adicionHabilitada = retiroHabilitado = true;
    } else {
        opcion = OptRetiro;
    }
}

void ModeloActivoFijo::LimpiarActivo()
{
    auto vaciarDatos = [this] {
        TxtMarca.clear();
        TxtModelo.clear();
        TxtMesDep.clear();
        txtDescripcion.clear();
        const QDate hoy = hoy_.isValid() ? hoy_ : QDate::currentDate();
        dtpFecha = hoy;
        dtpFechaDep = hoy;
        opcion = OptCompra;
        compraHabilitada = adicionHabilitada = retiroHabilitado = false;
    };
    if (accionRegistro == AccNuevo && MovimientoActivo != diario::MovCompra) {
        limpiando_ = true;
        TxtCodigoSerial.clear();
        limpiando_ = false;
        serialHabilitado = true;
        vaciarDatos();
        datosHabilitados = false;
        foco = FocoSerial;
    } else if (accionRegistro == AccModificar
               && (MovimientoActivo == diario::MovNinguno || MovimientoActivo == diario::MovCompra)) {
        vaciarDatos();
        datosHabilitados = true;
        foco = FocoMarca;
    }
}

void ModeloActivoFijo::fijarSerial(const QString& serial)
{
    const bool eraVacio = TxtCodigoSerial.isEmpty();
    TxtCodigoSerial = serial;
    if (serial.isEmpty() && !eraVacio && !limpiando_)
        LimpiarActivo();
}

Resultado ModeloActivoFijo::activar()
{
    if (!TxtCodigoSerial.isEmpty() && TxtCodigoSerial != diario::Ninguno)
        return BuscarActivo();
    fijarSerial(QString());
    return Resultado::exito();
}

int ModeloActivoFijo::movimiento() const
{
    switch (opcion) {
    case OptAdicion: return diario::MovVariacion;
    case OptRetiro: return diario::MovRetiro;
    default: return diario::MovCompra;
    }
}

bool ModeloActivoFijo::completo() const
{
    if (TxtCodigoSerial.trimmed().isEmpty())
        return false;
    if (opcion != OptCompra)
        return true;
    return !TxtMarca.isEmpty() && !TxtModelo.isEmpty() && !TxtMesDep.isEmpty();
}

} // namespace lib
