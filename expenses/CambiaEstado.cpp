#include "expenses/CambiaEstado.h"

#include "core/Data.h"
#include "core/Identity.h"
#include "expenses/ExpenseKit.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCambiaEstado* frmCambiaEstado = nullptr;

TfrmCambiaEstado::TfrmCambiaEstado(QWidget* parent) : TForm(parent) {
    using gvb::ui::named;
    setObjectName(QStringLiteral("frmCambiaEstado"));
    setCaption(QStringLiteral(".:: Cambiar Estado ::."));
    xid = named(new QLabel(this), QStringLiteral("xid"));
    xestado = named(new QComboBox(this), QStringLiteral("xestado"));
    xestado->addItems(gvb::expenses::kStates);
    xestado->setCurrentIndex(0);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Gasto Nro:"), xid);
    fields->addRow(QStringLiteral("Estado :"), xestado);
    gvb::ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(fields);
    outer->addLayout(buttons.layout());
}

TfrmCambiaEstado::~TfrmCambiaEstado() {
    if (frmCambiaEstado == this) frmCambiaEstado = nullptr;
}

void TfrmCambiaEstado::cmdAceptarClick() {
    TfrmData& d = data();
    const std::optional<QString> baca = gvb::expenses::writerAnswer(
        d, QStringLiteral("b_gasto_concilia"),
        {xid->text(), xestado->currentText().left(1), gvb::identity::cheuser(d), gvb::identity::bank(d),
         gvb::identity::token(d)},
        QStringLiteral("baca"));
    if (!baca) return;
    if (*baca == u"N") {
        ShowMessage(QStringLiteral("No se realizo el cambio de Estado...."));
        return;
    }
    ShowMessage(QStringLiteral("Cambio de Estado Exitoso...."));
    setModalResult(gvb::ui::mrOk);
}
