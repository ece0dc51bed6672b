/*
 * Keeps the windows and their aliases in one process-wide object that static initializers fill
 * through the two free functions at the end. Lookups go through buscar, and crear runs the factory
 * it finds and marks the new window with its name and kind.
 */
#include "shell/registroventanas.h"

#include "shell/ventana.h"

namespace lib {

RegistroVentanas& RegistroVentanas::instancia()
{
    // Built on the first call, so registrations made during static initialization find it ready in
    // whatever order they run.
    static RegistroVentanas r;
    return r;
}

const RegistroVentanas::Entrada* RegistroVentanas::buscar(const QString& nombre) const
{
    auto porNombre = [this](const QString& n) -> const Entrada* {
        for (const Entrada& e : entradas_)
            if (e.nombre.compare(n, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    };
    const QString n = nombre.trimmed();
    if (const Entrada* e = porNombre(n))
        return e;
    // Reached only when no window has the name, so a window wins over an alias spelled alike. The
    // target is sought among windows alone: an alias of an alias gives null.
    for (const auto& [alias, ventana] : alias_)
        if (alias.compare(n, Qt::CaseInsensitive) == 0)
            return porNombre(ventana);
    return nullptr;
}

void RegistroVentanas::registrarAlias(const QString& alias, const QString& nombre)
{
    const QString a = alias.trimmed();
    std::erase_if(alias_, [&](const auto& p) { return p.first.compare(a, Qt::CaseInsensitive) == 0; });
    alias_.emplace_back(a, nombre.trimmed());
}

void RegistroVentanas::registrar(const QString& nombre, TipoVentana tipo, Fabrica fabrica)
{
    // Removing first keeps one entry per name in any case. Aliases stay and lead to the new entry.
    quitar(nombre);
    entradas_.push_back({nombre.trimmed(), tipo, std::move(fabrica)});
}

void RegistroVentanas::quitar(const QString& nombre)
{
    const QString n = nombre.trimmed();
    std::erase_if(entradas_, [&](const Entrada& e) { return e.nombre.compare(n, Qt::CaseInsensitive) == 0; });
}

bool RegistroVentanas::existe(const QString& nombre) const { return buscar(nombre) != nullptr; }

QString RegistroVentanas::nombreRegistrado(const QString& nombre) const
{
    const Entrada* e = buscar(nombre);
    return e ? e->nombre : QString();
}

QStringList RegistroVentanas::nombres() const
{
    QStringList r;
    for (const Entrada& e : entradas_)
        r << e.nombre;
    return r;
}

Ventana* RegistroVentanas::crear(const QString& nombre) const
{
    const Entrada* e = buscar(nombre);
    if (!e)
        return nullptr;
    Ventana* v = e->fabrica();
    if (!v)
        return nullptr;
    // The registered spelling, even when an alias was asked for.
    v->setObjectName(e->nombre);
    v->fijarHija(e->tipo == TipoVentana::Hija);
    return v;
}

int registrarVentana(const char* nombre, TipoVentana tipo, RegistroVentanas::Fabrica f)
{
    RegistroVentanas::instancia().registrar(QString::fromUtf8(nombre), tipo, std::move(f));
    return 1;
}

int registrarAliasVentana(const char* alias, const char* nombre)
{
    RegistroVentanas::instancia().registrarAlias(QString::fromUtf8(alias), QString::fromUtf8(nombre));
    return 1;
}

} // namespace lib
