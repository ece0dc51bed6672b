#pragma once
// The files of the payment lots (ARCHIVOTRANSFERENCIA), owned here, and the
// durable writing of a file that leaves the system.
//
// A generation writes its file whole under a temporary name beside its
// target (the target's name and ".tmp"), the file and the folder synced to
// disk, and records the lot's row (the target's path and the file's
// bytes, not yet named) in the transaction that marks the transfers. After
// the commit, completarLote() gives the temporary its name and marks the
// row named, dropping the bytes. A crash, a kill or a power cut between
// the commit and the naming leaves the row unnamed: completar() (run when
// the generator window opens and before each generation) names the
// temporary that survived, or writes the file again from the row's bytes.
// A temporary that no unnamed row names was left by a generation that
// never committed, and is removed. A name is never given over another
// file: when the target is taken meanwhile by a file that is not the lot's,
// the lot takes the next free name, recorded before it is given, so that a
// crash in between never makes a second copy.
//
//   ArchivosDeLotes a(c, empresa, matriz);
//   QStringList hechos;
//   Resultado r = a.completar(carpeta, banco.prefijoArchivo, hechos);   // the paths named now
//
// Each completion runs in its own transaction under the lot lock that the
// generation takes from its lot number to its commit: it never meets a
// generation between its temporary and its commit, nor another completion
// of the same lot. Only the company's lots of the bank whose file goes
// right into the folder given are completed, under the bank's name form
// (a path read from the database never leads a write elsewhere; another
// folder's lot waits for a window on that folder); the temporaries of
// every unnamed lot are kept.

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;

struct DatosArchivoLote {
    QString Empresa, Matriz;
    int Secuencia = 0;                    // the lot
    QString Ruta;                         // the file's full path
    std::optional<QByteArray> Contenido;  // the whole file until it is named
    int Nombrado = 0;                     // 1 once the file stands under Ruta
    QString Usuario;
    QDateTime FechaGeneracion;
};

const ListaColumnas<DatosArchivoLote>& columnasArchivoLote();

namespace archivolote {
// The lot numbers' lock key (PostgreSQL's advisory lock): "TrnsfLt".
inline constexpr qint64 ClaveBloqueoLote = 0x54726E73664C74;
// Takes the lot lock inside the caller's transaction (SQLite's write
// transaction holds it from its BEGIN).
void bloquear(Conexion& c);

// The temporary beside a target: "MER 20261217 093005.TXT.tmp".
QString temporalDe(const QString& ruta);
// The target's name in the folder, the next free one when it is taken (by
// a file or by a lot's temporary): "MER 20261217 153000.TXT", then
// "MER 20261217 153000 (2).TXT".
QString nombreLibre(const QDir& carpeta, const QString& base);

// One write(2); tests replace it to simulate a full disk.
using Escritura = std::function<qint64(int, const char*, qint64)>;
// Writes `bytes` whole to the new file `ruta` (never over an existing
// one), owner-only, and syncs the file and its folder to disk. Returns ""
// or, having removed what it created, "No se pudo escribir el archivo
// <nombrado>: <why>", the reason from the system's error in Spanish.
QString escribirNuevo(const QString& ruta, const QByteArray& bytes, const QString& nombrado,
                      const Escritura& escritura = {});
// A system error (errno) in Spanish: "no hay espacio en el disco".
QString motivo(int error);
} // namespace archivolote

class ArchivosDeLotes {
public:
    ArchivosDeLotes(Conexion& c, QString empresa, QString matriz);

    // Records the lot's file, unnamed (inside the generation's transaction).
    void registrar(int lote, const QString& ruta, const QByteArray& contenido, const QString& usuario,
                   const QDateTime& momento);
    // Names the lot's file (see above) in transactions of its own; on
    // success `ruta` is where it stands.
    Resultado completarLote(int lote, QString& ruta);
    // Completes the unnamed lots of the company whose file goes into
    // `carpeta` under the file prefix `prefijo`, and removes there the
    // temporaries of that prefix that no unnamed lot names. `hechos` gets
    // the paths named now.
    Resultado completar(const QString& carpeta, const QString& prefijo, QStringList& hechos);

private:
    // The lot's file stands under its name (Nombrado), or its name is
    // another file's (Ajeno).
    enum class Estado { Nombrado, Ajeno };
    Estado nombrar(DatosArchivoLote& d);
    void quitarHuerfanos(const QString& carpeta, const QString& prefijo);

    Conexion& c_;
    QString empresa_, matriz_;
};

} // namespace lib
