// Mutation round of the .xls reader: each round takes the statement
// workbook of the import tests, overwrites a few of its bytes (bits, bytes
// and length words set to edge values, blocks copied over others, a cut)
// and reads it as the program does, through the helper process. Both the
// reader and the helper are built under the address and undefined-behaviour
// sanitizers.
//
//   fuzz_libro_xls [rounds] [seed]
//
// What must hold, round after round: the program's side gets either the
// sheet (with cells of their declared kinds, within the columns asked) or
// the refusal for the user; it never crashes, hangs or gets anything else.
// freexl itself over-reads on some hostile files (ASan reports a
// stack-buffer-underflow in iconv under freexl_open): that is the library's
// fault, and its report is the helper dying, which the program turns into
// the refusal. So a sanitizer report counts as contained when the first
// frame of its stack outside the sanitizer and C runtimes is freexl's, and
// then its round must have ended in the refusal. A report whose stack
// reaches the helper's own code first, any undefined-behaviour report (only
// the project's code is instrumented for it), a report that cannot be
// placed, and any report in this process (which aborts it) fail the round.

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "services/libroexcel.h"

namespace {

constexpr int kColumnas = 5;

QByteArray mutar(QByteArray b, QRandomGenerator& r)
{
    static const quint8 bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    static const quint16 palabras[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    static const quint32 dobles[] = {0x00000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    const int cambios = 1 + int(r.bounded(4));
    for (int i = 0; i < cambios && b.size() > 8; ++i) {
        const int p = int(r.bounded(b.size() - 4));
        switch (r.bounded(6)) {
        case 0:
            b[p] = char(b[p] ^ (1 << r.bounded(8)));
            break;
        case 1:
            b[p] = char(bytes[r.bounded(int(sizeof bytes))]);
            break;
        case 2: {
            const quint16 w = palabras[r.bounded(int(sizeof palabras / sizeof palabras[0]))];
            b[p] = char(w & 0xFF);
            b[p + 1] = char(w >> 8);
            break;
        }
        case 3: {
            const quint32 d = dobles[r.bounded(int(sizeof dobles / sizeof dobles[0]))];
            for (int k = 0; k < 4; ++k)
                b[p + k] = char((d >> (8 * k)) & 0xFF);
            break;
        }
        case 4: {
            const int desde = int(r.bounded(b.size()));
            const int largo = 1 + int(r.bounded(std::min<qsizetype>(64, std::min(b.size() - desde, b.size() - p))));
            b.replace(p, largo, b.mid(desde, largo));
            break;
        }
        default:
            if (r.bounded(4) == 0)
                b.truncate(512 + int(r.bounded(std::max<qsizetype>(b.size() - 512, 1))));
            break;
        }
    }
    return b;
}

// The fault freexl 1.0.6 is known by: a directory entry whose name is
// longer than its field (the root entry's, its length 0xFF16) makes
// freexl_open read past a stack buffer in iconv.
QByteArray conNombreLargo(QByteArray b)
{
    const auto byte = [&b](qsizetype i) { return quint32(quint8(b.at(i))); };
    const qsizetype directorio = qsizetype(byte(0x30) | byte(0x31) << 8 | byte(0x32) << 16 | byte(0x33) << 24) + 1;
    const qsizetype largo = directorio * 512 + 0x41;
    if (directorio < 1 || largo >= b.size())
        return b;
    b[largo] = char(0xFF);
    return b;
}

bool coherente(const lib::HojaLibro& h)
{
    for (const auto& fila : h.filas) {
        if (fila.size() > kColumnas)
            return false;
        for (const lib::CeldaLibro& c : fila)
            if ((c.tipo == lib::CeldaLibro::Fecha && !c.fecha.isValid()) || (c.tipo == lib::CeldaLibro::Vacia && !c.texto.isEmpty()))
                return false;
    }
    return true;
}

enum class Informe { Contenido, Propio };

// Where a sanitizer's log places its fault.
Informe clasificar(const QString& log)
{
    if (log.contains(QLatin1String("runtime error:")))
        return Informe::Propio;
    static const QRegularExpression marco(QStringLiteral("^\\s+#\\d+ 0x[0-9a-f]+ (.*)$"));
    static const QRegularExpression runtime(QStringLiteral("libasan|libubsan|libsanitizer|libc\\.so|libstdc\\+\\+|libgcc|ld-linux|"
                                                           "__interceptor_|__asan_|__sanitizer|<unknown module>"));
    // The first stack is the faulty access's (later ones tell where the
    // memory came from).
    bool enPila = false;
    for (const QString& linea : log.split(QLatin1Char('\n'))) {
        const auto m = marco.match(linea);
        if (!m.hasMatch()) {
            if (enPila)
                break;
            continue;
        }
        enPila = true;
        const QString donde = m.captured(1);
        if (donde.contains(QLatin1String("libfreexl")))
            return Informe::Contenido;
        if (!runtime.match(donde).hasMatch())
            return Informe::Propio;   // the helper's own code, or a frame nobody can place
    }
    return Informe::Propio;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rondas = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    const quint32 semilla = argc > 2 ? quint32(strtoul(argv[2], nullptr, 10)) : QRandomGenerator::global()->generate();
    QFile s(QStringLiteral(LIBRANTA_SEMILLA_XLS));
    if (!s.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no se pudo leer %s\n", LIBRANTA_SEMILLA_XLS);
        return 2;
    }
    const QByteArray original = s.readAll();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("estado.xls"));
    lib::LimitesLibro lim;
    lim.programaXls = QStringLiteral(LIBRANTA_LECTOR_XLS);
    lim.bytesMemoriaXls = 0;   // the sanitizer reserves its shadow memory; it caps allocations itself
    lim.msXls = 20'000;
    // The helper's sanitizers: a huge allocation fails as freexl expects
    // one may; leaks of a process that ends at once harm nothing.
    qputenv("ASAN_OPTIONS", "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024");
    qputenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    QRandomGenerator r(semilla);
    int leidas = 0, rechazadas = 0, contenidos = 0, fallos = 0;
    for (int i = 0; i < rondas; ++i) {
        // Round 0 reads the workbook as it is, round 1 with the known fault.
        const QByteArray libro = i == 0 ? original : i == 1 ? conNombreLargo(original) : mutar(original, r);
        {
            QFile f(ruta);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(libro) != libro.size())
                return 2;
        }
        // Each round's helper reports apart, to tell whose report it is.
        lim.diagnosticoXls = dir.filePath(QStringLiteral("informe-%1.txt").arg(i));
        bool rechazada = false;
        try {
            const lib::HojaLibro h = lib::leerPrimeraHoja(ruta, kColumnas, lim);
            if (!coherente(h)) {
                std::fprintf(stderr, "ronda %d: hoja incoherente\n", i);
                ++fallos;
            }
            ++leidas;
        } catch (const lib::ErrorLibro& e) {
            rechazada = true;
            ++rechazadas;
            if (!e.texto().startsWith(QStringLiteral("No se pudo leer el libro estado.xls: "))) {
                std::fprintf(stderr, "ronda %d: rechazo sin su mensaje: %s\n", i, qPrintable(e.texto()));
                ++fallos;
            }
        }
        if (i == 0 && rechazada) {
            std::fprintf(stderr, "el libro sin cambios no se leyó: el lector no sirve\n");
            return 1;
        }
        if (i == 1 && !rechazada) {
            std::fprintf(stderr, "el libro con el nombre largo se leyó\n");
            ++fallos;
        }
        QFile f(lim.diagnosticoXls);
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        if (log.contains(QLatin1String("AddressSanitizer")) || log.contains(QLatin1String("runtime error:"))) {
            if (clasificar(log) == Informe::Contenido && rechazada) {
                ++contenidos;
            } else {
                std::fprintf(stderr, "ronda %d (semilla %u): informe del saneador fuera de freexl%s:\n%s\n", i, semilla,
                             rechazada ? "" : ", y el libro se leyó", qPrintable(log));
                ++fallos;
            }
        }
    }
    std::printf("fuzz_libro_xls: %d rondas (semilla %u): %d leídas, %d rechazadas, %d fallas de freexl contenidas en "
                "el lector, %d fallas\n",
                rondas, semilla, leidas, rechazadas, contenidos, fallos);
    return fallos == 0 ? 0 : 1;
}
