#pragma once
// Record sources of the company subsystem's reports: the SQL text with its
// bound values. Report queries begin with the company header columns of the
// session (long layout) and end with the tax-id label NombreIDEmpresa.

#include <QString>
#include <QVariantList>

namespace lib {

struct Sesion;

struct SentenciaReporte {
    QString sql;
    QVariantList parametros;
};

// The eight header columns of the long layout, as select-list text with
// one "?" each, and their values from the session, in the same order:
// company name, header code, empty, " " + phone, empty, address, head
// company code, head company name.
QString columnasEncabezadoLargo();
QVariantList valoresEncabezadoLargo(const Sesion& s);

// A bound text value in a select list ("CAST(? AS VARCHAR(n))"), so that
// both engines know its type.
QString textoLibre(int largo = 250);

// Previews a report of this subsystem from the report folder; a failure is
// shown to the user.
void imprimir(const SentenciaReporte& s, const char* archivo, const char* titulo);

} // namespace lib
