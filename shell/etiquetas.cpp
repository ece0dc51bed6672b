/*
 * Ties entry controls to text tags and runs generic loading, checking and clearing over them. A
 * tag is kept as the dynamic property "Tag" and cut by position into type, requirement and column;
 * validation reads the first two parts. The data-bound combo remembers its connection and
 * statement, so a refresh can run the query again and choose the same bound value. Validation
 * takes the displayed text, passes it through the number and date readers, and ends at the first
 * refusal. The readers work on plain strings and report unreadable text by an empty optional or an
 * invalid date.
 */
#include "shell/etiquetas.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <cmath>

#include "database/conexion.h"
#include "services/mensajes.h"
#include "services/resultado.h"
#include "shell/cajanumero.h"

namespace lib {

// Cuts by fixed positions, not by searching for the separators: "C_OB_Codigo" gives 'C', "OB"
// (from index 2) and "Codigo" (from index 5). A shorter tag such as "N_NO" simply leaves columna
// empty, since mid() past the end returns an empty string.
Etiqueta Etiqueta::leer(const QString& tag)
{
    Etiqueta e;
    e.texto = tag;
    if (!tag.isEmpty())
        e.tipo = tag.at(0);
    e.requisito = tag.mid(2, 2);
    e.columna = tag.mid(5).trimmed();
    return e;
}

// An untagged control and a null pointer both give an empty string, which leer() turns into a tag
// that is neither required nor optional.
QString etiquetaDe(const QObject* control)
{
    return control ? control->property("Tag").toString() : QString();
}

void asignarEtiqueta(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

// --- data-bound combo

ComboDatos::ComboDatos(QWidget* padre) : QComboBox(padre) {}

void ComboDatos::cargar(Conexion& c, const QString& sql, const QString& columnaLigada, const QString& campoLista,
                        const QVariantList& params)
{
    // Only the address of the connection is kept, so it must outlive every later refrescar() of
    // this combo.
    con_ = &c;
    sql_ = sql;
    columnaLigada_ = columnaLigada;
    campoLista_ = campoLista;
    params_ = params;
    refrescar();
}

// Does nothing before the first cargar(). The bound value is read before the list is cleared and
// looked up again by value, because the same row may stand at another index after the query.
void ComboDatos::refrescar()
{
    if (!con_)
        return;
    const QVariant actual = textoLigado();
    Recordset r = con_->consultar(sql_, params_);
    const int iLista = r.indiceColumna(campoLista_);
    const int iLigada = r.indiceColumna(columnaLigada_);
    // Checked before clear(), so a statement without the named columns throws while the old list
    // is still intact.
    if (iLista < 0 || iLigada < 0)
        throw ErrorBD(TipoErrorBD::Otro, QString(),
                      QStringLiteral("La lista no tiene la columna %1").arg(iLista < 0 ? campoLista_ : columnaLigada_), sql_);
    // Listeners should not see the passing states of the refill. Signals are on again before the
    // value is restored, so choosing a row there does notify them.
    blockSignals(true);
    clear();
    for (int f = 0; f < r.cantidad(); ++f)
        addItem(r.valor(f, iLista).toString(), r.valor(f, iLigada));
    // Qt makes the first item added to an empty combo the current one; this undoes it, so that no
    // row counts as chosen unless the old value is found.
    setCurrentIndex(-1);
    blockSignals(false);
    setTextoLigado(actual);
}

QVariant ComboDatos::textoLigado() const
{
    return currentIndex() < 0 ? QVariant() : itemData(currentIndex());
}

void ComboDatos::setTextoLigado(const QVariant& v)
{
    if (v.isNull() || v.toString().isEmpty()) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(QString());
        return;
    }
    // Both sides go through the same normalisation, and the first matching row wins when bound
    // values repeat.
    const QString buscado = normalizarCodigo(v.toString());
    for (int i = 0; i < count(); ++i) {
        if (normalizarCodigo(itemData(i).toString()) == buscado) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

void ConfigurarControlDatos(ComboDatos* combo, const QString& sql, const QString& columnaLigada,
                            const QString& campoLista, const QVariantList& valores)
{
    combo->cargar(Conexion::principal(), sql, columnaLigada, campoLista, valores);
}

// --- validation

std::optional<double> leerNumero(const QString& texto)
{
    // The order of the readings matters because a point may group thousands or mark decimals:
    // "1.100,50" is taken as 1100.5 by the first reading. The workstation's locale comes next, and
    // the C locale, with its plain decimal point, last.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The program's own form first ("1.100,50", "16,00": what the boxes
    // show), whatever the workstation's locale.
    if (const std::optional<Decimal> d = leerDecimalMostrado(t))
        return d->toString().toDouble();
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // QLocale also accepts words such as "inf" and "nan" as doubles; they are refused here as not
    // being numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Tries the locale's short form, then the fixed patterns in their listed order. Empty or
// unreadable text gives an invalid QDate, so callers test isValid().
QDate leerFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale loc;
    QDate d = loc.toDate(t, QLocale::ShortFormat);
    if (d.isValid())
        return d;
    static const char* formatos[] = {"d/M/yyyy", "d-M-yyyy", "d.M.yyyy", "d/M/yy", "d-M-yy", "yyyy-MM-dd"};
    for (const char* f : formatos) {
        d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19yy. Years below 1930 move up a century: "5/3/26"
            // matched by "d/M/yy" is first 1926 and becomes 2026, while "5/3/45" stays 1945.
            // Four-digit patterns are left out, so a year typed in full is kept as written.
            if (QString::fromLatin1(f).endsWith(QLatin1String("yy")) && !QString::fromLatin1(f).endsWith(QLatin1String("yyyy"))
                && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

namespace {

// The displayed text of a validated control; false for other kinds.
bool textoValidable(QWidget* w, QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        texto = l->text();
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        texto = p->toPlainText();
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        texto = c->currentText();
        return true;
    }
    return false;
}

// A combo box has text to select only when it is editable; a plain list has no line edit and is
// left alone.
void seleccionarTodo(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        l->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
}

// Shows the refusal and brings the field into view (its tab in front) with
// the focus in it.
bool fallar(QWidget* w, const QString& mensaje, bool seleccionar)
{
    // The message comes first and the focus after it, so the user returns from the message to the
    // faulty field. The result is constantly false, which lets a check refuse and leave in a
    // single return statement.
    msgExclamacion(mensaje, QStringLiteral("Error"));
    enfocarControl(w);
    if (seleccionar)
        seleccionarTodo(w);
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        l->deselect();
    return false;
}

} // namespace

// Null entries and controls without readable text are skipped, not refused. A required field is
// checked by its type, an optional one only when it is filled in: with "N_NO" a blank box passes
// and "abc" is refused. Later controls are not looked at after a refusal, so the list order
// decides which fault is shown.
bool ValidarControles(const QList<QWidget*>& controles)
{
    for (QWidget* w : controles) {
        QString texto;
        if (!w || !textoValidable(w, texto))
            continue;
        // The first four characters hold the type and the requirement, all that is needed here;
        // the column name plays no part in validation.
        const Etiqueta e = Etiqueta::leer(etiquetaDe(w).left(4));
        const QString limpio = texto.trimmed();
        if (e.requerido()) {
            if (e.tipo == QLatin1Char('C')) {
                if (limpio.isEmpty())
                    return fallar(w, QStringLiteral("¡El campo no debe estar vacío!"), false);
            } else if (e.tipo == QLatin1Char('N')) {
                // One locale-aware reading decides both questions, so "-0,5"
                // is a negative number wherever a comma is the decimal mark.
                const std::optional<double> n = leerNumero(texto);
                if (!n)
                    return fallar(w, QStringLiteral("¡El campo debe ser tipo númerico!"), true);
                if (*n < 0)
                    return fallar(w, QStringLiteral("¡El campo debe ser mayor a cero!"), true);
            } else if (e.tipo == QLatin1Char('F')) {
                if (!leerFecha(texto).isValid())
                    return fallar(w, QStringLiteral("¡El campo debe seguir el formato de fecha (Día/Mes/Año)."), false);
            }
        } else if (e.opcional() && !limpio.isEmpty()) {
            if (e.tipo == QLatin1Char('N')) {
                if (!leerNumero(texto))
                    return fallar(w, QStringLiteral("¡El campo debe ser tipo númerico!"), false);
            } else if (e.tipo == QLatin1Char('F')) {
                if (!leerFecha(texto).isValid())
                    return fallar(w, QStringLiteral("¡El campo debe seguir el formato de fecha (Día-Mes-Año)."), false);
            }
        }
    }
    return true;
}

void LimpiarControles(const QList<QObject*>& controles)
{
    for (QObject* o : controles) {
        if (auto* l = qobject_cast<QLineEdit*>(o)) {
            l->clear();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
            p->clear();
        } else if (auto* r = qobject_cast<QRadioButton*>(o)) {
            // Qt does not let the checked button of an exclusive group be unchecked on its own, so
            // exclusivity is lifted for the change and then put back as it was.
            const bool excl = r->autoExclusive();
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(excl);
        } else if (auto* d = qobject_cast<ComboDatos*>(o)) {
            // This branch must stay ahead of the QComboBox one: a ComboDatos is also a QComboBox
            // and would be caught there first.
            d->setTextoLigado(QVariant());
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            if (c->isEditable())
                c->setEditText(QString());
            else
                c->setCurrentIndex(-1);
        } else if (auto* lb = qobject_cast<QLabel*>(o)) {
            lb->clear();
        } else if (auto* b = qobject_cast<QProgressBar*>(o)) {
            b->setValue(b->minimum());
        }
    }
}

} // namespace lib
