#pragma once
// The outcome of a rule class's operation (save, delete, check).
//
// A rule class never shows a box and never writes the session: it returns a
// Resultado. Success carries nothing; a refusal carries the system's message
// text, its icon, the box title and the name of the control that should take
// the focus. The window shows the refusal through lib::Mensajes (mostrar()),
// moves the focus and, on success, updates the session itself.
//
//   Resultado Empresas::eliminar(...) {
//       if (tieneSucursales(...)) return Resultado::rechazo(QStringLiteral("..."), QStringLiteral("txtCodigo"));
//       ...
//       return Resultado::exito();
//   }
//
//   const Resultado r = empresas.guardar(datos, nueva);
//   if (!r) { r.mostrar(this); return false; }

#include <QString>
#include <stdexcept>

#include "services/mensajes.h"

class QWidget;

namespace lib {

class ErrorBD;

class Resultado {
public:
    enum class Tipo { Exito, Rechazo, Error };

    static Resultado exito() { return Resultado(); }
    // Nothing was done and there is nothing to tell (a delete that found no
    // row: the caller says so in its own words).
    static Resultado sinEfecto() { return rechazo(QString()); }
    // A rule refused the operation: an exclamation box with this text.
    static Resultado rechazo(const QString& mensaje, const QString& foco = QString(),
                             const QString& titulo = QStringLiteral("Información"));
    // A rule refused the operation, told with the information icon.
    static Resultado aviso(const QString& mensaje, const QString& foco = QString(),
                           const QString& titulo = QStringLiteral("Información"));
    // The operation failed (a database failure): a critical box.
    static Resultado error(const QString& mensaje, const QString& titulo = QStringLiteral("Error"));
    // A database failure: a critical box with what happened, the step and
    // what to do (mensajeError), the engine's words as detail.
    static Resultado error(const ErrorBD& e, const QString& titulo = QStringLiteral("Error"));
    // A database failure of a save, in the save wording (mensajeGuardar:
    // "Registro duplicado!" / "Registros no se guardaron!", with the step
    // and what happened in Spanish after it when `conTexto`), information
    // icon, title "Información"; the step, what happened and the engine's
    // words as detail (detalleGuardar).
    static Resultado errorGuardar(const ErrorBD& e, bool conTexto = false);
    // A catalogue delete the database refused: for rows that still name
    // the record (an integrity refusal) sinEfecto(), which the caller tells
    // in its own words ("Registro no se puede eliminar!"), the engine's
    // words as detail; any other failure (a lost connection, a full disk)
    // as error(e).
    static Resultado errorEliminar(const ErrorBD& e);
    // A save that wrote nothing (no such row): "Registros no se guardaron!"
    // and the reason, if any, on a line of its own.
    static Resultado noGuardado(const QString& motivo = QString(), const QString& foco = QString());

    bool ok() const { return tipo_ == Tipo::Exito; }
    explicit operator bool() const { return ok(); }
    Tipo tipo() const { return tipo_; }
    const QString& mensaje() const { return mensaje_; }
    const QString& titulo() const { return titulo_; }
    // Behind the message: the step and the engine's words of a failure.
    const QString& detalle() const { return detalle_; }
    Resultado conDetalle(const QString& detalle) const
    {
        Resultado r = *this;
        r.detalle_ = detalle;
        return r;
    }
    Icono icono() const { return icono_; }
    // The object name of the control that should take the focus ("" = none).
    const QString& foco() const { return foco_; }

    // Shows a refusal or an error through the message service and, when the
    // outcome names a control found under `ventana`, brings its tab to the
    // front and focuses it. Does nothing on success (nor for a refusal
    // without text: the operation just did not happen).
    void mostrar(QWidget* ventana = nullptr) const;

private:
    Tipo tipo_ = Tipo::Exito;
    Icono icono_ = Icono::Ninguno;
    QString mensaje_;
    QString titulo_;
    QString foco_;
    QString detalle_;
};

// "Registro no se puede eliminar!"
inline const QString MsgNoSePuedeEliminar = QStringLiteral("Registro no se puede eliminar!");

// A failed outcome carried through an interface that answers only yes or
// no (a window's Eliminar()): the record dispatcher shows it.
class FalloResultado : public std::runtime_error {
public:
    explicit FalloResultado(Resultado r)
        : std::runtime_error(r.mensaje().toStdString())
        , r_(std::move(r))
    {
    }
    const Resultado& resultado() const { return r_; }

private:
    Resultado r_;
};

// A catalogue delete's outcome as a window's Eliminar() answers it: true
// when deleted; false when refused (the dispatcher says "Registro no se
// puede eliminar!"); a failure (Resultado::Tipo::Error) is thrown as
// FalloResultado, for the dispatcher to show it instead.
bool eliminado(const Resultado& r);

// Brings `control` into view inside its window (the page of every tab or
// stacked widget that holds it) and gives it the focus.
void enfocarControl(QWidget* control);

} // namespace lib
