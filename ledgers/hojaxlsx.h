#pragma once
// A new workbook (.xlsx) written cell by cell on its first sheet, and the
// safe way to put it in place: written whole under a temporary name beside
// the target and renamed to it at the end, never over an existing file.
//
//   const Resultado r = escribirLibroNuevo(ruta, [&](Hoja& h) {
//       h.texto(1, 1, "Rif", true);       // B2, bold
//       h.numero(3, 6, 1234.56);          // G4
//   });
//
// Rows and columns count from 0 (A1 is 0, 0).

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

#include "services/resultado.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace lib {

class ErrorHoja : public std::runtime_error {
public:
    explicit ErrorHoja(const QString& t) : std::runtime_error(t.toStdString()), texto(t) {}
    QString texto;
};

// One workbook being written; every failed write throws ErrorHoja.
class Hoja {
public:
    explicit Hoja(const QString& ruta);
    ~Hoja();
    Hoja(const Hoja&) = delete;
    Hoja& operator=(const Hoja&) = delete;

    void texto(int fila, int col, const QString& t, bool negrita = false);
    void numero(int fila, int col, double v);
    // A date cell without time, shown dd/mm/yyyy.
    void fecha(int fila, int col, const QDate& d);
    // An amount in cents (as the database gives it) as a number in units.
    void monto(int fila, int col, const QVariant& centimos);
    void cerrar();

    // A date column's value (date, date and time, or ISO text) as a date;
    // invalid for a null.
    static QDate fechaDe(const QVariant& v);

private:
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    lxw_format* negrita_ = nullptr;
    lxw_format* fecha_ = nullptr;
};

// Fills a new workbook and gives it the name `ruta` once complete; a
// failure (of `llenar` too, ErrorHoja or any exception) leaves no file and
// says why. An existing file at `ruta` is left alone and refused.
Resultado escribirLibroNuevo(const QString& ruta, const std::function<void(Hoja&)>& llenar);

} // namespace lib
