#pragma once
// Sign-in rules: the check of login and password against USUARIOS, the
// sign-in log, the membership tests and the own password change. Plain
// classes on a connection; the windows only wire their controls to them.

#include <QString>

namespace lib {

class Conexion;

// Does the user hold a USUARIOEMPRESA row?
bool UsuarioTieneEmpresas(Conexion& c, const QString& usuario);
// The companies a user may see: every company for an administrator
// (EsAdministrador), else those of his USUARIOEMPRESA rows. The condition
// keeps, of the EMPRESA rows named `alias`, those of the user bound at its
// one "?" (his normalised code); an administrator's statement leaves it out.
//
//   QString sql = "SELECT E.Codigo, E.Nombre FROM EMPRESA E";
//   if (!EsAdministrador(c, u)) { sql += " WHERE " + condicionEmpresasDelUsuario(); valores << normalizarCodigo(u); }
QString condicionEmpresasDelUsuario(const QString& alias = QStringLiteral("E"));
// The same for head companies: those the user holds a company of.
QString condicionMatricesDelUsuario(const QString& alias = QStringLiteral("E"));
// May the user open that company?
bool PuedeVerEmpresa(Conexion& c, const QString& usuario, const QString& empresa, const QString& matriz);
// Member of "SISTEMAS" or "SUPERGRUPO" (group and user rows must exist).
bool EsAdministrador(Conexion& c, const QString& usuario);
// Member of "SISTEMAS".
bool EsGrupoSistemas(Conexion& c, const QString& usuario);
// May the user open the menu node? One of his groups sees it (GrupoSEG.Ver
// 'S'), the rule the menu is built by.
bool PuedeAbrirNodo(Conexion& c, const QString& usuario, const QString& nodo);
// The same for the signed-in user (UsuarioActual) on the shared connection.
bool EsAdministrador();
bool EsGrupoSistemas();
bool UsuarioTieneEmpresas();

enum class ResultadoAcceso {
    CamposVacios,   // "Introduzca el usuario y su clave de acceso"
    ClaveInvalida,  // "Usuario ó clave inválida"
    Inactivo,       // "Usuario inactivo!"
    ConEmpresas,    // accepted; modo says which companies to offer
    SinEmpresas,    // accepted, but the user has no company: reduced menu
    ClaveAntigua,   // right, but stored in the old case-blind form: no sign-in
                    // until the user has set a new password (CambiarClave)
};

struct Acceso {
    ResultadoAcceso resultado = ResultadoAcceso::CamposVacios;
    int modo = 0;   // 1 = every company (administrator), 2 = the user's own
};

class VerificacionClave {
public:
    explicit VerificacionClave(Conexion& c) : c_(c) {}
    // Checks login (trimmed, blind to case) and password (trimmed, exactly
    // as typed). On acceptance sets UsuarioActual and NombreUsuarioActual,
    // writes one INICIOSESION row and, with companies, empties the current
    // company and sets AccesoConcedido. A stored hash of the capitalised
    // password (esClaveMayusculas) matches in any case: it gives
    // ClaveAntigua and signs nobody in; the caller has the user set a new
    // password (CambiarClave, with the one just typed as the current one)
    // and checks again with it. A refused password waits pausaFallo()
    // before returning.
    Acceso verificar(const QString& login, const QString& clave);

    static void fijarPausaFallo(int ms);
    static int pausaFallo();

private:
    Conexion& c_;
};

enum class ResultadoCambioClave {
    Vacia,              // a new-password box is empty
    ClaveActualInvalida,// "Clave invalida.... !"
    ConfirmacionInvalida,// "Confirmación de clave invalida... !"
    Cambiada,           // "Cambio de clave realizada con exito.. !"
};

// Replaces the password of `usuario` after checking the current one.
ResultadoCambioClave CambiarClave(Conexion& c, const QString& usuario, const QString& actual, const QString& nueva,
                                  const QString& confirmacion);

// Writes the sign-in log row of a user.
void RegistrarInicioSesion(Conexion& c, const QString& usuario);

} // namespace lib
