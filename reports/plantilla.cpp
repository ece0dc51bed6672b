/*
 * Turns the text of a layout into a Plantilla, or throws ErrorReporte with a message that says
 * what was wrong. leerArchivo reads the file and hands its text to leerTexto, which walks it line
 * by line: a bracketed line selects the section, and other lines are split into tokens and read as
 * a property, a column or a band element according to that section. Lector holds the token rules
 * and the line number used in messages, while LectorPlantilla holds the section state and writes
 * into the Plantilla. Checks that need the whole layout run last.
 */
#include "reports/plantilla.h"

#include <QFile>
#include <QFileInfo>

namespace lib {

namespace {

// The citado mark tells free text from keywords: "centro" in quotes is a title, while a bare
// centro is an alignment.
struct Token {
    QString texto;
    bool citado = false; // the whole token was one quoted string
};

// Reads tokens and values without touching the layout, so its methods are const. The caller must
// advance linea before each line, or the messages point at the wrong place.
struct Lector {
    QString nombre;
    int linea = 0;

    // Marked noreturn so that the value readers below can end with it and need no return of their
    // own; it must therefore always throw.
    [[noreturn]] void fallar(const QString& que) const
    {
        throw ErrorReporte(QStringLiteral("Formato de reporte inválido (%1, línea %2): %3").arg(nombre).arg(linea).arg(que));
    }

    // Splits on white space outside quotes, dropping the quotes and joining pieces that touch. For
    // example campo=Total "Saldo final" gives two tokens: campo=Total, not quoted, and Saldo
    // final, quoted. A line with only a comment gives an empty list.
    QVector<Token> partir(const QString& s) const
    {
        QVector<Token> out;
        int i = 0;
        const int n = int(s.size());
        while (i < n) {
            while (i < n && s[i].isSpace())
                ++i;
            // A # opens a comment only where a token would start, so campo=#2 keeps it as part of
            // the value.
            if (i >= n || s[i] == QLatin1Char('#'))
                break;
            Token t;
            // True at first only for a token that opens with a quote, and cleared as soon as
            // anything lies outside that one pair. So titulo="A B" becomes a single token with a
            // blank in it, but is not marked as quoted.
            bool soloCita = s[i] == QLatin1Char('"');
            bool algo = false;
            while (i < n && !s[i].isSpace()) {
                if (s[i] == QLatin1Char('"')) {
                    ++i;
                    bool cerrada = false;
                    while (i < n) {
                        // A backslash takes the next character as it is, which lets a string hold
                        // a quote without being closed by it.
                        if (s[i] == QLatin1Char('\\') && i + 1 < n) {
                            t.texto += s[i + 1];
                            i += 2;
                        } else if (s[i] == QLatin1Char('"')) {
                            ++i;
                            cerrada = true;
                            break;
                        } else
                            t.texto += s[i++];
                    }
                    if (!cerrada)
                        fallar(QStringLiteral("comillas sin cerrar"));
                    if (i < n && !s[i].isSpace())
                        soloCita = false;
                } else {
                    if (algo)
                        soloCita = false;
                    t.texto += s[i++];
                    soloCita = false;
                }
                algo = true;
            }
            t.citado = soloCita;
            out.push_back(t);
        }
        return out;
    }

    bool siNo(const QString& v) const
    {
        const QString l = v.toLower();
        if (l == QLatin1String("si") || l == QLatin1String("sí"))
            return true;
        if (l == QLatin1String("no"))
            return false;
        fallar(QStringLiteral("se esperaba si o no: %1").arg(v));
    }

    double numero(const QString& v) const
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || d < 0)
            fallar(QStringLiteral("número inválido: %1").arg(v));
        return d;
    }

    Alineacion alineacion(const QString& v) const
    {
        const QString l = v.toLower();
        if (l == QLatin1String("izquierda"))
            return Alineacion::Izquierda;
        if (l == QLatin1String("centro"))
            return Alineacion::Centro;
        if (l == QLatin1String("derecha"))
            return Alineacion::Derecha;
        fallar(QStringLiteral("alineación desconocida: %1").arg(v));
    }

    // Reads one band line: the first token names the type, and the rest may come in any order as
    // quoted text, bare words or key=value pairs. A repeated item replaces the earlier one, except
    // totales, which adds to the list. The caller must pass at least one token.
    Elemento elemento(const QVector<Token>& t) const
    {
        Elemento e;
        const QString tipo = t[0].texto.toLower();
        int desde = 1;
        if (tipo == QLatin1String("texto"))
            e.tipo = Elemento::Texto;
        else if (tipo == QLatin1String("pie"))
            e.tipo = Elemento::Pie;
        else if (tipo == QLatin1String("linea") || tipo == QLatin1String("línea"))
            e.tipo = Elemento::Linea;
        else if (tipo == QLatin1String("espacio")) {
            // The height is the second token, so the attribute loop begins one place later and
            // does not take that number for an unknown word.
            e.tipo = Elemento::Espacio;
            if (t.size() < 2)
                fallar(QStringLiteral("espacio sin medida"));
            e.alto = numero(t[1].texto);
            desde = 2;
        } else
            fallar(QStringLiteral("elemento desconocido: %1").arg(t[0].texto));
        for (int i = desde; i < t.size(); ++i) {
            const Token& k = t[i];
            if (k.citado) {
                e.plantilla = k.texto;
                continue;
            }
            // Only the first = separates key from value, so si=Tipo=1 gives the key si and the
            // condition Tipo=1. The key is lowered, but the value keeps its case.
            const qsizetype igual = k.texto.indexOf(QLatin1Char('='));
            const QString clave = (igual < 0 ? k.texto : k.texto.left(igual)).toLower();
            const QString valor = igual < 0 ? QString() : k.texto.mid(igual + 1);
            // A bare word is an alignment or a switch. Here linea asks for a rule above the row
            // and is unrelated to the linea type named by the first token.
            if (igual < 0) {
                if (clave == QLatin1String("izquierda") || clave == QLatin1String("centro") || clave == QLatin1String("derecha"))
                    e.alineacion = alineacion(clave);
                else if (clave == QLatin1String("negrita"))
                    e.negrita = true;
                else if (clave == QLatin1String("cursiva"))
                    e.cursiva = true;
                else if (clave == QLatin1String("recuadro"))
                    e.recuadro = true;
                else if (clave == QLatin1String("junto"))
                    e.junto = true;
                else if (clave == QLatin1String("linea") || clave == QLatin1String("línea"))
                    e.lineaArriba = true;
                else
                    fallar(QStringLiteral("palabra desconocida: %1").arg(k.texto));
            } else if (clave == QLatin1String("tamano") || clave == QLatin1String("tamaño"))
                e.tamano = numero(valor);
            else if (clave == QLatin1String("x"))
                e.x = numero(valor);
            else if (clave == QLatin1String("y"))
                e.y = numero(valor);
            else if (clave == QLatin1String("ancho"))
                e.ancho = numero(valor);
            else if (clave == QLatin1String("alto"))
                e.alto = numero(valor);
            else if (clave == QLatin1String("si"))
                e.si = valor;
            else if (clave == QLatin1String("totales")) {
                for (const QString& c : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    e.totales << c.trimmed();
            } else if (clave == QLatin1String("alinear"))
                e.alineacion = alineacion(valor);
            else
                fallar(QStringLiteral("atributo desconocido: %1").arg(clave));
        }
        return e;
    }

    // "Debito-Credito+Ajuste": signed fields, the first one added.
    QVector<ColumnaPlantilla::Termino> terminos(const QString& v) const
    {
        // A field is stored when the next sign or the end of the text arrives. Debito-Credito
        // pushes Debito with 1 at the minus, starts a term with -1, and pushes Credito after the
        // loop.
        QVector<ColumnaPlantilla::Termino> out;
        ColumnaPlantilla::Termino t;
        for (const QChar ch : v) {
            if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
                if (!t.campo.isEmpty())
                    out.push_back(t);
                else if (!out.isEmpty())
                    fallar(QStringLiteral("suma acumulada inválida: %1").arg(v));
                t = {ch == QLatin1Char('-') ? -1 : 1, QString()};
            } else {
                t.campo += ch;
            }
        }
        // The last term has no sign after it to close it, so it is checked and stored here. An
        // empty text or a trailing sign, as in Debito+, is refused.
        if (t.campo.trimmed().isEmpty())
            fallar(QStringLiteral("suma acumulada inválida: %1").arg(v));
        out.push_back(t);
        return out;
    }

    // Reads one line of the column list. Quoted text is the heading, a bare word can only be an
    // alignment, and key=value pairs set the rest; the checks at the end make sure that the column
    // has a source for its figure.
    ColumnaPlantilla columna(const QVector<Token>& t) const
    {
        if (t[0].texto.toLower() != QLatin1String("columna"))
            fallar(QStringLiteral("se esperaba columna"));
        ColumnaPlantilla c;
        for (int i = 1; i < t.size(); ++i) {
            const Token& k = t[i];
            if (k.citado) {
                c.titulo = k.texto;
                continue;
            }
            const qsizetype igual = k.texto.indexOf(QLatin1Char('='));
            const QString clave = (igual < 0 ? k.texto : k.texto.left(igual)).toLower();
            const QString valor = igual < 0 ? QString() : k.texto.mid(igual + 1);
            if (igual < 0)
                c.alineacion = alineacion(clave);
            else if (clave == QLatin1String("campo"))
                c.campo = valor;
            else if (clave == QLatin1String("ancho"))
                c.ancho = valor == QLatin1String("*") ? 0 : numero(valor);
            else if (clave == QLatin1String("alinear"))
                c.alineacion = alineacion(valor);
            else if (clave == QLatin1String("acumula"))
                c.acumula = terminos(valor);
            else if (clave == QLatin1String("calcula"))
                c.calcula = terminos(valor);
            else if (clave == QLatin1String("linea") || clave == QLatin1String("línea")) {
                // Compared as text before toInt, so 3, 01 or an empty value is refused and the
                // page layout has only two lines to deal with.
                if (valor != QLatin1String("1") && valor != QLatin1String("2"))
                    fallar(QStringLiteral("línea de columna inválida: %1").arg(valor));
                c.linea = valor.toInt();
            } else if (clave == QLatin1String("x"))
                c.x = numero(valor);
            else if (clave == QLatin1String("formato")) {
                // Formato::leer does not know the file being read, so its error is caught and
                // thrown again through fallar, which adds the name and line.
                try {
                    c.formato = Formato::leer(valor);
                } catch (const ErrorReporte& e) {
                    fallar(e.texto());
                }
            } else
                fallar(QStringLiteral("atributo desconocido: %1").arg(clave));
        }
        // acumula alone is not enough, because a running balance starts from the value of campo;
        // calcula works from its own terms and needs no field.
        if (c.campo.isEmpty() && c.calcula.isEmpty())
            fallar(QStringLiteral("columna sin campo"));
        if (!c.calcula.isEmpty() && !c.acumula.isEmpty())
            fallar(QStringLiteral("una columna calcula o acumula, no ambas"));
        return c;
    }
};

} // namespace

// Splits the text at the first colon into a name and an argument, ignoring case. numero:3 gives
// three decimals, plain numero keeps the default of two, and an empty text gives Texto. The
// argument is read only for numero.
Formato Formato::leer(const QString& texto)
{
    Formato f;
    const QString t = texto.trimmed().toLower();
    const QString base = t.section(QLatin1Char(':'), 0, 0);
    const QString arg = t.section(QLatin1Char(':'), 1);
    if (base.isEmpty() || base == QLatin1String("texto"))
        f.tipo = Texto;
    else if (base == QLatin1String("mayus"))
        f.tipo = Mayus;
    else if (base == QLatin1String("monto"))
        f.tipo = Monto;
    else if (base == QLatin1String("numero") || base == QLatin1String("número")) {
        f.tipo = Numero;
        if (!arg.isEmpty()) {
            bool ok = false;
            f.decimales = arg.toInt(&ok);
            // Sums of Numero values are kept in millionths, so six decimals is the most they can
            // show.
            if (!ok || f.decimales < 0 || f.decimales > 6)
                throw ErrorReporte(QStringLiteral("decimales inválidos: %1").arg(texto));
        }
    } else if (base == QLatin1String("entero"))
        f.tipo = Entero;
    else if (base == QLatin1String("fecha"))
        f.tipo = Fecha;
    else if (base == QLatin1String("fechahora"))
        f.tipo = FechaHora;
    else if (base == QLatin1String("mes"))
        f.tipo = Mes;
    else
        throw ErrorReporte(QStringLiteral("formato desconocido: %1").arg(texto));
    return f;
}

// Parse errors name the file without its folder, while archivo keeps the path as given for later
// messages. It is set after parsing because leerTexto returns a new Plantilla; a layout read by
// leerTexto directly has it empty.
Plantilla Plantilla::leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorReporte(QStringLiteral("No se pudo abrir el reporte %1: %2").arg(ruta, f.errorString()));
    Plantilla p = leerTexto(QString::fromUtf8(f.readAll()), QFileInfo(ruta).fileName());
    p.archivo = ruta;
    return p;
}

namespace {

// "clave = valor" or "clave=valor": false when the tokens are no property.
bool propiedad(const QVector<Token>& t, QString& clave, QString& valor)
{
    // With blanks around the sign, the third token alone is the value, so a value with blanks has
    // to be quoted: titulo = "Libro mayor" gives the key titulo and the value Libro mayor.
    if (t.size() >= 3 && t[1].texto == QLatin1String("=") && !t[1].citado) {
        clave = t[0].texto.toLower();
        valor = t[2].texto;
        return true;
    }
    // Without blanks the whole pair is one token, divided at its first =, so detalle_si=Tipo=1
    // keeps Tipo=1 as the value. A token quoted as a whole is text and no property.
    if (t.size() == 1 && !t[0].citado && t[0].texto.contains(QLatin1Char('='))) {
        clave = t[0].texto.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        valor = t[0].texto.section(QLatin1Char('='), 1).trimmed();
        return true;
    }
    return false;
}

// Reads a layout line by line into `p`: the current section decides what a
// line means.
struct LectorPlantilla {
    // Borrowed from the caller, which must keep it alive while this reader is in use.
    Plantilla& p;
    Lector lx;
    QString seccion;
    // Where element lines go; null in the sections that hold properties or columns, and before the
    // first section.
    Banda* banda = nullptr;

    // A "[seccion]" line: the band (or group) the next lines fill.
    void abrirSeccion(const QString& l)
    {
        if (!l.endsWith(QLatin1Char(']')))
            lx.fallar(QStringLiteral("sección mal escrita"));
        seccion = l.mid(1, l.size() - 2).trimmed().toLower();
        // Cleared before each choice because it may point into p.grupos: adding a group can move
        // that vector's contents and leave the old pointer dangling.
        banda = nullptr;
        if (seccion == QLatin1String("encabezado_pagina"))
            banda = &p.encabezadoPagina;
        else if (seccion == QLatin1String("pie_pagina"))
            banda = &p.piePagina;
        else if (seccion == QLatin1String("encabezado_reporte"))
            banda = &p.encabezadoReporte;
        else if (seccion == QLatin1String("pie_reporte"))
            banda = &p.pieReporte;
        else if (seccion == QLatin1String("totales"))
            banda = &p.totales;
        else if (seccion == QLatin1String("formulario"))
            banda = &p.formulario;
        else if (seccion == QLatin1String("grupo"))
            p.grupos.push_back(Grupo());
        else if (seccion == QLatin1String("grupo.encabezado") || seccion == QLatin1String("grupo.pie")) {
            // Group bands belong to the latest [grupo], so one must already exist. The order of
            // the groups is also their nesting, outermost first.
            if (p.grupos.isEmpty())
                lx.fallar(QStringLiteral("%1 sin [grupo]").arg(seccion));
            banda = seccion.endsWith(QLatin1String("pie")) ? &p.grupos.last().pie : &p.grupos.last().encabezado;
        } else if (seccion != QLatin1String("reporte") && seccion != QLatin1String("columnas"))
            lx.fallar(QStringLiteral("sección desconocida: %1").arg(seccion));
    }

    // A key of the [reporte] section.
    void propiedadReporte(const QString& clave, const QString& valor)
    {
        // The lowered copy serves only to compare fixed words; titulo, fuente and detalle_si keep
        // the case in which they were written.
        const QString v = valor.toLower();
        if (clave == QLatin1String("titulo") || clave == QLatin1String("título"))
            p.titulo = valor;
        else if (clave == QLatin1String("papel")) {
            if (v == QLatin1String("carta"))
                p.papel = Papel::Carta;
            else if (v == QLatin1String("oficio"))
                p.papel = Papel::Oficio;
            else
                lx.fallar(QStringLiteral("papel desconocido: %1").arg(valor));
        } else if (clave == QLatin1String("orientacion") || clave == QLatin1String("orientación")) {
            if (v == QLatin1String("vertical"))
                p.orientacion = Orientacion::Vertical;
            else if (v == QLatin1String("horizontal"))
                p.orientacion = Orientacion::Horizontal;
            else
                lx.fallar(QStringLiteral("orientación desconocida: %1").arg(valor));
        } else if (clave == QLatin1String("area") || clave == QLatin1String("área")) {
            if (v != QLatin1String("media") && v != QLatin1String("completa"))
                lx.fallar(QStringLiteral("área desconocida: %1").arg(valor));
            p.mediaPagina = v == QLatin1String("media");
        } else if (clave == QLatin1String("margen"))
            p.margen = lx.numero(valor);
        else if (clave == QLatin1String("fuente"))
            p.fuente = valor;
        else if (clave == QLatin1String("tamano") || clave == QLatin1String("tamaño")) {
            p.tamano = lx.numero(valor);
            // This size is the fallback for elements that give none, and it sets the height of the
            // detail lines; a size of zero would leave rows without height.
            if (p.tamano < 4 || p.tamano > 72)
                lx.fallar(QStringLiteral("tamaño de letra fuera de rango"));
        } else if (clave == QLatin1String("empresa")) {
            if (v == QLatin1String("largo"))
                p.empresa = EncabezadoEmpresa::Largo;
            else if (v == QLatin1String("corto"))
                p.empresa = EncabezadoEmpresa::Corto;
            else if (v == QLatin1String("ninguno") || v == QLatin1String("no"))
                p.empresa = EncabezadoEmpresa::Ninguno;
            else
                lx.fallar(QStringLiteral("encabezado de empresa desconocido: %1").arg(valor));
        } else if (clave == QLatin1String("encabezados_columna"))
            p.encabezadosColumna = lx.siNo(valor);
        else if (clave == QLatin1String("fila_por_pagina"))
            p.filaPorPagina = lx.siNo(valor);
        else if (clave == QLatin1String("detalle_si"))
            p.detalleSi = valor;
        else
            lx.fallar(QStringLiteral("clave desconocida: %1").arg(clave));
    }

    // A key of the [grupo] section.
    void propiedadGrupo(const QString& clave, const QString& valor)
    {
        // last() is valid here because the section is entered only by pushing a new Grupo.
        if (clave == QLatin1String("campo"))
            p.grupos.last().campo = valor;
        else if (clave == QLatin1String("nueva_pagina"))
            p.grupos.last().nuevaPagina = lx.siNo(valor);
        else
            lx.fallar(QStringLiteral("clave desconocida: %1").arg(clave));
    }

    // A line of a band: an element, or the free-form band's height.
    void lineaDeBanda(const QVector<Token>& t, bool esPropiedad, const QString& clave, const QString& valor)
    {
        // The other bands take their height from their elements, so alto is a key of the free-form
        // band alone.
        if (esPropiedad && clave == QLatin1String("alto") && banda == &p.formulario)
            p.formulario.alto = lx.numero(valor);
        else if (esPropiedad)
            lx.fallar(QStringLiteral("clave desconocida: %1").arg(clave));
        else
            banda->elementos.push_back(lx.elemento(t));
    }

    // A line inside a section.
    void linea(const QString& l)
    {
        const QVector<Token> t = lx.partir(l);
        if (t.isEmpty())
            return;
        QString clave, valor;
        const bool esPropiedad = propiedad(t, clave, valor);
        if (seccion == QLatin1String("reporte")) {
            if (!esPropiedad)
                lx.fallar(QStringLiteral("se esperaba clave = valor"));
            propiedadReporte(clave, valor);
        } else if (seccion == QLatin1String("columnas")) {
            p.columnas.push_back(lx.columna(t));
        } else if (seccion == QLatin1String("grupo")) {
            if (!esPropiedad)
                lx.fallar(QStringLiteral("se esperaba clave = valor"));
            propiedadGrupo(clave, valor);
        } else if (banda) {
            lineaDeBanda(t, esPropiedad, clave, valor);
        } else
            lx.fallar(QStringLiteral("texto fuera de una sección"));
    }

    // What only the whole layout shows: every group has its field, a
    // free-form band its height.
    void comprobar() const
    {
        // A group without a field could not tell where it ends, and a free-form band without a
        // height would not be drawn. These messages carry no line number, since what is missing
        // has no line of its own.
        for (const Grupo& g : p.grupos)
            if (g.campo.isEmpty())
                throw ErrorReporte(QStringLiteral("Formato de reporte inválido (%1): grupo sin campo").arg(lx.nombre));
        if (!p.formulario.vacia() && p.formulario.alto <= 0)
            throw ErrorReporte(QStringLiteral("Formato de reporte inválido (%1): formulario sin alto").arg(lx.nombre));
    }
};

} // namespace

Plantilla Plantilla::leerTexto(const QString& texto, const QString& nombre)
{
    Plantilla p;
    // lector writes straight into p through a reference, so p must be declared first and is filled
    // in when the loop ends.
    LectorPlantilla lector{p, Lector{}};
    lector.lx.nombre = nombre.isEmpty() ? QStringLiteral("reporte") : nombre;
    for (const QString& cruda : texto.split(QLatin1Char('\n'))) {
        // Counted before blank and comment lines are skipped, so that messages give the real
        // position in the text, starting at 1.
        ++lector.lx.linea;
        // Trimming also removes the carriage return left by Windows line ends, which would
        // otherwise hide the closing bracket of a section.
        const QString l = cruda.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        if (l.startsWith(QLatin1Char('[')))
            lector.abrirSeccion(l);
        else
            lector.linea(l);
    }
    lector.comprobar();
    return p;
}

} // namespace lib
