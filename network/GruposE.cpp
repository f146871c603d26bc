/*
 * Shows the group being deleted next to a drop-down of other groups and records in Si whether the
 * user confirmed. FormShow clears Si at each showing. "Aceptar" sets Si and ends the form with
 * mrOk, while "Cancelar" clears Si and closes. The caller fills grupoBorrado and reemplazo
 * beforehand and reads Si and reemplazo afterwards.
 */
#include "network/GruposE.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Global instance pointer; the destructor resets it only while it still names this form, so a
// newer instance is left alone.
TfrmGruposE* frmGruposE = nullptr;

TfrmGruposE::TfrmGruposE(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmGruposE"));
    setCaption(QStringLiteral("Eliminar Grupos"));
    resize(420, 170);

    grupoBorrado = named(new QLabel(this), QStringLiteral("grupoBorrado"));
    reemplazo = named(new QComboBox(this), QStringLiteral("reemplazo"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Grupo:"), this), 0, 0);
    grid->addWidget(grupoBorrado, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Grupo, para reemplazar en las agencias que:"), this), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("pertentecian a este grupo:"), this), 2, 0);
    grid->addWidget(reemplazo, 2, 1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { cmdCancelarClick(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());
}

TfrmGruposE::~TfrmGruposE() {
    if (frmGruposE == this) frmGruposE = nullptr;
}

void TfrmGruposE::FormShow() { Si = false; }

void TfrmGruposE::cmdAceptarClick() {
    Si = true;
    setModalResult(gvb::ui::mrOk);
}

void TfrmGruposE::cmdCancelarClick() {
    Si = false;
    Close();
}
