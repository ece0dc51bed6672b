#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <sys/types.h>

#include "journal/tests/datos_prueba.h"

using namespace lib;
using prueba::contar;

// The approval of a 1,000-line voucher with a child voucher in S-1, new or
// reopened, run in a separate process killed (SIGKILL) after a random
// delay, again and again: afterwards either nothing has changed, or the
// voucher and its child voucher are wholly posted with the log row, the
// work tables are empty and every number given out stands on posted lines.
// LIBRANTA_VECES_MATAR sets the count per engine (200).
class PruebaMatarAprobacion : public QObject {
    Q_OBJECT
    Conexion& c = Conexion::principal();
    static constexpr int kLineas = 1000;
    const QStringList tablas{QStringLiteral("REGISTRO"), QStringLiteral("CONSOLIDACION"), QStringLiteral("MOVIMIENTO"),
                             QStringLiteral("MOVIMIENTO_USUARIOS"), QStringLiteral("CORRCOMPROBANTE")};

    // The work lines of the voucher (number '' or '5').
    void pendiente(const QString& numero)
    {
        Transaccion t(c);
        for (int i = 1; i <= kLineas; ++i)
            prueba::linea(c, i, i % 2 ? QStringLiteral("1101001") : QStringLiteral("2101001"), i % 2 ? 1000 + i : 0,
                          i % 2 ? 0 : 1000 + i - 1, {{QStringLiteral("NumeroComprobante"), numero}});
        for (int i = 1; i <= 2; ++i)
            c.ejecutar(QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                                      "NumeroComprobante, Usuario, Linea, Cuenta, Fecha, ValorDebito, ValorCredito) "
                                      "VALUES ('J-1', 'J-1', 'S-1', 'J-1', '001', ?, 'ANA', ?, '1101001', ?, ?, ?)"),
                       {numero.isEmpty() ? QStringLiteral("") : QStringLiteral("12"), i, QDate(2026, 3, 10), i == 1 ? 700 : 0,
                        i == 2 ? 700 : 0});
        t.confirmar();
    }
    // Kind 0 new (counters at 4 and 7), kind 1 reopened 001/5 with its
    // child 001/12 in S-1, both out of the books.
    void moldes()
    {
        c.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Ano, Marzo) VALUES "
                                  "('001', 'J-1', 'J-1', 2026, 4), ('001', 'S-1', 'J-1', 2026, 7)"));
        pendiente(QStringLiteral(""));
        guardarMolde(0);
        c.ejecutar(QStringLiteral("DELETE FROM REGISTRO"));
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION"));
        pendiente(QStringLiteral("5"));
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                                  "Cuenta, Fecha) SELECT Empresa, Matriz, TipoComprobante, '5', Usuario, Linea, Cuenta, Fecha "
                                  "FROM REGISTRO"));
        c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, Linea, "
                                  "Cuenta, Fecha, EmpresaConsolidacion, TipoComprobanteConsolidacion, "
                                  "NumeroComprobanteConsolidacion) SELECT Empresa, Matriz, TipoComprobante, '12', Usuario, "
                                  "Linea, Cuenta, Fecha, 'J-1', '001', '5' FROM CONSOLIDACION"));
        guardarMolde(1);
    }
    void guardarMolde(int k)
    {
        for (const QString& t : tablas)
            c.ejecutar(QStringLiteral("CREATE TABLE M%1_%2 AS SELECT * FROM %2").arg(k).arg(t));
    }
    void restaurar(int k)
    {
        Transaccion x(c);
        for (const QString& t : tablas) {
            c.ejecutar(QStringLiteral("DELETE FROM ") + t);
            c.ejecutar(QStringLiteral("INSERT INTO %2 SELECT * FROM M%1_%2").arg(k).arg(t));
        }
        x.confirmar();
    }
    // Everything the kill may have touched, as text.
    QString estado()
    {
        QStringList l;
        for (const QString& t : {QStringLiteral("REGISTRO"), QStringLiteral("CONSOLIDACION")})
            l << t + QString::number(contar(c, QStringLiteral("SELECT COUNT(*) FROM ") + t));
        const Recordset m = c.consultar(QStringLiteral("SELECT Empresa, NumeroComprobante, COUNT(*), SUM(ValorDebito), "
                                                       "SUM(ValorCredito), MAX(NumeroComprobanteConsolidacion) FROM MOVIMIENTO "
                                                       "GROUP BY Empresa, NumeroComprobante ORDER BY Empresa, NumeroComprobante"));
        for (int i = 0; i < m.cantidad(); ++i)
            l << QStringList{m.valor(i, 0).toString(), m.valor(i, 1).toString(), m.valor(i, 2).toString(),
                             m.valor(i, 3).toString(), m.valor(i, 4).toString(), m.valor(i, 5).toString()}
                     .join(QLatin1Char('/'));
        const Recordset u = c.consultar(QStringLiteral("SELECT NumeroComprobante FROM MOVIMIENTO_USUARIOS ORDER BY 1"));
        for (int i = 0; i < u.cantidad(); ++i)
            l << QStringLiteral("log ") + u.valor(i, 0).toString();
        const Recordset n = c.consultar(QStringLiteral("SELECT Empresa, Marzo FROM CORRCOMPROBANTE ORDER BY Empresa"));
        for (int i = 0; i < n.cantidad(); ++i)
            l << n.valor(i, 0).toString() + QLatin1Char('=') + n.valor(i, 1).toString();
        return l.join(QLatin1Char(' '));
    }
    qlonglong sumaDebitos() const
    {
        qlonglong s = 0;
        for (int i = 1; i <= kLineas; i += 2)
            s += 1000 + i;
        return s;
    }
    // The state of a complete approval of kind k.
    QString aprobado(int k)
    {
        const QString d = QString::number(sumaDebitos());
        return k == 0 ? QStringLiteral("REGISTRO0 CONSOLIDACION0 J-1/5/1000/%1/%1/0 S-1/8/2/700/700/5 log 5 J-1=5 S-1=8").arg(d)
                      : QStringLiteral("REGISTRO0 CONSOLIDACION0 J-1/5/1000/%1/%1/0 S-1/12/2/700/700/5 log 5 J-1=4 S-1=7").arg(d);
    }
    QStringList argumentos(int k) const
    {
        const ParametrosConexion p = prueba::ultimosParametros();
        return {p.motor == Motor::SQLite ? QStringLiteral("SQLITE") : QStringLiteral("POSTGRESQL"), p.baseDatos, p.servidor,
                QString::number(p.puerto), p.usuario, QStringLiteral("001"), k == 0 ? QString() : QStringLiteral("5")};
    }
    // Starts the process and waits until it is connected; ms of the whole
    // approval when `matarEn` is negative (run to its end).
    qint64 correr(int k, int matarEn, int& codigo)
    {
        QProcess p;
        p.start(QStringLiteral(LIBRANTA_APROBAR_PROCESO), argumentos(k));
        if (!p.waitForStarted(10000))
            return -1;
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(50);
        QElapsedTimer t;
        t.start();
        if (matarEn >= 0) {
            if (matarEn > 0)
                QThread::usleep(matarEn);
            ::kill(pid_t(p.processId()), SIGKILL);
        }
        p.waitForFinished(30000);
        codigo = p.exitStatus() == QProcess::CrashExit ? -9 : p.exitCode();
        // The server ends the killed client's session (rolling back what it
        // had not committed) once it notices; wait for that.
        if (c.motor() == Motor::PostgreSQL)
            for (int i = 0; i < 500 && contar(c, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                                 "current_database() AND pid <> pg_backend_pid()")) > 0;
                 ++i)
                QThread::msleep(2);
        return t.elapsed();
    }

private slots:
    void init()
    {
        prueba::abrirBaseDelDiario(c);
        moldes();
    }
    void cleanup() { prueba::cerrarBaseDelDiario(c); }

    void matar_a_mitad_de_la_aprobacion()
    {
        const int veces = qEnvironmentVariableIntValue("LIBRANTA_VECES_MATAR") > 0 ? qEnvironmentVariableIntValue("LIBRANTA_VECES_MATAR")
                                                                                   : 200;
        // How long one approval takes on this machine, per kind.
        qint64 duracion[2];
        for (int k : {0, 1}) {
            restaurar(k);
            int codigo = 0;
            duracion[k] = std::max<qint64>(1, correr(k, -1, codigo));
            QCOMPARE(codigo, 0);
            QCOMPARE(estado(), aprobado(k));
        }
        int completos[2] = {0, 0}, intactos[2] = {0, 0};
        // The first half new vouchers, the second half reopened ones; the
        // tables are restored only when the last kill left them changed.
        int ultimo = -1;
        bool intacto = false;
        QString antes;
        for (int i = 0; i < veces; ++i) {
            const int k = i < veces / 2 ? 0 : 1;
            if (k != ultimo || !intacto) {
                restaurar(k);
                antes = estado();
                ultimo = k;
            }
            // A delay between 0 and 1.3 times the approval's own duration.
            const int us = int(QRandomGenerator::global()->bounded(qint64(duracion[k] * 1300) + 1));
            int codigo = 0;
            correr(k, us, codigo);
            const QString despues = estado();
            intacto = despues == antes;
            if (intacto)
                ++intactos[k];
            else if (despues == aprobado(k))
                ++completos[k];
            else
                QFAIL(qPrintable(QStringLiteral("vez %1 (%2 us): ni antes ni aprobado:\n%3\nantes: %4\naprobado: %5")
                                     .arg(i)
                                     .arg(us)
                                     .arg(despues, antes, aprobado(k))));
        }
        qInfo("%d veces (aprobación en %lld y %lld ms): nuevo %d intactos, %d aprobados; reabierto %d intactos, %d aprobados",
              veces, duracion[0], duracion[1], intactos[0], completos[0], intactos[1], completos[1]);
        // Both outcomes were met (the kills landed before and after the commit).
        QVERIFY(intactos[0] + intactos[1] > 0);
        QVERIFY(completos[0] + completos[1] > 0);
    }
};

LIBRANTA_DB_TEST(PruebaMatarAprobacion)
#include "matar_test.moc"
