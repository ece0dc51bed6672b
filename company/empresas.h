#pragma once
// Companies: head companies ("Matriz") and their branches ("Sucursal"),
// one EMPRESA row each, keyed by Codigo and CodigoMatriz. The rules and
// statements of the companies window, usable without a screen.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "reports/encabezado.h"
#include "database/columnas.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
struct Sesion;

struct DatosEmpresa {
    QString Codigo;
    QString Nombre;
    int Tipo = 1;              // 1 head company, 0 branch
    QString CodigoMatriz;      // a branch's head company (a head company carries its own code)
    QString Representante, Direccion, Ciudad, Telefono1, Telefono2, Fax;
    int Mes = 0;               // closing month 1-12, 0 = none chosen; a branch takes its head company's
    int Ano = 0;               // year last closed (read only; set on creation)
    int AgenteRetencion = 0;   // a branch takes its head company's
    QString CuentaPorCobrar;   // a branch's intercompany account
    int ExcentaDeImpuesto = 0;
    int Status = 1;            // 1 open, 0 closed; a head company is always open
    QString ServidorNomina, BaseDatosNomina, UsuarioNomina;
    QString ServidorOzmar, BaseDatosOzmar, UsuarioOzmar;
    // Link passwords in their stored (enciphered) form. On saving, no value
    // leaves the stored one as it is; on reading they stay empty and the
    // flags below say whether one is stored.
    std::optional<QString> PasswordNomina, PasswordOzmar;
    bool HayPasswordNomina = false, HayPasswordOzmar = false;
    // Pictures (head companies only). On saving, no value leaves the stored
    // picture as it is. They are not read back by leer().
    std::optional<QByteArray> Logo, Firma;
};

// The EMPRESA columns and their fields: the read, the insert and the update
// of a company, and the fields the companies window's controls stand for.
const ListaColumnas<DatosEmpresa>& columnasEmpresa();

struct FilaMatriz {
    QString Codigo;
    QString Nombre;
};

class Empresas {
public:
    explicit Empresas(Conexion& c);

    // The calendar date used for the year of new rows (today by default).
    void fijarHoy(const QDate& d) { hoy_ = d; }
    QDate hoy() const { return hoy_.isValid() ? hoy_ : QDate::currentDate(); }

    std::optional<DatosEmpresa> leer(const QString& codigo, const QString& matriz);
    // The payroll database's settings of a company (the password in its
    // stored, enciphered form; empty: none). Returns the rows changed.
    int fijarBaseNomina(const QString& codigo, const QString& matriz, const QString& servidor, const QString& base,
                        const QString& usuario, const QString& claveCifrada);
    // The same for the retail back-office database.
    int fijarBaseOzmar(const QString& codigo, const QString& matriz, const QString& servidor, const QString& base,
                       const QString& usuario, const QString& claveCifrada);
    // Head companies (Tipo 1), by name.
    QVector<FilaMatriz> matrices();
    // A branch's account must be a consolidation account of the chart.
    bool cuentaPorCobrarValida(const QString& cuenta);

    // Creates (nueva) or updates a company in one transaction. A refusal
    // names the control that should take the focus; a database failure
    // gives the save message with the engine's text. Creating writes the
    // EMPRESA row, its PERIODO row, one CORRCOMPROBANTE row per voucher type
    // and its "*" ACTIVOFIJO row. Saving a head company hands its closing
    // month and withholding-agent flag to its branches.
    Resultado guardar(const DatosEmpresa& d, bool nueva);

    // Deletes a company in one transaction, together with the rows its
    // creation made (periods, unused numbering, the "*" asset), only while
    // nothing else names it: no branch, no session, no grant, no ledger or
    // other company rows, no numbered voucher, no real asset. A refusal
    // carries the reason; a company that does not exist is a refusal
    // without text.
    Resultado eliminar(const QString& codigo, const QString& matriz);

    // What the session keeps of the current company once `d` was saved over
    // it (the window calls it after a successful modification): telephone,
    // address and city as typed, and the withholding-agent flag, also when
    // `d` is the current head company. The company name is not refreshed.
    static void reflejarEnSesion(Sesion& s, const DatosEmpresa& d);

    // The list statement of the window and of its lookup.
    static QString sqlListado();
    // The company report for one company code.
    static SentenciaReporte reporte(const QString& codigo, const Sesion& s);

    // Tables (besides the ones a company's creation fills) whose rows name a
    // company by (Empresa, Matriz). Later subsystems add theirs; a table
    // that the database does not hold is skipped.
    struct TablaDeEmpresa {
        QString tabla;
        QString columnaEmpresa;
        QString columnaMatriz;
    };
    static void registrarTablaDeEmpresa(const TablaDeEmpresa& t);
    static QVector<TablaDeEmpresa> tablasDeEmpresa();

private:
    // The steps of guardar().
    Resultado validar(const DatosEmpresa& d, bool nueva, DatosEmpresa& fila);
    Resultado heredarDeLaMatriz(DatosEmpresa& fila);
    void insertarFilas(const DatosEmpresa& fila);
    Resultado actualizarFila(const DatosEmpresa& fila);
    QString porQueNoSeElimina(const QString& codigo, const QString& matriz);

    Conexion& c_;
    QDate hoy_;
};

} // namespace lib
