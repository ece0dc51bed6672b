#pragma once
// The toolbar options of the record windows, by the names of the catalogue
// OPCIONES (CodigoOpcion 1 to 10): the keys of the toolbar's buttons, of
// their grants (OPCIONESMENU, OPCIONESGRUPO) and of the record protocol's
// dispatch. Code names an option through these, never the literal.
//
//   v.tlbregistro()->habilitar(opcion::Guardar, false);
//   if (clave == opcion::Salir) ...

#include <QString>

namespace lib::opcion {

inline const QString Nuevo = QStringLiteral("Nuevo");
inline const QString Modificar = QStringLiteral("Modificar");
inline const QString Eliminar = QStringLiteral("Eliminar");
inline const QString Buscar = QStringLiteral("Buscar");
inline const QString Imprimir = QStringLiteral("Imprimir");
inline const QString Cancelar = QStringLiteral("Cancelar");
inline const QString Guardar = QStringLiteral("Guardar");
inline const QString Aprobar = QStringLiteral("Aprobar");
inline const QString Reprobar = QStringLiteral("Reprobar");
inline const QString Salir = QStringLiteral("Salir");

} // namespace lib::opcion
