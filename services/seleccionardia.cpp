/*
 * A modal calendar held to one month. SeleccionarDia checks the month, prepares a frmMes, runs it
 * and then reads DiaSeleccionado. A click or Enter reaches elegir, which fills that field and
 * accepts; Esc reaches reject, which empties it, so the result of exec is not needed.
 */
#include "services/seleccionardia.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "services/utilidades.h"

namespace lib {

frmMes::frmMes(QWidget* padre) : QDialog(padre)
{
    // Fixed border, no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setGridVisible(true);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setLocale(QLocale(QLocale::Spanish));
    lay->addWidget(MonthView1);
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmMes::elegir);
    connect(MonthView1, &QCalendarWidget::activated, this, &frmMes::elegir); // Enter
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMes::configurar(int mes, int ano)
{
    // The range comes first so that the selected day lies inside it. For month 2 of 2024 it runs
    // from day 1 to day 29.
    const QDate desde(ano, mes, 1);
    const QDate hasta(ano, mes, DiasDelMes(mes, ano));
    MonthView1->setDateRange(desde, hasta);
    MonthView1->setCurrentPage(ano, mes);
    MonthView1->setSelectedDate(desde);
}

void frmMes::elegir(const QDate& fecha)
{
    if (!fecha.isValid())
        return;
    DiaSeleccionado = QString::number(fecha.day());
    accept();
}

void frmMes::reject()
{
    DiaSeleccionado.clear();
    QDialog::reject();
}

QString SeleccionarDia(int mes, int ano, QWidget* padre)
{
    // Zero days marks a month that does not exist, such as the 0 of an unchosen period.
    if (DiasDelMes(mes, ano) == 0 || ano < 1)
        return {};
    frmMes f(padre);
    f.setWindowTitle(QStringLiteral("Seleccione un dia"));
    f.configurar(mes, ano);
    f.adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        f.move(s->availableGeometry().center() - f.rect().center());
    f.MonthView1->setFocus();
    f.exec();
    return f.DiaSeleccionado;
}

} // namespace lib
