/*
 * Fills the head office's CATEGORIAS table with demonstration product categories, over a second
 * connection whose settings are read from the accounting database. Existing rows are left alone,
 * so the tool can be run again on the same installation.
 */
#include "interfaces/pos/categoriasdemo.h"

#include <QList>
#include <QPair>

#include "database/conexion.h"
#include "database/dialecto.h"
#include "interfaces/conexionhermana.h"
#include "interfaces/pos/basetienda.h"

namespace lib {

QString cargarCategoriasDemo(Conexion& contable)
{
    const AjustesHermana a = leerAjustesHermana(contable, SistemaHermano::Ozmar);
    // Without a database name there is nothing to connect to, so the explanation is returned as
    // ordinary text before a connection is opened.
    if (a.baseDatos.trimmed().isEmpty())
        return QStringLiteral("La empresa matriz no tiene base de datos de la casa matriz (Ozmar): cree primero la de "
                              "demostración con libranta-oficina-demo para probar las interfaces por categoría.");
    Conexion oficina(QStringLiteral("oficina_categorias_demo"));
    abrirHermana(oficina, a, contable);
    QList<QPair<QString, QString>> categorias = categoriasDemoTienda();
    categorias << QPair<QString, QString>{QStringLiteral("FRAG01"), QStringLiteral("FRAGANCIAS")}
               << QPair<QString, QString>{QStringLiteral("MAQU01"), QStringLiteral("MAQUILLAJE")};
    Transaccion t(oficina);
    oficina.ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS CATEGORIAS (Codigo VARCHAR(20) NOT NULL PRIMARY KEY, "
                                    "Nombre VARCHAR(60) NOT NULL)"));
    // Adds up what each insert returns, so the message counts the categories that were missing,
    // not the length of the list.
    int n = 0;
    for (const auto& [codigo, nombre] : categorias)
        n += oficina.ejecutar(oficina.dialecto().insertarSiFalta(QStringLiteral("CATEGORIAS"), QStringLiteral("Codigo, Nombre"),
                                                                 QStringLiteral("?, ?"), QStringLiteral("Codigo")),
                              {codigo, nombre});
    // The transaction lives on oficina, so it has to be confirmed before that connection is
    // closed.
    t.confirmar();
    oficina.cerrar();
    return QStringLiteral("%1 categorías de productos agregadas a la casa matriz (%2).").arg(n).arg(a.baseDatos);
}

} // namespace lib
