#pragma once
// The horizontal alignment of a text, one type for the grid's cells and the
// report layouts' fields. Defecto: the grid cell follows its type (numbers
// right, text left); a layout never stores it and aligns such a field left.

namespace lib {

enum class Alineacion : int { Defecto = 0, Izquierda, Centro, Derecha };

} // namespace lib
