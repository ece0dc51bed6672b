#pragma once
// The companies each user may open (USUARIOEMPRESA). The rules and
// statements of the companies-per-user window, usable without a screen.
//
// A member of SISTEMAS or SUPERGRUPO opens every company at login; the
// lookup of this window offers only the active users with a group other
// than those two.

#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>

#include "services/resultado.h"

namespace lib {

class Conexion;

// One company of the grid, with the user's grant.
struct FilaEmpresaUsuario {
    QString Codigo;
    QString Matriz;       // CodigoMatriz
    QString Nombre;
    int Tipo = 1;         // 1 head company, 0 branch
    QString NombreMatriz; // the head company's name (empty when it has no row)
    bool concedida = false;

    // "MATRIZ", or "SUCURSAL (<head company's name>)".
    QString textoTipo() const;
};

class EmpresasUsuario {
public:
    explicit EmpresasUsuario(Conexion& c) : c_(c) {}

    // The lookup: code, name and status of every active user with a group
    // other than SISTEMAS and SUPERGRUPO; its values.
    static QString sqlBusqueda();
    static QVariantList valoresBusqueda();

    // Every company, head companies first, each with the user's grant
    // (found by company and head-company code).
    QVector<FilaEmpresaUsuario> cargar(const QString& usuario);

    // Replaces the user's grants by these (company, head company) pairs in
    // one transaction; `progreso` hears the number of each row written. A
    // failure gives the database's own text.
    Resultado guardar(const QString& usuario, const QVector<QPair<QString, QString>>& concedidas,
                      const std::function<void(int)>& progreso = {});

private:
    Conexion& c_;
};

} // namespace lib
