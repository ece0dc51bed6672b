#pragma once
// A watcher of the statements every connection runs, in order, with their
// bound values: the commands of transactions ("BEGIN", "COMMIT" ...) with no
// values, and each row of a batch as one run of its statement. The
// benchmarks record a round of work with it and run the same statements on
// the engine's own C interface. No watcher is installed in the program.

#include <QString>
#include <QVariantList>
#include <functional>

namespace lib {

class Conexion;

using ObservadorSentencias = std::function<void(const Conexion& c, const QString& sql, const QVariantList& valores)>;

// Installs `f` (empty: none) and returns the watcher installed before.
ObservadorSentencias observarSentencias(ObservadorSentencias f);

} // namespace lib
