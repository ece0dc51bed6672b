#pragma once
// Key and box rules shared by the report windows that ask for a period and
// an account range: digits-only boxes, Enter acting as Tab, the whole text
// selected when a box takes the focus, the "from" box copied into the "to"
// box, and the month list. Each rule is one call on the control; the rules
// hold no state of the window.
//
//   soloDigitos(txtAno, 4);           // "2024"; letters never appear
//   enterComoTab(txtAno);             // Enter moves on and types nothing
//   seleccionarAlEntrar(txtAno);
//   copiarDesdeEnHasta(txtDesdeCta, txtHastaCta);
//   alPulsarEnter(txtDesdeCta, [this] { BuscarCuentaRango(txtDesdeCta); });
//   llenarMeses(cmbMes);              // "ENERO" .. "DICIEMBRE"

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace lib::estados {

// The box takes only the digits 0-9 (any other typed character is
// discarded) and at most `largo` of them.
void soloDigitos(QLineEdit* caja, int largo);
// Enter (either key) in the control moves the focus on as Tab does and is
// swallowed.
void enterComoTab(QWidget* control);
// Enter (either key) in the control runs `accion` instead of anything else.
void alPulsarEnter(QWidget* control, std::function<void()> accion);
// The whole text is selected each time the box takes the focus.
void seleccionarAlEntrar(QLineEdit* caja);
// Every change of `desde`'s text is copied whole into `hasta`.
void copiarDesdeEnHasta(QLineEdit* desde, QLineEdit* hasta);
// The twelve month names in capitals, January first (position = month - 1).
void llenarMeses(QComboBox* combo);
// Moves the focus from `desde` to the next control that takes it with Tab.
void moverFocoSiguiente(QWidget* desde);

} // namespace lib::estados
