#pragma once
// The monthly price index (IPC, column Porcentaje) and exchange rate (TRM,
// column Valor): one row per month, shared by every company, written a
// year at a time as twelve rows. A month that any company has adjusted
// with the kind's run (company/controlajuste.h) is locked: its figure is
// shown, and a save that would change it is refused.
//
//   IndicesMensuales t(c, IndicesMensuales::Ipc);
//   AnoIndices a = t.leerAno(2025);                    // twelve months, marks and whether rows exist
//   Resultado r = t.guardar(2025, valores);            // twelve figures, one transaction
//   Decimal p = IndicesMensuales::promedio(valores);   // sum / 12, to the cent
//
// Figures are kept with two decimals (rounded half away from zero).

#include <QString>
#include <QVector>

#include "database/monto.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct MesIndice {
    int mes = 0;
    int ano = 0;
    Decimal valor;
    bool ajustado = false;   // adjusted by some company: locked
};

struct AnoIndices {
    QVector<MesIndice> meses;   // twelve, January first
    bool hayFilas = false;      // the year is stored (else twelve zeros)
};

class IndicesMensuales {
public:
    enum Modo { Ipc = 1, Trm = 2 };

    IndicesMensuales(Conexion& c, Modo modo) : c_(c), modo_(modo) {}

    // The mode a menu node's report mode selects: 1 the index, any other the rate.
    static Modo modoDe(int modoReporte) { return modoReporte == 1 ? Ipc : Trm; }
    QString tabla() const;
    QString columnaValor() const;
    QString tipoAjuste() const;

    AnoIndices leerAno(int ano);
    // Replaces the year's twelve rows with `valores` (January first). A
    // month already adjusted whose figure would change is refused with
    // its name, and nothing is written.
    Resultado guardar(int ano, const QVector<Decimal>& valores);

    static Decimal promedio(const QVector<Decimal>& valores);
    static Decimal redondear(const Decimal& d);

private:
    Conexion& c_;
    Modo modo_;
};

} // namespace lib
