/*
 * Draws a sample worksheet in code and shows it in a dialog that holds nothing else. dibujo() is
 * static and keeps no state, so the picture can be made without a window, and the constructor puts
 * it in the label. Both ways of closing end in accept(): key presses reach the dialog directly,
 * while mouse events of the label come through the event filter installed in the constructor.
 */
#include "reconciliation/frmformatoconciliacion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace lib {

frmFormatoConciliacion::frmFormatoConciliacion(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmFormatoConciliacion"));
    setWindowTitle(QString());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(dibujo());
    // The mouse release is delivered to the label, not to the dialog; without this filter a click
    // on the picture would never reach eventFilter().
    Image1->installEventFilter(this);
    l->addWidget(Image1);
    // Has to come after the label has its pixmap and is in the layout, since sizeHint() is
    // computed from them; with zero margins the dialog takes the size of the picture.
    setFixedSize(sizeHint());
}

QPixmap frmFormatoConciliacion::dibujo()
{
    const int ancho = 1000, alto = 360, fila = 26, x0 = 40, y0 = 40;
    // The widths add up to 940, so from x0 = 40 the grid ends at 980, inside the 1000 of the
    // pixmap. A sixth column or wider ones need a larger ancho.
    const int col[] = {225, 180, 160, 205, 170};
    QPixmap p(ancho, alto);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QFont f = g.font();
    f.setPointSize(9);
    g.setFont(f);
    // encabezados, pistas, cajas and col are read with the same index k, so they must keep five
    // entries in the same order. Upper-cased, these headers are the ones
    // ImportacionEstado::verificar() demands; change both together.
    const QStringList encabezados = {QStringLiteral("Fecha"), QStringLiteral("TipoDocumento"), QStringLiteral("Documento"),
                                     QStringLiteral("Descripcion"), QStringLiteral("valor")};
    const QStringList pistas = {QStringLiteral("Celda de tipo fecha (DD/MM/YYYY)"), QStringLiteral("FC,FV (Celda tipo texto)"),
                                QStringLiteral("(Celda tipo texto"), QStringLiteral("Celda tipo texto(Opcional)"),
                                QStringLiteral("Celda tipo numerico")};
    const QStringList cajas = {QStringLiteral("Fecha del documento a conciliar"), QStringLiteral("Tipo del documento a conciliar"),
                               QStringLiteral("Numero del documento a conciliar"),
                               QStringLiteral("Descripciòn del documento a conciliar"),
                               QStringLiteral("Valor del documento a conciliar")};
    // column letters and row numbers
    g.setPen(QColor(90, 90, 90));
    int x = x0;
    for (int k = 0; k < 5; ++k) {
        g.fillRect(x, y0 - fila, col[k], fila, QColor(230, 230, 230));
        g.drawRect(x, y0 - fila, col[k], fila);
        g.drawText(QRect(x, y0 - fila, col[k], fila), Qt::AlignCenter, QString(QChar('A' + k)));
        x += col[k];
    }
    for (int r = 0; r < 3; ++r) {
        g.fillRect(x0 - 30, y0 + r * fila, 30, fila, QColor(230, 230, 230));
        g.drawRect(x0 - 30, y0 + r * fila, 30, fila);
        g.drawText(QRect(x0 - 30, y0 + r * fila, 30, fila), Qt::AlignCenter, QString::number(r + 1));
    }
    // the header row and the hints of row 2
    x = x0;
    for (int k = 0; k < 5; ++k) {
        g.setPen(Qt::black);
        g.drawRect(x, y0, col[k], fila);
        // The bold goes on a copy, so f stays plain and can be set again for the hint below.
        QFont n = f;
        n.setBold(true);
        g.setFont(n);
        g.drawText(QRect(x + 4, y0, col[k] - 8, fila), Qt::AlignVCenter | Qt::AlignLeft, encabezados[k]);
        g.setFont(f);
        g.setPen(QColor(0, 70, 160));
        g.drawRect(x, y0 + fila, col[k], fila);
        g.drawText(QRect(x + 4, y0 + fila, col[k] - 8, fila), Qt::AlignVCenter | Qt::AlignLeft, pistas[k]);
        g.setPen(Qt::black);
        g.drawRect(x, y0 + 2 * fila, col[k], fila);
        // arrow down to the box that says what the column holds
        const int cx = x + col[k] / 2, yCaja = y0 + 3 * fila + 60 + (k % 2) * 50;
        g.setPen(QPen(QColor(200, 60, 20), 2));
        // The tip is at y = 178 for even columns and 228 for odd ones (40 + 78 + 60, plus 50).
        g.drawLine(cx, y0 + 3 * fila + 4, cx, yCaja);
        g.drawLine(cx, yCaja, cx - 6, yCaja - 8);
        g.drawLine(cx, yCaja, cx + 6, yCaja - 8);
        // Boxes span y 182 to 226 or 232 to 276, which keeps them above the sheet tabs at 320.
        const QRect caja(x + 6, yCaja + 4, col[k] - 12, 44);
        g.setPen(QPen(QColor(200, 60, 20), 1));
        g.fillRect(caja, QColor(255, 248, 225));
        g.drawRect(caja);
        g.setPen(Qt::black);
        g.drawText(caja.adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, cajas[k]);
        x += col[k];
    }
    // the sheet tabs, the first one active
    const QStringList hojas = {QStringLiteral("Codigo de la cuenta contable"), QStringLiteral("Hoja2"), QStringLiteral("Hoja3")};
    x = x0;
    const int yTab = alto - 40;
    for (int i = 0; i < hojas.size(); ++i) {
        const int w = i == 0 ? 220 : 80;
        g.setPen(Qt::black);
        g.fillRect(x, yTab, w, 24, i == 0 ? Qt::white : QColor(220, 220, 220));
        g.drawRect(x, yTab, w, 24);
        QFont n = f;
        n.setBold(i == 0);
        g.setFont(n);
        g.drawText(QRect(x, yTab, w, 24), Qt::AlignCenter, hojas[i]);
        x += w;
    }
    return p;
}

void frmFormatoConciliacion::keyPressEvent(QKeyEvent* e)
{
    // The base handler is not called, so Escape also ends the dialog as accepted instead of
    // rejected.
    e->accept();
    accept();
}

bool frmFormatoConciliacion::eventFilter(QObject* o, QEvent* e)
{
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace lib
