/*
 * Builds a confirmation dialog whose answer is typed as SI or NO rather than clicked. The hidden
 * labels agencia and nroti carry the ticket to annul. FormShow resets the answer to "NO". An event
 * filter validates the answer each time the field loses focus. cmdProcesarClick annuls only on SI
 * or si, then closes.
 */
#include "prizes/Mensa4.h"

#include "core/Data.h"
#include "platform/Dialogs.h"
#include "prizes/TicketAnnulment.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmMensa4* frmMensa4 = nullptr;

TfrmMensa4::TfrmMensa4(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmMensa4"));
    setCaption(QStringLiteral(".:: Anular Ticket ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    agencia = named(new QLabel(this), QStringLiteral("agencia"));
    agencia->hide();
    nroti = named(new QLabel(this), QStringLiteral("nroti"));
    nroti->hide();
    auto* question = named(new QLabel(QStringLiteral("Esta seguro de anular este Ticket ??:"), this),
                           QStringLiteral("Label1"));
    QFont f = question->font();
    f.setBold(true);
    question->setFont(f);
    respuesta = named(new QLineEdit(QStringLiteral("NO"), this), QStringLiteral("respuesta"));
    respuesta->setMaxLength(2);
    // The form filters the field's own events so that losing focus can run respuestaExit.
    respuesta->installEventFilter(this);
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("SI / NO :"), respuesta);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdProcesar = buttons.add(QStringLiteral("Procesar"), QStringLiteral("cmdProcesar"), [this] { cmdProcesarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(question);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());
}

TfrmMensa4::~TfrmMensa4() {
    // Removing the filter first means focus changes during destruction do not trigger the check or
    // its message.
    respuesta->removeEventFilter(this);   // no answer check while the dialog goes away
    if (frmMensa4 == this) frmMensa4 = nullptr;
}

void TfrmMensa4::FormShow() {
    // The text is selected, so the first key the user types replaces the default "NO".
    respuesta->setText(QStringLiteral("NO"));
    respuesta->setFocus();
    respuesta->selectAll();
}

bool TfrmMensa4::eventFilter(QObject* watched, QEvent* event) {
    // The check runs inside guarded, and the event still goes on to TForm::eventFilter, so the
    // field loses focus as usual.
    if (watched == respuesta && event->type() == QEvent::FocusOut) gvb::ui::guarded([this] { respuestaExit(); });
    return TForm::eventFilter(watched, event);
}

void TfrmMensa4::respuestaExit() {
    const QString a = respuesta->text();
    // Only these four exact spellings pass: "Si" or "sI" is reset to "NO" with the message.
    if (a == QLatin1String("SI") || a == QLatin1String("si") || a == QLatin1String("NO") || a == QLatin1String("no"))
        return;
    respuesta->setText(QStringLiteral("NO"));
    ShowMessage(QStringLiteral("Debe Escribir SI o NO.."));
    // Focus goes back to the field so the user can correct the answer at once.
    respuesta->setFocus();
}

void TfrmMensa4::cmdProcesarClick() {
    const QString a = respuesta->text();
    // Anything but SI or si, including NO, closes without annulling.
    if (a == QLatin1String("SI") || a == QLatin1String("si"))
        gvb::prizes::annulTicket(data(), agencia->text(), nroti->text());
    Close();
}
