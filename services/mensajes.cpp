/*
 * Shows modal Qt boxes or, in test mode, records each message and hands back a prepared answer
 * without opening a dialog. Both modes share one process-wide state, whose flag mostrar and
 * pedirTexto check before they touch a widget. The msg functions build a Mensaje and go through
 * mostrar, so they follow the same switch. A test calls modoPrueba first and queues its answers
 * afterwards, because that call empties both queues.
 */
#include "services/mensajes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

#include "database/errores.h"

namespace lib {

namespace {

// Button answers and typed texts wait in separate queues, so an input prompt never uses up an
// answer meant for a box.
struct Estado {
    bool prueba = false;
    Mensajes::Respondedor respondedor;
    QVector<Mensaje> registro;
    std::deque<int> cola;
    std::deque<QString> textos;
};

// The local static is built on first use, so the order in which other static objects start doesn't
// matter.
Estado& estado()
{
    static Estado e;
    return e;
}

// Gives the lowest set bit: for BtnSi | BtnNo (0xC) the bits 1 and 2 miss and 4 returns BtnSi.
// With no known bit set it falls back to BtnAceptar.
int primerBoton(int botones)
{
    // BtnIgnorar must stay the highest button bit, since the loops here and in mostrar stop at it.
    for (int b = 1; b <= BtnIgnorar; b <<= 1)
        if (botones & b)
            return b;
    return BtnAceptar;
}

QMessageBox::StandardButton aQt(int b)
{
    switch (b) {
    case BtnAceptar: return QMessageBox::Ok;
    case BtnCancelar: return QMessageBox::Cancel;
    case BtnSi: return QMessageBox::Yes;
    case BtnNo: return QMessageBox::No;
    case BtnReintentar: return QMessageBox::Retry;
    case BtnAbortar: return QMessageBox::Abort;
    case BtnIgnorar: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

QString textoBoton(int b)
{
    switch (b) {
    case BtnAceptar: return QStringLiteral("Aceptar");
    case BtnCancelar: return QStringLiteral("Cancelar");
    case BtnSi: return QStringLiteral("&Sí");
    case BtnNo: return QStringLiteral("&No");
    case BtnReintentar: return QStringLiteral("&Reintentar");
    case BtnAbortar: return QStringLiteral("&Anular");
    case BtnIgnorar: return QStringLiteral("&Omitir");
    default: return {};
    }
}

// A carriage return on its own ends a line, as a line feed does.
QString conSaltos(QString t)
{
    // The pairs go first; otherwise "\r\n" would turn into two line feeds and show a blank line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

int Mensajes::mostrar(const Mensaje& m, QWidget* padre)
{
    Estado& e = estado();
    const int porDefecto = m.porDefecto ? m.porDefecto : primerBoton(m.botones);
    if (e.prueba) {
        e.registro.push_back(m);
        // A queued answer wins over the responder and is returned as it is, without a check
        // against m.botones.
        if (!e.cola.empty()) {
            const int r = e.cola.front();
            e.cola.pop_front();
            return r;
        }
        // The message is already recorded here, so ultimoTexto called inside the responder gives
        // its text.
        if (e.respondedor)
            return e.respondedor(m);
        return porDefecto;
    }
    QMessageBox box(padre ? padre : QApplication::activeWindow());
    box.setWindowTitle(m.titulo.isEmpty() ? QApplication::applicationDisplayName() : m.titulo);
    box.setText(conSaltos(m.texto));
    if (!m.detalle.isEmpty())
        box.setDetailedText(conSaltos(m.detalle));
    switch (m.icono) {
    case Icono::Informacion: box.setIcon(QMessageBox::Information); break;
    case Icono::Exclamacion: box.setIcon(QMessageBox::Warning); break;
    case Icono::Pregunta: box.setIcon(QMessageBox::Question); break;
    case Icono::Critico: box.setIcon(QMessageBox::Critical); break;
    case Icono::Ninguno: box.setIcon(QMessageBox::NoIcon); break;
    }
    for (int b = 1; b <= BtnIgnorar; b <<= 1) {
        if (!(m.botones & b))
            continue;
        QPushButton* p = box.addButton(aQt(b));
        // Replaces the label Qt gives the standard button, so the wording doesn't depend on Qt's
        // translations.
        p->setText(textoBoton(b));
        if (b == porDefecto)
            box.setDefaultButton(p);
    }
    box.exec();
    // The mask test also matters when nothing was clicked: button() is null for a button not in
    // the box and would equal a null clickedButton().
    for (int b = 1; b <= BtnIgnorar; b <<= 1)
        if ((m.botones & b) && box.clickedButton() == box.button(aQt(b)))
            return b;
    // Closed with Esc or the window's close box.
    if (m.botones & BtnCancelar)
        return BtnCancelar;
    // Cancelar is tried before No, so closing a Sí/No/Cancelar box counts as Cancelar.
    if (m.botones & BtnNo)
        return BtnNo;
    return porDefecto;
}

void Mensajes::modoPrueba(Respondedor r)
{
    Estado& e = estado();
    e.prueba = true;
    e.respondedor = std::move(r);
    e.registro.clear();
    e.cola.clear();
    e.textos.clear();
}

// The record is kept, so registrados still works after leaving test mode.
void Mensajes::modoNormal()
{
    Estado& e = estado();
    e.prueba = false;
    e.respondedor = {};
    e.cola.clear();
    e.textos.clear();
}

bool Mensajes::enPrueba() { return estado().prueba; }
const QVector<Mensaje>& Mensajes::registrados() { return estado().registro; }
void Mensajes::limpiarRegistro() { estado().registro.clear(); }
QString Mensajes::ultimoTexto() { return estado().registro.isEmpty() ? QString() : estado().registro.back().texto; }
void Mensajes::responderCon(std::initializer_list<int> respuestas)
{
    for (int r : respuestas)
        estado().cola.push_back(r);
}

// A cancel and an accepted empty field both give a text for which isEmpty() is true.
QString Mensajes::pedirTexto(const QString& texto, const QString& titulo, const QString& inicial, QWidget* padre)
{
    Estado& e = estado();
    if (e.prueba) {
        // The prompt joins the same record as the boxes, but neither the button queue nor the
        // responder is consulted.
        e.registro.push_back({texto, titulo, Icono::Ninguno, BtnAceptar | BtnCancelar, BtnAceptar});
        if (e.textos.empty())
            return {};
        const QString r = e.textos.front();
        e.textos.pop_front();
        return r;
    }
    QInputDialog d(padre ? padre : QApplication::activeWindow());
    d.setWindowTitle(titulo.isEmpty() ? QApplication::applicationDisplayName() : titulo);
    d.setLabelText(texto);
    d.setTextValue(inicial);
    d.setOkButtonText(QStringLiteral("Aceptar"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    return d.exec() == QDialog::Accepted ? d.textValue() : QString();
}

void Mensajes::responderTextoCon(const QStringList& textos)
{
    for (const QString& t : textos)
        estado().textos.push_back(t);
}

void msgInformacion(const QString& texto, const QString& titulo)
{
    Mensajes::mostrar({texto, titulo, Icono::Informacion, BtnAceptar, 0});
}

// Taking the exception by reference keeps its real type, which the cast needs to recognise an
// ErrorBD.
Mensaje mensajeDeError(const std::exception& e, Icono icono, const QString& titulo)
{
    const auto* bd = dynamic_cast<const ErrorBD*>(&e);
    if (!bd)
        return {QString::fromUtf8(e.what()), titulo, icono, BtnAceptar, 0};
    Mensaje m{mensajeError(*bd), titulo, icono, BtnAceptar, 0};
    m.detalle = detalleError(*bd);
    return m;
}

void msgError(const std::exception& e, const QString& titulo)
{
    Mensajes::mostrar(mensajeDeError(e, Icono::Critico, titulo));
}

void msgExclamacion(const QString& texto, const QString& titulo)
{
    Mensajes::mostrar({texto, titulo, Icono::Exclamacion, BtnAceptar, 0});
}

void msgError(const QString& texto, const QString& titulo)
{
    Mensajes::mostrar({texto, titulo, Icono::Critico, BtnAceptar, 0});
}

// Closing the box gives BtnNo, hence false, even when siPorDefecto is true.
bool msgPregunta(const QString& texto, const QString& titulo, bool siPorDefecto)
{
    return Mensajes::mostrar({texto, titulo, Icono::Pregunta, BtnSi | BtnNo, siPorDefecto ? BtnSi : BtnNo}) == BtnSi;
}

} // namespace lib
