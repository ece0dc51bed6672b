#include "journal/guardarlinea.h"

#include "database/columnas.h"
#include "database/conexion.h"
#include "journal/diario.h"
#include "journal/frmajustedifcambio.h"
#include "journal/frmcargarsucursal.h"
#include "journal/lineas.h"
#include "journal/modeloregistro.h"
#include "journal/reglas/reglaslinea.h"
#include "services/sesion.h"
#include "shell/registroventanas.h"
#include "shell/ventana.h"

#include <QLineEdit>

namespace lib {

namespace r = reglas;

namespace {

// A REGISTRO row as a save writes it: its 29 columns.
struct FilaRegistro {
    QString Empresa, Matriz, TipoComprobante, NumeroComprobante;
    int Linea = 0;
    QString Cuenta;
    QDate Fecha;
    QString TipoDocumento, Documento, Documento2, Documento3, CentroCosto;
    Monto ValorDebito, ValorCredito;
    QString Tercero, Descripcion, Usuario;
    int GrupoLinea = 0;
    QString Serial;
    int TipoMovActivo = 0;
    Decimal TRM;
    Monto DebitoUS, CreditoUS;
    std::optional<QDateTime> FechaCreacion;   // empty: NULL
    Decimal PorcentajeImpuesto, PorcentajeImpuesto2;
    QString UsuarioCreador, ConceptoRetencion;
    std::optional<QDate> Fechadoc;
};

const ListaColumnas<FilaRegistro>& columnasFila()
{
    using L = ListaColumnas<FilaRegistro>;
    using F = FilaRegistro;
    static const L l(QStringLiteral("REGISTRO"),
                     {L::campo("Empresa", &F::Empresa), L::campo("Matriz", &F::Matriz),
                      L::campo("TipoComprobante", &F::TipoComprobante),
                      L::campo("NumeroComprobante", &F::NumeroComprobante), L::campo("Linea", &F::Linea),
                      L::campo("Cuenta", &F::Cuenta), L::campo("Fecha", &F::Fecha),
                      L::campo("TipoDocumento", &F::TipoDocumento), L::campo("Documento", &F::Documento),
                      L::campo("Documento2", &F::Documento2), L::campo("Documento3", &F::Documento3),
                      L::campo("CentroCosto", &F::CentroCosto), L::campo("ValorDebito", &F::ValorDebito),
                      L::campo("ValorCredito", &F::ValorCredito), L::campo("Tercero", &F::Tercero),
                      L::campo("Descripcion", &F::Descripcion), L::campo("Usuario", &F::Usuario),
                      L::campo("GrupoLinea", &F::GrupoLinea), L::campo("Serial", &F::Serial),
                      L::campo("TipoMovActivo", &F::TipoMovActivo), L::campo("TRM", &F::TRM),
                      L::campo("DebitoUS", &F::DebitoUS), L::campo("CreditoUS", &F::CreditoUS),
                      L::campo("FechaCreacion", &F::FechaCreacion),
                      L::campo("PorcentajeImpuesto", &F::PorcentajeImpuesto),
                      L::campo("PorcentajeImpuesto2", &F::PorcentajeImpuesto2),
                      L::campo("UsuarioCreador", &F::UsuarioCreador),
                      L::campo("ConceptoRetencion", &F::ConceptoRetencion), L::campo("Fechadoc", &F::Fechadoc)});
    return l;
}

QString codigo(const QString& t) { return normalizarCodigo(t); }
// An empty code is stored as the none marker.
QString codigoONinguno(const QString& t) { return t.trimmed().isEmpty() ? diario::Ninguno : normalizarCodigo(t); }

// A text as bound: never NULL (an empty text is '' on every engine).
QString texto(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

QVariant monto(const Monto& m) { return QVariant::fromValue(m); }
QVariant tasa(const Decimal& d) { return d.toString(); }

} // namespace

// The values of one save, taken from the editor and the window state
// before anything is written.
struct GuardarLinea::Estado {
    QString empresa, matriz, usuario;
    QString cuenta, tipoComprobante, numeroComprobante;
    QDate fecha;
    r::MontosLinea montos;
    QString tipoDocumentoEditor; // as typed (the ISLR row's type comes from it)
    QString tipoDocumento, documento, documento2, documento3, tercero, descripcion, concepto;
    Decimal tasaIVA, tasaIVA2;
    Decimal trm;
    Monto valorUS;
    std::optional<QDateTime> fechaCreacion;
    QDate fechaDoc;
    bool esLineaDeActivo = false;
    r::ActivoDeLinea activo;
    bool reparto = false;
    QVector<r::CentroReparto> centros;
    bool espejo = false;             // the line is mirrored for another company
    QString destino;                 // the company that receives it
    int grupo = 0;

    // DebitoUS / CreditoUS of every row of the line: the whole foreign
    // value on the side of the editor's whole amounts.
    Monto debitoUS() const { return montos.debito.esCero() ? Monto() : valorUS; }
    Monto creditoUS() const { return montos.credito.esCero() ? Monto() : valorUS; }

    // The columns every row of the line shares.
    FilaRegistro fila(const QString& usuarioCreador) const
    {
        FilaRegistro f;
        f.Empresa = empresa;
        f.Matriz = matriz;
        f.TipoComprobante = tipoComprobante;
        f.NumeroComprobante = numeroComprobante;
        f.Cuenta = cuenta;
        f.Fecha = fecha;
        f.TipoDocumento = tipoDocumento;
        f.Documento = documento;
        f.Documento2 = documento2;
        f.Documento3 = documento3;
        f.CentroCosto = diario::Ninguno;
        f.ValorDebito = montos.debito;
        f.ValorCredito = montos.credito;
        f.Tercero = tercero;
        f.Descripcion = descripcion;
        f.Usuario = usuario;
        f.GrupoLinea = grupo;
        f.Serial = activo.serial;
        f.TipoMovActivo = activo.tipoMovActivo;
        f.TRM = trm;
        f.DebitoUS = debitoUS();
        f.CreditoUS = creditoUS();
        f.FechaCreacion = fechaCreacion;
        f.PorcentajeImpuesto = tasaIVA;
        f.PorcentajeImpuesto2 = tasaIVA2;
        f.UsuarioCreador = texto(usuarioCreador);
        f.ConceptoRetencion = concepto;
        f.Fechadoc = fechaDoc;
        return f;
    }
    // The work-area conditions, and their values.
    static QString area() { return QStringLiteral(" AND Empresa = ? AND Matriz = ? AND Usuario = ?"); }
    QVariantList valoresArea() const { return {empresa, matriz, usuario}; }
};

namespace {

// The steps of one save, on the model and its connection.
class Escritura {
public:
    using Estado = GuardarLinea::Estado;
    Escritura(ModeloRegistro& m, Estado& e) : m_(m), c_(m.conexion()), e_(e) {}

    int siguienteLinea() { return Registros(c_).siguienteLinea(e_.empresa, e_.matriz, e_.usuario); }

    void insertar(const FilaRegistro& f) { columnasFila().insertar(c_, f); }

    // ---- a new line

    void lineaNueva()
    {
        activoNuevo();
        filasDeLaLinea();
        filaISLRNueva();
        filaIVANueva();
        filaEspejo();
    }

    void activoNuevo()
    {
        const r::ActivoDeLinea& a = e_.activo;
        if (a.sentencia == r::SentenciaActivo::Insertar)
            insertarActivo(e_.cuenta, e_.fecha);
        else if (a.sentencia == r::SentenciaActivo::Retirar)
            c_.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET Status = ? WHERE Serial = ? AND Empresa = ? AND Matriz = ?"),
                        {a.status, codigo(a.serial), e_.empresa, e_.matriz});
    }

    void insertarActivo(const QString& tipoActivo, const QDate& fechaAdq)
    {
        const ModeloActivoFijo& d = m_.activoFijo();
        c_.ejecutar(QStringLiteral("INSERT INTO ACTIVOFIJO (Serial, CodigoCategoria, TipoActivo, Marca, Modelo, "
                                   "FechaAdq, FechaDep, MesDepreciacion, Descripcion, Status, Empresa, Matriz) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {codigo(e_.activo.serial), d.CodigoCategoria.trimmed().isEmpty() ? QVariant() : d.CodigoCategoria,
                     tipoActivo, d.TxtMarca, d.TxtModelo, fechaAdq,
                     d.dtpFechaDep.isValid() ? QVariant(d.dtpFechaDep) : QVariant(), mesesDepreciacion(),
                     d.txtDescripcion, int(r::ActivoVigente), e_.empresa, e_.matriz});
    }

    int mesesDepreciacion() const { return m_.activoFijo().TxtMesDep.trimmed().toInt(); }

    void filasDeLaLinea()
    {
        if (!e_.reparto) {
            e_.grupo = siguienteLinea();
            FilaRegistro f = e_.fila(m_.UsuarioCreador);
            f.Linea = e_.grupo;
            m_.NumeroLinea = f.Linea;
            insertar(f);
            return;
        }
        e_.grupo = siguienteLinea();
        for (const r::ParteReparto& p : r::repartir(e_.montos, e_.centros)) {
            FilaRegistro f = e_.fila(m_.UsuarioCreador);
            f.Linea = siguienteLinea();
            f.CentroCosto = codigo(p.centro);
            f.ValorDebito = p.montos.debito;
            f.ValorCredito = p.montos.credito;
            m_.NumeroLinea = f.Linea;
            insertar(f);
        }
    }

    r::CondicionesISLR condicionesISLR() const
    {
        r::CondicionesISLR c;
        c.cuentaManeja = m_.ManejaReteFuenteCuenta != 0;
        c.terceroSujeto = m_.SujetoAReteFuenteTercero != 0;
        c.tipoPersona = m_.TipoPersonaTercero;
        c.PJ = {m_.BasePJConcepto, m_.DeduccionPJConcepto, m_.PorcentajePJConcepto};
        c.PN = {m_.BasePNConcepto, m_.DeduccionPNConcepto, m_.PorcentajePNConcepto};
        c.cuentaRetencion = m_.CuentaRetencionConcepto;
        c.aplicaRetencionBase = m_.AplicaRetencionBase == 1;
        c.activoFijoCuenta = m_.ActivoFijoCuenta == 1;
        c.activoFijoComprobante = m_.ActivoFijoComprobante == 1;
        c.tipoMovActivo = e_.activo.tipoMovActivo;
        c.tasaIVA = e_.tasaIVA;
        return c;
    }

    r::CondicionesIVA condicionesIVA() const
    {
        r::CondicionesIVA c;
        c.cuentaManeja = m_.ManejaRetIVACuenta == 1;
        c.empresaAgente = agenteRetencion();
        c.cuentaRetIVA = m_.CuentaRetencionIVA;
        c.comprobanteRetiene = m_.RetencionIVAComprobante == 1;
        c.terceroSujeto = m_.SujetoAReteIVATercero == 1;
        return c;
    }

    // Whether the current company is an IVA withholding agent, as its
    // company row says (the session holds the same value since login).
    bool agenteRetencion() const
    {
        return c_.valor(QStringLiteral("SELECT AgenteRetencion FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                        {e_.empresa, e_.matriz})
                   .toInt()
               == 1;
    }

    FilaRegistro filaISLR(const r::FilaISLR& islr)
    {
        FilaRegistro f = e_.fila(m_.UsuarioCreador);
        f.Linea = siguienteLinea();
        f.Cuenta = codigo(islr.cuenta);
        f.TipoDocumento = islr.tipoDocumento;
        f.Documento2 = f.Documento3 = texto(QString());
        f.ValorDebito = islr.montos.debito;
        f.ValorCredito = islr.montos.credito;
        f.ConceptoRetencion = texto(QString());
        return f;
    }

    FilaRegistro filaIVA(const r::Lados& iva)
    {
        FilaRegistro f = e_.fila(m_.UsuarioCreador);
        f.Linea = siguienteLinea();
        f.Cuenta = codigo(m_.CuentaRetencionIVA);
        f.ValorDebito = iva.debito;
        f.ValorCredito = iva.credito;
        f.Serial = diario::Ninguno;
        f.TipoMovActivo = r::MovNinguno;
        return f;
    }

    void filaISLRNueva()
    {
        const r::FilaISLR islr = r::calcularISLR(e_.montos, condicionesISLR(), e_.tipoDocumentoEditor);
        if (!islr.hayFila())
            return;
        const FilaRegistro f = filaISLR(islr);
        m_.NumeroLinea = f.Linea;
        insertar(f);
    }

    void filaIVANueva()
    {
        if (!condicionesIVA().aplica())
            return;
        const FilaRegistro f = filaIVA(r::montoIVA(e_.montos, m_.PorcentajeRetIVA));
        m_.NumeroLinea = f.Linea;
        insertar(f);
    }

    // The mirror row for the other company, once per voucher type flagged
    // for consolidation (the flag is unique, so at most one).
    void filaEspejo()
    {
        if (!e_.espejo)
            return;
        const Recordset tipos = c_.consultar(QStringLiteral("SELECT Codigo FROM COMPROBANTE WHERE Consolidacion = 1 "
                                                            "ORDER BY Codigo"));
        if (tipos.cantidad() == 0)
            return;
        const QVariant max = c_.valor(QStringLiteral("SELECT MAX(Linea) FROM CONSOLIDACION WHERE Usuario = ? AND "
                                                     "EmpresaC = ? AND MatrizC = ? AND Empresa = ?"),
                                      {e_.usuario, e_.empresa, e_.matriz, e_.destino});
        const int linea = (max.isNull() ? 0 : max.toInt()) + 1;
        m_.EmpresaDestino = e_.destino;
        m_.MatrizDestino = e_.matriz;
        for (int i = 0; i < tipos.cantidad(); ++i)
            c_.ejecutar(
                QStringLiteral("INSERT INTO CONSOLIDACION (EmpresaC, MatrizC, Empresa, Matriz, TipoComprobante, "
                               "NumeroComprobante, Linea, Cuenta, Fecha, TipoDocumento, Documento, CentroCosto, "
                               "ValorDebito, ValorCredito, Tercero, Descripcion, Usuario, GrupoLinea, Serial, "
                               "TipoMovActivo, TRM, DebitoUS, CreditoUS, FechaCreacion, PorcentajeImpuesto, "
                               "PorcentajeImpuesto2, Tipo, LineaPertenece, ConceptoRetencion) VALUES "
                               "(?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                {e_.empresa, e_.matriz, e_.destino, e_.matriz, tipos.valor(i, 0), linea, e_.cuenta, e_.fecha,
                 e_.tipoDocumento, e_.documento, diario::Ninguno, monto(e_.montos.credito), monto(e_.montos.debito),
                 e_.tercero, e_.descripcion, e_.usuario, linea, codigo(e_.activo.serial), e_.activo.tipoMovActivo,
                 tasa(e_.trm), monto(e_.creditoUS()), monto(e_.debitoUS()),
                 e_.fechaCreacion ? QVariant(*e_.fechaCreacion) : QVariant(), tasa(e_.tasaIVA), tasa(e_.tasaIVA2),
                 e_.grupo, e_.concepto});
    }

    // ---- a changed line; false when the account's cost centres no
    // longer match the group's split rows.

    bool lineaCambiada()
    {
        e_.grupo = m_.GrupoLineaModificada;
        activoCambiado();
        if (e_.reparto) {
            if (!repartoCambiado())
                return false;
        } else {
            filaCambiada();
        }
        limpiezaActivo();
        retencionesCambiadas();
        espejoCambiado();
        return true;
    }

    void activoCambiado()
    {
        const r::ActivoDeLinea& a = e_.activo;
        if (a.sentencia != r::SentenciaActivo::ActualizarOInsertar)
            return;
        const ModeloActivoFijo& d = m_.activoFijo();
        // The asset's type stays the line's account, as its purchase wrote it.
        const int n = c_.ejecutar(
            QStringLiteral("UPDATE ACTIVOFIJO SET CodigoCategoria = ?, TipoActivo = ?, Marca = ?, Modelo = ?, "
                           "FechaAdq = ?, FechaDep = ?, MesDepreciacion = ?, Descripcion = ?, Status = ? "
                           "WHERE Serial = ? AND Empresa = ? AND Matriz = ?"),
            {d.CodigoCategoria.trimmed().isEmpty() ? QVariant() : d.CodigoCategoria, e_.cuenta, d.TxtMarca,
             d.TxtModelo, d.dtpFecha.isValid() ? QVariant(d.dtpFecha) : QVariant(e_.fecha),
             d.dtpFechaDep.isValid() ? QVariant(d.dtpFechaDep) : QVariant(), mesesDepreciacion(), d.txtDescripcion,
             a.status, codigo(a.serial), e_.empresa, e_.matriz});
        if (n == 0)
            insertarActivo(e_.cuenta, e_.fecha);
    }

    int tipoMovDeFila() const { return e_.activo.serial == diario::Ninguno ? 0 : e_.activo.tipoMovActivo; }

    bool repartoCambiado()
    {
        const int filas = c_.valor(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE GrupoLinea = ? AND "
                                                  "CentroCosto <> '*'")
                                       + Estado::area(),
                                   QVariantList{e_.grupo} + e_.valoresArea())
                              .toInt();
        if (filas != e_.centros.size())
            return false;
        // The group's split rows in line order, one per centre in code order.
        const Recordset lineas = c_.consultar(QStringLiteral("SELECT Linea FROM REGISTRO WHERE GrupoLinea = ? AND "
                                                             "CentroCosto <> '*'")
                                                  + Estado::area() + QStringLiteral(" ORDER BY Linea"),
                                              QVariantList{e_.grupo} + e_.valoresArea());
        const QVector<r::ParteReparto> partes = r::repartir(e_.montos, e_.centros);
        for (int k = 0; k < partes.size() && k < lineas.cantidad(); ++k) {
            const r::ParteReparto& p = partes[k];
            c_.ejecutar(QStringLiteral("UPDATE REGISTRO SET Tercero = ?, CentroCosto = ?, Descripcion = ?, "
                                       "TipoDocumento = ?, Documento = ?, Documento2 = ?, Documento3 = ?, "
                                       "ValorDebito = ?, ValorCredito = ?, TipoMovActivo = ?, TRM = ?, DebitoUS = ?, "
                                       "CreditoUS = ?, PorcentajeImpuesto = ?, PorcentajeImpuesto2 = ?, Fechadoc = ? "
                                       "WHERE Linea = ?")
                            + Estado::area(),
                        QVariantList{e_.tercero, codigoONinguno(p.centro), e_.descripcion, e_.tipoDocumento,
                                     e_.documento, e_.documento2, e_.documento3, monto(p.montos.debito),
                                     monto(p.montos.credito), tipoMovDeFila(), tasa(e_.trm), monto(e_.debitoUS()),
                                     monto(e_.creditoUS()), tasa(e_.tasaIVA), tasa(e_.tasaIVA2), e_.fechaDoc,
                                     lineas.valor(k, 0)}
                            + e_.valoresArea());
        }
        return true;
    }

    void filaCambiada()
    {
        c_.ejecutar(QStringLiteral("UPDATE REGISTRO SET Tercero = ?, Descripcion = ?, TipoDocumento = ?, Documento = ?, "
                                   "Documento2 = ?, Documento3 = ?, ValorDebito = ?, ValorCredito = ?, Serial = ?, "
                                   "TipoMovActivo = ?, TRM = ?, DebitoUS = ?, CreditoUS = ?, PorcentajeImpuesto = ?, "
                                   "PorcentajeImpuesto2 = ?, ConceptoRetencion = ?, Fechadoc = ? WHERE Linea = ?")
                        + Estado::area(),
                    QVariantList{e_.tercero, e_.descripcion, e_.tipoDocumento, e_.documento, e_.documento2,
                                 e_.documento3, monto(e_.montos.debito), monto(e_.montos.credito),
                                 codigo(e_.activo.serial), tipoMovDeFila(), tasa(e_.trm), monto(e_.debitoUS()),
                                 monto(e_.creditoUS()), tasa(e_.tasaIVA), tasa(e_.tasaIVA2), e_.concepto, e_.fechaDoc,
                                 m_.texto(Campo::Linea).trimmed().toInt()}
                        + e_.valoresArea());
    }

    // A line that stopped being a fixed-asset line lets go of the asset
    // it bought: the user's own rows lose the serial, and the asset goes
    // only when no other work or posted line of the company uses it.
    void limpiezaActivo()
    {
        if (!r::limpiarActivo(e_.esLineaDeActivo, m_.SerialLinea, m_.TipoMovActivoLinea))
            return;
        const QString serial = codigo(m_.SerialLinea);
        c_.ejecutar(QStringLiteral("UPDATE REGISTRO SET Serial = '*', TipoMovActivo = 0 WHERE Serial = ?")
                        + Estado::area(),
                    QVariantList{serial} + e_.valoresArea());
        c_.ejecutar(QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Serial = ? AND Empresa = ? AND Matriz = ? AND "
                                   "Serial <> '*' AND "
                                   "NOT EXISTS (SELECT 1 FROM REGISTRO WHERE Serial = ? AND Empresa = ? AND Matriz = ?) AND "
                                   "NOT EXISTS (SELECT 1 FROM MOVIMIENTO WHERE Serial = ? AND Empresa = ? AND Matriz = ?)"),
                    {serial, e_.empresa, e_.matriz, serial, e_.empresa, e_.matriz, serial, e_.empresa, e_.matriz});
    }

    // The group's ISLR and IVA rows follow the changed line: each part
    // finds its own row by its account and inserts, updates or removes it.
    void retencionesCambiadas()
    {
        const r::FilasRetencion propias = filasDelGrupo();
        const r::FilaISLR islr = r::calcularISLR(e_.montos, condicionesISLR(), e_.tipoDocumentoEditor);
        if (islr.estado == r::EstadoISLR::NoAplica || islr.estado == r::EstadoISLR::SinRetencion) {
            if (propias.islr)
                borrarFila(*propias.islr);
        } else if (propias.islr) {
            c_.ejecutar(QStringLiteral("UPDATE REGISTRO SET Cuenta = ?, ValorDebito = ?, ValorCredito = ?, "
                                       "TipoMovActivo = ?, TipoDocumento = ?, Documento = ?, Documento2 = '', "
                                       "Documento3 = '', Tercero = ?, Descripcion = ?, PorcentajeImpuesto = ?, "
                                       "PorcentajeImpuesto2 = ?, ConceptoRetencion = '' WHERE Linea = ?")
                            + Estado::area(),
                        QVariantList{codigo(islr.cuenta), monto(islr.montos.debito), monto(islr.montos.credito),
                                     tipoMovDeFila(), islr.tipoDocumento, e_.documento, e_.tercero, e_.descripcion,
                                     tasa(e_.tasaIVA), tasa(e_.tasaIVA2), *propias.islr}
                            + e_.valoresArea());
        } else if (islr.hayFila()) {
            insertar(filaISLR(islr));
        }

        const r::CondicionesIVA iva = condicionesIVA();
        if (!iva.aplica()) {
            if (propias.iva)
                borrarFila(*propias.iva);
            return;
        }
        const r::Lados montos = r::montoIVA(e_.montos, m_.PorcentajeRetIVA);
        if (propias.iva) {
            m_.NumeroLinea = *propias.iva;
            c_.ejecutar(QStringLiteral("UPDATE REGISTRO SET ValorDebito = ?, ValorCredito = ?, TipoDocumento = ?, "
                                       "Documento = ?, Documento2 = ?, Documento3 = ?, Tercero = ?, Descripcion = ?, "
                                       "PorcentajeImpuesto = ?, PorcentajeImpuesto2 = ?, Fechadoc = ? WHERE Linea = ?")
                            + Estado::area(),
                        QVariantList{monto(montos.debito), monto(montos.credito), e_.tipoDocumento, e_.documento,
                                     e_.documento2, e_.documento3, e_.tercero, e_.descripcion, tasa(e_.tasaIVA),
                                     tasa(e_.tasaIVA2), e_.fechaDoc, *propias.iva}
                            + e_.valoresArea());
        } else {
            const FilaRegistro f = filaIVA(montos);
            m_.NumeroLinea = f.Linea;
            insertar(f);
        }
    }

    r::FilasRetencion filasDelGrupo()
    {
        const Recordset g = c_.consultar(QStringLiteral("SELECT Linea, Cuenta FROM REGISTRO WHERE GrupoLinea = ?")
                                             + Estado::area() + QStringLiteral(" ORDER BY Linea"),
                                         QVariantList{e_.grupo} + e_.valoresArea());
        QVector<r::FilaGrupo> filas;
        for (int i = 0; i < g.cantidad(); ++i)
            filas.append({g.valor(i, 0).toInt(), g.valor(i, 1).toString()});
        return r::filasRetencion(filas, e_.cuenta, codigo(m_.CuentaRetencionIVA));
    }

    void borrarFila(int linea)
    {
        c_.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE Linea = ?") + Estado::area(),
                    QVariantList{linea} + e_.valoresArea());
    }

    // The line's mirror rows for every target follow its amounts.
    void espejoCambiado()
    {
        if (m_.ConsolidacionCuenta != 1)
            return;
        c_.ejecutar(QStringLiteral("UPDATE CONSOLIDACION SET ValorDebito = ?, ValorCredito = ?, TipoDocumento = ?, "
                                   "Documento = ?, Tercero = ?, Descripcion = ?, PorcentajeImpuesto = ?, "
                                   "PorcentajeImpuesto2 = ? WHERE Tipo = 1 AND LineaPertenece = ? AND EmpresaC = ? "
                                   "AND MatrizC = ? AND Usuario = ?"),
                    {monto(e_.montos.credito), monto(e_.montos.debito), e_.tipoDocumento, e_.documento, e_.tercero,
                     e_.descripcion, tasa(e_.tasaIVA), tasa(e_.tasaIVA2), e_.grupo, e_.empresa, e_.matriz,
                     e_.usuario});
    }

private:
    ModeloRegistro& m_;
    Conexion& c_;
    Estado& e_;
};

// A failure of the save or deletion: its own text, "Información".
Resultado falla(const std::exception& ex)
{
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&ex))
        return Resultado::rechazo(mensajeError(*bd), QString(), diario::TituloInformacion).conDetalle(detalleError(*bd));
    return Resultado::rechazo(QString::fromUtf8(ex.what()), QString(), diario::TituloInformacion);
}

} // namespace

// ---------------------------------------------------------------- dialogs

DialogosLinea DialogosLinea::deVentanas(QWidget* padre)
{
    DialogosLinea d;
    d.monedaExtranjera = [padre](Monto& valorUS, Decimal& trm) {
        const Separadores s = Separadores::delSistema();
        frmAjusteDifCambio f(padre);
        f.TxtValorUS->setText(textoMonto(valorUS, s));
        f.TxtTRM->setText(textoTasa(trm, s));
        f.exec();
        valorUS = leerMonto(f.TxtValorUS->text(), s).value_or(Monto());
        trm = leerTasa(f.TxtTRM->text(), s).value_or(Decimal());
    };
    d.elegirSucursal = [padre](const QString& matriz, const QString& propuesta) {
        return frmCargarSucursal::elegir(matriz, propuesta, padre);
    };
    d.abrirConsolidacion = [](const QString& empresa, int linea) { AbrirConsolidacion(empresa, linea); };
    return d;
}

void AbrirConsolidacion(const QString& empresaDestino, int lineaRegistro)
{
    Ventana* v = RegistroVentanas::instancia().crear(diario::VentanaConsolidacion);
    if (!v)
        return;
    v->setProperty(diario::PropEmpresaDestino, empresaDestino);
    v->setProperty(diario::PropLineaRegistro, lineaRegistro);
    if (v->cargar())
        v->mostrarModal();
}

// ---------------------------------------------------------------- the save

GuardarLinea::GuardarLinea(ModeloRegistro& m, DialogosLinea d) : m_(m), d_(std::move(d)) {}

Resultado GuardarLinea::guardar()
{
    const int accion = m_.AccionRegistro;
    if (accion != AccNuevo && accion != AccModificar)
        return Resultado::exito();
    const bool nueva = accion == AccNuevo;
    Estado e = leerLinea(nueva);
    try {
        if (Resultado r = antesDeEscribir(e, nueva); !r)
            return r;
        Transaccion t(m_.conexion());
        Escritura w(m_, e);
        if (nueva) {
            w.lineaNueva();
            m_.GrupoLineaActual = e.grupo;
        } else if (!w.lineaCambiada()) {
            t.revertir();
            recargar();
            return Resultado::rechazo(diario::MsgCentrosCambiaron, QString(), diario::TituloInformacion);
        }
        t.confirmar();
    } catch (const std::exception& ex) {
        return falla(ex);
    }
    if (nueva)
        fijarPlantilla();
    if (e.espejo && d_.abrirConsolidacion)
        d_.abrirConsolidacion(e.destino, e.grupo);
    recargar();
    return Resultado::exito();
}

GuardarLinea::Estado GuardarLinea::leerLinea(bool nueva) const
{
    const ContextoRegistro& x = m_.contexto();
    Estado e;
    e.empresa = codigo(x.EmpresaActual);
    e.matriz = codigo(x.MatrizActual);
    e.usuario = codigo(x.UsuarioActual);
    e.cuenta = codigo(m_.texto(Campo::Cuenta));
    e.tipoComprobante = codigo(m_.texto(Campo::CodigoComprobante));
    e.numeroComprobante = texto(m_.TxtNumero.trimmed());
    e.fecha = QDate(x.AnoProceso, x.MesProceso, m_.texto(Campo::Dia).trimmed().toInt());
    e.montos.debito = leerMonto(m_.texto(Campo::Debito), m_.separadores).value_or(Monto());
    e.montos.credito = leerMonto(m_.texto(Campo::Credito), m_.separadores).value_or(Monto());
    e.tipoDocumentoEditor = m_.texto(Campo::TipoDocumento);
    e.tipoDocumento = codigoONinguno(e.tipoDocumentoEditor);
    e.documento = texto(m_.texto(Campo::NumeroDocumento));
    if (m_.listasVisibles) {
        // Bank lines keep the descriptions of the chosen list entries.
        for (const EntradaLista& l : m_.entradasTipo)
            if (l.codigo == m_.tipoElegido)
                e.documento2 = l.descripcion;
        for (const EntradaLista& l : m_.entradasDestino)
            if (l.codigo == m_.destinoElegido)
                e.documento3 = l.descripcion;
    } else {
        e.documento2 = m_.texto(Campo::Documento2);
        e.documento3 = m_.texto(Campo::Documento3);
    }
    e.documento2 = texto(e.documento2);
    e.documento3 = texto(e.documento3);
    e.tercero = codigoONinguno(m_.texto(Campo::Tercero));
    e.descripcion = texto(m_.texto(Campo::Descripcion));
    e.concepto = texto(m_.texto(Campo::Concepto).trimmed());
    e.tasaIVA = r::TasaIVA(e.cuenta, m_.TasaImpuesto);
    e.tasaIVA2 = m_.TasaImpuesto2;
    e.fechaDoc = m_.FechaDoc;
    if (const QDate f = QDate::fromString(m_.FechaCreacionDocumento, QStringLiteral("yyyyMMdd")); f.isValid())
        e.fechaCreacion = QDateTime(f, QTime(0, 0));
    e.esLineaDeActivo = m_.ActivoFijoComprobante == 1 && m_.ActivoFijoCuenta == 1;
    if (e.esLineaDeActivo) {
        const ModeloActivoFijo& a = m_.activoFijo();
        e.activo = r::activoDeLinea(true,
                                    {a.opcion == ModeloActivoFijo::OptCompra, a.opcion == ModeloActivoFijo::OptAdicion,
                                     a.TxtCodigoSerial},
                                    nueva);
        e.activo.serial = codigo(e.activo.serial);
    }
    e.reparto = m_.CentroCostoCuenta != 0;

    return e;
}

// The refusals before anything is written, then the dialogs: the
// foreign-currency values and the company that receives the mirror row.
// A refusal, or no branch chosen, ends the save with nothing written.
Resultado GuardarLinea::antesDeEscribir(Estado& e, bool nueva)
{
    const ContextoRegistro& x = m_.contexto();
    Conexion& c = m_.conexion();
    if (e.reparto) {
        const Recordset d = c.consultar(QStringLiteral("SELECT CodigoCentroCosto, Porcentaje FROM CUENTACENTROCOSTO "
                                                       "WHERE CodigoCuenta = ? ORDER BY CodigoCentroCosto"),
                                        {e.cuenta});
        for (int i = 0; i < d.cantidad(); ++i)
            e.centros.append({d.valor(i, 0).toString(), Decimal::desdeVariant(d.valor(i, 1)).value_or(Decimal())});
        const bool conFilas =
            !nueva
            && c.valor(QStringLiteral("SELECT COUNT(*) FROM REGISTRO WHERE GrupoLinea = ? AND CentroCosto <> '*'")
                           + Estado::area(),
                       QVariantList{m_.GrupoLineaModificada} + e.valoresArea())
                       .toInt()
                   > 0;
        if (e.centros.isEmpty() && !conFilas)
            return Resultado::rechazo(diario::MsgSinDistribucion, nombreControl(Campo::Cuenta),
                                      diario::TituloInformacion);
    }
    // The foreign-currency values of the line.
    m_.DebitoUSLinea = m_.CreditoUSLinea = Monto();
    if (m_.AjustDifCambioCuenta != 0 && d_.monedaExtranjera) {
        d_.monedaExtranjera(m_.ValorUSLinea, m_.TRMLinea);
        (e.montos.credito.esCero() ? m_.DebitoUSLinea : m_.CreditoUSLinea) = m_.ValorUSLinea;
    }
    e.trm = m_.TRMLinea;
    e.valorUS = m_.ValorUSLinea;
    // The company that receives the mirror row and the counterpart
    // editor: a branch's head company, the company whose receivable
    // account the line is on, or the branch the user chooses.
    e.espejo = m_.ConsolidacionCuenta == 1 && m_.GrupoConVariasEmpresas();
    if (e.espejo) {
        QString destino;
        if (x.esSucursal()) {
            destino = x.MatrizActual;
        } else if (!m_.EmpresaDeCuenta(destino)) {
            const std::optional<QString> elegida =
                d_.elegirSucursal ? d_.elegirSucursal(x.MatrizActual, m_.texto(Campo::Cuenta)) : std::nullopt;
            if (!elegida || elegida->trimmed().isEmpty())
                return Resultado::sinEfecto();
            destino = *elegida;
        }
        e.destino = codigo(destino);
    }
    return Resultado::exito();
}

void GuardarLinea::fijarPlantilla()
{
    m_.UltimaDescripcion = m_.texto(Campo::Descripcion);
    m_.UltimoTercero = m_.texto(Campo::Tercero);
    m_.UltimoNombreTercero = m_.texto(Campo::NombreTercero);
    m_.UltimoTipoDocumento = m_.texto(Campo::TipoDocumento);
    m_.UltimoNumeroDocumento = m_.texto(Campo::NumeroDocumento);
    m_.UltimoDocumento2 = m_.texto(Campo::Documento2);
    m_.UltimoDocumento3 = m_.texto(Campo::Documento3);
}

void GuardarLinea::recargar()
{
    m_.CargarRegistro();
    m_.MostrarTotales();
    m_.Cancelar();
}

// ---------------------------------------------------------------- the deletion

Resultado GuardarLinea::eliminar()
{
    m_.AccionRegistro = AccEliminar;
    struct AlSalir {
        ModeloRegistro& m;
        ~AlSalir() { m.AccionRegistro = AccNinguna; }
    } alSalir{m_};

    const int fila = m_.filaActual;
    if (fila < 1 || fila > m_.lineas().size())
        return Resultado::sinEfecto();
    const int grupo = m_.lineas()[fila - 1].GrupoLinea;
    if (!m_.interaccion().preguntar || !m_.interaccion().preguntar(diario::MsgEliminarLinea))
        return Resultado::sinEfecto();

    const ContextoRegistro& x = m_.contexto();
    Conexion& c = m_.conexion();
    const QString empresa = codigo(x.EmpresaActual), matriz = codigo(x.MatrizActual), usuario = codigo(x.UsuarioActual);
    const QString serial = codigo(m_.SerialLinea);
    const r::SentenciaActivo activo = r::activoAlEliminar(m_.SerialLinea, m_.TipoMovActivoLinea);
    try {
        Transaccion t(c);
        c.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE GrupoLinea = ? AND Empresa = ? AND Matriz = ? AND "
                                  "Usuario = ?"),
                   {grupo, empresa, matriz, usuario});
        c.ejecutar(QStringLiteral("DELETE FROM CONSOLIDACION WHERE EmpresaC = ? AND MatrizC = ? AND Usuario = ? AND "
                                  "LineaPertenece = ?"),
                   {empresa, matriz, usuario, grupo});
        if (activo == r::SentenciaActivo::Reactivar) {
            c.ejecutar(QStringLiteral("UPDATE ACTIVOFIJO SET Status = ? WHERE Serial = ? AND Empresa = ? AND Matriz = ?"),
                       {int(r::ActivoVigente), serial, empresa, matriz});
        } else if (activo == r::SentenciaActivo::Eliminar) {
            // The asset goes unless a variation or retirement line still
            // uses it: the work lines of the company for a new voucher, the
            // posted lines (after this one lets go of it) for a reopened one.
            const QString numero = m_.TxtNumero.trimmed();
            QString lineas = QStringLiteral("REGISTRO");
            if (!numero.isEmpty()) {
                const QDate desde(x.AnoProceso, x.MesProceso, 1);
                c.ejecutar(QStringLiteral("UPDATE MOVIMIENTO SET Serial = '*' WHERE Empresa = ? AND Matriz = ? AND "
                                          "Fecha >= ? AND Fecha < ? AND TipoComprobante = ? AND NumeroComprobante = ? "
                                          "AND Linea = ?"),
                           {empresa, matriz, desde, desde.addMonths(1), codigo(m_.texto(Campo::CodigoComprobante)),
                            numero, m_.texto(Campo::Linea).trimmed().toInt()});
                lineas = QStringLiteral("MOVIMIENTO");
            }
            const int n = c.ejecutar(
                QStringLiteral("DELETE FROM ACTIVOFIJO WHERE Serial = ? AND Empresa = ? AND Matriz = ? AND Serial <> '*' "
                               "AND Serial NOT IN (SELECT Serial FROM %1 WHERE Serial = ? AND TipoMovActivo <> 1 AND "
                               "Empresa = ? AND Matriz = ?)")
                    .arg(lineas),
                {serial, empresa, matriz, serial, empresa, matriz});
            if (n == 0) {
                t.revertir();
                return Resultado::rechazo(diario::MsgEliminarVariacionPrimero, QStringLiteral("SpreadMovimiento"),
                                          diario::TituloInformacion);
            }
        }
        t.confirmar();
    } catch (const std::exception& ex) {
        return falla(ex);
    }
    recargar();
    return Resultado::exito();
}

} // namespace lib
