#pragma once
// The account map of the product categories (CUENTACONTABLELINEA): one row
// per category of the stores and the head office's back office, with its
// sales account and its returns account. A catalogue shared by every
// company. This header owns the table: the record window "Cuenta Contable
// por Categorias", the missing-accounts dialog and the category postings
// go through it.
//
//   CuentasCategorias m(Conexion::principal());
//   m.guardar(d);                                       // update, else insert
//   m.insertarCuentas(elegidas);                        // the dialog: all or none
//   const MapaCategorias mapa = m.leerMapa();           // the runs: the whole map in memory
//   cuentaVentas(mapa, "PERF01")                        // its sales account, or "" when none
//
// A category has an account when its row names one (not NULL, not blank).
// Category codes are compared normalised (capitals, no trailing blanks) on
// both sides, the store's and the map's.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;

struct CategoriaCuenta {
    QString CodigoLinea;
    QString Nombre;
    std::optional<QString> CodigoContable;               // NULL: none
    std::optional<QString> CodigoContableDevoluciones;   // NULL: none
};

const ListaColumnas<CategoriaCuenta>& columnasCuentaContableLinea();

// The record as the record window shows it: the category, its sales
// account with the account's name (tags C_OB_CodigoLinea, C_OB_Nombre,
// C_OB_Codigo, C_OB_NombreCuenta) and its returns account with its name,
// empty when none (C_NO_CodigoContableDevoluciones,
// C_NO_NombreCuentaDevoluciones).
struct VistaCategoriaCuenta {
    QString CodigoLinea, Nombre, Codigo, NombreCuenta;
    QString CodigoContableDevoluciones, NombreCuentaDevoluciones;
};
const ListaColumnas<VistaCategoriaCuenta>& columnasVistaCategoria();

// The map in memory, by normalised category code.
using MapaCategorias = QHash<QString, CategoriaCuenta>;

// The category's sales (returns) account, trimmed; "" when the category has
// no row or its row names none.
QString cuentaVentas(const MapaCategorias& m, const QString& categoria);
QString cuentaDevoluciones(const MapaCategorias& m, const QString& categoria);

// A category as the back office lists it.
struct Categoria {
    QString Codigo, Nombre;
};

// The categories that still lack a sales account: those without a row in
// the map, or whose row holds a blank account (a row with NULL is a
// category whose sales go to the fixed account, and is not asked for).
// `soloSeis`: only codes of six characters count (the Perfumeria window).
QVector<Categoria> categoriasSinCuenta(const QVector<Categoria>& categorias, const MapaCategorias& m, bool soloSeis);

class CuentasCategorias {
public:
    static constexpr int kLargoCodigo = 20;
    static constexpr int kLargoNombre = 60;

    explicit CuentasCategorias(Conexion& c) : c_(c) {}

    // The record window's save, in one transaction: the name (in capitals),
    // the sales account and the returns account (NULL when blank) of the
    // code's row; a new row when the code has none. A failure: "Registro
    // duplicado!" or "Registros no se guardaron!" with the engine's text.
    Resultado guardar(const VistaCategoriaCuenta& d);
    // True when the code's row was deleted.
    bool eliminar(const QString& codigo);

    // The dialog's accept: one row per category given an account (the
    // others skipped), all in one transaction: a failure writes none and
    // names the category. Returns the outcome; `escritas` the rows written.
    Resultado insertarCuentas(const QVector<CategoriaCuenta>& filas, int* escritas = nullptr);

    // Every row of the map.
    MapaCategorias leerMapa();

    // The record window's statements: every category with an existing sales
    // account by name; the first of them; the one of a code (one value).
    static QString sqlBusqueda();
    static QString sqlPrimero(const Dialecto& d);
    static QString sqlCategoria(const Dialecto& d);

    // The sales accounts a category may take: codes of nine characters
    // beginning "4135", not of consolidation, and the same that are the
    // intercompany account of an active company. The dialog of a branch
    // (`sucursal`) offers its own intercompany account only
    // (`cuentaPorCobrar`, the one value of the statement).
    struct ConsultaCuentas {
        QString sql;
        QStringList valores;
    };
    static ConsultaCuentas sqlCuentasVenta();
    static ConsultaCuentas sqlCuentasVenta(bool sucursal, const QString& cuentaPorCobrar);
    // The returns accounts a category may take: codes of nine characters
    // beginning "4175" (returns on sales), not of consolidation; the same
    // columns as the sales accounts' lookup.
    static ConsultaCuentas sqlCuentasDevolucion();

private:
    Conexion& c_;
};

} // namespace lib
