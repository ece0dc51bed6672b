#pragma once
// One mapping between a window's controls and the fields of its record.
//
// Each bound control carries its column in its tag ("C_OB_Nombre" shows
// column Nombre, see shell/etiquetas.h); the table's column list
// (database/columnas.h) pairs that column with a field of the record. The
// map joins the two once, so showing a record and reading the typed one are
// one walk each instead of a copy per field in two places:
//
//   mapa_.ligar(columnasEmpresa(), controlesDatos());       // by their tags
//   mapa_.ligar(cmbMesCierre, "Mes", conversionMes());      // an untagged one
//   mapa_.mostrar(*empresas.leer(codigo, matriz));          // every control shows its field
//   DatosEmpresa d = mapa_.datos();                         // every field from its control
//
// A control shows and gives its value by its kind (conversionPorTipo): a
// text box its text, a data-bound combo its bound value, a plain combo its
// index (an editable one its text), a check box or option button 1/0, a date
// picker its date. A control whose value means something else is bound with
// a conversion of its own.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "database/columnas.h"

class QWidget;

namespace lib {

// How one control shows a field's value and gives it back.
struct Conversion {
    std::function<void(QWidget*, const QVariant&)> mostrar;
    std::function<QVariant(QWidget*)> leer;
};

// By the control's kind (see above).
Conversion conversionPorTipo();
// A month list (January first) standing for 1..12; nothing chosen is 0.
Conversion conversionMes();
// The column part of a control's tag ("" when it has none).
QString columnaEtiquetada(const QWidget* control);

template <class T>
class MapaControles {
public:
    // Binds every control of the list whose tag names a column of the
    // column list (tags without a column, or naming another, bind nothing).
    void ligar(const ListaColumnas<T>& columnas, const QList<QWidget*>& controles)
    {
        for (QWidget* w : controles)
            if (const QString c = columnaEtiquetada(w); !c.isEmpty())
                if (const auto* campo = columnas.campoDe(c))
                    ligaduras_.push_back({w, *campo, conversionPorTipo()});
    }
    // Binds one control to a column of the list, with its own conversion.
    // Returns false when the list holds no such column.
    bool ligar(const ListaColumnas<T>& columnas, QWidget* control, const QString& columna,
               Conversion conversion = conversionPorTipo())
    {
        const auto* campo = columnas.campoDe(columna);
        if (!campo || !control)
            return false;
        ligaduras_.push_back({control, *campo, std::move(conversion)});
        return true;
    }

    // Every bound control shows its field of `d`.
    void mostrar(const T& d) const
    {
        for (const Ligadura& l : ligaduras_)
            l.conversion.mostrar(l.control, l.campo.leerCampo(d));
    }
    // Every bound field of `base` takes its control's value.
    T datos(T base = T()) const
    {
        for (const Ligadura& l : ligaduras_)
            l.campo.fijarCampo(base, l.conversion.leer(l.control));
        return base;
    }

    // The bound controls, in binding order.
    QList<QWidget*> controles() const
    {
        QList<QWidget*> v;
        for (const Ligadura& l : ligaduras_)
            v << l.control;
        return v;
    }
    // The column a bound control stands for ("" when it is not bound).
    QString columnaDe(const QWidget* control) const
    {
        for (const Ligadura& l : ligaduras_)
            if (l.control == control)
                return l.campo.columna;
        return {};
    }

private:
    struct Ligadura {
        QWidget* control;
        typename ListaColumnas<T>::Campo campo;
        Conversion conversion;
    };
    QVector<Ligadura> ligaduras_;
};

} // namespace lib
