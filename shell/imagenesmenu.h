#pragma once
// The menu pictures. SEG.Imagen is a 1-based index into one fixed list:
// the main menu, the menu-tree editor and the rights tree's details pane all
// draw a node's picture from here. 0 (or an index the list lacks) is no
// picture. New pictures go at the end, so stored indexes keep their picture.

#include <QIcon>

namespace lib {

int cantidadImagenesMenu();
// The picture at a 1-based index; a null icon for 0 or outside the list.
QIcon imagenMenu(int indice);

} // namespace lib
