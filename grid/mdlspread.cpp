#include "grid/mdlspread.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>

namespace lib {

bool BuscarEnColumnaSpread(Spread& grilla, const QVariant& valor, int col, int filaInicio, int modo, int flags)
{
    const QString texto = valor.toString();
    if (texto.isEmpty())
        return false;
    if (col == 0)
        col = 1;
    if (filaInicio == 0)
        filaInicio = 1;
    if (modo == 2)
        filaInicio = -1;
    const int f = grilla.buscarEnColumna(col, filaInicio < 1 ? 1 : filaInicio, grilla.maxFilas(), texto, flags);
    if (f < 0) {
        grilla.setCeldaActiva(col, filaInicio < 1 ? 1 : filaInicio);
        return false;
    }
    grilla.mostrarCelda(col, f, PosicionVista::ArribaIzquierda);
    grilla.setCeldaActiva(col, f);
    return true;
}

TipoCelda TipoCeldaSegunCampo(TipoColumna t)
{
    switch (t) {
    case TipoColumna::Entero8:
    case TipoColumna::Entero16:
    case TipoColumna::Entero32:
    case TipoColumna::Entero64:
    case TipoColumna::Numerico:
    case TipoColumna::Real:
        return TipoCelda::Numero;
    case TipoColumna::Booleano:
        return TipoCelda::Casilla;
    default:
        return TipoCelda::Edicion;
    }
}

void FormatoColumnasSpread(Spread& grilla, const Recordset* campos)
{
    const QChar dec = SeparadorDecimal().at(0), miles = SeparadorMiles().at(0);
    for (int c = 1; c <= grilla.maxColumnas(); ++c) {
        TipoCelda t;
        int d = 0;
        if (campos) {
            if (c > campos->columnas())
                break;
            const Columna& k = campos->columna(c - 1);
            t = TipoCeldaSegunCampo(k.tipo);
            if (k.tipo == TipoColumna::Numerico)
                d = std::min(std::max(k.escala, 0), 2);
            else if (k.tipo == TipoColumna::Real)
                d = 2;
        } else {
            const DefinicionCelda actual = grilla.tipoColumna(c);
            t = actual.tipo;
            if (t == TipoCelda::Numero)
                d = actual.decimales;
        }
        if (t == TipoCelda::Numero) {
            DefinicionCelda n;
            n.tipo = TipoCelda::Numero;
            n.decimales = d;
            n.minimo = -1e18L;
            n.maximo = 1e18L;
            n.separadorMiles = true;
            n.caracterDecimal = dec;
            n.caracterMiles = miles;
            grilla.setTipoCelda(c, -1, c, -1, n);
            grilla.setAlineacion(c, -1, c, -1, Alineacion::Derecha);
        } else {
            grilla.setAlineacion(c, -1, c, -1, t == TipoCelda::Casilla ? Alineacion::Centro : Alineacion::Izquierda);
        }
    }
}

QColor colorOle(quint32 v)
{
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (v & 0xffu) {
        case 0: case 15: return p.color(QPalette::Button);
        case 1: case 16: return p.color(QPalette::Dark);
        case 2: case 13: return p.color(QPalette::Highlight);
        case 4: return p.color(QPalette::Window);
        case 5: return p.color(QPalette::Base);
        case 6: case 21: return p.color(QPalette::Shadow);
        case 7: return p.color(QPalette::WindowText);
        case 8: return p.color(QPalette::Text);
        case 9: case 14: return p.color(QPalette::HighlightedText);
        case 12: return p.color(QPalette::Mid);
        case 17: return p.color(QPalette::PlaceholderText);
        case 18: return p.color(QPalette::ButtonText);
        case 20: return p.color(QPalette::Light);
        case 22: return p.color(QPalette::Midlight);
        case 23: return p.color(QPalette::ToolTipText);
        case 24: return p.color(QPalette::ToolTipBase);
        default: return p.color(QPalette::Base);
        }
    }
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

void ColorearBloque(Spread& grilla, int fila, int col, int fila2, int col2, const QColor& color)
{
    grilla.setColorFondo(col, fila, col2, fila2, color);
}

void ColorearBloque(Spread& grilla, int fila, int col, int fila2, int col2, quint32 valor)
{
    ColorearBloque(grilla, fila, col, fila2, col2, colorOle(valor));
}

QString SeparadorDecimal()
{
    return QLocale().toString(1.5, 'f', 1).contains(QLatin1Char(',')) ? QStringLiteral(",") : QStringLiteral(".");
}

QString SeparadorMiles() { return SeparadorDecimal() == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","); }

void LlenarSpread(Spread& grilla, Recordset& rs)
{
    const int n = rs.columnas();
    grilla.setMaxColumnas(n);
    grilla.setMaxFilas(0);
    if (rs.bof())
        rs.moverPrimero();
    const int desde = rs.posicion();
    const int filas = std::max(0, rs.cantidad() - desde);
    grilla.setMaxFilas(filas);
    grilla.iniciarCarga();
    for (int c = 1; c <= n; ++c) {
        DefinicionCelda d;
        Alineacion a = Alineacion::Defecto;
        switch (rs.columna(c - 1).tipo) {
        case TipoColumna::Entero8:
        case TipoColumna::Entero16:
        case TipoColumna::Entero64:
            d.tipo = TipoCelda::Numero;
            a = Alineacion::Derecha;
            break;
        case TipoColumna::Entero32:
            d.tipo = TipoCelda::Numero;
            break;
        case TipoColumna::Real:
        case TipoColumna::Numerico:
            d.tipo = TipoCelda::Moneda;
            d.decimales = 2;
            d.maximo = 99999999999999.0L;
            d.separadorMiles = true;
            d.caracterMiles = QLatin1Char(',');
            break;
        case TipoColumna::Fecha:
        case TipoColumna::FechaHora:
            d.tipo = TipoCelda::Fecha;
            a = Alineacion::Centro;
            break;
        case TipoColumna::Binario:
            d.tipo = TipoCelda::Casilla;
            break;
        default:
            break;
        }
        grilla.setTipoCelda(c, -1, c, -1, d);
        if (a != Alineacion::Defecto)
            grilla.setAlineacion(c, -1, c, -1, a);
    }
    for (int f = 1; f <= filas; ++f) {
        rs.moverA(desde + f - 1);
        for (int c = 1; c <= n; ++c) {
            const TipoColumna t = rs.columna(c - 1).tipo;
            const QVariant v = rs.valor(c - 1);
            switch (t) {
            case TipoColumna::Entero8:
            case TipoColumna::Entero16:
            case TipoColumna::Entero64:
                if (v.isNull()) {
                    grilla.setValor(c, f, 0);
                } else {
                    grilla.setValor(c, f, v.toLongLong());
                    grilla.setAlineacion(c, f, c, f, Alineacion::Centro);
                }
                break;
            case TipoColumna::Entero32:
            case TipoColumna::Real:
            case TipoColumna::Numerico:
                grilla.setValor(c, f, v.isNull() ? QVariant(0) : v);
                break;
            case TipoColumna::Fecha:
            case TipoColumna::FechaHora:
            case TipoColumna::Binario:
                grilla.setValor(c, f, v);
                break;
            case TipoColumna::Texto:
                grilla.setValor(c, f, v.isNull() ? QString() : v.toString());
                break;
            default:
                break; // the cell stays empty
            }
        }
    }
    grilla.terminarCarga();
    rs.moverA(rs.cantidad());
}

} // namespace lib
