// libranta-leerxls: reads the first worksheet of an .xls (97-2003) workbook
// through freexl and hands its cells back on standard output. The program
// starts it for each .xls a user brings in (services/libroexcel.cpp), under
// a memory and a time limit, so that whatever a damaged or hostile workbook
// does to the library stays inside this short-lived process.
//
//   libranta-leerxls <file> <columns> <rows> <cells>
//
// <columns> > 0 keeps only the first columns of each row; <rows> and
// <cells> are the caps beyond which the sheet is refused. The output, bytes
// exactly as below, one record a line (n:bytes is a length in decimal, a
// colon and that many bytes):
//
//   LIBRANTA-XLS 1
//   H <rows> <columns> <n>:<sheet name>       the sheet's size as read
//   C <row> <column> <kind> <n>:<value>       each cell that is not empty,
//                                             row by row, 0-based; kind
//                                             I integer, D double (%.17g),
//                                             T text, F date (ISO text)
//   F                                         the end
//
// or, for a workbook refused, the first line and "E <reason> <row>" (reason
// abrir, clave, hojas, hoja, filas, celdas, fila). Exit status 0 once the
// output is whole; anything else means nothing may be taken from it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <freexl.h>

namespace {

bool numero(const char* s, unsigned long long maximo, unsigned long long& n)
{
    if (!*s)
        return false;
    n = 0;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9')
            return false;
        n = n * 10 + unsigned(*s - '0');
        if (n > maximo)
            return false;
    }
    return true;
}

void cadena(const char* s)
{
    const size_t n = s ? std::strlen(s) : 0;
    std::printf("%zu:", n);
    if (n)
        std::fwrite(s, 1, n, stdout);
}

void celda(unsigned int fila, unsigned long long columna, char tipo, const char* valor)
{
    std::printf("C %u %llu %c ", fila, columna, tipo);
    cadena(valor);
    std::fputc('\n', stdout);
}

int terminar()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int rechazo(const char* motivo, unsigned long long fila = 0)
{
    std::printf("E %s %llu\n", motivo, fila);
    return terminar();
}

struct Libro {
    const void* h = nullptr;
    ~Libro()
    {
        if (h)
            freexl_close(h);
    }
};

} // namespace

int main(int argc, char** argv)
{
    unsigned long long columnas = 0, maxFilas = 0, maxCeldas = 0;
    if (argc != 5 || !numero(argv[2], 65535, columnas) || !numero(argv[3], 1ull << 40, maxFilas)
        || !numero(argv[4], 1ull << 50, maxCeldas))
        return 2;
    std::fputs("LIBRANTA-XLS 1\n", stdout);
    Libro x;
    if (freexl_open(argv[1], &x.h) != FREEXL_OK)
        return rechazo("abrir");
    unsigned int cifrado = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_PASSWORD, &cifrado) == FREEXL_OK && cifrado == FREEXL_BIFF_OBFUSCATED)
        return rechazo("clave");
    unsigned int hojas = 0;
    if (freexl_get_info(x.h, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK || hojas == 0)
        return rechazo("hojas");
    const char* nombre = nullptr;
    if (freexl_get_worksheet_name(x.h, 0, &nombre) != FREEXL_OK || freexl_select_active_worksheet(x.h, 0) != FREEXL_OK)
        return rechazo("hoja");
    unsigned int filas = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(x.h, &filas, &cols) != FREEXL_OK)
        return rechazo("hoja");
    if (filas > maxFilas)
        return rechazo("filas");
    const unsigned long long nCols = columnas > 0 && columnas < cols ? columnas : cols;
    if (filas * nCols > maxCeldas)
        return rechazo("celdas");
    std::printf("H %u %llu ", filas, nCols);
    cadena(nombre);
    std::fputc('\n', stdout);
    for (unsigned int f = 0; f < filas; ++f) {
        for (unsigned long long c = 0; c < nCols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(x.h, f, static_cast<unsigned short>(c), &v) != FREEXL_OK)
                return rechazo("fila", f + 1ull);
            char texto[40];
            switch (v.type) {
            case FREEXL_CELL_INT:
                std::snprintf(texto, sizeof texto, "%d", v.value.int_value);
                celda(f, c, 'I', texto);
                break;
            case FREEXL_CELL_DOUBLE:
                std::snprintf(texto, sizeof texto, "%.17g", v.value.double_value);
                celda(f, c, 'D', texto);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                celda(f, c, 'T', v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                celda(f, c, 'F', v.value.text_value);
                break;
            default:
                break;
            }
        }
    }
    std::fputs("F\n", stdout);
    return terminar();
}
