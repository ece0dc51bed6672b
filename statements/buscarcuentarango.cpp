/*
 * Turns the text of a range box into a prefix search on the chart of accounts and puts the chosen
 * code back into the box. The statement and its values are built without touching the box, so an
 * injected list and the default catalogue receive the same search.
 */
#include "statements/buscarcuentarango.h"

#include <QLineEdit>

#include "database/conexion.h"
#include "shell/protocolo.h"
#include "statements/reglasventana.h"

namespace lib::estados {

ConsultaBusqueda consultaCuentaRango(const QString& texto)
{
    const QString t = normalizarCodigo(texto.trimmed());
    ConsultaBusqueda q;
    q.sql = QStringLiteral("SELECT Codigo, Nombre, CASE WHEN EsPadre = 0 THEN 1 ELSE 0 END AS Status FROM CUENTACONTABLE ");
    if (!t.isEmpty()) {
        // If normalizarCodigo leaves "11" as typed, the bound value is "11%".
        q.sql += QStringLiteral("WHERE Codigo LIKE ? ");
        q.valores << t + QLatin1Char('%');
    }
    q.sql += QStringLiteral("ORDER BY Codigo");
    q.valores << QStringLiteral("SinMsj");
    return q;
}

bool BuscarCuentaRango(QLineEdit* campo, const ListaBusqueda& lista)
{
    const ConsultaBusqueda q = consultaCuentaRango(campo->text());
    const QStringList elegida = lista ? lista(q.sql, q.valores) : Protocolo::principal().mostrarCatalogo(q.sql, q.valores);
    if (!elegida.isEmpty() && !elegida.first().isEmpty()) {
        campo->setText(elegida.first());
        campo->setFocus();
        moverFocoSiguiente(campo);
        return true;
    }
    campo->setFocus();
    campo->selectAll();
    return false;
}

} // namespace lib::estados
