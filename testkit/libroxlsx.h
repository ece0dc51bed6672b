/*
 * All the work happens when a LibroLeido is built: it loads three parts of the zip into memory,
 * closes the file and parses them. Cells hold only indexes into the shared strings and the styles,
 * so both are parsed before the sheet. What remains is a table from cell references such as "B3"
 * to resolved cells, which the public methods only read.
 */
#pragma once
// Reads back a workbook the program wrote: unzips it and reads the
// first sheet, the shared strings and the styles, so a test sees each
// cell's type, value, number format and boldness as a spreadsheet would.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace prueba {

// A cell with its indexes already resolved: valor has the shared text itself, not its number, and
// formato the code, not the id.
struct CeldaLeida {
    QString tipo;      // "s" shared string, "n" number, "str"/"inlineStr" text
    QString valor;     // the text, or the number as written
    bool negrita = false;
    QString formato;   // the number format's code ("" = General)
};

class LibroLeido {
public:
    // If the file cannot be opened, the object stays empty and abierto() is false.
    explicit LibroLeido(const QString& ruta)
    {
        int error = 0;
        zip_t* z = zip_open(ruta.toLocal8Bit().constData(), ZIP_RDONLY, &error);
        if (!z)
            return;
        const QByteArray hoja = leer(z, "xl/worksheets/sheet1.xml");
        const QByteArray textos = leer(z, "xl/sharedStrings.xml");
        const QByteArray estilos = leer(z, "xl/styles.xml");
        zip_close(z);
        // Only the sheet decides this. A workbook without shared strings is still valid, for
        // instance when its texts are written inline.
        abierto_ = !hoja.isEmpty();
        leerTextos(textos);
        leerEstilos(estilos);
        leerHoja(hoja);
    }

    bool abierto() const { return abierto_; }
    bool existe(const QString& ref) const { return celdas_.contains(ref); }
    // An absent reference gives a default cell with an empty tipo; existe() tells it from a cell
    // that is present but blank.
    CeldaLeida celda(const QString& ref) const { return celdas_.value(ref); }
    QString texto(const QString& ref) const { return celdas_.value(ref).valor; }
    // The highest row number seen, not a count: a sheet with only rows 1 and 9 gives 9.
    int filas() const { return filas_; }
    // The references come in no fixed order, because they are the keys of a hash.
    QStringList referencias() const { return celdas_.keys(); }

private:
    // Reads a whole entry of the zip, in blocks of up to 8192 bytes. An entry that is not there
    // gives an empty array.
    static QByteArray leer(zip_t* z, const char* nombre)
    {
        zip_file_t* f = zip_fopen(z, nombre, 0);
        if (!f)
            return {};
        QByteArray datos;
        char bloque[8192];
        zip_int64_t n;
        while ((n = zip_fread(f, bloque, sizeof bloque)) > 0)
            datos.append(bloque, int(n));
        zip_fclose(f);
        return datos;
    }

    // Cells refer to a text by its position, so each "si" adds exactly one entry, even an empty
    // one. A text with mixed formatting has several "t" pieces, which are joined.
    void leerTextos(const QByteArray& x)
    {
        QXmlStreamReader r(x);
        QString actual;
        bool enSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                enSi = true;
                actual.clear();
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && enSi) {
                actual += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                textos_ << actual;
                enSi = false;
            }
        }
    }

    // Builds estilos_ in the order of "cellXfs", the order that a cell's "s" attribute counts in.
    // The section is tracked because "font" and "xf" elements also occur in other parts of the
    // styles, and counting those would shift the indexes.
    void leerEstilos(const QByteArray& x)
    {
        QXmlStreamReader r(x);
        QHash<int, QString> formatos;
        QVector<bool> fuentes;
        QString seccion;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) {
                if (r.isEndElement() && (r.name() == QLatin1String("fonts") || r.name() == QLatin1String("cellXfs")))
                    seccion.clear();
                continue;
            }
            const auto a = r.attributes();
            if (r.name() == QLatin1String("numFmt"))
                formatos.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("fonts") || r.name() == QLatin1String("cellXfs"))
                seccion = r.name().toString();
            else if (r.name() == QLatin1String("font") && seccion == QLatin1String("fonts"))
                fuentes << false;
            else if (r.name() == QLatin1String("b") && seccion == QLatin1String("fonts") && !fuentes.isEmpty())
                fuentes.last() = true;
            else if (r.name() == QLatin1String("xf") && seccion == QLatin1String("cellXfs")) {
                const int fuente = a.value(QLatin1String("fontId")).toInt();
                const int formato = a.value(QLatin1String("numFmtId")).toInt();
                // With a plain font 0 and a bold font 1, fontId 1 gives true. A number format that
                // the workbook does not define itself, such as a built-in one, gives an empty
                // code.
                estilos_.push_back({fuente < fuentes.size() && fuentes[fuente], formatos.value(formato)});
            }
        }
    }

    void leerHoja(const QByteArray& x)
    {
        QXmlStreamReader r(x);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("row"))
                filas_ = std::max(filas_, r.attributes().value(QLatin1String("r")).toInt());
            if (!r.isStartElement() || r.name() != QLatin1String("c"))
                continue;
            const auto a = r.attributes();
            const QString ref = a.value(QLatin1String("r")).toString();
            CeldaLeida c;
            // The format leaves the type out for plain numbers.
            c.tipo = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QStringLiteral("n");
            const int s = a.value(QLatin1String("s")).toInt();
            // A cell without "s" reads as 0, which is the default style.
            if (s >= 0 && s < estilos_.size()) {
                c.negrita = estilos_[s].first;
                c.formato = estilos_[s].second;
            }
            // Walks to the end of the cell, taking "v" for stored values and "t" for inline text
            // and passing over a formula. The atEnd check stops it on broken XML.
            while (!(r.isEndElement() && r.name() == QLatin1String("c")) && !r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")))
                    c.valor = r.readElementText();
            }
            // For a shared string the value read so far is its position in textos_.
            if (c.tipo == QLatin1String("s"))
                c.valor = textos_.value(c.valor.toInt());
            celdas_.insert(ref, c);
        }
    }

    bool abierto_ = false;
    QStringList textos_;
    QVector<QPair<bool, QString>> estilos_;
    QHash<QString, CeldaLeida> celdas_;
    int filas_ = 0;
};

} // namespace prueba
