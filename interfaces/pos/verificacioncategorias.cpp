/*
 * Decides whether a category posting may start, by comparing the back office's categories with the
 * account map of the accounting database. FaltanCuentasCategorias drives the check: settings
 * guard, both reads, comparison, then the dialog, in a loop that ends only by returning a result.
 * categoriasOficina supplies the list unless a reader function was set. The connection and the
 * session are held by reference, so both must outlive the object.
 */
#include "interfaces/pos/verificacioncategorias.h"

#include <QCoreApplication>

#include "database/conexion.h"
#include "interfaces/conexionhermana.h"
#include "interfaces/corrida.h"
#include "services/cifrado.h"
#include "services/sesion.h"

namespace lib {

QString tituloAplicacion()
{
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Libranta") : QCoreApplication::applicationName();
}

VerificacionCategorias::VerificacionCategorias(Conexion& contable, const Sesion& s, VarianteCategorias v)
    : c_(contable), s_(s), v_(v)
{
}

QVector<Categoria> VerificacionCategorias::categoriasOficina()
{
    AjustesHermana a;
    a.servidor = s_.ServidorOzmarActual.trimmed();
    a.baseDatos = s_.BaseDatosOzmarActual.trimmed();
    a.usuario = s_.UsuarioOzmarActual;
    a.claveCifrada = s_.PasswordOzmarActual;
    Conexion oficina(QStringLiteral("oficina_categorias"));
    abrirHermana(oficina, a, c_);
    Paso paso(QStringLiteral("leyendo las categorías del inventario de la casa matriz"));
    QString sql = QStringLiteral("SELECT Codigo, Nombre FROM CATEGORIAS");
    // The database filters on the stored code, before the trimming below: 120304 passes, 1203 does
    // not.
    if (v_ == VarianteCategorias::Perfumeria)
        sql += QStringLiteral(" WHERE LENGTH(Codigo) = 6");
    const Recordset r = oficina.consultar(sql);
    QVector<Categoria> l;
    l.reserve(r.cantidad());
    const int codigo = r.indiceColumna(QStringLiteral("Codigo"));
    const int nombre = r.indiceColumna(QStringLiteral("Nombre"));
    for (int i = 0; i < r.cantidad(); ++i)
        l.push_back({r.texto(i, codigo).trimmed(), r.texto(i, nombre).trimmed()});
    oficina.cerrar();
    return l;
}

Resultado VerificacionCategorias::FaltanCuentasCategorias()
{
    for (;;) {
        if (s_.BaseDatosOzmarActual.trimmed().isEmpty())
            return Resultado::aviso(QStringLiteral("No es posible realizar conexión a la Base de Datos Ozmar Casa Matriz \r"
                                                   "a fin realizar la verificación de las cuentas contables de las "
                                                   "categorias. Por favor verifique."));
        // Declared inside the loop, so each pass reads both sides afresh and sees accounts added
        // since the dialog was accepted.
        QVector<Categoria> categorias;
        MapaCategorias mapa;
        try {
            if (progreso)
                progreso(QStringLiteral("Extrayendo información de Categorias de Inventario..."));
            categorias = leerCategorias ? leerCategorias() : categoriasOficina();
            mapa = CuentasCategorias(c_).leerMapa();
        } catch (const ErrorBD& e) {
            return falloCorrida(e);
        } catch (const ErrorCifrado& e) {
            return Resultado::error(QString::fromUtf8(e.what()), tituloAplicacion());
        }
        // An empty list counts as a failed read, not as nothing missing. The test comes before the
        // variant's early exit, so Clasificacion is refused here too.
        if (categorias.isEmpty())
            return Resultado::error(QStringLiteral("No es posible obtener información sobre la Categorización del Inventario"),
                                    tituloAplicacion());
        // Clasificacion asks for nothing: its run posts a category without
        // an account on the fixed accounts.
        if (v_ == VarianteCategorias::Clasificacion)
            return Resultado::exito();
        const QVector<Categoria> faltan = categoriasSinCuenta(categorias, mapa, true);
        if (faltan.isEmpty())
            return Resultado::exito();
        // With no dialog set, missing accounts refuse the posting; the short circuit also avoids
        // calling an empty std::function, which would throw. Only the answer 1 starts another
        // pass.
        if (!dialogo || dialogo(faltan) != 1) {
            if (progreso)
                progreso(QString());
            return Resultado::sinEfecto();
        }
    }
}

} // namespace lib
