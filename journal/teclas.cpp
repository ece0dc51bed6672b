/*
 * Turns a key press or a failure into a decision and leaves acting on it to the caller: an action
 * name, a yes or no for a character, or a filled Mensaje. The functions keep no changing state
 * between calls, so the field text and the button state come in as arguments. The amount rule ends
 * in the digit rule, so a change to aceptaDigito changes amount fields too.
 */
#include "journal/teclas.h"

#include "database/errores.h"
#include "journal/diario.h"
#include "shell/opciones.h"

namespace lib::teclas {

namespace {
const QChar kRetroceso(0x08);
// Keys that type no character: Backspace, and the control characters of
// Ctrl+C, Ctrl+V and the like (the change rules check what a paste leaves).
bool sinCaracter(const QString& t) { return t.isEmpty() || (t.size() == 1 && t.at(0) < QLatin1Char(' ')); }
}

QString atajo(int tecla, Qt::KeyboardModifiers modificadores, const std::function<bool(const QString&)>& activo,
              bool hayLineas)
{
    // The modifier tests below compare for equality, so the keypad flag is removed first;
    // Alt+Shift+N is not Alt alone and matches nothing in the table.
    const Qt::KeyboardModifiers m = modificadores & ~Qt::KeypadModifier;
    if (tecla == Qt::Key_Escape)
        return activo(opcion::Salir) ? opcion::Salir : QString();
    if (m == Qt::AltModifier) {
        static const struct {
            int tecla;
            const char* clave;
        } alt[] = {{Qt::Key_N, "Nuevo"},    {Qt::Key_M, "Modificar"}, {Qt::Key_E, "Eliminar"}, {Qt::Key_B, "Buscar"},
                   {Qt::Key_C, "Cancelar"}, {Qt::Key_G, "Guardar"},   {Qt::Key_A, "Aprobar"}};
        // A key found in the table ends the search even when its button is off. One that is not in
        // it goes on, so Alt+F12 still reaches "Calculadora".
        for (const auto& a : alt)
            if (a.tecla == tecla)
                return activo(QLatin1String(a.clave)) ? QString::fromLatin1(a.clave) : QString();
    }
    if (m == Qt::NoModifier && hayLineas) {
        if (tecla == Qt::Key_F3)
            return QStringLiteral("BuscarV");
        if (tecla == Qt::Key_F4)
            return QStringLiteral("IrAFila");
    }
    if (tecla == Qt::Key_F12)
        return QStringLiteral("Calculadora");
    return {};
}

QString convertirSeparador(const QString& tecla, const QString& etiqueta, QChar separador)
{
    if (!etiqueta.startsWith(QLatin1Char('N')))
        return tecla;
    if (tecla == QLatin1String(",") || tecla == QLatin1String("."))
        return QString(separador);
    return tecla;
}

bool aceptaDigito(const QString& tecla)
{
    if (sinCaracter(tecla) || tecla == QString(kRetroceso))
        return true;
    return tecla.size() == 1 && tecla.at(0) >= QLatin1Char('0') && tecla.at(0) <= QLatin1Char('9');
}

bool aceptaCodigo(const QString& tecla) { return tecla != diario::Ninguno; }

bool aceptaMonto(const QString& tecla, const QString& texto, QChar separador)
{
    if (separador != QLatin1Char(',') && separador != QLatin1Char('.'))
        return true;
    if (sinCaracter(tecla) || tecla == QString(kRetroceso))
        return true;
    // With separator "," and texto "12,5" a second "," is refused here, while a "." falls through
    // to aceptaDigito and is refused as no digit.
    if (tecla == QString(separador))
        return !texto.contains(separador);
    return aceptaDigito(tecla);
}

Mensaje mensajeError(const std::exception& e)
{
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&e)) {
        if (bd->esDuplicado())
            return {diario::MsgRegistroDuplicado, diario::TituloInformacion, Icono::Exclamacion, BtnAceptar, 0,
                    detalleGuardar(*bd)};
        // The program's own refusal in its own words; a full disk, a lost
        // connection... in what they mean, the engine's words behind.
        return mensajeDeError(*bd, Icono::Exclamacion, diario::TituloInformacion);
    }
    return {QString::fromUtf8(e.what()), QString(), Icono::Ninguno, BtnAceptar, 0};
}

} // namespace lib::teclas
