#pragma once
// Control tags of the data entry controls and the generic checks on them.
//
// A tag reads: type letter, "_", requirement, "_", column name:
//   "C_OB_Codigo"  text, required, shows column Codigo
//   "N_NO"         number, optional, bound to no column
//   "F_OB_Fecha"   date, required
// Type letters: "C" text, "N" number, "F" date. Requirement: "OB" required,
// "NO" optional. The column part (from the sixth character on) names the
// column of the window's record set the control shows.
//
// Control kinds used by the record windows:
//   text box            QLineEdit, QPlainTextEdit
//   combo box           QComboBox (editable = free text, else a list)
//   data-bound combo    ComboDatos
//   date picker         QDateEdit
//   check box           QCheckBox
//   option button       QRadioButton
//   frame               QGroupBox
//   label, progress bar QLabel, QProgressBar

#include <QComboBox>
#include <QList>
#include <QString>
#include <QVariant>

class QObject;
class QWidget;

namespace lib {

class Conexion;

struct Etiqueta {
    QString texto;    // the whole tag
    QChar tipo;       // 'C', 'N', 'F' (or anything else: not checked)
    QString requisito;// "OB", "NO" (or anything else)
    QString columna;  // trimmed column part; empty when the tag binds nothing

    static Etiqueta leer(const QString& tag);
    bool vacia() const { return texto.trimmed().isEmpty(); }
    bool requerido() const { return requisito == QLatin1String("OB"); }
    bool opcional() const { return requisito == QLatin1String("NO"); }
};

// The tag of a control (kept in its "Tag" property).
QString etiquetaDe(const QObject* control);
void asignarEtiqueta(QObject* control, const QString& tag);

// A combo box whose list comes from a statement on the shared connection:
// it shows one column (the list field) and stands for another (the bound
// column). Its value is the bound text.
class ComboDatos : public QComboBox {
    Q_OBJECT
public:
    explicit ComboDatos(QWidget* padre = nullptr);

    // Fills the list from the statement (run with the given values).
    void cargar(Conexion& c, const QString& sql, const QString& columnaLigada, const QString& campoLista,
                const QVariantList& params = {});
    // Runs the same statement again, keeping the bound value.
    void refrescar();

    QString columnaLigada() const { return columnaLigada_; }
    QString campoLista() const { return campoLista_; }
    // The bound column's value of the chosen row (null when none).
    QVariant textoLigado() const;
    // Chooses the row whose bound value equals `v` (texts compared without
    // regard to case and trailing blanks); null or no match: nothing chosen.
    void setTextoLigado(const QVariant& v);

private:
    Conexion* con_ = nullptr;
    QString sql_, columnaLigada_, campoLista_;
    QVariantList params_;
};

// The data-bound combo on the program's open connection: no login or
// password is handed to it again. The statement's values are bound.
void ConfigurarControlDatos(ComboDatos* combo, const QString& sql, const QString& columnaLigada,
                            const QString& campoLista, const QVariantList& valores = {});

// Checks the tagged entry controls in the given order; stops at the first
// fault with its message (focus on the control) and returns false.
bool ValidarControles(const QList<QWidget*>& controles);

// Reads a number the way the user writes it (the locale's separators, or a
// plain point). nullopt when the text is not a number.
std::optional<double> leerNumero(const QString& texto);
// Reads a date written day, month, year (or as the locale writes it).
QDate leerFecha(const QString& texto);

// Empties each control in the way that suits its kind.
void LimpiarControles(const QList<QObject*>& controles);

} // namespace lib
