/*
 * Decides whether a typed month and year may become the working period. validarPeriodo turns the
 * texts into numbers, then compares them with today, the company's last closing and the year's
 * PERIODO row; the first check that fails gives the answer. Only the last step fills the month and
 * year of the result.
 */
#include "shell/periodo.h"

#include "database/conexion.h"
#include "services/meses.h"

namespace lib {

namespace {

bool esNumero(const QString& t, int& n)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    // QChar::isDigit also accepts digits of other scripts, hence the ASCII limit. Signs fail here
    // too, and a figure too large for int fails in toInt.
    for (QChar ch : s)
        if (!ch.isDigit() || ch.unicode() > 127)
            return false;
    bool ok = false;
    n = s.toInt(&ok);
    return ok;
}

ResultadoPeriodo rechazo(const QString& mensaje, ResultadoPeriodo::Foco foco = ResultadoPeriodo::NingunFoco,
                         bool seleccionar = false)
{
    ResultadoPeriodo r;
    r.mensaje = mensaje;
    r.foco = foco;
    r.seleccionar = seleccionar;
    return r;
}


} // namespace

bool MesBloqueado(Conexion& c, const QString& empresa, const QString& matriz, int ano, int mes)
{
    // Checked first because the month picks the column name put into the SQL.
    if (mes < 1 || mes > 12)
        return false;
    return c.valor(QStringLiteral("SELECT %1 FROM PERIODO WHERE Empresa = ? AND Matriz = ? AND Ano = ?").arg(NombreMes(mes)),
                   {normalizarCodigo(empresa), normalizarCodigo(matriz), ano})
               .toInt() == 1;
}

ResultadoPeriodo validarPeriodo(Conexion& c, const QString& empresa, const QString& matriz, const QString& mesTexto,
                                const QString& anoTexto, bool esAdministrador, const QDate& hoy)
{
    if (mesTexto.trimmed().isEmpty() || anoTexto.trimmed().isEmpty())
        return rechazo(QStringLiteral("¡El campo no debe estar vacio!"),
                       mesTexto.trimmed().isEmpty() ? ResultadoPeriodo::FocoMes : ResultadoPeriodo::FocoAno);
    int mes = 0, ano = 0;
    const bool mesOk = esNumero(mesTexto, mes);
    const bool anoOk = esNumero(anoTexto, ano);
    if (!mesOk || !anoOk)
        return rechazo(QStringLiteral("¡Campo debe ser tipo numerico!"),
                       !mesOk ? ResultadoPeriodo::FocoMes : ResultadoPeriodo::FocoAno, true);
    // With today in May 2024, 6/2024 is refused while 12/2023 goes on.
    if (ano > hoy.year() || (ano == hoy.year() && mes > hoy.month()))
        return rechazo(QStringLiteral("¡Periodo invalido!"));

    const Recordset emp = c.consultar(QStringLiteral("SELECT Ano FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                                      {normalizarCodigo(empresa), normalizarCodigo(matriz)});
    if (emp.vacio())
        return rechazo(QString());
    // A closing in 2022 refuses 2022 and 2021 but lets 2023 through; a null year refuses nothing.
    if (!emp.esNulo(QStringLiteral("Ano")) && emp.entero(QStringLiteral("Ano")) >= ano)
        return rechazo(QStringLiteral("¡No puede cambiar al periodo seleccionado! El cierre se realizo en ese periodo!"));

    const Recordset per = c.consultar(QStringLiteral("SELECT * FROM PERIODO WHERE Empresa = ? AND Matriz = ? AND Ano = ?"),
                                      {normalizarCodigo(empresa), normalizarCodigo(matriz), ano});
    if (per.vacio())
        return rechazo(QStringLiteral("¡Periodo invalido!"));
    // A month such as 0, or 13 of a past year, gets this far and must stop before NombreMes picks
    // a column.
    if (mes < 1 || mes > 12)
        return rechazo(QString());
    if (per.entero(NombreMes(mes)) == 1 && !esAdministrador)
        return rechazo(mensajePeriodoBloqueado());

    ResultadoPeriodo r;
    r.aceptado = true;
    r.mes = mes;
    r.ano = ano;
    return r;
}

} // namespace lib
