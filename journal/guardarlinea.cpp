/*
 * Saves and deletes a line of the pending voucher in REGISTRO, together with the rows that depend
 * on it: cost-centre parts, ISLR and IVA withholdings, the mirror row for another company and the
 * fixed asset. A save reads the editor into an Estado, completes it with refusals and dialogs, and
 * only then opens a transaction in which Escritura writes. GrupoLinea ties the rows of one line
 * together, so it must be known before the dependent rows are built. After the commit, the model
 * is reloaded from the database; the template for the next line is taken before that.
 */
#include "journal/guardarlinea.h"

#include "company/activosfijos.h"
#include "consolidation/tabla/tablaconsolidacion.h"
#include "database/columnas.h"
#include "database/conexion.h"
#include "database/movimiento.h"
#include "journal/diario.h"
#include "journal/escrituralinea.h"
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

// A REGISTRO row as a save writes it: its 29 columns (key: Empresa,
// Matriz, Usuario, Linea).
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
    // Optional because an absent document date must be stored as NULL, not as an invalid date.
    std::optional<QDateTime> FechaCreacion;   // empty: NULL
    Decimal PorcentajeImpuesto, PorcentajeImpuesto2;
    QString UsuarioCreador, ConceptoRetencion;
    std::optional<QDate> Fechadoc;
};

// Built once, on the first call. The clave columns find the row in an update and the campo columns
// are its values. It is not escrituralinea::columnasFila(), which names the columns a changed line
// writes.
const ListaColumnas<FilaRegistro>& columnasFila()
{
    using L = ListaColumnas<FilaRegistro>;
    using F = FilaRegistro;
    static const L l(QStringLiteral("REGISTRO"),
                     {L::clave("Empresa", &F::Empresa), L::clave("Matriz", &F::Matriz),
                      L::campo("TipoComprobante", &F::TipoComprobante),
                      L::campo("NumeroComprobante", &F::NumeroComprobante), L::clave("Linea", &F::Linea),
                      L::campo("Cuenta", &F::Cuenta), L::campo("Fecha", &F::Fecha),
                      L::campo("TipoDocumento", &F::TipoDocumento), L::campo("Documento", &F::Documento),
                      L::campo("Documento2", &F::Documento2), L::campo("Documento3", &F::Documento3),
                      L::campo("CentroCosto", &F::CentroCosto), L::campo("ValorDebito", &F::ValorDebito),
                      L::campo("ValorCredito", &F::ValorCredito), L::campo("Tercero", &F::Tercero),
                      L::campo("Descripcion", &F::Descripcion), L::clave("Usuario", &F::Usuario),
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

// Codes pass through the same normalisation for writing and for the WHERE conditions, so that both
// compare equal. Unlike codigoONinguno, it does not replace an empty code with the marker.
QString codigo(const QString& t) { return normalizarCodigo(t); }
// An empty code is stored as the none marker.
QString codigoONinguno(const QString& t) { return t.trimmed().isEmpty() ? diario::Ninguno : normalizarCodigo(t); }

// A text as bound: never NULL (an empty text is '' on every engine).
QString texto(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }


} // namespace

// The values of one save, taken from the editor and the window state
// before anything is written.
struct GuardarLinea::Estado {
    QString empresa, matriz, usuario;
    QString cuenta, tipoComprobante, numeroComprobante;
    QDate fecha;
    r::MontosLinea montos;
    // Kept apart from tipoDocumento, where an empty text has already become the none marker.
    QString tipoDocumentoEditor; // as typed (the ISLR row's type comes from it)
    QString tipoDocumento, documento, documento2, documento3, tercero, descripcion, concepto;
    Decimal tasaIVA, tasaIVA2;
    Decimal trm;
    Monto valorUS;
    std::optional<QDateTime> fechaCreacion;
    QDate fechaDoc;
    bool esLineaDeActivo = false;
    r::ActivoDeLinea activo;
    // True when the account asks for cost centres; the line then becomes one row per entry of
    // centros instead of a single row.
    bool reparto = false;
    QVector<r::CentroReparto> centros;
    bool espejo = false;             // the line is mirrored for another company
    QString destino;                 // the company that receives it
    // Zero until Escritura sets it: a number from siguienteLinea for a new line, the model's
    // GrupoLineaModificada for a changed one.
    int grupo = 0;

    // DebitoUS / CreditoUS of every row of the line: the whole foreign
    // value on the side of the editor's whole amounts.
    Monto debitoUS() const { return montos.debito.esCero() ? Monto() : valorUS; }
    // With a debit of 100, a credit of zero and a foreign value of 25, debitoUS gives 25 and
    // creditoUS zero. The test uses the whole amounts, so a split row carries 25 as well, not its
    // share.
    Monto creditoUS() const { return montos.credito.esCero() ? Monto() : valorUS; }

    // The columns every row of the line shares.
    FilaRegistro fila(const QString& usuarioCreador) const
    {
        // Linea is left at 0, and whoever calls this must set it before writing, since it is part
        // of the key. The centre starts as the none marker and is replaced for split rows. The
        // group is copied at the moment of the call, so e_.grupo has to be set earlier.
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
    // In the order of area()'s placeholders. As area() closes the WHERE clause, these values go
    // after the statement's own ones.
    QVariantList valoresArea() const { return {empresa, matriz, usuario}; }
};

namespace {

// The steps of one save, on the model and its connection.
class Escritura {
public:
    using Estado = GuardarLinea::Estado;
    // The connection is taken from the model, so the writes run on the one where guardar opened
    // its transaction.
    Escritura(ModeloRegistro& m, Estado& e) : m_(m), c_(m.conexion()), e_(e) {}

    // Asked again before each insertion, because the row just inserted has used up the previous
    // number.
    int siguienteLinea() { return Registros(c_).siguienteLinea(e_.empresa, e_.matriz, e_.usuario); }

    void insertar(const FilaRegistro& f) { columnasFila().insertar(c_, f); }
    // The named columns of the row `f.Linea` of the user's work area.
    void actualizar(const FilaRegistro& f, const QStringList& columnas) { columnasFila().actualizarCampos(c_, f, columnas); }

    // ---- a new line

    void lineaNueva()
    {
        // filasDeLaLinea must run before the three steps after it: it sets e_.grupo, which the
        // withholding rows store as GrupoLinea and the mirror row as LineaPertenece.
        activoNuevo();
        filasDeLaLinea();
        filaISLRNueva();
        filaIVANueva();
        filaEspejo();
    }

    void activoNuevo()
    {
        // A purchase inserts the asset, with the line's account as its type; a retirement changes
        // the Status of an existing one. Any other statement leaves the asset table untouched
        // here.
        const r::ActivoDeLinea& a = e_.activo;
        if (a.sentencia == r::SentenciaActivo::Insertar)
            insertarActivo(e_.cuenta, e_.fecha);
        else if (a.sentencia == r::SentenciaActivo::Retirar)
            columnasActivoFijo().actualizarCampos(c_, estadoActivo(codigo(a.serial), a.status), {QStringLiteral("Status")});
    }

    // Fills the key and Status, the rest staying at its defaults. An update based on this alone
    // must name Status as its only column, or the defaults would overwrite the asset's data.
    DatosActivoFijo estadoActivo(const QString& serial, int status) const
    {
        DatosActivoFijo f;
        f.Empresa = e_.empresa;
        f.Matriz = e_.matriz;
        f.Serial = serial;
        f.Status = status;
        return f;
    }

    // The asset row of the dialog's fields (no category, no depreciation
    // date: NULL).
    DatosActivoFijo activoDelDialogo(const QString& serial, const QString& tipoActivo, const QDate& fechaAdq,
                                     int status) const
    {
        // Type, acquisition date and status come from the caller because they differ between an
        // insertion and an update; the remaining values are the dialog's.
        const ModeloActivoFijo& d = m_.activoFijo();
        DatosActivoFijo f = estadoActivo(serial, status);
        f.TipoActivo = tipoActivo;
        if (!d.CodigoCategoria.trimmed().isEmpty())
            f.CodigoCategoria = d.CodigoCategoria;
        f.Marca = d.TxtMarca;
        f.Modelo = d.TxtModelo;
        f.FechaAdq = fechaAdq;
        if (d.dtpFechaDep.isValid())
            f.FechaDep = d.dtpFechaDep;
        f.MesDepreciacion = mesesDepreciacion();
        f.Descripcion = d.txtDescripcion;
        return f;
    }

    void insertarActivo(const QString& tipoActivo, const QDate& fechaAdq)
    {
        columnasActivoFijo().insertar(
            c_, activoDelDialogo(codigo(e_.activo.serial), tipoActivo, fechaAdq, int(r::ActivoVigente)));
    }

    // A blank or non-numeric text gives 0 months, as toInt does.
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
            // The row's amounts become the centre's share. DebitoUS and CreditoUS stay as fila()
            // set them, with the whole foreign value.
            f.ValorDebito = p.montos.debito;
            f.ValorCredito = p.montos.credito;
            m_.NumeroLinea = f.Linea;
            insertar(f);
        }
    }

    r::CondicionesISLR condicionesISLR() const
    {
        return escrituralinea::condicionesISLR(m_, e_.activo.tipoMovActivo, e_.tasaIVA);
    }

    r::CondicionesIVA condicionesIVA() const
    {
        // Two conditions come from here: the company must be a withholding agent and the third
        // party must have SujetoAReteIVA equal to 1. The others are read from the model by the
        // shared function.
        return escrituralinea::condicionesIVA(m_, agenteRetencion(), m_.tercero.SujetoAReteIVA == 1);
    }

    // Whether the current company is an IVA withholding agent, as its
    // company row says (the session holds the same value since login).
    bool agenteRetencion() const
    {
        // Asked of the table with the codes of this save, and only the value 1 counts as an agent.
        return c_.valor(QStringLiteral("SELECT AgenteRetencion FROM EMPRESA WHERE Codigo = ? AND CodigoMatriz = ?"),
                        {e_.empresa, e_.matriz})
                   .toInt()
               == 1;
    }

    // Hands the line's shared columns, group included, to the common builder. The caller still has
    // to set Linea.
    FilaRegistro filaISLR(const r::FilaISLR& islr) const
    {
        return escrituralinea::filaISLR(e_.fila(m_.UsuarioCreador), islr);
    }

    FilaRegistro filaIVA(const r::Lados& iva) const
    {
        return escrituralinea::filaIVA(e_.fila(m_.UsuarioCreador), iva, m_.cuenta.CuentaRetencionIVA);
    }

    void filaISLRNueva()
    {
        // Worked out from the whole amounts of the line, not from the cost-centre parts, so a
        // split line has at most one ISLR row. The document type is passed as typed.
        const r::FilaISLR islr = r::calcularISLR(e_.montos, condicionesISLR(), e_.tipoDocumentoEditor);
        if (!islr.hayFila())
            return;
        FilaRegistro f = filaISLR(islr);
        f.Linea = siguienteLinea();
        m_.NumeroLinea = f.Linea;
        insertar(f);
    }

    void filaIVANueva()
    {
        if (!condicionesIVA().aplica())
            return;
        // The amount is worked out from the line's whole amounts and the tax's withholding
        // percentage, and comes as a debit and a credit side. Like the ISLR row, it takes the next
        // line number and the group of the line.
        FilaRegistro f = filaIVA(r::montoIVA(e_.montos, m_.impuesto.porcentajeRetIVA));
        f.Linea = siguienteLinea();
        m_.NumeroLinea = f.Linea;
        insertar(f);
    }

    // The mirror row for the other company: the line on the opposite
    // sides, written by the counterpart voucher's owner.
    FilaConsolidacion espejo() const
    {
        // EmpresaC and MatrizC name the company that writes the line, Empresa the one that
        // receives it; both share the same Matriz.
        FilaConsolidacion f;
        f.EmpresaC = e_.empresa;
        f.MatrizC = e_.matriz;
        f.Empresa = e_.destino;
        f.Matriz = e_.matriz;
        // An empty text rather than a null string, so that it is bound as '' and not as NULL.
        f.NumeroComprobante = texto(QString());
        f.Cuenta = e_.cuenta;
        f.Fecha = e_.fecha;
        f.TipoDocumento = e_.tipoDocumento;
        f.Documento = e_.documento;
        f.Documento2 = f.Documento3 = texto(QString());
        f.CentroCosto = diario::Ninguno;
        // The sides are exchanged: a line with a debit of 100 gives a mirror row with a credit of
        // 100. The foreign amounts below are exchanged in the same way and must stay in step with
        // these.
        f.ValorDebito = e_.montos.credito;
        f.ValorCredito = e_.montos.debito;
        f.Tercero = e_.tercero;
        f.Descripcion = e_.descripcion;
        f.Usuario = e_.usuario;
        f.Serial = codigo(e_.activo.serial);
        f.TipoMovActivo = e_.activo.tipoMovActivo;
        f.TRM = e_.trm;
        f.DebitoUS = e_.creditoUS();
        f.CreditoUS = e_.debitoUS();
        f.FechaCreacion = e_.fechaCreacion;
        f.PorcentajeImpuesto = e_.tasaIVA;
        f.PorcentajeImpuesto2 = e_.tasaIVA2;
        // The link back to the line. It holds the group, not a row number, so one mirror row
        // stands for a split line as a whole.
        f.LineaPertenece = e_.grupo;
        f.ConceptoRetencion = e_.concepto;
        return f;
    }

    void filaEspejo()
    {
        if (!e_.espejo)
            return;
        // The model keeps the destination so that the counterpart of the line can be found after
        // the save.
        m_.EmpresaDestino = e_.destino;
        m_.MatrizDestino = e_.matriz;
        espejos::insertar(c_, espejo());
    }

    // ---- a changed line; false when the account's cost centres no
    // longer match the group's split rows.

    bool lineaCambiada()
    {
        // The group comes first because the steps below search by it. The asset may already be
        // updated when repartoCambiado refuses, so a false result obliges guardar to revert the
        // transaction.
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
        // Only the statement that updates or inserts concerns a changed line here; releasing an
        // asset is left to limpiezaActivo.
        const r::ActivoDeLinea& a = e_.activo;
        if (a.sentencia != r::SentenciaActivo::ActualizarOInsertar)
            return;
        const ModeloActivoFijo& d = m_.activoFijo();
        // The asset's type stays the line's account, as its purchase wrote it.
        const int n = columnasActivoFijo().actualizar(
            c_, activoDelDialogo(codigo(a.serial), e_.cuenta, d.dtpFecha.isValid() ? d.dtpFecha : e_.fecha, a.status));
        // No row was updated, so the company has no asset with this serial yet and it is inserted
        // as a purchase would do it.
        if (n == 0)
            insertarActivo(e_.cuenta, e_.fecha);
    }

    // A row whose serial is the none marker stores movement type 0, so that it does not claim a
    // movement on an asset it does not name.
    int tipoMovDeFila() const { return e_.activo.serial == diario::Ninguno ? 0 : e_.activo.tipoMovActivo; }

    bool repartoCambiado()
    {
        // Counts the group's rows that carry a cost centre. If the line was stored with three
        // parts and the account now has two centres, 3 differs from 2 and the change is refused,
        // because the parts could no longer be matched to the rows.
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
        // Parts and rows are matched by position: part 0 goes to the lowest line number, part 1 to
        // the next. That relies on ORDER BY Linea and on filasDeLaLinea having numbered the parts
        // in the order repartir returns them.
        const QVector<r::ParteReparto> partes = r::repartir(e_.montos, e_.centros);
        for (int k = 0; k < partes.size() && k < lineas.cantidad(); ++k) {
            const r::ParteReparto& p = partes[k];
            FilaRegistro f = filaCambiada(lineas.valor(k, 0).toInt());
            f.CentroCosto = codigoONinguno(p.centro);
            f.ValorDebito = p.montos.debito;
            f.ValorCredito = p.montos.credito;
            // Only the named columns are written, so values filled in by fila() but not listed
            // stay as stored.
            actualizar(f, escrituralinea::columnasReparto() + QStringList{"Fechadoc"});
        }
        return true;
    }

    // The changed line's values on the row `linea` of its group.
    FilaRegistro filaCambiada(int linea) const
    {
        // Unlike a new row, the serial is normalised here and the movement type goes through
        // tipoMovDeFila, so a line that gave up its asset does not keep the old type.
        FilaRegistro f = e_.fila(m_.UsuarioCreador);
        f.Linea = linea;
        f.Serial = codigo(e_.activo.serial);
        f.TipoMovActivo = tipoMovDeFila();
        return f;
    }

    void filaCambiada()
    {
        // The row is found by the number in the editor's Linea field, so that field must still
        // hold the line being changed. A text that is not a number would give 0.
        actualizar(filaCambiada(m_.texto(Campo::Linea).trimmed().toInt()),
                   escrituralinea::columnasFila() + QStringList{"Fechadoc"});
    }

    // A line that stopped being a fixed-asset line lets go of the asset
    // it bought: the user's own rows lose the serial, and the asset goes
    // only when no other work or posted line of the company uses it.
    void limpiezaActivo()
    {
        // The asset to release is named by the model's SerialLinea, since e_.activo is not filled
        // when the line is no longer an asset line.
        if (!r::limpiarActivo(e_.esLineaDeActivo, m_.SerialLinea, m_.TipoMovActivoLinea))
            return;
        const QString serial = codigo(m_.SerialLinea);
        // This update comes before the deletion attempt; otherwise the user's own rows would still
        // count as using the asset and keep it alive.
        c_.ejecutar(QStringLiteral("UPDATE REGISTRO SET Serial = '*', TipoMovActivo = 0 WHERE Serial = ?")
                        + Estado::area(),
                    QVariantList{serial} + e_.valoresArea());
        borrarActivoSinUso(c_, e_.empresa, e_.matriz, serial);
    }

    // The group's ISLR and IVA rows follow the changed line: each part
    // finds its own row by its account and inserts, updates or removes it.
    void retencionesCambiadas()
    {
        // The group's rows are read once, before any withholding row is inserted or removed, and
        // both halves of the method work from that picture.
        const r::FilasRetencion propias = filasDelGrupo();
        const r::FilaISLR islr = r::calcularISLR(e_.montos, condicionesISLR(), e_.tipoDocumentoEditor);
        // When the tax no longer applies or withholds nothing, a stored row is removed. Otherwise
        // a stored row is rewritten under its own number, and a missing one is inserted if the
        // calculation yields a row.
        if (islr.estado == r::EstadoISLR::NoAplica || islr.estado == r::EstadoISLR::SinRetencion) {
            if (propias.islr)
                borrarFila(*propias.islr);
        } else if (propias.islr) {
            FilaRegistro f = filaISLR(islr);
            f.Linea = *propias.islr;
            f.TipoMovActivo = tipoMovDeFila();
            actualizar(f, escrituralinea::columnasISLR());
        } else if (islr.hayFila()) {
            FilaRegistro f = filaISLR(islr);
            f.Linea = siguienteLinea();
            insertar(f);
        }

        const r::CondicionesIVA iva = condicionesIVA();
        // The return is safe for the ISLR row only because its part is finished above; anything
        // added after the IVA part would be skipped for lines without IVA withholding.
        if (!iva.aplica()) {
            if (propias.iva)
                borrarFila(*propias.iva);
            return;
        }
        const r::Lados montos = r::montoIVA(e_.montos, m_.impuesto.porcentajeRetIVA);
        if (propias.iva) {
            m_.NumeroLinea = *propias.iva;
            FilaRegistro f = filaIVA(montos);
            f.Linea = *propias.iva;
            // An existing row keeps its line number and only the listed columns change, so the
            // order of the voucher's lines is not disturbed.
            actualizar(f, escrituralinea::columnasIVA() + QStringList{"Fechadoc"});
        } else {
            FilaRegistro f = filaIVA(montos);
            f.Linea = siguienteLinea();
            m_.NumeroLinea = f.Linea;
            insertar(f);
        }
    }

    // The rows hold no mark saying which is a withholding, so they are told apart by account: the
    // line's own and the IVA withholding account are given for comparison. The latter is
    // normalised because stored accounts are.
    r::FilasRetencion filasDelGrupo()
    {
        const Recordset g = c_.consultar(QStringLiteral("SELECT Linea, Cuenta FROM REGISTRO WHERE GrupoLinea = ?")
                                             + Estado::area() + QStringLiteral(" ORDER BY Linea"),
                                         QVariantList{e_.grupo} + e_.valoresArea());
        QVector<r::FilaGrupo> filas;
        for (int i = 0; i < g.cantidad(); ++i)
            filas.append({g.valor(i, 0).toInt(), g.valor(i, 1).toString()});
        return r::filasRetencion(filas, e_.cuenta, codigo(m_.cuenta.CuentaRetencionIVA));
    }

    // Linea together with the work area is the whole key of REGISTRO, so at most one row goes.
    void borrarFila(int linea)
    {
        c_.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE Linea = ?") + Estado::area(),
                    QVariantList{linea} + e_.valoresArea());
    }

    // The line's mirror rows for every target follow its amounts.
    void espejoCambiado()
    {
        // Here the account's flag decides, not e_.espejo.
        if (m_.cuenta.Consolidacion != 1)
            return;
        // espejo() fills a whole row, but only these columns are written. Date, exchange rate,
        // foreign amounts and retention concept of the mirror row therefore stay as first stored.
        espejos::actualizar(c_, espejo(),
                            {"ValorDebito", "ValorCredito", "TipoDocumento", "Documento", "Tercero", "Descripcion",
                             "PorcentajeImpuesto", "PorcentajeImpuesto2"});
    }

private:
    ModeloRegistro& m_;
    Conexion& c_;
    // Not const: the group is stored here during the writing, and guardar reads it afterwards for
    // GrupoLineaActual and the consolidation window.
    Estado& e_;
};

// A failure of the save or deletion: its own text, "Información".
Resultado falla(const std::exception& ex)
{
    // A database error carries its own message plus the engine's detail; any other exception gives
    // its what() text, read as UTF-8.
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&ex))
        return Resultado::rechazo(mensajeError(*bd), QString(), diario::TituloInformacion).conDetalle(detalleError(*bd));
    return Resultado::rechazo(QString::fromUtf8(ex.what()), QString(), diario::TituloInformacion);
}

} // namespace

// ---------------------------------------------------------------- dialogs

DialogosLinea DialogosLinea::deVentanas(QWidget* padre)
{
    // The callbacks capture the parent pointer by value, so the window must live as long as this
    // object is used. Keeping the dialogs behind functions lets a save run without windows, since
    // guardar tests each one before calling it.
    DialogosLinea d;
    d.monedaExtranjera = [padre](Monto& valorUS, Decimal& trm) {
        // The same separators write and read the two fields, so a value the user does not touch
        // comes back unchanged.
        const Separadores s = Separadores::delSistema();
        frmAjusteDifCambio f(padre);
        f.TxtValorUS->setText(textoMonto(valorUS, s));
        f.TxtTRM->setText(textoTasa(trm, s));
        f.exec();
        // The fields are read back whichever way the dialog closes, and a text that cannot be read
        // as a number becomes zero.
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
    // If no such window can be created, nothing is opened and the saved line is unaffected.
    Ventana* v = RegistroVentanas::instancia().crear(diario::VentanaConsolidacion);
    if (!v)
        return;
    // Both properties are set before cargar(), so that they are present while the window loads; a
    // window that fails to load is not shown.
    v->setProperty(diario::PropEmpresaDestino, empresaDestino);
    v->setProperty(diario::PropLineaRegistro, lineaRegistro);
    if (v->cargar())
        v->mostrarModal();
}

// ---------------------------------------------------------------- the save

GuardarLinea::GuardarLinea(ModeloRegistro& m, DialogosLinea d) : m_(m), d_(std::move(d)) {}

Resultado GuardarLinea::guardar()
{
    // With no addition or change under way there is nothing to save, and that counts as success.
    const int accion = m_.AccionRegistro;
    if (accion != AccNuevo && accion != AccModificar)
        return Resultado::exito();
    const bool nueva = accion == AccNuevo;
    Estado e = leerLinea(nueva);
    try {
        // The dialogs run before the transaction opens, so no transaction is held while the user
        // decides, and a refusal has nothing to undo.
        if (Resultado r = antesDeEscribir(e, nueva); !r)
            return r;
        // From here to confirmar the line, its withholdings, its mirror and its asset are one
        // unit. Opening a dialog in between would hold it open while waiting for the user.
        Transaccion t(m_.conexion());
        Escritura w(m_, e);
        if (nueva) {
            w.lineaNueva();
            m_.GrupoLineaActual = e.grupo;
        } else if (!w.lineaCambiada()) {
            // Reverted first and reloaded afterwards, so that the model shows the stored rows and
            // not the abandoned change.
            t.revertir();
            recargar();
            return Resultado::rechazo(diario::MsgCentrosCambiaron, QString(), diario::TituloInformacion);
        }
        t.confirmar();
    } catch (const std::exception& ex) {
        return falla(ex);
    }
    // Taken after the commit, so a failed save does not alter the template, and before recargar,
    // because it reads the editor texts that Cancelar resets.
    if (nueva)
        fijarPlantilla();
    // Opened only once the commit is done, since the window works on the stored line. It receives
    // the group, which is what the mirror row keeps as LineaPertenece.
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
    // The editor gives only the day; month and year are those of the process period. With period 4
    // of 2023, day 15 gives 15 April 2023, while day 31 gives an invalid QDate.
    e.fecha = QDate(x.AnoProceso, x.MesProceso, m_.texto(Campo::Dia).trimmed().toInt());
    // A blank or unreadable amount counts as zero, which debitoUS and creditoUS then take as the
    // empty side.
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
        // The stored text is the description, while the choice is held as a code. If no entry has
        // the chosen code, the document stays empty.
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
    e.tasaIVA = r::TasaIVA(e.cuenta, m_.impuesto.tasaImpuesto);
    e.tasaIVA2 = m_.impuesto.tasaImpuesto2;
    e.fechaDoc = m_.FechaDoc;
    // The column holds date and time, so the date is stored at midnight. Without a valid date the
    // optional stays empty and the column becomes NULL.
    if (m_.FechaDocumento.isValid())
        e.fechaCreacion = QDateTime(m_.FechaDocumento, QTime(0, 0));
    // Both the voucher type and the account must be marked for fixed assets; one alone leaves
    // e.activo at its defaults.
    e.esLineaDeActivo = m_.comprobante.ActivoFijo == 1 && m_.cuenta.ActivoFijo == 1;
    if (e.esLineaDeActivo) {
        const ModeloActivoFijo& a = m_.activoFijo();
        // nueva takes part in the choice because a new purchase inserts the asset, whereas a
        // changed line updates it or inserts it if absent.
        e.activo = r::activoDeLinea(true,
                                    {a.opcion == ModeloActivoFijo::OptCompra, a.opcion == ModeloActivoFijo::OptAdicion,
                                     a.TxtCodigoSerial},
                                    nueva);
        e.activo.serial = codigo(e.activo.serial);
    }
    e.reparto = m_.cuenta.CentroCosto != 0;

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
        e.centros = escrituralinea::centros(c, e.cuenta);
        // Tells a line with stored parts from one without. If the account has lost its centres but
        // three parts are stored, the save passes here and repartoCambiado refuses it later, as 3
        // differs from 0, with the message that the centres changed. A new line without centres is
        // refused at once.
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
    // The dialog edits the model's values in place through references. The foreign value then goes
    // to one side: with a credit of zero it becomes the line's debit, otherwise its credit.
    if (m_.cuenta.AjustDifCambio != 0 && d_.monedaExtranjera) {
        d_.monedaExtranjera(m_.ValorUSLinea, m_.TRMLinea);
        (e.montos.credito.esCero() ? m_.DebitoUSLinea : m_.CreditoUSLinea) = m_.ValorUSLinea;
    }
    // Copied after the dialog, since leerLinea ran before it and could not know the values the
    // user would enter.
    e.trm = m_.TRMLinea;
    e.valorUS = m_.ValorUSLinea;
    // The company that receives the mirror row and the counterpart
    // editor: a branch's head company, the company whose receivable
    // account the line is on, or the branch the user chooses.
    e.espejo = m_.cuenta.Consolidacion == 1 && m_.GrupoConVariasEmpresas();
    // Tried in this order: a branch sends the row to its head company without asking; otherwise
    // EmpresaDeCuenta may fill destino from the account; only if it finds none is the user asked.
    if (e.espejo) {
        QString destino;
        if (x.esSucursal()) {
            destino = x.MatrizActual;
        } else if (!m_.EmpresaDeCuenta(destino)) {
            const std::optional<QString> elegida =
                d_.elegirSucursal ? d_.elegirSucursal(x.MatrizActual, m_.texto(Campo::Cuenta)) : std::nullopt;
            // No chooser, a cancelled choice and a blank code end the same way: the save stops
            // without a message and nothing is written.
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
    // The texts are kept as typed, not normalised, because they return to editor fields and not to
    // the database.
    m_.plantilla.Descripcion = m_.texto(Campo::Descripcion);
    m_.plantilla.Tercero = m_.texto(Campo::Tercero);
    m_.plantilla.NombreTercero = m_.texto(Campo::NombreTercero);
    m_.plantilla.TipoDocumento = m_.texto(Campo::TipoDocumento);
    m_.plantilla.NumeroDocumento = m_.texto(Campo::NumeroDocumento);
    m_.plantilla.Documento2 = m_.texto(Campo::Documento2);
    m_.plantilla.Documento3 = m_.texto(Campo::Documento3);
}

void GuardarLinea::recargar()
{
    // Rows first, totals next, and Cancelar last to leave the editing state. It also runs after a
    // refused split, so it must not assume that a line was written.
    m_.CargarRegistro();
    m_.MostrarTotales();
    m_.Cancelar();
}

// ---------------------------------------------------------------- the deletion

Resultado GuardarLinea::eliminar()
{
    // The action is marked as a deletion while this method runs, and the local object's destructor
    // resets it on every way out, early returns and exceptions included.
    m_.AccionRegistro = AccEliminar;
    struct AlSalir {
        ModeloRegistro& m;
        ~AlSalir() { m.AccionRegistro = AccNinguna; }
    } alSalir{m_};

    const int fila = m_.filaActual;
    // Grid rows count from 1 and lineas() from 0: row 1 is element 0. Row 0 or a row past the last
    // line has nothing to delete.
    if (fila < 1 || fila > m_.lineas().size())
        return Resultado::sinEfecto();
    // The group, not the single row, is deleted, so choosing a withholding row or one cost-centre
    // part removes the whole line.
    const int grupo = m_.lineas()[fila - 1].GrupoLinea;
    // Without a function to ask with, the answer counts as no.
    if (!m_.interaccion().preguntar || !m_.interaccion().preguntar(diario::MsgEliminarLinea))
        return Resultado::sinEfecto();

    const ContextoRegistro& x = m_.contexto();
    Conexion& c = m_.conexion();
    const QString empresa = codigo(x.EmpresaActual), matriz = codigo(x.MatrizActual), usuario = codigo(x.UsuarioActual);
    const QString serial = codigo(m_.SerialLinea);
    // Decided from the model's copy of the line before anything is deleted, since the rows that
    // held the serial are gone afterwards.
    const r::SentenciaActivo activo = r::activoAlEliminar(m_.SerialLinea, m_.TipoMovActivoLinea);
    try {
        Transaccion t(c);
        // The rows go before the asset is considered, so that the line being deleted does not
        // count as one still using it.
        c.ejecutar(QStringLiteral("DELETE FROM REGISTRO WHERE GrupoLinea = ? AND Empresa = ? AND Matriz = ? AND "
                                  "Usuario = ?"),
                   {grupo, empresa, matriz, usuario});
        // The mirror rows are found by the same group number, in the same transaction, so neither
        // side can remain without the other.
        espejos::borrar(c, empresa, matriz, usuario, grupo);
        // Deleting a retirement puts the asset back in force. Only Status is named, because the
        // other fields of this row are empty.
        if (activo == r::SentenciaActivo::Reactivar) {
            DatosActivoFijo a;
            a.Empresa = empresa;
            a.Matriz = matriz;
            a.Serial = serial;
            a.Status = int(r::ActivoVigente);
            columnasActivoFijo().actualizarCampos(c, a, {QStringLiteral("Status")});
        } else if (activo == r::SentenciaActivo::Eliminar) {
            // The asset goes unless a variation or retirement line still
            // uses it: a work line of the company or a posted one (the
            // reopened voucher's own line lets go of it first).
            const QString numero = m_.TxtNumero.trimmed();
            // A voucher without a number has no posted movement to release. With one, the posted
            // line's serial is replaced by the marker first, so that it does not block the
            // deletion below.
            if (!numero.isEmpty())
                fijarSerialMovimiento(c,
                                      {empresa, matriz, codigo(m_.texto(Campo::CodigoComprobante)), numero,
                                       x.AnoProceso, x.MesProceso},
                                      m_.texto(Campo::Linea).trimmed().toInt(), QStringLiteral("*"));
            const int n = borrarActivoSinVariaciones(c, empresa, matriz, serial);
            // Nothing was deleted because other lines still depend on the asset. The revert brings
            // back the line and mirror rows removed above, and the user is told to delete those
            // variations first.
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
    // Reached only after the commit; a failure or refusal returns earlier and leaves the model's
    // rows as they were.
    recargar();
    return Resultado::exito();
}

} // namespace lib
