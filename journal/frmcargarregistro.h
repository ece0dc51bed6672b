#pragma once
// The data of a copy of a posted voucher, in two modes. Mode 1 "Periodo de
// Movimiento a Copiar": the month and year of the voucher to copy. Mode 2
// "Dia a Registrar el Movimiento": the day of the working month on which
// the copy is registered and the voucher type of the copy. One instance for
// the program's life; the results keep their values after it closed.
//
//   frmCargarRegistro& d = frmCargarRegistro::instancia();
//   d.ModoCopia = 1; d.mostrar(QString::number(mes), QString::number(ano));
//   if (d.MesCopia == 0) ... // cancelled
//   d.ModoCopia = 2; d.mostrar();
//   if (d.DiaCopia == 0) ... // cancelled; else d.TipoCopia is the type

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lib {

class frmCargarRegistro : public QDialog {
    Q_OBJECT
public:
    static frmCargarRegistro& instancia();

    qint16 ModoCopia = 1;   // set by the caller: 1 period, 2 day and type
    qint16 MesCopia = 0;
    qint16 AnoCopia = 0;
    qint16 DiaCopia = 0;
    QString TipoCopia;      // mode 2: proposed by the caller, replaced on confirmation

    // The working period the day is checked against.
    int MesProceso = 0;
    int AnoProceso = 0;

    QLabel* Label1;
    QLabel* Label4;
    QLineEdit* TxtMesDia;
    QLineEdit* txtAno;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    // Loads afresh in ModoCopia (results 0) with the two fields' texts
    // (mode 2 shows TipoCopia in the second field) and shows modally.
    void mostrar(const QString& mesDia = QString(), const QString& ano = QString());
    // "Aceptar": the checks, then the results.
    void Aceptar();
    bool ValidarCamposCopia();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;

private:
    frmCargarRegistro();
    void enfocar(QLineEdit* campo);
};

} // namespace lib
