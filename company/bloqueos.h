#pragma once
// Month locks: one PERIODO row of twelve flags per company, head company
// and year (0 open, 1 locked). The data and the save of the month-lock
// window.

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

#include "company/empresas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct FilaBloqueo {
    QString Codigo;
    QString Nombre;
    std::array<int, 12> meses{}; // Enero .. Diciembre: 1 locked, 0 open
};

class BloqueoPeriodos {
public:
    explicit BloqueoPeriodos(Conexion& c) : c_(c) {}

    // Head companies offered: every head company for an administrator,
    // else those of the companies granted to the user.
    QVector<FilaMatriz> matrices(const QString& usuario, bool administrador);

    // Inserts, for every company that has a row for year - 1 and none for
    // the year, an open row for the year (every head company's companies).
    int insertarFaltantes(int ano);

    // The companies of head company `matriz` with a row for the year, the
    // head company first, then its branches by code; for a user who is no
    // administrator only the companies granted to him.
    QVector<FilaBloqueo> cargar(int ano, const QString& matriz, const QString& usuario, bool administrador);

    // The months (1-12) whose cells may be toggled by click: in the current
    // year January to the current month, in any other year all twelve.
    static QVector<int> mesesEditables(int ano, const QDate& hoy);

    // Writes the twelve flags of each row in one transaction; `avance` is
    // told the number of rows done. A database failure rolls back and gives
    // the save message. Rows are keyed by their code, `matriz` and the year.
    Resultado guardar(int ano, const QString& matriz, const QVector<FilaBloqueo>& filas,
                      const std::function<void(int)>& avance = {});

private:
    void escribir(int ano, const QString& matriz, const QVector<FilaBloqueo>& filas, const std::function<void(int)>& avance);

    Conexion& c_;
};

} // namespace lib
