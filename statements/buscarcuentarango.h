#pragma once
// The account lookup of a range box ("Desde", "Hasta" of the report
// windows): Enter in the box lists the chart's accounts that begin with
// the typed text, detail accounts coloured, through the one lookup list;
// one match is taken without showing the list, and an empty result tells
// nothing ("SinMsj").
//
//   alPulsarEnter(txtDesdeCta, [this] { BuscarCuentaRango(txtDesdeCta); });
//
// The lookup list is injected: by default the record protocol's
// (Protocolo::principal().mostrarCatalogo, which tests answer).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QLineEdit;

namespace lib::estados {

// A lookup statement with its values; the typed text reaches it only as the
// bound pattern (text + "%"), followed by the option "SinMsj".
struct ConsultaBusqueda {
    QString sql;
    QVariantList valores;
};
ConsultaBusqueda consultaCuentaRango(const QString& texto);

// Runs a lookup and returns the chosen row's texts (empty texts: nothing).
using ListaBusqueda = std::function<QStringList(const QString& sql, const QVariantList& valores)>;

// Looks the box's text up. A chosen code is written into the box and the
// focus moves on (true); nothing chosen puts the focus back on the box with
// its text selected (false).
bool BuscarCuentaRango(QLineEdit* campo, const ListaBusqueda& lista = {});

} // namespace lib::estados
