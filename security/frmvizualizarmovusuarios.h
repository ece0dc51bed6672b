#pragma once
// frmVizualizarMovUsuarios: who holds each voucher still being keyed. The
// window is never seen: opened from its menu node, it offers the pending
// vouchers in the lookup list, tells the chosen one in a box and closes.

#include "shell/ventana.h"

namespace lib {

class frmVizualizarMovUsuarios : public Ventana {
    Q_OBJECT
public:
    frmVizualizarMovUsuarios();

protected:
    void Cargar() override;
};

} // namespace lib
