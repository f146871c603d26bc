/*
 * Runs the window that combines two agencies. FormShow clears the four entry boxes, puts the
 * bank's name in "Hasta..:" and fills the origin list from every row of b_db. Each row becomes db
 * and rec joined by a space, in capitals. ban_recChange copies the chosen origin into origen.
 * cmdCombinarClick sends both agency/serial pairs to b_age_aut with operation "C", the origin, and
 * the console's user, bank and token, then reads the answer from column au. Only a non-empty
 * answer other than "0" counts as success and closes the window.
 */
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

// The open instance; the destructor clears it only while it still points at this window, so
// destroying an older window never clears a newer one.
TfrmCombiAge* frmCombiAge = nullptr;

TfrmCombiAge::TfrmCombiAge(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCombiAge"));
    setCaption(QStringLiteral(".:: Combinar Agencias ::."));
    resize(420, 300);

    ban_rec = named(new QComboBox(this), QStringLiteral("ban_rec"));
    origen = named(new QLabel(this), QStringLiteral("origen"));
    agenciaOrigen = named(new QLineEdit(this), QStringLiteral("agenciaOrigen"));
    serialOrigen = named(new QLineEdit(this), QStringLiteral("serialOrigen"));
    destino = named(new QLabel(this), QStringLiteral("destino"));
    agenciaDestino = named(new QLineEdit(this), QStringLiteral("agenciaDestino"));
    serialDestino = named(new QLineEdit(this), QStringLiteral("serialDestino"));
    // The lengths of the combination record's columns.
    for (QLineEdit* agency : {agenciaOrigen, agenciaDestino}) agency->setMaxLength(10);
    for (QLineEdit* serial : {serialOrigen, serialDestino}) serial->setMaxLength(20);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Origen.:"), ban_rec);
    fields->addRow(QStringLiteral("Desde..:"), origen);
    fields->addRow(QStringLiteral("Agencia 1 : "), agenciaOrigen);
    fields->addRow(QStringLiteral("Serial 1 : "), serialOrigen);
    fields->addRow(QStringLiteral("Hasta..:"), destino);
    fields->addRow(QStringLiteral("Agencia 2 : "), agenciaDestino);
    fields->addRow(QStringLiteral("Serial 2 : "), serialDestino);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdCombinar = buttons.add(QStringLiteral("Combinar"), QStringLiteral("cmdCombinar"), [this] { cmdCombinarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { cmdCerrarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addStretch();
    outer->addLayout(buttons.layout());

    // Connected once the list is built, so every selection change keeps origen equal to the list's
    // text, including the first item that addItems selects.
    on(ban_rec, &QComboBox::currentTextChanged, [this] { ban_recChange(); });
}

TfrmCombiAge::~TfrmCombiAge() {
    if (frmCombiAge == this) frmCombiAge = nullptr;
}

void TfrmCombiAge::FormShow() {
    TfrmData& d = data();
    for (QLineEdit* e : {agenciaOrigen, serialOrigen, agenciaDestino, serialDestino}) e->clear();
    origen->clear();
    destino->setText(d.NombreBanca);
    {
        // Blocks the change signal while the list is emptied, so clearing does not run
        // ban_recChange.
        const QSignalBlocker quiet(ban_rec);
        ban_rec->clear();
    }
    // On a failed read the failure is shown and the list stays empty, which leaves origen empty
    // and makes Combinar refuse.
    const gvb::Outcome r = d.select(gvb::Retry::Read, d.Query, QStringLiteral("SELECT * from b_db"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    QStringList origins;
    // Each row gives one origin; for example, db "x" and rec "y" become "X Y".
    for (gvb::Query* q = r.query(); !q->Eof(); q->Next())
        origins << (q->FieldByName(QStringLiteral("db")).AsString() + QLatin1Char(' ') +
                    q->FieldByName(QStringLiteral("rec")).AsString())
                       .toUpper();
    d.Query->Close();
    ban_rec->addItems(origins);   // selects the first, which copies it into "Desde..:"
}

void TfrmCombiAge::ban_recChange() { origen->setText(ban_rec->currentText()); }

void TfrmCombiAge::cmdCombinarClick() {
    // origen is empty when no origin was listed or the chosen item has no text; the window then
    // closes without calling b_age_aut.
    if (origen->text().isEmpty()) {
        ShowMessage(QStringLiteral("No tiene permiso para Realizar combinaciones..."));
        Close();
        return;
    }
    TfrmData& d = data();
    // Nine arguments in b_age_aut's order: agency and serial 1, agency and serial 2, the operation
    // "C", the origin text, then user, bank and token. The result is read from column au.
    const gvb::Outcome r = d.function(gvb::Retry::Write, d.Query, QStringLiteral("b_age_aut"),
                                      {agenciaOrigen->text(), serialOrigen->text(), agenciaDestino->text(),
                                       serialDestino->text(), QStringLiteral("C"), origen->text(),
                                       gvb::identity::cheuser2(d), gvb::identity::bank(d), gvb::identity::token(d)},
                                      QStringLiteral("au"));
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    const QString au = r.value(QStringLiteral("au"));
    d.Query->Close();
    // An empty au or "0" is a refusal: the message is shown and the window stays open with the
    // typed values, so they can be corrected.
    if (au.isEmpty() || au == QLatin1String("0")) {
        ShowMessage(QStringLiteral("Existe un problema con la Combinacion...Revise los Datos.."));
        return;
    }
    ShowMessage(QStringLiteral("Agencias Combinadas Correctamente..."));
    Close();
}
