#pragma once
// The pictures of a mark ("Sel" marked, "UnSel" unmarked) in the rights
// tree and the marking menus.

#include <QIcon>

namespace lib {

QIcon iconoMarca(bool marcado);

} // namespace lib
