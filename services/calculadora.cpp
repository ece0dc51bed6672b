#include "services/calculadora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "services/sesion.h"

namespace lib {

namespace {
// Kept for the whole run: reopening the calculator finds them as they were.
double gMemoria = 0;
bool gDecimal = false;

const QString kVacia = QStringLiteral("0,");
constexpr int kLargoMaximo = 28;

// Regroups a display text: digits before the comma in groups of three,
// every digit after the comma kept.
QString reformatear(const QString& s)
{
    QString t = s;
    t.remove(QLatin1Char('.'));
    const qsizetype coma = t.indexOf(QLatin1Char(','));
    QString ent = coma < 0 ? t : t.left(coma);
    const QString dec = coma < 0 ? QString() : t.mid(coma + 1);
    bool negativo = ent.startsWith(QLatin1Char('-'));
    if (negativo)
        ent.remove(0, 1);
    while (ent.size() > 1 && ent.startsWith(QLatin1Char('0')))
        ent.remove(0, 1);
    if (ent.isEmpty())
        ent = QStringLiteral("0");
    for (qsizetype i = ent.size() - 3; i > 0; i -= 3)
        ent.insert(i, QLatin1Char('.'));
    if (negativo && (ent != QLatin1String("0") || dec.contains(QRegularExpression(QStringLiteral("[1-9]")))))
        ent.prepend(QLatin1Char('-'));
    return ent + QLatin1Char(',') + dec;
}

struct ErrorAritmetico {};

double comprobar(double v)
{
    if (!std::isfinite(v))
        throw ErrorAritmetico{};
    return v;
}
} // namespace

Calculadora::Calculadora() { reiniciar(); }

void Calculadora::reiniciar()
{
    pantalla_ = kVacia;
    acumulador_ = 0;
    pendiente_ = Ninguna;
    nuevoNumero_ = true;
    indicador_ = false;
}

double Calculadora::memoria() const { return gMemoria; }

QString Calculadora::formatear(double v)
{
    if (v == 0)
        v = 0; // no "-0"
    QString s;
    if (std::fabs(v) >= 1e15)
        s = QString::number(v, 'f', 0);
    else {
        s = QString::number(v, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            s = QString::number(v, 'f', 15);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
        }
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return reformatear(s);
}

double Calculadora::valorDe(const QString& pantalla)
{
    QString t = pantalla;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

void Calculadora::mostrarValor(double v) { pantalla_ = formatear(comprobar(v)); }

void Calculadora::errorAritmetico()
{
    pantalla_ = QStringLiteral("Error");
    nuevoNumero_ = true;
    trasIgual_ = false;
}

QString Calculadora::Atras() const
{
    QString s = pantalla_;
    if (s.endsWith(QLatin1Char(',')))
        s.remove(s.size() - 2, 1);
    else
        s.chop(1);
    if (s.size() <= 1)
        return kVacia;
    return reformatear(s);
}

double Calculadora::Operar(int operacion)
{
    const double a = acumulador_;
    const double d = valorDe(pantalla_);
    double r = d;
    if (!nuevoNumero_) {
        switch (operacion) {
        case Suma: r = a + d; break;
        case Resta: r = a - d; break;
        case Division: if (d == 0) throw ErrorAritmetico{}; r = a / d; break;
        case Multiplicacion: r = a * d; break;
        case Porcentaje: r = d * a / 100; break;
        default: break;
        }
        acumulador_ = d;
    } else {
        switch (operacion) {
        case Suma: r = d + a; break;
        case Resta: r = d - a; break;
        case Division: if (a == 0) throw ErrorAritmetico{}; r = d / a; break;
        case Multiplicacion: r = d * a; break;
        case Porcentaje: r = d * a / 100; break;
        default: break;
        }
    }
    return comprobar(r);
}

void Calculadora::digito(int d)
{
    const QChar c = QChar(u'0' + d);
    if (d == 0 && pantalla_ == kVacia && !gDecimal)
        return;
    if (nuevoNumero_) {
        pantalla_ = kVacia;
        gDecimal = false;
        nuevoNumero_ = false;
    }
    if (pantalla_.size() >= kLargoMaximo)
        return;
    if (pantalla_ == kVacia) {
        pantalla_ = gDecimal ? pantalla_ + c : QString(c) + QLatin1Char(',');
    } else if (pantalla_.endsWith(QLatin1Char(',')) && !gDecimal) {
        pantalla_.insert(pantalla_.size() - 1, c);
    } else
        pantalla_ += c;
    pantalla_ = reformatear(pantalla_);
}

void Calculadora::operacion(int codigo)
{
    // A number typed after "=" starts a new chain instead of being added to
    // the last second operand.
    if (acumulador_ != 0 && !nuevoNumero_ && !trasIgual_)
        mostrarValor(Operar(pendiente_));
    pendiente_ = codigo;
    acumulador_ = valorDe(pantalla_);
    trasIgual_ = false;
}

void Calculadora::tecla(const QString& k)
{
    try {
        bool ok = false;
        const int d = k.toInt(&ok);
        if (ok && k.size() == 1) {
            digito(d);
            return;
        }
        if (k == QLatin1String("C")) {
            pantalla_ = kVacia;
            gDecimal = false;
            nuevoNumero_ = true;
            pendiente_ = Ninguna;
            acumulador_ = 0;
            trasIgual_ = false;
        } else if (k == QLatin1String(",")) {
            if (nuevoNumero_) {
                // a comma first starts a new number "0,"
                pantalla_ = kVacia;
                nuevoNumero_ = false;
            }
            gDecimal = true;
        } else if (k == QLatin1String("+") || k == QLatin1String("-") || k == QLatin1String("/") || k == QLatin1String("*")) {
            const int codigo = k == QLatin1String("+") ? Suma : k == QLatin1String("-") ? Resta : k == QLatin1String("/") ? Division : Multiplicacion;
            operacion(codigo);
            nuevoNumero_ = true;
        } else if (k == QLatin1String("sqr")) {
            const double v = valorDe(pantalla_);
            if (v < 0)
                throw ErrorAritmetico{};
            mostrarValor(std::sqrt(v));
            nuevoNumero_ = true;
        } else if (k == QLatin1String("=")) {
            if (pendiente_ == Ninguna)
                return;
            mostrarValor(Operar(pendiente_));
            nuevoNumero_ = true;
            trasIgual_ = true;
        } else if (k == QLatin1String("n!")) {
            const double v = std::floor(valorDe(pantalla_));
            double r = 1;
            for (double i = 2; i <= v; ++i) {
                r *= i;
                if (!std::isfinite(r))
                    throw ErrorAritmetico{};
            }
            mostrarValor(r);
            nuevoNumero_ = true;
        } else if (k == QLatin1String("1/x")) {
            const double v = valorDe(pantalla_);
            if (v == 0)
                throw ErrorAritmetico{};
            mostrarValor(1 / v);
            nuevoNumero_ = true;
        } else if (k == QLatin1String("%")) {
            pendiente_ = Porcentaje;
            mostrarValor(valorDe(pantalla_) * acumulador_ / 100);
            nuevoNumero_ = true;
        } else if (k == QLatin1String("MC")) {
            gMemoria = 0;
            indicador_ = false;
        } else if (k == QLatin1String("MR")) {
            if (gMemoria != 0)
                pantalla_ = formatear(gMemoria);
        } else if (k == QLatin1String("MS")) {
            const double v = valorDe(pantalla_);
            if (v != 0) {
                gMemoria = v;
                indicador_ = true;
            }
        } else if (k == QLatin1String("M+")) {
            if (gMemoria != 0)
                gMemoria = comprobar(gMemoria + valorDe(pantalla_));
        } else if (k == QLatin1String("Retroceso")) {
            if (nuevoNumero_)
                return;
            QString s = pantalla_;
            if (s.endsWith(QLatin1Char(',')))
                s.remove(s.size() - 2, 1);
            else
                s.chop(1);
            if (s.isEmpty()) {
                pantalla_ = kVacia;
                nuevoNumero_ = true;
            } else if (s.size() == 1) {
                pantalla_ = kVacia;
                gDecimal = false;
            } else
                pantalla_ = reformatear(s);
        } else if (k == QLatin1String("+/-")) {
            mostrarValor(valorDe(pantalla_) * -1);
        }
    } catch (const ErrorAritmetico&) {
        errorAritmetico();
    }
}

void Calculadora::teclas(const QString& secuencia)
{
    for (const QString& k : secuencia.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        tecla(k);
}

// ---------------------------------------------------------------- window

frmCalculadora::frmCalculadora(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setAttribute(Qt::WA_DeleteOnClose);
    sesion().ManejoGenerico = false;

    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    lblMemoria = new QLabel(this);
    lblMemoria->setObjectName(QStringLiteral("lblMemoria"));
    lblMemoria->setFixedWidth(24);
    lblMemoria->setAlignment(Qt::AlignCenter);
    lblMemoria->setFrameShape(QFrame::Panel);
    lblMemoria->setFrameShadow(QFrame::Sunken);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignRight);
    Text1->setFocusPolicy(Qt::NoFocus);
    QFont f = Text1->font();
    f.setPointSize(f.pointSize() + 4);
    Text1->setFont(f);
    arriba->addWidget(lblMemoria);
    arriba->addWidget(Text1, 1);
    lay->addLayout(arriba);

    auto* rejilla = new QGridLayout;
    rejilla->setSpacing(4);
    auto boton = [this, rejilla](const QString& nombre, const QString& caption, int fila, int col, int ancho = 1) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(nombre);
        b->setMinimumSize(44, 32);
        b->setAutoFillBackground(true);
        connect(b, &QPushButton::clicked, this, [this, caption] { pulsar(caption); });
        rejilla->addWidget(b, fila, col, 1, ancho);
        return b;
    };
    boton(QStringLiteral("Command6"), QStringLiteral("Retroceso"), 0, 1, 2);
    boton(QStringLiteral("Command3_10"), QStringLiteral("C"), 0, 3);
    boton(QStringLiteral("Command4"), QStringLiteral("Esc"), 0, 4);
    const char* memorias[] = {"MC", "MR", "MS", "M+"};
    for (int i = 0; i < 4; ++i)
        boton(QStringLiteral("Command2_%1").arg(i), QString::fromLatin1(memorias[i]), i + 1, 0);
    const int digitos[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            boton(QStringLiteral("Command3_%1").arg(digitos[r][c]), QString::number(digitos[r][c]), r + 1, c + 1);
    boton(QStringLiteral("Command3_0"), QStringLiteral("0"), 4, 1);
    boton(QStringLiteral("Command9"), QStringLiteral("+/-"), 4, 2);
    boton(QStringLiteral("Command3_11"), QStringLiteral(","), 4, 3);
    boton(QStringLiteral("Command1_2"), QStringLiteral("/"), 1, 4);
    boton(QStringLiteral("Command1_3"), QStringLiteral("*"), 2, 4);
    boton(QStringLiteral("Command1_1"), QStringLiteral("-"), 3, 4);
    boton(QStringLiteral("Command1_0"), QStringLiteral("+"), 4, 4);
    boton(QStringLiteral("Command1_4"), QStringLiteral("sqr"), 1, 5);
    boton(QStringLiteral("Command7_2"), QStringLiteral("%"), 2, 5);
    boton(QStringLiteral("Command7_1"), QStringLiteral("1/x"), 3, 5);
    boton(QStringLiteral("Command7_0"), QStringLiteral("n!"), 4, 5);
    igual_ = boton(QStringLiteral("Command1_5"), QStringLiteral("="), 5, 1, 5);
    lay->addLayout(rejilla);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setStyleSheet(QStringLiteral("background-color: white;"));
    refrescar();
    setFixedSize(sizeHint());
}

void frmCalculadora::refrescar()
{
    Text1->setText(calc_.pantalla());
    lblMemoria->setText(calc_.indicadorMemoria() ? QStringLiteral("M") : QString());
}

void frmCalculadora::destello(QPushButton* b)
{
    if (!b)
        return;
    b->setStyleSheet(QStringLiteral("background-color: #3070ff;"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    b->setStyleSheet(QStringLiteral("background-color: white;"));
}

void frmCalculadora::pulsar(const QString& caption)
{
    if (caption == QLatin1String("Esc")) {
        close();
        return;
    }
    QPushButton* b = nullptr;
    for (QPushButton* x : findChildren<QPushButton*>())
        if (x->text() == caption)
            b = x;
    QPointer<frmCalculadora> vivo(this);
    destello(b);
    if (!vivo)
        return;
    calc_.tecla(caption);
    refrescar();
    bool aIgual = caption.size() == 1 && caption[0].isDigit();
    aIgual = aIgual || caption.startsWith(QLatin1Char('M')) || caption == QLatin1String("Retroceso") || caption == QLatin1String("+/-");
    if (aIgual)
        igual_->setFocus();
}

void frmCalculadora::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        pulsar(QStringLiteral("="));
    else if (k == Qt::Key_Plus || k == Qt::Key_Minus || k == Qt::Key_Asterisk || k == Qt::Key_Slash)
        pulsar(e->text().isEmpty() ? QString(QChar(k)) : e->text());
    else if (k >= Qt::Key_0 && k <= Qt::Key_9)
        pulsar(QString::number(k - Qt::Key_0));
    else if (k == Qt::Key_Period || k == Qt::Key_Comma)
        pulsar(QStringLiteral(","));
    else if (k == Qt::Key_Backspace)
        pulsar(QStringLiteral("Retroceso"));
    else if (k == Qt::Key_Delete)
        pulsar(QStringLiteral("C"));
    else if (k == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

namespace {
QPointer<frmCalculadora>& abierta()
{
    static QPointer<frmCalculadora> p;
    return p;
}
} // namespace

frmCalculadora* crearCalculadora(QWidget* padre)
{
    if (!abierta())
        abierta() = new frmCalculadora(padre);
    return abierta();
}

frmCalculadora* calculadoraAbierta() { return abierta(); }

} // namespace lib
