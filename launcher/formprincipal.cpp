/*
 * Builds the launcher's window and turns its events into steps of one Actualizador run. Showing or
 * activating the window leads to iniciarCorrida, which calls FormActivate; the updater reports
 * back through the Vista and Mensajero methods of this same object. Closing passes through
 * closeEvent, which calls FormCloseQuery unless porEsc is set. Esc pressed during a run is kept in
 * escPendiente until FormActivate returns.
 */
#include "launcher/formprincipal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace lib {

FormPrincipal::FormPrincipal(const QString& rutaLanzador, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setFixedSize(485, 140);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0x1f, 0x2d, 0x4d));
    setPalette(pal);
    setStyleSheet(QStringLiteral(
        "#FormPrincipal { background: white; border: 1px solid #4a6fa5; }"
        "QProgressBar { border: 1px solid #4a6fa5; border-radius: 3px; background: #eef3fa; text-align: center; height: 22px; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7fa7dc, stop:1 #3d6fb6); }"
        "QLabel[titulo=\"true\"] { font-weight: bold; }"));

    // The dynamic property is what the style sheet's QLabel[titulo="true"] rule selects, so these
    // labels turn bold without a class of their own.
    auto titulo = [this](const QString& t, int x, int y) {
        auto* l = new QLabel(t, this);
        l->setProperty("titulo", true);
        l->setGeometry(x, y, 120, 20);
        return l;
    };
    auto valor = [this](const QString& t, int x, int y, int ancho) {
        auto* l = new QLabel(t, this);
        l->setGeometry(x, y, ancho, 20);
        return l;
    };

    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setGeometry(16, 16, 453, 24);
    Barra->setRange(0, 100);
    Barra->setValue(0);
    Barra->setFormat(QStringLiteral("%p%"));

    titulo(QStringLiteral("Version Actual:"), 16, 52);
    lblVersionActual = valor(QStringLiteral("0.0.0.0"), 136, 52, 333);
    lblVersionActual->setObjectName(QStringLiteral("lblVersionActual"));
    sLabel2 = titulo(QStringLiteral("Nueva Version:"), 16, 76);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    sLabel2->hide();
    lblNuevaVersion = valor(QStringLiteral("0.0.0.0"), 136, 76, 333);
    lblNuevaVersion->setObjectName(QStringLiteral("lblNuevaVersion"));
    lblNuevaVersion->hide();
    titulo(QStringLiteral("Actividad:"), 16, 104);
    lblActividad = valor(QStringLiteral("En espera"), 136, 104, 333);
    lblActividad->setObjectName(QStringLiteral("lblActividad"));

    // Created once the widgets its callbacks write to exist. The window serves as view, messenger
    // and parent, so the updater is destroyed with it.
    act = new Actualizador(rutaLanzador, *this, *this, this);

    // rect().center() is (242, 69) for 485 by 140, so the subtraction turns the screen's centre
    // into a top left corner. With no screen the position is left alone.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void FormPrincipal::actividad(const QString& texto) { lblActividad->setText(texto); }

void FormPrincipal::versionActual(const QString& texto) { lblVersionActual->setText(texto); }

void FormPrincipal::nuevaVersion(const QString& texto)
{
    lblNuevaVersion->setText(texto);
    lblNuevaVersion->show();
    sLabel2->show();
}

void FormPrincipal::barra(qint64 valor, qint64 maximo)
{
    // The bar shows a percentage, whatever the unit of the step.
    if (maximo <= 0) {
        Barra->setValue(0);
        return;
    }
    // Multiplying first keeps the fraction: 512 of 2048 gives 51200 / 2048 = 25, where dividing
    // first would give 0. A value beyond the maximum stays at 100.
    Barra->setValue(int(qBound(qint64(0), valor * 100 / maximo, qint64(100))));
}

void FormPrincipal::cerrar() { close(); }

void FormPrincipal::mostrar(const QString& texto)
{
    if (desvio) {
        desvio->mostrar(texto);
        return;
    }
    QMessageBox caja(QMessageBox::NoIcon, QApplication::applicationName(), texto, QMessageBox::Ok);
    caja.exec();
}

bool FormPrincipal::event(QEvent* e)
{
    // The run takes place inside this call, so the base class handles the activation after
    // FormActivate has returned.
    if (e->type() == QEvent::WindowActivate)
        iniciarCorrida();
    return QWidget::event(e);
}

void FormPrincipal::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Without a window manager the window may never be activated.
    QTimer::singleShot(0, this, &FormPrincipal::iniciarCorrida);
}

void FormPrincipal::iniciarCorrida()
{
    // The run happens once; later activations (after a message box, for
    // instance) find it under way or done.
    if (act->corridaEnCurso() || porEsc)
        return;
    act->FormActivate();
    // Reached when Esc was pressed but the run ended without closing the window; the pending Esc
    // then closes it without starting the program.
    if (escPendiente && !act->ventanaCerrada())
        salirSinIniciar();
}

void FormPrincipal::closeEvent(QCloseEvent* e)
{
    // FormCloseQuery is the step that leads to starting the main program, so a close by Esc
    // outside a run skips it.
    if (!porEsc)
        act->FormCloseQuery();
    e->accept();
}

void FormPrincipal::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (act->corridaEnCurso()) {
        // The update is abandoned; the run closes the window, which starts
        // the installed program.
        escPendiente = true;
        act->abandonar();
        return;
    }
    if (!act->ventanaCerrada())
        salirSinIniciar();
}

void FormPrincipal::salirSinIniciar()
{
    // Set before close(), which calls closeEvent at once and reads the flag there.
    porEsc = true;
    close();
}

} // namespace lib
