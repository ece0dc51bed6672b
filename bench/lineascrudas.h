#pragma once
// What the interface benchmarks share beside bench/comun.h: the raw side
// of a posting run, the journal lines it wrote read back once and inserted
// again on the engine's own C interface (one prepared INSERT, one
// transaction, on a connection opened before any clock).
//
//   banco::LineasCrudas crudo(c, base.parametros());   // after one run of the program
//   banco::comparar(..., limpiar, programa, [&] { crudo.insertar(); });

#include "bench/comun.h"
#include "database/movimiento.h"

namespace banco {

class LineasCrudas {
public:
    LineasCrudas(lib::Conexion& c, const lib::ParametrosConexion& p) : crudo_(p)
    {
        using lib::LineaMovimiento;
        sentencia_ = crudo_.preparar(lib::columnasMovimiento().sentenciaInsertarTodo());
        lib::Recordset r =
            c.consultar(QStringLiteral("SELECT ") + lib::columnasMovimiento().listaSelect() + QStringLiteral(" FROM MOVIMIENTO"));
        valores_.reserve(size_t(r.cantidad()));
        for (r.moverPrimero(); !r.eof(); r.moverSiguiente()) {
            LineaMovimiento l;
            lib::columnasMovimiento().leerFila(r, l);
            QVariantList v;
            for (const auto& campo : lib::columnasMovimiento().campos())
                if (campo.uso != lib::ListaColumnas<LineaMovimiento>::SoloLectura)
                    v << campo.leerCampo(l);
            valores_.push_back(crudo_.valores(v));
        }
    }
    void insertar()
    {
        crudo_.orden("BEGIN");
        for (const auto& v : valores_)
            crudo_.correr(sentencia_, v);
        crudo_.orden("COMMIT");
    }

private:
    Crudo crudo_;
    int sentencia_ = 0;
    std::vector<Crudo::Valores> valores_;
};

} // namespace banco
