// libranta-carga: the simulated office (tools/carga/carga.h). The round's
// own process creates the database (on PostgreSQL a server of its own,
// initdb and pg_ctl in the round's folder), fills it, starts the
// workstations as processes of this same program, kills one with SIGKILL
// and starts it again at every interval, restarts the server once halfway
// (PostgreSQL), waits for the end of the day and checks the books. The
// exit status is 0 only when the check found no error, no deadlock, no
// lock wait given up and no lost or partial row.

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "database/migraciones.h"
#include "tools/carga/carga.h"

using namespace lib;

namespace {

// Ends the process with status 2, which keeps a round that could not run apart from status 1, a
// round that ran and whose check found faults. It does not return, so callers need no code after
// it.
[[noreturn]] void fallar(const QString& t)
{
    std::fprintf(stderr, "libranta-carga: %s\n", qPrintable(t));
    std::exit(2);
}

// Path of a PostgreSQL program such as initdb. The folder in LIBRANTA_PG_BIN wins and is used
// without looking whether the program is there; otherwise the newest installed version that has
// the program is taken, and finding none ends the round.
QString binarioPg(const QString& programa)
{
    const QString propio = qEnvironmentVariable("LIBRANTA_PG_BIN");
    if (!propio.isEmpty())
        return propio + QLatin1Char('/') + programa;
    QDir d(QStringLiteral("/usr/lib/postgresql"));
    QStringList versiones = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, so 16 goes before 9, where text order would put 9 first. A folder name
    // that is not a whole number counts as 0 and goes last.
    std::sort(versiones.begin(), versiones.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versiones) {
        const QString p = d.filePath(v + QStringLiteral("/bin/") + programa);
        // A version folder may hold only part of the programs, so the search goes on to the next
        // older one.
        if (QFile::exists(p))
            return p;
    }
    fallar(QStringLiteral("no se encontró %1 en /usr/lib/postgresql/*/bin (o LIBRANTA_PG_BIN)").arg(programa));
}

// The server's programs refuse to run as root: there they run as the
// system's postgres user.
bool comoRoot() { return ::geteuid() == 0; }

// Runs one command to its end and tells whether it succeeded. A time-out, a crash and a non-zero
// exit status all give false, with a message on stderr; the caller decides whether that ends the
// round.
bool correrOrden(const QString& programa, const QStringList& argumentos, int segundos = 120)
{
    QProcess p;
    // Both outputs go into one channel, so the readAll() below also has what the command wrote to
    // its error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (comoRoot())
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), programa}
                                               + argumentos);
    else
        p.start(programa, argumentos);
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        std::fprintf(stderr, "%s no terminó\n", qPrintable(programa));
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s %s: %s\n", qPrintable(programa), qPrintable(argumentos.join(QLatin1Char(' '))),
                     p.readAll().constData());
        return false;
    }
    return true;
}

// A PostgreSQL server of the round's own, listening only on a socket in
// the folder pg of the round's folder (its data in pg/datos).
class ServidorPropio {
public:
    // Prepares the folder, creates the data with initdb and starts the server, in that order. Each
    // failure goes through fallar(), so an object that exists has a server that started.
    ServidorPropio(const QString& carpeta, int conexiones)
        : datos_(carpeta + QStringLiteral("/pg/datos"))
        , carpeta_(carpeta + QStringLiteral("/pg"))
    {
        // A port from 20000 to 39999 taken from the process id: 45123 gives 20000 + 5123 = 25123.
        // The server has no network address, so the number only tells its socket apart within the
        // folder.
        puerto_ = 20000 + int(::getpid() % 20000);
        if (!QDir().mkpath(carpeta_))
            fallar(QStringLiteral("no se creó la carpeta ") + carpeta_);
        // As root, initdb and the server run as postgres, which must own the pg folder to write in
        // it. Mode 0711 on the round's folder lets that user pass through to pg without listing
        // what else is there.
        if (comoRoot()) {
            const struct passwd* pw = ::getpwnam("postgres");
            if (!pw || ::chown(carpeta_.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
                fallar(QStringLiteral("como root el servidor corre con el usuario postgres, que no se pudo usar"));
            ::chmod(carpeta.toLocal8Bit().constData(), 0711);
        }
        // The user libranta created here is the server's superuser and the one parametros() hands
        // out, so the two names must agree.
        if (!correrOrden(binarioPg(QStringLiteral("initdb")),
                         {QStringLiteral("-D"), datos_, QStringLiteral("-U"), QStringLiteral("libranta"), QStringLiteral("-A"),
                          QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")}))
            fallar(QStringLiteral("initdb falló"));
        // No network, and a socket only its owner (and root) may open: the
        // round's server lets in without a password.
        opciones_ = QStringLiteral("-k %1 -c listen_addresses='' -c unix_socket_permissions=0700 -p %2 -c max_connections=%3")
                        .arg(carpeta_)
                        .arg(puerto_)
                        .arg(conexiones);
        // pgCtl() passes opciones_ along, so the string has to be complete before this first call.
        if (!pgCtl({QStringLiteral("start")}))
            fallar(QStringLiteral("el servidor no arrancó (") + datos_ + QStringLiteral(".log)"));
        arrancado_ = true;
    }
    // The fast mode ends the open sessions instead of waiting for their clients to leave.
    ~ServidorPropio()
    {
        if (arrancado_)
            pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")});
    }
    // Cuts every open session and comes back once the server is up again. The same options go
    // along, so the socket folder and port the stations were started with stay valid.
    bool reiniciar() { return pgCtl({QStringLiteral("restart"), QStringLiteral("-m"), QStringLiteral("fast")}); }

    // The server is given as the folder of its socket instead of a host name, and the port picks
    // the socket inside it.
    ParametrosConexion parametros(const QString& base) const
    {
        ParametrosConexion p;
        p.motor = Motor::PostgreSQL;
        p.servidor = carpeta_;
        p.puerto = puerto_;
        p.usuario = QStringLiteral("libranta");
        p.baseDatos = base;
        p.segundosEspera = 10;
        return p;
    }

private:
    bool pgCtl(QStringList a)
    {
        // -w waits until the action is complete, so a true result from start means the server is
        // ready for connections. -l sends the server's output to pg/datos.log, not to the pipe
        // correrOrden() reads.
        a << QStringLiteral("-D") << datos_ << QStringLiteral("-l") << datos_ + QStringLiteral(".log") << QStringLiteral("-w")
          << QStringLiteral("-o") << opciones_;
        return correrOrden(binarioPg(QStringLiteral("pg_ctl")), a);
    }
    QString datos_, carpeta_, opciones_;
    int puerto_ = 0;
    bool arrancado_ = false;
};

// The settings of one round. main() fills in each of them from the command line, whose defaults
// match the ones here.
struct Opciones {
    Motor motor = Motor::SQLite;
    int estaciones = 4;
    qint64 segundos = 120;
    quint32 semilla = 1;
    // Seconds between two kills.
    int matarCada = 60;
    bool reinicio = true;
    // Empty for a temporary folder, which is deleted after a good round.
    QString carpeta;
};

// The command line of station k. main() reads these options back into a ParametrosConexion, so a
// name or value changed here must change there too. The end of the day travels as an absolute time
// in milliseconds, so a station started again late still stops with the others.
QStringList argumentosEstacion(const ParametrosConexion& p, int k, const QString& carpeta, qint64 hasta, quint32 semilla)
{
    return {QStringLiteral("--estacion"), QString::number(k),
            QStringLiteral("--motor"), p.motor == Motor::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite"),
            QStringLiteral("--base"), p.baseDatos,
            QStringLiteral("--servidor"), p.servidor,
            QStringLiteral("--puerto"), QString::number(p.puerto),
            QStringLiteral("--usuario"), p.usuario,
            QStringLiteral("--carpeta"), carpeta,
            QStringLiteral("--hasta"), QString::number(hasta),
            QStringLiteral("--semilla"), QString::number(semilla)};
}

// Starts this same program again as a child process with its output in the file `salida`, and
// returns the child's process id without waiting for it.
pid_t lanzar(const QStringList& argumentos, const QString& salida)
{
    const QByteArray programa = QCoreApplication::applicationFilePath().toLocal8Bit();
    QVector<QByteArray> a{programa};
    for (const QString& x : argumentos)
        a << x.toLocal8Bit();
    const QByteArray rutaSalida = salida.toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Opened for appending, so a station started again adds to what its earlier process wrote.
        // If the file cannot be opened, the station keeps the round's own output.
        const int fd = ::open(rutaSalida.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        std::vector<char*> v;
        for (QByteArray& x : a)
            v.push_back(x.data());
        // execv needs a null pointer at the end of the list. It returns only when it fails; then
        // _exit leaves with 127, skipping the exit handlers inherited from the round, and ronda()
        // counts a fallen station.
        v.push_back(nullptr);
        ::execv(programa.constData(), v.data());
        ::_exit(127);
    }
    return pid;
}

// Adds one line to eventos.txt, such as "muerte 3 " and the time in milliseconds. The file is
// opened and closed for each event, so the line is handed over before the round goes on.
void evento(const QString& carpeta, const QString& texto)
{
    QFile f(carpeta + QStringLiteral("/eventos.txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((texto + QLatin1Char('\n')).toUtf8());
}

// Takes the first field of the line: "0.52 0.40 0.31 1/300 999" gives 0.52. The result is -1 when
// the file cannot be opened.
double carga1() // the machine's load average of the last minute
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// Runs a whole round and returns 0 when the books are right and no station fell, otherwise 1. The
// databases are complete before the first station starts, and the check begins only after the last
// one has ended.
int ronda(const Opciones& o)
{
    // Declared before `servidor`, so it is destroyed after it: the server stops before the folder
    // with its data is deleted.
    std::unique_ptr<QTemporaryDir> temporal;
    QString carpeta = o.carpeta;
    if (carpeta.isEmpty()) {
        temporal = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/libranta-carga-XXXXXX"));
        if (!temporal->isValid())
            fallar(QStringLiteral("no hay carpeta temporal"));
        carpeta = temporal->path();
    } else if (!QDir().mkpath(carpeta)) {
        fallar(QStringLiteral("no se creó la carpeta ") + carpeta);
    }
    std::printf("libranta-carga: %s, %d estaciones, %lld s, semilla %u, una estación matada cada %d s%s; carpeta %s\n",
                o.motor == Motor::PostgreSQL ? "PostgreSQL" : "SQLite", o.estaciones, o.segundos, o.semilla, o.matarCada,
                o.motor == Motor::PostgreSQL && o.reinicio ? ", el servidor reiniciado a la mitad" : "", qPrintable(carpeta));
    std::printf("carga de la máquina al empezar: %.2f\n", carga1());
    std::fflush(stdout);

    std::unique_ptr<ServidorPropio> servidor;
    ParametrosConexion p;
    if (o.motor == Motor::PostgreSQL) {
        // Four stations give 24 connections, leaving room beyond one for each station.
        servidor = std::make_unique<ServidorPropio>(carpeta, o.estaciones + 20);
        // CREATE DATABASE needs a session in some other database, so the first connection goes to
        // postgres, which initdb makes.
        Conexion admin(QStringLiteral("carga-admin"));
        admin.abrir(servidor->parametros(QStringLiteral("postgres")));
        admin.ejecutar(QStringLiteral("CREATE DATABASE carga TEMPLATE template0 ENCODING 'UTF8'"));
        admin.cerrar();
        p = servidor->parametros(QStringLiteral("carga"));
    } else {
        p.motor = Motor::SQLite;
        p.baseDatos = carpeta + QStringLiteral("/carga.db");
        p.crearSiFalta = true;
    }
    {
        // The connections of this block are closed at its end, so none is open when lanzar() forks
        // the stations.
        Conexion c(QStringLiteral("carga-siembra"));
        c.abrir(p);
        aplicarMigraciones(c);
        carga::sembrar(c, o.estaciones, p.usuario);
        // A sibling system's database beside the accounting one: a file in
        // the round's folder, or a database on the round's server.
        const auto baseHermana = [&](const QString& catalogo) {
            // A copy of `p` in which only the database name changes. It relies on crearSiFalta
            // still being true for SQLite, so that flag is cleared only after the block.
            ParametrosConexion h = p;
            if (p.motor == Motor::SQLite) {
                h.baseDatos = carpeta + QLatin1Char('/') + catalogo;
            } else {
                // The quotes keep the capitals of the name. PostgreSQL refuses CREATE DATABASE
                // inside a transaction, so `c` must have none open here.
                c.ejecutar(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(catalogo));
                h.baseDatos = catalogo;
            }
            return h;
        };
        for (const QString& e : carga::kEmpresasConTienda) {
            Conexion t(QStringLiteral("carga-tienda"));
            t.abrir(baseHermana(carga::catalogoDeTienda(e)));
            carga::sembrarTienda(t);
            t.cerrar();
        }
        // The payroll and back-office databases, beside the accounting one.
        for (const bool nomina : {true, false}) {
            Conexion h(QStringLiteral("carga-hermana"));
            h.abrir(baseHermana(nomina ? carga::catalogoNomina(p.motor) : carga::catalogoOficina(p.motor)));
            nomina ? carga::sembrarNomina(h) : carga::sembrarOficina(h);
            h.cerrar();
        }
        carga::ajustesHermanas(c, p.usuario);
        c.cerrar();
    }
    p.crearSiFalta = false;

    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    const qint64 hasta = inicio + o.segundos * 1000;
    // Indexed by station number, with place 0 unused; a 0 in a station's place means it has no
    // running process.
    QVector<pid_t> pids(o.estaciones + 1, 0);
    // Used for the first start and for each later one. Number, end time and seed stay the same, so
    // the new process takes the old one's place; station 3 writes to estacion-03.err.
    auto arrancar = [&](int k) {
        pids[k] = lanzar(argumentosEstacion(p, k, carpeta, hasta, o.semilla),
                         QStringLiteral("%1/estacion-%2.err").arg(carpeta).arg(k, 2, 10, QLatin1Char('0')));
    };
    for (int k = 1; k <= o.estaciones; ++k)
        arrancar(k);

    // Used only to choose the stations to kill, so one seed gives the same choices in the same
    // order.
    std::mt19937 rng(o.semilla);
    // `muertes` counts the kills made on purpose, which the check is told about; `caidas` counts
    // stations that failed by themselves or hung, and each one is a fault.
    int muertes = 0, caidas = 0;
    bool reiniciado = false;
    qint64 proximaMuerte = inicio + qint64(o.matarCada) * 1000;
    // Half the day in milliseconds: 120 s times 500 is 60000.
    const qint64 momentoReinicio = inicio + o.segundos * 500;
    // Stations that have not finished their day. One that is killed or falls and is started again
    // still counts.
    int vivas = o.estaciones;
    while (vivas > 0) {
        QThread::msleep(100);
        const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
        int estado = 0;
        pid_t fin;
        // Collects every child that ended since the last turn, as several may end within 100 ms,
        // and does not block when there is none.
        while ((fin = ::waitpid(-1, &estado, WNOHANG)) > 0) {
            const int k = int(pids.indexOf(fin));
            if (k <= 0)
                continue;
            pids[k] = 0;
            // A station that fails before the end of the day is started again and stays in
            // `vivas`; one that fails afterwards is counted as fallen and as finished. The status
            // printed is the raw one from waitpid, so exit code 1 shows as 256.
            if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
                ++caidas;
                std::printf("la estación %d terminó con falla (estado %d)\n", k, estado);
                if (ahora < hasta) {
                    arrancar(k);
                    continue;
                }
            }
            --vivas;
        }
        // No kill falls in the last 10 seconds, which leaves a restarted station some time to
        // work. With 120 s and a kill every 60 s, only the one at 60 s happens, since the next is
        // due at 120 s, past the limit of 110 s.
        if (ahora >= proximaMuerte && ahora < hasta - 10000) {
            // Moves on even when the chosen station has already finished: that turn is lost, and
            // no other station is chosen for it.
            proximaMuerte += qint64(o.matarCada) * 1000;
            const int k = 1 + int(rng() % quint32(o.estaciones));
            // The blocking waitpid after the kill collects the process here, so the loop above
            // never sees it and does not count it as a fallen station. It also makes sure the old
            // process is gone before its replacement starts.
            if (pids[k] > 0) {
                ::kill(pids[k], SIGKILL);
                ::waitpid(pids[k], &estado, 0);
                ++muertes;
                evento(carpeta, QStringLiteral("muerte %1 %2").arg(k).arg(QDateTime::currentMSecsSinceEpoch()));
                std::printf("[%3llds] estación %d matada (SIGKILL) y arrancada de nuevo\n", (ahora - inicio) / 1000, k);
                std::fflush(stdout);
                arrancar(k);
            }
        }
        // Happens once, and the loop stands still until the server is back.
        if (servidor && o.reinicio && !reiniciado && ahora >= momentoReinicio) {
            reiniciado = true;
            std::printf("[%3llds] reinicio del servidor (pg_ctl restart -m fast)\n", (ahora - inicio) / 1000);
            std::fflush(stdout);
            if (!servidor->reiniciar())
                fallar(QStringLiteral("el servidor no se reinició"));
            // Written after the restart, so the time is that of the server being back, not of its
            // going down.
            evento(carpeta, QStringLiteral("reinicio %1").arg(QDateTime::currentMSecsSinceEpoch()));
        }
        // Stations get three minutes after the end of the day to finish. Those still running are
        // killed and counted as fallen.
        if (ahora > hasta + 180000) {
            for (int k = 1; k <= o.estaciones; ++k)
                if (pids[k] > 0) {
                    std::printf("la estación %d no terminó su día a tiempo\n", k);
                    ++caidas;
                    ::kill(pids[k], SIGKILL);
                }
            // Waits for the killed processes to be gone before the check; waitpid returns -1 when
            // no child is left.
            while (::waitpid(-1, &estado, 0) > 0) {
            }
            break;
        }
    }
    std::printf("carga de la máquina al terminar: %.2f\n", carga1());

    Conexion c(QStringLiteral("carga-revision"));
    c.abrir(p);
    // The check's faults and the fallen stations add up, so correct books do not make a round good
    // if a station fell.
    int fallas = carga::revisar(c, carpeta, o.estaciones, muertes, reiniciado) + caidas;
    if (caidas)
        std::printf("estaciones caídas o colgadas: %d\n", caidas);
    c.cerrar();
    std::printf("%s\n", fallas ? "RESULTADO: FALLAS" : "RESULTADO: bien");
    // A failed round keeps its temporary folder, with the station outputs and events, for study. A
    // folder given with --carpeta is not deleted in either case.
    if (fallas && temporal)
        temporal->setAutoRemove(false);
    return fallas ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform when it is built. Offscreen needs
    // no display; a value already set is respected, and the stations inherit the result.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("libranta-carga"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Oficina simulada: estaciones de trabajo concurrentes sobre una base, con fallas "
                                                "inyectadas, y la revisión de los libros al final."));
    cl.addHelpOption();
    const QCommandLineOption motor(QStringLiteral("motor"), QStringLiteral("sqlite o postgresql"), QStringLiteral("motor"),
                                   QStringLiteral("sqlite"));
    const QCommandLineOption estaciones(QStringLiteral("estaciones"), QStringLiteral("estaciones de trabajo"), QStringLiteral("n"),
                                        QStringLiteral("4"));
    // Has no default value, since its mere presence decides whether it replaces --segundos.
    const QCommandLineOption minutos(QStringLiteral("minutos"), QStringLiteral("duración del día"), QStringLiteral("m"));
    const QCommandLineOption segundos(QStringLiteral("segundos"), QStringLiteral("duración del día en segundos"), QStringLiteral("s"),
                                      QStringLiteral("120"));
    const QCommandLineOption semilla(QStringLiteral("semilla"), QStringLiteral("semilla del azar"), QStringLiteral("n"),
                                     QStringLiteral("1"));
    const QCommandLineOption matar(QStringLiteral("matar-cada"), QStringLiteral("segundos entre dos estaciones matadas"),
                                   QStringLiteral("s"), QStringLiteral("60"));
    const QCommandLineOption sinReinicio(QStringLiteral("sin-reinicio"), QStringLiteral("no reiniciar el servidor"));
    const QCommandLineOption carpeta(QStringLiteral("carpeta"), QStringLiteral("carpeta de la ronda"), QStringLiteral("carpeta"));
    // A workstation (started by the round).
    const QCommandLineOption estacion(QStringLiteral("estacion"), QStringLiteral("(interna)"), QStringLiteral("k"));
    const QCommandLineOption base(QStringLiteral("base"), QStringLiteral("(interna)"), QStringLiteral("base"));
    const QCommandLineOption servidor(QStringLiteral("servidor"), QStringLiteral("(interna)"), QStringLiteral("servidor"));
    const QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("(interna)"), QStringLiteral("puerto"));
    const QCommandLineOption usuario(QStringLiteral("usuario"), QStringLiteral("(interna)"), QStringLiteral("usuario"));
    const QCommandLineOption hasta(QStringLiteral("hasta"), QStringLiteral("(interna)"), QStringLiteral("ms"));
    for (const QCommandLineOption* x : {&motor, &estaciones, &minutos, &segundos, &semilla, &matar, &sinReinicio, &carpeta,
                                        &estacion, &base, &servidor, &puerto, &usuario, &hasta})
        cl.addOption(*x);
    // Ends the program by itself on --help or an unknown option.
    cl.process(app);

    const QString m = cl.value(motor).toLower();
    if (m != QLatin1String("sqlite") && m != QLatin1String("postgresql"))
        fallar(QStringLiteral("--motor debe ser sqlite o postgresql"));
    const Motor elegido = m == QLatin1String("postgresql") ? Motor::PostgreSQL : Motor::SQLite;

    // The station's side of lanzar(): the value returned becomes the exit status the round reads
    // with waitpid.
    if (cl.isSet(estacion)) {
        ParametrosConexion p;
        p.motor = elegido;
        p.baseDatos = cl.value(base);
        p.servidor = cl.value(servidor);
        p.puerto = cl.value(puerto).toInt();
        p.usuario = cl.value(usuario);
        // Not among the arguments, so it is set here to the same 10 seconds as in
        // ServidorPropio::parametros().
        p.segundosEspera = 10;
        return carga::correrEstacion(p, cl.value(estacion).toInt(), cl.value(carpeta), cl.value(hasta).toLongLong(),
                                     cl.value(semilla).toUInt());
    }

    Opciones o;
    o.motor = elegido;
    // Text that is not a number reads as 0 and so becomes 1 station.
    o.estaciones = std::max(1, cl.value(estaciones).toInt());
    // --minutos wins over --segundos and takes fractions: 0.5 gives 30 seconds. A value from
    // --segundos is raised to at least 10.
    o.segundos = cl.isSet(minutos) ? qint64(cl.value(minutos).toDouble() * 60) : std::max(10, cl.value(segundos).toInt());
    o.semilla = cl.value(semilla).toUInt();
    // The lower limit also keeps the interval above zero, without which the time of the next kill
    // would never advance.
    o.matarCada = std::max(5, cl.value(matar).toInt());
    o.reinicio = !cl.isSet(sinReinicio);
    o.carpeta = cl.value(carpeta);
    // An exception leaves ronda() first, so its server is stopped and its temporary folder removed
    // before fallar() ends the process with status 2.
    try {
        return ronda(o);
    } catch (const ErrorBD& e) {
        fallar(mensajeError(e) + QStringLiteral(" (") + detalleError(e) + QLatin1Char(')'));
    } catch (const std::exception& e) {
        fallar(QString::fromUtf8(e.what()));
    }
}
