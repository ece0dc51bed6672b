/*
 * Asks for the data of a voucher copy in one reused modal dialog, whose two fields mean month and
 * year in mode 1, day and voucher type in mode 2. The caller sets ModoCopia, and for mode 2 also
 * the working period and TipoCopia, before mostrar, which zeroes the numeric results, relabels the
 * fields and blocks in exec. Aceptar writes the results only when it is about to close with
 * success; any other way out leaves the zeros, by which the caller knows a cancelled dialog.
 */
#include "journal/frmcargarregistro.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "database/conexion.h"
#include "journal/diario.h"
#include "journal/reapertura.h"
#include "services/mensajes.h"

namespace lib {

namespace {
// Longest texts of the fields; the second field takes kLargoAno in mode 1 and kLargoTipo in mode
// 2.
constexpr int kLargoMesDia = 2;
constexpr int kLargoAno = 4;
constexpr int kLargoTipo = 3;
} // namespace

// Created on the first call, without a parent, and never deleted, so the results outlive each
// showing.
frmCargarRegistro& frmCargarRegistro::instancia()
{
    static frmCargarRegistro* d = new frmCargarRegistro();
    return *d;
}

frmCargarRegistro::frmCargarRegistro() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmCargarRegistro"));
    setWindowTitle(QStringLiteral("Periodo"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* marco = new QGroupBox(this);
    auto* h = new QHBoxLayout(marco);
    Label1 = new QLabel(QStringLiteral("Mes"), marco);
    Label1->setObjectName(QStringLiteral("Label1"));
    TxtMesDia = new QLineEdit(marco);
    TxtMesDia->setObjectName(QStringLiteral("TxtMesDia"));
    TxtMesDia->setMaxLength(kLargoMesDia);
    TxtMesDia->setFixedWidth(40);
    Label4 = new QLabel(QStringLiteral("Año"), marco);
    Label4->setObjectName(QStringLiteral("Label4"));
    txtAno = new QLineEdit(marco);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtAno->setMaxLength(kLargoAno);
    txtAno->setFixedWidth(60);
    h->addWidget(Label1);
    h->addWidget(TxtMesDia);
    h->addSpacing(12);
    h->addWidget(Label4);
    h->addWidget(txtAno);
    h->addStretch();
    l->addWidget(marco);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setAutoDefault(false);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdAceptar);
    b->addWidget(cmdCancelar);
    l->addLayout(b);
    setTabOrder(TxtMesDia, txtAno);
    setTabOrder(txtAno, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);
    for (QLineEdit* e : {TxtMesDia, txtAno})
        e->installEventFilter(this);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCargarRegistro::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCargarRegistro::mostrar(const QString& mesDia, const QString& ano)
{
    // The instance still holds the results of its last showing, so they are cleared first.
    // TipoCopia is left alone: in mode 2 it carries the caller's proposal.
    DiaCopia = MesCopia = AnoCopia = 0;
    TxtMesDia->setText(mesDia);
    if (ModoCopia == 1) {
        Label1->setText(QStringLiteral("Mes"));
        Label4->setText(QStringLiteral("Año"));
        // The limit is set before the text, because QLineEdit cuts a longer text to it: with the 3
        // of mode 2 still in force, 2024 would become 202.
        txtAno->setMaxLength(kLargoAno);
        txtAno->setText(ano);
        setWindowTitle(QStringLiteral("Periodo de Movimiento a Copiar"));
    } else {
        Label1->setText(QStringLiteral("Dia"));
        Label4->setText(QStringLiteral("Comprob."));
        txtAno->setMaxLength(kLargoTipo);
        // Mode 2 ignores the ano argument; the second field starts with the caller's proposal.
        txtAno->setText(TipoCopia);
        setWindowTitle(QStringLiteral("Dia a Registrar el Movimiento"));
    }
    enfocar(TxtMesDia);
    exec();
}

void frmCargarRegistro::enfocar(QLineEdit* campo)
{
    campo->setFocus();
    // With the content selected, typing replaces the entry that was refused.
    campo->selectAll();
}

// Tests only for emptiness, where blanks count as empty. The first empty field in screen order
// gets the message and the focus.
bool frmCargarRegistro::ValidarCamposCopia()
{
    const QString msg = ModoCopia == 1 ? reapertura::MsgCampoVacioPeriodo : reapertura::MsgCampoVacioDia;
    for (QLineEdit* e : {TxtMesDia, txtAno})
        if (e->text().trimmed().isEmpty()) {
            Mensajes::mostrar({msg, diario::TituloInformacion, Icono::Exclamacion, BtnAceptar, 0});
            enfocar(e);
            return false;
        }
    return true;
}

void frmCargarRegistro::Aceptar()
{
    if (!ValidarCamposCopia())
        return;
    if (ModoCopia == 1) {
        DiaCopia = 0;
        MesCopia = qint16(TxtMesDia->text().toInt());
        AnoCopia = qint16(txtAno->text().toInt());
        accept();
        return;
    }
    // The day is checked against the working period, so MesProceso and AnoProceso must be set
    // before the dialog is shown. This comes before the database is asked for the type.
    if (Resultado r = ReaperturaComprobante::validarDia(TxtMesDia->text(), MesProceso, AnoProceso); !r) {
        r.mostrar(this);
        enfocar(TxtMesDia);
        return;
    }
    // In this mode txtAno holds the voucher type, not a year.
    if (!ReaperturaComprobante::ExisteTipoComprobante(Conexion::principal(), txtAno->text().trimmed())) {
        Mensajes::mostrar({reapertura::MsgComprobanteInvalido, diario::TituloInformacion, Icono::Exclamacion, BtnAceptar, 0});
        enfocar(txtAno);
        return;
    }
    // With 15 typed and a working period of 3 and 2024, the question carries 15/3/2024.
    const int r = Mensajes::mostrar({reapertura::PreguntaCopiarInicio + TxtMesDia->text() + QLatin1Char('/') +
                                         QString::number(MesProceso) + QLatin1Char('/') + QString::number(AnoProceso) +
                                         reapertura::PreguntaCopiarFin,
                                     diario::TituloInformacion, Icono::Pregunta, BtnSi | BtnNo | BtnCancelar, BtnSi});
    // Yes stores the results and closes. No closes with DiaCopia still 0, the same as a cancelled
    // dialog. Any other answer returns to the day with the dialog still open.
    if (r == BtnSi) {
        MesCopia = AnoCopia = 0;
        DiaCopia = qint16(TxtMesDia->text().toInt());
        TipoCopia = txtAno->text().trimmed();
        accept();
    } else if (r == BtnNo) {
        reject();
    } else {
        enfocar(TxtMesDia);
    }
}

bool frmCargarRegistro::eventFilter(QObject* o, QEvent* e)
{
    // The selection waits for the event loop, because the field handles the focus event, and a
    // click its caret, only after this filter.
    if (e->type() == QEvent::FocusIn) {
        if (auto* l = qobject_cast<QLineEdit*>(o))
            QTimer::singleShot(0, l, &QLineEdit::selectAll);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Only a single character from 0 to 9 passes as input, so the type in mode 2 is typed in
        // digits too. A shortcut whose text is a control character is dropped with the rest.
        const QString t = k->text();
        const bool digito = t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9');
        // Keys without text, such as the arrows, go through, and so does Esc, which keyPressEvent
        // turns into a cancel.
        const bool navegacion = t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Escape ||
                                k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        if (!digito && !navegacion)
            return true;   // every other key is dropped
    }
    return QDialog::eventFilter(o, e);
}

void frmCargarRegistro::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace lib
