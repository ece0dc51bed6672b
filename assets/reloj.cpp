/*
 * Gives the day fixed by fijarHoyPeriodo, or the workstation's date without one.
 */
#include "assets/reloj.h"

namespace lib {

namespace {
QDate& fijado()
{
    static QDate d;
    return d;
}
} // namespace

QDate hoyPeriodo() { return fijado().isValid() ? fijado() : QDate::currentDate(); }

void fijarHoyPeriodo(const QDate& d) { fijado() = d; }

} // namespace lib
