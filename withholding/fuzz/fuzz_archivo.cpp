// Mutation run of the exchange file's reader: each round takes a valid
// file, changes a few bytes (flips, copies of XML punctuation, cuts,
// repeats) and reads it. The reader must refuse or accept every one
// without crashing; an accepted file must hold only values within their
// types. Built and run under the sanitizers by
// tools/fuzz_archivo_retencion.sh; the test program runs a short round.
//
//   fuzz_archivo [rounds] [seed]

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

#include "withholding/archivoretencion.h"

namespace {

QByteArray semilla()
{
    lib::DatosComprobanteRetencion d;
    d.Secuencia = 12;
    d.Ano = 2026;
    d.Mes = 3;
    d.Tercero = QStringLiteral("J-2");
    d.FechaEmision = d.FechaFactura = d.FechaRecibido = QDate(2026, 3, 5);
    d.NumeroFactura = QStringLiteral("A&B <\"1\">");
    d.ControlFactura = QStringLiteral("Ñ€");
    d.Impuesto = lib::Monto::centimos(160000);
    d.PorcentajeRetencion = lib::Decimal(75, 0);
    d.TipoComprobante = QStringLiteral("006");
    lib::DatosComprobanteRetencion n = d;
    n.Secuencia = 13;
    n.TipoTransaccion = 3;
    n.FechaFactura = QDate();
    return lib::escribirArchivoRetencion({QStringLiteral("J-1"), QStringLiteral("X & \"Y\"")}, {d, n}).bytes;
}

const char kPiezas[][40] = {"<", ">", "\"", "&", "&amp;", "&#0;", "&#x110000;", "<!DOCTYPE a [<!ENTITY e \"x\">]>",
                            "&e;", "<Detalle/>", "</Encabezado>", "<Encabezado>", "\x81", "\xFF", "\0", "=", " ",
                            "9999999999999999999", "-", ".", "<?xml version=\"1.0\"?>", "]]>", "<![CDATA["};

QByteArray mutar(QByteArray b, QRandomGenerator& r)
{
    const int cambios = 1 + int(r.bounded(6));
    for (int i = 0; i < cambios && !b.isEmpty(); ++i) {
        const int p = int(r.bounded(b.size()));
        switch (r.bounded(5)) {
        case 0:
            b[p] = char(b[p] ^ (1 << r.bounded(8)));
            break;
        case 1: {
            const char* pieza = kPiezas[r.bounded(int(sizeof kPiezas / sizeof kPiezas[0]))];
            b.insert(p, pieza[0] ? QByteArray(pieza) : QByteArray(1, '\0'));
            break;
        }
        case 2:
            b.remove(p, 1 + int(r.bounded(20)));
            break;
        case 3:
            b.truncate(p);
            break;
        default: {
            const int largo = 1 + int(r.bounded(std::min<qsizetype>(200, b.size() - p)));
            b.insert(p, b.mid(p, largo));
            break;
        }
        }
    }
    return b;
}

bool coherente(const lib::LecturaArchivoRetencion& l)
{
    if (!l.error.isEmpty())
        return l.detalles.isEmpty() && !l.hayEncabezado;
    for (const auto& d : l.detalles)
        if (d.Mes < 1 || d.Mes > 12 || d.Ano < 1 || d.Secuencia < 0 || d.Tercero.size() > 15
            || d.NumeroFactura.size() > 20 || d.TipoComprobante.size() > 3)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rondas = argc > 1 ? std::atoi(argv[1]) : 5000;
    const quint32 inicio = argc > 2 ? quint32(std::atoi(argv[2])) : 20261217u;
    QRandomGenerator r(inicio);
    const QByteArray base = semilla();
    int aceptados = 0, rechazados = 0;
    for (int i = 0; i < rondas; ++i) {
        const QByteArray b = mutar(base, r);
        const lib::LecturaArchivoRetencion l = lib::leerArchivoRetencion(b);
        if (!coherente(l)) {
            std::fprintf(stderr, "round %d: incoherent result\n", i);
            return 1;
        }
        (l.error.isEmpty() ? aceptados : rechazados)++;
    }
    std::printf("fuzz_archivo: %d rounds, %d accepted, %d refused, 0 crashes\n", rondas, aceptados, rechazados);
    return 0;
}
