#pragma once
// Voucher types (COMPROBANTE): one row per type, shared by every company.
// The rules and statements of the voucher-type window, usable without a
// screen.
//
// Four flags mark the one type that a period-end or group process uses and
// may be held by one type at most (checked here, in this order, and kept by
// the database's unique indexes for two workstations saving at once):
// AjustePorInflacion, Depreciacion, AjusteDifCambio, Consolidacion.
// A new type gets one CORRCOMPROBANTE row per company for the calendar year,
// in the same transaction; deleting a type deletes its numbering rows with it.

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "reports/encabezado.h"
#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

struct DatosComprobante {
    QString Codigo;
    QString Nombre;
    int ActivoFijo = 0;
    int AjustePorInflacion = 0;
    int Depreciacion = 0;
    int AjusteDifCambio = 0;
    int RetencionIVA = 0;
    int Consolidacion = 0;
    int Egreso = 0;
    int Status = 1; // 1 active, 0 inactive
};

const ListaColumnas<DatosComprobante>& columnasComprobante();

// A flag that one type at most may hold: its column, the check box of the
// window and the message of a second holder.
struct ControlUnico {
    QString columna;
    QString control;
    QString mensaje;
    int DatosComprobante::*campo;
};

class Comprobantes {
public:
    static constexpr int kLargoNombre = 50;
    static constexpr int kLargoCodigo = 3;

    explicit Comprobantes(Conexion& c) : c_(c) {}

    // The calendar date whose year the numbering rows of a new type take
    // (today by default).
    void fijarHoy(const QDate& d) { hoy_ = d; }
    QDate hoy() const { return hoy_.isValid() ? hoy_ : QDate::currentDate(); }

    // The four single-holder flags, in check order.
    static const QVector<ControlUnico>& controlesUnicos();
    // Refuses (message, focus on the flag's box) the first checked flag that
    // another type already holds; the later flags are not checked.
    Resultado validarControlUnico(const DatosComprobante& d);

    // Creates (nuevo: the type and its numbering rows, in one transaction)
    // or updates the type whose code is given. The name is stored in
    // capitals; a new code is one to three digits. A vanished row on update
    // is refused with "Registros no se guardaron!".
    Resultado guardar(const DatosComprobante& d, bool nuevo);
    // Deletes the type and its numbering rows in one transaction; false when
    // no row went or the database refused (a type in use).
    Resultado eliminar(const QString& codigo);
    // Status of the type, or none when no row has the code.
    std::optional<int> status(const QString& codigo);

    // The lookup list (every type but '999').
    static QString sqlBusqueda();
    // The first type by code (the window's record set).
    static QString sqlPrimero(const Dialecto& d);
    // The list of every type, '999' and '*' included, on crpTablas.
    static SentenciaReporte reporte(const Sesion& s);

    // Tests: runs between the single-holder checks and the write (another
    // workstation saving at that moment).
    std::function<void()> trasValidar;

private:
    Conexion& c_;
    QDate hoy_;
};

} // namespace lib
