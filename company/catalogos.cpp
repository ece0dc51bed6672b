#include "company/catalogos.h"

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"

namespace lib {

namespace {
void mostrarFallo(const ErrorBD& e) { msgInformacion(mensajeGuardar(e)); }
} // namespace

// ---------------------------------------------------------------- centres

bool CentrosCosto::guardar(const QString& codigo, const QString& nombre, bool nuevo)
{
    const QString k = normalizarCodigo(codigo);
    try {
        if (nuevo) {
            c_.ejecutar(QStringLiteral("INSERT INTO CENTROCOSTO (Codigo, Nombre) VALUES (?, ?)"), {k, nombre.toUpper()});
            return true;
        }
        if (c_.ejecutar(QStringLiteral("UPDATE CENTROCOSTO SET Nombre = ? WHERE Codigo = ? AND Codigo <> '*'"),
                        {nombre.toUpper(), k}) == 1)
            return true;
        msgInformacion(QStringLiteral("Registros no se guardaron!"));
        return false;
    } catch (const ErrorBD& e) {
        mostrarFallo(e);
        return false;
    }
}

bool CentrosCosto::eliminar(const QString& codigo)
{
    try {
        return c_.ejecutar(QStringLiteral("DELETE FROM CENTROCOSTO WHERE Codigo = ? AND Codigo <> '*'"),
                           {normalizarCodigo(codigo)}) > 0;
    } catch (const ErrorBD&) {
        return false;
    }
}

QString CentrosCosto::sqlListado()
{
    return QStringLiteral("SELECT Codigo, Nombre FROM CENTROCOSTO WHERE Codigo <> '*' ORDER BY Codigo");
}

SentenciaReporte CentrosCosto::reporte(const Sesion& s)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo() + QStringLiteral(", ") + textoLibre(60) +
            QStringLiteral(" AS Titulo, Codigo, ") + textoLibre(30) +
            QStringLiteral(" AS Etiqueta1, Nombre AS Valor1, '' AS Etiqueta2, 0 AS Valor2, '' AS Etiqueta3, 0 AS Valor3, "
                           "'' AS Etiqueta4, '' AS Valor4, 0 AS Valor5, ") +
            textoLibre(12) + QStringLiteral(" AS NombreIDEmpresa FROM CENTROCOSTO WHERE Codigo <> '*' ORDER BY Codigo");
    r.parametros = valoresEncabezadoLargo(s);
    r.parametros << QStringLiteral("CENTROS DE COSTOS") << QStringLiteral("Nombre") << s.EtiquetaIDEmpresa;
    return r;
}

// ------------------------------------------------------------ value lists

QStringList TablaValores::listas()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT DISTINCT IdTabla FROM TABLA_VALORES ORDER BY IdTabla"));
    QStringList v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v << r.texto(QStringLiteral("IdTabla"));
    return v;
}

int TablaValores::siguienteCodigo(const QString& lista)
{
    const QVariant v = c_.valor(QStringLiteral("SELECT MAX(%1) FROM TABLA_VALORES WHERE IdTabla = ?")
                                    .arg(c_.dialecto().textoAEntero(QStringLiteral("Codigo"))),
                                {normalizarCodigo(lista.trimmed())});
    return (v.isValid() && !v.isNull() ? v.toInt() : 0) + 1;
}

bool TablaValores::guardar(const QString& lista, const QString& codigo, const QString& descripcion, bool nuevo)
{
    const QString id = normalizarCodigo(lista.trimmed());
    const QString k = codigo.trimmed();
    bool esNumero = false;
    const qlonglong n = k.toLongLong(&esNumero);
    if (id.isEmpty()) {
        msgExclamacion(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("Error"));
        return false;
    }
    if (!esNumero || n < 0 || k.contains(QLatin1Char('+')) || k.contains(QLatin1Char('-'))) {
        msgExclamacion(QStringLiteral("¡El campo debe ser tipo númerico!"), QStringLiteral("Error"));
        return false;
    }
    const QString d = descripcion.trimmed().toUpper();
    try {
        if (nuevo) {
            c_.ejecutar(QStringLiteral("INSERT INTO TABLA_VALORES (IdTabla, Codigo, Descripcion) VALUES (?, ?, ?)"),
                        {id, QString::number(n), d});
            return true;
        }
        if (c_.ejecutar(QStringLiteral("UPDATE TABLA_VALORES SET Descripcion = ? WHERE IdTabla = ? AND Codigo = ?"), {d, id, k}) == 1)
            return true;
        msgInformacion(QStringLiteral("Registros no se guardaron!"));
        return false;
    } catch (const ErrorBD& e) {
        mostrarFallo(e);
        return false;
    }
}

bool TablaValores::eliminar(const QString& lista, const QString& codigo)
{
    try {
        return c_.ejecutar(QStringLiteral("DELETE FROM TABLA_VALORES WHERE IdTabla = ? AND Codigo = ?"),
                           {normalizarCodigo(lista.trimmed()), codigo.trimmed()}) > 0;
    } catch (const ErrorBD&) {
        return false;
    }
}

QString TablaValores::sqlListado(const Dialecto& d)
{
    return QStringLiteral("SELECT IdTabla, Codigo, Descripcion FROM TABLA_VALORES ORDER BY IdTabla DESC, %1")
        .arg(d.textoAEntero(QStringLiteral("Codigo")));
}

} // namespace lib
