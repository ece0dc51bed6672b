// One workstation of the simulated office: a user keying, approving and
// voiding vouchers and reading the statements of his company, through the
// rule classes the windows call, the user's side of every dialog answered
// here. Each operation is written to the workstation's journal before it
// starts and when it ends; one whose outcome the workstation did not see
// (a lost connection, a failure) is checked at once, once the database
// answers again, and the check written too. A workstation started again
// after a kill checks its predecessor's last operation first.

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <memory>
#include <random>
#include <unistd.h>

#include "database/monto.h"
#include <xlsxwriter.h>

#include "books/librocompras.h"
#include "consolidation/modeloconsolidacion.h"
#include "books/libroventas.h"
#include "interfaces/backoffice/parametrosoficina.h"
#include "interfaces/backoffice/ventasdiarias.h"
#include "interfaces/conexionhermana.h"
#include "interfaces/payroll/contabilizacion.h"
#include "interfaces/pos/interfaztienda.h"
#include "interfaces/pos/ventastienda.h"
#include "payments/generador.h"
#include "payments/transferencias.h"
#include "reconciliation/importacion.h"
#include "reconciliation/modeloconciliacion.h"
#include "withholding/modeloretencion.h"
#include "journal/aprobacion.h"
#include "journal/guardarlinea.h"
#include "journal/modeloregistro.h"
#include "grid/catalogo.h"
#include "journal/reapertura.h"
#include "services/codigos.h"
#include "services/mensajes.h"
#include "services/sesion.h"
#include "statements/estados.h"
#include "tools/carga/carga.h"
#include "vouchers/anulacion.h"

using namespace lib;

namespace carga {

namespace {

// The refusals a user can cause, by the start of their text.
const QStringList kRechazosDeUsuario{
    QStringLiteral("Comprobante no existe!"),           // two users voided the same voucher at once
    reapertura::MsgNoSePuedeModificar,                  // another user voided or took back the voucher first
    QStringLiteral("El proceso ya está en ejecución"),  // two workstations started the same interface
    transferencia::MsgYaRegistrado,                     // two users registered the same payment
    generador::MsgSinInformacion,                       // another user wrote the bank file first
    QStringLiteral("No existen registros del banco seleccionado"), // another user reconciled the statement first
};

// The texts of a row as the lookup list hands them back.
QStringList textosDeFila(const Recordset& r, int f)
{
    QStringList fila;
    for (int k = 0; k < r.columnas(); ++k) {
        const QVariant x = r.valor(f, k);
        fila << (x.isNull() ? QString()
                 : x.metaType().id() == QMetaType::QDate ? x.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                          : x.toString());
    }
    return fila;
}

class Bitacora {
public:
    explicit Bitacora(const QString& archivo) : f_(archivo)
    {
        if (!f_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw std::runtime_error("no se abrió la bitácora");
    }
    void escribir(const QStringList& campos)
    {
        QString l = campos.join(QLatin1Char('\t'));
        l.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QByteArray b = (l + QLatin1Char('\n')).toUtf8();
        // One write on a file opened for appending: a kill leaves whole lines.
        if (::write(f_.handle(), b.constData(), size_t(b.size())) != b.size())
            throw std::runtime_error("no se escribió la bitácora");
    }

private:
    QFile f_;
};

struct Intento {
    qint64 seq = 0;
    QString operacion, marca;
    int esperado = 0;
};

QString clasificar(const QString& texto)
{
    if (texto.contains(QLatin1String("40P01")) || texto.contains(QLatin1String("deadlock")))
        return kPuntoMuerto;
    if (texto.contains(QStringLiteral("Se perdió la conexión")) || texto.contains(QLatin1String("No se pudo conectar"))
        || texto.contains(QStringLiteral("No hay conexión")) || texto.contains(QLatin1String("08006"))
        || texto.contains(QLatin1String("57P01")) || texto.contains(QLatin1String("57P03")))
        return kConexion;
    if (texto.contains(QStringLiteral("Otra estación tiene ocupados")) || texto.contains(QLatin1String("55P03"))
        || texto.contains(QLatin1String("database is locked")))
        return kEsperaBloqueo;
    return kError;
}

// What the lookup list shows for a statement and its values (a trailing
// "SinMsj" is no value), each row as its texts.
QVector<QStringList> consultarLista(const QString& sql, const QStringList& valores)
{
    const Recordset r = Conexion::principal().consultar(sql, valoresCatalogo(valores));
    QVector<QStringList> filas;
    for (int f = 0; f < r.cantidad(); ++f)
        filas << textosDeFila(r, f);
    return filas;
}

class Estacion {
public:
    Estacion(const ParametrosConexion& p, int k, const QString& carpeta, qint64 hasta, quint32 semilla)
        : p_(p)
        , k_(k)
        , usuario_(usuarioDe(k))
        , empresa_(empresaDe(k))
        , carpeta_(carpeta)
        , archivo_(QStringLiteral("%1/estacion-%2.txt").arg(carpeta).arg(k, 2, 10, QLatin1Char('0')))
        , hasta_(hasta)
    {
        const QVector<Registro> previos = leerBitacora(archivo_);
        Intento sinFin;
        for (const Registro& r : previos) {
            seq_ = std::max(seq_, r.seq);
            if (r.clase == QLatin1String("INT"))
                sinFin = {r.seq, r.operacion, r.campos.value(0), r.campos.value(1).toInt()};
            else if (r.seq == sinFin.seq)
                sinFin = {};
        }
        pendienteVerificar_ = sinFin;
        // A workstation started again draws other numbers than its predecessor.
        rng_.seed(semilla * 7919u + quint32(k) * 104729u + quint32(seq_));
        bitacora_ = std::make_unique<Bitacora>(archivo_);
    }

    int correr()
    {
        conectar();
        if (pendienteVerificar_.seq)
            verificar(pendienteVerificar_);
        while (QDateTime::currentMSecsSinceEpoch() < hasta_) {
            try {
                resolverPendiente();
                if (citaConLaTienda())
                    continue;
                const int dado = int(rng_() % 100);
                if (dado < 52)
                    comprobante();
                else if (dado < 57)
                    anular();
                else if (dado < 60)
                    modificar();
                else if (dado < 70)
                    balance();
                else if (dado < 73)
                    interfaz(int(rng_() % 3));
                else if (dado < 77)
                    retencion();
                else if (dado < 81)
                    transferencia();
                else if (dado < 83)
                    archivoBanco();
                else if (dado < 86)
                    conciliar();
                else if (dado < 91)
                    libro(rng_() % 2 == 0);
                else if (dado < 95)
                    intercompania();
                else
                    mayor();
            } catch (const ErrorBD&) {
                // error ignored: a read between two operations (a lookup, the
                // counts the journal records) met the server going away; the
                // operations themselves record theirs. The user tries again.
                esperarBase();
            }
            pensar();
        }
        return 0;
    }

private:
    // The first two workstations of a company with a store start its
    // interface at the same instant every kCita ms: two at once, one of
    // them is told that the other runs it (or, both quick, each finds
    // nothing pending).
    // The appointments take the store, the payroll and the back office in
    // turn; each interface is started by the first two workstations of
    // each company it posts for.
    static constexpr qint64 kCita = 20000;
    bool citaConLaTienda()
    {
        if (k_ > 2 * int(kEmpresas.size()))
            return false;
        const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
        const qint64 cita = (ahora / kCita + 1) * kCita;
        if (cita - ahora > 1000 || cita >= hasta_ || cita == ultimaCita_)
            return false;
        const int cual = int((cita / kCita) % 3);
        if (!participa(cual))
            return false;
        ultimaCita_ = cita;
        QThread::msleep(ulong(cita - ahora));
        interfaz(cual);
        return true;
    }
    bool participa(int interfaz) const
    {
        return interfaz == 0 ? kEmpresasConTienda.contains(empresa_)
               : interfaz == 1 ? empresa_ == kMatriz
                               : kEmpresasConOficina.contains(empresa_);
    }
    void interfaz(int cual)
    {
        if (cual == 0)
            tienda();
        else if (cual == 1)
            nomina();
        else
            oficina();
    }

    // --------------------------------------------------------------- setup

    void conectar()
    {
        Conexion& c = Conexion::principal();
        for (int intento = 0;; ++intento) {
            try {
                c.abrir(p_);
                break;
            } catch (const ErrorBD& e) {
                if (intento > 300)
                    throw;
                QThread::msleep(200);
            }
        }
        Sesion& s = sesion();
        s.UsuarioActual = usuario_;
        s.NombreUsuarioActual = QStringLiteral("USUARIO ") + usuario_;
        s.EmpresaActual = empresa_;
        s.MatrizActual = kMatriz;
        s.MesProceso = kMes;
        s.AnoProceso = kAno;
        s.AccesoConcedido = true;
        Mensajes::modoPrueba();
    }

    // Waits until the database answers again (the data layer reconnects at
    // the statement after the one that found the connection lost).
    bool esperarBase()
    {
        for (int i = 0; i < 600; ++i) {
            try {
                Conexion::principal().valor(QStringLiteral("SELECT 1"));
                return true;
            } catch (const ErrorBD&) {
                // error ignored: the server is not back yet; asked again until it is
                QThread::msleep(100);
            }
        }
        return false;
    }

    ContextoRegistro contexto() const
    {
        ContextoRegistro x;
        x.EmpresaActual = empresa_;
        x.MatrizActual = kMatriz;
        x.UsuarioActual = usuario_;
        x.MesProceso = kMes;
        x.AnoProceso = kAno;
        x.CuentaPorCobrarEmpresa = kCuentasPorCobrar[kEmpresas.indexOf(empresa_)];
        return x;
    }

    // The user's side of the journal-entry window: a lookup answers its
    // single row (or its first), questions are answered Yes.
    InteraccionRegistro interaccion()
    {
        InteraccionRegistro io;
        io.catalogo = [](const QString& sql, const QStringList& valores) {
            const QVector<QStringList> filas = consultarLista(sql, valores);
            return filas.isEmpty() ? QStringList() : filas.first();
        };
        io.avisar = [this](const Resultado& r) { avisos_ << r.mensaje(); };
        io.preguntar = [](const QString&) { return true; };
        io.incluirTercero = [](const QString&) { return TerceroCreado{}; };
        io.mostrarActivoFijo = [](ModeloActivoFijo&) {};
        io.hoy = [] { return QDate(kAno, kMes, 20); };
        io.seleccionarDia = [](int, int) { return QStringLiteral("05"); };
        return io;
    }

    // The counterpart editor a mirrored line opens (its company and the
    // journal line's group), taken by the intercompany voucher.
    std::optional<std::pair<QString, int>> consolidacionAbierta_;
    DialogosLinea dialogos()
    {
        DialogosLinea d;
        d.monedaExtranjera = [](Monto&, Decimal&) {};
        d.elegirSucursal = [](const QString&, const QString&) -> std::optional<QString> { return std::nullopt; };
        d.abrirConsolidacion = [this](const QString& empresa, int linea) { consolidacionAbierta_ = {empresa, linea}; };
        return d;
    }

    std::unique_ptr<ModeloRegistro> modelo()
    {
        auto m = std::make_unique<ModeloRegistro>(Conexion::principal(), contexto(), interaccion());
        m->separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
        m->interaccion().guardarLinea = [this](ModeloRegistro& mm) { return GuardarLinea(mm, dialogos()).guardar(); };
        const Resultado r = m->abrir();
        if (!r)
            throw std::runtime_error(("no abrió el registro: " + r.mensaje()).toStdString());
        m->impuesto.tasaImpuesto = Decimal::entero(16);
        m->impuesto.tasaImpuesto2 = Decimal::entero(8);
        m->impuesto.porcentajeRetIVA = Decimal::entero(75);
        return m;
    }

    // ----------------------------------------------------------- recording

    // Runs one operation between its two journal records. `f` returns the
    // outcome and may set `texto` (what the outcome record carries).
    template <class F>
    bool operar(const QString& operacion, const QString& marca, int esperado, F&& f)
    {
        const Intento i{++seq_, operacion, marca, esperado};
        bitacora_->escribir({QStringLiteral("INT"), QString::number(i.seq), operacion, marca, QString::number(esperado)});
        QElapsedTimer t;
        t.start();
        QString clase, texto;
        try {
            const Resultado r = f(texto);
            if (r.ok()) {
                clase = kBien;
            } else if (r.tipo() == Resultado::Tipo::Rechazo && r.mensaje().isEmpty()) {
                clase = kBien;   // nothing to do
                texto = QStringLiteral("sin efecto");
            } else {
                texto = r.mensaje() + QStringLiteral(" | ") + r.detalle();
                bool deUsuario = false;
                for (const QString& m : kRechazosDeUsuario)
                    deUsuario = deUsuario || r.mensaje().startsWith(m);
                // Two users reconciling one account at once: the later run
                // writes nothing and says so (in a failure's box).
                const bool conflicto = texto.contains(QStringLiteral("Otro usuario concilió la cuenta a la vez"));
                // A save tells a lost connection or a lock in its own
                // wording (information icon): the kind is in the text.
                clase = clasificar(texto);
                if (clase == kError && r.tipo() != Resultado::Tipo::Error)
                    clase = deUsuario ? kRechazo : kRechazoOtro;
                if (clase == kError && conflicto)
                    clase = kRechazo;
            }
        } catch (const ErrorBD& e) {
            texto = mensajeError(e) + QStringLiteral(" | ") + detalleError(e);
            clase = clasificar(texto);
        } catch (const std::exception& e) {
            texto = QString::fromUtf8(e.what());
            clase = clasificar(texto);
        }
        bitacora_->escribir({QStringLiteral("FIN"), QString::number(i.seq), operacion, clase, QString::number(t.elapsed()), texto,
                            QString::number(QDateTime::currentMSecsSinceEpoch())});
        if (clase != kBien && clase != kRechazo)
            verificar(i);
        return clase == kBien;
    }

    void verificar(const Intento& i)
    {
        if (!esperarBase()) {
            bitacora_->escribir({QStringLiteral("VER"), QString::number(i.seq), i.operacion, QStringLiteral("parcial"),
                                 QStringLiteral("la base no volvió a responder")});
            return;
        }
        QString parcial;
        try {
            parcial = verificarIntento(Conexion::principal(), i.operacion, i.marca, i.esperado);
        } catch (const std::exception& e) {
            parcial = QStringLiteral("no se pudo verificar: ") + QString::fromUtf8(e.what());
        }
        bitacora_->escribir({QStringLiteral("VER"), QString::number(i.seq), i.operacion,
                             parcial.isEmpty() ? QStringLiteral("bien") : QStringLiteral("parcial"), parcial});
    }

    void pensar()
    {
        const int ms = 50 + int(rng_() % 700);
        QThread::msleep(ulong(ms));
    }

    QString marca(qint64 n) const { return QStringLiteral("%1-%2").arg(usuario_).arg(n, 6, 10, QLatin1Char('0')); }

    // Rows of the user's pending voucher, and those of one mark.
    int filasPendientes(const QString& patron)
    {
        return Conexion::principal()
            .valor(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE Usuario = ? AND Empresa = ? AND Descripcion LIKE ?"),
                   {usuario_, empresa_, patron})
            .toInt();
    }

    // ----------------------------------------------------------- the work

    // A voucher left by a kill or a failure: approved when it balances,
    // else its lines deleted one group at a time.
    void resolverPendiente()
    {
        std::unique_ptr<ModeloRegistro> m;
        try {
            m = modelo();
        } catch (const std::exception&) {
            // error ignored: the work voucher is opened again at the next operation, once the database answers
            esperarBase();
            return;
        }
        if (m->lineas().isEmpty())
            return;
        if (m->totales().debito == m->totales().credito && m->totales().debito > Monto()) {
            aprobar(*m, QStringLiteral("aprobar pendiente"));
            return;
        }
        while (!m->lineas().isEmpty()) {
            const QString d = m->lineas().first().Descripcion;
            const int filas = filasPendientes(d);
            m->filaActual = 1;
            m->CargarLineaEditor(1);
            if (!operar(QStringLiteral("eliminar línea"), d, filas, [&](QString&) { return GuardarLinea(*m, dialogos()).eliminar(); }))
                return;
        }
    }

    template <class M>
    Resultado teclear(M& m, Campo c, const QString& t)
    {
        m.fijarTexto(c, t);
        return m.Enter(c);
    }

    Resultado teclearLinea(ModeloRegistro& m, const QString& tipo, const QString& cuenta, const Monto& debito,
                           const Monto& credito, const QString& descripcion)
    {
        m.Nuevo();
        if (m.ComprobanteConLineas != 1) {
            if (Resultado r = teclear(m, Campo::CodigoComprobante, tipo); !r)
                return r;
            if (Resultado r = teclear(m, Campo::Dia, QStringLiteral("%1").arg(1 + int(rng_() % 28), 2, 10, QLatin1Char('0'))); !r)
                return r;
        }
        if (Resultado r = teclear(m, Campo::Cuenta, cuenta); !r)
            return r;
        if (cuenta == kHonorarios) {
            // The supplier's invoice: the ISLR concept's and the IVA
            // withholding rows come with the line.
            for (const auto& [campo, texto] : {std::pair{Campo::Tercero, kProveedor}, std::pair{Campo::Concepto, QStringLiteral("010")},
                                               std::pair{Campo::TipoDocumento, QStringLiteral("FC")}})
                if (Resultado r = teclear(m, campo, texto); !r)
                    return r;
            m.fijarTexto(Campo::NumeroDocumento, descripcion.right(12));
        } else if (cuenta == kBancoTE) {
            // Paid by transfer: the voucher's mark is the document the
            // bank's statement names.
            if (Resultado r = teclear(m, Campo::TipoDocumento, tipo_documento::transferencia()); !r)
                return r;
            m.fijarTexto(Campo::NumeroDocumento, descripcion.left(descripcion.lastIndexOf(QLatin1String("-L"))));
        }
        m.fijarTexto(Campo::Descripcion, descripcion);
        m.fijarTexto(Campo::Debito, debito.toString());
        m.fijarTexto(Campo::Credito, credito.toString());
        return m.Guardar();
    }

    // A voucher of 2 to 10 lines (10 one time in three): debits on the
    // expense account (split over three cost centres) or the cash account,
    // small credits on the bank, the balance credited to sales; one time in
    // four a purchase instead: a fee invoice of the supplier (its ISLR and
    // IVA withholding rows with it), an expense, the balance paid from the
    // bank. Then its approval.
    void comprobante()
    {
        auto m = modelo();
        const qint64 n = seq_ + 1;
        const QString prefijo = marca(n);
        const bool compra = rng_() % 4 == 0;
        const QString tipo = compra ? kTipoCompra : kTipo;
        const int lineas = compra ? 3 : rng_() % 3 == 0 ? 10 : 2 + int(rng_() % 8);
        for (int i = 1; i <= lineas; ++i) {
            QString cuenta;
            Monto debe, haber;
            int esperado = 1;
            if (i == lineas) {
                // The balance of what the lines (withholding rows too) left.
                const Monto saldo = m->totales().debito - m->totales().credito;
                cuenta = compra ? kBancoTE : saldo < Monto() ? kCaja : kVentas;
                (saldo < Monto() ? debe : haber) = saldo.abs();
            } else if (compra && i == 1) {
                cuenta = kHonorarios;
                debe = Monto::centimos(60000 + qint64(rng_() % 400000));
                esperado = 3;   // the line, its ISLR row and its IVA row
            } else if (!compra && i > 1 && rng_() % 4 == 0) {
                cuenta = kBanco;
                haber = Monto::centimos(100 + qint64(rng_() % 9900));
            } else {
                cuenta = rng_() % 2 ? kGastos : kCaja;
                debe = Monto::centimos(100000 + qint64(rng_() % 400000));
            }
            if (cuenta == kGastos)
                esperado = 3;
            const QString d = QStringLiteral("%1-L%2").arg(prefijo).arg(i);
            if (!operar(QStringLiteral("guardar línea"), d, esperado,
                        [&](QString&) { return teclearLinea(*m, tipo, cuenta, debe, haber, d); }))
                return;
        }
        aprobar(*m, compra ? QStringLiteral("aprobar compra") : lineas == 10 ? QStringLiteral("aprobar 10 líneas") : QStringLiteral("aprobar"));
    }

    void aprobar(ModeloRegistro& m, const QString& operacion)
    {
        const QString d = m.lineas().first().Descripcion;
        const QString prefijo = d.left(d.lastIndexOf(QLatin1String("-L")));
        const int filas = filasPendientes(prefijo + QStringLiteral("-L%"));
        operar(operacion, prefijo, filas, [&](QString& texto) {
            AprobacionComprobante a(Conexion::principal(), m.contexto());
            const Resultado revision = a.revisar(int(m.lineas().size()), m.totales().debito, m.totales().credito);
            if (!revision)
                return revision;
            const ComprobanteAprobar datos{m.texto(Campo::CodigoComprobante), m.TxtNumero, m.UsuarioCreador, m.FechaDoc};
            ComprobanteAprobado hecho;
            const Resultado r = a.aprobar(datos, hecho);
            if (r)
                texto = QStringLiteral("%1/%2/%3").arg(empresa_, datos.tipo.trimmed(), hecho.numero);
            return r;
        });
    }

    // An intercompany voucher: a debit on another company's receivable
    // account (the head company's for a branch), mirrored for that company;
    // its counterpart line keyed in the counterpart editor that opens
    // (cash of that company); the balance credited to sales. Then its
    // approval, which posts both companies' vouchers.
    void intercompania()
    {
        auto m = modelo();
        if (!m->lineas().isEmpty())
            return;
        const QString prefijo = marca(seq_ + 1);
        QString otra = kMatriz;
        if (empresa_ == kMatriz)
            otra = kEmpresas[1 + int(rng_() % quint32(kEmpresas.size() - 1))];
        // A head company posts to the branch's receivable account, a
        // branch to its own (what it owes its head company).
        const QString cxc = kCuentasPorCobrar[kEmpresas.indexOf(empresa_ == kMatriz ? otra : empresa_)];
        const Monto monto = Monto::centimos(50000 + qint64(rng_() % 500000));
        consolidacionAbierta_.reset();
        const QString l1 = prefijo + QStringLiteral("-L1");
        if (!operar(QStringLiteral("guardar línea"), l1, 1,
                    [&](QString&) { return teclearLinea(*m, kTipoIntercompania, cxc, monto, Monto(), l1); }))
            return;
        if (!consolidacionAbierta_)
            return;   // the voucher is left to the next operation: unbalanced, its lines deleted
        const auto [destino, grupo] = *consolidacionAbierta_;
        const QString c1 = prefijo + QStringLiteral("-C1");
        if (!operar(QStringLiteral("guardar contrapartida"), c1, 1, [&](QString&) {
                ContextoConsolidacion x;
                static_cast<ContextoLinea&>(x) = contexto();
                InteraccionConsolidacion io;
                static_cast<InteraccionLinea&>(io) = interaccion();
                io.ajusteDifCambio = [](Monto&, Decimal&) {};
                ModeloConsolidacion k(Conexion::principal(), x, io);
                k.separadores = Separadores{QLatin1Char('.'), QLatin1Char(',')};
                k.EmpresaDestino = destino;
                k.LineaRegistro = grupo;
                Resultado r;
                if (!k.abrir(r))
                    return r ? Resultado::error(QStringLiteral("el editor de consolidación no abrió")) : r;
                // What the counterpart voucher lacks to balance.
                Monto saldo;
                for (const LineaConsolidacion& l : k.lineas())
                    saldo = saldo + l.ValorDebito - l.ValorCredito;
                if (Resultado n = k.Nuevo(); !n)
                    return n;
                if (Resultado n = teclear(k, Campo::Cuenta, kCaja); !n)
                    return n;
                k.fijarTexto(Campo::Descripcion, c1);
                k.fijarTexto(Campo::Debito, (saldo < Monto() ? saldo.abs() : Monto()).toString());
                k.fijarTexto(Campo::Credito, (saldo < Monto() ? Monto() : saldo).toString());
                return k.Guardar();
            }))
            return;
        m = modelo();
        const QString l2 = prefijo + QStringLiteral("-L2");
        if (!operar(QStringLiteral("guardar línea"), l2, 1,
                    [&](QString&) { return teclearLinea(*m, kTipoIntercompania, kVentas, Monto(), monto, l2); }))
            return;
        aprobar(*m, QStringLiteral("aprobar intercompañía"));
    }

    // One of the company's vouchers of the month, chosen in the voiding
    // window's own lookup.
    void anular()
    {
        ContextoAnulacion x{empresa_, kMatriz, kAno, kMes, usuario_};
        AnulacionComprobantes a(Conexion::principal(), x);
        Recordset r;
        try {
            r = Conexion::principal().consultar(a.sqlComprobantes(), a.valoresComprobantes(kTipo));
        } catch (const ErrorBD&) {
            // error ignored: the lookup before an operation; the next one runs once the database answers
            esperarBase();
            return;
        }
        if (r.cantidad() == 0)
            return;
        const int fila = int(rng_() % quint32(r.cantidad()));
        SeleccionAnulacion s;
        s.Tipo = kTipo;
        r.moverA(fila);
        s.Numero = r.texto(QStringLiteral("NumeroComprobante")).trimmed();
        s.TipoMovActivo = int(r.entero(QStringLiteral("~HDN1"))); // MAX(TipoMovActivo), hidden in the lookup
        operar(QStringLiteral("anular"), QStringLiteral("%1/%2/%3").arg(empresa_, kTipo, s.Numero), 0, [&](QString&) {
            const PlanAnulacion p = a.preparar(s);
            if (!p.rechazo)
                return p.rechazo;
            return a.anular(s, p.camino);
        });
    }

    // The store interface over the store's days of the month (the head
    // office's store, or the branch's): the first run posts them, the
    // others find nothing pending; two at once, the second is told who
    // runs it.
    void tienda()
    {
        if (!kEmpresasConTienda.contains(empresa_))
            return;
        operar(QStringLiteral("interfaz tienda"), empresa_, 0, [&](QString& texto) {
            Conexion& c = Conexion::principal();
            Conexion t(QStringLiteral("tienda"));
            abrirHermana(t, leerAjustesTienda(c, empresa_, kMatriz), c);
            ParametrosTienda p;
            p.desde = QDate(kAno, kMes, 1);
            p.hasta = QDate(kAno, kMes, 1).addMonths(1).addDays(-1);
            p.empresa = empresa_;
            p.matriz = kMatriz;
            p.usuario = usuario_;
            p.equipo = QStringLiteral("EQUIPO-") + usuario_;
            p.direccionIp = QStringLiteral("10.0.0.%1").arg(k_);
            p.formulario = QStringLiteral("frmInterfazContablePuntoDeVenta");
            const SalidaTienda s = VentasTienda(c, t, p).procesar();
            texto = QStringLiteral("%1 comprobantes %2 filas").arg(s.comprobantes).arg(s.filas);
            if (s.estado == SalidaTienda::Contabilizado || s.estado == SalidaTienda::SinInformacion)
                return Resultado::exito();
            return s.resultado.tipo() == Resultado::Tipo::Exito ? Resultado::error(QStringLiteral("corrida sin resultado"))
                                                                 : s.resultado;
        });
    }

    // One of the user's vouchers of the month taken back into his work
    // voucher (the journal's Buscar, "Modificar") and approved again under
    // its number.
    void modificar()
    {
        ReaperturaComprobante r(Conexion::principal(), contexto());
        QVector<QStringList> filas;
        try {
            const Consulta q = r.lista(kMes, kAno, true);
            for (const QStringList& f : consultarLista(q.sql, q.valores))
                if (f.value(0).trimmed() == kTipo)
                    filas << f;
        } catch (const ErrorBD&) {
            // error ignored: the lookup before an operation; the next one runs once the database answers
            esperarBase();
            return;
        }
        if (filas.isEmpty())
            return;
        const ComprobanteListado v = ComprobanteListado::desde(filas[int(rng_() % quint32(filas.size()))]);
        const QString numero = v.numero.trimmed();
        const int lineas = Conexion::principal()
                               .valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO WHERE Empresa = ? AND Matriz = ? AND "
                                                     "TipoComprobante = ? AND NumeroComprobante = ? AND Usuario <> '-'"),
                                      {empresa_, kMatriz, kTipo, numero})
                               .toInt();
        const Equipo equipo{QDateTime::currentDateTime(), QStringLiteral("10.0.0.%1").arg(k_), QStringLiteral("EQUIPO-") + usuario_};
        if (!operar(QStringLiteral("modificar"), QStringLiteral("%1/%2/%3").arg(empresa_, kTipo, numero), lineas,
                    [&](QString&) { return r.modificar(v, equipo); }))
            return;
        auto m = modelo();
        if (!m->lineas().isEmpty())
            aprobar(*m, QStringLiteral("aprobar modificado"));
    }

    // The workstation of an interface run.
    void puesto(PuestoCorrida& p) const
    {
        p.empresa = empresa_;
        p.matriz = kMatriz;
        p.usuario = usuario_;
        p.equipo = QStringLiteral("EQUIPO-") + usuario_;
        p.direccionIp = QStringLiteral("10.0.0.%1").arg(k_);
    }

    // The fortnight payroll of the head company's payroll companies: the
    // first run posts it, the others find nothing pending.
    void nomina()
    {
        if (empresa_ != kMatriz)
            return;
        operar(QStringLiteral("interfaz nómina"), empresa_, 0, [&](QString& texto) {
            Conexion& c = Conexion::principal();
            Conexion n(QStringLiteral("nomina"));
            abrirHermana(n, leerAjustesHermana(c, SistemaHermano::Nomina, kMatriz), c);
            ParametrosNomina p;
            puesto(p);
            p.desde = QDate(kAno, kMes, 1);
            p.hasta = QDate(kAno, kMes, 15);
            p.mesProceso = kMes;
            p.anoProceso = kAno;
            const SalidaCorrida s = ContabilizacionNomina(c, n, p).CopiarNomina();
            texto = QStringLiteral("%1 comprobantes %2 filas").arg(s.comprobantes).arg(s.documentos);
            if (s.estado == SalidaCorrida::Contabilizado || s.estado == SalidaCorrida::NadaPendiente)
                return Resultado::exito();
            return s.resultado.tipo() == Resultado::Tipo::Exito ? Resultado::error(QStringLiteral("corrida sin resultado"))
                                                                 : s.resultado;
        });
    }

    // The back office's closed register days of the month: the head
    // company's pass at the head company, the branch's at the branch.
    void oficina()
    {
        if (!kEmpresasConOficina.contains(empresa_))
            return;
        operar(QStringLiteral("interfaz oficina"), empresa_, 0, [&](QString& texto) {
            Conexion& c = Conexion::principal();
            Conexion o(QStringLiteral("oficina"));
            abrirHermana(o, leerAjustesHermana(c, SistemaHermano::Ozmar, kMatriz), c);
            MapaCuentasOficina mapa;
            CargarParametrosInterfaz(o, mapa);
            ParametrosOficina p;
            puesto(p);
            p.desde = QDate(kAno, kMes, 1);
            p.hasta = QDate(kAno, kMes, 1).addMonths(1).addDays(-1);
            p.nombreEmpresa = QStringLiteral("EMPRESA ") + empresa_;
            VentasDiarias v(c, o, mapa, p);
            const SalidaOficina s = empresa_ == kMatriz ? v.InterfazVentasMatriz() : v.InterfazVentasSucursal();
            texto = QStringLiteral("%1 comprobantes %2 filas").arg(s.comprobantes).arg(s.filas);
            if (s.estado == SalidaOficina::Contabilizado || s.estado == SalidaOficina::NadaPendiente)
                return Resultado::exito();
            return s.resultado.tipo() == Resultado::Tipo::Exito ? Resultado::error(QStringLiteral("corrida sin resultado"))
                                                                 : s.resultado;
        });
    }

    // An IVA withholding voucher of the head company for a supplier's
    // invoice, posted ('006') as it is saved. Its invoice number is the mark.
    void retencion()
    {
        if (empresa_ != kMatriz) {
            comprobante();
            return;
        }
        const QString factura = marca(seq_ + 1);
        operar(QStringLiteral("retención IVA"), factura, 1, [&](QString& texto) {
            ContextoRetencion x;
            x.Empresa = empresa_;
            x.Matriz = kMatriz;
            x.Usuario = usuario_;
            x.MesProceso = kMes;
            x.AnoProceso = kAno;
            InteraccionRetencion io;
            io.catalogo = [](const QString& sql, const QVariantList& valores) {
                QVariantList v = valores;
                v.removeAll(QStringLiteral("SinMsj"));
                const Recordset r = Conexion::principal().consultar(sql, v);
                return r.vacio() ? QStringList() : textosDeFila(r, 0);
            };
            io.preguntar = [](const QString&, bool) { return true; };
            io.avisar = [this](const Resultado& r) { avisos_ << r.mensaje(); };
            io.incluirTercero = [](const QString&) { return TerceroCreado{}; };
            io.hoy = [] { return QDate(kAno, kMes, 28); };
            ModeloRetencion m(Conexion::principal(), x, io);
            m.CargarTasas();
            m.AccionRegistro = AccNuevo;
            m.Nuevo();
            m.CargaPreguntada = true;
            const int dia = 1 + int(rng_() % 20);
            m.f.Proveedor = kProveedor;
            m.f.NombreProveedor = QStringLiteral("COMERCIAL UNO");
            m.f.NumeroFactura = factura;
            m.f.ControlFactura = QStringLiteral("00-") + factura.right(6);
            m.f.FechaFactura = QDate(kAno, kMes, dia);
            m.f.FechaRecibido = QDate(kAno, kMes, dia + 2);
            m.f.BaseImponible = Monto::centimos(100000 + qint64(rng_() % 900000)).toString().replace(QLatin1Char('.'), QLatin1Char(','));
            m.recalcularImpuesto();
            const Resultado r = m.Guardar();
            texto = m.f.Secuencia;
            return r;
        });
    }

    // A purchase of the head company paid by transfer, registered for the
    // bank file (the register's lookup, the first candidate or another).
    void transferencia()
    {
        if (empresa_ != kMatriz) {
            comprobante();
            return;
        }
        RegistroTransferencias r(Conexion::principal(), kMatriz, kMatriz, usuario_, kAno, kMes);
        QStringList elegida;
        try {
            const Recordset k = Conexion::principal().consultar(r.sqlCandidatos(), r.valoresCandidatos());
            if (k.cantidad() == 0)
                return;
            elegida = textosDeFila(k, int(rng_() % quint32(std::min(k.cantidad(), 3))));
        } catch (const ErrorBD&) {
            // error ignored: the lookup before an operation; the next one runs once the database answers
            esperarBase();
            return;
        }
        const std::optional<Candidato> candidato = Candidato::desdeTextos(elegida);
        if (!candidato)
            return;
        operar(QStringLiteral("registrar transferencia"),
               QStringLiteral("%1/%2/%3").arg(kMatriz, candidato->TipoComprobante, candidato->NumeroComprobante), 1,
               [&](QString&) {
                   DatosTransferencia d = r.propuesta(*candidato);
                   d.FechaValor = kFechaValor;
                   d.Observacion = QStringLiteral("PAGO DE ") + usuario_;
                   return r.registrar(d);
               });
    }
    inline static const QDate kFechaValor{kAno, kMes, 28};

    // The registered transfers of the value date reviewed and written to
    // the bank's file, under the head company's next lot.
    void archivoBanco()
    {
        if (empresa_ != kMatriz) {
            balance();
            return;
        }
        GeneradorPagos g(Conexion::principal(), banco::mercantil(), kMatriz, kMatriz, usuario_);
        QVector<MarcaRevision> marcas;
        try {
            Recordset f = Conexion::principal().consultar(g.sqlFilas(), g.valoresFilas(kBancoTE, kFechaValor));
            for (int i = 0; i < f.cantidad(); ++i) {
                f.moverA(i);
                marcas.push_back({f.texto(QStringLiteral("TipoComprobante")), f.texto(QStringLiteral("NumeroComprobante")),
                                  f.fecha(QStringLiteral("Fecha")), true});
            }
        } catch (const ErrorBD&) {
            // error ignored: the grid's read before an operation; the next one runs once the database answers
            esperarBase();
            return;
        }
        if (marcas.isEmpty())
            return;
        const QString carpeta = carpeta_ + QStringLiteral("/pagos");
        QDir().mkpath(carpeta);
        operar(QStringLiteral("archivo del banco"), kMatriz, 0, [&](QString& texto) {
            g.revisar(kBancoTE, kFechaValor, marcas);
            ArchivoGenerado a;
            const Resultado r = g.generar(kBancoTE, kFechaValor, carpeta, a);
            texto = QStringLiteral("lote %1, %2 filas").arg(a.lote).arg(a.filas);
            return r;
        });
    }

    // The bank's statement of the transfer account: the user's payments
    // the bank has not sent yet (the bank's side, read here), imported as
    // the window imports a workbook, then the automatic reconciliation.
    void conciliar()
    {
        const QString m = marca(seq_ + 1);
        const QString ruta = QStringLiteral("%1/estado-%2.xlsx").arg(carpeta_, usuario_);
        int lineas = 0;
        try {
            const Recordset r = Conexion::principal().consultar(
                QStringLiteral("SELECT M.Fecha, M.TipoDocumento, M.Documento, M.ValorDebito - M.ValorCredito AS Valor FROM MOVIMIENTO M "
                               "WHERE M.Empresa = ? AND M.Matriz = ? AND M.Cuenta = ? AND M.Usuario = ? AND M.Documento <> '' "
                               "AND M.ValorDebito + M.ValorCredito > 0 AND NOT EXISTS (SELECT 1 FROM Conciliacion B WHERE "
                               "B.Empresa = M.Empresa AND B.Matriz = M.Matriz AND B.Cuenta = M.Cuenta AND B.Documento = M.Documento) "
                               "ORDER BY M.Fecha, M.Documento"),
                {empresa_, kMatriz, kBancoTE, usuario_});
            lxw_workbook* w = workbook_new(ruta.toUtf8().constData());
            lxw_worksheet* h = workbook_add_worksheet(w, kBancoTE.toUtf8().constData());
            lxw_format* f = workbook_add_format(w);
            format_set_num_format(f, "dd/mm/yyyy");
            int fila = 0;
            for (const char* t : {"FECHA", "TIPODOCUMENTO", "DOCUMENTO", "DESCRIPCION", "VALOR"})
                worksheet_write_string(h, 0, lxw_col_t(fila++), t, nullptr);
            const int cFecha = r.indiceColumna(QStringLiteral("Fecha"));
            const int cTipo = r.indiceColumna(QStringLiteral("TipoDocumento"));
            const int cDocumento = r.indiceColumna(QStringLiteral("Documento"));
            const int cValor = r.indiceColumna(QStringLiteral("Valor"));
            for (int i = 0; i < r.cantidad(); ++i) {
                const QDate d = r.valor(i, cFecha).toDate();
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(h, lxw_row_t(i + 1), 0, &dt, f);
                worksheet_write_string(h, lxw_row_t(i + 1), 1, r.texto(i, cTipo).toUtf8().constData(), nullptr);
                worksheet_write_string(h, lxw_row_t(i + 1), 2, r.texto(i, cDocumento).toUtf8().constData(), nullptr);
                worksheet_write_string(h, lxw_row_t(i + 1), 3, (m + QStringLiteral(" PAGO")).toUtf8().constData(), nullptr);
                // The bank shows a payment as a debit of the account: negative.
                // A workbook keeps its numbers as floating point (as the
                // program's own sheet export writes amounts): cents / 100.
                worksheet_write_number(h, lxw_row_t(i + 1), 4, double(r.valor(i, cValor).toLongLong()) / 100.0, nullptr);
            }
            lineas = r.cantidad();
            if (workbook_close(w) != LXW_NO_ERROR)
                throw std::runtime_error("no se escribió el estado de cuenta");
        } catch (const ErrorBD&) {
            // error ignored: the bank's side before an operation; the next one runs once the database answers
            esperarBase();
            return;
        }
        const PeriodoConciliacion p = PeriodoConciliacion::deLaSesion(Conexion::principal());
        if (lineas > 0)
            operar(QStringLiteral("importar estado de cuenta"), m, lineas, [&](QString& texto) {
                ImportacionEstado imp(Conexion::principal(), p, kBancoTE);
                const Resultado r = imp.importar(ruta);
                texto = imp.resumen().mensaje();
                return r;
            });
        if (lineas == 0)
            return;
        operar(QStringLiteral("conciliación automática"), empresa_, 0, [&](QString& texto) {
            ResumenAutomatico z;
            const Resultado r = ConciliarAutomaticamente(Conexion::principal(), p, kBancoTE, {}, &z);
            texto = QStringLiteral("%1 líneas, %2 conciliadas").arg(z.lineas).arg(z.conciliadas);
            return r;
        });
    }

    // The purchase book of the company, or the group's sales book.
    void libro(bool compras)
    {
        const QDate desde(kAno, kMes, 1), hasta = desde.addMonths(1).addDays(-1);
        if (compras) {
            operar(QStringLiteral("libro de compras"), empresa_, 0, [&](QString& texto) {
                ConsultaLibroCompras q;
                q.matriz = kMatriz;
                q.empresa = empresa_;
                q.desde = desde;
                q.hasta = hasta;
                q.nombreMatriz = QStringLiteral("EMPRESA ") + kMatriz;
                texto = QString::number(filasLibroCompras(Conexion::principal(), q).cantidad());
                return Resultado::exito();
            });
            return;
        }
        operar(QStringLiteral("libro de ventas"), empresa_, 0, [&](QString& texto) {
            ConsultaLibroVentas q;
            q.matriz = kMatriz;
            q.consolidado = true;
            q.desde = desde;
            q.hasta = hasta;
            texto = QString::number(ConsolidadoVentas(Conexion::principal()).filas(q).cantidad());
            return Resultado::exito();
        });
    }

    ParametrosEstado parametros(int nivel) const
    {
        ParametrosEstado p;
        p.empresa = empresa_;
        p.matriz = kMatriz;
        p.mes = kMes;
        p.ano = QString::number(kAno);
        p.nivel = nivel;
        p.digitosCuenta = kDigitosCuenta;
        p.usuario = usuario_;
        p.nombreUsuario = QStringLiteral("USUARIO ") + usuario_;
        p.etiquetaId = QStringLiteral("RIF");
        return p;
    }

    void balance()
    {
        operar(QStringLiteral("balance de prueba"), empresa_, 0, [&](QString& texto) {
            const Recordset r = balanceDePrueba(Conexion::principal(), parametros(kNivelDetalle));
            texto = QString::number(r.cantidad());
            return Resultado::exito();
        });
    }

    void mayor()
    {
        operar(QStringLiteral("mayor analítico"), empresa_, 0, [&](QString& texto) {
            const Recordset r = mayorAnalitico(Conexion::principal(), parametros(kNivelDetalle));
            texto = QString::number(r.cantidad());
            return Resultado::exito();
        });
    }

    ParametrosConexion p_;
    int k_;
    QString usuario_, empresa_, carpeta_, archivo_;
    qint64 hasta_;
    qint64 seq_ = 0;
    std::mt19937 rng_;
    std::unique_ptr<Bitacora> bitacora_;
    Intento pendienteVerificar_;
    qint64 ultimaCita_ = 0;
    QStringList avisos_;
};

} // namespace

int correrEstacion(const ParametrosConexion& p, int estacion, const QString& carpeta, qint64 hasta, quint32 semilla)
{
    try {
        Estacion e(p, estacion, carpeta, hasta, semilla);
        return e.correr();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "estación %d: %s\n", estacion, e.what());
        return 1;
    }
}

} // namespace carga
