#pragma once
// A watcher of the statements every connection runs, in order, with their
// bound values: the commands of transactions ("BEGIN", "COMMIT" ...) with no
// values, and each row of a batch as one run of its statement. The
// benchmarks record a round of work with it and run the same statements on
// the engine's own C interface, each read planned as the program's was
// (Plan). No watcher is installed in the program.

#include <QString>
#include <QVariantList>
#include <functional>

namespace lib {

class Conexion;
enum class Plan;

using ObservadorSentencias =
    std::function<void(const Conexion& c, const QString& sql, const QVariantList& valores, Plan plan)>;

// Installs `f` (empty: none) and returns the watcher installed before.
ObservadorSentencias observarSentencias(ObservadorSentencias f);

} // namespace lib
