#pragma once
// The store interface windows. VentanaTienda is their frame: the two date
// pickers bounded to the working month, the company's name, the store's
// settings (PARAMETRO's store server, the catalog named after the head
// company and the store), "&Aceptar" (one posting attempt: the store
// connection opened for it and closed after it, the run of the window, its
// outcome) and "&Cancelar" (closes the window), a progress text and bar
// with "Detener" while a run works. A window of the frame says which run
// it makes (crearInterfaz) and may check before it (antesDeProcesar: the
// category windows' connection text; despuesDeConectar: their check of
// the back office's categories).
//
// frmInterfazContablePuntoDeVenta, "Interfaz Contable del Punto de Venta":
// the plain window; its run posts the store's days of a branch
// (ProcesarInterfazSucursal) or of the head office's own store
// (ProcesarInterfazCasaMatriz) by the current company (ventastienda.h).

#include <QDate>
#include <functional>
#include <memory>

#include "database/conexion.h"
#include "interfaces/pos/interfaztienda.h"
#include "shell/ventana.h"

class QDateEdit;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lib {

class VentanaTienda : public Ventana {
    Q_OBJECT
public:
    VentanaTienda(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);
    ~VentanaTienda() override;

    // A posting attempt (both buttons disabled while it runs).
    void btnAceptar_Click();
    // Opens ConexionInterfaz to the store database; a failure is told
    // (its own text, then "No se pudo conectar con la base de datos de la
    // tienda seleccionada...!") and answers false.
    bool ConectaInterfaz();
    // The parameters of a run from the pickers and the session.
    ParametrosTienda parametros() const;
    // The store settings read when the window loaded.
    const AjustesHermana& ajustesTienda() const { return tienda_; }

    // Tests: the outcome of the last attempt.
    const SalidaTienda& ultimaSalida() const { return salida_; }

protected:
    void Cargar() override;
    void Descargar() override;
    // Esc anywhere in the window closes it, unless a run works.
    void keyPressEvent(QKeyEvent* e) override;

    // The run of this window over the open store connection.
    virtual std::unique_ptr<InterfazTienda> crearInterfaz(Conexion& contable, Conexion& tienda, const ParametrosTienda& p) = 0;
    // Before the connection and the run; false ends the attempt.
    virtual bool antesDeProcesar() { return true; }
    // After the store connection, before the run; false ends the attempt
    // (the connection closed).
    virtual bool despuesDeConectar() { return true; }
    // The progress text (the category windows show theirs there too).
    QLabel* lblMensaje = nullptr;

    QDateEdit *dtpDesde = nullptr, *dtpHasta = nullptr;
    QPushButton *btnAceptar = nullptr, *btnCancelar = nullptr;
    std::unique_ptr<Conexion> ConexionInterfaz;

private:
    void procesar();
    bool progreso(const QString& etapa, qint64 hecho, qint64 total);
    QLabel* lblEmpresaSeleccionada = nullptr;
    QProgressBar* Progreso = nullptr;
    QPushButton* btnDetener = nullptr;
    AjustesHermana tienda_;
    SalidaTienda salida_;
    bool detenido_ = false;
};

class frmInterfazContablePuntoDeVenta : public VentanaTienda {
    Q_OBJECT
public:
    explicit frmInterfazContablePuntoDeVenta(QWidget* padre = nullptr);

protected:
    std::unique_ptr<InterfazTienda> crearInterfaz(Conexion& contable, Conexion& tienda, const ParametrosTienda& p) override;
};

} // namespace lib
