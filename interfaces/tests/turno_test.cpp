// The run lock of an interface between workstations: two of them starting
// the same interface at once, each on its own connection.
#include <QtTest/QtTest>

#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>

#include "database/conexion.h"
#include "interfaces/corrida.h"
#include "testkit/prueba.h"

using namespace lib;

class PruebaTurnoInterfaz : public QObject {
    Q_OBJECT
    Conexion c{QStringLiteral("turno")};

private slots:
    void init() { prueba::abrirBaseNueva(c); }
    void cleanup() { c.cerrar(); }

    // In every round exactly one takes the turn; the other is told that
    // the run is in progress and by whom, even while the first is still
    // taking it or already giving it back.
    void dos_estaciones_a_la_vez()
    {
        const int rondas = 150;
        const ParametrosConexion p = prueba::ultimosParametros();
        std::barrier salida(2);
        std::mutex m;
        QStringList errores;
        std::atomic<int> ganadas[2] = {0, 0};
        QVector<int> ganadores(rondas, 0);
        std::vector<std::thread> hilos;
        for (int e = 0; e < 2; ++e) {
            hilos.emplace_back([&, e] {
                const QString equipo = QStringLiteral("CAJA%1").arg(e + 1);
                const QString usuario = QStringLiteral("USUARIO%1").arg(e + 1);
                const QString otro = QStringLiteral("lo ejecuta el usuario USUARIO%1 en el equipo CAJA%1").arg(2 - e);
                try {
                    Conexion w(QStringLiteral("turno-%1").arg(e));
                    w.abrir(p);
                    DatosCorrida d;
                    d.interfaz = QStringLiteral("NOMINA");
                    d.empresa = d.matriz = QStringLiteral("J-1");
                    d.usuario = usuario;
                    d.equipo = equipo;
                    for (int r = 0; r < rondas; ++r) {
                        salida.arrive_and_wait();
                        {
                            CorridaInterfaz corrida(w, w, d);
                            const Resultado res = corrida.tomarTurno();
                            if (res.ok()) {
                                ++ganadas[e];
                                std::lock_guard<std::mutex> g(m);
                                ganadores[r] += 1;
                            } else if (!res.mensaje().contains(otro)) {
                                std::lock_guard<std::mutex> g(m);
                                errores << QStringLiteral("ronda %1: %2").arg(r).arg(res.mensaje());
                            }
                            // Both have tried before the winner gives the
                            // turn back.
                            salida.arrive_and_wait();
                        }
                    }
                    w.cerrar();
                } catch (const std::exception& x) {
                    {
                        std::lock_guard<std::mutex> g(m);
                        errores << QString::fromUtf8(x.what());
                    }
                    salida.arrive_and_drop(); // the other goes on alone
                }
            });
        }
        for (auto& h : hilos)
            h.join();
        QVERIFY2(errores.isEmpty(), qPrintable(errores.mid(0, 5).join(QStringLiteral("\n"))));
        for (int r = 0; r < rondas; ++r)
            QVERIFY2(ganadores[r] == 1, qPrintable(QStringLiteral("ronda %1: %2 turnos").arg(r).arg(ganadores[r])));
        QCOMPARE(ganadas[0] + ganadas[1], rondas);
        QCOMPARE(c.valor(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOINTERFAZ")).toLongLong(), 0LL);
    }
};

LIBRANTA_DB_TEST(PruebaTurnoInterfaz)
#include "turno_test.moc"
