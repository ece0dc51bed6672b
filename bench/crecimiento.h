#pragma once
// What the growth benchmarks share beside bench/comun.h: the rows a run
// wrote, read back once and inserted again on the engine's own C interface
// (the raw side's writes), and the growth of a run from one size to ten
// times that size, printed against its goal.
//
//   banco::FilasCrudas<DatosX> f(crudo, c, columnasX(), "WHERE ...", {...});
//   f.insertar();                          // inside the raw side's transaction
//   banco::crecimiento("run", chico, grande, crudoChico, crudoGrande);   // true when it grew linearly

#include "bench/comun.h"
#include "database/columnas.h"

namespace banco {

template <class T>
class FilasCrudas {
public:
    FilasCrudas(Crudo& crudo, lib::Conexion& c, const lib::ListaColumnas<T>& l, const QString& donde,
                const QVariantList& valores = {})
        : crudo_(crudo)
    {
        sentencia_ = crudo_.preparar(l.sentenciaInsertarTodo());
        lib::Recordset r = c.consultar(QStringLiteral("SELECT %1 FROM %2 %3").arg(l.listaSelect(), l.tabla(), donde), valores);
        filas_.reserve(size_t(r.cantidad()));
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
            T d;
            l.leerFila(r, d);
            QVariantList v;
            for (const auto& campo : l.campos())
                if (campo.uso != lib::ListaColumnas<T>::SoloLectura)
                    v << campo.leerCampo(d);
            filas_.push_back(crudo_.valores(v));
        }
    }
    qint64 cantidad() const { return qint64(filas_.size()); }
    void insertar()
    {
        for (const auto& v : filas_)
            crudo_.correr(sentencia_, v);
    }

private:
    Crudo& crudo_;
    int sentencia_ = 0;
    std::vector<Crudo::Valores> filas_;
};

// The growth of a run from n to 10 n, beside the growth of its raw SQL
// over the same sizes (set-based reads and the same rows written: linear
// work). The goal: the program's growth at most 1.5 times the raw side's,
// which takes out what the machine's load adds to both alike; a run that
// turned quadratic grows ten times more than its raw side.
constexpr double kCrecimientoRelativo = 1.5;

inline bool crecimiento(const char* que, double chico, double grande, double crudoChico, double crudoGrande)
{
    const double veces = chico > 0 ? grande / chico : 0;
    const double crudo = crudoChico > 0 ? crudoGrande / crudoChico : 0;
    const double relativo = crudo > 0 ? veces / crudo : 0;
    const bool met = relativo > 0 && relativo <= kCrecimientoRelativo;
    std::printf("| %s | %.3f s | %.3f s | %.1f× | %.3f s | %.3f s | %.1f× | %.2f | %s %.1f |\n", que, chico, grande, veces,
                crudoChico, crudoGrande, crudo, relativo, met ? "met" : "MISSED", kCrecimientoRelativo);
    std::fflush(stdout);
    return met;
}

inline void encabezadoCrecimiento(const char* unidad, int n)
{
    std::printf("growth from %d to %d %s, wall-clock medians\n\n| work | program at %d | program at %d | growth | raw at %d | "
                "raw at %d | raw growth | growth / raw growth | goal |\n|---|---|---|---|---|---|---|---|---|\n",
                n, n * 10, unidad, n, n * 10, n, n * 10);
}

} // namespace banco
