#pragma once
// The two repair tools of third-party codes, usable without a screen:
// moving every line that names one third party to another (posted lines,
// the users' work lines and the intercompany counterpart lines of every
// company), and changing the code of a third party everywhere it is
// named. Both change rows of every company: they are an administrator's
// right, checked again before each transaction, and each leaves one row in
// BITACORACORRECCIONTERCERO in the same transaction.

#include <QString>

#include "services/resultado.h"

namespace lib {

class Conexion;

namespace correccion_tercero {
inline const QString MsgMovidos = QStringLiteral("Correccion de movimientos realizada con exito...!");
inline const QString MsgSoloAdministrador = QStringLiteral("Solo un administrador puede corregir los terceros!");
inline const QString HerramientaMover = QStringLiteral("frmCorregirMovTercero");
inline const QString HerramientaCodigo = QStringLiteral("frmCorregirTercero");
} // namespace correccion_tercero

class CorreccionTerceros {
public:
    CorreccionTerceros(Conexion& c, const QString& usuario);

    // The lookup of both tools: every third party but the none row, by name.
    static QString sqlTerceros();

    // Sets the new code on every line of MOVIMIENTO, REGISTRO and
    // CONSOLIDACION that names the old one; with `eliminarAnterior` and two
    // different codes the old third party is deleted too, refused (and
    // everything rolled back) while any column of ColumnasTercero still
    // names it. One transaction.
    Resultado moverMovimientos(const QString& anterior, const QString& nuevo, bool eliminarAnterior);

    // The new code's length rule: longer than six characters once trimmed.
    static Resultado validarNuevoCodigo(const QString& nuevo);
    // Gives the third party a new code in one transaction: a copy of its
    // row under the new code, the new code in every column of
    // ColumnasTercero, the old row deleted. "Registro duplicado!" when the
    // new code is taken.
    Resultado cambiarCodigo(const QString& anterior, const QString& nuevo);

private:
    Resultado verificarDerecho();
    void escribirBitacora(const QString& herramienta, const QString& anterior, const QString& nuevo, const QString& filas);

    Conexion& c_;
    QString usuario_;
    QString direccion_, equipo_;
};

} // namespace lib
