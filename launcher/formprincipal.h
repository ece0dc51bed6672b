#pragma once
// The launcher's window: the progress of one update run. The run starts
// when the window is first activated; closing the window starts the main
// program. Esc during a run abandons the update (the download under way is
// cut) and the installed program is started; Esc after a run that stopped
// ends the launcher without starting it.

#include <QWidget>

#include "launcher/actualizador.h"

class QLabel;
class QProgressBar;

namespace lib {

class FormPrincipal : public QWidget, public Vista, public Mensajero {
    Q_OBJECT
public:
    explicit FormPrincipal(const QString& rutaLanzador, QWidget* parent = nullptr);

    Actualizador& actualizador() { return *act; }
    // Replaces the message boxes (tests).
    void desviarMensajes(Mensajero* otro) { desvio = otro; }

    // Vista
    void actividad(const QString& texto) override;
    void versionActual(const QString& texto) override;
    void nuevaVersion(const QString& texto) override;
    void barra(qint64 valor, qint64 maximo) override;
    void cerrar() override;
    // Mensajero
    void mostrar(const QString& texto) override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void iniciarCorrida();
    void salirSinIniciar();

    Actualizador* act;
    Mensajero* desvio = nullptr;
    QProgressBar* Barra;
    QLabel* lblVersionActual;
    QLabel* sLabel2;
    QLabel* lblNuevaVersion;
    QLabel* lblActividad;
    bool porEsc = false;
    bool escPendiente = false;
};

} // namespace lib
