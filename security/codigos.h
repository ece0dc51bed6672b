#pragma once
// Fixed codes and names of the security administration.

#include <QString>
#include <QStringList>

namespace lib {

// The system group: its members maintain the menu tree, see every company
// and are the only ones who see it in the security windows. Never deleted.
inline const QString kGrupoSistemas = QStringLiteral("SISTEMAS");
// The second administrator group: sees every company.
inline const QString kGrupoSupergrupo = QStringLiteral("SUPERGRUPO");

// The windows of this subsystem, by the names the menu table uses.
inline const QString kFormaSistema = QStringLiteral("FrmSistema");
inline const QString kFormaEstructura = QStringLiteral("FrmEstructura");
inline const QString kFormaGrupos = QStringLiteral("FrmGrupoUsuario");
inline const QString kFormaUsuarios = QStringLiteral("FrmUsuario");
inline const QString kFormaEmpresasUsuario = QStringLiteral("frmEmpresaUsuario");
inline const QString kFormaMovimientosUsuarios = QStringLiteral("frmVizualizarMovUsuarios");

// The windows whose nodes (with their path and options) the group SISTEMAS
// keeps in every save of its rights, so that nobody locks the
// administrators out.
inline const QStringList& formasProtegidasSistemas()
{
    static const QStringList l{kFormaGrupos, kFormaUsuarios};
    return l;
}

inline const QString kMensajeUltimoSistemas =
    QStringLiteral("¡Debe quedar al menos un usuario activo del grupo SISTEMAS!");

// The menu tree is changed by members of SISTEMAS only.
inline const QString kMensajeSoloSistemas =
    QStringLiteral("¡Solo los usuarios del grupo SISTEMAS pueden modificar la estructura del menú!");

} // namespace lib
