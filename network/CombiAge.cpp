#include "network/CombiAge.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCombiAge* frmCombiAge = nullptr;

TfrmCombiAge::TfrmCombiAge(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCombiAge"));
    setCaption(QStringLiteral(".:: Combinar Agencias ::."));
    resize(420, 300);

    ban_rec = named(new QComboBox(this), QStringLiteral("ban_rec"));
    Label5 = named(new QLabel(this), QStringLiteral("Label5"));
    Edit1 = named(new QLineEdit(this), QStringLiteral("Edit1"));
    Edit2 = named(new QLineEdit(this), QStringLiteral("Edit2"));
    Label8 = named(new QLabel(this), QStringLiteral("Label8"));
    Edit3 = named(new QLineEdit(this), QStringLiteral("Edit3"));
    Edit4 = named(new QLineEdit(this), QStringLiteral("Edit4"));
    // The lengths of the combination record's columns.
    for (QLineEdit* agency : {Edit1, Edit3}) agency->setMaxLength(10);
    for (QLineEdit* serial : {Edit2, Edit4}) serial->setMaxLength(20);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Origen.:"), ban_rec);
    fields->addRow(QStringLiteral("Desde..:"), Label5);
    fields->addRow(QStringLiteral("Agencia 1 : "), Edit1);
    fields->addRow(QStringLiteral("Serial 1 : "), Edit2);
    fields->addRow(QStringLiteral("Hasta..:"), Label8);
    fields->addRow(QStringLiteral("Agencia 2 : "), Edit3);
    fields->addRow(QStringLiteral("Serial 2 : "), Edit4);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCombinar = buttons.add(QStringLiteral("Combinar"), QStringLiteral("cmdCombinar"), [this] { cmdCombinarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addStretch();
    outer->addLayout(buttons.layout());

    on(ban_rec, &QComboBox::currentTextChanged, [this] { ban_recChange(); });
}

TfrmCombiAge::~TfrmCombiAge() {
    if (frmCombiAge == this) frmCombiAge = nullptr;
}

void TfrmCombiAge::FormShow() {
    TfrmData& d = data();
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
    Label5->clear();
    Label8->setText(d.NombreBanca);
    {
        const QSignalBlocker quiet(ban_rec);
        ban_rec->clear();
    }
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * from b_db"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList origins;
    for (gvb::Query* q = r.query(); !q->Eof(); q->Next())
        origins << (q->FieldByName(QStringLiteral("db")).AsString() + QLatin1Char(' ') +
                    q->FieldByName(QStringLiteral("rec")).AsString())
                       .toUpper();
    d.Query->Close();
    ban_rec->addItems(origins);   // selects the first, which copies it into "Desde..:"
}

void TfrmCombiAge::ban_recChange() { Label5->setText(ban_rec->currentText()); }

void TfrmCombiAge::cmdCombinarClick() {
    if (Label5->text().isEmpty()) {
        ShowMessage(QStringLiteral("No tiene permiso para Realizar combinaciones..."));
        Close();
        return;
    }
    TfrmData& d = data();
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query, QStringLiteral("b_age_aut"),
                                      {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(),
                                       QStringLiteral("C"), Label5->text(), gvb::identity::cheuser2(d),
                                       gvb::identity::bank(d), gvb::identity::token(d)},
                                      QStringLiteral("au"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString au = r.value(QStringLiteral("au"));
    d.Query->Close();
    if (au.isEmpty() || au == QLatin1String("0")) {
        ShowMessage(QStringLiteral("Existe un problema con la Combinacion...Revise los Datos.."));
        return;
    }
    ShowMessage(QStringLiteral("Agencias Combinadas Correctamente..."));
    Close();
}
