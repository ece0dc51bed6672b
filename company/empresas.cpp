#include "company/empresas.h"

#include <QStringList>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/sesion.h"

namespace lib {

namespace {

QString mayus(const QString& s) { return s.trimmed().toUpper(); }

const QString kMeses = QStringLiteral("Enero, Febrero, Marzo, Abril, Mayo, Junio, Julio, Agosto, Septiembre, "
                                      "Octubre, Noviembre, Diciembre");

QVector<Empresas::TablaDeEmpresa>& registro()
{
    static QVector<Empresas::TablaDeEmpresa> t = {
        {QStringLiteral("SESIONUSUARIO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("USUARIOEMPRESA"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("MOVIMIENTO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("REGISTRO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("CONSOLIDACION"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("COMPROBANTERETENCION"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("CONTROLAJUSTE"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
        {QStringLiteral("MOVAJUSTEDEPRECACTIVOFIJO"), QStringLiteral("Empresa"), QStringLiteral("Matriz")},
    };
    return t;
}

// A refusal raised inside the save's transaction.
struct Rechazo {
    QString mensaje;
    QString foco;
};

} // namespace

Empresas::Empresas(Conexion& c) : c_(c) {}

void Empresas::registrarTablaDeEmpresa(const TablaDeEmpresa& t)
{
    for (const auto& x : registro())
        if (x.tabla.compare(t.tabla, Qt::CaseInsensitive) == 0)
            return;
    registro().push_back(t);
}

QVector<Empresas::TablaDeEmpresa> Empresas::tablasDeEmpresa() { return registro(); }

QString Empresas::sqlListado()
{
    return QStringLiteral(
        "SELECT E.Codigo, E.Nombre, E.Direccion, E.Ciudad, E.Representante, E.Telefono1, E.Telefono2, E.Fax, "
        "E.Mes AS MesCierre, E.Ano AS AnoCierre, E.Tipo, M.Codigo AS CodMatriz, M.Nombre AS Matriz, "
        "E.Tipo AS Status, E.AgenteRetencion, E.CuentaPorCobrar, E.ExcentaDeImpuesto, E.ServidorNomina, "
        "E.BaseDatosNomina, E.ServidorOzmar, E.BaseDatosOzmar, E.UsuarioOzmar, E.UsuarioNomina "
        "FROM EMPRESA E LEFT JOIN EMPRESA M ON M.Codigo = E.CodigoMatriz AND M.CodigoMatriz = E.CodigoMatriz "
        "ORDER BY E.Tipo DESC, E.Codigo");
}

std::optional<DatosEmpresa> Empresas::leer(const QString& codigo, const QString& matriz)
{
    Recordset r = c_.consultar(
        QStringLiteral("SELECT Codigo, Nombre, Tipo, CodigoMatriz, Representante, Direccion, Ciudad, Telefono1, "
                       "Telefono2, Fax, Mes, Ano, AgenteRetencion, CuentaPorCobrar, ExcentaDeImpuesto, Status, "
                       "ServidorNomina, BaseDatosNomina, UsuarioNomina, PasswordNomina, ServidorOzmar, "
                       "BaseDatosOzmar, UsuarioOzmar, PasswordOzmar FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
        {normalizarCodigo(codigo), normalizarCodigo(matriz)});
    if (r.vacio())
        return std::nullopt;
    DatosEmpresa d;
    d.Codigo = r.texto(QStringLiteral("Codigo"));
    d.Nombre = r.texto(QStringLiteral("Nombre"));
    d.Tipo = int(r.entero(QStringLiteral("Tipo")));
    d.CodigoMatriz = r.texto(QStringLiteral("CodigoMatriz"));
    d.Representante = r.texto(QStringLiteral("Representante"));
    d.Direccion = r.texto(QStringLiteral("Direccion"));
    d.Ciudad = r.texto(QStringLiteral("Ciudad"));
    d.Telefono1 = r.texto(QStringLiteral("Telefono1"));
    d.Telefono2 = r.texto(QStringLiteral("Telefono2"));
    d.Fax = r.texto(QStringLiteral("Fax"));
    d.Mes = int(r.entero(QStringLiteral("Mes")));
    d.Ano = int(r.entero(QStringLiteral("Ano")));
    d.AgenteRetencion = int(r.entero(QStringLiteral("AgenteRetencion")));
    d.CuentaPorCobrar = r.texto(QStringLiteral("CuentaPorCobrar"));
    d.ExcentaDeImpuesto = int(r.entero(QStringLiteral("ExcentaDeImpuesto")));
    d.Status = int(r.entero(QStringLiteral("Status")));
    d.ServidorNomina = r.texto(QStringLiteral("ServidorNomina"));
    d.BaseDatosNomina = r.texto(QStringLiteral("BaseDatosNomina"));
    d.UsuarioNomina = r.texto(QStringLiteral("UsuarioNomina"));
    d.HayPasswordNomina = !r.texto(QStringLiteral("PasswordNomina")).isEmpty();
    d.ServidorOzmar = r.texto(QStringLiteral("ServidorOzmar"));
    d.BaseDatosOzmar = r.texto(QStringLiteral("BaseDatosOzmar"));
    d.UsuarioOzmar = r.texto(QStringLiteral("UsuarioOzmar"));
    d.HayPasswordOzmar = !r.texto(QStringLiteral("PasswordOzmar")).isEmpty();
    return d;
}

QVector<FilaMatriz> Empresas::matrices()
{
    Recordset r = c_.consultar(QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA WHERE Tipo = 1 ORDER BY Nombre"));
    QVector<FilaMatriz> v;
    for (r.moverPrimero(); !r.eof(); r.moverSiguiente())
        v.push_back({r.texto(QStringLiteral("Codigo")), r.texto(QStringLiteral("Nombre"))});
    return v;
}

bool Empresas::cuentaPorCobrarValida(const QString& cuenta)
{
    const QString codigo = cuenta.trimmed();
    if (codigo.isEmpty())
        return false;
    return c_.valor(QStringLiteral("SELECT COUNT(*) FROM CUENTACONTABLE WHERE Codigo = ? AND Consolidacion = 1"), {codigo})
               .toLongLong() > 0;
}

bool Empresas::guardar(const DatosEmpresa& d, bool nueva, QString* foco)
{
    if (foco)
        foco->clear();
    const QString C = normalizarCodigo(d.Codigo);
    if (C.trimmed().isEmpty()) {
        msgExclamacion(QStringLiteral("¡El campo no debe estar vacío!"), QStringLiteral("Error"));
        if (foco)
            *foco = QStringLiteral("txtCodigo");
        return false;
    }

    try {
        Transaccion t(c_);

        // Type and head company: a company being modified keeps those of
        // its stored row.
        int tipo = d.Tipo == 0 ? 0 : 1;
        QString M = tipo == 1 ? C : normalizarCodigo(d.CodigoMatriz.trimmed());
        if (!nueva) {
            Recordset r = c_.consultar(QStringLiteral("SELECT Tipo, CodigoMatriz FROM EMPRESA WHERE Codigo = ? AND "
                                                      "CodigoMatriz = ?"),
                                       {C, M});
            if (r.vacio())
                throw Rechazo{QStringLiteral("Registros no se guardaron!\nLa empresa %1 no existe.").arg(C),
                              QStringLiteral("txtCodigo")};
            tipo = int(r.entero(QStringLiteral("Tipo"))) == 1 ? 1 : 0;
        }

        int mes = d.Mes;
        int agente = d.AgenteRetencion ? 1 : 0;
        int status = d.Status == 0 ? 0 : 1;
        const QString cuenta = d.CuentaPorCobrar.trimmed();
        if (tipo == 0) {
            if (M.isEmpty())
                throw Rechazo{QStringLiteral("Debe seleccionar la empresa matriz de la sucursal"),
                              QStringLiteral("cmbEmpresa")};
            if (M == C)
                throw Rechazo{QStringLiteral("Empresa sucursal no debe ser igual a la empresa matriz"),
                              QStringLiteral("cmbEmpresa")};
            Recordset h = c_.consultar(QStringLiteral("SELECT Mes, AgenteRetencion FROM EMPRESA WHERE Codigo = ? AND "
                                                      "CodigoMatriz = ? AND Tipo = 1"),
                                       {M, M});
            if (h.vacio())
                throw Rechazo{QStringLiteral("Debe seleccionar la empresa matriz de la sucursal"),
                              QStringLiteral("cmbEmpresa")};
            if (!cuentaPorCobrarValida(cuenta))
                throw Rechazo{QStringLiteral("Seleccione una cuenta por cobrar valida para la sucursal...!"),
                              QStringLiteral("txtCuentaXCobrar")};
            mes = int(h.entero(QStringLiteral("Mes")));
            agente = int(h.entero(QStringLiteral("AgenteRetencion")));
        } else {
            status = 1;
        }
        if (mes < 1 || mes > 12)
            throw Rechazo{QStringLiteral("Seleccione el mes de cierre de la empresa...!"), QStringLiteral("cmbMesCierre")};

        const int Y = hoy().year();
        const QVariantList comunes = {mayus(d.Nombre),           mayus(d.Representante), mayus(d.Direccion),
                                      d.Ciudad.trimmed(),        mayus(d.Telefono1),     mayus(d.Telefono2),
                                      mayus(d.Fax),              mes,                    agente,
                                      cuenta,                    d.ExcentaDeImpuesto ? 1 : 0,
                                      mayus(d.ServidorNomina),   mayus(d.BaseDatosNomina), d.UsuarioNomina.trimmed(),
                                      mayus(d.ServidorOzmar),    mayus(d.BaseDatosOzmar), d.UsuarioOzmar.trimmed(),
                                      status};
        if (nueva) {
            QVariantList p = {C, tipo, M};
            p += comunes;
            p << Y - 1;
            c_.ejecutar(QStringLiteral("INSERT INTO EMPRESA (Codigo, Tipo, CodigoMatriz, Nombre, Representante, Direccion, "
                                       "Ciudad, Telefono1, Telefono2, Fax, Mes, AgenteRetencion, CuentaPorCobrar, "
                                       "ExcentaDeImpuesto, ServidorNomina, BaseDatosNomina, UsuarioNomina, ServidorOzmar, "
                                       "BaseDatosOzmar, UsuarioOzmar, Status, Ano) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        p);
            c_.ejecutar(QStringLiteral("INSERT INTO PERIODO (Empresa, Matriz, %1, Ano) "
                                       "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?)")
                            .arg(kMeses),
                        {C, M, Y});
            c_.ejecutar(QStringLiteral("INSERT INTO CORRCOMPROBANTE (CodigoComprobante, Empresa, Matriz, Continuo, %1, Ano, "
                                       "NumeroContinuo) SELECT Codigo, CAST(? AS VARCHAR(15)), CAST(? AS VARCHAR(15)), 0, "
                                       "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CAST(? AS INTEGER), 0 FROM COMPROBANTE")
                            .arg(kMeses),
                        {C, M, Y});
            c_.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Serial, Empresa, Matriz, TipoActivo, CodigoCategoria, Marca, "
                                       "Modelo, FechaAdq, FechaDep, MesDepreciacion, Descripcion, Status) "
                                       "VALUES ('*', ?, ?, '*', '0', 'DEFECTO', 'DEFECTO', ?, ?, 0, 'DEFECTO', 0)"),
                        {C, M, hoy(), hoy()});
        } else {
            QVariantList p = comunes;
            p << C << M;
            const int n = c_.ejecutar(
                QStringLiteral("UPDATE EMPRESA SET Nombre = ?, Representante = ?, Direccion = ?, Ciudad = ?, Telefono1 = ?, "
                               "Telefono2 = ?, Fax = ?, Mes = ?, AgenteRetencion = ?, CuentaPorCobrar = ?, "
                               "ExcentaDeImpuesto = ?, ServidorNomina = ?, BaseDatosNomina = ?, UsuarioNomina = ?, "
                               "ServidorOzmar = ?, BaseDatosOzmar = ?, UsuarioOzmar = ?, Status = ? "
                               "WHERE Codigo = ? AND CodigoMatriz = ?"),
                p);
            if (n != 1)
                throw Rechazo{QStringLiteral("Registros no se guardaron!\nLa empresa %1 no existe.").arg(C),
                              QStringLiteral("txtCodigo")};
            if (tipo == 1)
                c_.ejecutar(QStringLiteral("UPDATE EMPRESA SET Mes = ?, AgenteRetencion = ? WHERE CodigoMatriz = ?"),
                            {mes, agente, C});
        }

        // Link passwords: only the saved company's row, and only when a new
        // one was typed.
        if (d.PasswordNomina)
            c_.ejecutar(QStringLiteral("UPDATE EMPRESA SET PasswordNomina = ? WHERE Codigo = ? AND CodigoMatriz = ?"),
                        {*d.PasswordNomina, C, M});
        if (d.PasswordOzmar)
            c_.ejecutar(QStringLiteral("UPDATE EMPRESA SET PasswordOzmar = ? WHERE Codigo = ? AND CodigoMatriz = ?"),
                        {*d.PasswordOzmar, C, M});
        // Pictures: head companies only, when a file was chosen.
        if (tipo == 1) {
            if (d.Logo)
                c_.ejecutar(QStringLiteral("UPDATE EMPRESA SET Logo = ? WHERE Codigo = ? AND CodigoMatriz = ?"),
                            {*d.Logo, C, M});
            if (d.Firma)
                c_.ejecutar(QStringLiteral("UPDATE EMPRESA SET Firma = ? WHERE Codigo = ? AND CodigoMatriz = ?"),
                            {*d.Firma, C, M});
        }
        t.confirmar();

        if (!nueva) {
            Sesion& s = sesion();
            if (C == normalizarCodigo(s.EmpresaActual.trimmed())) {
                s.TelefonoEmpresaActual = d.Telefono1;
                s.DireccionEmpresaActual = d.Direccion;
                s.CiudadEmpresaActual = d.Ciudad;
                s.AgenteRetencionEmpresa = agente;
            }
            if (C == normalizarCodigo(s.MatrizActual.trimmed()))
                s.AgenteRetencionEmpresa = agente;
        }
        return true;
    } catch (const Rechazo& r) {
        msgInformacion(r.mensaje);
        if (foco)
            *foco = r.foco;
        return false;
    } catch (const ErrorBD& e) {
        if (e.esDuplicado())
            msgInformacion(QStringLiteral("Registro duplicado! ") + e.texto());
        else
            msgInformacion(QStringLiteral("Registros no se guardaron!\n") + e.texto());
        return false;
    }
}

bool Empresas::eliminar(const QString& codigo, const QString& matriz, QString* motivo)
{
    if (motivo)
        motivo->clear();
    const QString C = normalizarCodigo(codigo);
    const QString M = normalizarCodigo(matriz);
    auto rechazar = [&](const QString& m) {
        if (motivo)
            *motivo = m;
        return false;
    };
    try {
        Transaccion t(c_);
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {C, M}).toLongLong() == 0)
            return false;
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CodigoMatriz = ? AND Codigo <> ?"), {C, C}).toLongLong() > 0)
            return rechazar(QStringLiteral("La empresa matriz tiene sucursales."));
        for (const auto& tabla : registro()) {
            if (!c_.existeTabla(tabla.tabla))
                continue;
            const qlonglong n = c_.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                                             .arg(tabla.tabla, tabla.columnaEmpresa, tabla.columnaMatriz),
                                         {C, M})
                                    .toLongLong();
            if (n > 0)
                return rechazar(QStringLiteral("La empresa tiene registros en %1.").arg(tabla.tabla));
        }
        QStringList usados;
        for (const QString& m : kMeses.split(QStringLiteral(", ")))
            usados << QStringLiteral("COALESCE(%1, 0) <> 0").arg(m);
        usados << QStringLiteral("COALESCE(NumeroContinuo, 0) <> 0");
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM CORRCOMPROBANTE WHERE Empresa = ? AND Matriz = ? AND (%1)")
                         .arg(usados.join(QStringLiteral(" OR "))),
                     {C, M})
                .toLongLong() > 0)
            return rechazar(QStringLiteral("La empresa tiene comprobantes numerados."));
        if (c_.valor(QStringLiteral("SELECT COUNT(*) FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ? AND Serial <> '*'"), {C, M})
                .toLongLong() > 0)
            return rechazar(QStringLiteral("La empresa tiene activos fijos registrados."));

        c_.ejecutar(QStringLiteral("DELETE FROM PERIODO WHERE Empresa = ? AND Matriz = ?"), {C, M});
        c_.ejecutar(QStringLiteral("DELETE FROM CORRCOMPROBANTE WHERE Empresa = ? AND Matriz = ?"), {C, M});
        c_.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Empresa = ? AND Matriz = ?"), {C, M});
        const int n = c_.ejecutar(QStringLiteral("DELETE FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"), {C, M});
        if (n != 1)
            return false;
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        return rechazar(e.texto());
    }
}

SentenciaReporte Empresas::reporte(const QString& codigo, const Sesion& s)
{
    SentenciaReporte r;
    r.sql = QStringLiteral("SELECT ") + columnasEncabezadoLargo() +
            QStringLiteral(", E.Codigo, E.Nombre, E.Direccion, E.Representante, E.Telefono1, E.Telefono2, E.Fax, E.Mes, "
                           "E.Tipo, M.Codigo AS CodMatriz, M.Nombre AS Matriz, ") +
            textoLibre(12) +
            QStringLiteral(" AS NombreIDEmpresa FROM EMPRESA E LEFT JOIN EMPRESA M ON M.Codigo = E.CodigoMatriz AND "
                           "M.CodigoMatriz = E.CodigoMatriz WHERE E.Codigo = ? ORDER BY E.Tipo DESC, E.CodigoMatriz");
    r.parametros = valoresEncabezadoLargo(s);
    r.parametros << s.EtiquetaIDEmpresa << normalizarCodigo(codigo);
    return r;
}

} // namespace lib
