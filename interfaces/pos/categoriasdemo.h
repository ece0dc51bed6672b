#pragma once
// The product categories of the demonstration stores in the head office's
// back office (its table CATEGORIAS), so that the category store windows
// can be tried on a fresh installation: the demonstration store's
// categories (basetienda.h) and two of six characters without an account,
// which the Perfumeria window asks for in its missing-accounts dialog.
// The back office is the head company's (its settings on the EMPRESA row,
// as libranta-oficina-demo writes them).

#include <QString>

namespace lib {

class Conexion;

// Creates CATEGORIAS in the back office when missing and adds the
// categories it lacks. Returns what was done, for the tool to print; an
// installation without back-office settings is told so and left as is.
QString cargarCategoriasDemo(Conexion& contable);

} // namespace lib
