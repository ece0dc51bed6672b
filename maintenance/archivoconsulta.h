#pragma once
// The query files of the query window and the questions that protect
// unsaved work.
//
// A query file holds one query. Files are written as plain UTF-8 text
// (".sql"), whole to a temporary name and renamed over the target; files
// are read as rich text when they are rich-text documents (the ".sst" files
// of earlier installations, reduced to their plain text) and as plain
// text otherwise.
//
// ModeloArchivoConsulta keeps the file state of the window (new query,
// changed, name and path) and runs the three questions before "Nuevo",
// "Buscar" and closing. The questions go through the message service; the
// file dialogs are injected, so tests drive it without a screen:
//
//   ModeloArchivoConsulta m;
//   m.elegirGuardar = [&](const QString& filtro) { return QFileDialog::getSaveFileName(...); };
//   if (m.antesDeNuevo(editor->toPlainText())) { ... empty the editor ...; m.nueva(); }

#include <QByteArray>
#include <QString>
#include <functional>

namespace lib {

// The plain text of a rich-text document (control words and groups
// dropped, \par a line break, \'hh and \uN characters decoded).
QString textoDeRtf(const QByteArray& rtf);
// The query text of a file (rich text or plain). Throws std::runtime_error
// when it cannot be read.
QString leerArchivoConsulta(const QString& ruta);
// Writes the query as plain text. Throws std::runtime_error on failure.
void escribirArchivoConsulta(const QString& ruta, const QString& texto);

class ModeloArchivoConsulta {
public:
    // The dialogs (the filter in the window's own form); "" = cancelled.
    std::function<QString(const QString& filtro)> elegirGuardar;
    std::function<QString(const QString& filtro)> elegirAbrir;

    static QString filtroAbrir();    // .sql and .sst
    static QString filtroGuardar();  // .sql

    bool esNueva() const { return nueva_; }
    bool modificada() const { return modificada_; }
    QString nombre() const { return nombre_; }
    QString ruta() const { return ruta_; }
    // "Ejecutar Consulta - " and the path, or "Nueva Consulta".
    QString titulo() const;

    void tecleado() { modificada_ = true; }
    // "Nuevo" done: a new, unchanged query.
    void nueva();

    // Saves the editor's text. False only when a new query's dialog was
    // cancelled. Throws std::runtime_error when the file cannot be written.
    bool guardar(const QString& texto);
    // The question before "Nuevo" / "Buscar"; true: go on.
    bool antesDeNuevo(const QString& texto);
    bool antesDeBuscar(const QString& texto);
    // The question before closing; true: the window may close.
    bool antesDeCerrar(const QString& texto);
    // "Buscar": the chosen file's text into `texto` (false: nothing opened).
    // Throws std::runtime_error when the file cannot be read.
    bool abrir(QString& texto);

private:
    int preguntarCambios(const QString& titulo, const QString& texto) const;
    bool preguntarNueva(const QString& texto);
    bool guardarNuevaDesdePregunta(const QString& texto);
    void fijarArchivo(const QString& ruta);

    bool nueva_ = true;
    bool modificada_ = false;
    QString nombre_, ruta_;
};

} // namespace lib
