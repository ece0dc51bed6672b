#pragma once
// The desk calculator: the key logic (Calculadora, driven by tests without a
// screen) and its modeless window frmCalculadora, a child of the main window.
// One calculator exists per run; its memory outlives the window.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lib {

class Calculadora {
public:
    enum Operacion : int { Ninguna = -1, Suma = 0, Resta = 1, Division = 2, Multiplicacion = 3, Porcentaje = 11 };

    Calculadora();
    // What loading the window does: "0,", no pending operation, accumulator
    // 0, new number. The memory and the decimal flag stay.
    void reiniciar();

    // One key by its caption: "0".."9", "C", ",", "+", "-", "/", "*", "sqr",
    // "=", "n!", "1/x", "%", "MC", "MR", "MS", "M+", "Retroceso", "+/-".
    void tecla(const QString& caption);
    // Several captions separated by blanks: "2 + 3 - 4 =".
    void teclas(const QString& secuencia);

    QString pantalla() const { return pantalla_; }
    bool indicadorMemoria() const { return indicador_; }
    double memoria() const;
    double acumulador() const { return acumulador_; }
    int pendiente() const { return pendiente_; }

    // The display less its last entry (see the backspace key).
    QString Atras() const;
    // Carries out an operation with the accumulator and the display.
    double Operar(int operacion);

    // Display text of a number: grouping ".", always a decimal comma.
    static QString formatear(double v);
    static double valorDe(const QString& pantalla);

private:
    void digito(int d);
    void operacion(int codigo);
    void mostrarValor(double v);
    void errorAritmetico();
    QString pantalla_;
    double acumulador_ = 0;
    int pendiente_ = Ninguna;
    bool nuevoNumero_ = true;
    bool indicador_ = false;
    bool trasIgual_ = false;   // the last key was "="
};

class frmCalculadora : public QWidget {
    Q_OBJECT
public:
    explicit frmCalculadora(QWidget* padre = nullptr);
    Calculadora& calculadora() { return calc_; }
    // Presses a button by caption, with its short flash.
    void pulsar(const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refrescar();
    void destello(QPushButton* b);
    Calculadora calc_;
    QLineEdit* Text1 = nullptr;
    QLabel* lblMemoria = nullptr;
    QPushButton* igual_ = nullptr;
};

// The one calculator of the run: the open window brought forward, or a new
// one (a plain widget; the main window places it in its work area).
frmCalculadora* crearCalculadora(QWidget* padre = nullptr);
// The window while open, else nullptr.
frmCalculadora* calculadoraAbierta();

} // namespace lib
