#include "shell/sesionusuario.h"

#include "database/conexion.h"

namespace lib {

void BorrarSesion(Conexion& c, const QString& empresa, const QString& matriz, const QString& usuario)
{
    if (empresa.trimmed().isEmpty() || usuario.trimmed().isEmpty())
        return;
    c.ejecutar(QStringLiteral("DELETE FROM SESIONUSUARIO WHERE Empresa = ? AND Matriz = ? AND Usuario = ?"),
               {normalizarCodigo(empresa), normalizarCodigo(matriz), normalizarCodigo(usuario)});
}

void BorrarSesion(const QString& empresa, const QString& matriz, const QString& usuario)
{
    try {
        Conexion& c = Conexion::principal();
        if (c.abierta())
            BorrarSesion(c, empresa, matriz, usuario);
    } catch (...) {
    }
}

} // namespace lib
