/*
 * Sets this computer's report folder, in the session and in a small file under the data folder. Of
 * the window's two options the first empties and locks the text field, the second opens it for
 * typing. Accepting hands over only the text, not the option, so an empty field is what removes
 * the file.
 */
#include "shell/frmconfrutareporte.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "services/mensajes.h"
#include "services/sesion.h"
#include "shell/configservidor.h"
#include "shell/registroventanas.h"

namespace lib {

void GuardarRutaReporte(const QString& ruta, const QString& datos)
{
    Sesion& s = sesion();
    // Blanks alone count as empty: "  " takes the removal branch, while " /r/a " is stored as
    // "/r/a".
    const QString limpia = ruta.trimmed();
    s.ConfigRutaReporte = QStringList{limpia};
    const QString archivo = datos + QStringLiteral("/rutareporte.txt");
    if (!limpia.isEmpty()) {
        CrearArchivoDatos(archivo);
        EscribirArchivoRutaReporte(archivo, 1);
        // The trimmed folder, the same that was written.
        s.RutaReporteActual = limpia;
    } else {
        QFile::remove(archivo);
    }
}

frmConfRutaReporte::frmConfRutaReporte()
{
    setWindowTitle(QStringLiteral("Configurar ruta reportes"));
    auto* lay = new QVBoxLayout(this);
    optReportes[0] = new QRadioButton(QStringLiteral("Utilizar ruta reportes de parametros"));
    optReportes[1] = new QRadioButton(QStringLiteral("Utilizar ruta reportes personalizada"));
    TxtRutaReporte = new QLineEdit;
    lay->addWidget(optReportes[0]);
    lay->addWidget(optReportes[1]);
    lay->addWidget(TxtRutaReporte);
    agregarAceptarCancelar(this, lay, [this] { aceptar(); });
    connect(optReportes[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            TxtRutaReporte->clear();
            TxtRutaReporte->setEnabled(false);
        }
    });
    connect(optReportes[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TxtRutaReporte->setEnabled(true);
    });
    setMinimumWidth(420);
}

void frmConfRutaReporte::Cargar()
{
    optReportes[0]->setChecked(true);
    // setChecked() signals only a change of state; when the option was already checked its handler
    // does not run, so the field is locked here as well.
    TxtRutaReporte->setEnabled(false);
}

void frmConfRutaReporte::aceptar()
{
    try {
        GuardarRutaReporte(TxtRutaReporte->text(), carpetaDatos());
    } catch (const std::exception& e) {
        // The window stays open with the typed text, ready to be corrected and accepted again.
        msgError(e);
        return;
    }
    descargar();
}

LIBRANTA_VENTANA(frmConfRutaReporte, "frmConfRutaReporte", TipoVentana::Modal)

} // namespace lib
