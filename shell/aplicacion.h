#pragma once
// The program's application object: its names, version, language and the
// behaviour of its date boxes.

class QApplication;

namespace lib {

// Names the program ("Libranta", its organisation and version) and loads
// Qt's own Spanish texts (standard buttons, file, font, colour and print
// dialogs). One click into a part of any date box selects that part, so the
// digits typed replace it. No display name is set: the window system would append it to
// every title, and the titles are the system's own.
void prepararAplicacion(QApplication& app);

// Loads Qt's Spanish translations from Qt's translation folder once; false
// when they are not installed (Qt's dialogs then stay in English).
bool cargarTraducciones();

} // namespace lib
