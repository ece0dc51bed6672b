// Shows the grid at work: every cell type, locked cells, colours and the block
// actions, with the tools on buttons; "catalogo" opens the lookup list and
// "herramientas" the tools dialog on sample rows.

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "grid/catalogo.h"
#include "grid/clsspread.h"
#include "grid/ctlframe.h"
#include "grid/frmcmddlgspr.h"
#include "grid/herramientas.h"
#include "grid/mdlspread.h"
#include "grid/spread.h"

using namespace lib;

namespace {

Recordset muestras()
{
    Recordset rs;
    QVector<QVector<QVariant>> filas;
    const char* nombres[] = {"Inversiones Caroní, C.A.", "Distribuidora Ávila", "Comercial O'Higgins", "Servicios Andinos",
                             "Banco del Orinoco", "Papelería Mérida", "Transporte Llanero", "Ferretería Zulia"};
    for (int i = 0; i < 8; ++i)
        filas.push_back({QStringLiteral("J-%1").arg(30000000 + i * 7919), QString::fromUtf8(nombres[i]),
                         qlonglong((i * 7340033) % 99999999), QDate(2026, 1 + i, 1 + i * 3), i % 3 == 0, i == 0 ? 1 : (i == 3 ? 2 : 0)});
    rs.cargar({{QStringLiteral("Codigo"), TipoColumna::Texto}, {QStringLiteral("Nombre"), TipoColumna::Texto},
               {QStringLiteral("Saldo"), TipoColumna::Entero64}, {QStringLiteral("Fecha"), TipoColumna::Fecha},
               {QStringLiteral("Activo"), TipoColumna::Booleano}, {QStringLiteral("Status"), TipoColumna::Entero32}},
              filas);
    return rs;
}

class Ventana : public QWidget {
public:
    Ventana()
    {
        setWindowTitle(QStringLiteral("Grilla - muestra"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(QStringLiteral("Tipos de celda, bloqueos, colores y acciones de bloque"), this));
        marco_ = new ctlFrame(this);
        auto* lm = new QVBoxLayout(marco_);
        tipos_ = new Spread(marco_);
        lm->addWidget(tipos_);
        l->addWidget(marco_, 1);
        datos_ = new Spread(this);
        l->addWidget(datos_, 2);
        auto* b = new QHBoxLayout;
        for (const QString& t : {QStringLiteral("Bloquear"), QStringLiteral("Desbloquear"), QStringLiteral("Limpiar"), QStringLiteral("Ocultar col."),
                                 QStringLiteral("Mostrar col."), QStringLiteral("Buscar"), QStringLiteral("Ordenar"), QStringLiteral("Ir a fila"),
                                 QStringLiteral("Exportar"), QStringLiteral("Imprimir")}) {
            auto* p = new QPushButton(t, this);
            b->addWidget(p);
            connect(p, &QPushButton::clicked, this, [this, t] { accion(t); });
        }
        l->addLayout(b);
        llenarTipos();
        rs_ = muestras();
        s_.setNombreSpreadACargar(datos_);
        s_.setOrigenDeLosDatosSpread(&rs_);
        s_.MostrarComoMonto({0, 0, 1, 0, 0, 0});
        s_.CambiarColAFecha({0, 0, 0, 1, 0, 0});
        s_.MostrarCheckBox({0, 0, 0, 0, 1, 0});
        s_.OcultarColumnaSpread({0, 0, 0, 0, 0, 1});
        datos_->setCeldaActiva(1, 1);
        resize(900, 620);
    }

    void llenarTipos()
    {
        Spread& g = *tipos_;
        g.setMaxColumnas(8);
        g.setMaxFilas(6);
        const QString enc[] = {"Texto", "Entero", "Número", "Monto", "Fecha", "Lista", "Marca", "Bloqueada"};
        for (int c = 1; c <= 8; ++c) {
            g.setTexto(c, 0, enc[c - 1]);
            g.setNegrita(c, 0, c, 0, true);
        }
        DefinicionCelda d;
        d.tipo = TipoCelda::Entero;
        d.separadorMiles = true;
        g.setTipoCelda(2, -1, 2, -1, d);
        d = {};
        d.tipo = TipoCelda::Numero;
        d.decimales = 4;
        d.separadorMiles = true;
        g.setTipoCelda(3, -1, 3, -1, d);
        d.tipo = TipoCelda::Moneda;
        d.decimales = 2;
        g.setTipoCelda(4, -1, 4, -1, d);
        d = {};
        d.tipo = TipoCelda::Fecha;
        g.setTipoCelda(5, -1, 5, -1, d);
        d = {};
        d.tipo = TipoCelda::Combo;
        d.lista = {QStringLiteral("Débito"), QStringLiteral("Crédito")};
        g.setTipoCelda(6, -1, 6, -1, d);
        d = {};
        d.tipo = TipoCelda::Casilla;
        g.setTipoCelda(7, -1, 7, -1, d);
        g.setBloqueada(8, -1, 8, -1, true);
        for (int f = 1; f <= 5; ++f) {
            g.setTexto(1, f, QStringLiteral("Línea %1").arg(f));
            g.setValor(2, f, f * 1250);
            g.setTexto(3, f, QStringLiteral("%1.%2").arg(f * 3).arg(f * 1234));
            g.setValor(4, f, QVariant::fromValue(Monto::centimos(f * 123456789LL)));
            g.setValor(5, f, QDate(2026, 12, f));
            g.setTexto(6, f, f % 2 ? QStringLiteral("Débito") : QStringLiteral("Crédito"));
            g.setMarcada(7, f, f % 2);
            g.setTexto(8, f, QStringLiteral("fija"));
        }
        ColorearBloque(g, 2, 1, 2, 8, 0xB7F9D2u);
        ColorearBloque(g, 4, 1, 4, 8, QColor(199, 221, 254));
        g.setColorFondo(1, 6, 8, 6, QColor(224, 224, 224));
        g.setBloqueada(1, 6, 8, 6, true);
        for (int c = 1; c <= 8; ++c)
            g.setAnchoColumna(c, std::max(10.0, g.anchoTextoMaximo(c) + 2));
    }

    void accion(const QString& t)
    {
        Spread& g = *datos_;
        const int c = std::max(1, g.columnaActiva()), f = std::max(1, g.filaActiva());
        if (t == QLatin1String("Bloquear"))
            s_.Accion_Spread7(*tipos_, 1, 1, 5, 7, AccionBloquear);
        else if (t == QLatin1String("Desbloquear"))
            s_.Accion_Spread7(*tipos_, 1, 1, 5, 7, AccionDesbloquear);
        else if (t == QLatin1String("Limpiar"))
            s_.Accion_Spread7(*tipos_, 1, 1, 2, 8, AccionLimpiarDatos);
        else if (t == QLatin1String("Ocultar col."))
            s_.Accion_Spread7(*tipos_, -1, 3, -1, 3, AccionOcultarColumnas);
        else if (t == QLatin1String("Mostrar col."))
            s_.Accion_Spread7(*tipos_, -1, 3, -1, 3, AccionMostrarColumnas);
        else if (t == QLatin1String("Buscar")) {
            bool r = false;
            BuscarValorSpread(g, rs_, c, r);
        } else if (t == QLatin1String("Ordenar"))
            OrdenarFilasSpread(g, rs_, c);
        else if (t == QLatin1String("Ir a fila"))
            IrAFilaSpread(g, rs_.cantidad());
        else if (t == QLatin1String("Exportar")) {
            QString ext;
            ExportarSpread(g, this, ext);
        } else if (t == QLatin1String("Imprimir"))
            ImprimirSpread(g, QStringLiteral("Terceros"), rs_.cantidad());
        Q_UNUSED(f);
    }

    Spread* tipos_;
    Spread* datos_;
    ctlFrame* marco_;
    clsSpread s_;
    Recordset rs_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Libranta"));
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grilla");
    if (modo == QLatin1String("catalogo")) {
        Conexion& c = Conexion::principal();
        ParametrosConexion p;
        p.motor = Motor::SQLite;
        p.baseDatos = QStringLiteral(":memory:");
        c.abrir(p);
        c.ejecutar(QStringLiteral("CREATE TABLE MUESTRA (Codigo VARCHAR(15), Nombre VARCHAR(60), Tipo INTEGER, Status INTEGER)"));
        const Recordset rs = muestras();
        for (int i = 0; i < rs.cantidad(); ++i)
            c.ejecutar(QStringLiteral("INSERT INTO MUESTRA VALUES (?, ?, ?, ?)"),
                       {rs.valor(i, 0), rs.valor(i, 1), i == 0 ? 1 : 2, rs.valor(i, 5)});
        const ResultadoCatalogo r = MostrarCatalogo(
            QStringLiteral("SELECT Codigo AS \"~HDNClave\", Codigo, Nombre, Tipo, Status FROM MUESTRA WHERE Tipo >= ? ORDER BY Codigo"),
            {QStringLiteral("1")});
        return r.elegido() ? 0 : 1;
    }
    Ventana v;
    v.show();
    if (modo == QLatin1String("herramientas"))
        QTimer::singleShot(300, &v, [&v] { v.accion(QStringLiteral("Buscar")); });
    return app.exec();
}
