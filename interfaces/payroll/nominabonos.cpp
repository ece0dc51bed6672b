// The bonuses (table BONO) of the chosen type: per payroll company the
// type's expense account with the total, and per employee 250501 with his
// bonuses to the cent.
#include <algorithm>

#include "interfaces/payroll/corridanomina.h"

namespace lib {

using namespace nomina;

namespace {

// The four bonus types: what sets one apart from another. Every type
// selects alike: the bonus joined to its own worker row (cédula and
// payroll company) and to its own payroll company, its period within the
// window's dates.
struct TipoBonificacion {
    int numero;
    const char* nombre;
    bool conDias;                        // filtered by BONO.Dias (the days list)
    const char* cuentaMatriz;            // a payroll company posting into its head company
    const char* cuentaSucursal;          // any other
    const char* descripcionEmpresa;      // %1 name, %2 from, %3 to, %4 payment date, %5 days
    const char* descripcionTrabajador;
};
constexpr TipoBonificacion kTiposBonificacion[] = {
    {1, "BIENESTAR SOCIAL", true, "510563001", "520563001", "%1 DE %5 DIAS DESDE:%2 HASTA:%3 FECHA PAGO:%4",
     "%1 DE %5 DIAS DESDE:%2 HASTA:%3 FECHA PAGO:%4"},
    {2, "AUXILIO DE TRANSPORTE", false, "510517", "520517", "%1 DESDE:%2 HASTA:%3 FECHA PAGO:%4", "%1 DESDE: %2 HASTA: %3"},
    {3, "BIENESTAR SOCIAL POR LOTES", false, "510563001", "520563001", "%1 DESDE: %2 HASTA: %3 FECHA PAGO: %4",
     "%1 DESDE:%2 HASTA:%3 FECHA PAGO:%4"},
    {4, "CESTA TICKETS", false, "510560008", "520560008", "%1 DESDE: %2 HASTA: %3 FECHA PAGO: %4", "%1 DESDE: %2 HASTA: %3"},
};

// A payroll amount with any number of decimals (up to six), exact.
Fino finoDe(const Decimal& d) { return Fino(d.mantisa()) * 100 * kSubcentimos / potencia10(d.escala()); }

struct FilaBono : FilaNomina {
    QDate hasta, pago;
    Fino monto = 0;
};

// A company's voucher: each employee's bonuses to the cent; the debit is
// their sum, so the voucher balances.
void lineasBonos(const EmpresaNomina& e, const TipoBonificacion& tipo, const QVector<FilaBono>& filas, const Fichas& fichas,
                 const ParametrosNomina& p, const QString& dias, const QDate& fecha, ComprobanteInterfaz& v)
{
    QMap<QString, Fino> porTrabajador;
    QDate pago;
    for (const FilaBono& f : filas) {
        if (f.registrado || f.empresa != e.id)
            continue;
        porTrabajador[f.cedulaOrden] += f.monto;
        pago = std::max(pago, f.pago);
        v.origenes.push_back({QStringLiteral("Bono"), f.clave, f.hasta});
    }
    const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p.usuario, fecha, tipo_documento::recibo(), fecha};
    const QString d = corta(p.desde), h = corta(p.hasta), fp = corta(pago), nombre = QLatin1String(tipo.nombre);
    const auto describir = [&](const char* forma) {
        // not every form names every piece: replaced one by one
        return QString::fromUtf8(forma)
            .replace(QLatin1String("%5"), dias)
            .replace(QLatin1String("%4"), fp)
            .replace(QLatin1String("%3"), h)
            .replace(QLatin1String("%2"), d)
            .replace(QLatin1String("%1"), nombre);
    };
    const QString descTrabajador = describir(tipo.descripcionTrabajador);
    Monto total;
    int linea = 2;
    for (auto it = porTrabajador.cbegin(); it != porTrabajador.cend(); ++it) {
        const Monto m = aCentimos(it.value());
        total += m;
        v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar, fichas.value(claveCedula(it.key())).codigo(), m,
                                       true, descTrabajador));
    }
    const QString cuenta =
        QLatin1String(normalizarCodigo(e.sucursal) == normalizarCodigo(e.matriz) ? tipo.cuentaMatriz : tipo.cuentaSucursal);
    v.lineas.prepend(lineaNomina(cab, 1, cuenta, QStringLiteral("*"), total, false, describir(tipo.descripcionEmpresa)));
}

} // namespace

SalidaCorrida ContabilizacionNomina::CopiarBonificaciones()
{
    const TipoBonificacion* tipo = nullptr;
    for (const TipoBonificacion& t : kTiposBonificacion)
        if (t.numero == p_.tipoBonificacion)
            tipo = &t;
    if (!tipo)
        return rechazo(Resultado::rechazo(QStringLiteral("Seleccione el tipo de bonificación."), QString(), kTitulo));
    const QString dias = p_.diasBonificacion.trimmed();
    const Resultado sinDias = Resultado::rechazo(
        QStringLiteral("Especifique la Cantidad de Dias Correspondiente a la Bonificacion Extraordinaria."), QString(), tituloPrograma());
    if (tipo->conDias && dias.isEmpty())
        return rechazo(sinDias);
    bool diasValidos = false;
    const int numeroDias = dias.toInt(&diasValidos);
    const QString tabla = QStringLiteral("Bono");
    const QDate fecha = diaQuince(p_);

    PasosNomina<FilaBono> p;
    p.palabra = QStringLiteral("Copiar Bonificaciones");
    p.etapa = QStringLiteral("Copiando Bonificaciones de ");
    p.fecha = fecha;
    p.sqlMarca = QStringLiteral("UPDATE BONO SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND TipoBono = ? AND "
                                "Desde = ? AND Hasta = ? AND InterContable = 0");
    p.leerFilas = [&](CorridaInterfaz& corrida, Lectura<FilaBono>& l) {
        const Rango rango = rangoDe(n_, p_);
        // A retired worker counts while his retirement falls in the month of
        // "Desde" or later (year and month together) and not before his entry.
        QString sql = QStringLiteral(
            "SELECT B.Cedula, B.CodigoEmpresa, B.TipoBono, B.Desde, B.Hasta, B.Monto, B.FechaPago, E.Nombre, E.Sucursal, E.Matriz, "
            "E.Tipo FROM BONO B INNER JOIN BONOTIPO BT ON B.TipoBono = BT.Id "
            "INNER JOIN Trabajador T ON T.Cedula = B.Cedula AND T.CodigoEmpresa = B.CodigoEmpresa "
            "INNER JOIN Empresa E ON B.CodigoEmpresa = E.IdEmpresa "
            "WHERE B.Cedula <> '*' AND B.InterContable = 0 AND B.TipoBono = ? AND E.Status = 1 AND B.Desde >= ? AND B.Desde < ? "
            "AND B.Hasta >= ? AND B.Hasta < ? AND (T.Condicion <> 'RETIRADO' OR (T.FechaRetiro >= ? AND "
            "T.FechaRetiro >= T.FechaIngreso)) AND ");
        sql += rango.condicion;
        const QDate fin = p_.hasta.addDays(1);
        QVariantList valores{tipo->numero, p_.desde, fin, p_.desde, fin, QDate(p_.desde.year(), p_.desde.month(), 1), rango.valor};
        if (tipo->conDias) {
            sql += QStringLiteral(" AND B.Dias = ?");
            valores << numeroDias;
        }
        const FilasHermana r = [&] {
            Paso paso(QStringLiteral("leyendo las bonificaciones de la nómina"));
            return FilasHermana(n_.consultar(sql, valores));
        }();
        const QSet<QString> hechas = corrida.clavesRegistradas(tabla, p_.desde, p_.hasta);
        for (int i = 0; i < r.cantidad(); ++i) {
            FilaBono f;
            f.claveLeida = {r.valor(i, "Cedula"), r.valor(i, "CodigoEmpresa"), r.valor(i, "TipoBono"), r.valor(i, "Desde"),
                            r.valor(i, "Hasta")};
            f.cedula = claveCedula(r.texto(i, "Cedula"));
            f.cedulaOrden = ordenCedula(f.cedula);
            f.empresa = r.entero(i, "CodigoEmpresa");
            f.hasta = fechaDe(r.valor(i, "Hasta"));
            f.pago = fechaDe(r.valor(i, "FechaPago"));
            f.clave = QStringList{f.cedula, QString::number(f.empresa), QString::number(tipo->numero), iso(fechaDe(r.valor(i, "Desde"))),
                                  iso(f.hasta)}
                          .join(QLatin1Char('|'));
            f.monto = finoDe(factorDe(r.valor(i, "Monto")));
            f.registrado = hechas.contains(f.clave);
            if (!f.registrado)
                leerEmpresa(r, i, f.empresa, l.empresas);
            l.filas.push_back(f);
        }
    };
    p.lineas = [&](const EmpresaNomina& e, const Lectura<FilaBono>& l, const Fichas& fichas, ComprobanteInterfaz& v) {
        lineasBonos(e, *tipo, l.filas, fichas, p_, dias, fecha, v);
    };
    return correr([&](CorridaInterfaz& corrida) {
        if (tipo->conDias && !diasValidos)
            return rechazo(sinDias);
        return ejecutarPasos(corrida, n_, p);
    });
}

} // namespace lib
