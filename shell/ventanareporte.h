#pragma once
// The frame of the report windows (ledgers, books, listings, statements)
// and the controls they share: the month lists, the year box, the
// "Consolidado" box, and the account and third-party range boxes with
// their lookups BuscarCuentaRango and BuscarTerceroRango.
//
// A report window derives from VentanaReporte, builds its controls with
// the crear... members (in the order they are to be laid out, each frame
// added to cuerpo()), loads with cargarReporte() and prints in Imprimir():
//
//   class frmRepMiLibro : public VentanaReporte {
//   public:
//       frmRepMiLibro() {
//           setObjectName("frmRepMiLibro");
//           auto* f = crearMarco();
//           cmbMes = crearListaMeses("cmbMes", f, "Mes");
//           txtAno = crearCajaAno(f);
//           cuentas_ = crearRangoCuentas();
//       }
//       void Imprimir() override {
//           if (!verificarAno()) return;
//           ejecutarReporte([&] { ImprimirReporte(...); });
//       }
//   protected:
//       void Cargar() override { cargarReporte(); }
//   };
//
// The range lookups take their lookup list as an argument (the window's,
// which tests answer through fijarListaBusqueda; by default the program's
// lookup list through the record protocol).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "services/resultado.h"
#include "shell/controles.h"
#include "shell/protocolo.h"

class QVBoxLayout;
class QGridLayout;

namespace lib {

// The lookup list of the range lookups: runs the statement with its values
// (the element "SinMsj" an option, not a value) and returns the chosen
// row's texts; no text, or an empty first text, when nothing was chosen.
using ListaBusqueda = std::function<QStringList(const QString& sql, const QVariantList& valores)>;

// The statements of the range lookups: code, name and the row colour
// Status (1 for an account without children) over the chart of accounts;
// code and name over the third parties but the '*' row. With a pattern,
// the codes that begin with the typed text.
QString sqlBuscarCuentaRango(bool conPatron);
QString sqlBuscarTerceroRango(bool conPatron);
// Their values: the box's text, trimmed and normalised like a code, with
// "%" after it when it is not empty; "SinMsj" last (an empty result shows
// no message).
QVariantList valoresBuscarRango(const QString& texto);

// Looks a code up for the box. A chosen code goes into the box and the
// focus moves on to the next control; with nothing chosen the box keeps
// its text and the focus, its text selected. True when a code was chosen.
// An unset list is the program's lookup list.
bool BuscarCuentaRango(QLineEdit* caja, const ListaBusqueda& lista = {});
bool BuscarTerceroRango(QLineEdit* caja, const ListaBusqueda& lista = {});

// The twelve month names in capitals, January first (position = month - 1).
void llenarMeses(QComboBox* combo);

// The refusal of an empty year: "¡Debe seleccionar un año!", focus on the
// year box. A year before 1900 (no year of the books) is refused alike.
Resultado verificarAno(const QString& texto, const QString& foco = QStringLiteral("txtAno"));
// The message of a report that failed: a layout that cannot be shown
// (ErrorReporte) "Reporte no pudo ser visualizado! Intentelo de nuevo!",
// anything else its own text; critical icon, title "Error".
Resultado falloReporte(const std::exception& e);

// A "Desde" / "Hasta" pair of boxes in its own frame.
struct RangoCodigos {
    QGroupBox* marco = nullptr;
    QLineEdit* desde = nullptr;
    QLineEdit* hasta = nullptr;  // null for a frame with one box
};

class VentanaReporte : public VentanaRegistro {
    Q_OBJECT
public:
    explicit VentanaReporte(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpImprimir; }

    // The lookup list of the range boxes (unset: the program's).
    void fijarListaBusqueda(ListaBusqueda l) { lista_ = std::move(l); }
    const ListaBusqueda& listaBusqueda() const { return lista_; }

    // "Consolidado" is enabled and ticked.
    bool consolidado() const;

protected:
    // --- building, top to bottom
    QVBoxLayout* cuerpo() const { return cuerpo_; }
    // A frame added to the body, its controls in a grid of label/control
    // pairs (see agregarFila).
    QGroupBox* crearMarco(const QString& titulo = QString());
    void agregarFila(QGroupBox* marco, const QString& etiqueta, QWidget* control, int columna = 0);
    // One of the month lists ENERO .. DICIEMBRE (Enter moves on); the
    // loading shows the working month in every one.
    QComboBox* crearListaMeses(const QString& nombre, QGroupBox* marco, const QString& etiqueta, int columna = 0);
    // The year box txtAno: four digits at most.
    QLineEdit* crearCajaAno(QGroupBox* marco, int columna = 0);
    // "Consolidado" (chkConsolidado), unticked; disabled for a branch.
    QCheckBox* crearConsolidado(QGroupBox* marco, int columna = 0);
    // Frame "Cuentas" (txtDesdeCta, txtHastaCta: twelve digits at most),
    // Enter looks the account up; with `conHasta` false only "Desde".
    RangoCodigos crearRangoCuentas(bool conHasta = true);
    // Frame "Terceros" (txtDesdeTerc, txtHastaTerc: fifteen characters).
    RangoCodigos crearRangoTerceros();

    // --- loading: the working month in the month lists, the working year,
    // "Consolidado" disabled when the current company is a branch, no
    // generic handling, the toolbar of the window's node.
    void cargarReporte();

    // --- printing
    // The typed year, checked; shows the refusal and returns 0 when empty.
    int anoVerificado();
    // Runs the report; a failure is shown (falloReporte).
    void ejecutarReporte(const std::function<void()>& f);

    void Descargar() override;

private:
    QVBoxLayout* cuerpo_ = nullptr;
    QList<QComboBox*> meses_;
    QLineEdit* ano_ = nullptr;
    QCheckBox* consolidado_ = nullptr;
    ListaBusqueda lista_;
};

} // namespace lib
