#pragma once
// The fixed-asset register of a company as frmModificarActivoFijo keeps
// it: the assets in service (Status 1, never the "*" none row, only those
// carried under an account of the chart), their descriptive data and their
// depreciation term. Assets enter and leave the register through the
// journal entry only: nothing here creates or deletes one, nor changes its
// account, dates or status.
//
//   RegistroActivos r(c, empresa, matriz);
//   r.mesesDepreciados(serial);            // months the depreciation run processed
//   Resultado x = r.guardar(cambio);       // the asset of cambio.Serial, in service

#include <QString>
#include <QVariantList>

#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;

// What a modification may change, for the asset of Serial.
struct CambioActivo {
    QString Serial;
    QString CodigoCategoria;
    QString Marca;
    QString Modelo;
    int MesDepreciacion = 0;
    QString Descripcion;
};

class RegistroActivos {
public:
    static constexpr int kLargoSerial = 20;
    static constexpr int kLargoMarca = 20;
    static constexpr int kLargoDescripcion = 200;

    RegistroActivos(Conexion& c, QString empresa, QString matriz);

    int mesesDepreciados(const QString& serial);
    // Updates the asset in service of the serial. A term below the months
    // already depreciated is refused ("¡Meses a depreciar debe ser mayor o
    // igual a los meses depreciados!", focus TxtMesDep); no asset in
    // service of that serial writes nothing and says so.
    Resultado guardar(const CambioActivo& cambio);

    // The assets in service, with the account's name as Nombre, by serial;
    // bound to valores() (company, head company).
    static QString sqlActivos();
    static QString sqlPrimero(const Dialecto& d);
    // One asset: valores() and the serial.
    static QString sqlActivo();
    QVariantList valores() const;

private:
    Conexion& c_;
    QString empresa_, matriz_;
};

} // namespace lib
