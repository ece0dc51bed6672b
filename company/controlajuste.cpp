/*
 * Keeps track of which months have been adjusted per company and adjustment type, and stores the
 * monthly depreciation rows of each asset. A CONTROLAJUSTE row marks a month as done, while
 * MOVAJUSTEDEPRECACTIVOFIJO holds the figures. To redo a month, borrarAjusteDelMes clears both,
 * then escribirFilasActivos and registrarMes write them again. Nothing here opens a transaction or
 * catches ErrorBD, so the caller must group the steps and handle failures.
 */
#include "company/controlajuste.h"

#include "database/conexion.h"
#include "database/dialecto.h"
#include "services/codigos.h"

namespace lib {

const ListaColumnas<DatosControlAjuste>& columnasControlAjuste()
{
    using L = ListaColumnas<DatosControlAjuste>;
    using D = DatosControlAjuste;
    // All five columns are keys and there is no data column: the existence of the row is the whole
    // information.
    static const L l(QStringLiteral("CONTROLAJUSTE"), {
                                                          L::clave("Empresa", &D::Empresa),
                                                          L::clave("Matriz", &D::Matriz),
                                                          L::clave("Ano", &D::Ano),
                                                          L::clave("Mes", &D::Mes),
                                                          L::clave("TipoAjuste", &D::TipoAjuste),
                                                      });
    return l;
}

const ListaColumnas<DatosMovAjusteDeprec>& columnasMovAjusteDeprec()
{
    using L = ListaColumnas<DatosMovAjusteDeprec>;
    using D = DatosMovAjusteDeprec;
    // The key includes Fecha, so an asset has one row per date and its history builds up. The
    // campo columns carry the figures of that date.
    static const L l(QStringLiteral("MOVAJUSTEDEPRECACTIVOFIJO"),
                     {
                         L::clave("Empresa", &D::Empresa),
                         L::clave("Matriz", &D::Matriz),
                         L::clave("Serial", &D::Serial),
                         L::clave("Fecha", &D::Fecha),
                         L::campo("ValorRealHistorico", &D::ValorRealHistorico),
                         L::campo("AjusteAcumulado", &D::AjusteAcumulado),
                         L::campo("AjustadoMesAnterior", &D::AjustadoMesAnterior),
                         L::campo("IPC", &D::IPC),
                         L::campo("Ajuste", &D::Ajuste),
                         L::campo("ValorRealAjustado", &D::ValorRealAjustado),
                         L::campo("Depreciacion", &D::Depreciacion),
                         L::campo("DepreciacionAjustar", &D::DepreciacionAjustar),
                         L::campo("AjusteDepreciacion", &D::AjusteDepreciacion),
                         L::campo("DepreciacionAcumulada", &D::DepreciacionAcumulada),
                     });
    return l;
}

std::optional<MesAno> ControlAjuste::ultimoMesAjustado(const QString& empresa, const QString& matriz, const QString& tipo)
{
    // Sorting by year and then month picks the latest pair as a whole. With 2024-12 and 2025-01
    // stored the result is 2025-01, whereas separate maxima would give 2025-12, which does not
    // exist. The dialect supplies the row limit.
    const Recordset r = c_.consultar(QStringLiteral("SELECT Ano, Mes FROM CONTROLAJUSTE WHERE Empresa = ? AND Matriz = ? "
                                                    "AND TipoAjuste = ? ORDER BY Ano DESC, Mes DESC")
                                         + c_.dialecto().limite(1),
                                     {normalizarCodigo(empresa), normalizarCodigo(matriz), tipo});
    // No row means that nothing of this type was ever recorded for the company, which callers must
    // tell apart from a real month.
    if (r.vacio())
        return std::nullopt;
    return MesAno{int(r.entero(QStringLiteral("Ano"))), int(r.entero(QStringLiteral("Mes")))};
}

bool ControlAjuste::estaAjustado(const QString& empresa, const QString& matriz, MesAno mes, const QString& tipo)
{
    // The type is bound exactly as given, unlike the two codes, so it must be spelled as
    // registrarMes stored it.
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM CONTROLAJUSTE WHERE Empresa = ? AND Matriz = ? AND Ano = ? "
                                   "AND Mes = ? AND TipoAjuste = ?"),
                    {normalizarCodigo(empresa), normalizarCodigo(matriz), mes.ano, mes.mes, tipo})
               .toLongLong() > 0;
}

QSet<int> ControlAjuste::mesesAjustados(int ano, const QString& tipo)
{
    // There is no company filter: a month is in the set as soon as one company has it recorded.
    // Use estaAjustado for a single company.
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT DISTINCT Mes FROM CONTROLAJUSTE WHERE Ano = ? AND TipoAjuste = ?"), {ano, tipo});
    QSet<int> meses;
    for (int f = 0; f < r.cantidad(); ++f)
        meses.insert(r.valor(f, 0).toInt());
    return meses;
}

int ControlAjuste::mesesDepreciados(const QString& empresa, const QString& matriz, const QString& serial)
{
    // Counts stored rows, not calendar months, so the result equals months only while each asset
    // gets one row per month. The serial is trimmed but not normalised.
    return int(c_.valor(QStringLiteral("SELECT COUNT(*) FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND Matriz = ? "
                                       "AND Serial = ?"),
                        {normalizarCodigo(empresa), normalizarCodigo(matriz), serial.trimmed()})
                   .toLongLong());
}

void ControlAjuste::borrarAjusteDelMes(const QString& empresa, const QString& matriz, MesAno mes)
{
    // The month is deleted as a half-open range, which needs no month length: for December 2024 it
    // runs from 2024-12-01 up to but excluding 2025-01-01, as addMonths carries into the next
    // year.
    const QDate primero(mes.ano, mes.mes, 1);
    const QString e = normalizarCodigo(empresa), m = normalizarCodigo(matriz);
    c_.ejecutar(QStringLiteral("DELETE FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Fecha >= ? "
                               "AND Fecha < ?"),
                {e, m, primero, primero.addMonths(1)});
    // Removes only the inflation mark; marks of other types for the same month stay. Both deletes
    // belong together: figures removed with the mark left behind would make estaAjustado report a
    // month that has no rows.
    borrarControlDelMes(e, m, mes, tipo_ajuste::inflacion());
}

void ControlAjuste::borrarControlDelMes(const QString& empresa, const QString& matriz, MesAno mes, const QString& tipo)
{
    c_.ejecutar(QStringLiteral("DELETE FROM CONTROLAJUSTE WHERE Empresa = ? AND Matriz = ? AND Ano = ? AND Mes = ? "
                               "AND TipoAjuste = ?"),
                {normalizarCodigo(empresa), normalizarCodigo(matriz), mes.ano, mes.mes, tipo});
}

void ControlAjuste::registrarMes(const QString& empresa, const QString& matriz, MesAno mes, const QString& tipo)
{
    // Inserts without looking for an existing mark, so a month being redone needs its old one
    // deleted first.
    columnasControlAjuste().insertar(c_, {normalizarCodigo(empresa), normalizarCodigo(matriz), mes.ano, mes.mes, tipo});
}

qint64 ControlAjuste::escribirFilasActivos(const QVector<DatosMovAjusteDeprec>& filas)
{
    // An empty batch returns 0 without touching the database. Rows are written as given, so the
    // caller must fill in Empresa and Matriz already normalised, or the queries here will not find
    // them.
    return filas.isEmpty() ? 0 : columnasMovAjusteDeprec().insertarLote(c_, filas);
}

QHash<QString, DatosMovAjusteDeprec> ControlAjuste::ultimasFilasActivos(const QString& empresa, const QString& matriz,
                                                                         const QDate& antesDe)
{
    const ListaColumnas<DatosMovAjusteDeprec>& l = columnasMovAjusteDeprec();
    const QString e = normalizarCodigo(empresa), m = normalizarCodigo(matriz);
    // The inner query finds each serial's last date before antesDe and the outer one fetches the
    // full row for that pair. With rows of 31 January, 29 February and 31 March and a limit of 1
    // March, the February row is returned. Both levels filter by company, because serials may
    // repeat between companies, so the two codes are bound twice.
    Recordset r = c_.consultar(QStringLiteral("SELECT %1 FROM MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND Matriz = ? "
                                              "AND (Serial, Fecha) IN (SELECT Serial, MAX(Fecha) FROM "
                                              "MOVAJUSTEDEPRECACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Fecha < ? "
                                              "GROUP BY Serial)")
                                   .arg(l.listaSelect()),
                               {e, m, e, m, antesDe});
    QHash<QString, DatosMovAjusteDeprec> v;
    v.reserve(r.cantidad());
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
        DatosMovAjusteDeprec d;
        // The same column list produced the select list and reads the row, so the two cannot drift
        // apart when a column is added.
        l.leerFila(r, d);
        // The key is the trimmed serial, so look up with trimmed text; the row itself keeps Serial
        // as read. An asset with no row before the limit is absent from the result.
        v.insert(d.Serial.trimmed(), d);
    }
    return v;
}

} // namespace lib
