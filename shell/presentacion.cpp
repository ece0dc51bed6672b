/*
 * Draws the program's logo and runs the start-up splash and the About window. The splash blocks
 * its caller in a local event loop while three timers drive its end, its bar with the fading, and
 * its row of lights; cerrar() ends that loop, whether the timer or the main window calls it. The
 * About window fills its labels when it loads, from the application's version and the executable's
 * file date.
 */
#include "shell/presentacion.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/registroventanas.h"

namespace lib {

namespace {
// Set only while mostrarModal() waits, so abierta() gives null at other times and a caller can
// tell whether there is a splash to close.
QPointer<Form1> g_splash;

constexpr int Luces = 8;

QPixmap pintarLogo(int lado)
{
    QPixmap pm(lado, lado);
    // A new pixmap holds undefined pixels; the clear fill also keeps the corners outside the
    // rounded square transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(22, 116, 171));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
    p.setPen(Qt::white);
    QFont f;
    f.setBold(true);
    f.setPixelSize(lado * 6 / 10);
    p.setFont(f);
    p.drawText(QRectF(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("L"));
    // The painter must let go of the pixmap before it is handed back.
    p.end();
    return pm;
}

QLabel* logo(int lado)
{
    auto* l = new QLabel;
    l->setPixmap(pintarLogo(lado));
    return l;
}
} // namespace

QIcon iconoPrograma()
{
    QIcon i;
    // Each size is drawn anew, so the small icons aren't scaled down from a large one.
    for (int lado : {16, 32, 48, 64})
        i.addPixmap(pintarLogo(lado));
    return i;
}

Form1::Form1()
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The splash is only hidden when it ends; its owner decides when to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setStyleSheet(QStringLiteral("Form1, QWidget#fondo { background: #ffffff; }"));
    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(logo(72));
    auto* Label1 = new QLabel(QStringLiteral("<span style='font-size:15pt;font-weight:bold'>Ozmar Sistemas - Libranta</span><br>"
                                             "Bienvenido al sistema de contabilidad Libranta de la familia Ozmar."));
    Label1->setWordWrap(true);
    arriba->addWidget(Label1, 1);
    lay->addLayout(arriba);
    auto* Label2 = new QLabel(QStringLiteral("Iniciando..."));
    lay->addWidget(Label2);
    barra_ = new QProgressBar;
    barra_->setTextVisible(false);
    barra_->setMaximum(80); // restarting bar: maximum 80
    barra_->setValue(0);
    lay->addWidget(barra_);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    for (int i = 0; i < Luces; ++i) {
        auto* l = new QLabel;
        l->setFixedSize(10, 10);
        l->setStyleSheet(QStringLiteral("background: #0000ff; border-radius: 5px;"));
        luces_ << l;
        fila->addWidget(l);
    }
    fila->addStretch();
    lay->addLayout(fila);
    setFixedSize(440, 190);

    timer1_ = new QTimer(this);
    // Fires once, 2000 ms after the splash is shown, and closes it; the other two timers repeat
    // until cerrar() stops them.
    timer1_->setSingleShot(true);
    timer1_->setInterval(2000);
    timer2_ = new QTimer(this);
    timer2_->setInterval(2);
    timer3_ = new QTimer(this);
    timer3_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &Form1::cerrar);
    connect(timer2_, &QTimer::timeout, this, &Form1::pasoProgreso);
    connect(timer3_, &QTimer::timeout, this, &Form1::pasoLuz);
}

Form1* Form1::abierta() { return g_splash; }
int Form1::valor() const { return barra_->value(); }
int Form1::maximo() const { return barra_->maximum(); }

void Form1::pasoProgreso()
{
    int v = barra_->value();
    if (v < barra_->maximum())
        barra_->setValue(++v);
    // On reaching 80 the bar starts again at 1, so it cycles for as long as the splash stands.
    if (v == barra_->maximum())
        barra_->setValue(v = 1);
    // The window fades with the bar: at 1 the opacity is 0.99, at 79 it is 0.21, and the restart
    // brings it back to 0.99.
    if (v < 80)
        setWindowOpacity((100 - v) / 100.0);
}

void Form1::pasoLuz()
{
    for (QLabel* l : luces_)
        l->setStyleSheet(QStringLiteral("background: #0000ff; border-radius: 5px;"));
    // Lights count from 1, with 0 meaning none lit yet: 0 gives 1, 7 gives 8, and 8 wraps to 1.
    // The list itself is 0-based, hence the -1 below.
    luz_ = (luz_ == 0 || luz_ == Luces) ? 1 : luz_ + 1;
    luces_[luz_ - 1]->setStyleSheet(QStringLiteral("background: #ffffff; border: 1px solid #0000ff; border-radius: 5px;"));
}

void Form1::cerrar()
{
    timer1_->stop();
    timer2_->stop();
    timer3_->stop();
    hide();
    // Ends the local loop in mostrarModal(); without this signal the start-up would stay waiting
    // there.
    emit cerrada();
}

void Form1::mostrarModal()
{
    // Set before the loop runs, since the main window's event filter finds the splash through it.
    g_splash = this;
    luz_ = 0;
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    timer1_->start();
    timer2_->start();
    timer3_->start();
    QEventLoop bucle;
    // The connection dies with the local loop, so showing the splash again doesn't pile up
    // connections.
    connect(this, &Form1::cerrada, &bucle, &QEventLoop::quit);
    bucle.exec();
    g_splash = nullptr;
}

QString textoVersion(const QString& version)
{
    // Going through numbers drops leading zeros: "1.01.0016" gives 1, 1 and 16. Absent or
    // non-numeric parts count as 0, so "2" gives 2.0.0.
    const QStringList p = version.split(QLatin1Char('.'));
    return QStringLiteral("Versión %1.%2.%3").arg(p.value(0).toInt()).arg(p.value(1).toInt()).arg(p.value(2).toInt());
}

QString textoUltimaModificacion(const QString& ejecutable, const QDateTime& ahora)
{
    const QFileInfo fi(ejecutable);
    const QString patron = QStringLiteral("dd/MM/yy hh:mm AP");
    // The English locale keeps AM/PM the same on every system; with AP in the pattern the hours
    // run to 12, so 15:05 shows as 03:05 PM.
    const QLocale en(QLocale::English);
    if (fi.exists() && fi.lastModified().isValid())
        return QStringLiteral("Última modificación: ") + en.toString(fi.lastModified(), patron);
    return QStringLiteral("Última actualización: ") + en.toString(ahora, patron);
}

frmVersion::frmVersion()
{
    setWindowTitle(QStringLiteral("Acerca de Ozmar Sistemas - Libranta"));
    auto* lay = new QHBoxLayout(this);
    lay->addWidget(logo(64), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    auto* lblTitle = new QLabel(QStringLiteral("<span style='font-size:14pt;font-weight:bold'>Ozmar Sistemas - Libranta</span>"));
    lblVersion_ = new QLabel;
    lblUltMod_ = new QLabel;
    col->addWidget(lblTitle);
    col->addWidget(lblVersion_);
    col->addWidget(lblUltMod_);
    auto* aviso1 = new QLabel(QStringLiteral("Sistema de contabilidad para grupos de empresas."));
    auto* aviso2 = new QLabel(QStringLiteral("Advertencia: este programa está protegido por las leyes de derechos de autor."));
    aviso2->setWordWrap(true);
    col->addSpacing(8);
    col->addWidget(aviso1);
    col->addWidget(aviso2);
    auto* cmdAceptar = new QPushButton(QStringLiteral("Aceptar"));
    col->addWidget(cmdAceptar, 0, Qt::AlignRight);
    lay->addLayout(col, 1);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { descargar(); });
    setMinimumWidth(420);
}

void frmVersion::Cargar()
{
    lblUltMod_->setText(textoUltimaModificacion(QCoreApplication::applicationFilePath()));
    lblVersion_->setText(textoVersion(QCoreApplication::applicationVersion()));
    for (QLabel* l : {lblVersion_, lblUltMod_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
}

void frmVersion::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        descargar();
        return;
    }
    Ventana::keyPressEvent(e);
}

// The main window's AcercaDe command opens the window by this name, so both must stay equal.
LIBRANTA_VENTANA(frmVersion, "frmVersion", TipoVentana::Modal)

} // namespace lib
