/*
 * Resolves a column name to its position, asking the recordset only on the first use of each name
 * pointer.
 */
#include "interfaces/filashermana.h"

#include <stdexcept>
#include <string>

namespace lib {

int FilasHermana::indice(const char* columna) const
{
    // Compares addresses, not text, so callers must pass literals.
    for (const auto& [nombre, i] : indices_)
        if (nombre == columna)
            return i;
    const int i = r_.indiceColumna(QString::fromLatin1(columna));
    if (i < 0)
        throw std::out_of_range("la consulta no selecciona la columna " + std::string(columna));
    indices_.emplace_back(columna, i);
    return i;
}

} // namespace lib
