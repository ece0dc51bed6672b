/*
 * Builds the SQL text and its bound values side by side, so each placeholder added to the select
 * list has its value appended in the same position. reporteTablas is a narrow front for
 * reporteCatalogo, passing one column and fixed filler for the rest.
 */
#include "reports/listadocatalogo.h"

#include "services/sesion.h"

namespace lib {

SentenciaReporte reporteCatalogo(const Sesion& s, const QString& titulo, const QString& codigo,
                                 const QVector<ColumnaCatalogo>& columnas, const QString& desde, const QString& relleno)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo() + QStringLiteral(", ") + textoLibre(60) +
            QStringLiteral(" AS Titulo, ") + codigo;
    r.parametros = valoresEncabezadoLargo(s);
    r.parametros << titulo;
    for (int i = 0; i < columnas.size(); ++i) {
        // The arg call applies to the literal alone, so a percent sign in the column's own SQL
        // stays as it is; with i = 0 the alias is Etiqueta1.
        r.sql += QStringLiteral(", ") + textoLibre(30) + QStringLiteral(" AS Etiqueta%1, ").arg(i + 1) + columnas[i].valor;
        r.parametros << columnas[i].etiqueta;
    }
    if (!relleno.isEmpty())
        r.sql += QStringLiteral(", ") + relleno;
    r.sql += QStringLiteral(", ") + textoLibre(12) + QStringLiteral(" AS NombreIDEmpresa ") + desde;
    r.parametros << s.EtiquetaIDEmpresa;
    return r;
}

SentenciaReporte reporteTablas(const Sesion& s, const QString& titulo, const QString& codigo, const ColumnaCatalogo& columna,
                               const QString& desde)
{
    return reporteCatalogo(s, titulo, codigo, {columna}, desde,
                           QStringLiteral("'' AS Etiqueta2, 0 AS Valor2, '' AS Etiqueta3, 0 AS Valor3, '' AS Etiqueta4, "
                                          "'' AS Valor4, 0 AS Valor5"));
}

} // namespace lib
