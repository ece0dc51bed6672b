#pragma once
// "IPC" / "Tasa Representativa del Mercado": the monthly price index or the
// monthly exchange rate of a year, one window in the mode its menu node
// selects (the session's report mode: 1 the index, any other the rate).
// Browsing shows the current calendar year; Modificar unlocks the months no
// company has adjusted and lets the year move back (and forward up to the
// current one); Guardar writes the twelve months in one transaction
// (assets/indices.h). The index mode shows the yearly average.

#include <QDate>

#include "assets/indices.h"
#include "shell/protocolo.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace lib {

class Spread;

class frmIPC : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmIPC(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpModificar | OpCancelar | OpGuardar; }
    void Modificar() override;
    void Cancelar() override;
    bool Guardar() override;

    // The year buttons of UpDown1.
    void anoAnterior();
    void anoSiguiente();
    // The calendar's today (tests fix it).
    void fijarHoy(const QDate& d) { hoy_ = d; }

protected:
    void Cargar() override;

private:
    void cargarAno(int ano, bool desbloquear);
    void bloquearTodo();
    void calcularPromedio();
    // The twelve figures as typed; a text that is no number is refused with its month.
    Resultado valores(QVector<Decimal>& v) const;

    IndicesMensuales::Modo modo_ = IndicesMensuales::Ipc;
    QDate hoy_ = QDate::currentDate();
    QVector<bool> ajustados_ = QVector<bool>(12, false);
    QGroupBox* Frame1;
    QLineEdit* TxtAno;
    QWidget* UpDown1;
    QToolButton* cmdAnterior;
    QToolButton* cmdSiguiente;
    Spread* SpreadBloquear;
    QLabel* lblPromedio;
    QLabel* lblPorcentaje;
};

} // namespace lib
