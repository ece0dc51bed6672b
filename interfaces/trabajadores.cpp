/*
 * Turns payroll employees into third parties for accounting. leerTrabajadores reads the whole
 * Trabajador table once and keeps one record per requested cédula; terceroDeTrabajador then maps a
 * record, whose code is built on demand from nationality, cédula and digit.
 */
#include "interfaces/trabajadores.h"

#include "database/conexion.h"
#include "interfaces/filashermana.h"
#include "interfaces/lineas.h"

namespace lib {

QString FichaTrabajador::codigo() const { return codigoTrabajador(nacionalidad, cedula, digitoControl); }

QHash<QString, FichaTrabajador> leerTrabajadores(Conexion& nomina, const QSet<QString>& cedulas)
{
    QHash<QString, FichaTrabajador> fichas;
    if (cedulas.isEmpty())
        return fichas;
    Paso paso(QStringLiteral("leyendo los trabajadores de la nómina"));
    const FilasHermana r(nomina.consultar(
        QStringLiteral("SELECT Cedula, Nombre, Apellido, Direccion, Nacionalidad, DigitoControl FROM Trabajador")));
    for (int i = 0; i < r.cantidad(); ++i) {
        // The filter runs here and not in the SQL because the requested keys are in claveCedula
        // form.
        const QString clave = claveCedula(r.valor(i, "Cedula").toString());
        if (!cedulas.contains(clave))
            continue;
        FichaTrabajador f;
        f.cedula = clave;
        f.nombre = r.texto(i, "Nombre");
        f.apellido = r.texto(i, "Apellido");
        f.direccion = r.texto(i, "Direccion");
        f.nacionalidad = r.texto(i, "Nacionalidad");
        const QVariant digito = r.valor(i, "DigitoControl");
        f.conDigito = !digito.isNull();
        f.digitoControl = f.conDigito ? digito.toString().trimmed() : QString();
        auto it = fichas.find(clave);
        if (it == fichas.end())
            fichas.insert(clave, f);
        else if (f.conDigito && (!it->conDigito || it->digitoControl < f.digitoControl))
            *it = f;
    }
    return fichas;
}

DatosTercero terceroDeTrabajador(const FichaTrabajador& f)
{
    DatosTercero d;
    d.Codigo = f.codigo();
    // Trimming removes the joining blank when either name is empty.
    d.Nombre = (f.apellido + QLatin1Char(' ') + f.nombre).trimmed();
    d.Direccion = f.direccion;
    d.TipoPersona = tercero::Natural;
    d.TipoRegimen = QStringLiteral("1");
    return d;
}

} // namespace lib
