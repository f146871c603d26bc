#include "core/Usuredit.h"

#include "core/Data.h"
#include "core/PaymentOptions.h"
#include "core/Pickers.h"
#include "core/UserEditing.h"
#include "core/base/Scope.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmUsuredit* frmUsuredit = nullptr;

TfrmUsuredit::TfrmUsuredit(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmUsuredit"));
    setCaption(QStringLiteral(".:: Receptores ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto edit = [this](const char* name) { return named(new QLineEdit(this), QString::fromLatin1(name)); };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit3->setEchoMode(QLineEdit::Password);
    xbr = named(new QPushButton(this), QStringLiteral("xbr"));
    xbr->setAutoDefault(false);
    cLoteria = edit("cLoteria");
    cLoteria->setReadOnly(true);
    cLoteria->setMaximumWidth(90);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    Button1 = named(new QPushButton(QStringLiteral("Niveles de Acceso"), this), QStringLiteral("Button1"));
    Edit7 = edit("Edit7");
    Edit9 = edit("Edit9");
    Edit10 = edit("Edit10");
    Edit17 = edit("Edit17");
    for (QLineEdit* e : {Edit7, Edit9, Edit10, Edit17})
        gvb::ui::KeyFilter::install(e, gvb::ui::KeyFilter::digits() + QChar(8), gvb::ui::KeyFilter::Drop);
    for (QLineEdit* e : {Edit7, Edit9, Edit17}) e->setMaxLength(5);
    gvb::users::limitLengths(Edit1, Edit2, Edit3, Edit10);

    gvb::PaymentButtons pay{};
    auto* pagos = gvb::buildPaymentOptions(this, pay);
    r0 = pay[0];
    r1 = pay[1];
    r2 = pay[2];
    r3 = pay[3];

    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    xconfi = named(new QLabel(this), QStringLiteral("xconfi"));
    vi = named(new QLabel(this), QStringLiteral("vi"));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, Edit5, Edit6, xconfi, vi}) w->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Nombre :"), Edit1);
    form->addRow(QStringLiteral("Usuario:"), Edit2);
    form->addRow(QStringLiteral("Clave:"), Edit3);
    auto* banca = new QHBoxLayout();
    banca->addWidget(xbr, 1);
    banca->addWidget(cLoteria);
    form->addRow(QStringLiteral("Banca:"), banca);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    form->addRow(QStringLiteral("Dias Consulta :"), Edit7);
    form->addRow(QStringLiteral("Dias Cargo.. :"), Edit9);
    form->addRow(QStringLiteral("Telefono :"), Edit10);
    form->addRow(pagos);
    form->addRow(QStringLiteral("Dias Cambiar Clave :"), Edit17);
    form->addRow(Button1);

    Button1->setAutoDefault(false);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.layout());

    on(xbr, &QPushButton::clicked, [this] { xbrClick(); });
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

TfrmUsuredit::~TfrmUsuredit() {
    if (frmUsuredit == this) frmUsuredit = nullptr;
}

void TfrmUsuredit::FormShow() {
    const TfrmData& d = data();
    ccEstado->setCurrentIndex(Edit4->text() == u"A" ? 0 : 1);
    // An operator who is not a super user may change nothing of a super user.
    locked_ = gvb::users::lockedFor(Edit6->text());
    gvb::users::setEditable({Edit1, Edit3, ccEstado, Button1, Edit7, Edit9, Edit10, r0, r1, r2, r3, Edit17, cmdAceptar},
                            !locked_);
    if (!Edit5->text().isEmpty()) {
        // An existing user stays in his sub-bank.
        xbr->setEnabled(false);
        xbr->setText(Edit5->text());
        cLoteria->setText(Edit5->text());
    } else {
        xbr->setEnabled(true);
        XSQL = gvb::scope::receiverPicker(d);
        const QString start = (vi->text().isEmpty() ? d.BDBANCA : vi->text()) + QLatin1Char(' ');
        if (!vi->text().isEmpty()) xbr->setEnabled(false);
        xbr->setText(start);
        cLoteria->setText(start);
    }
    gvb::setPaymentOption({r0, r1, r2, r3}, xconfi->text());
}

void TfrmUsuredit::xbrClick() {
    const TfrmData& d = data();
    gvb::pickReceiver(xbr, cLoteria,
                      {XSQL, this, 100, 200, d.BDBANCA == u"0001" ? QString() : d.BDBANCA});
}

void TfrmUsuredit::Button1Click() {
    gvb::users::editRights(Edit6, QStringLiteral("R"), QStringLiteral("UR"));
}

void TfrmUsuredit::cmdAceptarClick() {
    const gvb::users::User u{TfrmData::mino(cLoteria->text()), Edit1->text(), Edit2->text(), Edit3->text(),
                             Edit6->text(),
                             ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D"),
                             Edit7->text(), Edit9->text(), Edit10->text(), gvb::paymentOption({r0, r1, r2, r3}),
                             Edit17->text(), QString()};
    if (!gvb::users::save(u, locked_)) {
        // Nothing was stored: the editor stays open.
        Edit1->setFocus();
        return;
    }
    setModalResult(gvb::ui::mrOk);
}

void TfrmUsuredit::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
