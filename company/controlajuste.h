#pragma once
// What the monthly adjustment runs have done: CONTROLAJUSTE, the months
// each company has adjusted by kind ('IPC' inflation adjustment with
// depreciation, 'TRM' exchange difference; services/codigos.h tipo_ajuste),
// and MOVAJUSTEDEPRECACTIVOFIJO, each asset's figures of a processed month.
// Keys: one row per company, month and kind; one per company, asset and
// day of the processed month (one a month: the run writes one day).
// The adjustment runs write them; every reader asks here.
//
//   ControlAjuste a(c);
//   if (auto m = a.ultimoMesAjustado(empresa, matriz, tipo_ajuste::inflacion()))
//       proponer(m->siguiente());
//   a.mesesAjustados(ano, tipo_ajuste::cambio());        // by any company: locked in the rate tables
//   a.mesesDepreciados(empresa, matriz, serial);          // the asset's processed months
//
// The column order of both tables is the company transfer's.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

#include "database/columnas.h"
#include "database/monto.h"

namespace lib {

class Conexion;

struct DatosControlAjuste {
    QString Empresa;
    QString Matriz;
    int Ano = 0;
    int Mes = 0;
    QString TipoAjuste;
};
const ListaColumnas<DatosControlAjuste>& columnasControlAjuste();

struct DatosMovAjusteDeprec {
    QString Empresa;
    QString Matriz;
    QString Serial;
    QDate Fecha;
    Monto ValorRealHistorico;
    Monto AjusteAcumulado;
    Monto AjustadoMesAnterior;
    Decimal IPC;
    Monto Ajuste;
    Monto ValorRealAjustado;
    Monto Depreciacion;
    Monto DepreciacionAjustar;
    Monto AjusteDepreciacion;
    Monto DepreciacionAcumulada;
};
const ListaColumnas<DatosMovAjusteDeprec>& columnasMovAjusteDeprec();

// A month of a year.
struct MesAno {
    int ano = 0;
    int mes = 0;
    MesAno siguiente() const { return mes == 12 ? MesAno{ano + 1, 1} : MesAno{ano, mes + 1}; }
    bool operator==(const MesAno&) const = default;
};

class ControlAjuste {
public:
    explicit ControlAjuste(Conexion& c) : c_(c) {}

    // The company's latest month adjusted of the kind; nullopt when none.
    std::optional<MesAno> ultimoMesAjustado(const QString& empresa, const QString& matriz, const QString& tipo);
    bool estaAjustado(const QString& empresa, const QString& matriz, MesAno mes, const QString& tipo);
    // The months (1-12) of the year that any company has adjusted of the kind.
    QSet<int> mesesAjustados(int ano, const QString& tipo);
    // The months an asset has been processed by the depreciation run.
    int mesesDepreciados(const QString& empresa, const QString& matriz, const QString& serial);
    // Undoes the company's inflation adjustment of a month: its assets'
    // rows of the month and its 'IPC' control row. Runs in the caller's
    // transaction.
    void borrarAjusteDelMes(const QString& empresa, const QString& matriz, MesAno mes);
    // Frees the company's month of the kind (its control row goes), so the
    // run can do it again. Runs in the caller's transaction.
    void borrarControlDelMes(const QString& empresa, const QString& matriz, MesAno mes, const QString& tipo);

    // The writes of the adjustment runs, in the run's transaction: the
    // month's control row of the kind (a month already recorded is refused
    // by the key: ErrorBD Duplicado), and the assets' rows of the month.
    void registrarMes(const QString& empresa, const QString& matriz, MesAno mes, const QString& tipo);
    qint64 escribirFilasActivos(const QVector<DatosMovAjusteDeprec>& filas);
    // Every asset's latest row dated before `antesDe`, by serial (one read
    // for the whole run); an asset without one is absent.
    QHash<QString, DatosMovAjusteDeprec> ultimasFilasActivos(const QString& empresa, const QString& matriz,
                                                             const QDate& antesDe);

private:
    Conexion& c_;
};

} // namespace lib
