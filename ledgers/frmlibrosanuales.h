#pragma once
// The ledgers over a range of months of one year: "Libros Auxiliares
// (Anual)" (frmRepLibroAuxiliarAnalitico), its detailed form "Libros
// Auxiliares (Anual Detallado)" (frmRepLibroAuxiliarDetallado) and the
// workbook export "Exportar Libros Auxiliares (Anual Detallado)"
// (frmExpLibroAuxiliarDetallado). They share their controls: the first and
// last month, the year, "Consolidado" and the two ranges.

#include <QDate>
#include <functional>
#include <optional>

#include "ledgers/libroauxiliar.h"
#include "shell/ventanareporte.h"

namespace lib {

class VentanaLibroAnual : public VentanaReporte {
    Q_OBJECT
public:
    explicit VentanaLibroAnual(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    // The run the controls describe, without any check.
    ConsultaLibro consulta(int ano) const;

    QComboBox* cmbDesde;
    QComboBox* cmbHasta;
    QLineEdit* txtAno;
    QCheckBox* chkConsolidado;
    RangoCodigos cuentas;
    RangoCodigos terceros;

protected:
    void Cargar() override { cargarReporte(); }
    // The checked run of a ledger: the year, then the month range against
    // the company's closing month, with the fiscal-year start. A refusal is
    // shown and gives nothing; nothing runs.
    std::optional<ConsultaLibro> consultaVerificada();
};

class frmRepLibroAuxiliarAnalitico : public VentanaLibroAnual {
    Q_OBJECT
public:
    explicit frmRepLibroAuxiliarAnalitico(QWidget* padre = nullptr);
    void Imprimir() override;
};

class frmRepLibroAuxiliarDetallado : public VentanaLibroAnual {
    Q_OBJECT
public:
    explicit frmRepLibroAuxiliarDetallado(QWidget* padre = nullptr);
    void Imprimir() override;
};

class frmExpLibroAuxiliarDetallado : public VentanaLibroAnual {
    Q_OBJECT
public:
    explicit frmExpLibroAuxiliarDetallado(QWidget* padre = nullptr);
    Operaciones operaciones() const override { return OpAprobar; }
    void Aprobar() override;
    // After "Aprobar" (8) the button is enabled again.
    void DespuesDeNavegar(int codigo, bool exito) override;

    // The save dialog (parent, the file proposed in the documents folder,
    // filter -> the chosen name, "" when cancelled) and the opening of the
    // written file with the desktop's program (false when none could).
    // Tests answer both.
    using DialogoGuardar = std::function<QString(QWidget*, const QString&, const QString&)>;
    using AbrirArchivo = std::function<bool(const QString&)>;
    static DialogoGuardar& dialogoGuardar();
    static AbrirArchivo& abrirArchivo();

protected:
    void Cargar() override;

private:
    void ExportarAuxiliarExcel(const ConsultaLibro& q);
    QString ElegirArchivoExcel();
};

} // namespace lib
