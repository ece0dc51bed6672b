#pragma once
// Today's date as the period-end windows see it: the workstation's clock,
// or the day a test fixes.
//
//   fijarHoyPeriodo(QDate(2020, 12, 31));   // tests
//   if (!esFinDeMes(mes, hoyPeriodo())) ...

#include <QDate>

namespace lib {

QDate hoyPeriodo();
// A valid date fixes the clock; a null date gives it back to the workstation.
void fijarHoyPeriodo(const QDate& d);

} // namespace lib
