// Opens the payment-voucher print for a voucher already in the ledger, as
// the approval of a payment voucher opens it, on the program's own
// database (its data/srvsql.txt):
//
//   libranta_imprimircomp_muestra <program folder> <company> <head company> <user> <year> <month> <type> <number>
//
// The journal window that approves vouchers comes with its own subsystem;
// until then this is how a posted payment voucher is printed by hand.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "database/conexion.h"
#include "services/archivosdatos.h"
#include "services/parametros.h"
#include "services/sesion.h"
#include "shell/aplicacion.h"
#include "shell/arranque.h"
#include "shell/sesionusuario.h"
#include "vouchers/frmimprimircomp.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 9) {
        std::fprintf(stderr, "uso: %s <carpeta del programa> <empresa> <matriz> <usuario> <año> <mes> <tipo> <número>\n",
                     argv[0]);
        return 2;
    }
    lib::prepararAplicacion(app);
    lib::fijarCarpetaPrograma(a[1]);
    if (!lib::Conectar())
        return 1;
    lib::CargarParametros();
    lib::Sesion& s = lib::sesion();
    s.UsuarioActual = lib::normalizarCodigo(a[4]);
    const lib::Recordset r = lib::Conexion::principal().consultar(lib::sqlEmpresas(true));
    bool hallada = false;
    for (int i = 0; i < r.cantidad() && !hallada; ++i) {
        if (r.valor(i, 0).toString() != lib::normalizarCodigo(a[2]) || r.valor(i, 2).toString() != lib::normalizarCodigo(a[3]))
            continue;
        QStringList fila;
        for (int k = 0; k < r.columnas(); ++k)
            fila << r.valor(i, k).toString();
        lib::aplicarEmpresa(s, fila);
        hallada = true;
    }
    if (!hallada) {
        std::fprintf(stderr, "La empresa %s no existe.\n", qPrintable(a[2]));
        return 1;
    }
    s.AnoProceso = a[5].toInt();
    s.MesProceso = a[6].toInt();
    lib::AbrirImprimirComp({s.UsuarioActual, s.AnoProceso, s.MesProceso, a[7], a[8]});
    // The previews stay open after the print has closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return app.exec();
    return 0;
}
