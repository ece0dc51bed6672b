#pragma once
// The one message service of the system: every box goes through here.
// Tests install a responder that reads each message and answers it, so no
// test ever blocks on a dialog.

#include <QString>
#include <QVector>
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

    // The input box: asks for one line of text under `titulo`. Returns the
    // text typed, or the empty text when the box is cancelled. In tests it
    // is recorded like any box (buttons Aceptar and Cancelar) and answered
    // from the queue of responderTextoCon; with the queue empty it is
    // cancelled.
    static QString pedirTexto(const QString& texto, const QString& titulo, QWidget* padre = nullptr);
    static void responderTextoCon(std::initializer_list<QString> respuestas);
};

// Short forms used by every window.
void msgInformacion(const QString& texto, const QString& titulo = QStringLiteral("Información"));
void msgExclamacion(const QString& texto, const QString& titulo = QStringLiteral("Información"));
void msgError(const QString& texto, const QString& titulo = QStringLiteral("Error"));
// Yes/No question; true on Yes. `siPorDefecto` chooses the default button.
bool msgPregunta(const QString& texto, const QString& titulo = QStringLiteral("Información"), bool siPorDefecto = true);

} // namespace lib
