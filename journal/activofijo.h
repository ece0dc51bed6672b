#pragma once
// The fixed asset a voucher line moves: the state of the fixed-asset
// dialog (frmActivoFijo) as a plain object. The caller sets the line's
// movement and state and the asset type, the dialog looks the asset up by
// its serial (or lists the company's active ones) and offers the movements
// that fit; what the fields and options hold when the dialog is hidden is
// its answer. It writes nothing: the save of the line writes ACTIVOFIJO.
//
//   ModeloActivoFijo a(catalogo, empresa, matriz);
//   a.MovimientoActivo = 0; a.accionRegistro = AccNuevo; a.TxtTipoActivo = nombreCuenta;
//   a.activar();                    // on showing
//   a.fijarSerial("PC-1"); a.BuscarActivo();   // Enter in the serial
//   a.movimiento()                  // 1 purchase, 2 variation, 3 retirement

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "services/resultado.h"

namespace lib {

class ModeloActivoFijo {
public:
    // The lookup list: statement and values -> the chosen row's texts
    // (empty texts: nothing chosen).
    using Catalogo = std::function<QStringList(const QString& sql, const QStringList& valores)>;

    enum Opcion { OptCompra, OptAdicion, OptRetiro };
    // The controls a step sends the focus to.
    enum Control { FocoNinguno, FocoSerial, FocoCategoria, FocoMarca };

    ModeloActivoFijo(Catalogo catalogo, QString empresa, QString matriz);

    // --- inputs of the caller
    int MovimientoActivo = 0;   // the movement the line already carries
    int accionRegistro = 0;     // 1 new line, 2 changed line

    // --- fields
    QString TxtTipoActivo;
    QString TxtCodigoSerial;
    QString CodigoCategoria;    // bound code of the category list
    QString TxtMarca, TxtModelo, TxtMesDep, txtDescripcion;
    QDate dtpFecha, dtpFechaDep;
    Opcion opcion = OptCompra;

    // --- what is enabled: the serial, the other data fields (category,
    // brand, model, dates, months, description), each option
    bool serialHabilitado = true;
    bool datosHabilitados = false;
    bool compraHabilitada = false;
    bool adicionHabilitada = false;
    bool retiroHabilitado = false;

    Control foco = FocoNinguno;
    bool cargado() const { return cargado_; }

    // First showing since the dialog was (re)created: both dates today.
    void cargar(const QDate& hoy);
    // Every showing: a serial (not the none marker) is looked up, anything
    // else empties the serial field.
    Resultado activar();
    // The lookup of the serial (Enter in it): see the state table in the
    // source. A retired asset's serial on a new line is refused.
    Resultado BuscarActivo();
    // "Cancelar", and the serial field emptied.
    void LimpiarActivo();
    // The serial field's text changed (typed, or set by the caller).
    void fijarSerial(const QString& serial);

    // The line's movement by the option chosen: 1, 2 or 3.
    int movimiento() const;
    // What the line check asks of the asset: for a purchase the serial,
    // brand, model and months of depreciation, for any other movement the
    // serial. A serial of blanks is no serial (the none marker's stand-in).
    bool completo() const;

    // The statement of the lookup, for the serial as typed.
    struct Busqueda {
        QString sql;
        QStringList valores;
    };
    Busqueda busqueda() const;

private:
    void estadoEncontrado(int status);
    Catalogo catalogo_;
    QString empresa_, matriz_;
    QDate hoy_;
    bool cargado_ = false;
    bool limpiando_ = false;
};

} // namespace lib
