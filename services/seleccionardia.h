#pragma once
// Choice of a day inside the working month on a small calendar.

#include <QDialog>
#include <QString>

class QCalendarWidget;

namespace lib {

// The calendar window. A click on a day, or Enter, gives that day; Esc
// gives the empty text. It only offers the days of one month.
class frmMes : public QDialog {
    Q_OBJECT
public:
    explicit frmMes(QWidget* padre = nullptr);
    // Limits the calendar to month `mes` of `ano` and selects day 1.
    void configurar(int mes, int ano);

    QCalendarWidget* MonthView1 = nullptr;
    QString DiaSeleccionado; // "1".."31", or empty when cancelled

public slots:
    void reject() override;

private:
    void elegir(const QDate& fecha);
};

// Shows the calendar for the working month (callers pass MesProceso and
// AnoProceso); returns the chosen day as text, or empty text when the user
// cancelled or the month is not valid.
QString SeleccionarDia(int mes, int ano, QWidget* padre = nullptr);

} // namespace lib
