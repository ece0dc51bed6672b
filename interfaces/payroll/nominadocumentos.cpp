// The fortnight payroll and the vacations: the pending Nomina documents
// ('NM' or 'VC') with their MovNomina lines, and for the fortnight the
// bank summary of its deposits.
#include <QStringBuilder>
#include <algorithm>

#include "interfaces/payroll/corridanomina.h"

namespace lib {

using namespace nomina;

namespace {

const QString kTablaNomina = QStringLiteral("Nomina");

// The documents of the period and their payroll companies.
void leerDocumentos(Conexion& n, CorridaInterfaz& corrida, const QString& tipoDoc, const QString& donde,
                    const QVariantList& valores, const QDate& desde, const QDate& hasta, Lectura<Documento>& l,
                    QHash<ClaveDocumento, int>& porClave)
{
    Paso paso(QStringLiteral("leyendo los documentos de la nómina"));
    const FilasHermana r(
        n.consultar(QStringLiteral("SELECT N.Cedula, N.CodigoEmpresa, N.TipoDocumento, N.FechaInicio, N.FechaFin, N.Monto, "
                                   "N.CodigoBanco, E.Nombre, E.Sucursal, E.Matriz, E.Tipo, T.TipoCobro "
                                   "FROM Nomina N INNER JOIN Empresa E ON N.CodigoEmpresa = E.IdEmpresa "
                                   "LEFT JOIN Trabajador T ON N.Cedula = T.Cedula AND N.CodigoEmpresa = T.CodigoEmpresa")
                        + donde,
                    valores));
    const QSet<QString> hechas = corrida.clavesRegistradas(kTablaNomina, desde, hasta);
    for (int i = 0; i < r.cantidad(); ++i) {
        Documento d;
        d.claveLeida = {r.valor(i, "Cedula"), r.valor(i, "CodigoEmpresa"), r.valor(i, "TipoDocumento"), r.valor(i, "FechaInicio"),
                        r.valor(i, "FechaFin")};
        d.cedula = claveCedula(r.texto(i, "Cedula"));
        d.empresa = r.entero(i, "CodigoEmpresa");
        d.inicio = fechaDe(r.valor(i, "FechaInicio"));
        d.fin = fechaDe(r.valor(i, "FechaFin"));
        d.monto = montoDe(r.valor(i, "Monto"));
        d.banco = r.texto(i, "CodigoBanco");
        d.tipoCobro = r.texto(i, "TipoCobro");
        d.clave = QStringList{tipoDoc, d.cedula, QString::number(d.empresa), iso(d.inicio), iso(d.fin)}.join(QLatin1Char('|'));
        d.cedulaOrden = ordenCedula(d.cedula);
        d.registrado = hechas.contains(d.clave);
        const ClaveDocumento k{d.cedula, d.empresa, d.inicio.toJulianDay(), d.fin.toJulianDay()};
        if (porClave.contains(k))
            continue; // the same document twice (a NULL-tolerant join): read once
        porClave.insert(k, l.filas.size());
        if (!d.registrado)
            leerEmpresa(r, i, d.empresa, l.empresas);
        l.filas.push_back(d);
    }
}

void leerMovimientosNomina(Conexion& n, const QString& donde, const QVariantList& valores,
                           const QHash<ClaveDocumento, int>& porClave, Lectura<Documento>& l)
{
    l.conceptos = leerConceptos(n);
    Paso paso(QStringLiteral("leyendo los movimientos de la nómina"));
    const FilasHermana r(
        n.consultar(QStringLiteral("SELECT M.Cedula, M.CodigoEmpresa, M.FechaInicio, M.FechaFin, M.CodigoConcepto, M.Monto, M.Signo "
                                   "FROM MovNomina M INNER JOIN Nomina N ON M.Cedula = N.Cedula AND M.CodigoEmpresa = N.CodigoEmpresa "
                                   "AND M.TipoDocumento = N.TipoDocumento AND M.FechaInicio = N.FechaInicio AND M.FechaFin = N.FechaFin "
                                   "INNER JOIN Empresa E ON N.CodigoEmpresa = E.IdEmpresa")
                        + donde,
                    valores));
    agregarMovimientos(
        r,
        [&r](int i) {
            return ClaveDocumento{claveCedula(r.texto(i, "Cedula")), r.entero(i, "CodigoEmpresa"),
                                  fechaDe(r.valor(i, "FechaInicio")).toJulianDay(), fechaDe(r.valor(i, "FechaFin")).toJulianDay()};
        },
        porClave, l.conceptos, l);
}

// A company's concept totals: per concept and sign; receivables per
// employee (and, for vacations, per vacation). Totals first. Returns the
// description of the last line (the net pay's). `siguen`: the lines the
// voucher takes after these (room is made for them at once).
QString lineasConceptos(const EmpresaNomina& e, const Lectura<Documento>& l, const Fichas& fichas, bool nomina,
                     const CabeceraLinea& cab, const QString& descripcionNomina, qsizetype siguen, ComprobanteInterfaz& v,
                     int& linea)
{
    struct Grupo {
        const Movimiento* m = nullptr;
        QString cedula;
        QDate inicio, fin;
        Monto suma;
    };
    QHash<QString, Grupo> grupos;
    for (const Movimiento& m : l.movs) {
        const Documento& d = l.filas[m.documento];
        if (d.empresa != e.id)
            continue;
        const QChar signo = m.credito ? QLatin1Char('-') : QLatin1Char('+');
        QString k;
        if (m.c->cxc == 0)
            k = QStringLiteral("0|") % m.c->codigo % QLatin1Char('|') % signo;
        else if (nomina)
            k = QStringLiteral("1|") % m.c->codigo % QLatin1Char('|') % d.cedulaOrden % QLatin1Char('|') % signo;
        else
            k = QStringLiteral("1|") % m.c->codigo % QLatin1Char('|') % d.cedulaOrden % QLatin1Char('|') % iso(d.inicio) % iso(d.fin)
                % QLatin1Char('|') % signo;
        Grupo& g = grupos[k];
        if (!g.m) {
            g.m = &m;
            g.cedula = d.cedula;
            g.inicio = d.inicio;
            g.fin = d.fin;
        }
        g.inicio = std::min(g.inicio, d.inicio);
        g.fin = std::max(g.fin, d.fin);
        g.suma += m.monto;
    }
    QStringList orden = grupos.keys();
    std::sort(orden.begin(), orden.end());
    v.lineas.reserve(v.lineas.size() + orden.size() + siguen);
    QString descripcion = descripcionNomina;
    for (const QString& clave : orden) {
        const Grupo& g = grupos[clave];
        const Concepto& c = *g.m->c;
        const QString cuenta = e.tipo == 1 ? c.cuentaSuc : c.cuenta;
        const QString tercero = c.cxc != 0 ? fichas.value(g.cedula).codigo() : terceroFijo(c);
        if (!nomina)
            descripcion = QStringLiteral("VACACIONES DESDE: %1 HASTA: %2").arg(corta(g.inicio), corta(g.fin));
        v.lineas.push_back(lineaNomina(cab, linea++, cuenta, tercero, g.suma, g.m->credito, descripcion));
    }
    return descripcion;
}

// The bank summary of a fortnight: the deposits among the documents this
// run posts whose payroll company posts into the head company, one line
// per bank against the net pay, in a voucher of the head company.
Resultado resumenBancos(Conexion& n, const ParametrosNomina& p, CorridaInterfaz& corrida, const Lectura<Documento>& l,
                        const QString& descripcionNomina, QVector<ComprobanteInterfaz>& comprobantes, SalidaCorrida& s)
{
    QMap<QString, Monto> bancos;
    QStringList bancoCero;
    for (const Documento& d : l.filas) {
        if (d.registrado || normalizarCodigo(l.empresas.value(d.empresa).sucursal) != normalizarCodigo(p.matriz))
            continue;
        if (d.tipoCobro != QLatin1String("DEP. AHORRO") && d.tipoCobro != QLatin1String("DEP. CORRIENTE"))
            continue;
        if (d.banco.isEmpty())
            continue;
        if (d.banco == QLatin1String("0"))
            bancoCero << d.cedula;
        bancos[d.banco] += d.monto;
    }
    if (!bancoCero.isEmpty())
        return Resultado::rechazo(QStringLiteral("Los depósitos de nómina de las cédulas %1 tienen el banco 0, "
                                                 "que no es una cuenta contable: corrija el banco en la nómina. "
                                                 "No se contabilizó nada.")
                                      .arg(listaCorta(bancoCero)),
                                  QString(), kTitulo);
    if (bancos.isEmpty()) {
        s.avisos << QStringLiteral("No hay registros pendiente por procesar(Resumen Nomina).");
        return Resultado::exito();
    }
    corrida.avanzar(QStringLiteral("Copiando Resumen por Tipo de Pago..."), 0, bancos.size());
    const QVector<EmpresaNomina> empresas = porNombre(l.empresas);
    const auto cabeza = std::find_if(empresas.cbegin(), empresas.cend(), [&](const EmpresaNomina& e) {
        return normalizarCodigo(e.sucursal) == normalizarCodigo(p.matriz);
    });
    Concepto banco0;
    banco0.tercero = n.valor(QStringLiteral("SELECT CodigoTercero FROM Concepto WHERE Codigo = '0'")).toString().trimmed();
    ComprobanteInterfaz v;
    v.tipo = tipo_comprobante::nomina();
    v.empresa = cabeza->sucursal;
    v.matriz = cabeza->matriz;
    v.ano = p.desde.year();
    v.mes = p.desde.month();
    const CabeceraLinea cab{v.empresa, v.matriz, v.tipo, p.usuario, p.hasta, tipo_documento::nomina(), p.hasta};
    Monto total;
    int linea = 2;
    for (auto it = bancos.cbegin(); it != bancos.cend(); ++it) {
        total += it.value();
        v.lineas.push_back(lineaNomina(cab, linea++, it.key(), terceroFijo(banco0), it.value(), true, descripcionNomina));
    }
    if (!total.esCero())
        v.lineas.prepend(
            lineaNomina(cab, 1, interfaz::kCuentaNominaPorPagar, interfaz::kTerceroEmpresaNomina, total, false, descripcionNomina));
    comprobantes.push_back(v);
    return Resultado::exito();
}

} // namespace

namespace nomina {

// A mark finds its document by the key alone; the pending test is a filter
// on that one row ("+" keeps it out of the index search). Written as
// "InterContable = 0", it matches the pending index (type, InterContable,
// start) on three columns, and over a fortnight just loaded, whose pending
// rows the statistics do not yet hold, PostgreSQL takes that index for as
// cheap as the key, custom plan or generic: each mark then walks every
// pending document of the period, and a run of 100,000 documents marks for
// many minutes.
QString sqlMarcaNomina()
{
    return QStringLiteral("UPDATE Nomina SET InterContable = 1 WHERE Cedula = ? AND CodigoEmpresa = ? AND "
                          "TipoDocumento = ? AND FechaInicio = ? AND FechaFin = ? AND +InterContable = 0");
}

} // namespace nomina

SalidaCorrida ContabilizacionNomina::CopiarNomina() { return copiarDocumentos(Clase::Nomina); }
SalidaCorrida ContabilizacionNomina::CopiarVacaciones() { return copiarDocumentos(Clase::Vacaciones); }

SalidaCorrida ContabilizacionNomina::copiarDocumentos(Clase clase)
{
    const bool nomina = clase == Clase::Nomina;
    const QString tipoDoc = nomina ? QStringLiteral("NM") : QStringLiteral("VC");
    const Rango rango = rangoDe(n_, p_);
    // One date rule: each date compared as a day.
    QString periodo;
    QVariantList valores{tipoDoc};
    if (nomina) {
        periodo = QStringLiteral(" AND N.FechaInicio >= ? AND N.FechaInicio < ? AND N.FechaFin >= ? AND N.FechaFin < ?");
        valores << p_.desde << p_.desde.addDays(1) << p_.hasta << p_.hasta.addDays(1);
    } else {
        periodo = QStringLiteral(" AND N.FechaInicio < ?");
        valores << p_.hasta.addDays(1);
    }
    valores << rango.valor;
    const QString donde = QStringLiteral(" WHERE N.Cedula <> '*' AND N.CodigoEmpresa <> 0 AND N.TipoDocumento = ? AND "
                                         "N.InterContable = 0")
                          + periodo + QStringLiteral(" AND ") + rango.condicion;
    const QString descripcionNomina = QStringLiteral("NOMINA DESDE %1 HASTA %2").arg(corta(p_.desde), corta(p_.hasta));
    QHash<ClaveDocumento, int> porClave;

    PasosNomina<Documento> p;
    p.palabra = nomina ? QStringLiteral("Copiar Nomina") : QStringLiteral("Copiar Vacaciones");
    p.etapa = QStringLiteral("Copiando Nomina ");
    p.fecha = nomina ? p_.desde : p_.hasta;
    p.sqlMarca = sqlMarcaNomina();
    p.leerFilas = [&](CorridaInterfaz& corrida, Lectura<Documento>& l) {
        leerDocumentos(n_, corrida, tipoDoc, donde, valores, nomina ? p_.desde : kPrincipio, nomina ? p_.desde : p_.hasta, l,
                       porClave);
    };
    p.leerMovimientos = [&](Lectura<Documento>& l) {
        leerMovimientosNomina(n_, donde, valores, porClave, l);
        porClave = {}; // one per document, needed by the movements only
    };
    // The employees who appear as third parties: those of receivables,
    // and those of the net pay (one total for a company of Tipo 2).
    p.trabajadores = [nomina](const Lectura<Documento>& l) {
        QSet<QString> cedulas;
        for (const Movimiento& m : l.movs)
            if (m.c->cxc != 0)
                cedulas.insert(l.filas[m.documento].cedula);
        for (const Documento& d : l.filas)
            if (!d.registrado && (!nomina || l.empresas.value(d.empresa).tipo != 2))
                cedulas.insert(d.cedula);
        return cedulas;
    };
    p.lineas = [&](const EmpresaNomina& e, const Lectura<Documento>& l, const Fichas& fichas, ComprobanteInterfaz& v) {
        const CabeceraLinea cab{e.sucursal, e.matriz, v.tipo, p_.usuario, p_.hasta, tipo_documento::nomina(), p_.hasta};
        // Net pay.
        QMap<QString, Monto> netos;
        Monto totalNeto;
        qsizetype documentos = 0;
        for (const Documento& d : l.filas)
            if (!d.registrado && d.empresa == e.id)
                ++documentos;
        v.origenes.reserve(documentos);
        for (const Documento& d : l.filas) {
            if (d.registrado || d.empresa != e.id)
                continue;
            netos[d.cedulaOrden] += d.monto;
            totalNeto += d.monto;
            v.origenes.push_back({kTablaNomina, d.clave, d.inicio});
        }
        int linea = 1;
        const QString descripcion =
            lineasConceptos(e, l, fichas, nomina, cab, descripcionNomina, nomina && e.tipo == 2 ? 1 : netos.size(), v, linea);
        if (nomina && e.tipo == 2) {
            v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar, interfaz::kTerceroEmpresaNomina, totalNeto,
                                           true, descripcion));
        } else {
            for (auto it = netos.cbegin(); it != netos.cend(); ++it)
                v.lineas.push_back(lineaNomina(cab, linea++, interfaz::kCuentaNominaPorPagar,
                                               fichas.value(claveCedula(it.key())).codigo(), it.value(), true, descripcion));
        }
    };
    if (nomina)
        p.despues = [&](CorridaInterfaz& corrida, const Lectura<Documento>& l, const Fichas&, QVector<ComprobanteInterfaz>& v,
                        SalidaCorrida& s) {
            return v.isEmpty() ? Resultado::exito() : resumenBancos(n_, p_, corrida, l, descripcionNomina, v, s);
        };
    return correr([&](CorridaInterfaz& corrida) { return ejecutarPasos(corrida, n_, p); });
}

} // namespace lib
