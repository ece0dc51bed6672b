#pragma once
// Fixture of the journal tests: a fresh database with a small group of
// companies (head company J-1 with branches S-1 and S-2, and J-9 of
// another group), a chart of accounts with every posting flag, third
// parties of each person type, ISLR concepts, voucher and document types
// and a user ANA working in J-1 in March 2026, all inserted as rows. The
// lookup list is answered by the test (ListaPrueba) over the real
// statements; boxes are recorded.

#include <QDate>
#include <QVector>

#include "database/conexion.h"
#include "grid/catalogo.h"
#include "journal/modeloregistro.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "testkit/reinicio.h"
#include "testkit/prueba.h"

namespace prueba {

// The value goes through toLongLong, so a null or a text that is no number comes back as 0 and
// looks the same as an empty count.
inline qlonglong contar(lib::Conexion& c, const QString& sql, const QVariantList& p = {})
{
    return c.valor(sql, p).toLongLong();
}

// A company is a head company when its code equals its `matriz`, which sets Tipo to 1. Each row
// carries month 12 of 2025; the balances test expects a movement of 20 December 2025 to stay out
// and one of January 2026 to count.
inline void empresa(lib::Conexion& c, const QString& codigo, const QString& matriz, const QString& cxc, int status = 1)
{
    c.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Nombre, Tipo, CodigoMatriz, Mes, Ano, CuentaPorCobrar, Status) "
                              "VALUES (?, ?, ?, ?, 12, 2025, ?, ?)"),
               {codigo, QStringLiteral("EMPRESA ") + codigo, codigo == matriz ? 1 : 0, matriz, cxc, status});
    // Each company also gets a '*' row here, so a count over ACTIVOFIJO does not start at zero:
    // J-1 ends up with three rows, this one plus PC-1 and PC-9.
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial) VALUES (?, ?, '*')"), {codigo, matriz});
}

// An account; `flags` name CUENTACONTABLE columns set to 1 (or the value
// after "=": "CuentaRetIVA=2201001", "Status=0").
inline void cuenta(lib::Conexion& c, const QString& codigo, const QString& nombre, const QStringList& flags = {},
                   bool padre = false)
{
    // `cols` and `v` grow side by side; an entry added to one needs its partner in the other at
    // the same position.
    QStringList cols{QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("CodigoPadre"),
                     QStringLiteral("Nivel"), QStringLiteral("EsPadre")};
    // The parent is the code without its last character, at least one long: "1101001" gives
    // "110100" and "11" gives "1". That parent need not exist as a row, and the level is 5 for
    // every account.
    QVariantList v{codigo, nombre, codigo.left(std::max<qsizetype>(1, codigo.size() - 1)), 5, padre ? 1 : 0};
    for (const QString& f : flags) {
        // "CuentaRetIVA=2201001" splits into a column and a value bound as text; "ManejaTerc" has
        // one part and is bound as the number 1.
        const QStringList p = f.split(QLatin1Char('='));
        cols << p[0];
        v << (p.size() > 1 ? QVariant(p[1]) : QVariant(1));
    }
    // One placeholder per column, counted after the flags were added.
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i)
        marcas << QStringLiteral("?");
    // Column names are written into the statement while values are bound, so a flag must be a real
    // column name and must not repeat one of the five fixed columns.
    c.ejecutar(QStringLiteral("INSERT INTO CUENTACONTABLE (%1) VALUES (%2)")
                   .arg(cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
               v);
}

// `tipoPersona` decides which side of a concept applies: the concept tests expect 0 to take the PJ
// columns, 1 and 2 the PN columns, and 5 neither.
inline void tercero(lib::Conexion& c, const QString& codigo, const QString& nombre, int tipoPersona, int reteFuente,
                    int reteIva = 0)
{
    c.ejecutar(QStringLiteral("INSERT INTO TERCERO (Codigo, Nombre, TipoPersona, TipoRegimen, SujetoAReteFuente, "
                              "SujetoAReteIVA) VALUES (?, ?, ?, '1', ?, ?)"),
               {codigo, nombre, tipoPersona, reteFuente, reteIva});
}

// A user in a group of his own with the given flags (MostrarUltMov,
// IncTerceroMov).
inline void usuario(lib::Conexion& c, const QString& codigo, bool ultimoMovimiento, bool incluirTercero)
{
    // The group code is "G" plus the user code, "GANA" for ANA. fijarDerechos builds the same code
    // again, so the two must change together.
    const QString grupo = QStringLiteral("G") + codigo;
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOS (CodUsuario, NombreUsuario, Status) VALUES (?, ?, 1)"), {codigo, codigo});
    c.ejecutar(QStringLiteral("INSERT INTO GRUPOS (CodGrupo, NombreGrupo, MostrarUltMov, IncTerceroMov) VALUES (?, ?, ?, ?)"),
               {grupo, grupo, ultimoMovimiento ? 1 : 0, incluirTercero ? 1 : 0});
    c.ejecutar(QStringLiteral("INSERT INTO USUARIOGRUPO (CodUsuario, CodGrupo) VALUES (?, ?)"), {codigo, grupo});
}

// Sets both rights at once, so passing false for one withdraws it. For a user without such a group
// the update meets no row and changes nothing.
inline void fijarDerechos(lib::Conexion& c, const QString& codigo, bool ultimoMovimiento, bool incluirTercero)
{
    c.ejecutar(QStringLiteral("UPDATE GRUPOS SET MostrarUltMov = ?, IncTerceroMov = ? WHERE CodGrupo = ?"),
               {ultimoMovimiento ? 1 : 0, incluirTercero ? 1 : 0, QStringLiteral("G") + codigo});
}

// One line of ANA's pending voucher in J-1 (voucher type 001, 10 March
// 2026); `extra` sets further columns ("Tercero", "J-30000001-0").
inline void linea(lib::Conexion& c, int numero, const QString& cuenta, qlonglong debito, qlonglong credito,
                  const QVariantMap& extra = {}, const QString& usuario = QStringLiteral("ANA"))
{
    QVariantMap v{{QStringLiteral("Empresa"), QStringLiteral("J-1")},
                  {QStringLiteral("Matriz"), QStringLiteral("J-1")},
                  {QStringLiteral("TipoComprobante"), QStringLiteral("001")},
                  {QStringLiteral("Usuario"), usuario},
                  {QStringLiteral("UsuarioCreador"), usuario},
                  {QStringLiteral("Linea"), numero},
                  {QStringLiteral("GrupoLinea"), numero},
                  {QStringLiteral("Cuenta"), cuenta},
                  {QStringLiteral("Fecha"), QDate(2026, 3, 10)},
                  {QStringLiteral("ValorDebito"), debito},
                  {QStringLiteral("ValorCredito"), credito},
                  {QStringLiteral("Descripcion"), QStringLiteral("LINEA %1").arg(numero)}};
    prueba::insertarFila(c, QStringLiteral("REGISTRO"), v, extra);
}

// A posted line of J-1.
inline void movimiento(lib::Conexion& c, const QString& tipo, const QString& numero, int lineaNumero,
                       const QString& cuenta, const QDate& fecha, qlonglong debito, qlonglong credito,
                       const QString& tercero, const QString& tipoDoc, const QString& documento,
                       const QString& usuario = QStringLiteral("ANA"))
{
    // `usuario` is the last parameter but the third value bound, because the list follows the
    // column order of the statement. Amounts are in hundredths here too.
    c.ejecutar(QStringLiteral("INSERT INTO MOVIMIENTO (Empresa, Matriz, TipoComprobante, NumeroComprobante, Usuario, "
                              "Linea, Cuenta, Fecha, ValorDebito, ValorCredito, Tercero, TipoDocumento, Documento) "
                              "VALUES ('J-1', 'J-1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {tipo, numero, usuario, lineaNumero, cuenta, fecha, debito, credito, tercero, tipoDoc, documento});
}

// Tests rely on the exact contents: an empty third-party lookup expects five rows, and prefix
// lookups expect fixed lists of accounts. A row added here can change those results.
inline void sembrarDiario(lib::Conexion& c)
{
    empresa(c, QStringLiteral("J-1"), QStringLiteral("J-1"), QStringLiteral("1105001"));
    empresa(c, QStringLiteral("S-1"), QStringLiteral("J-1"), QStringLiteral("1105002"));
    empresa(c, QStringLiteral("S-2"), QStringLiteral("J-1"), QStringLiteral("1105003"));
    empresa(c, QStringLiteral("J-9"), QStringLiteral("J-9"), QStringLiteral("1105009"));

    cuenta(c, QStringLiteral("11"), QStringLiteral("ACTIVO CIRCULANTE"), {}, true);
    cuenta(c, QStringLiteral("1101001"), QStringLiteral("CAJA PRINCIPAL"));
    // ControlPago makes this the account on which the open-document balances are looked up.
    cuenta(c, QStringLiteral("1102001"), QStringLiteral("CLIENTES"),
           {QStringLiteral("ManejaTerc"), QStringLiteral("ManejaDoc"), QStringLiteral("ControlPago")});
    cuenta(c, QStringLiteral("1103001"), QStringLiteral("CUENTA CERRADA"), {QStringLiteral("Status=0")});
    // These codes repeat the receivable accounts given to the four companies above; the account
    // lookup offers them according to the company at work.
    for (const char* k : {"1105001", "1105002", "1105003", "1105009"})
        cuenta(c, QLatin1String(k), QStringLiteral("CXC ") + QLatin1String(k), {QStringLiteral("Consolidacion")});
    // The code begins with 111005, the group for which the bank-line lists appear.
    cuenta(c, QStringLiteral("11100501"), QStringLiteral("BANCO UNO"),
           {QStringLiteral("ManejaTerc"), QStringLiteral("ManejaDocAnexos")});
    cuenta(c, QStringLiteral("1120001"), QStringLiteral("BANCO EN DOLARES"), {QStringLiteral("AjustDifCambio")});
    cuenta(c, QStringLiteral("1201001"), QStringLiteral("EQUIPOS DE COMPUTACION"), {QStringLiteral("ActivoFijo")});
    cuenta(c, QStringLiteral("2201001"), QStringLiteral("ISLR RETENIDO"));
    // The account with most of the flags. Its CuentaRetIVA names 2201001, the account that
    // concepts 001 and 002 also withhold to.
    cuenta(c, QStringLiteral("2101001"), QStringLiteral("PROVEEDORES"),
           {QStringLiteral("ManejaTerc"), QStringLiteral("ManejaDoc"), QStringLiteral("ManejaReteFuente"),
            QStringLiteral("ManejaDocAnexos"), QStringLiteral("ManejaRetIVA"), QStringLiteral("CentroDeCosto"),
            QStringLiteral("CuentaRetIVA=2201001")});

    // By code UNO comes before DOS, by name after it, so a test can tell which order the list
    // uses.
    tercero(c, QStringLiteral("J-30000001-0"), QStringLiteral("COMERCIAL UNO"), 0, 1, 1);
    tercero(c, QStringLiteral("J-30000002-0"), QStringLiteral("COMERCIAL DOS"), 0, 0);
    tercero(c, QStringLiteral("V-10000001"), QStringLiteral("PEDRO PEREZ"), 1, 1);
    tercero(c, QStringLiteral("E-80000001"), QStringLiteral("JOHN SMITH"), 2, 1);
    tercero(c, QStringLiteral("X-1"), QStringLiteral("PERSONA RARA"), 5, 1);

    // Bases and deductions are in hundredths: 250000 is 2500 units. Concept 002 has empty aliases
    // and 003 has null accounts, one row for each warning.
    c.ejecutar(QStringLiteral(
        "INSERT INTO CONCEPTORET (Codigo, Descripcion, BasePJ, BasePN, DeduccionPJ, DeduccionPN, PorcentajePJ, "
        "PorcentajePN, AliasCodigoPJ, AliasCodigoPN, CuentaRetencionPJ, CuentaRetencionPN) VALUES "
        "('001', 'HONORARIOS', 250000, 100000, 0, 8333, 5.00, 3.00, 'H-PJ', 'H-PN', '2201001', '2201001'), "
        "('002', 'SIN ALIAS', 0, 0, 0, 0, 2.00, 1.00, '', '', '2201001', '2201001'), "
        "('003', 'SIN CUENTA', 0, 0, 0, 0, 2.00, 1.00, 'S-PJ', 'S-PN', NULL, NULL)"));
    for (const char* k : {"001", "002", "003"})
        c.ejecutar(QStringLiteral("INSERT INTO CUENTACONCEPTORET (CodigoCuenta, CodigoConcepto) VALUES ('2101001', ?)"),
                   {QLatin1String(k)});

    c.ejecutar(QStringLiteral("INSERT INTO COMPROBANTE (Codigo, Nombre, ActivoFijo, Status) VALUES "
                              "('001', 'DIARIO', 0, 1), ('002', 'EGRESOS', 0, 1), ('011', 'ACTIVOS', 1, 1), "
                              "('012', 'ANULADO', 0, 0)"));
    // Only the inactive type is added. The tests also look up FC and expect FACTURA, which the
    // newly opened base has to supply.
    c.ejecutar(QStringLiteral("INSERT INTO DOCUMENTO (Codigo, Nombre, Status) VALUES ('XX', 'DOCUMENTO VIEJO', 0)"));
    c.ejecutar(QStringLiteral("INSERT INTO CATEGORIAACTIVO (Codigo, Nombre) VALUES ('01', 'COMPUTACION')"));
    // PC-1 is active and PC-9 is not. The four dates are bound row by row, acquisition before
    // depreciation.
    c.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Empresa, Matriz, Serial, TipoActivo, CodigoCategoria, Marca, "
                              "Modelo, FechaAdq, FechaDep, MesDepreciacion, Descripcion, Status) VALUES "
                              "('J-1', 'J-1', 'PC-1', '1201001', '01', 'MARCA', 'MODELO', ?, ?, 36, 'EQUIPO', 1), "
                              "('J-1', 'J-1', 'PC-9', '1201001', '01', 'VIEJA', 'VIEJO', ?, ?, 36, 'RETIRADO', 0)"),
               {QDate(2025, 1, 15), QDate(2025, 2, 1), QDate(2020, 1, 15), QDate(2020, 2, 1)});
    usuario(c, QStringLiteral("ANA"), false, false);
}

inline lib::ContextoRegistro contexto(const QString& empresa = QStringLiteral("J-1"),
                                      const QString& matriz = QStringLiteral("J-1"), int mes = 3, int ano = 2026)
{
    lib::ContextoRegistro x;
    x.EmpresaActual = empresa;
    x.MatrizActual = matriz;
    x.UsuarioActual = QStringLiteral("ANA");
    // Only S-1 and J-1 get a receivable account; for another company it is empty and the test must
    // set it, as the lookup test does for J-9.
    x.CuentaPorCobrarEmpresa = empresa == QLatin1String("S-1") ? QStringLiteral("1105002")
                               : empresa == QLatin1String("J-1") ? QStringLiteral("1105001")
                                                                 : QString();
    x.MesProceso = mes;
    x.AnoProceso = ano;
    return x;
}

// The session of the same context (windows read it).
inline void sesionDe(const lib::ContextoRegistro& x)
{
    // lib::sesion() is shared by the whole process and the fields are copied once, so a later
    // change to `x` does not reach it.
    lib::Sesion& s = lib::sesion();
    s.EmpresaActual = x.EmpresaActual;
    s.MatrizActual = x.MatrizActual;
    s.UsuarioActual = x.UsuarioActual;
    s.CuentaPorCobrarEmpresa = x.CuentaPorCobrarEmpresa;
    s.MesProceso = x.MesProceso;
    s.AnoProceso = x.AnoProceso;
}

// The lookup list as the test answers it: the real statement runs with
// its values; the rows are recorded (as the list's texts) and the test
// chooses one by its first column. Unless told otherwise, a single row
// is taken (as the list does without showing itself) and several rows
// are left without a choice.
struct ListaPrueba {
    lib::Conexion* c = nullptr;
    QVector<QStringList> filas;      // the rows of the last lookup
    QString ultimoSql;
    QVector<std::pair<QString, QVector<QStringList>>> historial; // every lookup: statement and rows
    int veces = 0;
    // Three states: unset applies the default choice, an empty text matches no row as long as no
    // first column is blank, and a code picks its row.
    std::optional<QString> elegir;   // the first column of the row to choose; "" = close the list

    QStringList operator()(const QString& sql, const QStringList& valores)
    {
        ++veces;
        ultimoSql = sql;
        const lib::Recordset r = c->consultar(sql, lib::valoresCatalogo(valores));
        filas.clear();
        for (int f = 0; f < r.cantidad(); ++f) {
            QStringList t;
            for (int k = 0; k < r.columnas(); ++k) {
                const QVariant x = r.valor(f, k);
                t << (x.isNull() ? QString()
                      : x.metaType().id() == QMetaType::QDate ? x.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                               : x.toString());
            }
            filas << t;
        }
        historial.push_back({sql, filas});
        // With no choice the answer still has one empty text per column, so a caller can read any
        // column by its index.
        QStringList vacia;
        for (int k = 0; k < r.columnas(); ++k)
            vacia << QString();
        int elegida = -1;
        if (elegir) {
            // The loop goes on after a match, so the last row with that code wins; the balances
            // test relies on this to take the second of two FC rows.
            for (int f = 0; f < filas.size(); ++f)
                if (filas[f].value(0).trimmed() == *elegir)
                    elegida = f;
        } else if (filas.size() == 1) {
            elegida = 0;
        }
        return elegida < 0 ? vacia : filas[elegida];
    }
    // The rows of the last lookup whose statement holds `fragmento`.
    QVector<QStringList> filasDe(const QString& fragmento) const
    {
        // Searches from the newest lookup back, because choosing a row may start further lookups
        // that replace `filas`. An empty answer means either no such statement or one without
        // rows.
        for (auto it = historial.crbegin(); it != historial.crend(); ++it)
            if (it->first.contains(fragmento))
                return it->second;
        return {};
    }
    QStringList codigos() const
    {
        QStringList l;
        for (const QStringList& f : filas)
            l << f.value(0).trimmed();
        return l;
    }
};

// What a line editor's dialogs were asked, and how they answer.
struct DialogosDeLinea {
    QVector<lib::Resultado> avisos;
    QStringList preguntas;
    bool respuesta = true;
    QStringList tercerosPedidos;
    // Left at its default, it stands for a quick-add dialog closed without creating anyone.
    lib::TerceroCreado creado;
    int vecesActivo = 0;
    // When unset, the asset dialog is only counted and its data stay as they were.
    std::function<void(lib::ModeloActivoFijo&)> enActivo;
};

// A line editor's side of the user answered by the lookup list `lista`
// and the dialogs `d`, on 20 March 2026.
inline void responderLinea(lib::InteraccionLinea& io, ListaPrueba& lista, DialogosDeLinea& d)
{
    // The lambdas capture `lista` and `d` by reference: a test can change its answers after the
    // model is built, but neither object may go before the model.
    io.catalogo = [&lista](const QString& sql, const QStringList& v) { return lista(sql, v); };
    io.avisar = [&d](const lib::Resultado& r) { d.avisos << r; };
    io.preguntar = [&d](const QString& t) {
        d.preguntas << t;
        return d.respuesta;
    };
    io.incluirTercero = [&d](const QString& codigo) {
        d.tercerosPedidos << codigo;
        return d.creado;
    };
    io.mostrarActivoFijo = [&d](lib::ModeloActivoFijo& a) {
        ++d.vecesActivo;
        if (d.enActivo)
            d.enActivo(a);
    };
    io.hoy = [] { return QDate(2026, 3, 20); };
}

// What the journal's dialogs were asked.
struct Dialogos : DialogosDeLinea {
    QStringList dias;                  // answers of the day picker, in order
    int vecesDia = 0;
    int guardados = 0;
};

inline lib::InteraccionRegistro interaccion(ListaPrueba& lista, Dialogos& d)
{
    lib::InteraccionRegistro io;
    responderLinea(io, lista, d);
    // Month and year are ignored. Each call uses up one prepared answer, and an empty text means
    // the picker was closed.
    io.seleccionarDia = [&d](int, int) {
        ++d.vecesDia;
        return d.dias.isEmpty() ? QString() : d.dias.takeFirst();
    };
    // Reports success without writing anything, so REGISTRO stays as the test left it after a
    // save.
    io.guardarLinea = [&d](lib::ModeloRegistro&) {
        ++d.guardados;
        return lib::Resultado::exito();
    };
    return io;
}

inline void abrirBaseDelDiario(lib::Conexion& c)
{
    abrirBaseNueva(c);
    sembrarDiario(c);
    reiniciarPrueba();
}

inline void cerrarBaseDelDiario(lib::Conexion& c)
{
    // The message mode is static and would outlast the connection, so it is put back here as well.
    lib::Mensajes::modoNormal();
    c.cerrar();
}

} // namespace prueba
