#include "core/usura.h"

#include "core/Data.h"
#include "core/PaymentOptions.h"
#include "core/UserEditing.h"
#include "platform/Controls.h"
#include "platform/FormRegistry.h"
#include "platform/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

Tfrmusura* frmusura = nullptr;

Tfrmusura::Tfrmusura(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmusura"));
    setCaption(QStringLiteral("Agregar Usuario Banca"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto edit = [this](const char* name) { return named(new QLineEdit(this), QString::fromLatin1(name)); };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit3->setEchoMode(QLineEdit::Password);
    cLoteria = edit("cLoteria");
    cLoteria->setReadOnly(true);
    ccEstado = named(new QComboBox(this), QStringLiteral("ccEstado"));
    ccEstado->addItems({QStringLiteral("Activado"), QStringLiteral("Desactivado")});
    Monito = named(new QComboBox(this), QStringLiteral("Monito"));
    Monito->addItems({QStringLiteral("NO"), QStringLiteral("SI")});
    Lotemoni = named(new QPushButton(QStringLiteral("Loterias"), this), QStringLiteral("Lotemoni"));
    Button1 = named(new QPushButton(QStringLiteral("Niveles de Acceso"), this), QStringLiteral("Button1"));
    dias_c = edit("dias_c");
    Edit7 = edit("Edit7");
    Edit8 = edit("Edit8");
    Edit17 = edit("Edit17");
    for (QLineEdit* e : {dias_c, Edit7, Edit8, Edit17})
        gvb::ui::KeyFilter::install(e, gvb::ui::KeyFilter::digits() + QChar(8), gvb::ui::KeyFilter::Drop);
    dias_c->setMaxLength(5);
    Edit7->setMaxLength(5);
    Edit17->setMaxLength(5);
    gvb::users::limitLengths(Edit1, Edit2, Edit3, Edit8);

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
    xconfimo = named(new QLabel(this), QStringLiteral("xconfimo"));
    xxl = named(new QLabel(this), QStringLiteral("xxl"));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, Edit5, Edit6, xconfi, xconfimo, xxl}) w->hide();

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Nombre :"), Edit1);
    form->addRow(QStringLiteral("Usuario:"), Edit2);
    form->addRow(QStringLiteral("Clave:"), Edit3);
    form->addRow(QStringLiteral("Banca:"), cLoteria);
    form->addRow(QStringLiteral("Estado:"), ccEstado);
    auto* moni = new QHBoxLayout();
    moni->addWidget(Monito);
    moni->addWidget(Lotemoni);
    form->addRow(QStringLiteral("Monitoreo :"), moni);
    form->addRow(QStringLiteral("Dias Consulta :"), dias_c);
    form->addRow(QStringLiteral("Dias Cargo.. :"), Edit7);
    form->addRow(QStringLiteral("Telefono :"), Edit8);
    form->addRow(pagos);
    form->addRow(QStringLiteral("Dias Cambiar Clave :"), Edit17);
    form->addRow(Button1);

    Panel4 = named(new QFrame(this), QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Panel);
    auto* panelLayout = new QVBoxLayout(Panel4);
    listado = named(new gvb::ui::CheckList(Panel4), QStringLiteral("listado"));
    panelLayout->addWidget(listado);
    Combo = named(new QComboBox(Panel4), QStringLiteral("Combo"));
    Combo->hide();
    Panel4->hide();

    for (QPushButton* b : {Lotemoni, Button1}) b->setAutoDefault(false);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* top = new QHBoxLayout();
    top->addLayout(form);
    top->addWidget(Panel4);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons.layout());

    on(Lotemoni, &QPushButton::clicked, [this] { LotemoniClick(); });
    on(Button1, &QPushButton::clicked, [this] { Button1Click(); });
}

Tfrmusura::~Tfrmusura() {
    if (frmusura == this) frmusura = nullptr;
}

void Tfrmusura::FormShow() {
    Panel4->hide();
    xl.clear();
    // The check list belongs to this showing only: another user's ticks are never sent.
    listado->clear();
    Combo->clear();
    lotteriesLoaded_ = false;

    ccEstado->setCurrentIndex(Edit4->text() == u"A" ? 0 : 1);
    // An operator who is not a super user may change nothing of a super user.
    locked_ = gvb::users::lockedFor(Edit6->text());
    gvb::users::setEditable({Edit1, Edit3, ccEstado, Monito, Lotemoni, Button1, dias_c, Edit7, Edit8, r0, r1, r2, r3,
                             Edit17, cmdAceptar},
                            !locked_);

    cLoteria->setText(Edit5->text());
    gvb::setPaymentOption({r0, r1, r2, r3}, xconfi->text());

    if (xconfimo->text() == u"1") {
        Monito->setCurrentIndex(1);
        Lotemoni->show();
        xl = xxl->text();
    } else {
        Monito->setCurrentIndex(0);
        Lotemoni->hide();
        xl.clear();
    }
}

void Tfrmusura::LotemoniClick() {
    TfrmData& d = data();
    Panel4->show();
    listado->clear();
    Combo->clear();
    lotteriesLoaded_ = false;
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query1,
                                    QStringLiteral("SELECT * FROM loterias_banca2 WHERE estado_lot=") + d.Q("A"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    gvb::Query* q = r.query();
    for (q->First(); !q->Eof(); q->Next()) {
        listado->addItem(q->FieldByName(QStringLiteral("Codigo_lot")).AsString().toUpper());
        Combo->addItem(q->FieldByName(QStringLiteral("id")).AsString());
    }
    q->Close();

    // Tick the stored lotteries; an id that is no longer listed is skipped.
    for (const QString& piece : xl.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int at = Combo->findText(piece, Qt::MatchExactly);
        if (at >= 0) listado->setChecked(at, true);
    }
    lotteriesLoaded_ = true;
}

void Tfrmusura::Button1Click() {
    gvb::users::editRights(Edit6, QStringLiteral("B"), QStringLiteral("UB"));
}

void Tfrmusura::cmdAceptarClick() {
    if (lotteriesLoaded_) {
        // The ids of the ticked lotteries, each followed by "," unless it is the list's last one.
        xl.clear();
        const int last = listado->Count() - 1;
        for (int i = 0; i <= last; ++i) {
            if (!listado->Checked(i)) continue;
            xl += Combo->itemText(i);
            if (i != last) xl += QLatin1Char(',');
        }
    }
    QString configura = gvb::paymentOption({r0, r1, r2, r3});
    if (Monito->currentText() == u"SI") configura += QLatin1Char('1');
    const gvb::users::User u{cLoteria->text(), Edit1->text(), Edit2->text(), Edit3->text(), Edit6->text(),
                             ccEstado->currentText() == u"Activado" ? QStringLiteral("A") : QStringLiteral("D"),
                             dias_c->text(), Edit7->text(), Edit8->text(), configura, Edit17->text(), xl};
    if (!gvb::users::save(u, locked_)) {
        // Nothing was stored: the editor stays open.
        Edit1->setFocus();
        return;
    }
    setModalResult(gvb::ui::mrOk);
}

void Tfrmusura::cmdCerrarClick() { setModalResult(gvb::ui::mrCancel); }
