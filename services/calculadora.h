#pragma once
// The desk calculator: the key logic (Calculadora, driven by tests without a
// screen) and its modeless window frmCalculadora, a child of the main window.
// One calculator exists per run; its memory outlives the window.

#include <QHash>
#include <QString>
#include <QWidget>
#include <climits>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lib {

// The calculator's exact decimal number: a sign, decimal digits and the
// count of them after the point. Sums, differences and products are exact;
// quotients and square roots are rounded half away from zero. A value is
// always kept in its shortest form (no leading or trailing zeros).
class NumeroExacto {
public:
    NumeroExacto() = default; // 0
    static NumeroExacto entero(long long v);
    // "-1234.5" (a point, no grouping); nullopt for anything else.
    static std::optional<NumeroExacto> desdeTexto(const QString& texto);
    QString toString() const; // "-1234.5", "0"

    bool esCero() const { return digitos_.empty(); }
    bool esNegativo() const { return negativo_; }
    int digitosEnteros() const { return int(digitos_.size()) - escala_ < 0 ? 0 : int(digitos_.size()) - escala_; }
    int escala() const { return escala_; }

    NumeroExacto operator+(const NumeroExacto& o) const;
    NumeroExacto operator-(const NumeroExacto& o) const;
    NumeroExacto operator*(const NumeroExacto& o) const;
    NumeroExacto operator-() const;
    bool operator==(const NumeroExacto& o) const = default;
    bool operator<(const NumeroExacto& o) const;
    bool operator<=(const NumeroExacto& o) const { return !(o < *this); }

    // a / b (b != 0) and the square root (of a value >= 0), both rounded as
    // redondeado() does.
    static NumeroExacto dividir(const NumeroExacto& a, const NumeroExacto& b, int significativas, int decimales);
    NumeroExacto raiz(int significativas, int decimales) const;
    // The whole part, truncated toward zero.
    NumeroExacto parteEntera() const;
    // Rounded half away from zero to at most `significativas` significant
    // digits (never inside the whole part) and at most `decimales` decimals.
    NumeroExacto redondeado(int significativas, int decimales) const;

private:
    NumeroExacto(bool negativo, std::string digitos, int escala);
    void normalizar();
    bool negativo_ = false;
    std::string digitos_; // most significant first; empty = 0
    int escala_ = 0;      // digits after the point
};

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

    // Significant digits of a rounded result (quotients, roots): as many as
    // the display takes when typed.
    static constexpr int kDigitosPantalla = 21;
    // Decimals any result keeps at most (more than can be typed).
    static constexpr int kDecimalesMaximos = 30;
    // A result with more whole digits is an overflow ("Error").
    static constexpr int kDigitosEnterosMaximos = 308;

    QString pantalla() const { return pantalla_; }
    bool indicadorMemoria() const { return indicador_; }
    NumeroExacto memoria() const;
    NumeroExacto acumulador() const { return acumulador_; }
    int pendiente() const { return pendiente_; }

    // The display less its last entry (see the backspace key).
    QString Atras() const;
    // Carries out an operation with the accumulator and the display.
    NumeroExacto Operar(int operacion);

    // Display text of a number: grouping ".", always a decimal comma.
    static QString formatear(const NumeroExacto& v);
    static NumeroExacto valorDe(const QString& pantalla);

private:
    void digito(int d);
    void operacion(int codigo);
    void funcion(const QString& k);
    void memoriaTecla(const QString& k);
    void retroceso();
    void mostrarValor(const NumeroExacto& v);
    void errorAritmetico();
    QString pantalla_;
    NumeroExacto acumulador_;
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
    // Presses a button by caption: the key takes effect at once, in the
    // order pressed; the button then flashes for a tenth of a second.
    void pulsar(const QString& caption);
    static constexpr int kDuracionDestelloMs = 100;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void refrescar();
    // The pressed button's short blue flash: only a look, the key has
    // already been applied; a timer brings the white back.
    void destello(QPushButton* b);
    Calculadora calc_;
    QHash<QPushButton*, QTimer*> destellos_;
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
