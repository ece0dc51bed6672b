#pragma once
// The chart of accounts: the account record (CUENTACONTABLE), its
// cost-centre split (CUENTACENTROCOSTO) and its allowed ISLR concepts
// (CUENTACONCEPTORET), and the rule class the account window saves,
// deletes, reads and prints through. Shared by all companies. The code
// rules are in accounts/codigocuenta.h.
//
//   Cuentas cuentas(Conexion::principal());
//   const Resultado r = cuentas.guardar(editor.entrada());   // validates, then one transaction
//   if (!r) r.mostrar(this);
//   cuentas.eliminar("1105019");    // false: it has sub-accounts, postings, or is gone

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

#include "accounts/codigocuenta.h"
#include "database/monto.h"
#include "reports/encabezado.h"
#include "services/resultado.h"

namespace lib {

class Conexion;
class Dialecto;
struct Sesion;

// The fifteen detail-only flags, in the order in which turning the detail
// switch off clears them.
enum class Bandera : int {
    CentroCosto, Ajuste, Documentos, Terceros, ReteFuente, ActivoFijo, Depreciacion, Consolidacion, CuentaBanco,
    DocAnexos, Transferencia, ControlPago, CierreTercero, DifCambio, RetIVA
};
inline constexpr int kBanderas = 15;

// The eight linked boxes, in the order in which the display looks them up.
enum class Vinculada : int { RetIVA, Ajuste, Correccion, Gastos, Acumulada, AcumuladaA, Correccion2, Tercero };
inline constexpr int kVinculadas = 8;

struct DatosCuenta {
    QString Codigo;
    QString Nombre;
    QString CodigoPadre;
    int Nivel = 0;
    bool EsPadre = false;
    int CentroDeCosto = 0;
    int AjusteInflacion = 0;
    int ManejaDoc = 0;
    int ManejaDocAnexos = 0;
    int ManejaTerc = 0;
    int ManejaReteFuente = 0;
    int ActivoFijo = 0;
    int Depreciable = 0;
    int AjustDifCambio = 0;
    int ControlPago = 0;
    int CuentaCierreTerc = 0;
    int CuentaLibroCompras = 0;
    int CuentaLibroVentas = 0;
    int ManejaRetIVA = 0;
    int Consolidacion = 0;
    QString CuentaRetIVA;
    QString CuentaAjuste;
    QString CuentaCorrMonetAjust;
    QString CuentaGastos;
    QString CuentaDepAcumulada;
    QString CuentaDepAcumuladaAjus;
    QString CuentaCorrMonetAjustDep;
    int CuentaBanco = 0;
    QString TerceroBanco = cuenta::SinTercero;
    int TransferenciaElectronica = 0;
    QString NumeroCuenta;
    int Status = 1;

    int& bandera(Bandera b);
    int bandera(Bandera b) const;
    QString& vinculada(Vinculada v);
    const QString& vinculada(Vinculada v) const;
};

// What the window names for each flag and each linked box.
struct InfoBandera {
    const char* control;  // "chkCentroCosto"
    const char* rotulo;   // "Centros de Costo"
    const char* columna;  // "CentroDeCosto"
};
const InfoBandera& infoBandera(Bandera b);
struct InfoVinculada {
    const char* caja;        // "TxtCuentaRetIVA"
    const char* cajaNombre;  // "TxtNombreCuentaRetIVA"
    const char* columna;     // "CuentaRetIVA"
    const char* rotulo;      // " Retención"
};
const InfoVinculada& infoVinculada(Vinculada v);
// The captions of the two book-role groups, by index (the stored value).
const QStringList& rolesLibroCompras();
const QStringList& rolesLibroVentas();

// One row of each list.
struct FilaCentroCosto {
    QString Codigo;
    QString Nombre;
    QString Porcentaje; // the grid's text ("40", "33.33"); empty: none typed
};
struct FilaConcepto {
    QString Codigo;
    QString Descripcion;
};

// A row of the tree: by level, then by code.
struct NodoCuenta {
    QString Codigo;
    QString Nombre;
    QString CodigoPadre;
    int Nivel = 0;
    bool EsPadre = false;
};

// What the save reads from the window, as the window holds it.
struct EntradaCuenta {
    bool nueva = false;           // AccionRegistro 1
    int nivel = 0;                // NivelCuentaActual
    QString codigoPadre;          // the selected node's code ("0" at the root): the new account's parent
    QStringList segmentos = QStringList(cuenta::NivelMaximo);
    QString nombre;
    bool detalle = false;         // chkDetalle
    std::array<bool, kBanderas> banderas{};
    int libroCompras = 0;         // LibroComprasElegido
    int libroVentas = 0;          // LibroVentasElegido
    int status = 1;               // optStatus: 0 "Inactiva", 1 "Activa"
    std::array<QString, kVinculadas> codigos;  // the code boxes
    std::array<QString, kVinculadas> nombres;  // their name boxes
    QString numeroCuenta;
    QVector<FilaCentroCosto> centros; // rows 1 to the last that holds data
    QVector<FilaConcepto> conceptos;
    EstructuraCodigo estructura;

    bool bandera(Bandera b) const { return banderas[size_t(b)]; }
    const QString& codigo(Vinculada v) const { return codigos[size_t(v)]; }
    const QString& nombreDe(Vinculada v) const { return nombres[size_t(v)]; }
};

// A linked account found by its code.
struct CuentaHallada {
    QString Nombre;
    bool EsPadre = false;
};

namespace cuenta {
// The messages of the checks of a save, in their order.
inline const QString MsgTotalCentros = QStringLiteral("¡Total de centros de costos debe ser igual a 100 %!");
inline const QString MsgCodigoBlanco = QStringLiteral("¡Codigo no puede estar en blanco!");
inline const QString MsgCodigoNumerico = QStringLiteral("¡Codigo debe ser tipo numerico!");
inline const QString MsgCodigoNumericoNivel1 = QStringLiteral("¡!Codigo debe ser tipo numerico");
inline const QString MsgLongitudCodigo = QStringLiteral("¡Longitud de codigo invalido!");
inline const QString MsgNombreBlanco = QStringLiteral("¡Nombre de cuenta no puede estar en blanco!");
inline const QString MsgSinCentros = QStringLiteral("¡Debe tener almenos un Centro de Costo!");
inline const QString MsgCuentasAjuste = QStringLiteral("¡Faltan cuentas de ajuste por inflación!");
inline const QString MsgSinConceptos = QStringLiteral("¡Faltan conceptos de retención!");
inline const QString MsgCuentasDepreciacion = QStringLiteral("¡Faltan cuentas de depreciación!");
inline const QString MsgCuentaRetIVA = QStringLiteral("¡Falta cuenta de retencion de IVA!");
inline const QString MsgTerceroBanco = QStringLiteral("¡Falta el rif de la cuenta de banco!");
inline const QString MsgNumeroCuenta = QStringLiteral("¡La longitud del numero de la cuenta debe ser de 20 digitos!");
inline const QString MsgDuplicada = QStringLiteral("Registro duplicado! La cuenta ya existe!");
inline const QString MsgPadreNoValido = QStringLiteral("La cuenta madre ya no existe o no es una cuenta maestra.");
inline const QString MsgTieneSubcuentas = QStringLiteral("La cuenta tiene subcuentas: no puede ser de detalle.");
// The code box of each level (1-5).
QString cajaCodigo(int nivel);
} // namespace cuenta

class Cuentas {
public:
    explicit Cuentas(Conexion& c) : c_(c) {}

    // The segment widths of the settings row (the fifth box's length).
    EstructuraCodigo estructura();

    std::optional<DatosCuenta> leer(const QString& codigo);
    // Every account, by level then code: the rows of the tree.
    QVector<NodoCuenta> arbol();
    // The lists of an account, joined to their catalogues (a row whose
    // centre or concept is gone is not shown).
    QVector<FilaCentroCosto> centrosDeCosto(const QString& cuenta);
    QVector<FilaConcepto> conceptos(const QString& cuenta);

    // The lookups of the window: an account by its code; a third party's
    // name; a cost centre (never the none row); a concept (the none row
    // included).
    std::optional<CuentaHallada> buscarCuenta(const QString& codigo);
    std::optional<QString> nombreTercero(const QString& codigo);
    std::optional<FilaCentroCosto> buscarCentroCosto(const QString& codigo);
    std::optional<FilaConcepto> buscarConcepto(const QString& codigo);
    // The pick lists: accounts under a prefix (bound "prefix%", detail
    // accounts coloured, EsPadre returned hidden), third parties under a
    // prefix by name, cost centres and concepts by code, none rows left out.
    static QString sqlListaCuentas();
    static QString sqlListaTerceros();
    static QString sqlListaCentros();
    static QString sqlListaConceptos(const Dialecto& d);

    // The twelve checks of a save, in order; the first that fails is the
    // refusal (its message, title "Información", the control to focus).
    // *vaciarCaja is set when the refused code box is to be emptied.
    static Resultado validar(const EntradaCuenta& e, bool* vaciarCaja = nullptr);
    // The row the save writes.
    static DatosCuenta derivar(const EntradaCuenta& e);
    // Validates, then writes the account and both lists in one transaction:
    // a new account inserts its row (never touching its parent's), a
    // modification updates every column but Codigo, CodigoPadre and Nivel;
    // both lists are deleted and written again. Every failure is a refusal
    // with a message. *escrita receives the row written; *vaciarCaja is set
    // when the refused code box is to be emptied.
    Resultado guardar(const EntradaCuenta& e, DatosCuenta* escrita = nullptr, bool* vaciarCaja = nullptr);
    // Deletes a childless account with its lists, in one statement; false
    // when it has sub-accounts, when the database refuses (postings, a
    // concept's withholding account) or when it is gone.
    Resultado eliminar(const QString& codigo);

    // The whole chart on crpCuentas.rpt, in code order.
    static SentenciaReporte reporte(const Sesion& s);

    // A list percentage as the stored whole number: halves to the even
    // neighbour (12.5 -> 12, 13.5 -> 14); what cannot be read is 0.
    static int porcentajeEntero(const QString& texto);
    // The exact total of the list's percentages.
    static Decimal totalPorcentajes(const QVector<FilaCentroCosto>& filas);

private:
    Resultado comprobarArbol(const DatosCuenta& d, bool nueva);
    void escribirListas(const DatosCuenta& d, const EntradaCuenta& e);
    Conexion& c_;
};

} // namespace lib
