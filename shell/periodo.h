#pragma once
// The working period choice: which month and year the user may work in.

#include <QDate>
#include <QString>

namespace lib {

class Conexion;

struct ResultadoPeriodo {
    enum Foco { NingunFoco, FocoMes, FocoAno };
    bool aceptado = false;
    QString mensaje;          // empty: refused without a message
    Foco foco = NingunFoco;   // the box that gets the focus
    bool seleccionar = false; // its whole text selected
    int mes = 0, ano = 0;
};

// Checks a month and year typed by the user for the current company. A
// period after the current calendar month, a year up to the company's last
// closing, a year without month locks and (for users who are no
// administrators) a locked month are refused.
ResultadoPeriodo validarPeriodo(Conexion& c, const QString& empresa, const QString& matriz, const QString& mesTexto,
                                const QString& anoTexto, bool esAdministrador, const QDate& hoy = QDate::currentDate());

// Is the user a member of an administrator group ("SISTEMAS", "SUPERGRUPO")?
bool usuarioEsAdministrador(Conexion& c, const QString& usuario);

} // namespace lib
