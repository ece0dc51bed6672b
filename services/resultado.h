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
    // A database failure of a save, in the save wording (mensajeGuardar:
    // "Registro duplicado!" / "Registros no se guardaron!", with the
    // engine's text after it when `conTexto`), information icon, title
    // "Información".
    static Resultado errorGuardar(const ErrorBD& e, bool conTexto = false);
    // A save that wrote nothing (no such row): "Registros no se guardaron!"
    // and the reason, if any, on a line of its own.
    static Resultado noGuardado(const QString& motivo = QString(), const QString& foco = QString());

    bool ok() const { return tipo_ == Tipo::Exito; }
    explicit operator bool() const { return ok(); }
    Tipo tipo() const { return tipo_; }
    const QString& mensaje() const { return mensaje_; }
    const QString& titulo() const { return titulo_; }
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
};

// Brings `control` into view inside its window (the page of every tab or
// stacked widget that holds it) and gives it the focus.
void enfocarControl(QWidget* control);

} // namespace lib
