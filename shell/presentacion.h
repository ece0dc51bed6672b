#pragma once
// The splash window shown at start-up (Form1) and the About window
// (frmVersion).

#include <QDateTime>
#include <QIcon>
#include <QWidget>

#include "shell/ventana.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace lib {

// The program's icon (the logo).
QIcon iconoPrograma();

class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1();
    // Shows the splash and returns when it has closed (2000 ms).
    void mostrarModal();
    // Closes it at once (the main window does when the mouse moves over it).
    void cerrar();
    static Form1* abierta();

    int valor() const;
    int maximo() const;
    int luz() const { return luz_; }

signals:
    void cerrada();

private:
    void pasoProgreso();
    void pasoLuz();

    QProgressBar* barra_ = nullptr;
    QVector<QLabel*> luces_;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QTimer* timer3_ = nullptr;
    int luz_ = 0;
};

// "Versión 1.1.16" from a version text "1.01.0016".
QString textoVersion(const QString& version);
// "Última modificación: DD/MM/YY HH:MM AM/PM" of the executable, or
// "Última actualización: " with the current time when it cannot be read.
QString textoUltimaModificacion(const QString& ejecutable, const QDateTime& ahora = QDateTime::currentDateTime());

class frmVersion : public Ventana {
    Q_OBJECT
public:
    frmVersion();

protected:
    void Cargar() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* lblVersion_ = nullptr;
    QLabel* lblUltMod_ = nullptr;
};

} // namespace lib
