#pragma once
// The company data transfer: one company's data (or a whole group's, by
// PARAMETRO.ExportarConsolidado) leaves one installation in a transfer
// file and enters another.
//
// The transfer file "Data_<head company>_<company>.zip" holds two entries:
// "Libranta.db", a SQLite database with one table for each transferred
// table, its columns named (every copy names them; nothing is copied by
// position), and "manifiesto.json": source, company, head company,
// consolidated flag, schema version, row counts per table and the SHA-256
// of the database file. No credentials travel: users' password hashes and
// the stored connection passwords of EMPRESA stay out of the file (an
// imported user signs in once an administrator gives him a password).
//
//   TransferenciaDatos t(Conexion::principal());
//   t.progreso = [&](int paso, int pasos, const QString& estado) { ... };
//   Resultado r = t.exportar(empresa, matriz, carpeta + TransferenciaDatos::nombreArchivo(matriz, empresa));
//   t.preguntas = {crear, reemplazar};   // "La empresa no existe...!", "La empresa existe...!"
//   r = t.importar(archivo, empresa, matriz);
//
// The export only reads the accounting database. The import refuses,
// writing nothing, a damaged archive (an entry that would land outside its
// folder too), a manifest whose hash or counts the file does not match, a
// file of another schema version, of another consolidated flag than this
// installation's, or of another company than the current one (codes
// compare in their normal form, normalizarCodigo). It then reads every row
// of the file once and refuses, naming the table, the row and the column,
// a table with a column that is not transferred or without one that is, a
// row of another company (another group when consolidated: the company
// columns must hold the manifest's codes as stored), a text longer than
// its column or with a control character, a date that is none (the same
// checks as every write, database/textos.h, so both engines refuse the
// same file with the same words). Then, inside one transaction, it
// creates the company or deletes its rows from the company tables (the
// group's when consolidated, the company's alone otherwise), adds the
// catalogue rows whose keys are new (accounts of levels 3 to 5 only when
// their parent is present, level by level), appends the file's rows of
// the company tables (the ledger through the ledger writer, each voucher
// balanced to the cent) and commits; any failure rolls everything back,
// and its message names the step it stopped at ("borrando TERCERO",
// "copiando MOVIMIENTO").
//
// The tables moved are ONE list, tablasTransferidas(): adding a table is
// one entry there (table, the owner's column list, key, company columns,
// catalogue or company table), and the file follows.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "services/resultado.h"

namespace lib {

class Conexion;

struct TablaTransferida {
    enum Alcance {
        Catalogo,   // shared by every company: the import adds the rows of new keys
        Empresa,    // company-scoped: the import replaces the company's rows
    };
    QString tabla;
    std::function<QStringList()> columnas;  // the owner's column list
    QStringList sinTransferir;              // credentials: never in the file
    QStringList clave;                      // Catalogo: the key that makes a row new
    Alcance alcance = Catalogo;
    QString columnaEmpresa, columnaMatriz;  // empty: the table has no company
    QString textoImportar, textoEliminar;   // status texts
    // The transferred columns: the owner's, less the credentials.
    QStringList columnasTransferidas() const;
};
// In the import's order: parents before the rows that name them.
const QVector<TablaTransferida>& tablasTransferidas();

struct ManifiestoTransferencia {
    int formato = 1;
    QString origen;          // engine and database of the source
    QString empresa, matriz;
    int consolidado = 0;
    int versionEsquema = 0;  // the latest migration applied
    QDateTime fecha;
    QMap<QString, qint64> filas;
    QString sha256;          // of "Libranta.db", hexadecimal

    QByteArray json() const;
    // Empty when the text is no manifest (the reason in `error`).
    static std::optional<ManifiestoTransferencia> desdeJson(const QByteArray& json, QString& error);
};

class TransferenciaDatos {
public:
    explicit TransferenciaDatos(Conexion& c) : c_(c) {}

    // Each step of a run, with its status text.
    std::function<void(int paso, int pasos, const QString& estado)> progreso;
    // The import's questions; true = Yes. Unset: No.
    struct Preguntas {
        std::function<bool()> crear;       // the company does not exist here
        std::function<bool()> reemplazar;  // it exists: delete its rows and import
    } preguntas;
    // Tests: runs after each table's import step (a throw there is a
    // failure in the middle of the import).
    std::function<void(const QString& tabla)> despuesDeTabla;

    static QString nombreArchivo(const QString& matriz, const QString& empresa);
    // The folder the window proposes for the archives, made when missing,
    // owner-only like the data folder: "DataTransfer/Envia/" (export) or
    // "DataTransfer/Recibe" (import) in the program's folder, or in the
    // user's documents folder when the program's folder takes no new
    // folder; the documents folder itself as the last resort.
    static QString carpetaPropuesta(bool exportar);
    // PARAMETRO.ExportarConsolidado of the first row (0 without one).
    static int leerConsolidado(Conexion& c);
    static int versionEsquema(Conexion& c);

    // Writes the transfer file `archivo` (replacing one of that name: the
    // window asks first).
    Resultado exportar(const QString& empresa, const QString& matriz, const QString& archivo);
    // Loads the transfer file of the current company. sinEfecto() when the
    // user answered No.
    Resultado importar(const QString& archivo, const QString& empresa, const QString& matriz);

private:
    void avisar(int paso, int pasos, const QString& estado) const
    {
        if (progreso)
            progreso(paso, pasos, estado);
    }
    // The export's copy of every table into the file: attached to the
    // SQLite connection, or row by row from a server.
    void exportarAdjunta(const QString& base, ManifiestoTransferencia& m, int& paso, int pasos, QString& tablaActual);
    void exportarTablas(const QString& base, ManifiestoTransferencia& m, int& paso, int pasos, QString& tablaActual);
    // The import's steps: the manifest against this installation and the
    // company, every row of the file, then the one transaction.
    Resultado revisarManifiesto(const ManifiestoTransferencia& m, const QString& base, const QString& empresa,
                                const QString& matriz);
    Resultado revisarArchivo(Conexion& archivo, const QString& base, const ManifiestoTransferencia& m);
    Resultado escribirImportacion(Conexion& archivo, const QString& base, const ManifiestoTransferencia& m);
    // The company's rows (the group's when consolidated) of every company
    // table, counting the progress steps.
    void borrarEmpresa(const ManifiestoTransferencia& m, int& paso, int pasos, QString& tablaActual);
    void importarTabla(Conexion& archivo, const TablaTransferida& t);
    void importarAdjunta(const TablaTransferida& t);

    Conexion& c_;
};

} // namespace lib
