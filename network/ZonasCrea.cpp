#include "network/ZonasCrea.h"

#include "core/Data.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmZonasCrea* frmZonasCrea = nullptr;

TfrmZonasCrea::TfrmZonasCrea(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmZonasCrea"));
    setCaption(QStringLiteral(".:: Crear Zonas ::."));
    resize(420, 150);

    xzona = named(new QLineEdit(this), QStringLiteral("xzona"));
    xzona->setMaxLength(10);    // b_zonas.cod_zona
    xdesc = named(new QLineEdit(this), QStringLiteral("xdesc"));
    xdesc->setMaxLength(100);   // b_zonas.nom_zona
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Zona:"), this), 0, 0);
    grid->addWidget(xzona, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Detalle:"), this), 1, 0);
    grid->addWidget(xdesc, 1, 1);

    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());
}

TfrmZonasCrea::~TfrmZonasCrea() {
    if (frmZonasCrea == this) frmZonasCrea = nullptr;
}

void TfrmZonasCrea::cmdAceptarClick() {
    TfrmData& d = *frmData;
    const QString code = xzona->text();
    const gvb::Outcome r = d.call(gvb::Retry::Write, d.Query1, QStringLiteral("b_zon_crea"), {code, xdesc->text()});
    if (!r) {
        gvb::showFailure(r);
        return;
    }
    d.audit(QStringLiteral("Trabajo con la Zona -> ") + code);
    setModalResult(gvb::ui::mrOk);
}
