/*
 * Lists, reads, saves and deletes user accounts and their group memberships on behalf of one
 * editor. The constructor decides once whether that editor belongs to the systems group, and the
 * answer, kept in sistemas_, then controls which users and groups are shown and which accounts may
 * be changed. Writes run in a transaction that counts the active systems members before and after
 * the change, and confirm only if the last one has not been lost. Business refusals and ErrorBD
 * failures during a write come back as a Resultado.
 */
#include "security/usuarios.h"

#include <QSet>

#include "database/conexion.h"
#include "database/textos.h"
#include "security/codigos.h"
#include "services/claves.h"
#include "shell/acceso.h"
#include "shell/usuariosbd.h"

namespace lib {

namespace {

const QString kVacio = QStringLiteral("¡El campo no debe estar vacío!");

} // namespace

Usuarios::Usuarios(Conexion& c, const QString& editor) : c_(c), editor_(normalizarCodigo(editor.trimmed()))
{
    // An empty editor code skips the group query and gets the restricted view. The flag is not
    // refreshed, so a later change to the editor's groups does not affect this object.
    sistemas_ = !editor_.isEmpty() && EsGrupoSistemas(c_, editor_);
}

QVector<FilaUsuario> Usuarios::listado()
{
    QString sql = QStringLiteral("SELECT U.CodUsuario, U.NombreUsuario FROM USUARIOS U");
    QVariantList p;
    if (!sistemas_) {
        // EXISTS needs just one membership outside the systems group, so a user in both that group
        // and another is still listed.
        sql += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM USUARIOGRUPO G WHERE G.CodUsuario = U.CodUsuario "
                              "AND G.CodGrupo <> ?)");
        p << kGrupoSistemas;
    }
    Recordset r = c_.consultar(sql + QStringLiteral(" ORDER BY U.NombreUsuario, U.CodUsuario"), p);
    QVector<FilaUsuario> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({r.texto(QStringLiteral("CodUsuario")).trimmed(), r.texto(QStringLiteral("NombreUsuario"))});
    return v;
}

QVector<FilaGrupo> Usuarios::gruposVisibles()
{
    QString sql = QStringLiteral("SELECT CodGrupo, NombreGrupo FROM GRUPOS");
    QVariantList p;
    if (!sistemas_) {
        sql += QStringLiteral(" WHERE CodGrupo <> ?");
        p << kGrupoSistemas;
    }
    Recordset r = c_.consultar(sql + QStringLiteral(" ORDER BY CodGrupo"), p);
    QVector<FilaGrupo> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({r.texto(QStringLiteral("CodGrupo")).trimmed(), r.texto(QStringLiteral("NombreGrupo"))});
    return v;
}

bool Usuarios::esMiembroSistemas(const QString& codigo)
{
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOGRUPO WHERE CodUsuario = ? AND CodGrupo = ?"),
                    {normalizarCodigo(codigo), kGrupoSistemas})
               .toLongLong() > 0;
}

// Returns nullopt both for an unknown code and for a user hidden from this editor, so callers
// cannot tell the two apart.
std::optional<DatosUsuario> Usuarios::leer(const QString& codigo)
{
    const QString k = normalizarCodigo(codigo.trimmed());
    const Recordset r = c_.consultar(
        QStringLiteral("SELECT CodUsuario, NombreUsuario, Status FROM USUARIOS WHERE CodUsuario = ?"), {k});
    if (r.vacio())
        return std::nullopt;
    DatosUsuario d;
    d.CodUsuario = r.texto(QStringLiteral("CodUsuario")).trimmed();
    d.NombreUsuario = r.texto(QStringLiteral("NombreUsuario"));
    d.Status = r.entero(QStringLiteral("Status")) == 1 ? 1 : 0;
    Recordset g = c_.consultar(QStringLiteral("SELECT CodGrupo FROM USUARIOGRUPO WHERE CodUsuario = ? ORDER BY CodGrupo"), {k});
    for (g.moverPrimero(); !g.eof(); g.moverSiguiente())
        d.grupos << g.texto(QStringLiteral("CodGrupo")).trimmed();
    // all_of is true on an empty list, so without the isEmpty test a user with no groups would be
    // hidden too.
    if (!sistemas_ && !d.grupos.isEmpty() && std::all_of(d.grupos.cbegin(), d.grupos.cend(),
                                                          [](const QString& x) { return x == kGrupoSistemas; }))
        return std::nullopt; // a user of SISTEMAS alone stays hidden
    return d;
}

bool Usuarios::editable(const QString& codigo)
{
    const QString k = normalizarCodigo(codigo.trimmed());
    // Editors cannot change or delete their own account here, even as systems members.
    if (k.isEmpty() || k == editor_)
        return false;
    return sistemas_ || !esMiembroSistemas(k);
}

// Counts only members with Status 1, so disabling a member lowers the figure just as deleting or
// regrouping one does.
int Usuarios::activosSistemas()
{
    return int(c_.valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS U INNER JOIN USUARIOGRUPO G ON G.CodUsuario = "
                                       "U.CodUsuario WHERE G.CodGrupo = ? AND U.Status = 1"),
                        {kGrupoSistemas})
                   .toLongLong());
}

// antes must be taken before the change, in the same transaction. Going from 1 to 0 is refused;
// starting from 0 passes, so a database with no active systems member can still be edited.
Resultado Usuarios::rechazarSiSinSistemas(int antes)
{
    if (antes > 0 && activosSistemas() == 0)
        return Resultado::rechazo(kMensajeUltimoSistemas);
    return Resultado::exito();
}

Resultado Usuarios::guardar(const EntradaUsuario& e, bool nuevo)
{
    const QString codigo = normalizarCodigo(e.CodUsuario.trimmed());
    const std::pair<const QString*, const char*> campos[] = {{&codigo, "TxtCodUsuario"},
                                                             {&e.NombreUsuario, "TxtNombUsuario"},
                                                             {&e.Clave, "TxtClave"},
                                                             {&e.Verificacion, "TxtVerificarClave"}};
    // Array order decides which empty field is reported first and gets the focus. Trimming serves
    // only this test: a password of blanks is refused, but one with outer spaces is hashed with
    // them. The password is required on edits as well.
    for (const auto& [texto, foco] : campos)
        if (texto->trimmed().isEmpty())
            return Resultado::rechazo(kVacio, QLatin1String(foco), QStringLiteral("Error"));
    if (e.grupos.isEmpty())
        return Resultado::rechazo(QStringLiteral("¡Debe seleccionar un grupo!"), QStringLiteral("lstOpciones"));
    if (e.Clave != e.Verificacion)
        return Resultado::rechazo(QStringLiteral("¡Confirmación de clave errada!"), QStringLiteral("TxtVerificarClave"),
                                  QStringLiteral("Información41"));
    // Only groups the editor sees can be given; the others he holds stay.
    QSet<QString> visibles;
    for (const FilaGrupo& g : gruposVisibles())
        visibles.insert(g.CodGrupo);
    QStringList elegidos;
    for (const QString& g : e.grupos) {
        const QString k = normalizarCodigo(g.trimmed());
        // A group the editor may not see gets the same answer as one that does not exist.
        if (!visibles.contains(k))
            return Resultado::noGuardado(QStringLiteral("El grupo %1 no existe.").arg(k), QStringLiteral("lstOpciones"));
        if (!elegidos.contains(k))
            elegidos << k;
    }
    if (!nuevo && !editable(codigo))
        return Resultado::noGuardado(QStringLiteral("El usuario %1 no puede modificarse desde esta sesión.").arg(codigo));
    const QString paswod = hashClave(e.Clave);
    const int status = e.Status == 1 ? 1 : 0;
    try {
        Transaccion t(c_);
        const int antes = activosSistemas();
        revisarTextos(c_, QStringLiteral("USUARIOS"), {QStringLiteral("CodUsuario"), QStringLiteral("NombreUsuario")},
                      {codigo, e.NombreUsuario});
        const UsuarioBD fila{codigo, e.NombreUsuario, paswod, status};
        if (nuevo) {
            columnasUsuario().insertar(c_, fila);
        } else if (columnasUsuario().actualizar(c_, fila) == 0) {
            return Resultado::noGuardado(QStringLiteral("El usuario %1 no existe.").arg(codigo));
        }
        // Memberships outside the editor's view are carried over, since the form could not offer
        // them. If a user holds A and Z, only A and B are visible and B is chosen, the result is B
        // and Z.
        QStringList grupos = elegidos;
        Recordset r = c_.consultar(QStringLiteral("SELECT CodGrupo FROM USUARIOGRUPO WHERE CodUsuario = ?"), {codigo});
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
            const QString g = r.texto(QStringLiteral("CodGrupo")).trimmed();
            if (!visibles.contains(g) && !grupos.contains(g))
                grupos << g;
        }
        fijarGruposUsuario(c_, codigo, grupos);
        // Returning here skips confirmar, so the row and group changes are left unconfirmed.
        if (const Resultado r = rechazarSiSinSistemas(antes); !r)
            return r;
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& x) {
        // The second argument is false for a duplicate key and true for other database errors.
        return Resultado::errorGuardar(x, !x.esDuplicado());
    }
}

Resultado Usuarios::eliminar(const QString& codigo)
{
    const QString k = normalizarCodigo(codigo.trimmed());
    if (!editable(k))
        return Resultado::sinEfecto();
    try {
        Transaccion t(c_);
        const int antes = activosSistemas();
        // The user row goes first: zero rows deleted means no such user, and the method leaves
        // before touching the group and company rows.
        if (borrarUsuario(c_, k) == 0)
            return Resultado::sinEfecto();
        borrarGruposUsuario(c_, k);
        c_.ejecutar(QStringLiteral("DELETE FROM USUARIOEMPRESA WHERE Usuario = ?"), {k});
        if (const Resultado r = rechazarSiSinSistemas(antes); !r)
            return r;
        t.confirmar();
        return Resultado::exito();
    } catch (const ErrorBD& e) {
        return Resultado::errorEliminar(e);
    }
}

// Matches the whole code or whole name, ignoring case but not outer spaces. The first hit in list
// order wins, so with repeated names the earlier row is returned; -1 means no match.
int Usuarios::buscar(const QVector<FilaUsuario>& usuarios, const QString& respuesta)
{
    const QString r = respuesta.toUpper();
    for (int i = 0; i < usuarios.size(); ++i)
        if (usuarios[i].CodUsuario.toUpper() == r || usuarios[i].NombreUsuario.toUpper() == r)
            return i;
    return -1;
}

} // namespace lib
