#pragma once
// The lookup list: the one way a user picks a row out of a query's result.
//
//   ResultadoCatalogo r = MostrarCatalogo(sql, {valor1, valor2, "SinMsj"});
//   if (r[1].isEmpty()) ...   // nothing chosen
//
// The statement runs on the shared connection with the values bound to its
// "?" markers in order (the empty text is bound as the empty text). The
// element "SinMsj" is an option, not a value: no message for an empty
// result. No row: all texts empty (and "No hay datos registrados." unless
// "SinMsj"); exactly one row: that row, with no window; more rows: the list
// window frmCatalogo, where Enter or a double click chooses and Esc cancels.
//
// Column conventions: a column whose name begins with "~HDN" is loaded but
// hidden; a column "Status" is hidden and colours its row (1 light green,
// 2 light blue, 3 button face). Hidden values are returned at their
// positions.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "database/recordset.h"

class QMenu;

namespace lib {

class Conexion;
class Spread;
class clsSpread;

// The values of a lookup as the list binds them to the statement's
// markers: up to the last value that is not "SinMsj", an option's place and
// the empty text bound as the empty text. `sinMensaje` tells whether the
// option was given.
QVariantList valoresCatalogo(const QStringList& valores, bool* sinMensaje = nullptr);

// The chosen row as texts, 1-based: r[1] .. r[cantidad()], one per column of
// the SELECT list (hidden columns included); a null field gives "". Index 0
// or beyond the last column throws std::out_of_range.
class ResultadoCatalogo {
public:
    ResultadoCatalogo() = default;
    explicit ResultadoCatalogo(int n) : textos_(n) {}
    int cantidad() const { return int(textos_.size()); }
    const QString& operator[](int i) const { return textos_.at(indice(i)); }
    QString& operator[](int i) { return textos_[indice(i)]; }
    // True when a row was chosen (some element is not empty).
    bool elegido() const;
    const QStringList& textos() const { return textos_; } // element 0 = column 1

private:
    int indice(int i) const;
    QStringList textos_;
};

ResultadoCatalogo MostrarCatalogo(const QString& sql, const QStringList& valores);
ResultadoCatalogo MostrarCatalogo(Conexion& con, const QString& sql, const QStringList& valores);

// Turns a SELECT into one ready for one more condition: a final ORDER BY is
// dropped, then " AND " is appended when the text holds WHERE, else " WHERE".
void AgregarCondicionWhere(QString& sql);

class frmCatalogo : public QDialog {
    Q_OBJECT
public:
    explicit frmCatalogo(Recordset* rs, QWidget* padre = nullptr);
    ~frmCatalogo() override;

    Recordset* rsCatalogo;
    Spread* dgd;
    int columnaActual() const { return columna_; }

    // Tests: called once the window is shown; drive it with keys.
    static void setGanchoPrueba(std::function<void(frmCatalogo&)> g);
    static std::function<void(frmCatalogo&)> ganchoPrueba();

    void elegir();    // the active row is chosen
    void cancelar();  // past the last record
    void ordenar();
    void buscar(bool repetir);
    void irAFila();
    void abrirMenu(const QPoint& global);

    static QColor colorStatus(int status);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override { cancelar(); }

private:
    void tecla(QKeyEvent* e);
    std::unique_ptr<clsSpread> spread_;
    int columna_ = 1;
};

} // namespace lib
