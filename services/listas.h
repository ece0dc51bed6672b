#pragma once
// A list named in a message: its first texts, then how many more.

#include <QString>
#include <QStringList>

namespace lib {

// The first `n` texts joined with ", ", followed by " y N más" when the
// list holds more.
inline QString primerosDeLista(const QStringList& l, int n)
{
    QString t = l.mid(0, n).join(QStringLiteral(", "));
    if (l.size() > n)
        t += QStringLiteral(" y %1 más").arg(l.size() - n);
    return t;
}

} // namespace lib
