#pragma once
// "Ejecutar Consulta": the SQL console of the maintenance tools. The editor
// above, the report of the last run (" Mensaje") and the rows of the last
// SELECT (" Datos") below, split by a bar the user drags. "Aprobar" runs
// the selection, or the whole text, in one transaction (EjecutorConsulta);
// every run that may write asks before its commit. "Nuevo", "Buscar" and
// "Guardar" work on the query files (ModeloArchivoConsulta); "Imprimir"
// and the grid's popup (export, find, go to row) on the rows shown.
// The window shows which engine and database it runs on. It opens for the
// administrators (SISTEMAS, SUPERGRUPO) only, whatever the menu grants.

#include <QPointer>
#include <functional>
#include <memory>

#include "database/recordset.h"
#include "maintenance/archivoconsulta.h"
#include "maintenance/consulta.h"
#include "shell/protocolo.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextEdit;

namespace lib {

class Spread;
class clsSpread;

class frmEjecutarConsulta : public VentanaRegistro {
    Q_OBJECT
public:
    explicit frmEjecutarConsulta(QWidget* padre = nullptr);
    ~frmEjecutarConsulta() override;

    Operaciones operaciones() const override
    {
        return OpNuevo | OpBuscar | OpImprimir | OpCancelar | OpGuardar | OpAprobar;
    }
    void Nuevo() override;
    void Buscar() override;
    bool Guardar() override;
    void Imprimir() override;
    void Aprobar() override;
    void Cancelar() override;
    void DespuesDeNavegar(int codigo, bool exito) override;

    // Tests: the file dialogs answer with these paths ("" = cancelled).
    static void setDialogosPrueba(std::function<QString()> guardar, std::function<QString()> abrir);

    // The popup's actions, by key ("Word", "Exel", "Txt", "BuscarV", "IrAFila").
    void accionEmergente(const QString& clave);
    const ModeloArchivoConsulta& archivo() const { return archivo_; }

protected:
    void Cargar() override;
    bool ConsultarDescarga() override;
    void Descargar() override;

private:
    void crearEditor();
    void crearResultados();
    void crearEstado();
    void CargarMenuEmergente();
    void alTeclear();
    void mostrarResultados(bool si);
    void limpiarResultado();
    void mostrarFilas(const ResultadoConsulta& r);
    void mostrarError(const ResultadoConsulta& r);
    void evaluarImprimir();
    void fijarTextoEditor(const QString& texto);
    void avanzar(int paso);
    QString carpetaConsultas() const;
    bool confirmarEscritura(qint64 filas, bool esDelete);

    QLabel* lblMotor = nullptr;
    QSplitter* fraSeparador = nullptr;
    QPlainTextEdit* TxtConsulta = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTextEdit* RichTextBox1 = nullptr;
    Spread* fpSpread1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QMenu* smxPopUpMain = nullptr;
    clsSpread* spread = nullptr;

    ModeloArchivoConsulta archivo_;
    QString SentenciaActual;
    int ColumnaActual = 1;
    std::unique_ptr<Recordset> rcsResultado;
    bool cargandoTexto_ = false;
};

} // namespace lib
