#pragma once
// The one message service of the system: every box goes through here.
// Tests install a responder that reads each message and answers it, so no
// test ever blocks on a dialog.

#include <QString>
#include <QStringList>
#include <QVector>
#include <exception>
#include <functional>

class QWidget;

namespace lib {

enum class Icono { Ninguno, Informacion, Exclamacion, Pregunta, Critico };

enum Boton : int {
    BtnAceptar = 0x1,
    BtnCancelar = 0x2,
    BtnSi = 0x4,
    BtnNo = 0x8,
    BtnReintentar = 0x10,
    BtnAbortar = 0x20,
    BtnIgnorar = 0x40,
};

struct Mensaje {
    QString texto;
    QString titulo;
    Icono icono = Icono::Informacion;
    int botones = BtnAceptar;
    int porDefecto = 0; // 0 = the first button
    // What stands behind the text (the step and the engine's words of a
    // database failure), shown on request under the box.
    QString detalle;
};

class Mensajes {
public:
    // Shows the box (modal) and returns the button pressed.
    static int mostrar(const Mensaje& m, QWidget* padre = nullptr);

    // Tests: every message is recorded and answered by the responder
    // (default: the default button, or the first one).
    using Respondedor = std::function<int(const Mensaje&)>;
    static void modoPrueba(Respondedor r = {});
    static void modoNormal();
    static bool enPrueba();
    static const QVector<Mensaje>& registrados();
    static void limpiarRegistro();
    static QString ultimoTexto();
    // Queue of answers used in order before the responder.
    static void responderCon(std::initializer_list<int> respuestas);

    // An input box: the prompt, the title and the text offered. Returns the
    // typed text, or the empty text when the user cancels. In tests the
    // prompt is recorded as a message and answered from the queue of
    // responderTextoCon (the empty text once the queue is used up).
    static QString pedirTexto(const QString& texto, const QString& titulo, const QString& inicial = QString(),
                              QWidget* padre = nullptr);
    static void responderTextoCon(const QStringList& textos);
};

// Short forms used by every window.
void msgInformacion(const QString& texto, const QString& titulo = QStringLiteral("Información"));
void msgExclamacion(const QString& texto, const QString& titulo = QStringLiteral("Información"));
void msgError(const QString& texto, const QString& titulo = QStringLiteral("Error"));
// A failure: for a database failure (ErrorBD) what happened and what to do
// in Spanish, the step and the engine's words as detail (mensajeError,
// detalleError); for any other its own text.
Mensaje mensajeDeError(const std::exception& e, Icono icono = Icono::Critico,
                       const QString& titulo = QStringLiteral("Error"));
void msgError(const std::exception& e, const QString& titulo = QStringLiteral("Error"));
// Yes/No question; true on Yes. `siPorDefecto` chooses the default button.
bool msgPregunta(const QString& texto, const QString& titulo = QStringLiteral("Información"), bool siPorDefecto = true);

} // namespace lib
