#pragma once
// The check of the category store windows before a posting: every product
// category that the head office's back office lists (table CATEGORIAS)
// must have a sales account in the category map. The categories are read
// on a connection of their own to the back office (the current company's
// back-office settings), compared with the map in memory
// (categoriasSinCuenta), and those without an account go to the
// missing-accounts dialog; after an acceptance the check runs again, so
// the dialog comes back for as long as categories without an account
// remain and the user accepts.
//
//   VerificacionCategorias v(contable, sesion(), VarianteCategorias::Perfumeria);
//   v.dialogo = [&](const QVector<Categoria>& faltan) { ... return respuesta; };
//   if (const Resultado r = v.FaltanCuentasCategorias(); !r) { r.mostrar(this); return; }
//
// Perfumeria reads only the codes of six characters and asks for their
// accounts; Clasificacion reads every category and asks for none (its run
// posts a category without an account on the fixed accounts).

#include <QVector>
#include <functional>

#include "interfaces/pos/categorias.h"
#include "interfaces/pos/porcategoria.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

class VerificacionCategorias {
public:
    VerificacionCategorias(Conexion& contable, const Sesion& s, VarianteCategorias v);

    // Shows the categories without an account and answers the dialog's
    // Respuesta (1 accepted).
    std::function<int(const QVector<Categoria>&)> dialogo;
    // Tests: the back office's categories (unset: read from the back
    // office's database).
    std::function<QVector<Categoria>()> leerCategorias;
    // The progress text ("Extrayendo información de Categorias de
    // Inventario...").
    std::function<void(const QString&)> progreso;

    // Success: the posting may go ahead. A refusal: it must not (with the
    // message to show; none when the user refused the dialog).
    Resultado FaltanCuentasCategorias();

    // The back office's categories of the variant, on its own connection.
    QVector<Categoria> categoriasOficina();

private:
    Conexion& c_;
    const Sesion& s_;
    VarianteCategorias v_;
};

// The program's title of the category windows' messages.
QString tituloAplicacion();

} // namespace lib
