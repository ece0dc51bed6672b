#pragma once
// Saving, changing and deleting a line of the pending voucher: what
// "Guardar" and "Eliminar" of the journal-entry window write.
//
// A new line writes, in one transaction, its fixed-asset statement, its
// row (or one row per cost centre of the account, all in the group of the
// first), its ISLR and IVA withholding rows and, on an intercompany
// account of a group of several companies, its mirror row in
// CONSOLIDACION for the other company. A changed line rewrites its group
// in place (split rows re-spread, withholding rows inserted, updated or
// removed, mirror rows updated). A deletion removes the group, its
// counterpart rows, and undoes what the line did to the asset register.
// Line numbers are read inside the transaction just before each insert.
//
// No window is ever shown inside the transaction: the foreign-currency
// values and the branch that receives the mirror row are asked before it
// begins; the counterpart editor and the reload come after the commit.
// The rows themselves come from the line rules (journal/reglas).
//
//   GuardarLinea g(modelo, DialogosLinea::deVentanas(ventana));
//   modelo.interaccion().guardarLinea = [&](ModeloRegistro&) { return g.guardar(); };
//   Resultado r = g.eliminar();

#include <QString>
#include <functional>
#include <optional>

#include "database/monto.h"
#include "services/resultado.h"

class QWidget;

namespace lib {

class ModeloRegistro;

// The dialogs a save uses; tests answer them.
struct DialogosLinea {
    // frmAjusteDifCambio: the line's value in US dollars and its rate,
    // changed in place.
    std::function<void(Monto& valorUS, Decimal& trm)> monedaExtranjera;
    // frmCargarSucursal: the branch chosen, or nullopt when none was.
    std::function<std::optional<QString>(const QString& matriz, const QString& propuesta)> elegirSucursal;
    // The counterpart editor for the target company and the saved line's
    // group (frmConsolidacion through the window registry; nothing while
    // no window of that name is registered).
    std::function<void(const QString& empresaDestino, int lineaRegistro)> abrirConsolidacion;

    static DialogosLinea deVentanas(QWidget* padre);
};

// Opens the counterpart editor by name: sets its EmpresaDestino and
// LineaRegistro properties, loads it and shows it modally.
void AbrirConsolidacion(const QString& empresaDestino, int lineaRegistro);

class GuardarLinea {
public:
    GuardarLinea(ModeloRegistro& m, DialogosLinea d);

    // The save of the line in the editor (edit state 1 new, 2 changed;
    // anything else writes nothing), after the model's checks. On success
    // the grid, totals and editor are reloaded and browsing again; a
    // refusal before the transaction leaves the editor as it was; a
    // failure rolls back, tells its own text and leaves the line editable.
    // A changed distribution of cost centres rolls back and returns to
    // browsing with its message.
    Resultado guardar();

    // "Eliminar": the group of the grid's current line, after the
    // question. Edit state 3 while it runs, 0 after.
    Resultado eliminar();

    // The values of one save, read from the editor before anything is
    // written.
    struct Estado;

private:
    ModeloRegistro& m_;
    DialogosLinea d_;
};

} // namespace lib
