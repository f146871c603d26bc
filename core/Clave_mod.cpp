#include "core/Clave_mod.h"

#include "core/Data.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

TfrmClave_mod* frmClave_mod = nullptr;

TfrmClave_mod::TfrmClave_mod(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmClave_mod"));
    setCaption(QStringLiteral(".:: Modificar Clave Usuario ::."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* box = new QVBoxLayout(this);
    Panel1 = gvb::ui::named(new QLabel(QStringLiteral("MODIFICAR CLAVE "), this), QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setMargin(6);
    QFont bold = Panel1->font();
    bold.setBold(true);
    Panel1->setFont(bold);
    box->addWidget(Panel1);

    auto* fields = new QFormLayout;
    auto password = [this](const char* name) {
        auto* e = gvb::ui::named(new QLineEdit(this), QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(180);
        return e;
    };
    cla_act = password("cla_act");
    cla_nue = password("cla_nue");
    cla_rcl = password("cla_rcl");
    fields->addRow(QStringLiteral("Clave Actual: "), cla_act);
    fields->addRow(QStringLiteral("Clave Nueva: "), cla_nue);
    fields->addRow(QStringLiteral("Repetir Clave Nueva: "), cla_rcl);
    box->addLayout(fields);

    cmdAgregar = gvb::ui::named(new QPushButton(QStringLiteral("Procesar"), this), QStringLiteral("cmdAgregar"));
    cmdCerrar = gvb::ui::named(new QPushButton(QStringLiteral("Cerrar"), this), QStringLiteral("cmdCerrar"));
    box->addLayout(gvb::ui::buttonRow({cmdAgregar, cmdCerrar}));
    box->setSizeConstraint(QLayout::SetFixedSize);

    on(cmdAgregar, &QPushButton::clicked, [this] { cmdAgregarClick(); });
    on(cmdCerrar, &QPushButton::clicked, [this] { Close(); });
}

void TfrmClave_mod::FormShow() {
    cla_act->clear();
    cla_nue->clear();
    cla_rcl->clear();
}

void TfrmClave_mod::cmdAgregarClick() {
    // Whatever happens below, the form closes afterwards.
    struct CloseAfter {
        TfrmClave_mod* f;
        ~CloseAfter() { f->Close(); }
    } closeAfter{this};

    TfrmData& d = data();
    if (cla_act->text() != d.lacla) {
        ShowMessage(QStringLiteral("Clave Incorrecta"));
        return;
    }
    if (cla_nue->text() != cla_rcl->text()) {
        ShowMessage(QStringLiteral("Las Claves Nuevas no son iguales"));
        return;
    }
    const QString nueva = cla_nue->text();
    gvb::Query* q = d.Query1;
    const gvb::Outcome r = d.call(gvb::Retry::Write, q, QStringLiteral("b_usu_cam"), {d.BDBANCA, d.cheuser2, nueva});
    if (!r) {
        // Not changed: the old password stays the one the lock and the next change expect.
        gvb::showFailure(r, QStringLiteral("La clave no fue cambiada"));
        return;
    }
    q->Close();
    // The server holds the new password now: the lock form must expect it even if the audit fails.
    d.lacla = nueva;
    d.audit(QStringLiteral("Este usuario Cambio su Clave"));
    q->Close();
    ShowMessage(QStringLiteral("Proceso Finalizo Correctamente"));
}
