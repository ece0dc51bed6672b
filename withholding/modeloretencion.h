#pragma once
// The rules of the window "Comprobante de Retención (IVA)", usable
// without a screen: the voucher's fields as the window shows them, the new
// record's defaults, the three rate options and the two percentage
// options, the tax computation, the received-date rule, the loading of a
// voucher, the save (numbering, posting and insert or update in one
// transaction), the take-over from an accounting voucher of the working
// month and the supplier lookup. The window copies its controls into
// `f` before an operation and shows `f` after it.
//
//   ModeloRetencion m(c, ContextoRetencion::deSesion(sesion()), interaccion);
//   m.CargarTasas();
//   m.AccionRegistro = AccNuevo; m.Nuevo(); m.PreguntarCarga();
//   m.f.Proveedor = "J-123"; m.f.BaseImponible = "1.000,00"; m.recalcularImpuesto();
//   if (Resultado r = m.Guardar(); !r) r.mostrar(ventana);
//
// A keyed voucher's first save runs the pre-check, asks before posting,
// then in one transaction draws the '006' number for the computer's month,
// writes the two ledger lines, numbers the voucher (the company's highest
// Secuencia + 1, read under a lock so that two workstations never draw the
// same one) and inserts it. A later save that changes what was posted
// (amount, supplier, documents, kind, rate) voids the posted '006' voucher
// (its lines kept at zero, one row in the modification log) and posts a
// new one dated today, in the same transaction, after asking. A voucher
// taken over from an accounting voucher posts nothing; a purchase whose
// voucher holds no withholding line (its type has no IVA withholding
// control) is said so when taken over and is posted as a keyed voucher.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "accounts/terceros.h"
#include "database/monto.h"
#include "services/resultado.h"
#include "withholding/comprobantesretencion.h"

namespace lib {

class Conexion;
class Recordset;
struct Sesion;

// Who works where: the current company and head company, the user and the
// working period.
struct ContextoRetencion {
    QString Empresa, Matriz, Usuario;
    int MesProceso = 0, AnoProceso = 0;
    static ContextoRetencion deSesion(const Sesion& s);
    bool esMatriz() const { return Empresa == Matriz; }
};

// What the rules need from the user and the world.
struct InteraccionRetencion {
    // The lookup list: the chosen row's texts, empty when nothing.
    std::function<QStringList(const QString& sql, const QVariantList& valores)> catalogo;
    // A Yes/No question (question icon, "Información"); true on Yes.
    std::function<bool(const QString& texto, bool siPorDefecto)> preguntar;
    // A message that does not end the step.
    std::function<void(const Resultado&)> avisar;
    // The quick-add dialog of a third party for the typed code.
    std::function<TerceroCreado(const QString& codigo)> incluirTercero;
    // The computer's date.
    std::function<QDate()> hoy;
};

// The voucher as the window's controls hold it.
struct FormularioRetencion {
    QString Secuencia, Mes, Ano;
    QDate FechaEmision, FechaFactura, FechaRecibido;
    QString Proveedor, NombreProveedor, Telefono;
    QString NumeroFactura, ControlFactura, NotaDebito, NotaCredito, FacturaAfectada;
    int Transaccion = 0;   // position in CboTransaccion
    int Operacion = 0;     // position in cboTipoOperacion
    QString Expediente, CompraExenta, BaseImponible, Alicuota, Impuesto, PorcentajeRetencion;
    int OpcionImpuesto = 0, OpcionPorcentaje = 0;
    bool AlicuotaHabilitada = false, PorcentajeHabilitado = false;
};

// Where the focus goes after the supplier lookup.
enum class FocoTercero { Quieto, Siguiente, Proveedor, ProveedorSeleccionado };

namespace retencion {
inline const QString MsgSoloMatriz = QStringLiteral("Debe registrar las retenciones solo en casa matriz..! ");
inline const QString PreguntaCausacion =
    QStringLiteral("El comprobante de retención genarará una causación.!\nDesea continuar el proceso...?");
inline const QString PreguntaCarga = QStringLiteral("Desea cargar la información desde un comprobante...?");
inline const QString MsgFechaRecibido =
    QStringLiteral("La Fecha Recibido debe ser Igual o Superior a la Fecha del Documento");
inline const QString PreguntaCrearTercero = QStringLiteral("El tercero no existe ... Desea crearlo ? ");
inline const QString MsgExportadoNoSeElimina =
    QStringLiteral("El comprobante de retención ya fue exportado, no se puede eliminar...!");
inline const QString MsgTerceroNoExiste = QStringLiteral("El tercero no existe....!");
inline const QString MsgCampoNumerico = QStringLiteral("¡El campo debe ser tipo númerico!");
inline const QString MsgSinLineaIva = QStringLiteral(
    "El comprobante no tiene una línea de IVA de ese documento en el periodo de trabajo: registre la retención a mano.");
inline const QString MsgTasaCero =
    QStringLiteral("La línea de IVA del comprobante no tiene porcentaje de impuesto: no se puede calcular la base imponible.");
inline const QString MsgDocumentoLargo =
    QStringLiteral("El número del documento no debe pasar de 15 caracteres: es el documento de la causación.");
inline const QString PreguntaAprobar = QStringLiteral("Desea Aprobar el Comprobante de Retención de IVA...?");
inline const QString PreguntaReprobar = QStringLiteral("Desea Reprobar el Comprobante de Retención de IVA...?");
inline const QString MsgFechaFactura = QStringLiteral("La Fecha Factura no puede ser posterior a la fecha de hoy.");
QString preguntaRecausar(const QString& numero);
// The purchase taken over holds no IVA withholding line for its document
// (its voucher type has no IVA withholding control): the voucher is posted
// as a keyed one.
QString msgRetencionFueraDelLibro(const QString& tipo, const QString& numero, const QString& documento);
} // namespace retencion

class ModeloRetencion {
public:
    ModeloRetencion(Conexion& c, ContextoRetencion contexto, InteraccionRetencion io);

    const ContextoRetencion& contexto() const { return x_; }
    QDate hoy() const;

    FormularioRetencion f;
    int AccionRegistro = 0;
    // The rates of the working period and the standard percentage.
    Decimal TasaGeneral, TasaReducida, PorcentajeRetencionIva;
    // The voucher's origin: 1 taken over (type and number of the source
    // voucher), 0 keyed (type and number of its '006' posting once saved).
    int Generado = 0;
    QString TipoComprobante, NumeroComprobante;
    // The last save posted a '006' voucher (a new keyed voucher, or one
    // posted anew): the window offers to print it.
    bool Causado = false;
    bool Aprobado = false;
    bool CargaPreguntada = false;
    // The toolbar shows "Aprobar": the reads carry the approval state and
    // the window shows it (EtiquetaAprobacion; empty: hidden).
    bool ConAprobacion = false;
    QString EtiquetaAprobacion;

    // ---------------------------------------------------------------- rules
    void CargarTasas();
    // The new record: the generic defaults (empty boxes, first items, the
    // three dates today) and the window's own (rates, options, file 0).
    void Nuevo();
    // The take-over question, once per new record.
    void PreguntarCarga();
    void elegirImpuesto(int opcion);
    void elegirPorcentaje(int opcion);
    // Leaving the base or the rate: the base re-formatted and, when it is
    // not empty, the tax = base x rate / 100 (0 when either is no number).
    void recalcularImpuesto();
    void salirDeExenta();
    // The received date may not be before the document's: moved to it,
    // with the message.
    Resultado cambioFechaRecibido();
    void cambioProveedor() { f.NombreProveedor.clear(); }
    // TipoImpuesto of the options and the rate.
    int tipoImpuesto() const;
    bool editando() const;

    // ---------------------------------------------------------------- records
    // The voucher of the company; false (nothing changed) when it is gone.
    bool CargarDatos(qlonglong secuencia);
    // The latest voucher's number; 0 when the company has none.
    qlonglong ultimaSecuencia();
    // The lookup of every voucher of the company, latest first.
    QString sqlBusqueda() const;
    QVariantList valoresBusqueda() const;
    // The voucher as typed, validated; a refusal names the box.
    Resultado datosTecleados(DatosComprobanteRetencion& v);
    Resultado Guardar();

    // ---------------------------------------------------------------- approval and deletion
    // Asks, then approves (or rejects) the shown voucher with its log row in
    // one transaction. The state shown follows what was written: a voucher
    // that is gone changes nothing and says so.
    Resultado Aprobar() { return cambiarAprobacion(true); }
    Resultado Reprobar() { return cambiarAprobacion(false); }
    // Deletes the shown voucher when it is the company's last one (the
    // dispatcher has asked): a keyed voucher's '006' posting is voided in
    // the same transaction and its number is never given again. A refusal
    // without text: not the last voucher.
    Resultado Eliminar();

    // ---------------------------------------------------------------- take-over
    void SeleccionarComprobanteContable();
    // Fills the voucher from the IVA line of the accounting voucher's
    // document (the invoice's date and control number included); success
    // without a row means nothing was filled. *retenido: the voucher holds
    // the IVA withholding of the document.
    Resultado CargarDesdeComprobante(const QString& tipo, const QString& numero, const QString& documento,
                                     bool* lleno = nullptr, bool* retenido = nullptr);
    FocoTercero BuscarTercero();

    // Test hook: runs inside the save's transaction right after the '006'
    // lines were written (a failure thrown there must roll everything back).
    std::function<void()> despuesDeCausar;

private:
    // The document of the voucher's VAT line (CargarDesdeComprobante).
    void fijarDocumento(const Recordset& r);
    QDate mesDeTrabajo() const;
    Resultado cambiarAprobacion(bool aprobar);
    void anularCausacion(const DatosComprobanteRetencion& v);
    qlonglong secuenciaMostrada() const;
    void formatearBase();
    bool recausacionNecesaria(const DatosComprobanteRetencion& v, const DatosComprobanteRetencion& guardado);
    Resultado escribir(DatosComprobanteRetencion& v, bool nuevo, bool causa, bool recausa,
                       const DatosComprobanteRetencion* guardado);
    void causar(DatosComprobanteRetencion& v, const QDate& fecha);
    void llenarTercero(const QString& codigo, const QString& nombre, const QString& telefono);

    Conexion& c_;
    ContextoRetencion x_;
    InteraccionRetencion io_;
    QString direccion_, equipo_;   // the workstation, for the log row of a re-posting
};

} // namespace lib
