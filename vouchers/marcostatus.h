#pragma once
// The "Estatus" frame of the voucher-type and document-type windows: two
// options, index 0 "Inactivo" and index 1 "Activo". They carry no tag: the
// window sets them from the stored status and reads them when it saves.

#include <QGroupBox>
#include <QRadioButton>
#include <optional>

#include "shell/mapacontroles.h"

namespace lib {

class MarcoStatus : public QGroupBox {
    Q_OBJECT
public:
    explicit MarcoStatus(QWidget* padre = nullptr);
    QRadioButton* optStatus[2];
    // 0 when "Inactivo" is selected, else 1.
    int valor() const;
    // Selects the option of the stored status; none (no row) leaves them.
    void mostrar(std::optional<int> status);
};

// The frame in a control map: it shows and gives the Status column.
Conversion conversionMarcoStatus();

} // namespace lib
