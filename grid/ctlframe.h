#pragma once
// A container with a one-pixel raised border: white along the top and left,
// the button-shadow colour just inside the right and bottom edges. Raises
// Resize after every resize so that the host rearranges what it holds.

#include <QWidget>

namespace lib {

class ctlFrame : public QWidget {
    Q_OBJECT
public:
    explicit ctlFrame(QWidget* padre = nullptr) : QWidget(padre) {}

    struct Linea { QPoint desde, hasta; };
    // The four border lines for the present size, in pixels.
    Linea LineTop() const;
    Linea LineLeft() const;
    Linea LineRight() const;
    Linea LineBottom() const;

signals:
    void Resize();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace lib
