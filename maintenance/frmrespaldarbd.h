#pragma once
// "Respaldar base de datos": the backup's name, the folder it goes to and
// whether it is zipped; the work is RespaldoBD's (maintenance/respaldo.h).
// A stand-alone window with its own buttons; success closes it, a failure
// leaves it open with its message.

#include "shell/ventana.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace lib {

class frmRespaldarBD : public Ventana {
    Q_OBJECT
public:
    frmRespaldarBD();
    // The backup run (cmdAceptar after its name check).
    void Aprobar();

protected:
    void Cargar() override;
    void Activar() override;
    void Descargar() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void elegirCarpeta();
    void aceptar();

    QLabel* TxtBaseDato = nullptr;
    QLineEdit* TxtNombreRespaldo = nullptr;
    QLineEdit* txtRuta = nullptr;
    QPushButton* cmdRutaBD = nullptr;
    QCheckBox* chkComprimir = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QFrame* picTerm = nullptr;
    QProgressBar* XP_ProgressBar1 = nullptr;
};

} // namespace lib
