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
// The month lock of the period choice: the company's PERIODO row of the
// year marks the month 1. A year without a row, or a month out of 1..12,
// is not locked.
bool MesBloqueado(Conexion& c, const QString& empresa, const QString& matriz, int ano, int mes);
// The text of the refusal of a locked month.
inline QString mensajePeriodoBloqueado() { return QStringLiteral("¡Periodo bloqueado!"); }

ResultadoPeriodo validarPeriodo(Conexion& c, const QString& empresa, const QString& matriz, const QString& mesTexto,
                                const QString& anoTexto, bool esAdministrador, const QDate& hoy = QDate::currentDate());

} // namespace lib
