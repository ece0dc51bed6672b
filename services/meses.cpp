#include "services/meses.h"

namespace lib {

QString NombreMes(int mes)
{
    static const char* const nombres[12] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                            "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromLatin1(nombres[mes - 1]);
}

} // namespace lib
