/*
 * Keeps the user's settings in one QSettings store and hands out the single Ganchos object the
 * program shares. Reading and writing both pass through ruta, so a key is always found under the
 * prefix it was saved with. The login and font functions rest on leerAjuste, which supplies a
 * default, and guardarAjuste, which syncs at once.
 */
#include "shell/ajustes.h"

#include <QSettings>

#include "shell/ganchos.h"

namespace lib {

Ganchos& ganchos()
{
    static Ganchos g;
    return g;
}

namespace {
QSettings& almacen()
{
    static QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Libranta"), QStringLiteral("ServidorSQL"));
    return s;
}
QString ruta(const QString& clave) { return QStringLiteral("Quorvel/") + clave; }
} // namespace

QVariant leerAjuste(const QString& clave, const QVariant& porDefecto)
{
    const QVariant v = almacen().value(ruta(clave));
    // An empty stored text counts as missing, so an empty font name brings back the default.
    if (!v.isValid() || v.toString().isEmpty())
        return porDefecto;
    return v;
}

void guardarAjuste(const QString& clave, const QVariant& valor)
{
    almacen().setValue(ruta(clave), valor);
    almacen().sync();
}

QString loginRecordado() { return leerAjuste(QStringLiteral("Login")).toString(); }
void recordarLogin(const QString& login) { guardarAjuste(QStringLiteral("Login"), login.trimmed()); }

QFont fuenteMenu()
{
    QFont f(leerAjuste(QStringLiteral("NombreFuente"), QStringLiteral("MS Sans Serif")).toString());
    bool ok = false;
    int tam = leerAjuste(QStringLiteral("TamañoFuente"), 8).toString().trimmed().toInt(&ok);
    // Text that is no number, zero or a negative gives 8, and the cap comes after: "abc" gives 8,
    // "24" gives 20.
    if (!ok || tam <= 0)
        tam = 8;
    f.setPointSize(std::min(tam, TamanoMaximoFuente));
    const auto logico = [](const QString& clave) {
        return leerAjuste(clave, QStringLiteral("False")).toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    f.setBold(logico(QStringLiteral("BoldFuente")));
    f.setItalic(logico(QStringLiteral("ItalicFuente")));
    return f;
}

void guardarFuenteMenu(const QFont& f)
{
    // pointSize() is -1 for a font sized in pixels; such a font is saved as 8.
    const int tam = std::min(f.pointSize() > 0 ? f.pointSize() : 8, TamanoMaximoFuente);
    guardarAjuste(QStringLiteral("TamañoFuente"), QString::number(tam));
    guardarAjuste(QStringLiteral("NombreFuente"), f.family());
    guardarAjuste(QStringLiteral("BoldFuente"), f.bold() ? QStringLiteral("True") : QStringLiteral("False"));
    guardarAjuste(QStringLiteral("ItalicFuente"), f.italic() ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace lib
