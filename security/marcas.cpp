/*
 * Paints the current style's check box indicator, on or off, onto a transparent pixmap and returns
 * it as an icon.
 */
#include "security/marcas.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace lib {

QIcon iconoMarca(bool marcado)
{
    constexpr int kLado = 16;
    QPixmap px(kLado, kLado);
    px.fill(Qt::transparent);
    QPainter p(&px);
    QStyleOptionButton o;
    o.rect = QRect(1, 1, kLado - 2, kLado - 2);
    o.state = QStyle::State_Enabled | (marcado ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p);
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(px);
}

} // namespace lib
