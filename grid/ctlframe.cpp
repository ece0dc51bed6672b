/*
 * Draws a raised border from four lines computed afresh from the widget's current size; a resize
 * repaints them and then signals the host.
 */
#include "grid/ctlframe.h"

#include <QPainter>

namespace lib {

ctlFrame::Linea ctlFrame::LineTop() const { return {QPoint(0, 0), QPoint(width() - 1, 0)}; }
ctlFrame::Linea ctlFrame::LineLeft() const { return {QPoint(0, 0), QPoint(0, height())}; }
ctlFrame::Linea ctlFrame::LineRight() const { return {QPoint(width() - 1, 0), QPoint(width() - 1, height())}; }
ctlFrame::Linea ctlFrame::LineBottom() const { return {QPoint(0, height() - 1), QPoint(width(), height() - 1)}; }

void ctlFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // White goes first so that the dark lines win the shared corners: at width 100 the pixel (99,
    // 0) ends up dark.
    p.setPen(Qt::white);
    p.drawLine(LineTop().desde, LineTop().hasta);
    p.drawLine(LineLeft().desde, LineLeft().hasta);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(LineRight().desde, LineRight().hasta);
    p.drawLine(LineBottom().desde, LineBottom().hasta);
}

void ctlFrame::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    update();
    emit Resize();
}

} // namespace lib
