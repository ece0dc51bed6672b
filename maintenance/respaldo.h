#pragma once
// The full backup of the accounting database, the work of
// "Respaldar base de datos".
//
//   RespaldoBD r(Conexion::principal());
//   r.progreso = [&](int hecho, int total) { barra->setMaximum(total); barra->setValue(hecho); };
//   const Resultado res = r.respaldar({nombre, carpeta, comprimir});
//   if (!res) res.mostrar(this); else ... "Respaldo realizado con exito...!" and RespaldoBD::rutaFinal(p)
//
// SQLite: the engine's online backup copies the open database, page by
// page, into a new file (other workstations may go on working meanwhile),
// and the copy must pass PRAGMA integrity_check. PostgreSQL: pg_dump in its
// custom format (-Fc; the program comes with Debian's PostgreSQL client),
// run with the connection's own server, port, user and database, the
// password handed over in the child's environment only; the dump must be
// listed by pg_restore --list. Either way the file is written under a
// temporary name in the destination folder and renamed to
// <name>.BAK only once complete. With compression, <name>.zip is written
// the same way, opened again and checked, and only then is the .BAK copy
// removed: the only copy is never deleted, and every failure is reported
// as one. A failed copy leaves nothing in the folder (its engine's side
// files neither), and a write that failed says why in Spanish (a full
// disk, a file too large, no permission), the system's and the engine's
// own words in the outcome's details. A restore is a copy of the .BAK file (SQLite) or pg_restore into
// a new database (PostgreSQL); the README says how.

#include <QString>
#include <functional>

#include "services/resultado.h"

namespace lib {

class Conexion;

struct PedidoRespaldo {
    QString nombre;        // the backup's name, without extension
    QString carpeta;       // the destination folder
    bool comprimir = false;
};

class RespaldoBD {
public:
    explicit RespaldoBD(Conexion& c) : c_(c) {}

    // Progress of the long steps (copy, dump, zip), in any unit.
    std::function<void(qint64 hecho, qint64 total)> progreso;
    // The dump program (PostgreSQL); a setting could name another.
    QString programaPgDump = QStringLiteral("pg_dump");
    QString programaPgRestore = QStringLiteral("pg_restore");

    // The name is refused when empty or when it holds a path.
    static Resultado validar(const PedidoRespaldo& p);
    // The files a backup writes (the destination may lack its separator).
    static QString rutaCopia(const PedidoRespaldo& p);    // <carpeta>/<nombre>.BAK
    static QString rutaArchivo(const PedidoRespaldo& p);  // <carpeta>/<nombre>.zip
    // The file the run leaves: the archive, or the copy.
    static QString rutaFinal(const PedidoRespaldo& p) { return p.comprimir ? rutaArchivo(p) : rutaCopia(p); }

    // Makes the backup; an existing file of the same name is replaced (the
    // window asks first). On success rutaFinal(p) holds it.
    Resultado respaldar(const PedidoRespaldo& p);

private:
    void copiarSqlite(const QString& destino);
    void volcarPostgres(const QString& destino);
    void comprimir(const QString& copia, const QString& archivo, const QString& nombreDentro);
    void avisar(qint64 hecho, qint64 total) const
    {
        if (progreso)
            progreso(hecho, total);
    }

    Conexion& c_;
};

} // namespace lib
