#pragma once
// The company header of report record sources, shared by the report windows
// of every subsystem: the SQL text with its bound values. Report queries
// begin with the company header columns of the session (long layout) and
// end with the tax-id label NombreIDEmpresa.
//
//   SentenciaReporte r;
//   r.sql = "SELECT " + columnasEncabezadoLargo() + ", Codigo, Nombre, " + textoLibre(12)
//           + " AS NombreIDEmpresa FROM ... ORDER BY Codigo";
//   r.parametros = valoresEncabezadoLargo(sesion());
//   r.parametros << sesion().EtiquetaIDEmpresa;
//   imprimir(r, "crpCuentas.rpt", "Cuentas Contables");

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

// Previews a report from the report folder (portrait, letter, the message
// when no row comes back); a failure is shown to the user (title "Error").
void imprimir(const SentenciaReporte& s, const char* archivo, const char* titulo);

} // namespace lib
